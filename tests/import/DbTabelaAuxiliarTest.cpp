/*
 * Writes staging rows to the database and reads them back, once with numeric badges and once with
 * text badges. Each test first commits an earlier state for company 3, then writes a second one in
 * its own transaction and compares what a fresh load returns. The table object is filled in memory
 * by carrega, so the load is the only proof of what the database holds.
 */
#include "core/Globals.h"
#include "database/EstruturaBD.h"
#include "import/TabelaAuxiliar.h"
#include "platform/db/Recordset.h"
#include "support/BancoDoPrograma.h"
#include <gtest/gtest.h>

using namespace importacao;

namespace {

// Badge number and badge text are both filled so the same punch serves either kind of table.
// Funcao is left unset, which the round trip below relies on.
MarcacaoLida punch(qint32 cracha, const char* texto, const char* data, const char* hora,
                   qint64 chave, const char* relogio = "") {
    MarcacaoLida m;
    m.Cracha = cracha;
    m.CrachaTexto = QString::fromLatin1(texto);
    m.Data = QString::fromLatin1(data);
    m.Hora = QString::fromLatin1(hora);
    m.Relogio = QString::fromLatin1(relogio);
    m.Sentido = QStringLiteral("E");
    m.Chave = chave;
    return m;
}

// The program's database with its upgrade run, which creates the text-badge staging table.
class DbTabelaAuxiliar : public ::testing::TestWithParam<bool> {
protected:
    // The database member is constructed before SetUp runs, so the upgrade step finds its
    // connection ready.
    void SetUp() override { ExecutaPassos(gConexao, 1, 1); }
    testdb::BancoDoPrograma banco;
};

} // namespace

// The end state goes in whole: the company's earlier rows go, another company's stay, and
// what comes back is what was computed, gaps and taken marks included.
TEST_P(DbTabelaAuxiliar, WritesTheEndStateOfACompany) {
    const bool texto = GetParam();
    TabelaAuxiliar antiga(texto);
    antiga.carrega({punch(1, "1", "20240201", "08.00", 1)});
    {
        db::Transaction tx(gConexao);
        GravaTabelaAuxiliar(gConexao, antiga, 3);
        // The row for company -1 is the control: the later write for company 3 must not remove it.
        GravaTabelaAuxiliar(gConexao, antiga, -1);
        tx.commit();
    }

    TabelaAuxiliar t(texto);
    // Rows 2 and 3 share badge, date and time and differ only in Chave, so a repeat must survive
    // the round trip as a row of its own.
    t.carrega({punch(123, "00012345678", "20240301", "22.00", 1, "01"),
               punch(123, "00012345678", "20240302", "06.00", 2),
               punch(123, "00012345678", "20240302", "06.00", 3),
               punch(9, "9", "20240301", "08.00", 4)});
    // Changes one row after carrega computed the gaps, so the comparison of Salto also covers a
    // mark set later.
    t.marcaTomada(1);
    {
        db::Transaction tx(gConexao);
        GravaTabelaAuxiliar(gConexao, t, 3);
        tx.commit();
    }

    const TabelaAuxiliar lida = CarregaTabelaAuxiliar(gConexao, texto, 3);
    ASSERT_EQ(lida.quantidade(), t.quantidade());
    for (int i = 0; i < t.quantidade(); ++i) {
        SCOPED_TRACE(i);
        const LinhaAuxiliar a = t.linha(i);
        const LinhaAuxiliar b = lida.linha(i);
        // Each kind of table keeps only its own badge column: text mode reads the number back as
        // 0, numeric mode reads the text back empty.
        EXPECT_EQ(b.marcacao.Cracha, texto ? 0 : a.marcacao.Cracha);
        EXPECT_EQ(b.marcacao.CrachaTexto, texto ? a.marcacao.CrachaTexto.toString() : QString());
        EXPECT_EQ(b.marcacao.Data, a.marcacao.Data);
        EXPECT_EQ(b.marcacao.Hora, a.marcacao.Hora);
        EXPECT_EQ(b.marcacao.Relogio, a.marcacao.Relogio);
        EXPECT_EQ(b.marcacao.Sentido, a.marcacao.Sentido);
        EXPECT_EQ(b.marcacao.Funcao, QString());
        EXPECT_EQ(b.marcacao.Chave, a.marcacao.Chave);
        EXPECT_EQ(b.Salto, a.Salto);
    }
    // Still the one row written before company 3 was replaced.
    EXPECT_EQ(CarregaTabelaAuxiliar(gConexao, texto, -1).quantidade(), 1);

    db::Recordset rs(gConexao);
    rs.open(QStringLiteral("SELECT Chave, Funcao FROM ") + t.tabela()
                + QStringLiteral(" WHERE CodigoEmpresa = 3 ORDER BY Chave"));
    ASSERT_FALSE(rs.eof());
    // The key is stored as ten digits with leading zeros, 1 as 0000000001, so ordering by text
    // matches ordering by number.
    EXPECT_EQ(rs.text(QStringLiteral("Chave")).trimmed(), QStringLiteral("0000000001"));
    // The load above cannot tell NULL from blank, so the column is asked directly: an unset Funcao
    // must be stored as a value, not NULL.
    EXPECT_FALSE(rs.isNull(QStringLiteral("Funcao")));
}

// The write belongs to the run's transaction: a run that gives up leaves the earlier rows.
TEST_P(DbTabelaAuxiliar, ARolledBackRunLeavesTheRowsAsTheyWere) {
    const bool texto = GetParam();
    TabelaAuxiliar antiga(texto);
    antiga.carrega({punch(1, "1", "20240201", "08.00", 1)});
    {
        db::Transaction tx(gConexao);
        GravaTabelaAuxiliar(gConexao, antiga, 3);
        tx.commit();
    }

    TabelaAuxiliar t(texto);
    t.carrega({punch(2, "2", "20240301", "08.00", 1)});
    {
        // No commit on purpose: leaving the block destroys the transaction, which must undo both
        // the removal of the old row and the insert of the new one.
        db::Transaction tx(gConexao);
        GravaTabelaAuxiliar(gConexao, t, 3);
    }
    const TabelaAuxiliar lida = CarregaTabelaAuxiliar(gConexao, texto, 3);
    ASSERT_EQ(lida.quantidade(), 1);
    // Both states have one row, so the count alone would not show which survived; the February
    // date does.
    EXPECT_EQ(lida.linha(0).marcacao.Data, QStringLiteral("20240201"));
}

INSTANTIATE_TEST_SUITE_P(, DbTabelaAuxiliar, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             // The suffix names the badge kind in the test's name, in place of a
                             // bare index.
                             return i.param ? std::string("TextBadges") : std::string("NumericBadges");
                         });
