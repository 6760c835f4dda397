#include "support/TestDb.h"
#include "platform/db/Recordset.h"
#include "platform/print/PrinterList.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/FrmLoginPonto.h"
#include "shell/FrmVerificaEstrutura.h"
#include "core/Globals.h"
#include "shell/Startup.h"
#include "shell/frmSplashPonto.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void escreveIni(const QString& pasta, const QByteArray& conteudo) {
    QFile f(QDir(pasta).filePath("Tavrino.INI"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// The start-up runs over the shared variables: each test starts from the program's start.
class DbStartup : public ::testing::Test {
protected:
    void SetUp() override {
        gConexao.close();
        ReiniciaEstado();
        print::PrinterList::install(&m_impressoras);
    }
    void TearDown() override {
        print::PrinterList::install(nullptr);
        ReiniciaEstado();
        gConexao.close();
    }
    // On the test server, a fresh schema of it for the start-up's own connection string;
    // nullptr for the embedded database of the folder.
    static std::unique_ptr<testdb::FreshDb> BancoDoTeste() {
        if (!testdb::onPostgres())
            return nullptr;
        auto pg = std::make_unique<testdb::FreshDb>(gConexao);
        gConexao.close();
        return pg;
    }
    // The settings lines that reach that database.
    static QByteArray IniDoBanco(const testdb::FreshDb* pg) {
        if (!pg)
            return {};
        const QString conninfo = QString::fromLocal8Bit(qgetenv("TAVRINO_TEST_PG"));
        const QString usuario =
            QRegularExpression("\\buser=(\\S+)").match(conninfo).captured(1);
        return ("LCONEXAO=" + conninfo + " options='-csearch_path=" + pg->schema() +
                "'\r\nIUSUARIO=" + usuario + "\r\n")
            .toUtf8();
    }
    QTemporaryDir m_pasta;
    print::FixedPrinterList m_impressoras{{{"HP_LaserJet", "HP LaserJet"},
                                           {"texto", "Generic / Text Only"}}};
};

} // namespace

TEST_F(DbStartup, FreshFolderGetsTheWholeDatabase) {
    ui::ScriptedDialogs dialogos;
    std::unique_ptr<testdb::FreshDb> pg = BancoDoTeste();
    if (pg)
        escreveIni(m_pasta.path(), IniDoBanco(pg.get()));

    ASSERT_TRUE(IniciaConexaoEBanco(m_pasta.path())) << dialogos.shown().join("\n").toStdString();
    EXPECT_EQ(dialogos.expectNoMore(), "");
    EXPECT_TRUE(dialogos.shown().isEmpty());
    if (!pg)
        EXPECT_TRUE(QFile::exists(QDir(m_pasta.path()).filePath("Tavrino.db")));

    // The base tables and the program's own (added by the structure check).
    for (const char* tabela : {"dnvLOG", "dnvApontamentos", "DNVUSUARIOS", "dnvEmpregados",
                               "dnvAuxiliarCartao", "dnvAuxiliarPISApontamentos"})
        EXPECT_TRUE(gConexao.tableExists(tabela)) << tabela;
    EXPECT_TRUE(gConexao.columnExists("dnvEmpresas", "TipoProcessoDominio"));

    // The dialect words are the engine's own: statements built with them run.
    db::Recordset contagem(gConexao);
    contagem.open("Select " + gSqlContagem + " from dnvEmpregados where " + gSqlSemRescisao +
                  " or 1 = 0)");
    EXPECT_EQ(contagem.integer("qtd"), 0);
    EXPECT_EQ(gConexao.scalar("Select " + gSqlSubstring + "(?, 2, 3)", {"abcdef"}).toString(),
              "bcd");

    EXPECT_TRUE(gRsLog.isOpen());
    EXPECT_EQ(gRsLog.recordCount(), 0);
    EXPECT_EQ(gImpressoraTexto, "texto");
    EXPECT_EQ(print::currentPrinterName(), "texto");
    EXPECT_EQ(gPastaTrabalho, m_pasta.path());
    EXPECT_FALSE(gSeparadorDecimal.isEmpty());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<FrmVerificaEstrutura*>(w)) << "wait window left open";

    // A second start on the same database creates nothing and passes the check.
    gRsLog.close();
    gConexao.close();
    ASSERT_TRUE(IniciaConexaoEBanco(m_pasta.path()));
    EXPECT_TRUE(dialogos.shown().isEmpty());
}

TEST_F(DbStartup, ConnectionThatCannotOpenStopsWithNumberAndDescription) {
    // ODBC mode ignores the connection string and opens the data source "Tavrino", which this
    // machine does not have.
    const QString banco = QDir(m_pasta.path()).filePath("outro.db");
    escreveIni(m_pasta.path(), ("TPACESSO=ODBC\r\nLCONEXAO=sqlite:" + banco +
                                "\r\nSENHASQL=segredo123\r\n")
                                   .toUtf8());
    ui::ScriptedDialogs dialogos;
    EXPECT_FALSE(IniciaConexaoEBanco(m_pasta.path()));
    ASSERT_EQ(dialogos.shown().size(), 1);
    EXPECT_TRUE(QRegularExpression("^Erro -?\\d+ - \\S").match(dialogos.shown()[0]).hasMatch())
        << dialogos.shown()[0].toStdString();
    EXPECT_FALSE(dialogos.shown()[0].contains("segredo123"));
    EXPECT_EQ(dialogos.titles()[0], "Tavrino");
    EXPECT_FALSE(QFile::exists(banco));
    EXPECT_FALSE(gRsLog.isOpen());
    EXPECT_EQ(gImpressoraTexto, "");
}

TEST_F(DbStartup, ASettingsFileWithALineTooLongStopsBeforeAnyConnection) {
    const QString banco = QDir(m_pasta.path()).filePath("outro.db");
    escreveIni(m_pasta.path(),
               "LCONEXAO=sqlite:" + banco.toUtf8() + "\r\n" + QByteArray(5000, 's') + "\r\n");
    ui::ScriptedDialogs dialogos;
    EXPECT_FALSE(IniciaConexaoEBanco(m_pasta.path()));
    EXPECT_EQ(dialogos.messages(),
              QStringList{"Arquivo de configuração Tavrino.INI: a linha 2 tem mais de 4096 "
                          "caracteres."});
    EXPECT_FALSE(gConexao.isOpen());
    EXPECT_FALSE(QFile::exists(banco));
    EXPECT_FALSE(QFile::exists(QDir(m_pasta.path()).filePath("Tavrino.db")));
}

// The first start of an installation: the hash that `tavrino --hash-password` prints, put in
// the settings, logs the maintenance user in at the login window once a user row exists.
TEST_F(DbStartup, HashedPasswordFromTheProgramLogsTheMaintenanceUserIn) {
    const QString programa = QCoreApplication::applicationDirPath() + "/../tavrino";
    ASSERT_TRUE(QFile::exists(programa)) << programa.toStdString();
    QProcess hash;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        ambiente.remove(v);  // no window system at all
    hash.setProcessEnvironment(ambiente);
    hash.start(programa, {"--hash-password"});
    ASSERT_TRUE(hash.waitForStarted());
    hash.write("se nha \n");  // only the line end is dropped
    hash.closeWriteChannel();
    ASSERT_TRUE(hash.waitForFinished(60000));
    EXPECT_EQ(hash.exitCode(), 0) << hash.readAllStandardError().toStdString();
    const QByteArray saida = hash.readAllStandardOutput();
    ASSERT_TRUE(saida.endsWith('\n'));
    EXPECT_EQ(saida.count('\n'), 1);
    const QByteArray valor = saida.chopped(1);
    EXPECT_FALSE(valor.contains("se nha"));

    std::unique_ptr<testdb::FreshDb> pg = BancoDoTeste();
    escreveIni(m_pasta.path(),
               IniDoBanco(pg.get()) + "MANUTUSR=suporte\r\nMANUTSNH=" + valor + "\r\n");
    ui::ScriptedDialogs dialogos;
    ASSERT_TRUE(IniciaConexaoEBanco(m_pasta.path())) << dialogos.shown().join("\n").toStdString();
    gConexao.exec("INSERT INTO DNVUSUARIOS (CodigoUsuario, Senha, Permissoes, UltimaEmpresa) "
                  "VALUES ('ana', 's1', '', 0)");

    const struct {
        const char* senha;
        bool entra;
    } casos[] = {{"se nha", false}, {"se nha ", true}};
    for (const auto& c : casos) {
        FrmLoginPonto login;
        ASSERT_TRUE(login.Carrega());  // a user row: the window opens
        login.findChild<QLineEdit*>("txtUsuario")->setText("suporte");
        login.findChild<QLineEdit*>("txtSenha")->setText(c.senha);
        login.findChild<QPushButton*>("cmdOK")->click();
        EXPECT_EQ(login.result() == QDialog::Accepted, c.entra) << c.senha;
        EXPECT_EQ(gLoginOk, c.entra) << c.senha;
    }
    EXPECT_EQ(gNumeroUsuario, 99);
    EXPECT_EQ(gUsuario, "suporte");
    EXPECT_EQ(dialogos.messages(), QStringList{"Senha Inválida, tente novamente!"});
}

TEST_F(DbStartup, AuditSelectionThatCannotOpenStopsWithNumberAndDescription) {
    ui::ScriptedDialogs dialogos;
    ASSERT_TRUE(IniciaConexaoEBanco(m_pasta.path()));
    // A database that has every other table but not the audit log: nothing recreates it.
    gRsLog.close();
    gConexao.exec("DROP TABLE dnvLOG");
    gConexao.close();

    EXPECT_FALSE(IniciaConexaoEBanco(m_pasta.path()));
    ASSERT_EQ(dialogos.shown().size(), 1);
    EXPECT_TRUE(QRegularExpression("^Erro -?\\d+ - \\S").match(dialogos.shown()[0]).hasMatch())
        << dialogos.shown()[0].toStdString();
    EXPECT_EQ(dialogos.titles()[0], "Tavrino");
    EXPECT_FALSE(gRsLog.isOpen());
    EXPECT_FALSE(gConexao.tableExists("dnvLOG"));
}

TEST_F(DbStartup, OtherEngineSettingSkipsTheCheckOnAnExistingDatabase) {
    ui::ScriptedDialogs dialogos;
    ASSERT_TRUE(IniciaConexaoEBanco(m_pasta.path()));
    // As a database before the last upgrade steps.
    gConexao.exec("Alter Table dnvEmpresas Drop Column TipoProcessoDominio");
    gConexao.exec("Alter Table dnvEmpresas Drop Column CodigoEmpresaDominio");
    gConexao.exec("Drop Table dnvBloqueioImportacao");
    gConexao.exec("Drop Index UX_dnvBancoHoras");
    gConexao.exec("Alter Table dnvLancamentosJustificativas Drop Column Destino");
    gConexao.exec("Alter Table dnvLancamentosJustificativas Drop Column Ordem");
    gConexao.exec("Alter Table dnvApontamentos Drop Column DSRCompensado");
    gRsLog.close();
    gConexao.close();

    // "sql" in lower case is not SQL Server: no check, the column stays missing. "odbc" in
    // lower case and a blank connection string leave the embedded database in use.
    escreveIni(m_pasta.path(), "BCODADOS=sql\r\nTPACESSO=odbc\r\nLCONEXAO=   \r\n");
    ASSERT_TRUE(IniciaConexaoEBanco(m_pasta.path()));
    EXPECT_FALSE(gConexao.columnExists("dnvEmpresas", "TipoProcessoDominio"));
    EXPECT_TRUE(gRsLog.isOpen());
    gRsLog.close();
    gConexao.close();

    // With "SQL" the check adds it again.
    escreveIni(m_pasta.path(), "BCODADOS=SQL\r\n");
    ASSERT_TRUE(IniciaConexaoEBanco(m_pasta.path())) << dialogos.expectNoMore();
    EXPECT_TRUE(gConexao.columnExists("dnvEmpresas", "TipoProcessoDominio"));
    EXPECT_EQ(dialogos.expectNoMore(), "");
}

TEST(StartupPrinter, OnlyTheExactNameIsTheTextPrinter) {
    const struct {
        QList<print::PrinterInfo> impressoras;
        const char* esperado;
    } casos[] = {
        {{}, ""},
        {{{"Generic / Text Only", ""}}, "Generic / Text Only"},
        {{{"HP", "HP LaserJet"}, {"Generic_Text", "Generic / Text Only"}}, "Generic_Text"},
        {{{"generic / text only", ""}}, ""},
        {{{"Generic / Text Only ", ""}}, ""},
        {{{"Generic / Text Only (2)", ""}, {"x", "Generic / Text Only on host"}}, ""},
        {{{"Generic", "Generic / Text"}}, ""},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(print::textPrinter(caso.impressoras), caso.esperado);

    // With none, the current printer stays the platform's default and the raw target empty.
    ReiniciaEstado();
    print::FixedPrinterList nenhuma(QList<print::PrinterInfo>{{"HP", "HP LaserJet"}});
    print::PrinterList::install(&nenhuma);
    EscolheImpressoraTexto();
    print::PrinterList::install(nullptr);
    EXPECT_EQ(gImpressoraTexto, "");
    EXPECT_EQ(print::currentPrinterName(), "");
}

namespace {

// Runs the splash modally; `acao` runs 100 ms later, inside its event loop. Returns how long
// the splash stayed open.
qint64 tempoDoSplash(const std::function<void(frmSplashPonto&)>& acao) {
    frmSplashPonto splash;
    QTimer::singleShot(100, &splash, [&] { acao(splash); });
    QElapsedTimer relogio;
    relogio.start();
    splash.exec();
    return relogio.elapsed();
}

void clica(QWidget* w, QPoint ponto) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(ponto), QPointF(w->mapToGlobal(ponto)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(Splash, ClosesAfterTwoSecondsOnACharacterOrABackgroundClick) {
    {
        frmSplashPonto splash;
        EXPECT_EQ(splash.findChild<QLabel*>("lblVersion")->text(), "Versão: 1.0.0");
        EXPECT_EQ(splash.findChild<QLabel*>("lblProductName")->text(), "Tavrino");
        EXPECT_EQ(splash.findChild<QLabel*>("lblPlatform")->text(), "Windows / SQL / Oracle");
        EXPECT_TRUE(splash.findChild<QLabel*>("imgLogo"));
        EXPECT_TRUE(splash.findChild<QLabel*>("lblCompanyProduct"));
    }

    EXPECT_GE(tempoDoSplash([](frmSplashPonto&) {}), 1800);

    // A key without a character does nothing; one with a character closes at once.
    bool abertoAposShift = false, abertoAposTecla = true;
    tempoDoSplash([&](frmSplashPonto& s) {
        QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QApplication::sendEvent(&s, &shift);
        abertoAposShift = s.isVisible();
        QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(&s, &a);
        abertoAposTecla = s.isVisible();
    });
    EXPECT_TRUE(abertoAposShift);
    EXPECT_FALSE(abertoAposTecla);

    // A click on a label does nothing; one on the background closes at once.
    bool abertoAposRotulo = false, abertoAposFundo = true;
    tempoDoSplash([&](frmSplashPonto& s) {
        auto* rotulo = s.findChild<QLabel*>("lblProductName");
        clica(rotulo, QPoint(5, 5));
        abertoAposRotulo = s.isVisible();
        auto* fundo = s.findChild<QWidget*>("Frame1");
        clica(fundo, QPoint(fundo->width() - 3, 3));
        abertoAposFundo = s.isVisible();
    });
    EXPECT_TRUE(abertoAposRotulo);
    EXPECT_FALSE(abertoAposFundo);
}
