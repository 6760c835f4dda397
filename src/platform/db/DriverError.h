#pragma once
// The operator's words for a driver's error, for the code that runs a statement through the
// driver itself (the SQL console), and the test of an ended session.
#include "DbError.h"

class QSqlError;

namespace db {

// operatorMessage() of a server's refusal with its SQLSTATE as the driver gives it (empty
// where it gives none: the one the text ends with then, "[53100]" as the data layer writes
// it, or the driver's "(53100)"). The class decides where it says enough: 53, the server's
// resources (its disk full, out of memory, no more connections); 08, 57P01, 57P02, 25P03 and
// 57P05, a session ended.
QString operatorMessage(const QString& engineText, const QString& sqlState);

// A driver's error (Qt's) as the data layer tells it, the server's SQLSTATE kept. A driver
// that gives no text at all has lost its session (Qt's driver on a session the server
// ended): it is told as the session sentence.
DbError driverError(const QSqlError& e);

// The server ended this workstation's session (told by the session sentence): nothing more
// runs on it, and what it held went with it.
bool sessionEnded(const DbError& e);

} // namespace db
