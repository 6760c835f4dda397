// The day calculation over a month of a company held in memory: 1,000 employees × 31 days,
// day shifts with lateness, overtime and coffee breaks, night shifts, weekends and absences,
// under a rule with tolerances, a flexible interval and rounding tables. One core; the
// figure is employee-days per second.
#include "calculation/CalculoDia.h"
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace calculo;

constexpr int kEmpregados = 1000;
constexpr int kDias = 31;

// Minutes past midnight wrap into the next day: a night shift's end of 1320 + 540 = 1860 becomes
// 420, "07:00". Callers pass positive values only, since the remainder of a negative one would
// stay negative.
QString Hora(int minutos, QChar sep) {
    minutos %= 1440;
    return QStringLiteral("%1%2%3").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(sep).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// Employee number e sits at empregados[e - 1] and owns the kDias entries of dias from (e - 1) *
// kDias on; the timed loop relies on that layout.
struct Mes {
    std::vector<Apontamento> dias;  // employee by employee, date order
    std::vector<EmpregadoDia> empregados;
    RegraApontamento regra;
};

Mes GeraMes() {
    Mes m;
    RegraApontamento& r = m.regra;
    r.codigo = 1;
    r.inicioAdNot = {22 * 60, true};
    r.fimAdNot = {5 * 60, true};
    r.descontaIntervaloAdNot = true;
    r.acrescimoAdNot = {11428};
    r.apontaIntervalo = true;
    r.intervaloFlexivel = true;
    r.toleranciaAtrasoEnt = r.toleranciaHEEnt = r.toleranciaHESaida = r.toleranciaAtrasoSaida = 5;
    r.toleranciaAtrasoInt = r.toleranciaHEInt = 5;
    r.toleranciaAtrasoCafe = 10;
    r.horasAbaterCafe = {15, true};
    r.toleranciaAtrasoDia = 10;
    r.compensaAtrasoHEDia = true;
    r.horasDescontarFalta = {0, true};
    r.horasDescontarCompensacao = {30, true};
    r.arredondaAtraso = {{{5, 0}, {15, 15}, {30, 30}, {45, 45}, {60, 60}, {0, 0}}};
    r.arredondaHE = {{{10, 0}, {40, 30}, {60, 60}, {0, 0}, {0, 0}, {0, 0}}};

    static const char* const semana[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    const QDate inicio(2024, 3, 1);
    unsigned semente = 12345;
    // A linear congruential generator with a fixed seed, so each run measures the same month.
    // Unsigned arithmetic makes the overflow well defined, and the shift drops the low bits, which
    // repeat soonest. Results go from 0 to n - 1.
    auto sorteio = [&](int n) {
        semente = semente * 1103515245u + 12345u;
        return int((semente >> 16) % unsigned(n));
    };
    m.dias.reserve(kEmpregados * kDias);
    for (int e = 1; e <= kEmpregados; ++e) {
        EmpregadoDia ed;
        ed.CodigoEmpregado = e;
        ed.mensalista = e % 3 != 0;
        m.empregados.push_back(ed);
        const bool noturno = e % 10 == 0;
        const int entrada = noturno ? 22 * 60 : 8 * 60;
        // Minutes counted from the first day's midnight and not wrapped here, so they keep rising
        // through a night shift: 1320, 1560, 1620, 1860.
        const std::array<int, 4> horario = {entrada, entrada + 240, entrada + 300, entrada + 540};
        for (int d = 0; d < kDias; ++d) {
            Apontamento l;
            l.CodigoEmpresa = 1;
            l.CodigoEmpregado = e;
            l.DataApontamento = inicio.addDays(d);
            // Qt numbers Monday 1 to Sunday 7; the remainder moves Sunday to 0, where "Dom"
            // stands.
            l.DiaSemana = QLatin1String(semana[l.DataApontamento.dayOfWeek() % 7]);
            const bool fimDeSemana = l.DataApontamento.dayOfWeek() >= 6;
            l.Feriado = l.Ferias = QStringLiteral("N");
            l.Folga = fimDeSemana ? QStringLiteral("S") : QStringLiteral("N");
            for (int k = 0; k < 4; ++k) l.Horario[k] = Hora(horario[k], QLatin1Char(':'));
            l.Observacoes = QStringLiteral(" ");
            for (TextoCurto& s : l.Apont) s = QStringLiteral("     ");
            l.ApontOrig = l.Apont;
            const int sorte = sorteio(100);
            // Weekdays are worked for draws 0 to 96, weekends only for 80 to 96; other days keep
            // their blank punches.
            if (!(fimDeSemana && sorte < 80) && !(sorte >= 97)) {
                // Entry varies by -10 to +10 minutes, the interval's start by -5 to +5, its end by
                // -5 to +15 and the exit by -10 to +30.
                std::vector<int> p = {horario[0] + sorteio(21) - 10, horario[1] + sorteio(11) - 5,
                                      horario[2] + sorteio(21) - 5, horario[3] + sorteio(41) - 10};
                if (sorte < 20) {  // a coffee break
                    // The pair goes between entry and interval, keeping the punches in ascending
                    // order: it ends 132 minutes after entry, and the interval starts at least 225
                    // after it.
                    p.insert(p.begin() + 1, {p[0] + 120, p[0] + 132});
                }
                for (size_t k = 0; k < p.size(); ++k) l.Apont[k] = Hora(p[k], QLatin1Char('.'));
            }
            m.dias.push_back(std::move(l));
        }
    }
    return m;
}

void BM_CalculoDiaMes(benchmark::State& state) {
    // Built before the timed loop, so generating the data is not measured.
    const Mes mes = GeraMes();
    const OpcoesCalculoDia opcoes = OpcoesCalculoDia::de(QStringLiteral("2"), Variante{});
    ResultadoDia r;
    std::int64_t soma = 0;
    for (auto _ : state) {
        for (int e = 0; e < kEmpregados; ++e) {
            // Built once per employee and reused for all his days; its construction is part of the
            // measured time.
            const CalculoDia calculo(mes.regra, mes.empregados[size_t(e)], opcoes);
            for (int d = 0; d < kDias; ++d) {
                calculo.calcula(mes.dias[size_t(e * kDias + d)], nullptr, r);
                // Summing figures from each result, with DoNotOptimize below, keeps the compiler
                // from discarding the work.
                soma += r.acumuladores.mAcumHorasTrabalhadas + r.acumuladores.mAcumAtrasos;
            }
        }
        benchmark::DoNotOptimize(soma);
    }
    state.SetItemsProcessed(state.iterations() * kEmpregados * kDias);
    state.counters["empregado_dias_por_s"] =
        benchmark::Counter(double(state.iterations()) * kEmpregados * kDias, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CalculoDiaMes)->Unit(benchmark::kMillisecond);

}  // namespace
