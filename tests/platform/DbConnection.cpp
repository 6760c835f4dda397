/*
 * Checks the connection layer against real databases: opening and failing to open, bound
 * statements, nested transaction guards, and what happens when two connections want the same lock.
 * Tests that need a schema declare the connection first and hand it to testdb::FreshDb, which
 * leaves it open; the others open SQLite files in a temporary folder. Branches on engine() cover
 * what SQLite and PostgreSQL do differently. The lock waits, the idle limit and the wait notice
 * are static settings of db::Connection that outlive a test's connections, so tests that change
 * them set values again before they end.
 */
#include "support/TestDb.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

// What the test's PostgreSQL conninfo holds ("key=value ..." without quoting).
QHash<QString, QString> pgParts() {
    // The result is empty when the variable is unset. For a repeated key the last value wins.
    QHash<QString, QString> parts;
    const QString s = QString::fromLocal8Bit(qgetenv("TAVRINO_TEST_PG"));
    // Only the first '=' splits an item, so "options=a=b" gives the key "options" and the value
    // "a=b". A value holding a space would be cut in two.
    for (const QString& item : s.split(u' ', Qt::SkipEmptyParts))
        parts.insert(item.section(u'=', 0, 0), item.section(u'=', 1));
    return parts;
}

} // namespace

// Two connections to one file live in the inner block, so that leaving it shows whether the
// registered Qt connection goes away with its owner.
TEST(DbConnection, SqliteFileIsCreatedInWalModeAndItsNameGoesWithTheConnection) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Novo.db");
    ASSERT_FALSE(QFileInfo::exists(path));
    QString name;
    {
        db::Connection c;
        c.openSqlite(path);
        EXPECT_TRUE(c.isOpen());
        EXPECT_EQ(c.engine(), db::Engine::SQLite);
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(c.scalar("PRAGMA journal_mode").toString(), "wal");
        // Copied while the connection is alive, because the check after the block needs the name
        // once the object is gone.
        name = c.connectionName();
        EXPECT_TRUE(QSqlDatabase::contains(name));

        // Qt keeps connections in a registry by name. Sharing a name between two objects would let
        // one replace the other's entry, so even the same file must get a new name.
        db::Connection other;
        other.openConnectionString("sqlite:" + path);
        EXPECT_NE(other.connectionName(), name);
    }
    EXPECT_FALSE(QSqlDatabase::contains(name));
}

// The embedded database holds every user's hash and the whole payroll: made here, it and its
// -wal and -shm are the owner's alone whatever the umask; one that exists keeps its mode.
TEST(DbConnection, ASqliteDatabaseMadeHereIsTheOwnersAlone) {
    // With this mask a file created with the usual 0666 would come out as 0644, so the 0600
    // expected below cannot come from the umask. The mask belongs to the whole process, hence the
    // saved value.
    const mode_t antes = ::umask(022);
    const auto modo = [](const QString& p) {
        struct stat st {};
        // The mask 0777 drops the file type bits. A failed stat gives mode_t(-1), which equals
        // none of the expected modes.
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? (st.st_mode & 0777) : mode_t(-1);
    };
    QTemporaryDir dir;
    // Both ways of opening have to create the file privately. Each pass uses its own file name, so
    // the second also starts from a file that does not exist.
    for (const bool porCadeia : {false, true}) {
        const QString path = dir.filePath(porCadeia ? "Cadeia.db" : "Tavrino.db");
        db::Connection c;
        if (porCadeia)
            c.openConnectionString(QStringLiteral("sqlite:") + path, {}, {});
        else
            c.openSqlite(path);
        // The writes make SQLite create the -wal and -shm files. They are examined while the
        // connection is still open, because closing the last connection normally removes them.
        c.exec("CREATE TABLE t (a int)");
        c.exec("INSERT INTO t VALUES (1)");
        for (const char* sufixo : {"", "-wal", "-shm"}) {
            ASSERT_TRUE(QFileInfo::exists(path + sufixo)) << sufixo;
            EXPECT_EQ(modo(path + sufixo), mode_t(0600)) << porCadeia << sufixo;
        }
    }
    // An empty file is a valid, empty database to SQLite, so this one opens normally although it
    // was not made by the connection.
    const QString existente = dir.filePath("Existente.db");
    {
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The mode is set explicitly to 0640, which differs both from the 0644 the umask would give
    // and from the 0600 of a new database, so any change of mode would show.
    ASSERT_EQ(::chmod(QFile::encodeName(existente).constData(), 0640), 0);
    {
        db::Connection c;
        c.openSqlite(existente);
        c.exec("CREATE TABLE t (a int)");
        EXPECT_EQ(modo(existente), mode_t(0640));
    }
    ::umask(antes);
}

// Each case gets a new connection and must throw a DbError that has a description but not the
// password, and must leave nothing open or registered.
TEST(DbConnection, OpenFailuresThrowTheErrorWithoutTheSecret) {
    QTemporaryDir dir;
    struct Case {
        const char* what;
        std::function<void(db::Connection&)> open;
        // True where the error must also carry a non-zero number; for the other cases the number
        // is not checked.
        bool numbered;
    };
    const Case cases[] = {
        {"SQLite file in a missing folder",
         [&](db::Connection& c) { c.openSqlite(dir.filePath("nao/existe/Tavrino.db")); }, true},
        {"SQLite file that is not a database",
         [&](db::Connection& c) {
             // The file needs content that is not a database header: an empty one would open as a
             // new database. It is closed before the open so that the bytes are on disk.
             QFile f(dir.filePath("texto.db"));
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(4096, 'x'));
             f.close();
             c.openSqlite(f.fileName());
         },
         true},
        {"SQLite without a file", [](db::Connection& c) { c.openConnectionString("sqlite:  "); },
         false},
        {"connection string of another data layer",
         [](db::Connection& c) {
             // Here the password is inside the string itself, so an error message that quoted the
             // rejected string would reveal it.
             c.openConnectionString("Provider=SQLOLEDB.1;User ID=sa;Pwd=segredo;Data Source=x");
         },
         false},
        {"PostgreSQL server that is not there",
         [&](db::Connection& c) {
             // libpq takes a host that starts with a slash as the folder of a Unix socket. The
             // folder does not exist, so the attempt fails locally without depending on a network.
             c.openConnectionString("host=" + dir.filePath("sem-servidor") + " port=1 dbname=x",
                                    "sa", "segredo");
         },
         false},
        {"ODBC data source that is not set up",
         [](db::Connection& c) { c.openOdbc("TavrinoInexistente", "sa", "segredo"); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        db::Connection c;
        try {
            k.open(c);
            // ADD_FAILURE records the failure and goes on, so the state checks below the catch
            // still run for this case.
            ADD_FAILURE() << "opened";
        } catch (const db::DbError& e) {
            EXPECT_FALSE(e.description.trimmed().isEmpty());
            EXPECT_FALSE(e.description.contains("segredo"));
            if (k.numbered)
                EXPECT_NE(e.number, 0);
        }
        EXPECT_FALSE(c.isOpen());
        EXPECT_FALSE(QSqlDatabase::contains(c.connectionName()));
    }
}

// Covers the row counts exec returns, the difference between a NULL and a missing row, and
// catalogue lookups under other spellings of the same name.
TEST(DbConnection, StatementsBindValuesAndCatalogueIgnoresLetterCase) {
    db::Connection c;
    testdb::FreshDb fresh(c);
    c.exec("CREATE TABLE cnxTabela (Codigo int, Nome varchar(30))");
    // The apostrophe would end a quoted literal if the value were pasted into the SQL; as a bound
    // value it is stored unchanged.
    EXPECT_EQ(c.exec("INSERT INTO cnxTabela (Codigo, Nome) VALUES (?, ?)", {1, "d'Ávila"}), 1);
    // An empty QVariant is bound as NULL.
    EXPECT_EQ(c.exec("INSERT INTO cnxTabela (Codigo, Nome) VALUES (?, ?)", {2, QVariant()}), 1);
    EXPECT_EQ(c.scalar("SELECT Nome FROM cnxTabela WHERE Codigo = ?", {1}).toString(), "d'Ávila");
    EXPECT_TRUE(c.scalar("SELECT Nome FROM cnxTabela WHERE Codigo = ?", {2}).isNull());
    // An invalid QVariant also answers true to isNull(), so isValid() is what tells "no such row"
    // from the stored NULL of the previous line.
    EXPECT_FALSE(c.scalar("SELECT Nome FROM cnxTabela WHERE Codigo = ?", {3}).isValid());
    EXPECT_EQ(c.exec("UPDATE cnxTabela SET Nome = ? WHERE Codigo > ?", {"x", 0}), 2);

    EXPECT_TRUE(c.tableExists("CNXTABELA"));
    EXPECT_FALSE(c.tableExists("cnxOutra"));
    EXPECT_TRUE(c.columnExists("cnxtabela", "NOME"));
    EXPECT_FALSE(c.columnExists("cnxTabela", "Idade"));
    // Asking for a column of a table that does not exist answers false instead of throwing.
    EXPECT_FALSE(c.columnExists("cnxOutra", "Nome"));

    try {
        c.exec("INSERT INTO cnxOutra (Codigo) VALUES (?)", {1});
        ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.description.isEmpty());
    }
}

// Each case inserts one row under a different nesting of guards. A row survives only if every
// guard around it was committed, and no case may leave a transaction open.
TEST(DbConnection, TransactionGuardRollsBackUnlessCommitted) {
    db::Connection c;
    testdb::FreshDb fresh(c);
    c.exec("CREATE TABLE cnxTx (Codigo int)");
    struct Case {
        const char* what;
        std::function<void()> run;
        bool kept;
    };
    auto insert = [&] { c.exec("INSERT INTO cnxTx (Codigo) VALUES (?)", {1}); };
    const Case cases[] = {
        {"committed", [&] { db::Transaction t(c); insert(); t.commit(); }, true},
        {"left without commit", [&] { db::Transaction t(c); insert(); }, false},
        {"thrown out of",
         [&] {
             // The exception is caught inside the case, but the guard is destroyed during
             // unwinding, before the handler is entered, so the rollback has happened by the time
             // run() returns.
             try {
                 db::Transaction t(c);
                 insert();
                 throw db::DbError(1, "falhou");
             } catch (const db::DbError&) {
             }
         },
         false},
        {"inner committed, outer not",
         [&] {
             // Committing the inner level does not make its work final. The outer guard leaves the
             // scope uncommitted and takes the row with it.
             db::Transaction outer(c);
             db::Transaction inner(c);
             insert();
             inner.commit();
         },
         false},
        {"inner given up: its work only is undone",
         [&] {
             // The inner guard ends in its own block, so its rollback happens while the outer one
             // is open; the outer commit then has nothing left to keep.
             db::Transaction outer(c);
             { db::Transaction inner(c); insert(); }
             EXPECT_TRUE(c.inTransaction());
             outer.commit();
         },
         false},
        {"both committed",
         [&] {
             db::Transaction outer(c);
             { db::Transaction inner(c); insert(); inner.commit(); }
             EXPECT_TRUE(c.inTransaction());
             outer.commit();
         },
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Committed cases leave their row behind, so the table is emptied to let each count start
        // from zero.
        c.exec("DELETE FROM cnxTx");
        k.run();
        EXPECT_FALSE(c.inTransaction());
        EXPECT_EQ(c.scalar("SELECT count(*) FROM cnxTx").toInt(), k.kept ? 1 : 0);
    }
}

// An action that goes on after one of its parts failed: the part's work is undone, the rest
// stays when the action commits, and nothing stays when it gives up.
TEST(DbConnection, InnerGuardThatFailsUndoesOnlyItsPart) {
    db::Connection c;
    testdb::FreshDb fresh(c);
    // The primary key is what makes the second insert of 1 fail in the refused-statement case.
    c.exec("CREATE TABLE cnxParte (Codigo int PRIMARY KEY)");
    auto insert = [&](int codigo) { c.exec("INSERT INTO cnxParte (Codigo) VALUES (?)", {codigo}); };
    struct Case {
        const char* what;
        std::function<void()> part;  // writes 2 (and 4) and fails
    };
    const Case parts[] = {
        {"the action gives up",
         [&] {
             db::Transaction t(c);
             insert(2);
             throw db::DbError(0, "desistiu");
         }},
        // On PostgreSQL a refused statement fails the whole transaction unless undone to
        // its savepoint.
        {"the database refuses a statement",
         [&] {
             db::Transaction t(c);
             insert(2);
             insert(1);
         }},
        {"a level inside the part had committed",
         [&] {
             // The inner commit only hands 4 over to this level, so the throw that follows undoes
             // both 2 and 4.
             db::Transaction t(c);
             insert(2);
             {
                 db::Transaction inner(c);
                 insert(4);
                 inner.commit();
             }
             throw db::DbError(0, "desistiu");
         }},
    };
    // Every failing part runs under an outer guard that commits and under one that does not. With
    // a commit, 1 and 3 remain and the part's 2 and 4 are gone; without it the table is empty.
    for (const Case& k : parts) {
        for (const bool commits : {true, false}) {
            SCOPED_TRACE(std::string(k.what) + (commits ? ", outer commits" : ", outer gives up"));
            c.exec("DELETE FROM cnxParte");
            {
                db::Transaction outer(c);
                insert(1);
                EXPECT_THROW(k.part(), db::DbError);
                // Only the outer level may remain after the part has failed; the insert of 3 that
                // follows shows that the transaction still accepts statements.
                EXPECT_EQ(c.transactionDepth(), 1);
                insert(3);
                if (commits)
                    outer.commit();
            }
            EXPECT_FALSE(c.inTransaction());
            QList<int> kept;
            // Smallest, largest and count together fix the content: two distinct keys with minimum
            // 1 and maximum 3 can only be 1 and 3. On an empty table min and max return NULL,
            // which is left out of the list.
            for (const QVariant& v : {c.scalar("SELECT min(Codigo) FROM cnxParte"),
                                      c.scalar("SELECT max(Codigo) FROM cnxParte")})
                if (!v.isNull())
                    kept << v.toInt();
            EXPECT_EQ(c.scalar("SELECT count(*) FROM cnxParte").toInt(), commits ? 2 : 0);
            EXPECT_EQ(kept, commits ? QList<int>({1, 3}) : QList<int>());
        }
    }
}

TEST(DbConnection, PostgresByUriAndByServerName) {
    if (!testdb::onPostgres())
        GTEST_SKIP() << "PostgreSQL only";
    const auto parts = pgParts();
    QString uri = "postgresql:///" + parts.value("dbname") + "?host=" + parts.value("host");
    if (parts.contains("port"))
        uri += "&port=" + parts.value("port");
    db::Connection c;
    c.openConnectionString(uri, parts.value("user"));
    EXPECT_EQ(c.engine(), db::Engine::PostgreSQL);
    EXPECT_EQ(c.scalar("SELECT current_user").toString(), parts.value("user"));
    EXPECT_EQ(c.scalar("SELECT current_database()").toString(), parts.value("dbname"));

    // The server named as the settings name it: "host" or "host:port".
    db::Connection direct;
    QString server = parts.value("host");
    if (parts.contains("port"))
        server += ":" + parts.value("port");
    direct.openPostgres(server, parts.value("dbname"), parts.value("user"), QString());
    EXPECT_EQ(direct.scalar("SELECT current_database()").toString(), parts.value("dbname"));
}

// A connection and a selection with static lifetime (as the program's global ones) are
// still open when the program ends: the exit must not crash.
TEST(DbConnection, StaticConnectionLeftOpenAtExit) {
    // Local statics are destroyed in reverse order of construction: the recordset first, then the
    // connection it uses, then the folder with the file. Reordering these declarations would
    // change what the exit exercises.
    static QTemporaryDir dir;
    static db::Connection c;
    static db::Recordset rs(c);
    c.openSqlite(dir.filePath("Fim.db"));
    c.exec("CREATE TABLE cnxFim (Codigo int, Nome varchar(10))");
    c.exec("INSERT INTO cnxFim (Codigo, Nome) VALUES (1, 'a')");
    // The table declares no primary key, so its key column is registered before the recordset
    // opens and updates a row.
    db::Schema::setLogicalKey("cnxFim", {"Codigo"});
    rs.open("SELECT * FROM cnxFim");
    rs.setValue("Nome", "b");
    rs.update();
    EXPECT_EQ(c.scalar("SELECT Nome FROM cnxFim").toString(), "b");
}

// A run that must not queue behind another workstation: on SQLite the write lock is refused
// at once while another connection holds it, and taken once that one commits; the other
// engines begin at once (their row locks refuse for themselves).
TEST(DbConnection, BeginWithoutWaitingRefusesAHeldWriteLockAtOnce) {
    db::Connection c, other;
    testdb::FreshDb fresh(c);
    fresh.openAnother(other);
    c.exec("CREATE TABLE cnxEspera (Codigo int)");
    {
        // The insert makes this transaction hold SQLite's write lock until held.commit() below.
        db::Transaction held(other);
        other.exec("INSERT INTO cnxEspera (Codigo) VALUES (1)");
        // The busy wait shows a caption after each of its sleeps: none means no wait at all.
        int esperas = 0;
        db::Connection::setLockWaitNotice([&](const QString&) { ++esperas; });
        if (c.engine() == db::Engine::SQLite) {
            try {
                // The exception comes out of the constructor, so no guard exists to clean up; the
                // inTransaction() check below confirms that the refused begin left nothing open.
                db::Transaction(c, db::Transaction::Lock::NoWait);
                ADD_FAILURE() << "the write lock was taken while held";
            } catch (const db::DbError& e) {
                // Says it did not wait, not the busy wait's "após 300 s de espera".
                EXPECT_EQ(e.description, "O banco de dados está sendo gravado por outra estação neste momento; "
                                         "a gravação foi recusada de imediato, sem esperar, e nada foi gravado. "
                                         "(database is locked)");
            }
            EXPECT_EQ(esperas, 0);
            EXPECT_FALSE(c.inTransaction());
        } else {
            db::Transaction t(c, db::Transaction::Lock::NoWait);
            EXPECT_TRUE(c.inTransaction());
        }
        // The notice refers to the local counter, so it is removed before the counter goes out of
        // scope.
        db::Connection::setLockWaitNotice({});
        held.commit();
    }
    db::Transaction t(c, db::Transaction::Lock::NoWait);
    c.exec("INSERT INTO cnxEspera (Codigo) VALUES (2)");
    t.commit();
    EXPECT_EQ(c.scalar("SELECT count(*) FROM cnxEspera").toInt(), 2);
}

// On SQLite a write waits for another connection's write lock with a caption, and goes
// through once that one commits; after the whole wait it fails with a message saying so.
// The NoWait begin still refuses without waiting. PostgreSQL: a limited transaction left idle past
// its limit is ended by the server.
TEST(DbConnection, AWriteWaitsForTheLockWithACaptionThenSaysWhyItFailed) {
    db::Connection c, other;
    testdb::FreshDb fresh(c);
    fresh.openAnother(other);
    c.exec("CREATE TABLE cnxAguarda (Codigo int)");
    // The limit is given in minutes, so 1 reads back as "1min". After the commit the session shows
    // "0" again, which means the limit lasted for that transaction only.
    if (c.engine() != db::Engine::SQLite) {
        db::Connection::setIdleTransactionLimit(1);
        db::Transaction t(other);
        other.limitIdleTransaction();
        EXPECT_EQ(other.scalar("SHOW idle_in_transaction_session_timeout").toString(), "1min");
        t.commit();
        EXPECT_EQ(other.scalar("SHOW idle_in_transaction_session_timeout").toString(), "0");
        db::Connection::setIdleTransactionLimit(5);
        return;
    }
    QStringList legendas;
    // Held in an optional so that the notice below can end the transaction before the scope does.
    std::optional<db::Transaction> held;
    held.emplace(other);
    other.exec("INSERT INTO cnxAguarda (Codigo) VALUES (1)");
    // The notice runs while c is still inside its waiting exec, and the third caption releases the
    // lock that exec is waiting for. Without this commit the insert would wait its full time and
    // fail.
    db::Connection::setLockWaitNotice([&](const QString& t) {
        legendas << t;
        if (legendas.size() == 3 && held) {
            held->commit();
            held.reset();
        }
    });
    c.exec("INSERT INTO cnxAguarda (Codigo) VALUES (2)");  // waits for the commit
    EXPECT_EQ(c.scalar("SELECT count(*) FROM cnxAguarda").toInt(), 2);
    ASSERT_GE(legendas.size(), 3);
    EXPECT_TRUE(legendas[0].startsWith("Aguardando outra estação liberar o banco de dados"))
        << legendas[0].toStdString();

    legendas.clear();
    db::Connection::setLockWait(1);
    // The notice does not release this second lock: held is already empty, so its condition fails
    // even when a third caption arrives.
    db::Transaction again(other);
    other.exec("INSERT INTO cnxAguarda (Codigo) VALUES (3)");
    QElapsedTimer clock;
    clock.start();
    try {
        c.exec("INSERT INTO cnxAguarda (Codigo) VALUES (4)");
        ADD_FAILURE() << "the write went through a held lock";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.description.startsWith("O banco de dados continua bloqueado por outra estação "
                                             "após 1 s de espera"))
            << e.description.toStdString();
    }
    // The wait is one second; 900 ms allows some slack in timing while still ruling out an
    // immediate refusal.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_FALSE(legendas.isEmpty());
    legendas.clear();
    EXPECT_THROW(db::Transaction(c, db::Transaction::Lock::NoWait), db::DbError);
    EXPECT_TRUE(legendas.isEmpty()) << "the begin without waiting waited";
    db::Connection::setLockWait(300);
    db::Connection::setLockWaitNotice({});
}

// PostgreSQL: every writing transaction, however begun, waits the row-lock wait for a held
// row and has the idle limit, for that transaction only (a savepoint inside keeps them); a
// transaction begun for reading has neither. A writer held past the idle limit is ended by
// the server and its row freed.
TEST(DbConnection, EveryWritingTransactionOnTheServerHasBothLimits) {
    db::Connection c, other;
    testdb::FreshDb fresh(c);
    if (c.engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "the server's row-lock wait and idle limit";
    fresh.openAnother(other);
    using namespace std::chrono_literals;
    db::Connection::setRowLockWait(2);
    db::Connection::setIdleTransactionLimit(1500ms);
    // Reads the limits in force on c at that moment, so the same call serves before, inside and
    // after a transaction.
    const auto limites = [&] {
        return QStringList{c.scalar("SHOW lock_timeout").toString(),
                           c.scalar("SHOW idle_in_transaction_session_timeout").toString()};
    };
    // Taken outside any transaction, this is the baseline that reading transactions must show and
    // writing ones must return to.
    const QStringList sessao = limites();
    // PostgreSQL shows a time in the largest unit that divides it evenly: two seconds become "2s",
    // while 1500 ms is not a whole number of seconds and stays in milliseconds.
    const QStringList escrita{"2s", "1500ms"};
    const struct {
        const char* nome;
        std::function<void()> inicia;
        QStringList esperados;
    } casos[] = {
        {"begin", [&] { c.begin(); }, escrita},
        {"beginWithoutWaiting", [&] { c.beginWithoutWaiting(); }, escrita},
        {"beginReading", [&] { c.beginReading(); }, sessao},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        caso.inicia();
        EXPECT_EQ(limites(), caso.esperados);
        {
            // This guard is not committed, so its end rolls back to the savepoint; the limits are
            // checked inside it and the outer transaction is committed afterwards.
            db::Transaction ponto(c);  // a savepoint
            EXPECT_EQ(limites(), caso.esperados);
        }
        c.commit();
        EXPECT_EQ(limites(), sessao);
    }
    for (const auto lock : {db::Transaction::Lock::Wait, db::Transaction::Lock::NoWait})
        EXPECT_EQ((db::Transaction(c, lock), limites()), escrita);
    EXPECT_EQ((db::Transaction(c, db::Transaction::Lock::Reading), limites()), sessao);
    EXPECT_FALSE(c.inTransaction());

    c.exec("CREATE TABLE cnxLimites (Codigo int)");
    c.exec("INSERT INTO cnxLimites VALUES (1)");
    // Fetched while other can still answer, so that c can later watch for this server process to
    // disappear.
    const int pid = other.scalar("SELECT pg_backend_pid()").toInt();
    std::optional<db::Transaction> parada(std::in_place, other);
    other.exec("UPDATE cnxLimites SET Codigo = 2");
    // The idle limit held off while `c` is refused, however long that takes on a busy machine.
    other.pauseIdleLimit(true);
    QElapsedTimer t;
    t.start();
    {
        // The refused statement leaves this transaction failed on the server, so the guard must
        // roll it back before c can run the polling queries below.
        db::Transaction tx(c);
        try {
            c.exec("UPDATE cnxLimites SET Codigo = 3");
            ADD_FAILURE() << "written over a held row";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.lockNotAvailable()) << e.description.toStdString();
            // The name comes back in lower case because PostgreSQL folds unquoted identifiers.
            EXPECT_EQ(e.lockedTable(), "cnxlimites");
        }
    }
    EXPECT_GE(t.elapsed(), 1900);
    // The idle limit counts again from here, and the clock restarts with it. The 1400 ms lower
    // bound below leaves a small margin under the 1500 ms limit.
    other.pauseIdleLimit(false);
    t.start();
    // The row in pg_stat_activity vanishes when the process ends. The 120-second ceiling keeps the
    // loop from running forever if it never does.
    while (c.scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?", {pid}).toInt() && t.elapsed() < 120000)
        QThread::msleep(50);
    EXPECT_LT(t.elapsed(), 120000) << "the idle writer was not ended";
    EXPECT_GE(t.elapsed(), 1400);
    // Ends the guard whose session the server has closed. Its change to 2 was never committed, so
    // the row is free for the update that follows.
    parada.reset();
    db::Transaction tx(c);
    c.exec("UPDATE cnxLimites SET Codigo = 3");
    tx.commit();
    EXPECT_EQ(c.scalar("SELECT Codigo FROM cnxLimites").toInt(), 3);
    db::Connection::setRowLockWait(5);
    db::Connection::setIdleTransactionLimit(5);
}
