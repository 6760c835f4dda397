#pragma once
// The console's printing over the program's printers: graphic documents through the page
// printer (Courier New at the run's size, its orientation and paper), and the quick-print
// target (gDiretorioImpressaoRapida, or the current printer's raw queue) as the raw bytes'
// destination. Failures come back as messages naming the printer or target; nothing here
// shows them.
#include "reports/SaidaConsole.h"
#include <QString>

class ImpressoraConsole : public relatorios::ImpressoraGrafica {
public:
    // `impressora` empty: the platform's default; `arquivoPdf` given: that PDF file.
    ImpressoraConsole(const QString& impressora, const QString& titulo,
                      const QString& arquivoPdf = {});
    bool imprime(const QList<QStringList>& paginas, const relatorios::FormatoGrafico& formato,
                 QString* erro) override;

private:
    QString m_impressora, m_titulo, m_arquivoPdf;
};

// Opens `alvo` (as gDiretorioImpressaoRapida holds it) for raw bytes.
relatorios::AbreDestino AbreImpressaoRapida(const QString& alvo);
