#pragma once
#include "Connection.h"
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>

namespace db {

// A statement prepared once for the bulk reads and writes of a run: values are bound by
// position ("?") as plain texts and numbers, with no QVariant per value. On SQLite it runs
// on the driver's own sqlite3 handle (several times faster than Qt SQL's per-value path);
// on PostgreSQL each run sends the statement with its values (one round trip); on the other
// engines through a prepared QSqlQuery. It takes part in the transaction the
// connection holds and never commits. Throws DbError with the database's message.
class BulkStatement {
public:
    // How a selection's rows are read: step by step, or in batches. In batches, on
    // PostgreSQL, a cursor of the transaction hands over some tens of kilobytes of rows at a
    // time through libpq, and the session is free for other statements between them (the Qt
    // driver's selection holds it until its last row): a run that hangs between batches is
    // idle on the server, which ends it at its idle limit. The next batch is asked for while
    // the run reads the one before; any other statement on the connection takes it in first.
    // Outside a transaction the rows come in one result. The other engines step.
    enum class Fetch { Stepwise, Batches };
    BulkStatement(Connection& c, const QString& sql, Fetch fetch = Fetch::Stepwise);
    ~BulkStatement();
    BulkStatement(const BulkStatement&) = delete;
    BulkStatement& operator=(const BulkStatement&) = delete;

    // Value of placeholder i (0-based) for the next run. A text is bound as it is: the
    // empty text stays empty, never NULL. The text is copied: `value` need not outlive the
    // call.
    void bindText(int i, QStringView value);
    void bindInt(int i, qint64 value);
    // A number with two decimals given in hundredths (430 is 4.30).
    void bindCents(int i, qint64 hundredths);

    // A statement that changes rows: runs it with the values bound; returns the rows affected.
    // Refused (DbError, nothing run) while the connection holds no transaction.
    int run();

    // A selection: runs it with the values bound (the first call of next() after binding)
    // and steps to the next row; false after the last.
    bool next();
    // Column i (0-based) of the current row: NULL gives the empty text, or 0.
    QString text(int i) const;
    // The same text as UTF-8 bytes, with no text built: valid until the next row, or the
    // next call for the same column.
    QByteArrayView utf8(int i) const;
    qint64 integer(int i) const;
    // A number in hundredths (4.30 gives 430), exact from whole numbers and decimal texts,
    // the nearest hundredth from a binary fraction; NULL gives 0.
    qint64 cents(int i) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace db
