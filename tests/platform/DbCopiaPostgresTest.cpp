#include "support/TestDb.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/CopiaPostgres.h"
#include "platform/db/OneStatement.h"
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class DbCopiaPostgres : public ::testing::Test {
protected:
    void SetUp() override {
        if (!db::CopiaDisponivel(c))
            GTEST_SKIP() << "COPY is PostgreSQL's";
        c.exec("CREATE TABLE t (k INT NOT NULL, v VARCHAR(40), n NUMERIC(18,2))");
        c.exec("CREATE UNIQUE INDEX t_k ON t (k)");
    }
    QString v(int k) { return c.scalar("SELECT v FROM t WHERE k = ?", {k}).toString(); }
    int linhas() { return c.scalar("SELECT COUNT(*) FROM t").toInt(); }
    std::shared_ptr<db::CopiaRetida> retida(db::CopiaRetida::Modo modo) {
        return db::CopiaRetida::cria(c, "t", {"k"}, {"v"}, modo);
    }
    void poe(db::CopiaRetida& w, int k, const QString& texto) {
        db::LinhasCopia l;
        l.inteiro(k);
        l.texto(texto);
        l.fimLinha();
        w.acrescenta(l);
    }
    db::Connection c;
    testdb::FreshDb fresh{c};
};

} // namespace

// Every text arrives as it was, and texts and numbers are stored exactly as the statement
// path binds them (the empty text stays empty; hundredths keep their sign and zeros).
TEST_F(DbCopiaPostgres, RowsAreStoredAsTheStatementPathStoresThem) {
    const struct {
        const char* texto;
        qint64 centesimos;
    } casos[] = {{"", 0},           {"a\tb", 430},        {"barra \\ invertida", -5},
                 {"duas\nlinhas", 123456789}, {"volta\rcarro", -100}, {"ação é só", 7},
                 {"\\N", 1},        {"termina em \\", 99}};
    db::Transaction tx(c);
    db::LinhasCopia linhas;
    db::BulkStatement insere(c, "INSERT INTO t (k, v, n) VALUES (?, ?, ?)");
    int k = 0;
    for (const auto& caso : casos) {
        const QString texto = QString::fromUtf8(caso.texto);
        linhas.inteiro(++k);
        linhas.texto(texto);
        linhas.centesimos(caso.centesimos);
        linhas.fimLinha();
        insere.bindInt(0, 100 + k);
        insere.bindText(1, texto);
        insere.bindCents(2, caso.centesimos);
        insere.run();
    }
    linhas.inteiro(++k);
    linhas.nulo();
    linhas.nulo();
    linhas.fimLinha();
    db::Copia(c, "t", {"k", "v", "n"}, linhas);
    tx.commit();

    k = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        ++k;
        EXPECT_EQ(v(k), QString::fromUtf8(caso.texto));
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t a JOIN t b ON b.k = a.k + 100 "
                           "WHERE a.k = ? AND a.v = b.v AND a.n = b.n",
                           {k})
                      .toInt(),
                  1);
        EXPECT_EQ(c.scalar("SELECT n::text FROM t WHERE k = ?", {k}).toString(),
                  c.scalar("SELECT n::text FROM t WHERE k = ?", {100 + k}).toString());
    }
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t WHERE v IS NULL AND n IS NULL").toInt(), 1);
}

// A refused row fails the COPY with the server's message and SQLSTATE; so does a changed row
// that another session holds, after the transaction's lock wait, naming the table.
TEST_F(DbCopiaPostgres, FailuresCarryTheServersMessage) {
    c.exec("INSERT INTO t (k, v) VALUES (1, 'a')");
    {
        db::Transaction tx(c);
        db::LinhasCopia l;
        l.inteiro(1);
        l.texto(u"repetida");
        l.fimLinha();
        try {
            db::Copia(c, "t", {"k", "v"}, l);
            ADD_FAILURE() << "a repeated key went in";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState, "23505");
            EXPECT_TRUE(e.description.contains("23505")) << e.description.toStdString();
        }
    }
    const int espera = db::Connection::rowLockWait();
    db::Connection::setRowLockWait(1);
    db::Connection outra;
    fresh.openAnother(outra);
    db::Transaction segura(outra);
    outra.scalar("SELECT 1 FROM t WHERE k = 1 FOR UPDATE");
    {
        db::Transaction tx(c);
        c.limitRowLockWait();
        db::LinhasCopia l;
        l.inteiro(1);
        l.texto(u"b");
        l.fimLinha();
        try {
            db::AtualizaPorCopia(c, "t", {"k"}, {"v"}, l);
            ADD_FAILURE() << "the held row was changed";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.lockNotAvailable()) << e.description.toStdString();
            EXPECT_EQ(e.lockedTable(), "t");
        }
    }
    db::Connection::setRowLockWait(espera);
    EXPECT_EQ(v(1), "a");
}

// The changed rows by key: those found change, and the key of one no longer stored is named.
TEST_F(DbCopiaPostgres, AnUpdateByKeyNamesTheRowItDidNotFind) {
    c.exec("INSERT INTO t (k, v, n) VALUES (1, 'a', 1.5), (2, 'b', 2)");
    db::Transaction tx(c);
    db::LinhasCopia l;
    for (int k : {2, 7}) {
        l.inteiro(k);
        l.texto(u"novo");
        l.fimLinha();
    }
    QStringList semLinha;
    EXPECT_EQ(db::AtualizaPorCopia(c, "t", {"k"}, {"v"}, l, &semLinha), 1);
    EXPECT_EQ(semLinha, QStringList{"7"});
    tx.commit();
    EXPECT_EQ(v(1), "a");
    EXPECT_EQ(v(2), "novo");
    EXPECT_EQ(c.scalar("SELECT n::text FROM t WHERE k = 2").toString(), "2.00");
}

// The deleted rows by key: those found go, a key that finds none deletes nothing, rows still
// held are sent first, and a text key matches with its tabs, backslashes and accents.
TEST_F(DbCopiaPostgres, ADeleteByKeyTakesTheRowsItFinds) {
    const QString texto = QStringLiteral("a\tb \\ ação");
    c.exec("INSERT INTO t (k, v) VALUES (1, 'a'), (2, 'b'), (3, 'c'), (5, ?)", {texto});
    db::Transaction tx(c);
    auto w = retida(db::CopiaRetida::Modo::Insere);
    poe(*w, 4, "retida");
    db::LinhasCopia porNumero;
    for (int k : {2, 4, 9}) {
        porNumero.inteiro(k);
        porNumero.fimLinha();
    }
    EXPECT_EQ(db::ApagaPorCopia(c, "t", {"k"}, porNumero), 2);
    db::LinhasCopia porTexto;
    porTexto.texto(texto);
    porTexto.fimLinha();
    EXPECT_EQ(db::ApagaPorCopia(c, "t", {"v"}, porTexto), 1);
    EXPECT_EQ(db::ApagaPorCopia(c, "t", {"k"}, db::LinhasCopia{}), 0);
    tx.commit();
    EXPECT_EQ(c.scalar("SELECT string_agg(k::text, ',' ORDER BY k) FROM t").toString(), "1,3");
}

// Held rows are in the table for the next statement and at the commit; a rollback, of the
// transaction or of the savepoint they were held in, drops them and nothing of them stays.
TEST_F(DbCopiaPostgres, HeldRowsReachTheNextStatementAndGoWithARollback) {
    {
        db::Transaction tx(c);
        auto w = retida(db::CopiaRetida::Modo::Insere);
        poe(*w, 1, "a");
        poe(*w, 2, "b");
        EXPECT_EQ(linhas(), 2);
        poe(*w, 3, "c");
        tx.commit();
    }
    EXPECT_EQ(linhas(), 3);
    {
        db::Transaction tx(c);
        {
            db::Transaction sp(c);
            auto w = retida(db::CopiaRetida::Modo::Insere);
            poe(*w, 4, "d");
        }  // the savepoint rolls back
        auto w = retida(db::CopiaRetida::Modo::Atualiza);
        poe(*w, 1, "A");
        tx.commit();
    }
    EXPECT_EQ(linhas(), 3);
    EXPECT_EQ(v(1), "A");
    {
        db::Transaction tx(c);
        auto w = retida(db::CopiaRetida::Modo::Atualiza);
        poe(*w, 2, "nunca");
    }
    EXPECT_TRUE(c.heldWrites().empty());
    EXPECT_EQ(v(2), "b");

    // An update whose row has gone fails the commit, which undoes everything.
    {
        db::Transaction tx(c);
        auto w = retida(db::CopiaRetida::Modo::Atualiza);
        poe(*w, 3, "C");
        poe(*w, 9, "sem linha");
        EXPECT_THROW(tx.commit(), db::ConcurrencyError);
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(v(3), "c");
}

// A run that sends its held rows many times in one transaction keeps one temporary table for
// the table's changes, whose locks do not grow with the sends (the server's lock table is
// shared by every database on it); a savepoint rolled back with the table in it takes it
// away, and the next send makes it again.
TEST_F(DbCopiaPostgres, ManySendsOfOneTransactionShareOneTemporaryTable) {
    c.exec("INSERT INTO t (k, v) SELECT g, 'x' FROM generate_series(1, 200) g");
    const auto bloqueios = [&] {
        return c.scalar("SELECT COUNT(*) FROM pg_locks WHERE pid = pg_backend_pid() AND locktype = 'relation'")
            .toInt();
    };
    const auto temporarias = [&] {
        return c.scalar("SELECT COUNT(*) FROM pg_class WHERE relnamespace = pg_my_temp_schema() "
                        "AND relkind = 'r'")
            .toInt();
    };
    db::Transaction tx(c);
    auto w = retida(db::CopiaRetida::Modo::Atualiza);
    const auto envia = [&](int k, const QString& texto) {
        poe(*w, k, texto);
        c.sendHeldWrites();
        db::LinhasCopia apaga;
        apaga.inteiro(1000 + k);
        apaga.fimLinha();
        EXPECT_EQ(db::ApagaPorCopia(c, "t", {"k"}, apaga), 0);
    };
    envia(1, "primeira");
    envia(2, "segunda");
    EXPECT_EQ(temporarias(), 2);  // the update's and the delete's
    const int depoisDeDuas = bloqueios();
    for (int k = 3; k <= 200; ++k)
        envia(k, QStringLiteral("envio %1").arg(k));
    EXPECT_EQ(temporarias(), 2);
    EXPECT_EQ(bloqueios(), depoisDeDuas);
    tx.commit();
    EXPECT_EQ(temporarias(), 0);
    EXPECT_EQ(v(1), "primeira");
    EXPECT_EQ(v(200), "envio 200");
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t WHERE v = 'x'").toInt(), 0);

    {
        db::Transaction tx2(c);
        {
            db::Transaction sp(c);
            auto w2 = retida(db::CopiaRetida::Modo::Atualiza);
            poe(*w2, 1, "desfeita");
            c.sendHeldWrites();
            EXPECT_EQ(temporarias(), 1);
        }  // the savepoint rolls back
        EXPECT_EQ(temporarias(), 0);
        auto w3 = retida(db::CopiaRetida::Modo::Atualiza);
        poe(*w3, 2, "depois");
        tx2.commit();
    }
    EXPECT_EQ(v(1), "primeira");
    EXPECT_EQ(v(2), "depois");
}

// The rows of one key reach the table in the order given, whichever writer holds them.
TEST_F(DbCopiaPostgres, RowsOfAKeyKeepTheirOrderAcrossWriters) {
    c.exec("INSERT INTO t (k, v) VALUES (1, 'a'), (2, 'b')");
    db::Transaction tx(c);
    auto primeira = retida(db::CopiaRetida::Modo::Atualiza);
    auto segunda = retida(db::CopiaRetida::Modo::Atualiza);
    poe(*segunda, 1, "da segunda");
    poe(*primeira, 1, "da primeira, depois");
    poe(*primeira, 2, "x");
    poe(*primeira, 2, "y");
    auto insere = retida(db::CopiaRetida::Modo::Insere);
    poe(*insere, 3, "nova");
    poe(*primeira, 3, "nova, mudada");
    tx.commit();
    EXPECT_EQ(v(1), "da primeira, depois");
    EXPECT_EQ(v(2), "y");
    EXPECT_EQ(v(3), "nova, mudada");
}

// A selection read in batches reaches every row across the batches, with numbers and NULLs
// read as stepping reads them, and leaves the session free between them for the writes by
// COPY; outside a transaction its rows come whole.
TEST_F(DbCopiaPostgres, ASelectionInBatchesLeavesTheSessionFreeForCopy) {
    c.exec("INSERT INTO t (k, v, n) SELECT g, 'v' || g, g / 100.0 FROM generate_series(1, 9000) g");
    c.exec("INSERT INTO t (k, v, n) VALUES (9001, NULL, -0.05), (9002, 'c', NULL)");
    c.exec("CREATE TABLE u (k INT)");
    const char* sql = "SELECT k, v, n FROM t WHERE k >= ? ORDER BY k";
    {
        db::Transaction tx(c);
        db::BulkStatement st(c, sql, db::BulkStatement::Fetch::Batches);
        st.bindInt(0, 1);
        auto w = db::CopiaRetida::cria(c, "u", {"k"}, {}, db::CopiaRetida::Modo::Insere);
        int n = 0;
        qint64 soma = 0;
        while (st.next()) {
            ++n;
            ASSERT_EQ(st.integer(0), n);
            soma += st.cents(2);
            if (n % 1000 == 0) {
                db::LinhasCopia l;
                l.inteiro(n);
                l.fimLinha();
                w->acrescenta(l);
                c.sendHeldWrites();
            }
            if (n == 9001) {
                EXPECT_EQ(st.text(1), "");
                EXPECT_EQ(st.cents(2), -5);
            }
            if (n == 9002) {
                EXPECT_EQ(st.utf8(1), QByteArrayView("c"));
                EXPECT_EQ(st.cents(2), 0);
            }
        }
        EXPECT_EQ(n, 9002);
        EXPECT_EQ(soma, 9000LL * 9001 / 2 - 5);
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM u").toInt(), 9);
        // Bound again, it runs again.
        st.bindInt(0, 9002);
        ASSERT_TRUE(st.next());
        EXPECT_EQ(st.integer(0), 9002);
        EXPECT_FALSE(st.next());
        tx.commit();
    }
    db::BulkStatement fora(c, sql, db::BulkStatement::Fetch::Batches);
    fora.bindInt(0, 8999);
    int n = 0;
    while (fora.next()) ++n;
    EXPECT_EQ(n, 4);
}

// The server's own ways between the batches of a selection (a statement through libpq, rows
// held and sent by COPY, an update by COPY): every row still comes, in order. A statement that
// goes around the data layer and reads away the batch on its way fails the selection with a
// message rather than ending its rows early.
TEST_F(DbCopiaPostgres, RowsInBatchesSurviveTheServersOwnStatementsOrFailAloud) {
    c.exec("INSERT INTO t (k, v) SELECT g, repeat('x', 40) FROM generate_series(1, 6000) g");
    c.exec("CREATE TABLE u (k INT)");
    const char* sql = "SELECT k, v FROM t ORDER BY k";
    {
        db::Transaction tx(c);
        db::BulkStatement st(c, sql, db::BulkStatement::Fetch::Batches);
        auto w = db::CopiaRetida::cria(c, "u", {"k"}, {}, db::CopiaRetida::Modo::Insere);
        int n = 0;
        while (st.next()) {
            ASSERT_EQ(st.integer(0), ++n);
            if (n % 211 != 0)
                continue;
            switch (n / 211 % 4) {
            case 0:
                EXPECT_EQ(db::runOneStatement(c, "SELECT COUNT(*) FROM t").rows.size(), 1);
                break;
            case 1: {
                db::LinhasCopia l;
                l.inteiro(n);
                l.fimLinha();
                w->acrescenta(l);
                c.sendHeldWrites();
            } break;
            case 2: {
                db::LinhasCopia l;
                l.inteiro(n);
                l.texto(u"y");
                l.fimLinha();
                EXPECT_EQ(db::AtualizaPorCopia(c, "t", {"k"}, {"v"}, l), 1);
            } break;
            default: {
                db::LinhasCopia l;
                l.inteiro(-n);
                l.fimLinha();
                db::Copia(c, "u", {"k"}, l);
            }
            }
        }
        EXPECT_EQ(n, 6000);
        EXPECT_GT(c.scalar("SELECT COUNT(*) FROM u").toInt(), 0);
        tx.commit();
    }
    db::Transaction tx(c);
    db::BulkStatement st(c, sql, db::BulkStatement::Fetch::Batches);
    int n = 0;
    EXPECT_THROW(
        {
            while (st.next()) {
                ++n;
                if (n == 1000) {
                    QSqlQuery q(c.database());
                    q.exec("SELECT 1");
                }
            }
        },
        db::DbError);
    EXPECT_LT(n, 6000);
}
