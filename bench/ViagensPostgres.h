#pragma once
// The round trips a run makes on a PostgreSQL connection: libpq's trace of the session while
// the value lives, counting the messages after which the client waits for the server (a
// simple query, the end of an extended one, the end of a COPY). Over a network each costs
// its latency, so a run whose count grows with the employees is a run that a slow link
// slows for every employee.
#include "platform/db/Connection.h"
#include <cstdio>

struct pg_conn;

namespace viagens {

class Conta {
public:
    explicit Conta(db::Connection& c);
    ~Conta();
    Conta(const Conta&) = delete;
    Conta& operator=(const Conta&) = delete;
    // Stops the trace; the round trips since it started.
    int total();

private:
    pg_conn* m_pg = nullptr;
    std::FILE* m_f = nullptr;
    int m_total = -1;
};

} // namespace viagens
