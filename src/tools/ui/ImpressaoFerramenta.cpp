/*
 * Begins graphic print documents for the tool windows and reports a failed start in a message box.
 */
#include "ImpressaoFerramenta.h"
#include "core/Globals.h"
#include "platform/print/PrinterList.h"
#include "platform/ui/Dialogs.h"
#include "shell/ImpressaoConsole.h"

std::optional<QString> ArquivoPdfDaImpressao() { return ArquivoPdfEscolhido(); }

std::unique_ptr<print::PageDocument> IniciaDocumento(const QString& titulo, const QString& pdf) {
    QString erro;
    // With a `pdf` the printer name stays empty, so the file path alone names the target.
    auto documento = print::PagePrinter::current().begin(
        pdf.isEmpty() ? print::currentPrinterName() : QString(), titulo, pdf, &erro);
    if (!documento)
        ui::MsgBox(QStringLiteral("Não foi possível iniciar a impressão: %1").arg(erro),
                   QStringLiteral("Tavrino"));
    return documento;
}
