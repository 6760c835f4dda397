#pragma once
// The report spool: every register listing pages its lines into "Reltxt.dat" (current
// directory), 132-byte Windows-1252 records numbered from 1, no line ends; the page table
// gInicioPagina gets the first record of each page and, behind the last page, one past the
// last record; gTotalPaginas the page count. Then the preview (frmRelatorio.h) shows it.
//
//   Spool rel("LISTAGEM DE RELOGIOS DE PONTO",
//             {"CODIGO  DESCRICAO                         NUMERO DE SERIE"});
//   if (!rel.inicia()) return;                 // the message is already shown
//   for (...) rel.escreve(linha);              // one-line detail
//   rel.conclui("TODOS");                      // closes, audit "04", opens the preview
//
// A block of several lines is kept together with escreve(QStringList): the page limit is
// tested only before the block starts.
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

inline constexpr int kTamanhoRegistroSpool = 132;
inline constexpr int kMaximoPaginasSpool = 4999;
inline const QString kArquivoSpool = QStringLiteral("Reltxt.dat");

// How a listing lays out its pages. The defaults are the usual page: "DUNAVEL" padded to 60
// columns plus date and time, the title padded to 71 columns before "FL. " and the page
// number in 4 columns, 79 hyphens, the column heads, 79 hyphens; 58 lines a page; a closing
// dash line before each page break and at the end.
struct LayoutListagem {
    QString banner = QStringLiteral("DUNAVEL");  // "TAVRINO", or a company name
    int larguraBanner = 60;    // the banner word is padded to this many columns
    int larguraTitulo = 71;    // the title is padded to this many columns before "FL. "
    int larguraTracos = 79;    // hyphens of every dash line
    int limiteLinhas = 58;     // page limit L: a new page when the line counter passes it
    // Closing dash line before each page break and after the last detail (false for block
    // listings whose blocks end in their own dash line).
    bool tracoFinal = true;
};

class Spool {
public:
    // `cabecalhos`: the column heads, one or more lines; empty for a header of banner, title
    // and one dash line only (record sheets, block listings): the second dash line follows
    // the heads only when there are heads.
    Spool(const QString& titulo, const QStringList& cabecalhos,
          const LayoutListagem& layout = {});
    ~Spool();  // closes the file and restores the mouse pointer if the listing stops early
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    // Hourglass, gTotalPaginas = 0, Reltxt.dat deleted and created anew, printer font
    // "Courier New" 8. False (with a message shown) when the file cannot be created.
    bool inicia();

    // One detail: one line, or a block of lines written together. False once the listing
    // has reached the page limit (the message is shown once; later details are dropped) or
    // when the file cannot be written; the listing should stop its loop then.
    bool escreve(const QString& linha);
    bool escreve(const QStringList& bloco);

    // After the last detail: the closing dash line, the page table, the file closed,
    // gTotalPaginas = pages written, the mouse pointer back to normal. False when the file
    // could not be written or no page was begun (nothing for the preview).
    bool finaliza();

    // The whole end of a listing: finaliza(); then one audit record (action "04", key
    // `chaveAuditoria`, with the routine and option codes in force) and the preview opens.
    // Nothing is audited or shown when finaliza() fails.
    void conclui(const QString& chaveAuditoria = QStringLiteral("TODOS"));

    // The page header's lines for page `pagina`, stamped with `agora` (as the spool writes
    // them, before padding to 132).
    QStringList cabecalho(int pagina, const QDateTime& agora) const;

    int paginas() const { return m_paginas; }
    int registros() const { return m_registros; }
    bool limiteAtingido() const { return m_limiteAtingido; }

    // The clock of the banner's date and time; nullptr restores the system clock (tests).
    static void defineRelogio(std::function<QDateTime()> relogio);

private:
    bool gravaRegistro(const QString& linha);
    bool gravaTraco();
    bool falhaGravacao();

    QString m_titulo;
    QStringList m_cabecalhos;
    LayoutListagem m_layout;
    QFile m_arquivo;
    int m_registros = 0;   // r: last record written
    int m_paginas = 0;     // p: pages begun
    int m_linha = 99;      // c: line counter; above the limit forces the first header
    bool m_aberto = false;
    bool m_falhou = false;
    bool m_limiteAtingido = false;
    bool m_cursor = false;
};

// One spool record: the line cut to 132 characters, padded with blanks, in Windows-1252.
QByteArray RegistroSpool(const QString& linha);
