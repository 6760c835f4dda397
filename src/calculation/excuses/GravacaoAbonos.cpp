/*
 * Moves excuse entries and their effects between the database and memory. A run takes entries
 * already loaded, applies them to the day rows and the bank ledger in memory, then writes only the
 * rows and the tail of the ledger it changed. None of these functions commits, so the caller's
 * transaction decides whether the writes and locks stand together. Storing a new entry has its own
 * order: take the company lock first, then read the next order number.
 */
#include "GravacaoAbonos.h"
#include "calculation/DadosCalculo.h"
#include "core/Horas.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"

namespace calculo {
namespace {

using enum apontamento::Coluna;

// The columns an excuse may change, as the occurrence rules leave them (the compensated ones
// for an entry the collective window sent there), and the day's text and excuse code.
const std::vector<apontamento::Coluna> kColunas = {
    ColHorasExtras, ColHorasExtrasEnt, ColHorasExtrasInt, ColHorasExtrasSai, ColHorasExtrasAbonadas,
    ColHorasExtrasCompensado, ColHorasExtrasBH, ColAdicNoturno, ColAdicNoturnoAbonados, ColFaltas,
    ColFaltasEmHoras, ColFaltasBH, ColFaltasAbonadas, ColFaltasEmHorasAbonadas, ColAtrasos, ColAtrasosEnt,
    ColAtrasosInt, ColAtrasosSai, ColAtrasosCompensado, ColAtrasosBH, ColAtrasosAbonados, ColDSR,
    ColDSREmHoras, ColDSRBH, ColDSRAbonado, ColDSREmHorasAbonado, ColDSRCompensado, ColObservacoes,
    ColJustificativa};

// Drops trailing blanks, which fixed-width columns may carry, so that texts compare equal to
// unpadded values.
QString Texto(const db::Recordset& rs, const char* campo) {
    return text::trimRight(rs.text(QString::fromLatin1(campo)));
}

} // namespace

QVector<LancamentoJustificativa> CarregaLancamentos(db::Connection& c, int empresa,
                                                    const QDate& inicio, const QDate& fim) {
    const QString ini = text::ymd(inicio), fin = text::ymd(fim);
    // An entry whose last day is not a date covers its first day only: the first day decides.
    db::Recordset rs(c);
    // Dates are compared as text in the form text::ymd gives, and the period's start is bound
    // twice. For 1 to 31 March, an entry from 28 February to 3 March passes by its last day, and
    // one on 5 March without a last day passes by its first.
    rs.open(QStringLiteral(
                "SELECT CodigoEmpresa, CodigoEmpregado, EstruturaOrganizacional, DataApontamento, "
                "DataFinal, Ocorrencia, Tipo, HorasAbonadas, Obs, CodigoJustificativa, "
                "EntradaInicio, EntradaFim, Estado, Destino, COALESCE(Ordem, 0) AS Ordem "
                "FROM dnvLancamentosJustificativas "
                "WHERE CodigoEmpresa = ? AND DataApontamento <= ? "
                "AND (DataFinal >= ? OR DataApontamento >= ?) "
                "ORDER BY DataApontamento, CodigoEmpregado"),
            {empresa, fin, ini, ini});
    QVector<LancamentoJustificativa> l;
    l.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        LancamentoJustificativa e;
        e.CodigoEmpresa = rs.integer(QStringLiteral("CodigoEmpresa"));
        e.CodigoEmpregado = rs.integer(QStringLiteral("CodigoEmpregado"));
        e.EstruturaOrganizacional = Texto(rs, "EstruturaOrganizacional");
        e.DataApontamento = Texto(rs, "DataApontamento");
        e.DataFinal = Texto(rs, "DataFinal");
        e.Ocorrencia = Texto(rs, "Ocorrencia");
        e.Tipo = Texto(rs, "Tipo");
        // The stored amount is read in hundredths and kept in memory as whole minutes.
        e.HorasAbonadas = Horas::deCentavos(rs.cents(QStringLiteral("HorasAbonadas"))).minutos();
        e.Obs = Texto(rs, "Obs");
        e.CodigoJustificativa = rs.integer(QStringLiteral("CodigoJustificativa"));
        e.EntradaInicio = Texto(rs, "EntradaInicio");
        e.EntradaFim = Texto(rs, "EntradaFim");
        e.Estado = Texto(rs, "Estado");
        e.Destino = Texto(rs, "Destino");
        e.Ordem = rs.integer(QStringLiteral("Ordem"));
        l.push_back(std::move(e));
    }
    return l;
}

// Must run inside an open transaction: the locks taken below last until it ends, and outside one
// they would be released as soon as the statement finished.
void BloqueiaLancamentos(db::Connection& c, int empresa) {
    switch (c.engine()) {
    case db::Engine::PostgreSQL:
        // Advisory locks are the database's, not the schema's: the schema is part of the key.
        try {
            // The two-key form of the lock takes two integers, hence the cast. The first key is
            // the hash of a fixed name plus the schema, the second the company, so different
            // companies don't normally wait for each other.
            c.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('Tavrino.Lancamentos.' || "
                                  "COALESCE(current_schema(), '')), CAST(? AS integer))"),
                   {empresa});
        } catch (const db::DbError& e) {
            // Only a lock wait that ran out is reworded; other errors pass through unchanged.
            if (!e.lockNotAvailable()) throw;
            // The server names no table for this lock: the refusal names the entries' own, as
            // a row lock's would.
            db::DbError r(e.number, e.description + QStringLiteral("\nCONTEXT:  while locking the entries in "
                                                                   "relation \"dnvlancamentosjustificativas\""));
            // The new error is built from number and text alone, so the SQL state is carried over
            // by hand to keep the refusal recognisable as a lock failure.
            r.sqlState = e.sqlState;
            throw r;
        }
        break;
    case db::Engine::ODBC:
        // UPDLOCK makes a second caller for the same company wait, and HOLDLOCK keeps the lock to
        // the end of the transaction. The value selected is not used.
        c.exec(QStringLiteral("SELECT Codigo FROM dnvEmpresas WITH (UPDLOCK, HOLDLOCK, ROWLOCK) WHERE Codigo = ?"),
               {empresa});
        break;
    default:
        break;
    }
}

// With 41 as the highest stored, returns 42; a company without entries, or with none numbered,
// gets 1. Nothing is reserved, so two calls without a store between them return the same number.
int ProximaOrdemLancamento(db::Connection& c, int empresa) {
    return c.scalar(QStringLiteral("SELECT COALESCE(MAX(Ordem), 0) FROM dnvLancamentosJustificativas "
                                   "WHERE CodigoEmpresa = ?"),
                    {empresa})
               .toInt() +
           1;
}

const std::vector<apontamento::Coluna>& ColunasAbonos() { return kColunas; }

// Movements before `desde` are taken as already stored. With ten in the list and `desde` at 7,
// those at 7, 8 and 9 are inserted; at 10 nothing is done and no statement is prepared.
void GravaPostagens(db::Connection& c, const QVector<MovimentoBancoHoras>& banco, qsizetype desde) {
    if (desde >= banco.size())
        return;
    // Where the connection supports it, the whole tail goes in one bulk copy; otherwise one
    // inserter object serves every row.
    if (MovimentosPorCopia(c)) {
        InsereMovimentosPorCopia(c, banco, desde);
        return;
    }
    InsereMovimentos insere(c);
    for (qsizetype i = desde; i < banco.size(); ++i) insere.insere(banco[i]);
}

void GravaAbonos(db::Connection& c, const QVector<Apontamento>& dias,
                 const QVector<MovimentoBancoHoras>& banco, const ResultadoAbonos& r) {
    // The writer is created only when a row changed, and then serves all of them. The indexes
    // point into `dias`, so the list must not be reordered between the run and this call.
    if (!r.diasAlterados.isEmpty()) {
        apontamento::Gravador atualiza(c, kColunas);
        for (const qsizetype i : r.diasAlterados) atualiza.grava(dias[i]);
    }
    GravaPostagens(c, banco, r.primeiroMovimento);
}

// The inner call is the overload without a connection: it works in memory, changing `dias` and
// appending to `banco`. Its result marks which rows changed and where its own movements begin,
// which is what keeps the calculation's movements from being inserted again.
ResultadoAbonos LancaAbonos(db::Connection& c, const ContextoCalculo& ctx,
                            Execucao* execucao,
                            RelatorioExecucao& relatorio,
                            const QVector<LancamentoJustificativa>& lancamentos,
                            QVector<Apontamento>& dias, const QVector<qsizetype>& calculados,
                            QVector<MovimentoBancoHoras>& banco) {
    const OpcoesExecucao& o = ctx.opcoes;
    LegendaAbonos(execucao, o.modo, QStringLiteral("Carregando tabela de LancamentosApontamentos"));
    ResultadoAbonos r = LancaAbonos(lancamentos, o, ctx.empregados, dias, calculados, banco,
                                    execucao, relatorio);
    GravaAbonos(c, dias, banco, r);
    return r;
}

RetiraDSRDoBanco::RetiraDSRDoBanco(db::Connection& c) : m_c(c) {}
// Defined here because the header only forward-declares BulkStatement, and unique_ptr needs the
// complete type to destroy it.
RetiraDSRDoBanco::~RetiraDSRDoBanco() = default;

void RetiraDSRDoBanco::operator()(const Apontamento& dia, const QString& historico) {
    // The statement is kept for later days, so only the first call pays for preparing it. The
    // connection must outlive this object.
    if (!m_st)
        m_st = std::make_unique<db::BulkStatement>(
            m_c, QStringLiteral("DELETE FROM dnvBancoHoras WHERE CodigoEmpresa = ? AND CodigoEmpregado = ? AND "
                                "Data = ? AND RTRIM(Tipo) = 'J' AND RTRIM(Historico) = ?"));
    // Positions count from 0 and follow the question marks in the statement.
    m_st->bindInt(0, dia.CodigoEmpresa);
    m_st->bindInt(1, dia.CodigoEmpregado);
    m_st->bindText(2, text::ymd(dia.DataApontamento));
    // The stored text is trimmed in the comparison but this value is not, so pass it without
    // trailing blanks. Every matching "J" movement of the day is deleted, and a day with none is
    // no error.
    m_st->bindText(3, historico);
    m_st->run();
}

} // namespace calculo
