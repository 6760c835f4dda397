#include "support/TestDb.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "registers/GradeRecordset.h"
#include <gtest/gtest.h>

// Painting the grid reads every row while the register may hold a change of its current row:
// the change is neither written nor dropped, and the current row stays.
TEST(DbGradeRecordset, PaintingReadsRowsWithoutMovingNorWriting) {
    db::Connection c;
    testdb::FreshDb fresh(c);
    c.exec("CREATE TABLE grdItem (Codigo int NOT NULL, Nome varchar(20))");
    db::Schema::setLogicalKey("grdItem", {"Codigo"});
    c.exec("INSERT INTO grdItem (Codigo, Nome) VALUES (1, 'Um'), (2, NULL), (3, 'Tres')");
    db::Recordset rs(c);
    rs.open("SELECT * FROM grdItem ORDER BY Codigo");
    GradeRecordset grade(rs, {{"Código", "Codigo"}, {"Nome", "Nome"}, {"Outro", "Inexistente"}});
    rs.setPosition(2);
    rs.setValue("Nome", "Pendente");

    QStringList celulas;
    for (int linha = 0; linha < grade.rowCount(); ++linha)
        for (int coluna = 0; coluna < grade.columnCount(); ++coluna) {
            const QVariant v = grade.data(grade.index(linha, coluna), Qt::DisplayRole);
            celulas << (v.isValid() ? v.toString() : "-");
        }
    EXPECT_EQ(celulas, (QStringList{"1", "Um", "-", "2", "-", "-", "3", "Pendente", "-"}));
    EXPECT_EQ(rs.position(), 2);
    EXPECT_TRUE(rs.editing());
    EXPECT_EQ(c.scalar("SELECT Nome FROM grdItem WHERE Codigo = 3").toString(), "Tres");
}
