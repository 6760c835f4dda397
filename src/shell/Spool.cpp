/*
 * Writes a paginated listing to the spool file, then logs it and opens its preview. The calls go
 * inicia, escreve per detail, then conclui or finaliza. Text passes through m_paginas, which lays
 * out the pages, into m_arquivo. m_aberto gates the later calls: without a successful inicia they
 * return false. Write failures meet in falhaGravacao.
 */
#include "Spool.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "frmRelatorio.h"
#include "platform/print/PagePrinter.h"
#include "platform/text/GravacaoArquivo.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <cerrno>

namespace {
const QString kTitulo = QStringLiteral("Tavrino");
} // namespace

Spool::Spool(const QString& titulo, const QStringList& cabecalhos, const LayoutListagem& layout)
    : m_paginas(titulo, cabecalhos, layout) {}

Spool::~Spool() {
    if (m_arquivo.isOpen())
        m_arquivo.close();
    // Reached with the hourglass still on when inicia failed or the listing stopped early, since
    // finaliza did not get to remove it.
    if (m_cursor)
        QApplication::restoreOverrideCursor();
}

bool Spool::inicia() {
    // Qt stacks override cursors, so a second inicia must not push another: only one restore
    // follows.
    if (!m_cursor) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_cursor = true;
    }
    m_avisouFalha = false;
    m_aberto = false;
    m_paginas.inicia(nullptr);
    if (m_arquivo.isOpen())
        m_arquivo.close();
    m_arquivo.setFileName(kArquivoSpool);
    // The old listing goes first; a preview still showing it keeps reading its own open copy.
    errno = 0;
    // exists() follows links and is false for a dangling one, hence the separate isSymLink test;
    // remove() deletes the link, not its target.
    if ((m_arquivo.exists() || QFileInfo(kArquivoSpool).isSymLink()) && !m_arquivo.remove())
        return falhaGravacao();
    // Made new: a link put under the name after the removal is not followed.
    if (!m_arquivo.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return falhaGravacao();
    m_aberto = true;
    m_paginas.inicia(&m_arquivo);
    print::setPrinterFont(print::fixedFont(QStringLiteral("Courier New"), 8));
    return true;
}

bool Spool::escreve(const QString& linha) { return escreve(QStringList{linha}); }

bool Spool::escreve(const QStringList& bloco) {
    if (!m_aberto)
        return false;
    errno = 0;
    return trata(m_paginas.escreve(bloco));
}

bool Spool::trata(PaginasSpool::Resultado r) {
    switch (r) {
    case PaginasSpool::Resultado::Ok:
        return true;
    case PaginasSpool::Resultado::FalhaGravacao:
        return falhaGravacao();
    }
    return false;
}

bool Spool::finaliza() {
    if (!m_aberto)
        return false;
    // Taken before the closing lines are written: a listing with no page fails without a message,
    // and an earlier failure has already shown its own.
    const bool escreveuAlgo = m_paginas.paginas() > 0 && !m_paginas.falhou();
    errno = 0;
    bool ok = m_paginas.finaliza() == PaginasSpool::Resultado::Ok;
    if (!ok && escreveuAlgo)
        falhaGravacao();
    // QFile buffers writes, so a full disk may only show up here; close() returns no result to
    // test.
    if (ok && !m_arquivo.flush()) {
        ok = false;
        falhaGravacao();
    }
    m_arquivo.close();
    m_aberto = false;
    if (!ok)
        gTotalPaginas = 0;
    if (m_cursor) {
        QApplication::restoreOverrideCursor();
        m_cursor = false;
    }
    return ok;
}

void Spool::conclui(const QString& chaveAuditoria) {
    if (!finaliza())
        return;
    RegistraLog(AcaoListagem, chaveAuditoria);
    MostraRelatorio();
}

bool Spool::falhaGravacao() {
    // What the system answered the write that failed (each step clears it before it runs).
    const int erro = errno;
    // One message per inicia: further failures in the same run only return false.
    if (!m_avisouFalha) {
        m_avisouFalha = true;
        ui::MsgBox(QStringLiteral("Não foi possível gravar o arquivo de relatório \"%1\" na "
                                  "pasta atual: %2")
                       .arg(kArquivoSpool, text::MotivoDaGravacao(m_arquivo.fileName(), erro,
                                                                  m_arquivo.errorString())),
                   kTitulo);
    }
    return false;
}
