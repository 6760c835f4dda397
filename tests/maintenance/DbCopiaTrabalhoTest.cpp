#include "maintenance/CopiaTrabalho.h"
#include "maintenance/RegrasBancoHoras.h"
#include "maintenance/RegrasHorariosTrabalhados.h"
#include "platform/text/Datas.h"
#include "core/Globals.h"
#include "database/EstruturaBD.h"
#include "platform/db/DbError.h"
#include "support/BancoDoPrograma.h"
#include <gtest/gtest.h>

using manutencao::CopiaTrabalho;

namespace {

const CopiaTrabalho::Chave kChave{1, 123, QDate(2024, 3, 4), QDate(2024, 3, 8)};

class DbCopiaTrabalho : public ::testing::Test {
protected:
    void SetUp() override {
        VerificaEstruturaBD(gConexao);
        for (int d = 4; d <= 8; ++d)
            gConexao.exec(QStringLiteral("INSERT INTO dnvApontamentos (CodigoEmpresa, CodigoEmpregado, "
                                         "DataApontamento, Apont01, Apont02, Faltas, Observacoes) "
                                         "VALUES (1, 123, ?, '08.00', '12.00', 0, 'X')"),
                          {QStringLiteral("202403%1").arg(d, 2, 10, QLatin1Char('0'))});
        movimento("20240305", "000001", "A");
        movimento("20240305", "000003", "J");
        gConexao.exec(QStringLiteral(
            "INSERT INTO dnvLancamentosJustificativas (CodigoEmpresa, CodigoEmpregado, "
            "EstruturaOrganizacional, DataApontamento, DataFinal, Ocorrencia, Tipo, HorasAbonadas, Obs, "
            "CodigoJustificativa, EntradaInicio, EntradaFim, Estado) "
            "VALUES (1, 123, 'T', '20240306', '20240306', 'FA', 'I', 0, 'ABONO', 0, '00:00', '23:59', NULL)"));
        banco.banco().openAnother(outra);
    }

    static void movimento(const char* data, const char* seq, const char* tipo, db::Connection& c = gConexao) {
        c.exec(QStringLiteral("INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, "
                              "Historico, HorasDebito, HorasCredito, Tipo) VALUES (1, 123, ?, ?, 'H', 0, 1.00, ?)"),
               {QString::fromLatin1(data), QString::fromLatin1(seq), QString::fromLatin1(tipo)});
    }
    static QString texto(const QString& sql) { return gConexao.scalar(sql).toString().trimmed(); }
    static QString apont(int dia, int slot) {
        return texto(QStringLiteral("SELECT Apont%1 FROM dnvApontamentos WHERE DataApontamento = '202403%2'")
                         .arg(slot, 2, 10, QLatin1Char('0'))
                         .arg(dia, 2, 10, QLatin1Char('0')));
    }
    static int conta(const char* tabela) {
        return gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt();
    }

    testdb::BancoDoPrograma banco;
    db::Connection outra;
};

} // namespace

// Two workstations load one employee and change the same day. Only the columns each wrote
// are compared: a change of another column goes through, one of the same column is refused
// whole, with nothing of it written, and the refused copy keeps its edits.
TEST_F(DbCopiaTrabalho, RefusesAWholeSaveWhenARowItWritesChangedElsewhere) {
    CopiaTrabalho a, b;
    a.carrega(gConexao, kChave);
    b.carrega(outra, kChave);
    ASSERT_EQ(a.dias().size(), 5);
    EXPECT_EQ(a.movimentos().size(), 2);
    ASSERT_EQ(a.lancamentos().size(), 1);
    EXPECT_EQ(a.lancamentos()[0].Estado, QString());

    a.dias()[1].Apont[0] = QStringLiteral("07.55");
    EXPECT_TRUE(a.alterada());
    EXPECT_EQ(a.grava(gConexao).dias, 1);
    EXPECT_FALSE(a.alterada());

    b.dias()[1].Apont[1] = QStringLiteral("12.10");  // another column of that day
    EXPECT_EQ(b.grava(outra).dias, 1);
    EXPECT_EQ(apont(5, 1), QStringLiteral("07.55"));
    EXPECT_EQ(apont(5, 2), QStringLiteral("12.10"));

    b.dias()[0].Apont[1] = QStringLiteral("11.00");  // would be written first
    b.dias()[1].Apont[0] = QStringLiteral("08.05");  // what `a` changed since b's load
    try {
        b.grava(outra);
        FAIL() << "a row changed elsewhere was overwritten";
    } catch (const db::ConcurrencyError& e) {
        EXPECT_EQ(e.description, manutencao::MensagemConcorrencia());
    }
    EXPECT_EQ(apont(4, 2), QStringLiteral("12.00"));
    EXPECT_EQ(apont(5, 1), QStringLiteral("07.55"));
    EXPECT_TRUE(b.alterada());
    EXPECT_EQ(b.dias()[0].Apont[1], QStringLiteral("11.00"));

    // A movement or an entry removed elsewhere refuses its change or removal.
    CopiaTrabalho c;
    c.carrega(outra, kChave);
    gConexao.exec(QStringLiteral("DELETE FROM dnvBancoHoras WHERE Sequencia = '000003'"));
    c.movimentos()[1].HorasCredito = 30;
    EXPECT_THROW(c.grava(outra), db::ConcurrencyError);
    c.descarta();
    gConexao.exec(QStringLiteral("UPDATE dnvLancamentosJustificativas SET Obs = 'OUTRO'"));
    c.lancamentos().clear();
    EXPECT_THROW(c.grava(outra), db::ConcurrencyError);
    EXPECT_EQ(conta("dnvLancamentosJustificativas"), 1);
}

// A new movement takes the next sequence of its employee and date as it stands when the save
// writes, whatever the type, the movements another workstation added since the load included.
TEST_F(DbCopiaTrabalho, NewMovementsTakeTheNextSequenceReadInsideTheSave) {
    CopiaTrabalho a;
    a.carrega(gConexao, kChave);
    movimento("20240305", "000004", "M", outra);  // after a's load
    calculo::MovimentoBancoHoras m;
    m.Data = QDate(2024, 3, 5);
    m.Historico = QStringLiteral("CREDITO");
    m.HorasCredito = 90;
    m.Tipo = QStringLiteral("M");
    a.movimentos() << m << m;
    m.Data = QDate(2024, 3, 6);
    a.movimentos() << m;
    const CopiaTrabalho::Gravacao g = a.grava(gConexao);
    ASSERT_EQ(g.inseridos.size(), 3);
    EXPECT_EQ(g.inseridos[0].Sequencia, QStringLiteral("000005"));
    EXPECT_EQ(g.inseridos[1].Sequencia, QStringLiteral("000006"));
    EXPECT_EQ(g.inseridos[2].Sequencia, QStringLiteral("000001"));
    EXPECT_EQ(texto(QStringLiteral("SELECT HorasCredito FROM dnvBancoHoras WHERE Sequencia = '000006'")).toDouble(), 1.30);
    EXPECT_EQ(a.movimentos().size(), 5);  // its own movements, not the one added elsewhere
    EXPECT_EQ(a.movimentos()[2].Sequencia, QStringLiteral("000005"));
    EXPECT_FALSE(a.alterada());

    // Change and removal go by the key; an entry changed is one removed and one added.
    a.movimentos()[0].HorasCredito = 15;
    a.movimentos().removeAt(1);
    a.lancamentos()[0].Tipo = QStringLiteral("P");
    a.lancamentos()[0].HorasAbonadas = 75;
    const CopiaTrabalho::Gravacao h = a.grava(gConexao);
    EXPECT_EQ(h.alterados.size(), 1);
    EXPECT_EQ(h.excluidos.size(), 1);
    EXPECT_EQ(h.lancamentos, 2);
    EXPECT_EQ(conta("dnvBancoHoras"), 5);
    EXPECT_EQ(texto(QStringLiteral("SELECT HorasCredito FROM dnvBancoHoras WHERE Data = '20240305' AND Sequencia = '000001'")).toDouble(), 0.15);
    EXPECT_EQ(texto(QStringLiteral("SELECT Tipo FROM dnvLancamentosJustificativas")), QStringLiteral("P"));
    EXPECT_EQ(texto(QStringLiteral("SELECT HorasAbonadas FROM dnvLancamentosJustificativas")).toDouble(), 1.15);
    EXPECT_TRUE(a.grava(gConexao).vazia());  // nothing left to write
}

// The last write of a save failing leaves the database as before and the copy with its edits:
// once the cause is gone the same save goes through.
TEST_F(DbCopiaTrabalho, AFailedLastWriteUndoesTheWholeSave) {
    const bool pg = gConexao.engine() == db::Engine::PostgreSQL;
    if (pg) {
        gConexao.exec(QStringLiteral("CREATE FUNCTION falha_forcada() RETURNS trigger AS $$ BEGIN "
                                     "RAISE EXCEPTION 'falha forçada'; END $$ LANGUAGE plpgsql"));
        gConexao.exec(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON dnvLancamentosJustificativas "
                                     "FOR EACH ROW EXECUTE FUNCTION falha_forcada()"));
    } else {
        gConexao.exec(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON dnvLancamentosJustificativas "
                                     "BEGIN SELECT RAISE(ABORT, 'falha forçada'); END"));
    }
    CopiaTrabalho a;
    a.carrega(gConexao, kChave);
    a.dias()[0].Apont[0] = QStringLiteral("09.00");
    calculo::MovimentoBancoHoras m;
    m.Data = QDate(2024, 3, 4);
    m.HorasDebito = 10;
    m.Tipo = QStringLiteral("J");
    a.movimentos() << m;
    auto e = a.lancamentos()[0];
    e.Ocorrencia = QStringLiteral("DS");
    a.lancamentos() << e;  // written last
    try {
        a.grava(gConexao);
        FAIL() << "the forced failure did not reach the caller";
    } catch (const db::ConcurrencyError&) {
        FAIL() << "a database failure is not a concurrency refusal";
    } catch (const db::DbError& erro) {
        EXPECT_TRUE(erro.description.contains(QStringLiteral("falha forçada"))) << erro.description.toStdString();
    }
    EXPECT_FALSE(gConexao.inTransaction());
    EXPECT_EQ(apont(4, 1), QStringLiteral("08.00"));
    EXPECT_EQ(conta("dnvBancoHoras"), 2);
    EXPECT_EQ(conta("dnvLancamentosJustificativas"), 1);
    EXPECT_TRUE(a.alterada());

    gConexao.exec(pg ? QStringLiteral("DROP TRIGGER falha ON dnvLancamentosJustificativas")
                     : QStringLiteral("DROP TRIGGER falha"));
    const CopiaTrabalho::Gravacao g = a.grava(gConexao);
    EXPECT_EQ(g.dias, 1);
    EXPECT_EQ(g.inseridos.size(), 1);
    EXPECT_EQ(g.inseridos[0].Sequencia, QStringLiteral("000001"));
    EXPECT_EQ(apont(4, 1), QStringLiteral("09.00"));
    EXPECT_EQ(conta("dnvLancamentosJustificativas"), 2);
}

// The next sequence of an employee and date, over movements of every type: after "000001"
// and "000003" comes "000004"; another date or another employee starts at "000001".
TEST_F(DbCopiaTrabalho, NextSequenceOfAnEmployeeAndDate) {
    db::Transaction t(gConexao);
    EXPECT_EQ(manutencao::ProximaSequencia(gConexao, 1, 123, QDate(2024, 3, 5)), QStringLiteral("000004"));
    EXPECT_EQ(manutencao::ProximaSequencia(gConexao, 1, 123, QDate(2024, 3, 6)), QStringLiteral("000001"));
    EXPECT_EQ(manutencao::ProximaSequencia(gConexao, 1, 124, QDate(2024, 3, 5)), QStringLiteral("000001"));
}

// A period across a year end: the December days before the January ones, shown dd/MM/yyyy.
TEST_F(DbCopiaTrabalho, APeriodAcrossAYearEndKeepsDateOrder) {
    for (const char* d : {"20240102", "20231229", "20240101"})
        gConexao.exec(QStringLiteral("INSERT INTO dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento) "
                                     "VALUES (1, 200, ?)"),
                      {QString::fromLatin1(d)});
    CopiaTrabalho c;
    c.carrega(gConexao, {1, 200, QDate(2023, 12, 28), QDate(2024, 1, 3)});
    QStringList datas;
    for (const Apontamento& a : c.dias()) datas << text::dmy(manutencao::LinhaDoDia(a).data);
    EXPECT_EQ(datas, (QStringList{"29/12/2023", "01/01/2024", "02/01/2024"}));
}
