// A date that may be unset: its stored text is "" or "yyyyMMdd", and only a set date can be
// edited.
#include "platform/ui/Controles.h"
#include "platform/ui/DataOpcional.h"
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
