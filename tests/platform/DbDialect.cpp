/*
 * Pins the SQL fragments that differ between engines, first as literal strings and then by running
 * them on a fresh database. The string test fixes the ODBC wording for each settings name. The
 * query test splices the connection's own wording into SELECTs over four rows, so NULL, empty and
 * blank leaving dates must fall on the same side.
 */
#include "support/TestDb.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include <gtest/gtest.h>

TEST(Dialect, OdbcWordsFollowTheSettingsEngineExactly) {
    const db::DialectWords sql = db::dialectWords(db::Engine::ODBC, "SQL");
    // The fragment opens a parenthesis and leaves it open: the caller appends its own OR condition
    // and the closing one.
    EXPECT_EQ(sql.semRescisao, "(IsNull(DataLength(RTrim(RescisaoDataSaida)),0) = 0");
    EXPECT_EQ(sql.substring, "Substring");
    EXPECT_EQ(sql.contagem, "count(*) 'qtd'");
    // Lower-case "sql" gets the other wording too, so the settings name is compared with its case.
    for (const char* other : {"sql", "ORACLE", ""}) {
        SCOPED_TRACE(other);
        const db::DialectWords w = db::dialectWords(db::Engine::ODBC, other);
        EXPECT_EQ(w.semRescisao, "(RescisaoDataSaida IS NULL OR RTrim(RescisaoDataSaida) = ''");
        EXPECT_EQ(w.substring, "Substr");
        EXPECT_EQ(w.contagem, "count(*) qtd");
    }
    EXPECT_EQ(db::nullSafeEquals(db::Engine::ODBC, "A"), "(A = ? OR (A IS NULL AND ? IS NULL))");
}

TEST(DbDialect, WordsOfTheEngineTakeNullAndBlankAlike) {
    db::Connection c;
    testdb::FreshDb fresh(c);
    c.exec("CREATE TABLE dlEmpregado (Codigo int, RescisaoDataSaida char(8))");
    c.exec("INSERT INTO dlEmpregado VALUES (1, NULL), (2, ''), (3, '   '), (4, '20240131')");
    for (const char* banco : {"SQL", "ORACLE"}) {
        SCOPED_TRACE(banco);
        const db::DialectWords w = db::dialectWords(c.engine(), banco);
        auto codes = [&](const QString& where) {
            QList<int> r;
            db::Recordset rs(c);
            rs.open("SELECT Codigo FROM dlEmpregado WHERE " + where + " ORDER BY Codigo");
            for (; !rs.eof(); rs.moveNext())
                r << rs.integer("Codigo");
            return r;
        };
        // No row has code 99, so this closes the parenthesis and leaves the blank test alone to
        // choose the rows.
        EXPECT_EQ(codes(w.semRescisao + " OR Codigo = 99)"), QList<int>({1, 2, 3}));
        EXPECT_EQ(codes(w.semRescisao + " OR RescisaoDataSaida > '20240101')"),
                  QList<int>({1, 2, 3, 4}));
        EXPECT_EQ(codes("NOT (" + db::blankTest(c.engine(), false, "RescisaoDataSaida") + ")"),
                  QList<int>({4}));
        // Two characters from position 5 of '20240131' are the month, "01".
        EXPECT_EQ(c.scalar("SELECT " + w.substring +
                           "(RescisaoDataSaida, 5, 2) FROM dlEmpregado WHERE Codigo = 4")
                      .toString(),
                  "01");
        db::Recordset count(c);
        count.open("SELECT " + w.contagem + " FROM dlEmpregado");
        EXPECT_EQ(count.integer("QTD"), 4);
    }
    auto matches = [&](const QVariant& v) {
        return c.scalar("SELECT count(*) FROM dlEmpregado WHERE " +
                            db::nullSafeEquals(c.engine(), "RescisaoDataSaida"),
                        {v})
            .toInt();
    };
    // Here NULL equals NULL alone: rows 2 and 3, blank but not NULL, must not be counted.
    EXPECT_EQ(matches(QVariant()), 1);
    EXPECT_EQ(matches("20240131"), 1);
}
