#include "BulkStatement.h"
#include "DbInternal.h"
#include "Recordset.h"
#include <QByteArray>
#include <QSqlDriver>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace db {

struct BulkStatement::Impl : detail::ReadAhead {
    explicit Impl(Connection& conn) : c(conn) {}
    Connection& c;
    // SQLite: the statement on the driver's handle.
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    bool sqliteRowReady = false;
    // On a handle without a mutex (the driver opens its own so) a column's value is read as it
    // stands: the column is looked up once, not once for its bytes and again for their length.
    bool columnValues = false;
    // The value of column i with, where the handle has a mutex, no value (read column by column).
    sqlite3_value* column(int i) const { return columnValues ? sqlite3_column_value(stmt, i) : nullptr; }
    // The UTF-8 bytes of each text placeholder, kept until it is bound again: bound without a
    // copy, and reused row after row with no allocation.
    struct Bytes {
        std::unique_ptr<char[]> data;
        qsizetype capacity = 0;
        // Room for n bytes; `moved` when the bytes had to go elsewhere.
        char* room(qsizetype n, bool& moved) {
            moved = n > capacity;
            if (moved) {
                capacity = std::max<qsizetype>(n, 2 * capacity);
                data = std::make_unique_for_overwrite<char[]>(size_t(capacity));
            }
            return data.get();
        }
    };
    // What each placeholder holds bound. A binding stays over a reset, so a value equal to the
    // one bound for the row before is not bound again: rows of a run mostly repeat most of
    // their values (the empty texts, the company, the day's schedule), and each binding costs
    // SQLite a value of its own. The text's bytes stay where the binding points.
    struct Placeholder {
        enum class Kind : char { Unbound, Text, Integer, Cents };
        Kind kind = Kind::Unbound;
        qsizetype size = 0;  // a text's bytes
        qint64 number = 0;   // an integer, or hundredths
        Bytes bytes;
    };
    std::vector<Placeholder> placeholders;
    // Made for every placeholder of the statement when it is prepared.
    Placeholder& placeholder(int i) {
        if (placeholders.size() <= size_t(i)) [[unlikely]]
            placeholders.resize(size_t(i) + 1);
        return placeholders[size_t(i)];
    }
    // Other engines. On PostgreSQL stepwise, the statement and its values go together, in one
    // round trip a run, where a statement the driver prepares costs three.
    QSqlQuery q;
    bool pending = true;  // values bound since the last execution
    QString serverSql;    // PostgreSQL stepwise: the statement, run with `serverValues`
    QVariantList serverValues;
    void bindValue(int i, const QVariant& v) {
        if (serverSql.isEmpty()) {
            q.bindValue(i, v);
        } else {
            while (serverValues.size() <= i)
                serverValues << QVariant();
            serverValues[i] = v;
        }
        pending = true;
    }
    // PostgreSQL stepwise: the selection of the run before, unread rows and all, let go before
    // the next statement needs the session. Rows on their way are read and dropped one by
    // one; a selection still held when the next statement ran would be read in whole for a
    // reader that no longer reads it (a test for the first row of a month of rows held them
    // all, a hundred megabytes).
    void dropRows() {
        if (!serverSql.isEmpty() && q.isActive())
            q.finish();
    }
    void exec() {
        if (!serverSql.isEmpty()) {
            dropRows();
            q = detail::runQuery(c, serverSql, serverValues);
            return;
        }
        c.sendHeldWrites();
        if (!q.exec())
            throw detail::errorFrom(q.lastError());
    }
    mutable std::vector<QByteArray> columns;  // utf8() of the current row
    // PostgreSQL, rows in batches: the statement with "$n" placeholders, the values as texts,
    // the cursor, the last batch and its current row.
    PGconn* pg = nullptr;
    QByteArray pgSql;
    std::vector<QByteArray> pgValues;
    QByteArray cursor;  // empty when the rows came whole
    bool cursorOpen = false;
    PGresult* res = nullptr;
    int row = -1;
    // The rows a FETCH asks for. A batch is read whole before the run works on it, yet the
    // server is free of it only once it has left for the socket's buffers: a run that stops
    // while its batch is still being sent leaves the server waiting to write, which neither
    // the idle limit nor a statement timeout ends, and the rows stay locked. So a batch is
    // bounded by its bytes, inside what the session's socket holds unread (`room`, taken when
    // the selection runs): the first is small, the later ones as many rows of the width read
    // as that holds.
    static constexpr int kFirstBatch = 64;
    qint64 room = detail::kSocketBatchBytes;
    int batch = kFirstBatch;
    int asked = 0;
    // The next batch, asked for as soon as a full one arrives, travels while the run works on
    // this one: a run waits for the network once per cursor, not once per batch. Never more
    // than that one batch is on its way unread, so a run that stops still leaves the server
    // idle once it has written it to the socket. The rows arrive in `ahead`, read by this
    // reader or, before any other statement on the session, by the connection's call of
    // collect(); `aheadLost` when the session had nothing for them (another statement read
    // them away).
    bool aheadSent = false;
    bool aheadLost = false;
    int aheadAsked = 0;
    PGresult* ahead = nullptr;

    ~Impl() override { PQclear(ahead); }
    void collect() override {
        aheadSent = false;
        PQclear(ahead);
        ahead = PQgetResult(pg);
        // A row by itself is the single-row mode of a statement sent around this reader's
        // back, never a batch.
        aheadLost = ahead == nullptr || PQresultStatus(ahead) == PGRES_SINGLE_TUPLE;
        // The end of the statement: the session is then free.
        while (PGresult* r = PQgetResult(pg))
            PQclear(r);
    }
    // Asks for the next batch without waiting for it.
    void sendAhead() {
        const QByteArray sql = "FETCH " + QByteArray::number(batch) + " FROM " + cursor;
        if (PQsendQuery(pg, sql.constData()) != 1)
            return;  // asked for again when it is needed, and waited for
        aheadSent = true;
        aheadLost = false;
        aheadAsked = batch;
        detail::holdReadAhead(pg, this);
    }
    // Forgets the batch on its way (the selection runs again, or goes).
    void dropAhead() {
        if (aheadSent)
            detail::collectReadAhead(pg);
        PQclear(ahead);
        ahead = nullptr;
        aheadLost = false;
    }

    void pgValue(int i, QByteArray v) {
        if (pgValues.size() <= size_t(i))
            pgValues.resize(size_t(i) + 1);
        pgValues[size_t(i)] = std::move(v);
        pending = true;
    }
    // The result of a statement of libpq's, checked: throws DbError with the server's message.
    PGresult* pgCheck(PGresult* r) {
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
            const DbError e = detail::postgresError(pg, r);
            PQclear(r);
            throw e;
        }
        return r;
    }
    // Runs the statement; a selection inside a transaction through a cursor of its own.
    void pgRun(bool selection) {
        c.sendHeldWrites();
        std::vector<const char*> values;
        values.reserve(pgValues.size());
        for (const QByteArray& v : pgValues)
            values.push_back(v.constData());
        PQclear(res);
        res = nullptr;
        detail::postgresFree(pg);
        dropAhead();
        if (cursorOpen)
            PQclear(pgCheck(PQexec(pg, ("CLOSE " + cursor).constData())));
        cursorOpen = false;
        // A cursor lives in a transaction: outside one the rows come whole.
        static std::atomic<quint64> cursors{0};
        cursor = selection && c.inTransaction() ? "tavrino_cursor" + QByteArray::number(++cursors) : QByteArray();
        const QByteArray sql = cursor.isEmpty() ? pgSql : "DECLARE " + cursor + " NO SCROLL CURSOR FOR " + pgSql;
        PGresult* r = pgCheck(PQexecParams(pg, sql.constData(), int(values.size()), nullptr, values.data(),
                                           nullptr, nullptr, 0));
        pending = false;
        row = -1;
        if (cursor.isEmpty()) {
            res = r;
            return;
        }
        PQclear(r);
        cursorOpen = true;
        room = detail::batchRoom(pg);
        fetch();
    }
    void fetch() {
        PQclear(res);
        res = nullptr;
        // The held writes wait for the next statement: a batch comes from the snapshot its
        // DECLARE took, which rows written since cannot reach, and sending them before every
        // batch would cost a batch's round trips again for each (they send themselves once
        // they grow large).
        if (aheadSent)
            detail::collectReadAhead(pg);  // this reader's own
        if (ahead || aheadLost) {
            if (aheadLost) {
                aheadLost = false;
                throw DbError(0, QStringLiteral("As linhas seguintes da seleção se perderam: outro comando "
                                                "as descartou nesta conexão antes que fossem lidas."));
            }
            asked = aheadAsked;
            PGresult* r = ahead;
            ahead = nullptr;
            res = pgCheck(r);
        } else {
            // Another cursor's batch on its way is read into its reader first.
            detail::collectReadAhead(pg);
            asked = batch;
            res = pgCheck(PQexec(pg, ("FETCH " + QByteArray::number(asked) + " FROM " + cursor).constData()));
        }
        row = -1;
        fitBatch();
        if (PQntuples(res) == asked)
            sendAhead();
    }
    // The next batch from the width of this one's rows as the server sends them (a row's
    // header, and each value's length before it).
    void fitBatch() {
        const int n = PQntuples(res), fields = PQnfields(res);
        if (n == 0)
            return;
        qint64 bytes = 0;
        for (int r = 0; r < n; ++r) {
            bytes += 7;
            for (int f = 0; f < fields; ++f)
                bytes += 4 + PQgetlength(res, r, f);
        }
        batch = int(std::clamp<qint64>(room * n / bytes, 1, std::numeric_limits<int>::max()));
    }
    bool pgNext() {
        if (pending)
            pgRun(true);
        if (++row < PQntuples(res))
            return true;
        if (cursorOpen && PQntuples(res) == asked) {
            fetch();
            if (++row < PQntuples(res))
                return true;
        }
        pending = true;  // the next call runs the selection again
        return false;
    }
    const char* pgCell(int i, int* length = nullptr) const {
        if (!res || row < 0 || row >= PQntuples(res) || PQgetisnull(res, row, i)) {
            if (length)
                *length = 0;
            return nullptr;
        }
        if (length)
            *length = PQgetlength(res, row, i);
        return PQgetvalue(res, row, i);
    }

    // A selection read only in part is reset before it takes new values.
    void beforeBind() {
        if (sqliteRowReady) {
            sqlite3_reset(stmt);
            sqliteRowReady = false;
        }
    }

    [[noreturn]] void throwSqlite() const {
        const int code = sqlite3_extended_errcode(db);
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_reset(stmt);
        throw DbError(code, message);
    }
};

namespace {

// The session's socket when it is a TCP one, or -1.
int tcpSocket(PGconn* pg) {
    const int fd = pg ? PQsocket(pg) : -1;
    sockaddr_storage a{};
    socklen_t n = sizeof a;
    if (fd < 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        return -1;
    return a.ss_family == AF_INET || a.ss_family == AF_INET6 ? fd : -1;
}

int receiveBuffer(int fd) {
    int bytes = 0;
    socklen_t n = sizeof bytes;
    return getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, &n) == 0 ? bytes : 0;
}

} // namespace

qint64 detail::batchRoom(PGconn* pg) {
    const int fd = tcpSocket(pg);
    if (fd < 0)
        return kSocketBatchBytes;
    return std::clamp<qint64>(receiveBuffer(fd) / 2, kSocketBatchBytes, kMostBatchBytes);
}

void detail::widenReceiveBuffer(PGconn* pg) {
    const int fd = tcpSocket(pg);
    if (fd < 0 || receiveBuffer(fd) >= 2 * kMostBatchBytes)
        return;
    // The largest batch's bytes: the kernel doubles the figure for its own bookkeeping.
    const int bytes = int(kMostBatchBytes);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

QByteArray detail::postgresNumbered(const QString& sql) {
    QByteArray out;
    const QByteArray in = sql.toUtf8();
    out.reserve(in.size() + 16);
    char quote = 0;
    int n = 0;
    for (const char ch : in) {
        if (quote) {
            if (ch == quote)
                quote = 0;
            out.append(ch);
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
            out.append(ch);
        } else if (ch == '?') {
            out.append('$').append(QByteArray::number(++n));
        } else {
            out.append(ch);
        }
    }
    return out;
}

namespace {

// A number in hundredths from its decimal text ("-4.305" gives -431: half away from zero),
// or through a double for any other form.
qint64 hundredthsOf(const char* p, int n) {
    const char* end = p + n;
    const char* q = p;
    const bool negative = q < end && *q == '-';
    if (q < end && (*q == '-' || *q == '+'))
        ++q;
    qint64 whole = 0;
    bool plain = q < end;
    for (; q < end && *q >= '0' && *q <= '9'; ++q)
        whole = whole * 10 + (*q - '0');
    int fraction = 0, places = 0;
    bool up = false;
    if (q < end && *q == '.') {
        for (++q; q < end && *q >= '0' && *q <= '9'; ++q) {
            if (places < 2)
                fraction = fraction * 10 + (*q - '0'), ++places;
            else if (places++ == 2)
                up = *q >= '5';
        }
    }
    plain = plain && q == end;
    if (!plain)
        return std::llround(std::strtod(QByteArray(p, n).constData(), nullptr) * 100.0);
    while (places < 2)
        fraction *= 10, ++places;
    const qint64 v = whole * 100 + fraction + (up ? 1 : 0);
    return negative ? -v : v;
}

} // namespace

BulkStatement::BulkStatement(Connection& c, const QString& sql, Fetch fetch)
    : m(std::make_unique<Impl>(c)) {
    if (!c.isOpen())
        throw DbError(0, QStringLiteral("A conexão com o banco de dados não está aberta."));
    m->db = c.sqliteHandle();
    if (m->db) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m->db, utf8.constData(), int(utf8.size()), &m->stmt, nullptr)
            != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(m->db));
            throw DbError(sqlite3_extended_errcode(m->db), message);
        }
        m->placeholders.resize(size_t(sqlite3_bind_parameter_count(m->stmt)));
        m->columnValues = sqlite3_db_mutex(m->db) == nullptr;
        return;
    }
    if (fetch == Fetch::Batches) {
        m->pg = detail::postgresHandle(c);
        if (m->pg) {
            m->pgSql = detail::postgresNumbered(sql);
            return;
        }
    }
    if (detail::postgresHandle(c)) {
        m->serverSql = sql;
        return;
    }
    // The driver prepares by a statement of its own.
    detail::collectReadAhead(c);
    m->q = QSqlQuery(c.database());
    m->q.setForwardOnly(true);
    if (!m->q.prepare(sql))
        throw detail::errorFrom(m->q.lastError());
}

BulkStatement::~BulkStatement() {
    if (m->stmt)
        sqlite3_finalize(m->stmt);
    PQclear(m->res);
    m->dropRows();
    // Whatever is on its way on the session (this cursor's batch, or another's, which the
    // driver would read away with the statement it prepared) reaches its reader first.
    if (m->c.isOpen())
        detail::collectReadAhead(m->c);
    // A cursor would stay open to the transaction's end.
    if (m->cursorOpen && m->c.isOpen() && PQtransactionStatus(m->pg) == PQTRANS_INTRANS)
        PQclear(PQexec(m->pg, ("CLOSE " + m->cursor).constData()));
}

void BulkStatement::bindText(int i, QStringView value) {
    if (m->stmt) {
        m->beforeBind();
        using Kind = Impl::Placeholder::Kind;
        Impl::Placeholder& h = m->placeholder(i);
        const qsizetype n = value.size();
        if (n == 0) {
            if (h.kind != Kind::Text || h.size != 0)
                sqlite3_bind_text(m->stmt, i + 1, "", 0, SQLITE_STATIC);
            h.kind = Kind::Text;
            h.size = 0;
            return;
        }
        // Most texts are ASCII: copied byte for byte into the buffer the placeholder keeps,
        // and compared on the way with the text bound there.
        const char16_t* u = value.utf16();
        bool moved = false;
        char* p = h.bytes.room(n, moved);
        bool same = !moved && h.kind == Kind::Text && h.size == n;
        qsizetype k = 0;
        if (same) {
            for (; k < n && u[k] < 0x80; ++k) {
                const char c = char(u[k]);
                same &= p[k] == c;
                p[k] = c;
            }
        } else {
            for (; k < n && u[k] < 0x80; ++k)
                p[k] = char(u[k]);
        }
        if (k < n) {
            const QByteArray utf8 = value.toUtf8();
            p = h.bytes.room(utf8.size(), moved);
            std::memcpy(p, utf8.constData(), size_t(utf8.size()));
            sqlite3_bind_text(m->stmt, i + 1, p, int(utf8.size()), SQLITE_STATIC);
            h.kind = Kind::Text;
            h.size = utf8.size();
            return;
        }
        if (!same)
            sqlite3_bind_text(m->stmt, i + 1, p, int(n), SQLITE_STATIC);
        h.kind = Kind::Text;
        h.size = n;
        return;
    }
    if (m->pg) {
        m->pgValue(i, value.toUtf8());
        return;
    }
    m->bindValue(i, value.isNull() ? QStringLiteral("") : value.toString());
}

void BulkStatement::bindInt(int i, qint64 value) {
    if (m->stmt) {
        m->beforeBind();
        Impl::Placeholder& h = m->placeholder(i);
        if (h.kind != Impl::Placeholder::Kind::Integer || h.number != value)
            sqlite3_bind_int64(m->stmt, i + 1, value);
        h.kind = Impl::Placeholder::Kind::Integer;
        h.number = value;
        return;
    }
    if (m->pg) {
        m->pgValue(i, QByteArray::number(value));
        return;
    }
    m->bindValue(i, value);
}

void BulkStatement::bindCents(int i, qint64 hundredths) {
    const double value = static_cast<double>(hundredths) / 100.0;
    if (m->stmt) {
        m->beforeBind();
        Impl::Placeholder& h = m->placeholder(i);
        if (h.kind != Impl::Placeholder::Kind::Cents || h.number != hundredths)
            sqlite3_bind_double(m->stmt, i + 1, value);
        h.kind = Impl::Placeholder::Kind::Cents;
        h.number = hundredths;
        return;
    }
    if (m->pg) {
        const qint64 a = hundredths < 0 ? -hundredths : hundredths;
        m->pgValue(i, (hundredths < 0 ? QByteArray("-") : QByteArray()) + QByteArray::number(a / 100) + '.'
                          + char('0' + a % 100 / 10) + char('0' + a % 10));
        return;
    }
    m->bindValue(i, value);
}

int BulkStatement::run() {
    // A run's writes stand or fall together: one written outside the caller's transaction
    // would stay when the run rolls back.
    if (!m->c.inTransaction())
        throw DbError(0, QStringLiteral("Gravação em lote recusada: nenhuma transação aberta."));
    m->c.sendHeldWrites();
    if (m->stmt) {
        m->beforeBind();
        const int rc = sqlite3_step(m->stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            m->throwSqlite();
        const int n = sqlite3_changes(m->db);
        sqlite3_reset(m->stmt);
        return n;
    }
    if (m->pg) {
        m->pgRun(false);
        m->pending = true;
        const char* n = PQcmdTuples(m->res);
        return n && *n ? std::atoi(n) : 0;
    }
    m->exec();
    m->pending = false;
    const int n = m->q.numRowsAffected();
    return n < 0 ? 0 : n;
}

bool BulkStatement::next() {
    if (m->stmt) {
        const int rc = sqlite3_step(m->stmt);
        if (rc == SQLITE_ROW) {
            m->sqliteRowReady = true;
            return true;
        }
        if (rc != SQLITE_DONE)
            m->throwSqlite();
        // The next call runs the selection again, with the values then bound.
        sqlite3_reset(m->stmt);
        m->sqliteRowReady = false;
        return false;
    }
    if (m->pg)
        return m->pgNext();
    if (m->pending) {
        m->exec();
        m->pending = false;
    }
    bool row = false;
    try {
        row = detail::nextRow(m->q);
    } catch (const DbError&) {
        m->pending = true;  // refused: the next call runs the selection again
        throw;
    }
    if (!row)
        m->pending = true;  // the next call runs the selection again
    return row;
}

QString BulkStatement::text(int i) const {
    if (m->stmt) {
        const QByteArrayView b = utf8(i);
        return b.isEmpty() ? QStringLiteral("") : QString::fromUtf8(b);
    }
    if (m->pg) {
        int n = 0;
        const char* p = m->pgCell(i, &n);
        return p ? QString::fromUtf8(p, n) : QStringLiteral("");
    }
    const QVariant v = m->q.value(i);
    return v.isNull() ? QStringLiteral("") : v.toString();
}

QByteArrayView BulkStatement::utf8(int i) const {
    if (m->stmt) {
        if (sqlite3_value* v = m->column(i)) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            return p ? QByteArrayView(p, sqlite3_value_bytes(v)) : QByteArrayView("", 0);
        }
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m->stmt, i));
        if (!p)
            return QByteArrayView("", 0);
        return QByteArrayView(p, sqlite3_column_bytes(m->stmt, i));
    }
    if (m->pg) {
        int n = 0;
        const char* p = m->pgCell(i, &n);
        return p ? QByteArrayView(p, n) : QByteArrayView("", 0);
    }
    if (m->columns.size() <= size_t(i))
        m->columns.resize(size_t(i) + 1);
    const QVariant v = m->q.value(i);
    m->columns[size_t(i)] = v.isNull() ? QByteArray() : v.toString().toUtf8();
    return m->columns[size_t(i)];
}

qint64 BulkStatement::integer(int i) const {
    if (m->stmt)
        return sqlite3_column_int64(m->stmt, i);
    if (m->pg) {
        int n = 0;
        const char* p = m->pgCell(i, &n);
        qint64 v = 0;
        if (p)
            std::from_chars(p, p + n, v);
        return v;
    }
    return m->q.value(i).toLongLong();
}

qint64 BulkStatement::cents(int i) const {
    if (m->pg) {
        int n = 0;
        const char* p = m->pgCell(i, &n);
        return p ? hundredthsOf(p, n) : 0;
    }
    if (!m->stmt)
        return fixedValue(m->q.value(i), 2);
    if (sqlite3_value* v = m->column(i)) {
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
            return sqlite3_value_int64(v) * 100;
        case SQLITE_FLOAT:
            return std::llround(sqlite3_value_double(v) * 100.0);
        default:
            return fixedValue(text(i), 2);
        }
    }
    switch (sqlite3_column_type(m->stmt, i)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m->stmt, i) * 100;
    case SQLITE_FLOAT:
        return std::llround(sqlite3_column_double(m->stmt, i) * 100.0);
    default:
        return fixedValue(text(i), 2);
    }
}

} // namespace db
