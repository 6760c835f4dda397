#pragma once
// The console's printing over the program's printers: graphic documents through the page
// printer (Courier New at the run's size, its orientation and paper), and the quick-print
// target (gDiretorioImpressaoRapida, or the current printer's raw queue) as the raw bytes'
// destination. Failures come back as messages naming the printer or target; nothing here
// shows them.
//
// The PDF file choice of "Configurar Impressora" is no printer: the window asks for the
// file's name before the jobs (ArquivoPdfEscolhido) and gives it to the printer, which puts
// every job from then on into that one file until conclui().
#include "reports/SaidaConsole.h"
#include <QString>
#include <memory>
#include <optional>

namespace print { class PageDocument; }

class ImpressoraConsole : public relatorios::ImpressoraGrafica {
public:
    // `impressora` empty: the current printer (the platform's default when none was chosen);
    // `arquivoPdf` given: that PDF file.
    ImpressoraConsole(const QString& impressora, const QString& titulo,
                      const QString& arquivoPdf = {});
    ~ImpressoraConsole() override;
    bool imprime(const QList<QStringList>& paginas, const relatorios::FormatoGrafico& formato,
                 QString* erro) override;

    // True when the jobs would go to the PDF file choice and no file was given yet.
    bool precisaArquivoPdf() const;
    // The PDF file the next jobs go into, one after the other, as one document.
    void defineArquivoPdf(const QString& arquivo);
    // Ends the PDF document of the jobs since defineArquivoPdf (nothing to do on a printer);
    // false with `erro` when it could not be completed; `arquivoGravado` takes the file's
    // path when a document with pages was completed. The next jobs need a new file.
    bool conclui(QString* erro, QString* arquivoGravado = nullptr);

private:
    QString m_impressora, m_titulo, m_arquivoPdf;
    bool m_pdfDaJanela = false;  // the file was named at printing: it is one per print
    std::unique_ptr<print::PageDocument> m_documentoPdf;
    bool m_pdfIniciado = false;
};

// Ends the window's print on `impressora` and says how it ended: why the PDF file could not
// be completed, or where it went (as a run written to a file says).
void ConcluiImpressao(ImpressoraConsole& impressora, const QString& titulo);

// Opens `alvo` (as gDiretorioImpressaoRapida holds it) for raw bytes.
relatorios::AbreDestino AbreImpressaoRapida(const QString& alvo);

// The PDF file a graphic print goes into: empty when the current printer is a real one;
// nothing when it is the PDF choice and the operator cancelled the choice of the file.
std::optional<QString> ArquivoPdfEscolhido();

// Before a graphic print on `programa` (the window's own printer, when `emUso` is it) to the
// PDF file choice: the operator names the file, which the print then goes into. False when
// the choice was cancelled (nothing is to be printed).
bool PreparaArquivoPdf(const relatorios::ImpressoraGrafica* emUso, ImpressoraConsole& programa);

// A preview's "&Gravar": the operator names a text file (in the working folder, an existing
// one only when confirmed) and the report's text goes into it in the report's characters and
// line ends; the file's place, or why it could not be written, is told. False when nothing
// was written.
bool GravaTextoPrevia(const QString& texto);

// What a graphic job that could not be printed on `impressora` says; an empty name is the
// platform's default printer, tried because none was chosen.
QString MensagemFalhaImpressao(const QString& impressora, const QString& motivo);
