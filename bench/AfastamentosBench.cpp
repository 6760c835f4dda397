// The leave window's engine over a company with 5,000 leaves, 1,000 of them of employees
// outside the user's structures: the main selection loaded, the employees it may show read
// once, and a walk from the first leave to the last passing over the hidden ones, each shown
// leave read column by column as the display does; against a bare loop of the SQLite C API
// (one prepared statement, stepped) reading every column of the same rows.
#include "core/Globals.h"
#include "core/ListasPermitidas.h"
#include "database/DataModel.h"
#include "database/EstruturaBD.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "registers/RegrasAfastamento.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kEmpregados = 1000;   // 5 leaves each
constexpr int kOcultos = 200;       // outside the user's structures: 1,000 leaves

QString leavesFile() {
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty()) return path;
    path = dir.filePath(QStringLiteral("afastamentos.db"));
    db::Connection c;
    c.openSqlite(path);
    CriaBancoNovo(c);
    VerificaEstruturaBD(c);  // the eSocial columns, as the start-up leaves them
    db::Transaction t(c);
    for (int e = 1; e <= kEmpregados; ++e) {
        const QString estrutura = e % 5 == 0 ? QStringLiteral("0201001") : QStringLiteral("0101001");
        c.exec(QStringLiteral("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, "
                              "EstruturaOrganizacional) values (1, ?, ?, ?)"),
               {e, QStringLiteral("EMPREGADO %1").arg(e), estrutura});
        for (int k = 1; k <= 5; ++k)
            c.exec(QStringLiteral("Insert into dnvAfastamentos (CodigoEmpresa, CodigoEmpregado, "
                                  "DataSaida, DataRetorno, PrevisaoRetorno, MotivoAfastamento, "
                                  "TipoAfastamento, Observacoes, NumeroBeneficio, VTAntecipado, "
                                  "HoraAcidente, CNPJLocalAcidente, DurTratamentoAtestado) values "
                                  "(1, ?, ?, '', '', '05', '1', 'OBSERVACAO', '123', 'N', '  :  ', "
                                  "'   .   .   /    -  ', 0)"),
                   {e, QStringLiteral("2024%101").arg(k, 2, 10, QLatin1Char('0'))});
    }
    t.commit();
    return path;
}

void BM_AfastamentosJanela(benchmark::State& state) {
    const QString path = leavesFile();
    db::Connection c;
    c.openSqlite(path);
    modelo::registraChaves();
    gSqlSubstring = db::dialectWords(c.engine(), QString()).substring;
    gEstruturasPermitidas = QStringLiteral("01");
    MontaFiltroEstruturas();
    int mostrados = 0;
    for (auto _ : state) {
        db::Recordset rs(c);
        rs.open(SqlAfastamentosEmpresa(), {1}, QStringLiteral("dnvAfastamentos"));
        const auto visiveis = LeEmpregadosVisiveis(c, 1);
        mostrados = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            if (!AvancaAteVisivel(rs, visiveis)) break;
            for (int i = 0; i < rs.fieldCount(); ++i) benchmark::DoNotOptimize(rs.value(i));
            ++mostrados;
        }
    }
    if (mostrados != (kEmpregados - kOcultos) * 5) throw std::runtime_error("wrong walk");
    state.counters["shown"] = mostrados;
}

void BM_AfastamentosCApi(benchmark::State& state) {
    const QByteArray path = leavesFile().toUtf8();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("open");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "Select * from dnvAfastamentos Where CodigoEmpresa = 1 "
                           "Order by CodigoEmpregado, DataSaida",
                           -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    std::string texts;
    std::vector<sqlite3_int64> ints;
    for (auto _ : state) {
        sqlite3_reset(st);
        texts.clear();
        ints.clear();
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < n; ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_INTEGER) {
                    ints.push_back(sqlite3_column_int64(st, i));
                } else if (const unsigned char* t = sqlite3_column_text(st, i)) {
                    texts.append(reinterpret_cast<const char*>(t),
                                 size_t(sqlite3_column_bytes(st, i)));
                }
            }
        benchmark::DoNotOptimize(texts.size());
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

BENCHMARK(BM_AfastamentosJanela)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AfastamentosCApi)->Unit(benchmark::kMillisecond);

} // namespace
