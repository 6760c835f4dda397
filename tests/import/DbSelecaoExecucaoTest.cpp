#include "import/ExecucaoImportacao.h"
#include "core/Globals.h"
#include "database/EstruturaBD.h"
#include "support/BancoDoPrograma.h"
#include <gtest/gtest.h>

namespace {

const QDate kMar1(2024, 3, 1);
const QDate kMar31(2024, 3, 31);

// What a run selects before its steps and its calculation: the leaves and the employees.
class DbSelecaoExecucao : public ::testing::Test {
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

// A NULL or blank return date is an open leave on every engine; one that ended the day
// before the start is out, one that ends on the start is in.
TEST_F(DbSelecaoExecucao, LeavesOpenWhetherNullOrBlank) {
    const QString sql = QStringLiteral("INSERT INTO dnvAfastamentos (CodigoEmpresa, CodigoEmpregado, "
                                       "DataSaida, DataRetorno, MotivoAfastamento) VALUES (1, ?, ?, ?, '01')");
    gConexao.exec(sql, {1, QStringLiteral("20240101"), QVariant()});
    gConexao.exec(sql, {2, QStringLiteral("20240101"), QStringLiteral("        ")});
    gConexao.exec(sql, {3, QStringLiteral("20240101"), QStringLiteral("20240229")});
    gConexao.exec(sql, {4, QStringLiteral("20240101"), QStringLiteral("20240301")});
    gConexao.exec(sql, {5, QStringLiteral("20240401"), QVariant()});
    const auto a = importacao::CarregaAfastamentos(gConexao, kMar1, kMar31, 1, {});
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
TEST_F(DbSelecaoExecucao, SelectsTheRecalculationsEmployees) {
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
