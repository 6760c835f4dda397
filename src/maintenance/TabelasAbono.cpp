/*
 * Gathers in one value the lookup lists of a company and period, three through the shared loaders
 * and the justifications through a query of its own.
 */
#include "TabelasAbono.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/text/Text.h"

namespace manutencao {

TabelasAbono CarregaTabelasAbono(db::Connection& c, int empresa, const QDate& inicio, const QDate& fim,
                                 const FiltroEmpregados& f) {
    TabelasAbono t;
    t.empregados = CarregaEmpregadosPeriodo(c, empresa, inicio, fim, f);
    t.estruturas = CarregaEstruturas(c, empresa);
    t.afastamentos = CarregaAfastamentosPeriodo(c, empresa, inicio, fim);
    db::Recordset rs(c);
    // The query takes neither company nor period, so the same codes come back whichever of them is
    // asked for.
    rs.open(QStringLiteral("SELECT CodigoJustificativa, Descricao FROM dnvJustificativas ORDER BY CodigoJustificativa"));
    for (; !rs.eof(); rs.moveNext())
        t.justificativas.push_back({rs.integer(QStringLiteral("CodigoJustificativa")),
                                    text::trimRight(rs.text(QStringLiteral("Descricao")))});
    return t;
}

} // namespace manutencao
