#include "DadosCalculo.h"
#include "core/Horas.h"
#include "platform/db/Connection.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include <functional>
#include <map>
#include <tuple>

namespace calculo {

namespace {

qint64 Centesimos(const QVariant& v) { return db::fixedValue(v, 2); }

std::int64_t Minutos(const QVariant& v) { return Horas::deCentavos(Centesimos(v)).minutos(); }

QVariant HorasArmazenadas(std::int64_t minutos) { return Horas::deMinutos(minutos).numero(); }
QVariant DiasArmazenados(std::int64_t centesimos) { return double(centesimos) / 100.0; }

// One column of the day row: what it holds in the row and how it is stored.
enum class Tipo {
    Texto,       // trailing blanks dropped
    TextoCru,    // as stored (the schedule's times)
    Inteiro,
    Minutos,     // an h.mm number
    Centesimos,  // a day count
};
struct Coluna {
    QString nome;
    Tipo tipo;
    std::function<QString&(LinhaApontamento&)> texto;
    std::function<int&(LinhaApontamento&)> inteiro;
    std::function<std::int64_t&(LinhaApontamento&)> numero;

    void le(LinhaApontamento& l, const QVariant& v) const {
        switch (tipo) {
        case Tipo::Texto: texto(l) = text::trimRight(v.toString()); break;
        case Tipo::TextoCru: texto(l) = v.toString(); break;
        case Tipo::Inteiro: inteiro(l) = v.toInt(); break;
        case Tipo::Minutos: numero(l) = Minutos(v); break;
        case Tipo::Centesimos: numero(l) = Centesimos(v); break;
        }
    }
    // Column i of the statement's current row.
    void le(LinhaApontamento& l, const db::BulkStatement& st, int i) const {
        switch (tipo) {
        case Tipo::Texto: texto(l) = text::trimRight(st.text(i)); break;
        case Tipo::TextoCru: texto(l) = st.text(i); break;
        case Tipo::Inteiro: inteiro(l) = int(st.integer(i)); break;
        case Tipo::Minutos: numero(l) = Horas::deCentavos(st.cents(i)).minutos(); break;
        case Tipo::Centesimos: numero(l) = st.cents(i); break;
        }
    }
    QVariant valor(const LinhaApontamento& c) const {
        auto& l = const_cast<LinhaApontamento&>(c);
        switch (tipo) {
        case Tipo::Texto:
        case Tipo::TextoCru: return QVariant(texto(l));
        case Tipo::Inteiro: return QVariant(inteiro(l));
        case Tipo::Minutos: return HorasArmazenadas(numero(l));
        case Tipo::Centesimos: return DiasArmazenados(numero(l));
        }
        return {};
    }
    void liga(db::BulkStatement& st, int i, const LinhaApontamento& c) const {
        auto& l = const_cast<LinhaApontamento&>(c);
        switch (tipo) {
        case Tipo::Texto:
        case Tipo::TextoCru: st.bindText(i, texto(l)); break;
        case Tipo::Inteiro: st.bindInt(i, inteiro(l)); break;
        case Tipo::Minutos: st.bindCents(i, Horas::deMinutos(numero(l)).centavos()); break;
        case Tipo::Centesimos: st.bindCents(i, numero(l)); break;
        }
    }
};

QVector<Coluna> MontaColunas() {
    QVector<Coluna> cs;
    auto texto = [&](QString nome, Tipo tipo, std::function<QString&(LinhaApontamento&)> f) {
        cs.push_back({std::move(nome), tipo, std::move(f), {}, {}});
    };
    auto inteiro = [&](QString nome, std::function<int&(LinhaApontamento&)> f) {
        cs.push_back({std::move(nome), Tipo::Inteiro, {}, std::move(f), {}});
    };
    auto numero = [&](QString nome, bool contagem, std::function<std::int64_t&(LinhaApontamento&)> f) {
        cs.push_back({std::move(nome), contagem ? Tipo::Centesimos : Tipo::Minutos, {}, {}, std::move(f)});
    };
    auto membro = [&](const char* nome, QString LinhaApontamento::*m) {
        texto(QString::fromLatin1(nome), Tipo::Texto, [m](LinhaApontamento& l) -> QString& { return l.*m; });
    };
    membro("DiaSemana", &LinhaApontamento::DiaSemana);
    membro("Feriado", &LinhaApontamento::Feriado);
    membro("Folga", &LinhaApontamento::Folga);
    membro("Ferias", &LinhaApontamento::Ferias);
    for (int i = 0; i < 4; ++i)
        texto(QStringLiteral("Horario%1").arg(i + 1), Tipo::TextoCru,
              [i](LinhaApontamento& l) -> QString& { return l.Horario[size_t(i)]; });
    membro("FuncaoRelogio", &LinhaApontamento::FuncaoRelogio);
    inteiro(QStringLiteral("Justificativa"), [](LinhaApontamento& l) -> int& { return l.Justificativa; });
    membro("Observacoes", &LinhaApontamento::Observacoes);
    auto serie = [&](const char* prefixo, std::array<QString, 24> LinhaApontamento::*m) {
        for (int i = 0; i < 24; ++i)
            texto(QStringLiteral("%1%2").arg(QLatin1String(prefixo)).arg(i + 1, 2, 10, QLatin1Char('0')),
                  Tipo::Texto, [m, i](LinhaApontamento& l) -> QString& { return (l.*m)[size_t(i)]; });
    };
    serie("Apont", &LinhaApontamento::Apont);
    serie("ApontOrig", &LinhaApontamento::ApontOrig);
    serie("ApontRel", &LinhaApontamento::ApontRel);
    for (int i = 0; i < 24; ++i)
        inteiro(QStringLiteral("ApontJus%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                [i](LinhaApontamento& l) -> int& { return l.ApontJus[size_t(i)]; });
#define TAVRINO_COLUNA(nome, contagem)                                                            \
    numero(QStringLiteral(#nome), contagem,                                                       \
           [](LinhaApontamento& l) -> std::int64_t& { return l.atual.nome; });
    TAVRINO_RESULTADOS_APONTAMENTO(TAVRINO_COLUNA)
#undef TAVRINO_COLUNA
    for (int i = 0; i < 4; ++i) {
        numero(QStringLiteral("HorasExtrasQtd%1").arg(i + 1), false,
               [i](LinhaApontamento& l) -> std::int64_t& { return l.HorasExtrasQtd[size_t(i)]; });
        inteiro(QStringLiteral("HorasExtrasEve%1").arg(i + 1),
                [i](LinhaApontamento& l) -> int& { return l.HorasExtrasEve[size_t(i)]; });
    }
#define TAVRINO_COLUNA(nome, contagem)                                                            \
    numero(QStringLiteral(#nome "_O"), contagem,                                                  \
           [](LinhaApontamento& l) -> std::int64_t& { return l.original.nome; });
    TAVRINO_ORIGINAIS_APONTAMENTO(TAVRINO_COLUNA)
#undef TAVRINO_COLUNA
    texto(QStringLiteral("Observacoes_O"), Tipo::Texto,
          [](LinhaApontamento& l) -> QString& { return l.original.Observacoes; });
    return cs;
}

const QVector<Coluna>& Colunas() {
    static const QVector<Coluna> cs = MontaColunas();
    return cs;
}

const QHash<QString, int>& IndiceColunas() {
    static const QHash<QString, int> h = [] {
        QHash<QString, int> r;
        for (int i = 0; i < Colunas().size(); ++i) r.insert(Colunas()[i].nome.toLower(), i);
        return r;
    }();
    return h;
}

const Coluna* ColunaPorNome(const QString& nome) {
    const auto it = IndiceColunas().constFind(nome.toLower());
    return it == IndiceColunas().constEnd() ? nullptr : &Colunas()[*it];
}

} // namespace

const QStringList& NomesColunasLinha() {
    static const QStringList nomes = [] {
        QStringList r;
        for (const Coluna& c : Colunas()) r << c.nome;
        return r;
    }();
    return nomes;
}

QVariant ValorColuna(const LinhaApontamento& l, const QString& coluna) {
    const Coluna* c = ColunaPorNome(coluna);
    return c ? c->valor(l) : QVariant();
}

namespace {

// The selection of the day rows: the key, then every column of NomesColunasLinha().
QString SqlLinhas(db::Connection& c, bool umEmpregado) {
    QString sql = QStringLiteral("SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento, ") +
                  NomesColunasLinha().join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM dnvApontamentos WHERE CodigoEmpresa = ? AND "
                                 "DataApontamento >= ? AND DataApontamento <= ?");
    if (umEmpregado) sql += QStringLiteral(" AND CodigoEmpregado = ?");
    sql += QStringLiteral(" ORDER BY CodigoEmpregado, DataApontamento");
    if (c.engine() == db::Engine::PostgreSQL) sql += QStringLiteral(" FOR UPDATE");
    return sql;
}

void LeLinhas(db::BulkStatement& st, QVector<LinhaApontamento>& linhas) {
    const QVector<Coluna>& cs = Colunas();
    while (st.next()) {
        LinhaApontamento& l = linhas.emplace_back();
        l.CodigoEmpresa = int(st.integer(0));
        l.CodigoEmpregado = int(st.integer(1));
        l.DataApontamento = text::dateFromYmd(st.text(2));
        for (int k = 0; k < cs.size(); ++k) cs[k].le(l, st, k + 3);
    }
}

void LigaPeriodo(db::BulkStatement& st, const FiltroLinhas& f) {
    st.bindInt(0, f.empresa);
    st.bindText(1, text::DateText(f.de));
    st.bindText(2, text::DateText(f.ate));
}

} // namespace

QVector<LinhaApontamento> CarregaLinhas(db::Connection& c, const FiltroLinhas& f) {
    db::BulkStatement st(c, SqlLinhas(c, f.empregado.has_value()));
    LigaPeriodo(st, f);
    if (f.empregado) st.bindInt(3, *f.empregado);
    QVector<LinhaApontamento> linhas;
    LeLinhas(st, linhas);
    return linhas;
}

LeitorLinhas::LeitorLinhas(db::Connection& c, const FiltroLinhas& f)
    : m_st(std::make_unique<db::BulkStatement>(c, SqlLinhas(c, true))) {
    LigaPeriodo(*m_st, f);
}

LeitorLinhas::~LeitorLinhas() = default;

void LeitorLinhas::carrega(int empregado, QVector<LinhaApontamento>& linhas) {
    linhas.clear();
    m_st->bindInt(3, empregado);
    LeLinhas(*m_st, linhas);
}

bool ExistemLinhas(db::Connection& c, const FiltroLinhas& f) {
    QString sql = QStringLiteral("SELECT 1 FROM dnvApontamentos WHERE CodigoEmpresa = ? AND "
                                 "DataApontamento >= ? AND DataApontamento <= ?");
    if (f.empregado) sql += QStringLiteral(" AND CodigoEmpregado = ?");
    db::BulkStatement st(c, sql);
    LigaPeriodo(st, f);
    if (f.empregado) st.bindInt(3, *f.empregado);
    return st.next();
}

GravadorLinhas::GravadorLinhas(db::Connection& c, const QStringList& colunas) {
    QStringList sets;
    for (const QString& n : colunas) {
        const Coluna* col = ColunaPorNome(n);
        if (!col) throw db::DbError(0, QStringLiteral("Coluna desconhecida em dnvApontamentos: %1").arg(n));
        m_colunas.push_back(int(col - Colunas().data()));
        sets << col->nome + QStringLiteral(" = ?");
    }
    if (colunas.isEmpty()) return;
    m_st = std::make_unique<db::BulkStatement>(
        c, QStringLiteral("UPDATE dnvApontamentos SET %1 WHERE CodigoEmpresa = ? AND "
                          "CodigoEmpregado = ? AND DataApontamento = ?")
               .arg(sets.join(QStringLiteral(", "))));
}

GravadorLinhas::~GravadorLinhas() = default;

void GravadorLinhas::grava(const LinhaApontamento& l) {
    if (!m_st) return;
    int i = 0;
    for (int k : m_colunas) Colunas()[k].liga(*m_st, i++, l);
    m_st->bindInt(i++, l.CodigoEmpresa);
    m_st->bindInt(i++, l.CodigoEmpregado);
    m_st->bindText(i, text::DateText(l.DataApontamento));
    if (m_st->run() == 0)
        throw db::ConcurrencyError(
            QStringLiteral("O apontamento do empregado %1 em %2 foi excluído por outra estação.")
                .arg(l.CodigoEmpregado)
                .arg(text::dmy(l.DataApontamento)));
}

void GravaLinhas(db::Connection& c, const QVector<const LinhaApontamento*>& linhas,
                 const QStringList& colunas) {
    if (linhas.isEmpty() || colunas.isEmpty()) return;
    GravadorLinhas g(c, colunas);
    for (const LinhaApontamento* l : linhas) g.grava(*l);
}

QVector<MovimentoBancoHoras> CarregaMovimentos(db::Connection& c, int empresa) {
    QString sql = QStringLiteral(
        "SELECT CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, HorasDebito, "
        "HorasCredito, Tipo FROM dnvBancoHoras WHERE CodigoEmpresa = ? "
        "ORDER BY CodigoEmpregado, Data, Sequencia");
    if (c.engine() == db::Engine::PostgreSQL) sql += QStringLiteral(" FOR UPDATE");
    db::BulkStatement st(c, sql);
    st.bindInt(0, empresa);
    QVector<MovimentoBancoHoras> r;
    while (st.next()) {
        MovimentoBancoHoras m;
        m.CodigoEmpresa = int(st.integer(0));
        m.CodigoEmpregado = int(st.integer(1));
        m.Data = text::dateFromYmd(st.text(2));
        m.Sequencia = st.text(3).trimmed();
        m.Historico = text::trimRight(st.text(4));
        m.HorasDebito = Horas::deCentavos(st.cents(5)).minutos();
        m.HorasCredito = Horas::deCentavos(st.cents(6)).minutos();
        m.Tipo = text::trimRight(st.text(7));
        r.push_back(std::move(m));
    }
    return r;
}

void GravaMovimentos(db::Connection& c, const QVector<MovimentoBancoHoras>& antes,
                     const QVector<MovimentoBancoHoras>& depois) {
    using Chave = std::tuple<int, int, QDate, QString>;
    auto chave = [](const MovimentoBancoHoras& m) {
        return Chave(m.CodigoEmpresa, m.CodigoEmpregado, m.Data, m.Sequencia);
    };
    std::map<Chave, const MovimentoBancoHoras*> velhos, novos;
    for (const auto& m : antes) velhos.emplace(chave(m), &m);
    for (const auto& m : depois) novos.emplace(chave(m), &m);

    const QString onde = QStringLiteral(
        "CodigoEmpresa = ? AND CodigoEmpregado = ? AND Data = ? AND Sequencia = ?");
    std::optional<db::BulkStatement> apaga, insere, altera;
    auto ligaChave = [](db::BulkStatement& st, int desde, const MovimentoBancoHoras& m) {
        st.bindInt(desde, m.CodigoEmpresa);
        st.bindInt(desde + 1, m.CodigoEmpregado);
        st.bindText(desde + 2, text::DateText(m.Data));
        st.bindText(desde + 3, m.Sequencia);
    };
    auto ligaValores = [](db::BulkStatement& st, int desde, const MovimentoBancoHoras& m) {
        st.bindText(desde, m.Historico);
        st.bindCents(desde + 1, Horas::deMinutos(m.HorasDebito).centavos());
        st.bindCents(desde + 2, Horas::deMinutos(m.HorasCredito).centavos());
        st.bindText(desde + 3, m.Tipo);
    };
    for (const auto& m : antes) {
        if (novos.count(chave(m))) continue;
        if (!apaga) apaga.emplace(c, QStringLiteral("DELETE FROM dnvBancoHoras WHERE ") + onde);
        ligaChave(*apaga, 0, m);
        apaga->run();
    }
    for (const auto& m : depois) {
        const auto it = velhos.find(chave(m));
        if (it != velhos.end() && *it->second == m) continue;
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
}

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

int BuscaRegraEstrutura(const QString& estrutura, const std::array<int, 6>& tamanhoNivel,
                        const QHash<QString, int>& regrasEstrutura) {
    if (regrasEstrutura.isEmpty()) return 0;
    QString busca = estrutura.trimmed();
    const int propria = regrasEstrutura.value(busca, 0);
    if (propria > 0) return propria;
    for (int indice = 5; indice >= 0; --indice) {
        const int w = tamanhoNivel[size_t(indice)];
        if (w > 0 && busca.size() > w) {
            busca = busca.left(busca.size() - w);
            const int regra = regrasEstrutura.value(busca, 0);
            if (regra > 0) return regra;
        }
    }
    return 0;
}

int RegraDoEmpregado(const EmpregadoExecucao& e, const std::array<int, 6>& tamanhoNivel,
                     const QHash<QString, int>& regrasEstrutura, int regraEmpresa) {
    int regra = e.RegraApontamento > 0 ? e.RegraApontamento : 0;
    if (regra == 0) regra = BuscaRegraEstrutura(e.EstruturaOrganizacional, tamanhoNivel, regrasEstrutura);
    if (regra == 0 && regraEmpresa > 0) regra = regraEmpresa;
    return regra;
}

QString LinhaSemApontamentos(int empregado) {
    return QStringLiteral("Empregado: %1 - Não encontrado Apontamentos no período solicitado.\r\n")
        .arg(empregado);
}

QString LegendaCalculo(int empregado, const QString& nome) {
    return QStringLiteral("Calculando: %1-%2").arg(empregado).arg(nome);
}

} // namespace calculo
