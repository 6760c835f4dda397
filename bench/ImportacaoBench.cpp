// The punch import of one month of 1,000 employees (about 124,000 punches of a generated clock
// file, 31,000 day rows) through the run engine, end to end: read, stage, gaps, fit, write,
// commit; mode "1" without the calculation (none is installed here). Against the honest bare
// loop of the SQLite C API (support/LacoImportacao): it reads what the run needs (the clock
// file whole, the company, its employees, schedules, day-off scales, holidays, leaves, the
// layout and the period's stored rows) and writes what the run writes: the company's lock
// row and period, the same day rows and the same punch staging (the company's old rows
// deleted, one row per punch inserted), each with the program's own statement, UTF-8 texts
// bound without a copy, one prepared statement per table, one transaction, the program's
// WAL journal: the machine's limit. Each iteration starts from a copy of the same database.
//
// Counters: "x_base" is the run's time over the bare loop's; "pico_MB" the peak resident
// memory of the process during the run (VmHWM, reset before each run) and "antes_MB" what
// it held when the run started; "perguntas" the questions the run asked (the overwrite
// question, once, on the second import of the same file).
#include "Medicao.h"
#include "support/ExecucaoRoteiro.h"
#include "support/GeradorImportacao.h"
#include "support/LacoImportacao.h"
#include "core/ContextoCalculo.h"
#include "platform/db/Connection.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kEmpregados = 1000;

using Base = medicao::BancoGerado;

Base& base() {
    static Base b(kEmpregados);
    return b;
}

using medicao::Copia;
using medicao::PicoMB;
using medicao::ZeraPico;

double gBaseSegundos = 0;  // the bare loop's time per run, for the ratio

// The month imported once: where the second import of the same file starts.
const QString& Importado() {
    static const QString caminho = [] {
        Base& b = base();
        const QString p = b.pasta.filePath(QStringLiteral("importado.db"));
        Copia(b.banco, p);
        db::Connection c;
        c.openSqlite(p);
        ExecucaoRoteiro ui(true);
        if (gerador::Importa(c, b.g, ui).fim != importacao::ResultadoExecucao::Fim::Concluido)
            throw std::runtime_error("the first import did not complete");
        c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return p;
    }();
    return caminho;
}

void BM_ImportacaoBase(benchmark::State& state) {
    Base& b = base();
    InstalaCalculo(nullptr);
    const QByteArray caminho = b.trabalho.toUtf8();
    double total = 0;
    sqlite3_int64 lido = 0;
    size_t dias = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Copia(b.banco, b.trabalho);
        // Taken before the loop and dropped after it, so that its memory is not the run's.
        auto valores = std::make_unique<laco::DiasImportados>(laco::Prepara(b.g, Importado()));
        dias = valores->valores.size() / size_t(valores->colunas);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(caminho.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw std::runtime_error("open");
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();

        lido += laco::Importa(db, *valores, b.g.empresa);

        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        sqlite3_close(db);
        valores.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(lido);
    gBaseSegundos = total / double(state.iterations());
    state.counters["dias"] = double(dias);
    state.counters["marcacoes"] = b.g.marcacoes;
    state.counters["linhas"] = b.g.linhas;
}

// The run from the confirm to the commit, on a copy of `origem`; the overwrite question
// answered Yes.
void Importa(benchmark::State& state, const QString& origem, Base& b = base()) {
    InstalaCalculo(nullptr);
    double total = 0, pico = 0, antes = 0, dias = 0;
    qsizetype perguntas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Copia(origem, b.trabalho);
        auto c = std::make_unique<db::Connection>();
        c->openSqlite(b.trabalho);
        ExecucaoRoteiro ui(true);
        malloc_trim(0);
        ZeraPico();
        antes = PicoMB();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();

        const importacao::ResultadoExecucao r = gerador::Importa(*c, b.g, ui);

        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        pico = std::max(pico, PicoMB());
        if (r.fim != importacao::ResultadoExecucao::Fim::Concluido)
            throw std::runtime_error(("the import did not complete: " + r.erro).toStdString());
        perguntas = ui.perguntas.size();
        dias = c->scalar(QStringLiteral("SELECT count(*) FROM dnvApontamentos")).toDouble();
        c.reset();
        state.ResumeTiming();
    }
    const double porExecucao = total / double(state.iterations());
    if (gBaseSegundos > 0) state.counters["x_base"] = porExecucao / gBaseSegundos;
    state.counters["pico_MB"] = pico;
    state.counters["antes_MB"] = antes;
    state.counters["perguntas"] = double(perguntas);
    state.counters["dias"] = dias;
}

void BM_Importacao(benchmark::State& state) { Importa(state, base().banco); }
void BM_ImportacaoSobrescreve(benchmark::State& state) { Importa(state, Importado()); }

// The peak memory of the first import of a month of 5,000 employees (one run, its own
// process).
void BM_ImportacaoMemoria(benchmark::State& state) {
    static Base b(5000);
    Importa(state, b.banco, b);
}

BENCHMARK(BM_ImportacaoBase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Importacao)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportacaoSobrescreve)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportacaoMemoria)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
