#include "core/Globals.h"
#include "Inicio.h"
#include "Startup.h"

bool Main() {
    MostraSplash();
    if (!IniciaConexaoEBanco(PastaPrograma()))
        return false;
    if (!PrimeiroUsuario())
        return false;
    ExecutaLogin();
    if (!gLoginOk)
        return false;
    AbreJanelaPrincipal();
    return true;
}

// From the tools menu: only with the engine setting "SQL"; a step the database refuses is
// shown with its number and description and the program goes on.
void VerificaEstruturaBD() {
    if (gBancoDados != QLatin1String("SQL"))
        return;
    try {
        ExecutaVerificacaoEstrutura();
    } catch (const std::exception& erro) {
        MostraErro(erro);
    }
}
