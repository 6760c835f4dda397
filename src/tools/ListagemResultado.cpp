/*
 * Lays a query result out as an aligned, paged text listing with a totals line. EscreveListagem
 * settles each column's width and picture first, because the joined heads decide the length of the
 * rule, the orientation and the page length. The rows then go through a Paginador, which calls
 * back for each page's header and closing rule. Totals build up in the columns while the rows are
 * written, so their line can only come after the last row.
 */
#include "ListagemResultado.h"
#include "ComandosSQL.h"
#include "core/Numeros.h"
#include "core/Relogio.h"
#include "platform/db/Recordset.h"
#include "reports/Paginador.h"
#include <limits>

namespace ferramentas {

namespace {

struct Coluna {
    int largura = 0;
    QString mascara;       // values; empty for text
    QString mascaraTotal;  // empty: no total
    qint64 total = 0;      // ten-thousandths
    QString cabeca;
};

// The number kind takes 13 places in head, rule, values and total alike, so that every value
// stands under its head.
Coluna ColunaDe(const CampoResultado& c) {
    // Tested first, so a code field gets the six-place picture and no total whatever its type.
    if (c.tipo == TipoCampo::Inteiro || c.codigo())
        return {6, QStringLiteral("######"), {}};
    if (c.tipo == TipoCampo::Moeda)
        return {14, QStringLiteral("###,###,###.##"), QStringLiteral("###,###,###.##")};
    if (c.tipo == TipoCampo::Numerico)
        return {13, QStringLiteral("######,###.##"), QStringLiteral("######,###.##")};
    // Text: the empty picture sends its cells down the text branch, and the caller sets the width.
    return {};
}

// The sign is taken apart first, since -5000 / 10000 is 0 and would lose it: -5000 gives
// "-0.5000", 50 gives "0.0050".
QString TextoDecimal4(qint64 v) {
    const qint64 a = v < 0 ? -v : v;
    return QStringLiteral("%1%2.%3")
        .arg(v < 0 ? QStringLiteral("-") : QString())
        .arg(a / 10000)
        .arg(a % 10000, 4, 10, QLatin1Char('0'));
}

} // namespace

// Page 1 does not reach the base method, so the page count is set here by hand.
bool SaidaListagemRapida::iniciaPagina(int pagina) {
    if (pagina == 1) {
        m_paginas = 1;
        return !falhou();
    }
    return SaidaMatricial::iniciaPagina(pagina);
}

ListagemFeita EscreveListagem(const ResultadoComando& r, relatorios::SaidaRelatorio& saida,
                              bool rapida) {
    QList<Coluna> colunas;
    for (const CampoResultado& c : r.campos)
        colunas << ColunaDe(c);
    // Measured widths replace only those of non-numeric columns; the others keep their picture's
    // width.
    const QList<int> larguras = LargurasTexto(r);
    for (qsizetype j = 0; j < r.campos.size(); ++j)
        if (!r.campos[j].numerico())
            colunas[j].largura = larguras[j];
    QStringList cabecas;
    for (qsizetype j = 0; j < r.campos.size(); ++j) {
        colunas[j].cabeca = CabecaAjustada(r.campos[j].nome, colunas[j].largura, r.campos[j].numerico());
        cabecas << colunas[j].cabeca;
    }
    const QString cabecalho = cabecas.join(QLatin1Char(' '));
    const int comprimento = int(cabecalho.size());
    QString regua(comprimento, QLatin1Char('_'));

    ListagemFeita feita;
    // Judged on the full length, before the cuts below.
    feita.paisagem = comprimento > 100;
    feita.linhasPagina = rapida ? 58 : (feita.paisagem ? 58 : 84);
    if (regua.size() > 150)
        regua.truncate(150);
    if (rapida && regua.size() > 132)
        regua.truncate(132);
    // With heads 140 long, the raw rule is cut to 132 and the listing is wide; the preview's rule
    // stays whole.
    feita.larga = regua.size() < comprimento;
    const QString branca = rapida ? QStringLiteral(" ") : QString();

    if (auto* matricial = dynamic_cast<relatorios::SaidaMatricial*>(&saida))
        matricial->inicia();

    // Each line of the command is a line of its own (a line break never reaches the output),
    // sliced as long as the rule.
    QStringList comando;
    // At least 1, or the slicing loop below would never advance when the heads are empty.
    const int fatia = std::max(comprimento, 1);
    for (const QString& linha : LinhasDoTexto(r.comando)) {
        // An empty line yields no slice, so it is added here to keep the command's blank lines.
        if (linha.isEmpty())
            comando << QString();
        for (qsizetype i = 0; i < linha.size(); i += fatia)
            comando << linha.mid(i, fatia);
    }

    // A page closes once its count passes the limit: the page length is one more.
    relatorios::Paginador paginas(
        saida, feita.larga ? std::numeric_limits<int>::max() / 2 : feita.linhasPagina + 1);
    // The callback holds references to this function's locals; the command appears on page 1 only.
    paginas.defineCabecalho([&](int pagina) {
        QStringList linhas;
        if (pagina == 1)
            linhas << comando << regua << branca;
        const QDateTime agora = Agora();
        QString data = agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                       QStringLiteral(" - FL.") + FormataNumero(pagina, QStringLiteral("####"));
        if (data.size() < regua.size())
            data = data.rightJustified(regua.size(), QLatin1Char(' '));
        linhas << data << regua << branca << cabecalho << regua << branca;
        return linhas;
    });
    paginas.defineFechamento([&](int) { return QStringList{regua}; });

    for (const QVariantList& valores : r.linhas) {
        QStringList celulas;
        for (qsizetype j = 0; j < r.campos.size(); ++j) {
            Coluna& c = colunas[j];
            const QVariant& v = valores[j];
            // Blanks of the column's width keep the following cells in place; a null adds nothing
            // to the total.
            if (v.isNull()) {
                celulas << QString(c.largura, QLatin1Char(' '));
            } else if (!c.mascara.isEmpty()) {
                const QVariant numero = ValorNumerico(v);
                celulas << FormataNumero(numero, c.mascara);
                // Summed as scaled integers, so no floating-point error builds up over the rows.
                if (!c.mascaraTotal.isEmpty())
                    c.total += db::fixedValue(numero, 4);
            } else {
                celulas << v.toString().trimmed().leftJustified(c.largura, QLatin1Char(' '));
            }
        }
        paginas.escreve({celulas.join(QLatin1Char(' '))});
    }
    // The last row's page closes as the others do when it filled the page.
    if (!feita.larga && paginas.linha() > feita.linhasPagina)
        saida.linha(regua);
    saida.linha(regua);
    saida.linha(branca);
    // A column without a total still gives its blanks, so each total falls under its own column.
    QStringList totais;
    for (const Coluna& c : std::as_const(colunas))
        totais << (c.mascaraTotal.isEmpty()
                       ? QString(c.largura, QLatin1Char(' '))
                       : FormataNumero(QVariant(TextoDecimal4(c.total)), c.mascaraTotal));
    const QString linhaTotais = totais.join(QLatin1Char(' '));
    // With no amount column the line is all blanks, and it is dropped together with its rule.
    if (!linhaTotais.trimmed().isEmpty()) {
        saida.linha(linhaTotais);
        saida.linha(regua);
    }
    feita.paginas = paginas.pagina();
    return feita;
}

} // namespace ferramentas
