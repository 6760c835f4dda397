#pragma once
// The SQL console's one-off recovery of payroll items: the rows of RecuperaDados (text values
// in the field names of the eSocial payroll events) appended to dnvMovAcumuladoIndividual for
// companies 1 and 2, from December 2022 on. One transaction: a failure leaves nothing.
#include "platform/db/Connection.h"
#include <QString>

namespace ferramentas {

// A payroll amount written with a decimal comma: the whole part as a number (its leading
// digits, a point counting as a decimal point), plus the digits after the first comma read
// as a number divided by 100 (one digit completed with "0"). Ten-thousandths.
qint64 ValorVirgula(const QString& texto);

struct RecuperacaoFeita {
    int gravados = 0;
    QString erro;  // empty when the run committed
};

// Appends every row of kind "S" whose period (the last six characters of ideDmDev) is not
// before "202212"; a registration number equal to `raizInscricao` (not blank) goes to company
// 2, every other to company 1.
RecuperacaoFeita RecuperaFolha(db::Connection& c, const QString& raizInscricao);

} // namespace ferramentas
