// The hours-bank statement (mode "B", "Extrato (Completo)", raw output to a file) of 1,000
// employees over a month (bench/MesRelatorios: five years of bank movements before it and the
// month's own) through the console's run as the operator starts it, against a bare loop of the
// SQLite C API (compara::Relatorio): the run's own statements and values (taken from its
// traced run), for each employee his movements of the period, the balance of those before it
// and his opening balance asked as the run asks them, the mode's own body over them and the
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
    compara::Instrucao periodo, anteriores, saldo;
};

// An employee's movements as the run keeps them: the period's, and those before it as one
// movement of their balance first.
long long Movimentos(sqlite3_stmt* periodo, sqlite3_stmt* anteriores, ContextoConsole& c, int empregado) {
    long long lido = 0;
    auto& linhas = c.mRsBancoHoras.linhas;
    linhas.clear();
    while (sqlite3_step(periodo) == SQLITE_ROW) {
        linhas.push_back({sqlite3_column_int(periodo, 0), compara::Texto(periodo, 1), compara::Texto(periodo, 2),
                          compara::TextoAparado(periodo, 3), compara::Centesimos(periodo, 4),
                          compara::Centesimos(periodo, 5), text::trimBlanks(compara::Texto(periodo, 6))});
        lido += linhas.back().HorasCredito;
    }
    if (sqlite3_step(anteriores) == SQLITE_ROW && sqlite3_column_int64(anteriores, 0) > 0) {
        const std::int64_t s = sqlite3_column_int64(anteriores, 1);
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
            sql.anteriores = compara::DoPrograma(tp, "Select count(*), COALESCE(SUM(", "dnvBancoHoras");
            sql.saldo = compara::DoPrograma(tp, "Select COALESCE(SUM(", "dnvBancoHoras");
            return {sql.periodo.sql, sql.anteriores.sql, sql.saldo.sql};
        },
        [](compara::Laco& l) -> compara::Relatorio::Carrega {
            auto periodo = std::make_shared<compara::Repetida>(l, sql.periodo);
            auto anteriores = std::make_shared<compara::Repetida>(l, sql.anteriores);
            auto saldo = std::make_shared<compara::Repetida>(l, sql.saldo);
            return [periodo, anteriores, saldo](ContextoConsole& c, const EmpregadoConsole& e) {
                const long long lido = Movimentos(periodo->proxima(), anteriores->proxima(), c, e.CodigoEmpregado);
                sqlite3_stmt* st = saldo->proxima();
                c.mSaldoAnteriorBH = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
                return lido;
            };
        },
        cartao::InstalaCorposCartao, mesrelatorios::kMomento);
    return r;
}

void BM_ExtratoBancoHorasBase(benchmark::State& state) { Extrato().laco(state, mesrelatorios::Origem()); }

void BM_ExtratoBancoHoras(benchmark::State& state) { Extrato().programa(state, mesrelatorios::Origem()); }

} // namespace

BENCHMARK(BM_ExtratoBancoHorasBase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExtratoBancoHoras)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
