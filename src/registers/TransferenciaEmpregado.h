#pragma once
// The transfer of an active employee to another company without its window: the lists the
// window offers, the checks of each entry, and the transfer itself, which runs every check
// again and then writes the new row in the destination company and the dismissal of the
// origin row in one transaction, the two audit records following the commit.
//
// The lists hold only the logged user's companies (gEmpresasPermitidas) and, of a company,
// its active employees within the user's structures (gFiltroEstruturas).
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db { class Connection; }

// The termination cause every transfer writes into the origin row.
inline const QString kCausaTransferencia = QStringLiteral("31");

struct ItemTransferencia {
    int codigo = 0;
    QString nome;
    // "   3 - Nome" (company, code in 4) or "    45 - Nome" (employee, code in 6).
    QString texto(int largura) const;
};

// A refused entry: the message and the control that gets the focus.
struct RecusaTransferencia {
    QString mensagem;
    QString foco;  // txtEmpresaOrigem, txtEmpregadoOrigem, txtEmpresaDestino, txtEmpregadoDestino
    bool operator==(const RecusaTransferencia&) const = default;
};

// The entries as the operator left them at "Confirma".
struct PedidoTransferencia {
    QString empresaOrigem;     // entry texts: codes in their first 4 or 6 characters
    QString empregadoOrigem;
    QString empresaDestino;
    QString empregadoDestino;
    QDate dataRescisao;        // dismissal in the origin company
    QDate dataAdmissao;        // admission in the destination company
    std::optional<QDate> dataAviso;  // notice date; none keeps the origin row's
};

class TransferenciaEmpregado {
public:
    explicit TransferenciaEmpregado(db::Connection& c) : m_c(c) {}

    // The user's companies in code order.
    QList<ItemTransferencia> Empresas() const;
    // "31 - <description>" of the termination cause, or none when it is missing.
    std::optional<QString> CausaRescisao() const;
    // The company's employees not dismissed, within the user's structures, by name.
    QList<ItemTransferencia> EmpregadosAtivos(int empresa) const;
    // Whether the destination company has no employee of that code.
    bool CodigoLivre(int empresa, int codigo) const;

    // The number in the first `caracteres` characters of an entry, when they hold digits
    // only (blanks around them ignored); none otherwise.
    static std::optional<int> CodigoDaEntrada(const QString& entrada, int caracteres);

    // Every check of the confirm, in order; none when the transfer may go ahead.
    std::optional<RecusaTransferencia> Verifica(const PedidoTransferencia& p) const;

    // Verifica, then the two writes in one transaction and, once committed, the audit
    // records "I-<destination>-<new code>" and "B-<origin>-<old code>" (action "07" under the
    // routine and option in force). Empty on success; otherwise the refusal's or the
    // database's message, with nothing written; `foco` gets the refused entry (empty for a
    // database refusal).
    QString Transfere(const PedidoTransferencia& p, QString* foco = nullptr);

private:
    bool EmpresaPermitida(int empresa) const;
    bool EmpregadoAtivo(int empresa, int empregado) const;
    db::Connection& m_c;
};
