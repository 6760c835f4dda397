#include "DadosCalculo.h"
#include "core/Horas.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

namespace calculo {

namespace {

const QString kData = QStringLiteral("yyyyMMdd");

QString DataTexto(const QDate& d) { return d.toString(kData); }

QDate DataDoTexto(const QString& t) { return QDate::fromString(t.trimmed(), kData); }

// Texts keep their leading blanks, which carry meaning in the remarks.
QString SemBrancosFinais(const QString& t) {
    int n = int(t.size());
    while (n > 0 && t.at(n - 1) == QLatin1Char(' ')) --n;
    return t.left(n);
}

qint64 Centesimos(const QVariant& v) { return db::fixedValue(v, 2); }

std::int64_t Minutos(const QVariant& v) { return Horas::deCentavos(Centesimos(v)).minutos(); }

QVariant HorasArmazenadas(std::int64_t minutos) { return Horas::deMinutos(minutos).numero(); }
QVariant DiasArmazenados(std::int64_t centesimos) { return double(centesimos) / 100.0; }

// One column of the day row: how it is read from a record and how it is stored.
struct Coluna {
    QString nome;
    std::function<void(LinhaApontamento&, const QVariant&)> le;
    std::function<QVariant(const LinhaApontamento&)> valor;
};

QVector<Coluna> MontaColunas() {
    QVector<Coluna> cs;
    auto texto = [&](const char* nome, QString LinhaApontamento::*m) {
        cs.push_back({QString::fromLatin1(nome),
                      [m](LinhaApontamento& l, const QVariant& v) { l.*m = SemBrancosFinais(v.toString()); },
                      [m](const LinhaApontamento& l) { return QVariant(l.*m); }});
    };
    texto("DiaSemana", &LinhaApontamento::DiaSemana);
    texto("Feriado", &LinhaApontamento::Feriado);
    texto("Folga", &LinhaApontamento::Folga);
    texto("Ferias", &LinhaApontamento::Ferias);
    for (int i = 0; i < 4; ++i)
        cs.push_back({QStringLiteral("Horario%1").arg(i + 1),
                      [i](LinhaApontamento& l, const QVariant& v) { l.Horario[size_t(i)] = v.toString(); },
                      [i](const LinhaApontamento& l) { return QVariant(l.Horario[size_t(i)]); }});
    texto("FuncaoRelogio", &LinhaApontamento::FuncaoRelogio);
    cs.push_back({QStringLiteral("Justificativa"),
                  [](LinhaApontamento& l, const QVariant& v) { l.Justificativa = v.toInt(); },
                  [](const LinhaApontamento& l) { return QVariant(l.Justificativa); }});
    texto("Observacoes", &LinhaApontamento::Observacoes);
    auto serie = [&](const char* prefixo, std::array<QString, 24> LinhaApontamento::*m) {
        for (int i = 0; i < 24; ++i)
            cs.push_back({QStringLiteral("%1%2").arg(QLatin1String(prefixo)).arg(i + 1, 2, 10, QLatin1Char('0')),
                          [m, i](LinhaApontamento& l, const QVariant& v) { (l.*m)[size_t(i)] = SemBrancosFinais(v.toString()); },
                          [m, i](const LinhaApontamento& l) { return QVariant((l.*m)[size_t(i)]); }});
    };
    serie("Apont", &LinhaApontamento::Apont);
    serie("ApontOrig", &LinhaApontamento::ApontOrig);
    serie("ApontRel", &LinhaApontamento::ApontRel);
    for (int i = 0; i < 24; ++i)
        cs.push_back({QStringLiteral("ApontJus%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                      [i](LinhaApontamento& l, const QVariant& v) { l.ApontJus[size_t(i)] = v.toInt(); },
                      [i](const LinhaApontamento& l) { return QVariant(l.ApontJus[size_t(i)]); }});
#define TAVRINO_COLUNA(nome, contagem)                                                            \
    cs.push_back({QStringLiteral(#nome),                                                          \
                  [](LinhaApontamento& l, const QVariant& v) {                                   \
                      l.atual.nome = (contagem) ? Centesimos(v) : Minutos(v);                     \
                  },                                                                              \
                  [](const LinhaApontamento& l) {                                                \
                      return (contagem) ? DiasArmazenados(l.atual.nome) : HorasArmazenadas(l.atual.nome); \
                  }});
    TAVRINO_RESULTADOS_APONTAMENTO(TAVRINO_COLUNA)
#undef TAVRINO_COLUNA
    for (int i = 0; i < 4; ++i) {
        cs.push_back({QStringLiteral("HorasExtrasQtd%1").arg(i + 1),
                      [i](LinhaApontamento& l, const QVariant& v) { l.HorasExtrasQtd[size_t(i)] = Minutos(v); },
                      [i](const LinhaApontamento& l) { return HorasArmazenadas(l.HorasExtrasQtd[size_t(i)]); }});
        cs.push_back({QStringLiteral("HorasExtrasEve%1").arg(i + 1),
                      [i](LinhaApontamento& l, const QVariant& v) { l.HorasExtrasEve[size_t(i)] = v.toInt(); },
                      [i](const LinhaApontamento& l) { return QVariant(l.HorasExtrasEve[size_t(i)]); }});
    }
#define TAVRINO_COLUNA(nome, contagem)                                                            \
    cs.push_back({QStringLiteral(#nome "_O"),                                                     \
                  [](LinhaApontamento& l, const QVariant& v) {                                   \
                      l.original.nome = (contagem) ? Centesimos(v) : Minutos(v);                  \
                  },                                                                              \
                  [](const LinhaApontamento& l) {                                                \
                      return (contagem) ? DiasArmazenados(l.original.nome) : HorasArmazenadas(l.original.nome); \
                  }});
    TAVRINO_ORIGINAIS_APONTAMENTO(TAVRINO_COLUNA)
#undef TAVRINO_COLUNA
    cs.push_back({QStringLiteral("Observacoes_O"),
                  [](LinhaApontamento& l, const QVariant& v) { l.original.Observacoes = SemBrancosFinais(v.toString()); },
                  [](const LinhaApontamento& l) { return QVariant(l.original.Observacoes); }});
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

QVector<LinhaApontamento> CarregaLinhas(db::Connection& c, const FiltroLinhas& f) {
    QString sql = QStringLiteral(
        "SELECT * FROM dnvApontamentos WHERE CodigoEmpresa = ? AND DataApontamento >= ? "
        "AND DataApontamento <= ?");
    QVariantList params{f.empresa, DataTexto(f.de), DataTexto(f.ate)};
    if (f.empregado) {
        sql += QStringLiteral(" AND CodigoEmpregado = ?");
        params << *f.empregado;
    }
    sql += QStringLiteral(" ORDER BY CodigoEmpregado, DataApontamento");
    if (c.engine() == db::Engine::PostgreSQL) sql += QStringLiteral(" FOR UPDATE");

    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw db::DbError(0, q.lastError().text());
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) throw db::DbError(0, q.lastError().text());

    // Which record field feeds which column, resolved once.
    const QSqlRecord rec = q.record();
    QVector<std::pair<int, const Coluna*>> mapa;
    for (int i = 0; i < rec.count(); ++i)
        if (const Coluna* col = ColunaPorNome(rec.fieldName(i))) mapa.push_back({i, col});
    const int iEmpresa = rec.indexOf(QStringLiteral("CodigoEmpresa"));
    const int iEmpregado = rec.indexOf(QStringLiteral("CodigoEmpregado"));
    const int iData = rec.indexOf(QStringLiteral("DataApontamento"));

    QVector<LinhaApontamento> linhas;
    while (q.next()) {
        LinhaApontamento l;
        l.CodigoEmpresa = q.value(iEmpresa).toInt();
        l.CodigoEmpregado = q.value(iEmpregado).toInt();
        l.DataApontamento = DataDoTexto(q.value(iData).toString());
        for (const auto& [i, col] : mapa) col->le(l, q.value(i));
        linhas.push_back(std::move(l));
    }
    return linhas;
}

void GravaLinhas(db::Connection& c, const QVector<const LinhaApontamento*>& linhas,
                 const QStringList& colunas) {
    if (linhas.isEmpty() || colunas.isEmpty()) return;
    QVector<const Coluna*> cs;
    QStringList sets;
    for (const QString& n : colunas) {
        const Coluna* col = ColunaPorNome(n);
        if (!col) throw db::DbError(0, QStringLiteral("Coluna desconhecida em dnvApontamentos: %1").arg(n));
        cs << col;
        sets << col->nome + QStringLiteral(" = ?");
    }
    db::Statement st(c, QStringLiteral("UPDATE dnvApontamentos SET %1 WHERE CodigoEmpresa = ? AND "
                                       "CodigoEmpregado = ? AND DataApontamento = ?")
                            .arg(sets.join(QStringLiteral(", "))));
    for (const LinhaApontamento* l : linhas) {
        int i = 0;
        for (const Coluna* col : cs) st.bind(i++, col->valor(*l));
        st.bind(i++, l->CodigoEmpresa);
        st.bind(i++, l->CodigoEmpregado);
        st.bind(i, DataTexto(l->DataApontamento));
        if (st.run() == 0)
            throw db::ConcurrencyError(
                QStringLiteral("O apontamento do empregado %1 em %2 foi excluído por outra estação.")
                    .arg(l->CodigoEmpregado)
                    .arg(l->DataApontamento.toString(QStringLiteral("dd/MM/yyyy"))));
    }
}

QVector<MovimentoBancoHoras> CarregaMovimentos(db::Connection& c, int empresa) {
    QString sql = QStringLiteral(
        "SELECT CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, HorasDebito, "
        "HorasCredito, Tipo FROM dnvBancoHoras WHERE CodigoEmpresa = ? "
        "ORDER BY CodigoEmpregado, Data, Sequencia");
    if (c.engine() == db::Engine::PostgreSQL) sql += QStringLiteral(" FOR UPDATE");
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw db::DbError(0, q.lastError().text());
    q.bindValue(0, empresa);
    if (!q.exec()) throw db::DbError(0, q.lastError().text());
    QVector<MovimentoBancoHoras> r;
    while (q.next()) {
        MovimentoBancoHoras m;
        m.CodigoEmpresa = q.value(0).toInt();
        m.CodigoEmpregado = q.value(1).toInt();
        m.Data = DataDoTexto(q.value(2).toString());
        m.Sequencia = q.value(3).toString().trimmed();
        m.Historico = SemBrancosFinais(q.value(4).toString());
        m.HorasDebito = Minutos(q.value(5));
        m.HorasCredito = Minutos(q.value(6));
        m.Tipo = SemBrancosFinais(q.value(7).toString());
        r.push_back(std::move(m));
    }
    return r;
}

void GravaMovimentos(db::Connection& c, const QVector<MovimentoBancoHoras>& antes,
                     const QVector<MovimentoBancoHoras>& depois) {
    auto chave = [](const MovimentoBancoHoras& m) {
        return QStringLiteral("%1|%2|%3|%4")
            .arg(m.CodigoEmpresa)
            .arg(m.CodigoEmpregado)
            .arg(DataTexto(m.Data), m.Sequencia);
    };
    QHash<QString, const MovimentoBancoHoras*> velhos, novos;
    for (const auto& m : antes) velhos.insert(chave(m), &m);
    for (const auto& m : depois) novos.insert(chave(m), &m);

    const QString onde = QStringLiteral(
        "CodigoEmpresa = ? AND CodigoEmpregado = ? AND Data = ? AND Sequencia = ?");
    std::optional<db::Statement> apaga, insere, altera;
    auto bindChave = [](db::Statement& st, int desde, const MovimentoBancoHoras& m) {
        st.bind(desde, m.CodigoEmpresa);
        st.bind(desde + 1, m.CodigoEmpregado);
        st.bind(desde + 2, DataTexto(m.Data));
        st.bind(desde + 3, m.Sequencia);
    };
    for (const auto& m : antes) {
        if (novos.contains(chave(m))) continue;
        if (!apaga) apaga.emplace(c, QStringLiteral("DELETE FROM dnvBancoHoras WHERE ") + onde);
        bindChave(*apaga, 0, m);
        apaga->run();
    }
    for (const auto& m : depois) {
        const auto it = velhos.constFind(chave(m));
        if (it != velhos.constEnd() && **it == m) continue;
        if (it == velhos.constEnd()) {
            if (!insere)
                insere.emplace(c, QStringLiteral(
                                      "INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, "
                                      "Sequencia, Historico, HorasDebito, HorasCredito, Tipo) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            bindChave(*insere, 0, m);
            insere->bind(4, m.Historico);
            insere->bind(5, HorasArmazenadas(m.HorasDebito));
            insere->bind(6, HorasArmazenadas(m.HorasCredito));
            insere->bind(7, m.Tipo);
            insere->run();
        } else {
            if (!altera)
                altera.emplace(c, QStringLiteral("UPDATE dnvBancoHoras SET Historico = ?, HorasDebito = ?, "
                                                 "HorasCredito = ?, Tipo = ? WHERE ") + onde);
            altera->bind(0, m.Historico);
            altera->bind(1, HorasArmazenadas(m.HorasDebito));
            altera->bind(2, HorasArmazenadas(m.HorasCredito));
            altera->bind(3, m.Tipo);
            bindChave(*altera, 4, m);
            altera->run();
        }
    }
}

QHash<QString, int> CarregaRegrasEstrutura(db::Connection& c, int empresa) {
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT CodigoEstrutura, RegraApontamento FROM dnvEstruturaOrganizacional "
                                  "WHERE CodigoEmpresa = ? ORDER BY CodigoEstrutura")))
        throw db::DbError(0, q.lastError().text());
    q.bindValue(0, empresa);
    if (!q.exec()) throw db::DbError(0, q.lastError().text());
    QHash<QString, int> r;
    while (q.next()) {
        const QString codigo = SemBrancosFinais(q.value(0).toString());
        if (!r.contains(codigo)) r.insert(codigo, q.value(1).toInt());  // the first row wins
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

int RegraDoEmpregado(const importacao::EmpregadoImportacao& e, const std::array<int, 6>& tamanhoNivel,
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
