/*
 * Turns one Execucao, a run described by its callables, into a family of benchmarks: SQLite, the
 * server, a bare loop there, a delayed connection, and 5,000 employees for peak memory. Each
 * function prepares a database, installs the run's bodies where the program itself is run, and
 * hands a measuring helper the round to repeat plus, where needed, a step to make before it.
 * Registra binds these functions to names, while LacoSqlite and Sqlite are called directly by
 * benchmarks that bring their own callable. A run that does not end, or a server not configured,
 * is reported through the benchmark state as skipped.
 */
#include "ParesConsole.h"
#include "ComparaExecucao.h"
#include "LigacaoAtrasada.h"
#include "Medicao.h"
#include "MemoriaPostgres.h"
#include "MesConsole.h"
#include "ViagensPostgres.h"
#include "reports/ExecucaoConsole.h"
#include <QTemporaryDir>
#include <string>

namespace pares {

namespace {

// The run's body for as long as a benchmark runs.
struct Corpos {
    // Ties the installed bodies to a scope, so they are cleared on an exception too. A copy would
    // clear them a second time, hence no copying.
    explicit Corpos(const Execucao& e) { e.instala(); }
    ~Corpos() { LimpaCorposConsole(); }
    Corpos(const Corpos&) = delete;
    Corpos& operator=(const Corpos&) = delete;
};

void Roda(const Execucao& e, db::Connection& c, const QString& pasta, benchmark::State& state) {
    if (!e.roda(c, pasta)) state.SkipWithError("the run did not end");
}

// Empty when the run has no such step. Otherwise the callable keeps references to both arguments,
// which must outlive the measurement.
std::function<void()> Antes(const Execucao& e, db::Connection& c) {
    if (!e.antes) return {};
    return [&e, &c] { e.antes(c); };
}

} // namespace

void LacoSqlite(benchmark::State& state, const QString& origem,
                const std::function<void(const QString& trabalho, const QString& pasta)>& roda) {
    QTemporaryDir pasta;
    const QString trabalho = pasta.filePath(QStringLiteral("trabalho.db"));
    // The last argument is the month's employee-days, 1,000 × 31 = 31,000; the cast makes the
    // product a double.
    compara::MedeCopia(state, origem, trabalho, double(mesconsole::kEmpregados) * mesconsole::kDias,
                       [&] { roda(trabalho, pasta.path()); });
}

void Sqlite(benchmark::State& state, const QString& origem,
            const std::function<void(db::Connection& c, const QString& pasta)>& roda) {
    LacoSqlite(state, origem, [&](const QString& trabalho, const QString& pasta) {
        // Opened and destroyed within each round, so no connection outlives its working copy's
        // use.
        db::Connection c;
        c.openSqlite(trabalho);
        roda(c, pasta);
    });
}

void Postgres(benchmark::State& state, const Execucao& e) {
    mesconsole::EsquemaPostgres banco(QStringLiteral("bench_") + e.base,
                                      [&](db::Connection& c) { e.gera(c, mesconsole::kEmpregados, true); });
    if (!banco.pronto()) {
        // Marking the state does not leave the function, so the return is needed.
        state.SkipWithError("TAVRINO_BENCH_PG is not set");
        return;
    }
    QTemporaryDir pasta;
    Corpos corpos(e);
    compara::Mede(state, [&] { Roda(e, banco.conexao(), pasta.path(), state); }, Antes(e, banco.conexao()),
                  double(mesconsole::kEmpregados) * mesconsole::kDias);
}

void LacoPostgres(benchmark::State& state, const Execucao& e) {
    mesconsole::EsquemaPostgres banco(QStringLiteral("bench_") + e.base + QStringLiteral("_base"),
                                      [&](db::Connection& c) { e.gera(c, mesconsole::kEmpregados, true); });
    if (!banco.pronto()) {
        state.SkipWithError("TAVRINO_BENCH_PG is not set");
        return;
    }
    // Built before the measurement: for the movement this step makes the traced comparison runs,
    // which install and clear the bodies themselves, so no Corpos is held here.
    const LacoServidor laco = e.laco(banco);
    QTemporaryDir pasta;
    compara::Mede(state, [&] { laco(banco.conexao(), pasta.path()); }, Antes(e, banco.conexao()),
                  double(mesconsole::kEmpregados) * mesconsole::kDias);
}

void Atraso(benchmark::State& state, const Execucao& e) {
    mesconsole::EsquemaPostgres banco(QStringLiteral("bench_") + e.base + QStringLiteral("_atraso"),
                                      [&](db::Connection& c) { e.gera(c, mesconsole::kEmpregados, true); });
    db::Connection atrasada;
    // The delayed connection is tried only once the schema is ready, as it opens onto that schema.
    if (!banco.pronto() || !atraso::AbreAtrasada(atrasada, banco.esquema())) {
        state.SkipWithError("TAVRINO_BENCH_PG or TAVRINO_BENCH_PG_TCP is not set");
        return;
    }
    QTemporaryDir pasta;
    Corpos corpos(e);
    // The preparing step goes over the direct connection, not the delayed one.
    atraso::Mede(state, atrasada, [&](db::Connection& c) { Roda(e, c, pasta.path(), state); },
                 Antes(e, banco.conexao()));
    atrasada.close();
}

void Memoria5000(benchmark::State& state, const Execucao& e) {
    QTemporaryDir pasta;
    const QString origem = mesconsole::GeraBanco(pasta.filePath(e.base + QStringLiteral("5000.db")), [&](db::Connection& c) {
        // A run may bring its own generator for this size; otherwise the usual one is used without
        // the earlier years.
        if (e.gera5000) e.gera5000(c, memoriapg::kEmpregados);
        else e.gera(c, memoriapg::kEmpregados, false);
    });
    const QString trabalho = pasta.filePath(QStringLiteral("trabalho.db"));
    Corpos corpos(e);
    compara::Mede(
        state,
        [&] {
            db::Connection c;
            c.openSqlite(trabalho);
            Roda(e, c, pasta.path(), state);
        },
        [&] { medicao::Copia(origem, trabalho); });
}

void Memoria5000Postgres(benchmark::State& state, const Execucao& e) {
    QTemporaryDir pasta;
    Corpos corpos(e);
    memoriapg::Mede(
        state, e.base + QStringLiteral("5000"), [&](db::Connection& c, int n) { e.gera(c, n, false); },
        [&](db::Connection& c) { Roda(e, c, pasta.path(), state); });
}

void Viagens(benchmark::State& state, const Execucao& e) {
    QTemporaryDir pasta;
    Corpos corpos(e);
    viagens::Mede(
        state, QStringLiteral("bench_viagens_") + e.base, [&](db::Connection& c, int n) { e.gera(c, n, false); },
        [&](db::Connection& c) { Roda(e, c, pasta.path(), state); });
}

// The registered callables keep a reference to `e` and run later, so it needs static storage, as
// kMovimento has. The returned 0 lets a namespace-scope constant make the call at start-up.
int Registra(const char* nome, const Execucao& e) {
    const std::string n = std::string("BM_") + nome;
    const auto regista = [&e](const std::string& nomeBm, void (*fn)(benchmark::State&, const Execucao&)) {
        return benchmark::RegisterBenchmark(nomeBm.c_str(), [fn, &e](benchmark::State& s) { fn(s, e); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    regista(n + "Memoria5000", Memoria5000)->Iterations(1);
    regista(n + "PostgreSQL", Postgres);
    // Without a loop factory there is no base to run, so none is registered.
    if (e.laco) regista(n + "PostgreSQLBase", LacoPostgres);
    regista(n + "AtrasoPostgreSQL", Atraso)->Iterations(3);
    regista(n + "Memoria5000PostgreSQL", Memoria5000Postgres)->Iterations(1);
    regista(n + "ViagensPostgreSQL", Viagens)->Iterations(1);
    return 0;
}

} // namespace pares
