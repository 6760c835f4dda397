// What still names a clock: the clock texts of the day rows and of the access pairs, read
// as the number each begins with, as the legal file reads them.
#include "database/RegistrosVinculados.h"
#include "support/BancoDoPrograma.h"
#include "core/Globals.h"
#include <gtest/gtest.h>

class DbRegistrosVinculados : public ::testing::Test {
protected:
    testdb::BancoDoPrograma banco;
};

TEST_F(DbRegistrosVinculados, RelogioPeloNumeroDoTexto) {
    gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                  "ApontRel01, ApontRel24) values (1, 25, '20240301', '  12', '120')");
    gConexao.exec("Insert into dnvControleAcessos (CodigoEmpresa, CodigoEmpregado, DataAcesso, "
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
        EXPECT_EQ(RegistrosVinculados(gConexao, modelo::Referencia::Relogio, c.relogio), c.vinculos)
            << c.relogio;
}
