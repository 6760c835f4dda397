// The piece-work import of a big generated file, read from disk in pieces as the window reads
// it: lines of the badges of 1,000 employees and the days of one month, one line in 997
// damaged in one of four ways (a damaged month, 30/02, a line cut short, a letter in the
// badge), over a month of day rows with early departures. "pico_MB": the process's peak
// resident memory during the run (VmHWM, reset before it), which the file's size must not
// move; "MB_arquivo" the file's size; "linhas", "recusadas" and "dias" what the run read,
// refused and excused. The file is 64 MB by default; TAVRINO_BENCH_EMPREITA_MB sets another
// size (1024 for the 1 GB file, some minutes of work), kept out of the default run:
//   TAVRINO_BENCH_EMPREITA_MB=1024 build/bench/tavrino_bench --benchmark_filter=BM_EmpreitaMemoria
#include "Medicao.h"
#include "MesConsole.h"
#include "database/EstruturaBD.h"
#include "maintenance/Empreita.h"
#include "platform/db/Connection.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

constexpr int kEmpregadosEmpreita = 1000;
constexpr int kDiasEmpreita = 31;  // March 2024
constexpr int kCadaDanificada = 997;

qint64 TamanhoPedido() {
    const char* mb = std::getenv("TAVRINO_BENCH_EMPREITA_MB");
    const qint64 n = mb ? std::atoll(mb) : 0;
    return (n > 0 ? n : 64) * 1024 * 1024;
}

struct Empreita {
    QTemporaryDir pasta;
    QString origem, trabalho, arquivo;
    qint64 linhas = 0, danificadas = 0;
};

// The database (employees with their badges, the month's day rows, each with an early
// departure) and the file of about `tamanho` bytes, made once.
Empreita& Dados() {
    static Empreita e;
    if (!e.origem.isEmpty()) return e;
    e.origem = e.pasta.filePath(QStringLiteral("empreita.db"));
    e.trabalho = e.pasta.filePath(QStringLiteral("trabalho.db"));
    e.arquivo = e.pasta.filePath(QStringLiteral("EMPREITA.TXT"));
    {
        db::Connection c;
        c.openSqlite(e.origem);
        CriaBancoNovo(c);
        VerificaEstruturaBD(c);
        db::Transaction t(c);
        for (int k = 1; k <= kEmpregadosEmpreita; ++k) {
            c.exec(QStringLiteral("INSERT INTO dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, NumeroChapa, "
                                  "DataAdmissao, EstruturaOrganizacional, DispensaPonto) "
                                  "VALUES (1, ?, ?, ?, '20200101', '01', 'N')"),
                   {k, QStringLiteral("EMPREGADO %1").arg(k), k});
            for (int d = 1; d <= kDiasEmpreita; ++d)
                c.exec(QStringLiteral("INSERT INTO dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                                      "Atrasos, AtrasosEnt, AtrasosInt, AtrasosSai, AtrasosAbonados, Observacoes, "
                                      "Justificativa) VALUES (1, ?, ?, 0.50, 0.20, 0, 0.30, 0, 'CALCULADO', 0)"),
                       {k, QStringLiteral("202403%1").arg(d, 2, 10, QLatin1Char('0'))});
        }
        t.commit();
        c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    QFile f(e.arquivo);
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the piece-work file");
    const qint64 tamanho = TamanhoPedido();
    QByteArray bloco;
    qint64 escritos = 0;
    char linha[32];
    while (escritos < tamanho) {
        const int empregado = int(e.linhas % kEmpregadosEmpreita) + 1;
        const int dia = int(e.linhas / kEmpregadosEmpreita % kDiasEmpreita) + 1;
        int n = 0;
        if (++e.linhas % kCadaDanificada == 0) {
            ++e.danificadas;
            switch (e.danificadas % 4) {
            case 0: n = std::snprintf(linha, sizeof linha, "%05d2024X3%02d\r\n", empregado, dia); break;
            case 1: n = std::snprintf(linha, sizeof linha, "%05d20240230\r\n", empregado); break;
            case 2: n = std::snprintf(linha, sizeof linha, "%05d2024031\r\n", empregado); break;
            default: n = std::snprintf(linha, sizeof linha, "0%03dx202403%02d\r\n", empregado % 1000, dia); break;
            }
        } else {
            n = std::snprintf(linha, sizeof linha, "%05d202403%02d\r\n", empregado, dia);
        }
        bloco.append(linha, n);
        escritos += n;
        if (bloco.size() >= (1 << 20)) {
            if (f.write(bloco) != bloco.size()) throw std::runtime_error("cannot write the piece-work file");
            bloco.clear();
        }
    }
    if (f.write(bloco) != bloco.size()) throw std::runtime_error("cannot write the piece-work file");
    return e;
}

void BM_EmpreitaMemoria(benchmark::State& state) {
    Empreita& e = Dados();
    malloc_trim(0);
    double pico = 0;
    manutencao::ResultadoEmpreita r;
    for (auto _ : state) {
        state.PauseTiming();
        medicao::Copia(e.origem, e.trabalho);
        medicao::ZeraPico();
        state.ResumeTiming();
        db::Connection c;
        c.openSqlite(e.trabalho);
        mesconsole::AbreAuditoria(c);
        QFile arquivo(e.arquivo);
        if (!arquivo.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the piece-work file");
        // The window's caption callback: a text per line, most of them dropped.
        qint64 legendas = 0;
        r = manutencao::ImportaEmpreita(
            c, {1, QDate(2024, 3, 1), QDate(2024, 3, 31), 12, QStringLiteral("EMPREITA")}, arquivo, {},
            [&](const QString& t) { legendas += t.size() > 0; });
        benchmark::DoNotOptimize(legendas);
        state.PauseTiming();
        pico = std::max(pico, medicao::PicoMB());
        if (r.linhasLidas != e.linhas || r.linhasRecusadas != e.danificadas || r.diasAbonados <= 0)
            throw std::runtime_error("wrong run: " + std::to_string(r.linhasLidas) + " lines, " +
                                     std::to_string(r.linhasRecusadas) + " refused");
        state.ResumeTiming();
    }
    state.counters["pico_MB"] = pico;
    state.counters["MB_arquivo"] = double(QFile(e.arquivo).size()) / (1024.0 * 1024.0);
    state.counters["linhas"] = double(r.linhasLidas);
    state.counters["recusadas"] = double(r.linhasRecusadas);
    state.counters["dias"] = r.diasAbonados;
}

} // namespace

BENCHMARK(BM_EmpreitaMemoria)->Unit(benchmark::kMillisecond)->Iterations(1);
