#pragma once
// Graphic printing of the console's listing and of the calculator's tape: on the current
// printer, or, when that is the PDF choice, in a PDF file the operator names first.
#include "platform/print/PagePrinter.h"
#include <QString>
#include <memory>
#include <optional>

// The PDF file to print into: empty for a real printer; nothing when the operator cancelled
// the choice of the file.
std::optional<QString> ArquivoPdfDaImpressao();
// The document begun on the current printer or in `pdf`; nullptr after a message saying why.
std::unique_ptr<print::PageDocument> IniciaDocumento(const QString& titulo, const QString& pdf);
