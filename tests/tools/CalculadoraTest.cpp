// The calculator's keys, in decimal and hour mode, with the tape they leave.
#include "tools/Calculadora.h"
#include <QHash>
#include <gtest/gtest.h>

namespace {

using ferramentas::Calculadora;
using T = Calculadora::Tecla;

// Keys as typed: numbers digit by digit ("1.45" with the decimal key), the others by caption.
std::optional<QString> Digita(Calculadora& c, const QString& teclas) {
    std::optional<QString> ultima;
    for (const QString& t : teclas.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        static const QHash<QString, T> nomes{
            {"+", T::Soma}, {"-", T::Subtrai}, {"*", T::Multiplica}, {"/", T::Divide},
            {"=", T::Igual}, {"%", T::Porcentagem}, {"CE", T::LimpaEntrada},
            {"+/-", T::TrocaSinal}, {"RQ", T::Raiz}, {"M+", T::MemoriaSoma},
            {"M-", T::MemoriaSubtrai}, {"MR", T::MemoriaLe}, {"MC", T::MemoriaLimpa},
            {"C", T::Limpa}};
        if (nomes.contains(t)) {
            ultima = c.tecla(nomes[t]);
            continue;
        }
        for (QChar ch : t)
            ultima = ch == u'.' ? c.tecla(T::Ponto) : c.tecla(T::Digito, ch.digitValue());
    }
    return ultima;
}

QString Fita(const Calculadora& c) {
    QString f = c.fita();
    f.replace(QLatin1String("\r\n"), QLatin1String("|"));
    return f;
}

struct Caso {
    const char* teclas;
    const char* valor;  // rendered with the comma
    const char* fita;   // lines joined by "|"; nullptr: not checked
};

void Confere(bool horas, std::initializer_list<Caso> casos) {
    for (const Caso& k : casos) {
        Calculadora c;
        c.defineHoras(horas);
        Digita(c, QString::fromUtf8(k.teclas));
        EXPECT_EQ(c.renderiza(c.valor()), QString::fromUtf8(k.valor)) << k.teclas;
        if (k.fita)
            EXPECT_EQ(Fita(c), QString::fromUtf8(k.fita)) << k.teclas;
    }
}

const char* const kTraco = "--------------------";

TEST(Calculadora, DecimalModeKeySequences) {
    const std::string sete = std::string("7,|+|5,|=|12,|") + kTraco + "|";
    const std::string raiz = std::string("9,|RQ|3,|") + kTraco + "|";
    const std::string vinte = std::string("2,|+|3,|*|4,|=|20,|") + kTraco + "|";
    Confere(false, {
        {"2 + 3 * 4 =", "20,", vinte.c_str()},
        {"7 + 5 =", "12,", sete.c_str()},
        {"12 + 3 = 4", "154,", nullptr},
        {"8 / 0 =", ",", nullptr},
        {"200 * 15 %", "30,", nullptr},
        {"5 + 3 %", "3,", "5,|+|"},  // the addition dropped, nothing more on the tape
        {"1234567890123", "12.345.678.901,", nullptr},  // eleven integer digits
        {"1.23456", "1,2345", nullptr},
        {"12345678901.12345", "12.345.678.901,123", nullptr},
        {"9 RQ", "3,", raiz.c_str()},
        {"5 M+ 3 M+ MR", "8,", "5,|M+|3,|M+|8,|MR|"},
        {"1 / 3 =", ",3333", nullptr},
        {"2 / 3 =", ",6667", nullptr},
        {"0.5 * 0.0001 =", ",", nullptr},        // half a unit rounds to the even 0
        {"1.5 * 0.0001 =", ",0002", nullptr},
        {"5 +/- 3", "-53,", nullptr},            // digits extend a negative entry away from zero
        {"1.5 CE 2", "2,", nullptr},             // CE ends the decimal entry
        {"4 + 1 C", ",", "4,|+|====================|"},
    });
}

TEST(Calculadora, SecondEqualsRepeatsTheTapeOnly) {
    Calculadora c;
    Digita(c, "7 + 5 = =");
    EXPECT_EQ(c.valor(), 12 * Calculadora::kUnidade);
    EXPECT_TRUE(Fita(c).endsWith(QStringLiteral("12,|=|12,|") + kTraco + "|"));
}

TEST(Calculadora, HourModeKeySequences) {
    // The minutes always take their two places: "9,1" would read as nine hours and one minute.
    Confere(true, {
        {"8.40 + .30 =", "9,10", "8,40|+|,30|=|9,10|--------------------|"},
        {"1.45 + .3 =", "2,15", nullptr},
        {"1 - .15 =", ",45", nullptr},
        {"2.30 * 2 =", "5,00", nullptr},
        {"2.30 / 2 =", "1,15", nullptr},
        {"50 * 2.30 %", "1,15", "50,00|*|150,|%|1,15|--------------------|"},
        {"1.305 + 0 =", "1,30", nullptr},       // hundredths past the second place dropped
        {"1.15 / 2 =", ",38", nullptr},          // 37.5 minutes round up to 38
        {"1.31 * 1.5 =", "2,17", nullptr},       // 136.5 minutes: half up
        {"1.30 +/- - 1 =", "-2,30", nullptr},    // -90 minutes less 60
        {"1.155", "1,155", nullptr},             // a fraction of a minute keeps its places
        {"0", ",00", nullptr},
    });
}

TEST(Calculadora, HourModeRefusesMinutesOfSixtyOrMore) {
    struct {
        const char* teclas;  // the last digit is the one judged
        bool horas;
        bool recusa;
        const char* valor;
    } casos[] = {
        {"8.7", true, true, "8,00"},   {"8.6", true, true, "8,00"},  {".9", true, true, ",00"},
        {"8.5", true, false, "8,50"},  {"8.59", true, false, "8,59"}, {"8.09", true, false, "8,09"},
        {"8.7", false, false, "8,7"},  // decimal mode: 8.7 is a plain number
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.teclas);
        Calculadora c;
        c.defineHoras(k.horas);
        const auto msg = Digita(c, k.teclas);
        EXPECT_EQ(msg.has_value(), k.recusa);
        if (k.recusa)
            EXPECT_TRUE(msg->contains(QStringLiteral("00 a 59"))) << msg->toStdString();
        EXPECT_EQ(c.renderiza(c.valor()), k.valor);
    }
    // After the refusal the entry goes on: 8.70 typed becomes 8.0, not 8 h 70 min.
    Calculadora c;
    c.defineHoras(true);
    Digita(c, "8.70 + 1 =");
    EXPECT_EQ(c.renderiza(c.valor()), QStringLiteral("9,00"));
}

TEST(Calculadora, ModeSwitchConvertsTheEntry) {
    struct {
        const char* teclas;
        bool paraHoras;
        const char* valor;
    } casos[] = {{"1.5", true, "1,30"}, {"1.2", false, "1,33"}, {"1.333", true, "1,20"}, {"1.30", false, "1,5"}};
    for (const auto& k : casos) {
        Calculadora c;
        c.defineHoras(!k.paraHoras);
        Digita(c, k.teclas);
        c.defineHoras(k.paraHoras);
        EXPECT_EQ(c.renderiza(c.valor()), k.valor) << k.teclas;
        EXPECT_EQ(c.fita(), QString());
    }
}

TEST(Calculadora, OverflowAndNegativeRootChangeNothing) {
    Calculadora c;
    Digita(c, "99999999999 * 99999999999");
    const QString fita = c.fita();
    const auto msg = Digita(c, "=");
    ASSERT_TRUE(msg.has_value());
    EXPECT_EQ(c.valor(), 99999999999LL * Calculadora::kUnidade);
    EXPECT_EQ(c.operacao(), QStringLiteral("*"));
    EXPECT_EQ(c.fita(), fita);

    // The widest product of two entries, in hour mode too: refused, never wrapped.
    Calculadora h;
    h.defineHoras(true);
    Digita(h, "99999999999.999 * 99999999999.999");
    EXPECT_TRUE(Digita(h, "=").has_value());
    EXPECT_EQ(h.operacao(), QStringLiteral("*"));

    Calculadora r;
    Digita(r, "4 +/-");
    EXPECT_TRUE(Digita(r, "RQ").has_value());
    EXPECT_EQ(r.valor(), -4 * Calculadora::kUnidade);
    EXPECT_EQ(r.fita(), QString());
}

TEST(Calculadora, DisplayMarkerAndKeyboard) {
    Calculadora c;
    EXPECT_EQ(c.visor(), QStringLiteral(" ") + QString(16, ' ') + ",");
    Digita(c, "5 M+");
    EXPECT_TRUE(c.visor().startsWith(QLatin1Char('M')));
    EXPECT_EQ(c.visor().size(), 18);
    EXPECT_EQ(c.visor(false).size(), 16);
    Digita(c, "MC");
    EXPECT_TRUE(c.visor().startsWith(QLatin1Char(' ')));
    // The comma is no key; "." starts the decimals; Enter is "=".
    Calculadora k;
    for (QChar ch : QStringLiteral("1,5"))
        k.caractere(ch);
    EXPECT_EQ(k.renderiza(k.valor()), QStringLiteral("15,"));
    EXPECT_FALSE(k.caractere(u','));
    for (QChar ch : QStringLiteral("+.5\r"))
        EXPECT_TRUE(k.caractere(ch));
    EXPECT_EQ(k.renderiza(k.valor()), QStringLiteral("15,5"));
    EXPECT_EQ(k.renderiza(-13000), QStringLiteral("-1,3"));
    EXPECT_EQ(k.renderiza(12345000), QStringLiteral("1.234,5"));
}

} // namespace
