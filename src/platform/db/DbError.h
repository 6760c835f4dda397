#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// A statement or connection the database refused. `number` is the driver's native code
// (0 when it gives none); `description` is the database's own text.
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number(number), description(description) {}
    int number;
    QString description;
    QString sqlState;  // the server's SQLSTATE where it gives one (PostgreSQL)
    // PostgreSQL's lock_not_available: a row stayed locked by another session past the
    // transaction's lock timeout (or a NOWAIT lock found it taken).
    bool lockNotAvailable() const { return sqlState == QLatin1String("55P03"); }
    // The table whose row was locked, as the server names it (folded to lower case for an
    // unquoted name); empty when the message does not say.
    QString lockedTable() const;
};

// A write by logical key found the row changed or removed by another workstation since it
// was read. Nothing was written.
class ConcurrencyError : public DbError {
public:
    explicit ConcurrencyError(const QString& description) : DbError(0, description) {}
};

} // namespace db
