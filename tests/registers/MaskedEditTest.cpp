// The masked box keeps the whole layout of its mask: literals, and blanks where no digit was
// typed, which is what the registers store.
#include "platform/ui/MaskedEdit.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void digita(QWidget* w, const QString& texto) {
    for (const QChar c : texto) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

TEST(MaskedEdit, EmptyBoxesHoldTheMasksLiteralsWithBlanks) {
    struct Caso {
        const char* mascara;
        const char* vazio;
    };
    const Caso casos[] = {
        {"999.999.999/9999-99", "   .   .   /    -  "},
        {"999.999.999-99", "   .   .   -  "},
        {"99999-999", "     -   "},
        {"99-9999.9999", "  -    .    "},
        {"9999", "    "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mascara);
        ui::MaskedEdit e(QString::fromLatin1(c.mascara));
        EXPECT_EQ(e.text(), QString::fromLatin1(c.vazio));
        EXPECT_TRUE(e.isBlank());
        EXPECT_EQ(ui::MaskedEdit::emptyText(QString::fromLatin1(c.mascara)),
                  QString::fromLatin1(c.vazio));
        e.setText("123");
        e.clear();
        EXPECT_EQ(e.text(), QString::fromLatin1(c.vazio));
        e.setText(QString());
        EXPECT_EQ(e.text(), QString::fromLatin1(c.vazio));
    }
}

TEST(MaskedEdit, StoredValuesShowAsTheyAreAndOthersAreFittedWithoutFailing) {
    struct Caso {
        const char* mascara;
        const char* valor;
        const char* texto;
    };
    const Caso casos[] = {
        {"999.999.999/9999-99", "011.222.333/0001-81", "011.222.333/0001-81"},
        {"999.999.999/9999-99", " 11.222.333/0001-81", " 11.222.333/0001-81"},  // a blank kept
        {"999.999.999/9999-99", "12 .3 5.678/0001-95", "12 .3 5.678/0001-95"},
        {"99999-999", "01310-100", "01310-100"},
        {"99999-999", "01310100", "01310-100"},      // another layout: digits into the places
        {"99-9999.9999", "11-3333.4444", "11-3333.4444"},
        {"9999", "7   ", "7   "},                    // a code left-aligned, as shown
        {"9999", "7", "7   "},
        {"9999", "123456", "1234"},                  // longer than the mask: cut, no failure
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.mascara) + " " + c.valor);
        ui::MaskedEdit e(QString::fromLatin1(c.mascara));
        e.setText(QString::fromLatin1(c.valor));
        EXPECT_EQ(e.text(), QString::fromLatin1(c.texto));
        EXPECT_FALSE(e.isBlank());
    }
}

TEST(MaskedEdit, TypingFillsDigitPlacesAndSkipsLiterals) {
    ui::MaskedEdit e(QStringLiteral("99-9999.9999"));
    e.show();
    e.setFocus();
    e.setCursorPosition(0);
    digita(&e, "1133");
    EXPECT_EQ(e.text(), "11-33  .    ");
    digita(&e, "x");  // not a digit: refused
    EXPECT_EQ(e.text(), "11-33  .    ");
}

TEST(MaskedEdit, ChangingTheMaskKeepsWhatWasTyped) {
    ui::MaskedEdit e(QStringLiteral("999.999.999/9999-99"));
    e.setMask(QString());                     // free text: an empty layout leaves nothing
    EXPECT_EQ(e.text(), "");
    e.setText("12.345.67890/12");             // a CEI as typed
    EXPECT_EQ(e.text(), "12.345.67890/12");
    e.setMask(QStringLiteral("999.999.999/9999-99"));
    EXPECT_EQ(e.text().size(), 19);
    e.setText("011.222.333/0001-81");
    e.setMask(QStringLiteral("999.999.999/9999-99"));  // the same mask: nothing changes
    EXPECT_EQ(e.text(), "011.222.333/0001-81");
    e.setMask(QString());
    EXPECT_EQ(e.text(), "011.222.333/0001-81");
}

// A number typed without the leading places of its layout moves into the last places; any
// other content stays where it is.
TEST(MaskedEdit, AlignRightMovesANumberShortOfItsLeadingPlaces) {
    struct Caso {
        const char* valor;
        int digitos;
        const char* texto;
        bool moveu;
    };
    const Caso casos[] = {
        {"123.456.780/0019-5 ", 14, " 12.345.678/0001-95", true},
        {"123.4 6.780/0019-5 ", 14, "123.4 6.780/0019-5 ", false},   // 13 digits
        {"012.345.678/0001-95", 14, "012.345.678/0001-95", false},   // all 15 places
        {" 12.345.678/0001-95", 14, " 12.345.678/0001-95", false},   // already in place
        {"1 2.345.678/0001-95", 14, "1 2.345.678/0001-95", false},   // the last place holds one
        {"   .   .   /    -  ", 14, "   .   .   /    -  ", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        ui::MaskedEdit e(QStringLiteral("999.999.999/9999-99"));
        e.setText(QString::fromLatin1(c.valor));
        EXPECT_EQ(e.alignRight(c.digitos), c.moveu);
        EXPECT_EQ(e.text(), QString::fromLatin1(c.texto));
    }
    ui::MaskedEdit livre;
    livre.setText("12345678000195");
    EXPECT_FALSE(livre.alignRight(14));  // free text: nothing to align
    EXPECT_EQ(livre.text(), "12345678000195");
}

} // namespace

namespace {

// Typing right after the box takes the focus: the digits land in the first places, whether
// the focus came from the window, the keyboard or a click past the blanks.
TEST(MaskedEdit, AnEmptyBoxTakingTheFocusTypesFromItsFirstPlace) {
    struct Caso {
        const char* mascara;
        const char* como;
        const char* texto;
    };
    const Caso casos[] = {
        {"9999", "setFocus", "12  "},
        {"9999", "tab", "12  "},
        {"9999", "click", "12  "},
        {"99-9999.9999", "click", "12-    .    "},
        {"99-9999.9999", "setFocus", "12-    .    "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.mascara) + " " + c.como);
        QWidget janela;
        auto* antes = new QLineEdit(&janela);
        auto* e = new ui::MaskedEdit(QString::fromLatin1(c.mascara), &janela);
        e->move(0, 40);
        e->resize(200, 30);
        janela.show();
        QApplication::setActiveWindow(&janela);
        antes->setFocus();
        e->setText(QString());  // as a clearing leaves it: the cursor past the blanks
        ASSERT_EQ(e->cursorPosition(), e->text().size());
        const QLatin1String como(c.como);
        if (como == QLatin1String("setFocus")) e->setFocus();
        else if (como == QLatin1String("tab")) QTest::keyClick(antes, Qt::Key_Tab);
        else QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(190, 15));
        ASSERT_TRUE(e->hasFocus());
        QTest::keyClicks(e, "12");
        EXPECT_EQ(e->text(), QString::fromLatin1(c.texto));
    }
    // A box that holds a value keeps the cursor where the click puts it.
    QWidget janela;
    auto* e = new ui::MaskedEdit(QStringLiteral("9999"), &janela);
    e->resize(200, 30);
    janela.show();
    QApplication::setActiveWindow(&janela);
    e->setText("7");
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(190, 15));
    EXPECT_EQ(e->cursorPosition(), 4);
}

// A proposed value is replaced by what is typed, however the box takes the focus; once the
// operator typed, the box behaves as any other.
TEST(MaskedEdit, AProposedValueIsReplacedByWhatIsTyped) {
    for (const char* como : {"already", "setFocus", "tab", "click"}) {
        SCOPED_TRACE(como);
        QWidget janela;
        auto* antes = new QLineEdit(&janela);
        auto* e = new ui::MaskedEdit(QStringLiteral("999999"), &janela);
        e->move(0, 40);
        e->resize(200, 30);
        janela.show();
        QApplication::setActiveWindow(&janela);
        const QLatin1String c(como);
        if (c == QLatin1String("already")) e->setFocus();
        else antes->setFocus();
        e->propose("000002");
        if (c == QLatin1String("setFocus")) e->setFocus();
        else if (c == QLatin1String("tab")) QTest::keyClick(antes, Qt::Key_Tab);
        else if (c == QLatin1String("click")) QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(190, 15));
        ASSERT_TRUE(e->hasFocus());
        QTest::keyClicks(e, "2");
        EXPECT_EQ(e->text(), "2     ");
        antes->setFocus();
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(190, 15));
        EXPECT_FALSE(e->hasSelectedText());
    }
    // A value set afterwards is no proposal.
    QWidget janela;
    auto* e = new ui::MaskedEdit(QStringLiteral("9999"), &janela);
    e->propose("0007");
    e->setText("0008");
    janela.show();
    QApplication::setActiveWindow(&janela);
    e->setFocus();
    EXPECT_FALSE(e->hasSelectedText());
}

} // namespace
