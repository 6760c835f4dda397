#pragma once
// A slow office link for the PostgreSQL runs: a TCP proxy on loopback, a thread of the
// benchmark's process, that holds every chunk it forwards for a fixed delay in each direction
// (2 ms each way, or TAVRINO_BENCH_ATRASO_US microseconds) before passing it on, and counts
// the bytes the server sent and the round trips (the times the server answered after the
// client had sent). Its target is the server's TCP address in TAVRINO_BENCH_PG_TCP (a
// conninfo; scripts/bench gives its throwaway cluster's); a run connected through it pays the
// link's latency for every round trip it makes, as it would on a network.
#include "platform/db/Connection.h"
#include <QString>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <string>

namespace atraso {

class Proxy {
public:
    Proxy(const std::string& host, const std::string& porta, std::chrono::microseconds atraso);
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;
    int porta() const { return m_porta; }
    long long recebidos() const { return m_recebidos.load(); }
    long long viagens() const { return m_viagens.load(); }

private:
    void aceita();
    void liga(int cliente);
    std::string m_host, m_portaServidor;
    std::chrono::microseconds m_atraso;
    int m_escuta = -1;
    int m_porta = 0;
    std::atomic<long long> m_recebidos{0}, m_viagens{0};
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
