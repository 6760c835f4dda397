// The absenteeism report through "Controle &Presenças/Faltas/Abonos": the defaults of every
// activation and the small handlers; the report model into a named file and the spreadsheet
// into the preview against their golden files; pages 2 to 3 printed from the preview; a
// user restricted to one node.
#include "core/ListasPermitidas.h"
#include "core/Relogio.h"
#include "platform/text/Text.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Twips.h"
#include "reports/AbsenteismoTeste.h"
#include "reports/absenteismo/RelatorioAbsenteismo.h"
#include "reports/ui/FrmRelAbsenteismo.h"
#include "ConsoleJanelaTeste.h"
#include "CaminhosTeste.h"
#include "support/GoldenTeste.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace consoleteste;

namespace {

// Drives the absenteeism window from its menu entry to its outputs, against a test database with
// the clock held still. The set-up fixes the globals the report reads and creates the day rows;
// Abre then opens the window, points its outputs at the test's own and sets the period. Each test
// changes some controls, presses a button and compares the text, the bytes or the print counts
// with what is expected. The scripted dialogs must be on the stack before the click that asks
// something, since they hold the answers and record the messages.
class DbAbsenteismoPeloMenu : public ConsoleJanela {
protected:
    void SetUp() override {
        ConsoleJanela::SetUp();
        gEmpresa = 1;
        gSeparadorDecimal = QStringLiteral(",");
        gBancoDados = QStringLiteral("SQL");
        // The clock stands at 1 February 2024, the day the window must open on when the company
        // has no stored period.
        DefineRelogio([] { return QDateTime(QDate(2024, 2, 1), QTime(10, 32, 7)); });
        absenteismoteste::CriaDias(gConexao);
    }
    void TearDown() override {
        ConsoleJanela::TearDown();
        DefineRelogio({});
        gEmpresa = 0;
        gSeparadorDecimal.clear();
        gBancoDados.clear();
        // Only the restricted-user test fills this filter. The globals outlive a test in the same
        // process, so left set it would narrow the figures of the tests that follow.
        gFiltroEstruturas.clear();
        gFiltroEstruturasValores.clear();
    }
    FrmRelAbsenteismo* Janela() {
        // A closed window may still wait for its deferred deletion and would be found as if open.
        // Delivering those events first makes a null result mean that the window is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return qobject_cast<FrmRelAbsenteismo*>(JanelaAberta(QStringLiteral("FrmRelAbsenteismo")));
    }
    // The window through its menu entry, over January 2024, its outputs the test's.
    FrmRelAbsenteismo* Abre() {
        principal->ClicaMenu(QStringLiteral("MnuAbsenteismo"));
        FrmRelAbsenteismo* j = Janela();
        if (j) {
            // The outputs are replaced before anything is confirmed, so raw jobs land in `alvo`
            // and graphic documents are counted by `impressora`. Callers check for null, which
            // comes back when the menu opened no such window.
            j->DefineSaidas(alvo.abre(), &impressora);
            j->dtpDataInicial->setDate(QDate(2024, 1, 1));
            j->dtpDataFinal->setDate(QDate(2024, 1, 31));
        }
        return j;
    }
    // Both outputs are members of the fixture, so they are still alive when TearDown closes a
    // window that holds them.
    absenteismoteste::Alvo alvo;
    ImpressoraContada impressora;
};

} // namespace

// The first activation takes the period the company last stored, as the console's windows
// do; a company without one opens on today.
TEST_F(DbAbsenteismoPeloMenu, OpensOnTheStoredPeriod) {
    ui::ScriptedDialogs s;
    // The stored period has to be tried first, because the second pass blanks it in the database.
    for (bool guardado : {true, false}) {
        if (!guardado)
            gConexao.exec("Update dnvEmpresas Set ApontamentoInicio = '', ApontamentoFim = ''");
        principal->ClicaMenu(QStringLiteral("MnuAbsenteismo"));
        FrmRelAbsenteismo* j = Janela();
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->dtpDataInicial->date(), guardado ? QDate(2024, 1, 1) : QDate(2024, 2, 1)) << guardado;
        EXPECT_EQ(j->dtpDataFinal->date(), guardado ? QDate(2024, 1, 31) : QDate(2024, 2, 1)) << guardado;
        principal->AreaMdi()->closeAllSubWindows();
        // The window is destroyed, not just closed, so the next pass meets a first activation
        // again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(s.shown(), QStringList());
}

TEST_F(DbAbsenteismoPeloMenu, DefaultsAtEveryActivationAndTheSmallHandlers) {
    ui::ScriptedDialogs s;
    FrmRelAbsenteismo* j = Abre();
    ASSERT_NE(j, nullptr);
    // Checks what an activation must restore; `grafica` says which of the two printer kinds is
    // expected. The dates are those set by Abre, so they also show that activation leaves them
    // alone.
    const auto padroes = [&](bool grafica) {
        // The period stays as the operator left it.
        EXPECT_EQ(j->dtpDataInicial->date(), QDate(2024, 1, 1));
        EXPECT_EQ(j->dtpDataFinal->date(), QDate(2024, 1, 31));
        EXPECT_TRUE(j->Frame1->optSaidaImpressora->isChecked());
        EXPECT_TRUE(j->optRelatorio->isChecked());
        EXPECT_EQ(j->Frame1->chkDeskJetLaser->isChecked(), grafica);
        EXPECT_EQ(j->Frame1->chkMatricial->isChecked(), !grafica);
        EXPECT_TRUE(j->Frame1->OptPaisagem->isChecked());
        EXPECT_TRUE(j->Frame1->chkVisualisaAntes->isChecked());
        EXPECT_FALSE(j->Frame1->txtArquivo->isEnabled());
        EXPECT_FALSE(j->Frame1->cmdProcurarArquivo->isEnabled());
        EXPECT_EQ(gRotina, "08");
        EXPECT_EQ(gOpcao, "629");
    };
    // The menu has already activated the window once, before Abre changed the dates; this second
    // activation is the one that could overwrite them.
    j->Ativacao();
    padroes(true);

    // The printer kinds are a pair.
    j->Frame1->chkDeskJetLaser->click();
    EXPECT_TRUE(j->Frame1->chkMatricial->isChecked());
    EXPECT_FALSE(j->Frame1->chkDeskJetLaser->isChecked());
    j->Frame1->chkDeskJetLaser->click();
    EXPECT_FALSE(j->Frame1->chkMatricial->isChecked());

    // "Arquivo        =>" opens the name and its chooser.
    j->Frame1->optSaidaArquivo->setChecked(true);
    EXPECT_TRUE(j->Frame1->txtArquivo->isEnabled());
    EXPECT_TRUE(j->Frame1->cmdProcurarArquivo->isEnabled());
    // The answer is queued before the click, because the chooser asks for it while the click is
    // being handled.
    s.file(QStringLiteral("/tmp/ausencias.txt"));
    j->Frame1->cmdProcurarArquivo->click();
    EXPECT_EQ(j->Frame1->txtArquivo->text(), "/tmp/ausencias.txt");
    s.file(QString());  // cancelled: the name stays
    j->Frame1->cmdProcurarArquivo->click();
    EXPECT_EQ(j->Frame1->txtArquivo->text(), "/tmp/ausencias.txt");
    j->Frame1->txtArquivo->clear();
    // With file output and an empty name the run must stop at one message.
    j->cmdConfirma->click();
    EXPECT_EQ(s.messages(), QStringList{QString::fromUtf8(absenteismo::kSemArquivoAbsenteismo)});
    EXPECT_EQ(Janela(), j) << "the window stays for a name";
    EXPECT_EQ(s.expectNoMore(), "");

    // Another window and back: the defaults again.
    gTipoImpressora = QStringLiteral("M");
    // The controls are moved off their defaults, so that the next check can only pass if the
    // activation put them back.
    j->Frame1->OptRetrato->setChecked(true);
    j->optExcel->setChecked(true);
    QMdiSubWindow* outra = principal->AreaMdi()->addSubWindow(new QWidget);
    outra->show();
    // Here the activation comes from the MDI area switching windows, not from a direct call. The
    // form's parent is the sub-window that must be made active.
    principal->AreaMdi()->setActiveSubWindow(outra);
    principal->AreaMdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(j->parentWidget()));
    // The printer type is now "M", so the dot-matrix box is the one expected.
    padroes(false);

    // Leaving the final date: one before the first is told; the same date passes.
    const QStringList antes = s.messages();
    QFocusEvent saida(QEvent::FocusOut);
    j->dtpDataInicial->setDate(QDate(2024, 2, 1));
    j->dtpDataFinal->setDate(QDate(2024, 1, 31));
    // The event is sent straight to the field, so the check does not depend on which widget really
    // has the focus.
    QCoreApplication::sendEvent(j->dtpDataFinal, &saida);
    EXPECT_EQ(s.messages(), antes + QStringList{QString::fromUtf8("Data Final não pode ser anterior à Data Inicial !")});
    j->dtpDataFinal->setDate(QDate(2024, 2, 1));
    QCoreApplication::sendEvent(j->dtpDataFinal, &saida);
    // Both dates are now 1 February, so the count stays at the one message from the step before.
    EXPECT_EQ(s.messages().size(), antes.size() + 1);
}

TEST_F(DbAbsenteismoPeloMenu, ReportModelToAFileAndTheSpreadsheetIntoThePreview) {
    ui::ScriptedDialogs s;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("absenteismo.txt"));
    FrmRelAbsenteismo* j = Abre();
    ASSERT_NE(j, nullptr);
    j->Frame1->optSaidaArquivo->setChecked(true);
    j->Frame1->txtArquivo->setText(arquivo);
    j->Frame1->chkMatricial->setChecked(true);
    // Without the preview the raw text goes straight to the named file.
    j->Frame1->chkVisualisaAntes->setChecked(false);
    j->cmdConfirma->click();
    EXPECT_EQ(s.shown(), QStringList());
    QFile gravado(arquivo);
    ASSERT_TRUE(gravado.open(QIODevice::ReadOnly));
    EXPECT_EQ(gravado.readAll(), Golden("AbsenteismoArquivo.dat"));
    EXPECT_EQ(Janela(), nullptr) << "the run closes the window";
    // A run to a file must reach neither the raw printer nor the graphic one.
    EXPECT_TRUE(alvo.trabalhos->isEmpty());
    EXPECT_EQ(impressora.documentos, 0);
    EXPECT_EQ(gConexao.scalar("Select count(*) from dnvLOG").toInt(), 0) << "no audit record";

    // The finished run destroyed the first window, so the old pointer is dead and must be taken
    // again.
    j = Abre();
    ASSERT_NE(j, nullptr);
    j->optExcel->setChecked(true);
    j->cmdConfirma->click();
    EXPECT_EQ(s.shown(), QStringList());
    // The preview was left ticked by the defaults, so the spreadsheet opens in this same window,
    // in place of the options.
    ASSERT_FALSE(j->rtbPreview->isHidden());
    EXPECT_TRUE(j->cmdConfirma->isHidden());
    EXPECT_TRUE(j->Frame1->isHidden());
    EXPECT_TRUE(j->rtbPreview->isReadOnly());
    EXPECT_EQ(text::toCp1252(j->Relatorio()->Texto()), Golden("AbsenteismoPlanilhaPrevia.txt"));
    // The text box gives bare line feeds and lacks the last line end, so one is added and the
    // golden copy's CR LF pairs are reduced before comparing.
    EXPECT_EQ(j->rtbPreview->toPlainText() + "\n",
              QString::fromLatin1(Golden("AbsenteismoPlanilhaPrevia.txt")).replace("\r\n", "\n"));
    EXPECT_EQ(impressora.documentos, 0);
}

TEST_F(DbAbsenteismoPeloMenu, PagesTwoToThreePrintFromThePreview) {
    ui::ScriptedDialogs s;
    // The extra nodes must exist before the run; with them the report fills three pages.
    absenteismoteste::CriaCemNos(gConexao);
    FrmRelAbsenteismo* j = Abre();
    ASSERT_NE(j, nullptr);
    j->Frame1->chkMatricial->setChecked(true);
    j->cmdConfirma->click();
    ASSERT_FALSE(j->rtbPreview->isHidden());
    QStringList tabela;
    // The page starts are compared as one line of numbers separated by spaces.
    for (qint64 p : j->Relatorio()->InicioPagina())
        tabela << QString::number(p);
    EXPECT_EQ(tabela.join(' ').toLatin1() + "\r\n", Golden("AbsenteismoPaginas.txt"));
    // Page breaks live only in that table; a form feed in the text would show up in the preview.
    EXPECT_FALSE(j->Relatorio()->Texto().contains(QChar(12)));

    j->cmdImprimir->click();
    EXPECT_EQ(j->txtPagDe->text(), "1");
    EXPECT_EQ(j->txtPagAte->text(), "3");
    EXPECT_EQ(j->txtnCopias->text(), "1");
    EXPECT_TRUE(j->cmdImprimir->isHidden());
    EXPECT_FALSE(j->cmdConfirmar->isHidden());
    // Only the first page changes; the last stays at the proposed 3.
    j->txtPagDe->setText(QStringLiteral("2"));
    j->cmdConfirmar->click();
    // Pages 2 and 3 travel together in a single raw job.
    ASSERT_EQ(alvo.trabalhos->size(), 1);
    EXPECT_EQ(alvo.trabalhos->front(), Golden("AbsenteismoPaginas2a3.dat"));
    EXPECT_FALSE(j->cmdImprimir->isHidden());
    EXPECT_TRUE(j->cmdConfirmar->isHidden());

    // The printer kind as it is when "&OK" is pressed: graphic, a job a page under "SQL".
    j->Frame1->chkDeskJetLaser->setChecked(true);
    j->cmdImprimir->click();
    j->txtPagDe->setText(QStringLiteral("2"));
    j->txtnCopias->setText(QStringLiteral("2"));
    j->cmdConfirmar->click();
    // Two pages in two copies, each page a document of its own: 2 x 2 = 4.
    EXPECT_EQ(impressora.documentos, 4);
    // The raw job counted here is still the earlier one, as graphic printing adds none.
    EXPECT_EQ(alvo.trabalhos->size(), 1);
    EXPECT_EQ(s.shown(), QStringList());
    j->cmdFechar->click();
    EXPECT_EQ(Janela(), nullptr);
}

TEST_F(DbAbsenteismoPeloMenu, AUserRestrictedToOneNodeSeesOnlyItsFigures) {
    ui::ScriptedDialogs s;
    const Condicao filtro = CondicaoEstruturas(QStringLiteral("0101"), gSqlSubstring);
    ASSERT_FALSE(filtro.valores.isEmpty());
    // The condition and its bound values belong together and must both be set before the run reads
    // them.
    gFiltroEstruturas = filtro.sql;
    gFiltroEstruturasValores = filtro.valores;
    FrmRelAbsenteismo* j = Abre();
    ASSERT_NE(j, nullptr);
    j->cmdConfirma->click();
    ASSERT_NE(j->Relatorio(), nullptr);
    const QStringList linhas = j->Relatorio()->Texto().split(QStringLiteral("\r\n"));
    const QString loja = "0101       LOJA                  1      3      2                    1             15,45       "
                         "8,00       8,00        ,15        ,15";
    // Both rows carry the same figures, because only one employee is left to count under either
    // node.
    EXPECT_EQ(linhas.mid(6, 2),
              (QStringList{"01         VENDAS                1      3      2                    1             15,45       "
                           "8,00       8,00        ,15        ,15",
                           loja}))
        << "the node above counts the user's employee only";
    // The label fills the first 16 columns, so the rest must equal the node's row from column 16
    // on.
    EXPECT_EQ(linhas[10], "           TOTAL" + loja.mid(16));
    // The empty line after the first justification proves that no other one is listed.
    EXPECT_EQ(linhas.mid(18, 2), (QStringList{"  12 ATESTADO MEDICO                                8,00          ,15", ""}));
    for (const char* outro : {"ATACADO", "FABRICA", "DECLARACAO"})
        EXPECT_FALSE(j->Relatorio()->Texto().contains(QLatin1String(outro))) << outro;
}

// The preview: the window the screen less 950 twips wide and 2310 high, inside the main
// window's work area, with the text over it and the buttons at its foot as it is resized.
TEST_F(DbAbsenteismoPeloMenu, PreviewFollowsTheWindowAndTheScreen) {
    ui::ScriptedDialogs s;
    FrmRelAbsenteismo* j = Abre();
    ASSERT_NE(j, nullptr);
    j->cmdConfirma->click();
    ASSERT_FALSE(j->rtbPreview->isHidden());
    auto* sub = qobject_cast<QMdiSubWindow*>(j->parentWidget());
    ASSERT_NE(sub, nullptr);
    const QSize tela = j->screen()->size() - ui::twipsSize(950, 2310);
    // The smaller of the two sizes is taken for width and height separately, so a large screen
    // cannot push the window out of the work area.
    EXPECT_EQ(sub->size(), tela.boundedTo(principal->AreaMdi()->viewport()->size()));
    // Each step adds to the size before it: the opening size, then 100 by 80 more, then 250 by 150
    // less, which ends 150 by 70 below the start.
    for (const QSize mais : {QSize(0, 0), QSize(100, 80), QSize(-250, -150)}) {
        sub->resize(sub->size() + mais);
        EXPECT_EQ(j->rtbPreview->width(), j->width() - ui::twips(2));
        EXPECT_LE(j->rtbPreview->geometry().bottom(), j->cmdFechar->y());
        EXPECT_LE(j->cmdFechar->geometry().bottom(), j->height());
    }
    const QFontMetrics letras(j->rtbPreview->font());
    // Five narrow letters as wide as five broad ones mean a fixed-pitch font, which the report's
    // columns need to line up.
    EXPECT_EQ(letras.horizontalAdvance(QStringLiteral("iiiii")), letras.horizontalAdvance(QStringLiteral("MMMMM")));
    EXPECT_NE(j->rtbPreview->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // A line of 131 columns whole on a screen 1366 pixels wide: the frame's borders, the text
    // box's own and its vertical bar taken off.
    const int margens = (sub->width() - j->width()) + (j->rtbPreview->width() - j->rtbPreview->viewport()->width()) +
                        2 * int(j->rtbPreview->document()->documentMargin()) + ui::twips(2);
    // The right side is the width the window would have on such a screen, so the check does not
    // need a screen of that size.
    EXPECT_LE(letras.horizontalAdvance(QString(131, QLatin1Char('M'))) + margens, 1366 - ui::twips(950));
    EXPECT_EQ(s.shown(), QStringList());

    // "&Gravar", as in the console's preview: the report's text in its own characters and
    // line ends, an existing file only when confirmed; the preview stays.
    ASSERT_TRUE(j->cmdGravar->isVisible());
    for (QWidget* b : std::initializer_list<QWidget*>{j->cmdImprimir, j->cmdProcurar, j->cmdGravar})
        EXPECT_LE(b->geometry().right(), j->cmdFechar->x()) << b->objectName().toStdString();
    QTemporaryDir pasta;
    const QString txt = pasta.filePath(QStringLiteral("absenteismo.txt"));
    s.file(txt);
    j->cmdGravar->click();
    QFile salvo(txt);
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    EXPECT_EQ(salvo.readAll(), text::toCp1252(j->Relatorio()->Texto()));
    salvo.close();
    s.file(txt).answer(false, QStringLiteral("Arquivo já existe. Sobrescreve ?"));
    // The file is cut to 3 bytes before the refused overwrite, so a size of still 3 proves that
    // nothing was written.
    QFile::resize(txt, 3);
    j->cmdGravar->click();
    EXPECT_EQ(QFileInfo(txt).size(), 3);
    EXPECT_EQ(s.expectNoMore(), "");
    EXPECT_EQ(Janela(), j);
    EXPECT_FALSE(j->rtbPreview->isHidden());
}

// A run the database fails while the panel is up: the failure is told, the window stays for
// another try, and the panel is gone from over the period.
TEST_F(DbAbsenteismoPeloMenu, ARunTheDatabaseFailsLeavesNoWaitingPanel) {
    ui::ScriptedDialogs s;
    FrmRelAbsenteismo* j = Abre();
    ASSERT_NE(j, nullptr);
    // The table goes only after the window is open, so the failure falls in the run itself.
    gConexao.exec("Drop table dnvJustificativas");
    // The handler must deal with the database error itself and let no exception out of the click.
    EXPECT_NO_THROW(j->cmdConfirma->click());
    EXPECT_TRUE(j->Frame17->isHidden());
    EXPECT_EQ(s.messages().size(), 1);
    EXPECT_EQ(Janela(), j);
    // The period boxes must be back in view and the preview still closed, or the operator could
    // not try again.
    EXPECT_FALSE(j->Frame8->isHidden());
    EXPECT_TRUE(j->rtbPreview->isHidden());
}
