/*
 * Inserts one punch-clock layout row with SQL, reads it back through a Recordset and checks the
 * plain layout built from it, then what two helpers conclude from that layout.
 */
#include "core/Globals.h"
#include "import/LayOutRelogio.h"
#include "platform/db/Recordset.h"
#include "support/BancoDoPrograma.h"
#include <gtest/gtest.h>

using namespace importacao;

// A layout row as the register stores it, NULL columns included, becomes the plain layout.
TEST(DbLayOutRelogio, ReadsTheRowOfTheRegister) {
    testdb::BancoDoPrograma banco;
    // Funcao is stored as NULL, NULL and Sentido as 0, 0: both forms must come back as a field
    // that is not present.
    gConexao.exec(QStringLiteral(
        "INSERT INTO dnvLayOutRelogio (Codigo, Descricao, CrachaIni, CrachaTam, DiaIni, DiaTam, "
        "MesIni, MesTam, AnoIni, AnoTam, HoraIni, HoraTam, MinutoIni, MinutoTam, RelogioIni, "
        "RelogioTam, FuncaoIni, FuncaoTam, SentidoIni, SentidoTam, SentidoEntrada, Arquivo) "
        "VALUES (7, 'Portaria', 1, 6, 8, 2, 10, 2, 12, 4, 17, 2, 19, 2, 22, 3, NULL, NULL, 0, 0, "
        "'E', '/dados/ponto.txt')"));
    db::Recordset rs(gConexao);
    rs.open(QStringLiteral("SELECT * FROM dnvLayOutRelogio WHERE Codigo = 7"));
    const LayOutRelogio l = LayOutRelogio::DoRegistro(rs);
    EXPECT_EQ(l.Codigo, 7);
    // Trimmed because only the text matters here, not any padding from the column; Arquivo below
    // is compared exactly.
    EXPECT_EQ(l.Descricao.trimmed(), QStringLiteral("Portaria"));
    EXPECT_EQ(l.Cracha.ini, 1);
    EXPECT_EQ(l.Cracha.tam, 6);
    EXPECT_EQ(l.Ano.tam, 4);
    EXPECT_EQ(l.Minuto.ini, 19);
    EXPECT_EQ(l.Relogio.tam, 3);
    EXPECT_FALSE(l.Funcao.presente());
    EXPECT_FALSE(l.Sentido.presente());
    EXPECT_EQ(l.SentidoEntrada.trimmed(), QStringLiteral("E"));
    EXPECT_EQ(l.Arquivo, QStringLiteral("/dados/ponto.txt"));
    EXPECT_EQ(IdEmpregadoDoLayOut(l, QStringLiteral("CODIGO")), QStringLiteral("CODIGO"));
    // An empty answer means no position is missing, so absent Funcao and Sentido must not count as
    // gaps.
    EXPECT_EQ(PosicaoFaltante(l), QString());
}
