// The original time card (mode "G": the original calculation's figures and the punches as
// imported, complete card, raw output to a file) of 1,000 employees over a month
// (bench/MesRelatorios, two years of day rows before it) through the console's run as the
// operator starts it, against a streamed bare loop of the SQLite C API (compara::Relatorio):
// the run's own statements and values (taken from its traced run), its day rows read row by
// row into one employee's reused rows, the mode's own body over them (the card's lines, its
// overtime split in memory, its totals) and the same output. The mode writes nothing. Before
// timing, the two outputs are compared byte for byte and the loop's statements counted
// against the run's.
#include "ComparaExecucao.h"
#include "MesRelatorios.h"
#include "reports/cartao/CorpoCartao.h"
#include <benchmark/benchmark.h>

namespace {

compara::Relatorio& CartaoOriginal() {
    static compara::Instrucao dias;
    static compara::Relatorio r(
        QLatin1Char('G'), [](ContextoConsole& ctx) { ctx.opcoes.txtCompetencia = QStringLiteral("03/2024"); },
        "the original card and the loop's",
        [](const traco::Traco& tp) -> std::vector<std::string> {
            dias = compara::DoPrograma(tp, "SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento", "FROM dnvApontamentos");
            return {dias.sql};
        },
        [](compara::Laco& l) -> compara::Relatorio::Carrega {
            using namespace apontamento;
            // The texts the card prints or splits by.
            std::vector<Coluna> textos{ColDiaSemana, ColFeriado, ColFolga, ColFerias, ColFuncaoRelogio, ColObservacoes,
                                       ColObservacoes_O};
            for (int k = 0; k < 4; ++k)
                textos.push_back(Coluna(ColHorario1 + k));
            for (int k = 0; k < 24; ++k)
                for (Coluna base : {ColApont01, ColApontOrig01})
                    textos.push_back(Coluna(base + k));
            auto leitor = std::make_shared<compara::DiasDoLaco>(l, dias, textos);
            return [leitor](ContextoConsole& c, const EmpregadoConsole& e) {
                c.mSaldoAnteriorBH = 0;  // the original card carries no bank balance
                return leitor->carrega(c, e.CodigoEmpregado);
            };
        },
        cartao::InstalaCorposCartao, mesrelatorios::kMomento);
    return r;
}

void BM_CartaoOriginalBase(benchmark::State& state) { CartaoOriginal().laco(state, mesrelatorios::Origem()); }

// The run's own reads and writes replayed with no body.
void BM_CartaoOriginalReproducao(benchmark::State& state) { CartaoOriginal().reproducao(state, mesrelatorios::Origem()); }

void BM_CartaoOriginal(benchmark::State& state) { CartaoOriginal().programa(state, mesrelatorios::Origem()); }

// The peak memory of the run at 5,000 employees with five years of bank history.
void BM_CartaoOriginalMemoria5000(benchmark::State& state) { CartaoOriginal().memoria(state, mesrelatorios::Origem5000()); }

} // namespace

BENCHMARK(BM_CartaoOriginalBase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CartaoOriginal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CartaoOriginalReproducao)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CartaoOriginalMemoria5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
