/*
 * Checks a time value counted in whole minutes and its conversions from and to centavos, decimal
 * numbers, typed text and clock text. In the centavo form the last two digits are minutes and the
 * rest hours, so 130 means 1 hour 30. Sums and comparisons work on the minutes, which is why they
 * carry at 60 and not at 100.
 */
#include "core/Horas.h"
#include <gtest/gtest.h>

TEST(Horas, CentavosEMinutos) {
    struct Caso {
        qint64 centavos;
        qint64 minutos;
        qint64 volta;  // centavos again from the minutes
    };
    // 175 is 1 hour and 75 minutes, 135 minutes in all, and comes back as 2 hours 15, that is 215.
    const Caso casos[] = {
        {130, 90, 130},  {0, 0, 0},     {5, 5, 5},       {-130, -90, -130},
        {-5, -5, -5},    {2400, 1440, 2400}, {175, 135, 215},  // stored minutes >= 60 carry
        {100000, 60000, 100000},
    };
    for (const auto& c : casos) {
        const Horas h = Horas::deCentavos(c.centavos);
        EXPECT_EQ(h.minutos(), c.minutos) << c.centavos;
        EXPECT_EQ(h.centavos(), c.volta) << c.centavos;
    }
    EXPECT_EQ(Horas::deNumero(1.3).minutos(), 90);
    EXPECT_EQ(Horas::deNumero(8.48).minutos(), 528);   // 8.48 is not exact in binary
    EXPECT_EQ(Horas::deNumero(-0.01).minutos(), -1);
    EXPECT_DOUBLE_EQ(Horas::deMinutos(90).numero(), 1.3);
}

// A single digit after the point counts tens of minutes: 1.3 is 90 minutes and 1.03 is 63. Blank
// text is zero, not an error, while 60 minutes or more are refused, unlike in deCentavos.
TEST(Horas, DeTexto) {
    struct Caso {
        const char* texto;
        std::optional<qint64> minutos;
    };
    const Caso casos[] = {
        {"1.30", 90},  {"1,30", 90},  {"1.3", 90},   {"1.03", 63},  {"12", 720},
        {".45", 45},   {"-1.30", -90}, {" 2.00 ", 120}, {"", 0},     {"   ", 0},
        {"0.59", 59},  {"1.60", std::nullopt},  {"1.75", std::nullopt},
        {"1.305", std::nullopt}, {"1:30", std::nullopt}, {"a", std::nullopt},
        {"-", std::nullopt}, {".", std::nullopt}, {"1.", 60}, {"1 .30", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto& c : casos) {
        const auto h = Horas::deTexto(c.texto);
        ASSERT_EQ(h.has_value(), c.minutos.has_value()) << c.texto;
        if (h) {
            EXPECT_EQ(h->minutos(), *c.minutos) << c.texto;
        }
    }
}

// Colon and point both separate, and a blank part counts as zero, so a half-filled time still
// gives a value.
TEST(Horas, DeHorario) {
    EXPECT_EQ(Horas::deHorario("08:30").minutos(), 510);
    EXPECT_EQ(Horas::deHorario("17.45").minutos(), 1065);
    EXPECT_EQ(Horas::deHorario("  :  ").minutos(), 0);
    EXPECT_EQ(Horas::deHorario("     ").minutos(), 0);
    EXPECT_EQ(Horas::deHorario("").minutos(), 0);
    EXPECT_EQ(Horas::deHorario("25:70").minutos(), 25 * 60 + 70);  // stored as typed
    EXPECT_EQ(Horas::deHorario("08:  ").minutos(), 480);
}

TEST(Horas, ContaEComparaEmMinutos) {
    const Horas a = Horas::deCentavos(130);  // 1.30
    const Horas b = Horas::deCentavos(45);   // 0.45
    EXPECT_EQ((a + b).centavos(), 215);      // 2.15, not 1.75
    EXPECT_EQ((b - a).centavos(), -45);
    EXPECT_EQ((-a).centavos(), -130);
    Horas soma;
    // Four times 45 minutes is 180, shown as 300; taking away 90 leaves 1.30.
    for (int i = 0; i < 4; ++i)
        soma += b;
    EXPECT_EQ(soma.centavos(), 300);
    soma -= a;
    EXPECT_EQ(soma.texto(), "1.30");
    EXPECT_LT(b, a);
    EXPECT_EQ(a, Horas::deMinutos(90));
    EXPECT_TRUE(Horas().zero());
    EXPECT_TRUE((b - a).negativo());
}

// texto leaves the hours unpadded and horario pads them to two digits. The sign must survive when
// the hours are zero, as in -0.05.
TEST(Horas, Texto) {
    EXPECT_EQ(Horas::deMinutos(90).texto(), "1.30");
    EXPECT_EQ(Horas::deMinutos(90).texto(','), "1,30");
    EXPECT_EQ(Horas::deMinutos(-5).texto(), "-0.05");
    EXPECT_EQ(Horas::deMinutos(0).texto(), "0.00");
    EXPECT_EQ(Horas::deMinutos(6000).texto(), "100.00");
    EXPECT_EQ(Horas::deMinutos(510).horario(), "08:30");
    EXPECT_EQ(Horas::deMinutos(510).horario('.'), "08.30");
    EXPECT_EQ(Horas::deMinutos(-30).horario(), "-00:30");
}
