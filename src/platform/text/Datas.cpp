#include "Datas.h"
#include <type_traits>

namespace text {

DateText::DateText(const QDate& d, Form form) {
    // The three parts from one reading of the date.
    int ano = 0, mes = 0, dia = 0;
    d.getDate(&ano, &mes, &dia);
    if (!d.isValid() || ano < 1 || ano > 9999)
        return;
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
