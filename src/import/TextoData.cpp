#include "TextoData.h"

namespace importacao {

TextoData::TextoData(const QDate& d) {
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return;
    int v = d.year() * 10000 + d.month() * 100 + d.day();
    for (int k = 7; k >= 0; --k, v /= 10)
        m_c[k] = char16_t(u'0' + v % 10);
    m_n = 8;
}

QDate DataDoTexto(QByteArrayView texto) {
    while (!texto.isEmpty() && texto.front() == ' ')
        texto = texto.sliced(1);
    while (!texto.isEmpty() && texto.back() == ' ')
        texto.chop(1);
    if (texto.size() != 8)
        return {};
    int v[8];
    for (int k = 0; k < 8; ++k) {
        if (texto[k] < '0' || texto[k] > '9')
            return {};
        v[k] = texto[k] - '0';
    }
    return QDate(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]);
}

} // namespace importacao
