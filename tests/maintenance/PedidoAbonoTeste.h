#pragma once
// The individual excuse window's frame for a test, its boxes given as a word.
#include "maintenance/AbonoIndividual.h"
#include <QDate>
#include <QString>

namespace manutencaoteste {

// "&Confirma" on `dia` with "Sim", the occurrence and the boxes of `modo`: "I" integral, "H"
// by hours; then "B" to the bank, "C" compensated, "P" with "Parcial" ticked. No
// justification, no observation.
inline manutencao::PedidoAbono PedidoDoModo(const QDate& dia, const char* ocorrencia, const char* modo,
                                            const char* horas) {
    const QString m = QString::fromLatin1(modo);
    manutencao::PedidoAbono p;
    p.dia = dia;
    p.sim = true;
    p.ocorrencia = QString::fromLatin1(ocorrencia);
    p.integral = m.startsWith(QLatin1Char('I'));
    p.parcial = m.contains(QLatin1Char('P'));
    p.transfereBH = m.contains(QLatin1Char('B'));
    p.compensacao = m.contains(QLatin1Char('C'));
    p.horas = QString::fromLatin1(horas);
    return p;
}

} // namespace manutencaoteste
