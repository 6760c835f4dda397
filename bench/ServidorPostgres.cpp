/*
 * Gives the benchmarks PostgreSQL databases to run on: first use starts a throwaway cluster, or
 * takes the server named in the environment, and leaves the outcome in m_pronto and m_erro. A
 * model is filled and settled through criaModelo and then cloned by copia, so criaModelo has to
 * come first. Maintenance commands go through short SessaoPostgres sessions on the postgres
 * database. m_bancos lists what must be dropped from a server this process did not start; para()
 * does that, or stops and removes the own cluster, as the application goes.
 */
#include "ServidorPostgres.h"
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <libpq-fe.h>
#include <unistd.h>
#include <stdexcept>
#include <vector>

namespace medicao {

namespace {

// A program of the server's, as the postgres user when this process is root (the server
// refuses to run as root). True when it succeeded.
bool Roda(bool root, const QString& programa, const QStringList& argumentos) {
    QProcess p;
    if (root) {
        QString linha;
        // su hands the whole command to a shell as one string, so each argument goes in single
        // quotes and a quote inside it closes, escapes and reopens them: it's becomes 'it'\''s'.
        for (const QString& a : QStringList{programa} + argumentos)
            linha += QLatin1Char('\'') + QString(a).replace(QLatin1String("'"), QLatin1String("'\\''")) +
                     QLatin1String("' ");
        p.start(QStringLiteral("su"), {QStringLiteral("-s"), QStringLiteral("/bin/sh"), QStringLiteral("postgres"),
                                       QStringLiteral("-c"), linha});
    } else {
        p.start(programa, argumentos);
    }
    // No time limit: the default of 30 seconds could cut off a slow initdb.
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

ServidorPostgres& ServidorPostgres::instancia() {
    static ServidorPostgres s;
    // Registered once, after s is built. The routine runs while QCoreApplication is being
    // destroyed, which comes before the destructors of statics if the application lives in main.
    static const bool fim = [] {
        // While the application stands: the connections' drivers go with it.
        qAddPostRoutine([] { instancia().para(); });
        return true;
    }();
    (void)fim;
    return s;
}

// A failure is kept in m_erro instead of leaving the constructor: a function's static whose
// constructor throws is built again at the next call, which would try to start the server each
// time.
ServidorPostgres::ServidorPostgres() {
    // The process id keeps two processes on one server apart: process 4242 names its databases
    // tavrino_bench_4242_ and the rest.
    m_prefixo = QStringLiteral("tavrino_bench_%1_").arg(QCoreApplication::applicationPid());
    m_mantidos = QString::fromLocal8Bit(qgetenv("TAVRINO_BENCH_PG_PASTA"));
    if (m_mantidos.isEmpty()) m_arquivos = std::make_unique<QTemporaryDir>();
    const QString dado = QString::fromLocal8Bit(qgetenv("TAVRINO_BENCH_PG"));
    try {
        if (dado.isEmpty()) sobe();
        else m_base = dado;
        // Proves that the server answers before m_pronto is set; it needs m_base, so it comes
        // after both branches.
        executaManutencao("SELECT 1");
        m_pronto = true;
    } catch (const std::exception& e) {
        m_erro = QString::fromUtf8(e.what());
    }
}

// Stops no server: that is para()'s work, called from the post routine.
ServidorPostgres::~ServidorPostgres() = default;

// Makes and starts the own cluster: newest binaries, a folder the server's user owns, initdb,
// pg_ctl, and last m_base, which the connections are built from.
void ServidorPostgres::sobe() {
    QDir bins(QStringLiteral("/usr/lib/postgresql"));
    QStringList versoes = bins.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorted as numbers, since as text 9 would come after 16. A name that is no whole number, such
    // as 9.6, counts as 0 and goes first.
    std::sort(versoes.begin(), versoes.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    if (versoes.isEmpty()) throw std::runtime_error("no PostgreSQL server here (/usr/lib/postgresql/*/bin)");
    m_pgbin = bins.filePath(versoes.last() + QStringLiteral("/bin"));
    m_pasta = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tavrino-bench-pg.XXXXXX"));
    const QString pasta = m_pasta->path();
    // QTemporaryDir makes the folder for its owner alone; this lets other accounts enter it too.
    QFile::setPermissions(pasta, QFile::permissions(pasta) | QFile::ExeGroup | QFile::ExeOther |
                                     QFile::ReadGroup | QFile::ReadOther);
    QString usuario = QString::fromLocal8Bit(qgetenv("USER"));
    m_root = geteuid() == 0;
    if (m_root) {
        std::system("id postgres >/dev/null 2>&1 || useradd -r -M postgres");
        // Run as root itself, not through su: giving the folder away takes root's rights, and
        // initdb, run as postgres, must be able to write in it.
        Roda(false, QStringLiteral("chown"), {QStringLiteral("postgres"), pasta});
        usuario = QStringLiteral("postgres");
    } else if (usuario.isEmpty()) {
        // USER may be unset, in a container for instance. The name matters twice: initdb makes it
        // the superuser, and m_base connects as it.
        usuario = QString::fromLocal8Bit(getlogin() ? getlogin() : "postgres");
    }
    const QString dados = pasta + QStringLiteral("/data");
    // With trust the connections need no password, and -N skips syncing files that are thrown away
    // anyway. The fixed locale keeps text ordering the same whatever the machine's own settings.
    if (!Roda(m_root, m_pgbin + QStringLiteral("/initdb"),
              {QStringLiteral("-D"), dados, QStringLiteral("-U"), usuario, QStringLiteral("-A"), QStringLiteral("trust"),
               QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("-N")}))
        throw std::runtime_error("initdb failed");
    // Its socket only, in its own folder: any port number is free there. Checkpoints only
    // when a benchmark asks (Assenta), none called by a run's WAL in the middle of the timing.
    const QString opcoes = QStringLiteral("-k %1 -p 5432 -c listen_addresses='' -c fsync=off "
                                          "-c synchronous_commit=off -c full_page_writes=off "
                                          "-c max_wal_size=8GB -c checkpoint_timeout=1h")
                               .arg(pasta);
    // -w returns once the server accepts connections, so the constructor can connect right after.
    // pg_ctl passes the options through a shell, which turns the '' of listen_addresses into an
    // empty value.
    if (!Roda(m_root, m_pgbin + QStringLiteral("/pg_ctl"),
              {QStringLiteral("-D"), dados, QStringLiteral("-l"), pasta + QStringLiteral("/log"), QStringLiteral("-w"),
               QStringLiteral("-o"), opcoes, QStringLiteral("start")}))
        throw std::runtime_error("the server did not start");
    // A host that begins with a slash is, to libpq, the folder of the socket; the port is then
    // just part of the socket file's name.
    m_base = QStringLiteral("host=%1 port=5432 user=%2").arg(pasta, usuario);
}

void ServidorPostgres::para() {
    // No folder means no cluster of our own: the server goes on running, so the databases listed
    // are dropped one by one, and a drop that fails does not stop the next.
    if (!m_pasta) {
        for (const QString& b : std::as_const(m_bancos)) {
            try {
                executaManutencao("DROP DATABASE IF EXISTS " + b.toStdString());
            } catch (const std::exception&) {
            }
        }
        m_bancos.clear();
        return;
    }
    // The immediate mode skips the shutdown checkpoint; the data is deleted next, so there is
    // nothing to save. The stop comes before the folder goes, as the server still uses its files.
    Roda(m_root, m_pgbin + QStringLiteral("/pg_ctl"),
         {QStringLiteral("-D"), m_pasta->path() + QStringLiteral("/data"), QStringLiteral("-m"),
          QStringLiteral("immediate"), QStringLiteral("stop")});
    m_pasta.reset();  // removes the cluster
    m_pronto = false;
}

QString ServidorPostgres::conninfo(const QString& banco) const {
    // An empty name means the maintenance database, postgres, without the prefix.
    return m_base + QStringLiteral(" dbname=") + (banco.isEmpty() ? QStringLiteral("postgres") : m_prefixo + banco);
}

QString ServidorPostgres::nomeModelo(const QString& modelo) const {
    // A kept model has a name without the process id, or the next process could not find it.
    return m_mantidos.isEmpty() ? m_prefixo + modelo : QStringLiteral("tavrino_bench_modelo_") + modelo;
}

QString ServidorPostgres::conninfoModelo(const QString& modelo) const {
    return m_base + QStringLiteral(" dbname=") + nomeModelo(modelo);
}

void ServidorPostgres::executaManutencao(const std::string& sql) {
    // A session on postgres, because a database cannot be dropped from a connection to itself.
    SessaoPostgres s(conninfo({}));
    s.executa(sql);
}

QString ServidorPostgres::pasta() const { return m_mantidos.isEmpty() ? m_arquivos->path() : m_mantidos; }

bool ServidorPostgres::criaModelo(const QString& modelo, const std::function<void(db::Connection&)>& preenche) {
    if (m_bancos.contains(m_prefixo + modelo)) return true;
    if (!m_mantidos.isEmpty()) {
        const QString nome = nomeModelo(modelo);
        SessaoPostgres s(conninfo({}));
        // executa's sum is used as a test: a row found gives 1 for the row, 1 for its byte and 1
        // for a non-empty value, 3 in all; no row gives 0. The kept model is not put in m_bancos,
        // so para() leaves it.
        if (s.executa("SELECT 1 FROM pg_database WHERE datname = $1", {nome.toStdString()}) > 0) return false;
        s.executa("CREATE DATABASE " + nome.toStdString());
        db::Connection c;
        c.openConnectionString(m_base + QStringLiteral(" dbname=") + nome);
        preenche(c);
        Assenta(c);
        // Closed before returning: the server refuses to copy a template that another session is
        // connected to.
        c.close();
        return true;
    }
    // On a server that outlives its processes, an earlier one with the same id may have left this
    // name. Names go unquoted into the SQL but as they are into the conninfo, so they must be
    // plain lower-case identifiers.
    executaManutencao("DROP DATABASE IF EXISTS " + (m_prefixo + modelo).toStdString());
    executaManutencao("CREATE DATABASE " + (m_prefixo + modelo).toStdString());
    m_bancos << m_prefixo + modelo;
    db::Connection c;
    c.openConnectionString(conninfo(modelo));
    preenche(c);
    Assenta(c);
    c.close();
    return true;
}

void ServidorPostgres::copia(const QString& modelo, const QString& destino) {
    const std::string d = (m_prefixo + destino).toStdString();
    SessaoPostgres s(conninfo({}));
    // The drop fails while a session is open on the old copy, so the caller closes its connections
    // to it first.
    s.executa("DROP DATABASE IF EXISTS " + d);
    // The files copied as they are, between two checkpoints made here, with the clock stopped:
    // the copy through the WAL (the server's default since 15) left hundreds of megabytes of
    // it whose checkpoint then ran in the background of the timed run.
    s.executa("CREATE DATABASE " + d + " TEMPLATE " + nomeModelo(modelo).toStdString() +
              (PQserverVersion(s.pg()) >= 150000 ? " STRATEGY = FILE_COPY" : ""));
    // The same destination is copied again and again, but is listed once.
    if (!m_bancos.contains(m_prefixo + destino)) m_bancos << m_prefixo + destino;
}

void ServidorPostgres::apaga(const QString& banco) {
    executaManutencao("DROP DATABASE IF EXISTS " + (m_prefixo + banco).toStdString());
    m_bancos.removeAll(m_prefixo + banco);
}

void Assenta(db::Connection& c) {
    const QString tabelas =
        c.scalar(QStringLiteral("SELECT string_agg(quote_ident(schemaname) || '.' || quote_ident(tablename), ', ') "
                                "FROM pg_tables WHERE schemaname = current_schema()"))
            .toString();
    // With no tables string_agg gives NULL, hence an empty text, and a VACUUM without a list would
    // take the whole database. VACUUM cannot run inside a transaction, so the connection must not
    // have one open.
    if (!tabelas.isEmpty()) c.exec(QStringLiteral("VACUUM (ANALYZE) ") + tabelas);
    try {
        c.exec(QStringLiteral("CHECKPOINT"));
    } catch (const db::DbError&) {
    }
}

SessaoPostgres::SessaoPostgres(const QString& conninfo) {
    m_pg = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(m_pg) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it. The
        // destructor does not run when a constructor throws, so the connection is released here.
        const std::string e = PQerrorMessage(m_pg);
        PQfinish(m_pg);
        m_pg = nullptr;
        throw std::runtime_error("connect: " + e);
    }
    // Otherwise libpq prints a notice on stderr for each DROP ... IF EXISTS that finds nothing.
    PQclear(PQexec(m_pg, "SET client_min_messages TO warning"));
}

SessaoPostgres::~SessaoPostgres() { PQfinish(m_pg); }

long long SessaoPostgres::executa(const std::string& sql, const std::vector<std::string>& valores) {
    std::vector<const char*> v;
    // The pointers borrow from valores, which outlives the call.
    for (const std::string& s : valores) v.push_back(s.c_str());
    // Without values the simple protocol is used. With them, the null types leave the server to
    // infer each one, and the last 0 asks for results as text.
    PGresult* r = valores.empty() ? PQexec(m_pg, sql.c_str())
                                  : PQexecParams(m_pg, sql.c_str(), int(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        const std::string e = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(sql.substr(0, 60) + ": " + e);
    }
    // Empty for commands that count no rows, such as CREATE, which atoll reads as 0. A NULL has
    // length 0 and an empty value, so it adds nothing.
    long long soma = std::atoll(PQcmdTuples(r));
    // Every value of every row read, as the run reads each.
    for (int i = 0; i < PQntuples(r); ++i)
        for (int k = 0; k < PQnfields(r); ++k) soma += PQgetlength(r, i, k) + (PQgetvalue(r, i, k)[0] != 0);
    PQclear(r);
    return soma;
}

void EnviaCopia(pg_conn* pg, const std::string& copia, const char* linhas, size_t tamanho) {
    PGresult* r = PQexec(pg, copia.c_str());
    const bool aberto = PQresultStatus(r) == PGRES_COPY_IN;
    std::string erro = aberto ? "" : PQresultErrorMessage(r);
    PQclear(r);
    if (!aberto) throw std::runtime_error("copy in: " + erro + " in " + copia);
    // In pieces, as the program sends them: libpq copies what it is given into its own buffer.
    constexpr size_t kPedaco = 256 * 1024;
    // 600 KiB go as 256, 256 and 88. The pieces also keep each length within the int that libpq
    // takes. With no bytes the loop is skipped and the COPY still ends properly.
    for (size_t i = 0; i < tamanho; i += kPedaco)
        if (PQputCopyData(pg, linhas + i, int(std::min(kPedaco, tamanho - i))) != 1)
            throw std::runtime_error(std::string("copy in: ") + PQerrorMessage(pg));
    if (PQputCopyEnd(pg, nullptr) != 1) throw std::runtime_error(std::string("copy in: ") + PQerrorMessage(pg));
    // Read until null, or the connection would stay busy and refuse the next command. Rows the
    // server rejects show up here, and the first error is the one kept.
    while (PGresult* x = PQgetResult(pg)) {
        if (PQresultStatus(x) != PGRES_COMMAND_OK && erro.empty()) erro = PQresultErrorMessage(x);
        PQclear(x);
    }
    if (!erro.empty()) throw std::runtime_error("copy in: " + erro + " in " + copia);
}

void SessaoPostgres::copiaPara(const std::string& tabela, const std::string& colunas, const QByteArray& linhas) {
    EnviaCopia(m_pg, "COPY " + tabela + " (" + colunas + ") FROM STDIN", linhas.constData(), size_t(linhas.size()));
}

QByteArray SessaoPostgres::copiaDe(const std::string& selecao) {
    PGresult* r = PQexec(m_pg, ("COPY (" + selecao + ") TO STDOUT").c_str());
    if (PQresultStatus(r) != PGRES_COPY_OUT) {
        const std::string e = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error("copy out: " + e);
    }
    PQclear(r);
    QByteArray dados;
    char* linha = nullptr;
    int n;
    // Waits for a row at a time and returns its length, or a negative number when there are no
    // more. libpq allocates the buffer for each row, so each is freed here.
    while ((n = PQgetCopyData(m_pg, &linha, 0)) > 0) {
        dados.append(linha, n);
        PQfreemem(linha);
    }
    while (PGresult* x = PQgetResult(m_pg)) PQclear(x);
    return dados;
}

} // namespace medicao
