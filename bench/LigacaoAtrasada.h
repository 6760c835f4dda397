#pragma once
// A slow office link for the PostgreSQL runs: a TCP proxy on loopback in a process of its own
// (tavrino_bench_proxy, beside the benchmark), that holds every chunk it forwards for a fixed
// delay in each direction (2 ms each way, or TAVRINO_BENCH_ATRASO_US microseconds) before
// passing it on, and counts the bytes the server sent and the round trips (the times the
// server answered after the client had sent) in memory shared with the benchmark. Where the
// process may run on two cores or more, the proxy is pinned to the last of them and the
// benchmark's thread to the others, so that the link's work never takes the run's CPU. Its target is the server's TCP address in TAVRINO_BENCH_PG_TCP (a
// conninfo; scripts/bench gives its throwaway cluster's); a run connected through it pays the
// link's latency for every round trip it makes, as it would on a network.
#include "platform/db/Connection.h"
#include "proxy/ContagensProxy.h"
#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <string>

namespace atraso {

// The proxy's process, started by the constructor (its listening port bound here first) and
// ended with the thread that started it (the benchmark's main thread).
class Proxy {
public:
    Proxy(const std::string& host, const std::string& porta, std::chrono::microseconds atraso);
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;
    int porta() const { return m_porta; }
    long long recebidos() const { return m_contagens->recebidos.load(); }
    long long viagens() const { return m_contagens->viagens.load(); }
    // The core the proxy is pinned to; -1 when it is not.
    int cpu() const { return m_cpu; }

private:
    int m_porta = 0;
    int m_cpu = -1;
    Contagens* m_contagens = nullptr;
};

// The one proxy of the process before the server of TAVRINO_BENCH_PG_TCP, started on first
// use and left running until the process ends; null without the variable.
Proxy* ProxyDoServidor();

// Opens `c` on the server of TAVRINO_BENCH_PG_TCP through the proxy, on schema `esquema`;
// false without the variable.
bool AbreAtrasada(db::Connection& c, const QString& esquema);

// The timed iterations of `roda` on `c` (opened by AbreAtrasada), `prepara` before each with
// the clock stopped; "recebidos_MB" and "viagens": the bytes the server sent and the round
// trips of the last run, through the proxy.
void Mede(benchmark::State& state, db::Connection& c, const std::function<void(db::Connection&)>& roda,
          const std::function<void()>& prepara = {});

} // namespace atraso
