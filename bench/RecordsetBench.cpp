// The updatable selection against a bare Qt SQL loop and a bare loop of the SQLite C API
// (the machine's limit) doing the same work on the same engine: load every day row of a
// month, then change two figures of 10,000 rows and write them back in one transaction, each
// UPDATE by key with the optimistic condition. Run one benchmark per process
// (--benchmark_filter) for its own peak memory.
#include "DataGenerator.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kChanged = 10000;
const QString kSelect = QStringLiteral("SELECT * FROM dnvApontamentos");
// The write of the bare loops: by key, with the two figures' values read.
const char* const kUpdate =
    "UPDATE dnvApontamentos SET HorasTrabalhadas = ?, HorasExtras = ? "
    "WHERE CodigoEmpresa = ? AND CodigoEmpregado = ? AND DataApontamento = ? "
    "AND HorasTrabalhadas IS ? AND HorasExtras IS ?";

int changedRow(int i, int rows) { return int((qint64(i) * 3) % rows); }
double newFigure(int i, int round) { return double((i * 37 + round * 101) % 100000) / 100.0; }

void reportPeakMemory(benchmark::State& state) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_MB"] = double(u.ru_maxrss) / 1024.0;
}

void BM_RecordsetLoad(benchmark::State& state) {
    db::Connection c;
    c.openSqlite(bench::sharedTimeRecordsFile());
    for (auto _ : state) {
        db::Recordset rs(c);
        rs.open(kSelect);
        benchmark::DoNotOptimize(rs.recordCount());
    }
    reportPeakMemory(state);
}

void BM_BareLoad(benchmark::State& state) {
    db::Connection c;
    c.openSqlite(bench::sharedTimeRecordsFile());
    for (auto _ : state) {
        QVector<QVector<QVariant>> rows;
        QSqlQuery q(c.database());
        q.setForwardOnly(true);
        if (!q.exec(kSelect))
            throw std::runtime_error(q.lastError().text().toStdString());
        const int n = q.record().count();
        while (q.next()) {
            QVector<QVariant> r(n);
            for (int i = 0; i < n; ++i)
                r[i] = q.value(i);
            rows.push_back(std::move(r));
        }
        q.finish();
        benchmark::DoNotOptimize(rows.size());
    }
    reportPeakMemory(state);
}

void BM_RecordsetLoadWrite(benchmark::State& state) {
    db::Connection c;
    c.openSqlite(bench::sharedTimeRecordsFile());
    int round = 0;
    for (auto _ : state) {
        ++round;
        db::Recordset rs(c);
        rs.open(kSelect);
        db::Transaction tx(c);
        for (int i = 0; i < kChanged; ++i) {
            rs.setPosition(changedRow(i, rs.recordCount()));
            rs.setValue(QStringLiteral("HorasTrabalhadas"), newFigure(i, round));
            rs.setValue(QStringLiteral("HorasExtras"), newFigure(i + 1, round));
            rs.update();
        }
        tx.commit();
    }
    reportPeakMemory(state);
}

void BM_BareLoadWrite(benchmark::State& state) {
    db::Connection c;
    c.openSqlite(bench::sharedTimeRecordsFile());
    int round = 1000;
    for (auto _ : state) {
        ++round;
        QVector<QVector<QVariant>> rows;
        QSqlQuery q(c.database());
        q.setForwardOnly(true);
        if (!q.exec(kSelect))
            throw std::runtime_error(q.lastError().text().toStdString());
        const QSqlRecord rec = q.record();
        const int n = rec.count();
        const int empresa = rec.indexOf("CodigoEmpresa"), empregado = rec.indexOf("CodigoEmpregado"),
                  data = rec.indexOf("DataApontamento"), trab = rec.indexOf("HorasTrabalhadas"),
                  extras = rec.indexOf("HorasExtras");
        while (q.next()) {
            QVector<QVariant> r(n);
            for (int i = 0; i < n; ++i)
                r[i] = q.value(i);
            rows.push_back(std::move(r));
        }
        q.finish();

        c.exec("BEGIN IMMEDIATE");
        QSqlQuery u(c.database());
        u.prepare(QString::fromLatin1(kUpdate));
        for (int i = 0; i < kChanged; ++i) {
            QVector<QVariant>& r = rows[changedRow(i, int(rows.size()))];
            const QVariant a = newFigure(i, round), b = newFigure(i + 1, round);
            u.bindValue(0, a);
            u.bindValue(1, b);
            u.bindValue(2, r[empresa]);
            u.bindValue(3, r[empregado]);
            u.bindValue(4, r[data]);
            u.bindValue(5, r[trab]);
            u.bindValue(6, r[extras]);
            if (!u.exec() || u.numRowsAffected() != 1)
                throw std::runtime_error("bare update failed");
            r[trab] = a;
            r[extras] = b;
        }
        c.exec("COMMIT");
    }
    reportPeakMemory(state);
}

// ---- the SQLite C API ------------------------------------------------------------------
// Every value of every row in one flat table of small cells, texts in one shared buffer: no
// allocation per row or per value. The buffers are kept from one load to the next, as the
// heap gives the Qt loops their freed rows back: on this kind of machine touching fresh pages
// costs more than the load itself.

struct Cell {
    union {
        sqlite3_int64 i;
        double d;
        struct {
            quint32 at, size;
        } text;
    };
    int type;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT or SQLITE_NULL
};

struct CRows {
    int columns = 0;
    std::vector<std::string> names;
    std::vector<Cell> cells;  // row r, column c at r * columns + c
    std::string texts;
    size_t count() const { return columns ? cells.size() / size_t(columns) : 0; }
    Cell& at(size_t row, size_t column) { return cells[row * size_t(columns) + column]; }
    size_t column(const char* name) const {
        for (size_t i = 0; i < names.size(); ++i)
            if (sqlite3_stricmp(names[i].c_str(), name) == 0)
                return i;
        throw std::runtime_error(name);
    }
};

void check(sqlite3* db, int rc, int want = SQLITE_OK) {
    if (rc != want)
        throw std::runtime_error(sqlite3_errmsg(db));
}

sqlite3* openC() {
    sqlite3* db = nullptr;
    const QByteArray path = bench::sharedTimeRecordsFile().toUtf8();
    // One thread uses the connection, as Qt SQL's driver opens its own.
    check(db, sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                              nullptr));
    sqlite3_busy_timeout(db, 10000);
    return db;
}

// The rows' count, asked first: the arrays are reserved from it, so that the loop measures
// SQLite rather than the vectors' regrowth.
size_t countC(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    check(db, sqlite3_prepare_v2(db, "SELECT count(*) FROM dnvApontamentos", -1, &st, nullptr));
    check(db, sqlite3_step(st), SQLITE_ROW);
    const auto n = size_t(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return n;
}

void loadC(sqlite3* db, CRows& rows) {
    const size_t count = countC(db);
    sqlite3_stmt* st = nullptr;
    check(db, sqlite3_prepare_v2(db, "SELECT * FROM dnvApontamentos", -1, &st, nullptr));
    rows.cells.clear();
    rows.texts.clear();
    rows.names.clear();
    rows.columns = sqlite3_column_count(st);
    for (int i = 0; i < rows.columns; ++i)
        rows.names.emplace_back(sqlite3_column_name(st, i));
    rows.cells.reserve(count * size_t(rows.columns));
    int rc;
    bool first = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first) {
            // The texts from the first row's width, with room for the longer ones.
            size_t width = 0;
            for (int i = 0; i < rows.columns; ++i)
                if (sqlite3_column_type(st, i) == SQLITE_TEXT) width += size_t(sqlite3_column_bytes(st, i));
            rows.texts.reserve(count * width + count * width / 4);
            first = false;
        }
        for (int i = 0; i < rows.columns; ++i) {
            Cell cell;
            cell.type = sqlite3_column_type(st, i);
            switch (cell.type) {
            case SQLITE_INTEGER: cell.i = sqlite3_column_int64(st, i); break;
            case SQLITE_FLOAT: cell.d = sqlite3_column_double(st, i); break;
            case SQLITE_NULL: cell.i = 0; break;
            default: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                cell.type = SQLITE_TEXT;
                cell.text = {quint32(rows.texts.size()), quint32(sqlite3_column_bytes(st, i))};
                rows.texts.append(t, cell.text.size);
            }
            }
            rows.cells.push_back(cell);
        }
    }
    check(db, rc, SQLITE_DONE);
    sqlite3_finalize(st);
}

void bindC(sqlite3_stmt* st, int at, const Cell& v, const CRows& rows) {
    switch (v.type) {
    case SQLITE_INTEGER: sqlite3_bind_int64(st, at, v.i); break;
    case SQLITE_FLOAT: sqlite3_bind_double(st, at, v.d); break;
    case SQLITE_TEXT:
        sqlite3_bind_text(st, at, rows.texts.data() + v.text.at, int(v.text.size), SQLITE_STATIC);
        break;
    default: sqlite3_bind_null(st, at);
    }
}

void BM_CApiLoad(benchmark::State& state) {
    sqlite3* db = openC();
    CRows rows;
    for (auto _ : state) {
        loadC(db, rows);
        benchmark::DoNotOptimize(rows.count());
    }
    sqlite3_close(db);
    reportPeakMemory(state);
}

void BM_CApiLoadWrite(benchmark::State& state) {
    sqlite3* db = openC();
    int round = 2000;
    CRows rows;
    for (auto _ : state) {
        ++round;
        loadC(db, rows);
        const size_t empresa = rows.column("CodigoEmpresa"),
                     empregado = rows.column("CodigoEmpregado"),
                     data = rows.column("DataApontamento"), trab = rows.column("HorasTrabalhadas"),
                     extras = rows.column("HorasExtras");
        check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
        sqlite3_stmt* u = nullptr;
        check(db, sqlite3_prepare_v2(db, kUpdate, -1, &u, nullptr));
        for (int i = 0; i < kChanged; ++i) {
            const size_t r = size_t(changedRow(i, int(rows.count())));
            const double a = newFigure(i, round), b = newFigure(i + 1, round);
            sqlite3_bind_double(u, 1, a);
            sqlite3_bind_double(u, 2, b);
            bindC(u, 3, rows.at(r, empresa), rows);
            bindC(u, 4, rows.at(r, empregado), rows);
            bindC(u, 5, rows.at(r, data), rows);
            bindC(u, 6, rows.at(r, trab), rows);
            bindC(u, 7, rows.at(r, extras), rows);
            check(db, sqlite3_step(u), SQLITE_DONE);
            if (sqlite3_changes(db) != 1)
                throw std::runtime_error("C API update failed");
            sqlite3_reset(u);
            rows.at(r, trab).type = SQLITE_FLOAT;
            rows.at(r, trab).d = a;
            rows.at(r, extras).type = SQLITE_FLOAT;
            rows.at(r, extras).d = b;
        }
        sqlite3_finalize(u);
        check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    }
    sqlite3_close(db);
    reportPeakMemory(state);
}

BENCHMARK(BM_RecordsetLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsetLoadWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoadWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CApiLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CApiLoadWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // Qt SQL loads its drivers through the application
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
