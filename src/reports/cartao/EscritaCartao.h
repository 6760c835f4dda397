#pragma once
// Where the card's, the summary's and the statement's lines go: the run's page rule
// (Paginador) over its output, raw (`matricial`: "Rápida (matricial)" without "Visualisar
// antes de imprimir") or the preview. The output makes the bytes, the form feed lines and
// the page table; the console's page members (mPagina, mLinha) follow the rule's.
#include "reports/ContextoConsole.h"
#include "reports/Paginador.h"
#include "reports/SaidaRelatorio.h"
#include "platform/text/Text.h"
#include <QStringList>
#include <algorithm>
#include <functional>

namespace cartao {

struct EscritaCartao {
    ContextoConsole& ctx;
    relatorios::Paginador& pag;
    bool matricial = false;
    bool previa = true;   // chkVisualisaAntes
    bool pdf = false;     // chkPDF

    void escreve(const QStringList& linhas) {
        pag.escreveSemTeste(linhas);
        acompanha();
    }
    void escreve(const QString& linha) { escreve(QStringList{linha}); }
    void escreve(const text::Cp1252Lines& linhas) {
        pag.escreveSemTeste(linhas);
        acompanha();
    }
    // The blank line that ends a block: one blank on the raw output, empty in the preview.
    void linhaEmBranco() {
        pag.linhaEmBranco();
        acompanha();
    }
    QString branco() const { return matricial ? QStringLiteral(" ") : QString(); }
    // Whether a block of `linhas` fits the current page (never before the first page).
    bool cabe(int linhas) const { return pag.cabe(linhas); }
    // The empty lines that fill the preview's page up to mLinhasPaginaPDF − 1 lines.
    static QStringList Preenchimento(const ContextoConsole& ctx, const relatorios::Paginador& pag, bool matricial) {
        if (matricial)
            return {};
        return QStringList(std::max(0, ctx.mLinhasPaginaPDF - (pag.linha() + 2) + 1), QString());
    }
    void preenchePagina() { escreve(Preenchimento(ctx, pag, matricial)); }
    // A new page: the closing lines of the page before (from page 2), the output's page start,
    // the header of page p. The rule keeps both for the pages that follow, the console's
    // closing blocks included, so they hold nothing of this writer.
    void novaPagina(std::function<QStringList()> fechamento, std::function<QStringList()> cabecalho) {
        ContextoConsole* c = &ctx;
        pag.defineFechamento([fechamento](int) { return fechamento ? fechamento() : QStringList(); });
        pag.defineCabecalho([c, cabecalho](int p) {
            c->mPagina = p;
            return cabecalho();
        });
        pag.novaPagina();
        acompanha();
    }
    // The same with a header built in place.
    void novaPagina(std::function<QStringList()> fechamento, std::function<void(text::Cp1252Lines&)> cabecalho) {
        ContextoConsole* c = &ctx;
        pag.defineFechamento([fechamento](int) { return fechamento ? fechamento() : QStringList(); });
        pag.defineCabecalhoBytes([c, cabecalho](int p, text::Cp1252Lines& linhas) {
            c->mPagina = p;
            cabecalho(linhas);
        });
        pag.novaPagina();
        acompanha();
    }
    void acompanha() {
        ctx.mPagina = pag.pagina();
        ctx.mLinha = pag.linha();
    }
};

} // namespace cartao
