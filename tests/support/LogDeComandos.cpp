/*
 * Gathers the statements in one of two ways: on SQLite a trace callback appends to a string, on
 * PostgreSQL the text is read from the server's log file when asked for. The constructor picks the
 * way, and the destructor undoes it.
 */
#include "LogDeComandos.h"
#include <QFile>
#include <QSqlDriver>
#include <sqlite3.h>

namespace testdb {

LogDeComandos::LogDeComandos(db::Connection& c) : m_c(c) {
    if (c.engine() == db::Engine::SQLite) {
        m_sqlite = c.sqliteHandle();
        sqlite3_trace_v2(m_sqlite, SQLITE_TRACE_STMT, &LogDeComandos::traco, this);
        return;
    }
    m_arquivo = QString::fromLocal8Bit(qgetenv("TAVRINO_TEST_PG_LOG"));
    // The log's present size marks where texto starts reading, which leaves out what was logged
    // earlier.
    m_inicio = QFile(m_arquivo).size();
    c.exec("SET log_statement = 'all'");
}

LogDeComandos::~LogDeComandos() {
    if (m_sqlite)
        sqlite3_trace_v2(m_sqlite, 0, nullptr, nullptr);
    else if (m_c.isOpen())
        m_c.exec("RESET log_statement");
}

QString LogDeComandos::texto() const {
    if (m_sqlite)
        return m_texto;
    QFile f(m_arquivo);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(m_inicio))
        return {};
    return QString::fromUtf8(f.readAll());
}

int LogDeComandos::traco(unsigned, void* eu, void* comando, void*) {
    // SQLite allocates the expanded text, so sqlite3_free must release it.
    if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(comando))) {
        static_cast<LogDeComandos*>(eu)->m_texto += QString::fromUtf8(sql) + u'\n';
        sqlite3_free(sql);
    }
    return 0;
}

} // namespace testdb
