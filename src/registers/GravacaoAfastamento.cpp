#include "GravacaoAfastamento.h"
#include "RegrasAfastamento.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "platform/db/Recordset.h"

bool AbreEmpregadoAfastamento(db::Recordset& rs, int empresa, int empregado) {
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

ResultadoGravacao GravacaoAfastamento::Inclui(db::Recordset& principal, int empresa, int empregado,
                                              const QString& dataSaida, const Preenche& preenche,
                                              const EmpregadoDoAfastamento& e) {
    try {
        db::Transaction t(gConexao);
        db::Recordset emp;
        if (!AbreEmpregadoAfastamento(emp, empresa, empregado))
            return ResultadoGravacao::EmpregadoNaoCadastrado;
        if (AfastamentoExiste(empresa, empregado, dataSaida))
            return ResultadoGravacao::AfastamentoCadastrado;

        principal.addNew();
        principal.setValue(QStringLiteral("CodigoEmpresa"), empresa);
        principal.setValue(QStringLiteral("CodigoEmpregado"), empregado);
        principal.setValue(QStringLiteral("DataSaida"), dataSaida);
        preenche(principal, true);
        principal.update();

        AtualizaAfastamentoEmpregado(emp, empresa, empregado);
        if (e.estrutura) emp.setValue(QStringLiteral("EstruturaOrganizacional"), *e.estrutura);
        emp.update();
        t.commit();
    } catch (...) {
        // Whatever the selection took in stays out of it: it is read again as stored.
        if (principal.editing()) principal.cancelUpdate();
        principal.requery();
        throw;
    }
    RegistraLog(AcaoInclusao, ChaveAfastamento(empresa, empregado, dataSaida));
    principal.requery();
    LocalizaUltimoAfastamento(principal, empregado);
    return ResultadoGravacao::Gravado;
}

ResultadoGravacao GravacaoAfastamento::Altera(db::Recordset& principal, const Preenche& preenche,
                                              const EmpregadoDoAfastamento& e) {
    const int empresa = principal.integer(QStringLiteral("CodigoEmpresa"));
    const int empregado = principal.integer(QStringLiteral("CodigoEmpregado"));
    const QString dataSaida = principal.text(QStringLiteral("DataSaida"));
    const int posicao = principal.position();
    try {
        db::Transaction t(gConexao);
        db::Recordset emp;
        if (!AbreEmpregadoAfastamento(emp, empresa, empregado))
            return ResultadoGravacao::EmpregadoNaoCadastrado;
        preenche(principal, false);
        principal.update();
        AtualizaAfastamentoEmpregado(emp, empresa, empregado);
        if (e.estrutura) emp.setValue(QStringLiteral("EstruturaOrganizacional"), *e.estrutura);
        emp.update();
        t.commit();
    } catch (...) {
        if (principal.editing()) principal.cancelUpdate();
        principal.requery();
        principal.setPosition(std::min(posicao, principal.recordCount() - 1));
        throw;
    }
    RegistraLog(AcaoAlteracao, ChaveAfastamento(empresa, empregado, dataSaida.trimmed()));
    return ResultadoGravacao::Gravado;
}

void GravacaoAfastamento::AposExcluir(int empresa, int empregado) {
    db::Recordset emp;
    if (!AbreEmpregadoAfastamento(emp, empresa, empregado))
        return;
    AtualizaAfastamentoEmpregado(emp, empresa, empregado);
    emp.update();
}
