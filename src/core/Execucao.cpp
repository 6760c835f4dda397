/*
 * Appends a run's audit records in order and copies the shared settings it takes.
 */
#include "Execucao.h"
#include "Auditoria.h"
#include "Globals.h"

void RelatorioExecucao::gravaAuditoria() const {
    for (const RegistroAuditoria& a : auditoria)
        RegistraLog(a.acao, a.chave);
}

AmbienteExecucao AmbienteExecucao::atual() {
    return {gEspecial, gBancoDados, gPastaTrabalho};
}
