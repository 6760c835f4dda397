#pragma once
#include "platform/db/Connection.h"
#include <QString>

namespace bench {

// Creates a table of the data model with every column as declared (no key, no index).
void createTable(db::Connection& c, const QString& table);

// Creates dnvApontamentos as the data model declares it (with the index on its key that the
// structure check creates) and fills it with `employees` x `days` day rows of one company:
// four punches a day, the other slots empty, and every figure a two-decimal number.
void generateTimeRecords(db::Connection& c, int employees, int days);

// A SQLite file holding that table for 1,000 employees x 31 days, generated once per run.
QString sharedTimeRecordsFile();

} // namespace bench
