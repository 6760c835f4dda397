// A date that may be unset: its stored text is "" or "yyyyMMdd", and only a set date can be
// edited.
#include "platform/ui/DataOpcional.h"
#include <QCheckBox>
#include <QDateEdit>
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

}  // namespace
