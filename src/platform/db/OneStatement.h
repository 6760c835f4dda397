#pragma once
// One typed statement on PostgreSQL, through the extended query protocol: the text is one
// unnamed prepared statement, so a text that holds a second statement is refused by the
// server itself, whatever quotes, dollar quotes or identifiers it hides the second one in.
#include "Connection.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <mutex>

struct pg_cancel;
struct pg_conn;

namespace db {

struct StatementRows {
    QStringList names;      // the fields, in order
    QList<int> typeOids;    // each field's type oid
    QList<QVariantList> rows;
    bool hasFields = false; // the statement returned a row description (a query)
};

// Runs `sql` alone on a PostgreSQL connection and reads its rows whole. Values come as the Qt
// driver would give them under high precision: whole numbers and floats as numbers, booleans
// as such, exact numerics, money and every other type as their text; SQL NULL as a null
// QVariant. Throws DbError with the server's message.
StatementRows runOneStatement(const Connection& c, const QString& sql);
// The same in two steps, for a statement run on a thread that must not touch the connection
// (Qt's connections belong to their thread): the session, settled for a statement of its
// own (nullptr on another engine), then the statement on it.
pg_conn* oneStatementSession(const Connection& c);
StatementRows runOneStatement(pg_conn* pg, const QString& sql);
// Every statement of a text in turn on such a session, through the simple query protocol (a
// confirmed maintenance text may hold several), with the rows of the first one that returns
// rows. Throws DbError at the first that fails; the server runs none after it.
StatementRows runStatements(pg_conn* pg, const QString& sql);

// A stop, from any thread, for the statement running on a PostgreSQL connection: the server
// cancels it, and it fails with SQLSTATE 57014 (as under statement_timeout). Armed on the
// statement's connection before it is sent and disarmed after; cancel() is then harmless.
class StatementCancel {
public:
    StatementCancel() = default;
    ~StatementCancel();
    StatementCancel(const StatementCancel&) = delete;
    StatementCancel& operator=(const StatementCancel&) = delete;

    // Nothing on another engine.
    void arm(const Connection& c);
    void disarm();
    // True when a cancel reached the server.
    bool cancel();

private:
    std::mutex m_mutex;
    pg_cancel* m_cancel = nullptr;
};

} // namespace db
