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
#include "RegrasAbono.h"
#include "core/Apontamento.h"
#include "calculation/MovimentoBancoHoras.h"
#include "core/ContextoCalculo.h"
#include <QHash>
#include <QVector>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace calculo {

// The destination an entry carries (LancamentoJustificativa::Destino).
DestinoAbono DestinoDoLancamento(const LancamentoJustificativa& l);

// Which occurrences a pass applies. The calculation applies the paid rest's ("DS") after it
// has decided again the weeks the other occurrences changed, so that the decision never
// charges again a rest an entry has excused; the collective window's save does the same.
enum class PassoAbonos { Todos, SemDSR, SoDSR };

// The occurrence codes of `ocorrencia` that a pass applies, in the order HE, AN, FA, AT, DS.
QString OcorrenciasDoPasso(const QString& ocorrencia, PassoAbonos passo);

// One entry on one day's figures: the occurrence rules it names (those of the pass), in the
// order HE, AN, FA, AT, DS, each seeing what the earlier ones left, with the entry's type,
// quantity and destination; `alterou` when one found its occurrence standing, and the
// postings in order. The collective window's save and every later run apply an entry through
// this one function.
struct EfeitoLancamento {
    bool alterou = false;
    QVector<PostagemAbono> postagens;
};
EfeitoLancamento AplicaOcorrencias(ResultadosDia& d, const LancamentoJustificativa& l,
                                   PassoAbonos passo = PassoAbonos::Todos);

// What the run changed, for its writer.
struct ResultadoAbonos {
    // An entry touched the period, so the run took place and appended its audit record.
    bool aplicado = false;
    // The rows of `dias` an entry changed, ascending.
    QVector<qsizetype> diasAlterados;
    // The run's postings are the movements of `banco` from this index on.
    qsizetype primeiroMovimento = 0;
};

// The days each entry reached in the pass without the paid rest, for the rest's pass: an
// entry's occurrences are one application, so in mode "2" the code its other occurrences have
// just given a day does not pass that day over for its paid rest.
// With the week decided between entries (see AplicacaoAbonos::aplica), also the rows whose
// paid rest each entry of the rest found standing at its turn, those entries in order: the pass
// SoDSR applies an entry of the rest to those rows only, and gives them the entry's remark and
// code even when a later entry's decision has taken the rest away since, as the window did.
struct AlcanceAbonos {
    std::set<std::pair<const LancamentoJustificativa*, const Apontamento*>> dias;
    bool naVez = false;
    std::map<const Apontamento*, std::vector<const LancamentoJustificativa*>> restoNaVez;
    // Of those, the entries whose row lost the week's charge after their turn (a later entry
    // moved it): their excuse is gone, as the window's decision took it, even if the charge
    // comes back; the row keeps their remark and code.
    std::set<std::pair<const Apontamento*, const LancamentoJustificativa*>> retirados;
    // The entry (its place in the run's order) whose code and remark each row holds: the
    // pass SoDSR gives a row its entry's only when that entry came later.
    std::map<const Apontamento*, std::ptrdiff_t> codigoDe;
    // The entry of the rest at its turn (while the rows it reaches are seen as its window saw them).
    const LancamentoJustificativa* daVez = nullptr;
};

// The run prepared once and applied in parts: to one employee's rows at a time (right after
// the calculation wrote them) or to all rows at once; each row sees the entries in the same
// order either way.
// `lancamentos`: the company's entries that may touch the period, in any order; the run
// applies those that do in the order they were made (Ordem), after the unnumbered entries of
// older databases, ordered by first day, then employee, then type ("H", "I", "P").
// `empregados`: the run's employees, for the structure of an entry for every employee.
class AplicacaoAbonos {
public:
    AplicacaoAbonos(const QVector<LancamentoJustificativa>& lancamentos, const OpcoesExecucao& opcoes,
                    const QVector<EmpregadoExecucao>& empregados);
    // An entry touches the period: the run takes place and appends its audit record.
    bool aplicado() const { return !m_selecao.empty(); }
    // `dias`: the calculation's rows; `calculados`: the indices of those it has just written,
    // the only rows an entry reaches (the others still carry their earlier excuses).
    // `banco`: the hours-bank movements of the rows' employees as the calculation left them
    // (at least); the postings are appended, each numbered after the last movement of its
    // employee and date. Returns the indices of the rows an entry changed, ascending.
    // `alcance`: filled by the pass SemDSR, read by the pass SoDSR over the same rows.
    QVector<qsizetype> aplica(QVector<Apontamento>& dias, const QVector<qsizetype>& calculados,
                              QVector<MovimentoBancoHoras>& banco,
                              Execucao* execucao, PassoAbonos passo = PassoAbonos::Todos,
                              AlcanceAbonos* alcance = nullptr) const;
    // The same on rows the caller keeps where they are. `semanaDecidida`, when given, returns a
    // row's figures as the week's decision would leave them over the entries applied so far (the
    // rows themselves unchanged), as the window that made the next entry saw them, for it
    // decides the week after each entry: an entry excusing absences reaches a lost holiday only
    // if the holiday is lost then (its charge is the week's decision), and an entry of the paid
    // rest reaches the rows whose rest stands at its turn (`alcance->restoNaVez`). Its second
    // argument, at the turn of an entry of the rest, holds the rows that entry reaches (the
    // week keeps the charge on the day of an entry of the rest while that day costs it);
    // else it is empty.
    using SemanaDecidida =
        std::function<ResultadosDia(const Apontamento&, const std::set<const Apontamento*>& descanso)>;
    QVector<qsizetype> aplica(std::span<Apontamento* const> dias, const QVector<qsizetype>& calculados,
                              QVector<MovimentoBancoHoras>& banco,
                              Execucao* execucao, PassoAbonos passo = PassoAbonos::Todos,
                              AlcanceAbonos* alcance = nullptr, const SemanaDecidida& semanaDecidida = {}) const;
    // The run's one "08" record keyed company-start-end-employee-J (or TODOS-J), when aplicado.
    void registra(RelatorioExecucao& relatorio) const;

private:
    struct Selecionado {
        const LancamentoJustificativa* l;
        DiasLancamento dias;
    };
    // The entries, in the run's order, that may reach the employee's rows (0: any employee's).
    std::vector<const Selecionado*> entradas(int empregado) const;

    OpcoesExecucao m_opcoes;
    std::vector<Selecionado> m_selecao;  // every entry touching the period, in the run's order
    // Of those, the ones past the entry's own filters: by employee, and for every employee.
    QHash<int, std::vector<qsizetype>> m_doEmpregado;
    std::vector<qsizetype> m_deTodos;
    EstruturasEmpregados m_estruturas;
};

// The whole run over `dias` at once (see AplicacaoAbonos). With no entry touching the period
// nothing changes and no audit record is appended.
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
