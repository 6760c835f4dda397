// The password writes of the login, as the database server logs its statements: a clear
// password never reaches the log, neither the one replaced by its hash nor a new one.
#include "support/BancoDoPrograma.h"
#include "core/Globals.h"
#include "platform/security/Senha.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/FrmLoginPonto.h"
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDriver>
#include <QUuid>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// What the database kept of the statements run on `c` since this object was made: on SQLite
// each statement with its bound values written in (the engine's trace), on PostgreSQL the
// server's log with statement logging switched on for the connection.
class LogDeComandos {
public:
    explicit LogDeComandos(db::Connection& c) : m_c(c) {
        if (c.engine() == db::Engine::SQLite) {
            m_sqlite = *static_cast<sqlite3* const*>(c.database().driver()->handle().constData());
            sqlite3_trace_v2(m_sqlite, SQLITE_TRACE_STMT, &LogDeComandos::traco, this);
            return;
        }
        m_arquivo = QString::fromLocal8Bit(qgetenv("TAVRINO_TEST_PG_LOG"));
        m_inicio = QFile(m_arquivo).size();
        c.exec("SET log_statement = 'all'");
    }
    ~LogDeComandos() {
        if (m_sqlite)
            sqlite3_trace_v2(m_sqlite, 0, nullptr, nullptr);
        else if (m_c.isOpen())
            m_c.exec("RESET log_statement");
    }
    bool disponivel() const { return m_sqlite || !m_arquivo.isEmpty(); }
    QString texto() const {
        if (m_sqlite)
            return m_texto;
        QFile f(m_arquivo);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(m_inicio))
            return {};
        return QString::fromUtf8(f.readAll());
    }

private:
    static int traco(unsigned, void* eu, void* comando, void*) {
        if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(comando))) {
            static_cast<LogDeComandos*>(eu)->m_texto += QString::fromUtf8(sql) + u'\n';
            sqlite3_free(sql);
        }
        return 0;
    }
    db::Connection& m_c;
    sqlite3* m_sqlite = nullptr;
    QString m_texto;
    QString m_arquivo;
    qint64 m_inicio = 0;
};

} // namespace

TEST(DbSenhaNoLog, GravacaoDaSenhaNaoLevaASenhaEmClaro) {
    struct Caso {
        const char* nome;
        bool troca;  // a new password typed with its confirmation
    };
    for (const Caso& caso : {Caso{"senha em claro trocada pelo hash", false},
                             Caso{"troca de uma senha em claro", true}}) {
        SCOPED_TRACE(caso.nome);
        testdb::BancoDoPrograma banco;
        // Texts that occur nowhere else in the log.
        const QString antiga = "v" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const QString nova = "n" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        gConexao.exec("INSERT INTO DNVUSUARIOS (CodigoUsuario, Senha, Permissoes, Empresas, "
                      "Estruturas, PastaPadrao, UltimaEmpresa) VALUES (?, ?, '', '', '', ' ', 0)",
                      {"ana", antiga});
        LogDeComandos log(gConexao);
        if (!log.disponivel())
            GTEST_SKIP() << "TAVRINO_TEST_PG_LOG names no server log";

        ui::ScriptedDialogs dialogos;
        FrmLoginPonto w;
        ASSERT_TRUE(w.Carrega());
        w.findChild<QLineEdit*>("txtUsuario")->setText("ana");
        w.findChild<QLineEdit*>("txtSenha")->setText(antiga);
        if (caso.troca) {
            w.findChild<QLineEdit*>("txtNovaSenha")->setText(nova);
            w.findChild<QLineEdit*>("txtConfirmaNovaSenha")->setText(nova);
        }
        w.findChild<QPushButton*>("cmdOK")->click();
        ASSERT_TRUE(gLoginOk) << dialogos.shown().join("\n").toStdString();

        const QString guardada =
            gConexao.scalar("SELECT Senha FROM DNVUSUARIOS").toString().trimmed();
        ASSERT_TRUE(security::verify(guardada, caso.troca ? nova : antiga));
        const QString texto = log.texto();
        EXPECT_TRUE(texto.contains(guardada)) << "the write is not in the log";
        EXPECT_FALSE(texto.contains(antiga)) << texto.toStdString();
        EXPECT_FALSE(texto.contains(nova)) << texto.toStdString();
    }
}
