// The calendars' range and the days-off cycle, without a window.
#include "platform/ui/BoldDayCalendar.h"
#include "registers/RegrasCalendario.h"
#include "registers/RegrasEscalaFolga.h"
#include <QStringList>
#include <gtest/gtest.h>
#include "support/DatasTeste.h"

namespace {

QStringList Texto(const QList<QDate>& dias) {
    QStringList r;
    for (const QDate& d : dias) r << d.toString("yyyyMMdd");
    return r;
}

} // namespace

TEST(FaixaCalendario, EndsOnTheSaturdayClosingTheSixthMonth) {
    struct { const char* primeiro; const char* fim; } casos[] = {
        {"20231001", "20240406"},  // a Sunday 1st: March's last day, a Sunday, goes to Saturday
        {"20240225", "20240831"},  // 31 August 2024 is a Saturday: kept
        {"20240630", "20250104"},  // July to December: the week closes in the next year
        {"20240128", "20240803"},  // February counted among the six months
    };
    for (const auto& c : casos)
        EXPECT_EQ(FimFaixaCalendario(D(c.primeiro)), D(c.fim)) << c.primeiro;
}

// What the calendar draws is what the windows load: for every month shown first, the range
// from its first visible day ends on its last visible day.
TEST(FaixaCalendario, IsWhatTheCalendarDraws) {
    ui::BoldDayCalendar calendario;
    for (QDate m(2023, 1, 1); m < QDate(2029, 1, 1); m = m.addMonths(1)) {
        calendario.setDate(m);
        EXPECT_EQ(FimFaixaCalendario(calendario.firstVisibleDay()), calendario.lastVisibleDay())
            << m.toString("yyyyMM").toStdString();
        EXPECT_EQ(calendario.firstVisibleDay().dayOfWeek(), 7);
    }
}

TEST(FaixaCalendario, SideListDate) { EXPECT_EQ(DataDaLista("20240305"), "05/03/2024"); }

TEST(EscalaFolga, CycleOfWorkedAndOffDays) {
    struct {
        const char *inicio, *fim;
        int n, m;
        QStringList folgas;
    } casos[] = {
        {"20240301", "20240331", 5, 2,
         {"20240306", "20240307", "20240313", "20240314", "20240320", "20240321", "20240327",
          "20240328"}},
        // Exactly N + M days after the start: one whole cycle and its next worked day.
        {"20240301", "20240308", 5, 2, {"20240306", "20240307"}},
        // The last cycle cut at the end, in the middle of its days off.
        {"20240301", "20240306", 1, 4, {"20240302", "20240303", "20240304", "20240305"}},
        {"20231230", "20240103", 1, 1, {"20231231", "20240102"}},
    };
    for (const auto& c : casos) {
        const EscalaCalculada r = CalculaEscalaFolga(D(c.inicio), D(c.fim), c.n, c.m);
        EXPECT_EQ(r.falha, FalhaEscala::Nenhuma) << c.inicio << "-" << c.fim;
        EXPECT_EQ(Texto(r.folgas), c.folgas) << c.inicio << "-" << c.fim;
    }
}

TEST(EscalaFolga, RefusalsAndTheirMessages) {
    struct {
        const char *inicio, *fim;
        int n, m;
        FalhaEscala falha;
        const char* mensagem;
    } casos[] = {
        {"20240301", "20240307", 5, 2, FalhaEscala::Periodo, "Período para cálculo inválido !"},
        {"20240301", "20240301", 1, 1, FalhaEscala::Periodo, "Período para cálculo inválido !"},
        {"20240310", "20240301", 1, 1, FalhaEscala::Periodo, "Período para cálculo inválido !"},
        {"20240301", "20240331", 5, 0, FalhaEscala::DiasFolga,
         "Quantidade de dias de Folga inválido !"},
        {"20240301", "20240331", 0, 2, FalhaEscala::DiasTrabalhados,
         "Quantidade de dias Trabalhados inválido !"},
        // The days-off count is looked at first.
        {"20240301", "20240302", -1, 0, FalhaEscala::DiasFolga,
         "Quantidade de dias de Folga inválido !"},
    };
    for (const auto& c : casos) {
        const EscalaCalculada r = CalculaEscalaFolga(D(c.inicio), D(c.fim), c.n, c.m);
        EXPECT_EQ(r.falha, c.falha) << c.inicio << "-" << c.fim << " " << c.n << "/" << c.m;
        EXPECT_EQ(MensagemEscala(r.falha), QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(r.folgas.isEmpty());
    }
    // The end date's own check, for a generation and a period deletion alike.
    EXPECT_EQ(VerificaDatasEscala(D("20240301"), D("20240301")), FalhaEscala::DataFinal);
    EXPECT_EQ(VerificaDatasEscala(D("20240302"), D("20240301")), FalhaEscala::DataFinal);
    EXPECT_EQ(VerificaDatasEscala(D("20240301"), D("20240302")), FalhaEscala::Nenhuma);
    EXPECT_EQ(MensagemEscala(FalhaEscala::DataFinal),
              "Data final do cálculo da Escala de Folga deve ser maior que a Data Inicial !");
}
