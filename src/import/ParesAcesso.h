#pragma once
// Mode "3": a day's punches as entry and exit pairs of dnvControleAcessos.
#include "ContextoImportacao.h"
#include "RegistrosPeriodo.h"
#include <QVector>

namespace importacao {

class ParesAcesso {
public:
    // `gravados`: the period's stored pairs, loaded once; the pairs formed are added to it.
    ParesAcesso(ContextoImportacao& ctx, AcessosGravados& gravados);

    // The day's new pairs of employee `e`, in order. Unless ctx.opcoes.importaSemHorario
    // ("Considera marcações repetidas") is set, a punch equal to the one before it is left
    // out; the day's punches are packed into the first slots, and each pair's exit slot is
    // blanked. Slots 1 and 2, 3 and 4, ... pair up; a last punch alone gets a pair with the
    // exit " " and no time. A pair whose entry and exit are already stored for the employee
    // and day is skipped; the others are numbered after the day's highest stored sequence
    // (ctx.estado.mSequencia holds the last number given).
    QVector<ParAcesso> forma(const EmpregadoExecucao& e, DadosDia& dia);

private:
    ContextoImportacao& m_ctx;
    AcessosGravados& m_gravados;
};

} // namespace importacao
