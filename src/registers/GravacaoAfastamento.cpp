/*
 * Copies an employee's most recent leave into the employee's own row after a leave is saved or
 * deleted. Both entry points open that row through AbreEmpregadoAfastamento(), let
 * AtualizaAfastamentoEmpregado() set the leave columns, and store it with one update(). The
 * statements run on the shared gConexao, so they take part in the transaction the caller holds
 * there.
 */
#include "GravacaoAfastamento.h"
#include "RegrasAfastamento.h"
#include "core/Globals.h"
#include "platform/db/Recordset.h"
#include <stdexcept>

bool AbreEmpregadoAfastamento(db::Recordset& rs, int empresa, int empregado) {
    // The values follow the placeholders from left to right: company, those of gFiltroEstruturas,
    // employee. A change to the order in the statement has to be made here too.
    QVariantList valores{empresa};
    valores << gFiltroEstruturasValores << empregado;
    rs.open(gConexao,
            QStringLiteral("Select * from dnvEmpregados Where CodigoEmpresa = ?") +
                gFiltroEstruturas + QStringLiteral(" And CodigoEmpregado = ?"),
            valores, QStringLiteral("dnvEmpregados"));
    return rs.recordCount() > 0;
}

bool AfastamentoExiste(int empresa, int empregado, const QString& dataSaida) {
    return gConexao
               .scalar(QStringLiteral("Select count(*) from dnvAfastamentos Where CodigoEmpresa = ? "
                                      "And CodigoEmpregado = ? And DataSaida = ?"),
                       {empresa, empregado, dataSaida})
               .toInt() > 0;
}

void AtualizaAfastamentoEmpregado(db::Recordset& emp, int empresa, int empregado) {
    db::Recordset ultimo;
    // Rows come newest first, so the fields read below are those of the latest leave: a stored
    // 20240105 comes before 20231230.
    ultimo.open(gConexao,
                QStringLiteral("Select DataSaida, DataRetorno, MotivoAfastamento from "
                               "dnvAfastamentos Where CodigoEmpresa = ? And CodigoEmpregado = ? "
                               "Order by DataSaida Desc"),
                {empresa, empregado});
    if (ultimo.recordCount() == 0) {
        emp.setValue(QStringLiteral("DataSaidaAfastamento"), QString());
        emp.setValue(QStringLiteral("DataRetornoAfastamento"), QString());
        return;
    }
    emp.setValue(QStringLiteral("DataSaidaAfastamento"),
                 ultimo.text(QStringLiteral("DataSaida")).trimmed());
    emp.setValue(QStringLiteral("DataRetornoAfastamento"),
                 ultimo.text(QStringLiteral("DataRetorno")).trimmed());
    emp.setValue(QStringLiteral("SituacaoEmpregado"),
                 ultimo.text(QStringLiteral("MotivoAfastamento")).trimmed().left(2));
}

void GravacaoAfastamento::GravaEmpregado(int empresa, int empregado,
                                         const std::optional<QString>& estrutura) {
    db::Recordset emp;
    if (!AbreEmpregadoAfastamento(emp, empresa, empregado))
        throw std::runtime_error(kMsgEmpregadoNaoCadastrado.toStdString());
    AtualizaAfastamentoEmpregado(emp, empresa, empregado);
    // No value keeps the stored structure, while an empty string would be written over it.
    if (estrutura) emp.setValue(QStringLiteral("EstruturaOrganizacional"), *estrutura);
    emp.update();
}

void GravacaoAfastamento::AposExcluir(int empresa, int empregado) {
    db::Recordset emp;
    if (!AbreEmpregadoAfastamento(emp, empresa, empregado))
        return;
    AtualizaAfastamentoEmpregado(emp, empresa, empregado);
    emp.update();
}
