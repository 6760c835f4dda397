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

// The excuses after the calculation reach the calculated days of their employees only: one
// entry for one employee, one for every employee on another day.
TEST_F(DbCalculoApontamento, ExcusesReachTheirEmployeesCalculatedDays) {
    ComCalculo instalado(&calculo);
    empregado({101, "Ana"});
    empregado({102, "Bia"});
    const QDate sexta(2024, 3, 1), segunda(2024, 3, 4);
    QByteArray punches;
    for (int e : {101, 102})
        for (const QDate& d : {sexta, segunda})
            punches += linha(e, d, "08.00") + linha(e, d, "12.00") + linha(e, d, "13.00") +
                       linha(e, d, "18.00");
    arquivo(punches);
    auto lancamento = [](int empregado, const QDate& d) {
        const QString data = d.toString(QStringLiteral("yyyyMMdd"));
        gConexao.exec(QStringLiteral(
                          "INSERT INTO dnvLancamentosJustificativas (CodigoEmpresa, CodigoEmpregado, "
                          "EstruturaOrganizacional, DataApontamento, DataFinal, Ocorrencia, Tipo, "
                          "HorasAbonadas, Obs, CodigoJustificativa, EntradaInicio, EntradaFim, Estado) "
                          "VALUES (1, ?, 'T', ?, ?, 'HE', 'I', 0, 'ABONO', 5, '00:00', '23:59', 'A')"),
                      {empregado, data, data});
    };
    lancamento(101, sexta);
    lancamento(0, segunda);
    ctx.opcoes.dataFinal = segunda;
    const auto r = confirma();
    ASSERT_EQ(r.fim, Fim::Concluido) << ui.mensagens.join(u'|').toStdString();

    struct Caso {
        int empregado;
        QDate dia;
        double extras, abonadas;
    } casos[] = {{101, sexta, 0, 1}, {102, sexta, 1, 0}, {101, segunda, 0, 1}, {102, segunda, 0, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.empregado).arg(c.dia.toString()).toStdString());
        EXPECT_EQ(valor("HorasExtras", c.empregado, c.dia).toDouble(), c.extras);
        EXPECT_EQ(valor("HorasExtrasAbonadas", c.empregado, c.dia).toDouble(), c.abonadas);
    }
}

} // namespace
