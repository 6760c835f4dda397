#include "Globals.h"

void ResetVariaveisGlobais() {
    // The audit selection goes first: it reads through the connection. The connection itself
    // is left as it is: a test opens it on its own fresh database (which may be a schema that
    // its fixture still has to drop through it), and whoever wants it closed closes it.
    gRsLog.close();

    gServidor.clear();
    gUsuarioSQL.clear();
    gSenhaSQL.clear();
    gUsuarioLeitura.clear();
    gSenhaLeitura.clear();
    gTipoAcesso.clear();
    gStringConexao.clear();
    gBancoDados.clear();
    gTipoHora.clear();
    gTipoImpressora.clear();
    gOrdemEmpregados.clear();
    gEspecial = {};
    gIdEmpregadoPadrao.clear();
    gTipoRelogio.clear();
    gSeparadorDecimal.clear();
    gImpressoraTexto.clear();
    gUsuarioManutencao.clear();
    gSenhaManutencaoHash.clear();
    gRaizInscricao.clear();

    gSqlSemRescisao.clear();
    gSqlSubstring.clear();
    gSqlContagem.clear();

    gLoginOk = false;
    gUsuario.clear();
    gPermissoes.clear();
    gEmpresasPermitidas.clear();
    gEstruturasPermitidas.clear();
    gFiltroEstruturas.clear();
    gFiltroEstruturasValores.clear();
    gNumeroUsuario = 0;
    gEmpresa = 0;
    gDataBase.clear();

    gPastaTrabalho.clear();
    gPastaPrograma.clear();
    gPastaPadrao.clear();
    gDiretorioImpressaoRapida.clear();

    gModo.clear();

    gRotina.clear();
    gOpcao.clear();
    gAcao.clear();
    gChave.clear();

    gInicioPagina.assign(2, 0);
    gTotalPaginas = 0;
    gTituloImpressao.clear();

    gRelatorioConfirmado.clear();
    gTipoRelatorio.clear();
    gOrdemRelatorio.clear();
    gEmpregadoInicial.clear();
    gEmpregadoFinal.clear();
    gCondicaoE = false;
    gCondicaoE1 = false;
    gCondicaoOu = false;
    gCondicaoOu1 = false;
    gDataInicial.clear();
    gDataFinal.clear();
    gRetornoInicial.clear();
    gRetornoFinal.clear();
    gMotivoAfastamento.clear();
    gComandoSQL.clear();
}
