#pragma once
// Graphic page printing: lines of text in the printer object's font, page after page, as one
// document on a printer (QPrinter) or in a PDF file, each page fitted to its sheet. Tests
// install a recorder instead.
#include <QFont>
#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <memory>

namespace print {

// The font of the printer object: listings set it before writing, and page printing prints
// with whatever it holds. At start "Courier New" 8.
QFont printerFont();
void setPrinterFont(const QFont& font);
// A fixed-pitch font of that family and size. "Courier New", which a Linux machine seldom has,
// falls back to Liberation Mono, drawn to the same widths and line spacing; any family not
// installed falls back to the system's fixed-pitch font.
QFont fixedFont(const QString& family, qreal pointSize);

// The paper and orientation of the documents begun from now on, and the lines of one sheet:
// with `lines` set, each sheet holds that many lines (the report's page length), the line
// pitch shrunk to fit them when the font's own spacing would not; with none, as many as the
// font's spacing fits. At start A4, portrait, no line count; a printing that sets them gives
// the previous ones back when it ends (PrinterPageScope).
struct PrinterPage {
    QPageSize::PageSizeId size = QPageSize::A4;
    bool landscape = false;
    int lines = 0;
};
PrinterPage printerPage();
void setPrinterPage(const PrinterPage& page);
class PrinterPageScope {
public:
    explicit PrinterPageScope(const PrinterPage& page) : m_previous(printerPage()) {
        setPrinterPage(page);
    }
    ~PrinterPageScope() { setPrinterPage(m_previous); }
    PrinterPageScope(const PrinterPageScope&) = delete;
    PrinterPageScope& operator=(const PrinterPageScope&) = delete;

private:
    PrinterPage m_previous;
};

// One print document: lines go down the page; newPage() ends the page (the next line begins
// a fresh one, so a document ended right after newPage() has no blank last page).
class PageDocument {
public:
    virtual ~PageDocument() = default;
    virtual void printLine(const QString& line) = 0;
    virtual void newPage() = 0;
    // Ends the document; false when it could not be completed.
    virtual bool end() = 0;
};

class PagePrinter {
public:
    virtual ~PagePrinter() = default;
    // Begins a document named `title` on the printer `printer` (empty: the platform's
    // default printer), or, when `pdfFile` is given, in that PDF file. Nullptr (with `error`
    // set) when the printer cannot be opened.
    virtual std::unique_ptr<PageDocument> begin(const QString& printer, const QString& title,
                                                const QString& pdfFile = {},
                                                QString* error = nullptr) = 0;

    static PagePrinter& current();
    static void install(PagePrinter* printer);  // nullptr restores QPrinter's
};

// QPrinter, in the printer object's font. The whole document is laid out at its end: the
// characters are narrowed, when they must be, so that the longest line fits the sheet's
// width, and the pitch fitted to the sheet's lines. A page begins a sheet; one longer than a
// sheet goes on to the next rather than losing lines; blank lines at a page's end print
// nothing and never begin a sheet.
class QtPagePrinter : public PagePrinter {
public:
    std::unique_ptr<PageDocument> begin(const QString& printer, const QString& title,
                                        const QString& pdfFile = {},
                                        QString* error = nullptr) override;
};

// Records documents as lists of pages; installs itself while it lives. Printers named in
// `refused` cannot be opened.
class RecordingPagePrinter : public PagePrinter {
public:
    struct Document {
        QString printer;
        QString title;
        QString pdfFile;
        QFont font;
        PrinterPage page;
        QList<QStringList> pages;
        bool ended = false;
    };
    RecordingPagePrinter();
    ~RecordingPagePrinter() override;
    RecordingPagePrinter(const RecordingPagePrinter&) = delete;
    RecordingPagePrinter& operator=(const RecordingPagePrinter&) = delete;

    std::unique_ptr<PageDocument> begin(const QString& printer, const QString& title,
                                        const QString& pdfFile = {},
                                        QString* error = nullptr) override;

    QList<Document> documents;
    QStringList refused;

private:
    PagePrinter* m_previous;
};

} // namespace print
