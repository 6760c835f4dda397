#pragma once
// Hour quantities "h.mm": whole hours, then the minutes as two decimal places (1.30 is one
// hour thirty, 90 minutes). The value holds whole minutes; sums, differences and comparisons
// are on minutes, with no floating point.
//
// From a stored number (hundredths of h.mm) the hours and the hundredths are taken apart as
// every reader of the database does (hours × 60 + hundredths), so a stored 1.75 counts
// 135 minutes; text typed by the operator must keep its minutes below 60.
#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

class Horas {
public:
    constexpr Horas() = default;

    static constexpr Horas deMinutos(qint64 minutos) { return Horas(minutos); }
    // Hundredths of h.mm as stored: 130 is 1.30, 90 minutes; -130 is -90 minutes. The last
    // two digits are minutes even when they reach 60 or more (175: 60 + 75 minutes).
    static constexpr Horas deCentavos(qint64 centavos) {
        const qint64 a = centavos < 0 ? -centavos : centavos;
        const qint64 m = (a / 100) * 60 + a % 100;
        return Horas(centavos < 0 ? -m : m);
    }
    // A number read from the database, taken to exact hundredths first (half away from zero).
    static Horas deNumero(double valor);
    // Text "h.mm" or "h,mm": an optional "-", the hours (digits, may be empty), then
    // optionally "." or "," and one or two digits of minutes ("1.3" reads as 1.30, as the
    // number it is). Blanks around it are ignored; a blank text is zero. Anything else, or
    // minutes of 60 or more, gives no value.
    static std::optional<Horas> deTexto(const QString& texto);
    // A time "HH:MM" (or a punch "HH.MM"): hours from characters 1-2, minutes from 4-5,
    // whatever the separator; a blank part counts 0, as every reader of times does.
    static Horas deHorario(const QString& horario);

    constexpr qint64 minutos() const { return m_minutos; }
    // Hundredths of h.mm: 90 minutes give 130; -90 give -130.
    constexpr qint64 centavos() const {
        const qint64 a = m_minutos < 0 ? -m_minutos : m_minutos;
        const qint64 c = (a / 60) * 100 + a % 60;
        return m_minutos < 0 ? -c : c;
    }
    // The h.mm number for a numeric column (1.3 for 90 minutes).
    double numero() const { return static_cast<double>(centavos()) / 100.0; }
    // "1.30", "-0.05", "12.00"; with `separador` "," as "1,30".
    QString texto(QChar separador = QLatin1Char('.')) const;
    // A time of day "HH:MM" (two-digit hours and minutes; hours may exceed 23, kept as
    // they are; a negative value gives "-" before the hours).
    QString horario(QChar separador = QLatin1Char(':')) const;

    constexpr bool zero() const { return m_minutos == 0; }
    constexpr bool negativo() const { return m_minutos < 0; }

    constexpr Horas operator+(Horas o) const { return Horas(m_minutos + o.m_minutos); }
    constexpr Horas operator-(Horas o) const { return Horas(m_minutos - o.m_minutos); }
    constexpr Horas operator-() const { return Horas(-m_minutos); }
    constexpr Horas& operator+=(Horas o) { m_minutos += o.m_minutos; return *this; }
    constexpr Horas& operator-=(Horas o) { m_minutos -= o.m_minutos; return *this; }
    constexpr auto operator<=>(const Horas&) const = default;

private:
    constexpr explicit Horas(qint64 minutos) : m_minutos(minutos) {}
    qint64 m_minutos = 0;
};
