#include "calculation/DadosCalculo.h"
#include "core/Globals.h"
#include "database/EstruturaBD.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/BancoDoPrograma.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace calculo;

namespace {

const QDate kMar1(2024, 3, 1);
const QDate kMar31(2024, 3, 31);

class DbDadosCalculo : public ::testing::Test {
protected:
    void SetUp() override { VerificaEstruturaBD(gConexao); }

    testdb::BancoDoPrograma banco;
};

} // namespace

// Movements are brought to the new set by key: removed, added and changed ones only.
TEST_F(DbDadosCalculo, BringsTheBankToTheNewMovements) {
    db::Transaction t(gConexao);
    auto mov = [](int emp, QDate d, const char* seq, const char* hist, int deb, int cred) {
        MovimentoBancoHoras m;
        m.CodigoEmpresa = 1;
        m.CodigoEmpregado = emp;
        m.Data = d;
        m.Sequencia = QString::fromLatin1(seq);
        m.Historico = QString::fromLatin1(hist);
        m.HorasDebito = deb;
        m.HorasCredito = cred;
        m.Tipo = QStringLiteral("A");
        return m;
    };
    const QVector<MovimentoBancoHoras> antes{mov(7, kMar1, "000001", "HE", 0, 90),
                                             mov(7, kMar1, "000002", "ATRASO", 15, 0),
                                             mov(8, kMar1, "000001", "MANUAL", 0, 60)};
    GravaMovimentos(gConexao, {}, antes);
    EXPECT_EQ(CarregaMovimentos(gConexao, 1), antes);

    const QVector<MovimentoBancoHoras> depois{mov(7, kMar1, "000001", "HE", 0, 75),
                                              mov(8, kMar1, "000001", "MANUAL", 0, 60),
                                              mov(8, kMar31, "000001", "FALTA", 480, 0)};
    GravaMovimentos(gConexao, CarregaMovimentos(gConexao, 1), depois);
    EXPECT_EQ(CarregaMovimentos(gConexao, 1), depois);
}

// A period's load holds the movements of its days only (of the one employee when given),
// whatever the history around it; without a period every movement of the company.
TEST_F(DbDadosCalculo, LoadsThePeriodsMovementsOnly) {
    db::Transaction t(gConexao);
    auto mov = [](int empresa, int emp, QDate d, const char* seq) {
        MovimentoBancoHoras m;
        m.CodigoEmpresa = empresa;
        m.CodigoEmpregado = emp;
        m.Data = d;
        m.Sequencia = QString::fromLatin1(seq);
        m.Historico = QStringLiteral("MANUAL");
        m.HorasCredito = 60;
        m.Tipo = QStringLiteral("M");
        return m;
    };
    const QVector<MovimentoBancoHoras> todos{
        mov(1, 7, QDate(2019, 3, 31), "000001"), mov(1, 7, QDate(2024, 2, 29), "000001"),
        mov(1, 7, kMar1, "000001"),              mov(1, 7, kMar1, "000002"),
        mov(1, 7, kMar31, "000001"),             mov(1, 7, QDate(2024, 4, 1), "000001"),
        mov(1, 8, QDate(2024, 3, 15), "000001")};
    GravaMovimentos(gConexao, {}, todos);
    GravaMovimentos(gConexao, {}, {mov(2, 7, QDate(2024, 3, 15), "000001")});
    EXPECT_EQ(CarregaMovimentos(gConexao, 1), todos);
    EXPECT_EQ(CarregaMovimentos(gConexao, 1, kMar1, kMar31),
              (QVector<MovimentoBancoHoras>{todos[2], todos[3], todos[4], todos[6]}));
    EXPECT_EQ(CarregaMovimentos(gConexao, 1, kMar1, kMar31, 8), (QVector<MovimentoBancoHoras>{todos[6]}));
    EXPECT_TRUE(CarregaMovimentos(gConexao, 1, QDate(2024, 3, 2), QDate(2024, 3, 14), 7).isEmpty());
}

// Movements given one at a time are in the table for the next read (on PostgreSQL held and
// sent by COPY before it); a repeated key fails at the latest by the commit, and the
// transaction leaves nothing.
TEST_F(DbDadosCalculo, InsertsMovementsOneAtATime) {
    auto mov = [](int emp, const char* seq, const char* hist, int deb, int cred) {
        return MovimentoBancoHoras{1, emp, kMar1, QString::fromLatin1(seq), QString::fromLatin1(hist), deb, cred,
                                   QStringLiteral("J")};
    };
    const QVector<MovimentoBancoHoras> dados{mov(7, "000001", "HE", 0, 90), mov(7, "000002", "FALTA\\ \tX", 485, 0),
                                             mov(8, "000001", "DSR", 1, 0)};
    {
        db::Transaction t(gConexao);
        InsereMovimentos insere(gConexao);
        for (const MovimentoBancoHoras& m : dados) insere.insere(m);
        EXPECT_EQ(CarregaMovimentos(gConexao, 1), dados);
        t.commit();
    }
    EXPECT_EQ(CarregaMovimentos(gConexao, 1), dados);

    const auto repete = [&] {
        db::Transaction t(gConexao);
        InsereMovimentos insere(gConexao);
        insere.insere(mov(9, "000001", "NOVO", 0, 30));
        insere.insere(dados[1]);
        t.commit();
    };
    EXPECT_THROW(repete(), db::DbError);
    EXPECT_EQ(CarregaMovimentos(gConexao, 1), dados);
}

// Each employee of the company has the rule the one-employee load gives him, from one read of
// the company's employees: his own, his node's or the nearest node's above it, the company's,
// else the lowest code; with his BaseMensalHoras. An employee not registered has none, and
// nobody has one while the register holds no rule.
TEST_F(DbDadosCalculo, EachEmployeesRuleAsTheOneEmployeeLoadGivesIt) {
    for (const int regra : {2, 5, 7})
        gConexao.exec(QStringLiteral("INSERT INTO dnvRegrasApontamento (CodigoRegra, Descricao) VALUES (?, 'R')"),
                      {regra});
    gConexao.exec(QStringLiteral("INSERT INTO dnvEmpresas (Codigo, RazaoSocial, RegraApontamento, EOTam1, EOTam2) "
                                 "VALUES (1, 'EMPRESA', 7, 2, 2)"));
    gConexao.exec(QStringLiteral("INSERT INTO dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome, "
                                 "RegraApontamento) VALUES (1, '01', 'N', 5)"));
    const QString empregado = QStringLiteral(
        "INSERT INTO dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, EstruturaOrganizacional, "
        "RegraApontamento, BaseMensalHoras) VALUES (?, ?, 'E', ?, ?, ?)");
    const struct {
        int empregado;
        const char* estrutura;
        QVariant propria;
        double base;
        int regra;  // 0: none
    } casos[] = {
        {10, "0103", 2, 220, 2},          // his own
        {11, "0103", QVariant(), 180, 5},  // the node above his
        {12, "02", 0, 44.5, 7},           // the company's
        {13, "01", 3, 200, 2},            // a code the register lacks: the lowest
        {99, nullptr, {}, 0, 0},          // not registered
    };
    for (const auto& k : casos)
        if (k.estrutura)
            gConexao.exec(empregado, {1, k.empregado, QString::fromLatin1(k.estrutura), k.propria, k.base});
    gConexao.exec(empregado, {2, 99, QStringLiteral("01"), 2, 100});  // another company's

    const RegrasDosEmpregados regras(gConexao, 1);
    for (const auto& k : casos) {
        SCOPED_TRACE(k.empregado);
        const std::optional<RegraEmpregado> r = regras.doEmpregado(gConexao, k.empregado);
        const std::optional<RegraEmpregado> um = CarregaRegraEmpregado(gConexao, 1, k.empregado);
        ASSERT_EQ(r.has_value(), k.regra != 0);
        ASSERT_EQ(um.has_value(), k.regra != 0);
        if (!r) continue;
        EXPECT_EQ(r->regra.codigo, k.regra);
        EXPECT_EQ(um->regra.codigo, k.regra);
        EXPECT_EQ(r->BaseMensalHoras, std::llround(k.base * 100));
        EXPECT_EQ(um->BaseMensalHoras, r->BaseMensalHoras);
    }

    gConexao.exec(QStringLiteral("DELETE FROM dnvRegrasApontamento"));
    EXPECT_FALSE(RegrasDosEmpregados(gConexao, 1).doEmpregado(gConexao, 10));
    EXPECT_FALSE(CarregaRegraEmpregado(gConexao, 1, 10));
}

// The nodes' rules of the company only, by the node code without its trailing blanks; NULL
// is no rule. A refused read keeps the database's own error number.
TEST_F(DbDadosCalculo, LoadsTheNodesRules) {
    const QString sql = QStringLiteral("INSERT INTO dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, "
                                       "Nome, RegraApontamento) VALUES (?, ?, 'N', ?)");
    gConexao.exec(sql, {1, QStringLiteral("01  "), 4});
    gConexao.exec(sql, {1, QStringLiteral("0102"), QVariant()});
    gConexao.exec(sql, {2, QStringLiteral("03"), 9});
    EXPECT_EQ(CarregaRegrasEstrutura(gConexao, 1),
              (QHash<QString, int>{{QStringLiteral("01"), 4}, {QStringLiteral("0102"), 0}}));

    gConexao.exec(QStringLiteral("DROP TABLE dnvEstruturaOrganizacional"));
    try {
        CarregaRegrasEstrutura(gConexao, 1);
        FAIL() << "no refusal";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.description.contains(QStringLiteral("dnvestruturaorganizacional"), Qt::CaseInsensitive))
            << e.description.toStdString();
        // PostgreSQL's code is its SQLSTATE, which stays in the text.
        if (gConexao.engine() == db::Engine::SQLite) EXPECT_NE(e.number, 0);
    }
}

TEST(RegraEstrutura, ClimbsFromTheNodeToItsAncestors) {
    const std::array<int, 6> niveis{2, 2, 2, 0, 0, 0};
    const QHash<QString, int> regras{{QStringLiteral("01"), 4}, {QStringLiteral("0102"), 0},
                                     {QStringLiteral("010203"), 0}, {QStringLiteral("02"), 0},
                                     {QStringLiteral("0201"), 9}};
    struct Caso {
        const char* estrutura;
        int esperada;
    } casos[] = {{"010203", 4}, {"0102", 4}, {"020101", 9}, {"0201", 9}, {"02", 0}, {"", 0}, {"99", 0},
                 {" 0201 ", 9}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estrutura);
        EXPECT_EQ(BuscaRegraEstrutura(QString::fromLatin1(c.estrutura), niveis, regras), c.esperada);
    }
    EXPECT_EQ(BuscaRegraEstrutura(QStringLiteral("0201"), niveis, {}), 0);

    EmpregadoExecucao e;
    e.EstruturaOrganizacional = QStringLiteral("0102");
    EXPECT_EQ(RegraDoEmpregado(e, niveis, regras, 7), 4);
    e.EstruturaOrganizacional = QStringLiteral("02");
    EXPECT_EQ(RegraDoEmpregado(e, niveis, regras, 7), 7);
    EXPECT_EQ(RegraDoEmpregado(e, niveis, regras, 0), 0);
    e.RegraApontamento = 12;
    EXPECT_EQ(RegraDoEmpregado(e, niveis, regras, 7), 12);
}

TEST(TextosCalculo, ReportCaptionAndAuditKey) {
    EXPECT_EQ(LinhaSemApontamentos(124),
              QStringLiteral("Empregado: 124 - Não encontrado Apontamentos no período solicitado.\r\n"));
    EXPECT_EQ(LegendaCalculo(124, QStringLiteral("ANA")), QStringLiteral("Calculando: 124-ANA"));
    OpcoesExecucao o;
    o.empresa = 12;
    o.dataInicial = kMar1;
    o.dataFinal = kMar31;
    EXPECT_EQ(ChaveExecucao(o), QStringLiteral("12-20240301-20240331-TODOS"));
    o.empregado = 124;
    EXPECT_EQ(ChaveExecucao(o), QStringLiteral("12-20240301-20240331-124"));
}
