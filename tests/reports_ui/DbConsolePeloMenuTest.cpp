// The report and file console through the main window's menus: entries off without bodies,
// each mode's caption and layout with stand-ins, the waiting panel during a run.
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Twips.h"
#include "ConsoleJanelaTeste.h"
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QRadioButton>
#include <gtest/gtest.h>

using console::ModoConsole;
using namespace consoleteste;

namespace {

const QStringList kGrupos = {"Frame8", "Frame7", "Frame3", "Frame1", "Frame9", "Frame2", "Frame5", "Frame10",
                             "Frame11", "Frame14", "Frame16", "Frame19", "Frame21", "Frame4", "Label11",
                             "Label13", "lblPercentuaisHE", "chkColBH"};

class DbConsolePeloMenu : public ConsoleJanela {
protected:
    void InstalaTodos() {
        corpo = std::make_shared<CorpoGravador>();
        struct Gerador : GeradorConsole {
            GeracaoConsole Gera(ContextoConsole&) override { return GeracaoConsole::Gerada; }
        };
        for (const ModoConsole& m : console::Modos()) {
            if (m.tipoCorpo == console::Corpo::Gerador)
                InstalaGerador(m.modo(), std::make_shared<Gerador>());
            else
                InstalaCorpo(m.modo(), corpo);
        }
        InstalaMovimentoFolha(std::make_shared<MovimentoMemoria>());
    }

    std::shared_ptr<CorpoGravador> corpo;
};

} // namespace

// Without bodies no console entry opens anything; each is disabled.
TEST_F(DbConsolePeloMenu, EntriesWithoutBodiesAreDisabled) {
    ui::ScriptedDialogs s;
    for (const ModoConsole& m : console::Modos()) {
        principal->ClicaMenu(QString::fromLatin1(m.menu));
        ASSERT_NE(principal->Menu(QString::fromLatin1(m.menu)), nullptr) << m.menu;
        EXPECT_FALSE(principal->Menu(QString::fromLatin1(m.menu))->isEnabled()) << m.menu;
        EXPECT_EQ(Console(), nullptr) << m.menu;
    }
    // One body turns on its own entry only.
    InstalaCorpo(QLatin1Char('2'), std::make_shared<CorpoGravador>());
    principal->ClicaMenu(QStringLiteral("MnuListagemApontamentos"));
    EXPECT_TRUE(principal->Menu(QStringLiteral("MnuListagemApontamentos"))->isEnabled());
    EXPECT_FALSE(principal->Menu(QStringLiteral("mnuCartaoPonto"))->isEnabled());
    ASSERT_NE(Console(), nullptr);
    EXPECT_EQ(s.shown(), QStringList());
}

// With stand-ins, each entry opens the console in its mode: caption, height, the shown
// groups at their tops and the buttons; an entry of another mode replaces the open console.
TEST_F(DbConsolePeloMenu, EachEntryOpensItsCaptionAndLayout) {
    ui::ScriptedDialogs s;
    InstalaTodos();
    for (const ModoConsole& m : console::Modos()) {
        principal->ClicaMenu(QString::fromLatin1(m.menu));
        FrmCartaoPonto* j = Console();
        ASSERT_NE(j, nullptr) << m.menu;
        EXPECT_EQ(j->Modo().codigo, m.codigo);
        EXPECT_EQ(j->windowTitle(), QString::fromUtf8(m.legenda));
        // The daily listing is laid out in two columns, to fit a 1366x768 screen: the output
        // group and all below it go up beside the period, as far as the output group rose.
        const bool duasColunas = m.codigo == '2';
        const int subida = duasColunas ? ui::twips(6480) - ui::twips(120) : 0;
        if (duasColunas) {
            EXPECT_GT(j->TamanhoTwips().width(), console::kLarguraJanela);
            EXPECT_LT(j->TamanhoTwips().height(), m.altura);
        } else {
            EXPECT_EQ(j->TamanhoTwips(), QSize(console::kLarguraJanela, m.altura)) << m.codigo;
        }
        QStringList mostrados;
        for (const console::GrupoTopo& g : m.grupos) {
            if (!g.grupo)
                break;
            mostrados << QString::fromLatin1(g.grupo);
            const int topo = ui::twips(g.topo) - (g.topo >= 6480 ? subida : 0);
            EXPECT_EQ(j->Topo(QString::fromLatin1(g.grupo)), topo) << m.codigo << " " << g.grupo;
        }
        for (const QString& g : kGrupos)
            if (!mostrados.contains(g))
                EXPECT_EQ(j->Topo(g), -1) << m.codigo << " " << g.toStdString();
        EXPECT_EQ(j->Topo(QStringLiteral("cmdConfirma")), ui::twips(m.topoBotoes) - subida) << m.codigo;
        EXPECT_EQ(j->Topo(QStringLiteral("cmdCancela")), ui::twips(m.topoBotoes) - subida);
        EXPECT_EQ(gOpcao, QString::fromLatin1(m.opcaoAuditoria));
        EXPECT_EQ(gRotina, QStringLiteral("08"));
    }
    EXPECT_EQ(principal->AreaMdi()->subWindowList().size(), 1);

    // The fixed lists and their presets, and the retitled type group of mode "B".
    principal->ClicaMenu(QStringLiteral("mnuCartaoPontoOriginal"));
    FrmCartaoPonto* g = Console();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->lstModeloEtiqueta->currentText(), QStringLiteral("8) FANTREL"));
    EXPECT_FALSE(g->optRelEtiqueta->isHidden());
    EXPECT_EQ(g->dtpDataInicial->date(), QDate(2024, 1, 1));
    EXPECT_EQ(g->dtpDataFinal->date(), QDate(2024, 1, 31));
    EXPECT_EQ(g->lstCodigoInicial->itemText(0), QString::fromUtf8(console::kPrimeiroEmpregado));
    EXPECT_EQ(g->lstCodigoInicial->itemText(1), QStringLiteral("    70-ALICE"));
    EXPECT_EQ(g->lstEstruturaOrganizacional->itemText(1), QStringLiteral("01     -VENDAS"));
    principal->ClicaMenu(QStringLiteral("MnuExtratoResumo"));
    FrmCartaoPonto* b = Console();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Frame3->title(), QStringLiteral("Tipo de Relatório"));
    EXPECT_EQ(b->optRelCompleto->text(), QStringLiteral("Extrato (Completo)"));
    EXPECT_TRUE(b->optRelEtiqueta->isHidden());
    b->optRelResumos->setChecked(true);
    EXPECT_EQ(b->Topo(QStringLiteral("Frame1")), ui::twips(4080));
    EXPECT_EQ(b->TamanhoTwips().height(), 7740);
    principal->ClicaMenu(QStringLiteral("MnuGerarMovimentoMensal"));
    ASSERT_NE(Console(), nullptr);
    EXPECT_EQ(Console()->lstLayOutFolha->currentText(), QStringLiteral("5) Dominio"));
    EXPECT_TRUE(Console()->Frame4->isHidden());
    EXPECT_EQ(s.shown(), QStringList());
}

// A run shows its captions in the waiting panel and moves the bar one employee at a time;
// the window closes when the run ends without a preview.
TEST_F(DbConsolePeloMenu, RunShowsItsProgress) {
    ui::ScriptedDialogs s;
    InstalaTodos();
    principal->ClicaMenu(QStringLiteral("MnuListagemInconsistencias"));
    FrmCartaoPonto* j = Console();
    ASSERT_NE(j, nullptr);
    j->dtpDataInicial->setDate(QDate(2024, 1, 1));
    j->dtpDataFinal->setDate(QDate(2024, 1, 31));
    j->Frame1->chkVisualisaAntes->setChecked(false);
    ImpressoraContada impressora;
    j->DefineSaidas({}, &impressora, nullptr);
    QStringList vistos;
    corpo->passo = [&](ContextoConsole&) {
        vistos << QStringLiteral("%1 %2/%3 %4")
                      .arg(j->Label34->text())
                      .arg(j->ProgressBar1->value())
                      .arg(j->ProgressBar1->maximum())
                      .arg(j->Frame17->isVisible() && j->ProgressBar1->isVisible() ? "visível" : "oculto");
    };
    j->cmdConfirma->click();
    const QString p = QStringLiteral("Preparando relatório ... ");
    // Six employees: ALICE, dismissed on 30/01, is one of the month's.
    EXPECT_EQ(vistos, (QStringList{p + "1/6 visível", p + "2/6 visível", p + "3/6 visível", p + "4/6 visível",
                                   p + "5/6 visível", p + "6/6 visível"}));
    EXPECT_EQ(Console(), nullptr);
    EXPECT_EQ(s.shown(), QStringList());
}

// Every mode with a period opens on the period the company last stored (the listing and the
// questionnaire too); the employee lists move the bar to their count as they fill; the
// days-worked mode names the movement table as it loads.
TEST_F(DbConsolePeloMenu, ActivationOpensOnTheStoredPeriodAndShowsItsLoading) {
    ui::ScriptedDialogs s;
    InstalaTodos();
    for (const char* menu : {"mnuCartaoPonto", "MnuListagemApontamentos", "MnuQuestionarioFaltas"}) {
        principal->ClicaMenu(QString::fromLatin1(menu));
        FrmCartaoPonto* j = Console();
        ASSERT_NE(j, nullptr) << menu;
        EXPECT_EQ(j->dtpDataInicial->date(), QDate(2024, 1, 1)) << menu;
        if (!j->dtpDataFinal->isHidden())
            EXPECT_EQ(j->dtpDataFinal->date(), QDate(2024, 1, 31)) << menu;
    }
    principal->ClicaMenu(QStringLiteral("mnuCartaoPonto"));
    FrmCartaoPonto* c = Console();
    ASSERT_NE(c, nullptr);
    const int empregados = c->lstCodigoInicial->count() - 1;
    EXPECT_GT(empregados, 1);
    EXPECT_EQ(c->ProgressBar1->maximum(), empregados);
    EXPECT_EQ(c->ProgressBar1->value(), empregados);
    EXPECT_TRUE(c->Frame17->isHidden());
    principal->ClicaMenu(QStringLiteral("MnuGerarDiasTrabalhados"));
    ASSERT_NE(Console(), nullptr);
    EXPECT_EQ(Console()->Label34->text(), QStringLiteral("Carregando tabela de Movimento Mensal..."));
    EXPECT_EQ(s.shown(), QStringList());
}

// The busy pointer shows from the start of a run to its end, and the normal one after it.
TEST_F(DbConsolePeloMenu, ARunShowsTheBusyPointer) {
    ui::ScriptedDialogs s;
    InstalaTodos();
    principal->ClicaMenu(QStringLiteral("MnuListagemInconsistencias"));
    FrmCartaoPonto* j = Console();
    ASSERT_NE(j, nullptr);
    j->Frame1->chkVisualisaAntes->setChecked(false);
    ImpressoraContada impressora;
    j->DefineSaidas({}, &impressora, nullptr);
    QList<int> ponteiros;
    corpo->passo = [&](ContextoConsole&) {
        ponteiros << (QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -1);
    };
    j->cmdConfirma->click();
    ASSERT_FALSE(ponteiros.isEmpty());
    EXPECT_EQ(ponteiros, QList<int>(ponteiros.size(), int(Qt::WaitCursor)));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The listings' structure box shows "Todas as Estruturas Organizacionais..." whole, at the
// font in force; "Selecionar..." of the appointment listing stands clear of it, inside its frame.
TEST_F(DbConsolePeloMenu, TheListingsShowTheWholeAllStructuresItem) {
    ui::ScriptedDialogs s;
    InstalaTodos();
    for (const char* menu : {"MnuListagemApontamentos", "MnuQuestionarioFaltas"}) {
        SCOPED_TRACE(menu);
        principal->ClicaMenu(QString::fromLatin1(menu));
        FrmCartaoPonto* j = Console();
        ASSERT_NE(j, nullptr);
        QComboBox* caixa = j->lstEstruturaOrganizacional;
        ASSERT_EQ(caixa->currentText(), QString::fromUtf8(console::kTodasEstruturas));
        QLineEdit* texto = caixa->lineEdit();
        ASSERT_NE(texto, nullptr);
        // The line box draws its text 2 pixels in from each side.
        EXPECT_LE(texto->fontMetrics().horizontalAdvance(caixa->currentText()), texto->contentsRect().width() - 4)
            << caixa->width();
        QPushButton* selecionar = j->findChild<QPushButton*>(QStringLiteral("cmdSelecionarEstruturas"));
        if (selecionar->isVisibleTo(j)) {
            EXPECT_FALSE(selecionar->geometry().intersects(caixa->geometry()));
            EXPECT_TRUE(j->Frame7->rect().contains(selecionar->geometry()));
        }
    }
    EXPECT_EQ(s.shown(), QStringList());
}
