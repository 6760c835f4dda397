#pragma once
// What the console's benchmarks share: the month they run over (company 1, 1,000 employees ×
// March 2024), its database generated once per process, and one run of the console over the
// whole of it.
#include "core/Apontamento.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "reports/ContextoConsole.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace mesconsole {

constexpr int kEmpregados = 1000;
constexpr int kDias = 31;
inline const QDate kInicio(2024, 3, 1);

// The weekday as the day rows hold it: "Dom" to "Sab".
QString DiaSemana(const QDate& d);

// The month's figures: the same sequence, from the same seed, in every benchmark.
class Sorteio {
public:
    int operator()(int n) {
        semente = semente * 1103515245u + 12345u;
        return int((semente >> 16) % unsigned(n));
    }

private:
    unsigned semente = 4321;
};

// Day rows of company 1 as an import writes them: the key and `colunas` bound (run() binds
// the key, the caller binds the columns from place 3 on, in their order), every other column
// of the row written empty ('' or 0), through the statement the import's writer prepares.
class InsereDias {
public:
    InsereDias(db::Connection& c, std::vector<apontamento::Coluna> colunas);
    db::BulkStatement& st() { return *m_st; }
    void run(int empregado, const QDate& data);

private:
    std::unique_ptr<db::BulkStatement> m_st;
};

// Last run's movement of company 1, which the movement's run replaces: an employee's rows of
// the events given, each with a reference from the employee and the event.
class MovimentoAnterior {
public:
    explicit MovimentoAnterior(db::Connection& c);
    void insere(int empregado, std::initializer_list<int> eventos);

private:
    db::BulkStatement m_st;
};

// The years of day rows stored before the month, under the same index: every day of the
// `anos` years before kInicio, each a copy of the month's day of the same employee and
// weekday pattern (the punches, the figures), as a company's history leaves them.
inline constexpr int kAnosAnteriores = 2;
void CopiaAnosAnteriores(db::Connection& c, int anos = kAnosAnteriores);

// Five years of bank movements before the month for every employee of company 1: a credit
// and a debit a month, as the automatic bank posts them.
void InsereHistoricoBanco(db::Connection& c, int empregados);

// The month's excuses as the excuse windows leave them, over whatever day rows company 1 has
// in the month: three justifications; every third employee's absence days excused whole
// (an entry each, the day coded 1 "ATESTADO MEDICO", its absence and lost rest moved to the
// excused columns); and the collective excuse of the 15th for every employee (one entry, each
// day coded 2 "ABONO COLETIVO", its lateness excused). GeraBanco and EsquemaPostgres add them
// after the benchmark's own data.
void InsereAbonos(db::Connection& c);

// A new program's database on `c`: the structure and the data model's keys.
void CriaBanco(db::Connection& c);

// Company 1 ("EMPRESA", its period the month, event table 1, one level of nodes) with its one
// node "01" ("A"), and event table 1 with `colunas` and `valores` (InsereEventos), in the
// caller's transaction.
void InsereEmpresa(db::Connection& c, const QStringList& colunas = {}, const QVariantList& valores = {});

// Event table 1, "DIARIA", daily overtime bands of 2, 2, 4, 0, 0 and 10 hours for each kind of
// day (events 101 to 506), with `colunas` and `valores` besides.
void InsereEventos(db::Connection& c, QStringList colunas, QVariantList valores);

// The SQLite file `caminho` filled by `gera` and InsereAbonos, its WAL checkpointed so that a copy of the file
// alone holds it all; returns its path (under TAVRINO_BENCH_PASTA when set, where a process
// before may have made it).
QString GeraBanco(const QString& caminho, const std::function<void(db::Connection&)>& gera);

// The month on the PostgreSQL server of TAVRINO_BENCH_PG (a conninfo), in a schema of its own
// named from `prefixo` and the process, filled by `gera` and InsereAbonos; the schema is dropped by fecha() or
// when the value goes. Without the variable nothing is opened and pronto() is false.
class EsquemaPostgres {
public:
    EsquemaPostgres(const QString& prefixo, const std::function<void(db::Connection&)>& gera);
    ~EsquemaPostgres() { fecha(); }
    EsquemaPostgres(const EsquemaPostgres&) = delete;
    EsquemaPostgres& operator=(const EsquemaPostgres&) = delete;
    bool pronto() const { return m_pronto; }
    db::Connection& conexao() { return m_c; }
    const QString& esquema() const { return m_esquema; }
    void fecha();

private:
    db::Connection m_c;
    QString m_esquema;
    bool m_pronto = false;
};

// The audit selection opened on `c` as the program opens it at start, unless it already is on
// that connection: a run writes its audit row through it, as for an operator.
void AbreAuditoria(db::Connection& c);

// One press of "&Confirma" in console mode `modo` over the month, every employee and node,
// employees by code, the audit selection open (AbreAuditoria); `ajusta` sets the mode's own
// options first. Whether the run ended.
bool RodaConsole(db::Connection& c, QChar modo, const std::function<void(ContextoConsole&)>& ajusta);

// The matrix output straight to the file `saida` (the quick-print target), no preview.
void MatricialEmArquivo(ContextoConsole& ctx, const QString& saida);

// The quick-print target `saida` standing as a printer's port stands before a run opens it
// (the output opens a target as it is, never creating it): made empty when it is not there.
// `saida` itself, for an initialiser.
const QString& AlvoExiste(const QString& saida);

} // namespace mesconsole
