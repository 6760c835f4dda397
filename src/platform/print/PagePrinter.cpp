#include "PagePrinter.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace print {

namespace {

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
        m_printer.setPageSize(QPageSize(printerPage().size));
        m_printer.setPageOrientation(printerPage().landscape ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait);
        if (!m_painter.begin(&m_printer)) {
            setError(error, QStringLiteral("a impressão não pôde ser iniciada"));
            return false;
        }
        m_painter.setFont(printerFont());
        const QFontMetricsF metrics(m_painter.font(), &m_printer);
        m_lineHeight = metrics.lineSpacing();
        m_ascent = metrics.ascent();
        m_pageHeight = m_printer.pageRect(QPrinter::DevicePixel).height();
        return true;
    }

    void printLine(const QString& line) override {
        if (m_pagePending || m_y + m_lineHeight > m_pageHeight) {
            if (m_started)
                m_printer.newPage();
            m_y = 0;
            m_pagePending = false;
        }
        m_started = true;
        m_painter.drawText(QPointF(0, m_y + m_ascent), line);
        m_y += m_lineHeight;
    }

    void newPage() override { m_pagePending = true; }

    bool end() override { return m_painter.end(); }

private:
    QPrinter m_printer;
    QPainter m_painter;
    qreal m_lineHeight = 0;
    qreal m_ascent = 0;
    qreal m_pageHeight = 0;
    qreal m_y = 0;
    bool m_started = false;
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
