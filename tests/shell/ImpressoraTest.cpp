// Printer selection, raw jobs and the quick-print output.
#include "support/BancoDoPrograma.h"
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "platform/print/PagePrinter.h"
#include "platform/print/PrinterList.h"
#include "platform/print/RawPrinter.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/FrmCracha.h"
#include "shell/FrmImpressora.h"
#include "core/Globals.h"
#include "shell/ImpressaoDireta.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include "shell/Spool.h"
#include <QFileInfo>
#include <QTemporaryDir>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty. The tests compare the result with bytes that are
// not empty, so a missing file still fails them.
QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ImpressaoDireta, RawJobIsTheTextAndAFormFeed) {
    ui::ScriptedDialogs dialogos;
    print::RecordingRawPrinter bruto;
    EXPECT_TRUE(ImprimeDireto(QStringLiteral("matricial"), QStringLiteral("ABC")));
    EXPECT_TRUE(ImprimeDireto(QStringLiteral("matricial"), QString(QChar(15)) + "Ação\r\n"));
    ASSERT_EQ(bruto.jobs.size(), 2);
    EXPECT_EQ(bruto.jobs[0].document, QStringLiteral("DocExp"));
    EXPECT_EQ(bruto.jobs[0].data, QByteArray("ABC\x0c"));
    // The literal is split after "\x0f" because a hex escape takes in every hex digit that
    // follows, and the "A" is one. The accented letters must come out as single bytes, E7 and E3
    // as in Latin-1, not as UTF-8 pairs.
    EXPECT_EQ(bruto.jobs[1].data, QByteArray("\x0f" "A\xe7\xe3o\r\n\x0c"));
    // A printer that cannot be opened, an empty name included: reported, nothing sent.
    bruto.refused << QStringLiteral("sumiu");
    EXPECT_FALSE(ImprimeDireto(QStringLiteral("sumiu"), QStringLiteral("ABC")));
    EXPECT_FALSE(ImprimeDireto(QString(), QStringLiteral("ABC")));
    EXPECT_EQ(bruto.jobs.size(), 2);
    EXPECT_EQ(dialogos.messages(), QStringList(2, QStringLiteral("Erro na impressora verifique")));
}

TEST(ImpressaoDireta, TextPrinterIsKnownByNameOrDescription) {
    print::FixedPrinterList lista({{QStringLiteral("laser"), QStringLiteral("Generic / Text")},
                                   {QStringLiteral("texto"), QStringLiteral("Generic / Text Only")}});
    print::PrinterList::install(&lista);
    // "laser" fails because its description lacks the final "Only". "texto" counts by its
    // description. The last case is the name of no installed queue and counts by the name alone.
    const std::pair<QString, bool> casos[] = {
        {QString(), false}, {QStringLiteral("laser"), false}, {QStringLiteral("texto"), true},
        {QStringLiteral("Generic / Text Only"), true}};
    for (const auto& [nome, texto] : casos) {
        print::setCurrentPrinterName(nome);
        EXPECT_EQ(ImpressoraAtualTexto(), texto) << nome.toStdString();
    }
    // The list was installed by address and dies with this test, and the current name is shared,
    // so both are put back for the tests that follow.
    print::setCurrentPrinterName({});
    print::PrinterList::install(nullptr);
}

TEST(ImpressaoDireta, ThePdfFileIsOfferedUnlessAQueueHasItsName) {
    const struct {
        QList<print::PrinterInfo> instaladas;
        QStringList escolhas;
        bool arquivo;  // "PDF" prints to a file
    } casos[] = {
        {{}, {"PDF"}, true},
        {{{"laser", ""}}, {"laser", "PDF"}, true},
        {{{"PDF", "CUPS-PDF"}, {"laser", ""}}, {"PDF", "laser"}, false},  // the queue itself
    };
    for (const auto& c : casos) {
        EXPECT_EQ(print::printerChoices(c.instaladas), c.escolhas);
        EXPECT_EQ(print::isPdfPrinter("PDF", c.instaladas), c.arquivo);
        // The letter case matters: "pdf" is not the file choice, even where no queue is installed.
        EXPECT_FALSE(print::isPdfPrinter("pdf", c.instaladas));
    }
}

TEST(ImpressaoRapida, WritesAFileAFolderOrThePrinter) {
    testdb::TempCwd cwd;
    ui::ScriptedDialogs dialogos;
    print::RecordingRawPrinter bruto;
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("pasta")));
    QFile velho(QStringLiteral("saida.prn"));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    // The new content is 13 bytes, shorter than this text, so a tail left from the old file would
    // show in the comparison.
    velho.write("conteúdo anterior, mais longo que o novo");
    velho.close();

    // Both targets must get the same bytes: escreve adds nothing, escreveLinha adds CR LF, and
    // each character goes out as one byte, ó as F3. The form feed at the end is the test's own
    // QChar(12).
    const QByteArray esperado("\x0f" "Relat\xf3rio\r\n\x0c");
    for (const QString& alvo : {QStringLiteral("saida.prn"), QStringLiteral("pasta")}) {
        SaidaImpressaoRapida saida;
        ASSERT_TRUE(saida.abre(alvo));
        EXPECT_TRUE(saida.escreve(QString(QChar(15))));
        EXPECT_TRUE(saida.escreveLinha(QStringLiteral("Relatório")));
        EXPECT_TRUE(saida.escreve(QString(QChar(12))));
        EXPECT_TRUE(saida.fecha());
    }
    EXPECT_EQ(Le(QStringLiteral("saida.prn")), esperado);  // replaced, not appended
    EXPECT_EQ(Le(QStringLiteral("pasta/DocExp.txt")), esperado);

    // A blank target is the current printer's own port: one raw job when the output closes.
    print::setCurrentPrinterName(QStringLiteral("matricial"));
    SaidaImpressaoRapida saida;
    ASSERT_TRUE(saida.abre(QStringLiteral("   ")));
    saida.escreveLinha(QStringLiteral("Relatório"));
    // The line is held back until the close: a job sent at each write would break the listing into
    // several jobs.
    EXPECT_TRUE(bruto.jobs.isEmpty());
    EXPECT_TRUE(saida.fecha());
    ASSERT_EQ(bruto.jobs.size(), 1);
    EXPECT_EQ(bruto.jobs[0].printer, QStringLiteral("matricial"));
    // There is no form feed here, unlike in ImprimeDireto: the output sends just what was written
    // to it.
    EXPECT_EQ(bruto.jobs[0].data, QByteArray("Relat\xf3rio\r\n"));
    print::setCurrentPrinterName({});
    EXPECT_TRUE(dialogos.shown().isEmpty());
}

// The quick print's "DocExp.txt" in a shared folder, a file named as the target, and the
// listing's "Reltxt.dat": a link planted under the name is replaced by the file, its target
// (there or not) left alone.
TEST(ImpressaoRapida, APlantedLinkIsReplacedNotFollowed) {
    ui::ScriptedDialogs dialogos;
    for (const bool alvoExiste : {true, false})
        for (const int caso : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "case " << caso << ", target exists " << alvoExiste);
            testdb::TempCwd cwd;
            QTemporaryDir fora;
            const QString alvo = fora.filePath(QStringLiteral("alheio"));
            if (alvoExiste) {
                QFile f(alvo);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("do outro");
            }
            ASSERT_TRUE(QDir().mkdir(QStringLiteral("pasta")));
            const QString nome = caso == 0 ? QStringLiteral("pasta/DocExp.txt")
                                 : caso == 1 ? QStringLiteral("saida.prn")
                                             : QStringLiteral("Reltxt.dat");
            // The first argument is what the link points at, the second the link's own name. The
            // call also succeeds when the target is missing, which gives the dangling link of the
            // second round.
            ASSERT_TRUE(QFile::link(alvo, nome));
            if (caso == 2) {
                // The spool ends with this block, before the file is examined. Its content is not
                // compared; the checks after it only ask that the name is now a plain file.
                Spool s(QStringLiteral("LISTAGEM"), {QStringLiteral("CODIGO")});
                ASSERT_TRUE(s.inicia());
                s.escreve(QStringLiteral("UMA"));
            } else {
                SaidaImpressaoRapida saida;
                ASSERT_TRUE(saida.abre(caso == 0 ? QStringLiteral("pasta") : nome));
                EXPECT_TRUE(saida.escreveLinha(QStringLiteral("Relatório")));
                EXPECT_TRUE(saida.fecha());
                EXPECT_EQ(Le(nome), QByteArray("Relat\xf3rio\r\n"));
            }
            EXPECT_FALSE(QFileInfo(nome).isSymLink());
            // isFile() follows a link, so it would also hold for a link to an existing file. The
            // check before it is what tells the new file from the link.
            EXPECT_TRUE(QFileInfo(nome).isFile());
            // A target that was missing must still be missing: writing through the dangling link
            // would have created it.
            EXPECT_EQ(QFileInfo::exists(alvo), alvoExiste);
            if (alvoExiste)
                EXPECT_EQ(Le(alvo), QByteArray("do outro"));
        }
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messages().join(" | ").toStdString();
}

TEST(ImpressaoRapida, AFailedWriteIsReportedNotTakenAsDone) {
    testdb::TempCwd cwd;
    ui::ScriptedDialogs dialogos;
    print::RecordingRawPrinter bruto;
    {
        SaidaImpressaoRapida saida;  // a device that refuses every write
        // On Linux this device opens normally and fails writes for lack of space, so the failure
        // comes only after abre() has succeeded.
        ASSERT_TRUE(saida.abre(QStringLiteral("/dev/full")));
        EXPECT_FALSE(saida.escreveLinha(QStringLiteral("linha")));
        EXPECT_FALSE(saida.escreveLinha(QStringLiteral("outra")));
        EXPECT_FALSE(saida.fecha());
    }
    {
        SaidaImpressaoRapida saida;  // a folder that does not exist
        EXPECT_FALSE(saida.abre(QStringLiteral("nao/existe/saida.prn")));
        EXPECT_FALSE(saida.escreveLinha(QStringLiteral("linha")));
        // An output that never opened refuses the write and the close as well, yet the whole block
        // accounts for a single message.
        EXPECT_FALSE(saida.fecha());
    }
    {
        bruto.refused << QStringLiteral("matricial");
        print::setCurrentPrinterName(QStringLiteral("matricial"));
        SaidaImpressaoRapida saida;
        ASSERT_TRUE(saida.abre(QString()));
        // The result is not checked here because the raw job leaves only at the close; the refusal
        // of the printer shows in fecha().
        saida.escreveLinha(QStringLiteral("linha"));
        EXPECT_FALSE(saida.fecha());
        print::setCurrentPrinterName({});
    }
    const QStringList m = dialogos.messages();
    ASSERT_EQ(m.size(), 3);  // once per output
    EXPECT_TRUE(m[0].contains(QStringLiteral("/dev/full")));
    EXPECT_TRUE(m[1].contains(QStringLiteral("nao/existe/saida.prn")));
    EXPECT_EQ(m[2], QStringLiteral("Erro na impressora verifique"));
}

TEST(ImpressaoDireta, SpoolerAndPdfBackEnds) {
    // The spooler refuses a queue that does not exist, and says why.
    QString erro;
    print::CupsRawPrinter cups;
    EXPECT_FALSE(cups.send(QStringLiteral("tavrino-fila-inexistente"), QStringLiteral("DocExp"),
                           QByteArray("ABC\x0c"), &erro));
    EXPECT_FALSE(erro.isEmpty());
    // The error text is optional: without a place for it, an empty queue name still only gives
    // false.
    EXPECT_FALSE(cups.send(QString(), QStringLiteral("DocExp"), QByteArray("ABC")));

    // Graphic pages into a PDF: two pages, none blank after the last new page.
    testdb::TempCwd cwd;
    print::QtPagePrinter qt;
    // With no printer named and a file given, the pages go into that file as a PDF.
    auto doc = qt.begin({}, QStringLiteral("Relatório"), QStringLiteral("saida.pdf"), &erro);
    ASSERT_NE(doc, nullptr) << erro.toStdString();
    doc->printLine(QStringLiteral("PAGINA 1"));
    doc->newPage();
    doc->printLine(QStringLiteral("PAGINA 2"));
    doc->newPage();
    EXPECT_TRUE(doc->end());
    const QByteArray pdf = Le(QStringLiteral("saida.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The character after "/Page" is part of the search because the PDF's page tree carries "/Type
    // /Pages", which a shorter search would count as a page too.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "),
              2);
}

TEST(FrmCracha, LayoutWithItsNoticeHidden) {
    FrmCracha janela;
    // isVisible() is false for the children of a window that is not shown, so without this the
    // checks for hidden controls would prove nothing and the one for Command1 would fail.
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Crachás"));
    for (int i = 0; i < 30; ++i) {
        auto* t = janela.findChild<QLineEdit*>(QStringLiteral("txtCodigo(%1)").arg(i));
        ASSERT_NE(t, nullptr) << i;
        EXPECT_EQ(t->maxLength(), 5);
    }
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("Label8"))->text(), QStringLiteral("FL 6"));
    EXPECT_EQ(janela.findChild<QPushButton*>(QStringLiteral("Command3"))->text(),
              QStringLiteral("&Limpar códigos"));
    for (const char* oculto : {"Frame1", "Label9", "Label10"})
        EXPECT_FALSE(janela.findChild<QWidget*>(QLatin1String(oculto))->isVisible()) << oculto;
    EXPECT_TRUE(janela.findChild<QWidget*>(QStringLiteral("Command1"))->isVisible());
    // "&Sair" does not close it: the close box is the only way out.
    janela.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    EXPECT_TRUE(janela.isVisible());
}

// Drives the printer window over a database of its own. Each test starts with "texto" as the
// current printer and "/antigo" as the shared quick-print target, acts through Abre() and
// Escolhe(), then compares the stored rows and the shared values with what it expects.
class DbImpressora : public ::testing::Test {
protected:
    void SetUp() override {
        m_db = std::make_unique<testdb::BancoDoPrograma>();
        gUsuario = QStringLiteral("ANA");
        gPermissoes = QString(320, QLatin1Char('S'));
        print::PrinterList::install(&lista);
        print::setCurrentPrinterName(QStringLiteral("texto"));
        gDiretorioImpressaoRapida = QStringLiteral("/antigo");
    }
    void TearDown() override {
        // The window goes first because it holds a recordset, mRsParametro, and the database goes
        // last.
        janela.reset();
        print::PrinterList::install(nullptr);
        print::setCurrentPrinterName({});
        m_db.reset();
    }
    // Gives a new window in its first activation, called directly without showing the window. A
    // window from an earlier call is destroyed once the new one is built. To test a second
    // activation, call Ativacao() on the same window instead.
    FrmImpressora& Abre() {
        janela = std::make_unique<FrmImpressora>();
        janela->Ativacao();
        return *janela;
    }
    // The type may be a base class of the control, such as QWidget. A wrong name or type gives
    // null, and the tests use most of the results unchecked.
    template <class T> T* controle(const char* nome) {
        return janela->findChild<T*>(QLatin1String(nome));
    }
    // The name is put in as typed text, not picked from the list, so a test can also give a name
    // that is not installed, or an empty one for no choice.
    void Escolhe(const QString& impressora, const QString& alvo) {
        controle<QComboBox>("lstImpressoras")->setEditText(impressora);
        controle<QLineEdit>("txtDiretorioImpressaoRapida")->setText(alvo);
        controle<QPushButton>("cmdOK")->click();
    }
    // Turns each row into one text, the named columns joined by '|' in the order given. A row with
    // company 0, a blank month and the target "/novo" reads "0| |/novo".
    QStringList Linhas(const QString& sql, std::initializer_list<const char*> colunas) {
        db::Recordset rs(gConexao);
        rs.open(sql);
        QStringList r;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList campos;
            for (const char* c : colunas)
                campos << rs.text(QLatin1String(c));
            r << campos.join('|');
        }
        return r;
    }
    QStringList Auditoria() {
        return Linhas(QStringLiteral("Select * from dnvLOG"), {"Chave", "Rotina", "Opcao", "Acao"});
    }
    QStringList Parametros() {
        return Linhas(QStringLiteral("Select * from dnvParametroGeral"),
                      {"EmpresaCorrente", "MesCorrente", "DiretorioImpressaoRapida"});
    }

    std::unique_ptr<testdb::BancoDoPrograma> m_db;
    // Only "texto" has the text printer's description. The names are not in alphabetical order, so
    // the sorting done for the window's list can be seen.
    print::FixedPrinterList lista{{{QStringLiteral("texto"), QStringLiteral("Generic / Text Only")},
                                   {QStringLiteral("laser"), QString()},
                                   {QStringLiteral("deskjet"), QString()}}};
    std::unique_ptr<FrmImpressora> janela;
};

TEST_F(DbImpressora, OkCreatesTheRowStoresTheTargetAndAuditsTwice) {
    Abre();
    EXPECT_EQ(janela->mBotoes, QString(18, 'N'));
    // The two codes are "11" and "754"; the audit rows further down show them apart.
    EXPECT_EQ(gRotina + gOpcao, QStringLiteral("11754"));
    EXPECT_EQ(controle<QLineEdit>("txtImpressoraAtual")->text(), QStringLiteral("texto"));
    auto* lst = controle<QComboBox>("lstImpressoras");
    QStringList itens;
    for (int i = 0; i < lst->count(); ++i)
        itens << lst->itemText(i);
    EXPECT_EQ(itens, (QStringList{"deskjet", "laser", "PDF", "texto"}));  // sorted, PDF file
    // The box starts empty although a printer is current; that name stands in txtImpressoraAtual.
    // An empty box at OK keeps the current printer.
    EXPECT_EQ(lst->currentText(), QString());

    const QString alvo = QStringLiteral("/srv/impressao/relatorio/saida-matricial");  // 40
    ASSERT_EQ(alvo.size(), 40);
    Escolhe(QStringLiteral("laser"), alvo);
    // There was no row, so OK inserts one with company 0, a single blank as the month and the
    // target in full.
    EXPECT_EQ(Parametros(), QStringList{"0| |" + alvo});
    EXPECT_EQ(print::currentPrinterName(), QStringLiteral("laser"));
    EXPECT_EQ(gDiretorioImpressaoRapida, alvo);
    // The audit key keeps the first 30 characters of the target, so the 40 here are cut to
    // "/srv/impressao/relatorio/saida". The target is audited first, the printer second.
    EXPECT_EQ(Auditoria(), (QStringList{alvo.left(30) + "|11|754|02", "laser|11|754|02"}));
    EXPECT_FALSE(janela->mRsParametro.isOpen());
}

TEST_F(DbImpressora, EmptyTargetIsStoredButLeavesTheSharedTarget) {
    gConexao.exec(QStringLiteral("Insert into dnvParametroGeral (EmpresaCorrente, "
                                 "DiretorioImpressaoRapida, MesCorrente) values (5, ?, ?)"),
                  {QStringLiteral("/antigo"), QStringLiteral("032009")});
    Abre();
    EXPECT_EQ(controle<QLineEdit>("txtDiretorioImpressaoRapida")->text(), QStringLiteral("/antigo"));
    Escolhe(QString(), QString());  // no printer chosen: the current one stays
    // The existing row is updated in place: company and month stay, and only the target is
    // emptied.
    EXPECT_EQ(Parametros(), QStringList{"5|032009|"});
    EXPECT_EQ(gDiretorioImpressaoRapida, QStringLiteral("/antigo"));
    EXPECT_EQ(print::currentPrinterName(), QStringLiteral("texto"));
    // Both audit rows are written even with nothing chosen. The first has the empty target as its
    // key, the second the printer that stayed current.
    EXPECT_EQ(Auditoria(), (QStringList{"|11|754|02", "texto|11|754|02"}));
}

TEST_F(DbImpressora, EnterPressesOkFromTheBoxesAndAFocusedButtonItself) {
    // The key goes straight to the widget, so the window needs neither to be shown nor to have the
    // focus.
    auto enter = [](QWidget* w) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    Abre();
    controle<QLineEdit>("txtDiretorioImpressaoRapida")->setText(QStringLiteral("/nada"));
    // Enter on this button must not reach OK, or "/nada" would be stored and audited.
    enter(controle<QPushButton>("cmdCancela"));
    EXPECT_TRUE(Parametros().isEmpty());
    EXPECT_TRUE(Auditoria().isEmpty());

    for (const char* caixa : {"lstImpressoras", "txtDiretorioImpressaoRapida"}) {
        // Each round starts without a row, so the one expected below can only come from that
        // round's own OK.
        gConexao.exec(QStringLiteral("Delete from dnvParametroGeral"));
        Abre();
        controle<QComboBox>("lstImpressoras")->setEditText(QStringLiteral("laser"));
        controle<QLineEdit>("txtDiretorioImpressaoRapida")->setText(QStringLiteral("/novo"));
        enter(controle<QWidget>(caixa));
        EXPECT_EQ(Parametros(), QStringList{"0| |/novo"}) << caixa;
        EXPECT_EQ(print::currentPrinterName(), QStringLiteral("laser")) << caixa;
        // Back to the first printer, so that finding "laser" in the next round proves that round's
        // change.
        print::setCurrentPrinterName(QStringLiteral("texto"));
    }
}

TEST_F(DbImpressora, APrinterThatIsNotInstalledIsRefused) {
    ui::ScriptedDialogs dialogos;
    Abre();
    Escolhe(QStringLiteral("Laser"), QStringLiteral("/novo"));  // differs in letter case
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_TRUE(dialogos.messages()[0].contains(QStringLiteral("\"Laser\"")));
    // The name is checked before anything is stored: the table, the audit log, the current printer
    // and the shared target all stay as they were.
    EXPECT_TRUE(Parametros().isEmpty());
    EXPECT_TRUE(Auditoria().isEmpty());
    EXPECT_EQ(print::currentPrinterName(), QStringLiteral("texto"));
    EXPECT_EQ(gDiretorioImpressaoRapida, QStringLiteral("/antigo"));
    // The window stays open for another choice.
    Escolhe(QStringLiteral("deskjet"), QStringLiteral("/novo"));
    EXPECT_EQ(print::currentPrinterName(), QStringLiteral("deskjet"));
    // Both rows belong to the second choice; the refused one left none.
    EXPECT_EQ(Auditoria().size(), 2);
}

TEST_F(DbImpressora, SecondActivationOnlySetsTheAuditCodes) {
    Abre();
    // The typed text differs from the "/banco" inserted next, so a second activation that read the
    // table again would overwrite it and be noticed.
    controle<QLineEdit>("txtDiretorioImpressaoRapida")->setText(QStringLiteral("digitado"));
    gConexao.exec(QStringLiteral("Insert into dnvParametroGeral (EmpresaCorrente, "
                                 "DiretorioImpressaoRapida, MesCorrente) values (1, ?, ?)"),
                  {QStringLiteral("/banco"), QStringLiteral(" ")});
    // Codes of another routine, as if another window had been in use; the activation has to put
    // its own back.
    gRotina = QStringLiteral("01");
    gOpcao = QStringLiteral("036");
    janela->Ativacao();
    EXPECT_EQ(gRotina + gOpcao, QStringLiteral("11754"));
    // Three printers and the PDF file. Filling the list again without clearing it would give
    // eight.
    EXPECT_EQ(controle<QComboBox>("lstImpressoras")->count(), 4);
    EXPECT_EQ(controle<QLineEdit>("txtDiretorioImpressaoRapida")->text(), QStringLiteral("digitado"));
    // Cancela stores nothing and audits nothing.
    controle<QPushButton>("cmdCancela")->click();
    EXPECT_EQ(Parametros(), QStringList{"1| |/banco"});
    EXPECT_TRUE(Auditoria().isEmpty());
    EXPECT_FALSE(janela->mRsParametro.isOpen());
}

TEST_F(DbImpressora, OpensFromThePrinterButtonOfTheMainWindow) {
    // The register of windows is shared by the whole process, so it is emptied before this test
    // registers its own and again at the end.
    LimpaRegistroJanelas();
    RegistraJanelasImpressao();
    MDIPrincipalPonto principal;
    principal.Carrega();
    principal.show();
    principal.ClicaBarraFer2(QStringLiteral("BtnSelImpressora"));
    auto* aberta = qobject_cast<FrmImpressora*>(JanelaAberta(QStringLiteral("FrmImpressora")));
    ASSERT_NE(aberta, nullptr);
    EXPECT_EQ(principal.JanelaAtiva(), QStringLiteral("FrmImpressora"));
    EXPECT_FALSE(principal.BotaoHabilitado(QStringLiteral("BtnImprimir")));
    aberta->findChild<QComboBox*>(QStringLiteral("lstImpressoras"))->setEditText("laser");
    aberta->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(principal.Painel(2), QStringLiteral("Impressora:  laser"));
    // A closed window that is deleted later goes only when its deferred delete event is handled.
    // No event loop runs here, so the event is delivered by hand before asking whether the window
    // is still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(JanelaAberta(QStringLiteral("FrmImpressora")), nullptr);
    LimpaRegistroJanelas();
}

// The window opens at its own size, whether or not the window before it was maximised (the
// area then opens it maximised too, and the printer window asks for its normal state): never
// as a bare title bar.
TEST_F(DbImpressora, OpensAtItsOwnSizeAfterAMaximisedWindow) {
    for (const bool maximizada : {false, true}) {
        SCOPED_TRACE(maximizada ? "after a maximised window" : "alone");
        LimpaRegistroJanelas();
        RegistraJanelasImpressao();
        MDIPrincipalPonto principal;
        principal.Carrega();
        principal.resize(1366, 768);
        principal.show();
        if (maximizada) {
            // A plain widget is enough to be the maximised window; the area puts it in a frame
            // that takes it over.
            auto* relatorio = new QWidget;
            relatorio->resize(400, 300);
            QMdiSubWindow* sub = principal.AreaMdi()->addSubWindow(relatorio);
            sub->show();
            sub->showMaximized();
            principal.AreaMdi()->setActiveSubWindow(sub);
        }
        principal.ClicaBarraFer2(QStringLiteral("BtnSelImpressora"));
        auto* aberta = qobject_cast<FrmImpressora*>(JanelaAberta(QStringLiteral("FrmImpressora")));
        ASSERT_NE(aberta, nullptr);
        // The area wraps what it opens in a QMdiSubWindow, and it is this frame, not the form
        // inside, that has the maximised state.
        auto* moldura = qobject_cast<QMdiSubWindow*>(aberta->parentWidget());
        ASSERT_NE(moldura, nullptr);
        EXPECT_FALSE(moldura->isMaximized());
        // Its twips, or wider where its captions asked for more.
        EXPECT_GE(aberta->width(), ui::twips(7455));
        EXPECT_GE(aberta->height(), ui::twips(3165));
        // The form must fill the inside of its frame exactly; a frame shrunk to its title bar
        // would have less room than the form.
        EXPECT_EQ(moldura->contentsRect().size(), aberta->size());
        // The windows are closed and their pending deletes handled while the main window still
        // exists, so the next round starts without them.
        principal.AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    LimpaRegistroJanelas();
}

} // namespace
