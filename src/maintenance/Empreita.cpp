/*
 * Turns each valid line of a fixed-width text file into an excused early departure on one
 * employee's day row, and separately deletes the day rows of a period. The import first loads two
 * lookups, badge to employee and employee plus day to row, then parses each line, resolves it
 * through both and edits the row in memory. Rows reach the database only after the whole file has
 * been read, so a read failure or a file of blank lines leaves by rollback. Both database
 * operations log their audit record after the commit.
 */
#include "Empreita.h"
#include "AbonoIndividual.h"
#include "core/Auditoria.h"
#include "core/EmpregadosPeriodo.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"
#include "platform/text/LinhasArquivo.h"
#include "platform/text/RegistroFixo.h"
#include "platform/text/Text.h"
#include <QHash>
#include <algorithm>
#include <map>

namespace manutencao {
namespace {

// Columns count from 1, and the parser takes the fields by position: index 0 is the badge, index 1
// the day.
const text::LayoutFixo kEmpreita({{QStringLiteral("Chapa"), 1, 5}, {QStringLiteral("Data"), 6, 8}});

// The characters of a field as they stand; fewer when the line ends inside it.
QStringView Campo(QStringView linha, int indice) {
    const text::CampoFixo& f = kEmpreita.campos()[indice];
    // The start column becomes a zero-based offset; mid and left both shorten to what the line
    // holds, so a short line needs no bounds check here.
    return linha.mid(f.coluna - 1).left(f.largura);
}

constexpr qsizetype kTextoListado = 80;  // characters of a refused line its report line shows

} // namespace

LinhaEmpreita LeLinhaEmpreita(QStringView linha) {
    LinhaEmpreita l;
    // Must come before the length test, or an empty line would be refused as Cortada.
    if (text::isBlank(linha)) return l;
    const text::CampoFixo& dia = kEmpreita.campos()[1];
    // The day starts at offset 5 and takes 8 characters, so a line of 12 is refused and one of 13
    // passes.
    if (linha.size() < dia.coluna - 1 + dia.largura) {
        l.recusa = RecusaEmpreita::Cortada;
        return l;
    }
    // Digits with padding blanks around them, as a clock file's badge: "  1x2" is no badge 1.
    const QStringView cracha = text::trimBlanks(Campo(linha, 0));
    // An all-blank badge skips this loop and the next, ending as chapa 0.
    for (QChar ch : cracha)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
            l.recusa = RecusaEmpreita::Cracha;
            return l;
        }
    // "00123" accumulates 0, 0, 1, 12, 123. The field holds at most five digits, so the value
    // stays within 99999 and cannot overflow.
    for (QChar ch : cracha) l.chapa = l.chapa * 10 + (ch.unicode() - '0');
    // Leaves before the day is looked at: a line with a zero badge is not refused even when its
    // date is bad.
    if (l.chapa == 0) return l;
    l.dia = Campo(linha, 1).toString();
    if (!text::dateFromYmd(l.dia).isValid()) {
        l.recusa = RecusaEmpreita::Data;
        l.chapa = 0;
        l.dia.clear();
    }
    return l;
}

QString MensagemRecusaEmpreita(qint64 numero, RecusaEmpreita recusa, QStringView linha) {
    const char* motivo = recusa == RecusaEmpreita::Cortada ? "linha termina antes do fim da data (coluna 13)"
                         : recusa == RecusaEmpreita::Cracha ? "crachá com caracteres que não são algarismos"
                                                            : "data inválida";
    // The last two texts go in through one arg call, which replaces both in a single pass; a "%3"
    // inside the reason or the file's line is therefore not taken for a placeholder.
    return QStringLiteral("Linha: %1 - %2: %3")
        .arg(numero)
        .arg(QString::fromUtf8(motivo), text::trimRight(linha.left(kTextoListado)).toString());
}

bool LinhaValida(const LinhaEmpreita& l, const QDate& inicio, const QDate& fim) {
    // Days compare as yyyyMMdd text, whose order is the calendar's, both ends included. The badge
    // test is still needed after the refusal test, because blank lines carry Nenhuma with chapa 0.
    return l.recusa == RecusaEmpreita::Nenhuma && l.chapa >= 1 && l.dia >= text::ymd(inicio) &&
           l.dia <= text::ymd(fim);
}

QString ResultadoEmpreita::conclusao() const {
    QString r = QStringLiteral("Importação da Empreita concluída. Linhas lidas: %1; dias abonados: %2; "
                               "linhas recusadas: %3.")
                    .arg(linhasLidas)
                    .arg(diasAbonados)
                    .arg(linhasRecusadas);
    if (!recusadas.isEmpty()) r += QStringLiteral("\n\n") + recusadas.join(QLatin1Char('\n'));
    // With 25 refused and 20 listed, this adds that 5 more were refused.
    if (linhasRecusadas > recusadas.size())
        r += QStringLiteral("\n... e mais %1 linhas recusadas.").arg(linhasRecusadas - recusadas.size());
    return r;
}

// With Atrasos 30 and AtrasosSai 30, all 30 move to AtrasosAbonados and the segments become 0.
// With Atrasos 45 and AtrasosSai 15, 15 move, 30 remain, and the entry and interval segments keep
// their values.
void AbonaSaidaAntecipada(ResultadosDia& d) {
    if (d.AtrasosSai == d.Atrasos) {
        d.AtrasosAbonados += d.Atrasos;
        d.Atrasos = d.AtrasosEnt = d.AtrasosInt = 0;
    } else {
        // What the lateness gives up is what is excused, never more than it held.
        const std::int64_t tirado = std::clamp<std::int64_t>(d.AtrasosSai, 0, std::max<std::int64_t>(0, d.Atrasos));
        // AtrasosSai 50 against Atrasos 45 gives up 45. The inner max keeps the upper bound from
        // falling below 0, which std::clamp requires.
        d.AtrasosAbonados += tirado;
        d.Atrasos -= tirado;
    }
    // Clearing this makes a second call for the same day add nothing to the excused total, so a
    // repeated line is harmless.
    d.AtrasosSai = 0;
}

ResultadoEmpreita ImportaEmpreita(db::Connection& c, const PedidoEmpreita& p, QIODevice& arquivo,
                                  const FiltroEmpregados& f, const std::function<void(const QString&)>& progresso,
                                  const std::function<void(qint64 feitos, qint64 total)>& avanco) {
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
        // The structure filter is appended as SQL text, so its values must follow the company's in
        // the same order as the placeholders.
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
    // The reader and the writer share this list, so a field the import edits has to be in it.
    const std::vector<apontamento::Coluna> colunas = {ColAtrasos,      ColAtrasosEnt,   ColAtrasosInt,
                                                      ColAtrasosSai,   ColAtrasosAbonados, ColObservacoes,
                                                      ColJustificativa};
    apontamento::Leitor leitor(c, {p.empresa, p.inicio, p.fim, std::nullopt}, {.colunas = colunas, .bloqueia = true});
    QVector<Apontamento> dias;
    std::map<std::pair<int, QString>, qsizetype> porDia;
    for (Apontamento& a : leitor.todas()) {
        // Days without early departure are left out, so a line naming one finds no row below and
        // is passed over without being refused.
        if (a.atual.AtrasosSai <= 0) continue;
        // Records the index the row is about to take, so it must precede the push_back. An index
        // also survives the vector's reallocation.
        porDia.emplace(std::pair{a.CodigoEmpregado, text::ymd(a.DataApontamento)}, dias.size());
        dias.push_back(std::move(a));
    }

    const QString observacao = text::trimRight(p.observacao.left(kTamanhoObservacao));
    // One flag per loaded day: a day named by several lines is written and counted once.
    std::vector<bool> excusados(size_t(dias.size()), false);
    ResultadoEmpreita r;
    bool algumaLinha = false;  // one not blank
    QString linha;             // decoded into the same buffer line after line
    const qint64 tamanho = arquivo.size();
    const bool lido = text::LeLinhas(
        arquivo,
        [&](QByteArrayView bytes) {
            text::fromCp1252(bytes, linha);
            const qint64 numero = ++r.linhasLidas;
            if (progresso) progresso(QStringLiteral("Lendo TXT: ") + linha.left(kTextoListado));
            const LinhaEmpreita l = LeLinhaEmpreita(linha);
            // Set before the refusal return, so a file holding only refused lines does not count
            // as empty.
            algumaLinha = algumaLinha || !text::isBlank(linha);
            if (l.recusa != RecusaEmpreita::Nenhuma) {
                if (r.recusadas.size() < ResultadoEmpreita::kRecusadasListadas)
                    r.recusadas << MensagemRecusaEmpreita(numero, l.recusa, linha);
                ++r.linhasRecusadas;
                return;
            }
            // Lines naming nobody or a day outside the period count as read but not as refused.
            if (!LinhaValida(l, p.inicio, p.fim)) return;
            const auto e = porChapa.constFind(l.chapa);
            if (e == porChapa.constEnd()) return;
            const auto d = porDia.find({*e, l.dia});
            if (d == porDia.end()) return;
            Apontamento& dia = dias[d->second];
            AbonaSaidaAntecipada(dia.atual);
            dia.Observacoes = observacao;
            dia.Justificativa = p.justificativa;
            excusados[size_t(d->second)] = true;
        },
        text::kPedacoLinhas, [&](qint64 feitos) {
            // The total never falls below the bytes done, even if the device reported a smaller
            // size at the start.
            if (avanco) avanco(feitos, std::max(tamanho, feitos));
        });
    if (!lido) {
        // Nothing written: the rows read roll back with the transaction.
        ResultadoEmpreita falha;
        // A fresh result is returned, so the counts gathered before the failure are dropped.
        falha.falhaLeitura = QStringLiteral("Não foi possível ler o arquivo da Empreita: ") + arquivo.errorString();
        return falha;
    }
    if (!algumaLinha) {
        r.vazio = true;
        return r;  // rolls back what was only read
    }

    apontamento::Gravador grava(c, colunas);
    for (qsizetype i = 0; i < dias.size(); ++i)
        if (excusados[size_t(i)]) {
            grava.grava(dias[i]);
            ++r.diasAbonados;
        }
    t.commit();
    RegistraLog(AcaoImportacao, ChaveLog({p.empresa, p.inicio, p.fim}));
    return r;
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
        // The values follow the placeholders: company, both dates, the employee if given, the
        // company again for the subquery, then the structure values.
        v << empresa << f.valores;
    }
    db::Transaction t(c);
    const int n = c.exec(sql, v);
    t.commit();
    RegistraLog(AcaoExclusao, ChaveLog({empresa, inicio, fim}));
    return n;
}

} // namespace manutencao
