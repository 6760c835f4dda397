/*
 * Checks how ParesAcesso turns one day's punches into numbered entry and exit pairs. forma takes
 * an employee and a DadosDia holding punch and clock slots, and returns the new pairs while adding
 * them to the AcessosGravados it was built with. That table is therefore both input and output:
 * pairs already in it are skipped and set where numbering resumes. The first test runs a table of
 * cases, the other two look at the clock numbers and at a day with its 24 slots filled.
 */
#include "ImportacaoTeste.h"
#include "import/ParesAcesso.h"
#include <gtest/gtest.h>

using namespace importacao;
using namespace importacao::teste;

namespace {

const QDate kDiaPares(2024, 3, 5);

struct Par {
    const char *sequencia, *entrada, *saida;
    int minutos;
};

// Uses the company, employee and date of the run below, so the result counts as an earlier pair of
// the same day. The minutes stay at their default.
ParAcesso armazenado(const char* sequencia, const char* entrada, const char* saida) {
    ParAcesso p;
    p.CodigoEmpresa = 1;
    p.CodigoEmpregado = 7;
    p.DataAcesso = kDiaPares;
    p.Sequencia = QString::fromLatin1(sequencia);
    p.Entrada = QString::fromLatin1(entrada);
    p.Saida = QString::fromLatin1(saida);
    return p;
}

// At namespace scope the array behind the list lives as long as the program, so the test can read
// it later.
std::initializer_list<const char*> kVinteQuatro = {
    "00.00", "01.00", "02.00", "03.00", "04.00", "05.00", "06.00", "07.00",
    "08.00", "09.00", "10.00", "11.00", "12.00", "13.00", "14.00", "15.00",
    "16.00", "17.00", "18.00", "19.00", "20.00", "21.00", "22.00", "23.00"};

} // namespace

TEST(ParesAcesso, FormsTheDaysPairs) {
    struct Caso {
        const char* descricao;
        std::initializer_list<const char*> marcacoes;
        bool consideraRepetidas;
        QVector<ParAcesso> gravados;
        QVector<Par> esperados;
    } casos[] = {
        {"two pairs", {"08.00", "12.00", "13.00", "17.00"}, false, {},
         {{"000001", "08.00", "12.00", 240}, {"000002", "13.00", "17.00", 240}}},
        {"an odd last punch has no exit", {"08.00", "12.30", "13.15"}, false, {},
         {{"000001", "08.00", "12.30", 270}, {"000002", "13.15", " ", 0}}},
        {"the exit on the next day", {"22.00", "06.00"}, false, {}, {{"000001", "22.00", "06.00", 480}}},
        {"a repeat is dropped", {"08.00", "08.00", "12.00"}, false, {}, {{"000001", "08.00", "12.00", 240}}},
        {"a repeat is kept when asked", {"08.00", "08.00", "12.00"}, true, {},
         {{"000001", "08.00", "08.00", 0}, {"000002", "12.00", " ", 0}}},
        {"numbering goes on after the stored pairs", {"18.00", "19.00"}, false,
         {armazenado("000001", "08.00", "12.00"), armazenado("000002", "13.00", "17.00")},
         {{"000003", "18.00", "19.00", 60}}},
        {"pairs already stored are skipped", {"08.00", "12.00", "13.00", "17.00"}, false,
         {armazenado("000001", "08.00", "12.00"), armazenado("000002", "13.00", "")},
         {{"000003", "13.00", "17.00", 240}}},
        {"a second import of the same punches adds nothing", {"08.00", "12.00", "13.15"}, false,
         {armazenado("000001", "08.00", "12.00"), armazenado("000002", "13.15", " ")}, {}},
        {"no punches, no pair", {}, false, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        ContextoImportacao ctx;
        // Stored pairs match on entry and exit together. A stored 13.00 with an empty exit does
        // not stop 13.00 to 17.00 from being added as 000003, while a stored 13.15 with the exit "
        // " does match the lone punch 13.15.
        ctx.opcoes.modo = QStringLiteral("3");
        ctx.opcoes.empresa = 1;
        // This option decides on repeats: off, 08.00 08.00 12.00 gives one pair of 240 minutes;
        // on, it gives 08.00 to 08.00 with 0 minutes and an open 12.00.
        ctx.opcoes.importaSemHorario = c.consideraRepetidas;
        AcessosGravados gravados;
        for (const ParAcesso& p : c.gravados)
            gravados.adiciona(p);
        EmpregadoExecucao e;
        e.CodigoEmpresa = 1;
        e.CodigoEmpregado = 7;
        DadosDia dia;
        dia.data = kDiaPares;
        dia.mMarcacoes = lista(c.marcacoes);
        dia.mRelogioMarcacao = lista({"1", "2", "3", "4"});

        const QVector<ParAcesso> pares = ParesAcesso(ctx, gravados).forma(e, dia);
        // Stops before the loop when the sizes differ, since the loop indexes both lists.
        ASSERT_EQ(pares.size(), c.esperados.size());
        for (int i = 0; i < pares.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pares[i].CodigoEmpresa, 1);
            EXPECT_EQ(pares[i].CodigoEmpregado, 7);
            EXPECT_EQ(pares[i].DataAcesso, kDiaPares);
            EXPECT_EQ(pares[i].Sequencia, QString::fromLatin1(c.esperados[i].sequencia));
            EXPECT_EQ(pares[i].Entrada, QString::fromLatin1(c.esperados[i].entrada));
            EXPECT_EQ(pares[i].Saida, QString::fromLatin1(c.esperados[i].saida));
            // An exit earlier than its entry counts as the next day: 22.00 to 06.00 is 120 + 360 =
            // 480. An open pair has 0.
            EXPECT_EQ(pares[i].TempoMinutos, c.esperados[i].minutos);
        }
        // forma must have added exactly the pairs it returned.
        EXPECT_EQ(gravados.quantidade(), c.gravados.size() + pares.size());
    }
}

// The clock number of the entry goes with the pair, also after the repeats are packed out.
TEST(ParesAcesso, TheEntrysClockGoesWithThePair) {
    ContextoImportacao ctx;
    ctx.opcoes.empresa = 1;
    AcessosGravados gravados;
    EmpregadoExecucao e;
    e.CodigoEmpregado = 7;
    DadosDia dia;
    dia.data = kDiaPares;
    dia.mMarcacoes = lista({"08.00", "08.00", "12.00", "13.00"});
    dia.mRelogioMarcacao = lista({"1", "2", "3", "4"});
    const QVector<ParAcesso> pares = ParesAcesso(ctx, gravados).forma(e, dia);
    ASSERT_EQ(pares.size(), 2);
    EXPECT_EQ(pares[0].FuncaoRelogio, QStringLiteral("1"));
    // Dropping the second 08.00 must drop clock 2 with it. The entry 13.00 then keeps clock 4;
    // punches packed without their clocks would give it 3.
    EXPECT_EQ(pares[1].FuncaoRelogio, QStringLiteral("4"));
    EXPECT_EQ(pares[1].Entrada, QStringLiteral("13.00"));
    // The context keeps the last number given out.
    EXPECT_EQ(ctx.estado.mSequencia, 2);
}

// Twenty-four punches make twelve pairs; twenty-three leave the last one alone.
TEST(ParesAcesso, TheFullDay) {
    for (const int n : {24, 23}) {
        SCOPED_TRACE(n);
        ContextoImportacao ctx;
        AcessosGravados gravados;
        EmpregadoExecucao e;
        DadosDia dia;
        dia.data = kDiaPares;
        dia.mMarcacoes = lista(kVinteQuatro);
        if (n == 23)
            dia.mMarcacoes[23] = QString();
        const QVector<ParAcesso> pares = ParesAcesso(ctx, gravados).forma(e, dia);
        ASSERT_EQ(pares.size(), 12);
        EXPECT_EQ(pares[11].Sequencia, QStringLiteral("000012"));
        EXPECT_EQ(pares[11].Entrada, QStringLiteral("22.00"));
        EXPECT_EQ(pares[11].Saida, n == 24 ? QStringLiteral("23.00") : QStringLiteral(" "));
        EXPECT_EQ(pares[11].TempoMinutos, n == 24 ? 60 : 0);
    }
}
