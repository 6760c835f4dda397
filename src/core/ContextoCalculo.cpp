/*
 * Keeps the one installed calculation hook in a plain pointer that it never deletes, and derives
 * from a run's options its audit key and whether excuses follow.
 */
#include "ContextoCalculo.h"
#include "Auditoria.h"

namespace {
GanchoCalculo* g_gancho = nullptr;
}

GanchoCalculo* CalculoInstalado() { return g_gancho; }

void InstalaCalculo(GanchoCalculo* gancho) { g_gancho = gancho; }

bool AbonosAposCalculo(const OpcoesExecucao& o) {
    return o.modo == QLatin1String("1") || (o.modo == QLatin1String("2") && !o.importaSemHorario);
}

QString ChaveExecucao(const OpcoesExecucao& o) {
    if (o.empregado)
        return ChaveLog({o.empresa, o.dataInicial, o.dataFinal, *o.empregado});
    return ChaveLog({o.empresa, o.dataInicial, o.dataFinal, "TODOS"});
}
