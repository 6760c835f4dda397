#pragma once
// What a console run reads: its schedules and stored movement whole, and alongside its
// employee loop, one employee's at a time from one selection for the whole run, the day rows,
// the hours-bank entries and balances, the access pairs and the fiscal sheet's schedules; and
// each employee's members before his body runs.
#include "ContextoConsole.h"
#include "SelecaoEmpregados.h"
#include <QDate>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace db {
class Connection;
}

namespace console {

// The hours-bank balance of one employee at `inicio`, in minutes: the credits less the
// debits of every entry before it, and of the manual entries ("M") from it to `fim`; summed
// by the database, one selection of every employee's sum for the run, read alongside it.
// The employees are asked in the order of `empregados` (the run's codes; none: code order);
// one asked out of that order runs the selection again.
class SaldoBancoHoras {
public:
    SaldoBancoHoras(db::Connection& c, int empresa, const QDate& inicio, const QDate& fim,
                    const std::vector<int>& empregados = {});
    ~SaldoBancoHoras();
    std::int64_t saldo(int empregado);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The loop's members of the current employee (ctx.empregadoAtual()) before his body runs, in
// every mode: his name, function and rest padded, the Monday schedule, the structure's
// description, the compensation rule in force.
void PreparaEmpregado(ContextoConsole& ctx);

// Days worked of one employee in mode "7": days with a first punch, and days without one
// whose justification stands in one of the presence boxes, within admission and dismissal.
int ContaDiasTrabalhados(std::span<const Apontamento> dias, const EmpregadoConsole& e,
                         const std::array<QString, 6>& justificativasPresenca);

// The run's schedules (mRsHorarios) and its company's stored movement (mRsMovimentoMensal), whole.
void CarregaHorarios(db::Connection& c, ContextoConsole& ctx);
void CarregaMovimento(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p);

// The readers of the mode's data sets that follow the loop: made before it, each employee's
// rows read into the context in his turn, the rows a body changed written back before the
// next employee's are read.
class LeiturasExecucao {
public:
    // `corpo` names the day-row columns its body reads (none for the days-worked count).
    LeiturasExecucao(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p, const CorpoConsole* corpo);
    ~LeiturasExecucao();
    LeiturasExecucao(const LeiturasExecucao&) = delete;
    LeiturasExecucao& operator=(const LeiturasExecucao&) = delete;
    // The opening hours-bank balance of each employee, for a mode that prints it; opened
    // right before the loop.
    void abreSaldo(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p);
    // The employee's rows of every reader into the context, and his opening balance.
    void carrega(ContextoConsole& ctx, const EmpregadoConsole& e);
    bool leDias() const;
    // The employee's day rows his body changed, with the columns it changed.
    void gravaDias(ContextoConsole& ctx);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace console
