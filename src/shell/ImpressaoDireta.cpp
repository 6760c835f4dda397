/*
 * Delivers report text as Windows-1252 bytes, either to a printer as a raw job or into a file.
 * ImprimeDireto does this in one call. SaidaImpressaoRapida runs from abre, which picks the
 * destination, through the write calls, which all end in escreveBytes, to fecha, which delivers
 * the result. Its failures go through falha and stick until the next abre.
 */
#include "ImpressaoDireta.h"
#include "platform/print/PrinterList.h"
#include "platform/print/RawPrinter.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <cerrno>

namespace {

const QString kTituloAplicacao = QStringLiteral("Tavrino");
const QString kErroImpressora = QStringLiteral("Erro na impressora verifique");

} // namespace

bool ImpressoraAtualTexto() {
    const QString atual = print::currentPrinterName();
    if (atual.isEmpty())
        return false;
    if (atual == kImpressoraTexto)
        return true;
    // The device name did not match, so the description decides; a current printer absent from the
    // list counts as not being the text printer.
    for (const print::PrinterInfo& p : print::PrinterList::current().printers())
        if (p.name == atual)
            return p.description == kImpressoraTexto;
    return false;
}

bool ImprimeDireto(const QString& impressora, const QString& texto) {
    const QByteArray dados = text::toCp1252(texto + QChar(12));
    if (!print::RawPrinter::current().send(impressora, kDocumentoDireto, dados)) {
        ui::MsgBox(kErroImpressora, kTituloAplicacao);
        return false;
    }
    return true;
}

// A file left open goes with its temporary name.
SaidaImpressaoRapida::~SaidaImpressaoRapida() = default;

bool SaidaImpressaoRapida::abre(const QString& alvo) {
    m_trabalho.clear();
    m_falhou = false;
    m_erro.clear();
    m_aberta = false;
    if (alvo.trimmed().isEmpty()) {
        m_impressora = true;
        m_destino = print::currentPrinterName();
        if (m_destino.isEmpty())
            m_destino = QPrinterInfo::defaultPrinterName();
        if (m_destino.isEmpty())
            return falha({});
        m_aberta = true;
        return true;
    }
    m_impressora = false;
    const QFileInfo info(alvo);
    m_destino = info.isDir() ? QDir(alvo).filePath(kArquivoImpressaoPasta) : alvo;
    // A device node is written in place; a file is replaced.
    m_arquivo = std::make_unique<text::ArquivoNovo>(m_destino);
    QString motivo;
    if (!m_arquivo->abre(&motivo))
        return falha(motivo);
    m_aberta = true;
    return true;
}

bool SaidaImpressaoRapida::escreve(const QString& texto) {
    return escreveBytes(text::toCp1252(texto));
}

bool SaidaImpressaoRapida::escreveBytes(const QByteArray& dados) {
    if (!m_aberta || m_falhou)
        return false;
    // Nothing reaches the printer yet: true only means the bytes were queued, and a refused job
    // shows up in fecha.
    if (m_impressora) {
        m_trabalho += dados;
        return true;
    }
    // Cleared so that an errno left by an earlier call is not given as the reason for this write.
    errno = 0;
    if (m_arquivo->arquivo().write(dados) != dados.size())
        return falha(text::MotivoDaGravacao(m_destino, errno, m_arquivo->arquivo().errorString()));
    return true;
}

bool SaidaImpressaoRapida::escreveLinha(const QString& linha) {
    return escreve(linha + QStringLiteral("\r\n"));
}

bool SaidaImpressaoRapida::fecha() {
    if (!m_aberta)
        return false;
    // Cleared before delivery, so a second fecha returns false instead of sending or completing
    // again.
    m_aberta = false;
    if (m_impressora) {
        if (m_falhou)
            return false;
        QString erro;
        if (!print::RawPrinter::current().send(m_destino, kDocumentoDireto, m_trabalho, &erro))
            falha({});
        m_trabalho.clear();
        return !m_falhou;
    }
    QString motivo;
    // After a failed write the new file is discarded rather than completed.
    if (m_falhou)
        m_arquivo->descarta();
    else if (!m_arquivo->conclui(&motivo))
        falha(motivo);
    return !m_falhou;
}

bool SaidaImpressaoRapida::falha(const QString& motivo) {
    // Only the first failure sets the message and shows it. The result is always false so that
    // callers can return it directly; a null reason selects the general printer text, even for a
    // file.
    if (!m_falhou) {
        m_falhou = true;
        m_erro = m_impressora || motivo.isNull()
                     ? kErroImpressora
                     : QStringLiteral("Não foi possível gravar a impressão em \"%1\": %2")
                           .arg(m_destino, motivo);
        if (m_mostraMensagens)
            ui::MsgBox(m_erro, kTituloAplicacao);
    }
    return false;
}
