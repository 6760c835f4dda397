/*
 * Reads and writes the hours-bank movements of dnvBancoHoras and works out which punch rule
 * applies to an employee. Movements are whole minutes in memory and hundredths on the database
 * side, converted through Horas at each crossing. Writes go by PostgreSQL copy where
 * MovimentosPorCopia allows it, otherwise row by row through bound statements, and both ways keep
 * the same column order. A rule is sought on the employee, then up the organisational structure,
 * then on the company, and last as the lowest code of the register; RegrasDosEmpregados loads
 * these tables once and then answers for many employees.
 */
#include "DadosCalculo.h"
#include "core/Horas.h"
#include "platform/db/Connection.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/CopiaPostgres.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include <algorithm>
#include <map>
#include <tuple>

namespace calculo {

QVector<MovimentoBancoHoras> CarregaMovimentos(db::Connection& c, int empresa, const QDate& de,
                                               const QDate& ate, std::optional<int> empregado) {
    // The period counts only when both dates are valid, and the employee narrows the query only
    // together with a period. Without one, the movements of the whole company come back, whatever
    // empregado holds.
    const bool periodo = de.isValid() && ate.isValid();
    QString sql = QStringLiteral(
        "SELECT CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, HorasDebito, "
        "HorasCredito, Tipo FROM dnvBancoHoras WHERE CodigoEmpresa = ?");
    if (periodo) sql += QStringLiteral(" AND Data >= ? AND Data <= ?");
    if (periodo && empregado) sql += QStringLiteral(" AND CodigoEmpregado = ?");
    sql += QStringLiteral(" ORDER BY CodigoEmpregado, Data, Sequencia");
    // Held to the transaction's end; outside one a lock would only wait for another
    // workstation's rows, with no row-lock wait, to be let go at once.
    if (c.engine() == db::Engine::PostgreSQL && c.inTransaction()) sql += QStringLiteral(" FOR UPDATE");
    db::BulkStatement st(c, sql);
    // The indexes follow the order in which the conditions were appended: company 0, dates 1 and
    // 2, employee 3. A new condition placed before one of these shifts the numbers after it.
    st.bindInt(0, empresa);
    if (periodo) {
        st.bindText(1, text::ymd(de));
        st.bindText(2, text::ymd(ate));
        if (empregado) st.bindInt(3, *empregado);
    }
    QVector<MovimentoBancoHoras> r;
    while (st.next()) {
        MovimentoBancoHoras m;
        m.CodigoEmpresa = int(st.integer(0));
        m.CodigoEmpregado = int(st.integer(1));
        m.Data = text::dateFromYmd(st.text(2));
        // Trimmed on both sides because it is part of the key by which GravaMovimentos matches
        // movements; the other texts lose only their trailing blanks.
        m.Sequencia = st.text(3).trimmed();
        m.Historico = text::trimRight(st.text(4));
        m.HorasDebito = Horas::deCentavos(st.cents(5)).minutos();
        m.HorasCredito = Horas::deCentavos(st.cents(6)).minutos();
        m.Tipo = text::trimRight(st.text(7));
        r.push_back(std::move(m));
    }
    return r;
}

namespace {

// The copies match columns by position, so this order must stay that of CopiaChave, and
// ValoresMovimento that of the fields CopiaMovimento adds.
const QStringList& ChaveMovimento() {
    static const QStringList k{QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpregado"),
                               QStringLiteral("Data"), QStringLiteral("Sequencia")};
    return k;
}

const QStringList& ValoresMovimento() {
    static const QStringList v{QStringLiteral("Historico"), QStringLiteral("HorasDebito"),
                               QStringLiteral("HorasCredito"), QStringLiteral("Tipo")};
    return v;
}

// Leaves the line open so that CopiaMovimento can append the values; a caller that wants the key
// alone has to end the line itself, as the deletion in GravaMovimentos does.
void CopiaChave(db::LinhasCopia& l, const MovimentoBancoHoras& m) {
    l.inteiro(m.CodigoEmpresa);
    l.inteiro(m.CodigoEmpregado);
    l.texto(text::DateText(m.Data));
    l.texto(m.Sequencia);
}

// A movement as the statements bind it: the key, then the values.
void CopiaMovimento(db::LinhasCopia& l, const MovimentoBancoHoras& m) {
    CopiaChave(l, m);
    l.texto(m.Historico);
    l.centesimos(Horas::deMinutos(m.HorasDebito).centavos());
    l.centesimos(Horas::deMinutos(m.HorasCredito).centavos());
    l.texto(m.Tipo);
    l.fimLinha();
}

} // namespace

bool MovimentosPorCopia(const db::Connection& c) { return db::CopiaDisponivel(c); }

// Sends the movements from index desde to the end in one copy, so a caller can keep one growing
// list and send just its new tail.
void InsereMovimentosPorCopia(db::Connection& c, const QVector<MovimentoBancoHoras>& movimentos, qsizetype desde) {
    db::LinhasCopia linhas;
    for (qsizetype i = desde; i < movimentos.size(); ++i) CopiaMovimento(linhas, movimentos[i]);
    db::Copia(c, QStringLiteral("dnvBancoHoras"), ChaveMovimento() + ValoresMovimento(), linhas);
}

// The way of writing is chosen here for the object's whole life: either the retained copy with its
// row buffer, or the INSERT statement. insere tells them apart by testing m_copia.
InsereMovimentos::InsereMovimentos(db::Connection& c) {
    if (MovimentosPorCopia(c)) {
        m_copia = db::CopiaRetida::cria(c, QStringLiteral("dnvBancoHoras"), ChaveMovimento(), ValoresMovimento(),
                                        db::CopiaRetida::Modo::Insere);
        m_linha = std::make_unique<db::LinhasCopia>();
        return;
    }
    m_st = std::make_unique<db::BulkStatement>(c, QStringLiteral(
                                                      "INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, "
                                                      "Data, Sequencia, Historico, HorasDebito, HorasCredito, Tipo) "
                                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
}

// Defined here, where the types held by the pointers are complete, as their deletion requires.
InsereMovimentos::~InsereMovimentos() = default;

void InsereMovimentos::insere(const MovimentoBancoHoras& m) {
    if (m_copia) {
        CopiaMovimento(*m_linha, m);
        m_copia->acrescenta(*m_linha);
        return;
    }
    db::BulkStatement& st = *m_st;
    st.bindInt(0, m.CodigoEmpresa);
    st.bindInt(1, m.CodigoEmpregado);
    st.bindText(2, text::DateText(m.Data));
    st.bindText(3, m.Sequencia);
    st.bindText(4, m.Historico);
    st.bindCents(5, Horas::deMinutos(m.HorasDebito).centavos());
    st.bindCents(6, Horas::deMinutos(m.HorasCredito).centavos());
    st.bindText(7, m.Tipo);
    st.run();
}

// Brings the table from antes to depois by comparing keys. With keys 1, 2, 3 before and 2
// (changed), 3, 4 after, it deletes 1, updates 2, leaves 3 alone and inserts 4. A movement whose
// key changed is therefore a deletion and an insertion. antes has to reflect what the table holds,
// since the differences are taken from it and not from a new read.
void GravaMovimentos(db::Connection& c, const QVector<MovimentoBancoHoras>& antes,
                     const QVector<MovimentoBancoHoras>& depois) {
    using Chave = std::tuple<int, int, QDate, QString>;
    auto chave = [](const MovimentoBancoHoras& m) {
        return Chave(m.CodigoEmpresa, m.CodigoEmpregado, m.Data, m.Sequencia);
    };
    // The maps point into the two lists, which must stay unchanged until the end.
    std::map<Chave, const MovimentoBancoHoras*> velhos, novos;
    for (const auto& m : antes) velhos.emplace(chave(m), &m);
    for (const auto& m : depois) novos.emplace(chave(m), &m);

    const QString onde = QStringLiteral(
        "CodigoEmpresa = ? AND CodigoEmpregado = ? AND Data = ? AND Sequencia = ?");
    // Each statement is prepared on its first use and then reused, so a run without deletions
    // never prepares the DELETE.
    std::optional<db::BulkStatement> apaga, insere, altera;
    auto ligaChave = [](db::BulkStatement& st, int desde, const MovimentoBancoHoras& m) {
        st.bindInt(desde, m.CodigoEmpresa);
        st.bindInt(desde + 1, m.CodigoEmpregado);
        st.bindText(desde + 2, text::DateText(m.Data));
        st.bindText(desde + 3, m.Sequencia);
    };
    // Takes four consecutive places from desde on. The INSERT has the key at 0 and the values at
    // 4; the UPDATE has them the other way round, because its SET comes before its WHERE.
    auto ligaValores = [](db::BulkStatement& st, int desde, const MovimentoBancoHoras& m) {
        st.bindText(desde, m.Historico);
        st.bindCents(desde + 1, Horas::deMinutos(m.HorasDebito).centavos());
        st.bindCents(desde + 2, Horas::deMinutos(m.HorasCredito).centavos());
        st.bindText(desde + 3, m.Tipo);
    };
    // PostgreSQL: the removed movements by one DELETE ... USING, the new ones by COPY, the
    // changed ones by one UPDATE ... FROM.
    const bool copia = MovimentosPorCopia(c);
    db::LinhasCopia apagados;
    for (const auto& m : antes) {
        if (novos.count(chave(m))) continue;
        if (copia) {
            CopiaChave(apagados, m);
            apagados.fimLinha();
            continue;
        }
        if (!apaga) apaga.emplace(c, QStringLiteral("DELETE FROM dnvBancoHoras WHERE ") + onde);
        ligaChave(*apaga, 0, m);
        apaga->run();
    }
    if (copia) db::ApagaPorCopia(c, QStringLiteral("dnvBancoHoras"), ChaveMovimento(), apagados);
    QVector<MovimentoBancoHoras> inseridos;
    db::LinhasCopia alterados;
    for (const auto& m : depois) {
        const auto it = velhos.find(chave(m));
        // The same key with equal contents needs no write.
        if (it != velhos.end() && *it->second == m) continue;
        if (copia) {
            // In copy mode the loop only sorts the rows into new and changed; they are sent
            // together after it.
            if (it == velhos.end()) inseridos.push_back(m);
            else CopiaMovimento(alterados, m);
            continue;
        }
        if (it == velhos.end()) {
            if (!insere)
                insere.emplace(c, QStringLiteral(
                                      "INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, "
                                      "Sequencia, Historico, HorasDebito, HorasCredito, Tipo) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            ligaChave(*insere, 0, m);
            ligaValores(*insere, 4, m);
            insere->run();
        } else {
            if (!altera)
                altera.emplace(c, QStringLiteral("UPDATE dnvBancoHoras SET Historico = ?, HorasDebito = ?, "
                                                 "HorasCredito = ?, Tipo = ? WHERE ") + onde);
            ligaValores(*altera, 0, m);
            ligaChave(*altera, 4, m);
            altera->run();
        }
    }
    if (!copia) return;
    InsereMovimentosPorCopia(c, inseridos);
    db::AtualizaPorCopia(c, QStringLiteral("dnvBancoHoras"), ChaveMovimento(), ValoresMovimento(), alterados);
}

// Codes lose their trailing blanks so that the trimmed code BuscaRegraEstrutura looks up can match
// them.
QHash<QString, int> CarregaRegrasEstrutura(db::Connection& c, int empresa) {
    db::BulkStatement st(c, QStringLiteral("SELECT CodigoEstrutura, RegraApontamento FROM "
                                           "dnvEstruturaOrganizacional WHERE CodigoEmpresa = ? "
                                           "ORDER BY CodigoEstrutura"));
    st.bindInt(0, empresa);
    QHash<QString, int> r;
    while (st.next()) {
        const QString codigo = text::trimRight(st.text(0));
        if (!r.contains(codigo)) r.insert(codigo, int(st.integer(1)));  // the first row wins
    }
    return r;
}

// Looks for the nearest rule up the structure: the full code first, then the code with its last
// level cut off, and so on. With level widths 2, 2 and 3, "0102003" is tried whole, then as
// "0102", then as "01". A code that is unknown or has a rule of 0 or less does not end the search;
// 0 means no level has one.
int BuscaRegraEstrutura(const QString& estrutura, const std::array<int, 6>& tamanhoNivel,
                        const QHash<QString, int>& regrasEstrutura) {
    if (regrasEstrutura.isEmpty()) return 0;
    QString busca = estrutura.trimmed();
    const int propria = regrasEstrutura.value(busca, 0);
    if (propria > 0) return propria;
    for (int indice = 5; indice >= 0; --indice) {
        const int w = tamanhoNivel[size_t(indice)];
        // Unused levels have width 0 and are passed over. The strict comparison keeps the cut from
        // leaving an empty code: "01" with width 2 stays as it is.
        if (w > 0 && busca.size() > w) {
            busca = busca.left(busca.size() - w);
            const int regra = regrasEstrutura.value(busca, 0);
            if (regra > 0) return regra;
        }
    }
    return 0;
}

// The first source with a positive code wins, and a negative one counts as none. A result of 0 is
// not an error: RegrasDosEmpregados::regra then falls back to the lowest code.
int RegraDoEmpregado(const EmpregadoExecucao& e, const std::array<int, 6>& tamanhoNivel,
                     const QHash<QString, int>& regrasEstrutura, int regraEmpresa) {
    int regra = e.RegraApontamento > 0 ? e.RegraApontamento : 0;
    if (regra == 0) regra = BuscaRegraEstrutura(e.EstruturaOrganizacional, tamanhoNivel, regrasEstrutura);
    if (regra == 0 && regraEmpresa > 0) regra = regraEmpresa;
    return regra;
}

namespace {

// Fills just the three fields the rule search needs, so a query passed here must select those
// columns; the employee's code is not among them.
EmpregadoExecucao RegraLida(const db::Recordset& e) {
    EmpregadoExecucao x;
    x.EstruturaOrganizacional = text::trimRight(e.text(QStringLiteral("EstruturaOrganizacional")));
    x.BaseMensalHoras = e.cents(QStringLiteral("BaseMensalHoras"));
    x.RegraApontamento = e.integer(QStringLiteral("RegraApontamento"));
    return x;
}

} // namespace

// Loads the company, its structures and the whole register for a single answer; for many
// employees, keep one RegrasDosEmpregados and ask it. Nothing is returned when the employee does
// not exist or the register is empty.
std::optional<RegraEmpregado> CarregaRegraEmpregado(db::Connection& c, int empresa, int empregado) {
    const RegrasDosEmpregados regras(c, empresa);
    db::Recordset e(c);
    e.open(QStringLiteral("SELECT EstruturaOrganizacional, BaseMensalHoras, RegraApontamento FROM dnvEmpregados "
                          "WHERE CodigoEmpresa = ? AND CodigoEmpregado = ?"),
           {empresa, empregado});
    if (e.eof()) return std::nullopt;
    return regras.de(RegraLida(e));
}

RegrasDosEmpregados::RegrasDosEmpregados(db::Connection& c, int empresa) : m_empresa(empresa) {
    db::Recordset emp(c);
    emp.open(QStringLiteral("SELECT * FROM dnvEmpresas WHERE Codigo = ?"), {empresa});
    if (!emp.eof()) {
        m_regraEmpresa = emp.integer(QStringLiteral("RegraApontamento"));
        // The columns count from 1 and the array from 0: EOTam1 goes to index 0, EOTam6 to index
        // 5.
        for (int k = 0; k < 6; ++k) m_niveis[size_t(k)] = emp.integer(QStringLiteral("EOTam%1").arg(k + 1));
    }
    // Without a positive level width the structures are not read, and the empty table makes
    // BuscaRegraEstrutura return 0 at once, even for a code that has a rule of its own.
    if (std::any_of(m_niveis.cbegin(), m_niveis.cend(), [](int w) { return w > 0; }))
        m_estruturas = CarregaRegrasEstrutura(c, empresa);
    m_regras.carrega(c);
}

std::optional<RegraEmpregado> RegrasDosEmpregados::regra(const Empregado& e) const {
    // Has to come before front(), which needs at least one rule.
    if (m_regras.regras().empty()) return std::nullopt;
    // A code that is no longer in the register gives null here and ends in the same fallback as no
    // code at all.
    const RegraApontamento* r = e.regra > 0 ? m_regras.regra(e.regra) : nullptr;
    if (!r) r = &m_regras.regras().front();  // the lowest code
    return RegraEmpregado{*r, e.BaseMensalHoras};
}

std::optional<RegraEmpregado> RegrasDosEmpregados::de(const EmpregadoExecucao& e) const {
    return regra({RegraDoEmpregado(e, m_niveis, m_estruturas, m_regraEmpresa), e.BaseMensalHoras});
}

// The first call reads all the company's employees in one query and later calls answer from that
// map, so changes made to an employee afterwards are not seen by this object.
std::optional<RegraEmpregado> RegrasDosEmpregados::doEmpregado(db::Connection& c, int empregado) const {
    // With no rule in the register no employee has one.
    if (m_regras.regras().empty()) return std::nullopt;
    if (!m_empregados) {
        m_empregados.emplace();
        db::Recordset e(c);
        e.open(QStringLiteral("SELECT CodigoEmpregado, EstruturaOrganizacional, BaseMensalHoras, RegraApontamento "
                              "FROM dnvEmpregados WHERE CodigoEmpresa = ?"),
               {m_empresa});
        for (; !e.eof(); e.moveNext()) {
            const EmpregadoExecucao x = RegraLida(e);
            // Keeps the resolved rule code and the monthly base, not the rule itself, which regra
            // looks up on each call.
            m_empregados->insert(e.integer(QStringLiteral("CodigoEmpregado")),
                                 {RegraDoEmpregado(x, m_niveis, m_estruturas, m_regraEmpresa), x.BaseMensalHoras});
        }
    }
    const auto it = m_empregados->constFind(empregado);
    if (it == m_empregados->cend()) return std::nullopt;
    return regra(*it);
}

QString LinhaSemApontamentos(int empregado) {
    return QStringLiteral("Empregado: %1 - Não encontrado Apontamentos no período solicitado.\r\n")
        .arg(empregado);
}

QString LegendaCalculo(int empregado, const QString& nome) {
    // The name goes in last, so a percent sign followed by a digit in it is not taken for a
    // placeholder.
    return QStringLiteral("Calculando: %1-%2").arg(empregado).arg(nome);
}

} // namespace calculo
