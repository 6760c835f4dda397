// The run of the generated month, apart from the generator so that a program that only
// generates needs no run engine.
#include "GeradorImportacao.h"

namespace gerador {

importacao::ContextoImportacao ContextoGerado(const ImportacaoGerada& g, const QString& modo,
                                             Execucao& ui) {
    importacao::ContextoImportacao ctx;
    ctx.opcoes.modo = modo;
    ctx.opcoes.empresa = g.empresa;
    ctx.opcoes.dataInicial = g.inicio;
    ctx.opcoes.dataFinal = g.fim;
    ctx.mTamanhoEstrutura = 5;
    ctx.mTamanhoNivel = {2, 3, 0, 0, 0, 0};
    ctx.execucao = &ui;
    return ctx;
}

importacao::ResultadoExecucao Importa(db::Connection& c, const ImportacaoGerada& g,
                                      Execucao& ui) {
    importacao::ContextoImportacao ctx = ContextoGerado(g, QStringLiteral("1"), ui);
    importacao::EntradaImportacao entrada;
    entrada.codigoLayOut = g.layout;
    entrada.arquivo = g.arquivo;
    entrada.relogios = QStringList(10, QString());
    return importacao::ExecucaoImportacao(c, ctx).ConfirmaProcessamento(entrada);
}

} // namespace gerador
