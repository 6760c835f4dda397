#pragma once
// The small text pieces the card's, the summary's and the statement's lines share.
#include "core/Horas.h"
#include "core/Numeros.h"
#include "platform/text/Text.h"
#include <QString>
#include <QVariant>

namespace cartao::formatos {

inline QString Brancos(int n) { return QString(n, QLatin1Char(' ')); }
inline QString Tracos(int n) { return QString(n, QLatin1Char('-')); }
// Minutes as h.mm through a mask ("###.##" prints 90 minutes as "  1,30").
inline QString Hm(std::int64_t minutos, const char* mascara) {
    return FormataNumero(Horas::deMinutos(minutos), QLatin1String(mascara));
}
// A whole number through a mask ("######"), blanks for 0.
inline QString Inteiro(qint64 n, const char* mascara) {
    return FormataNumero(QVariant(qlonglong(n)), QLatin1String(mascara));
}
// A stored number text (a badge) as its value; 0 when it holds none.
inline qint64 NumeroDe(const QString& texto) {
    bool ok = false;
    const qint64 n = text::trimBlanks(texto).toLongLong(&ok);
    return ok ? n : 0;
}
// "yyyyMMdd" as day/month/year by its characters, whatever they hold ("//" when blank).
inline QString DataDmy(const QString& ymd) {
    return ymd.mid(6, 2) + QLatin1Char('/') + ymd.mid(4, 2) + QLatin1Char('/') + ymd.left(4);
}
// The same appended in place to a line of the run's buffer.
inline void AcrescentaDataDmy(text::Cp1252Lines& l, QStringView ymd) {
    l.add(ymd.mid(6, 2)).add('/').add(ymd.mid(4, 2)).add('/').add(ymd.left(4));
}

} // namespace cartao::formatos
