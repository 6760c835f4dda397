#pragma once
// A company's month as the punch import meets it, for the import benchmark and the tests
// that run the import at full size: a program database with one company, its employees
// and schedules (a day group and a night-shift group), a holiday, days off, leaves and a
// clock layout, and the clock file of the month in that layout (four punches a worked day,
// and a few lines the reader skips or reports).
#include "import/ContextoImportacao.h"
#include "import/ExecucaoImportacao.h"
#include <QDate>
#include <QString>
#include <QVector>

namespace db {
class Connection;
}

namespace gerador {

struct ImportacaoGerada {
    int empresa = 1;
    int layout = 1;
    QDate inicio, fim;        // the period: one calendar month
    QString arquivo;          // the clock file
    int empregados = 0;
    int linhas = 0;           // lines of the file
    int marcacoes = 0;        // of them, punches of the company's employees inside the period
};

// Fills the fresh database on `c` (base tables and the upgrade) and writes the clock file
// `arquivo`. Deterministic: the same arguments give the same database and file.
ImportacaoGerada GeraImportacao(db::Connection& c, const QString& arquivo, int empregados = 1000);

// The company, layout, period and file of GeraImportacao for these arguments, without the
// counts, for a process that imports a month another one generated.
ImportacaoGerada Descricao(const QString& arquivo, int empregados = 1000);

// The day rows of the period as the import writes them for the generated data: one per
// employee and day, in employee and date order.
QVector<importacao::DiaImportado> DiasEsperados(const ImportacaoGerada& g);

// The run's context for the generated company and month, in mode `modo`.
importacao::ContextoImportacao ContextoGerado(const ImportacaoGerada& g, const QString& modo,
                                             Execucao& ui);

// The import of the generated file (mode "1", every employee, the generated period) through
// the run engine, as the window confirms it.
importacao::ResultadoExecucao Importa(db::Connection& c, const ImportacaoGerada& g,
                                      Execucao& ui);

} // namespace gerador
