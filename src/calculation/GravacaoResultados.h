#pragma once
// Storing a calculated day and the weekly checks that follow it, on one employee's rows in
// memory: the day's figures go into its row (all of them after an import, the ticked groups
// on a recalculation, their "_O" twins on the original calculation), then the week may lose
// its paid rest through an absence or lateness, the lateness of a week or of the closing
// period within its tolerance is forgiven, and the holidays of a week that lost its rest are
// charged after the employee's last day. Every mode charges a week alike: a Sunday holiday is
// the lost rest itself and is never charged again as a holiday.
//
// A week's loss stands only on what still stands in it: when a tolerance forgives the
// lateness of a week the week is decided again (redecideSemana); after the excuses every week
// the run touches is decided again from all of its rows (decideCorrecao).
//
// Week queries see the rows as written so far in this run; a row the run will still rewrite
// counts with DSR and Atrasos 0 where it rewrites them (a charge left there by an earlier
// calculation no longer hides a new absence earlier in the week). In the original
// calculation they read and change the "_O" twins.
//
//   DiasEmpregado dias = ...;                 // the employee's rows, period and weeks around it
//   GravacaoResultados g(opcoes, ctx.ambiente.variante);
//   g.preparaEmpregado(dias);
//   for each calculated day, after the bank step:
//       g.gravaDia(dias, *dias.dia(d), r.acumuladores, r.mObservacoes, afastado, regra, base);
//   g.cobraFeriadosPerdidos(dias);
//   for each row with `gravar` set: store those columns (ColunasGravadas names all of a mode).
//   after an excuse changed a row of the week of d:
//       g.redecideSemana(dias, d, regra, base);   // then store the rows with `gravar` set
#include "calculation/CalculoDia.h"
#include "calculation/ColunasGravacao.h"
#include "core/RegrasApontamento.h"
#include <algorithm>
#include <utility>
#include <vector>

namespace calculo {

// The rank of a row whose paid rest an entry's figures show, read back (DiaEmpregado::
// lancamentoDSR); the entries a run applies rank above it, by the order they were made.
constexpr int kDescansoLido = 1;
inline int PosicaoDescanso(int ordem) { return kDescansoLido + 1 + std::max(0, ordem); }

struct DiaEmpregado {
    Apontamento linha;
    // In the mode's day selection: the lost-holiday charge reaches only these rows.
    bool naSelecao = false;
    // The run rewrites the row later: until then week queries see its DSR (Atrasos) as 0.
    bool reescreveDSR = false;
    bool reescreveAtrasos = false;
    // The columns changed in memory, to store.
    ColunasLinha gravar;
    // The day's weekly checks ran in this run (a recalculation passes an excused day over).
    bool verificado = false;
    // An operator's entry of the paid rest stands on the day (it found the rest here, or is
    // about to be applied): the week's charge stays here while the day's own absence or
    // lateness costs the rest; of two such days, that of the later entry (the higher number).
    // A row the run did not calculate tells it by its rest excused, to the bank or
    // compensated (kDescansoLido). 0: none.
    int lancamentoDSR = 0;
    // The row held an entry's excuse of the rest (excused, to the bank or compensated) when the
    // run read it.
    bool descansoLido = false;
    // This run charged the week's lost rest here, with these minutes.
    bool dsrCobrado = false;
    std::int64_t minutosDSR = 0;
    // This run charged a lost holiday here; what the row held before, and the charge.
    bool feriadoCobrado = false;
    std::int64_t faltasAntes = 0, faltasEmHorasAntes = 0;
    std::int64_t faltasCobradas = 0, faltasEmHorasCobradas = 0;
};

// The Sunday and the Saturday of the day's week.
std::pair<QDate, QDate> Semana(const QDate& d);

// One employee's rows in date order.
struct DiasEmpregado {
    std::vector<DiaEmpregado> dias;
    DiaEmpregado* dia(const QDate& data);
};

// An entry of the lost-holiday list.
struct FeriadoPerdido {
    QDate data;
    std::int64_t dias = kUmDia;  // hundredths of a day
    std::int64_t minutos = 0;
};

class GravacaoResultados {
public:
    // `op.modo` "1", "2" or "4"; `variante` the run's customer variant.
    GravacaoResultados(const OpcoesExecucao& op, const Variante& variante);

    // Before the employee's first day: clears the lost-holiday list and marks the rows of
    // the period the run will rewrite, and the rows of the mode's day selection (from the
    // start date in mode "1", from the day before it otherwise). A caller whose selection
    // differs sets `naSelecao` itself afterwards.
    void preparaEmpregado(DiasEmpregado& dias);

    // Stores the day's figures into `dia` with the writer of the mode (GravaResultadoOriginal
    // in mode "4", GravaResultado otherwise) and runs the weekly checks. `afastado`: a leave
    // found in this run covers the day (its text stays on a full recalculation).
    // `baseMensalHoras` is the employee's BaseMensalHoras.
    void gravaDia(DiasEmpregado& dias, DiaEmpregado& dia, const AcumuladoresDia& acumulados,
                  const QString& observacoes, bool afastado, const RegraApontamento& regra,
                  Decimal4 baseMensalHoras);

    // After the employee's last day: each lost holiday of the list is charged as a day of
    // absence on its row, where the mode's selection holds it.
    void cobraFeriadosPerdidos(DiasEmpregado& dias);

    // Decides again the paid-rest loss and the lost holidays of the week of `dia` from what
    // its rows hold now: the charges this run made there are withdrawn where they still stand
    // as made (a charge an excuse has since moved stays as the excuse left it), and the
    // week's checked days are checked again in date order: the charge goes to the first that
    // costs the rest. After cobraFeriadosPerdidos the
    // week's holidays are charged again at once.
    void redecideSemana(DiasEmpregado& dias, const QDate& dia, const RegraApontamento& regra,
                        Decimal4 baseMensalHoras);

    // The week of `dia` decided from all of its rows, as they stand after the excuses: the
    // calculation's pass after its excuses and every correction window that changes a day
    // call it. The rows this run did not calculate (outside its period, passed over, or all
    // of them in a window) have their charges read back (the rest is lost on the row that
    // holds any paid-rest figure; a holiday's absence figures are its lost-holiday charge),
    // the paid rest's own excuses are set aside, every row is checked again in date order
    // (redecideSemana), and a charge that still stands gets its paid rest's excuses back as
    // they were. The week's charge and lost holidays go wherever they must stand, rows
    // outside the run's period included (their `gravar` names the columns changed): a week
    // carries one charge while an absence (or the lateness) of it stands, and none when none
    // stands. The charge stands on the day of an entry of the rest (`lancamentoDSR`) while
    // that day's own absence or lateness costs the rest; else on the first day, in date
    // order, whose absence stands or whose lateness takes the week's standing lateness past
    // the tolerance, whatever day carried it before. The rest's excuses read back from a row
    // stay only where the charge stays.
    void decideCorrecao(DiasEmpregado& dias, const QDate& dia, const RegraApontamento& regra,
                        Decimal4 baseMensalHoras);

    const std::vector<FeriadoPerdido>& feriadosPerdidos() const { return m_feriados; }

private:
    Coluna col(Coluna atual) const { return m_original ? Original(atual) : atual; }
    // The current columns: every group after an import; the ticked groups, the remark and,
    // after a full recalculation, the excuse code on a recalculation.
    void GravaResultado(DiaEmpregado& dia, const ResultadosDia& acum, const QString& observacoes,
                        bool afastado) const;
    // The ticked groups' "_O" twins and Observacoes_O.
    void GravaResultadoOriginal(DiaEmpregado& dia, const ResultadosDia& acum,
                                const QString& observacoes, bool afastado) const;
    std::int64_t dsrVisto(const DiaEmpregado& d) const;
    std::int64_t atrasosVisto(const DiaEmpregado& d) const;
    void poe(DiaEmpregado& d, Coluna atual, std::int64_t valor) const;
    void poeGrupos(DiaEmpregado& dia, const ResultadosDia& acum) const;
    bool semanaTemDSR(DiasEmpregado& dias, const QDate& dia) const;
    void registraDSR(DiaEmpregado& d, std::int64_t minutos) const;
    // The charge the week of `dia` has on another day moved to `portador`.
    void levaDSR(DiasEmpregado& dias, const QDate& dia, DiaEmpregado& portador) const;
    void listaFeriados(DiasEmpregado& dias, const QDate& dia, std::int64_t minutos);
    void verificaSemana(DiasEmpregado& dias, DiaEmpregado& dia, const RegraApontamento& regra,
                        Decimal4 baseMensalHoras);
    void cobra(DiasEmpregado& dias, const FeriadoPerdido& f);
    void toleraAtrasos(DiasEmpregado& dias, const QDate& de, const QDate& ate, int tolerancia,
                       const RegraApontamento& regra, Decimal4 baseMensalHoras);

    OpcoesExecucao m_op;
    Variante m_variante;
    bool m_modo1 = false, m_original = false;
    std::vector<FeriadoPerdido> m_feriados;
    bool m_feriadosCobrados = false;  // cobraFeriadosPerdidos has run
};

} // namespace calculo
