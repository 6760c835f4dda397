#pragma once
// Day result columns written as compact text for the tables: "HorasExtras=2.00 Faltas=1",
// hours as h.mm, day counts as plain numbers; a column not named is 0.
#include "core/Apontamento.h"
#include "core/Horas.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <gtest/gtest.h>

namespace testcalculo {

inline std::int64_t* Coluna(ResultadosDia& d, const QString& nome, bool* contagem) {
#define TAVRINO_COLUNA(n, c)                                                                  \
    if (nome == QLatin1String(#n)) {                                                          \
        *contagem = c;                                                                        \
        return &d.n;                                                                          \
    }
    TAVRINO_RESULTADOS_APONTAMENTO(TAVRINO_COLUNA)
#undef TAVRINO_COLUNA
    return nullptr;
}

// Hours "h.mm" to minutes.
inline std::int64_t Minutos(const QString& hmm) {
    const auto h = Horas::deTexto(hmm);
    EXPECT_TRUE(h.has_value()) << hmm.toStdString();
    return h ? h->minutos() : 0;
}

// A day count "1", "0.5", "0.34" to hundredths.
inline std::int64_t Centesimos(const QString& numero) {
    const QStringList p = numero.split(QLatin1Char('.'));
    const QString dec = (p.value(1) + QStringLiteral("00")).left(2);
    return p.value(0).toLongLong() * 100 + dec.toLongLong();
}

// Sets the named columns of `d`.
inline void Preenche(ResultadosDia& d, const char* colunas) {
    for (const QString& par : QString::fromUtf8(colunas).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString nome = par.section(QLatin1Char('='), 0, 0);
        const QString valor = par.section(QLatin1Char('='), 1);
        bool contagem = false;
        std::int64_t* c = Coluna(d, nome, &contagem);
        EXPECT_NE(c, nullptr) << nome.toStdString();
        if (c)
            *c = contagem ? Centesimos(valor) : Minutos(valor);
    }
}

inline ResultadosDia Dia(const char* colunas) {
    ResultadosDia d;
    Preenche(d, colunas);
    return d;
}

// Every non-zero column, as the tables write them, for readable failures.
inline std::string Texto(const ResultadosDia& d) {
    QStringList l;
#define TAVRINO_COLUNA(n, c)                                                                  \
    if (d.n != 0)                                                                             \
        l << QStringLiteral(#n "=") +                                                         \
                 (c ? QString::number(d.n / 100.0, 'f', 2) : Horas::deMinutos(d.n).texto());
    TAVRINO_RESULTADOS_APONTAMENTO(TAVRINO_COLUNA)
#undef TAVRINO_COLUNA
    return l.join(QLatin1Char(' ')).toStdString();
}

} // namespace testcalculo
