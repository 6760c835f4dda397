#include "support/PicoMemoria.h"
#include "support/TestDb.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/DbInternal.h"
#include "platform/db/Recordset.h"
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <optional>

namespace {

// The statement as the Qt driver runs it on the same connection: prepared, its values bound,
// read forward.
QSqlQuery driverQuery(db::Connection& c, const QString& sql, const QVariantList& params) {
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    if (q.prepare(sql))
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params[i]);
    if (!q.exec())
        throw db::detail::errorFrom(q.lastError());
    return q;
}

// Two values are the same to a caller: the same type, both NULL or neither, the same value
// (a date-time at the same instant and in the same time spec).
void expectSame(const QVariant& got, const QVariant& want) {
    EXPECT_EQ(got.metaType(), want.metaType()) << got.typeName() << " for " << want.typeName();
    EXPECT_EQ(got.isNull(), want.isNull());
    if (want.typeId() == QMetaType::QDateTime) {
        EXPECT_EQ(got.toDateTime(), want.toDateTime());
        EXPECT_EQ(got.toDateTime().timeSpec(), want.toDateTime().timeSpec());
    } else {
        EXPECT_EQ(got, want) << got.toString().toStdString() << " for " << want.toString().toStdString();
    }
}

// The round trips on a PostgreSQL connection while the value lives: libpq's trace, counting
// the messages after which the client waits for the server (a simple query, the end of an
// extended one).
class RoundTrips {
public:
    explicit RoundTrips(db::Connection& c) : m_pg(db::detail::postgresHandle(c)), m_f(std::tmpfile()) {
        PQtrace(m_pg, m_f);
        PQsetTraceFlags(m_pg, PQTRACE_SUPPRESS_TIMESTAMPS);
    }
    ~RoundTrips() {
        PQuntrace(m_pg);
        std::fclose(m_f);
    }
    int count() {
        std::fflush(m_f);
        std::rewind(m_f);
        int n = 0;
        char line[512];
        while (std::fgets(line, sizeof line, m_f)) {
            if (std::strncmp(line, "F\t", 2) != 0)
                continue;
            const char* m = std::strchr(line + 2, '\t');
            if (m && (std::strncmp(m, "\tQuery\t", 7) == 0 || std::strncmp(m, "\tSync", 5) == 0))
                ++n;
            while (!std::strchr(line, '\n') && std::fgets(line, sizeof line, m_f)) {
            }
        }
        std::fseek(m_f, 0, SEEK_END);
        return n;
    }

private:
    PGconn* m_pg;
    std::FILE* m_f;
};

class DbStatementValues : public ::testing::Test {
protected:
    db::Connection c;
    testdb::FreshDb fresh{c};
};

// Each kind of value a caller binds goes to the server and comes back as the Qt driver has
// it: bound into a column of its type and read from it (scalar, Recordset), and bound where
// the server infers its type from a cast.
TEST_F(DbStatementValues, EachKindOfValueBindsAndReadsBackAsTheDriverGivesIt) {
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const struct {
        const char* tipo;
        QVariant valor;
    } casos[] = {
        {"int", 42},
        {"int", -7},
        {"int", QStringLiteral("17")},  // a text where the column takes a number
        {"bigint", qlonglong(9000000000LL)},
        {"bigint", qlonglong(-9000000000LL)},
        {"smallint", 3},
        {"double precision", 0.1},
        {"double precision", -1.5e-7},
        {"numeric(18,2)", 2.5},
        {"numeric(18,2)", QStringLiteral("-1234.56")},
        {"numeric(18,4)", qlonglong(12)},
        {"varchar(60)", QStringLiteral("O'Brien \"aspas\" \\barra\\ ação Ñ €")},
        {"varchar(60)", QStringLiteral("")},
        {"varchar(60)", 5},  // a number where the column takes a text
        {"char(3)", QStringLiteral("A")},
        {"text", QString()},  // a null text is NULL
        {"int", QVariant()},
        {"numeric(18,2)", QVariant(QMetaType(QMetaType::Double), nullptr)},
        {"varchar(10)", QVariant(QMetaType(QMetaType::QString), nullptr)},
        {"boolean", true},
        {"boolean", false},
        {"date", QDate(2024, 2, 29)},
        {"date", QDate()},
        {"time", QTime(13, 45, 30, 250)},
        {"timestamp", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 125), Qt::UTC)},
        {"timestamp with time zone", QDateTime(QDate(2023, 12, 31), QTime(1, 2, 3), Qt::UTC)},
        {"bytea", QByteArray("\0\x01'\\ab\xff", 7)},
    };
    int k = 0;
    for (const auto& caso : casos) {
        const QString tipo = QString::fromLatin1(caso.tipo);
        SCOPED_TRACE(tipo.toStdString() + " " + caso.valor.toString().toStdString());
        if (!pg && (tipo.startsWith(u"time") || tipo == u"bytea" || tipo == u"boolean"))
            continue;  // types of the server only
        const QString tabela = QStringLiteral("svCaso%1").arg(++k);
        c.exec(QStringLiteral("CREATE TABLE %1 (Codigo int, Valor %2)").arg(tabela, tipo));
        // The row the driver writes, and the row this connection writes.
        const QString insere = QStringLiteral("INSERT INTO %1 (Codigo, Valor) VALUES (?, ?)").arg(tabela);
        driverQuery(c, insere, {1, caso.valor});
        EXPECT_EQ(c.exec(insere, {2, caso.valor}), 1);
        QSqlQuery lidas = driverQuery(c, QStringLiteral("SELECT Valor FROM %1 ORDER BY Codigo").arg(tabela), {});
        ASSERT_TRUE(lidas.next());
        const QVariant escrita = lidas.value(0);
        ASSERT_TRUE(lidas.next());
        expectSame(lidas.value(0), escrita);
        lidas.finish();

        const QString le = QStringLiteral("SELECT Valor FROM %1 WHERE Codigo = ?").arg(tabela);
        QSqlQuery referencia = driverQuery(c, le, {1});
        ASSERT_TRUE(referencia.next());
        const QVariant lida = referencia.value(0);
        const QSqlField campo = referencia.record().field(0);
        referencia.finish();
        expectSame(c.scalar(le, {1}), lida);
        db::Recordset rs(c);
        rs.open(le, {2});
        ASSERT_EQ(rs.recordCount(), 1);
        expectSame(rs.value("valor"), lida);
        rs.close();
        if (pg) {
            // The record a caller reads from: the field's name and type.
            QSqlQuery q = db::detail::runQuery(c, le, {1});
            EXPECT_EQ(q.record().fieldName(0), campo.name());
            EXPECT_EQ(q.record().field(0).metaType(), campo.metaType());
            ASSERT_TRUE(q.next());
            expectSame(q.value(QStringLiteral("valor")), lida);
            EXPECT_FALSE(q.next());
        }
        // Where the server infers the value's type from the statement alone.
        const QString molde = QStringLiteral("SELECT CAST(? AS %1)").arg(tipo);
        QSqlQuery direta = driverQuery(c, molde, {caso.valor});
        ASSERT_TRUE(direta.next());
        const QVariant inferida = direta.value(0);
        direta.finish();
        expectSame(c.scalar(molde, {caso.valor}), inferida);
    }
}

// The numbers the driver gives as they are held: whole numbers by their width, a numeric as
// its exact text, floats as doubles, their NULLs typed.
TEST_F(DbStatementValues, NumbersComeBackAsTheDriverHoldsThem) {
    if (c.engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "the server's types";
    const QString sql = QStringLiteral(
        "SELECT CAST(? AS int), CAST(? AS bigint), CAST(? AS bigint), CAST(? AS numeric(18,2)), "
        "CAST(? AS real), CAST(? AS double precision), CAST(? AS double precision), CAST(? AS numeric), "
        "CAST(? AS oid), CAST(? AS char(4)), CAST(NULL AS bigint), CAST(NULL AS date), 'x' || ?");
    const QVariantList valores{1, qlonglong(5), qlonglong(-5), QStringLiteral("1.10"), 0.5, 1e300,
                               QStringLiteral("NaN"), QStringLiteral("12345678901234567890.123"), 7,
                               QStringLiteral("ab"), QStringLiteral("ç")};
    QSqlQuery referencia = driverQuery(c, sql, valores);
    ASSERT_TRUE(referencia.next());
    QSqlQuery q = db::detail::runQuery(c, sql, valores);
    ASSERT_TRUE(q.next());
    for (int i = 0; i < referencia.record().count(); ++i) {
        SCOPED_TRACE(i);
        const QVariant want = referencia.value(i);
        if (want.typeId() == QMetaType::Double && std::isnan(want.toDouble())) {
            EXPECT_EQ(q.value(i).typeId(), QMetaType::Double);
            EXPECT_TRUE(std::isnan(q.value(i).toDouble()));
            continue;
        }
        expectSame(q.value(i), want);
    }
}

// On the server a statement with values is one round trip, whoever runs it, and leaves the
// session free for the next statement: the driver's own (a transaction), a batch of a
// selection, another with values.
TEST_F(DbStatementValues, AStatementWithValuesIsOneRoundTrip) {
    if (c.engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "the server's round trips";
    c.exec("CREATE TABLE svViagens (Codigo int PRIMARY KEY, Nome varchar(20))");
    for (int i = 1; i <= 300; ++i)
        c.exec("INSERT INTO svViagens VALUES (?, ?)", {i, QStringLiteral("N%1").arg(i)});
    const struct {
        const char* nome;
        std::function<void()> roda;
    } casos[] = {
        {"exec", [&] { EXPECT_EQ(c.exec("UPDATE svViagens SET Nome = ? WHERE Codigo = ?", {"x", 1}), 1); }},
        {"scalar", [&] { EXPECT_EQ(c.scalar("SELECT Nome FROM svViagens WHERE Codigo = ?", {2}), "N2"); }},
        {"scalar of many rows", [&] { EXPECT_EQ(c.scalar("SELECT Codigo FROM svViagens WHERE Codigo > ? ORDER BY Codigo", {0}), 1); }},
        {"tableExists", [&] { EXPECT_TRUE(c.tableExists("svViagens")); }},
        {"columnExists", [&] { EXPECT_TRUE(c.columnExists("svViagens", "nome")); }},
        {"BulkStatement", [&] {
             db::BulkStatement st(c, "SELECT Nome FROM svViagens WHERE Codigo = ?");
             st.bindInt(0, 5);
             ASSERT_TRUE(st.next());
             EXPECT_EQ(st.text(0), "N5");
             EXPECT_FALSE(st.next());
         }},
        {"Recordset", [&] {
             db::Recordset rs(c);
             rs.open("SELECT * FROM svViagens WHERE Codigo > ? ORDER BY Codigo", {10});
             EXPECT_EQ(rs.recordCount(), 290);
             EXPECT_EQ(rs.text("Nome"), "N11");
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        RoundTrips viagens(c);
        caso.roda();
        EXPECT_EQ(viagens.count(), 1);
        // The session is free: the driver's own statements and transactions run as before.
        db::Transaction tx(c, db::Transaction::Lock::Reading);
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM svViagens").toInt(), 300);
        tx.commit();
    }
    // A selection half read is read away before the next statement; so are the rows of one
    // the driver read in part.
    {
        QSqlQuery metade = db::detail::runQuery(c, "SELECT Codigo FROM svViagens WHERE Codigo > ? ORDER BY Codigo", {0});
        ASSERT_TRUE(metade.next());
        EXPECT_EQ(metade.value(0).toInt(), 1);
        EXPECT_EQ(c.scalar("SELECT Nome FROM svViagens WHERE Codigo = ?", {3}), "N3");
        // Its rows were read in for it, in their order.
        int n = 1;
        while (metade.next())
            EXPECT_EQ(metade.value(0).toInt(), ++n);
        EXPECT_EQ(n, 300);
    }
    {
        QSqlQuery driver = driverQuery(c, "SELECT Codigo FROM svViagens", {});
        ASSERT_TRUE(driver.next());
        EXPECT_EQ(c.scalar("SELECT Nome FROM svViagens WHERE Codigo = ?", {4}), "N4");
    }
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM svViagens WHERE Codigo > ?", {0}).toInt(), 300);
}

// A statement the server refuses gives the DbError the driver's gives: the same number,
// SQLSTATE and message, and on the server the transaction it ran in fails with it.
TEST_F(DbStatementValues, ARefusalIsTheDriversError) {
    c.exec("CREATE TABLE svRecusa (Codigo int PRIMARY KEY, Nome varchar(5) NOT NULL)");
    c.exec("INSERT INTO svRecusa VALUES (1, 'a')");
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    db::Connection outra;
    if (pg)
        fresh.openAnother(outra);
    const int espera = db::Connection::rowLockWait();
    db::Connection::setRowLockWait(1);
    const struct {
        const char* nome;
        const char* sql;
        QVariantList valores;
        bool servidor, trava;
    } casos[] = {
        {"unique", "INSERT INTO svRecusa VALUES (?, ?)", {1, "b"}, false, false},
        {"not null", "INSERT INTO svRecusa VALUES (?, ?)", {2, QVariant()}, false, false},
        {"too long", "UPDATE svRecusa SET Nome = ? WHERE Codigo = ?", {"abcdefgh", 1}, true, false},
        {"lock timeout", "UPDATE svRecusa SET Nome = ? WHERE Codigo = ?", {"c", 1}, true, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.servidor && !pg)
            continue;
        std::optional<db::Transaction> segura;
        if (caso.trava) {
            segura.emplace(outra);
            outra.scalar("SELECT 1 FROM svRecusa WHERE Codigo = 1 FOR UPDATE");
        }
        std::optional<db::DbError> esperado, obtido;
        for (bool driver : {true, false}) {
            db::Transaction tx(c);
            try {
                if (driver)
                    driverQuery(c, caso.sql, caso.valores);
                else
                    c.exec(caso.sql, caso.valores);
                ADD_FAILURE() << "accepted";
            } catch (const db::DbError& e) {
                (driver ? esperado : obtido).emplace(e);
            }
            if (pg)
                EXPECT_THROW(c.scalar("SELECT COUNT(*) FROM svRecusa WHERE Codigo > ?", {0}), db::DbError)
                    << "the transaction went on";
        }
        ASSERT_TRUE(esperado && obtido);
        EXPECT_EQ(obtido->number, esperado->number);
        EXPECT_EQ(obtido->sqlState, esperado->sqlState);
        EXPECT_EQ(obtido->description, esperado->description);
        EXPECT_EQ(obtido->lockNotAvailable(), caso.trava);
        if (caso.trava)
            EXPECT_EQ(obtido->lockedTable(), "svrecusa");
    }
    db::Connection::setRowLockWait(espera);
    EXPECT_EQ(c.scalar("SELECT Nome FROM svRecusa WHERE Codigo = ?", {1}), "a");
}

// A selection the server refuses part way (its first rows sent, then a row it cannot compute)
// fails; its first rows do not pass for all of them.
TEST_F(DbStatementValues, ASelectionRefusedPartWayFails) {
    if (c.engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite divides by zero into NULL";
    c.exec("CREATE TABLE svParte (Codigo int)");
    for (int i = 5; i >= 0; --i)
        c.exec("INSERT INTO svParte VALUES (?)", {i});
    db::Recordset rs(c);
    for (const QVariantList& valores : {QVariantList{0}, QVariantList{}}) {
        const QString sql = valores.isEmpty() ? QStringLiteral("SELECT 10 / Codigo AS q FROM svParte")
                                              : QStringLiteral("SELECT 10 / (Codigo - ?) AS q FROM svParte");
        try {
            rs.open(sql, valores);
            ADD_FAILURE() << "read " << rs.recordCount() << " rows";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number, 22012) << e.description.toStdString();
        }
    }
    rs.open("SELECT 10 / (Codigo + ?) AS q FROM svParte", {1});
    EXPECT_EQ(rs.recordCount(), 6);
    // Read a row at a time, the refusal fails the reading too, wherever it falls: after the
    // rows before it, at the first row, at the last (the rows come as they were written, the
    // zero's row at position 5 - zero).
    db::BulkStatement passo(c, "SELECT 10 / (Codigo - ?) AS q FROM svParte");
    for (int zero = 0; zero <= 5; ++zero) {
        SCOPED_TRACE(zero);
        passo.bindInt(0, zero);
        int lidas = 0;
        try {
            while (passo.next())
                ++lidas;
            ADD_FAILURE() << "read " << lidas << " rows and ended";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number, 22012) << e.description.toStdString();
        }
        EXPECT_EQ(lidas, 5 - zero);
        try {
            rs.open("SELECT 10 / (Codigo - ?) AS q FROM svParte", {zero});
            ADD_FAILURE() << "read " << rs.recordCount() << " rows";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number, 22012) << e.description.toStdString();
        }
    }
    // Refused once, the same reader runs again with other values.
    passo.bindInt(0, -1);
    int todas = 0;
    while (passo.next())
        ++todas;
    EXPECT_EQ(todas, 6);
    // Read in for its reader while another statement runs, the refusal keeps its own words.
    QSqlQuery q = db::detail::runQuery(c, "SELECT 10 / (Codigo - ?) AS q FROM svParte", {0});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(c.scalar("SELECT CAST(? AS int)", {7}).toInt(), 7);
    int n = 1;
    while (q.next())
        ++n;
    EXPECT_EQ(n, 5);
    EXPECT_EQ(q.lastError().nativeErrorCode(), "22012");
    EXPECT_TRUE(q.lastError().databaseText().contains("division by zero")) << q.lastError().databaseText().toStdString();
}

// A stepwise selection left after its first rows, destroyed or run again with other values,
// lets the rest go as it comes: none of it is held (each row held costs about a kilobyte, so
// 200,000 of them would be some 200 MB), and the session is free after.
TEST_F(DbStatementValues, ASelectionLeftPartWayIsLetGoNotHeld) {
    if (c.engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite stops where its reader stops";
    const QString sql = QStringLiteral("SELECT g FROM generate_series(1, ?) g");
    const struct {
        const char* nome;
        bool novamente;
    } casos[] = {{"destroyed", false}, {"run again", true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        memoria::ZeraPico();
        const double antes = memoria::PicoMB();
        {
            db::BulkStatement st(c, sql);
            st.bindInt(0, 200000);
            ASSERT_TRUE(st.next());
            EXPECT_EQ(st.integer(0), 1);
            if (caso.novamente) {
                st.bindInt(0, 3);
                int n = 0;
                while (st.next())
                    EXPECT_EQ(st.integer(0), ++n);
                EXPECT_EQ(n, 3);
            }
        }
        EXPECT_LT(memoria::PicoMB() - antes, 40.0);
        EXPECT_EQ(c.scalar("SELECT CAST(? AS int)", {9}).toInt(), 9);
    }
}

} // namespace
