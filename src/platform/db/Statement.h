#pragma once
#include "Connection.h"
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace db {

// One statement prepared once and run many times with fresh values, for the bulk writes of
// a run (thousands of rows through one plan). Values are bound by position ("?"); a null
// QString binds NULL, so pass QStringLiteral("") for an empty text. Throws DbError with the
// database's message.
class Statement {
public:
    Statement(Connection& c, const QString& sql);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Value of placeholder i (0-based) for the next run.
    void bind(int i, const QVariant& value);
    // Runs the statement with the values bound; returns the rows affected (0 when unknown).
    int run();

private:
    QSqlQuery m_q;
};

} // namespace db
