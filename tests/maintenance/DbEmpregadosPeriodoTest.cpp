/*
 * Fills a test database with six employees and five leaves placed around the edges of a period,
 * then checks which of them the two period queries return. The employees are compared by code and
 * in order of name. The leaves loaded from the database are then passed to Situacao, which words
 * one employee's status from that list. The database object and the structure check come before
 * the first insert, since the rows go in through gConexao.
 */
#include "maintenance/RegrasHorariosTrabalhados.h"
#include "core/Globals.h"
#include "database/EstruturaBD.h"
#include "support/BancoDoPrograma.h"
#include <gtest/gtest.h>

using namespace manutencao;

namespace {

// Dates go in as yyyyMMdd text. The dismissal and the exemption are QVariant so that a row can
// hold NULL as well as blanks.
void Empregado(int codigo, const char* nome, const char* admissao, const QVariant& rescisao,
               const QVariant& dispensa) {
    gConexao.exec(QStringLiteral("INSERT INTO dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, DataAdmissao, "
                                 "RescisaoDataSaida, DispensaPonto) VALUES (1, ?, ?, ?, ?, ?)"),
                  {codigo, QString::fromLatin1(nome), QString::fromLatin1(admissao), rescisao, dispensa});
}

} // namespace

// A period across two months lists whom the import and the calculation select: admitted
// by the end month, dismissed in the start month or later; NULL is not exempt. The leaves
// that touch the period, a NULL or blank return being open.
TEST(DbEmpregadosPeriodo, ListsWhomTheCalculationSelects) {
    testdb::BancoDoPrograma banco;
    VerificaEstruturaBD(gConexao);
    Empregado(1, "ADMITIDO NO SEGUNDO MES", "20240205", QString(), QStringLiteral("N"));
    Empregado(2, "DEMITIDO NO PRIMEIRO MES", "20200101", QStringLiteral("20240125"), QVariant());
    Empregado(3, "DISPENSADO", "20200101", QString(), QStringLiteral("S"));
    Empregado(4, "ADMITIDO DEPOIS", "20240301", QVariant(), QStringLiteral("N"));
    Empregado(5, "DEMITIDO ANTES", "20200101", QStringLiteral("20231231"), QStringLiteral("N"));
    Empregado(6, "ANA", "20200101", QStringLiteral("        "), QStringLiteral(" "));
    QStringList nomes;
    FiltroEmpregados f;
    f.porNome = true;
    for (const auto& e : CarregaEmpregadosPeriodo(gConexao, 1, QDate(2024, 1, 21), QDate(2024, 2, 20), f))
        nomes << QString::number(e.CodigoEmpregado);
    // By name ADMITIDO, ANA, DEMITIDO gives 1, 6, 2. Employee 4 is admitted in March and 5 left in
    // December, both outside January to February; 3 is exempt.
    EXPECT_EQ(nomes, (QStringList{"1", "6", "2"}));

    // Departure, return, employee. Against 1 to 20 February, employee 2 was back on 20 January and
    // employee 5 leaves one day after the end.
    const char* afastamentos[][3] = {{"20240210", "20240220", "1"}, {"20240101", "20240120", "2"},
                                     {"20240201", "", "3"},         {"20240201", nullptr, "4"},
                                     {"20240221", "", "5"}};
    for (const auto& a : afastamentos)
        gConexao.exec(QStringLiteral("INSERT INTO dnvAfastamentos (CodigoEmpresa, CodigoEmpregado, DataSaida, "
                                     "DataRetorno, MotivoAfastamento) VALUES (1, ?, ?, ?, '05')"),
                      {QString::fromLatin1(a[2]).toInt(), QString::fromLatin1(a[0]),
                       a[1] ? QVariant(QString::fromLatin1(a[1])) : QVariant()});
    const auto l = CarregaAfastamentosPeriodo(gConexao, 1, QDate(2024, 2, 1), QDate(2024, 2, 20));
    QStringList quem;
    for (const auto& a : l) quem << QString::number(a.CodigoEmpregado);
    EXPECT_EQ(quem, (QStringList{"1", "3", "4"}));
    EXPECT_EQ(Situacao(1, l), QStringLiteral("Afastado: 05 - 10/02/2024 A 20/02/2024"));
    EXPECT_EQ(Situacao(4, l), QStringLiteral("Afastado: 05 - 01/02/2024 A //"));
    // Employee 2 has a leave in the table, but not in the list loaded for this period.
    EXPECT_EQ(Situacao(2, l), QStringLiteral("Ativo"));
}
