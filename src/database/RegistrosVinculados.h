#pragma once
// What still refers to a register's row, asked of the data model before the row is deleted:
// a row left behind would be taken over by a new row with the same code.
#include "database/DataModel.h"
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db { class Connection; }

// The names, for the operator, of the tables that hold rows referring to `valor` of `alvo`
// (within `empresa` for a code that is unique only inside its company; 0: any company).
// Working tables and the general parameters are left out: they hold no lasting rows.
QStringList RegistrosVinculados(db::Connection& c, modelo::Referencia alvo, const QVariant& valor,
                                int empresa = 0);
