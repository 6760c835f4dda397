/*
 * Places one imported day over what is already stored for that employee and date, and checks which
 * kind of write results: a new row, a full overwrite, the originals only, the schedule only, or
 * nothing. The fixture's context, scripted answers and stored rows are shared by the calls of a
 * test, so rows and answers are loaded before coloca runs. The overwrite answer lives in
 * ctx.estado and outlasts a single call, which is why looping tests that ask the question reset
 * it.
 */
#include "ImportacaoTeste.h"
#include "import/ColocacaoDia.h"
#include "support/ExecucaoRoteiro.h"
#include <gtest/gtest.h>
#include <optional>

using namespace importacao;
using namespace importacao::teste;

namespace {

// A Tuesday, which matches the "Ter" expected in the row and the weekday "3" that dia() gives.
const QDate kDiaColocacao(2024, 3, 5);

// A stored row of employee 7, company 1, on kDiaColocacao.
DiaImportado gravado(std::initializer_list<const char*> apont, int jus1 = 0) {
    // The schedule, original punch, clock and remark differ from what dia() supplies, so a check
    // can tell whether a column came from the stored row or from the new day.
    DiaImportado d;
    d.CodigoEmpresa = 1;
    d.CodigoEmpregado = 7;
    d.DataApontamento = kDiaColocacao;
    d.DiaSemana = QStringLiteral("Ter");
    d.Horario = {QStringLiteral("07:00"), QStringLiteral("11:00"), QStringLiteral("12:00"),
                 QStringLiteral("16:00")};
    PoeTextos(d.Apont, lista(apont));
    PoeTextos(d.ApontOrig, lista({"06.59"}));
    PoeTextos(d.ApontRel, lista({"9"}));
    // Belongs to the first punch and must travel with it when the stored punches are merged into
    // the new ones.
    d.ApontJus[0] = jus1;
    d.Observacoes = QStringLiteral("ANTES");
    return d;
}

// Company 1, employee 7, mode "1" unless a test changes them. The stored rows start empty, so a
// test that loads none sees each day as new.
class ColocacaoDiaTest : public ::testing::Test {
protected:
    ColocacaoDiaTest() {
        ctx.opcoes.modo = QStringLiteral("1");
        ctx.opcoes.empresa = 1;
        // The context keeps the address of the member, so assigning roteiro = {} later resets the
        // same object the code under test asks.
        ctx.execucao = &roteiro;
        empregado.CodigoEmpresa = 1;
        empregado.CodigoEmpregado = 7;
        empregado.Nome = QStringLiteral("ANA");
    }
    // Builds the imported day. The four clocks are set whatever the number of punches, and the
    // schedule starts at 08:00 where the stored row has 07:00.
    DadosDia dia(std::initializer_list<const char*> marcacoes, QDate data = kDiaColocacao) const {
        DadosDia d;
        d.data = data;
        d.mDiaSemana = QStringLiteral("3");
        d.mMarcacoes = lista(marcacoes);
        d.mRelogioMarcacao = lista({"1", "2", "3", "4"});
        d.mHorarioDia = {QStringLiteral("08:00"), QStringLiteral("12:00"), QStringLiteral("13:00"),
                         QStringLiteral("17:00")};
        return d;
    }
    ContextoImportacao ctx;
    ExecucaoRoteiro roteiro;
    EmpregadoExecucao empregado;
    ApontamentosGravados gravados;
};

} // namespace

// One day's placement: where it goes, its treated punches and justifications.
TEST_F(ColocacaoDiaTest, PlacesTheDay) {
    // An empty armazenado means no row is stored for the day. The two arrays do not line up slot
    // by slot: apont closes up after repeats are removed, while jus keeps the positions from
    // before. Punches 08.00, 08.00, 08.01, 12.00 leave 08.00 and 12.00 in apont, but 99 in the
    // second and third slots of jus. With a stored 08.00 put in front of 12.00, 12.00, 13.00,
    // 17.00, the repeat moves to the third slot, giving 5, 0, 99, 0.
    struct Caso {
        const char* descricao;
        const char* modo;
        std::optional<DiaImportado> armazenado;
        bool sim;  // the answer to the overwrite question
        std::initializer_list<const char*> marcacoes;
        GravacaoDia gravacao;
        std::array<QString, 24> apont;  // Apont of the row as left
        std::array<int, 24> jus;
    } casos[] = {
        {"a new day", "1", {}, false, {"08.00", "12.00"}, GravacaoDia::Nova,
         lista({"08.00", "12.00"}), {}},
        {"a new day without punches still gets its row", "1", {}, false, {}, GravacaoDia::Nova,
         lista({}), {}},
        {"repeats: the same minute and the minute after", "1", {}, false,
         {"08.00", "08.00", "08.01", "12.00"}, GravacaoDia::Nova, lista({"08.00", "12.00"}),
         inteiros({0, 99, 99, 0})},
        {"two minutes apart are both kept", "1", {}, false, {"08.00", "08.02"}, GravacaoDia::Nova,
         lista({"08.00", "08.02"}), {}},
        {"the minute after 23.59 is 00.00", "1", {}, false, {"23.59", "00.00"}, GravacaoDia::Nova,
         lista({"23.59"}), inteiros({0, 99})},
        {"mode 5 adds no row", "5", {}, true, {"08.00"}, GravacaoDia::Nenhuma, lista({}), {}},
        {"answer No keeps the row and takes the schedule times", "1", gravado({"07.00", "11.00"}),
         false, {"08.00", "12.00"}, GravacaoDia::SoHorario, lista({"07.00", "11.00"}), {}},
        {"answer No in mode 5 writes nothing", "5", gravado({"07.00"}), false, {"08.00"},
         GravacaoDia::Nenhuma, lista({}), {}},
        {"mode 5 overwrites the originals only", "5", gravado({"07.00", "11.00"}), true,
         {"08.00", "12.00"}, GravacaoDia::SoOriginais, lista({"07.00", "11.00"}), {}},
        {"the stored punches come back before the new ones", "1",
         gravado({"08.00", "12.00", "13.00", "17.00"}), true, {"18.00", "22.00"},
         GravacaoDia::Completa, lista({"08.00", "12.00", "13.00", "17.00", "18.00", "22.00"}), {}},
        {"a stored first punch that is blank merges nothing", "1",
         gravado({"", "12.00", "13.00"}), true, {"18.00", "22.00"}, GravacaoDia::Completa,
         lista({"18.00", "22.00"}), {}},
        {"in journey order and never twice", "1", gravado({"08.00", "12.00", "13.00", "17.00"}),
         true, {"07.30", "12.00"}, GravacaoDia::Completa,
         lista({"07.30", "08.00", "12.00", "13.00", "17.00"}), {}},
        {"a journey across midnight", "1", gravado({"22.00", "02.00"}), true, {"22.00", "06.00"},
         GravacaoDia::Completa, lista({"22.00", "02.00", "06.00"}), {}},
        {"the new day begins before the stored punches", "1", gravado({"13.00", "17.00"}), true,
         {"08.00", "12.00"}, GravacaoDia::Completa, lista({"08.00", "12.00", "13.00", "17.00"}), {}},
        {"a stored punch a minute after a new one is the same punch", "1",
         gravado({"08.00", "12.00", "13.00", "17.01"}), true, {"08.00", "12.00", "13.00", "17.00"},
         GravacaoDia::Completa, lista({"08.00", "12.00", "13.00", "17.00"}), {}},
        {"a stored punch a minute before a new one is the same punch", "1",
         gravado({"07.59", "12.00", "13.00", "17.00"}), true, {"08.00", "12.00", "13.00", "17.00"},
         GravacaoDia::Completa, lista({"08.00", "12.00", "13.00", "17.00"}), {}},
        {"two minutes apart both stay, as within one file", "1",
         gravado({"08.00", "12.00", "13.00", "17.02"}), true, {"08.00", "12.00", "13.00", "17.00"},
         GravacaoDia::Completa, lista({"08.00", "12.00", "13.00", "17.00", "17.02"}), {}},
        {"an odd count begins with the stored first punch and its justification", "1",
         gravado({"08.00"}, 5), true, {"12.00", "12.00", "13.00", "17.00"}, GravacaoDia::Completa,
         lista({"08.00", "12.00", "13.00", "17.00"}), inteiros({5, 0, 99, 0})},
    };
    // In the merge, punches one minute apart are the same punch and the new one is kept: a stored
    // 17.01 gives way to 17.00 and a stored 07.59 to 08.00, while a stored 17.02 stays beside
    // 17.00. Order follows the journey and not the clock, so 22.00, 02.00 merged with 22.00, 06.00
    // gives 22.00, 02.00, 06.00.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        ctx.opcoes.modo = QString::fromLatin1(c.modo);
        // Forgets the answer of the case before; otherwise the next stored day would not ask and
        // the count of questions below would be 0.
        ctx.estado = {};
        roteiro = {};
        roteiro.respostas = {c.sim};
        // Loading an empty list matters too: it removes the row left by the previous case.
        gravados.carregaLinhas(c.armazenado ? QVector<DiaImportado>{*c.armazenado} : QVector<DiaImportado>{});
        DadosDia d = dia(c.marcacoes);
        const DiaImportado linha = ColocacaoDia(ctx, gravados).coloca(empregado, d);

        EXPECT_EQ(linha.gravacao, c.gravacao);
        // A stored row leads to the question in mode 5 as well, and whatever the answer; a new day
        // does not ask.
        EXPECT_EQ(roteiro.perguntas.size(), c.armazenado ? 1 : 0);
        // Nothing is to be written, so the contents of the returned row are not compared.
        if (c.gravacao == GravacaoDia::Nenhuma)
            continue;
        EXPECT_EQ(linha.CodigoEmpresa, 1);
        EXPECT_EQ(linha.CodigoEmpregado, 7);
        EXPECT_EQ(linha.DataApontamento, kDiaColocacao);
        EXPECT_EQ(textos(linha.Apont), c.apont);
        if (c.gravacao == GravacaoDia::SoHorario) {
            // The expected row is the stored one with the new schedule: the original 06.59 and the
            // remark "ANTES" must survive.
            DiaImportado esperado = *c.armazenado;
            esperado.Horario = d.mHorarioDia;
            esperado.gravacao = GravacaoDia::SoHorario;
            EXPECT_EQ(linha.ApontOrig, esperado.ApontOrig);
            EXPECT_EQ(linha.Horario, esperado.Horario);
            EXPECT_EQ(linha.Observacoes, esperado.Observacoes);
            continue;
        }
        // The originals are the punches as read, repeats included, and not the merged or cleaned
        // list in Apont.
        EXPECT_EQ(textos(linha.ApontOrig), lista(c.marcacoes));
        // The schedule and the clocks must still be the stored ones, 07:00 and "9", since just the
        // originals are replaced.
        if (c.gravacao == GravacaoDia::SoOriginais) {
            EXPECT_EQ(linha.Horario, c.armazenado->Horario);
            EXPECT_EQ(linha.ApontRel, c.armazenado->ApontRel);
            continue;
        }
        EXPECT_EQ(linha.ApontJus, c.jus);
        EXPECT_EQ(linha.Horario, d.mHorarioDia);
        // The clocks are not merged with the stored ones: the stored "9" is gone even where stored
        // punches came back into Apont.
        EXPECT_EQ(textos(linha.ApontRel), d.mRelogioMarcacao);
        EXPECT_EQ(linha.DiaSemana, QStringLiteral("Ter"));
        // None of these cases fills the 24 slots, so no punch is dropped and nothing is reported.
        EXPECT_TRUE(ctx.relatorio.linhas.isEmpty());
    }
}

// The first stored day of the run asks; its answer holds for every later stored day of any
// employee, and new days are added either way.
TEST_F(ColocacaoDiaTest, AsksOncePerRun) {
    for (const bool sim : {true, false}) {
        SCOPED_TRACE(sim ? "Yes" : "No");
        ctx.estado = {};
        roteiro = {};
        // One answer is scripted although two stored days follow; the second has to take it from
        // the run's state.
        roteiro.respostas = {sim};
        DiaImportado outro = gravado({"08.00"});
        outro.CodigoEmpregado = 8;
        outro.DataApontamento = kDiaColocacao.addDays(1);
        gravados.carregaLinhas({gravado({"08.00"}), outro});
        ColocacaoDia colocacao(ctx, gravados);

        DadosDia d1 = dia({"08.00"});
        EXPECT_EQ(colocacao.coloca(empregado, d1).gravacao,
                  sim ? GravacaoDia::Completa : GravacaoDia::SoHorario);
        // Employee 8 has a row on this date but employee 7 does not, so the day is new: the lookup
        // goes by employee as well as by date.
        DadosDia novo = dia({"08.00"}, kDiaColocacao.addDays(1));
        EXPECT_EQ(colocacao.coloca(empregado, novo).gravacao, GravacaoDia::Nova);
        EmpregadoExecucao segundo = empregado;
        segundo.CodigoEmpregado = 8;
        DadosDia d2 = dia({"09.00"}, kDiaColocacao.addDays(1));
        EXPECT_EQ(colocacao.coloca(segundo, d2).gravacao,
                  sim ? GravacaoDia::Completa : GravacaoDia::SoHorario);

        // Comparing the whole list proves both the wording and that a single question was asked,
        // the one for the first stored day.
        EXPECT_EQ(roteiro.perguntas,
                  QStringList{QStringLiteral(
                      "Data: 05/03/2024, Empregado: 7 já existe Apontamento ! Confirme com SIM para "
                      "Sobrescreve os registros já existentes ou NÃO para manter os registros já "
                      "existentes ?")});
        EXPECT_EQ(ctx.estado.mSobrescreve, sim);
        EXPECT_TRUE(ctx.estado.mPerguntaFeita);
        EXPECT_FALSE(d1.mDiaNovo);
        // The day's own flag repeats the answer, so after No the day is left unselected.
        EXPECT_EQ(d1.mSelecionado, sim);
    }
}

// Under the all-companies import the stored row is the one of the employee's own company.
TEST_F(ColocacaoDiaTest, AllCompaniesLookUpTheEmployeesCompany) {
    // opcoes.empresa is still 1, so a lookup by that option would find the row loaded below and
    // ask the question.
    ctx.mTodasEmpresas = true;
    empregado.CodigoEmpresa = 2;
    gravados.carregaLinhas({gravado({"08.00"})});  // company 1
    DadosDia d = dia({"08.00"});
    const DiaImportado linha = ColocacaoDia(ctx, gravados).coloca(empregado, d);
    EXPECT_EQ(linha.gravacao, GravacaoDia::Nova);
    EXPECT_EQ(linha.CodigoEmpresa, 2);
    EXPECT_TRUE(roteiro.perguntas.isEmpty());
}

// The day text from the marks: vacation over day off over holiday; no mark keeps the
// classification's text.
TEST_F(ColocacaoDiaTest, CompletesTheDayText) {
    struct Caso {
        const char *feriado, *folga, *ferias, *esperado;
    } casos[] = {
        {"S", "N", "N", "FERIADO"}, {"S", "S", "N", "FOLGA"}, {"S", "S", "S", "FERIAS"},
        {"S", "N", "S", "FERIAS"},  {"N", "N", "N", "AFASTAMENTO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        // No punches and no stored rows: the day is placed as new without a question, and the text
        // depends on the marks alone.
        DadosDia d = dia({});
        d.mFeriado = QString::fromLatin1(c.feriado);
        d.mFolga = QString::fromLatin1(c.folga);
        d.mFerias = QString::fromLatin1(c.ferias);
        d.mObservacoes = QStringLiteral("AFASTAMENTO");
        const DiaImportado linha = ColocacaoDia(ctx, gravados).coloca(empregado, d);
        EXPECT_EQ(linha.Observacoes, QString::fromLatin1(c.esperado));
        // Each mark reaches the row as given, even when another one decides the text: with all
        // three set the text is "FERIAS" and Feriado stays "S".
        EXPECT_EQ(linha.Feriado, QString::fromLatin1(c.feriado));
        EXPECT_EQ(linha.Ferias, QString::fromLatin1(c.ferias));
    }
}

// A stored punch that the merge pushes past the 24th slot is dropped and reported with the
// employee and the day.
TEST_F(ColocacaoDiaTest, ReportsAPunchPushedPastTheLastSlot) {
    // One punch an hour, from 00.10 to 23.10, takes up all 24 slots before anything is merged.
    std::array<QString, 24> cheio{};
    for (int h = 0; h < 24; ++h)
        cheio[h] = QStringLiteral("%1.10").arg(h, 2, 10, QLatin1Char('0'));
    // The stored 00.10 equals a new punch and adds nothing; 00.40 is the 25th distinct time.
    gravados.carregaLinhas({gravado({"00.10", "00.40"})});
    roteiro.respostas = {true};
    DadosDia d = dia({});
    d.mMarcacoes = cheio;
    const DiaImportado linha = ColocacaoDia(ctx, gravados).coloca(empregado, d);

    EXPECT_EQ(linha.Apont[1], QStringLiteral("00.40"));
    // 00.40 takes the second slot and moves the later punches one slot on, so 22.10 ends in the
    // last slot and 23.10 falls out.
    EXPECT_EQ(linha.Apont[23], QStringLiteral("22.10"));
    ASSERT_EQ(ctx.relatorio.linhas.size(), 1);
    const QString& l = ctx.relatorio.linhas[0];
    EXPECT_TRUE(l.contains(QStringLiteral("7")) && l.contains(QStringLiteral("ANA"))
                && l.contains(QStringLiteral("05/03/2024")) && l.contains(QStringLiteral("23.10")))
        << l.toStdString();
}
