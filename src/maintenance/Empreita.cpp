#include "Empreita.h"
#include "AbonoIndividual.h"
#include "core/Auditoria.h"
#include "core/EmpregadosPeriodo.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"
#include "platform/text/RegistroFixo.h"
#include "platform/text/Text.h"
#include <QHash>
#include <algorithm>
#include <map>

namespace manutencao {
namespace {

const text::LayoutFixo kEmpreita({{QStringLiteral("Chapa"), 1, 5}, {QStringLiteral("Data"), 6, 8}});

// The characters of a field as they stand; fewer when the line ends inside it.
QString Campo(const QString& linha, int indice) {
    const text::CampoFixo& f = kEmpreita.campos()[indice];
    return linha.mid(f.coluna - 1, f.largura);
}

int Chapa(const QString& campo) {
    int n = 0;
    for (QChar ch : campo) {
        if (ch == QLatin1Char(' ')) continue;
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) break;
        n = n * 10 + (ch.unicode() - '0');
    }
    return n;
}

} // namespace

QVector<LinhaEmpreita> LeArquivoEmpreita(QByteArrayView dados) {
    QVector<LinhaEmpreita> r;
    qsizetype inicio = 0;
    while (inicio < dados.size()) {
        qsizetype fim = dados.indexOf('\n', inicio);
        const qsizetype proximo = fim < 0 ? dados.size() : fim + 1;
        if (fim < 0) fim = dados.size();
        qsizetype fimTexto = fim;
        if (fimTexto > inicio && dados[fimTexto - 1] == '\r') --fimTexto;
        LinhaEmpreita l;
        l.texto = text::fromCp1252(dados.sliced(inicio, fimTexto - inicio).toByteArray());
        l.chapa = Chapa(Campo(l.texto, 0));
        l.dia = Campo(l.texto, 1);
        r.push_back(std::move(l));
        inicio = proximo;
    }
    return r;
}

bool LinhaValida(const LinhaEmpreita& l, const QDate& inicio, const QDate& fim) {
    return l.chapa >= 1 && !l.dia.trimmed().isEmpty() && l.dia >= text::ymd(inicio) && l.dia <= text::ymd(fim);
}

void AbonaSaidaAntecipada(ResultadosDia& d) {
    if (d.AtrasosSai == d.Atrasos) {
        d.AtrasosAbonados += d.Atrasos;
        d.Atrasos = d.AtrasosEnt = d.AtrasosInt = 0;
    } else {
        // What the lateness gives up is what is excused, never more than it held.
        const std::int64_t tirado = std::clamp<std::int64_t>(d.AtrasosSai, 0, std::max<std::int64_t>(0, d.Atrasos));
        d.AtrasosAbonados += tirado;
        d.Atrasos -= tirado;
    }
    d.AtrasosSai = 0;
}

int ImportaEmpreita(db::Connection& c, const PedidoEmpreita& p, const QVector<LinhaEmpreita>& linhas,
                    const FiltroEmpregados& f, const std::function<void(const QString&)>& progresso,
                    const std::function<void(qint64 feitas, qint64 total)>& avanco) {
    const auto mostra = [&](const QString& t) {
        if (progresso) progresso(t);
    };
    using enum apontamento::Coluna;
    db::Transaction t(c);

    mostra(QStringLiteral("Carregando tabela de Empregados"));
    // The first employee of a badge in badge order, the lower code first.
    QHash<int, int> porChapa;
    {
        QVariantList v{p.empresa};
        db::Recordset rs(c);
        rs.open(QStringLiteral("SELECT CodigoEmpregado, NumeroChapa FROM dnvEmpregados WHERE CodigoEmpresa = ? AND ") +
                    db::blankTest(c.engine(), false, QStringLiteral("RescisaoDataSaida")) + QStringLiteral(" AND ") +
                    CondicaoNaoDispensado() + f.estruturas +
                    QStringLiteral(" ORDER BY NumeroChapa, CodigoEmpregado"),
                v + f.valores);
        for (; !rs.eof(); rs.moveNext()) {
            const int chapa = rs.integer(QStringLiteral("NumeroChapa"));
            if (!porChapa.contains(chapa)) porChapa.insert(chapa, rs.integer(QStringLiteral("CodigoEmpregado")));
        }
    }

    mostra(QStringLiteral("Carregando tabela de Apontamentos"));
    const std::vector<apontamento::Coluna> colunas = {ColAtrasos,      ColAtrasosEnt,   ColAtrasosInt,
                                                      ColAtrasosSai,   ColAtrasosAbonados, ColObservacoes,
                                                      ColJustificativa};
    apontamento::Leitor leitor(c, {p.empresa, p.inicio, p.fim, std::nullopt}, {.colunas = colunas, .bloqueia = true});
    QVector<Apontamento> dias;
    std::map<std::pair<int, QString>, qsizetype> porDia;
    for (Apontamento& a : leitor.todas()) {
        if (a.atual.AtrasosSai <= 0) continue;
        porDia.emplace(std::pair{a.CodigoEmpregado, text::ymd(a.DataApontamento)}, dias.size());
        dias.push_back(std::move(a));
    }

    const QString observacao = text::trimRight(p.observacao.left(kTamanhoObservacao));
    std::vector<bool> excusados(size_t(dias.size()), false);
    qint64 lidas = 0;
    for (const LinhaEmpreita& l : linhas) {
        mostra(QStringLiteral("Lendo TXT: ") + l.texto);
        if (avanco) avanco(++lidas, linhas.size());
        if (!LinhaValida(l, p.inicio, p.fim)) continue;
        const auto e = porChapa.constFind(l.chapa);
        if (e == porChapa.constEnd()) continue;
        const auto d = porDia.find({*e, l.dia});
        if (d == porDia.end()) continue;
        Apontamento& dia = dias[d->second];
        AbonaSaidaAntecipada(dia.atual);
        dia.Observacoes = observacao;
        dia.Justificativa = p.justificativa;
        excusados[size_t(d->second)] = true;
    }

    int gravados = 0;
    apontamento::Gravador grava(c, colunas);
    for (qsizetype i = 0; i < dias.size(); ++i)
        if (excusados[size_t(i)]) {
            grava.grava(dias[i]);
            ++gravados;
        }
    t.commit();
    RegistraLog(AcaoImportacao, ChaveLog({p.empresa, p.inicio, p.fim}));
    return gravados;
}

int LimpaApontamentos(db::Connection& c, int empresa, const QDate& inicio, const QDate& fim, int empregado,
                      const FiltroEmpregados& f) {
    QString sql = QStringLiteral("DELETE FROM dnvApontamentos WHERE CodigoEmpresa = ? AND DataApontamento >= ? "
                                 "AND DataApontamento <= ?");
    QVariantList v{empresa, text::ymd(inicio), text::ymd(fim)};
    if (empregado > 0) {
        sql += QStringLiteral(" AND CodigoEmpregado = ?");
        v << empregado;
    }
    if (!f.estruturas.isEmpty()) {
        sql += QStringLiteral(" AND CodigoEmpregado IN (SELECT CodigoEmpregado FROM dnvEmpregados WHERE "
                              "CodigoEmpresa = ?") +
               f.estruturas + QLatin1Char(')');
        v << empresa << f.valores;
    }
    db::Transaction t(c);
    const int n = c.exec(sql, v);
    t.commit();
    RegistraLog(AcaoExclusao, ChaveLog({empresa, inicio, fim}));
    return n;
}

} // namespace manutencao
