/*
 * Prints pages of text lines through PagePrinter, either as one document per job or with several
 * jobs gathered in one PDF file. For the gathered form, PreparaArquivoPdf gets the file name
 * before the first job, each imprime call adds its pages to the open document, and
 * ConcluiImpressao closes it and shows the outcome. The members of ImpressoraConsole carry the
 * document and file name between those calls. The other functions open a byte destination for
 * quick printing and save a preview's text to a file.
 */
#include "ImpressaoConsole.h"
#include "ImpressaoDireta.h"
#include "core/Globals.h"
#include "platform/text/GravacaoArquivo.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Ocupado.h"
#include "reports/ArquivoDominio.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "platform/print/PagePrinter.h"
#include "platform/print/PrinterList.h"

namespace {

// Adapts SaidaImpressaoRapida to the byte destination interface. Each step gives true or falls
// through to falha(), which stores the message and gives false.
class DestinoImpressaoRapida : public relatorios::DestinoBytes {
public:
    DestinoImpressaoRapida() : m_saida(false) {}
    bool abre(const QString& alvo) { return m_saida.abre(alvo) || falha(); }
    bool grava(const QByteArray& bytes) override { return m_saida.escreveBytes(bytes) || falha(); }
    bool conclui() override { return m_saida.fecha() || falha(); }
    QString erro() const override { return m_erro; }

private:
    // Keeps the first message, so a failed close after a failed write does not hide the cause.
    // Without a destination name, the output's own error text is used alone.
    bool falha() {
        if (m_erro.isEmpty()) {
            const QString destino = m_saida.destino();
            m_erro = destino.isEmpty()
                         ? m_saida.erro()
                         : QStringLiteral("Não foi possível imprimir em \"%1\": %2")
                               .arg(destino, m_saida.erro());
        }
        return false;
    }
    SaidaImpressaoRapida m_saida;
    QString m_erro;
};

} // namespace

ImpressoraConsole::ImpressoraConsole(const QString& impressora, const QString& titulo,
                                     const QString& arquivoPdf)
    : m_impressora(impressora), m_titulo(titulo), m_arquivoPdf(arquivoPdf) {}

// Ends a shared document that conclui() has not closed; there is no one left here to receive a
// failure.
ImpressoraConsole::~ImpressoraConsole() {
    if (m_documentoPdf)
        m_documentoPdf->end();
}

// A file is needed only when neither a file nor a printer was given and the current printer is the
// PDF one. Once defineArquivoPdf has stored a name this turns false, until conclui() clears it.
bool ImpressoraConsole::precisaArquivoPdf() const {
    return m_arquivoPdf.isEmpty() && m_impressora.isEmpty() &&
           print::isPdfPrinter(print::currentPrinterName(), print::PrinterList::current().printers());
}

// Ends any document still open before taking the new name, so pages of two prints never share a
// file. An empty name goes back to one document per job.
void ImpressoraConsole::defineArquivoPdf(const QString& arquivo) {
    if (m_documentoPdf)
        m_documentoPdf->end();
    m_documentoPdf.reset();
    m_pdfIniciado = false;
    m_arquivoPdf = arquivo;
    m_pdfDaJanela = !arquivo.isEmpty();
}

// With no file from the window there is nothing to close, and the result is true. The state is
// cleared on failure as well, so the next print asks for a file again.
bool ImpressoraConsole::conclui(QString* erro, QString* arquivoGravado) {
    if (!m_pdfDaJanela)
        return true;
    const QString arquivo = m_arquivoPdf;
    const bool comPaginas = m_documentoPdf != nullptr;
    const bool ok = !m_documentoPdf || m_documentoPdf->end();
    // The name is reported only if a document was really opened; a print without one ends with
    // true and no file name.
    if (ok && comPaginas && arquivoGravado)
        *arquivoGravado = QFileInfo(arquivo).absoluteFilePath();
    m_documentoPdf.reset();
    m_pdfIniciado = false;
    m_arquivoPdf.clear();
    m_pdfDaJanela = false;
    if (!ok && erro)
        *erro = MensagemFalhaImpressao(arquivo, QStringLiteral("a impressão não pôde ser concluída"));
    return ok;
}

bool ImpressoraConsole::imprime(const QList<QStringList>& paginas,
                                const relatorios::FormatoGrafico& formato, QString* erro) {
    if (precisaArquivoPdf()) {
        // The window names the file before it prints; a job without one prints nothing.
        if (erro)
            *erro = MensagemFalhaImpressao(print::kPdfPrinter, QStringLiteral("nenhum arquivo informado"));
        return false;
    }
    // The run's font and paper for this job only; listings printing later set their own.
    const QFont fonteAnterior = print::printerFont();
    print::setPrinterFont(print::fixedFont(QStringLiteral("Courier New"), formato.pontos));
    // Puts the previous font back on every way out of the function, exceptions included.
    struct Restaura {
        QFont fonte;
        ~Restaura() { print::setPrinterFont(fonte); }
    } restaura{fonteAnterior};
    const print::PrinterPageScope folha(
        {formato.papelCarta ? QPageSize::Letter : QPageSize::A4, formato.paisagem, formato.linhas});
    const QString nome = m_arquivoPdf.isEmpty()
                             ? (m_impressora.isEmpty() ? print::currentPrinterName() : m_impressora)
                             : m_arquivoPdf;
    QString motivo;
    std::unique_ptr<print::PageDocument> avulso;
    print::PageDocument* doc = nullptr;
    if (m_pdfDaJanela) {
        // Every job of the print goes on in the one file.
        if (!m_documentoPdf && !m_pdfIniciado) {
            // Set before the attempt, so a begin that fails is not tried again by the later jobs
            // of the same print.
            m_pdfIniciado = true;
            m_documentoPdf = print::PagePrinter::current().begin(QString(), m_titulo, m_arquivoPdf, &motivo);
        } else if (m_documentoPdf && !paginas.isEmpty()) {
            // The previous job's last page is still the current one. After a job of two pages,
            // this opens page 3 for the next job's first page; a job without pages adds no blank
            // one.
            m_documentoPdf->newPage();
        }
        doc = m_documentoPdf.get();
        if (!doc && motivo.isEmpty())
            motivo = QStringLiteral("a impressão não pôde ser iniciada");
    } else {
        // With a file name given, the printer name is passed empty; otherwise the job goes to the
        // printer in nome.
        avulso = print::PagePrinter::current().begin(m_arquivoPdf.isEmpty() ? nome : QString(), m_titulo,
                                                     m_arquivoPdf, &motivo);
        doc = avulso.get();
    }
    if (doc) {
        for (qsizetype p = 0; p < paginas.size(); ++p) {
            // The first page uses the one already current, so only the later pages ask for a new
            // one.
            if (p > 0) doc->newPage();
            for (const QString& l : paginas[p]) doc->printLine(l);
        }
        // A job's own document is ended here, and its failure is the job's failure. The shared one
        // stays open for the next job, until conclui().
        if (!avulso || avulso->end()) return true;
        motivo = QStringLiteral("a impressão não pôde ser concluída");
    }
    if (erro)
        *erro = MensagemFalhaImpressao(nome, motivo);
    return false;
}

// Shows one message at most: the failure, or the file produced. A print that opened no document
// ends silently.
void ConcluiImpressao(ImpressoraConsole& impressora, const QString& titulo) {
    QString erro, arquivo;
    if (!impressora.conclui(&erro, &arquivo))
        ui::MsgBox(erro, titulo);
    else if (!arquivo.isEmpty())
        ui::MsgBox(relatorios::MensagemArquivoGerado(QDir::toNativeSeparators(arquivo)), titulo);
}

relatorios::AbreDestino AbreImpressaoRapida(const QString& alvo) {
    // The target is captured by value, so the opener can run after the caller's string is gone.
    return [alvo](QString* erro) -> std::unique_ptr<relatorios::DestinoBytes> {
        auto d = std::make_unique<DestinoImpressaoRapida>();
        if (d->abre(alvo)) return d;
        if (erro) *erro = d->erro();
        return nullptr;
    };
}

// Three outcomes: an empty string when the current printer is not the PDF one and needs no file,
// nullopt when the user cancels, otherwise the chosen path.
std::optional<QString> ArquivoPdfEscolhido() {
    if (!print::isPdfPrinter(print::currentPrinterName(), print::PrinterList::current().printers()))
        return QString();
    const QString pdf = ui::Dialogs::current().saveFileName(QStringLiteral("Imprimir em PDF"), gPastaTrabalho,
                                                            QStringLiteral("PDF (*.pdf)"));
    if (pdf.isEmpty())
        return std::nullopt;
    return pdf;
}

// Asks only when the printer in use is this very object, compared by address. False means that the
// user cancelled and the caller must not print.
bool PreparaArquivoPdf(const relatorios::ImpressoraGrafica* emUso, ImpressoraConsole& programa) {
    if (emUso != &programa || !programa.precisaArquivoPdf())
        return true;
    const std::optional<QString> pdf = ArquivoPdfEscolhido();
    if (!pdf)
        return false;
    programa.defineArquivoPdf(*pdf);
    return true;
}

QString MensagemFalhaImpressao(const QString& impressora, const QString& motivo) {
    if (impressora.isEmpty())
        return QStringLiteral("Não foi possível imprimir: nenhuma impressora foi escolhida e não há "
                              "impressora padrão (%1). Escolha uma impressora, ou \"PDF\", em "
                              "\"Configurar Impressora\".")
            .arg(motivo);
    return QStringLiteral("Não foi possível imprimir em \"%1\": %2").arg(impressora, motivo);
}

// False covers a cancelled name, a refused overwrite and a failed write; only the last shows a
// message.
bool GravaTextoPrevia(const QString& texto) {
    const QString nome = text::trimBlanks(ui::Dialogs::current().saveFileName(
        QStringLiteral("Nome do Arquivo"), gPastaTrabalho, QStringLiteral("Texto (*.txt);;Todos os arquivos (*)"),
        false));
    if (nome.isEmpty())
        return false;
    if (QFileInfo::exists(nome) && !ui::Pergunta(QStringLiteral("Arquivo já existe. Sobrescreve ?"),
                                                 QStringLiteral("Relatório")))
        return false;
    const QByteArray bytes = text::toCp1252(texto);
    QString motivo;
    bool ok;
    {
        // The inner block ends the busy state before either message box opens.
        ui::Ocupado ocupado;
        ok = text::GravaArquivoInteiro(nome, bytes, &motivo);
    }
    if (!ok) {
        ui::MsgBox(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(QDir::toNativeSeparators(nome), motivo),
                   QStringLiteral("Relatório"));
        return false;
    }
    ui::MsgBox(relatorios::MensagemArquivoGerado(QFileInfo(nome).absoluteFilePath()), QStringLiteral("Tavrino"));
    return true;
}
