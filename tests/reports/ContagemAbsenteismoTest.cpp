// The absenteeism counting: each day's classification, the employee count, the nested nodes
// with a total that counts each day once, the justifications, HESKUL; and on the database the
// user's structures restricting the employees with bound values.
#include "reports/absenteismo/ContagemAbsenteismo.h"
#include "ConsoleTeste.h"
#include "core/ListasPermitidas.h"
#include "database/EstruturaBD.h"
#include "support/BancoDoPrograma.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>
#include "ApoioTestes.h"

using namespace absenteismo;

namespace {

// Builds a working day that counts: the schedule in horario1 matters, since a day with a blank or
// NULL one is classified as nothing at all. Tests then change only the fields they are about.
DiaAbsenteismo Dia(int empregado, const char* estrutura = "0101") {
    DiaAbsenteismo d;
    d.empregado = empregado;
    d.estrutura = QString::fromLatin1(estrutura);
    d.horario1 = QStringLiteral("08:00");
    return d;
}

// Builds a count whose nodes and justifications start from zero, in the order given. That order
// matters, because the tests read the results back by index.
Contagem Nos(std::initializer_list<const char*> codigos, std::initializer_list<int> justificativas = {}) {
    Contagem c;
    for (const char* k : codigos)
        c.nos.push_back({QString::fromLatin1(k), QStringLiteral("NO"), {}});
    for (int j : justificativas)
        c.justificativas.push_back({j, QStringLiteral("J")});
    // The blank entry goes last because ContaDias puts an excused day there when its justification
    // is not in the table. Without it such a day would have no entry to land in.
    c.justificativas.push_back({0, QStringLiteral(" ")});
    return c;
}

} // namespace

TEST(ContagemAbsenteismo, DayClassification) {
    struct Caso {
        const char* nome;
        std::function<void(DiaAbsenteismo&)> ajusta;
        Quantidades esperado;
    };
    // Hours come in as hours and minutes times 100, so 910 is 9h10: less the 1h10 of overtime it
    // leaves 8h00, or 480 minutes. Excused hours come out as minutes times 100: 1350 is 13h50, 830
    // minutes, 83000. A value of 100 in faltas or faltasAbonadas makes one day.
    const Caso casos[] = {
        {"present, overtime excluded",
         [](auto& d) { d.apont01 = "07.58"; d.horasTrabalhadas = 910; d.horasExtras = 110; },
         {.diasARealizar = 1, .diasPresenca = 1, .minutosPresenca = 480}},
        {"absent, excused 8.00",
         [](auto& d) { d.faltas = 100; d.faltasEmHoras = 800; d.faltasEmHorasAbonadas = 800; },
         {.diasARealizar = 1, .diasFaltas = 1, .minutosFaltas = 480, .centesimosAbonados = 48000}},
        // hours, whatever their size: 13.50 is 830 minutes, 13.00 is 780 (printed 13,00, not ,13)
        {"absent, excused above 12 still hours",
         [](auto& d) { d.faltas = 100; d.faltasEmHoras = 800; d.faltasEmHorasAbonadas = 1350; },
         {.diasARealizar = 1, .diasFaltas = 1, .minutosFaltas = 480, .centesimosAbonados = 83000}},
        {"absent, excused 13.00",
         [](auto& d) { d.faltas = 100; d.faltasEmHoras = 1300; d.faltasEmHorasAbonadas = 1300; },
         {.diasARealizar = 1, .diasFaltas = 1, .minutosFaltas = 780, .centesimosAbonados = 78000}},
        {"leave", [](auto& d) { d.observacoes = "AF.DOENCA"; }, {.diasARealizar = 1, .diasAfastamento = 1}},
        {"vacation", [](auto& d) { d.observacoes = "FERIAS"; }, {.diasARealizar = 1, .diasFerias = 1}},
        // The day's marks decide what is to be worked, whatever text an excuse typed over it.
        {"holiday", [](auto& d) { d.feriado = true; d.observacoes = "FERIADO"; }, {}},
        {"holiday with an observation typed", [](auto& d) { d.feriado = true; d.observacoes = "Feriado de Corpus"; }, {}},
        {"day off with an observation typed", [](auto& d) { d.folga = true; d.observacoes = "Compensado"; }, {}},
        {"a working day whose text says holiday", [](auto& d) { d.observacoes = "FERIADO"; }, {.diasARealizar = 1}},
        {"excused day", [](auto& d) { d.faltasAbonadas = 100; d.faltasEmHorasAbonadas = 800; },
         {.diasARealizar = 1, .diasAbonados = 1, .centesimosAbonados = 48000}},
        {"late and excused", [](auto& d) { d.apont01 = "08.15"; d.atrasos = 15; d.atrasosAbonados = 15; },
         {.diasARealizar = 1, .diasPresenca = 1, .minutosAtrasos = 15, .minutosAtrasosAbonados = 15}},
        {"no schedule: nothing", [](auto& d) { d.horario1 = "  :  "; d.apont01 = "08.00"; d.faltas = 100; d.atrasos = 5; },
         {}},
        {"a NULL schedule: nothing", [](auto& d) { d.horario1.clear(); d.atrasos = 5; }, {}},
    };
    for (const Caso& c : casos) {
        // A fresh day for each case, so that no mark set by one case reaches the next.
        DiaAbsenteismo d = Dia(1);
        c.ajusta(d);
        // The whole structure is compared, and quantities a case leaves out are zero, so a day
        // that also lands in a second category fails here.
        EXPECT_EQ(ClassificaDia(d, false), c.esperado) << c.nome;
    }
}

TEST(ContagemAbsenteismo, HeskulExcuseCodes) {
    struct Caso {
        int justificativa;
        bool heskul;
        std::int64_t abonados, horaExtraFerias;
    };
    // With the HESKUL flag, 120, 240 and 246 count in neither column and 118 moves to the vacation
    // overtime. The neighbours 117 and 247 stay ordinary excused days, and so does 118 without the
    // flag, which pins both the codes and the condition.
    const Caso casos[] = {{240, true, 0, 0}, {118, true, 0, 1}, {117, true, 1, 0}, {118, false, 1, 0},
                          {120, true, 0, 0}, {246, true, 0, 0}, {247, true, 1, 0}};
    for (const Caso& c : casos) {
        DiaAbsenteismo d = Dia(1);
        d.faltasAbonadas = 100;
        d.justificativa = c.justificativa;
        const Quantidades q = ClassificaDia(d, c.heskul);
        EXPECT_EQ(q.diasAbonados, c.abonados) << c.justificativa << c.heskul;
        EXPECT_EQ(q.diasHoraExtraFerias, c.horaExtraFerias) << c.justificativa << c.heskul;
    }
}

TEST(ContagemAbsenteismo, NestedNodesCountOnceInTheTotal) {
    Contagem c = Nos({"01", "0101", "02"}, {5});
    // Employee 1 has two days, so days and employees differ: node 01 gets 4 days but 3 employees.
    // Employee 4 is in 03, which none of the listed nodes covers.
    std::vector<DiaAbsenteismo> dias{Dia(1), Dia(1), Dia(2), Dia(3), Dia(4, "03")};
    dias[0].apont01 = "08.00";
    dias[1].faltasAbonadas = 100;
    dias[1].justificativa = 5;
    dias[2].faltasAbonadas = 100;
    dias[2].justificativa = 9;  // not in the table: the last entry
    ContaDias(c, dias, false);
    EXPECT_EQ(c.nos[0].q.empregados, 3);
    EXPECT_EQ(c.nos[1].q.empregados, 3);
    EXPECT_EQ(c.nos[2].q.empregados, 0);
    EXPECT_EQ(c.nos[0].q.diasARealizar, 4);
    // Adding up the nodes would give 8 days to be worked instead of 4. The equality also shows
    // that employee 4's day, outside every node, stays out of the total.
    EXPECT_EQ(c.total, c.nos[1].q) << "the total counts a day of 0101 once, not in 01 and 0101";
    // Entry 0 is justification 5, from the second day of employee 1; entry 1 is the blank one,
    // which took employee 2's unknown code 9.
    EXPECT_EQ(c.justificativas[0].diasAbonados, 1);
    EXPECT_EQ(c.justificativas[1].diasAbonados, 1);

    Contagem branco = Nos({"  "});  // a blank node code takes every day
    ContaDias(branco, dias, false);
    // Four employees, since the day in 03 that the nodes above left out is taken too.
    EXPECT_EQ(branco.nos[0].q.empregados, 4);
}

// What is counted is the pair of employee and structure: the two days in 0101 make one, the day in
// 0102 another, so node 01 shows 2 for a single person.
TEST(ContagemAbsenteismo, OneEmployeeCountsOncePerStructure) {
    Contagem c = Nos({"01"});
    std::vector<DiaAbsenteismo> dias{Dia(1, "0101"), Dia(1, "0101"), Dia(1, "0102")};
    ContaDias(c, dias, false);
    EXPECT_EQ(c.nos[0].q.empregados, 2);
}

namespace {

// Gives each test the program's database with the console's test company in it. The banco member
// exists before SetUp runs, and the tables must be there before the company's rows go in.
class DbContagemAbsenteismo : public ::testing::Test {
protected:
    void SetUp() override {
        VerificaEstruturaBD(gConexao);
        consoleteste::CriaEmpresa(gConexao);
        // Besides filling p, this sets the global SQL words for the engine in use; the test takes
        // the substring word from p to build its filter.
        p = consoleteste::Parametros(gConexao);
    }
    testdb::BancoDoPrograma banco;
    console::ParametrosConsole p;
};

} // namespace

TEST_F(DbContagemAbsenteismo, TheUsersStructuresRestrictTheEmployees) {
    // The empty condition and value list mean no restriction by structure.
    ParametrosContagem parametros{1, QDate(2024, 1, 1), QDate(2024, 1, 31), {}, {}, false};
    Contagem c;
    // Nodes and employees are already registered, so it is the lack of day rows alone that gives
    // this result.
    EXPECT_EQ(CarregaContagem(gConexao, parametros, c), FalhaContagem::SemApontamento);
    // One employee in each of 0101, 0102 and 02, on a day inside the period, so a filter on one
    // structure must leave exactly one of the three.
    for (int e : {10, 20, 60})
        gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, Horario1, "
                      "Apont01, HorasTrabalhadas) values (1, ?, '20240110', '08:00', '08.00', 8.00)",
                      {e});
    ASSERT_EQ(CarregaContagem(gConexao, parametros, c), FalhaContagem::Nenhuma);
    EXPECT_EQ(c.total.empregados, 3);
    EXPECT_EQ(c.razaoSocial, QStringLiteral("EMPRESA TESTE").leftJustified(40));

    // A user who sees 0101 only.
    const Condicao filtro = CondicaoEstruturas(QStringLiteral("0101"), p.sqlSubstring);
    // The structure codes travel as bound values beside the SQL text, so both parts have to be
    // handed over together; an empty list would mean the condition binds nothing.
    ASSERT_FALSE(filtro.valores.isEmpty());
    parametros.filtroEstruturas = filtro.sql;
    parametros.valoresEstruturas = filtro.valores;
    ASSERT_EQ(CarregaContagem(gConexao, parametros, c), FalhaContagem::Nenhuma);
    // The same Contagem is loaded again and drops from 3 to 1, so a load replaces the earlier
    // figures rather than adding to them.
    EXPECT_EQ(c.total.empregados, 1);
    EXPECT_EQ(c.total.minutosPresenca, 480);
    // The filter narrows the employees, not the nodes: 02 stays in the list with zero, and 01
    // keeps only employee 10 because 20 is in 0102. The size is asserted first because the next
    // lines index into the list.
    ASSERT_EQ(c.nos.size(), 5u) << "every node is listed";
    EXPECT_EQ(c.nos[0].q.empregados, 1);  // 01
    EXPECT_EQ(c.nos[3].q.empregados, 0);  // 02

    // The day rows are still there, so this result comes from the missing nodes and is told apart
    // from a period without day rows.
    gConexao.exec("Delete from dnvEstruturaOrganizacional");
    EXPECT_EQ(CarregaContagem(gConexao, parametros, c), FalhaContagem::SemEstrutura);
}
