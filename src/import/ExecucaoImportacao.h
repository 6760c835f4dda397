#pragma once
// The confirm of the import window (ConfirmaProcessamento) without the window: every mode's
// run, its checks with their messages, the staging, the per-employee and per-day steps, the
// calculation hook, in one transaction under the company's lock. The window collects the
// input, fills the context's interface and, after the run, shows the report and appends the
// audit records the run left in ctx.relatorio.
#include "ContextoImportacao.h"
#include <QString>
#include <QStringList>

namespace importacao {

// What the window's controls hold for the import modes ("1", "3", "5").
struct EntradaImportacao {
    int codigoLayOut = 0;          // the chosen layout of lstLayOutRelogio; 0 when none
    QString arquivo;               // txtArquivo
    int quantidadeDiscos = 1;      // txtQuantDiscos (0 counts as 1)
    QStringList relogios;          // txtRelogios(0..9)
    QString funcao;                // txtFuncao
    QStringList arquivoLayOut;     // mArquivoLayOut: the first ten layouts' default files
};

struct ResultadoExecucao {
    enum class Fim {
        Parado,         // a check stopped the run (its message shown): nothing written
        SemEmpregados,  // "Nenhum empregado selecionado ...": the period and staging committed
        Concluido,      // committed; the report lines and audit records are in ctx.relatorio
        Falhou,         // rolled back; `erro` holds the database's message (already shown)
    };
    Fim fim = Fim::Parado;
    QString foco;  // the control a stopped check puts the focus on (objectName)
    QString erro;
};

class ExecucaoImportacao {
public:
    ExecucaoImportacao(db::Connection& c, ContextoImportacao& ctx);
    ResultadoExecucao ConfirmaProcessamento(const EntradaImportacao& entrada);

private:
    db::Connection& m_c;
    ContextoImportacao& m_ctx;
};

} // namespace importacao
