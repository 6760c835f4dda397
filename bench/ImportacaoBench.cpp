// The punch import of one month of 1,000 employees (about 124,000 punches of a generated clock
// file, 31,000 day rows) through the run engine, end to end: read, stage, gaps, fit, write,
// commit. Against a bare loop of the SQLite C API that writes the same day rows with the
// columns the import writes (one statement prepared once, bind, step; one transaction; WAL):
// the machine's limit. Each iteration starts from a copy of the same database.
//
// Counters: "x_base" is the run's time over the bare loop's; "pico_MB" the peak resident
// memory of the process during the run (VmHWM, reset before each run) and "antes_MB" what
// it held when the run started; "perguntas" the questions the run asked (the overwrite
// question, once, on the second import of the same file).
#include "Medicao.h"
#include "support/ExecucaoRoteiro.h"
#include "support/GeradorImportacao.h"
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

void Verifica(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

// The columns of a day row the import writes, and their values: the key, the marks, the
// schedule, the four punch sets, the results at zero and the bands cleared.
const char* const kZeros[] = {
    "HorasTrabalhadas", "HorasTrabalhadasDiurna", "HorasTrabalhadasNoturna", "HorasAusentes",
    "HorasTotais", "HorasExtras", "HorasExtrasEnt", "HorasExtrasInt", "HorasExtrasSai",
    "HorasExtrasDiaSeg", "HorasExtrasBH", "HorasExtrasExc", "HorasExtrasNoturna", "AdicNoturno",
    "AdicNoturnoExc", "Faltas", "FaltasEmHoras", "FaltasBH", "FaltasAbonadas",
    "FaltasEmHorasAbonadas", "DSR", "DSREmHoras", "DSRBH", "DSRAbonado", "DSREmHorasAbonado",
    "Atrasos", "AtrasosEnt", "AtrasosInt", "AtrasosSai", "AtrasosBH", "AtrasosAbonados",
    "Justificativa", "HorasExtrasQtd1", "HorasExtrasEve1", "HorasExtrasQtd2", "HorasExtrasEve2",
    "HorasExtrasQtd3", "HorasExtrasEve3", "HorasExtrasQtd4", "HorasExtrasEve4"};

std::string InsertDia() {
    std::string cols = "CodigoEmpresa, CodigoEmpregado, DataApontamento, DiaSemana, Feriado, Folga, "
                       "Ferias, Horario1, Horario2, Horario3, Horario4, Observacoes, FuncaoRelogio";
    int n = 13;
    char nome[16];
    for (const char* serie : {"Apont", "ApontOrig", "ApontRel", "ApontJus"})
        for (int i = 1; i <= 24; ++i, ++n) {
            std::snprintf(nome, sizeof nome, "%s%02d", serie, i);
            (cols += ", ") += nome;
        }
    for (const char* z : kZeros) (cols += ", ") += z, ++n;
    std::string marcas = "?";
    for (int i = 1; i < n; ++i) marcas += ", ?";
    return "INSERT INTO dnvApontamentos (" + cols + ") VALUES (" + marcas + ")";
}

void Texto(sqlite3_stmt* st, int i, const QString& s) {
    sqlite3_bind_text16(st, i, s.utf16(), int(s.size() * 2), SQLITE_STATIC);
}

void BM_ImportacaoBase(benchmark::State& state) {
    Base& b = base();
    const QVector<importacao::DiaImportado> dias = gerador::DiasEsperados(b.g);
    const std::string sql = InsertDia();
    const QByteArray caminho = b.trabalho.toUtf8();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Copia(b.banco, b.trabalho);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(caminho.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw std::runtime_error("open");
        Verifica(db, sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr));
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();

        sqlite3_stmt* st = nullptr;
        Verifica(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr));
        Verifica(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
        for (const importacao::DiaImportado& d : dias) {
            const QString data = d.DataApontamento.toString(QStringLiteral("yyyyMMdd"));
            int i = 1;
            sqlite3_bind_int(st, i++, d.CodigoEmpresa);
            sqlite3_bind_int(st, i++, d.CodigoEmpregado);
            Texto(st, i++, data);
            Texto(st, i++, d.DiaSemana);
            Texto(st, i++, d.Feriado);
            Texto(st, i++, d.Folga);
            Texto(st, i++, d.Ferias);
            for (const QString& h : d.Horario) Texto(st, i++, h);
            Texto(st, i++, d.Observacoes);
            Texto(st, i++, QString());
            for (const auto* serie : {&d.Apont, &d.ApontOrig, &d.ApontRel})
                for (const QString& s : *serie) Texto(st, i++, s);
            for (int j : d.ApontJus) sqlite3_bind_int(st, i++, j);
            for (size_t z = 0; z < std::size(kZeros); ++z) sqlite3_bind_int(st, i++, 0);
            Verifica(db, sqlite3_step(st));
            sqlite3_reset(st);
        }
        Verifica(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
        sqlite3_finalize(st);

        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    gBaseSegundos = total / double(state.iterations());
    state.counters["dias"] = double(dias.size());
    state.counters["marcacoes"] = b.g.marcacoes;
    state.counters["linhas"] = b.g.linhas;
}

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

// The run from the confirm to the commit, on a copy of `origem`; the overwrite question
// answered Yes.
void Importa(benchmark::State& state, const QString& origem) {
    Base& b = base();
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

BENCHMARK(BM_ImportacaoBase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Importacao)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportacaoSobrescreve)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
