#include "support/LogDeComandos.h"
#include "support/TestDb.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include <gtest/gtest.h>

namespace {

class DbBulkStatement : public ::testing::Test {
protected:
    void SetUp() override {
        c.exec("CREATE TABLE t (k INT, v VARCHAR(10))");
        c.exec("INSERT INTO t (k, v) VALUES (1, 'a')");
    }
    db::Connection c;
    testdb::FreshDb fresh{c};
};

} // namespace

// A write that no transaction holds would stay after the run's rollback: refused, nothing done.
TEST_F(DbBulkStatement, WritesOnlyInsideATransaction) {
    db::BulkStatement upd(c, "UPDATE t SET v = ? WHERE k = ?");
    upd.bindText(0, u"b");
    upd.bindInt(1, 1);
    EXPECT_THROW(upd.run(), db::DbError);
    EXPECT_EQ(c.scalar("SELECT v FROM t WHERE k = 1").toString(), "a");

    {
        db::Transaction t(c);
        EXPECT_EQ(upd.run(), 1);
        t.commit();
    }
    EXPECT_EQ(c.scalar("SELECT v FROM t WHERE k = 1").toString(), "b");

    // A selection reads with or without one.
    db::BulkStatement sel(c, "SELECT v FROM t WHERE k = ?");
    sel.bindInt(0, 1);
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.text(0), "b");
}

// The empty text is bound as the empty text, never NULL, on every engine.
TEST_F(DbBulkStatement, EmptyTextStaysEmpty) {
    db::Transaction t(c);
    db::BulkStatement ins(c, "INSERT INTO t (k, v) VALUES (?, ?)");
    for (const QString& v : {QString(), QStringLiteral("")}) {
        ins.bindInt(0, 2);
        ins.bindText(1, v);
        ins.run();
    }
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t WHERE k = 2 AND v = ''").toInt(), 2);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t WHERE v IS NULL").toInt(), 0);
}

// Row after row, each value bound lands as bound, whether it repeats the row before's,
// changes within the same length, turns empty, or reads as non-ASCII of another length in
// bytes; and a placeholder bound by turns as a number and as a text.
TEST_F(DbBulkStatement, EachRowTakesItsOwnValuesWhenTheyRepeatOrChange) {
    c.exec("CREATE TABLE r (n INT, k INT, v VARCHAR(10), h DECIMAL(9,2), x VARCHAR(10))");
    const struct {
        int k;
        const char16_t* v;
        qint64 h;
    } linhas[] = {{3, u"ab", 430}, {3, u"ab", 430}, {4, u"ac", 430}, {4, u"", -5}, {4, u"", -5},
                  {5, u"ac", 0},   {5, u"\u00e91", 0}, {5, u"\u00e91", 1}, {5, u"\u00e9a", 1}, {6, u"ab", 1},
                  {6, u"\u00e9", 1}, {6, u"ab", 1}};
    {
        db::Transaction t(c);
        db::BulkStatement ins(c, "INSERT INTO r (n, k, v, h, x) VALUES (?, ?, ?, ?, ?)");
        int n = 0;
        for (const auto& l : linhas) {
            ins.bindInt(0, n);
            ins.bindInt(1, l.k);
            ins.bindText(2, l.v);
            ins.bindCents(3, l.h);
            if (n % 2) ins.bindText(4, u"x");
            else ins.bindInt(4, 7);
            ins.run();
            ++n;
        }
        t.commit();
    }
    db::BulkStatement sel(c, "SELECT k, v, h, x FROM r ORDER BY n");
    int n = 0;
    for (const auto& l : linhas) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(sel.next());
        EXPECT_EQ(sel.integer(0), l.k);
        EXPECT_EQ(sel.text(1), QString::fromUtf16(l.v));
        EXPECT_EQ(sel.cents(2), l.h);
        EXPECT_EQ(sel.text(3), n++ % 2 ? QStringLiteral("x") : QStringLiteral("7"));
    }
    EXPECT_FALSE(sel.next());
}

// A selection read in batches while every other way of the data layer runs a statement on
// the same connection between its rows (a value, a write, a savepoint undone, a selection
// opened and a row written through it, a statement prepared and dropped, another selection
// in batches read alternately): every row of both, in order. On the server the next batch
// is on its way while the rows before it are read; each of those statements must first
// take it in, or it would be read away.
TEST_F(DbBulkStatement, RowsInBatchesSurviveEveryOtherStatementBetweenThem) {
    c.exec("CREATE TABLE w (k INT PRIMARY KEY, v VARCHAR(250))");
    c.exec("CREATE TABLE u (k INT)");
    // Rows wide enough for a few hundred to a batch: the 3,000 take several.
    {
        db::Transaction tx(c);
        db::BulkStatement ins(c, "INSERT INTO w (k, v) VALUES (?, ?)");
        for (int k = 1; k <= 3000; ++k) {
            ins.bindInt(0, k);
            ins.bindText(1, QString(200, QChar(u'a' + k % 26)));
            ins.run();
        }
        tx.commit();
    }
    constexpr int kCaminhos = 8;
    db::Transaction tx(c);
    db::BulkStatement sel(c, "SELECT k, v FROM w WHERE k >= ? ORDER BY k", db::BulkStatement::Fetch::Batches);
    db::BulkStatement outra(c, "SELECT k FROM w WHERE k <= ? ORDER BY k DESC", db::BulkStatement::Fetch::Batches);
    sel.bindInt(0, 1);
    outra.bindInt(0, 3000);
    int n = 0, m = 0, escritas = 0;
    while (sel.next()) {
        ++n;
        ASSERT_EQ(sel.integer(0), n);
        ASSERT_EQ(sel.utf8(1).size(), 200);
        ASSERT_EQ(sel.text(1).at(0), QChar(u'a' + n % 26));
        if (n % 97 != 0)
            continue;
        SCOPED_TRACE(n / 97 % kCaminhos);
        switch (n / 97 % kCaminhos) {
        case 0:
            EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM w").toInt(), 3000);
            break;
        case 1:
            c.exec("INSERT INTO u (k) VALUES (?)", {n});
            ++escritas;
            break;
        case 2: {
            db::Transaction dentro(c);
            c.exec("INSERT INTO u (k) VALUES (-1)");
        } break;
        case 3: {
            db::Recordset rs;
            rs.open(c, "SELECT k, v FROM w WHERE k = ?", {n}, "w");
            ASSERT_FALSE(rs.eof());
            rs.setValue("v", QString(200, QChar(u'a' + n % 26)));
            rs.update();
        } break;
        case 4: {
            db::BulkStatement passo(c, "SELECT COUNT(*) FROM u");
            ASSERT_TRUE(passo.next());
        } break;
        default:
            // The other selection, a few rows at a time (its batches on their way too).
            for (int i = 0; i < 150 && outra.next(); ++i)
                ASSERT_EQ(outra.integer(0), 3000 - m++);
        }
    }
    EXPECT_EQ(n, 3000);
    while (outra.next())
        ASSERT_EQ(outra.integer(0), 3000 - m++);
    EXPECT_EQ(m, 3000);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM u WHERE k > 0").toInt(), escritas);
    EXPECT_GT(escritas, 0);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM u WHERE k < 0").toInt(), 0);
    tx.commit();
}

// Over TCP a batch is bounded by the workstation's receive buffer, widened when the session
// opens, and not by what a unix socket holds: a network's latency is paid per batch, so the
// same 2 MB of rows come in far fewer FETCHes there.
TEST(DbBulkStatementRede, OnTcpBatchesAreAsLargeAsTheReceiveBufferHolds) {
    const QString tcp = QString::fromLocal8Bit(qgetenv("TAVRINO_TEST_PG_TCP"));
    if (tcp.isEmpty())
        GTEST_SKIP() << "TAVRINO_TEST_PG_TCP names no TCP address of the server";
    if (qgetenv("TAVRINO_TEST_PG_LOG").isEmpty() || !qgetenv("TAVRINO_TEST_PG").contains("host=/"))
        GTEST_SKIP() << "the server's log, to count the batches, and its unix socket beside";
    db::Connection c;
    testdb::FreshDb fresh{c};
    c.exec("CREATE TABLE w (k INT PRIMARY KEY, v VARCHAR(120))");
    c.exec("INSERT INTO w (k, v) SELECT g, repeat(chr(97 + g % 26), 100) FROM generate_series(1, 20000) g");
    db::Connection rede;
    rede.openConnectionString(tcp);
    rede.setSearchPath(fresh.schema());
    const auto lotes = [](db::Connection& s) {
        const QString pid = s.scalar("SELECT pg_backend_pid()").toString();
        testdb::LogDeComandos log(s);
        db::Transaction tx(s);
        db::BulkStatement sel(s, "SELECT k, v FROM w ORDER BY k", db::BulkStatement::Fetch::Batches);
        int n = 0;
        while (sel.next()) {
            ++n;
            EXPECT_EQ(sel.integer(0), n);
            EXPECT_EQ(sel.text(1), QString(100, QChar(u'a' + n % 26)));
        }
        EXPECT_EQ(n, 20000);
        tx.commit();
        return int(log.texto().split(u'\n').filter("[" + pid + "]").filter(QLatin1String("FETCH")).size());
    };
    const int socket = lotes(c), porRede = lotes(rede);
    // 2.4 MB at most 96 KB a batch; over TCP at least twice that, up to 2 MB.
    EXPECT_GE(socket, 24);
    EXPECT_LE(porRede, socket / 2) << "on the socket " << socket;
    EXPECT_GE(porRede, 2);
}
