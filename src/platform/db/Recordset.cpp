#include "Recordset.h"
#include "DbInternal.h"
#include "Dialect.h"
#include "Schema.h"
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

// Writes of the selection.
// - UPDATE: SET the changed columns; WHERE the logical key holds its ORIGINAL values (a key
//   that was changed is found by what it was) and each changed column still holds the value
//   read (null-safe). A table without a logical key is matched on the original values of all
//   its columns in the selection.
// - DELETE: WHERE the key and the original values of every column of the table that the
//   selection read (binary and date-time columns aside, whose values do not travel back
//   exactly): a row changed by someone else since it was read is not deleted unseen.
// - A write that matches no row throws ConcurrencyError and writes nothing; one that would
//   touch more than one row (a key that is not unique in the data) is undone and refused.
// - INSERT writes the columns that were set, so the table's defaults apply to the others; on
//   SQLite and PostgreSQL the row comes back as stored (defaults, padding, rounding).
// - A pending change is written when the cursor moves (as the cursor of the original data
//   layer did); reopening, requerying or closing drops it.
// - After a ConcurrencyError the pending change is dropped and the row keeps the values read;
//   after any other refusal (a constraint, a type) the pending change is kept so that it can
//   be corrected and written again.
// Statements are prepared once per shape (which columns change, which key values are NULL)
// and reused for every row of that shape.

namespace db {

namespace {

const QString kNoCurrent = QStringLiteral(
    "Não há registro atual: a seleção está antes do primeiro ou depois do último registro.");
const QString kConcurrency = QStringLiteral(
    "O registro foi alterado ou excluído por outro usuário desde que foi lido. Nada foi gravado.");

DbError notOpen() { return DbError(0, QStringLiteral("A seleção não está aberta.")); }

// ---- names ---------------------------------------------------------------------------

inline char16_t foldChar(char16_t u) {
    if (u < 128)
        return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
    return char16_t(QChar::toCaseFolded(char32_t(u)));
}

size_t foldedHash(QStringView s) {
    size_t h = 1469598103934665603ull;
    for (QChar ch : s) {
        h ^= foldChar(ch.unicode());
        h *= 1099511628211ull;
    }
    return h;
}

// Case-insensitive position of a field name, without allocating at lookup.
class FieldIndex {
public:
    void build(const QVector<QString>& names) {
        qsizetype size = 8;
        while (size < names.size() * 2)
            size *= 2;
        m_slots.fill(-1, size);
        m_mask = size_t(size - 1);
        for (int i = 0; i < names.size(); ++i) {
            if (find(names, names[i]) >= 0)
                continue;  // a repeated name (a join) is found at its first position
            size_t s = foldedHash(names[i]) & m_mask;
            while (m_slots[qsizetype(s)] >= 0)
                s = (s + 1) & m_mask;
            m_slots[qsizetype(s)] = i;
        }
    }
    int find(const QVector<QString>& names, QStringView name) const {
        if (m_slots.isEmpty())
            return -1;
        size_t s = foldedHash(name) & m_mask;
        while (true) {
            const int i = m_slots[qsizetype(s)];
            if (i < 0)
                return -1;
            if (QStringView(names[i]).compare(name, Qt::CaseInsensitive) == 0)
                return i;
            s = (s + 1) & m_mask;
        }
    }
    void clear() { m_slots.clear(); }

private:
    QVector<int> m_slots;
    size_t m_mask = 0;
};

bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$' || c == u'#';
}

// The first table after FROM at the outer level of the statement (sub-selections in the
// column list are passed over). Empty when FROM is followed by a sub-selection.
QString tableFromSql(const QString& sql) {
    const qsizetype n = sql.size();
    qsizetype i = 0;
    int depth = 0;
    auto skipQuoted = [&](QChar close) {
        ++i;
        while (i < n) {
            if (sql[i] == close) {
                if (i + 1 < n && sql[i + 1] == close && close == u'\'') {
                    i += 2;
                    continue;
                }
                ++i;
                return;
            }
            ++i;
        }
    };
    auto skipSpaceAndComments = [&] {
        while (i < n) {
            if (sql[i].isSpace()) {
                ++i;
            } else if (sql[i] == u'-' && i + 1 < n && sql[i + 1] == u'-') {
                while (i < n && sql[i] != u'\n')
                    ++i;
            } else if (sql[i] == u'/' && i + 1 < n && sql[i + 1] == u'*') {
                const qsizetype e = sql.indexOf(QStringLiteral("*/"), i + 2);
                i = e < 0 ? n : e + 2;
            } else {
                return;
            }
        }
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'') {
            skipQuoted(u'\'');
        } else if (c == u'"') {
            skipQuoted(u'"');
        } else if (c == u'[') {
            skipQuoted(u']');
        } else if ((c == u'-' && i + 1 < n && sql[i + 1] == u'-') ||
                   (c == u'/' && i + 1 < n && sql[i + 1] == u'*')) {
            skipSpaceAndComments();
        } else if (c == u'(') {
            ++depth;
            ++i;
        } else if (c == u')') {
            --depth;
            ++i;
        } else if (c.isLetter() || c == u'_') {
            const qsizetype s = i;
            while (i < n && isIdentChar(sql[i]))
                ++i;
            if (depth == 0 && QStringView(sql).mid(s, i - s).compare(u"from", Qt::CaseInsensitive) == 0) {
                skipSpaceAndComments();
                QString name;
                while (i < n) {
                    if (isIdentChar(sql[i])) {
                        name += sql[i++];
                    } else if (sql[i] == u'[') {  // [dbo].[Table]
                        const qsizetype e = sql.indexOf(u']', i);
                        if (e < 0)
                            break;
                        name += sql.mid(i + 1, e - i - 1);
                        i = e + 1;
                    } else {
                        break;
                    }
                }
                return name;
            }
        } else {
            ++i;
        }
    }
    return {};
}

// ---- numbers -------------------------------------------------------------------------

// Decimal text in units of 10^-places, exactly; more decimals round half away from zero.
bool parseFixed(QStringView s, int places, qint64& out) {
    s = s.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool neg = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+'))
        neg = s[i++] == u'-';
    qint64 whole = 0;
    int digits = 0;
    while (i < n && s[i].isDigit()) {
        if (++digits > 18 - places)
            return false;
        whole = whole * 10 + s[i++].digitValue();
    }
    qint64 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && s[i].isDigit()) {
            const int d = s[i++].digitValue();
            if (fracDigits < places)
                frac = frac * 10 + d;
            else if (fracDigits == places)
                roundUp = d >= 5;
            ++fracDigits;
        }
    }
    if (i != n || (digits == 0 && fracDigits == 0))
        return false;
    qint64 scale = 1;
    for (int k = 0; k < places; ++k)
        scale *= 10;
    for (int k = fracDigits; k < places; ++k)
        frac *= 10;
    const qint64 c = whole * scale + frac + (roundUp ? 1 : 0);
    out = neg ? -c : c;
    return true;
}

bool isIntegral(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// A number in units of 10^-places: exact from decimal text and whole numbers, the nearest
// unit from a binary fraction read from the engine (0.29 is stored as 0.28999999999999998).
qint64 fixedOf(const QVariant& v, int places) {
    if (v.isNull())
        return 0;
    qint64 scale = 1;
    for (int k = 0; k < places; ++k)
        scale *= 10;
    if (isIntegral(v))
        return v.toLongLong() * scale;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return std::llround(v.toDouble() * double(scale));
    case QMetaType::Bool:
        return v.toBool() ? scale : 0;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString s = v.toString();
        qint64 c = 0;
        if (parseFixed(s, places, c))
            return c;
        bool ok = false;
        const double d = s.trimmed().toDouble(&ok);  // exponent forms
        return ok ? std::llround(d * double(scale)) : 0;
    }
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? std::llround(d * double(scale)) : 0;
    }
    }
}

qint64 centsOf(const QVariant& v) { return fixedOf(v, 2); }

bool isNumeric(const QVariant& v) {
    return isIntegral(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray ||
           v.typeId() == QMetaType::QChar;
}

QStringView trimRight(QStringView s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

// A null text given by the program is an empty text, as a text field never held NULL for
// it; NULL is written with an empty QVariant.
QVariant normalized(const QVariant& v) {
    if (v.typeId() == QMetaType::QString && !v.isNull() && v.toString().isNull())
        return QVariant(QStringLiteral(""));
    return v;
}

bool comparable(QMetaType t) {
    switch (t.id()) {
    case QMetaType::QByteArray:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return false;
    default:
        return true;
    }
}

using Row = QVector<QVariant>;
// A selection's prepared statements. Every map alive is on one list, so that Qt SQL's
// teardown at exit drops the statements of the selections that outlive it (static lifetime)
// while it still works; the maps themselves are then freed as usual.
struct StmtMap : QHash<QByteArray, std::shared_ptr<QSqlQuery>> {
    StmtMap();
    ~StmtMap();
    StmtMap(const StmtMap&) = delete;
    StmtMap& operator=(const StmtMap&) = delete;
    StmtMap* prev = nullptr;
    StmtMap* next = nullptr;
};
StmtMap* gLiveStmts = nullptr;  // a plain pointer: still valid during static destruction

StmtMap::StmtMap() : next(gLiveStmts) {
    if (next)
        next->prev = this;
    gLiveStmts = this;
}

StmtMap::~StmtMap() {
    (prev ? prev->next : gLiveStmts) = next;
    if (next)
        next->prev = prev;
}

} // namespace

struct Recordset::Impl {
    Connection* c = nullptr;
    bool open = false;
    QString sql;
    QVariantList params;
    QString table;

    QVector<QString> names;
    QVector<QMetaType> types;
    FieldIndex index;
    QVector<Row> rows;
    int pos = -1;

    enum class Mode { None, Edit, Add };
    Mode mode = Mode::None;
    QVector<int> pendIdx;     // Edit: the changed fields, in the order first set
    QVector<QVariant> pendVal;
    Row addRow;               // Add: the new row
    QVector<char> addSet;
    int addReturnPos = -1;

    // What writing needs, read from the database at the first write.
    bool metaReady = false;
    QVector<char> inTable;    // field is a column of the table written to
    QVector<int> keyIdx;      // fields of the logical key
    QVector<char> isKey;
    QVector<int> matchIdx;    // keyless: every comparable column; keyed: comparable non-key
    QVector<int> returnIdx;   // columns read back after an insert
    QVector<char> unchecked;  // left out of the optimistic check (setUncheckedColumns)
    bool keyless = false;
    QString missingKey;       // a key column the selection lacks
    QStringList uncheckedNames;

    // Prepared statements; dropped when the connection is opened again (a new name).
    std::unique_ptr<StmtMap> stmts = std::make_unique<StmtMap>();
    QString stmtConn;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        if (!detail::sqlShutDown())
            dropStatements();
    }
    // The driver reads away whatever its session has pending when a statement it prepared
    // goes: rows a cursor asked for ahead are read into their reader first. Through the
    // statement's own session, which may outlive the connection object.
    void dropStatements() {
        if (stmts->isEmpty())
            return;
        const QSqlDriver* driver = stmts->begin().value()->driver();
        const QVariant h = driver ? driver->handle() : QVariant();
        if (h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0))
            detail::collectReadAhead(*static_cast<pg_conn* const*>(h.constData()));
        stmts->clear();
    }

    int nsCount() const { return detail::nullSafePlaceholders(c->engine()); }

    void requireOpen() const {
        if (!open)
            throw notOpen();
    }
    int requireField(const QString& name) const {
        requireOpen();
        const int i = index.find(names, name);
        if (i < 0)
            throw DbError(0, QStringLiteral("O campo %1 não existe na seleção.").arg(name));
        return i;
    }
    bool hasCurrent() const {
        return mode == Mode::Add || (pos >= 0 && pos < rows.size());
    }
    const QVariant& cell(int i) const {
        if (mode == Mode::Add)
            return addRow[i];
        if (pos < 0 || pos >= rows.size())
            throw DbError(0, kNoCurrent);
        if (mode == Mode::Edit) {
            for (qsizetype k = 0; k < pendIdx.size(); ++k)
                if (pendIdx[k] == i)
                    return pendVal[k];
        }
        return rows[pos][i];
    }

    void dropPending() {
        if (mode == Mode::Add)
            pos = addReturnPos;
        mode = Mode::None;
        pendIdx.clear();
        pendVal.clear();
        addRow.clear();
        addSet.clear();
    }

    void load() {
        if (!c || !c->isOpen())
            throw DbError(0, QStringLiteral("A conexão com o banco de dados não está aberta."));
        dropPending();
        QSqlQuery q = detail::runQuery(*c, sql, params);
        const QSqlRecord rec = q.record();
        const int n = rec.count();
        QVector<QString> newNames(n);
        QVector<QMetaType> newTypes(n);
        for (int i = 0; i < n; ++i) {
            newNames[i] = rec.fieldName(i);
            newTypes[i] = rec.field(i).metaType();
        }
        if (newNames != names) {
            names = std::move(newNames);
            index.build(names);
            metaReady = false;
        }
        types = std::move(newTypes);
        rows.clear();  // keeps its capacity for a requery
        try {
            while (detail::nextRow(q)) {
                Row& r = rows.emplace_back();
                r.reserve(n);
                for (int i = 0; i < n; ++i)
                    r.emplace_back(q.value(i));
            }
        } catch (const DbError&) {
            rows.clear();
            throw;
        }
        q.finish();
        pos = 0;
    }

    void ensureMeta() {
        if (metaReady)
            return;
        if (table.isEmpty())
            throw DbError(0, QStringLiteral("A seleção não indica a tabela em que grava."));
        const QStringList cols = detail::tableColumns(*c, table);
        if (cols.isEmpty())
            throw DbError(0, QStringLiteral("A tabela %1 não existe no banco de dados.").arg(table));
        const int n = int(names.size());
        inTable.fill(0, n);
        isKey.fill(0, n);
        unchecked.fill(0, n);
        for (const QString& u : std::as_const(uncheckedNames)) {
            const int i = index.find(names, u);
            if (i >= 0)
                unchecked[i] = 1;
        }
        keyIdx.clear();
        matchIdx.clear();
        returnIdx.clear();
        missingKey.clear();
        for (int i = 0; i < n; ++i) {
            for (const QString& col : cols) {
                if (col.compare(names[i], Qt::CaseInsensitive) == 0) {
                    inTable[i] = 1;
                    break;
                }
            }
        }
        const QStringList key = Schema::logicalKey(table);
        keyless = key.isEmpty();
        for (const QString& k : key) {
            const int i = index.find(names, k);
            if (i < 0 || !inTable[i]) {
                if (missingKey.isEmpty())
                    missingKey = k;
                continue;
            }
            keyIdx << i;
            isKey[i] = 1;
        }
        for (int i = 0; i < n; ++i) {
            if (!inTable[i])
                continue;
            returnIdx << i;
            if (!isKey[i] && !unchecked[i] && comparable(types[i]))
                matchIdx << i;
        }
        metaReady = true;
    }

    void requireIdentifiable() const {
        if (!missingKey.isEmpty())
            throw DbError(0, QStringLiteral("A seleção não inclui a coluna %1 da chave da tabela %2: "
                                            "o registro não pode ser gravado.")
                                 .arg(missingKey, table));
        if (keyless && matchIdx.isEmpty())
            throw DbError(0, QStringLiteral("A seleção não tem colunas da tabela %1 que identifiquem "
                                            "o registro: nada foi gravado.")
                                 .arg(table));
    }

    template <typename Build>
    QSqlQuery& statement(const QByteArray& shape, const Build& build) {
        if (stmtConn != c->connectionName()) {
            dropStatements();
            stmtConn = c->connectionName();
        }
        auto it = stmts->constFind(shape);
        if (it != stmts->constEnd())
            return **it;
        // The driver prepares by a statement of its own.
        detail::collectReadAhead(*c);
        auto q = std::make_shared<QSqlQuery>(c->database());
        q->setForwardOnly(true);
        if (!q->prepare(build()))
            throw detail::errorFrom(q->lastError());
        stmts->insert(shape, q);
        return *q;
    }

    void execOrThrow(QSqlQuery& q, const QByteArray& shape) {
        c->sendHeldWrites();
        if (!q.exec()) {
            DbError e = detail::errorFrom(q.lastError());
            stmts->remove(shape);  // prepared again next time
            throw e;
        }
    }

    // WHERE clause of an UPDATE (changed = the changed fields) or a DELETE (changed empty).
    void appendWhere(QString& s, const Row& orig, const QVector<int>& changed, bool forDelete) const {
        const Engine e = c->engine();
        QString sep = QStringLiteral(" WHERE ");
        const QString andSep = QStringLiteral(" AND ");
        if (!keyless) {
            for (int k : keyIdx) {
                s += sep + names[k] + (orig[k].isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
                sep = andSep;
            }
        }
        if (keyless || forDelete) {
            for (int m : matchIdx) {
                s += sep + nullSafeEquals(e, names[m]);
                sep = andSep;
            }
            if (keyless && !forDelete) {
                // A changed column of a type left out of matchIdx is still required unchanged.
                for (int i : changed)
                    if (!matchIdx.contains(i) && !unchecked[i]) {
                        s += sep + nullSafeEquals(e, names[i]);
                        sep = andSep;
                    }
            }
        } else {
            for (int i : changed) {
                if (isKey[i] || unchecked[i])
                    continue;
                s += sep + nullSafeEquals(e, names[i]);
                sep = andSep;
            }
        }
    }

    void bindWhere(QSqlQuery& q, int& p, const Row& orig, const QVector<int>& changed, bool forDelete) const {
        const int ns = nsCount();
        auto bindNs = [&](const QVariant& v) {
            for (int r = 0; r < ns; ++r)
                q.bindValue(p++, v);
        };
        if (!keyless) {
            for (int k : keyIdx)
                if (!orig[k].isNull())
                    q.bindValue(p++, orig[k]);
        }
        if (keyless || forDelete) {
            for (int m : matchIdx)
                bindNs(orig[m]);
            if (keyless && !forDelete)
                for (int i : changed)
                    if (!matchIdx.contains(i) && !unchecked[i])
                        bindNs(orig[i]);
        } else {
            for (int i : changed)
                if (!isKey[i] && !unchecked[i])
                    bindNs(orig[i]);
        }
    }

    QByteArray shapeOf(char kind, const QVector<int>& fields, const Row& orig) const {
        QByteArray b;
        b.reserve(2 + fields.size() * 2 + keyIdx.size());
        b.append(kind);
        for (int i : fields) {
            b.append(char(i & 0xff));
            b.append(char((i >> 8) & 0xff));
        }
        b.append('|');
        if (!keyless)
            for (int k : keyIdx)
                b.append(orig[k].isNull() ? '1' : '0');
        return b;
    }

    // Runs an UPDATE or DELETE that must touch exactly one row, in a level of its own (a
    // transaction, or a savepoint of the operator's): a refusal undoes this write only and
    // leaves the enclosing transaction to its action.
    void runSingleRow(QSqlQuery& q, const QByteArray& shape) {
        Transaction t(*c);
        execOrThrow(q, shape);
        int affected = q.numRowsAffected();
        if (affected < 0)  // a driver that cannot tell
            affected = 1;
        if (affected == 1) {
            t.commit();
            return;
        }
        if (affected == 0)
            throw ConcurrencyError(kConcurrency);
        throw DbError(0, QStringLiteral("A chave da tabela %1 não identifica um único registro "
                                        "(%2 registros correspondem). Nada foi gravado.")
                             .arg(table)
                             .arg(affected));
    }

    void writeUpdate() {
        requireIdentifiable();
        Row& row = rows[pos];
        // One shape per set of changed columns, whatever the order they were set in.
        for (qsizetype a = 1; a < pendIdx.size(); ++a)
            for (qsizetype b = a; b > 0 && pendIdx[b - 1] > pendIdx[b]; --b) {
                std::swap(pendIdx[b - 1], pendIdx[b]);
                pendVal[b - 1].swap(pendVal[b]);
            }
        const QVector<int>& sc = pendIdx;
        const QByteArray shape = shapeOf('U', sc, row);
        QSqlQuery& q = statement(shape, [&] {
            QString s = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ");
            for (int k = 0; k < sc.size(); ++k) {
                if (k)
                    s += QStringLiteral(", ");
                s += names[sc[k]] + QStringLiteral(" = ?");
            }
            appendWhere(s, row, sc, false);
            return s;
        });
        int p = 0;
        for (const QVariant& v : std::as_const(pendVal))
            q.bindValue(p++, v);
        bindWhere(q, p, row, sc, false);
        try {
            runSingleRow(q, shape);
        } catch (const ConcurrencyError&) {
            dropPending();
            throw;
        }
        for (int k = 0; k < sc.size(); ++k)
            row[sc[k]] = pendVal[k];
        dropPending();
    }

    void writeInsert() {
        QVector<int> cols;
        for (int i = 0; i < addSet.size(); ++i)
            if (addSet[i])
                cols << i;
        const Engine e = c->engine();
        const bool returning = (e == Engine::SQLite || e == Engine::PostgreSQL) && !returnIdx.isEmpty();
        const QByteArray shape = shapeOf('I', cols, addRow);
        QSqlQuery& q = statement(shape, [&] {
            QString s = QStringLiteral("INSERT INTO ") + table;
            if (cols.isEmpty()) {
                s += QStringLiteral(" DEFAULT VALUES");
            } else {
                QString marks;
                s += QStringLiteral(" (");
                for (int k = 0; k < cols.size(); ++k) {
                    if (k) {
                        s += QStringLiteral(", ");
                        marks += QStringLiteral(", ");
                    }
                    s += names[cols[k]];
                    marks += u'?';
                }
                s += QStringLiteral(") VALUES (") + marks + u')';
            }
            if (returning) {
                s += QStringLiteral(" RETURNING ");
                for (int k = 0; k < returnIdx.size(); ++k) {
                    if (k)
                        s += QStringLiteral(", ");
                    s += names[returnIdx[k]];
                }
            }
            return s;
        });
        int p = 0;
        for (int i : cols)
            q.bindValue(p++, addRow[i]);
        // One statement is atomic by itself; inside the operator's transaction it gets a
        // savepoint, so that a refusal (which fails the whole transaction on PostgreSQL)
        // leaves that transaction usable. On the server it is a transaction all the same, so
        // that it waits for a row another workstation holds (a key being written) only as
        // long as every write does.
        std::optional<Transaction> level;
        if (c->inTransaction() || e == Engine::PostgreSQL)
            level.emplace(*c);
        execOrThrow(q, shape);
        Row row = addRow;
        if (returning) {
            if (q.next())
                for (int k = 0; k < returnIdx.size(); ++k)
                    row[returnIdx[k]] = q.value(k);
            while (q.next()) {
            }
        }
        q.finish();
        if (level)
            level->commit();
        rows.push_back(std::move(row));
        const int at = int(rows.size()) - 1;
        dropPending();
        pos = at;
    }

    void writeDelete() {
        requireIdentifiable();
        const Row& row = rows[pos];
        const QByteArray shape = shapeOf('D', {}, row);
        QSqlQuery& q = statement(shape, [&] {
            QString s = QStringLiteral("DELETE FROM ") + table;
            appendWhere(s, row, {}, true);
            return s;
        });
        int p = 0;
        bindWhere(q, p, row, {}, true);
        runSingleRow(q, shape);
        rows.remove(pos);
    }

    void flushPending() {
        if (mode != Mode::None)
            ensureMeta();  // what to check may have changed since the change began
        if (mode == Mode::Edit)
            writeUpdate();
        else if (mode == Mode::Add)
            writeInsert();
    }
};

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::Recordset(Connection& c) : d(std::make_unique<Impl>()) { d->c = &c; }
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

void Recordset::open(const QString& sql, const QVariantList& params, const QString& table) {
    if (!d)
        d = std::make_unique<Impl>();
    if (!d->c)
        throw DbError(0, QStringLiteral("A seleção não tem conexão com o banco de dados."));
    Connection* c = d->c;
    close();
    d->c = c;
    d->sql = sql;
    d->params = params;
    d->table = table.trimmed().isEmpty() ? tableFromSql(sql) : table.trimmed();
    d->metaReady = false;
    d->names.clear();
    d->load();
    d->open = true;
}

void Recordset::open(Connection& c, const QString& sql, const QVariantList& params,
                     const QString& table) {
    if (!d)
        d = std::make_unique<Impl>();
    d->c = &c;
    open(sql, params, table);
}

void detail::dropAllStatements() {
    for (StmtMap* m = gLiveStmts; m; m = m->next)
        m->clear();
}

void Recordset::close() {
    if (!d)
        return;
    d->dropPending();
    d->open = false;
    d->rows.clear();
    d->names.clear();
    d->types.clear();
    d->index.clear();
    d->metaReady = false;
    d->pos = -1;
    if (!detail::sqlShutDown())
        d->dropStatements();
}

bool Recordset::isOpen() const { return d && d->open; }

void Recordset::requery() {
    if (!isOpen())
        throw notOpen();
    d->load();
}

bool Recordset::bof() const {
    if (!isOpen())
        return true;
    if (d->mode == Impl::Mode::Add)
        return false;
    return d->rows.isEmpty() || d->pos < 0;
}

bool Recordset::eof() const {
    if (!isOpen())
        return true;
    if (d->mode == Impl::Mode::Add)
        return false;
    return d->rows.isEmpty() || d->pos >= d->rows.size();
}

int Recordset::recordCount() const { return isOpen() ? int(d->rows.size()) : 0; }

int Recordset::position() const { return isOpen() ? d->pos : -1; }

void Recordset::setPosition(int row) {
    if (!isOpen())
        throw notOpen();
    d->flushPending();
    d->pos = std::clamp(row, -1, int(d->rows.size()));
}

void Recordset::moveFirst() { setPosition(0); }

void Recordset::movePrevious() {
    if (!isOpen())
        throw notOpen();
    d->flushPending();
    if (d->pos >= 0)
        --d->pos;
}

void Recordset::moveNext() {
    if (!isOpen())
        throw notOpen();
    d->flushPending();
    if (d->pos < d->rows.size())
        ++d->pos;
}

void Recordset::moveLast() {
    if (!isOpen())
        throw notOpen();
    setPosition(d->rows.isEmpty() ? 0 : int(d->rows.size()) - 1);
}

bool Recordset::find(const std::function<bool(const Recordset&)>& match) {
    if (!isOpen())
        throw notOpen();
    d->flushPending();
    if (d->pos < 0)
        d->pos = 0;
    for (; d->pos < d->rows.size(); ++d->pos)
        if (match(*this))
            return true;
    return false;
}

bool Recordset::find(const QString& field, const QVariant& value) {
    const int f = d ? d->requireField(field) : -1;
    if (value.isNull())
        return find([f](const Recordset& r) { return r.d->cell(f).isNull(); });
    if (isNumeric(value)) {
        if (isIntegral(value)) {
            const qint64 want = value.toLongLong();
            return find([f, want](const Recordset& r) {
                const QVariant& v = r.d->cell(f);
                if (v.isNull())
                    return false;
                if (isIntegral(v))
                    return v.toLongLong() == want;
                return centsOf(v) == want * 100;
            });
        }
        const qint64 want = centsOf(value);
        return find([f, want](const Recordset& r) {
            const QVariant& v = r.d->cell(f);
            return !v.isNull() && centsOf(v) == want;
        });
    }
    const QString wantText = value.toString();
    const QStringView want = trimRight(wantText);
    return find([f, want](const Recordset& r) {
        const QVariant& v = r.d->cell(f);
        if (v.isNull())
            return false;
        return trimRight(v.toString()) == want;
    });
}

int Recordset::fieldCount() const { return isOpen() ? int(d->names.size()) : 0; }

QString Recordset::fieldName(int i) const {
    if (!isOpen() || i < 0 || i >= d->names.size())
        return {};
    return d->names[i];
}

int Recordset::fieldIndex(const QString& name) const {
    return isOpen() ? d->index.find(d->names, name) : -1;
}

QVariant Recordset::valueAt(int row, int field) const {
    if (!isOpen())
        throw notOpen();
    if (field < 0 || field >= d->names.size())
        throw DbError(0, QStringLiteral("O campo %1 não existe na seleção.").arg(field));
    if (row < 0 || row >= d->rows.size())
        throw DbError(0, QStringLiteral("O registro %1 não existe na seleção.").arg(row + 1));
    if (d->mode == Impl::Mode::Edit && row == d->pos)
        return d->cell(field);
    return d->rows[row][field];
}

QVariant Recordset::valueAt(int row, const QString& field) const {
    if (!d)
        throw notOpen();
    return valueAt(row, d->requireField(field));
}

QVariant Recordset::value(const QString& field) const {
    if (!d)
        throw notOpen();
    return d->cell(d->requireField(field));
}

QVariant Recordset::value(int index) const {
    if (!isOpen())
        throw notOpen();
    if (index < 0 || index >= d->names.size())
        throw DbError(0, QStringLiteral("O campo %1 não existe na seleção.").arg(index));
    return d->cell(index);
}

bool Recordset::isNull(const QString& field) const {
    if (!d)
        throw notOpen();
    return d->cell(d->requireField(field)).isNull();
}

QString Recordset::text(const QString& field) const {
    if (!d)
        throw notOpen();
    const QVariant& v = d->cell(d->requireField(field));
    return v.isNull() ? QStringLiteral("") : v.toString();
}

qint64 Recordset::cents(const QString& field) const {
    if (!d)
        throw notOpen();
    return centsOf(d->cell(d->requireField(field)));
}

qint64 Recordset::tenThousandths(const QString& field) const {
    if (!d)
        throw notOpen();
    return fixedOf(d->cell(d->requireField(field)), 4);
}

double Recordset::number(const QString& field) const { return double(cents(field)) / 100.0; }

int Recordset::integer(const QString& field) const {
    if (!d)
        throw notOpen();
    const QVariant& v = d->cell(d->requireField(field));
    if (v.isNull())
        return 0;
    if (isIntegral(v))
        return int(v.toLongLong());
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (isText(v)) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return int(n);
    }
    // A number with decimals: the nearest whole number, halves away from zero.
    const qint64 c = centsOf(v);
    return int((c + (c >= 0 ? 50 : -50)) / 100);
}

void Recordset::addNew() {
    if (!isOpen())
        throw notOpen();
    d->flushPending();
    d->ensureMeta();
    const int n = int(d->names.size());
    d->addRow = Row(n);
    for (int i = 0; i < n; ++i)
        d->addRow[i] = QVariant(d->types[i]);  // a NULL of the column's type
    d->addSet.fill(0, n);
    d->addReturnPos = d->pos;
    d->mode = Impl::Mode::Add;
    d->pos = int(d->rows.size());
}

void Recordset::setValue(const QString& field, const QVariant& v) {
    if (!d)
        throw notOpen();
    setValue(d->requireField(field), v);
}

void Recordset::setValue(int index, const QVariant& v) {
    if (!isOpen())
        throw notOpen();
    if (index < 0 || index >= d->names.size())
        throw DbError(0, QStringLiteral("O campo %1 não existe na seleção.").arg(index));
    d->ensureMeta();
    if (!d->inTable[index])
        throw DbError(0, QStringLiteral("O campo %1 não é uma coluna da tabela %2 e não pode ser "
                                        "gravado.")
                             .arg(d->names[index], d->table));
    const QVariant value = normalized(v);
    if (d->mode == Impl::Mode::Add) {
        d->addRow[index] = value;
        d->addSet[index] = 1;
        return;
    }
    if (d->pos < 0 || d->pos >= d->rows.size())
        throw DbError(0, kNoCurrent);
    d->mode = Impl::Mode::Edit;
    for (qsizetype k = 0; k < d->pendIdx.size(); ++k) {
        if (d->pendIdx[k] == index) {
            d->pendVal[k] = value;
            return;
        }
    }
    d->pendIdx << index;
    d->pendVal << value;
}

bool Recordset::editing() const { return isOpen() && d->mode != Impl::Mode::None; }

void Recordset::update() {
    if (!isOpen())
        throw notOpen();
    d->flushPending();
}

void Recordset::cancelUpdate() {
    if (isOpen())
        d->dropPending();
}

void Recordset::deleteCurrent() {
    if (!isOpen())
        throw notOpen();
    if (d->mode == Impl::Mode::Add) {  // the new row was never written
        d->dropPending();
        return;
    }
    if (d->pos < 0 || d->pos >= d->rows.size())
        throw DbError(0, kNoCurrent);
    d->dropPending();
    d->ensureMeta();
    d->writeDelete();
}

void Recordset::setUncheckedColumns(const QStringList& columns) {
    if (!d)
        d = std::make_unique<Impl>();
    d->uncheckedNames = columns;
    d->metaReady = false;
    if (!detail::sqlShutDown())
        d->dropStatements();  // their conditions change
}

QString Recordset::table() const { return d ? d->table : QString(); }

Connection* Recordset::connection() const { return d ? d->c : nullptr; }

qint64 fixedValue(const QVariant& v, int places) { return fixedOf(v, places); }

} // namespace db
