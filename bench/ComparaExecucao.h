#pragma once
// What the console's streamed bare loops share with the program's run beyond its statements'
// texts (TracoSql.h): the values the run bound to each statement, read back from its trace, so
// that the loop binds the same values in the same forms without spelling them out (a run that
// changes the order of its placeholders changes the loop's with it); the loop's own handle on
// the working copy; the program's run traced once; and the check before timing, which throws
// unless the loop made the run's statements as many times and wrote the same bytes.
#include "TracoSql.h"
#include "reports/ContextoConsole.h"
#include <QDateTime>
#include <QString>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct Apontamento;
namespace diareusado {
class Buffer;
}
namespace relatorios {
class DestinoBytes;
}

namespace compara {

// A value bound to a placeholder, as the trace spells it.
struct Valor {
    enum class Tipo { Nulo, Inteiro, Real, Texto } tipo = Tipo::Nulo;
    long long inteiro = 0;
    double real = 0;
    std::string texto;
};

// The values bound to `x`'s placeholders, in their order (read from its expanded text).
std::vector<Valor> Valores(const traco::Execucao& x);

// The values of every run of `sql` in the program's trace, in its order; throws when it never ran.
std::vector<std::vector<Valor>> Execucoes(const traco::Traco& programa, const std::string& sql);

// `valores` bound to `st` (reset first), each in its own form.
void Liga(sqlite3_stmt* st, const std::vector<Valor>& valores);

// The loop's handle on a SQLite file, followed by a trace when it checks; the statements it
// prepares are finalized when it closes.
class Laco {
public:
    Laco(const QString& banco, bool traca);
    ~Laco();
    Laco(const Laco&) = delete;
    Laco& operator=(const Laco&) = delete;
    sqlite3* db() const { return m_db; }
    // Throws with the database's message.
    sqlite3_stmt* prepara(const std::string& sql);
    void executa(const char* sql);
    // The loop's one write transaction, begun as the run's on SQLite (WAL).
    void iniciaEscrita();
    // A step that must end (SQLITE_DONE); throws otherwise.
    void conclui(sqlite3_stmt* st);
    // Finalizes the statements, stops the trace and closes: what the trace saw (none unless traced).
    std::unique_ptr<traco::Traco> fecha();

private:
    sqlite3* m_db = nullptr;
    std::unique_ptr<traco::Traco> m_traco;
    std::vector<sqlite3_stmt*> m_preparadas;
};

// A statement of the program's run and the values of each of its executions, in order.
struct Instrucao {
    std::string sql;
    std::vector<std::vector<Valor>> valores;
};
// The first statement of the run that starts with `inicio` and holds `contem` (traco::Traco::primeira).
Instrucao DoPrograma(const traco::Traco& programa, const std::string& inicio, const std::string& contem = {});

// The run's audit row: its INSERT into dnvLOG and the values it bound.
Instrucao Auditoria(const traco::Traco& programa);
// That row written on the loop's handle as the run wrote it, after the run's own writes.
void GravaAuditoria(Laco& l, const Instrucao& auditoria);

// The run's one-off reads replayed on the loop's handle (traco::Le), each row of the run's
// selection of employees `empregados` kept as the run keeps it (LeitorEmpregados); what
// was read besides. Throws when it selected none.
long long LeEmpregados(Laco& l, const std::vector<traco::Execucao>& avulsas, const std::string& empregados,
                       std::vector<EmpregadoConsole>& saida);

// Every execution of `i` as the run made it, each row's every column read: a read the run
// repeats without using it more than once (a table read twice); what was read.
long long LeTodas(Laco& l, const Instrucao& i);

// A statement the run made once per employee, replayed: each step of the loop binds the
// values of the run's next execution of it.
class Repetida {
public:
    Repetida(Laco& l, const Instrucao& i) : m_st(l.prepara(i.sql)), m_valores(i.valores) {}
    // The statement bound for the next execution; throws past the run's count.
    sqlite3_stmt* proxima();

private:
    sqlite3_stmt* m_st;
    const std::vector<std::vector<Valor>>& m_valores;
    size_t m_proxima = 0;
};

// A selection the run makes once and walks beside its employee loop (column 0 the employee's
// code, the rows in code order): each employee's rows as the loop reaches him.
class Corrente {
public:
    Corrente(Laco& l, const Instrucao& i) : m_repetida(l, i) {
        m_st = m_repetida.proxima();
        m_temLinha = sqlite3_step(m_st) == SQLITE_ROW;
    }
    template <class F>
    void le(int empregado, F&& linha) {
        while (m_temLinha && sqlite3_column_int(m_st, 0) < empregado)
            m_temLinha = sqlite3_step(m_st) == SQLITE_ROW;
        while (m_temLinha && sqlite3_column_int(m_st, 0) == empregado) {
            linha(m_st);
            m_temLinha = sqlite3_step(m_st) == SQLITE_ROW;
        }
    }

private:
    Repetida m_repetida;
    sqlite3_stmt* m_st = nullptr;
    bool m_temLinha = false;
};

// The program's run on a fresh copy of `origem` at `copia`, traced.
std::unique_ptr<traco::Traco> RodaPrograma(const QString& origem, const QString& copia,
                                           const std::function<void(db::Connection&)>& roda);

// The band columns of the day row `a` written by the run's band update `atualiza` (the four
// quantities in hours and hundredths, the four events, then the row's key), stepped.
void AtualizaFaixas(Laco& l, sqlite3_stmt* atualiza, const Apontamento& a);

// Two outputs that must be the same bytes (neither empty).
struct Saidas {
    QString programa, laco;
    const char* oque;
};

// The check before timing: traco::Confere over `proprias`, then each pair of outputs byte for
// byte; throws naming the first difference.
void Confere(const traco::Traco& programa, const traco::Traco& laco, const std::vector<std::string>& proprias,
             const std::vector<Saidas>& saidas);

// What the program's run and the loop's left in their SQLite files, `consultas` read from each,
// the same bytes; throws naming `oque` where they part.
void ConfereGravados(const QString& programa, const QString& laco, const std::vector<const char*>& consultas,
                     const char* oque);

// The activation's reference data (the company's header and structure, the structures, event
// tables, rules, excuses, payroll events and schedules) from `de` into `para`: the loop replays
// their reads for their cost and takes what they hold from the program's activation, made once
// before timing.
void CopiaReferencias(const ContextoConsole& de, ContextoConsole& para);

// A column in hundredths as the program's statements read it (a text as its number).
long long Centesimos(sqlite3_stmt* st, int i);
// A text column as stored, and with its trailing blanks cut.
QString Texto(sqlite3_stmt* st, int i);
QString TextoAparado(sqlite3_stmt* st, int i);

// The run's selection of employees read as the run reads it: the member of each column found
// by its name once for the statement, then each row's values put in place (texts with their
// trailing blanks cut, the monthly base in hundredths), as the run keeps them.
class LeitorEmpregados {
public:
    explicit LeitorEmpregados(sqlite3_stmt* st);
    EmpregadoConsole le(sqlite3_stmt* st) const;

private:
    struct Lugar {
        int indice;
        QString EmpregadoConsole::*texto = nullptr;
        int EmpregadoConsole::*inteiro = nullptr;  // neither: the monthly base
    };
    std::vector<Lugar> m_lugares;
};

// The employees of the run's selection `empregados` among the rows `traco::Le` replays, each
// read by a LeitorEmpregados made on its first row.
class EmpregadosLidos {
public:
    EmpregadosLidos(const std::string& empregados, std::vector<EmpregadoConsole>& saida)
        : m_empregados(empregados), m_saida(saida) {}
    // Whether the row was one of the employees'.
    bool linha(const traco::Execucao& x, sqlite3_stmt* st);

private:
    const std::string& m_empregados;
    std::vector<EmpregadoConsole>& m_saida;
    std::optional<LeitorEmpregados> m_leitor;
    sqlite3_stmt* m_st = nullptr;
};

// The run's reads and their bodies in a report mode, on the loop's handle: the run's one-off
// reads replayed (the employees and the schedules kept), the output opened as the run opens
// it (ctx.opcoes: the raw output to the quick-print target, here the file `saida`), then for
// each employee the console's members, `carrega` (his rows, by the loop's own reads) and the
// mode's installed body; the output closed. `ctx` holds the activation's reference data and
// the run's options (CopiaReferencias) before.
// With `proprio`, the loop's own body takes the place of both: an employee's rows read and
// his part of the output written as bytes to `alvo`, the target the output opened (its first
// control line written before, its last ones after).
using CorpoProprio = std::function<long long(ContextoConsole&, const EmpregadoConsole&, relatorios::DestinoBytes& alvo)>;
void LacoRelatorio(Laco& l, ContextoConsole& ctx, const std::vector<traco::Execucao>& avulsas,
                   const std::string& empregados, const QString& saida,
                   const std::function<long long(ContextoConsole&, const EmpregadoConsole&)>& carrega,
                   const CorpoProprio& proprio = {});

// The run's day rows, one employee at a time, into ctx.mRsApontamentos (its rows reused), the
// texts `textos` kept among the columns: through the run's one ordered selection walked row by
// row, or its selection of each employee when it made one an employee. For LacoRelatorio's
// `carrega`, the employees in the run's order.
class DiasDoLaco {
public:
    DiasDoLaco(Laco& l, const Instrucao& dias, const std::vector<apontamento::Coluna>& textos);
    ~DiasDoLaco();
    long long carrega(ContextoConsole& ctx, int empregado);
    // The same into a loop's own reused rows.
    long long carrega(diareusado::Buffer& buffer, int empregado);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The console's run of mode `modo` as the operator starts it (mesconsole::RodaConsole: the
// month, every employee) with the quick print to the file `saida`, after `ajusta` sets the
// mode's options; `modelo`, when given, takes the activation's reference data and the run's
// options for the loop. Throws unless the run ended.
void RodaModo(db::Connection& c, QChar modo, const QString& saida, const std::function<void(ContextoConsole&)>& ajusta,
              ContextoConsole* modelo = nullptr);

// The timed iterations of `roda`, `prepara` (when given) before each with the clock stopped,
// the peak resident memory of each in "pico_MB"; with `dias`, "dias_por_s" of that many day
// rows a run.
void Mede(benchmark::State& state, const std::function<void()>& roda, const std::function<void()>& prepara = {},
          double dias = 0);
// The same, each iteration on a fresh copy of `origem` at `trabalho`.
void MedeCopia(benchmark::State& state, const QString& origem, const QString& trabalho, double dias,
               const std::function<void()>& roda);

// A report mode's run and its streamed bare loop over the SQLite file `origem` (read only):
// the program's run traced once, the loop's statements taken from it, the loop's run traced
// and checked against it (statements counted, outputs byte for byte), then either timed.
class Relatorio {
public:
    using Carrega = std::function<long long(ContextoConsole&, const EmpregadoConsole&)>;
    // The loop's own statements from the program's trace (kept by the caller), as texts.
    using Escolhe = std::function<std::vector<std::string>(const traco::Traco&)>;
    // The loop's readers on its handle, and what loads an employee's rows through them.
    using Prepara = std::function<Carrega(Laco&)>;

    // `instala` installs the mode's bodies; the headers' clock stands at `momento` while either runs.
    Relatorio(QChar modo, std::function<void(ContextoConsole&)> ajusta, const char* oque, Escolhe escolhe,
              Prepara prepara, std::function<void()> instala, QDateTime momento);
    void programa(benchmark::State& state, const QString& origem);
    void laco(benchmark::State& state, const QString& origem);
    // The program's run alone on `origem` (unchecked: the check runs on the 1,000 employees'
    // month), for its peak memory.
    void memoria(benchmark::State& state, const QString& origem);
    // The program's run's own reads and writes replayed with no body (reproducao::MedeReproducao).
    void reproducao(benchmark::State& state, const QString& origem);
    // The loop's readers and its own body (LacoRelatorio's `proprio`) in place of `prepara`'s
    // rows under the mode's installed body.
    void corpoProprio(std::function<CorpoProprio(Laco&)> prepara) { m_proprio = std::move(prepara); }

private:
    void confere(const QString& origem);
    std::unique_ptr<traco::Traco> rodaLaco(const QString& origem, const QString& saida, bool traca);

    QChar m_modo;
    std::function<void(ContextoConsole&)> m_ajusta;
    const char* m_oque;
    Escolhe m_escolhe;
    Prepara m_prepara;
    std::function<CorpoProprio(Laco&)> m_proprio;
    std::function<void()> m_instala;
    QDateTime m_momento;
    bool m_conferido = false;
    std::vector<std::string> m_proprias;
    Instrucao m_auditoria;
    std::string m_empregados;
    std::vector<traco::Execucao> m_avulsas;
    ContextoConsole m_modelo;
    QString m_pasta;
};

} // namespace compara
