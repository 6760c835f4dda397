#include "Dialect.h"

namespace db {

DialectWords dialectWords(Engine engine, const QString& bancoDados) {
    switch (engine) {
    case Engine::SQLite:
    case Engine::PostgreSQL:
        // Both engines know TRIM, COALESCE and substr(text, start, length).
        return {QStringLiteral("(COALESCE(TRIM(RescisaoDataSaida),'') = ''"),
                QStringLiteral("substr"), QStringLiteral("count(*) qtd")};
    default:
        break;
    }
    if (bancoDados == u"SQL") {
        // DataLength of NULL is NULL: IsNull makes an unset date count like a blank one.
        return {QStringLiteral("(IsNull(DataLength(RTrim(RescisaoDataSaida)),0) = 0"),
                QStringLiteral("Substring"), QStringLiteral("count(*) 'qtd'")};
    }
    // Oracle holds a blank text as NULL; the second test covers engines that do not.
    return {QStringLiteral("(RescisaoDataSaida IS NULL OR RTrim(RescisaoDataSaida) = ''"),
            QStringLiteral("Substr"), QStringLiteral("count(*) qtd")};
}

QString blankTest(Engine engine, bool sqlServer, const QString& column) {
    switch (engine) {
    case Engine::SQLite:
    case Engine::PostgreSQL:
        return QStringLiteral("COALESCE(TRIM(%1),'') = ''").arg(column);
    default:
        break;
    }
    if (sqlServer)
        return QStringLiteral("IsNull(DataLength(RTrim(%1)),0) = 0").arg(column);
    return QStringLiteral("(%1 IS NULL OR RTrim(%1) = '')").arg(column);
}

QString nullSafeEquals(Engine engine, const QString& column, const QString& placeholder) {
    switch (engine) {
    case Engine::SQLite:
        return column + QStringLiteral(" IS ") + placeholder;
    case Engine::PostgreSQL:
        return column + QStringLiteral(" IS NOT DISTINCT FROM ") + placeholder;
    default:
        // Portable form: the value is bound twice.
        return QStringLiteral("(%1 = %2 OR (%1 IS NULL AND %2 IS NULL))").arg(column, placeholder);
    }
}

} // namespace db
