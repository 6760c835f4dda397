#pragma once
// What the database kept of the statements run on a connection: for tests that a secret
// never reaches it.
#include "platform/db/Connection.h"
#include <QString>

struct sqlite3;

namespace testdb {

// What the database kept of the statements run on `c` since this object was made: on SQLite
// each statement with its bound values written in (the engine's trace), on PostgreSQL the
// server's log (TAVRINO_TEST_PG_LOG) with statement logging switched on for the connection.
class LogDeComandos {
public:
    explicit LogDeComandos(db::Connection& c);
    ~LogDeComandos();
    LogDeComandos(const LogDeComandos&) = delete;
    LogDeComandos& operator=(const LogDeComandos&) = delete;
    // False on PostgreSQL when no server log is named: the test is then skipped.
    bool disponivel() const { return m_sqlite || !m_arquivo.isEmpty(); }
    QString texto() const;

private:
    static int traco(unsigned, void* eu, void* comando, void*);
    db::Connection& m_c;
    sqlite3* m_sqlite = nullptr;
    QString m_texto;
    QString m_arquivo;
    qint64 m_inicio = 0;
};

} // namespace testdb
