#include "core/Variante.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The names of the flags a variant sets.
QStringList Flags(const Variante& v) {
    QStringList r;
    const std::pair<const char*, bool> flags[] = {
        {"ovu", v.ovu},         {"balquine", v.balquine}, {"maveto", v.maveto},
        {"qz", v.qz},           {"kolva", v.kolva},       {"tembris", v.tembris},
        {"gorvin", v.gorvin},   {"vorande", v.vorande},   {"nurax", v.nurax},
        {"peldune", v.peldune}, {"zunt", v.zunt},
    };
    for (const auto& [nome, ligado] : flags)
        if (ligado)
            r << QString::fromLatin1(nome);
    return r;
}

} // namespace

// Each code sets its own flag and no other; only the exact code in capitals counts, and any
// other text is no variant.
TEST(Variante, EachCodeSetsItsOwnFlagOnly) {
    const struct {
        const char* texto;
        QStringList flags;
    } casos[] = {
        {"OVU", {"ovu"}},         {"BALQUINE", {"balquine"}}, {"MAVETO", {"maveto"}},
        {"QZ", {"qz"}},           {"KOLVA", {"kolva"}},       {"TEMBRIS", {"tembris"}},
        {"GORVIN", {"gorvin"}},   {"VORANDE", {"vorande"}},   {"NURAX", {"nurax"}},
        {"PELDUNE", {"peldune"}}, {"nurax", {}},
        {"", {}},                 {"kolva", {}},              {"KOLVA ", {}},
        {" KOLVA", {}},           {"KOLVA2", {}},             {"QZ\r", {}},
        {"ZUNT", {"zunt"}},       {"zunt", {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Flags(Variante::de(QString::fromLatin1(c.texto))), c.flags) << '"' << c.texto << '"';
    EXPECT_EQ(Variante::de(QString()), Variante{});
}
