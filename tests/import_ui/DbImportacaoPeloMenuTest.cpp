// The operator's import from the menu to the stored day rows, through the main window and
// the import engine.
#include "import/ExecucaoTeste.h"
#include "import/ui/FrmImportarArquivoRelogio.h"
#include "import/ui/RegistraImportacao.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedDialogs.h"
#include "registers/RegistraCadastros.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include "support/DigitacaoData.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMdiArea>
#include <gtest/gtest.h>

using namespace execucaoteste;

namespace {

// Drives a clock-file import as an operator would and checks what it leaves in the database. The
// fixture prepares company 1, employee 101 and a punch file, registers the windows and opens the
// main window; each test then imports a period and compares the dialogs shown with the stored
// rows. The run ends before the confirm click returns, so results are read straight afterwards.
// The tests work on the same connection, globals and ponto.txt, and may replace the file's punches
// before importing.
class DbImportacaoPeloMenu : public ExecucaoBase {
protected:
    void SetUp() override {
        ExecucaoBase::SetUp();
        const db::DialectWords w = db::dialectWords(gConexao.engine(), QString());
        gSqlSubstring = w.substring;
        gSqlSemRescisao = w.semRescisao;
        gPermissoes = QString(320, QLatin1Char('S'));
        gUsuario = QStringLiteral("TESTE");
        gIdEmpregadoPadrao = QStringLiteral("CODIGO");
        // The current company is 1, the company under which the tests below look up day rows and
        // the first part of the audit key.
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                      "MesCorrente) values (1, '', ' ')");
        empregado({101, "Ana"});
        arquivo(linha(101, QDate(2024, 3, 1), "08.00") + linha(101, QDate(2024, 3, 1), "12.00") +
                linha(101, QDate(2024, 3, 2), "08.00"));
        // The registry is emptied before registering, so each test starts with just these windows,
        // and it is filled before the main window opens and its menu is clicked.
        LimpaRegistroJanelas();
        RegistraCadastros();
        RegistraImportacao();
        principal = std::make_unique<MDIPrincipalPonto>();
        principal->show();
        principal->Carrega();
    }
    void TearDown() override {
        // The child windows close while their main window still exists. Their deferred deletions
        // are then run by hand, because no event loop is running here to do it, and only after
        // that is the main window destroyed.
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principal.reset();
        LimpaRegistroJanelas();
    }
    // The import of ponto.txt over the period through the menu; the window, whether the run
    // closed it or not (then gone once its deletion is run).
    FrmImportarArquivoRelogio* Importa(const QDate& de, const QDate& ate) {
        principal->ClicaMenu(QStringLiteral("MnuImportacaoRelogio"));
        auto* j = qobject_cast<FrmImportarArquivoRelogio*>(JanelaAberta("FrmImportarArquivoRelogio"));
        if (!j)
            return nullptr;
        // Setting the index from code does not emit activated, which Qt keeps for the user's own
        // choice, so the signal is raised by hand. The file name is set afterwards because
        // choosing a layout can replace it with the layout's default file.
        j->lstLayOutRelogio->setCurrentIndex(0);
        j->lstLayOutRelogio->activated(0);
        j->txtArquivo->setText(pasta.filePath(QStringLiteral("ponto.txt")));
        j->dtpDataInicial->setDate(de);
        j->dtpDataFinal->setDate(ate);
        principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // After a run that closes the window this pointer is dangling: it may be compared with
        // null, but not dereferenced until JanelaAberta shows that the window is still there.
        return j;
    }
    std::unique_ptr<MDIPrincipalPonto> principal;
};

TEST_F(DbImportacaoPeloMenu, ImportFromTheMenuStoresTheDaysAndCloses) {
    // The script must exist before the import starts, since it receives the dialogs that the run
    // opens.
    ui::ScriptedDialogs s;
    auto* j = Importa(QDate(2024, 3, 1), QDate(2024, 3, 3));
    ASSERT_NE(j, nullptr);

    // The window says what the run did before it closes.
    EXPECT_EQ(s.shown(), QStringList{"Importação concluída. Linhas lidas: 3; marcações do período: 3; linhas recusadas: 0."});
    EXPECT_EQ(JanelaAberta("FrmImportarArquivoRelogio"), nullptr);
    db::Recordset rs(gConexao);
    rs.open("Select DataApontamento, DiaSemana, Apont01, Apont02 from dnvApontamentos "
            "where CodigoEmpresa = 1 and CodigoEmpregado = 101 order by DataApontamento");
    QStringList dias;
    for (; !rs.eof(); rs.moveNext())
        dias << QStringList{rs.text("DataApontamento").trimmed(), rs.text("DiaSemana").trimmed(),
                            rs.text("Apont01").trimmed(), rs.text("Apont02").trimmed()}
                    .join('/');
    // Every day of the period gets a row, with or without punches: 3 March has none in the file
    // and still appears, with its weekday and two empty marks.
    EXPECT_EQ(dias, (QStringList{"20240301/Sex/08.00/12.00", "20240302/Sab/08.00/",
                                 "20240303/Dom//"}));
    EXPECT_EQ(periodo(), QStringLiteral("20240301-20240303"));
    rs.open("Select Chave, Rotina, Opcao, Acao from dnvLOG");
    QStringList auditoria;
    for (; !rs.eof(); rs.moveNext())
        auditoria << QStringList{rs.text("Chave").trimmed(), rs.text("Rotina"), rs.text("Opcao"),
                                 rs.text("Acao")}
                         .join('|');
    EXPECT_EQ(auditoria, (QStringList{"1-20240301-20240303-TODOS|08|605|08"}));
}

// A punch whose badge no employee has (999, in any company) is counted apart from the
// period's punches and its line is listed in the report; the employee's days are as before.
TEST_F(DbImportacaoPeloMenu, APunchOfNoEmployeeIsCountedApartAndListed) {
    // Replaces the file written by SetUp. The unknown badge sits between the two valid punches, so
    // its line number and its effect on its neighbours can both be checked.
    arquivo(linha(101, QDate(2024, 3, 1), "08.00") + linha(999, QDate(2024, 3, 1), "08.01") +
            linha(101, QDate(2024, 3, 1), "12.00"));
    ui::ScriptedDialogs s;
    auto* j = Importa(QDate(2024, 3, 1), QDate(2024, 3, 1));
    ASSERT_NE(j, nullptr);
    // The three lines read split into 2 punches of the period and 1 without an employee; an
    // unknown badge does not count as a refused line.
    EXPECT_EQ(s.shown(), QStringList{"Importação concluída. Linhas lidas: 3; marcações do período: 2; "
                                     "marcações sem empregado: 1; linhas recusadas: 0."});
    // This must hold before j is used below: a report line keeps the window open, and with it the
    // pointer valid.
    ASSERT_NE(JanelaAberta("FrmImportarArquivoRelogio"), nullptr) << "the report stays on screen";
    const QStringList relatorio = j->txtResultado->toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(relatorio.size(), 1);
    EXPECT_TRUE(relatorio[0].startsWith("Arquivo: " + pasta.filePath(QStringLiteral("ponto.txt")) + " - Linha: 2 - "
                                        "marcação sem empregado")) << relatorio[0].toStdString();
    EXPECT_TRUE(relatorio[0].endsWith(QString::fromLatin1(linha(999, QDate(2024, 3, 1), "08.01")).trimmed()))
        << relatorio[0].toStdString();
    db::Recordset rs(gConexao);
    rs.open("Select Apont01, Apont02 from dnvApontamentos where CodigoEmpregado = 101 and DataApontamento = '20240301'");
    ASSERT_FALSE(rs.eof());
    // The skipped punch leaves no gap: 08.00 and 12.00 take the first two positions.
    EXPECT_EQ(rs.text("Apont01").trimmed() + "/" + rs.text("Apont02").trimmed(), "08.00/12.00");
}

// A night shift across midnight, a national holiday, a day off and an illness leave, through
// the menu: each day row comes out with its marks, its text, its schedule and its punches.
TEST_F(DbImportacaoPeloMenu, TheDayKindsAndANightShiftReachTheirRows) {
    // The schedule is four five-character times run together: 22:00, 02:00, 03:00 and 06:00.
    horario(2, "22:0002:0003:0006:00");
    empregado({102, "Bruno", "20200101", "", "N", "0101", 2});
    // The holiday names no company or employee, so it marks 5 March for both 101 and 102, while
    // the day off and the leave below belong to 101 alone.
    gConexao.exec("Insert into dnvFeriadosNacionais (DataFeriado) values ('20240305')");
    gConexao.exec("Insert into dnvEscalaFolga (CodigoEmpresa, CodigoEmpregado, DataFolga) "
                  "values (1, 101, '20240306')");
    gConexao.exec("Insert into dnvAfastamentos (CodigoEmpresa, CodigoEmpregado, DataSaida, "
                  "DataRetorno, MotivoAfastamento) values (1, 101, '20240307', '20240307', '05')");
    const QDate seg(2024, 3, 4), ter(2024, 3, 5);
    // Bruno's last three punches are dated the 5th but belong to the shift begun on the 4th.
    arquivo(linha(101, seg, "08.00") + linha(101, seg, "12.00") + linha(101, seg, "13.00") +
            linha(101, seg, "17.00") + linha(101, ter, "08.00") + linha(101, ter, "12.00") +
            linha(102, seg, "22.00") + linha(102, ter, "02.00") + linha(102, ter, "03.00") +
            linha(102, ter, "06.00"));

    ui::ScriptedDialogs s;
    auto* j = Importa(seg, QDate(2024, 3, 7));
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(s.shown(), QStringList{"Importação concluída. Linhas lidas: 10; marcações do período: 10; linhas recusadas: 0."});

    db::Recordset rs(gConexao);
    rs.open("Select * from dnvApontamentos where CodigoEmpresa = 1 "
            "order by CodigoEmpregado, DataApontamento");
    QStringList dias;
    for (; !rs.eof(); rs.moveNext()) {
        // The fourth part joins the holiday, day-off and vacation flags, so SNN is a holiday.
        // Observacoes is left untrimmed, which is why the expected leave text keeps its trailing
        // blanks.
        QStringList d{rs.text("CodigoEmpregado"), rs.text("DataApontamento").trimmed(),
                      rs.text("DiaSemana").trimmed(),
                      rs.text("Feriado") + rs.text("Folga") + rs.text("Ferias"),
                      rs.text("Horario1").trimmed() + "-" + rs.text("Horario4").trimmed(),
                      rs.text("Observacoes")};
        QStringList p;
        // The number is padded to two digits, giving Apont01 to Apont04.
        for (int i = 1; i <= 4; ++i)
            p << rs.text(QStringLiteral("Apont%1").arg(i, 2, 10, QLatin1Char('0'))).trimmed();
        d << p.join(' ').trimmed();
        dias << d.join('|');
    }
    // The day off empties the schedule, leaving just "-", whereas the holiday and the leave keep
    // it. Bruno's row for the 5th has no punches because all four went to the 4th.
    EXPECT_EQ(dias, (QStringList{
                        "101|20240304|Seg|NNN|08:00-17:00||08.00 12.00 13.00 17.00",
                        "101|20240305|Ter|SNN|08:00-17:00|FERIADO|08.00 12.00",
                        "101|20240306|Qua|NSN|-|FOLGA|",
                        "101|20240307|Qui|NNN|08:00-17:00|AF.DOENCA      |",
                        "102|20240304|Seg|NNN|22:00-06:00||22.00 02.00 03.00 06.00",
                        "102|20240305|Ter|SNN|22:00-06:00|FERIADO|",
                        "102|20240306|Qua|NNN|22:00-06:00||",
                        "102|20240307|Qui|NNN|22:00-06:00||",
                    }));
}

// The period typed by the operator's keys: a whole date typed over a box that shows a 30-day
// month is taken whole (31 July, not 30), after Ctrl+A too; a date that does not exist is
// refused aloud and the box keeps its date. The import then runs to the 31st.
TEST_F(DbImportacaoPeloMenu, ThePeriodTypedByKeysRunsToTheDayTyped) {
    const QDate d30(2024, 7, 30), d31(2024, 7, 31);
    arquivo(linha(101, d30, "08.00") + linha(101, d31, "08.00") + linha(101, d31, "17.00"));
    ui::ScriptedDialogs s;
    principal->ClicaMenu(QStringLiteral("MnuImportacaoRelogio"));
    auto* j = qobject_cast<FrmImportarArquivoRelogio*>(JanelaAberta("FrmImportarArquivoRelogio"));
    ASSERT_NE(j, nullptr);
    j->lstLayOutRelogio->setCurrentIndex(0);
    j->lstLayOutRelogio->activated(0);
    j->txtArquivo->setText(pasta.filePath(QStringLiteral("ponto.txt")));
    // June has 30 days, so the 31 typed below does not fit the month on display until the new
    // month has been typed as well.
    j->dtpDataInicial->setDate(QDate(2024, 6, 10));
    j->dtpDataFinal->setDate(QDate(2024, 6, 10));
    testdata::DigitaNaData(j->dtpDataFinal, 1, "31062024\t");  // from the month: 31 June
    EXPECT_EQ(s.messages(), QStringList{"Data inválida: 31/06/2024."});
    EXPECT_EQ(j->dtpDataFinal->date(), QDate(2024, 6, 10));
    testdata::DigitaNaData(j->dtpDataFinal, 0, "31072024\t");
    // The click puts the cursor in the year section, so the typed date is taken from its day only
    // if Ctrl+A makes it replace the whole text. No Tab follows: the date must be right before the
    // focus leaves the box.
    testdata::ClicaSecao(j->dtpDataInicial, 2);
    QTest::keyClick(j->dtpDataInicial, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(j->dtpDataInicial, "29072024");
    EXPECT_EQ(j->dtpDataInicial->date(), QDate(2024, 7, 29));
    EXPECT_EQ(j->dtpDataFinal->date(), d31);
    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only the last dialog is compared, as the refusal of 31 June is already in the list.
    EXPECT_EQ(s.shown().last(), "Importação concluída. Linhas lidas: 3; marcações do período: 3; linhas recusadas: 0.");
    db::Recordset rs(gConexao);
    rs.open("Select DataApontamento, Apont01, Apont02 from dnvApontamentos where CodigoEmpregado = 101 "
            "order by DataApontamento");
    QStringList dias;
    for (; !rs.eof(); rs.moveNext())
        dias << rs.text("DataApontamento").trimmed() + "/" + rs.text("Apont01").trimmed() + "/" +
                    rs.text("Apont02").trimmed();
    EXPECT_EQ(dias, (QStringList{"20240729//", "20240730/08.00/", "20240731/08.00/17.00"}));
}

}  // namespace
