#include "RegistrosPeriodo.h"

namespace importacao {

ApontamentosGravados ApontamentosGravados::carrega(db::Connection&, const ContextoImportacao&) {
    return {};
}
const DiaImportado* ApontamentosGravados::procura(const ChaveDia&) const { return nullptr; }
void ApontamentosGravados::carregaLinhas(QVector<DiaImportado> linhas) { m_linhas = std::move(linhas); }

AcessosGravados AcessosGravados::carrega(db::Connection&, const ContextoImportacao&) { return {}; }
int AcessosGravados::ultimaSequencia(const ChaveDia&) const { return 0; }
QVector<ParAcesso> AcessosGravados::pares(const ChaveDia&) const { return {}; }
void AcessosGravados::adiciona(const ParAcesso&) {}
int AcessosGravados::quantidade() const { return 0; }

} // namespace importacao
