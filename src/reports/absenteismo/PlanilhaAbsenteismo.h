#pragma once
// The absenteeism spreadsheet model: eleven lines of cells joined by one TAB, meant to be
// pasted into a spreadsheet: the period with a column for each structure node with anything
// counted and a TOTAL column, a separator (the output's blank line), then nine labelled rows
// of day counts and the lost-day percentage. The TOTAL column is the counting's total, which
// counts each day once however many nested nodes it feeds. No pages, no page heads.
//
//   absenteismo::ImprimePlanilha(saida, contagem, inicio, fim);
#include "ContagemAbsenteismo.h"
#include <QDate>
#include <QStringList>

namespace relatorios {
class SaidaRelatorio;
}

namespace absenteismo {

// The nine rows after the header and the separator, cells joined by TAB.
QStringList LinhasPlanilha(const Contagem& c);

// Writes the eleven lines; false once the output failed.
bool ImprimePlanilha(relatorios::SaidaRelatorio& saida, const Contagem& c, const QDate& dataInicial,
                     const QDate& dataFinal);

} // namespace absenteismo
