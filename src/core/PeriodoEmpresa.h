#pragma once
// The company's period in use: ApontamentoInicio and ApontamentoFim of dnvEmpresas, as the
// import, the calculation and the period windows propose them.
#include <QDate>

namespace db {
class Connection;
}

struct PeriodoEmpresa {
    QDate inicio, fim;  // invalid where the column is blank or not a "yyyyMMdd" date
};

// The period of company `empresa`; both invalid when there is no such company. Database errors
// are not trapped (db::DbError).
PeriodoEmpresa PeriodoDaEmpresa(db::Connection& c, int empresa);

// The date a new entry proposes: the first day of the period in use, else the date of the
// operator's last entry, else `hoje`.
QDate DataProposta(const PeriodoEmpresa& periodo, const QDate& ultimaEntrada, const QDate& hoje);
