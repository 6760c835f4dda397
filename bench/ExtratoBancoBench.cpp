// The hours-bank statement (mode "B", "Extrato (Completo)", raw output to a file) of 1,000
// employees over a month (bench/MesRelatorios: five years of bank movements before it and the
// month's own) through the console's run as the operator starts it, against a bare loop of the
// SQLite C API (compara::Relatorio): the run's own statements and values (taken from its
// traced run), his movements of the period, the balance of those before it and his opening
// balance, each one selection walked beside the employees as the run reads them, the mode's own body over them and the
// same output. Before timing, the two outputs are compared byte for byte and the loop's
// statements counted against the run's.
#include "ComparaExecucao.h"
#include "MesRelatorios.h"
#include "core/Horas.h"
#include "platform/text/Text.h"
#include "reports/cartao/CorpoCartao.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

struct SqlExtrato {
    compara::Instrucao periodo, anteriores;
};

// An employee's movements as the run keeps them: the period's, and those before it as one
// movement of their balance first; each from the run's one selection of them.
long long Movimentos(compara::Corrente& periodo, compara::Corrente& anteriores, ContextoConsole& c, int empregado) {
    long long lido = 0;
    auto& linhas = c.mRsBancoHoras.linhas;
    linhas.clear();
    periodo.le(empregado, [&](sqlite3_stmt* st) {
        linhas.push_back({sqlite3_column_int(st, 0), compara::Texto(st, 1), compara::Texto(st, 2),
                          compara::TextoAparado(st, 3), compara::Centesimos(st, 4), compara::Centesimos(st, 5),
                          text::trimBlanks(compara::Texto(st, 6))});
        lido += linhas.back().HorasCredito;
    });
    bool existem = false;
    std::int64_t s = 0;
    anteriores.le(empregado, [&](sqlite3_stmt* st) {
        existem = sqlite3_column_int64(st, 1) > 0;
        s = sqlite3_column_int64(st, 2);
    });
    if (existem) {
        BancoHorasConsole anterior;
        anterior.CodigoEmpregado = empregado;
        (s < 0 ? anterior.HorasDebito : anterior.HorasCredito) = Horas::deMinutos(s < 0 ? -s : s).centavos();
        linhas.insert(linhas.begin(), anterior);
    }
    c.mRsBancoHoras.indexa([](const BancoHorasConsole& b) { return b.CodigoEmpregado; });
    return lido;
}

compara::Relatorio& Extrato() {
    static SqlExtrato sql;
    static compara::Relatorio r(
        QLatin1Char('B'),
        [](ContextoConsole& ctx) {
            ctx.opcoes.optRelCompleto = true;
            ctx.opcoes.optRelResumos = false;
        },
        "the hours-bank statement and the loop's",
        [](const traco::Traco& tp) -> std::vector<std::string> {
            sql.periodo = compara::DoPrograma(tp, "Select CodigoEmpregado, Data, Sequencia", "from dnvBancoHoras");
            sql.anteriores = compara::DoPrograma(tp, "Select CodigoEmpregado, count(*), COALESCE(SUM(", "dnvBancoHoras");
            return {sql.periodo.sql, sql.anteriores.sql};
        },
        [](compara::Laco& l) -> compara::Relatorio::Carrega {
            auto periodo = std::make_shared<compara::Corrente>(l, sql.periodo);
            auto anteriores = std::make_shared<compara::Corrente>(l, sql.anteriores);
            return [periodo, anteriores](ContextoConsole& c, const EmpregadoConsole& e) {
                return Movimentos(*periodo, *anteriores, c, e.CodigoEmpregado);
            };
        },
        cartao::InstalaCorposCartao, mesrelatorios::kMomento);
    return r;
}

void BM_ExtratoBancoHorasBase(benchmark::State& state) { Extrato().laco(state, mesrelatorios::Origem()); }

void BM_ExtratoBancoHoras(benchmark::State& state) { Extrato().programa(state, mesrelatorios::Origem()); }

// The peak memory of the run at 5,000 employees with five years of bank history.
void BM_ExtratoBancoHorasMemoria5000(benchmark::State& state) { Extrato().memoria(state, mesrelatorios::Origem5000()); }

} // namespace

BENCHMARK(BM_ExtratoBancoHorasBase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExtratoBancoHoras)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExtratoBancoHorasMemoria5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
