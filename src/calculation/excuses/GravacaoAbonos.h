#pragma once
// The excuse run against the database: the period's entries loaded with bound values, the
// rows and postings the run changed written with prepared statements, both inside the
// caller's transaction.
#include "LancaAbonos.h"
#include <QVector>
#include <memory>
#include <vector>

namespace db {
class Connection;
class BulkStatement;
}

namespace calculo {

// The company's entries whose first day is not after `fim` and that may reach `inicio` or
// later, ordered by first day and employee; the run decides on each (DiasNoPeriodo).
// Throws db::DbError.
QVector<LancamentoJustificativa> CarregaLancamentos(db::Connection& c, int empresa,
                                                    const QDate& inicio, const QDate& fim);

// Holds the company's excuse entries for the rest of the caller's transaction: a second
// writer of the same company waits here until the first commits or rolls back, and then reads
// the entries as the first left them. Every writer that tests for a duplicate entry or numbers
// one (ProximaOrdemLancamento) calls it first in its transaction, before it locks any row, so
// that the wait never closes a circle. On SQLite the transaction's write lock (BEGIN
// IMMEDIATE) already is this lock; on PostgreSQL an advisory lock of the transaction, one per
// schema and company; on an ODBC server the company's row, held for update. The wait is the
// row-lock wait of the transaction (a lock_not_available refusal after it). Throws
// db::DbError.
void BloqueiaLancamentos(db::Connection& c, int empresa);

// The order the next entry of the company stored takes (LancamentoJustificativa::Ordem): one
// above the highest stored. A writer reads it inside its transaction after
// BloqueiaLancamentos, so that of two saves the later takes the higher. Throws db::DbError.
int ProximaOrdemLancamento(db::Connection& c, int empresa);

// Writes what the run changed: for each changed row its five occurrence groups' excuse
// columns, Observacoes and Justificativa; each posting as a new movement. The calculation
// has written its own rows and movements before. Throws db::DbError.
void GravaAbonos(db::Connection& c, const QVector<Apontamento>& dias,
                 const QVector<MovimentoBancoHoras>& banco, const ResultadoAbonos& r);
// The day-row columns an excuse may change (GravaAbonos writes these of a changed row).
const std::vector<apontamento::Coluna>& ColunasAbonos();
// Inserts the postings `banco[desde..]` as new movements. Throws db::DbError.
void GravaPostagens(db::Connection& c, const QVector<MovimentoBancoHoras>& banco, qsizetype desde);

// Removes the excuses' "DSR" bank movements of a day whose rest the week's decision took out
// of the bank: the calculation posts none for a rest the week no longer loses, and whatever
// leaves the day so (a window's save, a recalculation) leaves the same movements. Prepared on
// its first use. Throws db::DbError.
class RetiraDSRDoBanco {
public:
    explicit RetiraDSRDoBanco(db::Connection& c);
    ~RetiraDSRDoBanco();
    void operator()(const Apontamento& dia) { (*this)(dia, QStringLiteral("DSR")); }
    // The same of a lost holiday's "FALTA" or "ATRASOS" movements (`historico`), when the week
    // no longer loses the holiday.
    void operator()(const Apontamento& dia, const QString& historico);

private:
    db::Connection& m_c;
    std::unique_ptr<db::BulkStatement> m_st;
};

// The whole run after a calculation that went to its end (never after one that stopped
// early): the loading caption, the run of the period's entries (CarregaLancamentos, which the
// calculation loaded to know which rows to keep) over the calculation's rows and ledger (see
// LancaAbonos), and its writes. Never commits. Throws db::DbError.
ResultadoAbonos LancaAbonos(db::Connection& c, const ContextoCalculo& ctx,
                            Execucao* execucao,
                            RelatorioExecucao& relatorio,
                            const QVector<LancamentoJustificativa>& lancamentos,
                            QVector<Apontamento>& dias, const QVector<qsizetype>& calculados,
                            QVector<MovimentoBancoHoras>& banco);

} // namespace calculo
