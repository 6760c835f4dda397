#pragma once
// Which employees a period takes, one test for the import, the calculation and the windows
// that correct or excuse their days: dismissed in the period's first month or later (or not
// dismissed), admitted in its last month or earlier. A NULL DispensaPonto is not exempt.
#include "platform/db/Dialect.h"
#include <QDate>
#include <QString>
#include <QVariantList>

// " And (not dismissed Or dismissed from the first month on) And admitted by the last month",
// its two values appended to `valores` in order.
QString CondicaoMesesPeriodo(const db::DialectWords& w, const QDate& inicio, const QDate& fim,
                             QVariantList& valores);

// The employees not exempt from time keeping: "COALESCE(DispensaPonto, ' ') <> 'S'".
QString CondicaoNaoDispensado();

// Whether a day lies within the employment: not before the admission, not after the dismissal
// (both days included); an unset date bounds nothing. The card, the movement, the listings and
// the absenteeism report count the same days by it.
bool DentroDoContrato(const QDate& dia, const QDate& admissao, const QDate& rescisao);
// The same with the employee's stored "yyyyMMdd" texts (blank or NULL: unset).
bool DentroDoContrato(const QDate& dia, const QString& admissao, const QString& rescisao);
