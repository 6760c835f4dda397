// The "5) Dominio" payroll file from 10,000 movement rows of 1,000 employees (nine events
// and one lateness row each, two absence days each), against a bare loop that reads the
// same rows in memory, asks the same lateness event once per employee, and writes the same
// bytes the same way: a temporary file in the folder, flushed to disk, renamed over the
// file. Both start from the rows as the run holds them after its one query. Before timing
// the two files are compared byte for byte. "pico_MB": the peak resident memory of the
// program's file alone.
#include "Medicao.h"
#include "reports/ArquivoDominio.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using namespace relatorios;

constexpr int kEmpregados = 1000;
constexpr int kEventos = 10;  // movement rows per employee, the lateness row among them

struct Dados {
    std::vector<MovimentoFolha> movimentos;
    std::vector<FaltaDSRDia> faltas;
    ParametrosDominio p{QStringLiteral("11"), QStringLiteral("25"), QDate(2024, 3, 31)};
    Dados() {
        movimentos.reserve(kEmpregados * kEventos);
        for (int e = 1; e <= kEmpregados; ++e) {
            for (int k = 0; k < kEventos; ++k)
                movimentos.push_back({e * 7, 10 + k * 5, k == 3 ? 115 : (e * 37 + k * 101) % 99999});
            faltas.push_back({e * 7, QDate(2024, 3, 1 + e % 28), true, e % 3 == 0});
            faltas.push_back({e * 7, QDate(2024, 3, 2 + e % 28), false, true});
        }
    }
};
const Dados& dados() {
    static const Dados d;
    return d;
}

// Event 25 discounts lateness (the fourth row of each employee).
int EventoAtrasos(int) { return 25; }

QTemporaryDir& pasta() {
    static QTemporaryDir d;
    return d;
}

void Programa(const QString& caminho) {
    const Dados& d = dados();
    const ResultadoArquivoFolha r = GeraArquivoDominio(caminho, d.p, d.movimentos, d.faltas, EventoAtrasos);
    if (!r.ok) throw std::runtime_error(r.mensagem.toStdString());
}

// The same records by hand: fixed fields printed straight into one buffer.
void LacoBase(const std::string& caminho) {
    const Dados& d = dados();
    const std::string temporario = caminho + ".tmp";
    std::FILE* f = std::fopen(temporario.c_str(), "wb");
    if (!f) throw std::runtime_error("open " + temporario);
    const int competencia = d.p.dataFinal.year() * 100 + d.p.dataFinal.month();
    const std::string tipo = d.p.tipoProcesso.toStdString();
    const long empresa = d.p.codigoEmpresa.toLong();
    char linha[64];
    size_t i = 0, dia = 0;
    const auto& m = d.movimentos;
    while (i < m.size()) {
        const int empregado = m[i].empregado;
        const int atraso = EventoAtrasos(empregado);
        bool temEvento = false;
        long pendente = -1;
        for (; i < m.size() && m[i].empregado == empregado; ++i) {
            if (m[i].evento == atraso) {
                pendente = static_cast<long>(m[i].referencia);
            } else if (m[i].referencia > 0) {
                if (m[i].referencia >= 100000) throw std::runtime_error("reference");
                const int n = std::snprintf(linha, sizeof linha, "10%010d%06d%04d%s%09ld%010ld\r\n", empregado,
                                            competencia, m[i].evento, tipo.c_str(),
                                            static_cast<long>(m[i].referencia), empresa);
                std::fwrite(linha, 1, static_cast<size_t>(n), f);
                temEvento = true;
            }
        }
        if (!temEvento) {
            const int n = std::snprintf(linha, sizeof linha, "10%010d%06d0000%s000000000%010ld\r\n",
                                        empregado, competencia, tipo.c_str(), empresa);
            std::fwrite(linha, 1, static_cast<size_t>(n), f);
        }
        if (pendente >= 0) {
            const int n = std::snprintf(linha, sizeof linha, "12%05ld\r\n", pendente);
            std::fwrite(linha, 1, static_cast<size_t>(n), f);
        }
        while (dia < d.faltas.size() && d.faltas[dia].empregado < empregado) ++dia;
        for (; dia < d.faltas.size() && d.faltas[dia].empregado == empregado; ++dia) {
            const QDate& dt = d.faltas[dia].data;
            const int ymd = dt.year() * 10000 + dt.month() * 100 + dt.day();
            if (d.faltas[dia].falta) {
                const int n = std::snprintf(linha, sizeof linha, "11%08d1\r\n", ymd);
                std::fwrite(linha, 1, static_cast<size_t>(n), f);
            }
            if (d.faltas[dia].dsr) {
                const int n = std::snprintf(linha, sizeof linha, "11%08d2\r\n", ymd);
                std::fwrite(linha, 1, static_cast<size_t>(n), f);
            }
        }
    }
    if (std::fflush(f) != 0 || ::fsync(fileno(f)) != 0) throw std::runtime_error("write");
    std::fclose(f);
    if (std::rename(temporario.c_str(), caminho.c_str()) != 0) throw std::runtime_error("rename");
}

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Confere() {
    static bool conferido = false;
    if (conferido) return;
    const QString a = pasta().filePath(QStringLiteral("programa.txt"));
    const QString b = pasta().filePath(QStringLiteral("base.txt"));
    Programa(a);
    LacoBase(b.toStdString());
    if (Le(a) != Le(b) || Le(a).isEmpty())
        throw std::runtime_error("the Dominio file differs from the bare loop's");
    conferido = true;
}

void BM_ArquivoDominioBase(benchmark::State& state) {
    Confere();
    const std::string caminho = pasta().filePath(QStringLiteral("ArqFolha25b.txt")).toStdString();
    for (auto _ : state) LacoBase(caminho);
    state.counters["linhas"] = static_cast<double>(dados().movimentos.size());
}

void BM_ArquivoDominio(benchmark::State& state) {
    Confere();
    const QString caminho = pasta().filePath(QStringLiteral("ArqFolha25.txt"));
    for (auto _ : state) Programa(caminho);
}

void BM_ArquivoDominioMemoria(benchmark::State& state) {
    const QString caminho = pasta().filePath(QStringLiteral("ArqFolha25m.txt"));
    double pico = 0;
    for (auto _ : state) {
        medicao::ZeraPico();
        Programa(caminho);
        pico = medicao::PicoMB();
    }
    state.counters["pico_MB"] = pico;
}

} // namespace

BENCHMARK(BM_ArquivoDominioBase)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ArquivoDominio)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ArquivoDominioMemoria)->Unit(benchmark::kMillisecond)->Iterations(1);
