// Kept apart from the registration with a given run, so that a program that supplies its own
// run does not need the engine.
#include "RegistraImportacao.h"
#include "core/Globals.h"

void RegistraImportacao() {
    RegistraImportacao([](importacao::ContextoImportacao& ctx,
                          const importacao::EntradaImportacao& entrada) {
        return importacao::ExecucaoImportacao(gConexao, ctx).ConfirmaProcessamento(entrada);
    });
}
