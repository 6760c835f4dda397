// The engine's failures an operator can mend reach him as a Portuguese sentence: what
// happened, that nothing was written, what to do; the engine's own text after it.
#include "support/TestDb.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DriverError.h"
#include "support/DiscoCheio.h"
#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <random>
#include <sqlite3.h>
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
        // SQLite's "database or disk is full" is told by the free space where its databases are
        // (AFullTemporaryFolderIsNotTheDatabasesDisk, below).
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

// A server's refusal is told by its SQLSTATE, whatever its words: class 53 is the server's
// resources, and a session ended is told so; any other state leaves the text as it is. A
// driver that gives no text at all has lost its session.
TEST(MensagensBanco, AServerRefusalIsToldByItsSqlState) {
    const struct {
        const char* motor;
        const char* estado;
        const char* inicio;  // null: the text stays as it was
    } casos[] = {
        {"ERROR:  could not write to file \"base/pgsql_tmp/pgsql_tmp123.4\": No space left on device",
         "53100", "O disco do servidor do banco de dados está cheio"},
        {"ERROR:  could not extend file \"base/1/2\": wrote only 4096 of 8192 bytes", "53100",
         "O disco do servidor do banco de dados está cheio"},
        {"ERROR:  out of memory\nDETAIL:  Failed on request of size 8192.", "53200",
         "O servidor do banco de dados ficou sem memória"},
        {"FATAL:  sorry, too many clients already", "53300",
         "O servidor do banco de dados não aceita mais conexões"},
        {"ERROR:  temporary file size exceeds temp_file_limit (64kB)", "53400",
         "O servidor do banco de dados chegou a um limite de recursos"},
        {"FATAL:  terminating connection due to administrator command", "57P01",
         "O servidor do banco de dados encerrou a sessão desta estação"},
        {"FATAL:  the database system is shutting down", "57P02",
         "O servidor do banco de dados encerrou a sessão desta estação"},
        {"could not receive data from server: Connection reset by peer", "08006",
         "O servidor do banco de dados encerrou a sessão desta estação"},
        // Words of a full disk in a refusal of another class are not a full disk.
        {"ERROR:  relation \"no space left on device\" does not exist", "42P01", nullptr},
        {"ERROR:  duplicate key value violates unique constraint \"ux_dnvbancohoras\"", "23505", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        const QString motor = QString::fromUtf8(c.motor);
        // The state as the driver gives it (its code, and after its text), and as the data
        // layer writes it after the text.
        const QString estado = QString::fromLatin1(c.estado);
        const db::DbError dado = db::driverError(
            QSqlError(QStringLiteral("QPSQL: Unable to create query"), motor + QStringLiteral("(%1)").arg(estado),
                      QSqlError::StatementError, estado));
        const db::DbError escrito(0, motor + QStringLiteral(" [%1]").arg(estado));
        const QString direto = db::operatorMessage(motor, estado);
        EXPECT_EQ(dado.sqlState, estado);
        if (!c.inicio) {
            EXPECT_EQ(dado.description, motor + QStringLiteral("(%1)").arg(estado));
            EXPECT_EQ(escrito.description, motor + QStringLiteral(" [%1]").arg(estado));
            EXPECT_EQ(direto, motor);
            continue;
        }
        EsperaFrase(dado.description, c.inicio, c.motor);
        EsperaFrase(escrito.description, c.inicio, c.motor);
        EsperaFrase(direto, c.inicio, c.motor);
        EXPECT_EQ(db::DbError(0, dado.description).description, dado.description);
    }
    // Any state: its class alone decides, whatever words come with it.
    std::mt19937 sorteio(53100);
    const QString alfabeto = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    std::uniform_int_distribution<int> letra(0, int(alfabeto.size()) - 1);
    const QStringList classes = {"53", "08", "57", "23", "42", "40", "XX", "22", "25", "P0"};
    for (int i = 0; i < 400; ++i) {
        QString estado = classes[i % classes.size()];
        while (estado.size() < 5)
            estado += alfabeto[letra(sorteio)];
        const bool sessao = estado.startsWith(QLatin1String("08")) ||
                            QStringList{"57P01", "57P02", "57P05", "25P03"}.contains(estado);
        const QString m = db::operatorMessage(QStringLiteral("ERROR:  No space left on device"), estado);
        SCOPED_TRACE(estado.toStdString());
        EXPECT_EQ(m.startsWith(QStringLiteral("O servidor do banco de dados")), estado.startsWith(QLatin1String("53")) || sessao)
            << m.toStdString();
        EXPECT_EQ(m.startsWith(QStringLiteral("O servidor do banco de dados encerrou a sessão")), sessao);
    }
    // The driver's error with no text at all.
    const db::DbError vazio = db::driverError(QSqlError());
    EXPECT_TRUE(db::sessionEnded(vazio)) << vazio.description.toStdString();
    EXPECT_TRUE(vazio.description.contains(QStringLiteral("nada foi gravado")));
    EXPECT_FALSE(db::sessionEnded(db::driverError(
        QSqlError(QString(), QStringLiteral("UNIQUE constraint failed: t.a"), QSqlError::StatementError, QStringLiteral("2067")))));
}

// The server's limit of its temporary files met by a sort (a class 53 refusal the server
// really gives): told by its state on every path a statement takes.
TEST(DbMensagensBanco, TheServersTemporaryFilesMetTheirLimit) {
    if (!testdb::onPostgres())
        GTEST_SKIP() << "the server's resources";
    db::Connection c;
    testdb::FreshDb banco(c);
    if (!c.scalar(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user")).toBool())
        GTEST_SKIP() << "temp_file_limit is set by a superuser";
    c.exec(QStringLiteral("SET temp_file_limit = '64kB'"));
    c.exec(QStringLiteral("SET work_mem = '64kB'"));
    const QString ordena = QStringLiteral("SELECT md5(g::text) FROM generate_series(1, 200000) g ORDER BY 1 LIMIT 1");
    const auto mensagem = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState, QStringLiteral("53400"));
            return e.description;
        }
        return QStringLiteral("(sem falha)");
    };
    EsperaFrase(mensagem([&] { c.scalar(ordena); }), "O servidor do banco de dados chegou a um limite de recursos",
                "temp_file_limit");
    EsperaFrase(mensagem([&] { c.scalar(ordena + QStringLiteral(" OFFSET ?"), {0}); }),
                "O servidor do banco de dados chegou a um limite de recursos", "temp_file_limit");
}

namespace {

// The message of a statement that failed on `c`.
QString FalhaDe(db::Connection& c, const QString& sql) {
    try {
        c.exec(sql);
    } catch (const db::DbError& e) {
        return e.description;
    }
    return QStringLiteral("(sem falha)");
}

// SQLite's sort files and temporary tables in `pasta` for the lifetime of this guard.
class PastaTemporariaSqlite {
public:
    explicit PastaTemporariaSqlite(const QString& pasta) : m_antes(sqlite3_temp_directory) {
        sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(pasta).constData());
    }
    ~PastaTemporariaSqlite() {
        sqlite3_free(sqlite3_temp_directory);
        sqlite3_temp_directory = m_antes;
    }

private:
    char* m_antes;
};

} // namespace

// SQLite says "full" for its temporary folder as for the database's disk: with room on the
// database's disk, the operator is told the temporary folder is full and which it is; with
// the database's disk full, that disk.
TEST(MensagensBanco, AFullTemporaryFolderIsNotTheDatabasesDisk) {
    DiscoCheio disco("128k");
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo().toStdString();
    const QString temporaria = QStringLiteral(
        "A pasta temporária do banco de dados (\"%1\") está cheia, embora o disco do banco de dados tenha espaço");
    // Rows enough for a temporary table far larger than the small disk.
    const QString grande = QStringLiteral(
        "CREATE TEMP TABLE t AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
        "SELECT i, randomblob(600) AS b FROM n");
    {
        SCOPED_TRACE("the temporary folder full");
        QTemporaryDir pasta;
        db::Connection c;
        c.openSqlite(pasta.filePath(QStringLiteral("Tavrino.db")));
        PastaTemporariaSqlite tmp(disco.pasta());
        c.exec(QStringLiteral("PRAGMA temp_store = FILE"));
        c.exec(QStringLiteral("PRAGMA cache_size = 8"));
        const QString m = FalhaDe(c, grande);
        EXPECT_TRUE(m.startsWith(temporaria.arg(disco.pasta()))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("nada foi gravado"))) << m.toStdString();
        EXPECT_TRUE(m.contains(QLatin1String("database or disk is full"))) << m.toStdString();
    }
    {
        SCOPED_TRACE("the database's disk full");
        db::Connection c;
        c.openSqlite(disco.caminho(QStringLiteral("Tavrino.db")));
        c.exec(QStringLiteral("CREATE TABLE t (i integer, b blob)"));
        disco.enche();
        const QString m = FalhaDe(c, QStringLiteral("INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                                    "SELECT i + 1 FROM n WHERE i < 400) SELECT i, randomblob(600) FROM n"));
        EsperaFrase(m, "O disco do banco de dados está cheio", "database or disk is full");
        c.close();
        disco.esvazia();
    }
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
