#pragma once
#include "DbError.h"
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace db {

enum class Engine { None, SQLite, PostgreSQL, ODBC };

// Rows a bulk writer holds back (CopiaRetida): the connection sends them before its next
// statement and before its commit, and drops them on a rollback.
class HeldWrite {
public:
    virtual ~HeldWrite() = default;
    virtual void send() = 0;  // throws DbError
    virtual void drop() = 0;
};

// The one database connection. Every statement binds its values; user and password are
// handed to the driver and never spliced into a string nor logged.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Embedded database: the SQLite file, created when missing, with WAL journaling.
    void openSqlite(const QString& path);
    // PostgreSQL server by host name ("host" or "host:port"), database name, user, password.
    void openPostgres(const QString& host, const QString& database, const QString& user,
                      const QString& password);
    // A complete connection string: "sqlite:PATH", or a PostgreSQL conninfo
    // ("host=... dbname=...") or URI ("postgresql://..."). User and password, when not
    // empty, are passed to the driver apart from the string.
    void openConnectionString(const QString& connectionString, const QString& user = {},
                              const QString& password = {});
    // PostgreSQL: the server and database `other` is open on, with its connect options, but
    // logged in as `user` with `password` (whatever user `other` logged in as), so that the
    // server keeps this connection to that role's rights.
    void openBeside(const Connection& other, const QString& user, const QString& password);
    // ODBC data source name.
    void openOdbc(const QString& dsn, const QString& user, const QString& password);
    void close();

    bool isOpen() const;
    Engine engine() const { return m_engine; }
    QSqlDatabase database() const;
    QString connectionName() const { return m_name; }
    // The sqlite3 handle under a SQLite connection, for the C API where Qt's driver is too
    // slow or too narrow; nullptr on the other engines or when the driver gives none.
    sqlite3* sqliteHandle() const;

    // Runs one statement with bound values (placeholders "?"). Returns rows affected.
    // Throws DbError with the database's message.
    int exec(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    bool tableExists(const QString& table) const;           // case-insensitive
    bool columnExists(const QString& table, const QString& column) const;

    // Transactions nest: the outermost level is the transaction, each level inside it a
    // savepoint. commit() and rollback() end the innermost level only: an inner level that
    // gives up undoes its own work and leaves the outer one to decide.
    // On PostgreSQL the outermost level is a writer's: it waits rowLockWait() seconds for a
    // row another session holds, and the server ends the session once the transaction stays
    // idle past idleTransactionLimit(), which frees its rows. Every write goes through here.
    void begin();
    // As begin(), but an outermost transaction does not wait for another connection's write
    // lock: on SQLite the write lock is taken at once or the call fails with the database's
    // "locked" message. The other engines begin as usual (their row locks say NOWAIT).
    void beginWithoutWaiting();
    // As begin(), for a transaction that only reads (a cursor's batches need one): on
    // PostgreSQL the outermost level has neither of the writer's limits, since it holds no
    // row another workstation waits on.
    void beginReading();
    void commit();
    void rollback();
    bool inTransaction() const { return m_txDepth > 0; }
    int transactionDepth() const { return m_txDepth; }

    // For PostgreSQL test fixtures: the schema searched first (SET search_path).
    void setSearchPath(const QString& schema);

    // SQLite: how long a statement waits for another connection's write lock before it
    // fails (300 seconds unless set), for every connection. A workstation's save waits out
    // another's run rather than losing its write.
    static void setLockWait(int seconds);
    static int lockWait();
    // Called while a statement waits for the lock, a few times a second, with the caption to
    // show; nothing is called once the wait ends (a caption shown for a moment then goes).
    static void setLockWaitNotice(std::function<void(const QString& caption)> notice);
    // PostgreSQL: how long a writing transaction may stay idle before the server ends its
    // session (OCIOSOEX, 5 minutes unless set). The finer form is for a test that stops a run.
    static void setIdleTransactionLimit(int minutes);
    static void setIdleTransactionLimit(std::chrono::milliseconds limit);
    static int idleTransactionLimit();  // in minutes, a part of one counted whole
    // For the open transaction only, on PostgreSQL: the server ends the session when the
    // transaction stays idle past the limit, so that a workstation that hangs in the
    // middle of it frees its locks. begin() sets it already; the other engines have none.
    void limitIdleTransaction();
    // PostgreSQL: how long a statement of a writing transaction waits for a row another
    // session holds before it fails with lock_not_available (ESPERREG, 5 seconds unless set).
    static void setRowLockWait(int seconds);
    static int rowLockWait();
    // For the open transaction only, on PostgreSQL: a row held by another workstation fails
    // the statement after the wait rather than holding the run without end. begin() sets it
    // already; SQLite's write lock has its own wait (setLockWait).
    void limitRowLockWait();
    // A limited transaction that waits for its operator (a question on the screen) has not
    // hung: the limit is lifted while it waits (true) and put back after it (false).
    void pauseIdleLimit(bool paused);

    // Held-back writes, sent in the order they were held. The data layer sends them before
    // every statement it runs, so a read sees them; a writer that grows large sends them too.
    void holdWrite(std::shared_ptr<HeldWrite> w);
    void sendHeldWrites() const;
    const std::vector<std::shared_ptr<HeldWrite>>& heldWrites() const { return m_held; }

private:
    void dropHeldWrites();
    void openWith(const QString& driver, const std::function<void(QSqlDatabase&)>& configure,
                  Engine engine);
    void transactionStep(const QString& sqliteWord, bool (QSqlDatabase::*driverCall)());
    enum class Limits { Writer, None };
    void beginLevel(bool wait, Limits limits);
    void setTransactionLimits();
    void waitForLocks(bool wait);
    QString savepointName(int level) const;
    QString m_name;
    Engine m_engine = Engine::None;
    int m_txDepth = 0;
    QElapsedTimer m_lockTimer;  // how long the statement at hand has waited for a lock
    bool m_idleLimited = false; // the open transaction has an idle limit
    mutable std::vector<std::shared_ptr<HeldWrite>> m_held;
    mutable bool m_sending = false;
};

// Rolls back unless committed. A guard inside another one is a savepoint: when it is not
// committed only its own work is undone, and the outer guard's transaction goes on.
class Transaction {
public:
    explicit Transaction(Connection& c);
    // NoWait: the outermost level is begun with beginWithoutWaiting(); Reading: with
    // beginReading().
    enum class Lock { Wait, NoWait, Reading };
    Transaction(Connection& c, Lock lock);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& m_c;
    int m_level;  // the connection's depth this guard opened
    bool m_done = false;
};

} // namespace db
