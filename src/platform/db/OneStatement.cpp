/*
 * Sends typed SQL straight to libpq on the session under a Qt connection and copies each result
 * kept into StatementRows before libpq's memory is cleared. oneStatementSession() comes first, and
 * its pointer then serves runOneStatement() or runStatements(), which block until the server has
 * answered. StatementCancel works beside them: its mutex guards the cancel handle, so another
 * thread can interrupt that wait.
 */
#include "OneStatement.h"
#include "DbInternal.h"
#include <libpq-fe.h>
#include <optional>

namespace db {

StatementRows runOneStatement(const Connection& c, const QString& sql) {
    return runOneStatement(oneStatementSession(c), sql);
}

pg_conn* oneStatementSession(const Connection& c) {
    pg_conn* pg = detail::postgresHandle(c);
    if (!pg)
        return nullptr;
    // Held writes go out before the typed text does; the session is freed last because sending
    // them may leave a result unread.
    c.sendHeldWrites();
    detail::postgresFree(pg);
    return pg;
}

namespace {

StatementRows RowsOf(const pg_result* r, bool hasFields) {
    StatementRows out;
    const int campos = PQnfields(r);
    // Taken from the result status, not from campos: PostgreSQL accepts a SELECT without columns,
    // a query with 0 fields.
    out.hasFields = hasFields;
    for (int j = 0; j < campos; ++j) {
        out.names << QString::fromUtf8(PQfname(r, j));
        out.typeOids << int(PQftype(r, j));
    }
    const int linhas = PQntuples(r);
    out.rows.reserve(linhas);
    for (int i = 0; i < linhas; ++i) {
        QVariantList linha;
        linha.reserve(campos);
        for (int j = 0; j < campos; ++j)
            linha << detail::postgresValue(PQgetisnull(r, i, j) ? nullptr : PQgetvalue(r, i, j),
                                           PQgetlength(r, i, j), PQftype(r, j), detail::PgValues::Console);
        out.rows << linha;
    }
    return out;
}

} // namespace

StatementRows runOneStatement(pg_conn* pg, const QString& sql) {
    if (!pg)
        throw DbError(0, QStringLiteral("A conexão não é de um servidor PostgreSQL."));
    const QByteArray texto = sql.toUtf8();
    // No parameters, but the extended protocol: Parse, Bind, Execute of one statement.
    detail::PgResult r(PQexecParams(pg, texto.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    // A null result reads as PGRES_FATAL_ERROR, so it throws too, as does an empty text
    // (PGRES_EMPTY_QUERY), which runStatements() accepts.
    const ExecStatusType s = PQresultStatus(r.r);
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK)
        throw detail::postgresError(pg, r.r);
    return RowsOf(r.r, s == PGRES_TUPLES_OK);
}

StatementRows runStatements(pg_conn* pg, const QString& sql) {
    if (!pg)
        throw DbError(0, QStringLiteral("A conexão não é de um servidor PostgreSQL."));
    const QByteArray texto = sql.toUtf8();
    if (PQsendQuery(pg, texto.constData()) != 1)
        throw detail::postgresError(pg, nullptr);
    StatementRows out;
    bool lidas = false;
    // Held until the loop ends, since throwing inside it would leave results pending on the
    // session.
    std::optional<DbError> erro;
    // Every result is read, the session is free again only after the last.
    while (pg_result* cru = PQgetResult(pg)) {
        detail::PgResult r(cru);
        const ExecStatusType s = PQresultStatus(r.r);
        if (s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK || s == PGRES_EMPTY_QUERY) {
            // For "UPDATE ...; SELECT 1; SELECT 2" only the row of SELECT 1 is kept; a first
            // SELECT with no rows still counts.
            if (s == PGRES_TUPLES_OK && !lidas && !erro) {
                out = RowsOf(r.r, true);
                lidas = true;
            }
        } else if (!erro) {
            erro = detail::postgresError(pg, r.r);
        }
    }
    if (erro)
        throw *erro;
    return out;
}

} // namespace db

namespace db {

StatementCancel::~StatementCancel() { disarm(); }

void StatementCancel::arm(const Connection& c) {
    // Before the lock, because disarm() takes the same non-recursive mutex.
    disarm();
    if (pg_conn* pg = detail::postgresHandle(c)) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_cancel = PQgetCancel(pg);
    }
}

void StatementCancel::disarm() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_cancel)
        PQfreeCancel(m_cancel);
    m_cancel = nullptr;
}

bool StatementCancel::cancel() {
    // Held through PQcancel, so disarm() cannot free the handle in use.
    const std::lock_guard<std::mutex> lock(m_mutex);
    char erro[256];
    return m_cancel && PQcancel(m_cancel, erro, int(sizeof erro)) == 1;
}

} // namespace db
