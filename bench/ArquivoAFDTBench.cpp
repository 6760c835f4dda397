// The AFDT file of 1,000 employees x 31 days (four treated punches a day; every fifth day
// its first punch replaced, which adds an included and a disregarded record) against a bare
// loop of the SQLite C API that reads the same rows through one prepared statement into
// plain structs, builds the same records, stages the same rows in one transaction and writes
// the same bytes to a temporary file renamed over the file. Before timing the two files are
// compared byte for byte. "pico_MB": the peak resident memory of the program's run alone;
// at 5,000 employees × the month for the AFDT and for the ACJEF (each day with 48 minutes of
// overtime split into a band of 50 percent).
#include "DataGenerator.h"
#include "Medicao.h"
#include "core/Relogio.h"
#include "database/DataModel.h"
#include "platform/db/Connection.h"
#include "reports/ContextoConsole.h"
#include "reports/legais/ArquivosFiscais.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kEmpregados = 1000;
constexpr int kDias = 31;
const QDateTime kMomento(QDate(2024, 2, 5), QTime(14, 7));

QTemporaryDir& pasta() {
    static QTemporaryDir d;
    return d;
}
QString arquivoBanco() { return pasta().filePath(QStringLiteral("afdt.db")); }

// The company's database at `caminho`, `empregados` employees × the month.
void geraBanco(const QString& caminho, int empregados) {
    db::Connection c;
    c.openSqlite(caminho);
    bench::generateTimeRecords(c, empregados, kDias);
    for (const char* t : {"dnvEmpresas", "dnvEmpregados", "dnvRelogiosPonto", "dnvJustificativas", "dnvAuxiliarFiscal"})
        bench::createTable(c, QString::fromLatin1(t));
    c.exec("CREATE INDEX IX_dnvEmpregados ON dnvEmpregados (CodigoEmpresa, CodigoEmpregado)");
    c.exec("INSERT INTO dnvEmpresas (Codigo, RazaoSocial, TipoInscricao, NumInscricao) "
           "VALUES (1, 'EMPRESA ALFA', '1', '012.345.678/0001-95')");
    c.exec("INSERT INTO dnvRelogiosPonto (CodigoRelogio, Descricao, NumeroSerie) VALUES (1, 'R1', '00004004330000123')");
    c.exec("INSERT INTO dnvJustificativas (CodigoJustificativa, Descricao) VALUES (5, 'ESQUECEU DE MARCAR')");
    db::Transaction tx(c);
    for (int e = 1; e <= empregados; ++e)
        c.exec("INSERT INTO dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, PISNumero) VALUES (1, ?, 'E', ?)",
               {e, QStringLiteral("%1").arg(12000000000LL + e * 7919LL)});
    c.exec("UPDATE dnvApontamentos SET ApontRel01 = '1', ApontRel02 = '1', ApontRel03 = '1', ApontRel04 = '1'");
    c.exec("UPDATE dnvApontamentos SET ApontOrig01 = '07.58', ApontJus01 = 5 "
           "WHERE CAST(substr(DataApontamento, 7, 2) AS INTEGER) % 5 = 0");
    tx.commit();
    c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

void geraBanco() {
    static bool feito = false;
    if (feito)
        return;
    geraBanco(arquivoBanco(), kEmpregados);
    feito = true;
}

legais::ParametrosFiscais Parametros() {
    legais::ParametrosFiscais p;
    p.empresa = 1;
    p.pastaTrabalho = pasta().path();
    p.inicio = QDate(2024, 1, 1);
    p.fim = QDate(2024, 1, 31);
    return p;
}

void Programa(db::Connection& c) {
    ContextoConsole ctx;
    if (!legais::GeraArquivoAFDT(c, ctx, Parametros()))
        throw std::runtime_error("the AFDT run failed");
}

// ---- the bare loop ----------------------------------------------------------------------

struct Dia {
    int empregado = 0;
    char data[9]{};
    char apont[24][6]{}, orig[24][6]{}, rel[24][8]{};
    int jus[24]{};
};

void Copia(char* destino, size_t n, const unsigned char* t) {
    std::snprintf(destino, n, "%s", t ? reinterpret_cast<const char*>(t) : "");
    for (size_t k = std::strlen(destino); k > 0 && destino[k - 1] == ' '; --k)
        destino[k - 1] = 0;
}

bool Preenchida(const char* s) { return !((s[0] == 0 || s[0] == ' ') && (s[0] == 0 || s[1] == 0 || s[1] == ' ')); }

void Executa(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

sqlite3_stmt* Prepara(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return st;
}

std::string Digitos(const char* s) {
    std::string d;
    for (; *s; ++s) {
        if (*s == ' ')
            continue;
        if (*s < '0' || *s > '9')
            break;
        if (d.empty() && *s == '0')
            continue;
        d += *s;
    }
    return d;
}

std::string Zeros(const std::string& d, size_t n) { return std::string(n - std::min(n, d.size()), '0') + d; }

void LacoBase(const std::string& caminho) {
    sqlite3* db = nullptr;
    if (sqlite3_open(arquivoBanco().toStdString().c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("open");
    std::unordered_map<long long, std::string> series;
    std::unordered_map<int, std::string> motivos;
    std::unordered_map<int, std::string> pis;
    sqlite3_stmt* st = Prepara(db, "SELECT CodigoRelogio, NumeroSerie FROM dnvRelogiosPonto");
    while (sqlite3_step(st) == SQLITE_ROW)
        series[sqlite3_column_int64(st, 0)] = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    st = Prepara(db, "SELECT CodigoJustificativa, Descricao FROM dnvJustificativas");
    while (sqlite3_step(st) == SQLITE_ROW)
        motivos[sqlite3_column_int(st, 0)] = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    st = Prepara(db, "SELECT CodigoEmpregado, PISNumero FROM dnvEmpregados WHERE CodigoEmpresa = 1");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 1);
        pis[sqlite3_column_int(st, 0)] = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(st);

    std::vector<std::string> linhas;
    char buf[256];
    std::snprintf(buf, sizeof buf, "0000000011112345678000195000000000000%-150s%s%s%s%s", "EMPRESA ALFA", "01012024",
                  "31012024", kMomento.date().toString("ddMMyyyy").toStdString().c_str(),
                  kMomento.time().toString("HHmm").toStdString().c_str());
    linhas.emplace_back(buf);
    long long seq = 1;

    std::string sql = "SELECT CodigoEmpregado, DataApontamento";
    for (const char* base : {"Apont", "ApontOrig", "ApontRel", "ApontJus"})
        for (int k = 1; k <= 24; ++k) {
            std::snprintf(buf, sizeof buf, ", %s%02d", base, k);
            sql += buf;
        }
    sql += " FROM dnvApontamentos WHERE CodigoEmpresa = 1 AND DataApontamento >= '20240101' AND "
           "DataApontamento <= '20240131' ORDER BY CodigoEmpregado, DataApontamento";
    st = Prepara(db, sql);
    Dia d;
    while (sqlite3_step(st) == SQLITE_ROW) {
        d.empregado = sqlite3_column_int(st, 0);
        const auto p = pis.find(d.empregado);
        if (p == pis.end())
            continue;
        Copia(d.data, sizeof d.data, sqlite3_column_text(st, 1));
        for (int k = 0; k < 24; ++k) {
            Copia(d.apont[k], 6, sqlite3_column_text(st, 2 + k));
            Copia(d.orig[k], 6, sqlite3_column_text(st, 26 + k));
            Copia(d.rel[k], 8, sqlite3_column_text(st, 50 + k));
            d.jus[k] = sqlite3_column_int(st, 74 + k);
        }
        const std::string data = std::string(d.data + 6, 2) + std::string(d.data + 4, 2) + std::string(d.data, 4);
        const std::string pisNum = Zeros(Digitos(p->second.c_str()), 12);
        auto registro = [&](const char* hora, const char* relogio, char tipo, int par, char origem, int jus) {
            const std::string r = Digitos(relogio);
            std::string serie;
            if (!r.empty()) {
                const auto s = series.find(std::stoll(r));
                if (s != series.end())
                    serie = Digitos(s->second.c_str());
            }
            const std::string motivo = jus > 0 && motivos.count(jus) ? motivos[jus].substr(0, 100) : "";
            const char h[5] = {hora[0], hora[1], hora[3], hora[4], 0};
            std::snprintf(buf, sizeof buf, "%09lld2%s%s%s%s%c%02d%c%-100s", ++seq, data.c_str(), h, pisNum.c_str(),
                          Zeros(serie, 17).c_str(), tipo, par, origem, motivo.c_str());
            linhas.emplace_back(buf);
        };
        char orig[24][6];
        std::memcpy(orig, d.orig, sizeof orig);
        int par = 0;
        for (int k = 0; k < 24; ++k) {
            if (!Preenchida(d.apont[k]))
                continue;
            const bool entrada = k % 2 == 0;
            if (entrada)
                ++par;
            int achada = -1;
            for (int j = 0; j < 24 && achada < 0; ++j)
                if (Preenchida(orig[j]) && std::strcmp(orig[j], d.apont[k]) == 0)
                    achada = j;
            if (achada >= 0) {
                orig[achada][0] = 0;
                registro(d.apont[k], d.rel[achada], entrada ? 'E' : 'S', par, 'O', 0);
            } else {
                // an included punch was recorded by no clock: its serial is zeros
                registro(d.apont[k], "", entrada ? 'E' : 'S', par, 'I', d.jus[k]);
            }
        }
        for (int k = 0; k < 24; ++k)
            if (Preenchida(orig[k]))
                registro(orig[k], d.rel[k], 'D', 0, 'O', d.jus[k]);
    }
    sqlite3_finalize(st);
    std::snprintf(buf, sizeof buf, "%09lld9", ++seq);
    linhas.emplace_back(buf);

    const std::string temporario = caminho + ".tmp";
    std::FILE* f = std::fopen(temporario.c_str(), "wb");
    if (!f)
        throw std::runtime_error("open " + temporario);
    Executa(db, "BEGIN");
    Executa(db, "DELETE FROM dnvAuxiliarFiscal");
    st = Prepara(db, "INSERT INTO dnvAuxiliarFiscal (Reg) VALUES (?)");
    for (const std::string& l : linhas) {
        sqlite3_bind_text(st, 1, l.data(), int(l.size()), SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(st);
        std::fwrite(l.data(), 1, l.size(), f);
        std::fwrite("\r\n", 1, 2, f);
    }
    sqlite3_finalize(st);
    Executa(db, "COMMIT");
    if (std::fflush(f) != 0 || ::fsync(fileno(f)) != 0)
        throw std::runtime_error("write");
    std::fclose(f);
    if (std::rename(temporario.c_str(), caminho.c_str()) != 0)
        throw std::runtime_error("rename");
    sqlite3_close(db);
}

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kArquivo = QStringLiteral("AFDT_001_012024.TXT");

void Confere(db::Connection& c) {
    static bool conferido = false;
    if (conferido)
        return;
    Programa(c);
    const QByteArray programa = Le(pasta().filePath(kArquivo));
    const QString base = pasta().filePath(QStringLiteral("base.txt"));
    LacoBase(base.toStdString());
    if (programa != Le(base) || programa.isEmpty())
        throw std::runtime_error("the AFDT file differs from the bare loop's");
    conferido = true;
}

struct Relogio {
    Relogio() { DefineRelogio([] { return kMomento; }); }
    ~Relogio() { DefineRelogio({}); }
};

void BM_ArquivoAFDTBase(benchmark::State& state) {
    Relogio r;
    geraBanco();
    {
        db::Connection c;
        c.openSqlite(arquivoBanco());
        Confere(c);
    }
    const std::string caminho = pasta().filePath(QStringLiteral("base.txt")).toStdString();
    for (auto _ : state)
        LacoBase(caminho);
}

void BM_ArquivoAFDT(benchmark::State& state) {
    Relogio r;
    geraBanco();
    db::Connection c;
    c.openSqlite(arquivoBanco());
    Confere(c);
    for (auto _ : state)
        Programa(c);
}

// The peak memory of the run of `tipo` on the database at `caminho`, one run an iteration.
void MedePico(benchmark::State& state, const QString& caminho, legais::ArquivoFiscal tipo) {
    malloc_trim(0);
    db::Connection c;
    c.openSqlite(caminho);
    double pico = 0;
    for (auto _ : state) {
        medicao::ZeraPico();
        ContextoConsole ctx;
        if (!legais::GeraArquivoFiscal(tipo, c, ctx, Parametros()))
            throw std::runtime_error("the run failed");
        pico = medicao::PicoMB();
    }
    state.counters["pico_MB"] = pico;
}

void BM_ArquivoAFDTMemoria(benchmark::State& state) {
    Relogio r;
    geraBanco();
    MedePico(state, arquivoBanco(), legais::ArquivoFiscal::AFDT);
}

// The peak memory of the run at 5,000 employees × the month.
void BM_ArquivoAFDTMemoria5000(benchmark::State& state) {
    Relogio r;
    const QString caminho = pasta().filePath(QStringLiteral("afdt5000.db"));
    geraBanco(caminho, 5000);
    MedePico(state, caminho, legais::ArquivoFiscal::AFDT);
}

// The ACJEF of the same 5,000 employees × the month: one schedule, and each day's 48 minutes of
// overtime in the first band of the lowest event table, at 50 percent.
void BM_ArquivoACJEFMemoria5000(benchmark::State& state) {
    constexpr int kGrande = 5000;
    Relogio r;
    const QString caminho = pasta().filePath(QStringLiteral("acjef5000.db"));
    geraBanco(caminho, kGrande);
    {
        db::Connection c;
        c.openSqlite(caminho);
        for (const char* t : {"dnvHorarios", "dnvEventos", "dnvEventosApontamento"})
            bench::createTable(c, QString::fromLatin1(t));
        db::Transaction tx(c);
        c.exec("INSERT INTO dnvHorarios (Codigo, Descricao, HorarioSeg) VALUES (1, 'NORMAL', '08:0012:0013:0017:48')");
        c.exec("INSERT INTO dnvEventos (Codigo, Descricao, Formula1Percentual) VALUES (50, 'HORAS EXTRAS 50', 50)");
        c.exec("INSERT INTO dnvEventosApontamento (Codigo, Descricao, CriterioHE, HESemLim1, EvHESem1) "
               "VALUES (1, 'NORMAL', 'D', 10, 50)");
        c.exec("UPDATE dnvEmpregados SET HorarioTrabalho = 1");
        c.exec("UPDATE dnvApontamentos SET HorasTrabalhadasDiurna = 8.48, HorasTrabalhadasNoturna = 0, "
               "HorasExtras = 0.48, HorasExtrasEnt = 0, HorasExtrasInt = 0, HorasExtrasSai = 0.48, "
               "HorasExtrasNoturna = 0, AdicNoturno = 0, FaltasEmHoras = 0, Atrasos = 0");
        tx.commit();
        c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    MedePico(state, caminho, legais::ArquivoFiscal::ACJEF);
    // header, the schedule, a record a day, trailer
    if (Le(pasta().filePath(QStringLiteral("ACJEF_001_012024.TXT"))).count("\r\n") != 3 + kGrande * kDias)
        throw std::runtime_error("the ACJEF file lacks records");
}

} // namespace

BENCHMARK(BM_ArquivoACJEFMemoria5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArquivoAFDTMemoria5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArquivoAFDTBase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ArquivoAFDT)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ArquivoAFDTMemoria)->Unit(benchmark::kMillisecond)->Iterations(1);
