#pragma once
// The save of a leave: the leave row and the leave columns of its employee's row, written in
// one transaction (a refusal of either leaves neither), the audit record appended after the
// commit. The employee row is the one read by the leave's employee code, within the user's
// structures, inside the transaction: never a row shown before.
#include <QString>
#include <functional>
#include <optional>

namespace db { class Recordset; }

// What the save writes into the employee's row besides its leave columns, which always
// come from the employee's most recent leave (AtualizaAfastamentoEmpregado).
struct EmpregadoDoAfastamento {
    // EstruturaOrganizacional; none when the company defines no structure levels, so that
    // the employee's structure stays as stored.
    std::optional<QString> estrutura;
};

enum class ResultadoGravacao {
    Gravado,
    EmpregadoNaoCadastrado,  // no employee of that code within the user's structures
    AfastamentoCadastrado,   // the company, employee and leave date belong to a stored leave
};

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

class GravacaoAfastamento {
public:
    // Sets the leave columns other than the key into the current row of the selection (a new
    // row on insert): the window's fields.
    using Preenche = std::function<void(db::Recordset& afastamento, bool inclusao)>;

    // A new leave of `empregado` starting on `dataSaida` ("yyyyMMdd") in the selection of the
    // company's leaves (SqlAfastamentosEmpresa). Written: the selection is read again and
    // stands on the employee's last leave; audit "01". Refused: nothing written, the
    // selection as it was. A database refusal throws with nothing written.
    static ResultadoGravacao Inclui(db::Recordset& principal, int empresa, int empregado,
                                    const QString& dataSaida, const Preenche& preenche,
                                    const EmpregadoDoAfastamento& empregadoRow);

    // The current leave of the selection changed, and the employee's return date and
    // structure; the selection stays on the row; audit "02".
    static ResultadoGravacao Altera(db::Recordset& principal, const Preenche& preenche,
                                    const EmpregadoDoAfastamento& empregadoRow);

    // Inside the delete's transaction, after the current leave of the selection was deleted:
    // the employee's leave columns from the leaves that remain. An employee outside the
    // user's structures or gone is left alone.
    static void AposExcluir(int empresa, int empregado);
};
