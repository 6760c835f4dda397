/*
 * Checks numbers formatted by mask, numbers read back from typed text, and the check digits of
 * CPF, CNPJ and PIS. Formatting and reading both follow the global decimal separator, which the
 * tests switch through a scoped guard. The functions that append a figure to a report line are
 * compared with the text FormataNumero or FormataNumeroCentavos gives for the same value, so the
 * two ways must agree to the last blank. The PIS rule is also worked out a second time here and
 * compared over random numbers.
 */
#include "core/Globals.h"
#include "core/Horas.h"
#include "core/Numeros.h"
#include "platform/text/Text.h"
#include <gtest/gtest.h>
#include <random>

namespace {

// Sets the decimal separator for one scope and puts the old one back on leaving it, even when an
// ASSERT returns early. The old value is saved in the initializer list, before the body overwrites
// the global.
struct Separador {
    explicit Separador(const char* s) : antes(gSeparadorDecimal) { gSeparadorDecimal = s; }
    ~Separador() { gSeparadorDecimal = antes; }
    QString antes;
};

// The mask is written with a point for decimals and commas for thousands in both conventions; just
// the result follows the separator in force.
struct CasoFormata {
    QVariant valor;
    const char* mascara;
    const char* virgula;  // decimal "," and thousands "."
    const char* ponto;    // decimal "." and thousands ","
};

} // namespace

TEST(Numeros, FormataNumeroNasDuasConvencoes) {
    // The result is padded on the left to the width of the mask. A # place shows a digit when
    // there is one and a 0 place forces it, so 0.5 gives ',50' under ###.## and '0,50' under
    // ##0.00. A value that rounds to zero leaves blanks alone, and a number wider than its mask is
    // not cut: 1234 under ### stays 1234. The binary value of 2.675 lies slightly below it, so
    // rounding that directly would give 2,67.
    const CasoFormata casos[] = {
        {1234.5, "###,###.##", "  1.234,50", "  1,234.50"},
        {0.5, "###.##", "   ,50", "   .50"},
        {0.5, "##0.00", "  0,50", "  0.50"},
        {0.0, "###.##", "      ", "      "},
        {0.001, "###.##", "      ", "      "},
        {QVariant(), "###.##", "      ", "      "},
        {0, "#,###", "     ", "     "},
        {-7.25, "##.##", "-7,25", "-7.25"},
        {1234, "###", "1234", "1234"},
        {42, "######", "    42", "    42"},
        {1234567.891, "######,###.##", " 1.234.567,89", " 1,234,567.89"},
        {2.675, "##.##", " 2,68", " 2.68"},    // 15 significant digits, then half up
        {-2.675, "##.##", "-2,68", "-2.68"},   // half away from zero
        {0.125, "###.##", "   ,13", "   .13"},
        {9.995, "#.##", "10,00", "10.00"},     // carry into a new integer digit
        {99.6, "##", "100", "100"},
        {0.4, "####", "    ", "    "},
        {-0.5, "###.##", "  -,50", "  -.50"},
        {123.4567, "###.####", "123,4567", "123.4567"},
        {QVariant(QString("1234.50")), "###,###.##", "  1.234,50", "  1,234.50"},
        {QVariant(QString("-0.05")), "###.##", "  -,05", "  -.05"},
        {QVariant(qlonglong(1000000)), "#,###", "1.000.000", "1,000,000"},
    };
    for (const auto& c : casos) {
        {
            // The inner blocks end one guard before the next begins, so the second saves the
            // original separator and not the comma.
            Separador s(",");
            EXPECT_EQ(FormataNumero(c.valor, c.mascara), QString(c.virgula))
                << c.valor.toString().toStdString() << " " << c.mascara;
        }
        {
            Separador s(".");
            EXPECT_EQ(FormataNumero(c.valor, c.mascara), QString(c.ponto))
                << c.valor.toString().toStdString() << " " << c.mascara;
        }
    }
}

TEST(Numeros, FormataHorasECentavosSemPontoFlutuante) {
    Separador s(",");
    // The decimals are minutes here: 90 minutes print as 1,30 and 600 as 10,00, also when the
    // value comes inside a QVariant.
    EXPECT_EQ(FormataNumero(Horas::deMinutos(90), "###.##"), "  1,30");
    EXPECT_EQ(FormataNumero(Horas::deMinutos(-5), "###.##"), "  -,05");
    EXPECT_EQ(FormataNumero(Horas::deMinutos(0), "###.##"), "      ");
    EXPECT_EQ(FormataNumero(QVariant::fromValue(Horas::deMinutos(600)), "###.##"), " 10,00");
    // The argument counts hundredths, so the last two of its fifteen digits become the decimals
    // and none is lost.
    EXPECT_EQ(FormataNumeroCentavos(123456789012345LL, "#,###.##"), "1.234.567.890.123,45");
    EXPECT_EQ(FormataNumeroCentavos(-1, "###.##"), "  -,01");
}

// A report line takes a figure as the screens' text gives it, zero (blanks, whatever the
// mask's "0" places) as much as any other.
TEST(Numeros, FiguraNaLinhaComoNoTexto) {
    Separador s(",");
    const char* mascaras[] = {"##.##", "###,###.##", "##0.00", "0000", "#,###", "######", "#", "###."};
    const qint64 valores[] = {0, 1, -5, 59, 130, -130, 100000, 123456789, -123456789};
    for (const char* mascara : mascaras)
        for (qint64 v : valores) {
            // Runs one writer on a fresh line and returns the finished text. Digits, signs, blanks
            // and separators have the same codes in Latin-1 and CP1252, so fromLatin1 reads them
            // correctly.
            const auto linha = [](auto escreve) {
                text::Cp1252Lines l;
                escreve(l);
                l.endLine();
                return QString::fromLatin1(l.line(0));
            };
            const QLatin1StringView m(mascara);
            // The same v is read in three ways: 130 is the whole number 130 here, 1,30 as
            // centavos, and 2,10 as minutes in the last check.
            EXPECT_EQ(linha([&](text::Cp1252Lines& l) { AcrescentaInteiro(l, v, m); }),
                      FormataNumero(QVariant(v), mascara)) << v << " " << mascara;
            EXPECT_EQ(linha([&](text::Cp1252Lines& l) { AcrescentaNumeroCentavos(l, v, m); }),
                      FormataNumeroCentavos(v, mascara)) << v << " " << mascara;
            EXPECT_EQ(linha([&](text::Cp1252Lines& l) { AcrescentaNumero(l, Horas::deMinutos(v), m); }),
                      FormataNumero(Horas::deMinutos(v), mascara)) << v << " " << mascara;
        }
    text::Cp1252Lines l;
    AcrescentaInteiro(l, 0, QLatin1StringView("0000"));
    AcrescentaNumero(l, Horas::deMinutos(0), QLatin1StringView("##0.00"));
    l.endLine();
    // Four blanks from 0000 and six from ##0.00: the 0 places do not force a digit when the whole
    // value is zero.
    EXPECT_EQ(QString::fromLatin1(l.line(0)), QString(10, QLatin1Char(' ')));
}

// A report line takes in place the very text FormataNumero gives, in either convention,
// with a sign, a thousands mask, leading zeros, a number wider than its mask, or decimals the
// mask adds or rounds away.
TEST(Numeros, AcrescentaNaLinhaOTextoFormatado) {
    const qint64 valores[] = {0, 1, 5, 99, 100, 105, 1234, -1, -5, -100, -123456, 123456789012345LL, 1000000};
    const char* mascaras[] = {"##.##", "###.##", "#,###.##", "##0.00", "0.00", "####", "#,###", "0000", "##", "#.#",
                              "###.####"};
    for (const char* sep : {",", "."}) {
        Separador s(sep);
        for (const char* m : mascaras)
            for (qint64 v : valores) {
                text::Cp1252Lines l;
                // The bars mark the edges of the fields, so a blank too many or too few shows, and
                // they put text on the line before the first figure is appended.
                l.add('|');
                AcrescentaNumeroCentavos(l, v, QLatin1StringView(m));
                l.add('|');
                AcrescentaInteiro(l, v, QLatin1StringView(m));
                l.add('|');
                // Horas carries at 60, so 99 prints as 1,39 in this field and as 0,99 or ,99 in
                // the first, depending on the mask.
                AcrescentaNumero(l, Horas::deCentavos(v), QLatin1StringView(m));
                l.add('|');
                l.endLine();
                const QString esperado = "|" + FormataNumeroCentavos(v, m) + "|" +
                                         FormataNumero(QVariant(qlonglong(v)), m) + "|" +
                                         FormataNumero(Horas::deCentavos(v), m) + "|";
                EXPECT_EQ(l.texts().value(0).toStdString(), esperado.toStdString()) << v << " " << m << " " << sep;
            }
    }
}

// The second argument decides what zero becomes: an empty text with 1, a number with 2. Thousands
// separators and other signs such as R$ are skipped, while a second decimal separator or a minus
// after digits ends the reading, so 1,2,3 gives 1.2.
TEST(Numeros, ConverteNumero) {
    {
        Separador s(",");
        EXPECT_DOUBLE_EQ(ConverteNumero("1.234,56", "2").toDouble(), 1234.56);
        EXPECT_DOUBLE_EQ(ConverteNumero("-12,5", "2").toDouble(), -12.5);
        EXPECT_EQ(ConverteNumero("0,00", "1"), QVariant(QString()));
        // The type is checked as well, because an empty text would also convert to 0.0 and the
        // value alone could not tell the two apart.
        EXPECT_EQ(ConverteNumero("0,00", "2").metaType().id(), QMetaType::Double);
        EXPECT_DOUBLE_EQ(ConverteNumero("0,00", "2").toDouble(), 0.0);
        EXPECT_DOUBLE_EQ(ConverteNumero("abc", "2").toDouble(), 0.0);
        EXPECT_EQ(ConverteNumero("", "1"), QVariant(QString()));
        EXPECT_DOUBLE_EQ(ConverteNumero("R$ 1.000", "2").toDouble(), 1000.0);
        EXPECT_DOUBLE_EQ(ConverteNumero("12-5", "2").toDouble(), 12.0);  // reading stops
        EXPECT_DOUBLE_EQ(ConverteNumero("1,2,3", "2").toDouble(), 1.2);
        EXPECT_DOUBLE_EQ(ConverteNumero(",5", "2").toDouble(), 0.5);
    }
    {
        Separador s(".");
        EXPECT_DOUBLE_EQ(ConverteNumero("1,234.56", "2").toDouble(), 1234.56);
        EXPECT_DOUBLE_EQ(ConverteNumero("-3.", "2").toDouble(), -3.0);
    }
}

// Keeps the digits and the decimal separator in force; the sign is dropped too, so -3 becomes 3.
TEST(Numeros, LimpaNumero) {
    {
        Separador s(",");
        EXPECT_EQ(LimpaNumero("1.234,56"), "1234,56");
        EXPECT_EQ(LimpaNumero("-3"), "3");
        EXPECT_EQ(LimpaNumero("a1 b2"), "12");
    }
    {
        Separador s(".");
        EXPECT_EQ(LimpaNumero("1,234.56"), "1234.56");
    }
}

TEST(Numeros, DigitosVerificadores) {
    struct Caso {
        const char* texto;
        const char* digitos;
    };
    // The digits come from the nine base digits, whatever check digits were typed. For 111444777
    // the weights 10 down to 2 add up to 162, remainder 8 by 11, so the first digit is 3; with it,
    // weights 11 down to 2 give 204, remainder 6, so the second is 5.
    const Caso cpfs[] = {
        {"111.444.777-35", "35"},  // valid
        {"111.444.777-00", "35"},  // same base, wrong digits typed
        {"314.159.265-00", "90"},
        {"529.982.247-25", "25"},
        {"000.000.000-00", "00"},
        {"   .   .   -  ", "  "},
        {"   .   .   -5 ", "00"},  // a typed check digit keeps it from being blank
        {"12a.456.789-09", "11"},  // not a digit counts 0: same as 120.456.789
        {"120.456.789-00", "11"},
        {"123.456.789-09", "09"},
    };
    for (const auto& c : cpfs)
        EXPECT_EQ(DigitoCPF(c.texto), QString(c.digitos)) << c.texto;

    // For 11222333/0001 the first weighted sum is 102, remainder 3, digit 8; the second is 120,
    // remainder 10, digit 1.
    const Caso cnpjs[] = {
        {"011.222.333/0001-81", "81"},  // valid
        {"011.222.333/0001-00", "81"},
        {"027.182.818/0001-00", "29"},
        {"011.444.777/0001-61", "61"},
        {"   .   .   /    -  ", "  "},
        {"9  .   .   /    -  ", "  "},  // the leading place is not part of the number
    };
    for (const auto& c : cnpjs)
        EXPECT_EQ(DigitoCNPJ(c.texto), QString(c.digitos)) << c.texto;
}

// The PIS: blank passes (nothing typed), anything else must be eleven digits ending in the
// check digit of the first ten.
TEST(Numeros, PISConfere) {
    const struct {
        const char* pis;
        bool confere;
    } casos[] = {
        {"33344455560", true},   // remainder 0: digit 0
        {"33344455566", false},
        {"12345678900", true},   // remainder 0 too
        {"12345678901", false},
        {"10000000001", false},  // 3 mod 11 = 3: digit 8
        {"10000000008", true},
        {"00000000060", true},   // 6*2 = 12, remainder 1: digit 0
        {"00000000061", false},
        {"00000000051", true},   // 5*2 = 10, remainder 10: digit 1
        {"00000000050", false},
        {"00000000000", true},
        {"           ", true},   // the box's empty text
        {"", true},
        {"3334445556 ", false},  // the last place not typed
        {" 3344455560", false},
        {"3334445556", false},   // ten characters
        {"333444555600", false},
        {"3334A455560", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PISConfere(QString::fromLatin1(c.pis)), c.confere) << c.pis;
    // Takes the ten digits without the check digit, where PISConfere takes all eleven.
    EXPECT_EQ(DigitoPIS(u"0000000006"), 0);  // remainder 1

    // Against the rule worked out apart, on many numbers: the right digit passes, the nine
    // others fail.
    std::mt19937 gerador(59);
    // The generator has a fixed seed, so a failing number comes up again on the next run.
    std::uniform_int_distribution<int> digito(0, 9);
    // For 3334445556 these weights add up to 198, which is 18 times 11, hence the check digit 0 in
    // the table above.
    const int pesos[10] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    for (int n = 0; n < 2000; ++n) {
        QString base;
        int soma = 0;
        for (int i = 0; i < 10; ++i) {
            const int d = digito(gerador);
            base += QChar('0' + d);
            soma += d * pesos[i];
        }
        // The remainder runs from 0 to 10, so this gives 1 to 11. The values 10 and 11, from
        // remainders 1 and 0, are not single digits and become 0; a sum of 3 gives 8.
        int esperado = 11 - soma % 11;
        if (esperado >= 10) esperado = 0;
        // ASSERT stops at the first wrong answer, where one mistake in the rule could otherwise
        // report thousands.
        for (int d = 0; d <= 9; ++d)
            ASSERT_EQ(PISConfere(base + QChar('0' + d)), d == esperado) << base.toStdString() << d;
    }
}
