// The leading number of typed text: register keys take blanks only before the number, the
// number boxes wherever they stand, with sign, point and exponent.
#include "core/Numeros.h"
#include <gtest/gtest.h>

namespace {

TEST(NumeroInicial, BlanksAsTheKindOfBoxTakesThem) {
    struct Caso {
        const char* texto;
        double chave;   // Brancos::Iniciais
        double numero;  // Brancos::EmQualquerLugar
    };
    const Caso casos[] = {
        {"12  ", 12, 12},
        {"  7", 7, 7},
        {"1 2 ", 1, 12},  // a blank inside ends a key
        {"", 0, 0},
        {"    ", 0, 0},
        {"abc", 0, 0},
        {"12-Turno", 12, 12},  // reading stops at what does not fit
        {"-5", -5, -5},
        {"+ 3", 0, 3},  // a sign apart from its digits
        {"- 1 2.5", 0, -12.5},
        {"1.5", 1.5, 1.5},
        {".5", 0.5, 0.5},
        {"3.", 3, 3},
        {"1,5", 1, 1},  // the point only, whatever the locale
        {"1.2.3", 1.2, 1.2},
        {"2E3", 2000, 2000},
        {"2d-2", 0.02, 0.02},
        {"1 E 2", 1, 100},
        {"7E", 7, 7},  // an exponent without digits is not read
        {"7Ex", 7, 7},
        {"-", 0, 0},
        {"-.", 0, 0},
        {"1e999", 0, 0},  // beyond a double: nothing
    };
    for (const Caso& c : casos) {
        EXPECT_DOUBLE_EQ(NumeroInicial(QString::fromLatin1(c.texto), Brancos::Iniciais), c.chave)
            << c.texto;
        EXPECT_DOUBLE_EQ(NumeroInicial(QString::fromLatin1(c.texto), Brancos::EmQualquerLugar),
                         c.numero)
            << c.texto;
    }
}

TEST(NumeroInicial, WholeCodesRoundHalvesToEven) {
    const std::pair<const char*, int> casos[] = {
        {"2.5", 2}, {"3.5", 4}, {"7.4", 7}, {"-2.5", -2}, {"9999", 9999}, {"3e9", 0}, {"", 0},
    };
    for (const auto& [texto, codigo] : casos)
        EXPECT_EQ(InteiroInicial(QString::fromLatin1(texto), Brancos::Iniciais), codigo) << texto;
}

}  // namespace
