#pragma once
// The calculation run of the import window, installed in its hook: it loads once the rules,
// the structure nodes' rules and the period's hours-bank movements; then, employee by
// employee, it loads the day rows of the weeks around the period, calculates the days in
// date order, banks them, stores their figures and the weekly checks' charges and writes
// back the rows it changed; the movements last, all inside the confirm's transaction.
//
// Where the run engine follows the calculation with the excuse application, the calculation
// applies the excuses to each employee's rows right after writing them, on the rows and the
// ledger just left in memory, so they see exactly what was just written and no more than one
// employee's rows is held: the paid-rest loss and the lost holidays of each week an excuse
// changed are then decided again from what still stands. The excuse run's hook adds its
// caption and its audit record after the calculation's.
//
//   calculo::CalculoApontamento calculo;
//   InstalaCalculo(&calculo);   // the program, once; tests per fixture
#include "GravacaoResultados.h"
#include "core/Apontamento.h"
#include "calculation/MovimentoBancoHoras.h"
#include "excuses/GravacaoAbonos.h"
#include "excuses/LancaAbonos.h"
#include "excuses/LancamentoJustificativa.h"
#include "core/ContextoCalculo.h"
#include <QVector>
#include <optional>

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
    // The excuse application (when the run has entries) on one employee's rows right after
    // the day loop wrote them: the changed rows' excuse columns are written; with
    // `decideSemanas` every week of `de`-`ate` is decided again from all of its rows (else the
    // weeks the excuses changed, over the calculated rows), and its loss and holiday charge
    // written wherever they changed; the postings kept for after the movements.
    struct Abonos {
        db::Connection& c;
        // The entries touching the period's whole weeks.
        const QVector<LancamentoJustificativa>& lancamentosDasSemanas;
        std::optional<apontamento::Gravador> colunasAbonos, semanas;
        std::optional<RetiraDSRDoBanco> tiraDSR;
        void aplica(const AplicacaoAbonos* aplicacao, bool decideSemanas, const QDate& de, const QDate& ate,
                    DiasEmpregado& dias,
                    const std::vector<bool>& calculado,
                    const std::vector<MovimentoBancoHoras>& movimentos, GravacaoResultados& escrita,
                    const RegraApontamento& regra, Decimal4 base, Execucao* ui,
                    QVector<MovimentoBancoHoras>& postagens);
    };

    void esquece();

    bool m_completo = false;
    QVector<LancamentoJustificativa> m_lancamentos;  // the period's excuse entries
    std::optional<AplicacaoAbonos> m_aplicacao;      // over m_lancamentos
    QVector<LancamentoJustificativa> m_lancamentosDasSemanas;  // those touching the period's weeks
};

} // namespace calculo
