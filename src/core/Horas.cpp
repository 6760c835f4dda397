/*
 * Converts hour quantities between whole minutes and the forms they arrive or are shown in:
 * numbers, typed text and clock times. The writers take the sign off, split the minutes by 60 and
 * put the sign back. Only deTexto refuses input; deNumero gives zero for a non-finite number and
 * deHorario skips characters that are not digits.
 */
#include "Horas.h"
#include <cmath>

Horas Horas::deNumero(double valor) {
    if (!std::isfinite(valor))
        return Horas();
    // The product can fall slightly beside the whole hundredth in binary; rounding makes 1.3
    // exactly 130, so 90 minutes.
    return deCentavos(static_cast<qint64>(std::llround(valor * 100.0)));
}

std::optional<Horas> Horas::deTexto(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return Horas();
    int i = 0;
    const int n = static_cast<int>(t.size());
    const bool negativo = t[0] == QLatin1Char('-');
    if (negativo)
        ++i;
    qint64 horas = 0;
    int digitosHoras = 0;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        // Twelve digits keep hours × 60 far inside qint64.
        if (++digitosHoras > 12)
            return std::nullopt;
        horas = horas * 10 + (t[i].unicode() - '0');
        ++i;
    }
    qint64 minutos = 0;
    int digitosMinutos = 0;
    if (i < n && (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(','))) {
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            if (++digitosMinutos > 2)
                return std::nullopt;
            minutos = minutos * 10 + (t[i].unicode() - '0');
            ++i;
        }
        // A single digit counts tens of minutes: "2.4" is 2 hours 40, 160 minutes.
        if (digitosMinutos == 1)
            minutos *= 10;
    }
    // A lone "-" or "." has no digit and is refused, while "2." passes as 120 minutes.
    if (i != n || (digitosHoras == 0 && digitosMinutos == 0) || minutos >= 60)
        return std::nullopt;
    const qint64 total = horas * 60 + minutos;
    return Horas(negativo ? -total : total);
}

Horas Horas::deHorario(const QString& horario) {
    auto parte = [&](int de) {
        qint64 v = 0;
        for (int k = de; k < de + 2 && k < horario.size(); ++k) {
            const QChar c = horario[k];
            if (c.unicode() >= '0' && c.unicode() <= '9')
                v = v * 10 + (c.unicode() - '0');
        }
        return v;
    };
    return Horas(parte(0) * 60 + parte(3));
}

QString Horas::texto(QChar separador) const {
    // Dividing -5 directly would give 0 hours and lose the sign of "-0.05".
    const qint64 a = m_minutos < 0 ? -m_minutos : m_minutos;
    QString s = QString::number(a / 60) + separador
                + QStringLiteral("%1").arg(a % 60, 2, 10, QLatin1Char('0'));
    return m_minutos < 0 ? QLatin1Char('-') + s : s;
}

QString Horas::horario(QChar separador) const {
    const qint64 a = m_minutos < 0 ? -m_minutos : m_minutos;
    // Two digits are a minimum width: 6000 minutes give "100:00".
    QString s = QStringLiteral("%1").arg(a / 60, 2, 10, QLatin1Char('0')) + separador
                + QStringLiteral("%1").arg(a % 60, 2, 10, QLatin1Char('0'));
    return m_minutos < 0 ? QLatin1Char('-') + s : s;
}
