#pragma once
// What the console's bare loops share with the program's run: the statements it made. A run
// of the program traced once gives the loop its statements' texts (the program's own, as it
// prepares them) and, for every statement the loop makes itself, how many times the run made
// it, which the loop's own traced run must match: a loop that skips a read, or makes one the
// program does not, fails its check. The one-off reads of the activation (the company, the
// tables of events, rules, excuses) the loop replays as the run made them, values and all.
#include "platform/db/Connection.h"
#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace traco {

struct Execucao {
    std::string sql;        // as prepared, its placeholders unbound
    std::string expandida;  // with the values bound
};

class Traco {
public:
    // Every statement `db` runs from now on until the value goes.
    explicit Traco(sqlite3* db);
    explicit Traco(db::Connection& c);
    ~Traco();
    Traco(const Traco&) = delete;
    Traco& operator=(const Traco&) = delete;

    // Stops following the handle (before it is closed); what it saw stays.
    void para();

    const std::vector<Execucao>& execucoes() const { return m_execucoes; }
    // Times each statement ran, by its text.
    std::map<std::string, int> contagem() const;
    // The text of the first statement that starts with `inicio` and holds `contem`; throws
    // when the run made none.
    std::string primeira(const std::string& inicio, const std::string& contem = {}) const;

private:
    static int registra(unsigned evento, void* eu, void* p, void* x);
    sqlite3* m_db = nullptr;
    std::vector<Execucao> m_execucoes;
};

// The run's SELECTs that ran once and are none of `proprias` (the loop's own statements), in
// their order, with their values: the loop replays them.
std::vector<Execucao> LeiturasAvulsas(const Traco& programa, const std::vector<std::string>& proprias);

// Each read through a new statement, every column read as what it holds, `linha` called on
// each row; what was read, for the optimiser not to drop it.
using Linha = std::function<void(const Execucao&, sqlite3_stmt*)>;
long long Le(sqlite3* db, const std::vector<Execucao>& leituras, const Linha& linha = {});

// The check: every statement of `proprias` ran in the loop as many times as in the program's
// run, and the run made no other statement twice and wrote through none (transactions and
// settings aside); throws naming the first that differs.
void Confere(const Traco& programa, const Traco& laco, const std::vector<std::string>& proprias);

// With TAVRINO_BENCH_TRACO set, each statement of `t` and the times it ran, on stderr.
void Mostra(const Traco& t, const char* quem);

// Throws, naming `oque` and where they part, unless the two outputs are the same bytes.
void ComparaBytes(const QByteArray& programa, const QByteArray& laco, const char* oque);

// A file's bytes (none when it cannot be read).
QByteArray LeArquivo(const QString& caminho);

// Every row of `sql` on the SQLite file `banco`, its values as texts: what a run left, to
// compare the program's writes with the loop's.
QByteArray Consulta(const QString& banco, const char* sql);

// The handle under a SQLite connection.
sqlite3* Handle(db::Connection& c);

} // namespace traco
