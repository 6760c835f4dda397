#pragma once
// Where the card's, the summary's and the statement's lines go, with the console's page
// state (ctx.mPagina, ctx.mLinha, ctx.mLinhasPagina, ctx.mLinhasPaginaPDF). Raw output
// (`matricial`: "Rápida (matricial)" without "Visualisar antes de imprimir") or the preview;
// the output itself makes the bytes, the form feed lines and the page table.
#include "reports/ContextoConsole.h"
#include "reports/SaidaRelatorio.h"
#include <QStringList>

namespace cartao {

struct EscritaCartao {
    ContextoConsole& ctx;
    relatorios::SaidaRelatorio& saida;
    bool matricial = false;
    bool previa = true;   // chkVisualisaAntes
    bool pdf = false;     // chkPDF

    void escreve(const QStringList& linhas) {
        for (const QString& l : linhas)
            saida.linha(l);
    }
    void escreve(const QString& linha) { saida.linha(linha); }
    // The blank line that ends a block: one blank on the raw output, empty in the preview.
    void linhaEmBranco() { saida.linhaEmBranco(); }
    // Whether a block of `linhas` fits the current page.
    bool cabe(int linhas) const { return ctx.mLinha + ctx.mLinhasReserva + linhas <= ctx.mLinhasPagina; }
    // The preview's page filled with empty lines up to mLinhasPaginaPDF − 1 lines.
    void preenchePagina() {
        if (matricial)
            return;
        bool algum = false;
        for (int v = ctx.mLinha + 2; v <= ctx.mLinhasPaginaPDF; ++v) {
            saida.linha(QString());
            algum = true;
        }
        if (algum)
            ctx.mLinha = ctx.mLinhasPaginaPDF;
    }
    // A new page: mPagina grows, the closing lines of the page before (from page 2), the
    // output's page start, the header; mLinha the header's lines.
    // A null text among the closing lines is the output's blank line.
    template <class Cabecalho>
    void novaPagina(const QStringList& fechamento, Cabecalho cabecalho) {
        ++ctx.mPagina;
        if (ctx.mPagina > 1)
            for (const QString& l : fechamento)
                l.isNull() ? saida.linhaEmBranco() : saida.linha(l);
        saida.iniciaPagina(ctx.mPagina);
        const QStringList c = cabecalho();
        escreve(c);
        ctx.mLinha = int(c.size());
    }
};

} // namespace cartao
