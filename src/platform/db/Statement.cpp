/*
 * Prepares one SQL statement on an open connection and runs it repeatedly, turning a failure to
 * prepare or execute into a DbError.
 */
#include "Statement.h"
#include "DbInternal.h"

namespace db {

Statement::Statement(Connection& c, const QString& sql) {
    if (!c.isOpen())
        throw DbError(0, QStringLiteral("A conexão com o banco de dados não está aberta."));
    m_q = QSqlQuery(c.database());
    m_q.setForwardOnly(true);
    if (!m_q.prepare(sql))
        throw detail::errorFrom(m_q.lastError());
}

void Statement::bind(int i, const QVariant& value) { m_q.bindValue(i, value); }

int Statement::run() {
    if (!m_q.exec())
        throw detail::errorFrom(m_q.lastError());
    // The driver gives -1 when it cannot tell the count.
    const int n = m_q.numRowsAffected();
    return n < 0 ? 0 : n;
}

} // namespace db
