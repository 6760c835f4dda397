// The overtime classification alone over a month of a company held in memory: 1,000
// employees × 31 days, half of them under a daily table with segment events on weekdays, half
// under a monthly one (days capped, night shifts handing hours past midnight on, the month's
// bands walked back over the days). One core; the figure is days per second.
#include "calculation/faixas/FaixasHorasExtras.h"
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace faixas;

constexpr int kEmpregados = 1000;
// GeraMes writes this many rows per employee and the benchmark slices by the same number, so both
// depend on it.
constexpr int kDias = 31;

// Minutes past midnight wrap to the next day's clock, which the night shift needs: 22:00 plus 240
// is 1560, reduced to 120 and written "02.00".
QString Hora(int minutos) {
    minutos %= 1440;
    return QStringLiteral("%1.%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

std::vector<TabelaEventosApontamento> Tabelas() {
    std::vector<TabelaEventosApontamento> v(2);
    for (int k = 0; k < 2; ++k) {
        TabelaEventosApontamento& t = v[size_t(k)];
        t.codigo = k + 1;
        t.criterioHE = k == 0 ? QStringLiteral("D") : QStringLiteral("M");
        t.evAdicionalNoturno = 25;
        static const qint64 limites[] = {200, 200, 400, 0, 0, 1000};
        for (size_t d = 0; d < 5; ++d)
            for (size_t n = 0; n < 6; ++n) {
                FaixaHE& f = t.faixas[d][n];
                // Only the monthly table loses its last band's limit, and only outside DiaHESem;
                // every other case takes the value from limites.
                f.limite.centesimos = k == 1 && n == 5 && d != DiaHESem ? 0 : limites[n];
                // Day kind and band stay readable in the code: d = 0, n = 0 gives 101 and d = 4, n
                // = 5 gives 506, clear of the segment events, which start at 1000.
                f.evento = int(100 * (d + 1) + n + 1);
                if (k == 0 && d == DiaHESem) {
                    f.eventoEntrada = int(1000 + n);
                    f.eventoIntervalo = int(1100 + n);
                    f.eventoSaida = int(1200 + n);
                }
            }
    }
    return v;
}

std::vector<Apontamento> GeraMes() {
    static const char* const semana[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    const QDate inicio(2024, 3, 1);
    // The fixed seed gives the same month on every run; one more or one fewer draw changes all the
    // days after it.
    unsigned semente = 4321;
    auto sorteio = [&](int n) {
        semente = semente * 1103515245u + 12345u;
        // The high bits are used because the low bits of such a generator repeat in short cycles;
        // the result lies in 0 to n - 1.
        return int((semente >> 16) % unsigned(n));
    };
    std::vector<Apontamento> dias;
    dias.reserve(kEmpregados * kDias);
    for (int e = 1; e <= kEmpregados; ++e) {
        // Multiples of ten are even, so the whole night shift falls under table 2, the monthly
        // one.
        const bool noturno = e % 10 == 0;
        for (int d = 0; d < kDias; ++d) {
            Apontamento l;
            l.CodigoEmpresa = 1;
            l.CodigoEmpregado = e;
            l.DataApontamento = inicio.addDays(d);
            // Qt counts Monday as 1 and Sunday as 7; the remainder moves Sunday to 0, where semana
            // begins.
            l.DiaSemana = QLatin1String(semana[l.DataApontamento.dayOfWeek() % 7]);
            l.Feriado = d == 20 ? QStringLiteral("S") : QStringLiteral("N");
            l.Ferias = QStringLiteral("N");
            l.Folga = l.DataApontamento.dayOfWeek() == 7 ? QStringLiteral("S") : QStringLiteral("N");
            l.FuncaoRelogio = e % 7 == 0 && d % 5 == 0 ? QStringLiteral("*") : QString();
            const int entrada = noturno ? 22 * 60 : 8 * 60;
            const int extra = sorteio(5) == 0 ? 0 : sorteio(240);
            l.atual.HorasExtrasEnt = extra / 4;
            // Subtracting keeps the two parts equal to the total despite integer division: 239
            // splits into 59 and 180.
            l.atual.HorasExtrasSai = extra - extra / 4;
            l.atual.HorasExtras = extra;
            l.atual.AdicNoturno = noturno ? 420 : 0;
            l.Apont[0] = Hora(entrada);
            l.Apont[1] = Hora(entrada + 240);
            l.Apont[2] = Hora(entrada + 300);
            // The exit moves with the overtime after the shift: 480 + 540 + 180 gives "20.00".
            l.Apont[3] = Hora(entrada + 540 + l.atual.HorasExtrasSai);
            dias.push_back(std::move(l));
        }
    }
    return dias;
}

void BM_FaixasHorasExtrasMes(benchmark::State& state) {
    std::vector<Apontamento> dias = GeraMes();
    const std::vector<TabelaEventosApontamento> tabelas = Tabelas();
    const OpcoesFaixas opcoes = OpcoesFaixas::de(QStringLiteral("1"), Variante{}, false, false);
    ResultadoFaixas r;
    std::int64_t soma = 0;
    for (auto _ : state) {
        for (int e = 0; e < kEmpregados; ++e) {
            r.zera();
            EmpregadoFaixas empregado;
            // Relies on GeraMes storing each employee's days side by side, in employee order.
            const std::span<Apontamento> mes(dias.data() + size_t(e) * kDias, kDias);
            // An even index is an odd employee code, so odd codes get table 1 and even codes table
            // 2.
            ClassificaEmpregado(mes, tabelas, 1 + e % 2, empregado, opcoes, r);
            for (const EventoHE& ev : r.eventosHE) soma += ev.minutos;
        }
        // Keeps the sum observable, so the compiler cannot drop the work that feeds it.
        benchmark::DoNotOptimize(soma);
    }
    state.SetItemsProcessed(state.iterations() * kEmpregados * kDias);
    state.counters["dias_por_s"] =
        benchmark::Counter(double(state.iterations()) * kEmpregados * kDias, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FaixasHorasExtrasMes)->Unit(benchmark::kMillisecond);

}  // namespace
