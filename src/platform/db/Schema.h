#pragma once
#include <QString>
#include <QStringList>

namespace db {

// Registry of each table's logical key, filled by the data model at start. A write through a
// Recordset matches its row by these columns; a table with no entry is matched on the
// original values of all its columns.
namespace Schema {
void setLogicalKey(const QString& table, const QStringList& keyColumns);
// Empty when the table has no logical key. Table names match without regard to letter case.
QStringList logicalKey(const QString& table);
} // namespace Schema

} // namespace db
