// Every window a menu entry opens, in each of its modes, fits the work area of the main window
// on a 1366x768 screen: its frame, title bar and foot (the buttons on its last rows) inside
// the MDI area, with no part to scroll to; and inside it no control cut by its container, no
// date box too narrow for its date, no tab hidden behind arrows, no pair of options that takes
// another set's for its own.
#include "core/CatalogoJanelas.h"
#include "core/Globals.h"
#include "database/EstruturaBD.h"
#include "import/ui/RegistraImportacao.h"
#include "maintenance/ui/RegistraManutencao.h"
#include "platform/ui/ScriptedDialogs.h"
#include "registers/RegistraCadastros.h"
#include "reports/acessos/CorposAcessos.h"
#include "reports/cartao/CorpoCartao.h"
#include "reports/folha/HorarioTrabalhado.h"
#include "reports/folha/MovimentoMensal.h"
#include "reports/legais/ArquivosFiscais.h"
#include "reports/listagens/CorposListagem.h"
#include "reports/ModosConsole.h"
#include "reports/ui/RegistraConsole.h"
#include "shell/FrmImpressora.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include "shell/Startup.h"
#include "support/BancoDoPrograma.h"
#include "support/JanelasTeste.h"
#include "tools/ui/RegistraFerramentas.h"
#include <QApplication>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

// Containers whose controls are placed by hand.
bool PorTwips(const QWidget* w, const QWidget* janela) {
    const QMetaObject* m = w->metaObject();
    return w == janela || m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject
           || m == &QGroupBox::staticMetaObject;
}

QString Nome(const QWidget* w) {
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return QStringLiteral("\"%1\"").arg(l->text());
    return QString::fromLatin1(w->metaObject()->className());
}

// What an operator would see wrong in a window's contents as it stands, one line each.
QStringList Defeitos(QWidget* janela) {
    QStringList d;
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(janela))
            continue;
        const QWidget* pai = w->parentWidget();
        if (PorTwips(pai, janela) && !pai->rect().contains(w->geometry()))
            d << QStringLiteral("%1 cut by %2 (%3,%4 %5x%6 in %7x%8)")
                     .arg(Nome(w), Nome(pai))
                     .arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                     .arg(pai->width()).arg(pai->height());
        if (auto* abas = qobject_cast<QTabWidget*>(w); abas && abas->tabBar()->width() < abas->tabBar()->sizeHint().width())
            d << QStringLiteral("%1 hides tabs behind its arrows").arg(Nome(abas));
        if (auto* data = qobject_cast<QDateTimeEdit*>(w)) {
            if (data->displayFormat() != QStringLiteral("dd/MM/yyyy"))
                d << QStringLiteral("%1 writes %2").arg(Nome(data), data->displayFormat());
            // The line's own margins either side of the widest date.
            const int precisa = QFontMetrics(data->font()).horizontalAdvance(QStringLiteral("00/00/0000")) + 4;
            if (const auto* texto = data->findChild<QLineEdit*>(); texto->width() < precisa)
                d << QStringLiteral("%1 in %2 shows %3 of %4 px")
                         .arg(Nome(data), Nome(pai))
                         .arg(texto->width())
                         .arg(precisa);
        }
    }
    // Qt's own grouping counts every option below the parent: an ungrouped option beside a
    // frame of ungrouped options takes them for its own set.
    for (QRadioButton* r : janela->findChildren<QRadioButton*>()) {
        if (!r->autoExclusive() || r->group())
            continue;
        for (QRadioButton* o : r->parentWidget()->findChildren<QRadioButton*>())
            if (o->parentWidget() != r->parentWidget() && o->autoExclusive() && !o->group())
                d << QStringLiteral("%1 shares its set with %2").arg(r->objectName(), o->objectName());
    }
    return d;
}

// The same, with each page of each tab control brought to the front in turn (and the pages
// that hold the tab control, if any).
QStringList DefeitosDasPaginas(QWidget* janela) {
    QStringList d = Defeitos(janela);
    for (QTabWidget* abas : janela->findChildren<QTabWidget*>()) {
        for (QWidget* w = abas; w != janela; w = w->parentWidget())
            if (auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget()))
                if (auto* acima = qobject_cast<QTabWidget*>(pilha->parentWidget()))
                    acima->setCurrentWidget(w);
        for (int i = 0; i < abas->count(); ++i) {
            abas->setCurrentIndex(i);
            QApplication::processEvents();
            d << Defeitos(janela);
        }
    }
    d.removeDuplicates();
    return d;
}

class DbJanelasNaTela : public ::testing::Test {
protected:
    void SetUp() override {
        LimpaRegistroJanelas();
        LimpaCorposConsole();
        RegistraJanelasImpressao();
        RegistraCadastros();
        RegistraImportacao();
        RegistraConsole();
        RegistraManutencao();
        RegistraFerramentas();
        // The report bodies: a console mode without its body keeps its entry disabled.
        legais::InstalaArquivosFiscais();
        listagens::InstalaCorposListagem();
        folha::InstalaMovimentoMensal();
        folha::InstalaHorarioTrabalhado();
        acessos::InstalaCorposAcessos();
        cartao::InstalaCorposCartao();
        EscolheDialeto();  // the engine's words, which the lists of some windows use
        // The upgrade's eSocial code tables and the transfer's cause: the leave and the transfer
        // windows open on them.
        VerificaEstruturaBD(gConexao);
        gConexao.exec("Insert into dnvCausaRescisao (Codigo, Descricao) values ('31', 'TRANSFERENCIA')");
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, EOTam1, EODescricao1) "
                      "values (1, 'EMPRESA', 2, 'SETOR')");
        gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome) values (1, 1, 'ANA')");
        gPermissoes = QString(320, QLatin1Char('S'));
    }
    void TearDown() override {
        if (principal)
            principal->AreaMdi()->closeAllSubWindows();
        Descarta();
        principal.reset();
        LimpaRegistroJanelas();
        LimpaCorposConsole();
    }
    testdb::BancoDoPrograma banco;
    std::unique_ptr<MDIPrincipalPonto> principal;
};

TEST_F(DbJanelasNaTela, EveryMenuWindowFitsTheWorkAreaOfA1366x768Screen) {
    ui::ScriptedDialogs s;
    principal = std::make_unique<MDIPrincipalPonto>();
    principal->Carrega();
    principal->resize(1366, 768);
    principal->show();
    QApplication::processEvents();
    QMdiArea* area = principal->AreaMdi();
    // What a 1366x768 screen leaves the area below the menus, the toolbar and the status bar,
    // less the title bar a desktop gives the main window (none here).
    constexpr int kBarraTitulo = 30;
    const QSize livre = area->viewport()->size() - QSize(0, kBarraTitulo);
    ASSERT_LE(livre.height(), 768 - kBarraTitulo);
    int vistas = 0;
    for (const EntradaCatalogo& e : CatalogoJanelas()) {
        // Modal dialogs (the printer choice, the structure check) are no MDI window.
        if (!e.janela || !e.entrada || !JanelasRegistradas().contains(QString::fromLatin1(e.janela)))
            continue;
        SCOPED_TRACE(e.entrada);
        s.answer(false);
        principal->ClicaMenu(QString::fromLatin1(e.entrada));
        QApplication::processEvents();
        QMdiSubWindow* sub = SubJanelaAberta(QString::fromLatin1(e.janela));
        if (!sub)
            continue;  // a window that opens a modal dialog or closes at once
        ++vistas;
        EXPECT_LE(sub->frameGeometry().height(), livre.height())
            << e.janela << " " << sub->frameGeometry().height() << " > " << livre.height();
        EXPECT_LE(sub->frameGeometry().width(), livre.width()) << e.janela;
        const QStringList defeitos = DefeitosDasPaginas(sub->widget());
        EXPECT_TRUE(defeitos.isEmpty()) << e.janela << ":\n" << defeitos.join(QLatin1Char('\n')).toStdString();
        area->closeAllSubWindows();
        Descarta();
    }
    EXPECT_GT(vistas, 30);
}

}  // namespace
