// What still names a clock: the clock texts of the day rows and of the access pairs, read
// as the number each begins with, as the legal file reads them.
#include "database/EstruturaBD.h"
#include "database/RegistrosVinculados.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>

// A fresh database of the data model, on a connection of the test's own.
class DbRegistrosVinculados : public ::testing::Test {
protected:
    void SetUp() override { CriaBancoNovo(conexao); }
    db::Connection conexao;
    testdb::FreshDb banco{conexao};
};

TEST_F(DbRegistrosVinculados, RelogioPeloNumeroDoTexto) {
    conexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                 "ApontRel01, ApontRel24) values (1, 25, '20240301', '  12', '120')");
    conexao.exec("Insert into dnvControleAcessos (CodigoEmpresa, CodigoEmpregado, DataAcesso, "
                 "Sequencia, FuncaoRelogio) values (1, 25, '20240301', '000001', '7a')");
    struct Caso {
        int relogio;
        QStringList vinculos;
    };
    const Caso casos[] = {
        {12, {"Apontamentos"}},  {120, {"Apontamentos"}}, {7, {"Controle de Acessos"}},
        {1, {}},                 {0, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RegistrosVinculados(conexao, modelo::Referencia::Relogio, c.relogio), c.vinculos)
            << c.relogio;
}
