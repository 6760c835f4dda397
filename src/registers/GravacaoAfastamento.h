#pragma once
// What the save of a leave writes besides the leave row, inside the register's save or
// delete transaction (a refusal of either leaves neither): the leave columns of its
// employee's row, and on a save the employee's structure. The employee row is the one read by
// the leave's employee code, within the user's structures, inside the transaction: never a
// row shown before.
#include <QString>
#include <optional>

namespace db { class Recordset; }

// Opens `rs` on the employee row of `empregado` in `empresa` within the user's structures;
// false when there is none.
bool AbreEmpregadoAfastamento(db::Recordset& rs, int empresa, int empregado);
// True when a leave of the company, employee and leave date ("yyyyMMdd") is stored.
bool AfastamentoExiste(int empresa, int empregado, const QString& dataSaida);

// Sets the leave columns of the employee row `emp` (open on the employee, not yet stored)
// from the employee's most recent leave as stored now: DataSaidaAfastamento and
// DataRetornoAfastamento from its dates, SituacaoEmpregado from its reason. With no leave
// left the two dates are cleared and the situation stays as it is. Saving or deleting an
// older leave thus never overwrites the employee's current one.
void AtualizaAfastamentoEmpregado(db::Recordset& emp, int empresa, int empregado);

namespace GravacaoAfastamento {

// After a leave of `empregado` was written: the employee's leave columns, and
// EstruturaOrganizacional when `estrutura` is given (none when the company defines no
// structure levels, so that the employee's structure stays as stored). Throws, writing
// nothing, when the employee is not within the user's structures (any more).
void GravaEmpregado(int empresa, int empregado, const std::optional<QString>& estrutura);

// After a leave of `empregado` was deleted: the employee's leave columns from the leaves
// that remain. An employee outside the user's structures or gone is left alone.
void AposExcluir(int empresa, int empregado);

} // namespace GravacaoAfastamento
