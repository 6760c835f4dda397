#include "ViagensPostgres.h"
#include <QSqlDriver>
#include <QVariant>
#include <cstring>
#include <libpq-fe.h>
#include <stdexcept>

namespace viagens {

Conta::Conta(db::Connection& c) {
    const QVariant v = c.database().driver()->handle();
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        throw std::runtime_error("not a PostgreSQL connection");
    m_pg = *static_cast<PGconn* const*>(v.constData());
    m_f = std::tmpfile();
    if (!m_f) throw std::runtime_error("tmpfile");
    PQtrace(m_pg, m_f);
    PQsetTraceFlags(m_pg, PQTRACE_SUPPRESS_TIMESTAMPS);
}

Conta::~Conta() { total(); }

int Conta::total() {
    if (m_total >= 0) return m_total;
    PQuntrace(m_pg);
    std::rewind(m_f);
    // Lines "F\t<length>\t<message>\t...": the frontend's messages.
    int n = 0;
    char linha[512];
    bool inicio = true;
    while (std::fgets(linha, sizeof linha, m_f)) {
        const bool novaLinha = inicio;
        inicio = std::strchr(linha, '\n') != nullptr;
        if (!novaLinha || std::strncmp(linha, "F\t", 2) != 0) continue;
        const char* m = std::strchr(linha + 2, '\t');
        if (!m) continue;
        ++m;
        for (const char* espera : {"Query", "Sync", "CopyDone", "CopyFail", "FunctionCall"})
            if (std::strncmp(m, espera, std::strlen(espera)) == 0 && (m[std::strlen(espera)] == '\t' ||
                                                                         m[std::strlen(espera)] == '\n' ||
                                                                         m[std::strlen(espera)] == '\0'))
                ++n;
    }
    std::fclose(m_f);
    m_f = nullptr;
    m_total = n;
    return n;
}

} // namespace viagens
