#pragma once
// The save of a leave: the leave row and the leave columns of its employee's row, written in
// one transaction (a refusal of either leaves neither), the audit record appended after the
// commit. The employee row is the one read by the leave's employee code, within the user's
// structures, inside the transaction: never a row shown before.
#include <QString>
#include <functional>
#include <optional>

namespace db { class Recordset; }

// What the save writes into the employee's row.
struct EmpregadoDoAfastamento {
    QString dataSaida;    // DataSaidaAfastamento (insert only)
    QString dataRetorno;  // DataRetornoAfastamento
    QString situacao;     // SituacaoEmpregado (insert only): the leave reason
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
};
