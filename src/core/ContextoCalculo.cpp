#include "ContextoCalculo.h"
#include "Auditoria.h"

namespace {
GanchoCalculo* g_gancho = nullptr;
}

GanchoCalculo* CalculoInstalado() { return g_gancho; }

void InstalaCalculo(GanchoCalculo* gancho) { g_gancho = gancho; }

QString ChaveExecucao(const OpcoesExecucao& o) {
    if (o.empregado)
        return ChaveLog({o.empresa, o.dataInicial, o.dataFinal, *o.empregado});
    return ChaveLog({o.empresa, o.dataInicial, o.dataFinal, "TODOS"});
}
