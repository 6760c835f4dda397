#pragma once
// The month the legal and hours-bank reports run over (company 1, 1,000 employees × March
// 2024), as a company's database holds it after the imports and the calculations: the day
// rows with every column the import writes (schedule, punches as imported, as treated and
// their clock, the excuse of each treated punch) and the figures the calculations leave
// (current and original), day and night shifts, absences, excused days, employees admitted or
// dismissed within the month; two years of day rows before it under the same index, five
// years of bank movements and the month's own; the schedules, excuses and the payroll events
// with their overtime percentages.
#include "ComparaExecucao.h"
#include "TracoSql.h"
#include "platform/db/Connection.h"
#include "reports/ContextoConsole.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mesrelatorios {

inline const QDateTime kMomento(QDate(2024, 4, 2), QTime(9, 0));

// The month on `c`, `empregados` employees; with `historia`, the years before it.
void Gera(db::Connection& c, int empregados, bool historia = true);

// A PIS of the ten digits `base` with its check digit, which the legal files check.
QString Pis(long long base);

// The SQLite file of the month at 1,000 employees with its history, generated once per process
// (or once per scripts/bench run: mesconsole::GeraBanco).
QString Origem();
// The same month at 5,000 employees with the five years of bank movements (what grows a run's
// memory) but no earlier years of day rows (the runs read the month's rows only).
QString Origem5000();

// The clock of the reports' headers, fixed while the value lives.
struct Relogio {
    Relogio();
    ~Relogio();
};

// A fiscal file's run, or its bare loop, timed under the folder `pasta`, each on a copy of
// Origem() of its own made once there (`nome`.db: every run replaces the staged records of the
// run before), its file into the folder `nome`; `confere`, the pair's check, first. `roda`
// takes the copy's path and the file's folder.
void MedeArquivoFiscal(benchmark::State& state, const QString& pasta, const QString& nome,
                       const std::function<void()>& confere,
                       const std::function<void(const QString& banco, const QString& pastaArquivo)>& roda);

// A fiscal file's run replayed with no body (reproducao::MedeReproducao), under the folder
// `pasta`: from a copy of Origem() the run made once, as the run's own rounds after its first
// (each replaces the records the one before staged). `roda` on the connection, its file into
// the folder given.
void ReproducaoFiscal(benchmark::State& state, const QString& pasta,
                      const std::function<void(db::Connection&, const QString& pastaArquivo)>& roda);

// What a fiscal file's loop takes from the program's traced run: the day rows' selection, the
// company's and the employees' one-off reads, the staged records' delete and insert, the audit
// row, the one-off reads to replay; the activation's reference data. A file's own statements
// come besides (proprias()).
struct SqlFiscal {
    compara::Instrucao dias, auditoria;
    std::string empresa, empregados, apaga, insere;
    std::vector<traco::Execucao> avulsas;
    ContextoConsole modelo;
    virtual ~SqlFiscal() = default;
    // The loop's own statements, counted by the check.
    virtual std::vector<std::string> proprias() const { return {dias.sql, apaga, insere, auditoria.sql}; }
};

// A fiscal file's pair checked once before timing, under the folder `pasta`: the program's run
// (`roda`: its file into the folder given, the reference data into the context given) traced
// on a copy of Origem(), `sql` taken from its trace (`toma` the file's own statements); then
// the loop's run (`laco`: on the copy given, its file into the folder given) on a fresh copy,
// traced, which must make the same statements as many times, write the same file (`arquivo`
// names it in a folder) and stage the same records. `oque` names the file in a failure.
void ConfereArquivoFiscal(
    const QString& pasta, const char* oque, SqlFiscal& sql,
    const std::function<void(db::Connection&, const QString& pastaArquivo, ContextoConsole* modelo)>& roda,
    const std::function<QString(const QString& pastaArquivo)>& arquivo, const std::function<void(const traco::Traco&)>& toma,
    const std::function<std::unique_ptr<traco::Traco>(const QString& banco, const QString& pastaArquivo)>& laco);

// One staged record of a fiscal file (its bytes as written, Windows-1252) bound to `insere` as
// the program stages it, as UTF-8: a record of plain ASCII is its own UTF-8 and is bound as
// it is; another goes through `texto` into `utf8`, which stay bound until the next record.
void LigaRegistro(sqlite3_stmt* insere, QByteArrayView registro, QString& texto, QByteArray& utf8);

} // namespace mesrelatorios
