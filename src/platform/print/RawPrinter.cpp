/*
 * Sends raw bytes to a CUPS queue as a one-document job, or collects them in memory when a
 * recorder is installed. Callers reach the printer through current(), which picks the object in
 * gInstalled or, when that is null, a CUPS printer built on first use. A CUPS send goes from
 * destination to job to document, and a failure after the lookup meets at one exit that reports,
 * cancels and frees.
 */
#include "RawPrinter.h"
#include <cups/cups.h>

namespace print {

namespace {

// Not owned: whoever installs a printer keeps it alive until another pointer, or null, takes its
// place.
RawPrinter* gInstalled = nullptr;

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

QString lastCupsError() { return QString::fromUtf8(cupsLastErrorString()); }

} // namespace

RawPrinter& RawPrinter::current() {
    static CupsRawPrinter cups;
    return gInstalled ? *gInstalled : cups;
}

void RawPrinter::install(RawPrinter* printer) { gInstalled = printer; }

bool CupsRawPrinter::send(const QString& printer, const QString& document,
                          const QByteArray& data, QString* error) {
    if (printer.trimmed().isEmpty()) {
        setError(error, QStringLiteral("nenhuma impressora indicada"));
        return false;
    }
    // Splits at the first slash: "caixa/rascunho" gives queue "caixa" and instance "rascunho".
    // Both "caixa" and "caixa/" leave the instance empty, which is passed as null.
    const int slash = printer.indexOf(QLatin1Char('/'));
    const QByteArray queue = (slash < 0 ? printer : printer.left(slash)).toUtf8();
    const QByteArray instance = slash < 0 ? QByteArray() : printer.mid(slash + 1).toUtf8();

    // Opening the printer: the queue must exist on the spooler.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest) {
        setError(error, lastCupsError());
        return false;
    }
    const QByteArray name = document.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, dest->name, name.constData(),
                                  dest->num_options, dest->options);
    // Job ids start at 1; 0 means that no job was created, so there is nothing to cancel below.
    bool ok = job > 0;
    if (ok) {
        ok = cupsStartDocument(CUPS_HTTP_DEFAULT, dest->name, job, name.constData(),
                               CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE;
        if (ok) {
            const bool written =
                cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(),
                                     static_cast<size_t>(data.size())) == HTTP_STATUS_CONTINUE;
            // The request is finished even after a failed write, so the connection is left
            // ready for the next job.
            const bool finished =
                cupsFinishDocument(CUPS_HTTP_DEFAULT, dest->name) == IPP_STATUS_OK;
            ok = written && finished;
        }
    }
    if (!ok) {
        // The text is taken before the cancel, which is itself a CUPS call and would replace the
        // last error.
        setError(error, lastCupsError());
        if (job > 0)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, dest->name, job, 0);
    }
    // The destination is a copy that belongs to the caller, and dest->name is used up to the
    // cancel, so it is freed last.
    cupsFreeDests(1, dest);
    return ok;
}

// m_previous is read before install() overwrites gInstalled. Nested recorders must therefore be
// destroyed in reverse order for each to put back the right one.
RecordingRawPrinter::RecordingRawPrinter() : m_previous(gInstalled) { install(this); }

RecordingRawPrinter::~RecordingRawPrinter() { install(m_previous); }

bool RecordingRawPrinter::send(const QString& printer, const QString& document,
                               const QByteArray& data, QString* error) {
    // `refused` is compared with the whole text as given, instance included and blanks kept.
    if (printer.trimmed().isEmpty() || refused.contains(printer)) {
        setError(error, QStringLiteral("impressora não encontrada"));
        return false;
    }
    jobs.append({printer, document, data});
    return true;
}

} // namespace print
