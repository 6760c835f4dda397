#include "PreparacaoEmpregado.h"

namespace importacao {

PreparacaoEmpregado::PreparacaoEmpregado(ContextoImportacao& ctx, const TabelasImportacao& tabelas,
                                         const TabelaAuxiliar& auxiliar)
    : m_ctx(ctx), m_tabelas(tabelas), m_auxiliar(auxiliar) {}

bool PreparacaoEmpregado::PreparaEmpregado(const EmpregadoImportacao&, DadosEmpregado&) { return true; }

bool PreparacaoEmpregado::IniciaDia(const EmpregadoImportacao&, const DadosEmpregado&, const QDate&,
                                    DadosDia&) const {
    return false;
}

int MinutosDoTexto(const QString& horario) { return MinutosDoHorario(horario).value_or(0); }

std::optional<int> DuracaoDaJornada(const std::array<QString, 4>&) { return std::nullopt; }

} // namespace importacao
