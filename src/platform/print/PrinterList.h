#pragma once
// The printers installed on the workstation, in the order the platform lists them, and the
// program's current printer (the one graphic printing uses).
#include <QList>
#include <QString>
#include <QStringList>

namespace print {

struct PrinterInfo {
    QString name;         // the queue name: the target of raw jobs
    QString description;  // what the operator sees ("printer-info"); may be empty
};

class PrinterList {
public:
    virtual ~PrinterList() = default;
    virtual QList<PrinterInfo> printers() const = 0;

    // The list in force: the spooler's unless a test installed another.
    static PrinterList& current();
    static void install(PrinterList* list);  // nullptr restores the spooler's list
};

// The spooler's printers (CUPS destinations; an instance is listed as "queue/instance").
class CupsPrinterList : public PrinterList {
public:
    QList<PrinterInfo> printers() const override;
};

// A fixed list, for tests and for callers that already hold one.
class FixedPrinterList : public PrinterList {
public:
    explicit FixedPrinterList(QList<PrinterInfo> list) : m_list(std::move(list)) {}
    QList<PrinterInfo> printers() const override { return m_list; }

private:
    QList<PrinterInfo> m_list;
};

// The device name of the text printer: the queue name of the first printer whose name or
// description is exactly "Generic / Text Only" (a queue name cannot hold blanks or "/", so
// the spooler carries that name as the description). Empty when there is none.
QString textPrinter(const QList<PrinterInfo>& printers);

// The choice that prints to a PDF file (QPrinter::PdfFormat) whose name the operator gives
// at printing. An installed queue of the same name is that queue instead.
inline const QString kPdfPrinter = QStringLiteral("PDF");

// The names the operator may choose as the current printer: every installed printer, in the
// order given, then kPdfPrinter unless a queue already carries that name.
QStringList printerChoices(const QList<PrinterInfo>& printers);
// True when `name` is the PDF file choice, not an installed queue.
bool isPdfPrinter(const QString& name, const QList<PrinterInfo>& printers);

// The printer that graphic printing uses; empty means the platform's default printer.
QString currentPrinterName();
void setCurrentPrinterName(const QString& name);

} // namespace print
