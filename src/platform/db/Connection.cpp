#include "Connection.h"
#include "DbInternal.h"
#include "DriverError.h"
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <sys/statvfs.h>

namespace db {

namespace {

const char kSessao[] =
    "O servidor do banco de dados encerrou a sessão desta estação (parada por tempo demais, ou "
    "encerrada no servidor); nada foi gravado. Feche o sistema, entre novamente e repita a operação.";
const char kDiscoServidor[] =
    "O disco do servidor do banco de dados está cheio; nada foi gravado. Peça ao responsável "
    "que libere espaço no servidor e repita a operação.";
const char kMemoriaServidor[] =
    "O servidor do banco de dados ficou sem memória; nada foi gravado. Peça ao responsável que "
    "verifique a memória do servidor e repita a operação.";
const char kConexoesServidor[] =
    "O servidor do banco de dados não aceita mais conexões (o limite de conexões foi atingido); "
    "nada foi gravado. Feche o sistema nas estações que não o usam, ou peça ao responsável que "
    "aumente o limite, e repita a operação.";
const char kRecursosServidor[] =
    "O servidor do banco de dados chegou a um limite de recursos (disco, memória ou arquivos "
    "temporários); nada foi gravado. Peça ao responsável que verifique o servidor e repita a "
    "operação.";
const char kDiscoBanco[] =
    "O disco do banco de dados está cheio; nada foi gravado. Libere espaço no disco e repita "
    "a operação.";
// %1: the folder where SQLite puts its sort files and temporary tables.
const char kPastaTemporaria[] =
    "A pasta temporária do banco de dados (\"%1\") está cheia, embora o disco do banco de dados "
    "tenha espaço; nada foi gravado. Libere espaço na pasta temporária e repita a operação.";

// The sentence for a server's SQLSTATE, or null where its class says nothing an operator mends.
const char* sentenceForState(const QString& state) {
    if (state.size() != 5)
        return nullptr;
    if (state.startsWith(QLatin1String("53"))) {
        if (state == QLatin1String("53100"))
            return kDiscoServidor;
        if (state == QLatin1String("53200"))
            return kMemoriaServidor;
        if (state == QLatin1String("53300"))
            return kConexoesServidor;
        return kRecursosServidor;
    }
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
        state == QLatin1String("57P02") || state == QLatin1String("25P03") || state == QLatin1String("57P05"))
        return kSessao;
    return nullptr;
}

// The SQLSTATE a text ends with, as the data layer writes it after the server's message
// ("... [53100]", or the driver's "...(53100)").
QString trailingState(const QString& text) {
    static const QRegularExpression state(QStringLiteral("[\\[(]([0-9A-Z]{5})[\\])]\\s*$"));
    const QRegularExpressionMatch m = state.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool hasRoom(const QString& folder);
QString sqliteTempFolder();
QStringList openSqliteFolders();

// SQLite says "full" for its temporary files as for the database: with room left on the disk
// of every open database, it was the temporary folder.
QString sqliteFullSentence() {
    const QStringList folders = openSqliteFolders();
    if (folders.isEmpty() || !std::all_of(folders.begin(), folders.end(), hasRoom))
        return QString::fromUtf8(kDiscoBanco);
    return QString::fromUtf8(kPastaTemporaria).arg(QDir::toNativeSeparators(sqliteTempFolder()));
}

} // namespace

QString operatorMessage(const QString& engineText, const QString& sqlState) {
    static const char* const frases[] = {kSessao, kDiscoServidor, kMemoriaServidor, kConexoesServidor,
                                         kRecursosServidor, kDiscoBanco};
    struct Caso {
        const char* texto;  // the engine's words, as they stand in its message
        const char* frase;
    };
    static const Caso casos[] = {
        {"attempt to write a readonly database",
         "O banco de dados não aceita gravação: o usuário do sistema não tem permissão de gravar no "
         "arquivo do banco de dados ou na sua pasta; nada foi gravado. Peça ao responsável que dê "
         "permissão de gravação no arquivo e na pasta e repita a operação."},
        {"file is not a database",
         "O arquivo aberto não é um banco de dados do sistema, ou está danificado; nada foi gravado. "
         "Confira o caminho do banco de dados nas configurações ou restaure a cópia de segurança."},
        {"database disk image is malformed",
         "O arquivo do banco de dados está danificado; nada foi gravado. Restaure a cópia de "
         "segurança do banco de dados antes de continuar."},
        // A key written by another workstation at the same moment (a bank movement's sequence).
        {"duplicate key value violates unique constraint",
         "Outra estação gravou ao mesmo tempo um registro com a mesma chave; nada foi gravado. "
         "Repita a operação."},
        // libpq's own words for a session it lost, which carry no SQLSTATE.
        {"server closed the connection unexpectedly", kSessao},
        {"terminating connection due to", kSessao},
        {"no connection to the server", kSessao},
    };
    static const QString temporaria = QString::fromUtf8(kPastaTemporaria).section(u'%', 0, 0);
    // Told once: a message built again from a told one keeps its one sentence.
    for (const char* f : frases)
        if (engineText.startsWith(QString::fromUtf8(f)))
            return engineText;
    for (const Caso& c : casos)
        if (engineText.startsWith(QString::fromUtf8(c.frase)))
            return engineText;
    if (engineText.startsWith(temporaria))
        return engineText;
    const auto com = [&](const QString& frase) { return frase + QStringLiteral(" (") + engineText + QLatin1Char(')'); };
    if (const char* f = sentenceForState(sqlState.isEmpty() ? trailingState(engineText) : sqlState))
        return com(QString::fromUtf8(f));
    if (engineText.contains(QLatin1String("database or disk is full"), Qt::CaseInsensitive))
        return com(sqliteFullSentence());
    for (const Caso& c : casos)
        if (engineText.contains(QLatin1String(c.texto), Qt::CaseInsensitive))
            return com(QString::fromUtf8(c.frase));
    return engineText;
}

QString operatorMessage(const QString& engineText) { return operatorMessage(engineText, QString()); }

bool sessionEnded(const DbError& e) { return e.description.startsWith(QString::fromUtf8(kSessao)); }

DbError detail::refusalError(int number, const QString& text, const QString& sqlState) {
    // Told here with its state; the error's own telling then finds the sentence told.
    DbError e(number, text.trimmed().isEmpty() ? QString::fromUtf8(kSessao) : operatorMessage(text, sqlState));
    e.sqlState = sqlState;
    return e;
}

QString DbError::lockedTable() const {
    // The server's context line: "while locking tuple (0,1) in relation \"name\"".
    static const QRegularExpression relation(QStringLiteral("relation \"([^\"]+)\""));
    const QRegularExpressionMatch m = relation.match(description);
    return m.hasMatch() ? m.captured(1) : QString();
}

namespace detail {

DbError errorFrom(const QSqlError& e) {
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    // SQLite's word for a write lock still held by another connection after the wait.
    if (text.contains(QLatin1String("database is locked")))
        text = QStringLiteral("O banco de dados continua bloqueado por outra estação após %1 s "
                              "de espera; nada foi gravado. Tente novamente quando ela "
                              "terminar. (%2)")
                   .arg(Connection::lockWait())
                   .arg(text);
    const QString code = e.nativeErrorCode().trimmed();
    bool ok = false;
    int number = code.toInt(&ok);
    if (!ok) {
        number = 0;
        if (!code.isEmpty() && !text.contains(code))
            text += QStringLiteral(" [%1]").arg(code);
    }
    // The PostgreSQL driver writes the SQLSTATE after its text, "(53100)": a state of digits
    // alone is the server's state all the same.
    const bool state = !ok || (code.size() == 5 && trailingState(text) == code);
    return refusalError(number, text, state ? code : QString());
}

} // namespace detail

DbError driverError(const QSqlError& e) { return detail::errorFrom(e); }

namespace detail {

namespace {
bool gShutDown = false;  // trivially destructible: still readable during static destruction

// Qt SQL keeps its connections in a global that is destroyed at program exit, before
// connections with static lifetime. This registry is created right after the first
// connection is added, so it is destroyed before Qt's own globals: it closes whatever is
// still open while Qt SQL still works, and from then on connections leave Qt SQL alone.
struct OpenConnections {
    QStringList names;
    // Qt SQL makes the rest of its globals on first use (a query's null result among them):
    // made here, before this registry, they are destroyed after it.
    OpenConnections() { QSqlQuery first; }
    ~OpenConnections() {
        dropAllStatements();
        for (const QString& name : std::as_const(names)) {
            {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                if (db.isOpen())
                    db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        gShutDown = true;
    }
};
OpenConnections& openConnections() {
    static OpenConnections r;
    return r;
}
} // namespace

bool sqlShutDown() { return gShutDown; }

} // namespace detail

namespace {

// Room for a page and its journal's: a disk with less is full to SQLite.
bool hasRoom(const QString& folder) {
    struct statvfs s {};
    return ::statvfs(QFile::encodeName(folder).constData(), &s) == 0 &&
           quint64(s.f_bavail) * s.f_frsize >= quint64(1) << 20;
}

// Where SQLite puts its temporary files, found as SQLite finds it: the folder the program
// set, else $SQLITE_TMPDIR, $TMPDIR, /var/tmp, /usr/tmp, /tmp, the current folder, the first
// that is a folder one may write in.
QString sqliteTempFolder() {
    QStringList candidates;
    if (sqlite3_temp_directory)
        candidates << QFile::decodeName(sqlite3_temp_directory);
    for (const char* var : {"SQLITE_TMPDIR", "TMPDIR"})
        if (!qEnvironmentVariableIsEmpty(var))
            candidates << qEnvironmentVariable(var);
    candidates << QStringLiteral("/var/tmp") << QStringLiteral("/usr/tmp") << QStringLiteral("/tmp");
    for (const QString& c : std::as_const(candidates)) {
        struct stat st {};
        const QByteArray n = QFile::encodeName(c);
        if (::stat(n.constData(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(n.constData(), W_OK | X_OK) == 0)
            return c;
    }
    return QDir::currentPath();
}

// The folders of the SQLite databases open in this process (a database in memory has none).
QStringList openSqliteFolders() {
    QStringList folders;
    if (detail::sqlShutDown())
        return folders;
    for (const QString& name : std::as_const(detail::openConnections().names)) {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        const QString file = db.databaseName();
        if (db.driverName() == QLatin1String("QSQLITE") && !file.isEmpty() && file != QLatin1String(":memory:") &&
            !file.startsWith(QLatin1String("file:")))
            folders << QFileInfo(file).absolutePath();
    }
    return folders;
}

} // namespace

namespace detail {

int nullSafePlaceholders(Engine engine) {
    return (engine == Engine::SQLite || engine == Engine::PostgreSQL) ? 1 : 2;
}

QStringList tableColumns(const Connection& c, const QString& table) {
    QStringList cols;
    if (!c.isOpen() || table.trimmed().isEmpty())
        return cols;
    c.sendHeldWrites();
    QSqlDatabase db = c.database();
    switch (c.engine()) {
    case Engine::SQLite: {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        q.addBindValue(table);
        if (!q.exec())
            throw errorFrom(q.lastError());
        while (q.next())
            cols << q.value(0).toString();
        break;
    }
    case Engine::PostgreSQL: {
        // to_regclass resolves the name through the search path, folding it as the
        // server folds unquoted identifiers.
        QSqlQuery q = runQuery(c,
                               QStringLiteral("SELECT a.attname FROM pg_attribute a WHERE a.attrelid = "
                                              "to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped "
                                              "ORDER BY a.attnum"),
                               {table});
        while (q.next())
            cols << q.value(0).toString();
        break;
    }
    default: {
        const QSqlRecord r = db.record(table);
        for (int i = 0; i < r.count(); ++i)
            cols << r.fieldName(i);
        if (cols.isEmpty()) {
            // The driver may want the name in the letter case the catalogue holds.
            const QStringList all = db.tables(QSql::AllTables);
            for (const QString& t : all) {
                if (t.compare(table, Qt::CaseInsensitive) == 0 && t != table) {
                    const QSqlRecord r2 = db.record(t);
                    for (int i = 0; i < r2.count(); ++i)
                        cols << r2.fieldName(i);
                    break;
                }
            }
        }
        break;
    }
    }
    return cols;
}

} // namespace detail

namespace {

std::atomic<quint64> gConnectionCounter{0};

// How long an SQLite statement waits for another connection's write lock, and what it shows
// meanwhile; how long a limited PostgreSQL transaction may stay idle.
int gLockWaitSeconds = 300;
std::function<void(const QString&)> gLockWaitNotice;
qint64 gIdleTransactionMs = 5 * 60000;
int gRowLockWaitSeconds = 5;

// SQLite's busy handler: waits in short sleeps, showing how long, until the lock comes or
// the wait is over (0 ends it with "database is locked").
int waitForLock(void* timer, int attempt) {
    QElapsedTimer& t = *static_cast<QElapsedTimer*>(timer);
    if (attempt == 0)
        t.start();
    if (t.elapsed() >= qint64(gLockWaitSeconds) * 1000)
        return 0;
    sqlite3_sleep(100);
    if (gLockWaitNotice)
        gLockWaitNotice(QStringLiteral("Aguardando outra estação liberar o banco de dados "
                                       "(%1 s)...")
                            .arg(t.elapsed() / 1000));
    return 1;
}



QString newConnectionName() {
    return QStringLiteral("tavrino-") + QString::number(++gConnectionCounter);
}

// Parameters of a PostgreSQL connection, taken apart so that each reaches the driver in its
// own field; what the driver has no field for goes into its connect options.
struct PgParams {
    QString host, dbname, user, password;
    int port = -1;
    QStringList options;

    bool set(const QString& key, const QString& value) {
        const QString k = key.toLower();
        if (k == u"host")
            host = value;
        else if (k == u"dbname")
            dbname = value;
        else if (k == u"user")
            user = value;
        else if (k == u"password")
            password = value;
        else if (k == u"port") {
            bool ok = false;
            port = value.toInt(&ok);
            if (!ok)
                return false;
        } else {
            QString v = value;
            v.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
            options << k + QStringLiteral("='") + v + u'\'';
        }
        return true;
    }
};

// "key=value key='quoted value' ..." as libpq reads it.
bool parseConninfo(const QString& s, PgParams& p) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    int pairs = 0;
    auto skipSpace = [&] {
        while (i < n && s[i].isSpace())
            ++i;
    };
    while (true) {
        skipSpace();
        if (i >= n)
            break;
        const qsizetype ks = i;
        while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_'))
            ++i;
        const QString key = s.mid(ks, i - ks);
        if (key.isEmpty())
            return false;
        skipSpace();
        if (i >= n || s[i] != u'=')
            return false;
        ++i;
        skipSpace();
        QString value;
        if (i < n && s[i] == u'\'') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == u'\\' && i + 1 < n) {
                    value += s[i + 1];
                    i += 2;
                } else if (s[i] == u'\'') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    value += s[i++];
                }
            }
            if (!closed)
                return false;
        } else {
            while (i < n && !s[i].isSpace()) {
                if (s[i] == u'\\' && i + 1 < n) {
                    value += s[i + 1];
                    i += 2;
                } else {
                    value += s[i++];
                }
            }
        }
        if (!p.set(key, value))
            return false;
        ++pairs;
    }
    return pairs > 0;
}

// postgresql://[user[:password]@][host][:port][/dbname][?key=value&...]
bool parseUri(const QString& s, PgParams& p) {
    const QUrl url(s, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    p.user = url.userName(QUrl::FullyDecoded);
    p.password = url.password(QUrl::FullyDecoded);
    p.host = url.host(QUrl::FullyDecoded);
    p.port = url.port(-1);
    QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    p.dbname = path;
    const QUrlQuery query(url);
    for (const auto& item : query.queryItems(QUrl::FullyDecoded))
        if (!p.set(item.first, item.second))
            return false;
    return true;
}

void applyPg(QSqlDatabase& db, const PgParams& p, const QString& user, const QString& password) {
    if (!p.host.isEmpty())
        db.setHostName(p.host);
    if (p.port > 0)
        db.setPort(p.port);
    if (!p.dbname.isEmpty())
        db.setDatabaseName(p.dbname);
    // What the string names itself wins; the settings' user and password only fill in what
    // it leaves out.
    db.setUserName(p.user.isEmpty() ? user : p.user);
    db.setPassword(p.password.isEmpty() ? password : p.password);
    if (!p.options.isEmpty())
        db.setConnectOptions(p.options.join(u' '));
}

bool isPlainIdentifier(const QString& s) {
    if (s.isEmpty() || s.size() > 63 || s[0].isDigit())
        return false;
    for (QChar ch : s)
        if (!(ch.isLetterOrNumber() || ch == u'_') || ch.unicode() > 127)
            return false;
    return true;
}

} // namespace

Connection::Connection() : m_name(newConnectionName()) {}

Connection::~Connection() {
    if (detail::sqlShutDown())
        return;
    try {
        close();
    } catch (...) {
    }
}

void Connection::openWith(const QString& driver,
                          const std::function<void(QSqlDatabase&)>& configure, Engine engine) {
    close();
    // A fresh name on every opening, so that statements prepared on an earlier opening
    // are never taken for this one's.
    m_name = newConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_name);
        if (!db.isValid()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw DbError(0, QStringLiteral("O acesso a banco de dados %1 não está instalado.")
                                 .arg(driver));
        }
        configure(db);
        // Numbers come back exactly (PostgreSQL and ODBC numeric as text) and are taken to
        // hundredths by the reader.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!db.open()) {
            const QSqlError erro = db.lastError();
            // A refusal without words is no ended session here: the session never began.
            DbError e = erro.text().trimmed().isEmpty()
                            ? DbError(erro.nativeErrorCode().toInt(),
                                      QStringLiteral("Não foi possível abrir o banco de dados."))
                            : detail::errorFrom(erro);
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw e;
        }
    }
    detail::openConnections().names << m_name;
    m_engine = engine;
    m_txDepth = 0;
    try {
        if (engine == Engine::SQLite) {
            // WAL lets one workstation read while another writes; the busy handler makes a
            // writer wait for the other's commit instead of failing.
            scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
            waitForLocks(true);
        } else if (engine == Engine::PostgreSQL) {
            // The program reads every cursor it declares to its end: planned for its first
            // tenth (the server's default), a month's selection took a plan ten times slower
            // over the whole than the same statement run plainly.
            scalar(QStringLiteral("SELECT set_config('cursor_tuple_fraction', '1', false)"));
            detail::widenReceiveBuffer(detail::postgresHandle(*this));
        }
    } catch (...) {
        close();
        throw;
    }
}

void Connection::openSqlite(const QString& path) {
    if (path.trimmed().isEmpty()) {
        close();
        throw DbError(0, QStringLiteral("O arquivo do banco de dados não foi informado."));
    }
    // A database made here is its owner's alone: it holds every user's hash and the whole
    // payroll. SQLite gives its journal, -wal and -shm the database file's mode.
    struct stat st {};
    if (path != QStringLiteral(":memory:") && ::lstat(QFile::encodeName(path).constData(), &st) != 0 &&
        errno == ENOENT) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    openWith(
        QStringLiteral("QSQLITE"),
        [&](QSqlDatabase& db) {
            db.setDatabaseName(path);
        },
        Engine::SQLite);
}

void Connection::openPostgres(const QString& host, const QString& database, const QString& user,
                              const QString& password) {
    PgParams p;
    p.host = host.trimmed();
    // "server:port"; a host with more than one colon is an IPv6 address without a port.
    const qsizetype colon = p.host.lastIndexOf(u':');
    if (colon > 0 && p.host.indexOf(u':') == colon) {
        bool ok = false;
        const int port = p.host.mid(colon + 1).toInt(&ok);
        if (ok) {
            p.port = port;
            p.host.truncate(colon);
        }
    }
    p.dbname = database;
    openWith(QStringLiteral("QPSQL"), [&](QSqlDatabase& db) { applyPg(db, p, user, password); },
             Engine::PostgreSQL);
}

void Connection::openConnectionString(const QString& connectionString, const QString& user,
                                      const QString& password) {
    const QString s = connectionString.trimmed();
    if (s.startsWith(QStringLiteral("sqlite:"), Qt::CaseInsensitive)) {
        openSqlite(s.mid(7));
        return;
    }
    PgParams p;
    const bool uri = s.startsWith(QStringLiteral("postgresql://"), Qt::CaseInsensitive) ||
                     s.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive);
    // The string itself is never repeated in a message: it may hold a password.
    if (!(uri ? parseUri(s, p) : parseConninfo(s, p)))
        throw DbError(0, QStringLiteral("Cadeia de conexão não reconhecida. Use \"sqlite:CAMINHO\", "
                                        "\"host=... dbname=... user=...\" ou \"postgresql://...\"."));
    openWith(QStringLiteral("QPSQL"), [&](QSqlDatabase& db) { applyPg(db, p, user, password); },
             Engine::PostgreSQL);
}

void Connection::openBeside(const Connection& other, const QString& user,
                            const QString& password) {
    if (other.engine() != Engine::PostgreSQL || !other.isOpen())
        throw DbError(0, QStringLiteral("Uma segunda conexão só é aberta ao lado de uma conexão "
                                        "PostgreSQL aberta."));
    // Without a user libpq would log in as the operating system's user.
    if (user.trimmed().isEmpty())
        throw DbError(0, QStringLiteral("O usuário da segunda conexão não foi informado."));
    const QSqlDatabase o = other.database();
    const QString host = o.hostName(), banco = o.databaseName(), opcoes = o.connectOptions();
    const int porta = o.port();
    openWith(
        QStringLiteral("QPSQL"),
        [&](QSqlDatabase& db) {
            db.setHostName(host);
            if (porta > 0)
                db.setPort(porta);
            db.setDatabaseName(banco);
            db.setConnectOptions(opcoes);
            db.setUserName(user);
            db.setPassword(password);
        },
        Engine::PostgreSQL);
}

void Connection::openOdbc(const QString& dsn, const QString& user, const QString& password) {
    openWith(
        QStringLiteral("QODBC"),
        [&](QSqlDatabase& db) {
            db.setDatabaseName(dsn);
            db.setUserName(user);
            db.setPassword(password);
        },
        Engine::ODBC);
}

void Connection::close() {
    dropHeldWrites();
    if (isOpen())
        detail::collectReadAhead(*this);
    if (m_engine != Engine::None && !detail::sqlShutDown()) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
        detail::openConnections().names.removeAll(m_name);
    }
    m_engine = Engine::None;
    m_txDepth = 0;
}

bool Connection::isOpen() const { return m_engine != Engine::None && !detail::sqlShutDown(); }

QSqlDatabase Connection::database() const {
    if (!isOpen())
        return QSqlDatabase();
    return QSqlDatabase::database(m_name, false);
}

QSqlQuery detail::runQuery(const Connection& c, const QString& sql, const QVariantList& params) {
    if (!c.isOpen())
        throw DbError(0, QStringLiteral("A conexão com o banco de dados não está aberta."));
    c.sendHeldWrites();
    if (!params.isEmpty())
        if (pg_conn* pg = detail::postgresHandle(c))
            return detail::runOnServer(c, pg, sql, params);
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    bool ok;
    if (params.isEmpty()) {
        // Statements without values run as they are: the server may refuse to prepare
        // some of them (DDL, SET).
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (int i = 0; i < params.size(); ++i)
                q.bindValue(i, params[i]);
            ok = q.exec();
        }
    }
    if (!ok)
        throw detail::errorFrom(q.lastError());
    return q;
}

bool detail::nextRow(QSqlQuery& q) {
    if (q.next())
        return true;
    if (q.lastError().isValid())
        throw detail::errorFrom(q.lastError());
    return false;
}

int Connection::exec(const QString& sql, const QVariantList& params) {
    QSqlQuery q = detail::runQuery(*this, sql, params);
    const int n = q.numRowsAffected();
    return n < 0 ? 0 : n;
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    QSqlQuery q = detail::runQuery(*this, sql, params);
    QVariant v;
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

bool Connection::tableExists(const QString& table) const {
    if (!isOpen() || table.trimmed().isEmpty())
        return false;
    switch (m_engine) {
    case Engine::SQLite: {
        QSqlQuery q = detail::runQuery(*this,
                          QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') "
                                         "AND name = ? COLLATE NOCASE"),
                          {table});
        return q.next();
    }
    case Engine::PostgreSQL: {
        QSqlQuery q = detail::runQuery(*this, QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), {table});
        return q.next() && q.value(0).toBool();
    }
    default: {
        QStringList all = database().tables(QSql::Tables);
        all += database().tables(QSql::Views);
        for (const QString& t : all) {
            const QString bare = t.section(u'.', -1);
            if (t.compare(table, Qt::CaseInsensitive) == 0 ||
                bare.compare(table, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
    }
}

bool Connection::columnExists(const QString& table, const QString& column) const {
    const QStringList cols = detail::tableColumns(*this, table);
    for (const QString& c : cols)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// SQLite's transaction words run as statements of their own (Qt's driver would issue a plain
// BEGIN); the other drivers take the driver's own call.
void Connection::transactionStep(const QString& sqliteWord, bool (QSqlDatabase::*driverCall)()) {
    if (m_engine == Engine::SQLite) {
        detail::runQuery(*this, sqliteWord, {});
        return;
    }
    detail::collectReadAhead(*this);
    QSqlDatabase db = database();
    if (!(db.*driverCall)())
        throw detail::errorFrom(db.lastError());
}

QString Connection::savepointName(int level) const {
    return QStringLiteral("tavrino_sp") + QString::number(level);
}

void Connection::begin() { beginLevel(true, Limits::Writer); }

void Connection::beginWithoutWaiting() { beginLevel(false, Limits::Writer); }

void Connection::beginReading() { beginLevel(true, Limits::None); }

void Connection::beginLevel(bool wait, Limits limits) {
    if (!isOpen())
        throw DbError(0, QStringLiteral("A conexão com o banco de dados não está aberta."));
    if (m_txDepth == 0) {
        // SQLite takes the write lock at once (waiting for another writer within the busy
        // timeout, unless told not to wait) rather than failing later when a read turns
        // into a write.
        if (!wait && m_engine == Engine::SQLite) {
            waitForLocks(false);
            try {
                transactionStep(QStringLiteral("BEGIN IMMEDIATE"), &QSqlDatabase::transaction);
            } catch (const DbError& e) {
                waitForLocks(true);
                // Refused with no wait at all: the busy wait's words would say otherwise.
                if (e.number != SQLITE_BUSY)
                    throw;
                DbError recusa(e.number, QStringLiteral("O banco de dados está sendo gravado por outra estação "
                                                        "neste momento; a gravação foi recusada de imediato, "
                                                        "sem esperar, e nada foi gravado. (database is locked)"));
                recusa.sqlState = e.sqlState;
                throw recusa;
            } catch (...) {
                waitForLocks(true);
                throw;
            }
            waitForLocks(true);
        } else {
            transactionStep(QStringLiteral("BEGIN IMMEDIATE"), &QSqlDatabase::transaction);
        }
        ++m_txDepth;
        if (m_engine == Engine::PostgreSQL && limits == Limits::Writer) {
            try {
                setTransactionLimits();
            } catch (...) {
                rollback();
                throw;
            }
        }
        return;
    }
    detail::runQuery(*this, QStringLiteral("SAVEPOINT ") + savepointName(m_txDepth), {});
    ++m_txDepth;
}

// Every writing transaction on the server comes through here: a row another workstation
// holds fails the statement after the row-lock wait instead of holding the run without end,
// and a run that hangs idle in its transaction is ended by the server, which frees its rows.
// One round trip, and both for this transaction only.
void Connection::setTransactionLimits() {
    scalar(QStringLiteral("SELECT set_config('lock_timeout', ?, true), "
                          "set_config('idle_in_transaction_session_timeout', ?, true)"),
           {QString::number(qint64(gRowLockWaitSeconds) * 1000), QString::number(gIdleTransactionMs)});
    m_idleLimited = true;
}

void Connection::commit() {
    if (m_txDepth <= 0)
        throw DbError(0, QStringLiteral("Não há transação aberta para confirmar: a gravação foi "
                                        "desfeita."));
    if (m_txDepth > 1) {
        // An ODBC source keeps the savepoint until the transaction ends: not every server
        // knows RELEASE, and a savepoint declared again under the same name replaces it.
        if (m_engine != Engine::ODBC)
            detail::runQuery(*this, QStringLiteral("RELEASE SAVEPOINT ") +
                                        savepointName(m_txDepth - 1), {});
        --m_txDepth;
        return;
    }
    try {
        sendHeldWrites();
        transactionStep(QStringLiteral("COMMIT"), &QSqlDatabase::commit);
    } catch (...) {
        // A commit that fails leaves nothing half written.
        try {
            rollback();
        } catch (...) {
        }
        m_txDepth = 0;
        m_idleLimited = false;
        throw;
    }
    m_txDepth = 0;
    m_idleLimited = false;
}

void Connection::rollback() {
    // Every held write was held inside the innermost level: each level's start sends them.
    dropHeldWrites();
    if (m_txDepth <= 0)
        return;
    if (m_txDepth == 1) {
        m_txDepth = 0;
        m_idleLimited = false;
        if (isOpen())
            transactionStep(QStringLiteral("ROLLBACK"), &QSqlDatabase::rollback);
        return;
    }
    // Back to the savepoint: the level's work is undone and the transaction goes on (on
    // PostgreSQL this also clears the failure of a refused statement).
    const QString name = savepointName(--m_txDepth);
    detail::runQuery(*this, QStringLiteral("ROLLBACK TO SAVEPOINT ") + name, {});
    if (m_engine != Engine::ODBC)
        detail::runQuery(*this, QStringLiteral("RELEASE SAVEPOINT ") + name, {});
}

sqlite3* Connection::sqliteHandle() const {
    if (m_engine != Engine::SQLite)
        return nullptr;
    const QVariant v = database().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

void Connection::waitForLocks(bool wait) {
    sqlite3* h = sqliteHandle();
    if (!h)
        return;
    if (wait)
        sqlite3_busy_handler(h, &waitForLock, &m_lockTimer);
    else
        sqlite3_busy_handler(h, nullptr, nullptr);
}

void Connection::setLockWait(int seconds) { gLockWaitSeconds = std::max(0, seconds); }

int Connection::lockWait() { return gLockWaitSeconds; }

void Connection::setLockWaitNotice(std::function<void(const QString&)> notice) {
    gLockWaitNotice = std::move(notice);
}

void Connection::setIdleTransactionLimit(int minutes) { gIdleTransactionMs = qint64(std::max(1, minutes)) * 60000; }

void Connection::setIdleTransactionLimit(std::chrono::milliseconds limit) {
    gIdleTransactionMs = std::max<qint64>(1, limit.count());
}

int Connection::idleTransactionLimit() { return int((gIdleTransactionMs + 59999) / 60000); }

void Connection::limitIdleTransaction() {
    if (m_engine != Engine::PostgreSQL || m_txDepth == 0)
        return;
    scalar(QStringLiteral("SELECT set_config('idle_in_transaction_session_timeout', ?, true)"),
           {QString::number(gIdleTransactionMs)});
    m_idleLimited = true;
}

void Connection::setRowLockWait(int seconds) { gRowLockWaitSeconds = std::max(1, seconds); }

int Connection::rowLockWait() { return gRowLockWaitSeconds; }

void Connection::limitRowLockWait() {
    if (m_engine != Engine::PostgreSQL || m_txDepth == 0)
        return;
    scalar(QStringLiteral("SELECT set_config('lock_timeout', ?, true)"),
           {QString::number(qint64(gRowLockWaitSeconds) * 1000)});
}

void Connection::pauseIdleLimit(bool paused) {
    if (!m_idleLimited || m_txDepth == 0 || !isOpen())
        return;
    scalar(QStringLiteral("SELECT set_config('idle_in_transaction_session_timeout', ?, true)"),
           {paused ? QStringLiteral("0") : QString::number(gIdleTransactionMs)});
}

void Connection::holdWrite(std::shared_ptr<HeldWrite> w) { m_held.push_back(std::move(w)); }

void Connection::sendHeldWrites() const {
    // Every statement passes here first: rows a cursor asked for ahead reach their reader
    // before the statement could read them away.
    detail::collectReadAhead(*this);
    if (m_held.empty() || m_sending)
        return;
    m_sending = true;
    try {
        // A writer may still be adding rows: the entry goes only once its writer has gone.
        for (size_t i = 0; i < m_held.size(); ++i)
            m_held[i]->send();
        std::erase_if(m_held, [](const std::shared_ptr<HeldWrite>& w) { return w.use_count() == 1; });
    } catch (...) {
        // The transaction has failed: what is still held would only fail again.
        for (const auto& w : m_held)
            w->drop();
        m_sending = false;
        throw;
    }
    m_sending = false;
}

void Connection::dropHeldWrites() {
    for (const auto& w : m_held)
        w->drop();
    std::erase_if(m_held, [](const std::shared_ptr<HeldWrite>& w) { return w.use_count() == 1; });
}

void Connection::setSearchPath(const QString& schema) {
    if (!isPlainIdentifier(schema))
        throw DbError(0, QStringLiteral("Nome de esquema inválido."));
    exec(QStringLiteral("SET search_path TO ") + schema);
}

Transaction::Transaction(Connection& c) : m_c(c) {
    m_c.begin();
    m_level = m_c.transactionDepth();
}

Transaction::Transaction(Connection& c, Lock lock) : m_c(c) {
    if (lock == Lock::NoWait)
        m_c.beginWithoutWaiting();
    else if (lock == Lock::Reading)
        m_c.beginReading();
    else
        m_c.begin();
    m_level = m_c.transactionDepth();
}

Transaction::~Transaction() {
    if (m_done)
        return;
    try {
        // Undoes this guard's level, and any level left open inside it.
        while (m_c.transactionDepth() >= m_level)
            m_c.rollback();
    } catch (...) {
    }
}

void Transaction::commit() {
    m_c.commit();
    m_done = true;
}

} // namespace db
