#pragma once
// The report spool of a listing: its records and page table (reports/PaginasSpool.h) written to
// "Reltxt.dat" in the current directory, with the hourglass while it runs, the messages of
// what went wrong, the audit record and the preview (frmRelatorio.h) at the end.
//
//   Spool rel("LISTAGEM DE RELOGIOS DE PONTO",
//             {"CODIGO  DESCRICAO                         NUMERO DE SERIE"});
//   if (!rel.inicia()) return;                 // the message is already shown
//   for (...) rel.escreve(linha);              // one-line detail
//   rel.conclui("TODOS");                      // closes, audit "04", opens the preview
#include "reports/PaginasSpool.h"
#include <QFile>
#include <QString>
#include <QStringList>

class Spool {
public:
    Spool(const QString& titulo, const QStringList& cabecalhos,
          const LayoutListagem& layout = {});
    ~Spool();  // closes the file and restores the mouse pointer if the listing stops early
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    // Hourglass, gTotalPaginas = 0, Reltxt.dat deleted and created anew, printer font
    // "Courier New" 8. False (with a message shown) when the file cannot be created.
    bool inicia();

    // One detail: one line, or a block of lines written together. False when the file
    // cannot be written; the listing should stop its loop then. Pages have no limit.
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

    QStringList cabecalho(int pagina, const QDateTime& agora) const {
        return m_paginas.cabecalho(pagina, agora);
    }
    int paginas() const { return m_paginas.paginas(); }
    int registros() const { return m_paginas.registros(); }

private:
    bool falhaGravacao();
    bool trata(PaginasSpool::Resultado r);

    PaginasSpool m_paginas;
    QFile m_arquivo;
    bool m_aberto = false;
    bool m_avisouFalha = false;
    bool m_cursor = false;
};
