// Date texts: one blank rule for both layouts, and the writers give back what the readers take.
#include "platform/text/Datas.h"
#include <gtest/gtest.h>

namespace {

TEST(TextDatas, OneBlankRuleForBothLayouts) {
    struct Caso {
        const char* ymd;
        const char* dmy;
        QDate data;  // invalid: unset
    };
    const Caso casos[] = {
        {"20240229", "29/02/2024", QDate(2024, 2, 29)},
        {"  20240101 ", " 01/01/2024  ", QDate(2024, 1, 1)},  // padded by a fixed-width column
        {"", "", {}},
        {"        ", "          ", {}},
        {"20230229", "29/02/2023", {}},  // no such day
        {"2024013", "1/01/2024", {}},
        {"202401011", "01/01/20241", {}},
        {"2024-1-1", "01-01-2024", {}},
        {"20240101x", "01/01/2024x", {}},  // no date with anything after it
        {"00000000", "00/00/0000", {}},
        {"2024\t0101", "01/0 1/2024", {}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(text::dateFromYmd(QString::fromLatin1(c.ymd)), c.data) << c.ymd;
        EXPECT_EQ(text::dateFromYmd(QByteArrayView(c.ymd)), c.data) << c.ymd;
        EXPECT_EQ(text::dateFromDmy(QString::fromLatin1(c.dmy)), c.data) << c.dmy;
    }
    EXPECT_FALSE(text::dateFromYmd(QString()).isValid());  // NULL
}

TEST(TextDatas, WritersGiveWhatTheReadersTake) {
    const QDate datas[] = {QDate(1, 1, 1), QDate(1999, 12, 31), QDate(2024, 2, 29), QDate(9999, 12, 31)};
    for (const QDate& d : datas) {
        EXPECT_EQ(text::ymd(d), d.toString("yyyyMMdd"));
        EXPECT_EQ(text::dmy(d), d.toString("dd/MM/yyyy"));
        EXPECT_EQ(text::dateFromYmd(text::ymd(d)), d);
        EXPECT_EQ(text::dateFromDmy(text::dmy(d)), d);
        EXPECT_EQ(text::DateText(d).texto(), text::ymd(d));
        EXPECT_EQ(text::DateText(d, text::DateText::Dmy).texto(), text::dmy(d));
    }
    // Every day around the leap rules' edges (a century not leap, one that is) and the range's.
    for (const QDate& inicio : {QDate(1, 1, 1), QDate(1899, 12, 1), QDate(1999, 12, 1), QDate(2099, 12, 1),
                                QDate(9999, 11, 1)})
        for (QDate d = inicio; d.isValid() && d.year() <= 9999 && d < inicio.addDays(500); d = d.addDays(1)) {
            ASSERT_EQ(text::DateText(d).texto(), d.toString("yyyyMMdd"));
            ASSERT_EQ(text::DateText(d, text::DateText::Dmy).texto(), d.toString("dd/MM/yyyy"));
        }
    for (const QDate& d : {QDate(), QDate(-5, 1, 1), QDate(10000, 1, 1), QDate(0, 12, 31)}) {
        EXPECT_EQ(text::ymd(d), "");
        EXPECT_EQ(text::dmy(d), "");
    }
}

}  // namespace
