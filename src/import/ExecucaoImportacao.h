#pragma once
// The confirm of the import window (ConfirmaProcessamento) without the window: every mode's
// run, its checks with their messages, the staging, the per-employee and per-day steps, the
// calculation hook, in one transaction under the company's lock. The window collects the
// input, fills the context's Execucao and, after the run, shows the report and appends the
// audit records the run left in ctx.relatorio.
#include "ContextoImportacao.h"
#include "TabelasImportacao.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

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

// The shortest time between two progress captions of a run: 200 ms unless set; 0 shows
// every caption (a test that follows them all).
void DefineIntervaloLegendas(int milissegundos);

// The run's employees (the import's selection, also the calculation's): not exempt (a NULL
// mark is not an exemption), of the company unless every company is imported; one chosen
// employee whatever his dates and structure; otherwise not dismissed before the start
// date's month, admitted by the end date's month, and under the chosen structure node (its
// prefix length goes into ctx.estado.mTamanhoFiltroEstrutura).
QVector<EmpregadoExecucao> SelecionaEmpregados(db::Connection& c, ContextoImportacao& ctx);

// The leaves that overlap the period: begun by its end and open (NULL or blank return) or
// returned on or after its start; the company's, or every company's. `bancoDados` the
// dialect's database kind (gBancoDados).
QVector<AfastamentoExecucao> CarregaAfastamentos(db::Connection& c, const QDate& inicio,
                                                   const QDate& fim,
                                                   std::optional<int> empresa,
                                                   const QString& bancoDados);

// The run's reference tables, read once with bound values (modes "1" and "5"): every
// schedule, the structure nodes (when the company names a structure level), the period's
// holidays and days off and the leaves that overlap it, of the company or of every company
// under the all-companies import. The leaves also go into ctx.afastamentos.
void CarregaTabelasImportacao(db::Connection& c, ContextoImportacao& ctx,
                              TabelasImportacao& tabelas);

} // namespace importacao
