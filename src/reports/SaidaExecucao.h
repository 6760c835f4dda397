#pragma once
// The output of a console run: its options from the mode and the window, the head of the
// hours-bank summary on the raw output, and the totals block after the loop.
#include "ContextoConsole.h"

namespace relatorios {
struct OpcoesSaida;
}

namespace console {

// The output of a run of mode `m` with the options `o`: what "Saída" and the mode say.
relatorios::OpcoesSaida OpcoesDaSaida(const ModoConsole& m, const OpcoesRunConsole& o);

// The head of the tab-separated hours-bank summary on the raw output.
void CabecalhoResumoBancoHoras(ContextoConsole& ctx);

// The report totals of the mode after the loop, the listing's last group and the time-card
// summary's last group and general totals among them.
void ImprimeTotais(ContextoConsole& ctx, CorpoConsole& corpo);

} // namespace console
