// The menu entries: the window each opens, the mode code it sets first, one instance per
// window, activation, and entries whose window does not exist.
#include "shell/Startup.h"
#include "platform/ui/ScriptedDialogs.h"
#include "core/Globals.h"
#include "shell/JanelaBarraFer.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include "support/JanelasTeste.h"
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Counts constructions, not open windows, so a test can tell a window brought to the front from
// one built again. It is global and SetUp puts it back to zero.
int gCriadas = 0;

// Plain window registered under every name in kJanelas. It copies gModo while it is being
// constructed, so a code set later does not show in modo; that is how the tests tell a reused
// instance (old code) from a new one (current code).
class JanelaModo : public QWidget, public JanelaBarraFer, public JanelaAtivavel {
public:
    explicit JanelaModo(const QString& nome) : modo(gModo) {
        setObjectName(nome);
        ++gCriadas;
    }
    void BarraFer(const QString& acao) override {
        if (acao == "terminar")
            close();
    }
    void Ativacao() override { ++ativacoes; }
    QString modo;  // the mode code it took when it loaded
    int ativacoes = 0;
};

// Windows the factories can build. There are fewer names than menu entries because some windows
// serve several entries and differ only by the mode code, FrmCartaoPonto above all.
const char* const kJanelas[] = {
    "FrmHorarios", "FrmFeriadosNacionais", "FrmRelogiosPonto", "FrmLayOutRelogio",
    "FrmRegrasApontamento", "FrmEventosApontamento", "FrmJustificativas", "FrmEstados",
    "FrmCargos", "FrmSituacaoRAIS", "FrmCausaRescisao", "FrmEventosFiscal",
    "FrmEmpresasApontamento", "FrmTransferenciaApontamento", "FrmFeriadosRegionais",
    "FrmEstruturaOrganizacional", "FrmEmpregadosApontamento", "FrmAfastamentos",
    "FrmUsuariosApontamento", "FrmEscalaFolga", "FrmImportarArquivoRelogio",
    "FrmHorariosTrabalhados", "FrmJustificarApontamento", "FrmJustificarColetiva",
    "FrmCartaoPonto", "FrmRelAbsenteismo", "FrmBancoHorasLancamentos", "FrmImpressora",
    "FrmCalculadora", "FrmCracha", "FrmComandosSQL"};

class Menu : public ::testing::Test {
protected:
    // The registry is filled before the main window is built, because the main window enables an
    // entry according to whether its window is registered.
    void SetUp() override {
        ReiniciaEstado();
        LimpaRegistroJanelas();
        for (const char* j : kJanelas) {
            const QString nome = QString::fromLatin1(j);
            // The name is captured by value: the factory runs long after this turn of the loop has
            // ended.
            RegistraJanela(nome, [nome] { return new JanelaModo(nome); });
        }
        gCriadas = 0;
        principal = std::make_unique<MDIPrincipalPonto>();
        principal->show();
    }
    // Child windows go first, then the main window that holds them. The registry is cleared last;
    // it is global and would otherwise hand these factories to the next test.
    void TearDown() override {
        principal->AreaMdi()->closeAllSubWindows();
        Descarta();
        principal.reset();
        LimpaRegistroJanelas();
    }
    // Null both when no window of that name is open and when the open one is not a JanelaModo, so
    // a single check on the result covers both cases.
    JanelaModo* Aberta(const QString& nome) {
        return dynamic_cast<JanelaModo*>(JanelaAberta(nome));
    }
    std::unique_ptr<MDIPrincipalPonto> principal;
};

TEST_F(Menu, EachEntryOpensItsWindowWithItsModeCode) {
    struct Caso {
        const char* entrada;
        const char* janela;
        const char* modo;  // nullptr: the entry sets none
    };
    const Caso casos[] = {
        {"MnuHorarios", "FrmHorarios", nullptr},
        {"MnuFeriadosNacionais", "FrmFeriadosNacionais", nullptr},
        {"MnuRelogiosPonto", "FrmRelogiosPonto", nullptr},
        {"MnuLayOutRelogio", "FrmLayOutRelogio", nullptr},
        {"MnuRegrasApontamento", "FrmRegrasApontamento", nullptr},
        {"MnuEventosApontamento", "FrmEventosApontamento", nullptr},
        {"MnuJustificativasAbonos", "FrmJustificativas", nullptr},
        {"MnuEstados", "FrmEstados", nullptr},
        {"MnuCargoFuncao", "FrmCargos", nullptr},
        {"MnuSituacaoRAIS", "FrmSituacaoRAIS", nullptr},
        {"MnuCausasRescisao", "FrmCausaRescisao", nullptr},
        {"MnuDescricaoEventos", "FrmEventosFiscal", nullptr},
        {"MnuEmpresas", "FrmEmpresasApontamento", nullptr},
        {"MnuTransferencias", "FrmTransferenciaApontamento", nullptr},
        {"MnuFeriadosRegionais", "FrmFeriadosRegionais", nullptr},
        {"MnuEstruturaOrganizacional", "FrmEstruturaOrganizacional", nullptr},
        {"MnuEmpregados", "FrmEmpregadosApontamento", nullptr},
        {"MnuAfastamentos", "FrmAfastamentos", nullptr},
        {"MnuUsuarios", "FrmUsuariosApontamento", nullptr},
        {"MnuEscalaFolga", "FrmEscalaFolga", nullptr},
        {"MnuImportacaoRelogio", "FrmImportarArquivoRelogio", "1"},
        {"MnuManutencaoHorarios", "FrmHorariosTrabalhados", nullptr},
        {"MnuCalculoApontamento", "FrmImportarArquivoRelogio", "2"},
        {"MnuLancamentoAbonos", "FrmJustificarApontamento", nullptr},
        {"MnuAbonoColetivo", "FrmJustificarColetiva", "1"},
        {"MnuImportacaoEmpreita", "FrmJustificarColetiva", "2"},
        {"MnuGerarMovimentoMensal", "FrmCartaoPonto", "3"},
        {"MnuGerarHorarioTrabalho", "FrmCartaoPonto", "5"},
        {"MnuGerarDiasTrabalhados", "FrmCartaoPonto", "7"},
        {"mnuLimparApontamentos", "FrmJustificarColetiva", "3"},
        {"MnuGerarArquivoAFDT", "FrmCartaoPonto", "C"},
        {"MnuGerarArquivoACJEF", "FrmCartaoPonto", "D"},
        {"MnuCalculoOriginal", "FrmImportarArquivoRelogio", "4"},
        {"MnuListagemApontamentos", "FrmCartaoPonto", "2"},
        {"mnuCartaoPonto", "FrmCartaoPonto", "1"},
        {"MnuListagemInconsistencias", "FrmCartaoPonto", "4"},
        {"MnuQuestionarioFaltas", "FrmCartaoPonto", "6"},
        {"MnuListagemHorariosTratados", "FrmCartaoPonto", "8"},
        {"MnuEspelhoPonto", "FrmCartaoPonto", "E"},
        {"MnuAbsenteismo", "FrmRelAbsenteismo", nullptr},
        {"mnuCartaoPontoOriginal", "FrmCartaoPonto", "G"},
        {"MnuImportacaoControleAcessos", "FrmImportarArquivoRelogio", "3"},
        {"MnuListagemAcessos", "FrmCartaoPonto", "9"},
        {"MnuComparaApontamento", "FrmCartaoPonto", "0"},
        {"MnuLancamentosBancoHoras", "FrmBancoHorasLancamentos", nullptr},
        {"MnuExtratoResumo", "FrmCartaoPonto", "B"},
        {"MnuConfigurarImpressora", "FrmImpressora", nullptr},
        {"MnuCalculadora", "FrmCalculadora", nullptr},
        {"MnuEmissaoCrachas", "FrmCracha", nullptr},
        {"MnuComandosSQL", "FrmComandosSQL", nullptr},
    };
    // Every entry but the hidden original re-import and the structure check is listed.
    EXPECT_EQ(principal->NomesMenu().size(), int(std::size(casos)) + 2);
    // All rows run on the same main window, so each turn must leave it with no window open for the
    // next row.
    for (const Caso& c : casos) {
        // No entry sets "x". A window that loaded with "x" therefore proves that its entry left
        // gModo alone, where an old code from the row before could have passed unnoticed.
        gModo = "x";
        principal->ClicaMenu(c.entrada);
        JanelaModo* w = Aberta(c.janela);
        ASSERT_TRUE(w) << c.entrada;
        EXPECT_EQ(w->modo, c.modo ? QString::fromLatin1(c.modo) : QString("x")) << c.entrada;
        EXPECT_EQ(principal->JanelaAtiva(), c.janela) << c.entrada;
        // Opening counts as one activation, not zero and not two.
        EXPECT_EQ(w->ativacoes, 1) << c.entrada;
        // Without this close, a later entry sharing the window would find the old instance:
        // MnuCalculoApontamento would see FrmImportarArquivoRelogio still holding "1" from
        // MnuImportacaoRelogio instead of its own "2".
        w->close();
        Descarta();
    }
    // One construction for each row: no entry built a second window or reused an earlier one.
    EXPECT_EQ(gCriadas, int(std::size(casos)));
}

TEST_F(Menu, AnOpenWindowComesToTheFrontUnchanged) {
    principal->ClicaMenu("MnuListagemApontamentos");
    // QPointer turns null if the window is deleted, so a console that was wrongly rebuilt would
    // not leave a dangling pointer for the checks below.
    QPointer<JanelaModo> console = Aberta("FrmCartaoPonto");
    ASSERT_TRUE(console);
    principal->ClicaMenu("MnuHorarios");
    principal->ClicaMenu("MnuHorarios");  // the same register twice: one window
    EXPECT_EQ(Aberta("FrmHorarios")->ativacoes, 1);

    principal->ClicaMenu("mnuCartaoPonto");
    EXPECT_EQ(Aberta("FrmCartaoPonto"), console.data());  // no second instance, no reload
    EXPECT_EQ(console->modo, "2");
    EXPECT_EQ(console->ativacoes, 2);  // activated again on coming back
    EXPECT_EQ(gModo, "1");             // the entry still set its code
    EXPECT_EQ(principal->JanelaAtiva(), "FrmCartaoPonto");
    // Four clicks so far, but two windows and two constructions: FrmCartaoPonto and FrmHorarios.
    EXPECT_EQ(principal->AreaMdi()->subWindowList().size(), 2);
    EXPECT_EQ(gCriadas, 2);

    console->close();
    Descarta();
    principal->ClicaMenu("mnuCartaoPonto");  // opened anew, in the entry's mode
    ASSERT_TRUE(Aberta("FrmCartaoPonto"));
    EXPECT_EQ(Aberta("FrmCartaoPonto")->modo, "1");
}

TEST_F(Menu, EntriesOfWindowsNotInThisBuildStayDisabled) {
    // The main window of SetUp was built with the full registry, so it is dropped and a new one is
    // made with FrmHorarios alone registered.
    principal.reset();
    LimpaRegistroJanelas();
    RegistraJanela("FrmHorarios", [] { return new JanelaModo("FrmHorarios"); });
    principal = std::make_unique<MDIPrincipalPonto>();
    EXPECT_TRUE(principal->Menu("MnuHorarios")->isEnabled());
    EXPECT_FALSE(principal->Menu("MnuEmpresas")->isEnabled());
    EXPECT_FALSE(principal->Menu("MnuConfigurarImpressora")->isEnabled());
    // The structure check opens no registered window, so its entry does not depend on the
    // registry.
    EXPECT_TRUE(principal->Menu("MnuVerificaEstruturaBD")->isEnabled());
    principal->ClicaMenu("MnuEmpresas");
    EXPECT_TRUE(principal->AreaMdi()->subWindowList().isEmpty());

    // A window registered later is offered the next time a menu opens.
    RegistraJanela("FrmEmpresasApontamento", [] { return new JanelaModo("FrmEmpresasApontamento"); });
    // The same click that opened nothing above now works on the same main window: availability is
    // looked up again, not fixed at construction.
    principal->ClicaMenu("MnuEmpresas");
    EXPECT_TRUE(JanelaAberta("FrmEmpresasApontamento"));
    // The hidden customer-variant entry stays hidden and disabled.
    EXPECT_FALSE(principal->Menu("MnuImportarRelogioOriginal")->isVisible());
    EXPECT_FALSE(principal->Menu("MnuImportarRelogioOriginal")->isEnabled());
}

TEST_F(Menu, SecondToolbarAndStructureCheckEntry) {
    // The lower-case name is accepted here, so the second toolbar matches button names without
    // regard to case.
    principal->ClicaBarraFer2("btnselimpressora");
    EXPECT_TRUE(JanelaAberta("FrmImpressora"));
    // An unknown button is ignored: the printer window stays the only one open.
    principal->ClicaBarraFer2("BtnOutro");
    EXPECT_EQ(principal->AreaMdi()->subWindowList().size(), 1);

    // Under another engine setting (or "sql" in lower case) the check does nothing at all.
    ui::ScriptedDialogs s;
    // The comparison with the engine name is exact, unlike the one for toolbar buttons, so "sql"
    // counts as another engine.
    for (const char* banco : {"ORACLE", "sql"}) {
        gBancoDados = banco;
        principal->ClicaMenu("MnuVerificaEstruturaBD");
    }
    EXPECT_TRUE(s.shown().isEmpty());
}

TEST_F(Menu, ActivationRunsWhenTheOperatorComesBackToAWindow) {
    // FrmHorarios is activated on opening (1) and on coming back from FrmCargos (2); the repeated
    // click adds nothing. FrmCargos has 1 until FrmHorarios closes and focus falls back to it,
    // which makes 2.
    principal->ClicaMenu("MnuHorarios");
    principal->ClicaMenu("MnuCargoFuncao");
    principal->ClicaMenu("MnuHorarios");
    principal->ClicaMenu("MnuHorarios");  // already the active one: no new activation
    EXPECT_EQ(Aberta("FrmHorarios")->ativacoes, 2);
    EXPECT_EQ(Aberta("FrmCargos")->ativacoes, 1);
    Aberta("FrmHorarios")->close();  // the other window becomes active again
    Descarta();
    EXPECT_EQ(Aberta("FrmCargos")->ativacoes, 2);
}

} // namespace
