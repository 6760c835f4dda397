/*
 * Checks how a day's schedule is picked from an employee's candidates by comparing punches with
 * scheduled times. Desvio gives the deviation of one candidate, and Escolhe takes the smallest,
 * then writes the day's times, the journey's span and the current schedule. When no candidate
 * qualifies, all three keep the values they had.
 */
#include "PassosTeste.h"
#include "import/EscolheHorarioDia.h"
#include <gtest/gtest.h>

using namespace passos;

namespace {

// Monday's times of each schedule; 9 has a blank Monday, 10 an entry of 00:00, 11 none of its
// weekday's times but the entry and interval out.
TabelasImportacao Horarios() {
    // There is no schedule 8 or 15 here: 15 serves as an unknown candidate and 8 as a current
    // schedule that no choice could produce.
    TabelasImportacao t;
    Adiciona(t, Horario(1, Semana("08:00", "12:00", "13:00", "17:00")));
    Adiciona(t, Horario(2, Semana("14:00", "18:00", "19:00", "23:00")));
    Adiciona(t, Horario(3, Semana("22:00", "02:00", "03:00", "06:00")));
    Adiciona(t, Horario(4, Semana("07:00", "", "", "19:00")));
    Adiciona(t, Horario(5, Semana("08:00", "12:00")));
    Adiciona(t, Horario(6, Semana("08:00")));
    Adiciona(t, Horario(7, Semana("07:00", "12:00", "13:00", "17:00")));
    Adiciona(t, Horario(9, SemanaVazia()));
    Adiciona(t, Horario(10, Semana("00:00", "12:00", "13:00", "17:00")));
    return t;
}

} // namespace

// Deviations are summed slot by slot in minutes of the day, with no wrap at midnight: 21.50 and
// 02.10 are 830 + 590 from schedule 1 and 10 + 10 from schedule 3. A blank scheduled time adds 0,
// so 06.50 and 19.00 cost schedule 4 only 10.
TEST(EscolheHorarioDia, TheClosestCandidateGivesTheDaysTimesAndSpan) {
    struct Caso {
        const char* caso;
        std::vector<int> candidatos;
        QStringList marcacoes;
        std::vector<int> desvios;
        int escolhido;    // 0: none qualifies
        std::array<QString, 4> horario;
        // The span does not go below 660 once an end is known: 08:00 to 17:00 is 540 minutes and
        // gives 660, while 07:00 to 19:00 gives its own 720. An entry alone leaves the earlier
        // 750.
        int duracao;
    } casos[] = {
        {"the day schedule", {1, 2}, Lista({"07.55", "12.02", "12.58", "17.05"}), {14, 1440}, 1,
         Tempos("08:00", "12:00", "13:00", "17:00"), 660},
        {"one punch only", {1, 2}, Lista({"13.50"}), {350, 10}, 2, Tempos("14:00", "18:00", "19:00", "23:00"), 660},
        {"equal deviations: the first listed", {1, 7, 1}, Lista({"07.30"}), {30, 30, 30}, 1,
         Tempos("08:00", "12:00", "13:00", "17:00"), 660},
        {"night schedule", {1, 3}, Lista({"21.50", "02.10"}), {830 + 590, 10 + 10}, 3,
         Tempos("22:00", "02:00", "03:00", "06:00"), 660},
        {"07:00 to 19:00", {1, 4}, Lista({"06.50", "19.00"}), {70 + 420, 10 + 0 + 0}, 4,
         Tempos("07:00", "  :  ", "  :  ", "19:00"), 720},
        {"entry and interval out only", {2, 5}, Lista({"08.00", "12.00"}), {360 + 360, 0}, 5,
         Tempos("08:00", "12:00", "  :  ", "  :  "), 660},
        {"entry only keeps the span", {2, 6}, Lista({"08.00"}), {360, 0}, 6, Tempos("08:00", "  :  ", "  :  ", "  :  "),
         750},
        {"blank weekday, 00:00 entry, no such schedule", {9, 10, 15}, Lista({"08.00", "12.00"}),
         {9999, 9999 + 0, 9999}, 0, Tempos("06:00", "", "", ""), 750},
    };
    const TabelasImportacao tabelas = Horarios();
    const EscolheHorarioDia escolha(tabelas);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        DadosEmpregado emp;
        emp.mQuantidadeHorarios = int(c.candidatos.size());
        std::copy(c.candidatos.begin(), c.candidatos.end(), emp.mCodigosHorario.begin());
        emp.mHorarioAtual = 8;
        // Differs from the 660 and 720 the choices give, so a span left alone can be told from a
        // new one.
        emp.mDuracaoJornada = 750;
        DadosDia d;
        d.data = QDate(2024, 3, 4);
        // "2" is Monday and "1" is Sunday; this text selects the weekday's column of the schedule.
        d.mDiaSemana = QStringLiteral("2");
        d.mHorarioDia = Tempos("06:00", "", "", "");
        for (int k = 0; k < c.marcacoes.size(); ++k) d.mMarcacoes[static_cast<size_t>(k)] = c.marcacoes[k];
        // Checked before Escolhe, which overwrites the day's times and the employee's state.
        for (size_t i = 0; i < c.candidatos.size(); ++i)
            EXPECT_EQ(escolha.Desvio(c.candidatos[i], d), c.desvios[i]) << "candidate " << c.candidatos[i];
        // A deviation of 9999 rules a candidate out, so three of them give 0 and not the first
        // listed.
        EXPECT_EQ(escolha.Escolhe(emp, d), c.escolhido);
        EXPECT_EQ(d.mHorarioDia, c.horario);
        EXPECT_EQ(emp.mDuracaoJornada, c.duracao);
        // Without a choice the next day starts on the schedule this day started with.
        EXPECT_EQ(emp.mHorarioAtual, c.escolhido ? c.escolhido : 8);
    }
}

// Only the first slot is treated this way: empty slots 3 and 4 add nothing, while slot 1 is
// measured as 00:00.
TEST(EscolheHorarioDia, AnEmptyFirstSlotCountsZeroMinutes) {
    const TabelasImportacao tabelas = Horarios();
    DadosDia d;
    d.mDiaSemana = QStringLiteral("2");
    d.mMarcacoes[1] = QStringLiteral("12.10");
    // Entry 480 against 0, interval out 720 against 730; punches 3 and 4 are absent.
    EXPECT_EQ(EscolheHorarioDia(tabelas).Desvio(1, d), 480 + 10);
    // Another weekday reads its own column: Sunday is blank.
    d.mDiaSemana = QStringLiteral("1");
    EXPECT_EQ(EscolheHorarioDia(tabelas).Desvio(1, d), 9999);
}

// 08.03 is 357 minutes from schedule 2 and 3 from schedule 1, so the second candidate wins; the
// day-off mark does not stop the choice.
TEST(EscolheHorarioDia, ADayOffWithPunchesGetsTheChosenTimes) {
    const TabelasImportacao tabelas = Horarios();
    DadosEmpregado emp;
    emp.mQuantidadeHorarios = 2;
    emp.mCodigosHorario = {2, 1};
    DadosDia d;
    d.mDiaSemana = QStringLiteral("2");
    d.mFolga = QStringLiteral("S");
    d.mMarcacoes[0] = QStringLiteral("08.03");
    EXPECT_EQ(EscolheHorarioDia(tabelas).Escolhe(emp, d), 1);
    EXPECT_EQ(d.mHorarioDia, Tempos("08:00", "12:00", "13:00", "17:00"));
}
