/*
 * Fills the leave and structure tables of a run and answers lookups by key. A found entry is
 * returned as a pointer or reference into the hash, so it must not be kept across a change to that
 * table.
 */
#include "TabelasImportacao.h"
#include <algorithm>

namespace importacao {

void TabelasImportacao::defineAfastamentos(const QVector<AfastamentoExecucao>& lista) {
    afastamentos.clear();
    for (const AfastamentoExecucao& a : lista)
        afastamentos[{a.CodigoEmpresa, a.CodigoEmpregado}].push_back(a);
    for (auto& l : afastamentos)
        std::stable_sort(l.begin(), l.end(), [](const AfastamentoExecucao& a, const AfastamentoExecucao& b) {
            return a.DataSaida < b.DataSaida;
        });
}

void TabelasImportacao::defineEstruturas(const QVector<NoEstrutura>& nos) {
    estruturas.clear();
    // A company and code given twice keep the later row.
    for (const NoEstrutura& n : nos)
        estruturas.insert({n.CodigoEmpresa, n.CodigoEstrutura}, n);
}

const NoEstrutura* TabelasImportacao::estrutura(int empresa, const QString& codigo) const {
    const auto it = estruturas.constFind({empresa, codigo});
    return it == estruturas.constEnd() ? nullptr : &*it;
}

const QVector<AfastamentoExecucao>& TabelasImportacao::afastamentosDe(int empresa, int empregado) const {
    // A shared empty list, so that a reference can be returned for an employee without leaves.
    static const QVector<AfastamentoExecucao> nenhum;
    const auto it = afastamentos.constFind({empresa, empregado});
    return it == afastamentos.constEnd() ? nenhum : *it;
}

const HorarioTrabalho* TabelasImportacao::horario(int codigo) const {
    const auto it = horarios.constFind(codigo);
    return it == horarios.constEnd() ? nullptr : &*it;
}

int TabelasImportacao::primeiroHorario() const {
    int menor = 0;
    bool algum = false;
    // The hash has no order, so the keys are all compared; without `algum` the initial 0 would win
    // over codes 3 and 7.
    for (auto it = horarios.constBegin(); it != horarios.constEnd(); ++it)
        if (!algum || it.key() < menor) {
            menor = it.key();
            algum = true;
        }
    return menor;
}

} // namespace importacao
