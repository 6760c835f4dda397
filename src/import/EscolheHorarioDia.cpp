#include "EscolheHorarioDia.h"
#include "PreparacaoEmpregado.h"
#include <cstdlib>

namespace importacao {

namespace {

constexpr int kSemDesvio = 9999;

} // namespace

int EscolheHorarioDia::Desvio(int codigo, const DadosDia& d) const {
    const HorarioTrabalho* h = m_tabelas.horario(codigo);
    if (!h) return kSemDesvio;
    const DiaHorario& dia = DiaDoHorario(*h, d.mDiaSemana);
    if (DiaEmBranco(dia)) return kSemDesvio;
    std::array<int, 4> tempo{}, marcacao{};
    for (int k = 0; k < 4; ++k) {
        tempo[k] = MinutosDoTexto(dia.textos[k]);
        marcacao[k] = MinutosDoTexto(d.mMarcacoes[k]);
    }
    int desvio = kSemDesvio;
    // The first punch counts even when its slot is empty; the others only when present.
    if (tempo[0] > 0) desvio = std::abs(marcacao[0] - tempo[0]);
    for (int k = 1; k < 4; ++k)
        if (tempo[k] > 0 && marcacao[k] > 0) desvio += std::abs(marcacao[k] - tempo[k]);
    return desvio;
}

int EscolheHorarioDia::Escolhe(DadosEmpregado& emp, DadosDia& d) const {
    int menor = kSemDesvio;
    int escolhido = 0;
    // On equal deviations the candidate listed first stays.
    for (int i = 0; i < emp.mQuantidadeHorarios; ++i) {
        const int codigo = emp.mCodigosHorario[static_cast<size_t>(i)];
        const int desvio = Desvio(codigo, d);
        if (desvio < menor) {
            menor = desvio;
            escolhido = codigo;
        }
    }
    // No candidate qualifies: the day keeps the schedule it started with.
    if (escolhido == 0) return 0;
    const DiaHorario& dia = DiaDoHorario(*m_tabelas.horario(escolhido), d.mDiaSemana);
    d.mHorarioDia = dia.textos;
    if (!d.mHorarioDia[0].left(2).trimmed().isEmpty())
        if (const std::optional<int> span = DuracaoDaJornada(d.mHorarioDia)) emp.mDuracaoJornada = *span;
    emp.mDuracaoJornada = std::max(emp.mDuracaoJornada, 660);
    emp.mHorarioAtual = escolhido;
    return escolhido;
}

} // namespace importacao
