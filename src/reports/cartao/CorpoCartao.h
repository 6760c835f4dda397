#pragma once
// The bodies of the time-card modes ("1" current figures, "G" original figures: complete
// card, "Só Totais", "Etiqueta") and of the hours-bank mode ("B": statement, summary,
// export), over the console's run data held in the context and through its page rule and
// output (ctx.saida; the console writes the report totals after the loop). The card classifies each
// employee's overtime in memory; the band pairs it changes are marked in the context, which
// the console writes in its transaction (mode "G" changes none).
//
//   cartao::InstalaCorposCartao();   // modes "1", "G" and "B" offered
#include "CartaoPonto.h"
#include "reports/ModosConsole.h"
#include <QDate>
#include <memory>

namespace db {
class Connection;
}

namespace cartao {

// Whether the run writes raw text: "Rápida (matricial)" without "Visualisar antes de imprimir".
bool SaidaMatricialDaExecucao(const OpcoesRunConsole& o);
// The card's options from the run's.
OpcoesCartao OpcoesDoCartao(const ContextoConsole& ctx, int empresa);

// The event table in force for the employee (ContextoConsole::tabelaEmVigor): his own, else
// his structure's or a node's above it, else the company's; 0 when none (the lowest code then
// classifies).
int TabelaEmVigor(const ContextoConsole& ctx, const EmpregadoConsole& e);
// Whether the employee passes the entry-time window by his earliest day's entry time.
bool DentroDaFaixaEntrada(const ContextoConsole& ctx, const Apontamento& primeiroDia);

// Whether the original calculation has run over some day of the company in the period: the
// original figures of a day it never calculated are NULL (its absences and its observation
// are written by every original run). Throws db::DbError.
bool TemCalculoOriginal(db::Connection& c, int empresa, const QDate& inicio, const QDate& fim);
// Why the original card is not printed when it has not.
QString MensagemSemCalculoOriginal(const QDate& inicio, const QDate& fim);

// ImprimeCartao, once per employee.
class CorpoCartao : public CorpoConsole {
public:
    void Executa(ContextoConsole& ctx) override;
    apontamento::Colunas ColunasLidas(const ContextoConsole& ctx) const override;
};

// ExtratoBancoHoras, once per employee.
class CorpoExtratoBancoHoras : public CorpoConsole {
public:
    void Executa(ContextoConsole& ctx) override;
};

void InstalaCorposCartao();

} // namespace cartao
