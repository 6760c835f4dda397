// Every window the shell opens, in the states its toolbar gives it: each label, check box and
// button is at least as wide as its text, and no two visible sibling controls overlap unless
// the window declares the pair stacked (its property "sobrepostos": "nomeA|nomeB" pairs of
// object names, e.g. a grid shown over the record view).
#include "registers/CadastroTeste.h"
#include "support/BancoDoPrograma.h"
#include "core/Globals.h"
#include "platform/db/Dialect.h"
#include "platform/print/PrinterList.h"
#include "platform/ui/ScriptedDialogs.h"
#include "import/ui/RegistraImportacao.h"
#include "registers/RegistraCadastros.h"
#include "shell/FrmImpressora.h"
#include "shell/FrmLoginPonto.h"
#include "shell/FrmVerificaEstrutura.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include "shell/Spool.h"
#include "shell/frmRelatorio.h"
#include "shell/frmSplashPonto.h"
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The control's name; an unnamed one by its class and text.
QString Descreve(const QWidget* w) {
    if (!w->objectName().isEmpty())
        return w->objectName();
    const QString texto = w->property("text").toString();
    return QString::fromLatin1(w->metaObject()->className()) +
           (texto.isEmpty() ? QString() : " \"" + texto + '"');
}

QString Retangulo(const QRect& r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Controls whose children are their own parts: not walked into.
bool Folha(const QWidget* w) {
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QProgressBar*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QCalendarWidget*>(w);
}

// Shown with the window; the pages of a stack (a tab's page) count as shown, each in its turn.
bool Visivel(const QWidget* w, const QWidget* janela) {
    for (; w && w != janela; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    return w == janela;
}

// The width the control's text needs: 0 for a control without a text.
int LarguraDoTexto(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text().isEmpty() ? 0 : l->minimumSizeHint().width();
    auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b)
        return 0;
    // A button with a picture and no text: the picture and the frame around it.
    if (b->text().isEmpty())
        return b->icon().isNull()
                   ? 0
                   : b->iconSize().width() +
                         2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return w->minimumSizeHint().width();
    // The text and the frame around it; not the style's least width of a push button.
    const QStyle* s = b->style();
    int largura = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() +
                  s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                  2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    if (!b->icon().isNull())
        largura += b->iconSize().width() + 4;
    return largura;
}

// Where a control paints, in its parent's coordinates. A label without a frame or background
// paints only its text, and a check box or radio button its mark and text from the left:
// the rest of their rectangles may lie over a neighbour unseen.
QRect Pinta(const QWidget* w) {
    const QRect r = w->geometry();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->frameShape() != QFrame::NoFrame || l->autoFillBackground() || l->wordWrap() ||
            l->text().isEmpty() || l->textFormat() == Qt::RichText)
            return r;
        const QRect texto = QStyle::alignedRect(
            l->layoutDirection(), QStyle::visualAlignment(l->layoutDirection(), l->alignment()),
            l->fontMetrics()
                .size(Qt::TextShowMnemonic, l->text())
                .boundedTo(l->contentsRect().size()),
            l->contentsRect());
        return texto.translated(r.topLeft());
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return QRect(r.topLeft(), QSize(std::min(r.width(), w->sizeHint().width()), r.height()));
    return r;
}

// "nomeA|*" stacks nomeA over every sibling (a grid over the whole record view).
bool Sobrepostos(const QWidget* janela, const QWidget* a, const QWidget* b) {
    const QStringList pares = janela->property("sobrepostos").toStringList();
    const QString na = a->objectName(), nb = b->objectName();
    for (const QString& par : pares) {
        const QString um = par.section(QLatin1Char('|'), 0, 0);
        const QString outro = par.section(QLatin1Char('|'), 1);
        if (um.isEmpty() || outro.isEmpty())
            continue;
        if ((um == na && (outro == nb || outro == QLatin1String("*"))) ||
            (um == nb && (outro == na || outro == QLatin1String("*"))))
            return true;
    }
    return false;
}

void Confere(const QWidget* janela, const QWidget* pai, const QString& estado,
             QStringList& falhas) {
    const QString onde = Descreve(janela) + (estado.isEmpty() ? QString() : " [" + estado + "]");
    QList<const QWidget*> filhos;
    for (const QWidget* c : pai->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isWindow() && Visivel(c, janela))
            filhos << c;
    // A stack shows one page at a time; a tab widget's bar and stack are its own parts.
    const bool comparaIrmaos = !qobject_cast<const QStackedWidget*>(pai) &&
                               !qobject_cast<const QTabWidget*>(pai);
    for (qsizetype i = 0; i < filhos.size(); ++i) {
        const QWidget* c = filhos[i];
        const int precisa = LarguraDoTexto(c);
        if (c->width() < precisa)
            falhas << QStringLiteral("%1: %2 \"%3\" is %4 px wide, its text needs %5")
                          .arg(onde,
                               c->objectName().isEmpty()
                                   ? QString::fromLatin1(c->metaObject()->className())
                                   : c->objectName(),
                               c->property("text").toString())
                          .arg(c->width())
                          .arg(precisa);
        // Nothing sticks out of the window or of a frame (a frame cut at the window's edge,
        // a button cut to a sliver by its frame; a window not sized yet aside), and a caption
        // is as high as its font (a heading that loses its "ç").
        const auto* quadro = qobject_cast<const QGroupBox*>(pai);
        if ((pai == janela || quadro) && !pai->rect().isEmpty() &&
            !pai->rect().contains(c->geometry()))
            falhas << QStringLiteral("%1: %2 %3 sticks out of %4 %5")
                          .arg(onde, Descreve(c), Retangulo(c->geometry()), Descreve(pai),
                               Retangulo(pai->rect()));
        if (auto* l = qobject_cast<const QLabel*>(c); l && !l->text().isEmpty() &&
                                                      !l->wordWrap() &&
                                                      l->height() < l->fontMetrics().height())
            falhas << QStringLiteral("%1: %2 \"%3\" is %4 px high, its text needs %5")
                          .arg(onde, Descreve(c), l->text())
                          .arg(l->height())
                          .arg(l->fontMetrics().height());
        for (qsizetype k = i + 1; comparaIrmaos && k < filhos.size(); ++k) {
            const QWidget* d = filhos[k];
            if (Pinta(c).intersects(Pinta(d)) && !Sobrepostos(janela, c, d))
                falhas << QStringLiteral("%1: %2 %3 overlaps %4 %5")
                              .arg(onde, Descreve(c), Retangulo(Pinta(c)), Descreve(d),
                                   Retangulo(Pinta(d)));
        }
        if (!Folha(c))
            Confere(janela, c, estado, falhas);
    }
}

void Assenta() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The toolbar buttons that change what a window shows. With a window named, that window must
// have the button enabled; otherwise every window whose button is enabled is checked with it
// (printing is left out there: a register prints through a modal options window).
struct Estado {
    const char* botao;
    const char* janela;
};
const Estado kEstados[] = {
    {"", nullptr},  // as opened
    {"BtnGrade", nullptr},
    {"BtnIncluir", nullptr},
    {"BtnProcurar", nullptr},
    {"BtnImprimir", "frmRelatorio"},  // its page range strip
};

const char* const kNiveis[] = {"Diretoria",    "Gerência Geral", "Centro de Custo",
                               "Departamento", "Seção",          "Setor"};

class DbAjusteJanelas : public DbCadastroBase {
protected:
    void SetUp() override {
        LimpaRegistroJanelas();
        DbCadastroBase::SetUp();
        // The database as the start-up's upgrade leaves it (the eSocial code tables).
        VerificaEstruturaBD(gConexao);
        print::PrinterList::install(&m_impressoras);
        // A company with every structure level, descriptions up to the 15 characters one takes.
        QString colunas, marcas;
        QVariantList valores{1, "Indústria e Comércio de Peças Ltda", "1",
                             "011.222.333/0001-81"};
        for (int k = 0; k < 6; ++k) {
            colunas += QStringLiteral(", EOTam%1, EODescricao%1").arg(k + 1);
            marcas += QStringLiteral(", ?, ?");
            valores << 2 << QString::fromUtf8(kNiveis[k]);
        }
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, TipoInscricao, NumInscricao" +
                          colunas + ") values (?, ?, ?, ?" + marcas + ")",
                      valores);
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial) values (2, 'Dois')");
        // The transfer window opens only with termination cause "31".
        gConexao.exec("Insert into dnvCausaRescisao (Codigo, Descricao) values ('31', 'Transferencia')");
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                      "MesCorrente) values (1, '', ' ')");
        RegistraJanelasImpressao();
        RegistraCadastros();
        RegistraImportacao([](importacao::ContextoImportacao&, const importacao::EntradaImportacao&) {
            return importacao::ResultadoExecucao{};
        });
        principal = std::make_unique<MDIPrincipalPonto>();
        principal->show();
        principal->Carrega();
        // The preview registers itself when a listing first opens it.
        LayoutListagem layout;
        layout.limiteLinhas = 8;
        Spool spool(QStringLiteral("LISTAGEM"), {QStringLiteral("CODIGO  DESCRICAO")}, layout);
        ASSERT_TRUE(spool.inicia());
        for (int i = 1; i <= 12; ++i)
            spool.escreve(QStringLiteral("     %1  LINHA %1").arg(i));
        ASSERT_TRUE(spool.finaliza());
        MostraRelatorio();
        FechaTodas();
    }
    void TearDown() override {
        FechaTodas();
        principal.reset();
        LimpaRegistroJanelas();
        print::PrinterList::install(nullptr);
        DbCadastroBase::TearDown();
    }
    // Without asking: a window in the middle of an insert would ask before closing.
    void FechaTodas() {
        for (QMdiSubWindow* sub : principal->AreaMdi()->subWindowList())
            delete sub;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    testdb::TempCwd m_cwd;
    print::FixedPrinterList m_impressoras{
        {{QStringLiteral("laser"), QStringLiteral("Escritório")},
         {QStringLiteral("matricial"), QStringLiteral("Generic / Text Only")}}};
    std::unique_ptr<MDIPrincipalPonto> principal;
};

TEST_F(DbAjusteJanelas, RegisteredWindowsInEachStateFitTheirTextsWithoutOverlaps) {
    ui::ScriptedDialogs dialogos;
    const QStringList nomes = JanelasRegistradas();
    ASSERT_TRUE(nomes.contains("frmRelatorio")) << nomes.join(' ').toStdString();
    QStringList falhas;
    // The import window once in each of its modes, which lay it out differently.
    QStringList vezes;
    for (const QString& nome : nomes) {
        if (nome == QLatin1String("FrmImportarArquivoRelogio"))
            for (const char* modo : {"1", "2", "3", "4", "5"})
                vezes << nome + QLatin1Char(':') + QLatin1String(modo);
        else
            vezes << nome;
    }
    for (const QString& vez : vezes) {
        const QString nome = vez.section(QLatin1Char(':'), 0, 0);
        if (vez.contains(QLatin1Char(':')))
            gModo = vez.section(QLatin1Char(':'), 1);
        for (const Estado& e : kEstados) {
            const QString botao = QString::fromLatin1(e.botao);
            if (e.janela && nome != QLatin1String(e.janela))
                continue;
            QWidget* janela = AbreJanela(nome);
            if (!janela) {
                falhas << nome + ": does not open";
                break;
            }
            Assenta();
            if (!botao.isEmpty()) {
                if (!principal->BotaoHabilitado(botao)) {
                    if (e.janela)
                        falhas << nome + ": " + botao + " is disabled";
                    FechaTodas();
                    continue;
                }
                principal->ClicaBarraFer(botao);
                Assenta();
            }
            Confere(janela, janela, botao, falhas);
            FechaTodas();
        }
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
}

// The shell's own windows outside the registry: the splash, the structure check's wait window
// and the login.
TEST_F(DbAjusteJanelas, ShellWindowsFitTheirTextsWithoutOverlaps) {
    gConexao.exec("Insert into DNVUSUARIOS (CodigoUsuario, Senha, Permissoes, Empresas, "
                  "Estruturas, PastaPadrao, UltimaEmpresa) "
                  "values ('ANA', 'x', '', '', '', ' ', 0)");
    const std::function<QWidget*()> janelas[] = {
        [] { return new frmSplashPonto; },
        [] { return new FrmVerificaEstrutura; },
        []() -> QWidget* {
            auto* w = new FrmLoginPonto;
            EXPECT_TRUE(w->Carrega());
            return w;
        },
    };
    ui::ScriptedDialogs dialogos;
    QStringList falhas;
    for (const auto& cria : janelas) {
        std::unique_ptr<QWidget> janela(cria());
        janela->show();
        Assenta();
        Confere(janela.get(), janela.get(), QString(), falhas);
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
}

} // namespace
