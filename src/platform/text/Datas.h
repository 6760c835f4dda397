#pragma once
// Date texts: "yyyyMMdd" as the tables store a date, "dd/MM/yyyy" as the screens, captions
// and reports show it (and some working tables hold it). One blank rule for every reader: an
// empty, NULL or only-blank text is an unset date, as is a text that names no calendar date;
// both give an invalid QDate (text::isBlank tells the two apart). Blanks around a date are
// ignored. Read and written digit by digit, with no locale: the import's loops read one per
// row.
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QString>
#include <QStringView>

namespace text {

QDate dateFromYmd(QStringView texto);
QDate dateFromYmd(QByteArrayView texto);
QDate dateFromDmy(QStringView texto);

// A date, time or date-time column as the database server writes it in ISO form
// ("yyyy-MM-dd", "hh:mm:ss[.zzz]", "yyyy-MM-dd hh:mm:ss[.zzz][+hh[:mm]]"), read as Qt's SQL
// driver for it reads one: invalid for any other text, the date-time in local time.
QDate dateFromIso(QStringView texto);
QTime timeFromIso(QStringView texto);
QDateTime dateTimeFromIso(QStringView texto);

// "yyyyMMdd" and "dd/MM/yyyy"; empty for an invalid date or one outside the years 1 to 9999.
QString ymd(const QDate& d);
QString dmy(const QDate& d);

// The same text held in place, for a loop that writes one per row.
class DateText {
public:
    enum Form { Ymd, Dmy };
    explicit DateText(const QDate& d, Form form = Ymd);
    QStringView texto() const { return QStringView(m_c, m_n); }
    operator QStringView() const { return texto(); }

private:
    char16_t m_c[10] = {};
    qsizetype m_n = 0;
};

} // namespace text
