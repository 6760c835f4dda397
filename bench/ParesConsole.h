#pragma once
// The benchmarks every console run has beside its bare loops, timed alike whatever the run:
// the run on the PostgreSQL server, over a link delayed 2 ms each way, its peak memory at 5,000
// employees on SQLite and on the server, and its round trips. A run's file says only how its
// month is made and what one press of "&Confirma" is.
#include "MesConsole.h"
#include "platform/db/Connection.h"
#include <QString>
#include <benchmark/benchmark.h>
#include <functional>

namespace pares {

// A bare libpq loop of a run, on the connection, its output in the folder.
using LacoServidor = std::function<void(db::Connection& c, const QString& pasta)>;

// One console run as its benchmarks see it.
struct Execucao {
    // The month of `empregados` employees on `c`; with `historia`, the years before it too.
    std::function<void(db::Connection& c, int empregados, bool historia)> gera;
    // The 5,000 employees' month of the SQLite peak (gera's without history unless said).
    std::function<void(db::Connection& c, int empregados)> gera5000;
    // The run's body (or bodies) installed before its rounds; taken away after them.
    std::function<void()> instala;
    // One press of "&Confirma" on `c`, the output in the folder `pasta`; whether it ended.
    std::function<bool(db::Connection& c, const QString& pasta)> roda;
    // What each round on the server starts from (the band columns cleared, say); may be empty.
    std::function<void(db::Connection& c)> antes;
    // The schemas' names on the server: bench_<base>, bench_<base>_atraso, <base>5000,
    // bench_viagens_<base>.
    QString base;
    // The run's bare libpq loop, checked against the run on `banco` once; may be empty.
    std::function<LacoServidor(mesconsole::EsquemaPostgres& banco)> laco;
};

// Rounds of `roda` on SQLite, each on a fresh copy of the month `origem` at `trabalho` (a path)
// with a folder for its output; the month's day rows a second in "dias_por_s".
void LacoSqlite(benchmark::State& state, const QString& origem,
                const std::function<void(const QString& trabalho, const QString& pasta)>& roda);
// The same with the copy opened for the program's run.
void Sqlite(benchmark::State& state, const QString& origem,
            const std::function<void(db::Connection& c, const QString& pasta)>& roda);

// The run on the server of TAVRINO_BENCH_PG, the month in a schema of its own.
void Postgres(benchmark::State& state, const Execucao& e);
// The same over the delayed link (atraso::Proxy), against the run on the socket.
void Atraso(benchmark::State& state, const Execucao& e);
// The peak memory at 5,000 employees on SQLite, each round on a fresh copy of the month.
void Memoria5000(benchmark::State& state, const Execucao& e);
// The peak memory at 5,000 employees on the server (memoriapg::Mede).
void Memoria5000Postgres(benchmark::State& state, const Execucao& e);
// The round trips at 500 and 1,000 employees (viagens::Mede).
void Viagens(benchmark::State& state, const Execucao& e);

// The bare libpq loop's rounds on the server, the month in a schema of its own
// (bench_<base>_base), each round started as the run's (`antes`), the loop from `e.laco`.
void LacoPostgres(benchmark::State& state, const Execucao& e);

// BM_<nome>Memoria5000 (one iteration), BM_<nome>PostgreSQL, BM_<nome>PostgreSQLBase (with a
// loop), BM_<nome>AtrasoPostgreSQL (3 iterations), BM_<nome>Memoria5000PostgreSQL and
// BM_<nome>ViagensPostgreSQL (one each) for `e`, which must outlive the process's runs.
int Registra(const char* nome, const Execucao& e);

} // namespace pares
