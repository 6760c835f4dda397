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
};

// A write by logical key found the row changed or removed by another workstation since it
// was read. Nothing was written.
class ConcurrencyError : public DbError {
public:
    explicit ConcurrencyError(const QString& description) : DbError(0, description) {}
};

} // namespace db
