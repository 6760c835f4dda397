#pragma once
// The calculation run of the import window, installed in its hook: it loads once the rules,
// the structure nodes' rules and the company's hours-bank movements; then, employee by
// employee, it loads the day rows of the weeks around the period, calculates the days in
// date order, banks them, stores their figures and the weekly checks' charges and writes
// back the rows it changed; the movements last, all inside the confirm's transaction.
//
// The excuse application that follows a completed calculation works on the rows and the
// ledger the calculation left in memory, so it sees exactly what was just written. Of the
// rows only the weeks an excuse entry of the period may reach are kept (a month of a large
// company is not held whole): once the excuses are applied, the paid-rest loss and the lost
// holidays of each week an excuse changed are decided again from what still stands.
//
//   calculo::CalculoApontamento calculo;
//   InstalaCalculo(&calculo);   // the program, once; tests per fixture
#include "GravacaoResultados.h"
#include "core/Apontamento.h"
#include "calculation/MovimentoBancoHoras.h"
#include "excuses/LancamentoJustificativa.h"
#include "core/ContextoCalculo.h"
#include <QVector>

namespace calculo {

class CalculoApontamento : public GanchoCalculo {
public:
    // True when the run went to its end; false after one of its messages ("Nenhum
    // Apontamento ...", "Nenhuma Regra ...", "Nenhum empregado ..."), with nothing written.
    // Throws db::DbError when a read or a write fails; the caller rolls back.
    bool CalculaApontamento(db::Connection& c, ContextoCalculo& ctx,
                            Execucao* execucao,
                            RelatorioExecucao& relatorio) override;
    // Applies the period's excuse entries to the days the last completed calculation wrote;
    // nothing after a calculation that ended early.
    void LancaAbonos(db::Connection& c, ContextoCalculo& ctx, Execucao* execucao,
                     RelatorioExecucao& relatorio) override;

private:
    // An employee's rows of the weeks an excuse entry may reach, with what the weekly checks
    // need to decide those weeks again.
    struct SemanasEmpregado {
        DiasEmpregado dias;
        std::vector<bool> calculado;  // per row: the day loop wrote it (an excuse may reach it)
        GravacaoResultados escrita;
        RegraApontamento regra;
        Decimal4 base;
    };

    void esquece();
    // The weeks of the rows the excuses changed (`alterados`, indices into `origem`, the
    // (employee, row) of each row the excuses saw) are decided again; their changes written.
    void redecideSemanas(db::Connection& c, const std::vector<std::pair<size_t, size_t>>& origem,
                         const QVector<qsizetype>& alterados);

    bool m_completo = false;
    std::vector<SemanasEmpregado> m_semanas;  // employee order
    QVector<MovimentoBancoHoras> m_banco; // the company's movements as the run left them
    QVector<LancamentoJustificativa> m_lancamentos;  // the period's excuse entries
};

} // namespace calculo
