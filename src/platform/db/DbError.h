#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// The operator's message for a database text: the engine's English for a failure an
// operator can mend (a database file he may not write, a file that is no database or is
// damaged, a full disk, a server session that was ended) becomes a Portuguese sentence
// saying what happened, that nothing was written and what to do, the engine's text after it
// in parentheses; any other text comes back as it is.
QString operatorMessage(const QString& engineText);

// A statement or connection the database refused. `number` is the driver's native code
// (0 when it gives none); `description` is the database's own text, told to the operator
// as operatorMessage() has it, wherever the error came from.
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& description)
        : DbError(number, operatorMessage(description), 0) {}
    int number;
    QString description;
    QString sqlState;  // the server's SQLSTATE where it gives one (PostgreSQL)
    // PostgreSQL's lock_not_available: a row stayed locked by another session past the
    // transaction's lock timeout (or a NOWAIT lock found it taken).
    bool lockNotAvailable() const { return sqlState == QLatin1String("55P03"); }
    // The table whose row was locked, as the server names it (folded to lower case for an
    // unquoted name); empty when the message does not say.
    QString lockedTable() const;

private:
    DbError(int number, const QString& message, int)
        : std::runtime_error(message.toStdString()), number(number), description(message) {}
};

// A write by logical key found the row changed or removed by another workstation since it
// was read. Nothing was written.
class ConcurrencyError : public DbError {
public:
    explicit ConcurrencyError(const QString& description) : DbError(0, description) {}
};

} // namespace db
