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

// The order the next entry of the company stored takes (LancamentoJustificativa::Ordem): one
// above the highest stored. A writer reads it inside its transaction after it has locked the
// day rows its entry reaches, so that of two saves on one day the later takes the higher.
// Throws db::DbError.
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
