#include "core/TextoCurto.h"
#include <gtest/gtest.h>
#include <cstring>
#include <utility>

namespace {

// Whether the text's units sit inside the value (no allocation of their own).
bool NoLugar(const TextoCurto& t) {
    const auto* u = reinterpret_cast<const char*>(t.vista().utf16());
    const auto* v = reinterpret_cast<const char*>(&t);
    return u >= v && u < v + sizeof t;
}

struct CasoTexto {
    QString texto;
    bool noLugar;
};

const CasoTexto kCasos[] = {
    {QString(), true},
    {QStringLiteral("S"), true},
    {QStringLiteral("08.00"), true},
    {QStringLiteral(" 8.00 "), true},                    // blanks are the text's own
    {QStringLiteral("1234567"), true},                   // exactly the capacity
    {QStringLiteral("12345678"), false},                 // one more: kept whole aside
    {QStringLiteral("uma observação longa"), false},
    {QStringLiteral("ÁÉÍÓÚÇÃ"), true},                   // 7 units, 14 UTF-8 bytes
    {QStringLiteral("時刻"), true},
    {QString::fromUtf8("\xF0\x9F\x95\x90" "12.00"), true}, // a surrogate pair: 7 units
    {QString::fromUtf8("\xF0\x9F\x95\x90 12.00"), false}, // 8
};

void Confere(const TextoCurto& t, const CasoTexto& c, const char* como) {
    SCOPED_TRACE(como);
    EXPECT_EQ(t.toString(), c.texto);
    EXPECT_TRUE(t.vista() == c.texto);
    EXPECT_TRUE(t == c.texto);
    EXPECT_EQ(t.size(), c.texto.size());
    EXPECT_EQ(t.isEmpty(), c.texto.isEmpty());
    EXPECT_EQ(NoLugar(t), c.noLugar);
}

} // namespace

TEST(TextoCurto, GuardaOTextoInteiro) {
    for (const CasoTexto& c : kCasos) {
        SCOPED_TRACE(c.texto.toStdString());
        const TextoCurto t(c.texto);
        Confere(t, c, "de QString");
        Confere(TextoCurto(QStringView(c.texto)), c, "de QStringView");
        Confere(TextoCurto::deUtf8(c.texto.toUtf8()), c, "de UTF-8");

        TextoCurto copia(t);
        Confere(copia, c, "copiado");
        EXPECT_TRUE(copia == t);
        TextoCurto movido(std::move(copia));
        Confere(movido, c, "movido");
        EXPECT_TRUE(copia.isEmpty());

        TextoCurto atribuido(QStringLiteral("uma outra observação"));
        atribuido = t;
        Confere(atribuido, c, "atribuido por copia");
        TextoCurto curto(QStringLiteral("N"));
        curto = std::move(atribuido);
        Confere(curto, c, "atribuido por movimento");
        curto = curto;
        Confere(curto, c, "atribuido a si");

        // A string over a short text and over a long one.
        for (const char* antes : {"08.00", "1", "1234567", "ÁÉÍÓÚÇÃ", "uma outra observação"}) {
            TextoCurto sobre(QString::fromUtf8(antes));
            sobre = c.texto;
            Confere(sobre, c, antes);
            // UTF-8 written where it stands, as the day rows' reader fills a row: the same
            // text, and in place the same value to the byte (no unit of the old one left).
            TextoCurto emCima(QString::fromUtf8(antes));
            emCima.poeUtf8(c.texto.toUtf8());
            Confere(emCima, c, "UTF-8 em cima");
            const TextoCurto novo = TextoCurto::deUtf8(c.texto.toUtf8());
            if (c.noLugar)
                EXPECT_EQ(std::memcmp(&emCima, &novo, sizeof novo), 0) << antes;
        }
    }
}

TEST(TextoCurto, ComparaAsDuasFormas) {
    for (const CasoTexto& a : kCasos)
        for (const CasoTexto& b : kCasos)
            EXPECT_EQ(TextoCurto(a.texto) == TextoCurto(b.texto), a.texto == b.texto)
                << a.texto.toStdString() << " / " << b.texto.toStdString();
    EXPECT_TRUE(TextoCurto(QStringLiteral("S")) == QLatin1String("S"));
    EXPECT_FALSE(TextoCurto(QStringLiteral("S")) == u"N");
    // The empty text is one: null or not.
    EXPECT_TRUE(TextoCurto(QString()) == TextoCurto(QStringLiteral("")));
    EXPECT_TRUE(TextoCurto().toString().isNull());
}

TEST(TextoCurto, AtribuiUmaVistaDeSiMesmo) {
    TextoCurto longa(QStringLiteral("12345678901"));
    longa = longa.vista().mid(1);  // still long: built aside before the old one goes
    EXPECT_EQ(longa.toString(), QStringLiteral("2345678901"));
    longa = longa.vista().left(5);  // now in place
    EXPECT_EQ(longa.toString(), QStringLiteral("23456"));
    EXPECT_TRUE(NoLugar(longa));
    longa = longa.vista().mid(2);
    EXPECT_EQ(longa.toString(), QStringLiteral("456"));
}
