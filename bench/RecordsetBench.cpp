// The updatable selection against a bare prepared-statement loop doing the same work on the
// same engine: load every day row of a month, then change two figures of 10,000 rows and
// write them back in one transaction, each UPDATE by key with the optimistic condition.
#include "DataGenerator.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <stdexcept>
#include <sys/resource.h>

namespace {

constexpr int kChanged = 10000;
const QString kSelect = QStringLiteral("SELECT * FROM dnvApontamentos");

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
        u.prepare("UPDATE dnvApontamentos SET HorasTrabalhadas = ?, HorasExtras = ? "
                  "WHERE CodigoEmpresa = ? AND CodigoEmpregado = ? AND DataApontamento = ? "
                  "AND HorasTrabalhadas IS ? AND HorasExtras IS ?");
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

BENCHMARK(BM_RecordsetLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsetLoadWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoadWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // Qt SQL loads its drivers through the application
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::sharedTimeRecordsFile();  // generated before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
