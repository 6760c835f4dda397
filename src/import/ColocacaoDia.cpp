#include "ColocacaoDia.h"

namespace importacao {

ColocacaoDia::ColocacaoDia(ContextoImportacao& ctx, const ApontamentosGravados& gravados)
    : m_ctx(ctx), m_gravados(gravados) {}

QString ColocacaoDia::perguntaSobrescreve(const QDate& data, int codigoEmpregado) {
    return QStringLiteral("Data: ") + data.toString(QStringLiteral("dd/MM/yyyy"))
           + QStringLiteral(", Empregado: ") + QString::number(codigoEmpregado)
           + QStringLiteral(" já existe Apontamento ! Confirme com SIM para Sobrescreve os registros "
                            "já existentes ou NÃO para manter os registros já existentes ?");
}

DiaImportado ColocacaoDia::coloca(const EmpregadoImportacao&, DadosDia&) { return {}; }

} // namespace importacao
