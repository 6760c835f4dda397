#pragma once
// Raw print jobs: bytes handed unchanged to a print queue, for printers that take plain text
// and their own control codes. The spooler's implementation goes through libcups; tests
// install a recorder of the bytes instead.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace print {

class RawPrinter {
public:
    virtual ~RawPrinter() = default;
    // Sends `data` as one raw job named `document` to the queue `printer` ("queue" or
    // "queue/instance"). False when the printer cannot be opened (an empty name included) or
    // the spooler refuses any step of the job; `error` then says why. A job refused half way
    // is cancelled, never left printing part of the data.
    virtual bool send(const QString& printer, const QString& document, const QByteArray& data,
                      QString* error = nullptr) = 0;

    // The raw printer in force: the spooler's unless a test installed another.
    static RawPrinter& current();
    static void install(RawPrinter* printer);  // nullptr restores the spooler's
};

// The spooler (CUPS): cupsCreateJob, cupsStartDocument with CUPS_FORMAT_RAW,
// cupsWriteRequestData, cupsFinishDocument.
class CupsRawPrinter : public RawPrinter {
public:
    bool send(const QString& printer, const QString& document, const QByteArray& data,
              QString* error = nullptr) override;
};

// Records every job instead of printing; installs itself while it lives. Printers named in
// `refused` cannot be opened, and neither can an empty name.
class RecordingRawPrinter : public RawPrinter {
public:
    struct Job {
        QString printer;
        QString document;
        QByteArray data;
    };
    RecordingRawPrinter();
    ~RecordingRawPrinter() override;
    RecordingRawPrinter(const RecordingRawPrinter&) = delete;
    RecordingRawPrinter& operator=(const RecordingRawPrinter&) = delete;

    bool send(const QString& printer, const QString& document, const QByteArray& data,
              QString* error = nullptr) override;

    QList<Job> jobs;
    QStringList refused;

private:
    RawPrinter* m_previous;
};

} // namespace print
