/*
 * Records what a run does to a SQLite database and replays it as a bare loop of the SQLite C API,
 * so that both can be timed on the same statements. Gravacao traces a connection into a Roteiro of
 * texts, executions and bound values; Grava wraps that around a run on a copy, and GravaCorrida
 * adds the bytes of the files the run wrote. ReproduzCorrida reads the inputs, replays the Roteiro
 * with Reproduz and puts the output files in place. MedeReproducao keeps the order: record, check
 * the replay against the run, then time it.
 */
#include "ReproducaoSql.h"
#include "ComparaExecucao.h"
#include "Medicao.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>
#include <map>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <stdexcept>

namespace reproducao {

namespace {

// A type of its own, so that registra catches just the failures to read values back.
struct Erro : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Falha(const std::string& sql, const char* porque) {
    throw Erro(std::string("cannot read back the values of a recorded statement (") + porque + "): " +
               sql.substr(0, 200));
}

// The literal at `p` of the expanded text as sqlite3_expanded_sql writes it: NULL, an
// integer, a real ("%!.15g"), 'text' with its quotes doubled, or x'hex'.
void Literal(const std::string& sql, const std::string& x, size_t& p, Roteiro& r) {
    // On return p stands just after the literal, where Valores goes on comparing. Text and blob
    // bytes go to the end of r.bytes and the Valor keeps their offset and length, since a pointer
    // would not survive the string's growth.
    Valor v;
    if (x.compare(p, 4, "NULL") == 0) {
        p += 4;
    } else if (x[p] == '\'') {
        v.tipo = SQLITE_TEXT;
        v.inicio = r.bytes.size();
        for (++p;; ++p) {
            if (p >= x.size()) Falha(sql, "unterminated text");
            if (x[p] == '\'') {
                // A doubled quote stands for one: 'a''b' yields the three bytes a'b, while a quote
                // followed by anything else ends the text.
                if (p + 1 < x.size() && x[p + 1] == '\'') ++p;
                else break;
            }
            r.bytes += x[p];
        }
        ++p;
        v.tamanho = std::uint32_t(r.bytes.size() - v.inicio);
    } else if ((x[p] == 'x' || x[p] == 'X') && p + 1 < x.size() && x[p + 1] == '\'') {
        v.tipo = SQLITE_BLOB;
        v.inicio = r.bytes.size();
        // Two hex digits make one byte: x'0AFF' yields the bytes 10 and 255, and x'' a blob of
        // length zero.
        for (p += 2; p + 1 < x.size() && x[p] != '\''; p += 2)
            r.bytes += char(std::strtol(x.substr(p, 2).c_str(), nullptr, 16));
        ++p;
        v.tamanho = std::uint32_t(r.bytes.size() - v.inicio);
    } else {
        const size_t inicio = p;
        // A point or an exponent marks a real, so 8.0 comes back as SQLITE_FLOAT and 8 as
        // SQLITE_INTEGER.
        bool real = false;
        while (p < x.size() && (std::isdigit(static_cast<unsigned char>(x[p])) || x[p] == '-' || x[p] == '+' ||
                                x[p] == '.' || x[p] == 'e' || x[p] == 'E')) {
            real = real || x[p] == '.' || x[p] == 'e' || x[p] == 'E';
            ++p;
        }
        if (p == inicio) Falha(sql, "no literal");
        const std::string n = x.substr(inicio, p - inicio);
        if (real) {
            v.tipo = SQLITE_FLOAT;
            v.numero = std::strtod(n.c_str(), nullptr);
        } else {
            v.tipo = SQLITE_INTEGER;
            v.inteiro = std::strtoll(n.c_str(), nullptr, 10);
        }
    }
    r.valores.push_back(v);
}

// The values bound to one execution: its text and its expanded text walked together, a
// literal read wherever the text has a parameter outside its own quotes, and put at the
// parameter's number as SQLite numbers them ("?" the next, "?NNN" its own, a named one the
// next at its first appearance and the same after).
void Valores(const std::string& s, const std::string& x, Roteiro& r) {
    // The values of this execution start at base, and parameter k goes to base + k - 1, so
    // Reproduz can bind them by position alone.
    const size_t base = r.valores.size();
    std::vector<std::pair<std::string, int>> nomes;
    // The highest parameter number so far. In "?3, ?, :a, :a" the numbers are 3, 4, 5 and 5: five
    // slots are kept, and slots 1 and 2, which no parameter fills, hold a default Valor.
    int n = 0;
    size_t i = 0, p = 0;
    char aspas = 0;
    const auto nome = [&](size_t k) {
        return k < s.size() && (std::isalnum(static_cast<unsigned char>(s[k])) || s[k] == '_');
    };
    while (i < s.size()) {
        const char c = s[i];
        const bool marca = c == '?' || ((c == ':' || c == '@' || c == '$') && nome(i + 1));
        if (!aspas && marca) {
            const size_t inicio = ++i;
            while (nome(i)) ++i;
            const std::string rotulo = s.substr(inicio, i - inicio);
            int indice;
            if (c == '?') {
                indice = rotulo.empty() ? n + 1 : std::atoi(rotulo.c_str());
            } else {
                // The prefix is part of the name, so :a and @a are two parameters.
                const std::string chave = c + rotulo;
                indice = 0;
                for (const auto& [k, v] : nomes)
                    if (k == chave) indice = v;
                if (!indice) nomes.emplace_back(chave, indice = n + 1);
            }
            n = std::max(n, indice);
            if (p >= x.size()) Falha(s, "the expanded text is shorter");
            // Literal appends its value at the end of r.valores, so it is taken off again before
            // the list grows to the highest number, and then put in its own slot. A repeated
            // parameter writes over the slot it already has.
            Literal(s, x, p, r);
            const Valor v = r.valores.back();
            r.valores.pop_back();
            if (r.valores.size() < base + size_t(n)) r.valores.resize(base + size_t(n));
            r.valores[base + size_t(indice) - 1] = v;
            continue;
        }
        // A marker inside quotes is plain text. A doubled quote closes and reopens at once, which
        // leaves the state right for what follows.
        if (aspas ? c == aspas : (c == '\'' || c == '"')) aspas = aspas ? 0 : c;
        // Outside the literals both texts must agree character by character. A difference means
        // that parameters and literals no longer pair up, so the recording fails instead of
        // keeping values in the wrong places.
        if (p >= x.size() || x[p] != c)
            Falha(s, ("the texts part at " + std::to_string(i) + ": \"" + s.substr(i, 40) + "\" against \"" +
                      x.substr(p, 40) + "\"").c_str());
        ++i;
        ++p;
    }
    if (p != x.size()) Falha(s, "the expanded text is longer");
}

// Takes SQLITE_ROW and SQLITE_DONE as success too, so it serves the result of a step as well as
// that of a prepare.
void Verifica(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

} // namespace

Gravacao::Gravacao(db::Connection& c) : m_db(c.sqliteHandle()) {
    if (!m_db) throw std::runtime_error("not a SQLite connection");
    // SQLite keeps `this` for the callback, so the object must stay where it is, and the
    // connection open, until para() or the destructor takes the trace off.
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE, &Gravacao::registra, this);
}

Gravacao::~Gravacao() {
    if (m_db) sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

Roteiro Gravacao::para() {
    // The trace comes off before the script is handed over, and the null m_db leaves the
    // destructor nothing to do. A failure kept by registra is thrown here, outside SQLite's own
    // calls.
    if (m_db) sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    m_db = nullptr;
    if (!m_erro.empty()) throw std::runtime_error(m_erro);
    return std::move(m_r);
}

// SQLite calls this from inside a step or a reset, so a failure to read values is kept in m_erro
// rather than thrown through C code. STMT opens an execution and adds its Passo, ROW counts its
// rows and PROFILE closes it. m_corrente ties each running statement to its Passo, so that
// executions which interleave keep their own counts.
int Gravacao::registra(unsigned evento, void* eu, void* p, void* x) {
    auto* g = static_cast<Gravacao*>(eu);
    auto* st = static_cast<sqlite3_stmt*>(p);
    Roteiro& r = g->m_r;
    if (evento == SQLITE_TRACE_ROW || evento == SQLITE_TRACE_PROFILE) {
        const auto i = g->m_corrente.find(st);
        if (i == g->m_corrente.end()) return 0;
        if (evento == SQLITE_TRACE_ROW) {
            ++r.passos[i->second].linhas;
        } else {
            // The profile comes once an execution ends: from the step that found its end (the
            // statement then no longer busy) or from the reset that cut it short.
            r.passos[i->second].completo = !sqlite3_stmt_busy(st);
            g->m_corrente.erase(i);
        }
        return 0;
    }
    if (evento != SQLITE_TRACE_STMT) return 0;
    // SQLite reports a trigger's program as a comment that begins with two dashes, on the
    // statement that fired it. The replayed statement fires the trigger itself; another Passo
    // would run that statement twice.
    if (static_cast<const char*>(x) && std::string_view(static_cast<const char*>(x)).starts_with("--")) return 0;
    if (!g->m_erro.empty()) return 0;
    const std::string sql = sqlite3_sql(st);
    // Equal texts share one index, which lets Reproduz prepare each distinct text once.
    std::uint32_t texto = 0;
    while (texto < r.textos.size() && r.textos[texto] != sql) ++texto;
    if (texto == r.textos.size()) r.textos.push_back(sql);
    Passo passo{texto, 0, r.valores.size()};
    char* expandida = sqlite3_expanded_sql(st);
    try {
        if (!expandida) Falha(sql, "no expanded text");
        Valores(sql, expandida, r);
    } catch (const Erro& e) {
        g->m_erro = e.what();
    }
    sqlite3_free(expandida);
    // Counts slots rather than markers: a text whose one parameter is ?3 gives 3.
    passo.valores = std::uint32_t(r.valores.size() - passo.primeiro);
    g->m_corrente[st] = r.passos.size();
    r.passos.push_back(passo);
    return 0;
}

// Runs the steps one after the other in the order they began, even where the run interleaved them.
// The result adds text lengths to the other columns' values read as integers: it keeps the reads
// in use and is no byte count.
sqlite3_int64 Reproduz(sqlite3* db, const Roteiro& r) {
    std::vector<sqlite3_stmt*> preparados(r.textos.size(), nullptr);
    std::vector<std::string> textos;
    sqlite3_int64 lido = 0;
    try {
        for (const Passo& p : r.passos) {
            sqlite3_stmt*& st = preparados[p.texto];
            const std::string& sql = r.textos[p.texto];
            // Prepared at first use, since a text may name a table that an earlier step creates.
            if (!st) Verifica(db, sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr));
            for (std::uint32_t i = 0; i < p.valores; ++i) {
                const Valor& v = r.valores[p.primeiro + i];
                const int k = int(i + 1);
                switch (v.tipo) {
                case SQLITE_INTEGER: sqlite3_bind_int64(st, k, v.inteiro); break;
                case SQLITE_FLOAT: sqlite3_bind_double(st, k, v.numero); break;
                case SQLITE_TEXT:
                    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, which holds
                    // because r does not change during the replay. data() is not null even for an
                    // empty text, which is thus bound as empty and not as NULL.
                    sqlite3_bind_text(st, k, r.bytes.data() + v.inicio, int(v.tamanho), SQLITE_STATIC);
                    break;
                case SQLITE_BLOB:
                    sqlite3_bind_blob(st, k, r.bytes.data() + v.inicio, int(v.tamanho), SQLITE_STATIC);
                    break;
                default: sqlite3_bind_null(st, k);
                }
            }
            // The rows the run stepped, then the step that found the end where the run took it:
            // a read the run left part way (a scalar's first row) costs the loop no more.
            // Each text's bytes taken into one reused row, as a reader holding the row must:
            // its length alone is not the text fetched. Each column is looked up once; on a
            // handle without a mutex its value is read as it stands.
            int rc = SQLITE_ROW;
            // A read of 3 rows taken to its end makes 3 steps here and a fourth below; a scalar
            // left after its first row makes one. An UPDATE without rows skips this loop and runs
            // in the step below.
            for (std::uint32_t linha = 0; linha < p.linhas && (rc = sqlite3_step(st)) == SQLITE_ROW; ++linha) {
                const int n = sqlite3_column_count(st);
                // Grows and does not shrink, so the strings keep their room from one statement to
                // the next.
                if (textos.size() < size_t(n)) textos.resize(size_t(n));
                for (int k = 0; k < n; ++k) {
                    sqlite3_value* v = sqlite3_column_value(st, k);
                    if (sqlite3_value_type(v) == SQLITE_TEXT) {
                        // The text is fetched before its length, since fetching it may convert the
                        // value and change the byte count.
                        const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
                        const int bytes = sqlite3_value_bytes(v);
                        textos[size_t(k)].assign(t, size_t(bytes));
                        lido += bytes;
                    } else {
                        lido += sqlite3_value_int64(v);
                    }
                }
            }
            if (rc == SQLITE_ROW && p.completo) rc = sqlite3_step(st);
            Verifica(db, rc);
            // A statement must be reset before it can be bound again. The reset also ends a read
            // left part way, which would otherwise stay open.
            sqlite3_reset(st);
        }
    } catch (...) {
        // Finalizing a null pointer does nothing, so texts not reached yet need no test.
        for (sqlite3_stmt* st : preparados) sqlite3_finalize(st);
        throw;
    }
    for (sqlite3_stmt* st : preparados) sqlite3_finalize(st);
    return lido;
}

Roteiro Grava(const QString& origem, const QString& feito, const std::function<void(db::Connection&)>& corrida) {
    medicao::Copia(origem, feito);
    db::Connection c;
    c.openSqlite(feito);
    Roteiro r;
    {
        Gravacao g(c);
        corrida(c);
        r = g.para();
    }
    // The recording has ended, so this is not in the script. It moves what a write-ahead log still
    // holds into the database file, which Tabelas reads later.
    c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return r;
}

// The caller closes the handle. It has no mutex, so one thread at a time may use it.
sqlite3* Abre(const QString& caminho) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(caminho.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("open " + caminho.toStdString());
    Verifica(db, sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr));
    return db;
}

namespace {

// Each table of the file and a digest of its rows in rowid order (every value's type and
// bytes), with the count of rows.
std::map<std::string, std::pair<std::uint64_t, long long>> Tabelas(const QString& caminho) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(caminho.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("open " + caminho.toStdString());
    std::vector<std::string> nomes;
    sqlite3_stmt* st = nullptr;
    // Internal tables such as sqlite_sequence are listed too, so the AUTOINCREMENT counters are
    // compared as well.
    Verifica(db, sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st,
                                    nullptr));
    while (sqlite3_step(st) == SQLITE_ROW) nomes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    std::map<std::string, std::pair<std::uint64_t, long long>> r;
    for (const std::string& t : nomes) {
        std::uint64_t h = 1469598103934665603ull;
        const auto mistura = [&h](const void* p, size_t n) {
            for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
        };
        long long linhas = 0;
        // The fixed order makes the digest depend on the rows and not on the query plan. A WITHOUT
        // ROWID table fails to prepare here and throws.
        Verifica(db, sqlite3_prepare_v2(db, ("SELECT * FROM \"" + t + "\" ORDER BY rowid").c_str(), -1, &st, nullptr));
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++linhas;
            for (int k = 0, n = sqlite3_column_count(st); k < n; ++k) {
                const int tipo = sqlite3_column_type(st, k);
                // The type goes in first, so that the integer 1 and the real 1.0, or NULL and an
                // empty text, do not feed the digest the same bytes.
                mistura(&tipo, sizeof tipo);
                if (tipo == SQLITE_INTEGER) {
                    const sqlite3_int64 v = sqlite3_column_int64(st, k);
                    mistura(&v, sizeof v);
                } else if (tipo == SQLITE_FLOAT) {
                    const double v = sqlite3_column_double(st, k);
                    mistura(&v, sizeof v);
                } else if (tipo != SQLITE_NULL) {
                    const void* p = sqlite3_column_blob(st, k);
                    mistura(p, size_t(sqlite3_column_bytes(st, k)));
                }
            }
        }
        sqlite3_finalize(st);
        r[t] = {h, linhas};
    }
    sqlite3_close(db);
    return r;
}

} // namespace

void Confere(const QString& origem, const QString& trabalho, const QString& feito, const Roteiro& r) {
    medicao::Copia(origem, trabalho);
    sqlite3* db = Abre(trabalho);
    try {
        Reproduz(db, r);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    // Closed before the comparison, so that Tabelas opens a file no longer in use by the replay.
    sqlite3_close(db);
    const auto programa = Tabelas(feito), laco = Tabelas(trabalho);
    for (const auto& [t, d] : programa) {
        const auto it = laco.find(t);
        if (it == laco.end() || it->second != d)
            throw std::runtime_error("the loop did not leave what the run left in " + t + " (the run " +
                                     std::to_string(d.second) + " rows, the loop " +
                                     std::to_string(it == laco.end() ? -1 : it->second.second) + ")");
    }
    // The tables of the run were all found above, so unequal counts mean that the loop left one
    // the run has not.
    if (laco.size() != programa.size()) throw std::runtime_error("the loop left other tables than the run");
}

Corrida GravaCorrida(const QString& origem, const QString& feito, const QString& pasta, const Programa& programa) {
    // Emptied first, because the plain files found here after the run are taken as its output.
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    Corrida r;
    r.roteiro = Grava(origem, feito, [&](db::Connection& c) { programa(c, pasta); });
    const QDir d(pasta);
    for (const QString& nome : d.entryList(QDir::Files, QDir::Name)) {
        QFile f(d.filePath(nome));
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("read " + f.fileName().toStdString());
        r.saidas.emplace_back(nome, f.readAll());
    }
    return r;
}

namespace {

[[noreturn]] void FalhaArquivo(const char* oque, const QByteArray& caminho) {
    throw std::runtime_error(std::string(oque) + " " + caminho.toStdString() + ": " + std::strerror(errno));
}

// A file's bytes read whole into `buffer` (its room reused); their count.
sqlite3_int64 LeInteiro(const QByteArray& caminho, std::string& buffer) {
    const int fd = ::open(caminho.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) FalhaArquivo("open", caminho);
    sqlite3_int64 total = 0;
    // Each read overwrites the buffer from its start and just the count is kept. A regular file of
    // 150,000 bytes normally comes as 65,536, 65,536 and 18,928, and the 0 after them ends the
    // loop.
    buffer.resize(1 << 16);
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) != 0; total += n)
        if (n < 0) {
            ::close(fd);
            FalhaArquivo("read", caminho);
        }
    ::close(fd);
    return total;
}

// `bytes` as the file `caminho`: a new file beside it, synced, renamed over it, the folder synced.
void ColocaArquivo(const QByteArray& caminho, const QByteArray& pasta, const QByteArray& bytes) {
    // In the same folder, where the rename replaces the old file in one step: whoever opens the
    // name finds the old bytes or the new, not a part.
    const QByteArray provisorio = caminho + ".novo";
    const int fd = ::open(provisorio.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) FalhaArquivo("open", provisorio);
    for (qsizetype feito = 0; feito < bytes.size();) {
        // write may take fewer bytes than asked, so the next round goes on from where it stopped.
        const ssize_t n = ::write(fd, bytes.constData() + feito, size_t(bytes.size() - feito));
        if (n < 0) {
            ::close(fd);
            FalhaArquivo("write", provisorio);
        }
        feito += n;
    }
    // Synced before the rename, so that the final name does not point to bytes that are not on
    // disk yet if the machine stops in between.
    if (::fsync(fd) != 0) FalhaArquivo("fsync", provisorio);
    ::close(fd);
    if (std::rename(provisorio.constData(), caminho.constData()) != 0) FalhaArquivo("rename", caminho);
    const int dfd = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) FalhaArquivo("open", pasta);
    // Makes the rename itself durable. EINVAL passes, as some file systems cannot sync a folder.
    if (::fsync(dfd) != 0 && errno != EINVAL) FalhaArquivo("fsync", pasta);
    ::close(dfd);
}

} // namespace

// `banco` must stand as the run found its own database, since the recorded values and row counts
// belong to that state.
sqlite3_int64 ReproduzCorrida(const QString& banco, const QString& pasta, const Corrida& c) {
    sqlite3_int64 lido = 0;
    std::string buffer;
    for (const QString& e : c.entradas) lido += LeInteiro(QFile::encodeName(e), buffer);
    sqlite3* db = Abre(banco);
    try {
        lido += Reproduz(db, c.roteiro);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    const QByteArray p = QFile::encodeName(pasta);
    for (const auto& [nome, bytes] : c.saidas) ColocaArquivo(QFile::encodeName(pasta + QLatin1Char('/') + nome), p, bytes);
    sqlite3_close(db);
    return lido;
}

void MedeReproducao(benchmark::State& state, const QString& origem, const Programa& programa,
                    const std::vector<QString>& entradas) {
    QTemporaryDir pasta;
    const QString feito = pasta.filePath(QStringLiteral("feito.db")), trabalho = pasta.filePath(QStringLiteral("trabalho.db"));
    const QString saidaPrograma = pasta.filePath(QStringLiteral("programa")), saida = pasta.filePath(QStringLiteral("replay"));
    auto c = std::make_unique<Corrida>(GravaCorrida(origem, feito, saidaPrograma, programa));
    c->entradas = entradas;
    // One of the three is enough: a run may just read inputs or just write files.
    if (c->saidas.empty() && entradas.empty() && c->roteiro.passos.empty())
        throw std::runtime_error("the run made nothing to replay");
    QDir().mkpath(saida);
    // The check: every table as the run left it, each output the run's bytes.
    Confere(origem, trabalho, feito, c->roteiro);
    // Confere has already replayed on `trabalho`, so it is copied anew.
    medicao::Copia(origem, trabalho);
    ReproduzCorrida(trabalho, saida, *c);
    for (const auto& [nome, bytes] : c->saidas) {
        QFile f(saida + QLatin1Char('/') + nome);
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != bytes)
            throw std::runtime_error("the replay did not write " + nome.toStdString() + " as the run did");
    }
    sqlite3_int64 lido = 0;
    // Recording and checks stay outside the measured work, which is the replay alone.
    compara::MedeCopia(state, origem, trabalho, 0, [&] { lido += ReproduzCorrida(trabalho, saida, *c); });
    benchmark::DoNotOptimize(lido);
    // The output of one replay, not the sum over the rounds.
    double bytes = 0;
    for (const auto& s : c->saidas) bytes += double(s.second.size());
    // Counts executions, not distinct texts: one UPDATE run 500 times adds 500.
    state.counters["comandos"] = double(c->roteiro.passos.size());
    state.counters["saida_bytes"] = bytes;
}

} // namespace reproducao
