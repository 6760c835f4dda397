#pragma once
// Raw text printing: one page of text as a raw job "DocExp" on a named printer, and the
// quick-print output (gDiretorioImpressaoRapida) that the text-mode reports write to.
// Files and jobs are Windows-1252.
#include "platform/text/GravacaoArquivo.h"
#include <QFile>
#include <memory>
#include <QString>

inline const QString kImpressoraTexto = QStringLiteral("Generic / Text Only");
inline const QString kDocumentoDireto = QStringLiteral("DocExp");
// The file written when the quick-print target is a folder.
inline const QString kArquivoImpressaoPasta = QStringLiteral("DocExp.txt");

// True when the program's current printer is the text printer: its device name, or the
// description the spooler gives it, is exactly "Generic / Text Only".
bool ImpressoraAtualTexto();

// Sends `texto` followed by a form feed (byte 12) as the raw job "DocExp" to `impressora`.
// When the printer cannot be opened (an empty name included) or the spooler refuses the job,
// shows "Erro na impressora verifique" and returns false: nothing is taken as printed.
bool ImprimeDireto(const QString& impressora, const QString& texto);

// The quick-print output of a text-mode report, open from abre() to fecha(). The target is:
//   - blank: the current printer's own port, i.e. one raw job "DocExp" on the current
//     printer (the platform's default when none was chosen), sent by fecha();
//   - an existing folder: the file "DocExp.txt" in it, replaced;
//   - an existing device node (such as /dev/usb/lp0): written in place;
//   - anything else: that file, created or replaced.
// A file takes its name at fecha() (text::ArquivoNovo): a link standing under the name is
// replaced by the file, never written through.
// A target that cannot be opened or written is reported once with a message and every call
// from then on returns false; nothing is taken as printed.
class SaidaImpressaoRapida {
public:
    // `mostraMensagens` false: a failure is only kept in erro(), for a caller that reports it.
    explicit SaidaImpressaoRapida(bool mostraMensagens = true) : m_mostraMensagens(mostraMensagens) {}
    ~SaidaImpressaoRapida();  // closes a file left open (a pending printer job is dropped)
    SaidaImpressaoRapida(const SaidaImpressaoRapida&) = delete;
    SaidaImpressaoRapida& operator=(const SaidaImpressaoRapida&) = delete;

    bool abre(const QString& alvo);
    // Text as given, or a line followed by CR LF.
    bool escreve(const QString& texto);
    bool escreveLinha(const QString& linha);
    // Bytes already in the code page.
    bool escreveBytes(const QByteArray& dados);
    // Ends the output: closes the file, or sends the printer job. False when any write, the
    // close or the job failed.
    bool fecha();

    bool aberta() const { return m_aberta; }
    bool falhou() const { return m_falhou; }
    // The file or device written, or the printer of the job.
    QString destino() const { return m_destino; }
    // The failure's message, naming the target; empty while nothing failed.
    QString erro() const { return m_erro; }

private:
    bool falha(const QString& motivo);

    std::unique_ptr<text::ArquivoNovo> m_arquivo;
    QByteArray m_trabalho;   // the printer job's bytes, sent by fecha()
    QString m_destino;
    QString m_erro;
    bool m_mostraMensagens = true;
    bool m_impressora = false;
    bool m_aberta = false;
    bool m_falhou = false;
};
