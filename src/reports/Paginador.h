#pragma once
// The page rule every report follows, over any output (SaidaRelatorio.h), knowing nothing of
// what it pages. Before a block of n lines: when the line counter plus the reserve plus n
// passes the page length, a page begins: the closing lines of the page before (from the
// second page on), the output's page start (a form feed line, a page table entry), the page
// header, and the counter set to the header's lines. The first block always begins page 1.
// Blocks are kept together: the rule is tested only before a block.
//
//   relatorios::SaidaPrevia previa;
//   relatorios::Paginador pag(previa, relatorios::PaginaDaSaida(...).linhas);
//   pag.defineCabecalho([&](int p) { return cabecalho(p); });
//   pag.defineFechamento([](int) { return QStringList{QString(130, '-'), QString()}; });
//   for (...) pag.escreve(bloco);
//   previa.termina();
#include "platform/text/Text.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace relatorios {

class SaidaRelatorio;

// How a run prints, for the page length.
enum class Impressao {
    Matricial,        // raw text; also a preview of it
    GraficaPaisagem,  // graphic, landscape
    GraficaRetrato,   // graphic, portrait
};

// Page length in lines (`linhas`), that of the one-document PDF print (`linhasPdf`), and the
// font size in points of graphic printing (0: fonts as they are).
struct PaginaImpressa {
    int linhas = 60;
    int linhasPdf = 57;
    int pontos = 0;
};
// `letraGrande`: a portrait report printed at 10 points (the hours-bank statement, the
// absence questionnaire, labels) instead of 7.
PaginaImpressa PaginaDaSaida(Impressao impressao, bool letraGrande = false);

class Paginador {
public:
    using Linhas = std::function<QStringList(int pagina)>;

    Paginador(SaidaRelatorio& saida, int linhasPagina);

    // The header of page p, and the closing lines of page p written as page p+1 begins. A
    // callback may write to the output itself (its blank line, SaidaRelatorio::linhaEmBranco)
    // and return those lines' texts no more.
    void defineCabecalho(Linhas cabecalho) {
        m_cabecalho = std::move(cabecalho);
        m_cabecalhoBytes = {};
    }
    // A header a body builds in place, in Windows-1252, into the rule's buffer (given empty).
    using LinhasBytes = std::function<void(int pagina, text::Cp1252Lines& linhas)>;
    void defineCabecalhoBytes(LinhasBytes cabecalho) {
        m_cabecalhoBytes = std::move(cabecalho);
        m_cabecalho = {};
    }
    void defineFechamento(Linhas fechamento) { m_fechamento = std::move(fechamento); }
    void defineReserva(int linhas) { m_reserva = linhas; }

    // Whether a block of `linhas` fits the current page (never before the first page).
    bool cabe(int linhas) const;
    // The page rule before a block of `linhas` lines.
    bool reserva(int linhas);
    // A page begins whatever the counter says.
    bool novaPagina();
    // The rule for the block's size, then the block; its lines are counted.
    bool escreve(const QStringList& bloco);
    // Lines with no fit test (what follows a block already reserved); counted.
    bool escreveSemTeste(const QStringList& linhas);
    // The ended lines of a body's buffer, in Windows-1252, the same way.
    bool escreveSemTeste(const text::Cp1252Lines& linhas);
    // The output's blank line, counted.
    bool linhaEmBranco();
    // Lines the counter takes without a write (a builder that counts its own way).
    void somaLinhas(int linhas) { m_linha += linhas; }

    int pagina() const { return m_pagina; }
    int linha() const { return m_linha; }
    int linhasPagina() const { return m_linhasPagina; }
    SaidaRelatorio& saida() { return m_saida; }

private:
    bool escreveLinhas(const QStringList& linhas);

    SaidaRelatorio& m_saida;
    int m_linhasPagina;
    int m_reserva = 0;
    int m_pagina = 0;
    int m_linha = 0;
    Linhas m_cabecalho;
    LinhasBytes m_cabecalhoBytes;
    text::Cp1252Lines m_linhasCabecalho;
    Linhas m_fechamento;
};

} // namespace relatorios
