/*
 * Exercises a recordset as an editable cursor over a SELECT: moving, searching, inserting,
 * changing and deleting rows, each checked against what the table then holds. Edits wait in the
 * current row until update() or a cursor move writes them, and cancelUpdate() drops them. A write
 * looks its row up by the key and by the values read earlier, so tests with a second connection
 * change the row in between and expect a ConcurrencyError. Other tests put writes inside a
 * Transaction to show what a failure or a missing commit undoes.
 */
#include "support/TestDb.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

// The connection is declared before the database guard because the guard is built from it; members
// are destroyed in reverse, so the guard goes while the connection still exists.
class DbRecordset : public ::testing::Test {
protected:
    db::Connection c;
    testdb::FreshDb fresh{c};

    void SetUp() override {
        // No primary key is declared here; the logical key registered below names the columns that
        // identify a row. NOT NULL on Empresa is what the tests of refused writes rely on.
        c.exec("CREATE TABLE rsPessoa (Empresa int NOT NULL, Codigo int NOT NULL, "
               "Nome varchar(60), Valor numeric(18,2), Situacao char(1) DEFAULT 'A')");
        db::Schema::setLogicalKey("rsPessoa", {"Empresa", "Codigo"});
    }
    // Inserts through the connection, so a recordset already open does not see the row until
    // requery(). Without valor the column is stored as NULL.
    void add(int codigo, const QVariant& nome, const QVariant& valor = QVariant()) {
        c.exec("INSERT INTO rsPessoa (Empresa, Codigo, Nome, Valor) VALUES (1, ?, ?, ?)",
               {codigo, nome, valor});
    }
    // Reads the table itself, past any recordset, to tell what was written from what is still
    // pending. The result is an invalid variant when the row is absent and a null one when the
    // column is NULL. The column name is joined into the SQL text, so pass plain names.
    QVariant stored(const QString& column, int codigo) {
        return c.scalar("SELECT " + column + " FROM rsPessoa WHERE Empresa = 1 AND Codigo = ?",
                        {codigo});
    }
    int count() { return c.scalar("SELECT count(*) FROM rsPessoa").toInt(); }
};

TEST_F(DbRecordset, NavigationOnEmptyOneAndManyRows) {
    // With no rows the cursor is at both ends at once, which is why eof and bof are both compared
    // with n == 0.
    for (int n : {0, 1, 3}) {
        SCOPED_TRACE(n);
        c.exec("DELETE FROM rsPessoa");
        for (int i = 1; i <= n; ++i)
            add(i, QString("P%1").arg(i));
        db::Recordset rs(c);
        rs.open("SELECT * FROM rsPessoa ORDER BY Codigo");
        EXPECT_EQ(rs.recordCount(), n);
        EXPECT_EQ(rs.eof(), n == 0);
        EXPECT_EQ(rs.bof(), n == 0);
        int seen = 0;
        for (; !rs.eof(); rs.moveNext())
            EXPECT_EQ(rs.integer("Codigo"), ++seen);
        EXPECT_EQ(seen, n);
        // Positions count from 0, so the place after the last of n rows is n.
        EXPECT_EQ(rs.position(), n);
        rs.moveNext();  // stays after the last row
        EXPECT_TRUE(rs.eof());
        EXPECT_THROW(rs.value("Codigo"), db::DbError);
        EXPECT_THROW(rs.setValue("Nome", "x"), db::DbError);

        rs.moveLast();
        EXPECT_EQ(rs.eof(), n == 0);
        if (n > 0)
            EXPECT_EQ(rs.integer("Codigo"), n);
        // Three rows take three steps, 2 to 1 to 0 to -1. An empty set still needs one call to
        // reach -1, hence the max.
        for (int i = 0; i < std::max(n, 1); ++i)  // from the last row to before the first
            rs.movePrevious();
        EXPECT_TRUE(rs.bof());
        EXPECT_EQ(rs.position(), -1);
        // From before the first row one step lands on row 0, or on the end when there are no rows.
        rs.moveNext();
        EXPECT_EQ(rs.eof(), n == 0);
        if (n > 0)
            EXPECT_EQ(rs.integer("Codigo"), 1);
        rs.moveFirst();
        EXPECT_EQ(rs.bof(), n == 0);
    }
}

TEST_F(DbRecordset, FindsForwardFromTheCurrentRow) {
    add(1, "Ana   ", 1.30);
    add(2, "Bia", 2);
    add(3, "Ana", 0.29);
    db::Recordset rs(c);
    rs.open("SELECT * FROM rsPessoa ORDER BY Codigo");
    EXPECT_TRUE(rs.find("NOME", "Ana"));  // the current row counts; trailing blanks do not
    EXPECT_EQ(rs.integer("Codigo"), 1);
    // The search includes the current row, so without this step it would find code 1 again.
    rs.moveNext();
    EXPECT_TRUE(rs.find("nome", "Ana"));
    EXPECT_EQ(rs.integer("Codigo"), 3);
    rs.moveNext();
    EXPECT_FALSE(rs.find("Nome", "Ana"));
    // A failed search leaves the cursor at the end, so moveFirst() must come before the next one.
    EXPECT_TRUE(rs.eof());

    rs.moveFirst();
    EXPECT_TRUE(rs.find("Valor", 0.29));
    EXPECT_EQ(rs.integer("Codigo"), 3);
    rs.moveFirst();
    EXPECT_TRUE(rs.find("Valor", 2));
    EXPECT_EQ(rs.integer("Codigo"), 2);
    rs.moveFirst();
    // The predicate form gets the recordset at each candidate row; 1.30 reads as 130 cents.
    EXPECT_TRUE(rs.find([](const db::Recordset& r) { return r.cents("valor") == 130; }));
    EXPECT_EQ(rs.integer("Codigo"), 1);
}

TEST_F(DbRecordset, AddChangeAndDeleteRoundTrip) {
    add(1, "Primeiro");
    db::Recordset rs(c);
    rs.open("SELECT * FROM rsPessoa WHERE Empresa = ? ORDER BY Codigo", {1});
    EXPECT_EQ(rs.table(), "rsPessoa");
    EXPECT_EQ(rs.connection(), &c);

    rs.addNew();
    // The pending row counts as the current one before it is stored, so the cursor is no longer at
    // the end.
    EXPECT_FALSE(rs.eof());
    rs.setValue("EMPRESA", 1);
    rs.setValue("codigo", 2);
    rs.setValue("Nome", "Segundo");
    EXPECT_TRUE(rs.isNull("Valor"));
    rs.update();
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.integer("Codigo"), 2);
    EXPECT_EQ(stored("Nome", 2).toString(), "Segundo");
    EXPECT_EQ(rs.text("Situacao"), "A");  // the table's default, read back
    // A NULL amount reads as empty text and as zero; isNull() is what tells it from a stored 0.
    EXPECT_EQ(rs.text("Valor"), "");
    EXPECT_EQ(rs.integer("Valor"), 0);
    EXPECT_EQ(rs.cents("Valor"), 0);

    // A change is written when the cursor moves; a cancelled one is not.
    rs.moveFirst();
    rs.setValue("Nome", "Alterado");
    EXPECT_EQ(rs.text("Nome"), "Alterado");
    rs.moveNext();
    EXPECT_EQ(stored("Nome", 1).toString(), "Alterado");
    rs.setValue("Nome", "Cancelado");
    rs.cancelUpdate();
    EXPECT_EQ(rs.text("Nome"), "Segundo");
    // Cancelling an insert takes the cursor back to the row it was on, here code 2.
    rs.addNew();
    rs.cancelUpdate();
    EXPECT_EQ(rs.integer("Codigo"), 2);
    EXPECT_EQ(count(), 2);

    // A refused write stays pending, to be corrected.
    rs.setValue("Empresa", QVariant());
    EXPECT_THROW(rs.update(), db::DbError);
    EXPECT_TRUE(rs.editing());
    rs.setValue("Empresa", 1);
    rs.update();

    // A change after an insert finds the row as it was stored.
    rs.setValue("Situacao", "D");
    rs.update();
    EXPECT_EQ(stored("Situacao", 2).toString().trimmed(), "D");

    rs.moveFirst();
    rs.deleteCurrent();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.integer("Codigo"), 2);  // the cursor keeps its index
    // Deleting the last remaining row leaves index 0 past the end, so the cursor reports eof.
    rs.deleteCurrent();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(count(), 0);

    add(7, "Sete");
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("Nome"), "Sete");
}

TEST_F(DbRecordset, NumbersComeBackToExactHundredths) {
    const char* values[] = {"0.29", "1.30", "123456.78", "-0.07", "0.00", "0.10", "99999999.99"};
    db::Recordset rs(c);
    rs.open("SELECT * FROM rsPessoa");
    int codigo = 0;
    for (const char* text : values) {
        // Rounding matters: 0.29 * 100 is slightly below 29 in binary, and truncating it would
        // give 28.
        const qint64 want = qint64(std::llround(QString(text).toDouble() * 100));
        // Each amount is written once as a double and once as text, and both must come back as the
        // same cents.
        for (const QVariant& v : {QVariant(QString(text).toDouble()), QVariant(QString(text))}) {
            rs.addNew();
            rs.setValue("Empresa", 1);
            rs.setValue("Codigo", ++codigo);
            rs.setValue("Valor", v);
            rs.update();
            EXPECT_EQ(rs.cents("Valor"), want) << text;
        }
    }
    rs.requery();
    for (; !rs.eof(); rs.moveNext()) {
        // Each amount took two consecutive codes, so codes 5 and 6 both give index 2, "123456.78".
        // Going by the code avoids relying on row order, as the SELECT has no ORDER BY.
        const char* text = values[(rs.integer("Codigo") - 1) / 2];
        EXPECT_EQ(rs.cents("Valor"), qint64(std::llround(QString(text).toDouble() * 100))) << text;
        EXPECT_EQ(rs.number("Valor"), QString(text).toDouble()) << text;
    }
    // A sum taken from cents is exact where the binary fractions are not.
    qint64 sum = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (rs.cents("Valor") == 29 || rs.cents("Valor") == 10)
            sum += rs.cents("Valor");
    // Two rows of 29 and two of 10 make 78.
    EXPECT_EQ(sum, 78);
}

TEST_F(DbRecordset, SecondWriterOfTheSameRowFailsAndTheFirstValueStays) {
    add(1, "Original", 5);
    db::Connection other;
    fresh.openAnother(other);
    db::Recordset first(c), second(other);
    // Both selections must be read before either writes, so that the second holds an outdated
    // Nome.
    first.open("SELECT * FROM rsPessoa");
    second.open("SELECT * FROM rsPessoa");

    first.setValue("Nome", "Do primeiro");
    first.update();
    second.setValue("Nome", "Do segundo");
    try {
        second.update();
        ADD_FAILURE() << "the second write went through";
    } catch (const db::ConcurrencyError& e) {
        EXPECT_EQ(e.description, "O registro foi alterado ou excluído por outro usuário desde "
                                 "que foi lido. Nada foi gravado.");
    }
    EXPECT_EQ(stored("Nome", 1).toString(), "Do primeiro");
    // A conflict drops the pending change, whereas a write the database refuses keeps it for
    // correction. The row shows its old reading until requery().
    EXPECT_FALSE(second.editing());
    EXPECT_EQ(second.text("Nome"), "Original");  // as read
    second.requery();
    EXPECT_EQ(second.text("Nome"), "Do primeiro");

    // A change to another column of the row is no conflict and loses nothing.
    first.setValue("Valor", 7);
    first.update();
    // The second selection still holds Valor as 5 while the table has 7. Only Nome is being
    // written, so the outdated Valor neither blocks the update nor overwrites the 7.
    second.setValue("Nome", "Do segundo");
    second.update();
    EXPECT_EQ(stored("Nome", 1).toString(), "Do segundo");
    EXPECT_EQ(first.cents("Valor"), 700);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM rsPessoa WHERE Valor = 7").toInt(), 1);
}

TEST_F(DbRecordset, DeleteOfARowRemovedOrChangedElsewhereFails) {
    add(1, "Um");
    add(2, "Dois");
    db::Connection other;
    fresh.openAnother(other);
    db::Recordset mine(c), theirs(other);
    mine.open("SELECT * FROM rsPessoa ORDER BY Codigo");
    theirs.open("SELECT * FROM rsPessoa ORDER BY Codigo");

    theirs.deleteCurrent();
    EXPECT_THROW(mine.deleteCurrent(), db::ConcurrencyError);
    // The failed delete keeps the row in the selection, so the cursor still stands on code 1 for
    // the update that follows.
    EXPECT_EQ(mine.recordCount(), 2);
    mine.setValue("Nome", "Outro");
    EXPECT_THROW(mine.update(), db::ConcurrencyError);

    // After its own delete this cursor kept index 0, which now holds code 2; that is the row being
    // renamed.
    theirs.setValue("Nome", "Mudou");
    theirs.update();
    mine.moveNext();
    // The row still exists under its key, but its Nome is no longer the one read, and that is
    // enough to refuse the delete.
    EXPECT_THROW(mine.deleteCurrent(), db::ConcurrencyError);
    EXPECT_EQ(stored("Nome", 2).toString(), "Mudou");
}

TEST_F(DbRecordset, ChangedKeyIsFoundByItsOriginalValue) {
    add(1, "Um");
    add(2, "Dois");
    db::Recordset rs(c);
    // The key columns are selected in another order than they were registered, so they have to be
    // matched by name.
    rs.open("SELECT Codigo, Empresa, Nome FROM rsPessoa ORDER BY Codigo");
    rs.setValue("Codigo", 5);
    rs.setValue("Nome", "Cinco");
    rs.update();
    // An invalid variant means no row has code 1 any more: the key was changed in place, not
    // copied.
    EXPECT_FALSE(stored("Nome", 1).isValid());
    EXPECT_EQ(stored("Nome", 5).toString(), "Cinco");
    EXPECT_EQ(stored("Nome", 2).toString(), "Dois");
    rs.setValue("Nome", "De novo");  // and by the new key afterwards
    rs.update();
    EXPECT_EQ(stored("Nome", 5).toString(), "De novo");
}

TEST_F(DbRecordset, TableWithoutKeyMatchesAllColumnsAndRefusesDuplicates) {
    // No logical key is registered for this table, so a row can be identified only by all its
    // column values.
    c.exec("CREATE TABLE rsLivre (Codigo int, Texto varchar(10))");
    c.exec("INSERT INTO rsLivre (Codigo, Texto) VALUES (1, 'x'), (2, 'y'), (2, 'y'), (3, NULL)");
    db::Recordset rs(c);
    rs.open("SELECT * FROM rsLivre ORDER BY Codigo");
    rs.setValue("Texto", "z");
    rs.update();
    rs.moveLast();
    rs.setValue("Texto", "w");  // found by its NULL as well
    rs.update();
    EXPECT_EQ(c.scalar("SELECT count(*) FROM rsLivre WHERE Texto IN ('z', 'w')").toInt(), 2);

    // Index 1 is one of the two (2, 'y') rows. Its values match both, so a write would touch two
    // rows and must be refused.
    rs.setPosition(1);
    {
        db::Transaction t(c);
        c.exec("INSERT INTO rsLivre (Codigo, Texto) VALUES (9, 'q')");
        rs.setValue("Texto", "v");
        EXPECT_THROW(rs.update(), db::DbError);  // undone; the action goes on
        t.commit();
    }
    EXPECT_EQ(c.scalar("SELECT count(*) FROM rsLivre WHERE Texto = 'y'").toInt(), 2);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM rsLivre WHERE Codigo = 9").toInt(), 1);
    c.exec("DELETE FROM rsLivre WHERE Codigo = 9");
    // Clears the refused 'v' so that the delete is tried on the row as it was read.
    rs.cancelUpdate();
    EXPECT_THROW(rs.deleteCurrent(), db::DbError);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM rsLivre").toInt(), 4);

    rs.moveFirst();
    // The first row, now (1, 'z'), has no twin, so its delete goes through and three rows remain.
    rs.deleteCurrent();
    EXPECT_EQ(c.scalar("SELECT count(*) FROM rsLivre").toInt(), 3);
}

TEST_F(DbRecordset, TextsWithQuotesAreValuesNotStatements) {
    const QString nome = "O'Brien'); DROP TABLE rsPessoa; --";
    db::Recordset rs(c);
    rs.open("SELECT * FROM rsPessoa");
    rs.addNew();
    rs.setValue("Empresa", 1);
    rs.setValue("Codigo", 1);
    rs.setValue("Nome", nome);
    rs.update();
    rs.setValue("Valor", 3);
    rs.update();
    db::Recordset found(c);
    // The text is bound as a parameter here too, so its quote is compared as data and does not end
    // the literal.
    found.open("SELECT * FROM rsPessoa WHERE Nome = ?", {nome});
    ASSERT_EQ(found.recordCount(), 1);
    EXPECT_EQ(found.text("Nome"), nome);
    EXPECT_EQ(found.cents("Valor"), 300);
    found.deleteCurrent();
    EXPECT_TRUE(c.tableExists("rsPessoa"));
    EXPECT_EQ(count(), 0);
}

TEST_F(DbRecordset, WritesJoinTheOperatorsTransaction) {
    add(1, "Um");
    db::Recordset rs(c);
    rs.open("SELECT * FROM rsPessoa");
    {
        // The block ends without commit(), so leaving it rolls back both the update and the
        // insert, although each update() succeeded.
        db::Transaction t(c);
        rs.setValue("Nome", "Novo");
        rs.update();
        rs.addNew();
        rs.setValue("Empresa", 1);
        rs.setValue("Codigo", 2);
        rs.update();
    }
    EXPECT_EQ(stored("Nome", 1).toString(), "Um");
    EXPECT_EQ(count(), 1);
}

// A write of the selection that fails inside the operator's action undoes itself only: the
// action's other statements, before and after, stay when it commits.
TEST_F(DbRecordset, FailedWriteLeavesTheOperatorsTransactionUsable) {
    // One way for a write to fail: its label in the trace, the action that provokes it, and
    // whether a ConcurrencyError is expected rather than another DbError.
    struct Case {
        const char* what;
        std::function<void(db::Recordset&)> fail;
        bool concurrency;
    };
    const Case cases[] = {
        {"update refused by the database",
         [](db::Recordset& rs) {
             rs.setValue("Empresa", QVariant());
             rs.update();
         },
         false},
        {"insert refused by the database",
         [](db::Recordset& rs) {
             rs.addNew();
             // Empresa is left unset and has no default, so NOT NULL refuses the insert.
             rs.setValue("Codigo", 8);
             rs.update();
         },
         false},
        {"update of a row removed elsewhere",
         [](db::Recordset& rs) {
             rs.moveLast();
             rs.setValue("Nome", "Sumiu");
             rs.update();
         },
         true},
        {"delete of a row removed elsewhere",
         [](db::Recordset& rs) {
             rs.moveLast();
             rs.deleteCurrent();
         },
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.exec("DELETE FROM rsPessoa");
        add(1, "Um");
        add(2, "Dois");
        // Opened before code 2 is deleted, so the selection still lists that row and moveLast()
        // can stand on it.
        db::Recordset rs(c);
        rs.open("SELECT * FROM rsPessoa ORDER BY Codigo");
        c.exec("DELETE FROM rsPessoa WHERE Codigo = 2");  // by another workstation
        {
            db::Transaction t(c);
            add(3, "Antes");
            try {
                k.fail(rs);
                ADD_FAILURE() << "written";
            } catch (const db::ConcurrencyError&) {
                EXPECT_TRUE(k.concurrency);
            } catch (const db::DbError&) {
                EXPECT_FALSE(k.concurrency);
            }
            // A cursor move writes what is pending, so a change left by the failed write has to be
            // dropped before moveFirst().
            rs.cancelUpdate();
            rs.moveFirst();
            rs.setValue("Nome", "Depois");
            rs.update();
            t.commit();
        }
        EXPECT_EQ(stored("Nome", 3).toString(), "Antes");
        EXPECT_EQ(stored("Nome", 1).toString(), "Depois");
        // Codes 1 and 3 remain: code 2 was deleted before the transaction, and the failed write
        // added nothing.
        EXPECT_EQ(count(), 2);
    }
}

TEST_F(DbRecordset, RowsReadByIndexLeaveTheCursorAndThePendingChange) {
    add(1, "Um");
    add(2, QVariant());
    add(3, "Tres");
    db::Recordset rs(c);
    rs.open("SELECT * FROM rsPessoa ORDER BY Codigo");
    rs.setPosition(1);
    rs.setValue("Nome", "Pendente");
    EXPECT_EQ(rs.valueAt(0, "nome").toString(), "Um");
    // For the row being edited, reading by index gives the pending value, not the stored one.
    EXPECT_EQ(rs.valueAt(1, "Nome").toString(), "Pendente");
    EXPECT_EQ(rs.valueAt(2, rs.fieldIndex("Nome")).toString(), "Tres");
    EXPECT_THROW(rs.valueAt(3, "Nome"), db::DbError);
    EXPECT_THROW(rs.valueAt(-1, "Nome"), db::DbError);
    EXPECT_THROW(rs.valueAt(0, "Inexistente"), db::DbError);
    EXPECT_EQ(rs.position(), 1);
    EXPECT_TRUE(rs.editing());
    // The column is still NULL in the table, so reading other rows did not write the change as a
    // cursor move would.
    EXPECT_TRUE(stored("Nome", 2).isNull());
    rs.cancelUpdate();
    EXPECT_TRUE(rs.valueAt(1, "Nome").isNull());
}

// Columns left out of the optimistic check: their old values neither travel nor refuse a
// write; a change elsewhere to another column written still does.
TEST_F(DbRecordset, UncheckedColumnsLeaveTheCheckToTheOthers) {
    add(1, "Antigo", 5);
    db::Connection other;
    fresh.openAnother(other);
    db::Recordset rs(c);
    // Set before open() and in another case than the column, so the setting has to survive the
    // opening and match names without regard to case.
    rs.setUncheckedColumns({"NOME"});
    rs.open("SELECT * FROM rsPessoa");
    other.exec("UPDATE rsPessoa SET Nome = 'Outro', Valor = 6");

    // Both columns were changed elsewhere, but this writes only the unchecked Nome, so the update
    // passes.
    rs.setValue("Nome", "Meu");
    rs.update();
    EXPECT_EQ(stored("Nome", 1).toString(), "Meu");

    rs.setValue("Nome", "De novo");
    // Valor was read as 5 and is now 6. Writing it brings it into the check, and the refusal holds
    // back Nome as well.
    rs.setValue("Valor", 7);
    EXPECT_THROW(rs.update(), db::ConcurrencyError);
    EXPECT_EQ(stored("Nome", 1).toString(), "Meu");
    EXPECT_EQ(stored("Valor", 1).toDouble(), 6.0);

    other.exec("UPDATE rsPessoa SET Nome = 'Outro'");
    rs.requery();  // kept across the reading
    other.exec("UPDATE rsPessoa SET Nome = 'Mais um'");
    // Nome has changed again since the requery, but it is left out of the delete's check; Valor
    // still matches, so the row goes.
    rs.deleteCurrent();
    EXPECT_EQ(count(), 0);
}

TEST_F(DbRecordset, TableAndWritableFieldsOfTheSelection) {
    c.exec("CREATE TABLE rsOutra (Codigo int)");
    add(1, "Um");
    db::Recordset rs(c);
    // The table must come from the outer FROM: one inside the subquery, one inside the quoted text
    // and the line break before the right one must not mislead the search.
    rs.open("select Nome, (select count(*) from rsOutra) as n, Codigo, Empresa\n"
            "  FROM rsPessoa WHERE Nome <> 'from x'");
    EXPECT_EQ(rs.table(), "rsPessoa");
    // A computed column can be read but has no column in the table to be written to.
    EXPECT_THROW(rs.setValue("n", 2), db::DbError);
    EXPECT_THROW(rs.setValue("Inexistente", 2), db::DbError);
    rs.setValue("NOME", "Ok");
    rs.update();
    EXPECT_EQ(stored("Nome", 1).toString(), "Ok");

    rs.open("SELECT Nome FROM rsPessoa");  // no key in the selection
    rs.setValue("Nome", "Sem chave");
    // Without Empresa and Codigo in the selection the row cannot be identified, so the write is
    // refused and the stored name stays "Ok".
    EXPECT_THROW(rs.update(), db::DbError);
    EXPECT_EQ(stored("Nome", 1).toString(), "Ok");

    // The third argument names the table to write to and takes precedence over the one in the
    // FROM.
    rs.open("SELECT Codigo AS Nome FROM rsOutra", {}, "rsPessoa");
    EXPECT_EQ(rs.table(), "rsPessoa");
    // A SELECT without FROM has no table, yet its values can still be read.
    rs.open("SELECT 1 AS n");
    EXPECT_EQ(rs.table(), "");
    EXPECT_EQ(rs.integer("N"), 1);
}

} // namespace
