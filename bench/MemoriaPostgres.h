#pragma once
// The console's runs on the PostgreSQL server at 5,000 employees × the month, with the data
// that grows a run's memory: the run's own month (its generator, as its SQLite runs make it),
// five years of bank movements before it and the two years of day rows before it. The month
// is generated on SQLite (quick), sent to the server by COPY, table by table, into a template
// database of the benchmarks' server (ServidorPostgres: made once, kept for the processes of a
// scripts/bench run), and the earlier years are copied there on the server itself.
#include "platform/db/Connection.h"
#include <QString>
#include <benchmark/benchmark.h>
#include <functional>

namespace memoriapg {

inline constexpr int kEmpregados = 5000;

// The peak memory of `roda` (one run of the program on the server) over template `modelo`,
// filled once by `gera` (the month of that many employees, no history) and the history; in
// "pico_MB" (compara::Mede). Without a server it reports an error and runs nothing.
void Mede(benchmark::State& state, const QString& modelo, const std::function<void(db::Connection&, int)>& gera,
          const std::function<void(db::Connection&)>& roda);

} // namespace memoriapg
