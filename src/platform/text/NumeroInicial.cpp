#include "NumeroInicial.h"
#include <cmath>

namespace {

// Only ASCII digits count. An index past the end gives false, so the scanning loops need no bound
// check of their own.
bool digito(const QString& s, qsizetype k) {
    return k < s.size() && s[k].unicode() >= '0' && s[k].unicode() <= '9';
}

bool sinal(const QString& s, qsizetype k) {
    return k < s.size() && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-'));
}

// Points grouping thousands: a first group of one to three digits, then groups of three.
bool gruposDeMilhar(QStringView t) {
    const auto grupos = t.split(QLatin1Char('.'));
    for (qsizetype g = 0; g < grupos.size(); ++g) {
        const qsizetype n = grupos[g].size();
        if (g == 0 ? (n < 1 || n > 3) : n != 3)
            return false;
    }
    return true;
}

// The digits of `corrida` (digits, points and commas only) as "inteiro.decimais" in the
// Brazilian form; nothing when they read as neither form.
std::optional<QString> formaBrasileira(QStringView corrida) {
    // "1.250,75" gives "1250.75" and "1.250.000" gives "1250000", but "1.250" has a single point
    // and no comma, so that point is the decimal sign and the value is one and a quarter.
    const qsizetype virgulas = corrida.count(QLatin1Char(','));
    const qsizetype pontos = corrida.count(QLatin1Char('.'));
    if (virgulas > 1)
        return std::nullopt;
    QStringView inteiro = corrida, decimais;
    if (virgulas == 1) {
        const qsizetype v = corrida.indexOf(QLatin1Char(','));
        inteiro = corrida.left(v);
        decimais = corrida.mid(v + 1);
        if (decimais.contains(QLatin1Char('.')))
            return std::nullopt;
    } else if (pontos == 1) {
        const qsizetype p = corrida.indexOf(QLatin1Char('.'));
        inteiro = corrida.left(p);
        decimais = corrida.mid(p + 1);
    }
    QString r;
    if (inteiro.contains(QLatin1Char('.'))) {
        if (!gruposDeMilhar(inteiro))
            return std::nullopt;
        for (QChar c : inteiro)
            if (c != QLatin1Char('.'))
                r += c;
    } else {
        r = inteiro.toString();
    }
    if (!decimais.isEmpty())
        r += QLatin1Char('.') + decimais.toString();
    return r;
}

} // namespace

LeituraNumero LeNumeroInicial(const QString& texto, Brancos brancos, Decimais decimais) {
    // The characters that count, blanks taken out where they may stand.
    QString s;
    s.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == QLatin1Char(' '))
        ++i;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == QLatin1Char(' ')) {
            if (brancos == Brancos::Iniciais)
                break;
            continue;
        }
        s += c;
    }
    // Breaking at an inner blank leaves i there, so "12  " is still complete while "1 2" is not.
    // When blanks are skipped everywhere, i is already at the end.
    const bool restoEmBranco = [&] {
        for (qsizetype k = i; k < texto.size(); ++k)
            if (texto[k] != QLatin1Char(' '))
                return false;
        return true;
    }();

    LeituraNumero r;
    qsizetype n = 0;
    if (sinal(s, n))
        ++n;
    const qsizetype inicioMantissa = n;
    QString numero;
    if (decimais == Decimais::Ponto) {
        while (digito(s, n))
            ++n;
        if (n < s.size() && s[n] == QLatin1Char('.')) {
            ++n;
            while (digito(s, n))
                ++n;
        }
        numero = s.mid(inicioMantissa, n - inicioMantissa);
    } else {
        auto separador = [&s](qsizetype k) {
            return k < s.size() && (s[k] == QLatin1Char('.') || s[k] == QLatin1Char(','));
        };
        // The whole run of digits and separators is taken before it is judged, so "1,2,3" is
        // refused instead of being read as 1,2 with a rest.
        while (digito(s, n) || separador(n))
            ++n;
        const std::optional<QString> forma =
            formaBrasileira(QStringView(s).mid(inicioMantissa, n - inicioMantissa));
        if (!forma) {
            r.valido = false;
            r.completo = false;
            return r;
        }
        numero = *forma;
    }
    bool temDigito = false;
    for (QChar c : numero)
        temDigito = temDigito || (c.unicode() >= '0' && c.unicode() <= '9');
    if (!temDigito) {
        // A lone sign or separator is no number; what follows it decides whether the text
        // held anything else.
        r.completo = n == s.size() && restoEmBranco;
        return r;
    }
    const QChar expoente = n < s.size() ? s[n].toUpper() : QChar();
    if (expoente == QLatin1Char('E') || expoente == QLatin1Char('D')) {
        qsizetype e = n + 1;
        if (sinal(s, e))
            ++e;
        if (digito(s, e)) {
            while (digito(s, e))
                ++e;
            numero += QLatin1Char('e') + s.mid(n + 1, e - n - 1);
            n = e;
        }
    }
    r.completo = n == s.size() && restoEmBranco;
    if (inicioMantissa > 0)
        numero.prepend(s[0]);
    bool ok = false;
    const double v = numero.toDouble(&ok);
    // Adding 0.0 turns a negative zero into plain zero. A value too large for a double gives 0
    // while valido stays true.
    r.valor = ok && std::isfinite(v) ? v + 0.0 : 0.0;
    return r;
}

double NumeroInicial(const QString& texto, Brancos brancos, Decimais decimais) {
    return LeNumeroInicial(texto, brancos, decimais).valor;
}

int InteiroInicial(const QString& texto, Brancos brancos, Decimais decimais) {
    // Rounding follows the current floating-point mode, by default halves to even: 2.5 gives 2 and
    // 3.5 gives 4. The range is tested before the cast because converting an out-of-range double
    // to int is undefined.
    const double r = std::nearbyint(NumeroInicial(texto, brancos, decimais));
    if (r > 2147483647.0 || r < -2147483648.0)
        return 0;
    return static_cast<int>(r);
}

std::optional<double> NumeroBrasileiro(const QString& texto) {
    const LeituraNumero l = LeNumeroInicial(texto, Brancos::Iniciais, Decimais::Virgula);
    if (!l.valido || !l.completo)
        return std::nullopt;
    return l.valor;
}
