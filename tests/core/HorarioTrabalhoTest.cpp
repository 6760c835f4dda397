// The typed schedule the import and the calculation read: minutes of each stored time, the
// worked weekday, and a row loaded as stored (journey and break as typed, a null weekday
// as four empty times, a row from before the upgrade's columns).
#include "core/HorarioTrabalho.h"
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "support/BancoDoPrograma.h"
#include "core/Globals.h"
#include <gtest/gtest.h>

TEST(HorarioTrabalho, MinutosDeCadaHorario) {
    struct Caso {
        const char* texto;
        std::optional<int> minutos;
    };
    const Caso casos[] = {
        {"  :  ", std::nullopt}, {"", std::nullopt},  {"     ", std::nullopt},
        {"8 :  ", 480},          {" 8:  ", 480},      {"08:00", 480},
        {"  : 5", 5},            {"23:59", 1439},     {"00:00", 0},
        {"1 :3 ", 63},           {"25:75", 1575},     // out of range is the check's to refuse
    };
    for (const auto& c : casos) EXPECT_EQ(MinutosDoHorario(c.texto), c.minutos) << c.texto;
}

TEST(HorarioTrabalho, DiaTrabalhadoPeloPrimeiroHorario) {
    struct Caso {
        const char* coluna;
        bool trabalhado;
        std::array<std::optional<int>, 4> minutos;
    };
    const Caso casos[] = {
        {"08:0012:0013:0018:00", true, {480, 720, 780, 1080}},
        {"  :  12:00  :  18:00", false, {std::nullopt, 720, std::nullopt, 1080}},
        {"8 :    :    :    :  ", true, {480, std::nullopt, std::nullopt, std::nullopt}},
        {"                    ", false, {}},
        {"08:00", true, {480, std::nullopt, std::nullopt, std::nullopt}},  // short column
    };
    for (const auto& c : casos) {
        const DiaHorario d = DiaDoTexto(c.coluna);
        EXPECT_EQ(d.trabalhado, c.trabalhado) << c.coluna;
        EXPECT_EQ(d.minutos, c.minutos) << c.coluna;
    }
    // The texts stay as stored; the day row gets an empty text for a time without digits.
    const DiaHorario d = DiaDoTexto("8 :    :  12:00     ");
    EXPECT_EQ(d.textos, (std::array<QString, 4>{"8 :  ", "  :  ", "12:00", "     "}));
    EXPECT_EQ(d.textoDoDia(0), "8 :  ");
    EXPECT_EQ(d.textoDoDia(1), "");
    EXPECT_EQ(d.textoDoDia(3), "");
}

class DbHorarioTrabalho : public ::testing::Test {
protected:
    testdb::BancoDoPrograma banco;
};

TEST_F(DbHorarioTrabalho, CarregaAsLinhasComoGravadas) {
    // A row of the base table, from before the upgrade added the journey columns.
    gConexao.exec("Insert into dnvHorarios (Codigo, Descricao, HorarioSeg) values (3, 'Antigo', ?)",
                  {"08:0012:00  :    :  "});
    {
        const auto h = CarregaHorarios(gConexao);
        ASSERT_EQ(h.size(), 1);
        EXPECT_EQ(h[3].dias[0].jornada, 0);
        EXPECT_EQ(h[3].tipoIntervalo, "");
    }
    VerificaEstruturaBD(gConexao);
    gConexao.exec("Insert into dnvHorarios (Codigo, Descricao, HorarioSeg, HorarioSab, "
                  "JornadaSeg, IntervaloSeg, JornadaSab, TipoIntervalo, perHorFlexivel) "
                  "values (7, 'Comercial', ?, ?, 480, 60, 999, '2', 'S')",
                  {"08:0012:0013:0017:00", "  :    :    :    :  "});
    const auto h = CarregaHorarios(gConexao);
    ASSERT_EQ(h.size(), 2);
    const HorarioTrabalho& c = h[7];
    EXPECT_EQ(c.descricao.trimmed(), "Comercial");
    // The journey is what was typed, not what the times add up to.
    EXPECT_EQ(c.dias[0].jornada, 480);
    EXPECT_EQ(c.dias[0].intervalo, 60);
    EXPECT_EQ(c.dias[5].jornada, 999);
    EXPECT_FALSE(c.dias[5].trabalhado);
    EXPECT_TRUE(c.dia(Qt::Monday).trabalhado);
    EXPECT_EQ(c.dia(Qt::Monday).minutos[3], 1020);
    // A null weekday reads as four empty times.
    const DiaHorario& domingo = c.dia(Qt::Sunday);
    EXPECT_FALSE(domingo.trabalhado);
    EXPECT_EQ(domingo.textos, (std::array<QString, 4>{"  :  ", "  :  ", "  :  ", "  :  "}));
    EXPECT_EQ(domingo.minutos, (std::array<std::optional<int>, 4>{}));
    EXPECT_EQ(c.tipoIntervalo, "2");
    EXPECT_TRUE(c.permiteFlexibilidade());
    EXPECT_FALSE(h[3].permiteFlexibilidade());
}
