#pragma once
// A console run, free of widgets: one press of "&Confirma" after the option checks. Its rooms:
// the activation (AtivacaoConsole.h), the employees' selection (SelecaoEmpregados.h), what it
// reads alongside its loop (LeiturasExecucao.h), what it writes (GravacoesExecucao.h) and its
// output (SaidaExecucao.h); this one holds the run's steps.
//
//   ContextoConsole ctx;  ctx.modo = ModoConsole::porCodigo(gModo);  ctx.opcoes = ...;
//   console::AtivacaoConsole(gConexao, ctx, parametros);   // reference data, header
//   console::ExecutaConsole(gConexao, ctx, parametros);    // one press of "&Confirma"
#include "AtivacaoConsole.h"
#include "ContextoConsole.h"
#include "GravacoesExecucao.h"
#include "LeiturasExecucao.h"
#include "SaidaExecucao.h"
#include "SelecaoEmpregados.h"

namespace db {
class Connection;
}

namespace console {

// How a run ended.
enum class ResultadoConsole {
    Recusada,      // a check or the run's data refused it; its message shown, nothing written, the window stays
    SemEmpregado,  // "Nenhum Empregado selecionado !" (or no questionnaire to print); the window closes
    Falhou,        // a database failure: rolled back, its message shown; the window closes
    Concluida,     // committed and audited
};

// One press of "&Confirma" after the option checks: selection, data sets, the loop, the
// after-loop steps, the writes in one transaction, the audit after the commit.
ResultadoConsole ExecutaConsole(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p);

} // namespace console
