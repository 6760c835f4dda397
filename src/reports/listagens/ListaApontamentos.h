#pragma once
// The daily listings' body (modes "2", "4", "6"): for the console's current employee, the
// walk of the employee's day rows (employment, entry-time window, the mode's day choice),
// the day blocks with their group and page breaks or the absence questionnaires, the sums,
// and the employee's totals; all lines through the run's Paginador, which owns the pages.
//
//   listagens::OpcoesListagem o = ...;      // from the console's controls
//   listagens::DefinePaginasListagem(pag, ctx, o);
//   for (each employee) listagens::ListaApontamentos(ctx, pag, o);
//   // after the loop the console prints the last group (ImprimeTotaisListagem) and the report
//   // totals (relatorios::ImprimeTotaisRelatorio)
#include "LinhasListagem.h"
#include "SelecaoDias.h"
#include <QDate>
#include <QString>

struct ContextoConsole;

namespace relatorios {
class Paginador;
}

namespace listagens {

struct OpcoesListagem {
    OpcoesSelecao selecao;  // selecao.modo is the mode
    QString txtFaixaEntradaInicio = QStringLiteral("00:00"), txtFaixaEntradaFim = QStringLiteral("23:59");
    bool chkColBH = false;             // "Imprime só totais"
    bool chkImpTotEmpregados = false;  // "ImprimeTotais por Empregado"
    bool optOrdemEstrutura = false;
    bool todasEstruturas = true;       // "Todas as Estruturas Organizacionais..." chosen
    bool matricial = false;            // the raw text output
    QDate inicio, fim, hoje;
};

// A masked "HH:MM" box, a schedule time or an access time ("HH.MM") as the number HHMM
// (07:30 gives 730; blanks are skipped; no digits give 0).
int HHMM(const QString& t);

// The page header and closing lines of modes "2" and "4"; mode "6" pages have neither.
void DefinePaginasListagem(relatorios::Paginador& pag, ContextoConsole& ctx, const OpcoesListagem& o);

// One call per selected employee (ctx.empregadoAtual()).
void ListaApontamentos(ContextoConsole& ctx, relatorios::Paginador& pag, const OpcoesListagem& o);

// The group block of mode "2" ordered by structure (the figures stay as summed).
void ImprimeTotaisListagem(ContextoConsole& ctx, relatorios::Paginador& pag, const OpcoesListagem& o);

// The group figures of the context.
TotaisBloco TotaisDoGrupo(const ContextoConsole& ctx);

} // namespace listagens
