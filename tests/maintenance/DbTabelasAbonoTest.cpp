/*
 * Checks the single load that gives both the employees of a period and the status text of those on
 * leave. Six employees are placed around the month limits and three leaves around the first day,
 * then one filter is run and its two results are compared: the employees as a list in name order,
 * the statuses as a map keyed by employee code. The tables must be in place before the helpers
 * insert, as they write through gConexao.
 */
#include "core/Globals.h"
#include "database/EstruturaBD.h"
#include "maintenance/TabelasAbono.h"
#include "support/BancoDoPrograma.h"
#include <gtest/gtest.h>

using namespace manutencao;

namespace {

void Empregado(int codigo, const char* nome, const char* admissao, const QVariant& rescisao,
               const QVariant& dispensa) {
    gConexao.exec(QStringLiteral("INSERT INTO dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, DataAdmissao, "
                                 "RescisaoDataSaida, DispensaPonto, EstruturaOrganizacional) "
                                 "VALUES (1, ?, ?, ?, ?, ?, '0101')"),
                  {codigo, QString::fromLatin1(nome), QString::fromLatin1(admissao), rescisao, dispensa});
}

// Departure is yyyyMMdd text; the return is a QVariant so that NULL and blanks can be stored as
// different values.
void Afastamento(int empregado, const char* saida, const QVariant& retorno) {
    gConexao.exec(QStringLiteral("INSERT INTO dnvAfastamentos (CodigoEmpresa, CodigoEmpregado, DataSaida, "
                                 "DataRetorno, MotivoAfastamento) VALUES (1, ?, ?, ?, '05')"),
                  {empregado, QString::fromLatin1(saida), retorno});
}

} // namespace

// The employees of 21 February to 20 March: the run's month test (dismissed in February or
// later, admitted by March), a NULL DispensaPonto not exempt; a leave whose return is NULL or
// blank is open.
TEST(DbTabelasAbono, ThePeriodsEmployeesAndTheirLeaves) {
    testdb::BancoDoPrograma banco;
    VerificaEstruturaBD(gConexao);
    // A null QVariant that still carries the string type, bound where a column must receive NULL.
    const QVariant nulo(QMetaType(QMetaType::QString));
    Empregado(1, "ADMITIDO EM MARCO", "20240301", QStringLiteral(""), QStringLiteral("N"));
    Empregado(2, "DEMITIDO EM FEVEREIRO", "20200101", QStringLiteral("20240225"), QStringLiteral("N"));
    Empregado(3, "DEMITIDO EM MARCO", "20240115", QStringLiteral("20240305"), nulo);
    Empregado(4, "ADMITIDO EM ABRIL", "20240401", nulo, QStringLiteral("N"));
    Empregado(5, "DEMITIDO EM JANEIRO", "20200101", QStringLiteral("20240131"), QStringLiteral("N"));
    Empregado(6, "DISPENSADO", "20200101", nulo, QStringLiteral("S"));
    Afastamento(1, "20240301", nulo);
    Afastamento(2, "20240210", QStringLiteral("        "));
    Afastamento(3, "20240101", QStringLiteral("20240220"));  // back before the period

    FiltroTabelasAbono f;
    f.empresa = 1;
    f.inicio = QDate(2024, 2, 21);
    f.fim = QDate(2024, 3, 20);
    f.porNome = true;
    const TabelasAbono t = CarregaTabelasAbono(gConexao, f);
    QStringList nomes;
    for (const EmpregadoAbono& e : t.empregados) nomes << e.nome;
    // Employee 2 left on 25 February and stays in; employee 5 left on 31 January, the month before
    // the start, and is out, as are 4, admitted in April, and 6, exempt.
    EXPECT_EQ(nomes, (QStringList{"ADMITIDO EM MARCO", "DEMITIDO EM FEVEREIRO", "DEMITIDO EM MARCO"}));
    EXPECT_EQ(t.situacoes.value(1), QStringLiteral("Afastado: 05 - 01/03/2024 A //"));
    // Eight stored blanks are laid out as a date, so the slashes keep their spaces; the NULL
    // return above gives bare slashes.
    EXPECT_EQ(t.situacoes.value(2), QStringLiteral("Afastado: 05 - 10/02/2024 A   /  /    "));
    // The leave ended on 20 February, one day before the period starts.
    EXPECT_FALSE(t.situacoes.contains(3));
}
