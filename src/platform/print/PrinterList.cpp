/*
 * Lists the spooler's printers and answers questions about a list the caller already holds.
 * PrinterList::current() gives the installed list or the CUPS one; the helpers take the result of
 * printers() as a parameter, so they make no spooler call themselves. The current printer's name
 * is kept for the whole process and is not checked against any list.
 */
#include "PrinterList.h"
#include <cups/cups.h>

namespace print {

namespace {

const QString kTextPrinter = QStringLiteral("Generic / Text Only");

PrinterList* gInstalled = nullptr;
QString gCurrentPrinter;

} // namespace

PrinterList& PrinterList::current() {
    static CupsPrinterList cups;
    return gInstalled ? *gInstalled : cups;
}

void PrinterList::install(PrinterList* list) { gInstalled = list; }

QList<PrinterInfo> CupsPrinterList::printers() const {
    QList<PrinterInfo> out;
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < n; ++i) {
        const cups_dest_t& d = dests[i];
        PrinterInfo p;
        p.name = QString::fromUtf8(d.name);
        if (d.instance)
            p.name += QLatin1Char('/') + QString::fromUtf8(d.instance);
        if (const char* info = cupsGetOption("printer-info", d.num_options, d.options))
            p.description = QString::fromUtf8(info);
        out.append(p);
    }
    // Names and descriptions are already copied into QStrings, so the CUPS array can go.
    cupsFreeDests(n, dests);
    return out;
}

QString textPrinter(const QList<PrinterInfo>& printers) {
    // A match by description still returns the queue name, since that is what raw jobs are sent
    // to.
    for (const PrinterInfo& p : printers)
        if (p.name == kTextPrinter || p.description == kTextPrinter)
            return p.name;
    return {};
}

bool isPdfPrinter(const QString& name, const QList<PrinterInfo>& printers) {
    if (name != kPdfPrinter)
        return false;
    for (const PrinterInfo& p : printers)
        if (p.name == kPdfPrinter)
            return false;
    return true;
}

QStringList printerChoices(const QList<PrinterInfo>& printers) {
    QStringList names;
    for (const PrinterInfo& p : printers)
        names << p.name;
    if (!names.contains(kPdfPrinter))
        names << kPdfPrinter;
    return names;
}

QString currentPrinterName() { return gCurrentPrinter; }

void setCurrentPrinterName(const QString& name) { gCurrentPrinter = name; }

} // namespace print
