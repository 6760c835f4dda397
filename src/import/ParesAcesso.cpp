#include "ParesAcesso.h"

namespace importacao {

ParesAcesso::ParesAcesso(ContextoImportacao& ctx, AcessosGravados& gravados)
    : m_ctx(ctx), m_gravados(gravados) {}

QVector<ParAcesso> ParesAcesso::forma(const EmpregadoImportacao&, DadosDia&) { return {}; }

} // namespace importacao
