#pragma once
// The excuse run: after a calculation it applies the stored excuse entries of the period
// again to the day rows that calculation has just written, moving the excused quantities
// into their excused columns, or for entries of type "H" into the day's hours-bank columns
// and "J" movements of the hours bank.
//
// The caller runs it right after a calculation of the same period, in mode "1" and in mode
// "2" while "Limpa Justificativas (Abonos)" is unticked, and only when that calculation went
// to its end: after one that stopped early (its messages shown) no excuse is applied. It
// runs inside the caller's transaction.
#include "LancamentoJustificativa.h"
#include "core/Apontamento.h"
#include "calculation/MovimentoBancoHoras.h"
#include "core/ContextoCalculo.h"
#include <QVector>

namespace calculo {

// What the run changed, for its writer.
struct ResultadoAbonos {
    // An entry touched the period, so the run took place and appended its audit record.
    bool aplicado = false;
    // The rows of `dias` an entry changed, ascending.
    QVector<qsizetype> diasAlterados;
    // The run's postings are the movements of `banco` from this index on.
    qsizetype primeiroMovimento = 0;
};

// `lancamentos`: the company's entries that may touch the period, in any order; the run
// applies those that do, ordered by first day, then employee.
// `empregados`: the run's employees, for the structure of an entry for every employee.
// `dias`: the calculation's rows; `calculados`: the indices of those it has just written,
// the only rows an entry reaches (the others still carry their earlier excuses).
// `banco`: the company's hours-bank movements as the calculation left them; the postings
// are appended, each numbered after the last movement of its employee and date.
// With no entry touching the period nothing changes and no audit record is appended;
// otherwise one "08" record keyed company-start-end-employee-J (or TODOS-J).
ResultadoAbonos LancaAbonos(const QVector<LancamentoJustificativa>& lancamentos,
                            const OpcoesExecucao& opcoes,
                            const QVector<EmpregadoExecucao>& empregados,
                            QVector<Apontamento>& dias, const QVector<qsizetype>& calculados,
                            QVector<MovimentoBancoHoras>& banco,
                            Execucao* execucao,
                            RelatorioExecucao& relatorio);

// The progress caption of the run: on the waiting panel, on the progress panel in modes "1"
// and "5".
void LegendaAbonos(Execucao* execucao, const QString& modo,
                   const QString& texto);

} // namespace calculo
