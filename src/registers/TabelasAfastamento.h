#pragma once
// What the leave window's load reads for its pick lists and checks, without the window: the
// items of every list from its table, in the table's code order, the company's structure
// definition and nodes, the employees it may offer, and the eSocial reason 37 added to its
// table when it is missing.
#include "RegrasAfastamento.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace db { class Connection; }

struct ListasAfastamento {
    QStringList motivos;          // lstMotivoAfastamento: dnvSituacaoRAIS
    QStringList estados;          // lstUFEndAcidente, lstUFOCMedicoAtestado: Sigla alone
    QStringList motivoseSocial;   // lstCodMotivoAfastamento, 37 always among them
    QStringList lesoes;           // lstCodLesaoAtestado
    QStringList situacoesGeradoras;  // lstCodSitGeradoraAcidente
    QStringList agentes;          // lstCodAgntCausadorAcidente: agents, then diseases
    QStringList partes;           // lstCodParteAtingidaAcidente
    QStringList empregados;       // txtCodigo, by name
    QStringList estruturas;       // lstEstruturaOrganizacional
    TabelasCarregadas tabelas;    // for the checks (the employees aside)
    QStringList mensagens;        // the structure definition's messages, in order
};

// Each table read: its caption, then the rows read out of the count (the maximum is the
// count, or 1 for an empty table).
using ProgressoCarga = std::function<void(const QString& legenda, int lidas, int maximo)>;

ListasAfastamento CarregaListasAfastamento(db::Connection& c, int empresa,
                                           const ProgressoCarga& progresso = {});

// Inserts the row of reason 37 on its own; a key refused because another workstation has
// just inserted it counts as present. Any other refusal throws.
void InsereMotivoSuspensao(db::Connection& c);
