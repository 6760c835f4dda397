/*
 * Measures the conversation of a run with a PostgreSQL server from libpq's own trace, and gives
 * the bare libpq loops the means to make the same reads and writes again. A Conta traces from its
 * construction until total(), which reads the trace once and fills the texts, values, batches and
 * bytes that its other methods return, so those have answers after it. The libpq functions take
 * their statements from such a filled Conta, run them through Executa or a Cursor on the session
 * that Sessao borrows from the Qt driver, and Confere holds the two traces against each other.
 * Server errors in Executa and Cursor surface as std::runtime_error.
 */
#include "ViagensPostgres.h"
#include "TracoSql.h"
#include "ComparaExecucao.h"
#include "DiaReusado.h"
#include "MesConsole.h"
#include "ServidorPostgres.h"
#include "core/Horas.h"
#include <QSet>
#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>
#include <stdexcept>

namespace viagens {

// The session stays the Qt driver's, and must outlive this value, because total() still calls
// libpq on it.
Conta::Conta(db::Connection& c) : Conta(libpq::Sessao(c)) {}

Conta::Conta(pg_conn* pg) : m_pg(pg) {
    m_f = std::tmpfile();
    if (!m_f) throw std::runtime_error("tmpfile");
    PQtrace(m_pg, m_f);
    // Set after PQtrace, which starts with its flags cleared. Without timestamps a line begins
    // with its direction, the "F" or "B" that total() tests at the first byte.
    PQsetTraceFlags(m_pg, PQTRACE_SUPPRESS_TIMESTAMPS);
}

// Stops the trace and closes the file when nobody asked for the total; otherwise total() returns
// its kept number and does nothing more.
Conta::~Conta() { total(); }

namespace {

// The text of a simple query or a statement parsed, from its trace line's fields after the
// message's name: the first quoted field of a Query, the second of a Parse. A cursor's
// declaration counts as the selection it declares, a statement the Qt driver prepares as
// the statement.
std::string Texto(const char* campos, bool parse) {
    const char* a = std::strchr(campos, '"');
    // A Parse names its statement first: in Parse "" "SELECT 1" this steps over the closing quote
    // of the name to the opening quote of the text.
    if (a && parse) a = std::strchr(std::strchr(a + 1, '"') + 1, '"');
    if (!a) return {};
    // Searched from the end of the line, so that quoted identifiers inside the statement do not
    // cut it short.
    const char* b = std::strrchr(a + 1, '"');
    if (!b || b <= a) return {};
    std::string t(a + 1, b);
    if (t.starts_with("DECLARE ")) {
        const size_t i = t.find(" CURSOR FOR ");
        // 12 is the length of " CURSOR FOR ": "DECLARE c NO SCROLL CURSOR FOR SELECT 1" becomes
        // "SELECT 1", the same text as that selection sent without a cursor.
        if (i != std::string::npos) t = t.substr(i + 12);
    } else if (t.starts_with("PREPARE ")) {
        const size_t i = t.find(" AS ");
        // The first " AS " is the PREPARE's own, since it comes before the statement; later ones
        // are column aliases and stay.
        if (i != std::string::npos) t = t.substr(i + 4);
    }
    return t;
}

// The values of "EXECUTE name (v1, 'v2', ...)" as texts: the literals unquoted.
std::vector<std::string> Valores(const std::string& t) {
    std::vector<std::string> r;
    // With "EXECUTE q (7, 'a''b')" the result is the two texts 7 and a'b; a statement without a
    // parenthesis has no values.
    size_t i = t.find('(');
    if (i == std::string::npos) return r;
    ++i;
    while (i < t.size() && t[i] != ')') {
        while (i < t.size() && t[i] == ' ') ++i;
        std::string v;
        if (i < t.size() && t[i] == '\'') {
            for (++i; i < t.size(); ++i) {
                // A doubled quote stands for one quote inside the literal; a single one ends it.
                // Commas and parentheses met here belong to the value.
                if (t[i] == '\'' && i + 1 < t.size() && t[i + 1] == '\'') v += t[++i];
                else if (t[i] == '\'') break;
                else v += t[i];
            }
            ++i;
        } else {
            while (i < t.size() && t[i] != ',' && t[i] != ')') v += t[i++];
        }
        r.push_back(v);
        if (i < t.size() && t[i] == ',') ++i;
    }
    return r;
}

// The values of a Bind's trace fields (` "portal" "statement" <formats...> <n> <length>
// 'value' ...`) as texts; a NULL as an empty text.
std::vector<std::string> ValoresBind(const char* campos) {
    std::vector<std::string> r;
    const char* p = campos;
    // Passes the four quotes around the portal's and the statement's names, which leaves p at the
    // count of formats.
    for (int aspas = 0; aspas < 4 && p; ++aspas) p = std::strchr(p, '"') ? std::strchr(p, '"') + 1 : nullptr;
    if (!p) return r;
    char* fim = nullptr;
    // The formats are counted, then listed; each is read only to move p past it. For "" "" 0 2 2
    // '10' -1 there are no formats and two values: 10 and a NULL.
    const long formatos = std::strtol(p, &fim, 10);
    p = fim;
    for (long i = 0; i < formatos; ++i) {
        std::strtol(p, &fim, 10);
        p = fim;
    }
    const long n = std::strtol(p, &fim, 10);
    p = fim;
    for (long i = 0; i < n; ++i) {
        const long tamanho = std::strtol(p, &fim, 10);
        p = fim;
        // A NULL has a negative length and no quoted text after it, so p already stands at the
        // next length.
        if (tamanho < 0) {
            r.emplace_back();
            continue;
        }
        p = std::strchr(p, '\'');
        // Stops at a value whose quoted text is missing or shorter than its length, keeping those
        // read before it.
        if (!p || long(std::strlen(p + 1)) < tamanho) break;
        // Taken by its length and not up to the next quote, because a value may hold quotes
        // itself.
        r.emplace_back(p + 1, size_t(tamanho));
        // Moves over the opening quote, the value and the closing quote.
        p += tamanho + 2;
    }
    return r;
}

} // namespace

int Conta::total() {
    // m_total is -1 until the trace is read. The file is closed by then, so later calls must
    // return here.
    if (m_total >= 0) return m_total;
    // The trace must end before the file is read, or further messages would be written into it at
    // the reading position.
    PQuntrace(m_pg);
    std::rewind(m_f);
    // Lines "F\t<length>\t<message>\t...": the frontend's messages.
    int n = 0;
    std::map<std::string, std::string> preparados;
    std::string parseado;
    char* linha = nullptr;
    size_t tamanho = 0;
    while (getline(&linha, &tamanho, m_f) > 0) {
        // "B\t<length>\t...": what the server sent (its type byte, then the length counted).
        if (std::strncmp(linha, "B\t", 2) == 0) {
            // The length on the line leaves out the type byte: "B", 5, ReadyForQuery adds 6.
            m_recebidos += 1 + std::atoll(linha + 2);
            continue;
        }
        if (std::strncmp(linha, "F\t", 2) != 0) continue;
        const char* m = std::strchr(linha + 2, '\t');
        if (!m) continue;
        ++m;
        // Checks the character after the name too, so that a longer message name with the same
        // beginning does not match.
        const auto e = [m](const char* nome) {
            const size_t k = std::strlen(nome);
            return std::strncmp(m, nome, k) == 0 && (m[k] == '\t' || m[k] == '\n' || m[k] == '\0');
        };
        // A statement with values the data layer sends as one unnamed statement: its Parse,
        // then its Bind with the values (a cursor's declaration is the run's own reading).
        if (e("Bind")) {
            // Cleared after use, so a Parse gives its text to one Bind at most.
            if (!parseado.empty()) m_preparadas.push_back({parseado, ValoresBind(m)});
            parseado.clear();
        }
        if (e("Query") || e("Parse")) {
            const std::string t = Texto(m, e("Parse"));
            if (!t.empty()) ++m_textos[t];
            // A new statement drops a Parse still waiting for its Bind, whose values would
            // otherwise be joined to the wrong text.
            parseado.clear();
            // The 11 characters are the message's name, the empty statement name and the quote
            // that opens the text, so m + 11 is the first character of the SQL.
            if (e("Parse") && std::strncmp(m, "Parse\t \"\" \"", 11) == 0 &&
                std::strncmp(m + 11, "DECLARE ", 8) != 0)
                parseado = t;
            // The driver's own statements: "PREPARE name AS ...", then "EXECUTE name (...)".
            if (e("Query")) {
                const char* a = std::strchr(m, '"');
                const char* b = a ? std::strrchr(a + 1, '"') : nullptr;
                const std::string q = b ? std::string(a + 1, b) : std::string();
                if (q.starts_with("PREPARE ")) {
                    // "PREPARE " and "EXECUTE " both have 8 characters, so the name starts at 8.
                    // The text kept is the one Texto already stripped of its PREPARE.
                    preparados[q.substr(8, q.find(' ', 8) - 8)] = t;
                } else if (q.starts_with("EXECUTE ")) {
                    // The name ends at a space or a parenthesis, whichever is first, or at the end
                    // of the text when the statement has no values.
                    const auto it = preparados.find(q.substr(8, q.find_first_of(" (", 8) - 8));
                    // A statement prepared before the trace began is not in the map, and its run
                    // is not recorded.
                    if (it != preparados.end()) m_preparadas.push_back({it->second, Valores(q)});
                } else if (QByteArray::fromStdString(q.substr(0, 7)).toUpper() == "SELECT ") {
                    m_preparadas.push_back({q, {}});  // one without values, run as it is
                }
            }
        }
        if (e("Query") && Texto(m, false).starts_with("FETCH ")) {
            // Leaves before the count below, so that a batch enters lotes() and not total(); Mede
            // adds the two.
            ++m_lotes;  // a cursor's batch
            continue;
        }
        // An extended query is several messages but one wait, at its Sync. A COPY begun by a
        // simple query is two: the Query and the CopyDone.
        for (const char* espera : {"Query", "Sync", "CopyDone", "CopyFail", "FunctionCall"})
            if (e(espera)) ++n;
    }
    // getline allocates the line with malloc and enlarges it as needed, so one free at the end
    // releases it.
    std::free(linha);
    std::fclose(m_f);
    m_f = nullptr;
    m_total = n;
    return n;
}

std::string Conta::primeiro(const std::string& inicio, const std::string& contem) const {
    // An empty text is found in every statement, so with the default only the beginning decides.
    for (const auto& [t, n] : m_textos)
        if (t.starts_with(inicio) && t.find(contem) != std::string::npos) return t;
    throw std::runtime_error("the run sent no statement \"" + inicio + "..." + contem + "\"");
}

int Conta::vezes(const std::string& texto) const {
    const auto it = m_textos.find(texto);
    return it == m_textos.end() ? 0 : it->second;
}

void Mede(benchmark::State& state, const QString& prefixo, const std::function<void(db::Connection&, int)>& gera,
          const std::function<void(db::Connection&)>& roda) {
    // The two sizes make the growth visible: counts of 12 and 12 do not depend on the employees,
    // while 512 and 1,012 mean one round trip for each.
    const int tamanhos[2] = {mesconsole::kEmpregados / 2, mesconsole::kEmpregados};
    int viagens[2] = {0, 0}, lotes[2] = {0, 0};
    double bytes[2] = {0, 0};
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) {
            // Created and filled before the Conta exists, so none of the filling is counted.
            mesconsole::EsquemaPostgres banco(prefixo + QString::number(k),
                                              [&](db::Connection& c) { gera(c, tamanhos[k]); });
            if (!banco.pronto()) {
                state.SkipWithError("TAVRINO_BENCH_PG is not set");
                return;
            }
            Conta conta(banco.conexao());
            roda(banco.conexao());
            // Every round trip: the statements' and the cursors' batches.
            viagens[k] = conta.total() + conta.lotes();
            lotes[k] = conta.lotes();
            bytes[k] = double(conta.recebidos());
        }
    // Each iteration overwrites the arrays, so the counters hold those of the last one.
    state.counters["viagens_pequena"] = viagens[0];
    state.counters["viagens_grande"] = viagens[1];
    state.counters["lotes_pequena"] = lotes[0];
    state.counters["lotes_grande"] = lotes[1];
    state.counters["bytes_pequena"] = bytes[0];
    state.counters["bytes_grande"] = bytes[1];
    state.counters["empregados_pequena"] = tamanhos[0];
    state.counters["empregados_grande"] = tamanhos[1];
}

} // namespace viagens

namespace libpq {

pg_conn* Sessao(db::Connection& c) {
    const QVariant v = c.database().driver()->handle();
    // PGconn is a typedef of pg_conn, and the variant may carry either name. Any other type would
    // make the cast below read a foreign pointer.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        throw std::runtime_error("not a PostgreSQL connection");
    // The variant stores the pointer itself, so constData() is the address of a PGconn*. The
    // driver keeps the ownership: the result must not be closed.
    return *static_cast<PGconn* const*>(v.constData());
}

// Defined here because the header only declares pg_result and does not include libpq's own.
void pg_result_deleter::operator()(pg_result* r) const { PQclear(r); }

Resultado Executa(pg_conn* pg, const std::string& sql, const std::vector<std::string>& valores) {
    std::vector<const char*> v;
    // The pointers lead into valores, which outlives the call; an empty value goes as an empty
    // text.
    for (const std::string& x : valores) v.push_back(x.c_str());
    // Without types given, the server infers them from the statement. This protocol takes a single
    // command in sql, and the trace shows one Sync for it.
    Resultado r(PQexecParams(pg, sql.c_str(), int(v.size()), nullptr, v.data(), nullptr, nullptr, 0));
    const ExecStatusType s = PQresultStatus(r.get());
    // A COPY ... FROM STDIN answers with PGRES_COPY_IN, and the session then waits for its rows. A
    // null result reads as a fatal error and throws.
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_COPY_IN)
        throw std::runtime_error(std::string(PQerrorMessage(pg)) + " in " + sql);
    return r;
}

std::string Numerado(const std::string& sql) {
    std::string r;
    int n = 0;
    for (char ch : sql) {
        // "a = ? and b = ?" becomes "a = $1 and b = $2". The SQL is not parsed, so each question
        // mark must be a placeholder.
        if (ch == '?') r += '$' + std::to_string(++n);
        else r += ch;
    }
    return r;
}

size_t Bytes(const pg_result* r) {
    size_t n = 0;
    for (int i = 0, linhas = PQntuples(r), campos = PQnfields(r); i < linhas; ++i)
        for (int k = 0; k < campos; ++k) n += size_t(PQgetlength(r, i, k)) + (*PQgetvalue(r, i, k) ? 1 : 0);
    return n;
}

Cursor::Cursor(pg_conn* pg, const std::string& sql, const std::vector<std::string>& valores, Forma forma)
    : m_pg(pg), m_forma(forma) {
    if (forma == Forma::Inteiro) {
        m_r = Executa(pg, sql, valores);
        m_pedidas = -1;
        return;
    }
    if (forma == Forma::Corrente) {
        std::vector<const char*> v;
        for (const std::string& x : valores) v.push_back(x.c_str());
        // Single-row mode can be chosen only after the statement is sent and before its first
        // result is taken.
        if (!PQsendQueryParams(pg, sql.c_str(), int(v.size()), nullptr, v.data(), nullptr, nullptr, 0) ||
            !PQsetSingleRowMode(pg))
            throw std::runtime_error(PQerrorMessage(pg));
        // Takes the first row now, so that the columns are known before proxima() is called.
        recebe();
        return;
    }
    static int cursores = 0;
    // The number keeps names apart when several cursors are open in one transaction.
    m_nome = "laco_cursor" + std::to_string(++cursores);
    // A cursor declared without WITH HOLD lives within a transaction, so the caller must have one
    // open.
    Executa(pg, "DECLARE " + m_nome + " NO SCROLL CURSOR FOR " + sql, valores);
    busca();
}

Cursor::~Cursor() {
    // A loop may stop before the last row. The rest has to be taken until libpq returns null, or
    // the session would stay busy and refuse the next statement.
    if (m_forma == Forma::Corrente) {
        while (PGresult* r = PQgetResult(m_pg)) PQclear(r);
        return;
    }
    // After a commit or rollback the cursor is already gone, and in a failed transaction the
    // server would refuse the CLOSE.
    if (m_forma == Forma::Lotes && PQtransactionStatus(m_pg) == PQTRANS_INTRANS)
        PQclear(PQexec(m_pg, ("CLOSE " + m_nome).c_str()));
}

// The next row of a streamed selection, or its end (whose result keeps the columns).
void Cursor::recebe() {
    PGresult* r = PQgetResult(m_pg);
    const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st == PGRES_SINGLE_TUPLE) {
        m_r.reset(r);
        return;
    }
    // Copied before PQclear, which frees the message along with the result.
    const std::string erro = r ? PQresultErrorMessage(r) : PQerrorMessage(m_pg);
    if (st == PGRES_TUPLES_OK) m_r.reset(r);
    else PQclear(r);
    while (PGresult* resto = PQgetResult(m_pg)) PQclear(resto);
    // Set before the throw and after the remaining results are taken, so the session can be used
    // again and proxima() does not ask for more.
    m_acabou = true;
    if (st != PGRES_TUPLES_OK) throw std::runtime_error(erro);
}

void Cursor::busca() {
    // Kept apart from m_lote, which changes below: proxima() compares the rows received with the
    // number asked for.
    m_pedidas = m_lote;
    m_r = Executa(m_pg, "FETCH " + std::to_string(m_pedidas) + " FROM " + m_nome);
    m_linha = -1;
    const int n = PQntuples(m_r.get()), campos = PQnfields(m_r.get());
    // No rows give no width to measure, and the division below would be by zero.
    if (n == 0) return;
    long long bytes = 0;
    for (int i = 0; i < n; ++i) {
        // The width of a row as the protocol sends it: a type byte, four of length and two of
        // column count, then four of length before each value.
        bytes += 7;
        for (int k = 0; k < campos; ++k) bytes += 4 + PQgetlength(m_r.get(), i, k);
    }
    // 96 KB divided by the mean row: 64 rows of 200 bytes make 12,800, and the next batch is
    // 98,304 * 64 / 12,800 = 491 rows. Rows wider than 96 KB still come one at a time.
    m_lote = int(std::clamp<long long>(96 * 1024LL * n / bytes, 1, 4096));
}

bool Cursor::proxima() {
    if (m_fim) return false;
    if (m_forma == Forma::Corrente) {
        // The constructor already took the first row, so the first call only marks it as given.
        // m_linha then stays 0, since each streamed result holds one row.
        if (m_linha < 0) m_linha = 0;
        else if (!m_acabou) recebe();
        m_fim = m_acabou;
        return !m_fim;
    }
    if (++m_linha < PQntuples(m_r.get())) return true;
    // A batch shorter than asked was the last. A full one needs another FETCH, which may bring
    // nothing: a selection of exactly 64 rows takes two, one of 63 takes one.
    if (m_forma == Forma::Lotes && PQntuples(m_r.get()) == m_pedidas) {
        busca();
        if (++m_linha < PQntuples(m_r.get())) return true;
    }
    m_fim = true;
    return false;
}

std::string Lista(const std::vector<int>& codigos) {
    std::string s = "{";
    // The codes 7 and 12 give "{7,12}"; no codes give "{}", an empty array.
    for (size_t i = 0; i < codigos.size(); ++i) s += (i ? "," : "") + std::to_string(codigos[i]);
    return s + "}";
}

// Valid only after proxima() returned true, and the pointer only until the next call, which may
// free the result it leads into. A NULL reads as an empty text.
const char* Cursor::valor(int k) const { return PQgetvalue(m_r.get(), m_linha, k); }

int Cursor::comprimento(int k) const { return PQgetlength(m_r.get(), m_linha, k); }

// A NULL or empty value gives 0.
int Cursor::inteiro(int k) const { return std::atoi(valor(k)); }

int Cursor::campos() const { return PQnfields(m_r.get()); }

const char* Cursor::nome(int k) const { return PQfname(m_r.get(), k); }

size_t Cursor::bytes() const {
    size_t n = 0;
    for (int k = 0, campos = PQnfields(m_r.get()); k < campos; ++k) n += size_t(PQgetlength(m_r.get(), m_linha, k));
    return n;
}

QByteArray Consulta(db::Connection& c, const char* sql) {
    const Resultado r = Executa(Sessao(c), sql);
    QByteArray s;
    for (int i = 0, n = PQntuples(r.get()), m = PQnfields(r.get()); i < n; ++i) {
        // A tab follows every value, the last included, and a NULL looks the same as an empty
        // text.
        for (int k = 0; k < m; ++k) s += QByteArray(PQgetvalue(r.get(), i, k)) + '\t';
        s += '\n';
    }
    return s;
}

// Needs a connection with no transaction open, because VACUUM refuses to run inside one.
void LimpaFaixas(db::Connection& c) {
    // Only the rows a run wrote: rewriting every stored row would leave the whole table's
    // dead versions behind for the next run's reads, which the program's own runs never do.
    QString onde;
    // "is distinct from" also selects a NULL, which a plain comparison with 0 would pass over.
    for (const char* col : {"HorasExtrasQtd1", "HorasExtrasQtd2", "HorasExtrasQtd3", "HorasExtrasQtd4",
                            "HorasExtrasEve1", "HorasExtrasEve2", "HorasExtrasEve3", "HorasExtrasEve4"})
        onde += QStringLiteral("%1%2 is distinct from 0").arg(onde.isEmpty() ? "" : " or ", col);
    c.exec(QStringLiteral("Update dnvApontamentos Set HorasExtrasQtd1 = 0, HorasExtrasQtd2 = 0, HorasExtrasQtd3 = 0, "
                          "HorasExtrasQtd4 = 0, HorasExtrasEve1 = 0, HorasExtrasEve2 = 0, HorasExtrasEve3 = 0, "
                          "HorasExtrasEve4 = 0 Where ") + onde);
    // Each timed run then finds the table as the last one did: without the dead versions
    // these writes leave, which would slow the next run's reads and write until the server's
    // own vacuum came at a moment of its choosing (into one contender's runs and not its
    // rival's), and with the planner's statistics of the rows as they are.
    c.exec(QStringLiteral("VACUUM (ANALYZE) dnvApontamentos"));
}

void GravaAuditoria(pg_conn* pg, const compara::Instrucao& auditoria, const std::string& texto) {
    std::vector<std::string> valores;
    // The values go in their own order as $1, $2, ... of texto. A real is written with six
    // decimals, 1.5 as 1.500000. With no row of values, at(0) throws.
    for (const compara::Valor& v : auditoria.valores.at(0))
        valores.push_back(v.tipo == compara::Valor::Tipo::Texto     ? v.texto
                          : v.tipo == compara::Valor::Tipo::Inteiro ? std::to_string(v.inteiro)
                                                                    : std::to_string(v.real));
    Executa(pg, texto, valores);
}

size_t Le(pg_conn* pg, const std::vector<traco::Execucao>& leituras, const Linha& linha) {
    size_t lido = 0;
    for (const traco::Execucao& x : leituras) {
        // A table's columns (the audit row's, before its first write) as the program reads
        // them from the server's catalogue.
        const bool colunas = x.sql == "SELECT name FROM pragma_table_info(:0)";
        const Resultado r = colunas ? Executa(pg,
                                              "SELECT a.attname FROM pg_attribute a WHERE a.attrelid = to_regclass($1) "
                                              "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
                                              {compara::Valores(x).at(0).texto})
                                    : Executa(pg, x.expandida);
        lido += Bytes(r.get());
        // An empty function means that only the bytes are wanted. The result passed to it is freed
        // at the end of this turn, so the callee must copy what it keeps.
        if (linha)
            for (int i = 0, n = PQntuples(r.get()); i < n; ++i) linha(x, r.get(), i);
    }
    return lido;
}

size_t LeEmpregados(pg_conn* pg, const std::vector<traco::Execucao>& leituras, const std::string& empregados,
                    std::vector<EmpregadoConsole>& saida) {
    const size_t lido = Le(pg, leituras, [&](const traco::Execucao& x, const pg_result* r, int i) {
        if (x.sql == empregados) saida.push_back(diareusado::Empregado(r, i));
    });
    // A selection whose text differs from empregados is read but not kept, which would leave the
    // loop nothing to do. Rows are appended, so saida must come in empty for this to tell.
    if (saida.empty()) throw std::runtime_error("the loop's replay of the run's reads selected no employee");
    return lido;
}

EscritaFaixas EscritaFaixas::DoPrograma(const viagens::Conta& programa) {
    EscritaFaixas e;
    e.temporaria = programa.primeiro("CREATE TEMP TABLE tavrino_copia_", "FROM dnvApontamentos");
    e.atualiza = programa.primeiro("UPDATE dnvApontamentos SET HorasExtrasQtd1 = ");
    // 6 is the length of " FROM ", so de is where the temporary table's name begins; the name runs
    // up to " WHERE ".
    const size_t de = e.atualiza.find(" FROM ") + 6;
    e.copia = "COPY " + e.atualiza.substr(de, e.atualiza.find(" WHERE ") - de) +
              " (CodigoEmpresa, CodigoEmpregado, DataApontamento, HorasExtrasQtd1, HorasExtrasQtd2, HorasExtrasQtd3, "
              "HorasExtrasQtd4, HorasExtrasEve1, HorasExtrasEve2, HorasExtrasEve3, HorasExtrasEve4) FROM STDIN";
    // The COPY is composed here and must match the program's text exactly; a change in its columns
    // stops the loop instead of comparing two different writes.
    if (!programa.vezes(e.copia)) throw std::runtime_error("the run sent no " + e.copia);
    return e;
}

void EscritaFaixas::grava(pg_conn* pg, const std::string& linhas) const {
    // The COPY needs the table to exist, and the UPDATE reads the rows that the COPY put there.
    Executa(pg, temporaria);
    Copia(pg, copia, linhas);
    Executa(pg, atualiza);
}

void LinhaFaixas(std::string& linhas, const Apontamento& a) {
    char l[192];
    int n = std::snprintf(l, sizeof l, "%d\t%d\t%04d%02d%02d", a.CodigoEmpresa, a.CodigoEmpregado,
                          a.DataApontamento.year(), a.DataApontamento.month(), a.DataApontamento.day());
    for (int k = 0; k < 4; ++k) {
        const long long c = Horas::deMinutos(a.HorasExtrasQtd[size_t(k)]).centavos();
        // 150 hundredths are written 1.50 and 5 are written 0.05. The quantity must not be
        // negative, since the remainder would carry a sign of its own.
        n += std::snprintf(l + n, sizeof l - size_t(n), "\t%lld.%02lld", c / 100, c % 100);
    }
    // The events come after all four quantities, in the order of the columns in
    // EscritaFaixas::copia.
    for (int k = 0; k < 4; ++k) n += std::snprintf(l + n, sizeof l - size_t(n), "\t%d", a.HorasExtrasEve[size_t(k)]);
    linhas.append(l, size_t(n));
    linhas += '\n';
}

void Copia(pg_conn* pg, const std::string& copia, const std::string& linhas) {
    medicao::EnviaCopia(pg, copia, linhas.data(), linhas.size());
}

std::vector<viagens::Conta::Preparada> Avulsas(const viagens::Conta& programa, const std::vector<std::string>& proprias) {
    std::vector<viagens::Conta::Preparada> r;
    // Order and repetitions are kept: a selection the program ran twice is returned twice, each
    // with its own values.
    for (const viagens::Conta::Preparada& a : programa.preparadas())
        if (QByteArray::fromStdString(a.sql.substr(0, 7)).toUpper() == "SELECT " &&
            !a.sql.starts_with("SELECT set_config(") && !a.sql.starts_with("SELECT to_regclass(") &&
            !a.sql.starts_with("Select * from dnvLOG ") &&  // the audit's, opened with the connection
            std::find(proprias.begin(), proprias.end(), a.sql) == proprias.end())
            r.push_back(a);
    return r;
}

long long LeAvulsas(pg_conn* pg, const std::vector<viagens::Conta::Preparada>& avulsas) {
    long long lidos = 0;
    for (const viagens::Conta::Preparada& a : avulsas) {
        // Each selection costs one round trip, and its cursor ends with the turn, which frees the
        // session for the next.
        Cursor c(pg, a.sql, a.valores, Cursor::Forma::Corrente);
        while (c.proxima()) lidos += (long long)c.bytes();
    }
    return lidos;
}

QByteArray Novas(const QByteArray& antes, const QByteArray& depois) {
    QSet<QByteArray> velhas;
    // Whole lines are compared, so a row with any value changed counts as new, and a deleted one
    // leaves no mark: "1", "2" before and "1", "3" after give "3".
    for (const QByteArray& l : antes.split('\n')) velhas.insert(l);
    QByteArray r;
    for (const QByteArray& l : depois.split('\n'))
        if (!l.isEmpty() && !velhas.contains(l)) r += l + '\n';
    return r;
}

PorEmpregado::PorEmpregado(const QByteArray& texto) {
    std::vector<std::pair<int, QByteArray>> linhas;
    for (const QByteArray& l : texto.split('\n'))
        if (!l.isEmpty()) {
            // The code is the second field: in a line of 1, 57 and x, a is 2 and the next tab is
            // at 4, so two characters are read.
            const qsizetype a = l.indexOf('\t') + 1;
            linhas.emplace_back(l.mid(a, l.indexOf('\t', a) - a).toInt(), l);
        }
    // Stable, so the rows of one employee keep the order they came in.
    std::stable_sort(linhas.begin(), linhas.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [empregado, l] : linhas) {
        // A new part starts empty at the present end of the text, and each line moves its end.
        // Offsets are kept and not pointers, because the text moves in memory as it grows.
        if (m_partes.empty() || m_partes.back().empregado != empregado)
            m_partes.push_back({empregado, m_linhas.size(), m_linhas.size()});
        m_linhas += l + '\n';
        m_partes.back().ate = m_linhas.size();
    }
}

void Confere(const viagens::Conta& programa, const viagens::Conta& laco, const std::vector<std::string>& proprias) {
    // Printed before the check, so the lists are there to read when it throws.
    if (std::getenv("TAVRINO_BENCH_TRACO")) {
        for (const auto& [t, n] : programa.textos()) std::fprintf(stderr, "program %6d  %s\n", n, t.c_str());
        for (const auto& [t, n] : laco.textos()) std::fprintf(stderr, "loop    %6d  %s\n", n, t.c_str());
    }
    // Both traces must have been read by total() first: unread ones give 0 for every text and
    // would agree.
    for (const std::string& t : proprias)
        if (programa.vezes(t) != laco.vezes(t))
            throw std::runtime_error("the program sent " + std::to_string(programa.vezes(t)) + " times and the loop " +
                                     std::to_string(laco.vezes(t)) + ": " + t);
}

} // namespace libpq
