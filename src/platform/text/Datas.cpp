#include "Datas.h"
#include <type_traits>

namespace text {

DateText::DateText(const QDate& d, Form form) {
    if (!d.isValid())
        return;
    // The three parts from the day's number in the proleptic Gregorian calendar, counted in
    // 400-year eras from 1 March 0000 (every day of a card or listing line comes through here).
    const qint64 jd = d.toJulianDay();
    if (jd < 1721426 || jd > 5373484)  // before 0001-01-01 or after 9999-12-31
        return;
    const qint64 z = jd - 1721120;  // days from 0000-03-01
    const qint64 era = z / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int dia = int(doy - (153 * mp + 2) / 5 + 1);
    const int mes = int(mp < 10 ? mp + 3 : mp - 9);
    const int ano = int(yoe + era * 400 + (mes <= 2 ? 1 : 0));
    auto poe = [this](int valor, int de, int algarismos) {
        for (int k = de + algarismos - 1; k >= de; --k, valor /= 10)
            m_c[k] = char16_t(u'0' + valor % 10);
    };
    if (form == Dmy) {
        poe(dia, 0, 2);
        m_c[2] = u'/';
        poe(mes, 3, 2);
        m_c[5] = u'/';
        poe(ano, 6, 4);
        m_n = 10;
    } else {
        poe(ano, 0, 4);
        poe(mes, 4, 2);
        poe(dia, 6, 2);
        m_n = 8;
    }
}

QString ymd(const QDate& d) { return DateText(d).texto().toString(); }
QString dmy(const QDate& d) { return DateText(d, DateText::Dmy).texto().toString(); }

namespace {

// The date of `texto` laid out as `forma` ('A' a year digit, 'M' month, 'D' day, any other
// character itself), blanks around it ignored.
template <typename Texto>
QDate Data(Texto texto, const char* forma, qsizetype largura) {
    auto caractere = [&](qsizetype k) -> char16_t {
        if constexpr (std::is_same_v<Texto, QStringView>)
            return texto[k].unicode();
        else
            return char16_t(static_cast<unsigned char>(texto[k]));
    };
    while (!texto.isEmpty() && caractere(0) == u' ')
        texto = texto.sliced(1);
    while (!texto.isEmpty() && caractere(texto.size() - 1) == u' ')
        texto.chop(1);
    if (texto.size() != largura)
        return {};
    int ano = 0, mes = 0, dia = 0;
    for (qsizetype k = 0; k < largura; ++k) {
        const char16_t c = caractere(k);
        int* parte = forma[k] == 'A'   ? &ano
                     : forma[k] == 'M' ? &mes
                     : forma[k] == 'D' ? &dia
                                       : nullptr;
        if (!parte) {
            if (c != char16_t(forma[k]))
                return {};
            continue;
        }
        if (c < u'0' || c > u'9')
            return {};
        *parte = *parte * 10 + (c - u'0');
    }
    return QDate(ano, mes, dia);
}

} // namespace

QDate dateFromYmd(QStringView texto) { return Data(texto, "AAAAMMDD", 8); }
QDate dateFromYmd(QByteArrayView texto) { return Data(texto, "AAAAMMDD", 8); }
QDate dateFromDmy(QStringView texto) { return Data(texto, "DD/MM/AAAA", 10); }

QDate dateFromIso(QStringView texto) { return QDate::fromString(texto.toString(), Qt::ISODate); }

QTime timeFromIso(QStringView texto) { return QTime::fromString(texto.toString(), Qt::ISODate); }

QDateTime dateTimeFromIso(QStringView texto) {
    if (texto.size() < 10)
        return QDateTime();
    // An offset of whole hours ("+00") completed to ISO's form.
    QString s = texto.toString();
    const QChar sinal = s[s.size() - 3];
    if (sinal == u'-' || sinal == u'+')
        s += QStringLiteral(":00");
    return QDateTime::fromString(s, Qt::ISODate).toLocalTime();
}

} // namespace text
