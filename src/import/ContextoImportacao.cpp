/*
 * Keeps one program-wide calculation hook, null until installed; a later installation replaces it.
 */
#include "ContextoImportacao.h"

namespace importacao {

namespace {
GanchoCalculo* g_gancho = nullptr;
}

GanchoCalculo* CalculoInstalado() { return g_gancho; }

void InstalaCalculo(GanchoCalculo* gancho) { g_gancho = gancho; }

} // namespace importacao
