// The time-box check of the schedule register and the schedule's listing block.
#include "registers/RegrasHorarios.h"
#include <gtest/gtest.h>
#include "support/ImpressaoTextos.h"

TEST(RegrasHorarios, VerificaHorario) {
    const QString hora = "Hora de saída do segundo turno inválido!";
    const QString minuto = "Minuto da hora de saída do segundo turno inválido!";
    struct Caso {
        const char* texto;
        QStringList mensagens;
    };
    const Caso casos[] = {
        {"  :  ", {}},       {"8 :  ", {}},       {"00:00", {}},      {"23:59", {}},
        {"  :59", {}},       {"24:00", {hora}},   {"23:60", {minuto}},
        {"25:75", {hora, minuto}},  // both, the hour's first
        {"2 :6 ", {}},              // blanks ignored: 2 hours, 6 minutes
    };
    for (const auto& c : casos)
        EXPECT_EQ(VerificaHorario(c.texto, CaixaHorario::Saida2), c.mensagens) << c.texto;
    // Each box names itself.
    EXPECT_EQ(VerificaHorario("24:00", CaixaHorario::Entrada1),
              QStringList{"Hora de entrada do primeiro turno inválido!"});
    EXPECT_EQ(VerificaHorario("00:99", CaixaHorario::Saida1),
              QStringList{"Minuto da hora de saída do primeiro turno inválido!"});
    EXPECT_EQ(VerificaHorario("99:00", CaixaHorario::Entrada2),
              QStringList{"Hora de entrada do segundo turno inválido!"});
}

TEST(RegrasHorarios, BlocoComQuebrasDeLinhaComoBrancos) {
    const std::array<QString, 7> dias{"08:0012:0013:0018:00"};
    const QStringList b = BlocoHorario(7, "Turno", dias, "linha um\r\nlinha dois");
    ASSERT_EQ(b.size(), 8);
    EXPECT_EQ(b[0], "    7   Turno                           Seg  08:00   12:00    13:00   18:00");
    // A missing weekday lists as blanks where its times stand; the break counts as a character.
    EXPECT_EQ(b[2].left(40), QString(" linha um  linha dois") + QString(19, ' '));
    EXPECT_EQ(b[1], QString(40, ' ') + "Ter  " + QString(30, ' '));
}
