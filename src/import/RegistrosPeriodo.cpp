#include "RegistrosPeriodo.h"
#include "GravaDia.h"
#include "core/Horas.h"
#include "platform/db/BulkStatement.h"
#include "platform/text/Text.h"
#include <algorithm>

namespace importacao {

namespace {

const QString kFormatoData = QStringLiteral("yyyyMMdd");

// The conditions of the run's period selection and their values, after the date range.
QString condicoes(const ContextoImportacao& ctx, QVector<int>& valores) {
    if (ctx.mTodasEmpresas)
        return {};
    QString sql = QStringLiteral(" AND CodigoEmpresa = ?");
    valores << ctx.opcoes.empresa;
    if (ctx.opcoes.empregado) {
        sql += QStringLiteral(" AND CodigoEmpregado = ?");
        valores << *ctx.opcoes.empregado;
    }
    return sql;
}

void bindPeriodo(db::BulkStatement& q, const ContextoImportacao& ctx, const QVector<int>& valores) {
    q.bindText(0, ctx.opcoes.dataInicial.toString(kFormatoData));
    q.bindText(1, ctx.opcoes.dataFinal.toString(kFormatoData));
    for (int i = 0; i < valores.size(); ++i)
        q.bindInt(2 + i, valores[i]);
}

bool chaveMenor(const DiaImportado& a, const DiaImportado& b) {
    return ChaveDia{a.CodigoEmpresa, a.CodigoEmpregado, a.DataApontamento}
           < ChaveDia{b.CodigoEmpresa, b.CodigoEmpregado, b.DataApontamento};
}

} // namespace

ApontamentosGravados ApontamentosGravados::carrega(db::Connection& c, const ContextoImportacao& ctx) {
    QVector<int> valores;
    const QString filtro = condicoes(ctx, valores);
    db::BulkStatement q(c, QStringLiteral("SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento, ")
                               + ColunasDoDia().join(QStringLiteral(", "))
                               + QStringLiteral(" FROM dnvApontamentos WHERE DataApontamento >= ? "
                                                "AND DataApontamento <= ?")
                               + filtro
                               + QStringLiteral(" ORDER BY CodigoEmpresa, CodigoEmpregado, "
                                                "DataApontamento"));
    bindPeriodo(q, ctx, valores);
    QVector<DiaImportado> linhas;
    while (q.next()) {
        DiaImportado d;
        int k = 0;
        d.CodigoEmpresa = int(q.integer(k++));
        d.CodigoEmpregado = int(q.integer(k++));
        d.DataApontamento = QDate::fromString(text::trimBlanks(q.text(k++)), kFormatoData);
        d.DiaSemana = text::trimRight(q.text(k++));
        d.Feriado = text::trimRight(q.text(k++));
        d.Folga = text::trimRight(q.text(k++));
        d.Ferias = text::trimRight(q.text(k++));
        // A schedule time keeps its blank places ("  :  "); only an empty one comes back padded.
        for (QString& h : d.Horario) {
            h = q.text(k++);
            if (text::isBlank(h))
                h = QString();
        }
        for (QString& a : d.Apont)
            a = text::trimRight(q.text(k++));
        for (QString& a : d.ApontOrig)
            a = text::trimRight(q.text(k++));
        for (QString& a : d.ApontRel)
            a = text::trimRight(q.text(k++));
        for (int& j : d.ApontJus)
            j = int(q.integer(k++));
        d.Observacoes = text::trimRight(q.text(k++));
        linhas.push_back(std::move(d));
    }
    ApontamentosGravados g;
    g.carregaLinhas(std::move(linhas));
    return g;
}

void ApontamentosGravados::carregaLinhas(QVector<DiaImportado> linhas) {
    m_linhas = std::move(linhas);
    // The database orders the texts of the key by its own collation; the look-up wants dates.
    if (!std::is_sorted(m_linhas.begin(), m_linhas.end(), chaveMenor))
        std::stable_sort(m_linhas.begin(), m_linhas.end(), chaveMenor);
}

const DiaImportado* ApontamentosGravados::procura(const ChaveDia& chave) const {
    auto it = std::lower_bound(m_linhas.begin(), m_linhas.end(), chave,
                               [](const DiaImportado& d, const ChaveDia& k) {
                                   return ChaveDia{d.CodigoEmpresa, d.CodigoEmpregado, d.DataApontamento} < k;
                               });
    if (it == m_linhas.end()
        || ChaveDia{it->CodigoEmpresa, it->CodigoEmpregado, it->DataApontamento} != chave)
        return nullptr;
    return &*it;
}

AcessosGravados AcessosGravados::carrega(db::Connection& c, const ContextoImportacao& ctx) {
    QVector<int> valores;
    const QString filtro = condicoes(ctx, valores);
    db::BulkStatement q(c, QStringLiteral("SELECT CodigoEmpresa, CodigoEmpregado, DataAcesso, "
                                          "Sequencia, Entrada, Saida, Tempo, FuncaoRelogio "
                                          "FROM dnvControleAcessos WHERE DataAcesso >= ? "
                                          "AND DataAcesso <= ?")
                               + filtro
                               + QStringLiteral(" ORDER BY CodigoEmpresa, CodigoEmpregado, "
                                                "DataAcesso, Sequencia"));
    bindPeriodo(q, ctx, valores);
    AcessosGravados g;
    while (q.next()) {
        ParAcesso p;
        p.CodigoEmpresa = int(q.integer(0));
        p.CodigoEmpregado = int(q.integer(1));
        p.DataAcesso = QDate::fromString(text::trimBlanks(q.text(2)), kFormatoData);
        p.Sequencia = text::trimBlanks(q.text(3));
        p.Entrada = text::trimBlanks(q.text(4));
        p.Saida = text::trimBlanks(q.text(5));
        p.TempoMinutos = int(Horas::deTexto(q.text(6)).value_or(Horas()).minutos());
        p.FuncaoRelogio = text::trimRight(q.text(7));
        g.adiciona(p);
    }
    return g;
}

int AcessosGravados::ultimaSequencia(const ChaveDia& chave) const {
    const auto it = m_dias.find(chave);
    if (it == m_dias.end())
        return 0;
    int maior = 0;
    for (const ParAcesso& p : it->second)
        maior = std::max(maior, text::trimBlanks(p.Sequencia).toInt());
    return maior;
}

QVector<ParAcesso> AcessosGravados::pares(const ChaveDia& chave) const {
    const auto it = m_dias.find(chave);
    return it == m_dias.end() ? QVector<ParAcesso>() : it->second;
}

void AcessosGravados::adiciona(const ParAcesso& p) {
    m_dias[ChaveDia{p.CodigoEmpresa, p.CodigoEmpregado, p.DataAcesso}].push_back(p);
}

int AcessosGravados::quantidade() const {
    int n = 0;
    for (const auto& [chave, pares] : m_dias)
        n += int(pares.size());
    return n;
}

} // namespace importacao
