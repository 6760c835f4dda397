// The fiscal time sheet (mode "E", raw output to a file) of 1,000 employees over a month
// (bench/MesRelatorios: punches as imported and as treated, their excuses, two years of day
// rows before the month) through the console's run as the operator starts it, against a
// streamed bare loop of the SQLite C API (compara::Relatorio): the run's own statements and
// values (taken from its traced run), its day rows read row by row into one employee's reused
// rows, the distinct schedules of the run's employees in one selection walked beside them, as the run reads them, the mode's own body over
// them and the same output. Before timing, the two outputs are compared byte for byte and the
// loop's statements counted against the run's.
#include "ComparaExecucao.h"
#include "MesRelatorios.h"
#include "reports/listagens/CorposListagem.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

struct SqlEspelho {
    compara::Instrucao dias, horarios;
};

compara::Relatorio& Espelho() {
    static SqlEspelho sql;
    static compara::Relatorio r(
        QLatin1Char('E'), {}, "the fiscal time sheet and the loop's",
        [](const traco::Traco& tp) -> std::vector<std::string> {
            sql.dias = compara::DoPrograma(tp, "SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento",
                                           "FROM dnvApontamentos");
            sql.horarios = compara::DoPrograma(tp, "Select CodigoEmpregado, Horario1", "dnvApontamentos");
            return {sql.dias.sql, sql.horarios.sql};
        },
        [](compara::Laco& l) -> compara::Relatorio::Carrega {
            // The texts the sheet prints: both sides' punches and the day's schedule.
            std::vector<apontamento::Coluna> textos;
            for (int k = 0; k < 24; ++k)
                for (apontamento::Coluna base : {apontamento::ColApont01, apontamento::ColApontOrig01})
                    textos.push_back(apontamento::Coluna(base + k));
            for (int k = 0; k < 4; ++k)
                textos.push_back(apontamento::Coluna(apontamento::ColHorario1 + k));
            auto dias = std::make_shared<compara::DiasDoLaco>(l, sql.dias, textos);
            auto horarios = std::make_shared<compara::Corrente>(l, sql.horarios);
            return [dias, horarios](ContextoConsole& c, const EmpregadoConsole& e) {
                long long lido = dias->carrega(c, e.CodigoEmpregado);
                auto& linhas = c.mRsHorariosEmpregado.linhas;
                linhas.clear();
                horarios->le(e.CodigoEmpregado, [&](sqlite3_stmt* st) {
                    HorarioEmpregadoConsole h;
                    h.CodigoEmpregado = sqlite3_column_int(st, 0);
                    for (int i = 0; i < 4; ++i) {
                        h.Horario[size_t(i)] = compara::Texto(st, 1 + i);
                        lido += h.Horario[size_t(i)].size();
                    }
                    linhas.push_back(std::move(h));
                });
                c.mRsHorariosEmpregado.indexa([](const HorarioEmpregadoConsole& h) { return h.CodigoEmpregado; });
                return lido;
            };
        },
        listagens::InstalaCorposListagem, mesrelatorios::kMomento);
    return r;
}

void BM_EspelhoPontoBase(benchmark::State& state) { Espelho().laco(state, mesrelatorios::Origem()); }

// The run's own reads and writes replayed with no body.
void BM_EspelhoPontoReproducao(benchmark::State& state) { Espelho().reproducao(state, mesrelatorios::Origem()); }

void BM_EspelhoPonto(benchmark::State& state) { Espelho().programa(state, mesrelatorios::Origem()); }

// The peak memory of the run at 5,000 employees with five years of bank history.
void BM_EspelhoPontoMemoria5000(benchmark::State& state) { Espelho().memoria(state, mesrelatorios::Origem5000()); }

} // namespace

BENCHMARK(BM_EspelhoPontoBase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EspelhoPonto)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EspelhoPontoReproducao)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EspelhoPontoMemoria5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
