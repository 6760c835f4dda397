/*
 * Drives the audit log against a freshly built program database and reads dnvLOG back as joined
 * text. The row's user, routine, option, action and key travel through globals that the tests set
 * before appending with GravaLog or RegistraLog, so values left behind are seen by whatever runs
 * next. The fixture supplies the database and a fixed clock, which makes the stored date and time
 * predictable. Further cases cover a failing append, an append that waits on another connection's
 * lock, and the table of codes per window, which needs no database.
 */
#include "core/Relogio.h"
#include "support/BancoDoPrograma.h"
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <optional>

namespace {

class DbAuditoria : public ::testing::Test {
protected:
    void SetUp() override {
        m_db = std::make_unique<testdb::BancoDoPrograma>();
    }
    void TearDown() override {
        // Closes the database while the fixed clock still stands; left to the destructor, the
        // clock would go first, because members are destroyed in reverse order of declaration.
        m_db.reset();
    }
    // Every audit row as "Usuario|Data|Hora|Chave|Rotina|Opcao|Acao", trailing blanks cut.
    QStringList linhas() {
        db::Recordset rs;
        // Sorted by key and not by time of writing, so expected lists must follow the order of the
        // keys.
        rs.open(gConexao, "Select * from dnvLOG Order by Chave");
        QStringList r;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList campos;
            for (const char* c : {"Usuario", "Data", "Hora", "Chave", "Rotina", "Opcao", "Acao"})
                campos << rs.text(c).trimmed();
            r << campos.join('|');
        }
        return r;
    }
    std::unique_ptr<testdb::BancoDoPrograma> m_db;
    testdb::RelogioFixo m_relogio;
};

} // namespace

TEST_F(DbAuditoria, GravaUmaLinhaDosCamposDeAuditoria) {
    gUsuario = "ana";
    gRotina = "00";
    gOpcao = "000";
    gAcao = "00";
    gChave = "ENTROU";
    GravaLog();
    EXPECT_EQ(linhas(), QStringList{"ana|20090102|080503|ENTROU|00|000|00"});
    // The fields keep their values after the append.
    EXPECT_EQ(gChave, "ENTROU");
    EXPECT_EQ(gAcao, "00");
}

TEST_F(DbAuditoria, ChaveLongaGuardaOs30Primeiros) {
    gUsuario = "jose";
    ASSERT_TRUE(AtribuiCodigosAuditoria("FrmRelogiosPonto"));
    // RegistraLog takes just action and key; routine and option are the ones last put in force, so
    // this row carries 08 and 619 and the two written after the next assignment carry 08 and 605.
    RegistraLog(AcaoExclusao, ChaveLog({7}));
    ASSERT_TRUE(AtribuiCodigosAuditoria("FrmImportarArquivoRelogio", "1"));
    // The parts are joined by hyphens and dates become yyyyMMdd. The result has 26 characters, so
    // it is stored whole.
    const QString chave = ChaveLog({12, QDate(2009, 3, 1), QDate(2009, 3, 31), "TODOS"});
    EXPECT_EQ(chave, "12-20090301-20090331-TODOS");
    RegistraLog(AcaoImportacao, chave);
    // 31 characters: the X is the one that must be missing from the stored row.
    RegistraLog(AcaoImportacao, "123456789012345678901234567890X");
    // As text, 12- comes before 123 and both before 7, so the row written first is read last.
    EXPECT_EQ(linhas(), (QStringList{
                            "jose|20090102|080503|12-20090301-20090331-TODOS|08|605|08",
                            "jose|20090102|080503|123456789012345678901234567890|08|605|08",
                            "jose|20090102|080503|7|08|619|03",
                        }));
    EXPECT_EQ(gChave.size(), 31);  // only the stored copy is cut
}

TEST_F(DbAuditoria, FalhaDoBancoEIgnorada) {
    gUsuario = "ana";
    gChave = "PERDIDO";
    gRotina = "01";
    gOpcao = "031";
    gAcao = "03";
    // Without its table the append itself fails, while the connection stays usable for creating
    // the table again below.
    gConexao.exec("DROP TABLE dnvLOG");
    QStringList mostrados;
    DefineAvisoAuditoria([&](const QString& m) { mostrados << m; });
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(GravaLog());
    // An empty function removes the notice. The one set above refers to a local list, so it has to
    // go before an ASSERT can leave the test early.
    DefineAvisoAuditoria({});
    // And the operator is told.
    ASSERT_EQ(mostrados.size(), 1);
    EXPECT_TRUE(mostrados[0].startsWith("O registro de auditoria desta operação não foi gravado:"))
        << mostrados[0].toStdString();
    // Not lost without a trace: one line on standard error.
    const std::string aviso = testing::internal::GetCapturedStderr();
    // rfind from position 0 tests for a prefix: the database's own message follows the colon and
    // differs by engine.
    EXPECT_EQ(aviso.rfind("Tavrino: registro de auditoria não gravado (Rotina 01, Opcao 031, "
                          "Acao 03, Chave PERDIDO): ", 0),
              0u)
        << aviso;
    EXPECT_EQ(std::count(aviso.begin(), aviso.end(), '\n'), 1) << aviso;
    // These empty values are what the DEPOIS row shows as its three blank last fields.
    gRotina.clear();
    gOpcao.clear();
    gAcao.clear();
    // The refused row does not linger: once the table is back, the next append writes only
    // its own row.
    for (const ComandoSQL& c : ComandosBancoNovo(dialetoDe(gConexao.engine())))
        if (c.sql.contains("dnvLOG ", Qt::CaseInsensitive) && c.sql.startsWith("CREATE TABLE"))
            gConexao.exec(c.sql, c.valores);
    gChave = "DEPOIS";
    EXPECT_NO_THROW(GravaLog());
    EXPECT_EQ(linhas(), QStringList{"ana|20090102|080503|DEPOIS|||"});

    gRsLog.close();
    EXPECT_NO_THROW(GravaLog());  // no audit selection at all
}

// The lookup goes by window name and mode. Names are matched by case, so FrmCargos has codes and
// frmcargos has none, and FrmCartaoPonto gives 632 for mode G but nothing for F or for an empty
// mode.
TEST(Auditoria, CodigosPorJanelaEModo) {
    struct Caso {
        const char* janela;
        const char* modo;
        std::optional<CodigosAuditoria> codigos;
    };
    const Caso casos[] = {
        {"FrmLoginPonto", "", CodigosAuditoria{"00", "000"}},
        {"FrmCargos", "", CodigosAuditoria{"01", "002"}},
        {"FrmUsuariosApontamento", "", CodigosAuditoria{"01", "072"}},
        {"FrmRelogiosPonto", "", CodigosAuditoria{"08", "619"}},
        {"FrmRelAbsenteismo", "", CodigosAuditoria{"08", "629"}},
        {"FrmComandosSQL", "", CodigosAuditoria{"11", "764"}},
        {"FrmImportarArquivoRelogio", "2", CodigosAuditoria{"08", "607"}},
        {"FrmImportarArquivoRelogio", "5", CodigosAuditoria{"08", "632"}},
        {"FrmJustificarColetiva", "3", CodigosAuditoria{"08", "629"}},
        {"FrmCartaoPonto", "G", CodigosAuditoria{"08", "632"}},
        {"FrmCartaoPonto", "0", CodigosAuditoria{"08", "622"}},
        {"FrmCartaoPonto", "E", CodigosAuditoria{"08", "627"}},
        {"FrmCartaoPonto", "F", std::nullopt},
        {"FrmCartaoPonto", "", std::nullopt},
        {"frmRelatorio", "", std::nullopt},
        {"FrmSelEmpresa", "", std::nullopt},
        {"frmcargos", "", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CodigosDaJanela(c.janela, c.modo), c.codigos) << c.janela << " " << c.modo;

    // Known codes go in first, so that the refused window can be seen to leave both untouched.
    gRotina = "01";
    gOpcao = "031";
    EXPECT_FALSE(AtribuiCodigosAuditoria("MDIPrincipalPonto"));
    EXPECT_EQ(gRotina + gOpcao, "01031");  // a window without codes leaves them in force
    EXPECT_TRUE(AtribuiCodigosAuditoria("FrmImpressora"));
    EXPECT_EQ(gRotina + gOpcao, "11754");
    gRotina.clear();
    gOpcao.clear();
}

// Another workstation's run holds the embedded database's write lock: the audit append waits
// for it with a caption, goes through once the run commits, and when the run outlasts the
// wait the operator is told instead of the row vanishing.
TEST_F(DbAuditoria, AnAppendWaitsForAnotherWorkstationsRun) {
    if (gConexao.engine() != db::Engine::SQLite)
        GTEST_SKIP() << "the whole-database write lock is SQLite's";
    db::Connection outra;
    // A second connection to the same database plays the other workstation.
    m_db->banco().openAnother(outra);
    gUsuario = "ana";
    gRotina = "08";
    gOpcao = "605";
    QStringList legendas, mostrados;
    std::optional<db::Transaction> corrida;
    corrida.emplace(outra);
    // Writes the keys back over themselves: no data changes, but the statement takes the write
    // lock and the open transaction holds it.
    outra.exec("UPDATE dnvLOG SET Chave = Chave");
    db::Connection::setLockWaitNotice([&](const QString& t) {
        legendas << t;
        // The other run ends from inside the wait notice, on the fifth caption, so the test needs
        // no second thread and no timing. Emptying corrida marks the run as over.
        if (legendas.size() == 5 && corrida) {
            corrida->commit();
            corrida.reset();
        }
    });
    DefineAvisoAuditoria([&](const QString& m) { mostrados << m; });
    RegistraLog(AcaoImportacao, "ESPERA");
    EXPECT_EQ(linhas(), QStringList{"ana|20090102|080503|ESPERA|08|605|08"});
    // Five captions prove that the append really waited and did not find the lock free.
    EXPECT_GE(legendas.size(), 5);
    EXPECT_TRUE(mostrados.isEmpty());

    db::Connection::setLockWait(1);
    // The caption notice is still installed, but the list already holds five or more entries, so
    // its test for exactly five cannot match again and this run keeps the lock beyond the
    // shortened wait.
    corrida.emplace(outra);
    outra.exec("UPDATE dnvLOG SET Chave = Chave");
    testing::internal::CaptureStderr();
    RegistraLog(AcaoImportacao, "PERDIDA");
    // Ends the capture and drops the text; the wording on standard error is checked in the test of
    // the missing table.
    testing::internal::GetCapturedStderr();
    corrida.reset();
    // The wait and both notices are process-wide, and the notices refer to local variables, so
    // they are put back before the checks that may end the test.
    db::Connection::setLockWait(300);
    db::Connection::setLockWaitNotice({});
    DefineAvisoAuditoria({});
    ASSERT_EQ(mostrados.size(), 1);
    EXPECT_TRUE(mostrados[0].contains("bloqueado por outra estação")) << mostrados[0].toStdString();
    EXPECT_EQ(linhas(), QStringList{"ana|20090102|080503|ESPERA|08|605|08"});
    gRotina.clear();
    gOpcao.clear();
}
