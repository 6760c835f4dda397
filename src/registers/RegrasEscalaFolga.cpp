/*
 * Checks the input of a days-off scale and works out its free dates. The single checks serve one
 * box at a time, and the calculation repeats the two count checks itself, so it can be called
 * without them.
 */
#include "RegrasEscalaFolga.h"

QString MensagemEscala(FalhaEscala falha) {
    switch (falha) {
    case FalhaEscala::Nenhuma: return {};
    case FalhaEscala::DataFinal:
        return QStringLiteral(
            "Data final do cálculo da Escala de Folga deve ser maior que a Data Inicial !");
    case FalhaEscala::DiasTrabalhados:
        return QStringLiteral("Quantidade de dias Trabalhados inválido !");
    case FalhaEscala::DiasFolga: return QStringLiteral("Quantidade de dias de Folga inválido !");
    case FalhaEscala::Periodo: return QStringLiteral("Período para cálculo inválido !");
    }
    return {};
}

FalhaEscala VerificaDatasEscala(const QDate& inicio, const QDate& fim) {
    return fim > inicio ? FalhaEscala::Nenhuma : FalhaEscala::DataFinal;
}

FalhaEscala VerificaDiasTrabalhados(int n) {
    return n > 0 ? FalhaEscala::Nenhuma : FalhaEscala::DiasTrabalhados;
}

FalhaEscala VerificaDiasFolga(int m) {
    return m > 0 ? FalhaEscala::Nenhuma : FalhaEscala::DiasFolga;
}

EscalaCalculada CalculaEscalaFolga(const QDate& inicio, const QDate& fim, int n, int m) {
    EscalaCalculada r;
    if ((r.falha = VerificaDiasFolga(m)) != FalhaEscala::Nenhuma) return r;
    if ((r.falha = VerificaDiasTrabalhados(n)) != FalhaEscala::Nenhuma) return r;
    // With 5 worked days and 2 off the end must lie at least 7 days after the start. The sum is
    // made in 64 bits so that two large counts cannot overflow.
    if (fim <= inicio || inicio.daysTo(fim) < qint64(n) + m) {
        r.falha = FalhaEscala::Periodo;
        return r;
    }
    const qint64 ciclo = qint64(n) + m;
    // With 5 and 2, days 5 and 6 are off and day 7 opens the next cycle.
    for (qint64 j = 0, dias = inicio.daysTo(fim); j <= dias; ++j)
        if (j % ciclo >= n) r.folgas << inicio.addDays(j);
    return r;
}
