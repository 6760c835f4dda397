/*
 * Gathers lines into pages and draws them only when the document ends, or merely records them when
 * a recorder is installed. PagePrinter::current() picks the implementation, whose begin() hands
 * back a PageDocument that takes printLine() and newPage() calls until end(). Font and page
 * settings sit in process-wide holders read by begin(), so callers must set them beforehand; later
 * changes leave a begun document as it was.
 */
#include "PagePrinter.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTransform>
#include <algorithm>

namespace print {

namespace {

// Not owned: whoever installs a printer must keep it alive until another, or nullptr, takes its
// place.
PagePrinter* gInstalled = nullptr;

QFont& fontHolder() {
    static QFont font = fixedFont(QStringLiteral("Courier New"), 8);
    return font;
}

PrinterPage& pageHolder() {
    static PrinterPage page;
    return page;
}

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// Blank lines print nothing: at a page's end they are left out, so that they never begin a
// sheet of their own.
bool isBlank(const QString& line) { return line.trimmed().isEmpty(); }

class QtDocument : public PageDocument {
public:
    QtDocument() : m_printer(QPrinter::HighResolution) {}

    bool start(const QString& printer, const QString& title, const QString& pdfFile,
               QString* error) {
        if (!pdfFile.isEmpty()) {
            m_printer.setOutputFormat(QPrinter::PdfFormat);
            m_printer.setOutputFileName(pdfFile);
        } else {
            if (!printer.isEmpty())
                m_printer.setPrinterName(printer);
            if (!m_printer.isValid()) {
                setError(error, QStringLiteral("impressora não disponível"));
                return false;
            }
        }
        m_printer.setDocName(title);
        // Paper and orientation go in before the painter begins, so that the first sheet already
        // has them.
        m_printer.setPageSize(QPageSize(printerPage().size));
        m_printer.setPageOrientation(printerPage().landscape ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait);
        m_linesPerSheet = printerPage().lines;
        if (!m_painter.begin(&m_printer)) {
            setError(error, QStringLiteral("a impressão não pôde ser iniciada"));
            return false;
        }
        // begin() resets the painter's state, so the font has to be set after it.
        m_painter.setFont(printerFont());
        return true;
    }

    // Pages open on a line rather than on newPage(): repeated newPage() calls count as one, and
    // one before the first line has no effect.
    void printLine(const QString& line) override {
        if (m_pages.isEmpty() || m_pagePending)
            m_pages.append(QStringList());
        m_pagePending = false;
        m_pages.last().append(line);
    }

    void newPage() override { m_pagePending = true; }

    bool end() override {
        layOut();
        return m_painter.end();
    }

private:
    // The whole document at once, so that every sheet has the same pitch and character width
    // whatever font the machine gave for the one asked for.
    void layOut() {
        // Measured against the printer, not the screen, so that widths compare directly with the
        // sheet's device pixels.
        const QFontMetricsF metrics(m_painter.font(), &m_printer);
        const QRectF sheet = m_printer.pageRect(QPrinter::DevicePixel);
        const qreal spacing = metrics.lineSpacing();
        qreal widest = 0;
        for (const QStringList& page : m_pages)
            for (const QString& line : page)
                widest = std::max(widest, metrics.horizontalAdvance(trimmedRight(line)));
        // Narrows but never widens: a longest line of 5000 on a sheet 4000 wide gives 0.8, while
        // one of 3000 gives 1.
        const qreal sx = widest > sheet.width() ? sheet.width() / widest : 1;
        qreal sy = 1;
        int perSheet = m_linesPerSheet;
        if (perSheet > 0) {
            // 66 lines at a spacing of 20 need 1320, so on a sheet 1200 high sy becomes about
            // 0.91. When they fit, the pitch is left alone.
            if (perSheet * spacing > sheet.height())
                sy = sheet.height() / (perSheet * spacing);
        } else {
            // Rounded down so that the last line is not cut, yet at least 1, since with 0 the loop
            // below would never advance i.
            perSheet = std::max(1, int(sheet.height() / spacing));
        }
        bool first = true;
        for (const QStringList& page : m_pages) {
            qsizetype n = page.size();
            while (n > 0 && isBlank(page[n - 1]))
                --n;
            qsizetype i = 0;
            // Runs at least once, so a page of only blank lines still takes an empty sheet. At 66
            // lines a sheet, a page of 70 gives 66 and then 4.
            do {
                if (!first)
                    m_printer.newPage();
                first = false;
                m_painter.setTransform(QTransform::fromScale(sx, sy));
                for (int k = 0; k < perSheet && i < n; ++k, ++i)
                    m_painter.drawText(QPointF(0, k * spacing + metrics.ascent()), page[i]);
            } while (i < n);
        }
    }

    static QString trimmedRight(const QString& line) {
        qsizetype n = line.size();
        while (n > 0 && line[n - 1].isSpace())
            --n;
        return line.left(n);
    }

    // Declared before the painter so that it is destroyed after it: a painter must not outlive its
    // device.
    QPrinter m_printer;
    QPainter m_painter;
    QList<QStringList> m_pages;
    int m_linesPerSheet = 0;
    bool m_pagePending = false;
};

class RecordedDocument : public PageDocument {
public:
    RecordedDocument(QList<RecordingPagePrinter::Document>& docs, qsizetype index)
        : m_docs(docs), m_index(index) {}
    void printLine(const QString& line) override {
        auto& doc = m_docs[m_index];
        if (doc.pages.isEmpty() || m_pagePending)
            doc.pages.append(QStringList());
        m_pagePending = false;
        doc.pages.last().append(line);
    }
    void newPage() override { m_pagePending = true; }
    bool end() override {
        m_docs[m_index].ended = true;
        return true;
    }

private:
    // The record is reached by index because a later begin() may reallocate the list, which would
    // leave a pointer to the element dangling. The recorder must outlive this document.
    QList<RecordingPagePrinter::Document>& m_docs;
    qsizetype m_index;
    bool m_pagePending = false;
};

} // namespace

QFont printerFont() { return fontHolder(); }

void setPrinterFont(const QFont& font) { fontHolder() = font; }

PrinterPage printerPage() { return pageHolder(); }

void setPrinterPage(const PrinterPage& page) { pageHolder() = page; }

QFont fixedFont(const QString& family, qreal pointSize) {
    QFont font(family);
    if (family == QLatin1String("Courier New"))
        font.setFamilies({family, QStringLiteral("Liberation Mono")});
    font.setPointSizeF(pointSize);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

PagePrinter& PagePrinter::current() {
    static QtPagePrinter qt;
    return gInstalled ? *gInstalled : qt;
}

void PagePrinter::install(PagePrinter* printer) { gInstalled = printer; }

std::unique_ptr<PageDocument> QtPagePrinter::begin(const QString& printer, const QString& title,
                                                   const QString& pdfFile, QString* error) {
    auto doc = std::make_unique<QtDocument>();
    if (!doc->start(printer, title, pdfFile, error))
        return nullptr;
    return doc;
}

// The earlier printer is saved before install() replaces it and restored by the destructor, so
// nested recorders must be destroyed in reverse order.
RecordingPagePrinter::RecordingPagePrinter() : m_previous(gInstalled) { install(this); }

RecordingPagePrinter::~RecordingPagePrinter() { install(m_previous); }

std::unique_ptr<PageDocument> RecordingPagePrinter::begin(const QString& printer,
                                                          const QString& title,
                                                          const QString& pdfFile,
                                                          QString* error) {
    if (refused.contains(printer)) {
        setError(error, QStringLiteral("impressora não disponível"));
        return nullptr;
    }
    Document doc;
    doc.printer = printer;
    doc.title = title;
    doc.pdfFile = pdfFile;
    doc.font = printerFont();
    doc.page = printerPage();
    documents.append(doc);
    return std::make_unique<RecordedDocument>(documents, documents.size() - 1);
}

} // namespace print
