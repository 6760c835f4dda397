#pragma once
// The console's activation: the company's header and stored period, the structure's
// definition, the mode's reference tables, the day-type flags and the rule setting, the pick
// lists' items; and the run-end audit key of the mode.
#include "ContextoConsole.h"
#include "SelecaoEmpregados.h"
#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace console {

// The activation's reference data: company header, structure definition, the mode's
// selections, the day-type flags and the company's rule setting. Messages go through
// ctx.execucao. Returns the company's stored processing period (invalid dates when unset).
struct PeriodoEmpresa {
    QDate inicio, fim;
};
PeriodoEmpresa AtivacaoConsole(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p);

// The pick-list items (Part of the activation): employees "######-Nome" by name, structures
// by code with the padding of short codes.
QStringList ItensEmpregados(db::Connection& c, const ParametrosConsole& p);
QString ItemEstrutura(const EstruturaConsole& e, int tamanhoEstrutura);

// The run-end audit key of the mode.
QString ChaveAuditoriaConsole(const ModoConsole& m, const OpcoesRunConsole& o, int empresa);

// The run-end audit key of the mode.
QString ChaveAuditoriaConsole(const ModoConsole& m, const OpcoesRunConsole& o, int empresa);

} // namespace console
