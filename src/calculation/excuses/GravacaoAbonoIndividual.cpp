/*
 * Keeps one employee's period as an edited copy beside a baseline of what was last read or
 * written, and saves only the difference. Loading fills both sides alike; saving compares them by
 * position, then does its work in a single transaction. Day rows are re-read under lock and
 * checked before the first write, while a loaded entry is checked by its own UPDATE matching a
 * row. The baseline moves forward only after the commit, and any exception puts the edited side
 * back to it.
 */
#include "GravacaoAbonoIndividual.h"
#include "GravacaoAbonos.h"
#include "core/Horas.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"
#include <algorithm>
#include <map>

namespace calculo {
namespace {

// Equality over the columns this action writes, used both to find edited days and to detect a row
// changed elsewhere. A difference in any other column is neither noticed nor written.
bool MesmasColunas(const Apontamento& a, const Apontamento& b) {
    using enum apontamento::Coluna;
    for (const apontamento::Coluna c : ColunasAbonoIndividual()) {
        // The text and the excuse code are compared through their own members; the remaining
        // columns go through Valor.
        if (c == ColObservacoes) {
            if (a.Observacoes != b.Observacoes) return false;
        } else if (c == ColJustificativa) {
            if (a.Justificativa != b.Justificativa) return false;
        } else if (apontamento::Valor(a, c) != apontamento::Valor(b, c)) {
            return false;
        }
    }
    return true;
}

// The next Sequencia of each date of the employee, from what the database holds now (every
// type of movement), kept up to date as the action posts.
class ProximaSequencia {
public:
    // Both arguments are kept by reference, so the connection and the period must outlive this
    // object.
    ProximaSequencia(db::Connection& c, const PeriodoAbonos& p) : m_c(c), m_p(p) {}
    // The first call for a date queries the highest number stored; later calls only count on from
    // it. With "000007" as the highest, the calls give "000008" and then "000009"; a date without
    // movements starts at "000001".
    QString de(const QDate& data) {
        auto it = m_ultima.find(data);
        if (it == m_ultima.end()) {
            db::Recordset rs(m_c);
            rs.open(QStringLiteral("SELECT Sequencia FROM dnvBancoHoras WHERE CodigoEmpresa = ? "
                                   "AND CodigoEmpregado = ? AND Data = ?"),
                    {m_p.empresa, m_p.empregado, text::ymd(data)});
            int maior = 0;
            // The maximum is taken over numbers, not text. A Sequencia that doesn't parse as a
            // number counts as 0 and so never raises it.
            for (; !rs.eof(); rs.moveNext())
                maior = std::max(maior, rs.text(QStringLiteral("Sequencia")).trimmed().toInt());
            it = m_ultima.emplace(data, maior).first;
        }
        return QStringLiteral("%1").arg(++it->second, 6, 10, QLatin1Char('0'));
    }

private:
    db::Connection& m_c;
    const PeriodoAbonos& m_p;
    // The last number given out or found for each date. The movements are inserted only after all
    // are numbered, so a second query would not see those still waiting.
    std::map<QDate, int> m_ultima;
};

void InsereLancamento(db::Connection& c, const LancamentoJustificativa& l) {
    c.exec(QStringLiteral(
               "INSERT INTO dnvLancamentosJustificativas (CodigoEmpresa, CodigoEmpregado, "
               "DataApontamento, DataFinal, Ocorrencia, Tipo, HorasAbonadas, Obs, "
               "CodigoJustificativa, Estado, EstruturaOrganizacional, EntradaInicio, EntradaFim) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {l.CodigoEmpresa, l.CodigoEmpregado, l.DataApontamento, l.DataFinal, l.Ocorrencia, l.Tipo,
            Horas::deMinutos(l.HorasAbonadas).numero(), l.Obs, l.CodigoJustificativa, l.Estado,
            l.EstruturaOrganizacional, l.EntradaInicio, l.EntradaFim});
}

// An entry has no key: it is found by what the window matches it on and by the amount it
// held when read, so that another workstation's change of it refuses the action.
void AtualizaLancamento(db::Connection& c, const LancamentoJustificativa& lido,
                        const LancamentoJustificativa& l) {
    // The SET list leaves out the first day, Ocorrencia and Tipo, because the WHERE finds the row
    // by them. The amount is compared as a whole number of hundredths, with NULL as 0, so decimal
    // representation can't cause a false mismatch.
    const int n = c.exec(
        QStringLiteral("UPDATE dnvLancamentosJustificativas SET DataFinal = ?, HorasAbonadas = ?, "
                       "Obs = ?, CodigoJustificativa = ?, Estado = ?, EstruturaOrganizacional = ?, "
                       "EntradaInicio = ?, EntradaFim = ? WHERE CodigoEmpresa = ? AND "
                       "CodigoEmpregado = ? AND DataApontamento = ? AND Ocorrencia = ? AND Tipo = ? "
                       "AND ROUND(COALESCE(HorasAbonadas, 0) * 100) = ?"),
        {l.DataFinal, Horas::deMinutos(l.HorasAbonadas).numero(), l.Obs, l.CodigoJustificativa, l.Estado,
         l.EstruturaOrganizacional, l.EntradaInicio, l.EntradaFim, lido.CodigoEmpresa, lido.CodigoEmpregado,
         lido.DataApontamento, lido.Ocorrencia, lido.Tipo, Horas::deMinutos(lido.HorasAbonadas).centavos()});
    // No row matched: the entry was removed, or its amount or a matching column is no longer what
    // was read. The exception leaves before the commit, so day rows already written in this
    // transaction go too.
    if (n == 0) throw db::ConcurrencyError();
}

// Both index lists refer to positions in the copy, which is only read here. Returns the movements
// posted, in day order.
QVector<MovimentoBancoHoras> Grava(db::Connection& c, const CopiaAbonos& copia,
                                   const QVector<qsizetype>& alterados,
                                   const QVector<qsizetype>& lancamentos) {
    const PeriodoAbonos& p = copia.periodo;
    QVector<MovimentoBancoHoras> banco;
    db::Transaction t(c);
    if (!alterados.isEmpty()) {
        // The rows as they stand now, held on the server until the commit.
        apontamento::Leitor leitor(c, {p.empresa, p.inicio, p.fim, p.empregado},
                                   {.colunas = ColunasAbonoIndividual(), .bloqueia = true});
        const QVector<Apontamento> agora = leitor.todas();
        // Every changed day is checked before any is written. Rows are matched by date rather than
        // position, since the fresh read may hold more or fewer rows than the copy; a missing row
        // refuses the action like a changed one.
        for (const qsizetype i : alterados) {
            const Apontamento& lido = copia.lidos[i];
            const auto achado = std::find_if(agora.cbegin(), agora.cend(), [&](const Apontamento& a) {
                return a.DataApontamento == lido.DataApontamento;
            });
            if (achado == agora.cend() || !MesmasColunas(*achado, lido)) throw db::ConcurrencyError();
        }
        apontamento::Gravador gravador(c, ColunasAbonoIndividual());
        ProximaSequencia sequencia(c, p);
        for (const qsizetype i : alterados) {
            const Apontamento& dia = copia.dias[i];
            gravador.grava(dia);
            // Postings come from the difference between the day as last read or written and as
            // edited, so a second save of the same copy doesn't post the first one's amounts
            // again.
            for (const PostagemAbono& m : PostagensAbono(copia.lidos[i].atual, dia.atual)) {
                MovimentoBancoHoras b;
                b.CodigoEmpresa = dia.CodigoEmpresa;
                b.CodigoEmpregado = dia.CodigoEmpregado;
                b.Data = dia.DataApontamento;
                b.Sequencia = sequencia.de(dia.DataApontamento);
                b.Historico = m.Historico;
                b.HorasCredito = m.HorasCredito;
                b.HorasDebito = m.HorasDebito;
                b.Tipo = QStringLiteral("J");
                banco.push_back(b);
            }
        }
        // The list was started empty in this call, so it is inserted from position 0.
        GravaPostagens(c, banco, 0);
    }
    for (const qsizetype i : lancamentos) {
        // Position tells new from loaded: with three loaded entries, indexes 0 to 2 are updates
        // and 3 is the first insert. Loaded entries must therefore keep their places, with new
        // ones appended.
        if (i >= copia.lancamentosLidos.size())
            InsereLancamento(c, copia.lancamentos[i]);
        else
            AtualizaLancamento(c, copia.lancamentosLidos[i], copia.lancamentos[i]);
    }
    t.commit();
    return banco;
}

} // namespace

// Credits minus debits, each converted to minutes before summing. Credits of 120 minutes and a
// debit of 45 give 75; no movements give 0, and the balance may be negative.
std::int64_t SaldoBancoHoras(db::Connection& c, int empresa, int empregado) {
    db::Recordset rs(c);
    rs.open(QStringLiteral("SELECT HorasCredito, HorasDebito FROM dnvBancoHoras "
                           "WHERE CodigoEmpresa = ? AND CodigoEmpregado = ?"),
            {empresa, empregado});
    std::int64_t saldo = 0;
    for (; !rs.eof(); rs.moveNext())
        saldo += Horas::deCentavos(rs.cents(QStringLiteral("HorasCredito"))).minutos() -
                 Horas::deCentavos(rs.cents(QStringLiteral("HorasDebito"))).minutos();
    return saldo;
}

CopiaAbonos CarregaCopiaAbonos(db::Connection& c, const PeriodoAbonos& p) {
    CopiaAbonos copia;
    copia.periodo = p;
    apontamento::Leitor leitor(c, {p.empresa, p.inicio, p.fim, p.empregado});
    copia.dias = leitor.todas();
    // The baseline starts as an equal copy, in the same order, which the comparison by index on
    // saving relies on.
    copia.lidos = copia.dias;
    const QString ini = text::ymd(p.inicio), fim = text::ymd(p.fim);
    // The loader returns the whole company's entries, including those begun earlier that reach
    // into the period. For a period of 1 to 31 March, an entry running from 27 February to 2 March
    // is dropped here.
    for (const LancamentoJustificativa& l : CarregaLancamentos(c, p.empresa, p.inicio, p.fim))
        if (l.CodigoEmpregado == p.empregado && l.DataApontamento >= ini && l.DataApontamento <= fim)
            copia.lancamentos.push_back(l);
    copia.lancamentosLidos = copia.lancamentos;
    copia.saldoBH = SaldoBancoHoras(c, p.empresa, p.empregado);
    return copia;
}

QVector<MovimentoBancoHoras> GravaCopiaAbonos(db::Connection& c, CopiaAbonos& copia) {
    QVector<qsizetype> alterados;
    // Days must not be added, removed or reordered between load and save, as each is compared with
    // the baseline row at the same index.
    for (qsizetype i = 0; i < copia.dias.size(); ++i)
        if (!MesmasColunas(copia.dias[i], copia.lidos[i])) alterados.push_back(i);
    QVector<qsizetype> lancamentos;
    for (qsizetype i = 0; i < copia.lancamentos.size(); ++i)
        if (i >= copia.lancamentosLidos.size() || !(copia.lancamentos[i] == copia.lancamentosLidos[i]))
            lancamentos.push_back(i);
    QVector<MovimentoBancoHoras> banco;
    // With nothing changed, no transaction is opened and no lock is taken.
    if (alterados.isEmpty() && lancamentos.isEmpty()) return banco;

    try {
        banco = Grava(c, copia, alterados, lancamentos);
    } catch (...) {
        // Nothing was written: the copy goes back to what the database held.
        copia.dias = copia.lidos;
        // This also discards entries added since the last save, as the baseline doesn't hold them.
        copia.lancamentos = copia.lancamentosLidos;
        throw;
    }
    // What was just written becomes the baseline, so new entries count as loaded at the next save
    // and are updated rather than inserted twice. saldoBH is not touched; the returned movements
    // tell the caller what was posted.
    copia.lidos = copia.dias;
    copia.lancamentosLidos = copia.lancamentos;
    return banco;
}

} // namespace calculo
