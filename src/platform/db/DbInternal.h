#pragma once
// Helpers shared by the files of the data layer; not for use outside src/platform/db.
#include "Connection.h"
#include "DbError.h"
#include <QMetaType>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <QStringList>

struct sqlite3;
struct pg_conn;
struct pg_result;

namespace db::detail {

// The database's own message and native code. A code that is not a number (PostgreSQL's
// SQLSTATE) is kept in the text, the number is then 0.
DbError errorFrom(const QSqlError& e);
// A refusal of the database with `sqlState` (empty where there is none), told by
// operatorMessage(); a text that is empty is the session sentence.
DbError refusalError(int number, const QString& text, const QString& sqlState);

// Runs one statement, binding `params` in order; a statement without values runs unprepared
// (some servers refuse to prepare DDL or SET). Throws DbError with the database's message.
QSqlQuery runQuery(const Connection& c, const QString& sql, const QVariantList& params);
// The next row of a query runQuery() gave, or false at its end; throws DbError when the
// database refused the selection part way (a row it could not compute): its first rows alone
// would pass for all of them.
bool nextRow(QSqlQuery& q);
// runQuery() of a statement with values on the libpq session `pg` under `c`: one round trip,
// the rows streamed behind a forward-only query, the values and errors as the Qt driver gives
// them.
QSqlQuery runOnServer(const Connection& c, pg_conn* pg, const QString& sql, const QVariantList& params);
// The statement with PostgreSQL's numbered placeholders for "?" (none inside a quoted text).
QByteArray postgresNumbered(const QString& sql);
// A value of a PostgreSQL result in libpq's text form (nullptr for NULL), of the type `oid`:
// as the Qt driver gives it (numeric by `policy`, dates and times as such, NULL of the
// column's type), or as the SQL console holds it (whole numbers and floats as numbers,
// booleans as such, every other type as its text, NULL untyped).
enum class PgValues { Driver, Console };
QVariant postgresValue(const char* text, int length, unsigned oid, PgValues form,
                       QSql::NumericalPrecisionPolicy policy = QSql::HighPrecision);
// The type the Qt driver gives a column of the type `oid`.
QMetaType postgresType(unsigned oid);

// The libpq session under a Qt PostgreSQL connection, or nullptr on the other engines.
pg_conn* postgresHandle(const Connection& c);
// Reads away what the Qt driver left unread of its last statement, as the driver does itself
// before the next one: the session is then free for a statement of libpq's. Rows a cursor
// asked for ahead are read into their reader first. Throws DbError when that was rows of a
// selection still being read.
void postgresFree(pg_conn* pg);
// A selection's next rows asked for ahead of their reading (a cursor's next batch, sent while
// the run works on the batch before): libpq carries one statement at a time on a session, and
// both the Qt driver and PQexec silently read away a result left pending before they send, so
// every other statement on the session first has those rows read into their reader.
struct ReadAhead {
    virtual ~ReadAhead() = default;
    // Reads the rows into the reader's own keeping; never throws (a failure stays with them).
    virtual void collect() = 0;
};
// `r`'s rows are on their way on `pg` (one reader at a time per session).
void holdReadAhead(pg_conn* pg, ReadAhead* r);
// The rows on their way on `pg`, or on the session under `c`, read into their reader: to be
// called before any other statement on it. Nothing when none are.
void collectReadAhead(pg_conn* pg);
void collectReadAhead(const Connection& c);
// The bytes of a cursor's rows that may be on their way unread (see BulkStatement): on a
// unix socket what the server's send buffer holds, with room to spare; on TCP half the
// workstation's receive buffer (the kernel reports twice what it keeps of data), up to
// kMostBatchBytes, past which a batch's memory on the workstation starts to count.
constexpr qint64 kSocketBatchBytes = 96 * 1024;
constexpr qint64 kMostBatchBytes = 2 * 1024 * 1024;
qint64 batchRoom(pg_conn* pg);
// On TCP, asks the kernel for a receive buffer that holds the largest batch (it grants up
// to its net.core.rmem_max): a network's latency is then paid per 2 MB of rows, not per
// 96 KB. Nothing on a unix socket.
void widenReceiveBuffer(pg_conn* pg);
// Owns a libpq result: cleared when it goes.
struct PgResult {
    pg_result* r = nullptr;
    explicit PgResult(pg_result* x) : r(x) {}
    ~PgResult();
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
};
// A statement libpq ran and the server refused (or, without a result, the session's last
// error): its message as the Qt driver gives it, the SQLSTATE kept apart.
DbError postgresError(pg_conn* pg, const pg_result* r);

// True once Qt SQL has been torn down at program exit: objects with static lifetime
// (the global connection, the audit selection) must not touch it any more.
bool sqlShutDown();
// Drops the prepared statements of every selection alive; Qt SQL's teardown calls it first.
void dropAllStatements();

// Columns of `table` as the database declares them, in table order; empty when the table
// does not exist. Case-insensitive on the table name.
QStringList tableColumns(const Connection& c, const QString& table);

// How many times nullSafeEquals() repeats its placeholder on this engine.
int nullSafePlaceholders(Engine engine);

} // namespace db::detail
