#pragma once
// The records and the page table of a listing. Every listing pages its lines into
// 132-byte Windows-1252 records numbered from 1, no line ends (the spool output of
// SaidaRelatorio.h, paged by Paginador.h); at the end the page table gInicioPagina gets the
// first record of each page and, behind the last page, one past the last record;
// gTotalPaginas the page count. Writes to any device (the shell's Spool gives it the file
// "Reltxt.dat"); says what went wrong and leaves showing it to its caller.
//
// A block of several lines is kept together with escreve(QStringList): the page limit is
// tested only before the block starts.
#include "Paginador.h"
#include "SaidaRelatorio.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;

// How a listing lays out its pages. The defaults are the usual page: "DUNAVEL" padded to 60
// columns plus date and time, the title padded to 71 columns before "FL. " and the page
// number in 4 columns, 79 hyphens, the column heads, 79 hyphens; 58 lines a page; a closing
// dash line before each page break and at the end.
struct LayoutListagem {
    QString banner = QStringLiteral("DUNAVEL");  // "TAVRINO", or a company name
    int larguraBanner = 60;    // the banner word is padded to this many columns
    int larguraTitulo = 71;    // the title is padded to this many columns before "FL. "
    int larguraTracos = 79;    // hyphens of every dash line
    int limiteLinhas = 58;     // page limit L: a new page once the next line would pass it
    // Closing dash line before each page break and after the last detail (false for block
    // listings whose blocks end in their own dash line).
    bool tracoFinal = true;
    // With tracoFinal: also after the last detail (false when only page breaks get it).
    bool tracoAposUltimo = true;
    // Every detail (a block) on a page of its own, whatever the line counter says.
    bool paginaPorDetalhe = false;
};

class PaginasSpool {
public:
    enum class Resultado {
        Ok,
        FalhaGravacao,   // the device refused a write
    };

    // `cabecalhos`: the column heads, one or more lines; empty for a header of banner, title
    // and one dash line only (record sheets, block listings): the second dash line follows
    // the heads only when there are heads.
    PaginasSpool(const QString& titulo, const QStringList& cabecalhos,
                 const LayoutListagem& layout = {});

    // Starts a listing on `destino` (open for writing): counters at zero, gTotalPaginas = 0.
    void inicia(QIODevice* destino);

    // One detail: one line, or a block of lines written together. Once a write failed, every
    // later detail gives the same answer and writes nothing. Pages have no limit.
    Resultado escreve(const QStringList& bloco);

    // After the last detail: the closing dash line and the page table; gTotalPaginas = pages
    // written. FalhaGravacao also when no page was begun (nothing for the preview).
    Resultado finaliza();

    // The page header's lines for page `pagina`, stamped with `agora` (as the spool writes
    // them, before padding to 132).
    QStringList cabecalho(int pagina, const QDateTime& agora) const;

    int paginas() const { return m_paginador ? m_paginador->pagina() : 0; }
    int registros() const { return m_saida ? m_saida->registros() : 0; }
    bool falhou() const { return m_falhou || (m_saida && m_saida->falhou()); }

private:
    Resultado falha();

    QString m_titulo;
    QStringList m_cabecalhos;
    LayoutListagem m_layout;
    std::unique_ptr<relatorios::SaidaSpool> m_saida;
    std::unique_ptr<relatorios::Paginador> m_paginador;
    bool m_falhou = false;
};
