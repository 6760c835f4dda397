/*
 * Checks how a list of permitted codes and ranges, such as 1,3,5-9, becomes an SQL condition whose
 * values are bound apart from the text. Company codes are compared as numbers, structure codes as
 * text against the start of the column. A blank list gives no condition at all, and a malformed
 * one gives a condition that no row meets. Most tests compare exact text and values; the last runs
 * the conditions on known rows, and another goes through the globals that MontaFiltroEstruturas
 * reads and fills.
 */
#include "support/TestDb.h"
#include "database/EstruturaBD.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "core/Globals.h"
#include "core/ListasPermitidas.h"
#include <gtest/gtest.h>

// The blanks are part of the expected text: a single code starts with one and a range has one at
// both ends, hence the double blanks around some of the Or words.
TEST(ListasPermitidas, CondicaoEmpresas) {
    struct Caso {
        const char* lista;
        const char* sql;
        QVariantList valores;
    };
    const Caso casos[] = {
        {"", "", {}},
        {"   ", "", {}},
        {"7", " Codigo = ?", {7}},
        {"5-9", " (Codigo >= ? And Codigo <= ?) ", {5, 9}},
        {"1,3,5-9", " Codigo = ? Or  Codigo = ? Or  (Codigo >= ? And Codigo <= ?) ", {1, 3, 5, 9}},
        {"5-9,1", " (Codigo >= ? And Codigo <= ?)  Or  Codigo = ?", {5, 9, 1}},
        {"1,", " Codigo = ?", {1}},        // a trailing comma adds nothing
        {"007", " Codigo = ?", {7}},       // compared as numbers
        {"9-5", " (Codigo >= ? And Codigo <= ?) ", {9, 5}},  // selects nothing, as written
        {"1,3 ", " Codigo = ? Or  Codigo = ?", {1, 3}},      // column padding
        {"1, 3", " Codigo = ? Or  Codigo = ?", {1, 3}},      // blanks around codes and
        {" 1 ,3 - 5 , ", " Codigo = ? Or  (Codigo >= ? And Codigo <= ?) ", {1, 3, 5}},  // separators
    };
    for (const auto& c : casos) {
        const Condicao r = CondicaoEmpresas(c.lista);
        EXPECT_EQ(r.sql, QString(c.sql)) << c.lista;
        // Stops on a different count, because the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(r.valores.size(), c.valores.size()) << c.lista;
        for (qsizetype i = 0; i < r.valores.size(); ++i)
            EXPECT_EQ(r.valores[i].toLongLong(), c.valores[i].toLongLong()) << c.lista;
    }
    // The second argument names the column, here with a table alias; without it the column is
    // Codigo.
    EXPECT_EQ(CondicaoEmpresas("2", "e.Codigo").sql, " e.Codigo = ?");
}

// One bad part refuses the whole list: 1,,3 does not fall back to 1 and 3. The condition has to be
// a false one and not an empty one, since an empty condition would let all rows through.
TEST(ListasPermitidas, ListaInvalidaNaoSelecionaNada) {
    const char* invalidas[] = {
        "1,,3", "-3", "1-", "1-,2", ",1", ",", "1-3-5", "a", "1a", "1;2", "1.5",
        "+1", "1-a", "1 2", "1,3,,", "' or 1=1 --",
    };
    for (const char* l : invalidas) {
        EXPECT_FALSE(ListaPermitidaValida(l)) << l;
        const Condicao e = CondicaoEmpresas(l);
        EXPECT_EQ(e.sql, " 1 = 0 ") << l;
        EXPECT_TRUE(e.valores.isEmpty()) << l;
        EXPECT_FALSE(ListaEmpresasValida(l)) << l;
        const Condicao s = CondicaoEstruturas(l, "Substring");
        EXPECT_EQ(s.sql, " And (1 = 0) ") << l;
        EXPECT_TRUE(s.valores.isEmpty()) << l;
    }
    // A code too long for a company number is still a valid structure code.
    const char* longo = "01,99999999999999999999";
    EXPECT_TRUE(ListaPermitidaValida(longo));
    // Twenty nines do not fit even a 64-bit integer, and that one part turns the whole company
    // condition false although 01 alone would pass.
    EXPECT_FALSE(ListaEmpresasValida(longo));
    EXPECT_EQ(CondicaoEmpresas(longo).sql, " 1 = 0 ");
    EXPECT_EQ(CondicaoEstruturas(longo, "Substr").valores.size(), 2);
}

// A range whose first end comes after its last selects nothing: it is found, as written.
TEST(ListasPermitidas, FaixaInvertida) {
    struct Caso {
        const char* lista;
        bool numerica;
        const char* invertida;  // nullptr: none
    };
    // Company ends compare as numbers, so 07-7 is not inverted. Structure ends are first cut to
    // the shorter length: 0201-02 compares 02 with 02 and passes, 03-0201 compares 03 with 02 and
    // is inverted. The first inverted range is returned without its blanks, and a malformed list
    // such as 3-1-0 returns none.
    const Caso casos[] = {
        {"3-1", true, "3-1"},         {"1,3-1,9-2", true, "3-1"},  {"1-3", true, nullptr},
        {"10-9", true, "10-9"},       {"9-10", true, nullptr},     {"5-5", true, nullptr},
        {"07-7", true, nullptr},      {"", true, nullptr},         {"3-1-0", true, nullptr},
        {" 3 - 1 ", true, "3-1"},
        // Structure codes: the characters both ends have.
        {"02-01", false, "02-01"},    {"0201-02", false, nullptr}, {"03-0201", false, "03-0201"},
        {"02-0201", false, nullptr},  {"0202-0201", false, "0202-0201"},
        {"2-10", false, "2-10"},  // as text, unlike a company number
    };
    for (const Caso& c : casos) {
        const auto r = FaixaInvertida(c.lista, c.numerica);
        EXPECT_EQ(r.has_value(), c.invertida != nullptr) << c.lista;
        // EXPECT does not stop the test, so both sides are checked before the value is read.
        if (r && c.invertida)
            EXPECT_EQ(*r, c.invertida) << c.lista;
    }
}

// Each code is compared with as many leading characters as it has itself: 0102 uses four, and
// 01-0105 uses two for the lower end and four for the upper. The text opens with And, so it can
// follow an existing Where condition.
TEST(ListasPermitidas, CondicaoEstruturas) {
    struct Caso {
        const char* lista;
        const char* substring;
        const char* sql;
        QStringList valores;
    };
    const Caso casos[] = {
        {"", "Substring", "", {}},
        {"0102", "Substring", " And ( Substring(EstruturaOrganizacional,1,4) = ? ) ", {"0102"}},
        {"01-0105", "Substring",
         " And ( (Substring(EstruturaOrganizacional,1,2) >= ?  And "
         "Substring(EstruturaOrganizacional,1,4) <= ?) ) ",
         {"01", "0105"}},
        {"01,02-05", "Substr",
         " And ( Substr(EstruturaOrganizacional,1,2) = ?  Or  (Substr(EstruturaOrganizacional,1,2) "
         ">= ?  And Substr(EstruturaOrganizacional,1,2) <= ?) ) ",
         {"01", "02", "05"}},
        {"001,", "Substr", " And ( Substr(EstruturaOrganizacional,1,3) = ? ) ", {"001"}},
        {" 01 - 0105 ,", "Substr",  // the blanks count in no code's length
         " And ( (Substr(EstruturaOrganizacional,1,2) >= ?  And "
         "Substr(EstruturaOrganizacional,1,4) <= ?) ) ",
         {"01", "0105"}},
    };
    for (const auto& c : casos) {
        const Condicao r = CondicaoEstruturas(c.lista, c.substring);
        EXPECT_EQ(r.sql, QString(c.sql)) << c.lista;
        QStringList valores;
        for (const QVariant& v : r.valores) {
            // The values must be bound as text: as a number, 001 would lose the zeros that its
            // comparison length counts.
            EXPECT_EQ(v.metaType().id(), QMetaType::QString) << c.lista;
            valores << v.toString();
        }
        EXPECT_EQ(valores, c.valores) << c.lista;
    }
}

TEST(ListasPermitidas, MontaFiltroEstruturasDasVariaveis) {
    // The list and the engine's substring function are the inputs; the result is a pair of
    // globals, filter text and values, that belong together.
    gEstruturasPermitidas = "01-0105";
    gSqlSubstring = "Substr";
    MontaFiltroEstruturas();
    EXPECT_TRUE(gFiltroEstruturas.startsWith(" And ("));
    EXPECT_TRUE(gFiltroEstruturas.endsWith(") "));
    EXPECT_TRUE(gFiltroEstruturas.contains("Substr(EstruturaOrganizacional,1,4) <= ?"));
    EXPECT_EQ(gFiltroEstruturasValores, (QVariantList{"01", "0105"}));
    // A blank list must empty both results, or values of the previous list would remain with no
    // placeholder to take them.
    gEstruturasPermitidas = " ";
    MontaFiltroEstruturas();
    EXPECT_TRUE(gFiltroEstruturas.isEmpty());
    EXPECT_TRUE(gFiltroEstruturasValores.isEmpty());
    gSqlSubstring.clear();
    gEstruturasPermitidas.clear();
}

// The conditions select on both engines exactly the rows the lists name.
TEST(DbListasPermitidas, SelecionamAsLinhasDaLista) {
    // Declared before the helper that receives it, so it is destroyed after it.
    db::Connection c;
    testdb::FreshDb banco(c);
    CriaBancoNovo(c);
    // The gaps at 2, 6, 8 and 11 let a range name codes that have no row.
    for (int codigo : {1, 3, 4, 5, 7, 9, 10, 12})
        c.exec("INSERT INTO dnvEmpresas (Codigo, RazaoSocial) VALUES (?, ?)",
               {codigo, QString("Empresa %1").arg(codigo)});
    auto empresas = [&](const QString& lista) {
        const Condicao cond = CondicaoEmpresas(lista);
        QString sql = "Select Codigo From dnvEmpresas ";
        // Without this test a blank list would leave a Where with nothing after it.
        if (!cond.vazia())
            sql += " Where " + cond.sql;
        db::Recordset rs;
        rs.open(c, sql + " Order by Codigo", cond.valores);
        QList<int> r;
        for (; !rs.eof(); rs.moveNext())
            r << rs.integer("Codigo");
        return r;
    };
    EXPECT_EQ(empresas(""), (QList<int>{1, 3, 4, 5, 7, 9, 10, 12}));
    EXPECT_EQ(empresas("7"), (QList<int>{7}));
    EXPECT_EQ(empresas("5-9"), (QList<int>{5, 7, 9}));
    EXPECT_EQ(empresas("1,3,5-9"), (QList<int>{1, 3, 5, 7, 9}));
    EXPECT_EQ(empresas("12,003,"), (QList<int>{3, 12}));
    EXPECT_EQ(empresas("10-4"), (QList<int>{}));
    // Company 3 lies in both ranges but comes back once, since the parts are alternatives tested
    // on the same row.
    EXPECT_EQ(empresas("1-3,2-5"), (QList<int>{1, 3, 4, 5}));
    EXPECT_EQ(empresas("1,,3"), (QList<int>{}));
    EXPECT_EQ(empresas("0 or 1=1"), (QList<int>{}));

    const char* estruturas[] = {"01", "0101", "0102", "0105", "0106", "02", "0201", "05",
                                "0599", "06", "1"};
    // Employee codes count up along the array, so ordering by them returns the structures as
    // listed above.
    int n = 0;
    for (const char* e : estruturas)
        c.exec("INSERT INTO dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, "
               "EstruturaOrganizacional) VALUES (1, ?, ?, ?)",
               {++n, QString(e), QString(e)});
    const QString substring = db::dialectWords(c.engine(), "").substring;
    auto empregados = [&](const QString& lista) {
        const Condicao cond = CondicaoEstruturas(lista, substring);
        // The company's value goes first because its placeholder stands before those of the
        // appended condition.
        QVariantList valores{1};
        valores += cond.valores;
        db::Recordset rs;
        rs.open(c, "Select EstruturaOrganizacional From dnvEmpregados Where CodigoEmpresa = ? " +
                       cond.sql + " Order by CodigoEmpregado",
                valores);
        QStringList r;
        for (; !rs.eof(); rs.moveNext())
            r << rs.text("EstruturaOrganizacional").trimmed();
        return r;
    };
    EXPECT_EQ(empregados("").size(), n);
    EXPECT_EQ(empregados("0102"), (QStringList{"0102"}));
    EXPECT_EQ(empregados("01"), (QStringList{"01", "0101", "0102", "0105", "0106"}));
    // First two characters from 01, first four up to 0105.
    EXPECT_EQ(empregados("01-0105"), (QStringList{"01", "0101", "0102", "0105"}));
    EXPECT_EQ(empregados("01,02-05"),
              (QStringList{"01", "0101", "0102", "0105", "0106", "02", "0201", "05", "0599"}));
    // No rows for two different reasons: 05-02 is well formed but no prefix meets both ends, while
    // 01- is malformed and gives the false condition.
    EXPECT_EQ(empregados("05-02"), (QStringList{}));
    EXPECT_EQ(empregados("01-"), (QStringList{}));
}
