#pragma once
// Report totals by group: one accumulator for any nesting of groups. A row comes with its
// grouping keys (outermost first) and its figures; when a key changes, the groups from that
// level inwards close (innermost first) through the callback, which prints their block, and
// start again from zero. fecha() closes every open group; the general totals hold every row.
// Beside the fixed figures, each group sums figures by code (overtime by payroll event),
// listed in the order their codes first came; codes are never limited in number.
//
//   relatorios::TotaisPorGrupo t(1, 3);   // by structure; three figures
//   t.aoFecharGrupo = [&](int nivel, const QString& chave, const auto& totais) { ... };
//   for (...) { t.soma({estrutura}, {trab, faltas, atrasos}); t.somaCodigo("23", 150); }
//   t.fecha();
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace relatorios {

struct Totais {
    std::vector<double> figuras;
    std::vector<std::pair<QString, double>> porCodigo;  // in the order the codes came
    int linhas = 0;  // rows summed

    void soma(const std::vector<double>& valores);
    void somaCodigo(const QString& codigo, double valor);
    double codigo(const QString& codigo) const;  // 0 for a code never summed
};

class TotaisPorGrupo {
public:
    TotaisPorGrupo(int niveis, int figuras);

    // Closes the groups whose key changed, then adds the row to every level and the general
    // totals. `chaves` holds one key a level; `valores` up to `figuras` figures.
    void soma(const QStringList& chaves, const std::vector<double>& valores);
    // A figure by code of the row last summed (to its groups and the general totals).
    void somaCodigo(const QString& codigo, double valor);
    // Closes the open groups, innermost first.
    void fecha();

    // Called as a group closes: its level (0 outermost), its key and its totals.
    std::function<void(int nivel, const QString& chave, const Totais& totais)> aoFecharGrupo;

    const Totais& grupo(int nivel) const { return m_grupos[static_cast<size_t>(nivel)]; }
    const Totais& geral() const { return m_geral; }

private:
    void fechaDesde(int nivel);

    int m_figuras;
    std::vector<Totais> m_grupos;
    QStringList m_chaves;  // the open groups' keys; empty before the first row
    Totais m_geral;
};

} // namespace relatorios
