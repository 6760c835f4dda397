/*
 * Keeps one employee's day rows, hours-bank movements and justification entries of a period in
 * memory and saves the differences in one transaction. Each list has a twin holding it as last
 * read or saved: callers edit the list, and the save compares it with the twin to find what to
 * write. A load makes both equal, a discard goes back to the twin, and a save brings the twin up
 * to date after its commit. Before writing, the save reads the stored rows again and throws where
 * they no longer hold what was read; the edits then stay in memory until the caller discards them.
 */
#include "CopiaTrabalho.h"
#include "RegrasBancoHoras.h"
#include "calculation/DadosCalculo.h"
#include "calculation/GravacaoResultados.h"
#include "calculation/excuses/GravacaoAbonos.h"
#include "core/Horas.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/text/Datas.h"
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace manutencao {
namespace {

using calculo::LancamentoJustificativa;
using calculo::MovimentoBancoHoras;

using ChaveMovimento = std::tuple<QDate, QString>;
// A movement not saved yet has an empty Sequencia, so two new ones of the same date share a key;
// code that indexes by this key must set those aside or number them first.
ChaveMovimento ChaveDe(const MovimentoBancoHoras& m) { return {m.Data, m.Sequencia}; }

// Every movement of the employee, whatever its date: the balance counts them all.
QVector<MovimentoBancoHoras> MovimentosDoEmpregado(db::Connection& c, const CopiaTrabalho::Chave& k) {
    return calculo::CarregaMovimentos(c, k.empresa, QDate(1, 1, 1), QDate(9999, 12, 31), k.empregado);
}

// The loader takes the company and the period but no employee, so the other employees' entries are
// dropped here.
QVector<LancamentoJustificativa> LancamentosDoEmpregado(db::Connection& c, const CopiaTrabalho::Chave& k) {
    QVector<LancamentoJustificativa> r;
    for (auto& l : calculo::CarregaLancamentos(c, k.empresa, k.de, k.ate))
        if (l.CodigoEmpregado == k.empregado) r.push_back(std::move(l));
    return r;
}

// An entry has no key: it is found by the values of all its columns, texts compared without
// their trailing blanks on both sides (an entry written as " " is read back blank) and NULL
// as blank.
const QString kOndeLancamento = QStringLiteral(
    "CodigoEmpresa = ? AND CodigoEmpregado = ? AND RTRIM(COALESCE(EstruturaOrganizacional, '')) = RTRIM(?) "
    "AND RTRIM(COALESCE(DataApontamento, '')) = RTRIM(?) AND RTRIM(COALESCE(DataFinal, '')) = RTRIM(?) "
    "AND RTRIM(COALESCE(Ocorrencia, '')) = RTRIM(?) AND RTRIM(COALESCE(Tipo, '')) = RTRIM(?) "
    "AND COALESCE(HorasAbonadas, 0) = ? AND RTRIM(COALESCE(Obs, '')) = RTRIM(?) "
    "AND COALESCE(CodigoJustificativa, 0) = ? AND RTRIM(COALESCE(EntradaInicio, '')) = RTRIM(?) "
    "AND RTRIM(COALESCE(EntradaFim, '')) = RTRIM(?) AND RTRIM(COALESCE(Estado, '')) = RTRIM(?) "
    "AND RTRIM(COALESCE(Destino, '')) = RTRIM(?) AND COALESCE(Ordem, 0) = ?");

// The positions serve both the WHERE text above and the INSERT in grava, so the two must list the
// same fifteen columns in the same order; a column added to one has to go into the other and here.
void LigaLancamento(db::BulkStatement& st, const LancamentoJustificativa& l) {
    st.bindInt(0, l.CodigoEmpresa);
    st.bindInt(1, l.CodigoEmpregado);
    st.bindText(2, l.EstruturaOrganizacional);
    st.bindText(3, l.DataApontamento);
    st.bindText(4, l.DataFinal);
    st.bindText(5, l.Ocorrencia);
    st.bindText(6, l.Tipo);
    // The amount is held in minutes and bound in the stored form. The delete finds an entry by
    // this value too, so writing and searching must convert it alike.
    st.bindCents(7, Horas::deMinutos(l.HorasAbonadas).centavos());
    st.bindText(8, l.Obs);
    st.bindInt(9, l.CodigoJustificativa);
    st.bindText(10, l.EntradaInicio);
    st.bindText(11, l.EntradaFim);
    st.bindText(12, l.Estado);
    st.bindText(13, l.Destino);
    st.bindInt(14, l.Ordem);
}

// How many times each distinct entry stands in a list.
std::vector<std::pair<LancamentoJustificativa, int>> Contagem(const QVector<LancamentoJustificativa>& l) {
    // Found by equality with a linear search, keeping the order of first appearance: A, B, A gives
    // (A, 2), (B, 1). That order later decides which new entry is numbered first.
    std::vector<std::pair<LancamentoJustificativa, int>> r;
    for (const auto& e : l) {
        auto it = std::find_if(r.begin(), r.end(), [&](const auto& p) { return p.first == e; });
        if (it == r.end())
            r.emplace_back(e, 1);
        else
            ++it->second;
    }
    return r;
}

// An entry absent from the list counts 0, which lets the save treat added and removed entries as
// plain differences of counts.
int Vezes(const std::vector<std::pair<LancamentoJustificativa, int>>& c, const LancamentoJustificativa& e) {
    for (const auto& p : c)
        if (p.first == e) return p.second;
    return 0;
}

// What the week's decision reads of each row of the week.
const std::vector<apontamento::Coluna>& ColunasDaSemana() {
    using enum apontamento::Coluna;
    // The save compares these columns for the whole week after a decision. A column the decision
    // reads but this list lacks could change on another workstation without the save being
    // refused.
    static const std::vector<apontamento::Coluna> r = {
        ColDiaSemana, ColFeriado,   ColFaltas, ColFaltasEmHoras, ColFaltasAbonadas, ColFaltasEmHorasAbonadas,
        ColFaltasBH,  ColAtrasos,   ColDSR,    ColDSREmHoras,    ColDSRAbonado,     ColDSREmHorasAbonado,
        ColDSRBH,     ColDSRCompensado, ColAtrasosCompensado};
    return r;
}

} // namespace

QString MensagemConcorrencia() {
    return QStringLiteral(
        "O registro foi alterado ou excluído por outro usuário desde que foi lido. Nada foi gravado.");
}

// Compares what ValorArmazenado gives for each table column, not the rows' own equality, which is
// what alterada uses. The result decides both which columns are written and which are checked for
// a concurrent change.
apontamento::Colunas ColunasAlteradas(const Apontamento& antes, const Apontamento& depois) {
    apontamento::Colunas r;
    for (apontamento::Coluna col : apontamento::ColunasTabela())
        if (apontamento::ValorArmazenado(antes, col) != apontamento::ValorArmazenado(depois, col))
            r.set(size_t(col));
    return r;
}

// Everything is read into locals and the members are assigned last, so a read that throws leaves
// the previous copy whole.
void CopiaTrabalho::carrega(db::Connection& c, const Chave& chave) {
    // The whole weeks of the period's ends, for the week's decision.
    const QDate de = chave.de.isValid() ? calculo::Semana(chave.de).first : chave.de;
    const QDate ate = chave.ate.isValid() ? calculo::Semana(chave.ate).second : chave.ate;
    apontamento::Leitor leitor(c, {chave.empresa, de, ate, chave.empregado});
    QVector<Apontamento> dias, vizinhos;
    // A period from a Wednesday to a Friday reads from the Sunday before to the Saturday after: up
    // to three rows before it and one after it go to the neighbours, the rest to the period's
    // days.
    for (Apontamento& a : leitor.todas())
        (a.DataApontamento >= chave.de && a.DataApontamento <= chave.ate ? dias : vizinhos).push_back(std::move(a));
    QVector<MovimentoBancoHoras> movimentos = MovimentosDoEmpregado(c, chave);
    QVector<LancamentoJustificativa> lancamentos = LancamentosDoEmpregado(c, chave);
    m_chave = chave;
    m_dias = m_diasLidos = std::move(dias);
    m_vizinhos = m_vizinhosLidos = std::move(vizinhos);
    m_semanasLidas.clear();
    m_movimentos = m_movimentosLidos = std::move(movimentos);
    m_lancamentos = m_lancamentosLidos = std::move(lancamentos);
    m_carregada = true;
}

void CopiaTrabalho::limpa() { *this = CopiaTrabalho(); }

int CopiaTrabalho::indiceDia(const QDate& data) const {
    for (int i = 0; i < m_dias.size(); ++i)
        if (m_dias[i].DataApontamento == data) return i;
    return -1;
}

// A week is registered by its Sunday, so decisions on its Tuesday and its Friday leave one mark.
// The mark makes the next save that writes a day check all of that week's rows, and a load, a
// discard or a completed save clears it.
void CopiaTrabalho::leuSemana(const QDate& dia) {
    const QDate domingo = calculo::Semana(dia).first;
    if (!m_semanasLidas.contains(domingo)) m_semanasLidas.push_back(domingo);
}

bool CopiaTrabalho::alterada() const {
    return m_dias != m_diasLidos || m_vizinhos != m_vizinhosLidos || m_movimentos != m_movimentosLidos ||
           m_lancamentos != m_lancamentosLidos;
}

// Goes back to the last load or completed save, keeping the key. The week marks go too, because
// the decisions that read those weeks are undone with the rows.
void CopiaTrabalho::descarta() {
    m_dias = m_diasLidos;
    m_vizinhos = m_vizinhosLidos;
    m_semanasLidas.clear();
    m_movimentos = m_movimentosLidos;
    m_lancamentos = m_lancamentosLidos;
}

CopiaTrabalho::Gravacao CopiaTrabalho::grava(db::Connection& c) {
    // Rows are paired with their twins by position, so callers may change a day in place but must
    // not add, remove or reorder rows.
    Q_ASSERT(m_dias.size() == m_diasLidos.size() && m_vizinhos.size() == m_vizinhosLidos.size());
    Gravacao g;

    // The rows, the period's first and those around it after: row i as read and as now.
    const int nDias = int(m_dias.size());
    const int nLinhas = nDias + int(m_vizinhos.size());
    const auto lida = [&](int i) -> const Apontamento& { return i < nDias ? m_diasLidos[i] : m_vizinhosLidos[i - nDias]; };
    const auto atualDe = [&](int i) -> const Apontamento& { return i < nDias ? m_dias[i] : m_vizinhos[i - nDias]; };

    // What changed, worked out before anything is written.
    std::vector<std::pair<int, apontamento::Colunas>> dias;
    apontamento::Colunas todas;
    for (int i = 0; i < nLinhas; ++i) {
        const apontamento::Colunas col = ColunasAlteradas(lida(i), atualDe(i));
        if (col.none()) continue;
        dias.emplace_back(i, col);
        todas |= col;
    }
    // Both maps point into the copy's own lists, which is why those lists stay untouched while the
    // differences are worked out.
    std::map<ChaveMovimento, const MovimentoBancoHoras*> lidos, atuais;
    for (const auto& m : m_movimentosLidos) lidos.emplace(ChaveDe(m), &m);
    for (const auto& m : m_movimentos)
        if (!m.Sequencia.isEmpty()) atuais.emplace(ChaveDe(m), &m);
    QVector<MovimentoBancoHoras> antes, depois;  // the movements touched, as read and as now
    // A movement read and now gone goes to `antes` alone; one whose values differ goes to `antes`
    // as read and to `depois` as it is now; an equal one goes to neither.
    for (const auto& m : m_movimentosLidos) {
        const auto it = atuais.find(ChaveDe(m));
        if (it == atuais.end()) {
            antes.push_back(m);
            g.excluidos.push_back(m);
        } else if (!(*it->second == m)) {
            antes.push_back(m);
            depois.push_back(*it->second);
            g.alterados.push_back(*it->second);
        }
    }
    // Besides movements without a sequence, one whose date or sequence was edited counts as new,
    // since its key was not among those read; its old key then counts as removed.
    QVector<int> novos;  // places in m_movimentos
    for (int i = 0; i < m_movimentos.size(); ++i)
        if (m_movimentos[i].Sequencia.isEmpty() || !lidos.count(ChaveDe(m_movimentos[i]))) novos.push_back(i);
    const auto contLidos = Contagem(m_lancamentosLidos), contAtuais = Contagem(m_lancamentos);
    bool lancamentosMudaram = false;
    // Compared in both directions: an entry that disappeared is found only among those read, a
    // fresh one only among the present ones.
    for (const auto& p : contLidos) lancamentosMudaram |= Vezes(contAtuais, p.first) != p.second;
    for (const auto& p : contAtuais) lancamentosMudaram |= Vezes(contLidos, p.first) != p.second;
    if (dias.empty() && antes.isEmpty() && novos.isEmpty() && !lancamentosMudaram) return g;

    db::Transaction t(c);
    const auto recusa = [] { return db::ConcurrencyError(MensagemConcorrencia()); };
    // A new entry is numbered below: the company's entries are held before any row is locked.
    bool numera = false;
    // The same condition under which the last loop asks for a new order number; the two must stay
    // in step, or a number would be taken without the hold.
    for (const auto& [l, ficam] : contAtuais) numera |= l.Ordem <= 0 && ficam > Vezes(contLidos, l);
    if (numera) calculo::BloqueiaLancamentos(c, m_chave.empresa);

    // Days: each row written must still hold, in the columns written, what was read; and each
    // row of a week a decision read whole, in the columns it reads (a row added or gone
    // changes the week too).
    if (!dias.empty()) {
        // One query serves both checks, so it reads the union of the columns changed on any day
        // and, after a week's decision, those the decision reads.
        apontamento::Colunas lidas = todas;
        if (!m_semanasLidas.isEmpty())
            for (apontamento::Coluna k : ColunasDaSemana()) lidas.set(size_t(k));
        std::vector<apontamento::Coluna> colunas;
        for (apontamento::Coluna col : apontamento::ColunasTabela())
            if (lidas.test(size_t(col))) colunas.push_back(col);
        // The same widening to whole weeks as in the load; with a narrower range the count of rows
        // per week below would not match what was read.
        const QDate de = m_chave.de.isValid() ? calculo::Semana(m_chave.de).first : m_chave.de;
        const QDate ate = m_chave.ate.isValid() ? calculo::Semana(m_chave.ate).second : m_chave.ate;
        apontamento::Leitor leitor(c, {m_chave.empresa, de, ate, m_chave.empregado},
                                   {.colunas = colunas, .bloqueia = true});
        std::map<QDate, Apontamento> agora;
        for (auto& a : leitor.todas()) agora.emplace(a.DataApontamento, std::move(a));
        // Each row is checked only in the columns it changed. If this copy changed Faltas and
        // another workstation the remark of the same day, both edits survive, unless a decided
        // week's check below finds a difference.
        for (const auto& [i, col] : dias) {
            const Apontamento& lido = lida(i);
            const auto it = agora.find(lido.DataApontamento);
            if (it == agora.end()) throw recusa();
            for (apontamento::Coluna k : colunas)
                if (col.test(size_t(k)) &&
                    apontamento::ValorArmazenado(it->second, k) != apontamento::ValorArmazenado(lido, k))
                    throw recusa();
        }
        for (const QDate& domingo : std::as_const(m_semanasLidas)) {
            const QDate sabado = domingo.addDays(6);
            int lidosNaSemana = 0;
            for (int i = 0; i < nLinhas; ++i) {
                const Apontamento& lido = lida(i);
                if (lido.DataApontamento < domingo || lido.DataApontamento > sabado) continue;
                ++lidosNaSemana;
                const auto it = agora.find(lido.DataApontamento);
                if (it == agora.end()) throw recusa();
                for (apontamento::Coluna k : ColunasDaSemana())
                    if (apontamento::ValorArmazenado(it->second, k) != apontamento::ValorArmazenado(lido, k))
                        throw recusa();
            }
            // The loop above finds rows that vanished or changed; the count finds rows added. With
            // six rows read in the week and seven standing now, the save is refused.
            if (std::distance(agora.lower_bound(domingo), agora.upper_bound(sabado)) != lidosNaSemana)
                throw recusa();
        }
        // One writer per set of columns: most saves change the same columns of every day.
        std::map<std::string, std::unique_ptr<apontamento::Gravador>> gravadores;
        // A second pass, so that all the day checks have gone through before the first row is
        // written.
        for (const auto& [i, col] : dias) {
            auto& gr = gravadores[col.to_string()];
            if (!gr) {
                std::vector<apontamento::Coluna> escritas;
                for (apontamento::Coluna k : colunas)
                    if (col.test(size_t(k))) escritas.push_back(k);
                gr = std::make_unique<apontamento::Gravador>(c, escritas);
            }
            gr->grava(atualDe(i));
            // Rows around the period are written like the others but left out of the count of
            // days.
            if (i < nDias) ++g.dias;
        }
    }

    // Movements: those changed or removed must stand as read; new ones take the next
    // sequence of their date as it stands inside this transaction.
    QVector<MovimentoBancoHoras> atual = m_movimentos;
    if (!antes.isEmpty() || !novos.isEmpty()) {
        // Taken before the movements are read again, because the new sequences are worked out from
        // that reading.
        if (!novos.isEmpty()) TravaEmpregado(c, m_chave.empresa, m_chave.empregado);
        std::map<ChaveMovimento, MovimentoBancoHoras> agora;
        for (auto& m : MovimentosDoEmpregado(c, m_chave)) agora.emplace(ChaveDe(m), std::move(m));
        for (const auto& m : antes) {
            const auto it = agora.find(ChaveDe(m));
            if (it == agora.end() || !(it->second == m)) throw recusa();
        }
        for (int i : novos) {
            MovimentoBancoHoras& m = atual[i];
            m.CodigoEmpresa = m_chave.empresa;
            m.CodigoEmpregado = m_chave.empregado;
            if (m.Sequencia.isEmpty()) {
                // Movements this save removes are still in `agora`, so their numbers are not given
                // out again here.
                int maior = 0;
                for (const auto& [k, v] : agora)
                    if (std::get<0>(k) == m.Data) maior = std::max(maior, v.Sequencia.toInt());
                // With 000007 as the date's highest, the new one gets 000008; a date without
                // movements starts at 000001. The zero padding makes text order agree with number
                // order, which the sort after the commit relies on.
                m.Sequencia = QStringLiteral("%1").arg(maior + 1, 6, 10, QLatin1Char('0'));
            } else if (agora.count(ChaveDe(m))) {
                // A movement that brings its own sequence keeps it, so a stored one already
                // holding that date and sequence refuses the save.
                throw recusa();
            }
            // Added at once, so that a second new movement of the same date takes the following
            // number.
            agora.emplace(ChaveDe(m), m);
            depois.push_back(m);
            g.inseridos.push_back(m);
        }
        calculo::GravaMovimentos(c, antes, depois);
    }

    QVector<LancamentoJustificativa> lancamentos = m_lancamentos;  // new ones numbered below
    // Entries: a distinct entry that stands fewer times now is deleted (every stored copy,
    // which must be as many as were read) and written back as often as it stands now.
    if (lancamentosMudaram) {
        std::optional<db::BulkStatement> apaga, insere;
        const auto inserir = [&](const LancamentoJustificativa& l, int vezes) {
            if (!insere)
                insere.emplace(c, QStringLiteral(
                                      "INSERT INTO dnvLancamentosJustificativas (CodigoEmpresa, "
                                      "CodigoEmpregado, EstruturaOrganizacional, DataApontamento, DataFinal, "
                                      "Ocorrencia, Tipo, HorasAbonadas, Obs, CodigoJustificativa, "
                                      "EntradaInicio, EntradaFim, Estado, Destino, Ordem) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            for (int n = 0; n < vezes; ++n) {
                LigaLancamento(*insere, l);
                insere->run();
                ++g.lancamentos;
            }
        };
        // The WHERE cannot tell identical copies apart, so one of them cannot be deleted alone.
        // With three read and one left, three are deleted and one is inserted again.
        for (const auto& [l, lidas] : contLidos) {
            const int ficam = Vezes(contAtuais, l);
            if (ficam >= lidas) continue;
            if (!apaga)
                apaga.emplace(c, QStringLiteral("DELETE FROM dnvLancamentosJustificativas WHERE ") +
                                     kOndeLancamento);
            LigaLancamento(*apaga, l);
            // Any other number of deleted rows means that a copy was added, removed or altered
            // since the read.
            if (apaga->run() != lidas) throw recusa();
            g.lancamentos += lidas - ficam;
            if (ficam > 0) {
                inserir(l, ficam);
                // The insertion counted the rows written back, which are no change to the caller:
                // three read and one left gives 2 + 1 - 1 = 2.
                g.lancamentos -= ficam;
            }
        }
        // A new entry takes its order here, under the hold on the entries taken when the save began.
        std::optional<int> ordem;
        for (const auto& [l, ficam] : contAtuais) {
            const int lidas = Vezes(contLidos, l);
            if (ficam <= lidas) continue;
            if (l.Ordem > 0) {
                // An entry that already has its order keeps it; just the copies beyond those read
                // are inserted.
                inserir(l, ficam - lidas);
                continue;
            }
            // Asked for once, at the first entry that needs it, and counted up here for the rest.
            if (!ordem) ordem = calculo::ProximaOrdemLancamento(c, m_chave.empresa);
            int vista = 0;  // the copies read keep no number
            // With one unnumbered copy read and three standing, the first match is passed over and
            // the next two take consecutive orders. Numbers go into the local list, so a failure
            // before the commit leaves the copy's entries unnumbered.
            for (LancamentoJustificativa& a : lancamentos)
                if (a == l && vista++ >= lidas) {
                    a.Ordem = (*ordem)++;
                    inserir(a, 1);
                }
        }
    }

    t.commit();
    // New movements were appended at the end and move to their place by date and sequence, so
    // places in this list do not hold across a save. The entries are not sorted: OrigemAbono
    // remembers places in that list from one excuse to the next.
    std::stable_sort(atual.begin(), atual.end(), [](const auto& a, const auto& b) { return ChaveDe(a) < ChaveDe(b); });
    m_movimentos = atual;
    m_lancamentos = lancamentos;
    // From here the saved state is the new base: the next save compares with it, and a discard
    // returns to it.
    m_diasLidos = m_dias;
    m_vizinhosLidos = m_vizinhos;
    m_semanasLidas.clear();
    m_movimentosLidos = m_movimentos;
    m_lancamentosLidos = m_lancamentos;
    return g;
}

} // namespace manutencao
