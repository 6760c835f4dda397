// The rule register's percentage columns against the data model.
#include "core/RegrasApontamento.h"
#include "database/DataModel.h"
#include "database/EstruturaBD.h"
#include <gtest/gtest.h>

// The rules' percentages keep the four decimals the register shows, on a fresh database;
// every other number of the model keeps two.
TEST(DataModel, PercentuaisDasRegrasComQuatroCasas) {
    using namespace modelo;
    QStringList percentuais, quatroCasas;
    for (const ColunaCadastro& c : ColunasRegra())
        if (c.tipo == TipoColuna::Percentual) percentuais << c.coluna;
    for (const Tabela& t : tabelas())
        for (const Coluna& c : t.colunas)
            if (c.tipo == Tipo::Numeric && c.casas != 2) {
                EXPECT_EQ(t.nome, "dnvRegrasApontamento") << c.nome.toStdString();
                EXPECT_EQ(c.casas, 4);
                quatroCasas << c.nome;
            }
    EXPECT_EQ(quatroCasas, percentuais);
    EXPECT_EQ(quatroCasas.size(), 11);
    QString regras;
    for (const ComandoSQL& c : ComandosBancoNovo(Dialeto::PostgreSQL))
        if (c.sql.contains("TABLE dnvRegrasApontamento ")) regras = c.sql;
    EXPECT_TRUE(regras.contains("AcrescimoAdNot numeric(18,4) NULL")) << regras.toStdString();
    EXPECT_TRUE(regras.contains("BHPercHEFolga numeric(18,4) NULL"));
}
