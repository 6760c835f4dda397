#pragma once
#include "Connection.h"
#include <QString>

namespace db {

// The three dialect words of the start-up, for the engine behind the connection.
// `bancoDados` is the settings' engine word: it only decides between SQL Server and the
// other dialect when the engine cannot be told from the connection (ODBC).
// In every variant a dismissal date counts as unset whether NULL or blank.
struct DialectWords {
    QString semRescisao;   // open parenthesis + "dismissal date unset" test, left open
    QString substring;     // substring function name
    QString contagem;      // count item read back as field qtd
};
DialectWords dialectWords(Engine engine, const QString& bancoDados);

// "Not set" test for a text column (NULL or only blanks), for building conditions.
QString blankTest(Engine engine, bool sqlServer, const QString& column);

// Null-safe equality "a = b or both NULL" for optimistic-locking conditions.
QString nullSafeEquals(Engine engine, const QString& column, const QString& placeholder = "?");

} // namespace db
