#include "TestDb.h"
#include <QDir>
#include <QUuid>
#include <atomic>

namespace testdb {

static QString pgConninfo() { return QString::fromLocal8Bit(qgetenv("TAVRINO_TEST_PG")); }

bool onPostgres() { return !pgConninfo().trimmed().isEmpty(); }

QString pgReader() { return QString::fromLocal8Bit(qgetenv("TAVRINO_TEST_PG_LEITOR")).trimmed(); }

void grantReader(db::Connection& c, const QString& schema, const QString& role) {
    c.exec("GRANT USAGE ON SCHEMA " + schema + " TO " + role);
    c.exec("GRANT SELECT ON ALL TABLES IN SCHEMA " + schema + " TO " + role);
    c.exec("REVOKE SELECT ON dnvusuarios FROM " + role);
}

FreshDb::FreshDb(db::Connection& c) : m_c(c) {
    if (onPostgres()) {
        m_schema = "t_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
        m_c.openConnectionString(pgConninfo());
        m_c.exec("CREATE SCHEMA " + m_schema);
        m_c.setSearchPath(m_schema);
    } else {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath("Tavrino.db");
        m_c.openSqlite(m_path);
    }
}

FreshDb::~FreshDb() {
    try {
        if (!m_schema.isEmpty()) {
            db::Connection admin;
            admin.openConnectionString(pgConninfo());
            m_c.close();
            admin.exec("DROP SCHEMA " + m_schema + " CASCADE");
        } else {
            m_c.close();
        }
    } catch (...) {
    }
}

void FreshDb::openAnother(db::Connection& other) const {
    if (!m_schema.isEmpty()) {
        other.openConnectionString(pgConninfo());
        other.setSearchPath(m_schema);
    } else {
        other.openSqlite(m_path);
    }
}

TempCwd::TempCwd() : m_old(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
TempCwd::~TempCwd() { QDir::setCurrent(m_old); }

} // namespace testdb
