#include "EnquadramentoMarcacoes.h"
#include "PreparacaoEmpregado.h"

namespace importacao {

EnquadramentoMarcacoes::EnquadramentoMarcacoes(ContextoImportacao& ctx, const TabelasImportacao& tabelas,
                                               TabelaAuxiliar& auxiliar, const QString& sentidoEntrada)
    : m_ctx(ctx), m_auxiliar(auxiliar), m_sentidoEntrada(sentidoEntrada), m_escolha(tabelas) {}

void EnquadramentoMarcacoes::Enquadra(const EmpregadoImportacao&, DadosEmpregado&, DadosDia&) {}

} // namespace importacao
