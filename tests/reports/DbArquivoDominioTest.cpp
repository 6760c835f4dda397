// The Dominio file's lateness event taken from each employee's own event table, as stored.
#include "reports/ArquivoDominio.h"
#include "core/EventosApontamento.h"
#include "core/Globals.h"
#include "database/EstruturaBD.h"
#include "support/BancoDoPrograma.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "ApoioTestes.h"

// Inside the namespace rather than under a using-directive, which would reach the files
// compiled after this one in its batch (relatorios::MovimentoFolha beside the console's).
namespace relatorios {

TEST(DbArquivoDominio, EachEmployeesLatenessEventFromTheTableInForce) {
    testdb::BancoDoPrograma banco;
    VerificaEstruturaBD(gConexao);
    gConexao.exec("INSERT INTO dnvEventosApontamento (Codigo, Descricao, EvAtrasosDesc) VALUES (5, 'B', 91)");
    gConexao.exec("INSERT INTO dnvEventosApontamento (Codigo, Descricao, EvAtrasosDesc) VALUES (3, 'A', 90)");
    TabelasEventos tabelas;
    tabelas.carrega(gConexao);
    // Employee 1 works under table 5, employee 2 under table 9, which is missing: the first.
    const EventoAtrasos atraso = EventoAtrasosDasTabelas(tabelas, [](int e) { return e == 1 ? 5 : 9; });
    EXPECT_EQ(atraso(1), 91);
    EXPECT_EQ(atraso(2), 90);

    QTemporaryDir dir;
    const QString caminho = dir.filePath("ArqFolha01.txt");
    const ResultadoArquivoFolha r =
        GeraArquivoDominio(caminho, {"11", "25", QDate(2024, 3, 31)},
                           {{1, 90, 100}, {1, 91, 30}, {2, 90, 45}, {2, 91, 200}}, {}, atraso);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("1000000000012024030090110000001000000000025\r\n1200030\r\n"
                                      "1000000000022024030091110000002000000000025\r\n1200045\r\n"));
}

} // namespace relatorios
