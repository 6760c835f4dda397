#pragma once
// The round trips a run makes on a PostgreSQL connection: libpq's trace of the session while
// the value lives, counting the messages after which the client waits for the server (a
// simple query, the end of an extended one, the end of a COPY), and the bytes the server
// sent. Over a network each round trip costs its latency, so a run whose count grows with
// the employees is a run that a slow link slows for every employee. The batches of a cursor
// (FETCH) are counted too, and also apart: a selection read in batches takes one for every
// 96 KB of its rows, so they grow with the bytes the run reads, as the time to send them
// does, and nothing else may.
#include "core/Apontamento.h"
#include "reports/ContextoConsole.h"
#include "platform/db/Connection.h"
#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace viagens {

class Conta {
public:
    explicit Conta(db::Connection& c);
    // A session of libpq's own (a bare loop's).
    explicit Conta(pg_conn* pg);
    ~Conta();
    Conta(const Conta&) = delete;
    Conta& operator=(const Conta&) = delete;
    // Stops the trace; the round trips since it started, the cursors' batches aside.
    int total();
    // After total(): the cursors' batches; the statements sent (simple queries and those
    // parsed, a cursor's as the selection it declares) and the times each was.
    int lotes() const { return m_lotes; }
    long long recebidos() const { return m_recebidos; }
    const std::map<std::string, int>& textos() const { return m_textos; }
    // The first statement (in text order) that starts with `inicio` and holds `contem`;
    // throws when none does.
    std::string primeiro(const std::string& inicio, const std::string& contem = {}) const;
    int vezes(const std::string& texto) const;
    // The selections the driver prepared and ran (EXECUTE), each with the values it was run
    // with (as texts), and those it sent as they are, in their order: the run's one-off
    // reads, for a loop to make again.
    struct Preparada {
        std::string sql;
        std::vector<std::string> valores;
    };
    const std::vector<Preparada>& preparadas() const { return m_preparadas; }

private:
    pg_conn* m_pg = nullptr;
    std::FILE* m_f = nullptr;
    int m_total = -1;
    int m_lotes = 0;
    long long m_recebidos = 0;
    std::map<std::string, int> m_textos;
    std::vector<Preparada> m_preparadas;
};

// Every round trip of `roda` on a month of 500 and one of 1,000 employees (each in a schema of
// its own named from `prefixo`, filled by `gera` for that many), in "viagens_pequena" and
// "viagens_grande"; the cursors' batches among them in "lotes_pequena" and "lotes_grande", the
// bytes received in "bytes_pequena" and "bytes_grande".
void Mede(benchmark::State& state, const QString& prefixo, const std::function<void(db::Connection&, int)>& gera,
          const std::function<void(db::Connection&)>& roda);

} // namespace viagens

// What the bare libpq loops share: the program's session, its statements run as they are,
// selections read through a cursor of the transaction in batches sized as the program's,
// rows sent by COPY.
namespace libpq {

pg_conn* Sessao(db::Connection& c);

// Runs `sql` with `valores` ($1, $2, ...); the result, or throws with the server's message.
struct pg_result_deleter {
    void operator()(pg_result* r) const;
};
using Resultado = std::unique_ptr<pg_result, pg_result_deleter>;
Resultado Executa(pg_conn* pg, const std::string& sql, const std::vector<std::string>& valores = {});
// The bytes of every value of a result, as a loader reads each.
size_t Bytes(const pg_result* r);

// A statement of a SQLite run in libpq's form: its placeholders "?" numbered $1, $2, ...
std::string Numerado(const std::string& sql);

// A selection read row by row: through a cursor of the open transaction in batches (the
// first of 64 rows, the next as many as some 96 KB of the rows' width hold, at most 4,096,
// as the program's selections are read), in one result, or streamed from one statement in
// one round trip (libpq's single-row mode: the session is busy until its last row, which is
// the server's limit for a selection read alongside the loop).
class Cursor {
public:
    enum class Forma { Lotes, Inteiro, Corrente };
    Cursor(pg_conn* pg, const std::string& sql, const std::vector<std::string>& valores, Forma forma = Forma::Lotes);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    // Steps to the next row; false after the last.
    bool proxima();
    const char* valor(int k) const;
    int comprimento(int k) const;
    int inteiro(int k) const;
    // The row's values' bytes.
    size_t bytes() const;
    // The selection's columns, from its first batch.
    int campos() const;
    const char* nome(int k) const;

private:
    void busca();
    void recebe();
    pg_conn* m_pg;
    Forma m_forma;
    std::string m_nome;
    Resultado m_r;
    int m_linha = -1, m_pedidas = 0, m_lote = 64;
    bool m_fim = false, m_acabou = false;
};

// A list of employees' codes as the program binds it (an integer array's text).
std::string Lista(const std::vector<int>& codigos);

// Every row of `sql` on the server, its values as texts: what a run left there.
QByteArray Consulta(db::Connection& c, const char* sql);

// The day rows' band columns back to none, so that a run writes them all again; the table
// vacuumed and analysed after, so that every run starts from the same state of it.
void LimpaFaixas(db::Connection& c);

// The band columns of a day row as COPY's line of the band write (the key, the four
// quantities in hours and hundredths, the four events), appended to `linhas`.
void LinhaFaixas(std::string& linhas, const Apontamento& a);

// Sends `linhas` (COPY's text format) by `copia` ("COPY ... FROM STDIN").
void Copia(pg_conn* pg, const std::string& copia, const std::string& linhas);

// The check of a loop against the program's run, both traced: each statement of `proprias`
// was sent as many times by the loop as by the program; throws naming the first that differs.
void Confere(const viagens::Conta& programa, const viagens::Conta& laco, const std::vector<std::string>& proprias);

// The selections of the program's traced run that the driver prepared or sent as they are,
// with their values, but those of `proprias` (the loop's own) and the driver's bookkeeping
// (the session's limits, whether a temporary table is there): the run's one-off reads.
std::vector<viagens::Conta::Preparada> Avulsas(const viagens::Conta& programa, const std::vector<std::string>& proprias);
// Each of them made again, its rows streamed; the bytes read.
long long LeAvulsas(pg_conn* pg, const std::vector<viagens::Conta::Preparada>& avulsas);

// The lines of `depois` that `antes` (the same selection before a run) does not hold: the rows
// the run wrote, in COPY's text format.
QByteArray Novas(const QByteArray& antes, const QByteArray& depois);

// Rows in COPY's text format (the company, then the employee, first) grouped by employee in
// code order, so that a loop appends each employee's as he ends.
class PorEmpregado {
public:
    PorEmpregado() = default;
    explicit PorEmpregado(const QByteArray& texto);
    size_t tamanho() const { return size_t(m_linhas.size()); }

    // Appends to `saida` the rows of every employee up to `codigo` not appended yet, from
    // the `k`th employee on.
    void anexa(int codigo, std::string& saida, size_t& k) const {
        for (; k < m_partes.size() && m_partes[k].empregado <= codigo; ++k)
            saida.append(m_linhas.constData() + m_partes[k].de, size_t(m_partes[k].ate - m_partes[k].de));
    }

private:
    struct Parte {
        int empregado;
        qsizetype de, ate;
    };
    QByteArray m_linhas;
    std::vector<Parte> m_partes;
};

// The rows of a PorEmpregado appended employee by employee to COPY lines reserved once.
class Escrita {
public:
    explicit Escrita(const PorEmpregado& p) : m_p(p) { m_saida.reserve(p.tamanho()); }
    void ate(int codigo) { m_p.anexa(codigo, m_saida, m_k); }
    const std::string& linhas() const { return m_saida; }

private:
    const PorEmpregado& m_p;
    std::string m_saida;
    size_t m_k = 0;
};

// A selection streamed from its one statement (ordered by employee, his code in column 1),
// each employee's rows read into `buffer` (their values' bytes, the buffer kept from one
// employee to the next), `fim` called with his code as he ends; the bytes read.
template <class Fim>
long long PorEmpregadoLido(libpq::Cursor& c, std::string& buffer, Fim fim) {
    long long lidos = 0;
    bool tem = c.proxima();
    const int campos = tem ? c.campos() : 0;
    while (tem) {
        const int codigo = c.inteiro(1);
        buffer.clear();
        do {
            for (int k = 0; k < campos; ++k) {
                buffer.append(c.valor(k), size_t(c.comprimento(k)));
                buffer += '\t';
            }
            buffer.back() = '\n';
            tem = c.proxima();
        } while (tem && c.inteiro(1) == codigo);
        lidos += (long long)buffer.size();
        fim(codigo);
    }
    return lidos;
}

} // namespace libpq

namespace traco {
class Traco;
struct Execucao;
}
namespace compara {
struct Instrucao;
}

namespace libpq {

// The one-off reads of the run's trace made on the server as they are, `linha` called on each
// row of each; the bytes read.
using Linha = std::function<void(const traco::Execucao&, const pg_result*, int)>;
size_t Le(pg_conn* pg, const std::vector<traco::Execucao>& leituras, const Linha& linha = {});
// The same, each row of the run's selection of employees `empregados` kept as the run keeps it.
size_t LeEmpregados(pg_conn* pg, const std::vector<traco::Execucao>& leituras, const std::string& empregados,
                    std::vector<EmpregadoConsole>& saida);

// The run's audit row written on the server as the run writes it there, after the run's own
// writes: `texto` (the run's statement there, from its trace) with the values of its SQLite
// run (compara::Auditoria).
void GravaAuditoria(pg_conn* pg, const compara::Instrucao& auditoria, const std::string& texto);

// The program's write of the band columns on the server, from its traced run: the temporary
// table it makes, its COPY into it and its one UPDATE ... FROM; grava() makes the same with
// `linhas` (LinhaFaixas).
struct EscritaFaixas {
    std::string temporaria, copia, atualiza;
    static EscritaFaixas DoPrograma(const viagens::Conta& programa);
    void grava(pg_conn* pg, const std::string& linhas) const;
};

} // namespace libpq
