#pragma once
// A company's employees and calculated days for the maintenance tests on the server, and the
// rows of a selection as texts.
#include "calculation/ColunasTeste.h"
#include "core/Apontamento.h"
#include "core/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include <QStringList>

namespace manutencaoteste {

// An employee of company 1 on node 01, badge ten times the code.
inline void EmpregadoDoSetor(int codigo) {
    gConexao.exec(QStringLiteral("INSERT INTO dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, DataAdmissao, "
                                 "EstruturaOrganizacional, DispensaPonto, NumeroChapa) "
                                 "VALUES (1, ?, ?, '20200101', '01', 'N', ?)"),
                  {codigo, QStringLiteral("EMPREGADO %1").arg(codigo), codigo * 10});
}

// A calculated Wednesday of March 2024 with one punch and the results `colunas`.
inline void DiaCalculado(int empregado, int dia, const char* colunas) {
    Apontamento l;
    l.CodigoEmpresa = 1;
    l.CodigoEmpregado = empregado;
    l.DataApontamento = QDate(2024, 3, dia);
    l.DiaSemana = QStringLiteral("Qua");
    l.Horario[0] = QStringLiteral("08:00");
    l.Apont[0] = QStringLiteral("08.00");
    l.Observacoes = QStringLiteral("CALCULADO");
    l.atual = testcalculo::Dia(colunas);
    db::Transaction t(gConexao);
    apontamento::Gravador(gConexao, apontamento::ColunasTabela(), apontamento::Gravador::Modo::Insere).grava(l);
    t.commit();
}

// Each row of `sql` on `c`, its values trimmed and joined by blanks.
inline QStringList LinhasDe(db::Connection& c, const QString& sql) {
    db::Recordset rs(c);
    rs.open(sql);
    QStringList r;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList campos;
        for (int i = 0; i < rs.fieldCount(); ++i) campos << rs.value(i).toString().trimmed();
        r << campos.join(QLatin1Char(' '));
    }
    return r;
}

} // namespace manutencaoteste
