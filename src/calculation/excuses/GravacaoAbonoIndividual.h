#pragma once
// The excuse window's working copy of one employee's period against the database: loaded
// once at the employee load (day rows, the employee's entries of the period, the hours-bank
// balance) and written back, one transaction per action, as what changed since it was read
// or last written. A row that another workstation (or a recalculation) changed meanwhile, in
// the columns the action writes, refuses the whole action: nothing is written.
#include "AbonoIndividual.h"
#include "LancamentoJustificativa.h"
#include "calculation/MovimentoBancoHoras.h"
#include "core/Apontamento.h"
#include <QDate>
#include <QVector>
#include <cstdint>

namespace db {
class Connection;
}

namespace calculo {

struct PeriodoAbonos {
    int empresa = 0;
    int empregado = 0;
    QDate inicio, fim;
};

struct CopiaAbonos {
    PeriodoAbonos periodo;
    QVector<Apontamento> dias;    // every day row of the period, in date order, as edited
    QVector<Apontamento> lidos;   // the same rows as last read or written
    // The employee's entries whose first day lies in the period, as edited (new ones after
    // the loaded), and the loaded ones as last read or written.
    QVector<LancamentoJustificativa> lancamentos;
    QVector<LancamentoJustificativa> lancamentosLidos;
    std::int64_t saldoBH = 0;     // minutes, over every movement of the employee
};

// Throws db::DbError.
CopiaAbonos CarregaCopiaAbonos(db::Connection& c, const PeriodoAbonos& p);

// The employee's balance over every movement of every type and date, in minutes.
std::int64_t SaldoBancoHoras(db::Connection& c, int empresa, int empregado);

// Writes, in one transaction, each changed day's excuse columns (checked first against what
// was read), a "J" movement per bank column that grew (numbered after the movements of the
// employee and date as the database holds them), and the changed and new entries. On
// success the copy counts as read again and the movements posted are returned; on failure
// it goes back to what was read. Throws db::ConcurrencyError (nothing written) or
// db::DbError (rolled back).
QVector<MovimentoBancoHoras> GravaCopiaAbonos(db::Connection& c, CopiaAbonos& copia);

} // namespace calculo
