// The payroll recovery: which rows of RecuperaDados become payroll movement rows, with what.
#include "TextoTeste.h"
#include "support/BancoDoPrograma.h"
#include "core/Globals.h"
#include "platform/db/Recordset.h"
#include "tools/RecuperacaoFolha.h"
#include <gtest/gtest.h>

namespace {

using namespace ferramentas;

// Expected values are in ten-thousandths, so "1234,5" is 1234.5 × 10000 = 12345000. A point is
// accepted as well as a comma, a second comma drops out ("1,2,3" reads as 1.23), and blanks give
// 0.
TEST(RecuperacaoFolha, DecimalCommaAmounts) {
    const std::pair<const char*, qint64> casos[] = {
        {"1234,5", 12345000}, {"1234,56", 12345600}, {"1234", 12340000}, {"8,5", 85000},
        {"8,", 80000}, {"12.5", 125000}, {"1,2,3", 12300}, {"  ", 0}, {"-3,25", -27500},
    };
    for (const auto& [texto, valor] : casos)
        EXPECT_EQ(ValorVirgula(QString::fromUtf8(texto)), valor) << texto;
}

// The tests fill the source table through Origem, run RecuperaFolha, then compare the target table
// as Destino renders it. GoogleTest builds a new fixture for each test, so m_db is set up before
// the body and destroyed after it.
class DbRecuperacaoFolha : public ::testing::Test {
protected:
    // Every value is bound as text, so amounts reach RecuperaDados with their decimal comma and
    // the recovery has to convert them.
    void Origem(const char* ide, const char* insc, const char* rubr, const char* valor,
                const char* qtd) {
        gConexao.exec(QStringLiteral("INSERT INTO RecuperaDados (ideDmDev, nrInsc, codRubr, vrRubr, qtdRubr) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {QString::fromUtf8(ide), QString::fromUtf8(insc), QString::fromUtf8(rubr),
                       QString::fromUtf8(valor), QString::fromUtf8(qtd)});
    }
    // One string per target row. Ordering by CodigoEvento makes positions predictable whatever the
    // insertion order. Valor is shown in cents, and "nulos" needs both Fator and ValorUnitario to
    // be null.
    QStringList Destino() {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("Select * from dnvMovAcumuladoIndividual order by CodigoEvento"));
        QStringList r;
        for (; !rs.eof(); rs.moveNext())
            r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(rs.integer("CodigoEmpresa"))
                     .arg(rs.integer("CodigoIndividual"))
                     .arg(rs.text("Data_Base"), QString::number(rs.integer("CodigoEvento")))
                     .arg(rs.value("Referencia").toDouble())
                     .arg(rs.cents("Valor"))
                     .arg(rs.text("Alterado"))
                     .arg(rs.isNull("Fator") && rs.isNull("ValorUnitario") ? "nulos" : "preenchidos");
        return r;
    }
    testdb::BancoDoPrograma m_db;
};

TEST_F(DbRecuperacaoFolha, AppendsKindSFromDecember2022ByTheRoot) {
    Origem("S.123.202212", "12345678", "10", "1234,5", "8,5");
    Origem("S.123.202211", "12345678", "11", "1,00", "1");    // before December 2022
    Origem("S.77.202301  ", "12345679", "12", "1234", "2,25"); // another root: company 1
    Origem("S202305", "12345678", "13", "5,5", "");            // no ".": individual 0
    // These are dated after the cutoff, so only the leading letter can exclude them; the lowercase
    // "s" shows that case matters.
    for (const char* kind : {"R.1.202301", "A.1.202301", "F.1.202301", "M.1.202301", "D.1.202301",
                             "s.1.202301"})
        Origem(kind, "12345678", "99", "1", "1");
    const RecuperacaoFeita feita = RecuperaFolha(gConexao, QStringLiteral("12345678"));
    EXPECT_EQ(feita.erro, QString());
    EXPECT_EQ(feita.gravados, 3);
    // "1234,5" becomes 123450 cents, and the empty quantity of event 13 becomes 0.
    EXPECT_EQ(Destino(), (QStringList{"2|123|202212|10|8.5|123450|S|nulos",
                                      "1|77|202301|12|2.25|123400|S|nulos",
                                      "2|0|202305|13|0|550|S|nulos"}));
    // Run again: the same rows again. With no root every row goes to company 1.
    gConexao.exec(QStringLiteral("DELETE FROM dnvMovAcumuladoIndividual"));
    EXPECT_EQ(RecuperaFolha(gConexao, QString()).gravados, 3);
    // Events 10 and 13, which went to company 2 when the root matched.
    EXPECT_EQ(Destino()[0].left(2), QStringLiteral("1|"));
    EXPECT_EQ(Destino()[2].left(2), QStringLiteral("1|"));
}

// Event 10 is acceptable by itself, so an empty target shows that one refused row discards the
// whole run.
TEST_F(DbRecuperacaoFolha, AFailureLeavesNothing) {
    Origem("S.1.202301", "1", "10", "1,00", "1");
    Origem("S.2.202301", "1", "11", "1,00", "1");
    // The target refuses the second row.
    if (testdb::onPostgres())
        gConexao.exec(QStringLiteral("ALTER TABLE dnvMovAcumuladoIndividual ADD CHECK (CodigoEvento <> 11)"));
    else
        gConexao.exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON dnvMovAcumuladoIndividual "
                                     "WHEN NEW.CodigoEvento = 11 BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    const RecuperacaoFeita feita = RecuperaFolha(gConexao, QString());
    EXPECT_FALSE(feita.erro.isEmpty());
    EXPECT_EQ(Destino(), QStringList());
    // A transaction left open would take in whatever the connection runs next.
    EXPECT_FALSE(gConexao.inTransaction());
}

} // namespace
