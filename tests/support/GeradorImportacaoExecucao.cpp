// The run of the generated month, apart from the generator so that a program that only
// generates needs no run engine.
#include "GeradorImportacao.h"

namespace gerador {

importacao::ResultadoExecucao Importa(db::Connection& c, const ImportacaoGerada& g,
                                      importacao::InterfaceExecucao& ui) {
    importacao::ContextoImportacao ctx;
    ctx.opcoes.modo = QStringLiteral("1");
    ctx.opcoes.empresa = g.empresa;
    ctx.opcoes.dataInicial = g.inicio;
    ctx.opcoes.dataFinal = g.fim;
    ctx.interface = &ui;
    importacao::EntradaImportacao entrada;
    entrada.codigoLayOut = g.layout;
    entrada.arquivo = g.arquivo;
    return importacao::ExecucaoImportacao(c, ctx).ConfirmaProcessamento(entrada);
}

} // namespace gerador
