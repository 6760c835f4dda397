/*
 * Turns dates into fixed-width digit texts and back. Both reading overloads share one template,
 * which trims blanks, demands eight digits and leaves the calendar check to QDate.
 */
#include "TextoData.h"
#include <type_traits>

namespace importacao {

TextoData::TextoData(const QDate& d, bool barras) {
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return;
    // Fills from the last digit back, so a short number gets leading zeros: year 987 in four
    // places gives 0987.
    auto poe = [this](int valor, int de, int algarismos) {
        for (int k = de + algarismos - 1; k >= de; --k, valor /= 10)
            m_c[k] = char16_t(u'0' + valor % 10);
    };
    if (barras) {
        poe(d.day(), 0, 2);
        m_c[2] = u'/';
        poe(d.month(), 3, 2);
        m_c[5] = u'/';
        poe(d.year(), 6, 4);
        m_n = 10;
    } else {
        poe(d.year(), 0, 4);
        poe(d.month(), 4, 2);
        poe(d.day(), 6, 2);
        m_n = 8;
    }
}

namespace {

template <typename Texto>
QDate Data(Texto texto) {
    auto caractere = [&](qsizetype k) -> char16_t {
        // A byte above 127 keeps its value through unsigned char and then fails the digit test.
        if constexpr (std::is_same_v<Texto, QStringView>)
            return texto[k].unicode();
        else
            return char16_t(static_cast<unsigned char>(texto[k]));
    };
    while (!texto.isEmpty() && caractere(0) == u' ')
        texto = texto.sliced(1);
    while (!texto.isEmpty() && caractere(texto.size() - 1) == u' ')
        texto.chop(1);
    if (texto.size() != 8)
        return {};
    int v[8];
    for (int k = 0; k < 8; ++k) {
        const char16_t c = caractere(k);
        if (c < u'0' || c > u'9')
            return {};
        v[k] = c - u'0';
    }
    // 20240230 passes the digit test, but QDate makes it an invalid date.
    return QDate(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]);
}

} // namespace

QDate DataDoTexto(QByteArrayView texto) { return Data(texto); }
QDate DataDoTexto(QStringView texto) { return Data(texto); }

} // namespace importacao
