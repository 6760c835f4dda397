#include "import/RegistrosPeriodo.h"
#include <gtest/gtest.h>
#include <tuple>
#include <utility>

using namespace importacao;

// A big company's month: more rows than a block of the storage holds and more text than a
// block of bytes (one remark longer than a block by itself), given out of key order. Every
// row is found by its key and reads back as given, also once the whole is moved.
TEST(ApontamentosGravados, ManyRowsOutOfOrderReadBackWhole) {
    const QDate inicio(2024, 3, 1);
    QVector<DiaImportado> dadas;
    for (int empregado = 40; empregado >= 1; --empregado)
        for (int d = 0; d < 31; ++d) {
            DiaImportado x;
            x.CodigoEmpresa = 1;
            x.CodigoEmpregado = empregado;
            x.DataApontamento = inicio.addDays(d);
            x.DiaSemana = QStringLiteral("Sex");
            x.Horario = {QStringLiteral("08:00"), QStringLiteral("12:00"), QStringLiteral("13:00"),
                         QStringLiteral("17:00")};
            x.Apont[0] = QStringLiteral("%1.%2").arg(empregado % 24, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0'));
            x.Apont[23] = QStringLiteral("23.59");
            x.ApontOrig[1] = x.Apont[0];
            x.ApontRel[2] = QString::number(empregado);
            x.ApontJus[0] = d;
            x.ApontJus[23] = empregado;
            x.Observacoes = QStringLiteral("Ajuste nº %1-%2").arg(empregado).arg(d);
            dadas.push_back(x);
        }
    dadas[100].Observacoes = QString(100000, u'ç');

    ApontamentosGravados lidas;
    lidas.carregaLinhas(dadas);
    const ApontamentosGravados g = std::move(lidas);
    ASSERT_EQ(g.quantidade(), dadas.size());
    for (int i = 1; i < g.quantidade(); ++i) {
        const DiaImportado a = g.linha(i - 1), b = g.linha(i);
        ASSERT_LT(std::tie(a.CodigoEmpregado, a.DataApontamento), std::tie(b.CodigoEmpregado, b.DataApontamento));
    }
    for (const DiaImportado& x : dadas) {
        SCOPED_TRACE(testing::Message() << x.CodigoEmpregado << " " << x.DataApontamento.toString().toStdString());
        const int i = g.indice({x.CodigoEmpresa, x.CodigoEmpregado, x.DataApontamento});
        ASSERT_GE(i, 0);
        ASSERT_TRUE(static_cast<const Apontamento&>(g.linha(i)) == x);
        EXPECT_EQ(g.apont(i)[0], x.Apont[0].toString());
        EXPECT_EQ(g.apontJus1(i), x.ApontJus[0]);
    }
    EXPECT_EQ(g.indice({1, 41, inicio}), -1);
    EXPECT_FALSE(g.procura({2, 1, inicio}));
}
