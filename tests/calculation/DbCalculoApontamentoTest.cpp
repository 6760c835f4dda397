// The calculation run installed in the import's hook, on a small company.
#include "calculation/CalculoApontamento.h"
#include "import/ExecucaoTeste.h"

namespace {

using namespace execucaoteste;
using Fim = importacao::ResultadoExecucao::Fim;

class DbCalculoApontamento : public ExecucaoBase {
protected:
    void SetUp() override {
        ExecucaoBase::SetUp();
        gConexao.exec(QStringLiteral("INSERT INTO dnvRegrasApontamento (CodigoRegra, Descricao) "
                                     "VALUES (1, 'Normal')"));
    }
    QString valor(const char* coluna, int empregado, const QDate& d) {
        return gConexao
            .scalar(QStringLiteral("SELECT %1 FROM dnvApontamentos WHERE CodigoEmpresa = 1 AND "
                                   "CodigoEmpregado = ? AND DataApontamento = ?")
                        .arg(QString::fromLatin1(coluna)),
                    {empregado, d.toString(QStringLiteral("yyyyMMdd"))})
            .toString();
    }
    calculo::CalculoApontamento calculo;
};

TEST_F(DbCalculoApontamento, ImportThenCalculate) {
    ComCalculo instalado(&calculo);
    empregado({101, "Ana"});
    const QDate d(2024, 3, 1);
    arquivo(linha(101, d, "08.00") + linha(101, d, "12.00") + linha(101, d, "13.00") +
            linha(101, d, "18.00"));
    ctx.opcoes.empregado = 101;
    const auto r = confirma();
    ASSERT_EQ(r.fim, Fim::Concluido) << ui.mensagens.join(u'|').toStdString();
    EXPECT_EQ(valor("HorasTrabalhadas", 101, d).toDouble(), 9.0);
    EXPECT_EQ(valor("HorasExtras", 101, d).toDouble(), 1.0);
}

} // namespace
