// The worked-schedule generation with a fixed draw: both kinds on a small week, the shifts
// and their limits, the days each kind passes over, the written columns, TEMBRIS.
#include "reports/folha/HorarioTrabalhado.h"
#include <gtest/gtest.h>
#include "ApoioTestes.h"

using namespace folha;

namespace {

// Draws the given values in turn.
class SorteioFixo : public Sorteio {
public:
    explicit SorteioFixo(std::vector<double> v) : valores(std::move(v)) {}
    // The values start over when they run out, so one value serves any number of draws. The list
    // must not be empty, since the remainder by a size of 0 is undefined.
    double sorteia() override { return valores.at(n++ % valores.size()); }
    std::vector<double> valores;
    // Draws made so far; it is public so that a test can see whether a call drew at all.
    size_t n = 0;
};

Apontamento Dia(int dia, std::array<QString, 4> horario, std::array<QString, 4> apont) {
    Apontamento d;
    d.CodigoEmpregado = 1;
    d.DataApontamento = QDate(2024, 3, dia);
    // The day name is fixed and does not follow the date. A test that needs another weekday must
    // set it, as the one for TEMBRIS does.
    d.DiaSemana = QStringLiteral("Seg");
    d.Feriado = d.Folga = d.Ferias = QStringLiteral("N");
    d.Horario = horario;
    for (int i = 0; i < 4; ++i)
        d.Apont[size_t(i)] = apont[size_t(i)];
    // A mark in the fourth reason slot: 77 after a run shows that the generation did not write
    // there.
    d.ApontJus[3] = 77;
    return d;
}

// Schedules are written with a colon and the punches of these tests with a dot, so an expected
// "12:00" was generated and a "07.58" was there before.
const std::array<QString, 4> kComercial{"08:00", "12:00", "13:00", "17:00"};

struct Gerado {
    std::vector<Apontamento> dias;
    // One entry for each call of the marking callback, so a day that was left alone has none.
    std::vector<std::pair<int, std::vector<apontamento::Coluna>>> marcados;  // day index, columns
};

// The default draw of 0 shifts nothing, and the default seg holds four times of five characters
// run together. sorteio is taken by value, so the caller's draw counter does not move.
Gerado Gera(std::vector<Apontamento> dias, const OpcoesHorario& o, SorteioFixo sorteio = SorteioFixo({0.0}),
            const QString& admissao = "20240101", const QString& rescisao = "",
            const QString& seg = QStringLiteral("08:0012:0013:0017:00")) {
    Gerado g;
    g.dias = std::move(dias);
    GeraHorarioTrabalhado(g.dias, admissao, rescisao, seg, o, sorteio,
                          [&](Apontamento& d, std::initializer_list<apontamento::Coluna> c) {
                              // The index comes from the address of the day, so the callback must
                              // get the element of g.dias itself and the vector must not grow
                              // during the run.
                              g.marcados.push_back({int(&d - g.dias.data()), c});
                          });
    return g;
}

QStringList Punches(const Apontamento& d) {
    return {d.Apont[0].toString(), d.Apont[1].toString(), d.Apont[2].toString(), d.Apont[3].toString()};
}

} // namespace

// The interval is filled in only where exactly the first two slots hold a time. The second punch
// is then the exit and moves to slot 4, and the schedule's interval takes slots 2 and 3.
TEST(HorarioTrabalhado, IntervalGeneration) {
    struct Caso {
        const char* nome;
        std::array<QString, 4> horario, apont;
        QStringList esperado;  // empty: the day is left alone
    };
    // An exit at 12.30 falls before the interval's end at 13:00, so nothing is added. The night
    // case goes past midnight, where 06.10 is still later than 03:00. As 17.65 is no time, that
    // day counts as having a single punch.
    const Caso casos[] = {
        {"entry and exit", kComercial, {"07.58", "17.05", "", ""}, {"07.58", "12:00", "13:00", "17.05"}},
        {"exit before the interval end", kComercial, {"07.58", "12.30", "", ""}, {}},
        {"a single punch", kComercial, {"07.58", "", "", ""}, {}},
        {"three punches", kComercial, {"07.58", "12.00", "13.00", ""}, {}},
        {"Apont03 filled", kComercial, {"07.58", "17.05", "13.00", ""}, {}},
        {"night schedule", {"22:00", "02:00", "03:00", "06:00"}, {"22.00", "06.10", "", ""},
         {"22.00", "02:00", "03:00", "06.10"}},
        {"no interval in the schedule", {"06:00", "14:00", "", ""}, {"06.00", "14.00", "", ""}, {}},
        {"a punch that is no time counts blank", kComercial, {"07.58", "17.65", "", ""}, {}},
    };
    OpcoesHorario o;
    o.justificativa = 12;
    for (const Caso& c : casos) {
        const Gerado g = Gera({Dia(4, c.horario, c.apont)}, o);
        if (c.esperado.isEmpty()) {
            // A day left alone keeps its texts as typed, the unreadable 17.65 included, and is not
            // marked for writing.
            EXPECT_EQ(Punches(g.dias[0]), (QStringList{c.apont[0], c.apont[1], c.apont[2], c.apont[3]})) << c.nome;
            EXPECT_TRUE(g.marcados.empty()) << c.nome;
            continue;
        }
        EXPECT_EQ(Punches(g.dias[0]), c.esperado) << c.nome;
        // Only the two generated punches get the reason. The exit that moved to slot 4 is a real
        // punch.
        EXPECT_EQ(g.dias[0].ApontJus[1], 12);
        EXPECT_EQ(g.dias[0].ApontJus[2], 12);
        EXPECT_EQ(g.dias[0].ApontJus[3], 77) << "ApontJus04 keeps its value";
        ASSERT_EQ(g.marcados.size(), 1u);
        // Three punch columns (slots 2 to 4) and two reason columns.
        EXPECT_EQ(g.marcados[0].second.size(), 5u);
    }
}

TEST(HorarioTrabalhado, ShiftsAndTheirLimits) {
    SorteioFixo quase({0.999});
    // A draw close to 1 reaches the bound itself, and true halves the bound, so 10 becomes 5.
    EXPECT_EQ(Quebra(10, false, quase), 10);
    EXPECT_EQ(Quebra(10, true, quase), 5);
    EXPECT_EQ(Quebra(0, false, quase), 0);
    EXPECT_EQ(quase.n, 2u) << "a bound of 0 draws nothing";
    struct Caso {
        // A function pointer lets one table drive the three shift functions.
        QString (*f)(const QString&, int);
        const char* hora;
        int s;
        const char* esperado;
    };
    // AntecipaComHora may leave the hour and even pass midnight back: 00:02 less 5 is 23:57. The
    // other two keep the time when the shift would change its hour: 11:58 plus 5 would be 12:03
    // and 13:02 less 5 would be 12:57, so both stay.
    const Caso casos[] = {
        {AntecipaComHora, "08:03", 5, "07:58"}, {AntecipaComHora, "00:02", 5, "23:57"},
        {AntecipaComHora, "08:10", 5, "08:05"}, {AdiantaMinutos, "11:58", 5, "11:58"},
        {AntecipaNaHora, "13:02", 5, "13:02"},  {AdiantaMinutos, "17:58", 5, "17:58"},
        {AdiantaMinutos, "17:50", 5, "17:55"},  {AntecipaNaHora, "13:10", 5, "13:05"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.f(c.hora, c.s), c.esperado) << c.hora << " " << c.s;
    // The reason is the number at the head of the text, after any blanks, and a text without one
    // reads 0. The three bounds come in the order entry, interval, exit.
    const OpcoesHorario o = OpcoesHorario::de(false, "  12-ATESTADO", "10", "abc", " 7", false);
    EXPECT_EQ(o.justificativa, 12);
    EXPECT_EQ(o.quebraEntrada, 10);
    EXPECT_EQ(o.quebraIntervalo, 0);
    EXPECT_EQ(o.quebraSaida, 7);
    EXPECT_EQ(OpcoesHorario::de(false, "", "", "", "", false).justificativa, 0);
}

TEST(HorarioTrabalhado, WholeDayGenerationOnAWeek) {
    std::vector<Apontamento> semana{
        Dia(3, kComercial, {}),                             // 0 dismissed after: left alone
        Dia(4, kComercial, {}),                             // 1 generated
        Dia(5, {"06:00", "14:00", "", ""}, {}),             // 2 one period
        Dia(6, kComercial, {"", "", "", "17.00"}),          // 3 an exit punch: left alone
        Dia(7, kComercial, {}),                             // 4 holiday
        Dia(8, {"", "", "", ""}, {}),                       // 5 no schedule
        Dia(9, {"08:00", "12:00", "", "17:00"}, {}),        // 6 interval without its end
        Dia(10, kComercial, {}),                            // 7 leave
        Dia(11, kComercial, {"07.55", "", "", ""}),         // 8 an entry punch
    };
    semana[0].DataApontamento = QDate(2024, 2, 29);  // before the admission
    semana[4].Feriado = QStringLiteral("S");
    semana[7].Observacoes = QStringLiteral("AFASTAMENTO");
    OpcoesHorario o;
    // Turns from filling in the interval to generating the whole day.
    o.intervalo = false;
    o.justificativa = 3;
    o.quebraEntrada = o.quebraSaida = o.quebraIntervalo = 10;
    // Draws in the order entry, exit, interval start, interval end; 13:00 less 2 would leave
    // its hour, so it stays.
    const Gerado g = Gera(semana, o, SorteioFixo({0.5, 0.5, 0.5, 0.5}), "20240301");
    // A draw of 0.5 on a bound of 10 moves the entry back 5 and the exit on 5. The interval uses
    // half the bound, so its start moves by 2.
    EXPECT_EQ(Punches(g.dias[1]), (QStringList{"07:55", "12:02", "13:00", "17:05"}));
    // The fourth reason loses its 77 here, since the exit too was generated.
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(g.dias[1].ApontJus[size_t(n)], 3);
    // A schedule of one period fills slots 1 and 2 only, its exit in the second.
    EXPECT_EQ(Punches(g.dias[2]), (QStringList{"05:55", "14:05", "", ""}));
    ASSERT_EQ(g.marcados.size(), 2u);
    EXPECT_EQ(g.marcados[0].first, 1);
    EXPECT_EQ(g.marcados[1].first, 2);
    // Two punches and two reasons: the slots that the schedule leaves blank are not marked.
    EXPECT_EQ(g.marcados[1].second.size(), 4u);
    // Whole rows are compared, so a change to a reason or a flag on a skipped day would fail too.
    for (int i : {0, 3, 4, 5, 6, 7, 8})
        EXPECT_EQ(g.dias[size_t(i)], semana[size_t(i)]) << i;

    // Without bounds the punches are the schedule's texts; the dismissal day itself is treated.
    o.quebraEntrada = o.quebraSaida = o.quebraIntervalo = 0;
    // The dismissal is on the 4th, so that day is generated and the 5th stays blank.
    const Gerado d = Gera({Dia(4, kComercial, {}), Dia(5, kComercial, {})}, o, SorteioFixo({0.5}), "20240101",
                          "20240304");
    EXPECT_EQ(Punches(d.dias[0]), (QStringList{"08:00", "12:00", "13:00", "17:00"}));
    EXPECT_EQ(Punches(d.dias[1]), (QStringList{"", "", "", ""}));
}

TEST(HorarioTrabalhado, TembrisWeekendIntervalFromTheMondaySchedule) {
    // This schedule has no interval of its own, so 12:00 and 13:00 can only come from the Monday
    // text that Gera passes by default.
    Apontamento sabado = Dia(9, {"08:00", "16:00", "", ""}, {"08.00", "16.00", "", ""});
    sabado.DiaSemana = QStringLiteral("Sab");
    OpcoesHorario o;
    // A bound of 30 with a draw of 0.9 would move the times visibly. The expected 12:00 and 13:00
    // show that the Monday interval is taken without a shift.
    o.quebraIntervalo = 30;
    o.justificativa = 4;
    EXPECT_TRUE(Gera({sabado}, o).marcados.empty()) << "without the variant";
    o.tembris = true;
    const Gerado g = Gera({sabado}, o, SorteioFixo({0.9}));
    EXPECT_EQ(Punches(g.dias[0]), (QStringList{"08.00", "12:00", "13:00", "16.00"}));
    EXPECT_EQ(g.dias[0].ApontJus[1], 4);
    Apontamento segunda = sabado;
    // The date is still the 9th, so it is the day's name that decides.
    segunda.DiaSemana = QStringLiteral("Seg");
    EXPECT_TRUE(Gera({segunda}, o).marcados.empty());
}

// The whole day is generated only on a day none of whose four first slots holds a punch,
// whatever slots the schedule would write: a real punch in a slot the schedule leaves alone
// keeps the day as it is, as does a text that is no time. A masked blank is no punch.
TEST(HorarioTrabalhado, WholeDayOnlyWhereEverySlotIsBlank) {
    const std::array<QString, 4> umPeriodo{"06:00", "14:00", "", ""};
    // One stretch without an interval, held in slots 1 and 4, where umPeriodo has its exit in slot
    // 2.
    const std::array<QString, 4> semIntervalo{"08:00", "", "", "17:00"};
    struct Caso {
        const char* nome;
        std::array<QString, 4> horario, apont;
        QStringList esperado;  // empty: the day is left alone
    };
    // In the masked case slots 1 and 2 are written over, while slot 4 keeps its "  :  " because a
    // one-period schedule does not write there.
    const Caso casos[] = {
        {"one period, a punch in Apont03", umPeriodo, {"", "", "13.00", ""}, {}},
        {"one period, a punch in Apont04", umPeriodo, {"", "", "", "15.10"}, {}},
        {"no interval, a punch in Apont02", semIntervalo, {"", "12.00", "", ""}, {}},
        {"no interval, a punch in Apont03", semIntervalo, {"", "", "13.00", ""}, {}},
        {"two periods, a punch in Apont03", kComercial, {"", "", "13.00", ""}, {}},
        {"a slot holding no time", umPeriodo, {"", "", "", "1x.00"}, {}},
        {"masked blanks", umPeriodo, {"  .  ", " ", "", "  :  "}, {"06:00", "14:00", "", "  :  "}},
        {"one period, every slot blank", umPeriodo, {"", "", "", ""}, {"06:00", "14:00", "", ""}},
        {"no interval, every slot blank", semIntervalo, {"", "", "", ""}, {"08:00", "", "", "17:00"}},
    };
    OpcoesHorario o;
    o.intervalo = false;
    o.justificativa = 3;
    for (const Caso& c : casos) {
        const Gerado g = Gera({Dia(4, c.horario, c.apont)}, o);
        if (c.esperado.isEmpty()) {
            // The texts are compared as typed, so even "1x.00" must come through unchanged.
            EXPECT_EQ(Punches(g.dias[0]), (QStringList{c.apont[0], c.apont[1], c.apont[2], c.apont[3]})) << c.nome;
            EXPECT_TRUE(g.marcados.empty()) << c.nome;
            continue;
        }
        EXPECT_EQ(Punches(g.dias[0]), c.esperado) << c.nome;
        // A generated day is marked once, with all its columns in the same call.
        EXPECT_EQ(g.marcados.size(), 1u) << c.nome;
    }
}
