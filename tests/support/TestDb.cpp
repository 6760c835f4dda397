/*
 * Gives each test a database of its own, on SQLite or PostgreSQL as the environment says, and
 * removes it afterwards. FreshDb makes that choice once, and its other methods tell the two apart
 * by whether a schema name was set.
 */
#include "TestDb.h"
#include "CaminhosTeste.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <stdexcept>
#include <QUuid>
#include <atomic>

namespace testdb {

static QString pgConninfo() { return QString::fromLocal8Bit(qgetenv("TAVRINO_TEST_PG")); }

bool onPostgres() { return !pgConninfo().trimmed().isEmpty(); }

QString pgReader() { return QString::fromLocal8Bit(qgetenv("TAVRINO_TEST_PG_LEITOR")).trimmed(); }

QStringList readmeStatements(const QString& marker) {
    QFile f(QStringLiteral(TAVRINO_README));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("README.md cannot be read");
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    const qsizetype start = lines.indexOf("<!-- " + marker + " -->");
    QStringList r;
    // Takes the lines indented by four spaces right after the marker and stops at the first other
    // one. A missing marker gives start = -1 and skips the loop, so it throws below just as an
    // empty block does.
    for (qsizetype i = start + 1; start >= 0 && i < lines.size() && lines[i].startsWith("    "); ++i)
        r << lines[i].trimmed();
    if (r.isEmpty())
        throw std::runtime_error("README.md holds no statements under <!-- " + marker.toStdString() + " -->");
    return r;
}

void grantReader(db::Connection& c, const QString& schema, const QString& role) {
    c.exec("GRANT USAGE ON SCHEMA " + schema + " TO " + role);
    for (QString s : readmeStatements(QStringLiteral("leitura: tabelas"))) {
        s.replace(QStringLiteral("IN SCHEMA public"), "IN SCHEMA " + schema);
        // The word boundaries keep a longer name that merely contains this one from being changed.
        s.replace(QRegularExpression(QStringLiteral("\\btavrino_leitura\\b")), role);
        if (s.endsWith(u';'))
            s.chop(1);
        c.exec(s);
    }
}

FreshDb::FreshDb(db::Connection& c) : m_c(c) {
    if (onPostgres()) {
        // Id128 writes the UUID as 32 hexadecimal digits without dashes, of which 16 are kept. The
        // prefix makes the name start with a letter, so it needs no quoting.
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
            // The test's connection closes first, since locks of a transaction left open on it
            // would keep the DROP waiting.
            m_c.close();
            admin.exec("DROP SCHEMA " + m_schema + " CASCADE");
        } else {
            // Closed here because the temporary folder, a member, is removed only after this body
            // ends.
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
// Goes back before m_dir is destroyed, so the folder is no longer the current one when it is
// removed.
TempCwd::~TempCwd() { QDir::setCurrent(m_old); }

} // namespace testdb
