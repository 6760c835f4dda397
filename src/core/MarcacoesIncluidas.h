#pragma once
// Which treated punches of a day the clock recorded and which were included by hand: each
// treated punch, slot by slot, is the first imported punch of the same time not taken by an
// earlier slot; one that matches none was included. The AFDT writes an included punch with
// its justification, and the punch window warns when a save leaves one without.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>
#include <cstddef>

namespace marcacoes {

// A punch slot holds a punch when its hour is not blank.
inline bool Preenchida(QStringView m) {
    const auto branco = [&](qsizetype i) { return i >= m.size() || m[i] == QLatin1Char(' '); };
    return !(branco(0) && branco(1));
}

// Whether two punches are equal compared as five characters, blanks after a shorter text;
// no text made: every day of a file compares its punches.
inline bool MesmasCincoPosicoes(QStringView a, QStringView b) {
    const qsizetype n = std::max<qsizetype>(a.size(), 5);
    if (n != std::max<qsizetype>(b.size(), 5)) return false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ca = i < a.size() ? a[i] : QLatin1Char(' ');
        const QChar cb = i < b.size() ? b[i] : QLatin1Char(' ');
        if (ca != cb) return false;
    }
    return true;
}

// For each treated slot, the imported slot it is; -1 for an empty slot or an included punch.
template <class Tratadas, class Importadas>
std::array<int, 24> CasaMarcacoes(const Tratadas& tratadas, const Importadas& importadas) {
    std::array<int, 24> casada;
    casada.fill(-1);
    std::array<bool, 24> tomada{};
    for (std::size_t k = 0; k < 24; ++k) {
        const QStringView t = tratadas[k];
        if (!Preenchida(t)) continue;
        for (std::size_t j = 0; j < 24; ++j) {
            const QStringView i = importadas[j];
            if (!tomada[j] && Preenchida(i) && MesmasCincoPosicoes(i, t)) {
                tomada[j] = true;
                casada[k] = int(j);
                break;
            }
        }
    }
    return casada;
}

// The slots of the punches included by hand whose justification is not one of `registradas`
// (a code of 0 or less, or one no longer registered).
template <class Tratadas, class Importadas, class Codigos>
QList<int> IncluidasSemJustificativa(const Tratadas& tratadas, const Importadas& importadas,
                                     const Codigos& justificativas, const QSet<int>& registradas) {
    QList<int> r;
    const std::array<int, 24> casada = CasaMarcacoes(tratadas, importadas);
    for (std::size_t k = 0; k < 24; ++k)
        if (casada[k] < 0 && Preenchida(QStringView(tratadas[k])) &&
            !(justificativas[k] > 0 && registradas.contains(justificativas[k])))
            r << int(k);
    return r;
}

}  // namespace marcacoes
