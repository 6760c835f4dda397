/*
 * Records the statements a SQLite connection runs and uses the record to hold a benchmark's bare
 * loop to the program's own run. Traco collects executions through SQLite's trace callback;
 * LeiturasAvulsas picks the one-off reads out of them and Le runs those again, while Confere
 * compares the counts of two traces. ComparaBytes, LeArquivo and Consulta compare what the two
 * runs left behind. Failed checks throw std::runtime_error.
 */
#include "TracoSql.h"
#include <QFile>
#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <sqlite3.h>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace traco {

sqlite3* Handle(db::Connection& c) {
    sqlite3* h = c.sqliteHandle();
    if (!h) throw std::runtime_error("not a SQLite connection");
    return h;
}

// SQLite keeps the address of this object, so it must not move while tracing. A handle has one
// trace callback: a second Traco on it would replace the first.
Traco::Traco(sqlite3* db) : m_db(db) { sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &Traco::registra, this); }

Traco::Traco(db::Connection& c) : Traco(Handle(c)) {}

Traco::~Traco() { para(); }

void Traco::para() {
    // An empty mask removes the callback. Clearing m_db then makes a second call, such as the
    // destructor's, do nothing, so the handle may be closed in between.
    if (m_db) sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    m_db = nullptr;
}

int Traco::registra(unsigned evento, void* eu, void* p, void* x) {
    if (evento != SQLITE_TRACE_STMT) return 0;
    // A statement run by a trigger comes as a comment: not the run's own.
    if (static_cast<const char*>(x) && std::string_view(static_cast<const char*>(x)).starts_with("--")) return 0;
    auto* st = static_cast<sqlite3_stmt*>(p);
    Execucao e;
    e.sql = sqlite3_sql(st);
    // Null when memory runs out or the text passes SQLite's length limit; expandida then stays
    // empty. The text is SQLite's own allocation, so it goes back through sqlite3_free.
    if (char* s = sqlite3_expanded_sql(st)) {
        e.expandida = s;
        sqlite3_free(s);
    }
    static_cast<Traco*>(eu)->m_execucoes.push_back(std::move(e));
    return 0;
}

std::map<std::string, int> Traco::contagem() const {
    std::map<std::string, int> n;
    // Counted by the unbound text: one UPDATE run with the values 1 and 2 counts as 2.
    for (const Execucao& e : m_execucoes) ++n[e.sql];
    return n;
}

namespace {

std::string minusculas(std::string s) {
    // Taken as unsigned char because tolower is undefined for negative values, which the bytes of
    // accented letters can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    return s;
}

} // namespace

std::string Traco::primeira(const std::string& inicio, const std::string& contem) const {
    const std::string i = minusculas(inicio), c = minusculas(contem);
    for (const Execucao& e : m_execucoes) {
        const std::string s = minusculas(e.sql);
        // Compared in lower case, but returned exactly as prepared, so that it matches the keys of
        // contagem(). An empty contem is found in any text.
        if (s.starts_with(i) && s.find(c) != std::string::npos) return e.sql;
    }
    throw std::runtime_error("the program's run made no statement \"" + inicio + "..." + contem + "\"");
}

std::vector<Execucao> LeiturasAvulsas(const Traco& programa, const std::vector<std::string>& proprias) {
    const std::map<std::string, int> n = programa.contagem();
    std::vector<Execucao> leituras;
    for (const Execucao& e : programa.execucoes()) {
        if (std::find(proprias.begin(), proprias.end(), e.sql) != proprias.end()) continue;
        // at() cannot fail here, since n was counted from these same executions.
        if (!minusculas(e.sql).starts_with("select") || n.at(e.sql) != 1) continue;
        leituras.push_back(e);
    }
    return leituras;
}

long long Le(sqlite3* db, const std::vector<Execucao>& leituras, const Linha& linha) {
    long long lido = 0;
    for (const Execucao& e : leituras) {
        sqlite3_stmt* st = nullptr;
        // The expanded text already holds its values, so nothing is bound.
        if (sqlite3_prepare_v2(db, e.expandida.c_str(), int(e.expandida.size()), &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The type is asked before the value is read, as a conversion could change it. A row
            // of 7 and 'abc' adds 7 + 3 = 10; a NULL adds 0.
            for (int k = 0, n = sqlite3_column_count(st); k < n; ++k)
                lido += sqlite3_column_type(st, k) == SQLITE_TEXT ? sqlite3_column_bytes(st, k)
                                                                   : sqlite3_column_int64(st, k);
            // Called while the statement stands on the row; column pointers taken from it last
            // until the next step.
            if (linha) linha(e, st);
        }
        sqlite3_finalize(st);
    }
    return lido;
}

void Mostra(const Traco& t, const char* quem) {
    if (!std::getenv("TAVRINO_BENCH_TRACO")) return;
    for (const auto& [sql, n] : t.contagem()) std::fprintf(stderr, "%-8s %6d  %s\n", quem, n, sql.c_str());
}

void Confere(const Traco& programa, const Traco& laco, const std::vector<std::string>& proprias) {
    const std::map<std::string, int> p = programa.contagem(), l = laco.contagem();
    Mostra(programa, "program");
    Mostra(laco, "loop");
    for (const std::string& sql : proprias) {
        // A statement missing from a trace counts as 0, so one that neither run made passes.
        const int np = p.contains(sql) ? p.at(sql) : 0, nl = l.contains(sql) ? l.at(sql) : 0;
        if (np != nl)
            throw std::runtime_error("the program ran " + std::to_string(np) + " times and the loop " +
                                     std::to_string(nl) + ": " + sql);
    }
    // The other direction: what the program ran outside proprias. A single SELECT passes, being
    // what LeiturasAvulsas hands over for replay; a repeated one, or a lone INSERT, throws.
    for (const auto& [sql, n] : p) {
        if (std::find(proprias.begin(), proprias.end(), sql) != proprias.end()) continue;
        const std::string s = minusculas(sql);
        const bool controle = s.starts_with("begin") || s.starts_with("commit") || s.starts_with("rollback") ||
                              s.starts_with("pragma") || s.starts_with("savepoint") || s.starts_with("release");
        if (!controle && (n > 1 || !s.starts_with("select")))
            throw std::runtime_error("the program ran " + std::to_string(n) + " times a statement the loop does "
                                     "not make: " + sql);
    }
}

void ComparaBytes(const QByteArray& programa, const QByteArray& laco, const char* oque) {
    // Two empty outputs do not pass: a run that produced nothing proves nothing.
    if (!programa.isEmpty() && programa == laco) return;
    qsizetype i = 0;
    while (i < programa.size() && i < laco.size() && programa[i] == laco[i]) ++i;
    // Shows 160 bytes from 80 before the difference: at byte 200 from 120, at byte 30 from 0. When
    // one output is the beginning of the other, they part at the shorter one's end.
    const qsizetype de = std::max<qsizetype>(0, i - 80);
    throw std::runtime_error(std::string(oque) + " differ at byte " + std::to_string(i) + " (program " +
                             std::to_string(programa.size()) + " bytes, loop " + std::to_string(laco.size()) +
                             "):\nprogram: " + programa.mid(de, 160).toStdString() + "\nloop:    " +
                             laco.mid(de, 160).toStdString());
}

QByteArray LeArquivo(const QString& caminho) {
    QFile f(caminho);
    // An unreadable file and an empty one look the same here; as the program's side, ComparaBytes
    // refuses both.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Consulta(const QString& banco, const char* sql) {
    sqlite3* db = nullptr;
    // Read-only, so a missing file is an error instead of a new empty database.
    if (sqlite3_open_v2(banco.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("open " + banco.toStdString());
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    QByteArray s;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
            // A NULL gives no text, only its tab: a row of 1 and NULL becomes 1, tab, tab,
            // newline. Rows come in the query's order, so two results compare reliably only if the
            // query fixes it.
            if (const unsigned char* t = sqlite3_column_text(st, i)) s += reinterpret_cast<const char*>(t);
            s += '\t';
        }
        s += '\n';
    }
    // Finalized first, because sqlite3_close refuses a connection that still has statements.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return s;
}

} // namespace traco
