#include "Execucao.h"
#include "Auditoria.h"
#include "Globals.h"

void RelatorioExecucao::gravaAuditoria() const {
    for (const RegistroAuditoria& a : auditoria)
        RegistraLog(a.acao, a.chave);
}

AmbienteExecucao AmbienteExecucao::Atual() {
    return {gEspecial, gBancoDados, gPastaTrabalho};
}
