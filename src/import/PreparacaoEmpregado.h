#pragma once
// The outer frame of the per-employee work of an import run: for each employee the badge
// under which his punches were staged, his candidate schedules, the span of his working day
// and his staged punches; then, for each calendar day, the day start (weekday, contract,
// the day's schedule times, cleared slots) and the day end.
#include "ContextoImportacao.h"
#include "TabelaAuxiliar.h"
#include "TabelasImportacao.h"

namespace importacao {

class PreparacaoEmpregado {
public:
    // Reads the run's options, mIdEmpregado, the level widths and the company default of
    // `ctx`, and its variant; report lines go to ctx.relatorio.
    PreparacaoEmpregado(ContextoImportacao& ctx, const TabelasImportacao& tabelas,
                        const TabelaAuxiliar& auxiliar);

    // Prepares `emp` for the employee `e`. False when the employee is left out (no schedule
    // of his own with "Importa Empregados sem Horário" unticked): no day of his is visited.
    // A badge that does not fit the staging column is reported; the employee's days are
    // still visited, without punches.
    bool PreparaEmpregado(const EmpregadoExecucao& e, DadosEmpregado& emp);

    // Starts the day `dia`: `d` is cleared and takes the date, the weekday and, in the modes
    // "1" and "5", the day's schedule and reference times. Shows the progress. True when the
    // day lies within the contract and goes on to the day's steps.
    bool IniciaDia(const EmpregadoExecucao& e, const DadosEmpregado& emp, const QDate& dia,
                   DadosDia& d) const;

    // Ends a day, kept or not: the period's first day is over.
    static void TerminaDia(DadosEmpregado& emp) { emp.mPrimeiroDia = false; }

private:
    bool modoImportacao() const;  // modes "1" and "5"
    void procuraCandidatos(const EmpregadoExecucao& e, DadosEmpregado& emp) const;
    int padraoDaEstrutura(const EmpregadoExecucao& e) const;
    void defineCracha(const EmpregadoExecucao& e, DadosEmpregado& emp);

    ContextoImportacao& m_ctx;
    const TabelasImportacao& m_tabelas;
    const TabelaAuxiliar& m_auxiliar;
};

// The badge under which an employee's punches are staged, by the run's kind of badge
// (mIdEmpregado) and variant: a text (kinds "PIS" and "CPF"), a second number that stands
// for the first, or the number; what does not fit the staging column is named in `fora`.
struct CrachaEmpregado {
    bool textual = false;
    QString texto;             // the text badge, trailing blanks dropped
    qint64 numero = 0;         // the numeric badge
    qint32 secundario = 0;     // above 0: the badge his punches are found by instead
    QString fora;              // the badge's source past the staging column; empty: it fits
};
CrachaEmpregado CrachaDoEmpregado(const EmpregadoExecucao& e, const QString& idEmpregado, const Variante& variante);

// Minutes of a time text ("HH:MM", or a punch "HH.MM"): hours from characters 1-2, minutes
// from 4-5; a blank part reads 0, so a blank time is 0.
int MinutosDoTexto(const QString& horario);

// The span of a working day from its four times: from the entry to the exit, or to the
// interval out without a second shift, one day added across midnight, never below 660.
// Empty when neither end has its hour.
std::optional<int> DuracaoDaJornada(const std::array<QString, 4>& tempos);

// The weekday of a schedule by the day's weekday text, "1" (Sunday) to "7" (Saturday).
const DiaHorario& DiaDoHorario(const HorarioTrabalho& h, const QString& diaSemana);

// A weekday that holds only blanks and colons is blank: no work, no times.
bool DiaEmBranco(const DiaHorario& dia);

// How a report line of the run names an employee: "Empregado: 123 - NOME".
QString NomeDoEmpregado(const EmpregadoExecucao& e);

} // namespace importacao
