/*
 * Accumulates report rows in a single pass into one total per grouping level plus a general total.
 * Each row's keys are compared with those of the open groups, and the first difference closes that
 * level and the ones inside it before the row is added. Rows must therefore arrive grouped by
 * their keys, and a last fecha() is needed to deliver the groups still open.
 */
#include "TotaisPorGrupo.h"

namespace relatorios {

void Totais::soma(const std::vector<double>& valores) {
    if (figuras.size() < valores.size()) figuras.resize(valores.size(), 0.0);
    for (size_t i = 0; i < valores.size(); ++i) figuras[i] += valores[i];
    ++linhas;
}

void Totais::somaCodigo(const QString& c, double valor) {
    for (auto& [codigo, total] : porCodigo)
        if (codigo == c) {
            total += valor;
            return;
        }
    porCodigo.emplace_back(c, valor);
}

double Totais::codigo(const QString& c) const {
    for (const auto& [codigo, total] : porCodigo)
        if (codigo == c) return total;
    return 0.0;
}

TotaisPorGrupo::TotaisPorGrupo(int niveis, int figuras)
    : m_figuras(figuras), m_grupos(static_cast<size_t>(niveis)) {
    for (Totais& t : m_grupos) t.figuras.assign(static_cast<size_t>(figuras), 0.0);
    m_geral.figuras.assign(static_cast<size_t>(figuras), 0.0);
}

void TotaisPorGrupo::soma(const QStringList& chaves, const std::vector<double>& valores) {
    const int niveis = static_cast<int>(m_grupos.size());
    // With keys A, 1 open, a row B, 1 differs at level 0, so level 1 closes too although its own
    // key is the same.
    if (!m_chaves.isEmpty())
        for (int n = 0; n < niveis; ++n)
            if (chaves.value(n) != m_chaves.value(n)) {
                fechaDesde(n);
                break;
            }
    // Replaced only after the closing, because the callback is given the old keys.
    m_chaves = chaves.mid(0, niveis);
    while (m_chaves.size() < niveis) m_chaves << QString();
    for (Totais& t : m_grupos) t.soma(valores);
    m_geral.soma(valores);
}

// Must follow the row's soma(): called before it, the value would land in groups that soma() may
// be about to close.
void TotaisPorGrupo::somaCodigo(const QString& codigo, double valor) {
    for (Totais& t : m_grupos) t.somaCodigo(codigo, valor);
    m_geral.somaCodigo(codigo, valor);
}

void TotaisPorGrupo::fecha() {
    if (!m_chaves.isEmpty()) fechaDesde(0);
    m_chaves.clear();
}

void TotaisPorGrupo::fechaDesde(int nivel) {
    for (int n = static_cast<int>(m_grupos.size()) - 1; n >= nivel; --n) {
        Totais& t = m_grupos[static_cast<size_t>(n)];
        if (aoFecharGrupo) aoFecharGrupo(n, m_chaves.value(n), t);
        t = Totais{};
        t.figuras.assign(static_cast<size_t>(m_figuras), 0.0);
    }
}

} // namespace relatorios
