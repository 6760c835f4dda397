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
#include "ReproducaoSql.h"
#include "TracoSql.h"
#include "support/ExecucaoRoteiro.h"
#include "support/GeradorImportacao.h"
#include "support/LacoImportacao.h"
#include "core/Apontamento.h"
#include "core/ContextoCalculo.h"
#include "import/GravaDia.h"
#include "import/TabelaAuxiliar.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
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
double gBaseSobrescreveSegundos = 0;  // the second import's bare loop's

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
void Importa(benchmark::State& state, const QString& origem, Base& b = base(), const double& base = gBaseSegundos) {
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
    if (base > 0) state.counters["x_base"] = porExecucao / base;
    state.counters["pico_MB"] = pico;
    state.counters["antes_MB"] = antes;
    state.counters["perguntas"] = double(perguntas);
    state.counters["dias"] = dias;
}

// ---- The second import of the same file ----
// Against its own bare loop on the month stored: the same reads as the first import's loop
// (the stored month's with the statement the run's traced run made), then the company's lock row and period, every stored day row updated by its key with the
// program's own full write (the day's columns bound, the results, bands and FuncaoRelogio
// set empty), and the punch staging replaced, in one transaction. Once, on a stored month
// spoilt first, its rows are checked against those the program's second import left.

void Verifica(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

void Liga(sqlite3_stmt* st, int i, const laco::DiasImportados::Valor& v) {
    if (v.texto) sqlite3_bind_text(st, i, v.utf8.data(), int(v.utf8.size()), SQLITE_STATIC);
    else sqlite3_bind_int64(st, i, v.inteiro);
}

void Executa(sqlite3* db, const std::string& sql, const std::vector<laco::DiasImportados::Valor>& valores, size_t n,
             size_t inicio, size_t chaveDepois) {
    sqlite3_stmt* st = nullptr;
    Verifica(db, sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr));
    for (size_t r = 0; r < valores.size(); r += n) {
        int k = 0;
        for (size_t i = inicio; i < n; ++i) Liga(st, ++k, valores[r + i]);
        for (size_t i = 0; i < chaveDepois; ++i) Liga(st, ++k, valores[r + i]);
        Verifica(db, sqlite3_step(st));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// The program's full rewrite of a stored day: ColunasDoDia bound, then the key.
std::string SqlDiaCompleto() {
    return apontamento::Gravador::Sql(apontamento::ColunasPorNome(importacao::ColunasDoDia()),
                                      apontamento::Gravador::Modo::Atualiza,
                                      apontamento::ColunasPorNome(importacao::ColunasZeradas() + importacao::ColunasVazias()))
        .toStdString();
}

sqlite3_int64 Sobrescreve(sqlite3* db, const laco::DiasImportados& d, int empresa, const std::string& atualiza) {
    Verifica(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    const sqlite3_int64 lido = laco::Le(db, d, empresa);
    laco::TravaEPeriodo(db, empresa, d.periodoDe, d.periodoAte);
    sqlite3_stmt* st = nullptr;
    Executa(db, atualiza, d.valores, size_t(d.colunas), 3, 3);
    Verifica(db, sqlite3_prepare_v2(db, d.apagaAuxiliar.c_str(), -1, &st, nullptr));
    sqlite3_bind_int(st, 1, empresa);
    Verifica(db, sqlite3_step(st));
    sqlite3_finalize(st);
    Executa(db, d.insereAuxiliar, d.auxiliares, 9, 0, 0);
    Verifica(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    return lido;
}

// Every stored column of the day rows and the staging, in key order: what a run left.
std::string Conteudo(const QString& caminho) {
    db::Connection c;
    c.openSqlite(caminho);
    std::string r;
    for (const char* sql : {"SELECT * FROM dnvApontamentos ORDER BY CodigoEmpresa, CodigoEmpregado, DataApontamento",
                            "SELECT CodigoEmpresa, Cracha, Data, Hora, Sentido, Relogio, Funcao, Salto, Chave FROM "
                            "%1 ORDER BY rowid",
                            "SELECT CodigoEmpresa FROM dnvBloqueioImportacao",
                            "SELECT ApontamentoInicio, ApontamentoFim FROM dnvEmpresas ORDER BY Codigo"}) {
        db::Recordset rs(c);
        QString texto = QString::fromLatin1(sql);
        texto.replace(QStringLiteral("%1"), importacao::TabelaAuxiliar(false).tabela());
        rs.open(texto);
        for (; !rs.eof(); rs.moveNext()) {
            for (int i = 0; i < rs.fieldCount(); ++i) r += rs.value(i).toString().toStdString() + '\t';
            r += '\n';
        }
    }
    return r;
}

void BM_ImportacaoSobrescreveBase(benchmark::State& state) {
    Base& b = base();
    InstalaCalculo(nullptr);
    // What the program's second import leaves, for the loop's rows to match.
    const QString sobrescrito = b.pasta.filePath(QStringLiteral("sobrescrito.db"));
    {
        Copia(Importado(), sobrescrito);
        db::Connection c;
        c.openSqlite(sobrescrito);
        ExecucaoRoteiro ui(true);
        traco::Traco t(c);
        if (gerador::Importa(c, b.g, ui).fim != importacao::ResultadoExecucao::Fim::Concluido)
            throw std::runtime_error("the second import did not complete");
        // The loop reads the stored month as this run did, with its statement.
        t.para();
        const std::map<std::string, int> feitas = t.contagem();
        if (!feitas.contains(laco::SqlGravados()) || feitas.at(laco::SqlGravados()) != 1)
            throw std::runtime_error("the second import did not read its stored month as the loop does");
    }
    const std::string atualiza = SqlDiaCompleto();
    const QByteArray caminho = b.trabalho.toUtf8();
    const auto abre = [&] {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(caminho.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw std::runtime_error("open");
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        return db;
    };
    {
        // Once, untimed: the stored month spoilt first (every day's texts and results, the
        // staging, the period), so that only what the loop writes can make it the program's.
        Copia(Importado(), b.trabalho);
        const laco::DiasImportados valores = laco::Prepara(b.g, sobrescrito);
        sqlite3* db = abre();
        const std::string estraga =
            "UPDATE dnvApontamentos SET Apont01 = 'x', ApontOrig02 = 'x', Observacoes = 'x', DiaSemana = 'x', "
            "HorasExtras = 9, Faltas = 9, FuncaoRelogio = 'x'; DELETE FROM " +
            importacao::TabelaAuxiliar(false).tabela().toStdString() +
            "; UPDATE dnvEmpresas SET ApontamentoInicio = '', ApontamentoFim = ''";
        Verifica(db, sqlite3_exec(db, estraga.c_str(), nullptr, nullptr, nullptr));
        Sobrescreve(db, valores, b.g.empresa, atualiza);
        sqlite3_close(db);
        if (Conteudo(b.trabalho) != Conteudo(sobrescrito))
            throw std::runtime_error("the loop's rows are not the second import's");
    }
    double total = 0;
    sqlite3_int64 lido = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Copia(Importado(), b.trabalho);
        auto valores = std::make_unique<laco::DiasImportados>(laco::Prepara(b.g, sobrescrito));
        sqlite3* db = abre();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();

        lido += Sobrescreve(db, *valores, b.g.empresa, atualiza);

        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        sqlite3_close(db);
        valores.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(lido);
    gBaseSobrescreveSegundos = total / double(state.iterations());
}

void BM_Importacao(benchmark::State& state) { Importa(state, base().banco); }
void BM_ImportacaoSobrescreve(benchmark::State& state) { Importa(state, Importado(), base(), gBaseSobrescreveSegundos); }

// The run's own reads and writes replayed with no body (reproducao::MedeReproducao): the clock
// file read whole, the statements of the import from `origem`.
void Reproducao(benchmark::State& state, const QString& origem) {
    InstalaCalculo(nullptr);
    Base& b = base();
    reproducao::MedeReproducao(
        state, origem,
        [&](db::Connection& c, const QString&) {
            ExecucaoRoteiro ui(true);
            if (gerador::Importa(c, b.g, ui).fim != importacao::ResultadoExecucao::Fim::Concluido)
                throw std::runtime_error("the import did not complete");
        },
        {b.g.arquivo});
}
void BM_ImportacaoReproducao(benchmark::State& state) { Reproducao(state, base().banco); }
void BM_ImportacaoSobrescreveReproducao(benchmark::State& state) { Reproducao(state, Importado()); }

// The peak memory of the first import of a month of 5,000 employees (one run, its own
// process).
void BM_ImportacaoMemoria(benchmark::State& state) {
    static Base b(5000);
    Importa(state, b.banco, b);
}

BENCHMARK(BM_ImportacaoBase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Importacao)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportacaoSobrescreveBase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportacaoSobrescreve)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportacaoReproducao)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportacaoSobrescreveReproducao)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportacaoMemoria)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
