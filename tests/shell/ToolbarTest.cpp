// The shared toolbar: flag strings, the dispatch of each button to each kind of window, and
// the exit button's three cases.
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
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every word any test window received, as "window:word".
QStringList gRecebidas;

// Records each word it receives in gRecebidas as "name:word", under the object name given at
// construction. On "terminar" it also closes itself, after recording, so a test can check both the
// word and the window's disappearance.
class JanelaTeste : public QWidget, public JanelaBarraFer {
public:
    explicit JanelaTeste(const QString& nome) { setObjectName(nome); }
    void BarraFer(const QString& acao) override {
        gRecebidas << objectName() + ":" + acao;
        if (acao == "terminar")
            close();
    }
};

// The order is a contract: position n matches character n of a flag string and of Estado(), and
// the dispatch test clicks in this order and expects the words in the same sequence. The exit
// button stays last because flag strings do not govern it.
const char* const kChaves[] = {"BtnPrimeiro", "BtnAnterior", "BtnProximo",       "BtnUltimo",
                               "BtnProcurar", "BtnFiltrar",  "BtnReclassificar", "BtnGrade",
                               "BtnFicha",    "BtnIncluir",  "BtnAlterar",       "BtnExcluir",
                               "BtnGravar",   "BtnConfirmar", "BtnCancelar",     "BtnImprimir",
                               "BtnFinalizar"};

class Toolbar : public ::testing::Test {
protected:
    // The window registry and gRecebidas outlive a single test, so both are emptied before the
    // main window exists. Otherwise a factory or a word from the previous test would show up in
    // this one.
    void SetUp() override {
        ReiniciaEstado();
        LimpaRegistroJanelas();
        gRecebidas.clear();
        principal = std::make_unique<MDIPrincipalPonto>();
        principal->show();
    }
    // The child windows are closed while the main window and its MDI area still exist, and the
    // main window is destroyed after them. The registry is emptied last, so no factory reaches the
    // next test.
    void TearDown() override {
        principal->AreaMdi()->closeAllSubWindows();
        Descarta();
        principal.reset();
        LimpaRegistroJanelas();
    }
    // Enabled state of the seventeen buttons as "S"/"N", in flag order, exit last.
    QString Estado() const {
        QString s;
        for (const char* k : kChaves)
            s += principal->BotaoHabilitado(QString::fromLatin1(k)) ? 'S' : 'N';
        return s;
    }
    // Registers a factory under the name and then opens the window through AbreJanela, the same
    // call a test uses to bring an open window to the front. The factory captures the name by
    // value because it outlives this call.
    QWidget* Abre(const QString& nome) {
        RegistraJanela(nome, [nome] { return new JanelaTeste(nome); });
        return AbreJanela(nome);
    }
    std::unique_ptr<MDIPrincipalPonto> principal;
};

TEST_F(Toolbar, FlagStringsSetTheSixteenGovernedButtons) {
    struct Caso {
        const char* antes;  // flag string applied first
        const char* flags;
        const char* estado; // 16 governed buttons, then exit
    };
    // Each flag string works by position and leaves the buttons beyond its length alone. "nS xs"
    // over sixteen disabled buttons enables only the second, while over sixteen enabled ones it
    // disables the first, third, fourth and fifth and leaves the sixth onwards enabled.
    const Caso casos[] = {
        {"NNNNNNNNNNNNNNNN", "SSSSSSSSSSSSSSSSNN", "SSSSSSSSSSSSSSSSS"},
        {"", "N", "NSSSSSSSSSSSSSSSS"},                                   // only the first
        {"NNNNNNNNNNNNNNNN", "", "NNNNNNNNNNNNNNNNS"},                    // nothing changes
        {"NNNNNNNNNNNNNNNN", "nS xs", "NSNNNNNNNNNNNNNNS"},               // only "S" enables
        {"", "nS xs", "NSNNNSSSSSSSSSSSS"},
        {"", "SNSNSNSNSNSNSNSNNNNNNNN", "SNSNSNSNSNSNSNSNS"},             // 23 characters
        {"", "NNNNNNNNNNNNNNNNNN", "NNNNNNNNNNNNNNNNS"},                  // exit stays
        {"", "NNNNNNNNNNNNNNN", "NNNNNNNNNNNNNNNSS"},                     // the load's 15
    };
    for (const Caso& c : casos) {
        // Short strings change only their own positions, so every case starts from all sixteen
        // enabled. With an empty `antes` that is the state `flags` then acts on.
        principal->SetBarraFer(QString(16, 'S'));
        principal->SetBarraFer(QString::fromLatin1(c.antes));
        principal->SetBarraFer(QString::fromLatin1(c.flags));
        EXPECT_EQ(Estado(), QString::fromLatin1(c.estado)) << c.antes << " / " << c.flags;
    }
    // Windows read a button by its index, separators counted: 10 is the grid button.
    principal->SetBarraFer("SSSSSSSNS");
    EXPECT_FALSE(principal->BotaoHabilitado(10));
    EXPECT_TRUE(principal->BotaoHabilitado(11));
    EXPECT_EQ(principal->Botao(10)->objectName(), "BtnGrade");
    EXPECT_EQ(principal->Botao(23)->objectName(), "BtnFinalizar");
    ::SetBarraFer("N");  // the free form reaches the main window
    EXPECT_FALSE(BotaoBarraFerHabilitado(1));
}

TEST_F(Toolbar, EveryButtonShowsAPictureAndStandsAsHighAsTheOthers) {
    auto* barra = principal->findChild<QToolBar*>("Toolbar1");
    ASSERT_NE(barra, nullptr);
    // Pictures are rendered at the bar's own icon size, so one drawn lower than the bar asks for
    // fails the height check below.
    const QSize tamanho = barra->iconSize();
    // A negative height means none measured yet: the first button sets the reference and the
    // others are compared with it.
    int altura = -1;
    for (const char* k : kChaves) {
        QAction* a = principal->Botao(QString::fromLatin1(k));
        auto* botao = qobject_cast<QToolButton*>(barra->widgetForAction(a));
        ASSERT_NE(botao, nullptr) << k;
        const QImage figura = a->icon().pixmap(tamanho).toImage();
        EXPECT_FALSE(figura.isNull()) << k;
        EXPECT_EQ(figura.height(), tamanho.height()) << k;
        if (altura < 0)
            altura = botao->sizeHint().height();
        EXPECT_EQ(botao->sizeHint().height(), altura) << k;
    }
    // The print button's own picture has something drawn in it.
    const QImage impr = principal->Botao("BtnImprimir")->icon().pixmap(tamanho).toImage();
    // Counts the pixels that are not fully transparent. More than a quarter must be, so a 24 by 24
    // picture needs over 144; an empty but valid pixmap would pass the checks in the loop above
    // and fail here.
    int opacos = 0;
    for (int y = 0; y < impr.height(); ++y)
        for (int x = 0; x < impr.width(); ++x)
            opacos += qAlpha(impr.pixel(x, y)) > 0;
    EXPECT_GT(opacos, impr.width() * impr.height() / 4);
}

// Opens each window alone, clicks the sixteen governed buttons in kChaves order and compares the
// whole list of words, so a missing, extra or misplaced word fails. The exit button is then
// clicked separately, because it may close the window.
TEST_F(Toolbar, EachButtonReachesOnlyTheWindowsOfItsRow) {
    // The common row has no "filtrar" or "reclassificar"; only FrmEmpregadosApontamento expects
    // those two.
    const QString registro = "primeiro anterior proximo ultimo procurar grade ficha incluir "
                             "alterar excluir gravar confirmar cancelar imprimir";
    const QString semImprimir = "primeiro anterior proximo ultimo procurar grade ficha incluir "
                                "alterar excluir gravar confirmar cancelar";
    struct Linha {
        QStringList janelas;
        QString palavras;  // the words of the sixteen governed buttons that reach them
        bool terminar;     // the exit button passes "terminar"
    };
    const QList<Linha> linhas = {
        {{"FrmHorarios", "FrmRelogiosPonto", "FrmLayOutRelogio", "FrmRegrasApontamento",
          "FrmEventosApontamento", "FrmJustificativas", "FrmEmpresasApontamento",
          "FrmEstruturaOrganizacional", "FrmAfastamentos", "FrmUsuariosApontamento",
          "FrmEstados", "FrmCausaRescisao", "FrmSituacaoRAIS", "FrmCargos", "FrmEventosFiscal"},
         registro, true},
        {{"FrmEmpregadosApontamento"},
         "primeiro anterior proximo ultimo procurar filtrar reclassificar grade ficha incluir "
         "alterar excluir gravar confirmar cancelar imprimir",
         true},
        {{"FrmEscalaFolga", "FrmHorariosTrabalhados", "FrmJustificarApontamento",
          "FrmJustificarColetiva", "FrmBancoHorasLancamentos"},
         semImprimir, true},
        {{"frmRelatorio"},
         "primeiro anterior proximo ultimo procurar gravar confirmar cancelar imprimir", true},
        {{"FrmImportarArquivoRelogio"}, "confirmar cancelar", true},
        {{"FrmFeriadosNacionais", "FrmFeriadosRegionais", "FrmImpressora", "FrmCalculadora",
          "FrmComandosSQL"},
         "", true},
        // Outside the table: no button reaches them, even when they take words.
        {{"FrmCartaoPonto", "FrmRelAbsenteismo", "FrmTransferenciaApontamento",
          "FrmSelEmpresa", "FrmCracha"},
         "", false},
    };
    int janelas = 0;
    for (const Linha& l : linhas) {
        for (const QString& nome : l.janelas) {
            ++janelas;
            // QPointer turns null when the widget is destroyed, which lets the checks after the
            // exit click tell a destroyed window from one that is merely hidden.
            QPointer<QWidget> w = Abre(nome);
            ASSERT_TRUE(w);
            gRecebidas.clear();
            principal->SetBarraFer(QString(16, 'S'));
            for (const char* k : kChaves) {
                if (QLatin1String(k) != QLatin1String("BtnFinalizar"))
                    principal->ClicaBarraFer(QString::fromLatin1(k));
            }
            // SkipEmptyParts matters for rows with no words: splitting an empty string would
            // otherwise give one empty part, and the test would expect a word "name:".
            QStringList esperadas;
            for (const QString& p : l.palavras.split(' ', Qt::SkipEmptyParts))
                esperadas << nome + ":" + p;
            EXPECT_EQ(gRecebidas, esperadas) << nome.toStdString();

            gRecebidas.clear();
            principal->ClicaBarraFer("BtnFinalizar");
            // Runs before the checks on w, which need a closed window to be really destroyed and
            // not just waiting for deletion.
            Descarta();
            if (l.terminar) {
                EXPECT_EQ(gRecebidas, QStringList{nome + ":terminar"}) << nome.toStdString();
                EXPECT_FALSE(w) << nome.toStdString() << " stays open";
                EXPECT_TRUE(principal->AreaMdi()->subWindowList().isEmpty());
            } else {
                EXPECT_TRUE(gRecebidas.isEmpty()) << nome.toStdString();
                EXPECT_TRUE(w) << nome.toStdString();
            }
            EXPECT_TRUE(principal->isVisible());  // the program keeps running
            // Windows outside the table survive the exit click. They are closed here so that the
            // next name again starts as the only child window.
            if (w)
                w->close();
            Descarta();
        }
    }
    // The rows hold 15, 1, 5, 1, 1, 5 and 5 names. The total catches a name dropped from the
    // table, which the loop alone would pass over silently.
    EXPECT_EQ(janelas, 33);
}

// "SNSS" enables the first, third and fourth buttons and disables BtnAnterior. Of the four clicks
// only the first and the last may leave a word, and it is recorded under the lower-case name the
// window was opened with.
TEST_F(Toolbar, NamesAndKeysMatchWithoutRegardToCaseAndDisabledButtonsDoNothing) {
    Abre("frmhorarios");
    principal->SetBarraFer("SNSS");
    principal->ClicaBarraFer("btnPRIMEIRO");
    principal->ClicaBarraFer("BtnAnterior");  // disabled: cannot be clicked
    principal->ClicaBarraFer("BtnSeparador1");
    principal->Botao("BtnProximo")->trigger();  // a real click on the toolbar
    EXPECT_EQ(gRecebidas, (QStringList{"frmhorarios:primeiro", "frmhorarios:proximo"}));
}

TEST_F(Toolbar, WithTwoWindowsTheActiveOneReceives) {
    QWidget* a = Abre("FrmHorarios");
    QWidget* b = Abre("FrmCargos");
    ASSERT_TRUE(a && b);
    principal->SetBarraFer(QString(16, 'S'));
    EXPECT_EQ(principal->JanelaAtiva(), "FrmCargos");
    principal->ClicaBarraFer("BtnGrade");
    AbreJanela("FrmHorarios");  // the menu entry of an open window brings it to the front
    EXPECT_EQ(principal->JanelaAtiva(), "FrmHorarios");
    principal->ClicaBarraFer("BtnGrade");
    EXPECT_EQ(gRecebidas, (QStringList{"FrmCargos:grade", "FrmHorarios:grade"}));
    // Still two windows: asking for FrmHorarios again raised the open one and did not create a
    // second through the registered factory.
    EXPECT_EQ(principal->AreaMdi()->subWindowList().size(), 2);
}

// A real box shown by the active window: when it goes and the main window is activated again
// (by the window manager; here by hand), the toolbar still acts on that window, not on the
// first child window in tab order.
TEST_F(Toolbar, AfterAMessageBoxTheWindowThatShowedItStaysActive) {
    // The word is recorded first and the box opened afterwards, still inside the button's
    // dispatch, so the toolbar call does not return until the box is closed.
    struct JanelaAvisa : JanelaTeste {
        using JanelaTeste::JanelaTeste;
        void BarraFer(const QString& acao) override {
            JanelaTeste::BarraFer(acao);
            if (acao == "excluir")
                ui::MsgBox("Não é possível excluir.", "Tavrino");
        }
    };
    principal->activateWindow();
    QApplication::setActiveWindow(principal.get());
    // This window is opened first to be the wrong answer: if activation fell back to the first
    // child, JanelaAtiva would name it instead of FrmEmpresasApontamento, opened after it.
    Abre("FrmEstruturaOrganizacional");
    RegistraJanela("FrmEmpresasApontamento",
                   [] { return new JanelaAvisa("FrmEmpresasApontamento"); });
    AbreJanela("FrmEmpresasApontamento");
    QCoreApplication::processEvents();
    principal->SetBarraFer(QString(16, 'S'));
    // The first pass raises the box from inside the window's own handler, by clicking BtnExcluir.
    // The second raises a question directly from the test, with no toolbar click involved.
    for (const bool pergunta : {false, true}) {
        SCOPED_TRACE(pergunta ? "question" : "message");
        // As a register in browse leaves it: its fields disabled, the focus nowhere.
        if (QWidget* foco = QApplication::focusWidget())
            foco->clearFocus();
        // Queued before the box opens, because the box blocks the call that shows it. The timer
        // fires inside the box's own event loop and closes it; without it the test would hang.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        if (pergunta)
            ui::Pergunta("Confirma ?", "Tavrino");
        else
            principal->ClicaBarraFer("BtnExcluir");
        principal->activateWindow();
        QApplication::setActiveWindow(principal.get());
        QCoreApplication::processEvents();
        EXPECT_EQ(principal->JanelaAtiva(), "FrmEmpresasApontamento");
    }
    // Drops the "excluir" left by the first pass, so the list holds just the word of the final
    // click.
    gRecebidas.clear();
    principal->ClicaBarraFer("BtnProximo");
    EXPECT_EQ(gRecebidas, QStringList{"FrmEmpresasApontamento:proximo"});
}

// With no child open, the main window's own name is the active one. All seventeen buttons are
// clicked while enabled, yet a single title is expected, so the sixteen others neither ask nor
// act, and the No leaves the window visible.
TEST_F(Toolbar, ExitWithNoChildAsksAndNoKeepsTheProgramRunning) {
    EXPECT_EQ(principal->JanelaAtiva(), "MDIPrincipalPonto");
    principal->SetBarraFer(QString(16, 'S'));
    ui::ScriptedDialogs s;
    s.answer(false, "Confirma saída do Tavrino ?");
    for (const char* k : kChaves)
        principal->ClicaBarraFer(QString::fromLatin1(k));  // only the exit does anything
    EXPECT_EQ(s.titles(), QStringList{"Tavrino"});
    EXPECT_EQ(s.expectNoMore(), "");
    EXPECT_TRUE(principal->isVisible());
}

// No answer is scripted, and the empty list of shown boxes proves that closing the main window
// takes a different path from the exit button, which asks when no child is open.
TEST_F(Toolbar, CloseBoxClosesTheChildrenWithoutAQuestion) {
    QPointer<QWidget> w = Abre("FrmHorarios");
    ui::ScriptedDialogs s;
    principal->close();
    Descarta();
    EXPECT_FALSE(principal->isVisible());
    EXPECT_FALSE(w);
    EXPECT_TRUE(s.shown().isEmpty());
    EXPECT_TRUE(gRecebidas.isEmpty());  // the children close, no toolbar word is sent
}

} // namespace
