#pragma once
// Dates as the tests write them.
#include <QDate>
#include <QString>

// A date written yyyyMMdd, as the database holds it.
inline QDate D(const char* t) { return QDate::fromString(QString::fromLatin1(t), "yyyyMMdd"); }
