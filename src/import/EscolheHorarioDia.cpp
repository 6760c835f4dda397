#include "EscolheHorarioDia.h"
#include "PreparacaoEmpregado.h"

namespace importacao {

int EscolheHorarioDia::Desvio(int, const DadosDia&) const { return 9999; }

int EscolheHorarioDia::Escolhe(DadosEmpregado&, DadosDia&) const { return 0; }

} // namespace importacao
