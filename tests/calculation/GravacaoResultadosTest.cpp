#include "calculation/BancoHorasAutomatico.h"
#include "calculation/GravacaoResultados.h"
#include <gtest/gtest.h>
#include <functional>
#include <map>

using namespace calculo;

namespace {

const QDate kInicio(2026, 3, 2);  // a Monday
const QDate kFim(2026, 3, 10);

QDate D(int dia) { return QDate(2026, 3, dia); }

OpcoesExecucao ModoNoPeriodo(const char* modo) {
    OpcoesExecucao op;
    op.modo = QLatin1String(modo);
    op.dataInicial = kInicio;
    op.dataFinal = kFim;
    return op;
}

QString DiaSemana(const QDate& d) {
    static const char* const nomes[] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom"};
    return QLatin1String(nomes[d.dayOfWeek() - 1]);
}

// One employee's rows from Sunday 1 to Tuesday 10 March, Thursday 5 a holiday.
DiasEmpregado Semanas(int empregado) {
    DiasEmpregado r;
    for (int dia = 1; dia <= 10; ++dia) {
        DiaEmpregado d;
        d.linha.CodigoEmpresa = 1;
        d.linha.CodigoEmpregado = empregado;
        d.linha.DataApontamento = D(dia);
        d.linha.DiaSemana = DiaSemana(D(dia));
        d.linha.Feriado = dia == 5 ? "S" : "N";
        d.linha.Folga = d.linha.Ferias = "N";
        r.dias.push_back(d);
    }
    return r;
}

// The calculation of one employee as the run drives it, with the day figures given.
struct Empregado {
    DiasEmpregado dias;
    std::map<QDate, AcumuladoresDia> figuras;
    RegraApontamento regra;
    Decimal4 base{2200000};  // BaseMensalHoras 220

    std::vector<FeriadoPerdido> calcula(const OpcoesExecucao& op, const QString& especial = {}) {
        GravacaoResultados g(op, Variante::de(especial));
        g.preparaEmpregado(dias);
        for (DiaEmpregado& d : dias.dias)
            if (d.linha.DataApontamento >= op.dataInicial && d.linha.DataApontamento <= op.dataFinal)
                g.gravaDia(dias, d, figuras[d.linha.DataApontamento], d.linha.Observacoes, false, regra, base);
        g.cobraFeriadosPerdidos(dias);
        const std::vector<Coluna> permitidas = ColunasGravadas(op);
        ColunasLinha todas;
        for (Coluna c : permitidas) todas.set(c);
        for (const DiaEmpregado& d : dias.dias)
            EXPECT_EQ((d.gravar & ~todas).none(), true) << "a row stores a column outside its mode's list";
        return g.feriadosPerdidos();
    }
    Apontamento& dia(int d) { return dias.dia(D(d))->linha; }
    std::int64_t valor(int d, Coluna c) { return Valor(dia(d), c); }
};

AcumuladoresDia Falta() {
    AcumuladoresDia a;
    a.mAcumFaltas = 100;
    a.mAcumFaltasEmHoras = 480;
    return a;
}

AcumuladoresDia Atraso(int minutos) {
    AcumuladoresDia a;
    a.mAcumAtrasos = a.mAcumAtrasosEnt = minutos;
    return a;
}

} // namespace

// An absence costs the week's paid rest once, on the first absent day, and the week's
// holiday is charged after the employee's last day, in the columns of the mode.
TEST(GravacaoResultados, AbsenceLosesTheRestAndTheHoliday) {
    for (const char* modo : {"1", "2", "4"}) {
        SCOPED_TRACE(modo);
        const bool original = QLatin1String(modo) == QLatin1String("4");
        const auto c = [&](Coluna atual) { return original ? Original(atual) : atual; };
        Empregado e{Semanas(1)};
        e.regra.descontaDomFalta = true;
        e.figuras[D(2)] = e.figuras[D(4)] = Falta();
        const auto feriados = e.calcula(ModoNoPeriodo(modo));
        EXPECT_EQ(e.valor(2, c(ColDSR)), 100);
        EXPECT_EQ(e.valor(2, c(ColDSREmHoras)), 440);
        EXPECT_EQ(e.valor(4, c(ColDSR)), 0);
        EXPECT_EQ(e.valor(2, c(ColFaltas)), 100);
        ASSERT_EQ(feriados.size(), 2u);  // once per absence day
        EXPECT_EQ(e.valor(5, c(ColFaltas)), 100);
        EXPECT_EQ(e.valor(5, c(ColFaltasEmHoras)), 440);
        EXPECT_EQ(e.valor(5, original ? ColFaltas : Original(ColFaltas)), 0);
        EXPECT_EQ(e.valor(9, c(ColDSR)), 0);
    }
}

// HorasDescontarDSR of five characters gives the rest's hours; otherwise the monthly base,
// else 440. The holiday's hours come from the base alone.
TEST(GravacaoResultados, HoursOfTheLostRest) {
    struct Caso {
        HoraRegra horasDSR;
        Decimal4 base;
        std::int64_t dsr, feriado;
    } casos[] = {
        {{480, true}, {2200000}, 480, 440},
        {{480, false}, {1800000}, 360, 360},
        {{0, false}, {0}, 440, 440},
        {{0, false}, {-10000}, 440, 440},
        {{0, false}, {1833300}, 367, 367},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.base.dezMilesimos);
        Empregado e{Semanas(1)};
        e.regra.descontaDomFalta = true;
        e.regra.horasDescontarDSR = k.horasDSR;
        e.base = k.base;
        e.figuras[D(3)] = Falta();
        e.calcula(ModoNoPeriodo("2"));
        EXPECT_EQ(e.valor(3, ColDSREmHoras), k.dsr);
        EXPECT_EQ(e.valor(5, ColFaltasEmHoras), k.feriado);
    }
}

// Lateness above the weekly tolerance costs the rest on the day it goes over, and every mode
// lists the week's holidays for it. With FA unticked the holiday is charged all the same.
TEST(GravacaoResultados, LatenessLosesTheRest) {
    struct Caso {
        const char* modo;
        bool calculaFA;
        std::int64_t faltasFeriado;
    } casos[] = {{"1", true, 100}, {"2", true, 100}, {"2", false, 100}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.modo << k.calculaFA);
        Empregado e{Semanas(2)};
        e.regra.descontaDomAtraso = true;
        e.regra.descontaDomTolerancia = 30;
        e.figuras[D(2)] = Atraso(10);
        e.figuras[D(3)] = Atraso(15);
        e.figuras[D(6)] = Atraso(10);
        OpcoesExecucao op = ModoNoPeriodo(k.modo);
        op.calculaFA = k.calculaFA;
        e.calcula(op);
        EXPECT_EQ(e.valor(2, ColDSR) + e.valor(3, ColDSR), 0);
        EXPECT_EQ(e.valor(6, ColDSR), 100);
        EXPECT_EQ(e.valor(5, ColFaltas), k.faltasFeriado);
    }
}

// The Saturday forgives the week's lateness within ToleranciaAtrasoSemana; the closing
// period's last day forgives the period's within ToleranciaAtrasoPeriodo.
TEST(GravacaoResultados, LatenessTolerances) {
    struct Caso {
        const char* nome;
        std::map<int, int> atrasos;
        QDate fimFechamento;
        std::map<int, int> ficam;
    } casos[] = {
        {"week within", {{2, 5}, {3, 10}}, {}, {{2, 0}, {3, 0}}},
        {"week above", {{2, 5}, {3, 10}, {4, 10}}, {}, {{2, 5}, {3, 10}, {4, 10}}},
        {"period within", {{9, 10}, {10, 15}}, D(10), {{9, 0}, {10, 0}}},
        {"period above", {{9, 20}, {10, 15}}, D(10), {{9, 20}, {10, 15}}},
        {"period ends after the run", {{9, 10}, {10, 15}}, D(11), {{9, 10}, {10, 15}}},
    };
    for (const char* modo : {"1", "2", "4"})
        for (const Caso& k : casos) {
            SCOPED_TRACE(testing::Message() << modo << " " << k.nome);
            const bool original = QLatin1String(modo) == QLatin1String("4");
            Empregado e{Semanas(3)};
            e.regra.toleranciaAtrasoSemana = 20;
            e.regra.toleranciaAtrasoPeriodo = 30;
            for (auto [d, m] : k.atrasos) e.figuras[D(d)] = Atraso(m);
            OpcoesExecucao op = ModoNoPeriodo(modo);
            op.fechamento = k.fimFechamento.isValid();
            op.dataInicialFechamento = D(8);
            op.dataFinalFechamento = k.fimFechamento;
            e.calcula(op);
            for (auto [d, m] : k.ficam) {
                for (Coluna c : {ColAtrasos, ColAtrasosEnt})
                    EXPECT_EQ(e.valor(d, original ? Original(c) : c), m) << d;
            }
        }
}

// The rest lost through lateness is decided after the tolerances: lateness the Saturday (or
// the closing period's last day, Tuesday 10) forgives costs neither the rest nor the week's
// holiday (Thursday 5); an absence of the same week still costs them, the rest charged on the
// first day that still costs it (the absence, Wednesday 4, once Tuesday 2's lateness is gone).
TEST(GravacaoResultados, LatenessForgivenByTheWeekKeepsTheRest) {
    struct Caso {
        const char* nome;
        std::map<int, int> atrasos;
        bool faltaQuarta;
        std::map<int, std::int64_t> dsr;
        std::int64_t faltasFeriado;
    } casos[] = {
        {"forgiven", {{2, 5}, {3, 10}}, false, {{2, 0}, {3, 0}}, 0},
        {"forgiven, an absence stands", {{2, 5}}, true, {{2, 0}, {4, 100}}, 100},
        {"above the week's tolerance", {{2, 5}, {3, 10}, {6, 10}}, false, {{2, 100}, {3, 0}}, 100},
        {"forgiven by the closing period", {{9, 10}, {10, 15}}, false, {{9, 0}, {10, 0}}, 0},
        {"above the period's tolerance", {{9, 20}, {10, 15}}, false, {{9, 100}, {10, 0}}, 0},
    };
    for (const char* modo : {"1", "2", "4"})
        for (const Caso& k : casos) {
            SCOPED_TRACE(testing::Message() << modo << " " << k.nome);
            const auto c = [&](Coluna atual) {
                return QLatin1String(modo) == QLatin1String("4") ? Original(atual) : atual;
            };
            Empregado e{Semanas(3)};
            e.regra.descontaDomAtraso = e.regra.descontaDomFalta = true;
            e.regra.toleranciaAtrasoSemana = 20;
            e.regra.toleranciaAtrasoPeriodo = 30;
            for (auto [d, m] : k.atrasos) e.figuras[D(d)] = Atraso(m);
            if (k.faltaQuarta) e.figuras[D(4)] = Falta();
            OpcoesExecucao op = ModoNoPeriodo(modo);
            op.fechamento = true;
            op.dataInicialFechamento = D(8);
            op.dataFinalFechamento = D(10);
            e.calcula(op);
            for (auto [d, v] : k.dsr) EXPECT_EQ(e.valor(d, c(ColDSR)), v) << d;
            EXPECT_EQ(e.valor(5, c(ColFaltas)), k.faltasFeriado);
        }
}

// After the excuses, the week is decided again from what they left: an excused absence costs
// neither the rest nor the holiday; one still standing keeps them, the rest on the first day
// whose absence stands; a charge an excuse has moved stays as the excuse left it.
TEST(GravacaoResultados, WeekDecidedAgainAfterTheExcuses) {
    struct Caso {
        const char* nome;
        std::vector<int> faltas;  // absent days
        std::function<void(Empregado&)> abona;
        std::map<int, std::int64_t> dsr, dsrAbonado;
        std::int64_t faltasFeriado, faltasAbonadasFeriado;
    } casos[] = {
        {"absence excused", {2}, [](Empregado& e) {
             e.dia(2).atual.Faltas = 0, e.dia(2).atual.FaltasAbonadas = 100;
         }, {{2, 0}}, {{2, 0}}, 0, 0},
        {"absence and rest excused", {2}, [](Empregado& e) {
             e.dia(2).atual.Faltas = 0, e.dia(2).atual.FaltasAbonadas = 100;
             e.dia(2).atual.DSR = 0, e.dia(2).atual.DSREmHoras = 0, e.dia(2).atual.DSRAbonado = 100;
         }, {{2, 0}}, {{2, 100}}, 0, 0},
        {"one of two absences excused", {2, 4}, [](Empregado& e) {
             e.dia(2).atual.Faltas = 0, e.dia(2).atual.FaltasAbonadas = 100;
         }, {{2, 0}, {4, 100}}, {}, 100, 0},
        {"the holiday's charge excused", {2}, [](Empregado& e) {
             e.dia(5).atual.Faltas = e.dia(5).atual.FaltasEmHoras = 0;
             e.dia(5).atual.FaltasAbonadas = 100, e.dia(5).atual.FaltasEmHorasAbonadas = 440;
         }, {{2, 100}}, {}, 0, 100},
        {"nothing excused", {2}, [](Empregado&) {}, {{2, 100}}, {}, 100, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Empregado e{Semanas(1)};
        e.regra.descontaDomFalta = true;
        for (int d : k.faltas) e.figuras[D(d)] = Falta();
        const OpcoesExecucao op = ModoNoPeriodo("1");
        GravacaoResultados g(op, {});
        g.preparaEmpregado(e.dias);
        for (DiaEmpregado& d : e.dias.dias)
            if (d.linha.DataApontamento >= op.dataInicial)
                g.gravaDia(e.dias, d, e.figuras[d.linha.DataApontamento], {}, false, e.regra, e.base);
        g.cobraFeriadosPerdidos(e.dias);
        ASSERT_EQ(e.valor(5, ColFaltas), 100);
        for (DiaEmpregado& d : e.dias.dias) d.gravar.reset();
        k.abona(e);
        g.redecideSemana(e.dias, D(3), e.regra, e.base);
        for (auto [d, v] : k.dsr) EXPECT_EQ(e.valor(d, ColDSR), v) << d;
        for (auto [d, v] : k.dsrAbonado) EXPECT_EQ(e.valor(d, ColDSRAbonado), v) << d;
        EXPECT_EQ(e.valor(5, ColFaltas), k.faltasFeriado);
        EXPECT_EQ(e.valor(5, ColFaltasEmHoras), k.faltasFeriado ? 440 : 0);
        EXPECT_EQ(e.valor(5, ColFaltasAbonadas), k.faltasAbonadasFeriado);
        EXPECT_EQ(e.valor(9, ColDSR), 0);  // the next week is not touched
        EXPECT_FALSE(e.dias.dia(D(9))->gravar.any());
    }
}

// Under GORVIN the absence costs the rest but no holiday, after an import only.
TEST(GravacaoResultados, GorvinChargesNoHolidayAfterAnImport) {
    for (const char* modo : {"1", "2"}) {
        Empregado e{Semanas(1)};
        e.regra.descontaDomFalta = true;
        e.figuras[D(3)] = Falta();
        e.calcula(ModoNoPeriodo(modo), QStringLiteral("GORVIN"));
        EXPECT_EQ(e.valor(3, ColDSR), 100) << modo;
        EXPECT_EQ(e.valor(5, ColFaltas), QLatin1String(modo) == QLatin1String("1") ? 0 : 100) << modo;
    }
}

// A Sunday holiday is the lost rest itself: no mode charges it again as a holiday.
TEST(GravacaoResultados, SundayHoliday) {
    for (const char* modo : {"1", "2", "4"}) {
        Empregado e{Semanas(1)};
        e.dia(8).Feriado = "S";
        e.regra.descontaDomFalta = true;
        e.figuras[D(9)] = Falta();
        const auto feriados = e.calcula(ModoNoPeriodo(modo));
        EXPECT_TRUE(feriados.empty()) << modo;
        EXPECT_EQ(e.valor(8, ColFaltas) + e.valor(8, Original(ColFaltas)), 0) << modo;
        EXPECT_EQ(e.valor(9, QLatin1String(modo) == QLatin1String("4") ? Original(ColDSR) : ColDSR), 100) << modo;
    }
}

// Lost holidays past the thirtieth are charged too.
TEST(GravacaoResultados, EveryLostHolidayIsCharged) {
    Empregado e;
    const QDate inicio(2026, 1, 4);  // a Sunday
    for (int i = 0; i < 7 * 32; ++i) {
        DiaEmpregado d;
        d.linha.CodigoEmpregado = 1;
        d.linha.DataApontamento = inicio.addDays(i);
        d.linha.DiaSemana = DiaSemana(d.linha.DataApontamento);
        d.linha.Feriado = i % 7 == 3 ? "S" : "N";  // each Wednesday
        e.dias.dias.push_back(d);
        if (i % 7 == 1) e.figuras[d.linha.DataApontamento] = Falta();  // each Monday
    }
    e.regra.descontaDomFalta = true;
    OpcoesExecucao op = ModoNoPeriodo("2");
    op.dataInicial = inicio.addDays(1);
    op.dataFinal = inicio.addDays(7 * 32 - 1);
    EXPECT_EQ(e.calcula(op).size(), 32u);
    for (int w = 0; w < 32; ++w) EXPECT_EQ(Valor(e.dias.dia(inicio.addDays(7 * w + 3))->linha, ColFaltas), 100) << w;
}

// A charge an earlier calculation left on a later day of the week no longer hides a new
// absence; an excused day the recalculation passes over keeps its stored charge.
TEST(GravacaoResultados, StaleDaysInWeekQueries) {
    struct Caso {
        const char* modo;
        int justificativaQuarta;
        std::int64_t dsrSegunda, dsrQuarta;
    } casos[] = {{"1", 0, 100, 0}, {"2", 0, 100, 0}, {"4", 0, 100, 0}, {"2", 5, 0, 100}, {"4", 5, 100, 0}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.modo << k.justificativaQuarta);
        const bool original = QLatin1String(k.modo) == QLatin1String("4");
        const Coluna dsr = original ? Original(ColDSR) : ColDSR;
        Empregado e{Semanas(1)};
        e.regra.descontaDomFalta = true;
        Valor(e.dia(4), dsr) = 100;  // last run's Wednesday charge
        e.dia(4).Justificativa = k.justificativaQuarta;
        e.figuras[D(2)] = Falta();
        e.calcula(ModoNoPeriodo(k.modo));
        EXPECT_EQ(e.valor(2, dsr), k.dsrSegunda);
        EXPECT_EQ(e.valor(4, dsr), k.dsrQuarta);
    }
}

// The original calculation reads and charges the "_O" columns: a current charge in the week
// does not stand for the original one.
TEST(GravacaoResultados, OriginalWeekReadsTheOriginalColumns) {
    Empregado e{Semanas(1)};
    e.regra.descontaDomFalta = true;
    e.dia(1).atual.DSR = 100;  // the current figures lost the rest on Sunday
    e.dia(1).atual.Atrasos = 600;
    e.figuras[D(3)] = Falta();
    e.calcula(ModoNoPeriodo("4"));
    EXPECT_EQ(e.valor(3, Original(ColDSR)), 100);
    EXPECT_EQ(e.valor(3, ColDSR), 0);
    EXPECT_EQ(e.valor(1, ColDSR), 100);
}

namespace {

// A stored row holding 7 in every result column, its original twins included, and day
// figures of 3 everywhere.
DiaEmpregado Armazenado() {
    DiaEmpregado d = Semanas(1).dias[3];  // Wednesday 4
    for (int c = 0; c < kQtdResultados; ++c) {
        Valor(d.linha, Coluna(c)) = 7;
        if (TemOriginal(Coluna(c))) Valor(d.linha, Original(Coluna(c))) = 7;
    }
    d.linha.Observacoes = QStringLiteral("ANTES");
    d.linha.original.Observacoes = QStringLiteral("ANTES_O");
    return d;
}

AcumuladoresDia Tres() {
    AcumuladoresDia a;
#define TAVRINO_CAMPO(nome, contagem) a.mAcum##nome = 3;
    TAVRINO_ACUMULADORES_DIA(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
    return a;
}

struct Gravado {
    DiaEmpregado dia;
    std::vector<Coluna> gravadas;
};

Gravado Grava(const OpcoesExecucao& op, DiaEmpregado d, const QString& observacoes,
              bool afastado = false, AcumuladoresDia figuras = Tres()) {
    DiasEmpregado dias;
    dias.dias.push_back(std::move(d));
    GravacaoResultados g(op, {});
    g.preparaEmpregado(dias);
    g.gravaDia(dias, dias.dias[0], figuras, observacoes, afastado, RegraApontamento{}, Decimal4{2200000});
    Gravado r{dias.dias[0], {}};
    for (int c = 0; c < kQtdColunas; ++c)
        if (r.dia.gravar.test(c)) r.gravadas.push_back(Coluna(c));
    return r;
}

QStringList Nomes(const std::vector<Coluna>& v) {
    QStringList r;
    for (Coluna c : v) r << NomeColuna(c);
    return r;
}

OpcoesExecucao Caixas(const char* modo, const QString& grupos) {
    OpcoesExecucao op = ModoNoPeriodo(modo);
    op.calculaHT = grupos.contains("HT"), op.calculaHE = grupos.contains("HE");
    op.calculaAN = grupos.contains("AN"), op.calculaFA = grupos.contains("FA");
    op.calculaDS = grupos.contains("DS"), op.calculaAT = grupos.contains("AT");
    return op;
}

} // namespace

// What each mode may store, as the database writer prepares it.
TEST(GravacaoResultados, ColumnsOfEachMode) {
    struct Caso {
        const char* modo;
        QString grupos;
        int quantas;
        QStringList algumas, nunca;
    } casos[] = {
        {"1", "", 36, {"HorasExtrasAbonadas", "AdicNoturnoAbonados", "DSRBH", "DSRCompensado"},
         {"Observacoes", "Justificativa"}},
        {"2", "HT HE AN FA DS AT", 38, {"Observacoes", "Justificativa", "HorasExtrasAbonadas"}, {"Faltas_O"}},
        {"2", "HT", 8, {"HorasTotais", "Faltas", "FaltasEmHoras", "Observacoes"}, {"Justificativa", "FaltasBH"}},
        {"2", "", 3, {"Faltas", "FaltasEmHoras", "Observacoes"}, {"HorasTrabalhadas"}},
        {"4", "HT HE AN FA DS AT", 30, {"HorasTrabalhadasDiurna_O", "Observacoes_O", "DSR_O"},
         {"HorasExtrasBH_O", "HorasExtrasAbonadas_O", "AdicNoturnoAbonados_O", "Observacoes", "Justificativa"}},
        {"4", "HE", 11, {"HorasExtras_O", "HorasExtrasNoturna_O", "Faltas_O", "FaltasEmHoras_O", "Observacoes_O"},
         {"HorasExtras", "HorasExtrasBH", "HorasExtrasAbonadas_O"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.modo << " " << k.grupos.toStdString());
        const QStringList nomes = Nomes(ColunasGravadas(Caixas(k.modo, k.grupos)));
        EXPECT_EQ(nomes.size(), k.quantas);
        EXPECT_EQ(QStringList(nomes).removeDuplicates(), 0);
        for (const QString& n : k.algumas) EXPECT_TRUE(nomes.contains(n)) << n.toStdString();
        for (const QString& n : k.nunca) EXPECT_FALSE(nomes.contains(n)) << n.toStdString();
    }
}

// What the database receives for a column: h.mm for minutes, day counts as they are.
TEST(GravacaoResultados, StoredForm) {
    Apontamento l;
    l.atual.HorasExtras = 90;
    l.atual.Faltas = 100;
    l.original.DSREmHoras = 1500;
    l.original.DSR = 50;
    l.atual.Atrasos = 59;
    const std::pair<Coluna, std::int64_t> casos[] = {{ColHorasExtras, 130}, {ColFaltas, 100},
                                                     {Original(ColDSREmHoras), 2500},
                                                     {Original(ColDSR), 50}, {ColAtrasos, 59}};
    for (auto [c, centavos] : casos) EXPECT_EQ(CentavosArmazenados(l, c), centavos) << NomeColuna(c).toStdString();
}

// A recalculation stores exactly the ticked groups, and the remark; the excused columns of
// HE and AN go to 0 with their groups.
TEST(GravacaoResultados, RecalculationStoresTheTickedGroups) {
    for (const QString grupos : {"HT", "HE AN", "FA DS", "AT", "HT HE AN FA DS AT", ""}) {
        SCOPED_TRACE(grupos.toStdString());
        const OpcoesExecucao op = Caixas("2", grupos);
        const Gravado g = Grava(op, Armazenado(), QStringLiteral("NOVA"));
        std::vector<Coluna> esperadas;
        for (Grupo gr : kGrupos)
            if (GrupoMarcado(op, gr))
                for (Coluna c : ColunasGrupo(gr)) esperadas.push_back(c);
        esperadas.push_back(ColObservacoes);
        if (TodosGruposMarcados(op)) esperadas.push_back(ColJustificativa);
        EXPECT_EQ(Nomes(g.gravadas), Nomes(esperadas));
        for (int c = 0; c < kQtdResultados; ++c) {
            const bool marcada = GrupoMarcado(op, GrupoColuna(Coluna(c)));
            // The rest's compensated part is the excuses' to fill, as the excused columns.
            const bool abonadas = c == ColHorasExtrasAbonadas || c == ColAdicNoturnoAbonados || c == ColDSRCompensado;
            EXPECT_EQ(Valor(g.dia.linha, Coluna(c)), marcada ? (abonadas ? 0 : 3) : 7) << NomeColuna(Coluna(c)).toStdString();
            if (TemOriginal(Coluna(c))) EXPECT_EQ(Valor(g.dia.linha, Original(Coluna(c))), 7);
        }
        EXPECT_EQ(g.dia.linha.Observacoes, TodosGruposMarcados(op) ? QStringLiteral(" ") : QStringLiteral("NOVA"));
    }
}

// An excused day is left as it was unless "Limpa Justificativas (Abonos)" is ticked, and
// no weekly step runs for it.
TEST(GravacaoResultados, ExcusedDay) {
    for (bool limpa : {false, true}) {
        OpcoesExecucao op = ModoNoPeriodo("2");
        op.importaSemHorario = limpa;
        DiaEmpregado d = Armazenado();
        d.linha.Justificativa = 5;
        const Gravado g = Grava(op, d, QStringLiteral("NOVA"));
        EXPECT_EQ(g.gravadas.empty(), !limpa);
        EXPECT_EQ(g.dia.linha == d.linha, !limpa);
        EXPECT_EQ(g.dia.linha.Justificativa, limpa ? 0 : 5);
        // The original calculation writes an excused day like any other.
        EXPECT_FALSE(Grava(ModoNoPeriodo("4"), d, QStringLiteral("NOVA")).gravadas.empty());
    }
}

// A full recalculation blanks the remark of an ordinary day and keeps that of a leave, a
// holiday, a day off, a vacation and a leave found in this run.
TEST(GravacaoResultados, FullRecalculationRemark) {
    struct Caso {
        const char* nome;
        QString observacoes;
        const char* marca;  // "Feriado", "Folga", "Ferias" or ""
        bool afastado;
        QString fica;
    } casos[] = {
        {"ordinary day", "", "", false, " "},
        {"banked ordinary day", " BH", "", false, " "},
        {"leave text", "AF.DOENCA      ", "", false, "AF.DOENCA      "},
        {"holiday", "FERIADO BH", "Feriado", false, "FERIADO BH"},
        {"day off", "FOLGA", "Folga", false, "FOLGA"},
        {"vacation mark", "FERIAS", "Ferias", false, "FERIAS"},
        {"vacation registered after the import", "FERIAS         ", "", true, "FERIAS         "},
        {"lower-case leave text", "af.doenca", "", false, " "},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        for (const char* modo : {"2", "4"}) {
            DiaEmpregado d = Armazenado();
            if (QLatin1String(k.marca) == QLatin1String("Feriado")) d.linha.Feriado = "S";
            if (QLatin1String(k.marca) == QLatin1String("Folga")) d.linha.Folga = "S";
            if (QLatin1String(k.marca) == QLatin1String("Ferias")) d.linha.Ferias = "S";
            // The original calculation tests the row's own remark for a leave.
            if (QLatin1String(modo) == QLatin1String("4")) d.linha.Observacoes = k.observacoes;
            const Gravado g = Grava(ModoNoPeriodo(modo), d, k.observacoes, k.afastado);
            const QString& fica = QLatin1String(modo) == QLatin1String("4") ? g.dia.linha.original.Observacoes
                                                                            : g.dia.linha.Observacoes;
            EXPECT_EQ(fica, k.fica) << modo;
        }
    }
}

// The original calculation leaves the *BH columns, Justificativa and Observacoes as stored.
TEST(GravacaoResultados, OriginalLeavesCurrentColumns) {
    DiaEmpregado d = Armazenado();
    d.linha.Justificativa = 5;
    const Gravado g = Grava(ModoNoPeriodo("4"), d, QStringLiteral(" BH"));
    EXPECT_EQ(g.dia.linha.atual, d.linha.atual);
    EXPECT_EQ(g.dia.linha.Justificativa, 5);
    EXPECT_EQ(g.dia.linha.Observacoes, QStringLiteral("ANTES"));
    EXPECT_EQ(g.dia.linha.original.Observacoes, QStringLiteral(" "));
    EXPECT_EQ(g.dia.linha.original.HorasExtras, 3);
    EXPECT_EQ(g.dia.linha.original.HorasExtrasAbonadas, 7);
    for (Coluna c : g.gravadas) EXPECT_TRUE(EhOriginal(c)) << NomeColuna(c).toStdString();
}

// No negative quantity is stored.
TEST(GravacaoResultados, NoNegativeQuantity) {
    AcumuladoresDia a = Tres();
    a.mAcumHorasAusentes = -5;
    a.mAcumAtrasos = -1;
    for (const char* modo : {"1", "2", "4"}) {
        const Gravado g = Grava(ModoNoPeriodo(modo), Armazenado(), {}, false, a);
        const bool o = QLatin1String(modo) == QLatin1String("4");
        EXPECT_EQ(Valor(g.dia.linha, o ? Original(ColHorasAusentes) : ColHorasAusentes), 0) << modo;
        EXPECT_EQ(Valor(g.dia.linha, o ? Original(ColAtrasos) : ColAtrasos), 0) << modo;
    }
}

// An absence the bank took no longer costs the paid rest; the day keeps its mark.
TEST(GravacaoResultados, BankedAbsenceKeepsTheRest) {
    Empregado e{Semanas(1)};
    e.regra.descontaDomFalta = e.regra.bhAutomaticoFaltas = true;
    OpcoesExecucao op = ModoNoPeriodo("2");
    op.calculaHT = false;  // not a full recalculation: the remark is stored as marked
    GravacaoResultados g(op, {});
    g.preparaEmpregado(e.dias);
    LivroBancoHoras livro;
    AcumuladoresDia a = Falta();
    QString obs;
    DiaEmpregado& terca = *e.dias.dia(D(3));
    LancaBancoHoras(op, terca.linha, {}, e.regra, a, obs, livro);
    g.gravaDia(e.dias, terca, a, obs, false, e.regra, e.base);
    g.cobraFeriadosPerdidos(e.dias);
    EXPECT_EQ(e.valor(3, ColDSR), 0);
    EXPECT_EQ(e.valor(3, ColFaltas), 0);
    EXPECT_EQ(e.valor(3, ColFaltasBH), 480);
    EXPECT_EQ(e.valor(5, ColFaltas), 0);
    EXPECT_TRUE(g.feriadosPerdidos().empty());
    EXPECT_EQ(e.dia(3).Observacoes, QStringLiteral(" BH"));
    ASSERT_EQ(livro.novos().size(), 1u);
    EXPECT_EQ(livro.novos()[0].HorasDebito, 480);
}
