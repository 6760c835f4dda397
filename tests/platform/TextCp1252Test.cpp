#include "platform/text/Text.h"
#include <gtest/gtest.h>

TEST(TextCp1252, RoundTripOfPortugueseTextAndTheHighBytes) {
    const QString frase = QString::fromUtf8("Ação – 10 € «ç» ã");
    const QByteArray bytes = text::toCp1252(frase);
    EXPECT_EQ(bytes, QByteArray("A\xe7\xe3o \x96 10 \x80 \xab\xe7\xbb \xe3"));
    EXPECT_EQ(text::fromCp1252(bytes), frase);

    // Every byte survives decoding and encoding again, the five undefined ones included.
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    EXPECT_EQ(text::toCp1252(text::fromCp1252(todos)), todos);

    // The 27 characters the code page places in 0x80..0x9F.
    const QString altos = QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    ASSERT_EQ(altos.size(), 27);
    const QByteArray esperado("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8e\x91\x92"
                              "\x93\x94\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9e\x9f");
    EXPECT_EQ(text::toCp1252(altos), esperado);
    EXPECT_EQ(text::fromCp1252(esperado), altos);
}

TEST(TextCp1252, CharacterOutsideTheCodePageIsOneQuestionMark) {
    EXPECT_EQ(text::toCp1252(QString::fromUtf8("a→b😀c")), QByteArray("a?b?c"));
    EXPECT_EQ(text::toCp1252(QString(QChar(0xD800)) + "x"), QByteArray("?x"));  // lone surrogate
}

TEST(TextFixedWidth, FieldsCountCharactersNotBytes) {
    const struct {
        QString obtido;
        QString esperado;
    } casos[] = {
        {text::cut("João", 3), "Joã"},
        {text::cut("ab", 5), "ab"},
        {text::cut("ab", 0), ""},
        {text::padCut("Ação", 6), "Ação  "},
        {text::padCut("Ação", 2), "Aç"},
        {text::padCut("ç", 3, text::Align::Right), "  ç"},
        {text::padCut("abcdef", 3, text::Align::Right), "abc"},
        {text::alignRight("12,50", 8), "   12,50"},
        {text::alignRight("123456", 4), "3456"},
        {text::padCut(QString::fromUtf8("😀x"), 3), QString::fromUtf8("😀x ")},
        {text::cut(QString::fromUtf8("😀xy"), 1), QString::fromUtf8("😀")},
        // padKeep never cuts; both take a fill character.
        {text::padKeep("Ação", 6), "Ação  "},
        {text::padKeep("Ação", 2), "Ação"},
        {text::padKeep("abcdef", 3, text::Align::Right), "abcdef"},
        {text::padKeep("7", 3, text::Align::Right, QLatin1Char('0')), "007"},
        {text::padKeep(QString::fromUtf8("😀"), 3, text::Align::Right), QString::fromUtf8("  😀")},
        {text::padCut("-Rend", 8, text::Align::Left, QLatin1Char('-')), "-Rend---"},
        {text::padCut("abc", 0), ""},
        // Cut and fill together: exactly n characters, a pair counted once, either side.
        {text::padCut("abc", 3), "abc"},
        {text::padCut(QString(), 2, text::Align::Right, QLatin1Char('0')), "00"},
        {text::padCut(QString::fromUtf8("a😀b"), 2, text::Align::Right), QString::fromUtf8("a😀")},
        {text::padCut(QString::fromUtf8("😀"), 3, text::Align::Right), QString::fromUtf8("  😀")},
        {text::padKeep("abc", -1), "abc"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(caso.obtido, caso.esperado) << caso.esperado.toStdString();

    // A record of 132 characters is 132 bytes, whatever it holds.
    const QString registro = text::padCut(QString::fromUtf8("Situação – férias 😀 €"), 132);
    EXPECT_EQ(text::length(registro), 132);
    EXPECT_EQ(text::toCp1252(registro).size(), 132);
}

// Blanks are spaces only: a tab or a line end is content, not padding.
TEST(TextBlanks, OnlySpacesCountAsBlanks) {
    EXPECT_TRUE(text::isBlank(""));
    EXPECT_TRUE(text::isBlank("   "));
    EXPECT_FALSE(text::isBlank(" \t "));
    const struct { QString entrada, direita, ambas; } casos[] = {
        {"", "", ""},
        {"   ", "", ""},
        {" ab c  ", " ab c", "ab c"},
        {"\tab \t ", "\tab \t", "\tab \t"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(text::trimRight(c.entrada), c.direita) << c.entrada.toStdString();
        EXPECT_EQ(text::trimBlanks(c.entrada), c.ambas) << c.entrada.toStdString();
        EXPECT_EQ(text::trimRight(QStringView(c.entrada)), c.direita);
        const QByteArray bytes = c.entrada.toLatin1();
        EXPECT_EQ(text::trimRight(QByteArrayView(bytes)), c.direita.toLatin1());
    }
}

// Lines built in place give the bytes the text helpers give, field by field.
TEST(TextCp1252Lines, FieldsInPlaceEqualPaddingThenEncoding) {
    using text::Align;
    const struct {
        QString valor;
        int largura;
        Align alinha;
        char enche;
    } casos[] = {
        {"Ação", 6, Align::Left, ' '},
        {"Ação", 2, Align::Left, ' '},              // longer than its width
        {"", 4, Align::Right, '0'},                 // empty field: all fill
        {"a→b", 4, Align::Left, ' '},               // outside the code page: one '?'
        {QString::fromUtf8("😀x"), 3, Align::Right, ' '},  // a pair is one character
        {QString::fromUtf8("😀x"), 1, Align::Left, ' '},
        {"7", 3, Align::Right, '0'},
        {"abc", 0, Align::Left, ' '},
        {"abc", -2, Align::Left, ' '},
        {"abcdef", 3, Align::Right, ' '},           // ASCII cut to its width
        {"abc", 3, Align::Left, ' '},
        {"ab", 5, Align::Left, '-'},
        {"abçd", 2, Align::Right, ' '},             // ASCII as far as it is kept
        {QString::fromUtf8("ab😀"), 2, Align::Left, ' '},
        {QString::fromUtf8("ab😀"), 4, Align::Right, ' '},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor.toStdString() + " " + std::to_string(c.largura));
        text::Cp1252Lines l;
        l.padCut(c.valor, c.largura, c.alinha, c.enche).endLine();
        l.padKeep(c.valor, c.largura, c.alinha, c.enche).endLine();
        l.add(c.valor).add('|').fill(2, '-').endLine();
        ASSERT_EQ(l.lineCount(), 3);
        const QChar enche = QLatin1Char(c.enche);
        EXPECT_EQ(l.line(0).toByteArray(), text::toCp1252(text::padCut(c.valor, c.largura, c.alinha, enche)));
        EXPECT_EQ(l.line(1).toByteArray(), text::toCp1252(text::padKeep(c.valor, c.largura, c.alinha, enche)));
        EXPECT_EQ(l.line(2).toByteArray(), text::toCp1252(c.valor) + "|--");
    }
    // Cleared, the buffer is built again from its start.
    text::Cp1252Lines l;
    l.add(QStringView(u"é")).endLine();
    l.clear();
    l.add(QLatin1StringView("ok")).endLine();
    ASSERT_EQ(l.lineCount(), 1);
    EXPECT_EQ(l.line(0).toByteArray(), QByteArray("ok"));
    // A line closed at a column counts the characters of the line being built only, and
    // never cuts one already longer.
    l.add(QStringView(u"çã")).padLineTo(5).add('|').endLine();
    l.add(QLatin1StringView("abcdef")).padLineTo(3).add('|').endLine();
    EXPECT_EQ(l.texts(), QStringList({"ok", QString::fromUtf8("çã   |"), "abcdef|"}));
}
