#pragma once
// The range the holiday calendars and the days-off scale load: from the calendar's first
// visible day to the Saturday that closes the week of the last day of the sixth month on
// show. No widget: the windows hand it the first visible day.
#include <QDate>
#include <QString>

struct FaixaCalendario {
    QDate inicio;
    QDate fim;
    bool contem(const QDate& d) const { return d >= inicio && d <= fim; }
};

// The last day of the month reached 174 days after the first visible day, moved on to the
// Saturday of its week (kept when it is one).
QDate FimFaixaCalendario(const QDate& primeiroVisivel);
FaixaCalendario FaixaDoCalendario(const QDate& primeiroVisivel);

// A stored date text "yyyyMMdd" as the side lists show it, "dd/MM/yyyy"; empty when unset.
QString DataDaLista(const QString& yyyymmdd);
