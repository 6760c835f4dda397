// The engine's failures an operator can mend reach him as a Portuguese sentence: what
// happened, that nothing was written, what to do; the engine's own text after it.
#include "support/TestDb.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

namespace {

// The operator's sentence and the engine's text after it, in parentheses.
void EsperaFrase(const QString& mensagem, const char* inicio, const char* motor) {
    EXPECT_TRUE(mensagem.startsWith(QString::fromUtf8(inicio))) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("nada foi gravado"))) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QLatin1String(motor), Qt::CaseInsensitive)) << mensagem.toStdString();
}

} // namespace

TEST(MensagensBanco, TheEngineTextsBecomeSentencesOnce) {
    const struct {
        const char* motor;
        const char* inicio;
    } casos[] = {
        {"attempt to write a readonly database", "O banco de dados não aceita gravação"},
        {"file is not a database", "O arquivo aberto não é um banco de dados do sistema"},
        {"database disk image is malformed", "O arquivo do banco de dados está danificado"},
        {"database or disk is full", "O disco do banco de dados está cheio"},
        {"could not extend file \"base/1/2\": No space left on device [53100]",
         "O disco do servidor do banco de dados está cheio"},
        {"server closed the connection unexpectedly\n\tThis probably means the server terminated "
         "abnormally", "O servidor do banco de dados encerrou a sessão desta estação"},
        {"FATAL:  terminating connection due to idle-in-transaction timeout",
         "O servidor do banco de dados encerrou a sessão desta estação"},
        {"no connection to the server", "O servidor do banco de dados encerrou a sessão"},
        {"ERROR:  duplicate key value violates unique constraint \"ux_dnvbancohoras\"\nDETAIL:  Key "
         "(codigoempresa, codigoempregado, data, sequencia)=(1, 1, 20240305, 000003) already exists. [23505]",
         "Outra estação gravou ao mesmo tempo um registro com a mesma chave"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motor);
        const db::DbError e(11, QString::fromUtf8(c.motor));
        EsperaFrase(e.description, c.inicio, c.motor);
        EXPECT_EQ(e.number, 11);
        EXPECT_EQ(QString::fromUtf8(e.what()), e.description);
        // Built again from a told message, it is told once.
        EXPECT_EQ(db::DbError(0, e.description).description, e.description);
    }
    // Any other text stays as it was.
    EXPECT_EQ(db::DbError(0, QStringLiteral("UNIQUE constraint failed: t.a")).description,
              QStringLiteral("UNIQUE constraint failed: t.a"));
}

// A database file the program's user may only read: the write is refused with the advice on
// permissions. Root reads and writes past the file's mode, so the test then checks files as
// another user (the file-system user id) while the connection opens and writes.
TEST(MensagensBanco, AReadOnlyDatabaseFile) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Tavrino.db"));
    {
        db::Connection c;
        c.openSqlite(caminho);
        c.exec(QStringLiteral("CREATE TABLE t (a int)"));
    }
    ASSERT_TRUE(QFile::setPermissions(pasta.path(), QFile::Permissions(0x7777)));
    ASSERT_TRUE(QFile::setPermissions(caminho, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const bool root = ::geteuid() == 0;
    if (root)
        ::setfsuid(65534);
    QString mensagem;
    try {
        db::Connection c;
        c.openSqlite(caminho);
        c.exec(QStringLiteral("INSERT INTO t (a) VALUES (1)"));
    } catch (const db::DbError& e) {
        mensagem = e.description;
    }
    if (root)
        ::setfsuid(0);
    EsperaFrase(mensagem, "O banco de dados não aceita gravação", "readonly database");
}

TEST(MensagensBanco, AFileThatIsNotADatabase) {
    QTemporaryDir pasta;
    QFile f(pasta.filePath(QStringLiteral("Tavrino.db")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    try {
        db::Connection c;
        c.openSqlite(f.fileName());
        c.exec(QStringLiteral("CREATE TABLE t (a int)"));
        ADD_FAILURE() << "a text file was used as a database";
    } catch (const db::DbError& e) {
        EsperaFrase(e.description, "O arquivo aberto não é um banco de dados do sistema", "file is not a database");
    }
}

// A session the server ended (as an administrator, or the idle limit, does): the next
// statement says so.
TEST(DbMensagensBanco, ASessionTheServerEnded) {
    if (!testdb::onPostgres())
        GTEST_SKIP() << "sessions are the PostgreSQL server's";
    db::Connection c;
    testdb::FreshDb banco(c);
    db::Connection outra;
    banco.openAnother(outra);
    const QVariant pid = outra.scalar(QStringLiteral("SELECT pg_backend_pid()"));
    ASSERT_TRUE(c.scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
    try {
        outra.exec(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "the ended session ran a statement";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.description.startsWith(
            QStringLiteral("O servidor do banco de dados encerrou a sessão desta estação")))
            << e.description.toStdString();
        EXPECT_TRUE(e.description.contains(QStringLiteral("nada foi gravado")));
    }
}
