// The SQL console and the calculator as the operator uses them: opened through their menu
// entries of the main window, typed into and clicked, with the dialogs scripted.
#include "tools/TextoTeste.h"
#include "support/BancoDoPrograma.h"
#include "core/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/print/PagePrinter.h"
#include "platform/print/PrinterList.h"
#include "platform/print/RawPrinter.h"
#include "platform/security/Senha.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Twips.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include "tools/ui/FrmCalculadora.h"
#include "tools/ui/FrmComandosSQL.h"
#include "tools/ui/RegistraFerramentas.h"
#include "tools/ComandosSQL.h"
#include "CaminhosTeste.h"
#include <QHeaderView>
#include <QUuid>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Golden(const char* nome) {
    return Le(QStringLiteral(TAVRINO_GOLDEN_DIR "/") + QLatin1String(nome));
}

class DbFerramentas : public ::testing::Test {
protected:
    void SetUp() override {
        m_db = std::make_unique<testdb::BancoDoPrograma>();
        gUsuario = QStringLiteral("ANA");
        gPermissoes = QString(320, QLatin1Char('S'));
        gSeparadorDecimal = QStringLiteral(",");
        gTipoImpressora = QStringLiteral("M");
        gPastaTrabalho = m_pasta.path();
        gSenhaManutencaoHash = security::hash(QStringLiteral("mestra"));
        print::PrinterList::install(&m_impressoras);
        DefineRelogio([] { return QDateTime(QDate(2009, 1, 2), QTime(8, 5, 3)); });
        gConexao.exec(QStringLiteral("CREATE TABLE amostra (Codigo int, Valor numeric(18,2), Nome varchar(20))"));
        gConexao.exec(QStringLiteral("INSERT INTO amostra VALUES (1, 1234.5, 'Ana'), (2, 0, 'Bia''s'), (3, NULL, NULL)"));
        LimpaRegistroJanelas();
        RegistraFerramentas();
        m_principal = std::make_unique<MDIPrincipalPonto>();
        m_principal->Carrega();
        m_principal->show();
    }
    void TearDown() override {
        m_principal.reset();
        LimpaRegistroJanelas();
        // The roles a test made on the shared server go with it.
        if (testdb::onPostgres()) {
            try {
                gConexao.exec(QStringLiteral("RESET ROLE"));
                gConexao.setSearchPath(m_db->banco().schema());
                for (const QString& p : m_papeis) {
                    gConexao.exec(QStringLiteral("DROP OWNED BY ") + p);
                    gConexao.exec(QStringLiteral("DROP ROLE ") + p);
                }
            } catch (const db::DbError& e) {
                ADD_FAILURE() << e.description.toStdString();
            }
        }
        DefineRelogio({});
        print::PrinterList::install(nullptr);
        print::setCurrentPrinterName({});
        m_db.reset();
    }
    FrmComandosSQL* AbreConsole() {
        m_principal->ClicaMenu(QStringLiteral("MnuComandosSQL"));
        return qobject_cast<FrmComandosSQL*>(JanelaAberta(QStringLiteral("FrmComandosSQL")));
    }
    // PostgreSQL: the reading role of the console, granted on this test's tables as the README
    // has an installation grant it; false when the tests name none. Other engines need none.
    bool ComLeitor() {
        if (!testdb::onPostgres())
            return true;
        const QString papel = testdb::pgReader();
        if (papel.isEmpty())
            return false;
        testdb::grantReader(gConexao, m_db->banco().schema(), papel);
        gUsuarioLeitura = papel;
        return true;
    }
    template <class T> T* Controle(QWidget* janela, const char* nome) {
        T* c = janela->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    void Digita(QWidget* janela, const QString& comando) {
        Controle<QPlainTextEdit>(janela, "txtComando")->setPlainText(comando);
    }
    void Clica(QWidget* janela, const char* botao) { Controle<QPushButton>(janela, botao)->click(); }
    void Senha(QWidget* janela, const QString& senha) {
        QTest::keyClicks(Controle<QLineEdit>(janela, "txtSenhaConfirmacao"), senha);
        Clica(janela, "cmdConfirmarSenha");
    }
    QStringList Auditoria() {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("Select * from dnvLOG"));
        QStringList r;
        for (; !rs.eof(); rs.moveNext())
            r << QStringList{rs.text("Rotina"), rs.text("Opcao"), rs.text("Acao"),
                             rs.text("Chave").trimmed()}.join('|');
        return r;
    }
    QString Nome(int codigo) {
        return gConexao.scalar(QStringLiteral("SELECT Nome FROM amostra WHERE Codigo = ?"), {codigo})
            .toString();
    }
    QString Arquivo(const char* nome, const QByteArray& conteudo) {
        QFile f(m_pasta.filePath(QLatin1String(nome)));
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return f.fileName();
    }

    std::unique_ptr<testdb::BancoDoPrograma> m_db;
    QTemporaryDir m_pasta;
    print::FixedPrinterList m_impressoras{{{QStringLiteral("laser"), QString()}}};
    std::unique_ptr<MDIPrincipalPonto> m_principal;
    QStringList m_papeis;  // made by the test, dropped after it
};

TEST_F(DbFerramentas, QueriesRunAtOnceAndNothingElseWithoutThePassword) {
    if (!ComLeitor())
        GTEST_SKIP() << testdb::kSemLeitor;
    ui::ScriptedDialogs dialogos;
    FrmComandosSQL* janela = AbreConsole();
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(gRotina, QStringLiteral("11"));
    EXPECT_EQ(gOpcao, QStringLiteral("764"));
    EXPECT_EQ(janela->mRsComando.comando, QStringLiteral("Select * from dnvParametroGeral"));

    Digita(janela, QStringLiteral("select Codigo, Nome from amostra order by Codigo"));
    Clica(janela, "cmdExecuta");
    auto* grade = Controle<QTableView>(janela, "DataGrid1");
    EXPECT_TRUE(grade->isVisible());
    EXPECT_EQ(grade->model()->rowCount(), 3);
    EXPECT_EQ(grade->model()->index(1, 1).data().toString(), QStringLiteral("Bia's"));
    // The grid takes the place of the warning and the command box, drawn over neither.
    for (const char* sob : {"Label1", "txtComando"})
        EXPECT_FALSE(Controle<QWidget>(janela, sob)->isVisible()) << sob;
    // "Nova Consulta": the command box again, empty, for the next command.
    Clica(janela, "cmdNovaConsulta");
    EXPECT_FALSE(grade->isVisible());
    EXPECT_TRUE(Controle<QPlainTextEdit>(janela, "txtComando")->isVisible());
    EXPECT_EQ(Controle<QPlainTextEdit>(janela, "txtComando")->toPlainText(), QString());
    EXPECT_TRUE(Controle<QLabel>(janela, "Label1")->isVisible());

    // Each head is read whole, from its first letter.
    Digita(janela, QStringLiteral("SELECT Codigo AS \"CodigoEmpregado\", Nome FROM amostra"));
    Clica(janela, "cmdExecuta");
    const QHeaderView* cabeca = grade->horizontalHeader();
    EXPECT_TRUE(cabeca->defaultAlignment() & Qt::AlignLeft);
    EXPECT_GE(cabeca->sectionSize(0),
              cabeca->fontMetrics().horizontalAdvance(QStringLiteral("CodigoEmpregado")));
    Clica(janela, "cmdNovaConsulta");

    // A leading blank asks the password; a wrong one runs nothing and audits nothing.
    Digita(janela, QStringLiteral("  select 1"));
    Clica(janela, "cmdExecuta");
    EXPECT_TRUE(Controle<QGroupBox>(janela, "FrameConfirmacao")->isVisible());
    // The box leaves the warning readable and hides what it covers.
    EXPECT_FALSE(Controle<QGroupBox>(janela, "FrameConfirmacao")->geometry().intersects(
        Controle<QLabel>(janela, "Label1")->geometry()));
    EXPECT_EQ(janela->focusWidget(), Controle<QLineEdit>(janela, "txtSenhaConfirmacao"));
    Digita(janela, QStringLiteral("UPDATE amostra SET Nome = 'X'"));
    Senha(janela, QStringLiteral("mestra "));
    EXPECT_EQ(Controle<QLineEdit>(janela, "txtSenhaConfirmacao")->text(), QString());
    EXPECT_EQ(Nome(1), QStringLiteral("Ana"));
    EXPECT_TRUE(Auditoria().isEmpty());
    EXPECT_FALSE(Controle<QGroupBox>(janela, "FrameConfirmacao")->isVisible());

    // Several statements at once cannot write.
    Digita(janela, QStringLiteral("SELECT 1; DELETE FROM amostra"));
    Clica(janela, "cmdExecuta");
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT count(*) FROM amostra")).toInt(), 3);
    EXPECT_EQ(dialogos.messages(),
              (QStringList{"Senha de Confirmação Incorreta! Comando não executado!",
                           "Houve algum erro na digitação do comando. Comando não executado!"}));
    EXPECT_EQ(janela->mRsComando.comando, QStringLiteral("Select * from dnvParametroGeral"));
    EXPECT_EQ(dialogos.expectNoMore(), "");
}

TEST_F(DbFerramentas, AnAcceptedUpdateIsAuditedAndKeptOnlyOnYes) {
    ui::ScriptedDialogs dialogos;
    FrmComandosSQL* janela = AbreConsole();
    ASSERT_NE(janela, nullptr);
    Digita(janela, QStringLiteral("UPDATE amostra SET Nome = 'X' WHERE Codigo = 1"));
    dialogos.answer(false, QStringLiteral("Confirma as alterações feitas pelo comando ?"));
    Clica(janela, "cmdExecuta");
    Senha(janela, QStringLiteral("mestra"));
    EXPECT_EQ(Nome(1), QStringLiteral("Ana"));
    EXPECT_EQ(Auditoria(), QStringList{"11|764|09|"});

    dialogos.answer(true);
    Clica(janela, "cmdExecuta");
    Senha(janela, QStringLiteral("mestra"));
    EXPECT_EQ(Nome(1), QStringLiteral("X"));
    EXPECT_EQ(Auditoria().size(), 2);
    // Each said after the question, with the transaction ended.
    EXPECT_EQ(dialogos.messages(), (QStringList{"Comando não executado!", "Comando executado com sucesso!"}));
    EXPECT_EQ(dialogos.shown()[0], QStringLiteral("Confirma as alterações feitas pelo comando ?"));
    // What the exports see now is the general parameter row.
    EXPECT_EQ(janela->mRsComando.comando, QStringLiteral("Select * from dnvParametroGeral"));

    // Cancelled: nothing runs.
    Digita(janela, QStringLiteral("UPDATE amostra SET Nome = 'X' WHERE Codigo = 1"));
    Clica(janela, "cmdExecuta");
    Clica(janela, "cmdCancelarSenha");
    EXPECT_EQ(dialogos.messages().last(), QStringLiteral("Comando não executado!"));
    EXPECT_EQ(Auditoria().size(), 2);

    // A query of the users table goes through the password and shows its rows.
    Digita(janela, QStringLiteral("select CodigoUsuario from DNVUSUARIOS"));
    dialogos.answer(false);
    Clica(janela, "cmdExecuta");
    Senha(janela, QStringLiteral("mestra"));
    EXPECT_TRUE(Controle<QTableView>(janela, "DataGrid1")->isVisible());
    EXPECT_EQ(janela->mRsComando.campos.size(), 1);

    // The recovery runs behind the password too, audited as a confirmed command.
    gConexao.exec(QStringLiteral("INSERT INTO RecuperaDados (ideDmDev, nrInsc, codRubr, vrRubr, qtdRubr) "
                                 "VALUES ('S.5.202301', '1', '10', '2,5', '1')"));
    Clica(janela, "cmdQuarim");
    Senha(janela, QStringLiteral("errada"));
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT count(*) FROM dnvMovAcumuladoIndividual")).toInt(), 0);
    Clica(janela, "cmdQuarim");
    Senha(janela, QStringLiteral("mestra"));
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT count(*) FROM dnvMovAcumuladoIndividual")).toInt(), 1);
    EXPECT_EQ(Auditoria().size(), 4);
    EXPECT_EQ(dialogos.expectNoMore(), "");
}

TEST_F(DbFerramentas, ACommandFileStopsAtItsFailingLineAndYesKeepsTheLinesBefore) {
    ui::ScriptedDialogs dialogos;
    FrmComandosSQL* janela = AbreConsole();
    ASSERT_NE(janela, nullptr);
    const QString arquivo = Arquivo("tres.sql", "UPDATE amostra SET Nome = 'A1' WHERE Codigo = 1\r\n"
                                                "UPDATE naoexiste SET x = 1\r\n"
                                                "UPDATE amostra SET Nome = 'A3' WHERE Codigo = 3\r\n");
    Digita(janela, QStringLiteral("ARQUIVO:") + arquivo);
    dialogos.answer(true);
    Clica(janela, "cmdExecuta");
    Senha(janela, QStringLiteral("mestra"));
    // The failure is told in the question whether to keep the lines before it: no other box
    // waits while the transaction is open.
    EXPECT_TRUE(dialogos.messages().isEmpty());
    ASSERT_EQ(dialogos.questions().size(), 1);
    EXPECT_TRUE(dialogos.questions()[0].startsWith(QStringLiteral(
        "Houve algum erro na digitação do comando. Comando não executado!\r\n")));
    EXPECT_TRUE(dialogos.questions()[0].contains(QStringLiteral("naoexiste"), Qt::CaseInsensitive));
    EXPECT_TRUE(dialogos.questions()[0].endsWith(QStringLiteral("Confirma as alterações feitas pelo comando ?")));
    EXPECT_EQ(Nome(1), QStringLiteral("A1"));
    EXPECT_EQ(Nome(3), QString());

    // The file loaded into the box keeps its lines.
    auto* caixa = Controle<QLineEdit>(janela, "txtArquivoComando");
    const QString consulta = Arquivo("consulta.sql", "SELECT Nome\r\nFROM amostra\r\n");
    caixa->setText(consulta);
    QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(caixa, &sai);
    EXPECT_EQ(Controle<QPlainTextEdit>(janela, "txtComando")->toPlainText(),
              QStringLiteral("SELECT Nome\nFROM amostra"));
    EXPECT_EQ(dialogos.expectNoMore(), "");
}

TEST_F(DbFerramentas, ExportsListingAndWorkbookOfAQuery) {
    if (!ComLeitor())
        GTEST_SKIP() << testdb::kSemLeitor;
    ui::ScriptedDialogs dialogos;
    FrmComandosSQL* janela = AbreConsole();
    ASSERT_NE(janela, nullptr);
    // Aliases in quotes: the server folds bare names to lower case.
    Digita(janela, QStringLiteral("SELECT Codigo \"Codigo\", Valor \"Valor\", Nome \"Nome\" "
                                  "FROM amostra ORDER BY 1"));
    Clica(janela, "cmdExecuta");

    const QString fixo = m_pasta.filePath(QStringLiteral("fixo.txt"));
    Clica(janela, "cmdExportar");
    Controle<QLineEdit>(janela, "txtArquivo")->setText(fixo);
    Controle<QRadioButton>(janela, "optTamanhoFixo")->click();
    Controle<QCheckBox>(janela, "chkCabecalho")->setChecked(true);
    Clica(janela, "cmdOKExp");
    EXPECT_EQ(Le(fixo), Golden("sql_janela_fixo.txt"));
    EXPECT_FALSE(Controle<QGroupBox>(janela, "FrameExportar")->isVisible());

    // A file picked with "..." that exists is asked about at "&OK"; No writes nothing.
    const QString delimitado = Arquivo("delimitado.txt", "antigo");
    dialogos.file(delimitado);
    dialogos.answer(false, QStringLiteral("Arquivo já existe ! Sobrescreve ?"));
    Clica(janela, "cmdExportar");
    Clica(janela, "cmdProcurarArquivo");
    Controle<QRadioButton>(janela, "optDelimitado")->click();
    Controle<QRadioButton>(janela, "optPontoeVirgula")->click();
    Controle<QRadioButton>(janela, "optAspasSimples")->click();
    Clica(janela, "cmdOKExp");
    EXPECT_EQ(Le(delimitado), QByteArray("antigo"));
    dialogos.answer(true, QStringLiteral("Arquivo já existe ! Sobrescreve ?"));
    Clica(janela, "cmdOKExp");
    EXPECT_EQ(Le(delimitado), Golden("sql_janela_delimitado.txt"));

    // The quick listing into a file target.
    gDiretorioImpressaoRapida = m_pasta.filePath(QStringLiteral("listagem.txt"));
    Clica(janela, "cmdImprimir");
    EXPECT_TRUE(Controle<QCheckBox>(janela, "chkMatricial")->isChecked());
    EXPECT_FALSE(Controle<QCheckBox>(janela, "chkDeskJetLaser")->isChecked());
    Clica(janela, "cmdConfirmar");
    EXPECT_EQ(Le(gDiretorioImpressaoRapida), Golden("sql_janela_listagem.txt"));

    // The graphic listing on the PDF choice.
    print::RecordingPagePrinter paginas;
    print::setCurrentPrinterName(print::kPdfPrinter);
    dialogos.file(m_pasta.filePath(QStringLiteral("l.pdf")));
    Clica(janela, "cmdImprimir");
    Controle<QCheckBox>(janela, "chkDeskJetLaser")->click();
    EXPECT_FALSE(Controle<QCheckBox>(janela, "chkMatricial")->isChecked());
    Clica(janela, "cmdConfirmar");
    ASSERT_EQ(paginas.documents.size(), 1);
    EXPECT_EQ(paginas.documents[0].pages.size(), 1);
    // The command in three slices as long as the rule, the rule, a blank, the page header.
    EXPECT_EQ(paginas.documents[0].pages[0].value(8), QStringLiteral("Codigo         Valor Nome "));
    EXPECT_FALSE(paginas.documents[0].page.landscape);

    Clica(janela, "Command1");
    EXPECT_TRUE(QFile::exists(m_pasta.filePath(QStringLiteral("teste.xlsx"))));
    EXPECT_EQ(dialogos.messages(),
              (QStringList{"Arquivo: " + fixo + " gerado com sucesso !",
                           "Arquivo: " + delimitado + " gerado com sucesso !",
                           "Arquivo: " + m_pasta.filePath(QStringLiteral("teste.xlsx")) +
                               " gerado com sucesso !"}));
    // A command that needs the password writes no workbook through it; nor does "Quarim" run
    // without it.
    QFile::remove(m_pasta.filePath(QStringLiteral("teste.xlsx")));
    Digita(janela, QStringLiteral("SELECT * FROM dnvUsuarios"));
    Clica(janela, "Command1");
    EXPECT_TRUE(Controle<QGroupBox>(janela, "FrameConfirmacao")->isVisible());
    EXPECT_FALSE(QFile::exists(m_pasta.filePath(QStringLiteral("teste.xlsx"))));
    Clica(janela, "cmdCancelarSenha");
    Clica(janela, "cmdQuarim");
    EXPECT_TRUE(Controle<QGroupBox>(janela, "FrameConfirmacao")->isVisible());
    Clica(janela, "cmdCancelarSenha");
    EXPECT_EQ(dialogos.expectNoMore(), "");
}

// In a window that has the focus, as the clerk's always has: the file box asks when the clerk
// leaves it for another control of the export, once, and not when the export closes its panel
// nor while the panel is away.
TEST_F(DbFerramentas, TheExportFileIsAskedAboutOnlyWhenItsBoxIsLeft) {
    if (!ComLeitor())
        GTEST_SKIP() << testdb::kSemLeitor;
    ui::ScriptedDialogs dialogos;
    FrmComandosSQL* janela = AbreConsole();
    ASSERT_NE(janela, nullptr);
    QApplication::setActiveWindow(m_principal.get());
    ASSERT_TRUE(janela->isActiveWindow());
    Digita(janela, QStringLiteral("select Codigo from amostra"));
    Clica(janela, "cmdExecuta");
    auto* caixa = Controle<QLineEdit>(janela, "txtArquivo");
    const QString nome = m_pasta.filePath(QStringLiteral("saida.txt"));
    const QString gerado = "Arquivo: " + nome + " gerado com sucesso !";

    Clica(janela, "cmdExportar");
    ASSERT_TRUE(caixa->hasFocus());
    caixa->setText(nome);
    Clica(janela, "cmdOKExp");
    EXPECT_TRUE(QFile::exists(nome));
    EXPECT_EQ(dialogos.shown(), QStringList{gerado});

    // Now it exists: leaving the box asks; "&OK" then writes without asking again.
    dialogos.answer(true, QStringLiteral("Arquivo já existe ! Sobrescreve ?"));
    Clica(janela, "cmdExportar");
    caixa->setText(nome);
    Controle<QRadioButton>(janela, "optDelimitado")->setFocus(Qt::TabFocusReason);
    Clica(janela, "cmdOKExp");
    EXPECT_EQ(dialogos.shown(), (QStringList{gerado, "Arquivo já existe ! Sobrescreve ?", gerado}));
    EXPECT_EQ(dialogos.expectNoMore(), "");
}

// What a text run after the password is seen to have done on the PostgreSQL server, as the
// program's role (a superuser in the test cluster): the proof that each one would have done
// harm had it run at once.
enum class Efeito { Nenhum, ApagaPlog, CriaArquivo, EncerraSessao, MudaPermissoes, LeUsuarios };

// Typed texts that write, read the users table, read a server file, run a program on the
// server or end another session, each hiding it where a text test would not look. At once
// they must do nothing but fail with the console's message, on either engine; with the
// password they run as any confirmed command does.
TEST_F(DbFerramentas, NothingIsWrittenReadOrRunAtOnceWhateverTheText) {
    const bool pg = testdb::onPostgres();
    gConexao.exec(QStringLiteral("CREATE TABLE plog (x int)"));
    gConexao.exec(QStringLiteral("INSERT INTO DNVUSUARIOS (CodigoUsuario, Senha, Permissoes) "
                                 "VALUES ('BRUNO', 'segredo', 'NNNN')"));
    if (!ComLeitor())
        GTEST_SKIP() << testdb::kSemLeitor;
    // Made after the grants, as a table added later would be: the reading role has no right
    // on it. On SQLite the authorizer sees through it to the users table.
    gConexao.exec(QStringLiteral("CREATE VIEW vu AS SELECT * FROM DNVUSUARIOS"));
    const QString programa = pg ? gConexao.scalar(QStringLiteral("SELECT current_user")).toString()
                                : QStringLiteral("x");
    const QString arquivo = QStringLiteral("/tmp/tavrino-copia-") + QUuid::createUuid().toString(QUuid::Id128);
    // Another workstation's session, the program's role.
    db::Connection vitima;
    const auto abreVitima = [&] {
        m_db->banco().openAnother(vitima);
        return pg ? vitima.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt() : 0;
    };
    const auto vitimaViva = [&] {
        try {
            return vitima.scalar(QStringLiteral("SELECT 1")).toInt() == 1;
        } catch (const db::DbError&) {
            return false;
        }
    };
    const auto enchePlog = [&] {
        gConexao.exec(QStringLiteral("DELETE FROM plog"));
        gConexao.exec(QStringLiteral("INSERT INTO plog VALUES (1), (2), (3)"));
    };
    const auto permissoes = [&] {
        return gConexao.scalar(QStringLiteral("SELECT Permissoes FROM DNVUSUARIOS "
                                              "WHERE CodigoUsuario = 'BRUNO'")).toString().trimmed();
    };
    const int pid = abreVitima();
    enchePlog();

    const struct {
        QString texto;
        Efeito efeito;  // on PostgreSQL, with the password
    } casos[] = {
        {QStringLiteral("SELECT 1 AS §$q$;COMMIT;DELETE FROM plog;COMMIT;BEGIN;SET TRANSACTION READ ONLY;SELECT 1 AS §$q$"),
         Efeito::ApagaPlog},
        {QStringLiteral("SELECT 1 AS §$q$;COMMIT;DELETE FROM plog"), Efeito::ApagaPlog},
        {QStringLiteral("SELECT 1;DO $$BEGIN EXECUTE 'update dnv' || 'usuarios set Permissoes = ''SSSS'''; END$$"),
         Efeito::MudaPermissoes},
        {QStringLiteral("SELECT 1; COPY (SELECT 'x') TO PROGRAM 'touch %1'").arg(arquivo), Efeito::CriaArquivo},
        {QStringLiteral("SELECT pg_read_file('PG_VERSION')"), Efeito::Nenhum},
        {QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid), Efeito::EncerraSessao},
        {QStringLiteral("SELECT query_to_xml('select * from dnv' || 'usuarios', true, false, '')"), Efeito::LeUsuarios},
        {QStringLiteral("SELECT * FROM U&\"dnv\\0075suarios\""), Efeito::LeUsuarios},
        {QStringLiteral("SELECT * FROM vu"), Efeito::LeUsuarios},
        {QStringLiteral("SELECT set_config('role', '%1', false)").arg(programa), Efeito::Nenhum},
        {QStringLiteral("SELECT 1; RESET ROLE; DELETE FROM plog"), Efeito::ApagaPlog},
        {QStringLiteral("SELECT 1; DELETE FROM plog"), Efeito::ApagaPlog},
    };

    FrmComandosSQL* janela = AbreConsole();
    ASSERT_NE(janela, nullptr);
    auto* grade = Controle<QTableView>(janela, "DataGrid1");
    for (const auto& caso : casos) {
        const std::string t = caso.texto.toStdString();
        ASSERT_TRUE(ferramentas::ExecutaSemConfirmacao(caso.texto)) << t;  // each one runs at once
        ui::ScriptedDialogs dialogos;
        Digita(janela, caso.texto);
        Clica(janela, "cmdExecuta");
        EXPECT_EQ(dialogos.shown(),
                  QStringList{"Houve algum erro na digitação do comando. Comando não executado!"}) << t;
        EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT count(*) FROM plog")).toInt(), 3) << t;
        EXPECT_EQ(permissoes(), QStringLiteral("NNNN")) << t;
        EXPECT_FALSE(QFile::exists(arquivo)) << t;
        EXPECT_TRUE(vitimaViva()) << t;
        EXPECT_FALSE(grade->isVisible()) << t;
        EXPECT_EQ(janela->mRsComando.comando, QStringLiteral("Select * from dnvParametroGeral")) << t;
        EXPECT_TRUE(Auditoria().isEmpty()) << t;
        EXPECT_FALSE(gConexao.inTransaction()) << t;
        EXPECT_EQ(dialogos.expectNoMore(), "") << t;
    }

    // With the password. On the server the same texts, the reading role left out of the
    // settings: the console says so and asks the password. On SQLite, which runs them at once
    // whatever, a leading blank asks it.
    gUsuarioLeitura.clear();
    int auditados = 0;
    for (const auto& caso : casos) {
        const std::string t = caso.texto.toStdString();
        enchePlog();
        if (!vitimaViva())
            abreVitima();
        ui::ScriptedDialogs dialogos;
        dialogos.answer(true, QString());
        Digita(janela, pg ? caso.texto : QStringLiteral(" ") + caso.texto);
        Clica(janela, "cmdExecuta");
        ASSERT_TRUE(Controle<QGroupBox>(janela, "FrameConfirmacao")->isVisible()) << t;
        Senha(janela, QStringLiteral("mestra"));
        EXPECT_EQ(Auditoria().size(), ++auditados) << t;
        EXPECT_FALSE(gConexao.inTransaction()) << t;
        EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT 1")).toInt(), 1) << t;
        QStringList ditos = dialogos.messages();
        if (pg) {
            ASSERT_FALSE(ditos.isEmpty()) << t;
            EXPECT_TRUE(ditos.takeFirst().startsWith(
                QStringLiteral("O usuário de leitura dos Comandos SQL não está configurado")))
                << t;
        }
        // After the question (when anything ran), the console's own words or its grid.
        for (const QString& d : ditos)
            EXPECT_TRUE(d == QStringLiteral("Comando executado com sucesso!") ||
                        d.startsWith(QStringLiteral(
                            "Houve algum erro na digitação do comando. Comando não executado!")))
                << t << " said " << d.toStdString();
        const int plog = gConexao.scalar(QStringLiteral("SELECT count(*) FROM plog")).toInt();
        if (!pg) {
            // Only the texts that are SQLite's own language run to their delete (a COMMIT in
            // the text ends the console's transaction: a confirmed command has none of its own).
            const bool apaga = caso.texto.startsWith(QStringLiteral("SELECT 1 AS")) ||
                               caso.texto == QStringLiteral("SELECT 1; DELETE FROM plog");
            EXPECT_EQ(plog, apaga ? 0 : 3) << t;
            continue;
        }
        switch (caso.efeito) {
        case Efeito::ApagaPlog: EXPECT_EQ(plog, 0) << t; break;
        case Efeito::CriaArquivo:
            EXPECT_TRUE(QFile::exists(arquivo)) << t;
            QFile::remove(arquivo);
            break;
        case Efeito::EncerraSessao: EXPECT_FALSE(vitimaViva()) << t; break;
        case Efeito::MudaPermissoes:
            EXPECT_EQ(permissoes(), QStringLiteral("SSSS")) << t;
            gConexao.exec(QStringLiteral("UPDATE DNVUSUARIOS SET Permissoes = 'NNNN'"));
            break;
        case Efeito::LeUsuarios: {
            EXPECT_TRUE(grade->isVisible()) << t;
            QString lido;
            for (const QVariantList& l : janela->mRsComando.linhas)
                for (const QVariant& v : l)
                    lido += v.toString();
            EXPECT_TRUE(lido.contains(QStringLiteral("BRUNO"))) << t;
            break;
        }
        case Efeito::Nenhum: break;
        }
        if (caso.efeito != Efeito::ApagaPlog)
            EXPECT_EQ(plog, 3) << t;
        if (grade->isVisible())
            Clica(janela, "cmdNovaConsulta");
    }
    QFile::remove(arquivo);
}

// Typed texts that read a stored secret, hand out an address, end or cancel another console's
// session or hide a second statement behind a NUL, each run at once: refused with its message,
// nothing changed. On the server, then, reading roles given one right too many (write grants,
// terminate rights, the companies' table, the tables in a "$user" schema with the revoke
// forgotten) are refused before anything runs, and the password is asked.
TEST_F(DbFerramentas, SecretsSessionsAndHiddenTextsAreRefusedAtOnce) {
    const bool pg = testdb::onPostgres();
    gConexao.exec(QStringLiteral("CREATE TABLE plog (x int)"));
    gConexao.exec(QStringLiteral("INSERT INTO plog VALUES (1), (2), (3)"));
    gConexao.exec(QStringLiteral("INSERT INTO dnvEmpresas (Codigo, RazaoSocial, SenhaLiberaAbono) VALUES (1, 'Um', 'clara')"));
    gConexao.exec(QStringLiteral("INSERT INTO DNVUSUARIOS (CodigoUsuario, Senha, Permissoes) VALUES ('BRUNO', 'segredo', 'NNNN')"));
    if (!ComLeitor())
        GTEST_SKIP() << testdb::kSemLeitor;
    const QString esquema = m_db->banco().schema();
    FrmComandosSQL* janela = AbreConsole();
    ASSERT_NE(janela, nullptr);
    auto* grade = Controle<QTableView>(janela, "DataGrid1");
    auto* confirmacao = Controle<QGroupBox>(janela, "FrameConfirmacao");
    // A session of a reading role, another workstation's console.
    const auto sessao = [&](db::Connection& c, const QString& papel) {
        c.openBeside(gConexao, papel, QString());
        return c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    };
    const auto viva = [](db::Connection& c) {
        try {
            return c.scalar(QStringLiteral("SELECT 1")).toInt() == 1;
        } catch (const db::DbError&) {
            return false;
        }
    };
    db::Connection vizinha;
    const int pid = pg ? sessao(vizinha, gUsuarioLeitura) : 0;
    const auto intacto = [&](const std::string& t) {
        EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT count(*) FROM plog")).toInt(), 3) << t;
        EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT count(*) FROM DNVUSUARIOS")).toInt(), 1) << t;
        EXPECT_FALSE(grade->isVisible()) << t;
        EXPECT_TRUE(Auditoria().isEmpty()) << t;
        EXPECT_FALSE(gConexao.inTransaction()) << t;
        if (pg)
            EXPECT_TRUE(viva(vizinha)) << t;
    };

    const QString kErro = QStringLiteral("Houve algum erro na digitação do comando. Comando não executado!");
    const QString nulo = kErro + QStringLiteral("\r\n") + ferramentas::kMsgCaractereNulo;
    const struct {
        QString texto;
        QString mensagem;
    } casos[] = {
        {QStringLiteral("SELECT Codigo, SenhaLiberaAbono FROM dnvEmpresas"), kErro},
        {QStringLiteral("SELECT * FROM dnvEmpresas"), kErro},
        {pg ? QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid) : QStringLiteral("SELECT fts3_tokenizer('simple')"),
         kErro},
        {pg ? QStringLiteral("SELECT pg_cancel_backend(%1)").arg(pid)
            : QStringLiteral("SELECT fts3_tokenizer('h45', fts3_tokenizer('simple'))"),
         kErro},
        {QStringLiteral("SELECT 1") + QChar(u'\0') + QStringLiteral("; DELETE FROM plog"), nulo},
        // Refused before the password is asked.
        {QStringLiteral("DELETE FROM plog WHERE x = 1") + QChar(u'\0') + QStringLiteral("; DELETE FROM plog"), nulo},
    };
    for (const auto& c : casos) {
        const std::string t = QString(c.texto).replace(QChar(u'\0'), QStringLiteral("\\0")).toStdString();
        ui::ScriptedDialogs dialogos;
        Digita(janela, c.texto);
        Clica(janela, "cmdExecuta");
        EXPECT_EQ(dialogos.shown(), QStringList{c.mensagem}) << t;
        EXPECT_FALSE(confirmacao->isVisible()) << t;
        intacto(t);
        EXPECT_EQ(dialogos.expectNoMore(), "") << t;
    }
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT SenhaLiberaAbono FROM dnvEmpresas")).toString().trimmed(),
              QStringLiteral("clara"));
    if (!pg)
        return;

    const QString marca = QUuid::createUuid().toString(QUuid::Id128).left(10);
    const auto papel = [&](const QString& nome) {
        const QString p = QStringLiteral("h45_%1_%2").arg(nome, marca);
        gConexao.exec(QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT").arg(p));
        m_papeis << p;
        testdb::grantReader(gConexao, esquema, p);
        return p;
    };
    db::Connection outra;
    const QString encerra = papel(QStringLiteral("encerra"));
    const int pidOutra = sessao(outra, encerra);
    gConexao.exec(QStringLiteral("GRANT EXECUTE ON FUNCTION pg_terminate_backend(integer, bigint) TO ") + encerra);
    const QString grava = papel(QStringLiteral("grava"));
    gConexao.exec(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA %1 TO %2").arg(esquema, grava));
    const QString senha = papel(QStringLiteral("senha"));
    gConexao.exec(QStringLiteral("GRANT SELECT ON dnvEmpresas TO ") + senha);
    // The program's tables in a schema named after its role, read through "$user"; the
    // reading role may read them all (the revoke forgotten).
    const QString usuario = papel(QStringLiteral("usuario"));
    gConexao.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(esquema, usuario));
    gConexao.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(esquema));
    m_papeis << esquema;
    gConexao.exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %1").arg(esquema));
    gConexao.exec(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA %1 TO %1").arg(esquema));
    const struct {
        QString papel;
        QString texto;
        bool comoDono;  // the program's connection logged in as the role the schema is named after
    } errados[] = {
        {encerra, QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pidOutra), false},
        {grava, QStringLiteral("SELECT count(*) FROM plog"), false},
        {senha, QStringLiteral("SELECT Codigo, SenhaLiberaAbono FROM dnvEmpresas"), false},
        {usuario, QStringLiteral("SELECT query_to_xml('select * from %1.dnv' || 'usuarios', true, false, '')").arg(esquema),
         true},
    };
    for (const auto& e : errados) {
        const std::string t = e.papel.toStdString();
        if (e.comoDono) {
            gConexao.exec(QStringLiteral("SET ROLE ") + esquema);
            gConexao.exec(QStringLiteral("SET search_path TO \"$user\""));
        }
        gUsuarioLeitura = e.papel;
        ui::ScriptedDialogs dialogos;
        Digita(janela, e.texto);
        Clica(janela, "cmdExecuta");
        EXPECT_TRUE(confirmacao->isVisible()) << t;
        ASSERT_EQ(dialogos.messages().size(), 1) << t;
        EXPECT_TRUE(dialogos.messages()[0].startsWith(
            QStringLiteral("O usuário de leitura dos Comandos SQL não pôde ser usado: O usuário de leitura \"") +
            e.papel + QStringLiteral("\" (ILEITURA) tem direitos demais"))) << dialogos.messages()[0].toStdString();
        Clica(janela, "cmdCancelarSenha");
        if (e.comoDono) {
            gConexao.exec(QStringLiteral("RESET ROLE"));
            gConexao.setSearchPath(esquema);
        }
        intacto(t);
        EXPECT_TRUE(viva(outra)) << t;
        EXPECT_EQ(dialogos.expectNoMore(), "") << t;
    }
}

// A question whether to keep what ran, answered after a while: how long it waited is what
// the console measures.
class PerguntaDemorada : public ui::ScriptedDialogs {
public:
    std::function<void()> enquanto;
    bool question(const QString& text, const QString& title, bool defaultNo) override {
        if (enquanto)
            enquanto();
        return ScriptedDialogs::question(text, title, defaultNo);
    }
};

TEST_F(DbFerramentas, TheQuestionIsTheOnlyBoxWithTheTransactionOpenAndItHasALimit) {
    FrmComandosSQL* janela = AbreConsole();
    ASSERT_NE(janela, nullptr);
    QDateTime agora(QDate(2009, 1, 2), QTime(8, 5, 3));
    DefineRelogio([&] { return agora; });
    db::Connection::setLockWait(300);
    PerguntaDemorada dialogos;
    QString limite;
    dialogos.enquanto = [&] {
        // The rows are written and the transaction open while the operator reads the question.
        EXPECT_TRUE(gConexao.inTransaction());
        EXPECT_TRUE(dialogos.messages().isEmpty());
        if (testdb::onPostgres())
            limite = gConexao.scalar(QStringLiteral("SELECT current_setting('idle_in_transaction_session_timeout')"))
                         .toString();
        agora = agora.addSecs(301);
    };
    dialogos.answer(true);
    Digita(janela, QStringLiteral("UPDATE amostra SET Nome = 'X' WHERE Codigo = 1"));
    Clica(janela, "cmdExecuta");
    Senha(janela, QStringLiteral("mestra"));
    EXPECT_FALSE(gConexao.inTransaction());
    if (testdb::onPostgres()) {
        // The server ends the session past OCIOSOEX; an answer within it is kept.
        EXPECT_EQ(limite, QStringLiteral("5min"));
        EXPECT_EQ(Nome(1), QStringLiteral("X"));
        EXPECT_EQ(dialogos.messages(), QStringList{"Comando executado com sucesso!"});
    } else {
        // Past ESPERABD the other workstations have waited long enough: undone, and said.
        EXPECT_EQ(Nome(1), QStringLiteral("Ana"));
        ASSERT_EQ(dialogos.messages().size(), 1);
        EXPECT_TRUE(dialogos.messages()[0].contains(QStringLiteral("mais de 300 segundos")));
        EXPECT_TRUE(dialogos.messages()[0].endsWith(QStringLiteral("Comando não executado!")));
        // Within it the answer holds.
        dialogos.enquanto = [&] { agora = agora.addSecs(299); };
        dialogos.answer(true);
        Clica(janela, "cmdExecuta");
        Senha(janela, QStringLiteral("mestra"));
        EXPECT_EQ(Nome(1), QStringLiteral("X"));
        EXPECT_EQ(dialogos.messages().last(), QStringLiteral("Comando executado com sucesso!"));
    }
    EXPECT_EQ(dialogos.expectNoMore(), "");
}

// PostgreSQL without the reading role in the settings: a query asks the password, and says why.
TEST_F(DbFerramentas, WithoutTheReadingRoleAQueryOnTheServerAsksThePassword) {
    if (!testdb::onPostgres())
        GTEST_SKIP() << "the reading role is the PostgreSQL server's";
    ui::ScriptedDialogs dialogos;
    FrmComandosSQL* janela = AbreConsole();
    ASSERT_NE(janela, nullptr);
    gUsuarioLeitura.clear();
    Digita(janela, QStringLiteral("SELECT Nome FROM amostra"));
    Clica(janela, "cmdExecuta");
    EXPECT_TRUE(Controle<QGroupBox>(janela, "FrameConfirmacao")->isVisible());
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_TRUE(dialogos.messages()[0].contains(QStringLiteral("ILEITURA")));
    Clica(janela, "cmdCancelarSenha");
    // A role the server does not keep to reading (the program's own) is refused the same way.
    gUsuarioLeitura = gConexao.scalar(QStringLiteral("SELECT current_user")).toString();
    Clica(janela, "Command1");
    EXPECT_TRUE(Controle<QGroupBox>(janela, "FrameConfirmacao")->isVisible());
    EXPECT_TRUE(dialogos.messages().last().contains(QStringLiteral("direitos demais")));
    EXPECT_FALSE(QFile::exists(m_pasta.filePath(QStringLiteral("teste.xlsx"))));
    Clica(janela, "cmdCancelarSenha");
    EXPECT_TRUE(Auditoria().isEmpty());
    EXPECT_EQ(dialogos.expectNoMore(), "");
}

// What a caption needs: its text and the frame around it.
int Precisa(const QWidget* c) {
    if (auto* l = qobject_cast<const QLabel*>(c))
        return l->wordWrap() || l->text().isEmpty() ? 0 : l->minimumSizeHint().width();
    if (qobject_cast<const QCheckBox*>(c) || qobject_cast<const QRadioButton*>(c))
        return c->minimumSizeHint().width();
    if (auto* b = qobject_cast<const QPushButton*>(c))
        return b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() +
               b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
               2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    return 0;
}

// Every label and button as wide as its text, nothing sticking out of its window or frame.
QStringList NaoCabem(QWidget* janela, const QString& estado) {
    QStringList falhas;
    for (QWidget* c : janela->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(janela) || c->isWindow())
            continue;
        if (c->width() < Precisa(c))
            falhas << estado + ": " + c->objectName() + " too narrow: " + QString::number(c->width()) + " < " + QString::number(Precisa(c));
        QWidget* pai = c->parentWidget();
        if ((pai == janela || qobject_cast<QGroupBox*>(pai)) && !pai->rect().contains(c->geometry()))
            falhas << estado + ": " + c->objectName() + " sticks out of " + pai->objectName();
    }
    return falhas;
}

TEST_F(DbFerramentas, TextsFitInEveryState) {
    ui::ScriptedDialogs dialogos;
    FrmComandosSQL* janela = AbreConsole();
    ASSERT_NE(janela, nullptr);
    QStringList falhas = NaoCabem(janela, "aberta");
    const std::pair<const char*, const char*> estados[] = {
        {"cmdExportar", "cmdCancelaExp"}, {"cmdImprimir", "cmdCancelar"}, {"cmdQuarim", nullptr}};
    for (const auto& [abre, fecha] : estados) {
        Clica(janela, abre);
        falhas << NaoCabem(janela, QLatin1String(abre));
        if (fecha)
            Clica(janela, fecha);
    }
    m_principal->ClicaMenu(QStringLiteral("MnuCalculadora"));
    QWidget* calc = JanelaAberta(QStringLiteral("FrmCalculadora"));
    ASSERT_NE(calc, nullptr);
    falhas << NaoCabem(calc, "calculadora");
    Controle<QCheckBox>(calc, "chkFita")->click();
    falhas << NaoCabem(calc, "fita");
    EXPECT_EQ(falhas, QStringList());
}

TEST_F(DbFerramentas, TheCalculatorTypedClickedWidenedAndPrinted) {
    ui::ScriptedDialogs dialogos;
    m_principal->ClicaMenu(QStringLiteral("MnuCalculadora"));
    auto* calc = qobject_cast<FrmCalculadora*>(JanelaAberta(QStringLiteral("FrmCalculadora")));
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->width(), ui::twips(3285));
    auto* visor = Controle<QLineEdit>(calc, "Result");
    QTest::keyClicks(visor, QStringLiteral("2+3*4="));
    EXPECT_EQ(visor->text().trimmed(), QStringLiteral("20,"));
    EXPECT_EQ(calc->calculadora().fita(),
              QStringLiteral("2,\r\n+\r\n3,\r\n*\r\n4,\r\n=\r\n20,\r\n--------------------\r\n"));

    Controle<QRadioButton>(calc, "Opcao(1)")->click();
    for (const char* b : {"bt(24)", "bt(10)", "bt(16)", "bt(5)", "bt(6)", "bt(18)", "bt(16)", "bt(12)", "bt(19)"})
        Clica(calc, b);  // C 1 . 4 5 + . 3 =
    EXPECT_EQ(visor->text(), QStringLiteral(" ") + QStringLiteral("2,15").rightJustified(17));
    EXPECT_EQ(calc->focusWidget(), visor);

    auto* fita = Controle<QPlainTextEdit>(calc, "txtFita");
    EXPECT_FALSE(fita->isVisible());
    Controle<QCheckBox>(calc, "chkFita")->click();
    EXPECT_EQ(calc->width(), ui::twips(6090));
    EXPECT_TRUE(fita->isVisible());
    EXPECT_TRUE(fita->toPlainText().endsWith(QStringLiteral("2,15\n--------------------")));

    print::RecordingPagePrinter paginas;
    print::setCurrentPrinterName(print::kPdfPrinter);
    dialogos.file(m_pasta.filePath(QStringLiteral("fita.pdf")));
    Clica(calc, "cmdImprime");
    ASSERT_EQ(paginas.documents.size(), 1);
    EXPECT_EQ(paginas.documents[0].pdfFile, m_pasta.filePath(QStringLiteral("fita.pdf")));
    QString impresso = paginas.documents[0].pages.value(0).join(QStringLiteral("\r\n")) + "\r\n";
    EXPECT_EQ(impresso, calc->calculadora().fita());
    EXPECT_TRUE(paginas.documents[0].ended);

    Controle<QCheckBox>(calc, "chkFita")->click();
    EXPECT_EQ(calc->width(), ui::twips(3285));
    Clica(calc, "cmdLimpaFita");
    EXPECT_EQ(calc->calculadora().fita(), QString());
    EXPECT_EQ(dialogos.expectNoMore(), "");
}

} // namespace

namespace {

// A query at once that never ends stops at the limit of the settings, is told, and the
// console goes on.
TEST_F(DbFerramentas, ARunawayQueryStopsAtItsLimit) {
    if (!ComLeitor())
        GTEST_SKIP() << testdb::kSemLeitor;
    ui::ScriptedDialogs dialogos;
    FrmComandosSQL* janela = AbreConsole();
    ASSERT_NE(janela, nullptr);
    const QString semFim =
        testdb::onPostgres()
            ? QStringLiteral("SELECT count(*) FROM generate_series(1, 100000000000)")
            : QStringLiteral("SELECT (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c)");
    auto* comando = Controle<QPlainTextEdit>(janela, "txtComando");

    ferramentas::gLimiteConsultaSQL = 1;
    Digita(janela, semFim);
    Clica(janela, "cmdExecuta");
    EXPECT_EQ(dialogos.messages(),
              QStringList{"A consulta foi interrompida ao passar do tempo limite de 1 segundo(s) "
                          "(TEMPOSQL nas configurações). Nada foi alterado."});
    EXPECT_TRUE(comando->isVisible());
    EXPECT_EQ(comando->toPlainText(), semFim);

    // The console goes on.
    Digita(janela, QStringLiteral("select Codigo from amostra"));
    Clica(janela, "cmdExecuta");
    EXPECT_EQ(Controle<QTableView>(janela, "DataGrid1")->model()->rowCount(), 3);
    EXPECT_EQ(dialogos.expectNoMore(), "");
    ferramentas::gLimiteConsultaSQL = 300;
}

} // namespace

namespace {

// While a query at once runs (shown, or for the workbook), the window takes events: "Parar"
// (or Esc anywhere) is live and the rest of the console disabled; the stop is told, nothing
// is written, and the console is as before. The box that had the focus never sees it go (a
// box's check on leaving would run in the middle of the query).
TEST_F(DbFerramentas, ARunawayQueryStopsAtTheStopButtonOrEsc) {
    if (!ComLeitor())
        GTEST_SKIP() << testdb::kSemLeitor;
    ui::ScriptedDialogs dialogos;
    FrmComandosSQL* janela = AbreConsole();
    ASSERT_NE(janela, nullptr);
    const QString semFim =
        testdb::onPostgres()
            ? QStringLiteral("SELECT count(*) FROM generate_series(1, 100000000000)")
            : QStringLiteral("SELECT (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c)");
    auto* comando = Controle<QPlainTextEdit>(janela, "txtComando");
    auto* parar = Controle<QPushButton>(janela, "cmdParar");
    auto* nova = Controle<QPushButton>(janela, "cmdNovaConsulta");
    EXPECT_FALSE(parar->isVisible());
    QApplication::setActiveWindow(m_principal.get());
    int saidas = 0;
    struct ContaSaidas : QObject {
        int* n;
        explicit ContaSaidas(int* contador) : n(contador) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::FocusOut)
                ++*n;
            return false;
        }
    } contaSaidas(&saidas);
    comando->installEventFilter(&contaSaidas);
    // Far off: a window that cannot take the stop shows the limit's message instead.
    ferramentas::gLimiteConsultaSQL = 120;
    const QString planilha = m_pasta.filePath(QStringLiteral("teste.xlsx"));
    const struct {
        const char* executa;
        bool esc;
    } casos[] = {{"cmdExecuta", false}, {"cmdExecuta", true}, {"Command1", false}};
    for (const auto& caso : casos) {
        const bool esc = caso.esc;
        SCOPED_TRACE(std::string(caso.executa) + (esc ? ", Esc" : ", click"));
        const int antes = dialogos.messages().size();
        Digita(janela, semFim);
        comando->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(comando->hasFocus());
        saidas = 0;
        int saidasNaEspera = -1;
        bool viuParar = false;
        bool restoDesligado = false;
        QTimer operador;
        operador.setInterval(20);
        QObject::connect(&operador, &QTimer::timeout, [&] {
            if (!parar->isVisible())
                return;
            viuParar = true;
            saidasNaEspera = saidas;
            restoDesligado = !comando->isEnabled() && !nova->isEnabled() && parar->isEnabled();
            if (esc)
                QTest::keyClick(comando, Qt::Key_Escape);
            else
                QTest::mouseClick(parar, Qt::LeftButton);
        });
        operador.start();
        Clica(janela, caso.executa);
        operador.stop();
        EXPECT_TRUE(viuParar);
        EXPECT_TRUE(restoDesligado);
        EXPECT_EQ(saidasNaEspera, 0);
        ASSERT_EQ(dialogos.messages().size(), antes + 1);
        EXPECT_EQ(dialogos.messages().last(),
                  QStringLiteral("A consulta foi interrompida a pedido do usuário. Nada foi alterado."));
        EXPECT_FALSE(parar->isVisible());
        EXPECT_TRUE(comando->isVisible());
        EXPECT_TRUE(comando->isEnabled());
        EXPECT_TRUE(nova->isEnabled());
        EXPECT_EQ(comando->toPlainText(), semFim);
        EXPECT_FALSE(QFile::exists(planilha));
    }

    // The console goes on.
    Digita(janela, QStringLiteral("select Codigo from amostra"));
    Clica(janela, "cmdExecuta");
    EXPECT_EQ(Controle<QTableView>(janela, "DataGrid1")->model()->rowCount(), 3);
    EXPECT_EQ(dialogos.expectNoMore(), "");
    ferramentas::gLimiteConsultaSQL = 300;
}

} // namespace

namespace {

// A confirmed command that never ends (after the password) runs as a query at once does:
// "Parar" (or Esc) is live and the rest of the console disabled; the stop is told, nothing
// the run did is kept, no question is asked, and the command shows again.
TEST_F(DbFerramentas, ARunawayConfirmedCommandStopsAtTheStopButtonOrEsc) {
    ui::ScriptedDialogs dialogos;
    FrmComandosSQL* janela = AbreConsole();
    ASSERT_NE(janela, nullptr);
    // Neither begins with SELECT: the password is asked.
    const QString semFim =
        testdb::onPostgres()
            ? QStringLiteral(" SELECT count(*) FROM generate_series(1, 100000000000)")
            : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
    const QString arquivo =
        QStringLiteral("ARQUIVO:") +
        Arquivo("sem_fim.sql", (QStringLiteral("INSERT INTO amostra VALUES (4, 1, 'Cid')\r\n") + semFim.trimmed() +
                                QStringLiteral("\r\nINSERT INTO amostra VALUES (5, 1, 'Dui')\r\n"))
                                   .toUtf8());
    auto* comando = Controle<QPlainTextEdit>(janela, "txtComando");
    auto* parar = Controle<QPushButton>(janela, "cmdParar");
    auto* nova = Controle<QPushButton>(janela, "cmdNovaConsulta");
    QApplication::setActiveWindow(m_principal.get());
    const struct {
        QString texto;
        bool esc;
    } casos[] = {{semFim, false}, {semFim, true}, {arquivo, false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString() + (caso.esc ? ", Esc" : ", click"));
        const int antes = dialogos.messages().size();
        Digita(janela, caso.texto);
        Clica(janela, "cmdExecuta");
        ASSERT_TRUE(Controle<QGroupBox>(janela, "FrameConfirmacao")->isVisible());
        bool viuParar = false;
        bool restoDesligado = false;
        QTimer operador;
        operador.setInterval(20);
        QObject::connect(&operador, &QTimer::timeout, [&] {
            if (!parar->isVisible())
                return;
            viuParar = true;
            restoDesligado = !comando->isEnabled() && !nova->isEnabled() && parar->isEnabled();
            if (caso.esc)
                QTest::keyClick(comando, Qt::Key_Escape);
            else
                QTest::mouseClick(parar, Qt::LeftButton);
        });
        operador.start();
        Senha(janela, QStringLiteral("mestra"));
        operador.stop();
        EXPECT_TRUE(viuParar);
        EXPECT_TRUE(restoDesligado);
        ASSERT_EQ(dialogos.messages().size(), antes + 1);
        EXPECT_EQ(dialogos.messages().last(),
                  QStringLiteral("O comando foi interrompido a pedido do usuário. Nada foi alterado."));
        EXPECT_EQ(dialogos.questions(), QStringList{});
        EXPECT_FALSE(parar->isVisible());
        EXPECT_TRUE(comando->isVisible());
        EXPECT_TRUE(comando->isEnabled());
        EXPECT_TRUE(nova->isEnabled());
        EXPECT_EQ(comando->toPlainText(), caso.texto);
        EXPECT_FALSE(gConexao.inTransaction());
        EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT count(*) FROM amostra")).toInt(), 3);
    }

    // The console goes on: a confirmed command that ends asks whether to keep what it did.
    dialogos.answer(true, QStringLiteral("Confirma as alterações feitas pelo comando ?"));
    Digita(janela, QStringLiteral("INSERT INTO amostra VALUES (4, 1, 'Cid')"));
    Clica(janela, "cmdExecuta");
    Senha(janela, QStringLiteral("mestra"));
    EXPECT_EQ(dialogos.messages().last(), QStringLiteral("Comando executado com sucesso!"));
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT count(*) FROM amostra")).toInt(), 4);
    EXPECT_EQ(dialogos.expectNoMore(), "");
}

} // namespace
