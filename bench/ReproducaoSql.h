#pragma once
// A bare loop made of a run's own statements: the run recorded once gives every
// statement it made, in its order, with the values it bound and the rows it stepped; the loop
// prepares each text once and makes them again, in the same order, binding the same values and
// stepping as many rows of each read as the run did (each column fetched, a text's bytes
// taken into a reused row), to its end where
// the run went to its end, without the program's computation between them. On
// the database the run started from it does the run's reads and writes, nothing skipped and
// nothing added, employee after employee as the run went: what the engine alone costs.
#include "platform/db/Connection.h"
#include <sqlite3.h>
#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace reproducao {

// A value as the trace printed it, bound again as what it was: an integer, a real, or the
// bytes of a text or blob in Roteiro::bytes.
struct Valor {
    int tipo = SQLITE_NULL;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    std::uint32_t tamanho = 0;
    union {
        sqlite3_int64 inteiro = 0;
        double numero;
        std::uint64_t inicio;
    };
};

struct Passo {
    std::uint32_t texto = 0;    // index into Roteiro::textos
    std::uint32_t valores = 0;  // how many, from Roteiro::valores[primeiro]
    std::uint64_t primeiro = 0;
    std::uint32_t linhas = 0;   // the rows the run stepped
    bool completo = true;       // whether it stepped on to the end (reset before it, otherwise)
};

struct Roteiro {
    std::vector<std::string> textos;  // each distinct statement, as the run prepared it
    std::vector<Passo> passos;        // every execution, in the run's order
    std::vector<Valor> valores;       // their values, in the order of each text's placeholders
    std::string bytes;
};

// Records every statement `c`'s SQLite handle runs from now on until para(), as a Roteiro
// (statements run by triggers are the triggers' own, not recorded), with the rows each
// execution stepped and whether it reached its end. A value that cannot be read back from the
// statement's expanded text throws at para().
class Gravacao {
public:
    explicit Gravacao(db::Connection& c);
    ~Gravacao();
    Gravacao(const Gravacao&) = delete;
    Gravacao& operator=(const Gravacao&) = delete;
    Roteiro para();

private:
    static int registra(unsigned evento, void* eu, void* p, void* x);
    sqlite3* m_db = nullptr;
    Roteiro m_r;
    std::unordered_map<sqlite3_stmt*, size_t> m_corrente;  // each running statement's step
    std::string m_erro;
};

// The statements again on `db`, each text prepared once; a sum of what was read, for the
// optimiser. Throws std::runtime_error with SQLite's message.
sqlite3_int64 Reproduz(sqlite3* db, const Roteiro& r);

// `corrida` once on `feito`, a fresh copy of `origem`, recorded from its first statement to its
// last; the file's WAL checkpointed after.
Roteiro Grava(const QString& origem, const QString& feito, const std::function<void(db::Connection&)>& corrida);

// A SQLite file opened for the loop as the program opens it (WAL).
sqlite3* Abre(const QString& caminho);

// The check before anything is timed: the statements again on `trabalho`, a fresh copy of
// `origem`, must leave every table with the rows `feito` (the recorded run's database) holds;
// throws naming the first table that differs.
void Confere(const QString& origem, const QString& trabalho, const QString& feito, const Roteiro& r);

// A run's own reads and writes with no body between them: its statements, the files it read
// whole (its input) and the bytes of each file it left in its output folder.
struct Corrida {
    Roteiro roteiro;
    std::vector<QString> entradas;
    std::vector<std::pair<QString, QByteArray>> saidas;  // each file's name in the folder, its bytes
};

// A run of the program on `c`, its output into the folder `pasta`.
using Programa = std::function<void(db::Connection& c, const QString& pasta)>;

// `programa` once on `feito`, a fresh copy of `origem`, recorded from the connection's opening
// to the run's end, its output into `pasta` (emptied first): what it left there as bytes.
Corrida GravaCorrida(const QString& origem, const QString& feito, const QString& pasta, const Programa& programa);

// The run's reads and writes on the SQLite file `banco` with no body: each input read whole,
// the statements again (Reproduz), then each output's bytes into `pasta` as the program puts
// a file in place (written under a new name beside it, synced, renamed over the name, the
// folder synced). What was read, for the optimiser.
sqlite3_int64 ReproduzCorrida(const QString& banco, const QString& pasta, const Corrida& c);

// The rounds of a run's replay (BM_<run>Reproducao): the run recorded once on a copy of
// `origem` (its bodies and clock installed by the caller), checked to leave every table as the
// run left it, then each round the replay on a fresh copy, timed from the file's opening;
// "comandos" the statements, "saida_bytes" the output's bytes, "pico_MB" the replay's peak.
void MedeReproducao(benchmark::State& state, const QString& origem, const Programa& programa,
                    const std::vector<QString>& entradas = {});

} // namespace reproducao
