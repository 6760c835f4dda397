#include "BulkStatement.h"
#include "DbInternal.h"
#include "Recordset.h"
#include <QByteArray>
#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace db {

struct BulkStatement::Impl {
    explicit Impl(Connection& conn) : c(conn) {}
    Connection& c;
    // SQLite: the statement on the driver's handle.
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    bool sqliteRowReady = false;
    // The UTF-8 bytes of each text placeholder, kept until it is bound again: bound without a
    // copy, and reused row after row with no allocation.
    struct Bytes {
        std::unique_ptr<char[]> data;
        qsizetype capacity = 0;
        char* room(qsizetype n) {
            if (n > capacity) {
                capacity = std::max<qsizetype>(n, 2 * capacity);
                data = std::make_unique_for_overwrite<char[]>(size_t(capacity));
            }
            return data.get();
        }
    };
    std::vector<Bytes> texts;
    // Other engines.
    QSqlQuery q;
    bool pending = true;  // values bound since the last execution
    mutable std::vector<QByteArray> columns;  // utf8() of the current row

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

BulkStatement::BulkStatement(Connection& c, const QString& sql) : m(std::make_unique<Impl>(c)) {
    if (!c.isOpen())
        throw DbError(0, QStringLiteral("A conexão com o banco de dados não está aberta."));
    m->db = detail::sqliteHandle(c);
    if (m->db) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m->db, utf8.constData(), int(utf8.size()), &m->stmt, nullptr)
            != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(m->db));
            throw DbError(sqlite3_extended_errcode(m->db), message);
        }
        return;
    }
    m->q = QSqlQuery(c.database());
    m->q.setForwardOnly(true);
    if (!m->q.prepare(sql))
        throw detail::errorFrom(m->q.lastError());
}

BulkStatement::~BulkStatement() {
    if (m->stmt)
        sqlite3_finalize(m->stmt);
}

void BulkStatement::bindText(int i, QStringView value) {
    if (m->stmt) {
        m->beforeBind();
        if (value.isEmpty()) {
            sqlite3_bind_text(m->stmt, i + 1, "", 0, SQLITE_STATIC);
            return;
        }
        if (m->texts.size() <= size_t(i))
            m->texts.resize(size_t(i) + 1);
        Impl::Bytes& b = m->texts[size_t(i)];
        // Most texts are ASCII: copied byte for byte into the buffer the placeholder keeps.
        const qsizetype n = value.size();
        const char16_t* u = value.utf16();
        char* p = b.room(n);
        qsizetype k = 0;
        while (k < n && u[k] < 0x80) {
            p[k] = char(u[k]);
            ++k;
        }
        if (k < n) {
            const QByteArray utf8 = value.toUtf8();
            p = b.room(utf8.size());
            std::memcpy(p, utf8.constData(), size_t(utf8.size()));
            sqlite3_bind_text(m->stmt, i + 1, p, int(utf8.size()), SQLITE_STATIC);
            return;
        }
        sqlite3_bind_text(m->stmt, i + 1, p, int(n), SQLITE_STATIC);
        return;
    }
    m->q.bindValue(i, value.isNull() ? QStringLiteral("") : value.toString());
    m->pending = true;
}

void BulkStatement::bindInt(int i, qint64 value) {
    if (m->stmt) {
        m->beforeBind();
        sqlite3_bind_int64(m->stmt, i + 1, value);
        return;
    }
    m->q.bindValue(i, value);
    m->pending = true;
}

void BulkStatement::bindCents(int i, qint64 hundredths) {
    const double value = static_cast<double>(hundredths) / 100.0;
    if (m->stmt) {
        m->beforeBind();
        sqlite3_bind_double(m->stmt, i + 1, value);
        return;
    }
    m->q.bindValue(i, value);
    m->pending = true;
}

int BulkStatement::run() {
    // A run's writes stand or fall together: one written outside the caller's transaction
    // would stay when the run rolls back.
    if (!m->c.inTransaction())
        throw DbError(0, QStringLiteral("Gravação em lote recusada: nenhuma transação aberta."));
    if (m->stmt) {
        m->beforeBind();
        const int rc = sqlite3_step(m->stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            m->throwSqlite();
        const int n = sqlite3_changes(m->db);
        sqlite3_reset(m->stmt);
        return n;
    }
    if (!m->q.exec())
        throw detail::errorFrom(m->q.lastError());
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
    if (m->pending) {
        if (!m->q.exec())
            throw detail::errorFrom(m->q.lastError());
        m->pending = false;
    }
    if (m->q.next())
        return true;
    m->pending = true;
    return false;
}

QString BulkStatement::text(int i) const {
    if (m->stmt) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m->stmt, i));
        if (!p)
            return QStringLiteral("");
        return QString::fromUtf8(p, sqlite3_column_bytes(m->stmt, i));
    }
    const QVariant v = m->q.value(i);
    return v.isNull() ? QStringLiteral("") : v.toString();
}

QByteArrayView BulkStatement::utf8(int i) const {
    if (m->stmt) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m->stmt, i));
        if (!p)
            return QByteArrayView("", 0);
        return QByteArrayView(p, sqlite3_column_bytes(m->stmt, i));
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
    return m->q.value(i).toLongLong();
}

qint64 BulkStatement::cents(int i) const {
    if (!m->stmt)
        return fixedValue(m->q.value(i), 2);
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
