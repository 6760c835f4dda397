#include "DbInternal.h"
#include "platform/text/Datas.h"
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <libpq-fe.h>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <vector>

// A statement with values on the server in one round trip: the extended protocol's unnamed
// statement (parse, bind, execute and sync in one message), where the Qt driver prepares a
// named statement, executes it and deallocates it, each a round trip of its own. The values
// travel as the texts the driver writes into its EXECUTE, their types left to the server to
// infer from the statement as it does for the driver's PREPARE; the rows come back as the
// driver gives them, one at a time as the driver reads them.

namespace db::detail {

namespace {

// The type oids the Qt driver tells apart.
enum : unsigned {
    kBool = 16, kByteA = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kRegProc = 24, kOid = 26, kXid = 28,
    kCid = 29, kFloat4 = 700, kFloat8 = 701, kAbsTime = 702, kRelTime = 703, kDate = 1082,
    kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184, kTimeTz = 1266, kNumeric = 1700,
    kVoid = 2278  // the driver's "oid"
};

double doubleOf(const char* v, int length, bool* ok) {
    const QByteArray b = QByteArray::fromRawData(v, length);
    if (b.compare("Infinity", Qt::CaseInsensitive) == 0)
        return *ok = true, std::numeric_limits<double>::infinity();
    if (b.compare("-Infinity", Qt::CaseInsensitive) == 0)
        return *ok = true, -std::numeric_limits<double>::infinity();
    if (b.compare("NaN", Qt::CaseInsensitive) == 0)
        return *ok = true, std::numeric_limits<double>::quiet_NaN();
    return b.toDouble(ok);
}

} // namespace

QMetaType postgresType(unsigned oid) {
    switch (oid) {
    case kBool:
        return QMetaType(QMetaType::Bool);
    case kInt8:
        return QMetaType(QMetaType::LongLong);
    case kInt2:
    case kInt4:
    case kVoid:
    case kRegProc:
    case kXid:
    case kCid:
        return QMetaType(QMetaType::Int);
    case kNumeric:
    case kFloat4:
    case kFloat8:
        return QMetaType(QMetaType::Double);
    case kAbsTime:
    case kRelTime:
    case kDate:
        return QMetaType(QMetaType::QDate);
    case kTime:
    case kTimeTz:
        return QMetaType(QMetaType::QTime);
    case kTimestamp:
    case kTimestampTz:
        return QMetaType(QMetaType::QDateTime);
    case kByteA:
        return QMetaType(QMetaType::QByteArray);
    default:
        return QMetaType(QMetaType::QString);
    }
}

QVariant postgresValue(const char* v, int length, unsigned oid, PgValues form,
                       QSql::NumericalPrecisionPolicy policy) {
    if (form == PgValues::Console) {
        if (!v)
            return QVariant();
        switch (oid) {
        case kBool:
            return QVariant(v[0] == 't');
        case kInt2:
        case kInt4:
            return QVariant(int(std::strtol(v, nullptr, 10)));
        case kInt8:
        case kOid:
            return QVariant(qlonglong(std::strtoll(v, nullptr, 10)));
        case kFloat4:
        case kFloat8: {
            bool ok = false;
            return QVariant(doubleOf(v, length, &ok));
        }
        default:
            return QVariant(QString::fromUtf8(v, length));
        }
    }
    const QMetaType type = postgresType(oid);
    if (!v)
        return QVariant(type, nullptr);
    switch (type.id()) {
    case QMetaType::Bool:
        return QVariant(v[0] == 't');
    case QMetaType::LongLong: {
        // As the driver reads it: a number without a sign is unsigned.
        const QByteArray b = QByteArray::fromRawData(v, length);
        return v[0] == '-' ? QVariant(b.toLongLong()) : QVariant(b.toULongLong());
    }
    case QMetaType::Int:
        return QVariant(std::atoi(v));
    case QMetaType::Double: {
        if (oid == kNumeric && policy == QSql::HighPrecision)
            return QVariant(QString::fromLatin1(v, length));
        bool ok = false;
        const double d = doubleOf(v, length, &ok);
        if (!ok)
            return QVariant();
        if (oid == kNumeric && policy == QSql::LowPrecisionInt64)
            return QVariant(qlonglong(d));
        if (oid == kNumeric && policy == QSql::LowPrecisionInt32)
            return QVariant(int(d));
        return QVariant(d);
    }
    case QMetaType::QDate:
        return QVariant(text::dateFromIso(QString::fromLatin1(v, length)));
    case QMetaType::QTime:
        return QVariant(text::timeFromIso(QString::fromLatin1(v, length)));
    case QMetaType::QDateTime:
        return QVariant(text::dateTimeFromIso(QString::fromLatin1(v, length)));
    case QMetaType::QByteArray: {
        size_t n = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
        QByteArray b(reinterpret_cast<const char*>(bytes), qsizetype(n));
        PQfreemem(bytes);
        return QVariant(b);
    }
    default:
        return QVariant(QString::fromUtf8(v, length));
    }
}

namespace {

// A value as the text the Qt driver writes for it into its EXECUTE; false for NULL (a null
// text, date or byte array is NULL there too).
bool textOf(const QVariant& v, QByteArray& out) {
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString* s = static_cast<const QString*>(v.constData());
        if (s->isNull())
            return false;
        out = s->toUtf8();
        return true;
    }
    case QMetaType::QByteArray: {
        const QByteArray* b = static_cast<const QByteArray*>(v.constData());
        if (b->isNull())
            return false;
        out = "\\x" + b->toHex();
        return true;
    }
    case QMetaType::Bool:
        out = v.toBool() ? "true" : "false";
        return true;
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid())
            return false;
        out = d.toString(Qt::ISODate).toLatin1();
        return true;
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        if (!t.isValid())
            return false;
        out = t.toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
        return true;
    }
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        if (!t.isValid())
            return false;
        out = t.toUTC().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz")).toLatin1() + 'Z';
        return true;
    }
    case QMetaType::Float:
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isnan(d))
            out = "NaN";
        else if (std::isinf(d))
            out = d < 0 ? "-Infinity" : "Infinity";
        else
            out = v.toString().toLatin1();
        return true;
    }
    default:
        out = v.toString().toUtf8();
        return true;
    }
}

// The server's refusal as the Qt driver reports it: the session's message with the SQLSTATE
// after it, and the SQLSTATE as the native code. A refusal read in ahead of its reader has
// its own message: the session's may be a later statement's by then.
QSqlError refusal(PGconn* pg, const PGresult* r, bool readAhead = false) {
    QString text = QString::fromUtf8(readAhead ? PQresultErrorMessage(r) : PQerrorMessage(pg));
    QString code;
    if (r) {
        code = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        text += QStringLiteral("(%1)").arg(code);
    }
    return QSqlError(QStringLiteral("QPSQL: Unable to create query"), text, QSqlError::StatementError, code);
}

// The rows of one statement, read one at a time as they arrive (libpq's single-row mode),
// behind a forward-only QSqlQuery. While rows are still on their way the session is held for
// them: any other statement on it first reads the rest into this reader.
class StreamedRows final : public QSqlResult, public ReadAhead {
public:
    StreamedRows(const QSqlDriver* driver, PGconn* pg, PGresult* first) : QSqlResult(driver), m_pg(pg), m_r(first) {
        setForwardOnly(true);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
        const ExecStatusType s = PQresultStatus(first);
        setSelect(s != PGRES_COMMAND_OK);
        if (isSelect())
            for (int i = 0, n = PQnfields(first); i < n; ++i) {
                QSqlField f(QString::fromUtf8(PQfname(first, i)), postgresType(PQftype(first, i)));
                m_oids.push_back(PQftype(first, i));
                m_record.append(f);
            }
        if (s == PGRES_SINGLE_TUPLE) {
            holdReadAhead(m_pg, this);
            m_held = true;
        } else {
            end();
        }
    }
    ~StreamedRows() override {
        finishReading();
        PQclear(m_r);
        for (PGresult* r : m_ahead)
            PQclear(r);
    }
    void collect() override {
        // Called once, when another statement needs the session.
        m_held = false;
        while (m_streaming) {
            PGresult* r = PQgetResult(m_pg);
            if (!r) {
                m_streaming = false;
                break;
            }
            m_ahead.push_back(r);
            if (PQresultStatus(r) != PGRES_SINGLE_TUPLE)
                end();
        }
    }

protected:
    QVariant data(int i) override {
        if (!m_r || i < 0 || i >= PQnfields(m_r))
            return QVariant();
        const bool null = PQgetisnull(m_r, 0, i);
        return postgresValue(null ? nullptr : PQgetvalue(m_r, 0, i), PQgetlength(m_r, 0, i), m_oids[size_t(i)],
                             PgValues::Driver, numericalPrecisionPolicy());
    }
    bool isNull(int i) override { return !m_r || PQgetisnull(m_r, 0, i); }
    bool reset(const QString&) override { return false; }
    bool fetch(int i) override {
        while (at() < i)
            if (!fetchNext())
                return false;
        return at() == i;
    }
    bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }
    bool fetchLast() override { return false; }
    bool fetchNext() override {
        if (!isActive() || at() == QSql::AfterLastRow || PQresultStatus(m_r) != PGRES_SINGLE_TUPLE)
            return false;
        // The first row came with the statement; the next ones as they arrive.
        if (at() != QSql::BeforeFirstRow) {
            PQclear(m_r);
            const bool ahead = !m_ahead.empty();
            m_r = next();
            const ExecStatusType s = PQresultStatus(m_r);
            if (s != PGRES_SINGLE_TUPLE) {
                // The end of the rows, or the server's refusal part way (a row it could not
                // compute), or rows read away by a statement sent around this reader.
                if (s != PGRES_TUPLES_OK)
                    setLastError(refusal(m_pg, m_r, ahead && m_r));
                end();
                return false;
            }
        }
        setAt(at() == QSql::BeforeFirstRow ? 0 : at() + 1);
        return true;
    }
    int size() override { return -1; }
    int numRowsAffected() override {
        const char* n = m_r ? PQcmdTuples(m_r) : "";
        return QByteArray::fromRawData(n, qstrlen(n)).toInt();
    }
    QSqlRecord record() const override { return m_record; }
    void detachFromResultSet() override { finishReading(); }

private:
    PGresult* next() {
        if (!m_ahead.empty()) {
            PGresult* r = m_ahead.front();
            m_ahead.pop_front();
            return r;
        }
        return m_streaming ? PQgetResult(m_pg) : nullptr;
    }
    // The statement's last result is in: the session is free once libpq has read its end.
    void end() {
        if (m_streaming)
            while (PGresult* r = PQgetResult(m_pg))
                PQclear(r);
        m_streaming = false;
        if (m_held) {
            m_held = false;
            collectReadAhead(m_pg);  // this reader's own hold, let go
        }
    }
    // The rows not read are read away, as the driver does with a selection left half read:
    // each dropped as it arrives, and only then the hold let go (let go first, it would have
    // read them all in for this reader, which reads no more).
    void finishReading() {
        for (PGresult* r : m_ahead)
            PQclear(r);
        m_ahead.clear();
        if (m_streaming)
            while (PGresult* r = PQgetResult(m_pg))
                PQclear(r);
        m_streaming = false;
        if (m_held) {
            m_held = false;
            collectReadAhead(m_pg);  // this reader's own hold, nothing left on its way
        }
    }

    PGconn* m_pg;
    PGresult* m_r;
    std::vector<unsigned> m_oids;
    QSqlRecord m_record;
    std::deque<PGresult*> m_ahead;  // rows read in for another statement, in their order
    bool m_streaming = true;        // results of the statement still due on the session
    bool m_held = false;            // registered as the session's rows on their way
};

} // namespace

QSqlQuery runOnServer(const Connection& c, PGconn* pg, const QString& sql, const QVariantList& params) {
    // Whatever the session still carries goes first: rows asked for ahead reach their reader,
    // and what the driver left unread of its last statement is read away, as the driver
    // itself does before its next one.
    collectReadAhead(pg);
    while (PGresult* r = PQgetResult(pg))
        PQclear(r);
    const QByteArray text = postgresNumbered(sql);
    std::vector<QByteArray> texts(size_t(params.size()));
    std::vector<const char*> values(size_t(params.size()), nullptr);
    for (qsizetype i = 0; i < params.size(); ++i)
        if (textOf(params[i], texts[size_t(i)]))
            values[size_t(i)] = texts[size_t(i)].constData();
    if (PQsendQueryParams(pg, text.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0) != 1)
        throw errorFrom(refusal(pg, nullptr));
    PQsetSingleRowMode(pg);
    PGresult* first = PQgetResult(pg);
    const ExecStatusType s = PQresultStatus(first);
    if (s != PGRES_SINGLE_TUPLE && s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) {
        const DbError e = errorFrom(refusal(pg, first));
        PQclear(first);
        while (PGresult* r = PQgetResult(pg))
            PQclear(r);
        throw e;
    }
    return QSqlQuery(new StreamedRows(c.database().driver(), pg, first));
}

} // namespace db::detail
