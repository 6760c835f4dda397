/*
 * Sorts the result columns into six groups by their place in the catalogue and builds the list of
 * columns a run may store. ColunasGravadas walks the groups in kGrupos order, drops the unticked
 * ones and, in mode "4", swaps each kept column for its "_O" twin.
 */
#include "ColunasGravacao.h"
#include <array>

namespace calculo {

namespace {

// The row holds each group's columns together, from its first column to the next group's.
Grupo GrupoDe(Coluna c) {
    // Each test relies on the ones before it, so they must stay in catalogue order: ColHorasExtras
    // itself fails the first and is HE. A column past the results would come out as AT.
    if (c < ColHorasExtras) return Grupo::HT;
    if (c < ColAdicNoturno) return Grupo::HE;
    if (c < ColFaltas) return Grupo::AN;
    if (c < ColDSR) return Grupo::FA;
    if (c < ColAtrasos) return Grupo::DS;
    return Grupo::AT;
}

} // namespace

Grupo GrupoColuna(Coluna atual) { return GrupoDe(atual); }

const std::vector<Coluna>& ColunasGrupo(Grupo g) {
    // Built once, on the first call. The enum's value is the index, so a seventh group needs a
    // larger array.
    static const std::array<std::vector<Coluna>, 6> grupos = [] {
        std::array<std::vector<Coluna>, 6> r;
        for (int c = 0; c < kQtdResultados; ++c) r[size_t(GrupoDe(Coluna(c)))].push_back(Coluna(c));
        return r;
    }();
    return grupos[size_t(g)];
}

bool GrupoMarcado(const OpcoesExecucao& op, Grupo g) {
    if (op.modo == QLatin1String("1")) return true;
    switch (g) {
    case Grupo::HT: return op.calculaHT;
    case Grupo::HE: return op.calculaHE;
    case Grupo::AN: return op.calculaAN;
    case Grupo::FA: return op.calculaFA;
    case Grupo::DS: return op.calculaDS;
    case Grupo::AT: return op.calculaAT;
    }
    return false;
}

bool TodosGruposMarcados(const OpcoesExecucao& op) {
    for (Grupo g : kGrupos)
        if (!GrupoMarcado(op, g)) return false;
    return true;
}

std::vector<Coluna> ColunasGravadas(const OpcoesExecucao& op) {
    const bool original = op.modo == QLatin1String("4");
    std::vector<Coluna> r;
    for (Grupo g : kGrupos) {
        if (!GrupoMarcado(op, g)) continue;
        for (Coluna c : ColunasGrupo(g)) {
            if (!original) r.push_back(c);
            else if (TemOriginal(c) && c != ColHorasExtrasAbonadas && c != ColAdicNoturnoAbonados)
                r.push_back(Original(c));
        }
    }
    if (op.modo == QLatin1String("1")) return r;
    // With FA ticked the loop has already listed both columns, and adding them again would repeat
    // them.
    if (!GrupoMarcado(op, Grupo::FA)) {
        r.push_back(original ? Original(ColFaltas) : ColFaltas);
        r.push_back(original ? Original(ColFaltasEmHoras) : ColFaltasEmHoras);
    }
    r.push_back(original ? ColObservacoes_O : ColObservacoes);
    if (!original && TodosGruposMarcados(op)) r.push_back(ColJustificativa);
    return r;
}

} // namespace calculo
