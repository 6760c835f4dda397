// Days drawn at random (fixed seed) through the day calculation and the automatic bank,
// measured against a minute-by-minute count of their own.
#include "calculation/BancoHorasAutomatico.h"
#include "calculation/CalculoDia.h"
#include "core/ContextoCalculo.h"
#include <gtest/gtest.h>
#include <random>

using namespace calculo;

namespace {

QString Relogio(int minutos) {
    const int m = ((minutos % 1440) + 1440) % 1440;
    return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

struct DiaGerado {
    Apontamento linha;
    std::vector<int> marcacoes;  // minutes from the day's midnight, increasing
    RegraApontamento regra;
};

// A weekday or a day off, a day schedule or a night one, punches around it (an early entry,
// a late exit, a long or short interval), a night window ending between 04:00 and 06:00,
// the gaps taken off the premium or not, the weekday bank with its limits, lateness to the bank.
DiaGerado Gera(std::mt19937& g) {
    auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    DiaGerado d;
    RegraApontamento& r = d.regra;
    r.codigo = 1;
    r.inicioAdNot = {entre(21, 23) * 60, true};
    r.fimAdNot = {entre(4, 6) * 60 - 30 * entre(0, 1), true};
    r.descontaIntervaloAdNot = entre(0, 1);
    r.apontaIntervalo = entre(0, 3) > 0;
    r.compensaAtrasoHEDia = entre(0, 4) == 0;
    r.bhAutomaticoAtraso = entre(0, 1);
    r.bhAutomaticoHETodas = entre(0, 5) == 0;
    r.bancoHoras[DiaQua] = {entre(0, 3) > 0, {entre(0, 2) == 0 ? 500000 : 0}, {entre(0, 2) * 10, true},
                            {entre(0, 3) * 30, true}};
    if (entre(0, 2) == 0) r.arredondaHE = {{{10, 0}, {40, 30}, {60, 60}, {0, 0}, {0, 0}, {0, 0}}};
    if (entre(0, 3) == 0) r.aplicaArredondamentoHE = Aplicacao::PorTurno;

    Apontamento& l = d.linha;
    l.CodigoEmpresa = 1;
    l.CodigoEmpregado = 12;
    l.DataApontamento = QDate(2026, 11, 11);
    l.DiaSemana = QStringLiteral("Qua");
    l.Feriado = l.Ferias = QStringLiteral("N");
    const bool folga = entre(0, 5) == 0;
    l.Folga = folga ? QStringLiteral("S") : QStringLiteral("N");
    l.Observacoes = QStringLiteral(" ");
    // Day (entry 04:00-09:00) or night (entry 19:00-23:00) schedule of 4 + 1 + 4 hours.
    const int h1 = entre(0, 1) ? entre(8, 18) * 30 : entre(38, 45) * 30;
    const int h2 = h1 + 240, h3 = h2 + 60, h4 = h3 + 240;
    const int horario[] = {h1, h2, h3, h4};
    for (int k = 0; k < 4; ++k) l.Horario[size_t(k)] = folga ? QStringLiteral("     ") : Relogio(horario[k]);
    // Punches: the entry before the interval's exit, so that entry overtime is worked time.
    const int p1 = h1 + entre(-240, 60);
    const int p2 = std::max(p1 + 30, h2 + entre(-30, 60));
    const int p3 = p2 + entre(20, 120);
    const int p4 = std::max(p3 + 30, h4 + entre(-60, 240));
    d.marcacoes = entre(0, 4) == 0 ? std::vector<int>{p1, p4} : std::vector<int>{p1, p2, p3, p4};
    if (d.marcacoes.back() - d.marcacoes.front() >= 1440) d.marcacoes.back() = d.marcacoes.front() + 1400;
    std::array<QString, 24> a;
    for (QString& s : a) s = QStringLiteral("     ");
    for (size_t k = 0; k < d.marcacoes.size(); ++k)
        a[k] = QString(Relogio(d.marcacoes[k])).replace(QLatin1Char(':'), QLatin1Char('.'));
    // A punch before midnight on the clock read as the next day's: shift the whole day so the
    // first punch is on the day itself.
    if (d.marcacoes.front() < 0)
        for (int& m : d.marcacoes) m += 1440;
    PoeTextos(l.Apont, a);
    PoeTextos(l.ApontOrig, a);
    return d;
}

// The night minutes of a minute from the day's midnight: the day's window and, on a day whose
// first punch comes before the window's end on the clock, the window that opened the evening
// before.
bool Noturno(int t, const RegraApontamento& r, bool madrugada) {
    const int ini = r.inicioAdNot.minutos, fim = r.fimAdNot.minutos + 1440;
    if (t >= ini && t < fim) return true;
    return madrugada && t >= ini - 1440 && t < fim - 1440;
}

} // namespace

TEST(DiasGerados, NightWorkedTimeHoldsEveryPremiumMinuteAndSegmentsAddUpAfterTheBank) {
    std::mt19937 g(20261117);
    for (int caso = 0; caso < 3000; ++caso) {
        const DiaGerado d = Gera(g);
        const std::vector<int>& m = d.marcacoes;
        SCOPED_TRACE(testing::Message() << "caso " << caso << ": " << d.linha.Horario[0].toStdString() << " "
                                        << m.front() << ".." << m.back() << " com " << m.size() << " marcações");
        EmpregadoDia e;
        e.CodigoEmpregado = 12;
        OpcoesCalculoDia op;
        op.modo = ModoCalculo::Recalculo;
        const CalculoDia calculo(d.regra, e, op);
        ResultadoDia r = calculo.calcula(d.linha, nullptr);
        AcumuladoresDia& a = r.acumuladores;

        const bool madrugada = m.front() < d.regra.fimAdNot.minutos;
        std::int64_t trabalhadas = 0, noturnas = 0, noturnasNoVao = 0;
        for (size_t k = 0; k + 1 < m.size(); ++k)
            for (int t = m[k]; t < m[k + 1]; ++t) {
                const bool noite = Noturno(t, d.regra, madrugada);
                if (k % 2 == 0) {
                    ++trabalhadas;
                    noturnas += noite;
                } else {
                    noturnasNoVao += noite;
                }
            }
        ASSERT_EQ(a.mAcumHorasTrabalhadas, trabalhadas);
        ASSERT_EQ(a.mAcumHorasTrabalhadasNoturna, noturnas);
        ASSERT_EQ(a.mAcumHorasTrabalhadasDiurna + a.mAcumHorasTrabalhadasNoturna, trabalhadas);
        // No factor and no tolerance: the premium is the night worked time, with the gaps'
        // night minutes when the rule does not take them off.
        ASSERT_EQ(a.mAcumAdicNoturno, noturnas + (d.regra.descontaIntervaloAdNot ? 0 : noturnasNoVao));

        const bool comSegmentos = d.linha.Folga != QLatin1String("S");
        if (comSegmentos) {
            ASSERT_EQ(a.mAcumHorasExtras, a.mAcumHorasExtrasEnt + a.mAcumHorasExtrasInt + a.mAcumHorasExtrasSai);
            ASSERT_EQ(a.mAcumAtrasos, a.mAcumAtrasosEnt + a.mAcumAtrasosInt + a.mAcumAtrasosSai);
        }
        const std::int64_t extrasAntes = a.mAcumHorasExtras;
        OpcoesExecucao execucao;
        execucao.modo = QStringLiteral("2");
        LivroBancoHoras livro;
        QString obs;
        LancaBancoHoras(execucao, d.linha, {}, d.regra, a, obs, livro);
        if (comSegmentos) {
            EXPECT_EQ(a.mAcumHorasExtras, a.mAcumHorasExtrasEnt + a.mAcumHorasExtrasInt + a.mAcumHorasExtrasSai);
            EXPECT_EQ(a.mAcumAtrasos, a.mAcumAtrasosEnt + a.mAcumAtrasosInt + a.mAcumAtrasosSai);
            for (const std::int64_t s : {a.mAcumHorasExtrasEnt, a.mAcumHorasExtrasInt, a.mAcumHorasExtrasSai,
                                         a.mAcumAtrasosEnt, a.mAcumAtrasosInt, a.mAcumAtrasosSai})
                EXPECT_GE(s, 0);
        }
        EXPECT_LE(a.mAcumHorasExtras, extrasAntes);
        if (::testing::Test::HasFailure()) break;
    }
}
