#pragma once
#include "platform/db/Connection.h"
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testdb {

// True when TAVRINO_TEST_PG names a PostgreSQL server (conninfo) for the database tests.
bool onPostgres();

// The PostgreSQL role the SQL console's reading connection logs in as in the tests: the
// name in TAVRINO_TEST_PG_LEITOR (a role LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE, member of
// no other role, that logs in without a password); empty when it is not given.
QString pgReader();
// The statements of the README's indented block under the line "<!-- marker -->", each
// trimmed. Throws when there are none.
QStringList readmeStatements(const QString& marker);
// What the README has an installation grant the reading role (its block "leitura: tabelas",
// as written), on the test's own schema instead of public and to `role`, after the schema's
// use: SELECT on every table it holds now, none on DNVUSUARIOS and dnvEmpresas. Run it after
// the test's tables are made.
void grantReader(db::Connection& c, const QString& schema, const QString& role);
// Said by a test that skips for want of the reading role.
inline constexpr char kSemLeitor[] =
    "TAVRINO_TEST_PG_LEITOR names no reading role on the PostgreSQL server (scripts/test "
    "creates one on its cluster)";

// Opens `c` on a fresh, empty database: a new SQLite file in a temporary folder, or, under
// TAVRINO_TEST_PG, a new schema of that server first in the search path. The database lives
// as long as the returned handle; dropping it removes the file or the schema.
class FreshDb {
public:
    explicit FreshDb(db::Connection& c);
    ~FreshDb();
    // Opens a second connection on the same database (for concurrency tests).
    void openAnother(db::Connection& other) const;
    QString sqlitePath() const { return m_path; }
    QString schema() const { return m_schema; }

private:
    db::Connection& m_c;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QString m_schema;
};

// A temporary folder that becomes the current directory for the test's lifetime, for tests
// whose code writes files into the current folder.
class TempCwd {
public:
    TempCwd();
    ~TempCwd();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_old;
};

} // namespace testdb
