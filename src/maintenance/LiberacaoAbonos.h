#pragma once
// The release of collective excuses that wait for it ("V"): the company's release password,
// the user's list of waiting entries of a period (dnvLiberarAbonos) and the release of the
// marked ones ("C"), which the next calculation of their days applies.
#include <QDate>
#include <QString>
#include <QVector>
#include <cstdint>

namespace db {
class Connection;
}

namespace manutencao {

inline const QString kSenhaInvalida = QStringLiteral("Senha Inválida!");

// Said when the stored password begins as a hash but is none: no typed text opens the release
// until the password is set again.
inline const QString kSenhaLiberacaoDanificada = QStringLiteral(
    "A senha de liberação de abonos gravada para a empresa está danificada e não pode ser conferida. "
    "Peça ao administrador que a apague (dnvEmpresas.SenhaLiberaAbono) e cadastre uma nova.");

// The typed password against the stored one: a hash is verified, a text stored in clear by an
// older program is compared, both trimmed (a blank stored password accepts a blank one). A
// damaged hash (security::isDamagedHash) accepts nothing.
bool SenhaLiberacaoConfere(const QString& armazenada, const QString& digitada);
// A new password is taken when, trimmed, it is not blank, differs from the typed one and
// equals its confirmation.
bool NovaSenhaAceita(const QString& digitada, const QString& nova, const QString& confirmacao);

struct SenhaConfirmada {
    bool aceita = false;   // false: "Senha Inválida!", nothing written
    bool alterada = false; // the new password was stored
    bool danificada = false; // the stored password is a damaged hash: kSenhaLiberacaoDanificada
};
// "OK" of the password frame: the check, then in one transaction the new password's hash, or
// the hash of a password found in clear, written to the company's row alone. Throws
// db::DbError with the database's message (a column too narrow for the hash).
SenhaConfirmada ConfirmaSenhaLiberacao(db::Connection& c, int empresa, const QString& armazenada,
                                       const QString& digitada, const QString& nova, const QString& confirmacao);

// One row of the release list.
struct LinhaLiberacao {
    int CodigoEmpregado = 0;          // -1: an entry for every employee
    QString Nome;                     // "Todos os Empregados..." for those
    QString DataApontamento;          // "dd/MM/yyyy"
    QString DataFinal;                // "dd/MM/yyyy"
    QString Ocorrencia;
    std::int64_t HorasAbonadas = 0;   // minutes
    int CodigoJustificativa = 0;
    QString Obs, Tipo, EstruturaOrganizacional;
    QString Estado = QStringLiteral("N");  // "Liberado?"
    // The entry's other columns, which the list does not show: the release finds by every
    // column the one entry the row stands for.
    QString EntradaInicio, EntradaFim, Destino;
    bool operator==(const LinhaLiberacao&) const = default;
};

// Any mark but "N" and "n" releases (a cleared mark too).
bool MarcadaParaLiberar(const QString& estado);

// The user's list rebuilt in one transaction: the waiting entries of the company whose first
// day lies in [inicio, fim], by first day and employee, each with the employee's name. For a
// user limited to some structures (`estruturas`, the user's list; `substring`, the dialect's
// word) only the entries within them: of an employee of those structures, or for all
// employees of one of those nodes or below.
QVector<LinhaLiberacao> MontaListaLiberacao(db::Connection& c, int usuario, int empresa, const QDate& inicio,
                                            const QDate& fim, const QString& estruturas = {},
                                            const QString& substring = {});

// The marked rows' entries (every column as the row holds it, still waiting) set to "C", in
// one transaction. Returns the entries released.
int LiberaAbonos(db::Connection& c, int empresa, const QVector<LinhaLiberacao>& linhas);

} // namespace manutencao
