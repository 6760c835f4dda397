#pragma once
// The month the legal and hours-bank reports run over (company 1, 1,000 employees × March
// 2024), as a company's database holds it after the imports and the calculations: the day
// rows with every column the import writes (schedule, punches as imported, as treated and
// their clock, the excuse of each treated punch) and the figures the calculations leave
// (current and original), day and night shifts, absences, excused days, employees admitted or
// dismissed within the month; two years of day rows before it under the same index, five
// years of bank movements and the month's own; the schedules, excuses and the payroll events
// with their overtime percentages.
#include "platform/db/Connection.h"
#include <QDateTime>
#include <QString>
#include <benchmark/benchmark.h>
#include <functional>

namespace mesrelatorios {

inline const QDateTime kMomento(QDate(2024, 4, 2), QTime(9, 0));

// The month on `c`, `empregados` employees; with `historia`, the years before it.
void Gera(db::Connection& c, int empregados, bool historia = true);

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

// The records the program's run and the loop's staged in their SQLite files, in their order,
// the same bytes; throws naming `oque` where they part.
void ConfereRegistrosFiscais(const QString& programa, const QString& laco, const char* oque);

} // namespace mesrelatorios
