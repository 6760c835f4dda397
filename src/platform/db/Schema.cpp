#include "Schema.h"
#include <QHash>

namespace db::Schema {

namespace {
QHash<QString, QStringList>& keys() {
    static QHash<QString, QStringList> k;
    return k;
}
QString keyOf(const QString& table) { return table.trimmed().toCaseFolded(); }
} // namespace

void setLogicalKey(const QString& table, const QStringList& keyColumns) {
    if (keyColumns.isEmpty())
        keys().remove(keyOf(table));
    else
        keys().insert(keyOf(table), keyColumns);
}

QStringList logicalKey(const QString& table) {
    const auto& k = keys();
    auto it = k.constFind(keyOf(table));
    if (it != k.constEnd())
        return *it;
    // A name qualified by its owner ("dbo.dnvLOG") has the key of the bare table.
    const qsizetype dot = table.lastIndexOf(u'.');
    if (dot >= 0) {
        it = k.constFind(keyOf(table.mid(dot + 1)));
        if (it != k.constEnd())
            return *it;
    }
    return {};
}

} // namespace db::Schema
