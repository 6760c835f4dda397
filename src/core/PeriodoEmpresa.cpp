/*
 * Reads a company's period from its row and picks the date to propose, with an invalid QDate
 * standing for a missing one.
 */
#include "PeriodoEmpresa.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"

PeriodoEmpresa PeriodoDaEmpresa(db::Connection& c, int empresa) {
    db::Recordset rs(c);
    rs.open(QStringLiteral("Select ApontamentoInicio, ApontamentoFim from dnvEmpresas Where Codigo = ?"), {empresa});
    if (rs.eof()) return {};
    return {text::dateFromYmd(rs.text(QStringLiteral("ApontamentoInicio"))),
            text::dateFromYmd(rs.text(QStringLiteral("ApontamentoFim")))};
}

QDate DataProposta(const PeriodoEmpresa& periodo, const QDate& ultimaEntrada, const QDate& hoje) {
    // A period with an invalid fim still decides the date, since inicio alone is tested.
    if (periodo.inicio.isValid()) return periodo.inicio;
    if (ultimaEntrada.isValid()) return ultimaEntrada;
    return hoje;
}
