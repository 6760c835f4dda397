#include "calculation/DadosCalculo.h"
#include "import/ExecucaoImportacao.h"
#include "core/Globals.h"
#include "database/EstruturaBD.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/BancoDoPrograma.h"
#include <gtest/gtest.h>

using namespace calculo;

namespace {

const QDate kMar1(2024, 3, 1);
const QDate kMar31(2024, 3, 31);

class DbDadosCalculo : public ::testing::Test {
protected:
    void SetUp() override { VerificaEstruturaBD(gConexao); }

    void empregado(int codigo, const QVariant& rescisao, const QVariant& admissao, const QVariant& dispensa,
                   const QString& estrutura = QStringLiteral("0101")) {
        gConexao.exec(QStringLiteral("INSERT INTO dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, "
                                     "RescisaoDataSaida, DataAdmissao, DispensaPonto, EstruturaOrganizacional) "
                                     "VALUES (1, ?, ?, ?, ?, ?, ?)"),
                      {codigo, QStringLiteral("E%1").arg(codigo), rescisao, admissao, dispensa, estrutura});
    }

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

// A NULL or blank return date is an open leave on every engine; one that ended the day
// before the start is out, one that ends on the start is in.
TEST_F(DbDadosCalculo, LeavesOpenWhetherNullOrBlank) {
    const QString sql = QStringLiteral("INSERT INTO dnvAfastamentos (CodigoEmpresa, CodigoEmpregado, "
                                       "DataSaida, DataRetorno, MotivoAfastamento) VALUES (1, ?, ?, ?, '01')");
    gConexao.exec(sql, {1, QStringLiteral("20240101"), QVariant()});
    gConexao.exec(sql, {2, QStringLiteral("20240101"), QStringLiteral("        ")});
    gConexao.exec(sql, {3, QStringLiteral("20240101"), QStringLiteral("20240229")});
    gConexao.exec(sql, {4, QStringLiteral("20240101"), QStringLiteral("20240301")});
    gConexao.exec(sql, {5, QStringLiteral("20240401"), QVariant()});
    const auto a = importacao::CarregaAfastamentos(gConexao, kMar1, kMar31, 1);
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0].CodigoEmpregado, 1);
    EXPECT_FALSE(a[0].DataRetorno.has_value());
    EXPECT_EQ(a[1].CodigoEmpregado, 2);
    EXPECT_FALSE(a[1].DataRetorno.has_value());
    EXPECT_EQ(a[2].CodigoEmpregado, 4);
    EXPECT_TRUE(a[2].cobre(kMar1));
    EXPECT_FALSE(a[2].cobre(kMar1.addDays(1)));
}

// The recalculation's employees: dismissed in the start month still in, the month before
// out; NULL exemption not exempt; the structure prefix; one chosen employee as it is.
TEST_F(DbDadosCalculo, SelectsTheRecalculationsEmployees) {
    empregado(1, QVariant(), QStringLiteral("20200101"), QVariant());
    empregado(2, QStringLiteral("20240315"), QStringLiteral("20200101"), QStringLiteral("N"));
    empregado(3, QStringLiteral("20240229"), QStringLiteral("20200101"), QStringLiteral("N"));
    empregado(4, QStringLiteral("        "), QStringLiteral("20240401"), QStringLiteral("N"));
    empregado(5, QVariant(), QStringLiteral("20200101"), QStringLiteral("S"));
    empregado(6, QVariant(), QStringLiteral("20240331"), QStringLiteral("N"), QStringLiteral("0202"));

    importacao::ContextoImportacao ctx;
    ctx.mTamanhoEstrutura = 4;
    OpcoesExecucao& o = ctx.opcoes;
    o.empresa = 1;
    o.dataInicial = kMar1;
    o.dataFinal = kMar31;
    auto codigos = [&](int* filtro = nullptr) {
        QList<int> r;
        for (const auto& e : importacao::SelecionaEmpregados(gConexao, ctx)) r << e.CodigoEmpregado;
        if (filtro) *filtro = ctx.estado.mTamanhoFiltroEstrutura;
        return r;
    };
    EXPECT_EQ(codigos(), (QList<int>{1, 2, 6}));
    o.estrutura = QStringLiteral("01  -Setor");
    int filtro = -1;
    EXPECT_EQ(codigos(&filtro), (QList<int>{1, 2}));
    EXPECT_EQ(filtro, 2);
    o.empregado = 3;
    EXPECT_EQ(codigos(&filtro), (QList<int>{3}));
    EXPECT_EQ(filtro, 0);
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
