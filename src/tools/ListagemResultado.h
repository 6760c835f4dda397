#pragma once
// The SQL console's listing of a result in fixed-pitch columns: the command text (each of its
// lines sliced as long as the rule), a page header with the date, time and page number, the
// column heads between rules, one line per row and a totals line of the amount columns. Written through the report pages
// (reports/Paginador.h) to the raw matrix output or to the preview text that graphic printing
// prints page by page.
#include "ResultadoComando.h"
#include "reports/SaidaRelatorio.h"
#include <QString>

namespace ferramentas {

struct ListagemFeita {
    bool paisagem = false;   // the rule, before any cut, is longer than 100 characters
    bool larga = false;      // the rule was cut: the listing has no page breaks
    int linhasPagina = 0;
    int paginas = 0;
};

// The raw output of a listing: the matrix bytes with no form feed before its first page.
class SaidaListagemRapida : public relatorios::SaidaMatricial {
public:
    using SaidaMatricial::SaidaMatricial;
    bool iniciaPagina(int pagina) override;
};

// Writes the listing of `r` (at least one row) to `saida`: `rapida` for the raw output (a
// SaidaListagemRapida, whose first control line the listing writes), else the preview text.
// The caller ends the output (termina()) and prints it.
ListagemFeita EscreveListagem(const ResultadoComando& r, relatorios::SaidaRelatorio& saida,
                              bool rapida);

} // namespace ferramentas
