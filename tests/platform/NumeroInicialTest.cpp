// The leading number of typed text: register keys take blanks only before the number, the
// number boxes wherever they stand, with sign, point and exponent; the number boxes read the
// Brazilian form, and a whole-text reading refuses what is no number.
#include "platform/text/NumeroInicial.h"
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

TEST(NumeroInicial, BrazilianFormCommaDecimalsPointsGroupThousands) {
    struct Caso {
        const char* texto;
        double valor;
        bool valido;
        bool completo;
    };
    const Caso casos[] = {
        {"1,5", 1.5, true, true},
        {"1.5", 1.5, true, true},
        {"1,75", 1.75, true, true},
        {"0,5", 0.5, true, true},
        {",5", 0.5, true, true},
        {"50,", 50, true, true},
        {"1.250,75", 1250.75, true, true},
        {"-1.250,75", -1250.75, true, true},
        {"12.345.678,9", 12345678.9, true, true},
        {"1.250.000", 1250000, true, true},  // several points: thousands
        {"1.250", 1.25, true, true},         // one point and no comma: the decimal sign
        {"1 2,5", 12.5, true, true},  // blanks anywhere in a number box; a whole text refuses them
        {"12a", 12, true, false},            // text after the number is left over
        {"1,5 h", 1.5, true, false},
        {"2E3", 2000, true, true},
        {"", 0, true, true},
        {"   ", 0, true, true},
        {",", 0, true, true},  // how an empty percentage shows
        {"a12", 0, true, false},
        {"-", 0, true, true},
        // Neither form: refused.
        {"1,2,3", 0, false, false},
        {"1.2.3", 0, false, false},
        {"1.25,5", 0, false, false},
        {"1,5.3", 0, false, false},
        {"1.,5", 0, false, false},
        {"1234.567,8", 0, false, false},
    };
    for (const Caso& c : casos) {
        const LeituraNumero l =
            LeNumeroInicial(QString::fromLatin1(c.texto), Brancos::EmQualquerLugar, Decimais::Virgula);
        EXPECT_DOUBLE_EQ(l.valor, c.valor) << c.texto;
        EXPECT_EQ(l.valido, c.valido) << c.texto;
        EXPECT_EQ(l.completo, c.completo) << c.texto;
        const std::optional<double> inteiro = NumeroBrasileiro(QString::fromLatin1(c.texto));
        const bool blancoDentro = QString::fromLatin1(c.texto).trimmed().contains(' ');
        EXPECT_EQ(inteiro.has_value(), c.valido && c.completo && !blancoDentro) << c.texto;
        if (inteiro) EXPECT_DOUBLE_EQ(*inteiro, c.valor) << c.texto;
    }
    // A key ends at a blank; what follows it is left over.
    const LeituraNumero chave = LeNumeroInicial("12 5", Brancos::Iniciais, Decimais::Virgula);
    EXPECT_DOUBLE_EQ(chave.valor, 12);
    EXPECT_FALSE(chave.completo);
    EXPECT_EQ(InteiroInicial("1,5", Brancos::EmQualquerLugar, Decimais::Virgula), 2);
    EXPECT_EQ(InteiroInicial("2,5", Brancos::EmQualquerLugar, Decimais::Virgula), 2);  // even
}

}  // namespace
