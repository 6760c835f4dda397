// The monthly movement on day rows held in memory: table choice, absences by pay form and
// holiday, the "*" day and its second table, the customer variants, both compensations,
// day counts kept in hundredths, the posting's add and replace, and each refusal.
#include "reports/folha/MovimentoMensal.h"
#include "reports/folha/RegistrosFolha.h"
#include "core/Globals.h"
#include <gtest/gtest.h>
#include "ApoioTestes.h"

using namespace folha;

namespace {

TabelaEventosApontamento Tabela(int codigo) {
    TabelaEventosApontamento t;
    t.codigo = codigo;
    t.criterioHE = QStringLiteral("D");
    t.evAdicionalNoturno = 50;
    t.evFaltasDiasDesc = 12;
    t.evFaltasHorasDesc = 13;
    t.evDSRDiasDesc = 14;
    t.evDSRHorasDesc = 15;
    t.evAtrasosDesc = 16;
    // Weekday overtime: the first 0.50 hour (30 minutes) to event 4, the next hour to event 5.
    t.faixas[DiaHESem][0] = {{50}, 4};
    t.faixas[DiaHESem][1] = {{100}, 5};
    return t;
}

Apontamento Dia(int empregado, int dia) {
    Apontamento d;
    d.CodigoEmpresa = 1;
    d.CodigoEmpregado = empregado;
    d.DataApontamento = QDate(2024, 3, dia);  // 4 March 2024 is a Monday
    d.DiaSemana = QStringLiteral("Seg");
    d.Feriado = d.Folga = d.Ferias = QStringLiteral("N");
    return d;
}

class MovimentoMensalTest : public ::testing::Test {
protected:
    ContextoConsole ctx;
    MovimentoMensal movimento;
    std::vector<TabelaEventosApontamento> tabelas{Tabela(1)};

    void SetUp() override {
        ctx.modo = console::ModoConsole::porCodigo(QLatin1Char('3'));
        ctx.opcoes.lstLayOutFolha = QStringLiteral("1) SoftBras");
        gEmpresa = 1;
        gTipoHora = QStringLiteral("HM");
        gEspecial = {};
    }
    void TearDown() override {
        gEmpresa = 0;
        gTipoHora.clear();
        gEspecial = {};
    }
    EmpregadoConsole& Empregado(int codigo, int tabela = 1) {
        EmpregadoConsole e;
        e.CodigoEmpregado = codigo;
        e.DataAdmissao = QStringLiteral("20240101");
        e.RemuneracaoFormaPagamento = QStringLiteral("1");
        e.EventoApontamento = tabela;
        ctx.mRsEmpregados.push_back(e);
        return ctx.mRsEmpregados.back();
    }
    // Runs every employee over `dias`; the movement rows as {employee, event, reference}.
    std::vector<std::array<qint64, 3>> Gera(std::vector<Apontamento> dias) {
        ctx.mRsEventosApontamento.define(tabelas);
        ctx.mRsApontamentos.linhas = std::move(dias);
        ctx.mRsApontamentos.indexa([](const Apontamento& a) { return a.CodigoEmpregado; });
        for (ctx.empregado = 0; ctx.empregado < qsizetype(ctx.mRsEmpregados.size()); ++ctx.empregado)
            movimento.GeraMovimentoMensal(ctx);
        std::vector<std::array<qint64, 3>> r;
        for (const MovimentoMensalConsole& m : ctx.mRsMovimentoMensal)
            r.push_back({m.CodigoEmpregado, m.CodigoEvento, m.Referencia});
        return r;
    }
    using Linhas = std::vector<std::array<qint64, 3>>;
};

} // namespace

TEST_F(MovimentoMensalTest, AbsencesByPayFormAsExactDaysOrHours) {
    Empregado(1);                                                  // monthly: days
    Empregado(2).RemuneracaoFormaPagamento = QStringLiteral("5");  // hourly: hours
    Empregado(3);
    std::vector<Apontamento> d{Dia(1, 4), Dia(1, 5), Dia(2, 4), Dia(2, 5), Dia(3, 4), Dia(3, 5)};
    d[0].atual.Faltas = d[1].atual.Faltas = 100;
    d[0].atual.DSR = 100;
    d[2].atual.FaltasEmHoras = 90;   // 1.30
    d[3].atual.FaltasEmHoras = 165;  // 2.45
    d[3].atual.DSREmHoras = 480;
    d[4].atual.Faltas = d[5].atual.Faltas = 66;  // 0.66 + 0.66 days
    EXPECT_EQ(Gera(d), (Linhas{{1, 12, 200}, {1, 14, 100}, {2, 13, 415}, {2, 15, 800}, {3, 12, 132}}));
}

TEST_F(MovimentoMensalTest, HolidayAbsencesApartOnlyWithTheirEvent) {
    struct Caso {
        int diasFeriado, horasFeriado;
        Linhas esperado;
    };
    const Caso casos[] = {
        {0, 0, {{1, 12, 200}}},                // merged with the ordinary absences
        {20, 0, {{1, 12, 100}, {1, 20, 100}}},
        {0, 21, {{1, 12, 200}}},               // monthly pay, only the hours event: the ordinary one
        {20, 21, {{1, 12, 100}, {1, 20, 100}}},
    };
    for (const Caso& c : casos) {
        ctx = {};
        SetUp();
        tabelas[0].evFaltasDiasFeriado = c.diasFeriado;
        tabelas[0].evFaltasHorasFeriado = c.horasFeriado;
        Empregado(1);
        std::vector<Apontamento> d{Dia(1, 4), Dia(1, 5)};
        d[0].atual.Faltas = d[1].atual.Faltas = 100;
        d[1].Feriado = QStringLiteral("S");
        EXPECT_EQ(Gera(d), c.esperado) << c.diasFeriado << " " << c.horasFeriado;
    }
    // Paid by the hour, 1.00 absent on a Monday and 1.00 on a holiday: without the hours
    // event of holidays they join the ordinary hours, never dropped.
    const Caso porHora[] = {
        {0, 0, {{1, 13, 200}}},
        {0, 21, {{1, 13, 100}, {1, 21, 100}}},
        {20, 0, {{1, 13, 200}}},
        {20, 21, {{1, 13, 100}, {1, 21, 100}}},
    };
    for (const Caso& c : porHora) {
        ctx = {};
        SetUp();
        tabelas[0].evFaltasDiasFeriado = c.diasFeriado;
        tabelas[0].evFaltasHorasFeriado = c.horasFeriado;
        Empregado(1).RemuneracaoFormaPagamento = QStringLiteral("5");
        std::vector<Apontamento> d{Dia(1, 4), Dia(1, 5)};
        d[0].atual.FaltasEmHoras = d[1].atual.FaltasEmHoras = 60;
        d[1].Feriado = QStringLiteral("S");
        EXPECT_EQ(Gera(d), c.esperado) << "hourly " << c.diasFeriado << " " << c.horasFeriado;
    }
}

TEST_F(MovimentoMensalTest, EmploymentDaysAndDominioZeros) {
    Empregado(1).DataAdmissao = QStringLiteral("20240305");
    ctx.mRsEmpregados.back().RescisaoDataSaida = QStringLiteral("20240306");
    std::vector<Apontamento> d{Dia(1, 4), Dia(1, 5), Dia(1, 6), Dia(1, 7)};
    for (Apontamento& a : d) {
        a.atual.Faltas = 100;
        a.atual.Atrasos = 10;
    }
    EXPECT_EQ(Gera(d), (Linhas{{1, 12, 200}, {1, 16, 20}}));  // the 5th and the dismissal day

    ctx = {};
    SetUp();
    ctx.opcoes.lstLayOutFolha = QStringLiteral("5) Dominio");
    Empregado(1);
    d.resize(1);
    d[0].atual.DSR = 100;
    EXPECT_EQ(Gera(d), (Linhas{{1, 12, 0}, {1, 14, 0}, {1, 16, 10}}));
}

TEST_F(MovimentoMensalTest, StarDayNightPremiumAndARepeatedEventAdds) {
    tabelas.push_back(Tabela(2));
    tabelas[1].evAdicionalNoturno = 51;
    std::vector<Apontamento> d{Dia(1, 4), Dia(1, 5)};
    d[0].atual.AdicNoturno = 60;
    d[1].atual.AdicNoturno = 40;
    d[1].FuncaoRelogio = QStringLiteral("*12");
    Empregado(1).EventoApontamento1 = 2;
    EXPECT_EQ(Gera(d), (Linhas{{1, 50, 100}, {1, 51, 40}}));

    ctx = {};
    SetUp();
    Empregado(1);  // one table: the "*" day joins the ordinary premium
    EXPECT_EQ(Gera(d), (Linhas{{1, 50, 140}}));

    ctx = {};
    SetUp();
    tabelas[1].evAdicionalNoturno = 50;  // both tables name one event: within a run they add
    Empregado(1).EventoApontamento1 = 2;
    EXPECT_EQ(Gera(d), (Linhas{{1, 50, 140}}));
}

// Two postings of one event in a run add as hours under every notation: 0.30 and 0.45 store
// 1.15, which the layouts write as it is or, converting, as 1.25 decimal hours.
TEST_F(MovimentoMensalTest, ARepeatedEventAddsInMinutesUnderEveryNotation) {
    tabelas.push_back(Tabela(2));  // the second table names the first one's night premium event
    std::vector<Apontamento> d{Dia(1, 4), Dia(1, 5)};
    d[0].atual.AdicNoturno = 30;
    d[1].atual.AdicNoturno = 45;
    d[1].FuncaoRelogio = QStringLiteral("*12");
    for (const char* tipoHora : {"HM", "HC"}) {
        ctx = {};
        SetUp();
        gTipoHora = QString::fromLatin1(tipoHora);
        Empregado(1).EventoApontamento1 = 2;
        EXPECT_EQ(Gera(d), (Linhas{{1, 50, 115}})) << tipoHora;
        struct Registro {
            relatorios::LayoutFolha layout;
            QByteArray esperado;
        };
        const Registro registros[] = {
            {relatorios::LayoutFolha::SoftBras, "01000105000115"},
            {relatorios::LayoutFolha::CucaFresca, "00010000010005031032024000000000115"},
            {relatorios::LayoutFolha::Contimatic2,
             gTipoHora == "HC" ? "00000000010000000050000000000000125" : "00000000010000000050000000000000115"},
        };
        for (const Registro& r : registros) {
            QString erro;
            EXPECT_EQ(RegistroFolha(r.layout, {1, 1, 50, ctx.mRsMovimentoMensal.front().Referencia, false}, gTipoHora,
                                    QDate(2024, 3, 31), &erro),
                      r.esperado)
                << tipoHora << " " << erro.toStdString();
        }
    }
}

TEST_F(MovimentoMensalTest, TableInForce) {
    tabelas = {Tabela(3), Tabela(7), Tabela(9)};
    tabelas[0].evAtrasosDesc = 30;
    tabelas[1].evAtrasosDesc = 70;
    tabelas[2].evAtrasosDesc = 90;
    ctx.mEOTam = {2, 2, 0, 0, 0, 0};
    ctx.mRsEstruturas = {{"01", "", 0, 0, 9}, {"0102", "", 0, 0, 0}};
    ctx.mEventoApontamentoEmpresa = 7;
    Empregado(1, 0).EstruturaOrganizacional = QStringLiteral("0102");  // the parent node's 9
    Empregado(2, 0);                                                    // the company's 7
    Empregado(3, 5);                                                    // no table 5: the lowest, 3
    std::vector<Apontamento> d{Dia(1, 4), Dia(2, 4), Dia(3, 4)};
    for (Apontamento& a : d)
        a.atual.Atrasos = 10;
    EXPECT_EQ(Gera(d), (Linhas{{1, 90, 10}, {2, 70, 10}, {3, 30, 10}}));
}

TEST_F(MovimentoMensalTest, VariantsAndCompensations) {
    struct Caso {
        const char* variante;
        int empresa;
        bool compensaMes;
        int atrasoFerias;
        Linhas esperado;
    };
    // One day: overtime 1.10 (0.30 to event 4, 0.40 to event 5), lateness 0.50, justification
    // 33 with 0.20 of excused lateness, night premium 0.30; one vacation day, late or not.
    const Caso casos[] = {
        {"", 1, false, 60, {{1, 4, 30}, {1, 5, 40}, {1, 16, 150}, {1, 50, 30}}},
        // The monthly compensation: lateness 0.50 absorbed by 0.30, then 0.20 of 0.40; the
        // event used up posts no 0.00.
        {"", 1, true, 0, {{1, 5, 20}, {1, 50, 30}}},
        // Lateness 1.50 above the 1.10 of overtime: 0.40 left, both entries used up and neither posted.
        {"", 1, true, 60, {{1, 16, 40}, {1, 50, 30}}},
        // Company 45 under MAVETO: no entry of the compensation events: nothing changes.
        {"MAVETO", 45, false, 60, {{1, 4, 30}, {1, 5, 40}, {1, 16, 150}, {1, 50, 30}}},
        // TEMBRIS: the vacation day adds nothing.
        {"TEMBRIS", 1, false, 60, {{1, 4, 30}, {1, 5, 40}, {1, 16, 50}, {1, 50, 30}}},
    };
    for (const Caso& c : casos) {
        ctx = {};
        SetUp();
        gEspecial = Variante::de(QString::fromLatin1(c.variante));
        gEmpresa = std::int16_t(c.empresa);
        Empregado(1);
        ctx.mCompensaAtrasoHEMes = c.compensaMes ? QStringLiteral("S") : QStringLiteral("N");
        std::vector<Apontamento> d{Dia(1, 4), Dia(1, 5)};
        d[0].atual.HorasExtras = 70;
        d[0].atual.Atrasos = 50;
        d[0].atual.AdicNoturno = 30;
        d[0].Justificativa = 33;
        d[0].atual.AtrasosAbonados = 20;
        d[1].Ferias = QStringLiteral("S");
        d[1].atual.Atrasos = c.atrasoFerias;
        EXPECT_EQ(Gera(d), c.esperado) << c.variante << " " << c.empresa;
    }
}

// Under the monthly criterion lateness is compensated with the month's overtime as its split
// leaves it, as under the daily criterion: 1.10 of overtime (0.30 to event 4, 0.40 to event
// 5) against 0.50, 0.30 or 1.20 of lateness. What compensates is no longer paid as overtime.
TEST_F(MovimentoMensalTest, MonthlyCriterionCompensatesAsTheDailyOne) {
    struct Caso {
        qint64 atrasos;
        Linhas esperado;
    };
    const Caso casos[] = {
        {50, {{1, 5, 20}}},
        {30, {{1, 5, 40}}},
        {80, {{1, 16, 10}}},
    };
    for (const char* criterio : {"D", "M"})
        for (const Caso& c : casos) {
            ctx = {};
            SetUp();
            tabelas[0].criterioHE = QString::fromLatin1(criterio);
            Empregado(1);
            ctx.mCompensaAtrasoHEMes = QStringLiteral("S");
            std::vector<Apontamento> d{Dia(1, 4), Dia(1, 5)};
            d[0].atual.HorasExtras = 70;
            d[1].atual.Atrasos = c.atrasos;
            EXPECT_EQ(Gera(d), c.esperado) << criterio << " " << c.atrasos;
            // The day's band pairs still hold its whole overtime.
            const Apontamento& dia = ctx.mRsApontamentos.linhas[0];
            EXPECT_EQ(dia.HorasExtrasQtd[0] + dia.HorasExtrasQtd[1], 70) << criterio << " " << c.atrasos;
        }
    // The justification-33 entry of a monthly table is the one its split makes.
    ctx = {};
    SetUp();
    gEspecial = Variante::de(QStringLiteral("QZ"));
    tabelas[0].criterioHE = QStringLiteral("M");
    tabelas[0].faixas[DiaHESem][0] = {{500}, 2};
    Empregado(1);
    std::vector<Apontamento> d{Dia(1, 4)};
    d[0].atual.HorasExtras = 90;
    d[0].Justificativa = 33;
    d[0].atual.AtrasosAbonados = 60;
    EXPECT_EQ(Gera(d), (Linhas{{1, 2, 30}}));
}

TEST_F(MovimentoMensalTest, JustificationThirtyThreeExcusesTheCompensationEntry) {
    tabelas[0].faixas[DiaHESem][0] = {{500}, 2};  // all overtime to event 2
    struct Caso {
        const char* variante;
        int empresa;
        qint64 evento2;
    };
    const Caso casos[] = {{"MAVETO", 45, 30}, {"MAVETO", 46, 130}, {"QZ", 46, 30}, {"", 45, 130}};
    for (const Caso& c : casos) {
        ctx = {};
        SetUp();
        gEspecial = Variante::de(QString::fromLatin1(c.variante));
        gEmpresa = std::int16_t(c.empresa);
        Empregado(1);
        std::vector<Apontamento> d{Dia(1, 4)};
        d[0].atual.HorasExtras = 90;  // 1.30
        d[0].Justificativa = 33;
        d[0].atual.AtrasosAbonados = 60;
        EXPECT_EQ(Gera(d), (Linhas{{1, 2, c.evento2}})) << c.variante << " " << c.empresa;
    }
}

TEST_F(MovimentoMensalTest, PeldunePostsOvertimeLessNightPremiumToTheTotal) {
    gEspecial = Variante::de(QStringLiteral("PELDUNE"));
    Empregado(1);
    ctx.mCompensaAtrasoHEMes = QStringLiteral("S");
    tabelas[0].faixas[DiaHESem] = {};  // no bands: the total alone compensates
    std::vector<Apontamento> d{Dia(1, 4)};
    d[0].atual.HorasExtras = 60;
    d[0].atual.AdicNoturno = 20;
    d[0].atual.Atrasos = 50;  // at least the 40 compensable minutes: 10 left
    EXPECT_EQ(Gera(d), (Linhas{{1, 16, 10}, {1, 50, 20}}));
}

TEST_F(MovimentoMensalTest, BandColumnsOfTheDaysWithOvertimeAreMarked) {
    Empregado(1);
    std::vector<Apontamento> d{Dia(1, 4), Dia(1, 5)};
    d[1].atual.HorasExtras = 45;
    Gera(d);
    EXPECT_EQ(ctx.mRsApontamentos.linhas[1].HorasExtrasQtd[0], 30);
    EXPECT_EQ(ctx.mRsApontamentos.linhas[1].HorasExtrasEve[1], 5);
    ASSERT_EQ(ctx.apontamentosAlterados.size(), 2u);
    EXPECT_EQ(ctx.apontamentosAlterados[0], 0);
    EXPECT_EQ(ctx.apontamentosAlterados[1], 1);
    EXPECT_TRUE(ctx.colunasAlteradas.test(apontamento::ColHorasExtrasEve1 + 3));
    EXPECT_FALSE(ctx.colunasAlteradas.test(apontamento::ColApont01));
}

TEST_F(MovimentoMensalTest, Refusals) {
    Empregado(1).EventoApontamento1 = 8;  // no table 8
    try {
        Gera({Dia(1, 4)});
        FAIL();
    } catch (const RecusaMovimento& e) {
        EXPECT_TRUE(e.description.contains("8") && e.description.contains("empregado 1")) << e.what();
    }
    ctx = {};
    SetUp();
    tabelas.clear();
    Empregado(1);
    EXPECT_THROW(Gera({Dia(1, 4)}), RecusaMovimento);

    ctx = {};
    SetUp();
    tabelas = {Tabela(1)};
    ctx.opcoes.lstLayOutFolha = QStringLiteral("2) Contimatic");
    Empregado(1).NumeroRegistro = QStringLiteral("7");
    Empregado(2).NumeroRegistro = QStringLiteral("7");
    EXPECT_THROW(Gera({Dia(1, 4)}), RecusaMovimento);
    EXPECT_TRUE(ctx.mRsMovimentoMensal.empty());
}

TEST_F(MovimentoMensalTest, PostingAcrossRunsAddsUnderHCAndReplacesOtherwise) {
    ctx.modo = console::ModoConsole::porCodigo(QLatin1Char('7'));
    Empregado(5);
    Empregado(9);
    ctx.empregado = 0;
    // Earlier runs' rows: employee 5 event 30, and event 40 only for the later employee 9.
    ctx.mRsMovimentoMensal = {{1, 5, 30, 30, 0, "S"}, {1, 9, 40, 100, 0, "N"}};
    struct Caso {
        const char* tipoHora;
        int evento;
        qint64 referencia, guardada;
    };
    const Caso casos[] = {{"HC", 30, 45, 75}, {"HM", 30, 45, 45}, {"HM", 30, 175, 215}, {"HM", 40, 175, 175}};
    for (const Caso& c : casos) {
        gTipoHora = QString::fromLatin1(c.tipoHora);
        ctx.mRsMovimentoMensal.resize(2);
        ctx.mRsMovimentoMensal[0].Referencia = 30;
        ctx.mCodigoEvento = c.evento;
        ctx.mReferencia = c.referencia;
        movimento.GravaMovimentoMensal(ctx);
        const MovimentoMensalConsole* m = ctx.movimento(5, c.evento);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->Referencia, c.guardada) << c.tipoHora << " " << c.referencia;
        EXPECT_EQ(m->Alterado, "N");
        EXPECT_EQ(ctx.movimento(9, 40)->Referencia, 100);
    }
    // Kept in employee, event order for the file.
    ASSERT_EQ(ctx.mRsMovimentoMensal.size(), 3u);
    EXPECT_EQ(ctx.mRsMovimentoMensal[1].CodigoEvento, 40);
    EXPECT_EQ(ctx.mRsMovimentoMensal[1].CodigoEmpregado, 5);
}

// The movement row of an employee and an event is the first row of the pair, as a search from
// the first row finds it, through every change of the rows: rows added (the buffer moved),
// taken away, and the rows loaded afresh in the same number and place.
TEST(MovimentoDoContexto, FindsTheFirstRowOfThePairAfterEveryChange) {
    ContextoConsole ctx;
    auto& linhas = ctx.mRsMovimentoMensal;
    linhas.reserve(4);
    linhas = {{1, 5, 30, 100, 0, "N"}, {1, 5, 30, 200, 0, "N"}, {1, 9, 40, 300, 0, "N"}};
    const auto referencia = [&](int empregado, int evento) -> qint64 {
        const MovimentoMensalConsole* m = ctx.movimento(empregado, evento);
        return m ? m->Referencia : -1;
    };
    EXPECT_EQ(referencia(5, 30), 100);
    EXPECT_EQ(referencia(9, 40), 300);
    EXPECT_EQ(referencia(9, 30), -1);
    for (int e = 10; e < 20; ++e)
        linhas.push_back({1, e, 50, e * 10, 0, "N"});
    EXPECT_EQ(referencia(17, 50), 170);
    EXPECT_EQ(referencia(9, 40), 300);
    linhas.erase(linhas.begin());
    EXPECT_EQ(referencia(5, 30), 200);
    EXPECT_EQ(referencia(17, 50), 170);
    const size_t n = linhas.size();
    const MovimentoMensalConsole* antes = linhas.data();
    linhas.clear();
    for (size_t i = 0; i < n; ++i)
        linhas.push_back({1, 70, int(i), qint64(i), 0, "N"});
    ctx.esqueceIndiceMovimento();
    ASSERT_EQ(linhas.data(), antes);
    EXPECT_EQ(referencia(17, 50), -1);
    EXPECT_EQ(referencia(70, 3), 3);
}
