#include "ImpressaoFerramenta.h"
#include "core/Globals.h"
#include "platform/print/PrinterList.h"
#include "platform/ui/Dialogs.h"

std::optional<QString> ArquivoPdfDaImpressao() {
    if (!print::isPdfPrinter(print::currentPrinterName(), print::PrinterList::current().printers()))
        return QString();
    const QString pdf = ui::Dialogs::current().saveFileName(QStringLiteral("Imprimir em PDF"),
                                                            gPastaTrabalho, QStringLiteral("PDF (*.pdf)"));
    if (pdf.isEmpty())
        return std::nullopt;
    return pdf;
}

std::unique_ptr<print::PageDocument> IniciaDocumento(const QString& titulo, const QString& pdf) {
    QString erro;
    auto documento = print::PagePrinter::current().begin(
        pdf.isEmpty() ? print::currentPrinterName() : QString(), titulo, pdf, &erro);
    if (!documento)
        ui::MsgBox(QStringLiteral("Não foi possível iniciar a impressão: %1").arg(erro),
                   QStringLiteral("Tavrino"));
    return documento;
}
