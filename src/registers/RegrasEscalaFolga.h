#pragma once
// The days-off scale's rules without the window: the checks of a generation's input and the
// cycle of N worked days followed by M days off over a period.
#include <QDate>
#include <QList>
#include <QString>

enum class FalhaEscala {
    Nenhuma,
    DataFinal,        // the end is not after the start
    DiasTrabalhados,  // N is 0 or less
    DiasFolga,        // M is 0 or less
    Periodo,          // the period is shorter than one cycle and one more day
};

// The operator's message of a refusal; empty for Nenhuma.
QString MensagemEscala(FalhaEscala falha);

// The end date's leave check, for a generation and a period deletion alike.
FalhaEscala VerificaDatasEscala(const QDate& inicio, const QDate& fim);
// Each count's leave check.
FalhaEscala VerificaDiasTrabalhados(int n);
FalhaEscala VerificaDiasFolga(int m);

struct EscalaCalculada {
    FalhaEscala falha = FalhaEscala::Nenhuma;
    QList<QDate> folgas;  // in date order; empty on a refusal
};

// Every check of a generation, in the order the operator meets them (days off, worked days,
// the period: it must run at least N + M days past the start), then the days off: counting
// from 0 at the start, day j is off when j modulo (N + M) is N or more; the last cycle is
// cut at the end, which is included.
EscalaCalculada CalculaEscalaFolga(const QDate& inicio, const QDate& fim, int n, int m);
