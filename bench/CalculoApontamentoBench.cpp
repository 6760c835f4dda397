// The recalculation (mode "2") of one month of 1,000 employees (31,000 day rows of the month,
// two years of them before it, five years of bank movements) through the run engine with the
// real calculation installed, end to end: load the rows and the hours bank, calculate, bank,
// write, apply the excuses, commit. The rule has tolerances, rounding tables and the
// automatic hours bank on for overtime; the month has lateness, overtime of 45 minutes and of
// 2h30, absences and a holiday; some employees already hold movements the run replaces; every
// employee has excuse entries of several kinds (whole, partial, to the bank; excused,
// compensated, banked), numbered in the order they were made. Against a bare loop of the
// SQLite C API that makes the run's own statements again, recorded from a run done once on
// the same database, with the values the run bound, in its order (one transaction, WAL),
// without calculating: the machine's limit (reproducao). Each iteration starts from a copy of
// the same database.
//
// Counters: "x_base" is the run's time over the bare loop's; "pico_MB" the peak resident
// memory of the process during the run (VmHWM, reset before each run) and "antes_MB" what
// it held when the run started; "alteracoes" the rows each changed (sqlite3_total_changes);
// "comandos" the statements the loop makes; "movimentos_A" and "movimentos_J" the period's
// movements of the automatic bank and of the excuses after the run.
#include "Medicao.h"
#include "MesConsole.h"
#include "ReproducaoSql.h"
#include "support/ExecucaoRoteiro.h"
#include "support/GeradorImportacao.h"
#include "support/LacoImportacao.h"
#include "calculation/CalculoApontamento.h"
#include "calculation/ColunasGravacao.h"
#include "calculation/DadosCalculo.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "ServidorPostgres.h"
#include "ViagensPostgres.h"
#include "import/GravaDia.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kEmpregados = 1000;

// A punch "HH.mm" moved by some minutes.
QString Move(QStringView punch, int minutos) {
    const int m = punch.left(2).toInt() * 60 + punch.mid(3, 2).toInt() + minutos;
    return QStringLiteral("%1.%2")
        .arg((m / 60) % 24, 2, 10, QLatin1Char('0'))
        .arg(m % 60, 2, 10, QLatin1Char('0'));
}

// The days a company has, the same in the stored month and in the clock file: one employee
// in three leaves 45 minutes late every fourth day, one in five stays 2h30 more every sixth
// (overtime into the second band), one in four comes 12 minutes late every fifth day, and
// every employee misses a weekday now and then (no punch at all).
bool Falta(int e, const QDate& d) {
    return d.dayOfWeek() <= 5 && (e + d.day()) % 19 == 0 && !(e % 4 == 1 && d.day() % 5 == 2);
}
int MinutosAMais(int e, const QDate& d, bool saida) {
    if (!saida) return e % 4 == 1 && d.day() % 5 == 2 ? 12 : 0;
    return (e % 3 == 0 && d.day() % 4 == 0 ? 45 : 0) + (e % 5 == 2 && d.day() % 6 == 3 ? 150 : 0);
}

// The clock file `arquivo` of the generated month with those days: the day shift's entry and
// exit punches moved, the absent days' punches dropped (the night shift's journeys, which
// cross midnight, as generated).
void AjustaArquivo(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + arquivo.toStdString());
    const QList<QByteArray> linhas = f.readAll().split('\n');
    f.close();
    QByteArray saida;
    for (const QByteArray& bruta : linhas) {
        if (bruta.isEmpty()) continue;
        QByteArray l = bruta;
        const int e = l.left(6).toInt();
        const QDate d = QDate::fromString(QString::fromLatin1(l.mid(6, 8)), QStringLiteral("ddMMyyyy"));
        const int hora = l.mid(14, 2).toInt(), minuto = l.mid(16, 2).toInt();
        if (l.size() >= 21 && e > 0 && e % 10 != 0 && d.isValid()) {
            if (Falta(e, d)) continue;
            const int m = hora * 60 + minuto;
            const int mais = m < 9 * 60 ? MinutosAMais(e, d, false) : m > 16 * 60 ? MinutosAMais(e, d, true) : 0;
            if (mais)
                l.replace(14, 4, QStringLiteral("%1%2").arg((m + mais) / 60, 2, 10, QLatin1Char('0'))
                                     .arg((m + mais) % 60, 2, 10, QLatin1Char('0')).toLatin1());
        }
        saida += l + '\n';
    }
    if (!f.open(QIODevice::WriteOnly) || f.write(saida) != saida.size())
        throw std::runtime_error("cannot write " + arquivo.toStdString());
}

// Every column of the day row but the key, in table order.
QStringList NomesColunasLinha() {
    QStringList r;
    for (apontamento::Coluna c : apontamento::ColunasTabela()) r << apontamento::NomeColuna(c);
    return r;
}

// What the generated month holds besides the company and its five years of bank history:
// its day rows (without them it is the month a first import starts from), the two years of
// day rows before it, and an excuse entry over the whole month for every employee.
struct OpcoesMes {
    bool dias = true;
    bool anosAnteriores = true;
    bool abonoTodos = false;
};

// The month's day rows as an import left them (four punches a day), with the days above;
// a rule with tolerances, rounding and the automatic bank of overtime (lateness stays on the
// day, for the excuses), and the same rule without the bank for every other employee (their
// overtime stays on the day, for the excuses); the bank's movements: a manual credit and an earlier automatic
// overtime posting the run replaces, besides the years before; and the excuse entries of
// every employee, numbered in the order they were made: the late day excused whole, part of
// an overtime sent to the bank, another compensated, an absence with a medical certificate,
// an hour of a weekend's overtime and the small lateness of the month to the bank, and one
// entry for the whole company.
void GravaMes(db::Connection& c, const gerador::ImportacaoGerada& g, const OpcoesMes& o) {
    db::Transaction t(c);
    QStringList colunas = {QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpregado"),
                           QStringLiteral("DataApontamento")};
    colunas += NomesColunasLinha();
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i) marcas << QStringLiteral("?");
    db::BulkStatement insere(c, QStringLiteral("INSERT INTO dnvApontamentos (%1) VALUES (%2)")
                                    .arg(colunas.join(u','), marcas.join(u',')));
    // The history needs the month's rows to copy from, even where the month starts without them.
    const bool dias = o.dias || o.anosAnteriores;
    for (const importacao::DiaImportado& d : dias ? gerador::DiasEsperados(g) : QVector<importacao::DiaImportado>()) {
        Apontamento l = d;
        const int e = d.CodigoEmpregado;
        if (!l.Apont[3].isEmpty()) l.Apont[3] = Move(l.Apont[3], MinutosAMais(e, d.DataApontamento, true));
        if (!l.Apont[0].isEmpty()) l.Apont[0] = Move(l.Apont[0], MinutosAMais(e, d.DataApontamento, false));
        if (Falta(e, d.DataApontamento))
            for (size_t k = 0; k < l.Apont.size(); ++k) l.Apont[k] = l.ApontOrig[k] = l.ApontRel[k] = QString();
        insere.bindInt(0, l.CodigoEmpresa);
        insere.bindInt(1, l.CodigoEmpregado);
        insere.bindText(2, l.DataApontamento.toString(QStringLiteral("yyyyMMdd")));
        for (qsizetype i = 3; i < colunas.size(); ++i) {
            const QVariant v = apontamento::ValorArmazenado(l, *apontamento::ColunaPorNome(colunas[i]));
            if (v.typeId() == QMetaType::QString) insere.bindText(int(i), v.toString());
            else if (v.typeId() == QMetaType::Double) insere.bindCents(int(i), std::llround(v.toDouble() * 100));
            else insere.bindInt(int(i), v.toLongLong());
        }
        insere.run();
    }

    // The night premium as its factor: a night hour counts 60 / 52.5 of a day hour.
    const QString regra = QStringLiteral(
        "INSERT INTO dnvRegrasApontamento (CodigoRegra, Descricao, ApontaIntervalo, "
        "InicioAdNot, FimAdNot, ToleranciaAdNot, AcrescimoAdNot, DescontaIntervaloAdNot, "
        "ToleranciaHEEnt, ToleranciaHEInt, ToleranciaHESaida, ToleranciaHEDia, "
        "ArredondaHEAte_1, ArredondaHEIgual_1, ArredondaHEAte_2, ArredondaHEIgual_2, "
        "ArredondaHEAte_3, ArredondaHEIgual_3, AplicaArredondamentoHE, "
        "ToleranciaAtrasoEnt, ToleranciaAtrasoInt, ToleranciaAtrasoSaida, ToleranciaAtrasoDia, "
        "ArredondaAtrasoAte_1, ArredondaAtrasoIgual_1, ArredondaAtrasoAte_2, "
        "ArredondaAtrasoIgual_2, ArredondaAtrasoAte_3, ArredondaAtrasoIgual_3, "
        "AplicaArredondamentoAtraso, HorasDescontarDSR, DescontaDomFalta, "
        "BHAutomaticoHETodas, BHAutomaticoAtraso, BHAutomaticoFaltas, BHAutomaticoDSR) VALUES "
        "(%1, '%2', 'S', '22:00', '05:00', 0, 1.142857, 'S', 2, 2, 2, 5, "
        "10, 0, 40, 30, 60, 60, 'D', 2, 2, 2, 5, 5, 0, 15, 15, 30, 30, 'D', '', 'S', "
        "'%3', 'N', 'N', 'N')");
    c.exec(regra.arg(1).arg(QStringLiteral("NORMAL"), QStringLiteral("S")));
    c.exec(regra.arg(2).arg(QStringLiteral("SEM BANCO"), QStringLiteral("N")));
    c.exec(QStringLiteral("UPDATE dnvEmpregados SET RegraApontamento = 2 WHERE CodigoEmpresa = ? AND "
                          "CodigoEmpregado % 2 = 0"),
           {g.empresa});

    c.exec(QStringLiteral("UPDATE dnvEmpresas SET RegraApontamento = 1 WHERE Codigo = ?"), {g.empresa});

    db::BulkStatement mov(c, QStringLiteral(
        "INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, "
        "HorasDebito, HorasCredito, Tipo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    auto movimento = [&](int e, const char* data, const char* historico, int debito, int credito,
                         const char* tipo) {
        mov.bindInt(0, g.empresa);
        mov.bindInt(1, e);
        mov.bindText(2, QString::fromLatin1(data));
        mov.bindText(3, QStringLiteral("000001"));
        mov.bindText(4, QString::fromLatin1(historico));
        mov.bindCents(5, debito);
        mov.bindCents(6, credito);
        mov.bindText(7, QString::fromLatin1(tipo));
        mov.run();
    };
    for (int e = 5; e <= g.empregados; e += 5) {
        movimento(e, "20240215", "CREDITO ANTERIOR", 0, 200, "M");
        movimento(e, "20240305", "COMPENSACAO", 130, 0, "M");
        movimento(e, "20240312", "HORAS EXTRAS", 0, 45, "A");
    }

    db::BulkStatement abono(c, QStringLiteral(
        "INSERT INTO dnvLancamentosJustificativas (CodigoEmpresa, CodigoEmpregado, "
        "EstruturaOrganizacional, DataApontamento, DataFinal, Ocorrencia, Tipo, HorasAbonadas, Obs, "
        "CodigoJustificativa, EntradaInicio, EntradaFim, Estado, Destino, Ordem) "
        "VALUES (?, ?, 'T', ?, ?, ?, ?, ?, ?, ?, '00:00', '23:59', 'A', ?, ?)"));
    int ordem = 0;
    auto lancamento = [&](int e, int de, int ate, const char* ocorrencia, const char* tipo, int abonadas,
                          int justificativa, const char* destino) {
        abono.bindInt(0, g.empresa);
        abono.bindInt(1, e);
        abono.bindText(2, g.inicio.addDays(de - 1).toString(QStringLiteral("yyyyMMdd")));
        abono.bindText(3, g.inicio.addDays(ate - 1).toString(QStringLiteral("yyyyMMdd")));
        abono.bindText(4, QString::fromLatin1(ocorrencia));
        abono.bindText(5, QString::fromLatin1(tipo));
        abono.bindCents(6, abonadas);
        abono.bindText(7, QStringLiteral("ABONO %1").arg(justificativa));
        abono.bindInt(8, justificativa);
        abono.bindText(9, QString::fromLatin1(destino));
        abono.bindInt(10, ++ordem);
        abono.run();
    };
    for (int e = 1; e <= g.empregados; ++e) {
        if (e % 4 == 1) lancamento(e, 12, 12, "AT", "I", 0, 1, "A");
        if (e % 3 == 0) lancamento(e, 8, 8, "HE", "P", 30, 3, "B");
        if (e % 5 == 2) lancamento(e, 15, 15, "HE", "P", 100, 3, "C");
        if (e % 2 == 0)
            for (int d = 1; d <= 31; ++d)
                if (Falta(e, g.inicio.addDays(d - 1))) {
                    lancamento(e, d, d, "FADS", "I", 0, 1, "A");
                    break;
                }
        lancamento(e, e % 4 < 2 ? 16 : 24, e % 4 < 2 ? 16 : 24, "HE", "H", 100, 3, "");
        if (e % 2) lancamento(e, 1, 31, "AT", "H", 5, 2, "");
    }
    lancamento(0, 22, 22, "AT", "H", 10, 2, "");
    if (o.abonoTodos)
        for (int e = 1; e <= g.empregados; ++e) lancamento(e, 1, 31, "AT", "I", 0, 1, "A");
    t.commit();

    if (o.anosAnteriores) {
        mesconsole::CopiaAnosAnteriores(c);
        if (!o.dias)
            c.exec(QStringLiteral("DELETE FROM dnvApontamentos WHERE CodigoEmpresa = ? AND DataApontamento >= ?"),
                   {g.empresa, g.inicio.toString(QStringLiteral("yyyyMMdd"))});
    }
    mesconsole::InsereHistoricoBanco(c, g.empregados);
}

// The company's month generated on `c` (a new database), its clock file `arquivo`, with what
// `o` asks and the month's excuses of the console's months (mesconsole::InsereAbonos).
gerador::ImportacaoGerada GeraMes(db::Connection& c, const QString& arquivo, int empregados, const OpcoesMes& o) {
    const gerador::ImportacaoGerada g = gerador::GeraImportacao(c, arquivo, empregados);
    AjustaArquivo(arquivo);
    GravaMes(c, g, o);
    return g;
}

// The generated month as a SQLite file, its clock file beside it, made once per process (or
// once per scripts/bench run, in TAVRINO_BENCH_PASTA: mesconsole::GeraBanco, which adds the
// console months' excuses), and the copy each iteration works on.
struct Mes {
    Mes(const QString& nome, int empregados, const OpcoesMes& o) {
        const QString mantidos = QString::fromLocal8Bit(qgetenv("TAVRINO_BENCH_PASTA"));
        const QDir onde(mantidos.isEmpty() ? pasta.path() : mantidos);
        g = gerador::Descricao(onde.filePath(nome + QStringLiteral(".TXT")), empregados);
        banco = mesconsole::GeraBanco(pasta.filePath(nome + QStringLiteral(".db")),
                                      [&](db::Connection& c) { GeraMes(c, g.arquivo, empregados, o); });
        trabalho = pasta.filePath(QStringLiteral("trabalho.db"));
    }
    QTemporaryDir pasta;
    QString banco;     // the program's database before the run
    QString trabalho;  // the copy each iteration works on
    gerador::ImportacaoGerada g;
};

using Base = Mes;

importacao::ContextoImportacao Contexto(const gerador::ImportacaoGerada& g,
                                        Execucao& ui) {
    importacao::ContextoImportacao ctx = gerador::ContextoGerado(g, QStringLiteral("2"), ui);
    ctx.mRegraEmpresa = 1;
    return ctx;
}

calculo::CalculoApontamento& Calculo() {
    static calculo::CalculoApontamento c;
    return c;
}

// The calculation installed for as long as it lives: what runs after it (the import
// benchmarks) runs without it, whatever the filter chose.
struct ComCalculo {
    ComCalculo() { InstalaCalculo(&Calculo()); }
    ~ComCalculo() { InstalaCalculo(nullptr); }
    ComCalculo(const ComCalculo&) = delete;
    ComCalculo& operator=(const ComCalculo&) = delete;
};

Base& base() {
    static Base b(QStringLiteral("Recalculo"), kEmpregados, {});
    return b;
}

// The same company and month before the first import: no day rows of the month, the two
// years before it stored.
Base& antesDaImportacao() {
    static Base b(QStringLiteral("RecalculoAntes"), kEmpregados, [] {
        OpcoesMes o;
        o.dias = false;
        return o;
    }());
    return b;
}

// A month of 5,000 employees with an excuse entry for every one and five years of bank
// history (no earlier day rows: the runs read the period's weeks only): what the memory goal
// is measured on.
constexpr int kEmpregadosMemoria = 5000;
Base& grande() {
    static Base b(QStringLiteral("Recalculo5000"), kEmpregadosMemoria, [] {
        OpcoesMes o;
        o.anosAnteriores = false;
        o.abonoTodos = true;
        return o;
    }());
    return b;
}

using medicao::Copia;
using medicao::PicoMB;
using medicao::ZeraPico;


importacao::ResultadoExecucao Recalcula(db::Connection& c, const gerador::ImportacaoGerada& g) {
    ExecucaoRoteiro ui(true);
    importacao::ContextoImportacao ctx = Contexto(g, ui);
    return importacao::ExecucaoImportacao(c, ctx).ConfirmaProcessamento({});
}

// Mode "1" as the operator runs it: the month's file imported, then calculated.
importacao::ResultadoExecucao ImportaCalculando(db::Connection& c, const gerador::ImportacaoGerada& g) {
    ExecucaoRoteiro ui(true);
    importacao::ContextoImportacao ctx = Contexto(g, ui);
    ctx.opcoes.modo = QStringLiteral("1");
    importacao::EntradaImportacao entrada;
    entrada.codigoLayOut = g.layout;
    entrada.arquivo = g.arquivo;
    entrada.relogios = QStringList(10, QString());
    return importacao::ExecucaoImportacao(c, ctx).ConfirmaProcessamento(entrada);
}

using Corrida = importacao::ResultadoExecucao (*)(db::Connection&, const gerador::ImportacaoGerada&);

std::string Junta(const QStringList& nomes, const char* sep, const char* sufixo = "") {
    std::string r;
    for (const QString& n : nomes) {
        if (!r.empty()) r += sep;
        r += n.toStdString() + sufixo;
    }
    return r;
}

// ---- The bare loop ----
// The run's own statements (reproducao: recorded from a run done once on a copy of the same
// database), made again with the values it bound, in its order, employee after employee,
// without the calculation: the machine's limit for the run's reads and writes. Once, before
// anything is timed, the loop's database is checked to hold, table by table, what the run's
// holds.

// The run once on a copy of `b`'s database, recorded; it must complete.
reproducao::Roteiro Grava(Base& b, Corrida corrida, const QString& feito) {
    return reproducao::Grava(b.banco, feito, [&](db::Connection& c) {
        const ComCalculo calculo;
        const importacao::ResultadoExecucao r = corrida(c, b.g);
        if (r.fim != importacao::ResultadoExecucao::Fim::Concluido)
            throw std::runtime_error(("the run did not complete: " + r.erro).toStdString());
    });
}

double gBaseSegundos = 0;          // the recalculation's bare loop per run, for the ratio
double gBaseOperadorSegundos = 0;  // the operator's import's

// The bare loop of `corrida` on a fresh copy of `b`'s database per iteration; its time per
// run goes to `segundos`.
void Laco(benchmark::State& state, Base& b, Corrida corrida, double& segundos) {
    const QString feito = b.pasta.filePath(QStringLiteral("feito.db"));
    auto roteiro = std::make_unique<reproducao::Roteiro>(Grava(b, corrida, feito));
    reproducao::Confere(b.banco, b.trabalho, feito, *roteiro);
    double total = 0;
    sqlite3_int64 lidos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Copia(b.banco, b.trabalho);
        sqlite3* db = reproducao::Abre(b.trabalho);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();

        lidos += reproducao::Reproduz(db, *roteiro);

        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(lidos);
    segundos = total / double(state.iterations());
    state.counters["comandos"] = double(roteiro->passos.size());
}

void BM_CalculoApontamentoBase(benchmark::State& state) { Laco(state, base(), Recalcula, gBaseSegundos); }

// A run on a fresh copy of `b`'s database per iteration; the calculation installed.
void Corre(benchmark::State& state, Base& b, Corrida corrida, double base) {
    const ComCalculo calculo;
    double total = 0, pico = 0, antes = 0;
    int alteracoes = 0;
    std::map<std::string, double> movimentos;
    for (auto _ : state) {
        state.PauseTiming();
        Copia(b.banco, b.trabalho);
        auto c = std::make_unique<db::Connection>();
        c->openSqlite(b.trabalho);
        const int mudancas = sqlite3_total_changes(c->sqliteHandle());
        malloc_trim(0);
        ZeraPico();
        antes = PicoMB();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();

        const importacao::ResultadoExecucao r = corrida(*c, b.g);

        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        pico = std::max(pico, PicoMB());
        if (r.fim != importacao::ResultadoExecucao::Fim::Concluido)
            throw std::runtime_error(("the run did not complete: " + r.erro).toStdString());
        alteracoes = sqlite3_total_changes(c->sqliteHandle()) - mudancas;
        for (const char* tipo : {"A", "J"})
            movimentos[tipo] = c->scalar(QStringLiteral("SELECT count(*) FROM dnvBancoHoras WHERE CodigoEmpresa = ? AND "
                                                        "Data >= ? AND Data <= ? AND Tipo = ?"),
                                         {b.g.empresa, b.g.inicio.toString(QStringLiteral("yyyyMMdd")),
                                          b.g.fim.toString(QStringLiteral("yyyyMMdd")), QLatin1String(tipo)})
                                    .toDouble();
        c.reset();
        state.ResumeTiming();
    }
    const double porExecucao = total / double(state.iterations());
    if (base > 0) state.counters["x_base"] = porExecucao / base;
    state.counters["pico_MB"] = pico;
    state.counters["antes_MB"] = antes;
    state.counters["alteracoes"] = alteracoes;
    // The period's movements the run left: the automatic bank's ("A") and the excuses' ("J").
    for (const auto& [tipo, n] : movimentos) state.counters["movimentos_" + tipo] = n;
}

void BM_CalculoApontamento(benchmark::State& state) { Corre(state, base(), Recalcula, gBaseSegundos); }

// ---- Mode "1" as the operator runs it: the import, then the calculation ----
// Against the same kind of bare loop: the statements of both parts, as the run made them.

void BM_ImportacaoCalculoBase(benchmark::State& state) {
    Laco(state, antesDaImportacao(), ImportaCalculando, gBaseOperadorSegundos);
}

void BM_ImportacaoCalculo(benchmark::State& state) {
    Corre(state, antesDaImportacao(), ImportaCalculando, gBaseOperadorSegundos);
}

// ---- Peak memory on a month of 5,000 employees, an excuse entry for every one and five
// years of bank history: the recalculation (one run, its own process) ----
void BM_CalculoApontamentoMemoria(benchmark::State& state) { Corre(state, grande(), Recalcula, 0); }

// ---- The same for mode "1": the month of 5,000 employees imported and calculated, an excuse
// entry for every one and five years of bank history, no day rows before the import ----
Base& grandeAntesDaImportacao() {
    static Base b(QStringLiteral("Recalculo5000Antes"), kEmpregadosMemoria, [] {
        OpcoesMes o;
        o.dias = false;
        o.anosAnteriores = false;
        o.abonoTodos = true;
        return o;
    }());
    return b;
}

void BM_ImportacaoCalculoMemoria(benchmark::State& state) { Corre(state, grandeAntesDaImportacao(), ImportaCalculando, 0); }
BENCHMARK(BM_CalculoApontamentoBase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CalculoApontamento)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportacaoCalculoBase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportacaoCalculo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CalculoApontamentoMemoria)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportacaoCalculoMemoria)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- The same runs on PostgreSQL ----
// On the benchmarks' own throwaway cluster (ServidorPostgres: fsync off), or the server
// TAVRINO_BENCH_PG names. Each iteration works on a fresh database copied from a template:
// the month before its first import, or the month stored as the recalculation meets it.
// Against bare libpq loops doing the run's reads and writes with the program's statements
// and the values a run done once left (read back by COPY ... TO STDOUT, so in the forms the
// program stored), in one transaction, the company's lock row committed apart before it;
// the run's selections streamed from its own statements (taken from its traced run), read
// one employee at a time into one reused buffer, each employee's writes appended to the
// COPY lines as he ends:
// - the import: the company's lock row (inserted and committed apart, then locked FOR UPDATE
//   NOWAIT) and its processing period, as the run; the clock file whole, the registers the
//   run reads (support/LacoImportacao) and the period's stored rows; the staging's rows
//   deleted and inserted by COPY, the day rows inserted by COPY;
// - the recalculation: the company's lock and period as the import; the registers, the
//   check that the period holds rows, the period's movements and every column of the rows
//   of the weeks around the period (both FOR UPDATE, as the run locks them); the written columns of the period's rows (with the
//   excuses' marks, Observacoes and Justificativa) by COPY
//   into a temporary table and one UPDATE ... FROM; the movements the run deleted (one
//   keys by COPY into a temporary table and one DELETE ... USING, as the run), inserted (COPY)
//   and changed (temporary table, UPDATE ... FROM);
// - mode "1" with the calculation: the import's loop, then the recalculation's on the rows
//   it inserted, with what that run wrote.
// Nothing else the program does for its own bookkeeping (the session's limits, the audit) is
// in them. Once, before anything is timed, each loop is checked to make the program's own
// statements as many times as its run, and a loop with the calculation to leave every column
// of the rows of the weeks around the period, and every movement, as the run left them.

using medicao::ServidorPostgres;
using medicao::SessaoPostgres;

// The month's templates, each made when first needed: the month before its first import
// ("antes") and the month stored ("mes"); the clock file lies in the server's folder.
struct MesPostgres {
    void prepara(const QString& modelo) {
        ServidorPostgres& s = ServidorPostgres::instancia();
        const QString arquivo = QDir(s.pasta()).filePath(QStringLiteral("PONTO.TXT"));
        g = gerador::Descricao(arquivo, kEmpregados);
        s.criaModelo(modelo, [&](db::Connection& c) {
            OpcoesMes o;
            o.dias = modelo == QLatin1String("mes");
            g = GeraMes(c, arquivo, kEmpregados, o);
            mesconsole::InsereAbonos(c);
        });
    }
    gerador::ImportacaoGerada g;
};

MesPostgres& MesPg() {
    static MesPostgres m;
    return m;
}

// What a run done once on a copy of `modelo` left, for the bare loops.
struct ValoresPostgres {
    std::string auxiliar;                 // the staging table
    QByteArray linhasAuxiliar;            // rows the import inserted in it
    libpq::PorEmpregado dias;             // day rows the import inserted
    std::string colunasDias;
    std::string colunasEscritas;          // the key, then the columns the calculation writes
    libpq::PorEmpregado escritas;         // their values on the rows it wrote
    libpq::PorEmpregado apagados;         // keys of the movements it deleted
    libpq::PorEmpregado inseridos, alterados;  // movements it inserted; changed (key, then values)
    // The program's own statements, from its run traced: the company's lock row, its lock and
    // period; the import's read of the stored month and its staging's delete; the selections
    // of day rows and of the movements, the movements' COPY; the one-off reads (the registers,
    // the check that the period holds rows), with their values.
    std::string bloqueio, trava, periodo, apagaAuxiliar, selecaoDias, selecaoMovimentos, copiaMovimentos;
    std::vector<viagens::Conta::Preparada> avulsas;
    std::unique_ptr<viagens::Conta> programa;  // the run's trace
    std::vector<std::string> proprias() const {
        std::vector<std::string> r = {bloqueio, trava, periodo};
        for (const std::string* t : {&gravados, &apagaAuxiliar, &selecaoDias, &selecaoMovimentos})
            if (!t->empty()) r.push_back(*t);
        for (const viagens::Conta::Preparada& a : avulsas) r.push_back(a.sql);
        return r;
    }
    std::string gravados;                 // the import's read of the stored month
    std::string de, ate, inicio, fim, selecaoDe, periodoDe, periodoAte;
    QByteArray deixado;                   // what the run left (Deixado)
};

// What a run left that the loop must leave too: every column of the day rows of the weeks
// around the period, and every movement.
QByteArray Deixado(SessaoPostgres& s, const ValoresPostgres& v) {
    return s.copiaDe("SELECT * FROM dnvApontamentos WHERE DataApontamento >= '" + v.de + "' AND DataApontamento <= '" +
                     v.ate + "' ORDER BY CodigoEmpresa, CodigoEmpregado, DataApontamento") +
           s.copiaDe("SELECT * FROM dnvBancoHoras ORDER BY CodigoEmpresa, CodigoEmpregado, Data, Sequencia");
}

std::string Ymd(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")).toStdString(); }

// The run `corrida` once on a copy of `modelo`, in database `nome`; its statements traced.
std::unique_ptr<viagens::Conta> FazPostgres(const QString& modelo, const QString& nome, Corrida corrida, bool calculo) {
    ServidorPostgres& s = ServidorPostgres::instancia();
    s.copia(modelo, nome);
    std::optional<ComCalculo> instalado;
    if (calculo) instalado.emplace();
    else InstalaCalculo(nullptr);
    db::Connection c;
    c.openConnectionString(s.conninfo(nome));
    auto programa = std::make_unique<viagens::Conta>(c);
    const importacao::ResultadoExecucao r = corrida(c, MesPg().g);
    programa->total();
    if (r.fim != importacao::ResultadoExecucao::Fim::Concluido)
        throw std::runtime_error(("the run did not complete: " + r.erro).toStdString());
    if (std::getenv("TAVRINO_BENCH_TRACO"))
        for (const auto& [t, n] : programa->textos()) std::fprintf(stderr, "program %6d  %s\n", n, t.c_str());
    return programa;
}

importacao::ResultadoExecucao SoImporta(db::Connection& c, const gerador::ImportacaoGerada& g) {
    ExecucaoRoteiro ui(true);
    return gerador::Importa(c, g, ui);
}

const char* const kChaveMovimento = "CodigoEmpresa, CodigoEmpregado, Data, Sequencia";
const char* const kValoresMovimento = "Historico, HorasDebito, HorasCredito, Tipo";

// The movements of `antes` and `depois` (COPY text, one a line, the key's four fields first):
// deleted, inserted, changed.
void DiferencaMovimentos(const QByteArray& antes, const QByteArray& depois, ValoresPostgres& v) {
    auto porChave = [](const QByteArray& t) {
        std::map<QByteArray, QByteArray> m;
        for (const QByteArray& l : t.split('\n')) {
            if (l.isEmpty()) continue;
            qsizetype k = -1;
            for (int i = 0; i < 4; ++i) k = l.indexOf('\t', k + 1);
            m.emplace(l.left(k), l);
        }
        return m;
    };
    const auto velhos = porChave(antes), novos = porChave(depois);
    QByteArray apagados, inseridos, alterados;
    for (const auto& [k, l] : velhos)
        if (!novos.count(k)) apagados += k + '\n';
    for (const auto& [k, l] : novos) {
        const auto it = velhos.find(k);
        if (it == velhos.end()) inseridos += l + '\n';
        else if (it->second != l) alterados += l + '\n';
    }
    v.apagados = libpq::PorEmpregado(apagados);
    v.inseridos = libpq::PorEmpregado(inseridos);
    v.alterados = libpq::PorEmpregado(alterados);
}

// The import's values (a run without the calculation on the month before it) and, with
// `calculo`, what `corrida` wrote on the month in `modelo`.
ValoresPostgres PreparaPostgres(const QString& modelo, Corrida corrida, bool importa, bool calcula) {
    ServidorPostgres& s = ServidorPostgres::instancia();
    const gerador::ImportacaoGerada& g = MesPg().g;
    ValoresPostgres v;
    v.gravados = libpq::Numerado(laco::SqlGravados());
    const QDate de = g.inicio.addDays(-1), ate = g.fim;
    v.de = Ymd(de.addDays(-de.dayOfWeek() % 7));
    v.ate = Ymd(ate.addDays(6 - ate.dayOfWeek() % 7));
    v.inicio = Ymd(g.inicio);
    v.fim = Ymd(g.fim);
    v.selecaoDe = Ymd(de);
    if (importa) {
        v.programa = FazPostgres(QStringLiteral("antes"), QStringLiteral("importado"), SoImporta, false);
        SessaoPostgres feito(s.conninfo(QStringLiteral("importado")));
        v.colunasDias = "CodigoEmpresa, CodigoEmpregado, DataApontamento";
        for (const QString& c : importacao::ColunasDoDia() + importacao::ColunasZeradas() + importacao::ColunasVazias())
            v.colunasDias += ", " + c.toStdString();
        // The period's rows: the years before it were stored already.
        v.dias = libpq::PorEmpregado(feito.copiaDe("SELECT " + v.colunasDias +
                                                   " FROM dnvApontamentos WHERE DataApontamento >= '" + v.inicio +
                                                   "' AND DataApontamento <= '" + v.fim +
                                                   "' ORDER BY CodigoEmpregado, DataApontamento"));
        v.auxiliar = feito.executa("SELECT 1 FROM dnvAuxiliarPISApontamentos LIMIT 1") > 0 ? "dnvAuxiliarPISApontamentos"
                                                                                           : "dnvAuxiliarApontamentos";
        v.linhasAuxiliar = feito.copiaDe("SELECT CodigoEmpresa, Cracha, Data, Hora, Sentido, Relogio, Funcao, Salto, "
                                         "Chave FROM " + v.auxiliar);
    }
    if (calcula) {
        ExecucaoRoteiro ui;
        importacao::ContextoImportacao ctx = Contexto(g, ui);
        if (importa) ctx.opcoes.modo = QStringLiteral("1");
        QStringList escritas;
        for (calculo::Coluna col : calculo::ColunasGravadas(ctx.opcoes)) escritas << calculo::NomeColuna(col);
        // The excuses applied after the calculation mark the days they changed, whatever the mode.
        for (const QString& col : {QStringLiteral("Observacoes"), QStringLiteral("Justificativa")})
            if (!escritas.contains(col)) escritas << col;
        v.colunasEscritas = "CodigoEmpresa, CodigoEmpregado, DataApontamento, " + Junta(escritas, ", ");
        v.programa = FazPostgres(modelo, QStringLiteral("calculado"), corrida, true);
        SessaoPostgres feito(s.conninfo(QStringLiteral("calculado")));
        v.escritas = libpq::PorEmpregado(feito.copiaDe(
            "SELECT " + v.colunasEscritas + " FROM dnvApontamentos WHERE DataApontamento >= '" +
            (importa ? v.inicio : v.selecaoDe) + "' AND DataApontamento <= '" + v.fim +
            "' ORDER BY CodigoEmpregado, DataApontamento"));
        const std::string movimentos = std::string("SELECT ") + kChaveMovimento + ", " + kValoresMovimento +
                                       " FROM dnvBancoHoras ORDER BY CodigoEmpregado, Data, Sequencia";
        QByteArray antes;
        {
            SessaoPostgres m(s.conninfoModelo(modelo));
            antes = m.copiaDe(movimentos);
        }
        DiferencaMovimentos(antes, feito.copiaDe(movimentos), v);
        v.deixado = Deixado(feito, v);
    }
    const viagens::Conta& p = *v.programa;
    v.bloqueio = p.primeiro("INSERT INTO dnvBloqueioImportacao");
    v.trava = p.primeiro("SELECT CodigoEmpresa FROM dnvBloqueioImportacao", "FOR UPDATE NOWAIT");
    v.periodo = p.primeiro("UPDATE dnvEmpresas SET ApontamentoInicio");
    if (importa) v.apagaAuxiliar = p.primeiro("DELETE FROM " + v.auxiliar + " WHERE");
    else v.gravados.clear();
    if (calcula) {
        v.selecaoDias = p.primeiro("SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento", " FOR UPDATE");
        v.selecaoMovimentos = p.primeiro(std::string("SELECT ") + kChaveMovimento + ", " + kValoresMovimento,
                                         "FROM dnvBancoHoras WHERE");
        v.copiaMovimentos = p.primeiro(std::string("COPY dnvBancoHoras (") + kChaveMovimento);
    }
    v.avulsas = libpq::Avulsas(p, v.proprias());
    s.apaga(QStringLiteral("importado"));
    s.apaga(QStringLiteral("calculado"));
    return v;
}

// Changes rows by key as the program does: COPY into a temporary table of the table's own
// column types, one UPDATE ... FROM.
void AtualizaPorCopia(SessaoPostgres& s, const std::string& tabela, const std::vector<std::string>& chave,
                      const std::string& colunas, const std::string& linhas) {
    if (linhas.empty()) return;
    std::string sets, onde;
    for (const QString& col : QString::fromStdString(colunas).split(QStringLiteral(", "))) {
        const std::string c = col.toStdString();
        if (std::find(chave.begin(), chave.end(), c) != chave.end()) {
            onde += std::string(onde.empty() ? "" : " AND ") + tabela + "." + c + " = tavrino_base." + c;
        } else {
            sets += std::string(sets.empty() ? "" : ", ") + c + " = tavrino_base." + c;
        }
    }
    s.executa("CREATE TEMP TABLE tavrino_base ON COMMIT DROP AS SELECT " + colunas + " FROM " + tabela +
              " WITH NO DATA");
    libpq::Copia(s.pg(), "COPY tavrino_base (" + colunas + ") FROM STDIN", linhas);
    s.executa("UPDATE " + tabela + " SET " + sets + " FROM tavrino_base WHERE " + onde);
    s.executa("DROP TABLE tavrino_base");
}

long long LacoPostgres(SessaoPostgres& s, const ValoresPostgres& v, bool importa, bool calcula, int empresa) {
    const std::string e = std::to_string(empresa);
    pg_conn* pg = s.pg();
    long long lidos = 0;
    // The company's lock row, committed apart before the run's transaction.
    s.executa("BEGIN");
    s.executa(v.bloqueio, {e, e});
    s.executa("COMMIT");
    s.executa("BEGIN");
    s.executa(v.trava, {e});
    s.executa(v.periodo, {v.inicio, v.fim, e});
    std::string buffer;
    // The run's one-off reads (the registers, the period's check) as it made them.
    lidos += libpq::LeAvulsas(pg, v.avulsas);
    if (importa) {
        if (FILE* f = std::fopen(QFile::encodeName(MesPg().g.arquivo).constData(), "rb")) {
            char bloco[1 << 16];
            size_t n;
            while ((n = std::fread(bloco, 1, sizeof bloco, f)) > 0)
                for (size_t i = 0; i < n; ++i) lidos += bloco[i] == '\n';
            std::fclose(f);
        }
        // The stored month employee by employee, each one's imported rows as he ends.
        libpq::Escrita dias(v.dias);
        {
            libpq::Cursor gravados(pg, v.gravados, {v.inicio, v.fim, e}, libpq::Cursor::Forma::Corrente);
            lidos += libpq::PorEmpregadoLido(gravados, buffer, [&](int codigo) { dias.ate(codigo); });
        }
        dias.ate(std::numeric_limits<int>::max());
        s.executa(v.apagaAuxiliar, {e});
        s.copiaPara(v.auxiliar, "CodigoEmpresa, Cracha, Data, Hora, Sentido, Relogio, Funcao, Salto, Chave",
                    v.linhasAuxiliar);
        libpq::Copia(pg, "COPY dnvApontamentos (" + v.colunasDias + ") FROM STDIN", dias.linhas());
    }
    if (calcula) {
        // The period's movements, kept whole as the run keeps them, streamed from its statement.
        std::string movimentos;
        {
            libpq::Cursor m(pg, v.selecaoMovimentos, {e, v.inicio, v.fim}, libpq::Cursor::Forma::Corrente);
            lidos += libpq::PorEmpregadoLido(m, buffer, [&](int) { movimentos += buffer; });
        }
        benchmark::DoNotOptimize(movimentos.data());
        // The day rows employee by employee; each one's written values and movements appended
        // to the COPY lines as he ends.
        libpq::Escrita escritas(v.escritas), apagados(v.apagados), inseridos(v.inseridos), alterados(v.alterados);
        auto termina = [&](int codigo) {
            escritas.ate(codigo);
            apagados.ate(codigo);
            inseridos.ate(codigo);
            alterados.ate(codigo);
        };
        {
            libpq::Cursor dias(pg, v.selecaoDias, {v.de, v.ate, e}, libpq::Cursor::Forma::Corrente);
            lidos += libpq::PorEmpregadoLido(dias, buffer, termina);
        }
        termina(std::numeric_limits<int>::max());
        AtualizaPorCopia(s, "dnvApontamentos", {"CodigoEmpresa", "CodigoEmpregado", "DataApontamento"},
                         v.colunasEscritas, escritas.linhas());
        if (!apagados.linhas().empty()) {
            // The keys by COPY into a temporary table and one DELETE ... USING, as the run.
            s.executa("CREATE TEMP TABLE tavrino_apagados ON COMMIT DROP AS SELECT CodigoEmpresa, CodigoEmpregado, "
                      "Data, Sequencia FROM dnvBancoHoras WITH NO DATA");
            libpq::Copia(pg, "COPY tavrino_apagados (CodigoEmpresa, CodigoEmpregado, Data, Sequencia) FROM STDIN",
                         apagados.linhas());
            s.executa("DELETE FROM dnvBancoHoras USING tavrino_apagados WHERE dnvBancoHoras.CodigoEmpresa = "
                      "tavrino_apagados.CodigoEmpresa AND dnvBancoHoras.CodigoEmpregado = "
                      "tavrino_apagados.CodigoEmpregado AND dnvBancoHoras.Data = tavrino_apagados.Data AND "
                      "dnvBancoHoras.Sequencia = tavrino_apagados.Sequencia");
            s.executa("DROP TABLE tavrino_apagados");
        }
        if (!inseridos.linhas().empty())
            libpq::Copia(pg, v.copiaMovimentos, inseridos.linhas());
        AtualizaPorCopia(s, "dnvBancoHoras", {"CodigoEmpresa", "CodigoEmpregado", "Data", "Sequencia"},
                         std::string(kChaveMovimento) + ", " + kValoresMovimento, alterados.linhas());
    }
    s.executa("COMMIT");
    return lidos;
}

double gBasePgImportacao = 0, gBasePgCalculo = 0, gBasePgOperador = 0;

bool PostgresPronto(benchmark::State& state, const QString& modelo) {
    ServidorPostgres& s = ServidorPostgres::instancia();
    if (!s.pronto()) {
        state.SkipWithError(("no PostgreSQL server: " + s.erro()).toStdString().c_str());
        return false;
    }
    MesPg().prepara(modelo);
    return true;
}

void LacoPg(benchmark::State& state, const QString& modelo, const ValoresPostgres& v, bool importa,
            bool calcula, double& segundos) {
    ServidorPostgres& s = ServidorPostgres::instancia();
    {
        // Once, before anything is timed: the loop makes the program's statements as many times
        // as the run, and, with the calculation, leaves the rows and movements the run left.
        s.copia(modelo, QStringLiteral("trabalho"));
        SessaoPostgres sessao(s.conninfo(QStringLiteral("trabalho")));
        viagens::Conta laco(sessao.pg());
        LacoPostgres(sessao, v, importa, calcula, MesPg().g.empresa);
        laco.total();
        libpq::Confere(*v.programa, laco, v.proprias());
        const QByteArray deixado = calcula ? Deixado(sessao, v) : QByteArray();
        if (deixado != v.deixado) {
            const QList<QByteArray> a = v.deixado.split('\n'), b = deixado.split('\n');
            qsizetype i = 0;
            while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
            throw std::runtime_error("the loop did not leave what the run left, from line " + std::to_string(i) +
                                     ":\nrun:  " + a.value(i).left(600).toStdString() + "\nloop: " +
                                     b.value(i).left(600).toStdString());
        }
    }
    double total = 0;
    long long lidos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.copia(modelo, QStringLiteral("trabalho"));
        auto sessao = std::make_unique<SessaoPostgres>(s.conninfo(QStringLiteral("trabalho")));
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();

        lidos += LacoPostgres(*sessao, v, importa, calcula, MesPg().g.empresa);

        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        sessao.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(lidos);
    segundos = total / double(state.iterations());
}

void CorrePg(benchmark::State& state, const QString& modelo, Corrida corrida, bool calculo, double base) {
    ServidorPostgres& s = ServidorPostgres::instancia();
    std::optional<ComCalculo> instalado;
    if (calculo) instalado.emplace();
    else InstalaCalculo(nullptr);
    double total = 0, pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.copia(modelo, QStringLiteral("trabalho"));
        auto c = std::make_unique<db::Connection>();
        c->openConnectionString(s.conninfo(QStringLiteral("trabalho")));
        malloc_trim(0);
        ZeraPico();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();

        const importacao::ResultadoExecucao r = corrida(*c, MesPg().g);

        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        pico = std::max(pico, PicoMB());
        if (r.fim != importacao::ResultadoExecucao::Fim::Concluido)
            throw std::runtime_error(("the run did not complete: " + r.erro).toStdString());
        c.reset();
        state.ResumeTiming();
    }
    const double porExecucao = total / double(state.iterations());
    if (base > 0) state.counters["x_base"] = porExecucao / base;
    state.counters["pico_MB"] = pico;
}

void BM_ImportacaoPostgreSQLBase(benchmark::State& state) {
    if (!PostgresPronto(state, QStringLiteral("antes"))) return;
    const ValoresPostgres v = PreparaPostgres(QStringLiteral("antes"), nullptr, true, false);
    LacoPg(state, QStringLiteral("antes"), v, true, false, gBasePgImportacao);
}
void BM_ImportacaoPostgreSQL(benchmark::State& state) {
    if (PostgresPronto(state, QStringLiteral("antes"))) CorrePg(state, QStringLiteral("antes"), SoImporta, false, gBasePgImportacao);
}
void BM_ImportacaoCalculoPostgreSQLBase(benchmark::State& state) {
    if (!PostgresPronto(state, QStringLiteral("antes"))) return;
    const ValoresPostgres v = PreparaPostgres(QStringLiteral("antes"), ImportaCalculando, true, true);
    LacoPg(state, QStringLiteral("antes"), v, true, true, gBasePgOperador);
}
void BM_ImportacaoCalculoPostgreSQL(benchmark::State& state) {
    if (PostgresPronto(state, QStringLiteral("antes"))) CorrePg(state, QStringLiteral("antes"), ImportaCalculando, true, gBasePgOperador);
}
void BM_CalculoApontamentoPostgreSQLBase(benchmark::State& state) {
    if (!PostgresPronto(state, QStringLiteral("mes"))) return;
    const ValoresPostgres v = PreparaPostgres(QStringLiteral("mes"), Recalcula, false, true);
    LacoPg(state, QStringLiteral("mes"), v, false, true, gBasePgCalculo);
}
void BM_CalculoApontamentoPostgreSQL(benchmark::State& state) {
    if (PostgresPronto(state, QStringLiteral("mes"))) CorrePg(state, QStringLiteral("mes"), Recalcula, true, gBasePgCalculo);
}

BENCHMARK(BM_ImportacaoPostgreSQLBase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportacaoPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportacaoCalculoPostgreSQLBase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportacaoCalculoPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CalculoApontamentoPostgreSQLBase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CalculoApontamentoPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
