// The report preview: pages, navigation, search, printing on the graphic and the text printer.
#include "shell/Startup.h"
#include "core/Relogio.h"
#include "support/ArquivosTeste.h"
#include "support/BancoDoPrograma.h"
#include "support/DiscoCheio.h"
#include "support/LeituraPdf.h"
#include "support/TestDb.h"
#include "registers/RegistraCadastros.h"
#include "shell/FrmImpressora.h"
#include "platform/print/PagePrinter.h"
#include "platform/print/PrinterList.h"
#include "platform/print/RawPrinter.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Twips.h"
#include "reports/SaidaRelatorio.h"
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "core/Globals.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include "shell/Spool.h"
#include "shell/frmRelatorio.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// Three pages of three details each (page limit 8): records 1-9, 10-18, 19-27.
void TresPaginas() {
    // A page takes five heading records and three details, which reach the limit of 8, and then a
    // closing record ending in a dash: nine records in all. Nine details thus make three pages and
    // 27 records.
    LayoutListagem layout;
    layout.limiteLinhas = 8;
    Spool s(QStringLiteral("LISTAGEM DE RELOGIOS DE PONTO"), {QStringLiteral("CODIGO  DESCRICAO")},
            layout);
    ASSERT_TRUE(s.inicia());
    // Both %1 places take the same number, so the code and the description of a record agree and a
    // search for "RELOGIO 4" has one possible hit.
    for (int i = 1; i <= 9; ++i)
        s.escreve(QStringLiteral("     %1  RELOGIO %1").arg(i));
    // Only finishes the spool file. conclui would also open the preview in a main window, which
    // these tests do not have.
    ASSERT_TRUE(s.finaliza());
    ASSERT_EQ(gTotalPaginas, 3);
}

// Each test starts with the three-page spool in a temporary folder and a preview already loaded
// from it. The clock and the printer list are replaced as well; both are global, so TearDown has
// to put them back.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciaEstado();
        // A fixed clock lets the date and time in the page banner be compared letter by letter.
        DefineRelogio([] { return QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)); });
        print::PrinterList::install(&impressoras);
        // The spool must be complete before the window is built, since the window loads its pages
        // during construction.
        TresPaginas();
        janela = std::make_unique<frmRelatorio>();
    }
    // The window goes first, while the printer list it may use is still installed. The list is a
    // member of the fixture and must be uninstalled before it is destroyed.
    void TearDown() override {
        janela.reset();
        print::PrinterList::install(nullptr);
        print::setCurrentPrinterName({});
        DefineRelogio({});
    }
    // Finds a control by its type and its object name together, so renaming one in the window
    // breaks these tests.
    template <class T> T* controle(const char* nome) {
        return janela->findChild<T*>(QLatin1String(nome));
    }
    QString texto() { return controle<QPlainTextEdit>("txtRelatorio")->toPlainText(); }
    QString pagina() { return controle<QLineEdit>("txtPagina")->text(); }
    // Goes the way the operator does: "imprimir" opens the strip, the fields are filled and
    // "confirmar" starts the job. The fields are set after the strip opens, and the values are
    // passed as typed text so that bad input can be tried too.
    void imprime(const QString& de, const QString& ate, const QString& copias) {
        janela->BarraFer(QStringLiteral("imprimir"));
        controle<QLineEdit>("txtPagDe")->setText(de);
        controle<QLineEdit>("txtPagAte")->setText(ate);
        controle<QLineEdit>("txtnCopias")->setText(copias);
        janela->BarraFer(QStringLiteral("confirmar"));
    }
    // The raw text route is taken when the current printer is the one named in gImpressoraTexto;
    // both are set to the same name here.
    void usaImpressoraTexto() {
        print::setCurrentPrinterName(QStringLiteral("matricial"));
        gImpressoraTexto = QStringLiteral("matricial");
    }

    // Declared first, so the temporary folder is in place before the spool is written by relative
    // name, and outlives the window, which is destroyed before it.
    testdb::TempCwd cwd;
    print::FixedPrinterList impressoras{
        {{QStringLiteral("laser"), QStringLiteral("Escritório")},
         {QStringLiteral("matricial"), QStringLiteral("Generic / Text Only")}}};
    std::unique_ptr<frmRelatorio> janela;
};

TEST_F(PreviewTest, NavigatesBetweenPages) {
    EXPECT_EQ(janela->objectName(), QStringLiteral("frmRelatorio"));
    EXPECT_EQ(janela->mBotoes, QStringLiteral("SSSSSNNNNNNNSNNSSS"));  // saving offered
    EXPECT_EQ(pagina(), QStringLiteral("1/3"));
    const QStringList linhas = texto().split('\n');
    ASSERT_EQ(linhas.size(), 10);  // nine records, each ended by a line end
    EXPECT_EQ(linhas[0], "DUNAVEL" + QString(53, ' ') + "05/03/2009 14:07:09");
    EXPECT_EQ(linhas[5], QStringLiteral("     1  RELOGIO 1"));  // trailing blanks stripped

    // The steps build on each other: "anterior" on page 1 and "proximo" on page 3 stay where they
    // are, and "grade", which means nothing to the preview, leaves the page alone.
    const std::pair<const char*, const char*> passos[] = {
        {"anterior", "1/3"}, {"ultimo", "3/3"}, {"proximo", "3/3"},
        {"anterior", "2/3"}, {"primeiro", "1/3"}, {"grade", "1/3"}};
    for (auto [palavra, esperado] : passos) {
        janela->BarraFer(QLatin1String(palavra));
        EXPECT_EQ(pagina(), QLatin1String(esperado)) << palavra;
    }
}

TEST_F(PreviewTest, SearchFindsTheFirstLineAndSelectsIt) {
    struct Caso {
        QString procurado;
        // Records are counted from 1 through the whole spool. Page 2 starts at record 10 and has
        // five headings, so its first detail is 10 + 5 = 15; RELOGIO 9, the third detail of page
        // 3, is 19 + 5 + 2 = 26.
        int registro;  // the record found last
        QString pagina;
        QString selecao;  // the selected line
    };
    const QString banner = "DUNAVEL" + QString(53, ' ') + "05/03/2009 14:07:09";
    const Caso casos[] = {
        // first detail of page 2 (its records are 10 to 18), the text trimmed
        {QStringLiteral("  RELOGIO 4  "), 15, QStringLiteral("2/3"), QStringLiteral("     4  RELOGIO 4")},
        {QStringLiteral("RELOGIO 9"), 26, QStringLiteral("3/3"), QStringLiteral("     9  RELOGIO 9")},
        {QStringLiteral("DUNAVEL"), 1, QStringLiteral("1/3"), banner},  // first line of page 1
        {QStringLiteral("relogio"), 1, QStringLiteral("1/3"), banner},  // case-sensitive: none
        {QStringLiteral("   "), 1, QStringLiteral("1/3"), banner},      // empty: nothing done
    };
    // The cases share one window and their order matters: the last two expect just what the
    // DUNAVEL row before them shows, so neither search moves the page or the selection.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.procurado.toStdString());
        janela->BarraFer(QStringLiteral("procurar"));
        // With the search strip open only the 14th and 15th letters are S; the viewing buttons
        // come back once the search is confirmed.
        EXPECT_EQ(janela->mBotoes, QStringLiteral("NNNNNNNNNNNNNSSNNN"));
        controle<QLineEdit>("txtArqTexto")->setText(c.procurado);
        janela->BarraFer(QStringLiteral("confirmar"));
        EXPECT_EQ(janela->mBotoes, QStringLiteral("SSSSSNNNNNNNSNNSSS"));
        EXPECT_EQ(controle<QLineEdit>("txtArqTexto")->text(), c.procurado.trimmed());
        EXPECT_EQ(janela->mRegistroAchado, c.registro);
        EXPECT_EQ(pagina(), c.pagina);
        // QTextCursor gives a line end inside a selection as the paragraph separator, not as "\n".
        // Its presence shows that the selection takes in the line's end.
        EXPECT_EQ(controle<QPlainTextEdit>("txtRelatorio")->textCursor().selectedText(),
                  c.selecao + QChar(QChar::ParagraphSeparator));
    }
    EXPECT_TRUE(janela->spoolAberto());  // the window stays open after a search
}

TEST_F(PreviewTest, TextPrinterSendsEachPageAsItsOwnRawJob) {
    // Recorders stand on both routes, so the test sees not only what was sent but also that the
    // other route stayed unused.
    print::RecordingRawPrinter bruto;
    print::RecordingPagePrinter grafica;
    usaImpressoraTexto();
    // The range is corrected, not refused: 5 is past the end and becomes 3, and the last page, 2,
    // lies before that and becomes 3 as well.
    imprime(QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("1"));  // page 3 once
    ASSERT_EQ(bruto.jobs.size(), 1);
    EXPECT_EQ(bruto.jobs[0].printer, QStringLiteral("matricial"));
    EXPECT_EQ(bruto.jobs[0].document, QStringLiteral("DocExp"));
    const QByteArray& dados = bruto.jobs[0].data;
    EXPECT_EQ(dados.left(1), QByteArray("\x0f"));
    EXPECT_TRUE(dados.endsWith(QByteArray("-\r\n\x15\x0c")));
    // One line end for each of the page's nine records; the two bytes after the last one add no
    // line.
    EXPECT_EQ(dados.count("\r\n"), 9);
    // The page number sits in a field of four characters after "FL. ", hence the run of blanks
    // before 3.
    EXPECT_TRUE(dados.contains("FL.    3\r\n"));
    EXPECT_TRUE(dados.contains("\r\n     7  RELOGIO 7\r\n"));
    EXPECT_TRUE(grafica.documents.isEmpty());
    // After printing the window closes and lets the spool go.
    EXPECT_FALSE(janela->spoolAberto());
}

TEST_F(PreviewTest, CopiesAreCollatedAndRangesCorrected) {
    print::RecordingRawPrinter bruto;
    usaImpressoraTexto();
    struct Caso {
        QString de, ate, copias;
        QList<int> paginas;
    };
    // Copies repeat the whole range, 1 2 1 2 and not 1 1 2 2. A first page of 0 becomes 1, an end
    // that is not a number falls back to the first page, zero copies still print one, and an end
    // of 9 is cut to 3.
    const Caso casos[] = {
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"), {1, 2, 1, 2}},
        {QStringLiteral("0"), QStringLiteral("abc"), QStringLiteral("0"), {1}},
        {QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("1"), {2, 3}},
    };
    for (const Caso& c : casos) {
        // The recorder keeps adding to its list, so the jobs of the case before are removed.
        bruto.jobs.clear();
        // Printing closes the preview and lets the spool go, so each case needs a new window,
        // which loads the same file again.
        janela = std::make_unique<frmRelatorio>();
        imprime(c.de, c.ate, c.copias);
        QList<int> impressas;
        // Reads the page number back from each job, from the four characters after "FL. ", so the
        // list shows the order in which the pages were really sent.
        for (const auto& job : bruto.jobs)
            impressas << QString::fromLatin1(job.data.mid(job.data.indexOf("FL. ") + 4, 4))
                             .trimmed()
                             .toInt();
        EXPECT_EQ(impressas, c.paginas) << c.de.toStdString() << "-" << c.ate.toStdString();
    }
}

TEST_F(PreviewTest, GraphicPrinterGetsOneDocumentOfPages) {
    print::RecordingRawPrinter bruto;
    print::RecordingPagePrinter grafica;
    // The current printer is not the one in gImpressoraTexto, so the job takes the graphic route.
    print::setCurrentPrinterName(QStringLiteral("laser"));
    gImpressoraTexto = QStringLiteral("matricial");
    imprime(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2"));
    EXPECT_TRUE(bruto.jobs.isEmpty());
    ASSERT_EQ(grafica.documents.size(), 1);
    const auto& doc = grafica.documents[0];
    EXPECT_EQ(doc.printer, QStringLiteral("laser"));
    EXPECT_TRUE(doc.ended);
    // Three pages times two copies. Index 3 is therefore page 1 of the second copy, which is why
    // RELOGIO 1 is expected on it below.
    ASSERT_EQ(doc.pages.size(), 6);  // no blank page after the last
    EXPECT_EQ(doc.pages[3].size(), 9);
    EXPECT_EQ(doc.pages[3][5], QStringLiteral("     1  RELOGIO 1"));
    EXPECT_EQ(doc.font.pointSize(), 8);
}

TEST_F(PreviewTest, ThePdfFileNamedInTheChooserGetsThePages) {
    ui::ScriptedDialogs dialogos;
    print::RecordingPagePrinter grafica;
    print::setCurrentPrinterName(QStringLiteral("PDF"));
    // Two visits to the file chooser are scripted: the empty name stands for a cancelled one, and
    // the second visit gives the path.
    dialogos.file(QString()).file(QStringLiteral("/tmp/saida.pdf"));
    imprime(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    // Cancelled: nothing printed, the strip stays for another try.
    EXPECT_TRUE(grafica.documents.isEmpty());
    EXPECT_EQ(janela->mBotoes, frmRelatorio::kBotoesFaixa);
    // Confirming again is enough: the strip is still open and the range typed before is still in
    // its fields.
    janela->BarraFer(QStringLiteral("confirmar"));
    ASSERT_EQ(grafica.documents.size(), 1);
    EXPECT_EQ(grafica.documents[0].pdfFile, QStringLiteral("/tmp/saida.pdf"));
    // With a PDF file as the target no printer name is passed on.
    EXPECT_EQ(grafica.documents[0].printer, QString());
    EXPECT_EQ(grafica.documents[0].pages.size(), 1);
    // An empty result means that each scripted answer was used, so the chooser did come up twice.
    EXPECT_EQ(dialogos.expectNoMore(), "");
}

TEST_F(PreviewTest, ARefusedRawJobIsReportedAndPrintingGoesOn) {
    ui::ScriptedDialogs dialogos;
    print::RecordingRawPrinter bruto;
    // Each page is its own job, so pages 1 to 3 give three refusals and three messages. A loop
    // that stopped at the first refusal would give one.
    bruto.refused << QStringLiteral("matricial");
    usaImpressoraTexto();
    imprime(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1"));
    EXPECT_EQ(dialogos.messages(), QStringList(3, QStringLiteral("Erro na impressora verifique")));
    EXPECT_EQ(dialogos.titles(), QStringList(3, QStringLiteral("Tavrino")));
}

TEST_F(PreviewTest, KeepsItsOwnPagesWhileALaterListingRewritesTheSpool) {
    // The last page is taken because the new listing will have only one: a preview reading the
    // rewritten spool could not show page 3 again.
    janela->BarraFer(QStringLiteral("ultimo"));
    const QString antes = texto();
    {
        Spool s(QStringLiteral("OUTRA LISTAGEM"), {QStringLiteral("CODIGO")});
        ASSERT_TRUE(s.inicia());
        s.escreve(QStringLiteral("OUTRA"));
        ASSERT_TRUE(s.finaliza());
    }
    // The global total now belongs to the new listing, while the open preview goes on with the
    // count it took when it loaded.
    EXPECT_EQ(gTotalPaginas, 1);
    // Moving away and back makes the window build the page anew; otherwise the check could pass on
    // text merely left on the screen.
    janela->BarraFer(QStringLiteral("primeiro"));
    janela->BarraFer(QStringLiteral("ultimo"));
    EXPECT_EQ(texto(), antes);
    EXPECT_EQ(pagina(), QStringLiteral("3/3"));
    // Reloaded, it shows the new listing.
    janela->Recarrega();
    EXPECT_EQ(pagina(), QStringLiteral("1/1"));
    EXPECT_TRUE(texto().contains(QStringLiteral("OUTRA LISTAGEM")));
}

TEST_F(PreviewTest, SavesEveryRecordAsText) {
    ui::ScriptedDialogs dialogos;
    // Leaves an empty file of that name, so that saving has to ask about overwriting. The
    // temporary object closes the file at once.
    QFile(QStringLiteral("saida.txt")).open(QIODevice::WriteOnly);
    dialogos.answer(false, QStringLiteral("Arquivo já existe. Sobrescreve ?"));
    dialogos.answer(true, QStringLiteral("Arquivo já existe. Sobrescreve ?"));
    dialogos.file(QString());  // the chooser cancelled: the name is typed
    janela->BarraFer(QStringLiteral("gravar"));
    // The blanks around the name are cut off before use; the question and the written file both
    // concern "saida.txt".
    controle<QLineEdit>("txtArqTexto")->setText(QStringLiteral(" saida.txt "));
    janela->BarraFer(QStringLiteral("confirmar"));
    EXPECT_EQ(QFile(QStringLiteral("saida.txt")).size(), 0);  // No: nothing written
    EXPECT_TRUE(janela->spoolAberto());
    // After the No the strip stays open with the name in it, so a second confirmation asks again
    // and this time gets the Yes.
    janela->BarraFer(QStringLiteral("confirmar"));
    QFile saida(QStringLiteral("saida.txt"));
    ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
    const QByteArray dados = saida.readAll();
    // All 27 records are written whatever page is on screen, each with its full 132 characters and
    // a line end: 27 * 134 = 3618 bytes. Unlike on screen, trailing blanks are kept.
    EXPECT_EQ(dados.size(), 27 * 134);
    EXPECT_EQ(dados.mid(132, 2), QByteArray("\r\n"));
    EXPECT_EQ(dialogos.expectNoMore(), "");
    EXPECT_FALSE(janela->spoolAberto());
}

// Saved on a full disk: the file before stays whole, and the message says the disk is full.
TEST_F(PreviewTest, SavedOnAFullDiskTheFileBeforeStays) {
    // Needs a small disk of its own; where one cannot be mounted the test is skipped with the
    // reason, not failed.
    DiscoCheio disco;
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo().toStdString();
    const QString arquivo = disco.caminho(QStringLiteral("saida.txt"));
    {
        // The earlier file must be written and closed before the disk is filled, since nothing
        // would fit afterwards. The block ends the QFile and so flushes it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTERIOR\r\n");
    }
    disco.enche();
    ui::ScriptedDialogs dialogos;
    // The operator agrees to overwrite, so the save is really tried and fails for lack of space,
    // not because of the answer.
    dialogos.answer(true, QStringLiteral("Arquivo já existe. Sobrescreve ?"));
    dialogos.file(QString());
    janela->BarraFer(QStringLiteral("gravar"));
    controle<QLineEdit>("txtArqTexto")->setText(arquivo);
    janela->BarraFer(QStringLiteral("confirmar"));
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_TRUE(dialogos.messages()[0].contains(QStringLiteral("o disco da pasta \"%1\" está cheio").arg(disco.pasta())))
        << dialogos.messages()[0].toStdString();
    // The old content survives a failed save, so the existing file must not be emptied before the
    // new text is known to fit.
    EXPECT_EQ(LeArquivo(arquivo), QByteArray("ANTERIOR\r\n"));
}

// A listing's conclusion opens the preview in the main window, which the toolbar drives.
TEST(DbPreview, ListingOpensThePreviewThatTheToolbarDrives) {
    // The connection is global and an earlier test may have left it open, so it is closed before
    // the new database is set up on it.
    gConexao.close();
    ReiniciaEstado();
    LimpaRegistroJanelas();
    testdb::TempCwd cwd;
    testdb::FreshDb banco(gConexao);
    CriaBancoNovo(gConexao);
    gRsLog.open(gConexao, QStringLiteral("Select * from dnvLOG where Usuario = '-1'"));
    {
        MDIPrincipalPonto principal;
        principal.Carrega();
        principal.show();
        Spool s(QStringLiteral("LISTAGEM"), {QStringLiteral("CODIGO")});
        ASSERT_TRUE(s.inicia());
        // Sixty lines do not fit one page of the default layout; they make two, which the
        // "BtnUltimo" step below relies on.
        for (int i = 0; i < 60; ++i)
            s.escreve(QStringLiteral("LINHA %1").arg(i));
        s.conclui();
        auto* janela = qobject_cast<frmRelatorio*>(JanelaAberta(QStringLiteral("frmRelatorio")));
        ASSERT_NE(janela, nullptr);
        EXPECT_EQ(principal.JanelaAtiva(), QStringLiteral("frmRelatorio"));
        EXPECT_TRUE(SubJanelaAberta(QStringLiteral("frmRelatorio"))->isMaximized());
        // A viewer: the text over the window as the main window is resized, in a fixed-pitch
        // font, a whole record wide on a screen 1366 pixels wide (the main window's and the
        // text box's borders and its vertical bar taken off), a horizontal bar where not.
        auto* texto = janela->findChild<QPlainTextEdit*>(QStringLiteral("txtRelatorio"));
        ASSERT_NE(texto, nullptr);
        // Goes down and back up in width, so the text box must both shrink and grow with the
        // window. Ending at 1366 matters too: the width measured below is that of this last size.
        for (const QSize tamanho : {QSize(1366, 768), QSize(1100, 700), QSize(1366, 768)}) {
            principal.resize(tamanho);
            // Resizing reaches the child windows through events, which have to be processed before
            // the sizes are compared.
            QCoreApplication::processEvents();
            EXPECT_EQ(texto->width(), janela->width() - ui::twips(165)) << tamanho.width();
            EXPECT_EQ(texto->height(), janela->height() - ui::twips(1005)) << tamanho.width();
        }
        const QFontMetrics letras(texto->font());
        // In a fixed-pitch font five narrow letters take as much room as five wide ones; the
        // columns of a listing line up only then.
        EXPECT_EQ(letras.horizontalAdvance(QStringLiteral("iiiii")), letras.horizontalAdvance(QStringLiteral("MMMMM")));
        EXPECT_EQ(texto->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Everything in the main window's width that is not text: frames, the vertical bar and the
        // document's margin on both sides. Adding a full record of the widest letter must still
        // stay within 1366.
        const int margens = (principal.width() - texto->viewport()->width()) +
                            2 * int(texto->document()->documentMargin());
        EXPECT_LE(letras.horizontalAdvance(QString(kTamanhoRegistroSpool, QLatin1Char('M'))) + margens, 1366);
        // The main toolbar follows the active window's buttons. Confirming is off while viewing;
        // opening the print strip turns it on and navigation off, and cancelling swaps them back.
        EXPECT_TRUE(principal.BotaoHabilitado(QStringLiteral("BtnProcurar")));
        EXPECT_FALSE(principal.BotaoHabilitado(QStringLiteral("BtnConfirmar")));
        principal.ClicaBarraFer(QStringLiteral("BtnUltimo"));
        EXPECT_EQ(janela->mPaginaAtual, 2);
        principal.ClicaBarraFer(QStringLiteral("BtnImprimir"));
        EXPECT_TRUE(principal.BotaoHabilitado(QStringLiteral("BtnConfirmar")));
        EXPECT_FALSE(principal.BotaoHabilitado(QStringLiteral("BtnPrimeiro")));
        principal.ClicaBarraFer(QStringLiteral("BtnCancelar"));
        EXPECT_TRUE(principal.BotaoHabilitado(QStringLiteral("BtnPrimeiro")));

        // A second listing reloads the open preview.
        Spool outra(QStringLiteral("OUTRA"), {QStringLiteral("CODIGO")});
        ASSERT_TRUE(outra.inicia());
        outra.escreve(QStringLiteral("UMA"));
        outra.conclui();
        // The same pointer as before: the second listing reloads the open preview instead of
        // opening another, and the page, which was 2, goes back to 1.
        EXPECT_EQ(JanelaAberta(QStringLiteral("frmRelatorio")), janela);
        EXPECT_EQ(janela->mPaginaAtual, 1);
        EXPECT_EQ(janela->totalPaginas(), 1);

        principal.ClicaBarraFer(QStringLiteral("BtnFinalizar"));
        // A window closed this way is deleted through a posted event, and no event loop runs here
        // to deliver it, so it is sent by hand before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(JanelaAberta(QStringLiteral("frmRelatorio")), nullptr);
    }
    db::Recordset rs(gConexao);
    rs.open(QStringLiteral("Select * from dnvLOG where Acao = '04'"));
    // One row for each of the two listings concluded above.
    EXPECT_EQ(rs.recordCount(), 2);
    rs.close();
    gRsLog.close();
    LimpaRegistroJanelas();
    ReiniciaEstado();
}

} // namespace

namespace {

// A machine with no printer at all: a company listing goes to a PDF file, and is saved as
// text, all through the main window.
TEST(DbPreview, WithNoPrinterAListingPrintsToPdfAndSavesAsText) {
    testdb::TempCwd cwd;
    testdb::BancoDoPrograma banco;
    LimpaRegistroJanelas();
    // An empty list, so "PDF" below can come only from the program itself and not from an
    // installed printer.
    print::FixedPrinterList nenhuma({});
    print::PrinterList::install(&nenhuma);
    gPermissoes = QString(320, QLatin1Char('S'));
    gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, TipoInscricao, NumInscricao) "
                  "values (1, 'Alfa Comercio Ltda', '1', '011.222.333/0001-81')");
    RegistraCadastros();
    RegistraJanelasImpressao();
    ui::ScriptedDialogs dialogos;
    {
        MDIPrincipalPonto principal;
        principal.Carrega();
        principal.show();
        auto confirmaOpcoes = [] {
            // Must be queued before the button that opens the options dialog. That dialog is modal
            // and holds the click until it closes; the timer fires inside its event loop and
            // presses the confirm button.
            QTimer::singleShot(0, [] {
                QWidget* d = QApplication::activeModalWidget();
                ASSERT_NE(d, nullptr);
                d->findChild<QPushButton*>("BtnConfirma")->click();
            });
        };
        // Makes the company listing from the menu on and tells whether the preview opened. It is
        // run twice, because the preview closes after printing and again after saving.
        auto lista = [&] {
            principal.ClicaMenu("MnuEmpresas");
            confirmaOpcoes();
            principal.ClicaBarraFer("BtnImprimir");
            return JanelaAberta("frmRelatorio") != nullptr;
        };

        principal.ClicaBarraFer2("BtnSelImpressora");
        QWidget* impressora = JanelaAberta("FrmImpressora");
        ASSERT_NE(impressora, nullptr);
        // The name is typed into the box, as the empty list offers nothing to pick.
        impressora->findChild<QComboBox*>("lstImpressoras")->setEditText("PDF");
        impressora->findChild<QPushButton*>("cmdOK")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(principal.Painel(2), "Impressora:  PDF");

        ASSERT_TRUE(lista());
        const QString pdf = QDir(cwd.path()).filePath("empresas.pdf");
        dialogos.file(pdf);
        // The same button printed the register inside lista; now the preview is the active window,
        // so it opens the preview's print strip.
        principal.ClicaBarraFer("BtnImprimir");
        principal.ClicaBarraFer("BtnConfirmar");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(JanelaAberta("frmRelatorio"), nullptr);  // printed: the preview closes
        QStringList linhas;
        // The text is read back from the PDF sheet by sheet. The pattern below accepts one or more
        // blanks between columns, so it does not depend on the exact spacing of the extracted
        // text.
        for (const QStringList& folha : testpdf::LinhasDasFolhas({pdf}))
            linhas << folha;
        const QString extraido = linhas.join(QLatin1Char('\n'));
        EXPECT_TRUE(QRegularExpression("1 +Alfa Comercio Ltda +CNPJ 011\\.222\\.333/0001-81")
                        .match(extraido)
                        .hasMatch())
            << extraido.toStdString();

        ASSERT_TRUE(lista());
        const QString txt = QDir(cwd.path()).filePath("empresas.txt");
        dialogos.file(txt);
        EXPECT_TRUE(principal.BotaoHabilitado("BtnGravar"));
        principal.ClicaBarraFer("BtnGravar");  // the chooser's name is saved at once
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(JanelaAberta("frmRelatorio"), nullptr);
        QFile spool(kArquivoSpool);
        ASSERT_TRUE(spool.open(QIODevice::ReadOnly));
        const QByteArray registros = spool.readAll();
        QByteArray esperado;
        // The spool is a run of records of fixed length with no separators, so the expected text
        // is cut from it at that length and given line ends. This follows the spool itself, which
        // is still on disk after the preview has closed.
        for (qsizetype i = 0; i < registros.size(); i += kTamanhoRegistroSpool)
            esperado += registros.mid(i, kTamanhoRegistroSpool) + "\r\n";
        QFile salvo(txt);
        ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
        EXPECT_EQ(salvo.readAll(), esperado);
        // Guards the comparison above: an empty spool would equal an empty saved file.
        EXPECT_TRUE(esperado.contains("Alfa Comercio Ltda"));
    }
    EXPECT_EQ(dialogos.expectNoMore(), "");
    // The list is local to this test and must be uninstalled before it goes out of scope.
    print::PrinterList::install(nullptr);
    print::setCurrentPrinterName({});
    LimpaRegistroJanelas();
}

} // namespace
