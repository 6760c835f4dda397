// A date that may be unset: its stored text is "" or "yyyyMMdd", and only a set date can be
// edited.
#include "platform/ui/Controles.h"
#include "platform/ui/DataOpcional.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/DigitacaoData.h"
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(DataOpcional, StoredTextsSetOrUnsetTheDate) {
    struct Caso {
        const char* guardado;
        const char* lido;
    };
    const Caso casos[] = {
        {"20090306", "20090306"}, {" 20090306  ", "20090306"},  // a fixed-width column's blanks
        {"", ""},                 {"        ", ""},             {"2009030", ""},
        {"20091340", ""},         {"06/03/2009", ""},
    };
    ui::DataOpcional d;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardado);
        d.setText("20000101");
        d.setText(QString::fromLatin1(c.guardado));
        EXPECT_EQ(d.text(), QString::fromLatin1(c.lido));
        EXPECT_EQ(d.isNull(), QString::fromLatin1(c.lido).isEmpty());
        EXPECT_EQ(d.isBlank(), d.isNull());
        EXPECT_EQ(d.date().isValid(), !d.isNull());
    }
}

TEST(DataOpcional, TickingSetsTheDateShownAndOnlyASetDateIsEdited) {
    QWidget janela;
    auto* d = new ui::DataOpcional(&janela);
    d->clear(QDate(2024, 1, 2));
    EXPECT_TRUE(d->isNull());
    EXPECT_EQ(d->text(), "");
    EXPECT_FALSE(d->picker()->isEnabled());
    d->marca()->click();  // the operator ticks it: the date it showed
    EXPECT_EQ(d->text(), "20240102");
    EXPECT_TRUE(d->picker()->isEnabled());
    d->picker()->setDate(QDate(2024, 3, 5));
    EXPECT_EQ(d->date(), QDate(2024, 3, 5));

    // Disabling the whole control and enabling it again keeps an unset picker disabled.
    d->setNull();
    janela.setEnabled(false);
    janela.setEnabled(true);
    EXPECT_TRUE(d->marca()->isEnabled());
    EXPECT_FALSE(d->picker()->isEnabled());
    d->setDate(QDate(2021, 3, 15));
    EXPECT_EQ(d->text(), "20210315");
    d->setDate(QDate());
    EXPECT_TRUE(d->isNull());
}

// Unticked, the picker shows no date at all (a greyed date reads as a leave the employee does
// not have), and ticking it shows the date it keeps for then.
TEST(DataOpcional, AnUnsetDateShowsEmpty) {
    QWidget janela;
    auto* d = new ui::DataOpcional(&janela);
    janela.show();
    auto mostrado = [d] { return d->picker()->findChild<QLineEdit*>()->text().trimmed(); };
    EXPECT_EQ(mostrado(), "");  // as made
    d->setText("20240305");
    EXPECT_EQ(mostrado(), "05/03/2024");
    d->setText("");
    EXPECT_EQ(mostrado(), "");
    d->marca()->click();  // ticked again: the date it had
    EXPECT_EQ(mostrado(), "05/03/2024");
    EXPECT_EQ(d->text(), "20240305");
    d->clear(QDate(2024, 1, 2));
    EXPECT_EQ(mostrado(), "");
    EXPECT_EQ(d->text(), "");
    d->marca()->click();
    EXPECT_EQ(mostrado(), "02/01/2024");
    d->setNull();
    d->setDate(QDate(2023, 7, 8));  // set while unticked: ticks it and shows that date
    EXPECT_EQ(mostrado(), "08/07/2023");
    EXPECT_EQ(d->text(), "20230708");
}

// A date box entered by a click, wherever the click falls and however many clicks come before
// the first key: the digits typed next fill the date from its day, Home first or not; typing
// goes on section by section.
TEST(CaixaData, DigitsTypedAfterAClickFillTheDateFromItsFirstSection) {
    struct Caso {
        const char* onde;
        bool home;
        const char* digitado;
        QDate data;
        int cliques = 1;
    };
    const Caso casos[] = {
        {"right", false, "10051990", QDate(1990, 5, 10)},
        {"right", true, "10051990", QDate(1990, 5, 10)},
        {"left", false, "01022003", QDate(2003, 2, 1)},
        {"left", true, "3112", QDate(2026, 12, 31)},  // the year left as it was
        {"right", false, "02031970", QDate(1970, 3, 2), 2},
        {"left", false, "02031970", QDate(1970, 3, 2), 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.onde) + " x" + std::to_string(c.cliques) + (c.home ? " Home " : " ") +
                     c.digitado);
        QWidget janela;
        auto* antes = new QLineEdit(&janela);
        QDateEdit* data = ui::datePicker(&janela, QStringLiteral("data"), {0, 600, 2400, 315});
        data->setDate(QDate(2026, 12, 16));
        janela.show();
        QApplication::setActiveWindow(&janela);
        antes->setFocus();
        const int x = QLatin1String(c.onde) == QLatin1String("left") ? 4 : data->width() - 40;
        QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(x, data->height() / 2));
        // Further clicks land elsewhere in the date: the month, then the year.
        for (int k = 1; k < c.cliques; ++k)
            QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(data->width() * k / 4, data->height() / 2));
        ASSERT_TRUE(data->hasFocus());
        if (c.home) QTest::keyClick(data, Qt::Key_Home);
        QTest::keyClicks(data, QString::fromLatin1(c.digitado));
        EXPECT_EQ(data->date(), c.data);
    }
    // The picker inside an optional date has it too.
    QWidget janela;
    auto* antes = new QLineEdit(&janela);
    auto* opcional = ui::optionalDate(&janela, QStringLiteral("opcional"), {0, 600, 2400, 315});
    opcional->setDate(QDate(2026, 12, 16));
    janela.show();
    QApplication::setActiveWindow(&janela);
    antes->setFocus();
    QDateEdit* picker = opcional->picker();
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 40, picker->height() / 2));
    QTest::keyClicks(picker, "07081999");
    EXPECT_EQ(opcional->text(), "19990807");
}

}  // namespace

namespace {

// Where the operator puts the caret before typing.
enum class Antes { Tab, CliqueDia, CliqueMes, CliqueAno, CtrlA, SegundoClique };

}  // namespace

// Whatever section the caret stands in, eight digits are the whole date; fewer fill the
// date from the section under the caret; a date that does not exist is refused aloud and the
// date from before stays, never cut to the month's last day.
TEST(CaixaData, ATypedDateIsTakenWholeOrRefusedAloud) {
    struct Caso {
        const char* nome;
        QDate antes;
        Antes onde;
        const char* digitado;
        QDate data;             // the date afterwards
        const char* mensagem;   // the refusal, or nullptr
    };
    const QDate junho(2026, 6, 15);
    const Caso casos[] = {
        {"31 in a 30-day month shown", junho, Antes::CliqueDia, "31072026", QDate(2026, 7, 31), nullptr},
        {"from the month", junho, Antes::CliqueMes, "31072026", QDate(2026, 7, 31), nullptr},
        {"from the year", junho, Antes::CliqueAno, "31072026", QDate(2026, 7, 31), nullptr},
        {"after Ctrl+A", junho, Antes::CtrlA, "31072026", QDate(2026, 7, 31), nullptr},
        {"second click after a key", junho, Antes::SegundoClique, "01082026", QDate(2026, 8, 1), nullptr},
        {"entered by Tab", junho, Antes::Tab, "29022028", QDate(2028, 2, 29), nullptr},
        {"the month alone", QDate(2026, 7, 15), Antes::CliqueMes, "06", QDate(2026, 6, 15), nullptr},
        {"the year alone", junho, Antes::CliqueAno, "2025", QDate(2025, 6, 15), nullptr},
        {"day and month", junho, Antes::CliqueDia, "0203", QDate(2026, 3, 2), nullptr},
        {"separators typed", junho, Antes::CliqueDia, "3/7/2026", QDate(2026, 7, 3), nullptr},
        {"31 June whole", junho, Antes::CliqueDia, "31062026", junho, "Data inválida: 31/06/2026."},
        {"30 February from the month", junho, Antes::CliqueMes, "30022026", junho,
         "Data inválida: 30/02/2026."},
        {"29 February of a common year", junho, Antes::CtrlA, "29022027", junho, "Data inválida: 29/02/2027."},
        {"month 13", junho, Antes::CliqueDia, "01132026", junho, "Data inválida: 01/13/2026."},
        {"31 typed in June's day, then Tab", junho, Antes::CliqueDia, "31\t", junho, "Data inválida: 31/06/2026."},
        {"day 00", junho, Antes::CliqueDia, "00\t", junho, "Data inválida: 00/06/2026."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ui::ScriptedDialogs roteiro;
        QWidget janela;
        janela.setWindowTitle(QStringLiteral("Janela"));
        auto* antes = new QLineEdit(&janela);
        QDateEdit* data = ui::datePicker(&janela, QStringLiteral("data"), {0, 600, 2400, 315});
        auto* depois = new QLineEdit(&janela);
        depois->move(0, 80);
        data->setDate(c.antes);
        janela.show();
        QApplication::setActiveWindow(&janela);
        antes->setFocus();
        switch (c.onde) {
        case Antes::Tab: QTest::keyClick(antes, Qt::Key_Tab); break;
        case Antes::CliqueDia: testdata::ClicaSecao(data, 0); break;
        case Antes::CliqueMes: testdata::ClicaSecao(data, 1); break;
        case Antes::CliqueAno: testdata::ClicaSecao(data, 2); break;
        case Antes::CtrlA:
            testdata::ClicaSecao(data, 1);
            QTest::keyClick(data, Qt::Key_A, Qt::ControlModifier);
            break;
        case Antes::SegundoClique:
            testdata::ClicaSecao(data, 0);
            QTest::keyClicks(data, "2");
            testdata::ClicaSecao(data, 1);
            break;
        }
        ASSERT_TRUE(data->hasFocus());
        for (const char* k = c.digitado; *k; ++k)
            if (*k == '\t') QTest::keyClick(data, Qt::Key_Tab);
            else QTest::keyClick(data, *k);
        depois->setFocus();
        EXPECT_EQ(data->date(), c.data);
        EXPECT_EQ(data->findChild<QLineEdit*>()->text(), c.data.toString("dd/MM/yyyy"));
        EXPECT_EQ(roteiro.messages(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        if (c.mensagem) EXPECT_EQ(roteiro.titles(), QStringList{"Janela"});
    }
}

// The first click takes the section under it: typing "06" there changes that section.
TEST(CaixaData, TheFirstClickSelectsTheSectionUnderIt) {
    const struct {
        int secao;
        QDate data;
    } casos[] = {{0, QDate(2026, 7, 6)}, {1, QDate(2026, 6, 15)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.secao);
        QWidget janela;
        auto* antes = new QLineEdit(&janela);
        QDateEdit* data = ui::datePicker(&janela, QStringLiteral("data"), {0, 600, 2400, 315});
        data->setDate(QDate(2026, 7, 15));
        janela.show();
        QApplication::setActiveWindow(&janela);
        antes->setFocus();
        testdata::ClicaSecao(data, c.secao);
        EXPECT_EQ(data->findChild<QLineEdit*>()->selectedText(), c.secao == 0 ? "15" : "07");
        QTest::keyClicks(data, "06");
        EXPECT_EQ(data->date(), c.data);
    }
}
