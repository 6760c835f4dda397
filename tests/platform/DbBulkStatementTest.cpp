#include "support/TestDb.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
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
