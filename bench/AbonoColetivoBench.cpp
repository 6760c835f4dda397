// A collective excuse for all employees of a company of 1,000 employees over 31 calculated
// days, five occurrences, partial 00:30 to the hours bank, from the load to the commit: every
// day changes 16 columns and posts four movements. Against a bare loop of the SQLite C API on
// the same database copy: the same rows read (employees, movements of the period, day rows),
// the same blocks applied, the same columns updated and movements inserted with statements
// prepared once, in one transaction, WAL. "pico_MB": the peak resident memory of the run; at
// 5,000 employees in BM_AbonoColetivoMemoria5000.
#include "core/Apontamento.h"
#include "core/Horas.h"
#include "database/EstruturaBD.h"
#include "maintenance/AbonoColetivo.h"
#include "Medicao.h"
#include "platform/db/Connection.h"
#include "ServidorPostgres.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kEmpregados = 1000;
constexpr int kDias = 31;
const QDate kInicio(2024, 3, 1), kFim(2024, 3, 31);

struct Banco {
    QTemporaryDir pasta;
    QString origem, trabalho;
};

// The company's month of `empregados` employees on `c`, a new database.
void Preenche(db::Connection& c, int empregados = kEmpregados) {
    CriaBancoNovo(c);
    VerificaEstruturaBD(c);
    db::Transaction t(c);
    apontamento::Gravador insere(c, apontamento::ColunasTabela(), apontamento::Gravador::Modo::Insere);
    for (int e = 1; e <= empregados; ++e) {
        c.exec(QStringLiteral("INSERT INTO dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, DataAdmissao, "
                              "EstruturaOrganizacional, DispensaPonto) VALUES (1, ?, ?, '20200101', '0101', 'N')"),
               {e, QStringLiteral("EMPREGADO %1").arg(e)});
        for (int d = 0; d < kDias; ++d) {
            Apontamento a;
            a.CodigoEmpresa = 1;
            a.CodigoEmpregado = e;
            a.DataApontamento = kInicio.addDays(d);
            a.DiaSemana = QStringLiteral("Seg");
            a.Horario[0] = QStringLiteral("08:00");
            a.Observacoes = QStringLiteral("CALCULADO");
            a.atual.HorasExtras = a.atual.HorasExtrasSai = 60;
            a.atual.AdicNoturno = 40;
            a.atual.Faltas = a.atual.DSR = 100;
            a.atual.FaltasEmHoras = a.atual.DSREmHoras = 480;
            a.atual.Atrasos = a.atual.AtrasosEnt = 45;
            insere.grava(a);
        }
    }
    t.commit();
}

// The company's month of `empregados` employees, generated once for each size.
Banco& banco(int empregados = kEmpregados) {
    static std::map<int, Banco> bancos;
    Banco& b = bancos[empregados];
    if (!b.origem.isEmpty()) return b;
    b.origem = b.pasta.filePath(QStringLiteral("coletiva.db"));
    b.trabalho = b.pasta.filePath(QStringLiteral("trabalho.db"));
    db::Connection c;
    c.openSqlite(b.origem);
    Preenche(c, empregados);
    c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return b;
}

manutencao::PedidoColetivo Pedido() {
    manutencao::PedidoColetivo p;
    p.inicio = kInicio;
    p.fim = kFim;
    p.horasExtras = p.adicNoturno = p.faltas = p.atrasos = p.dsr = true;
    p.parcial = true;
    p.horas = QStringLiteral("00:30");
    p.transfereBH = true;
    p.justificativa = QStringLiteral("12");
    p.observacao = QStringLiteral("ABONO COLETIVO");
    return p;
}

// The run for all employees of the company of `empregados`, on a fresh copy each iteration.
void Roda(benchmark::State& state, int empregados) {
    Banco& b = banco(empregados);
    manutencao::ContextoColetivo ctx;
    ctx.empresa = 1;
    ctx.tamanhoEstrutura = 4;
    malloc_trim(0);
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        medicao::Copia(b.origem, b.trabalho);
        medicao::ZeraPico();
        state.ResumeTiming();
        db::Connection c;
        c.openSqlite(b.trabalho);
        const manutencao::ResultadoColetivo r = manutencao::GravaAbonoColetivo(c, Pedido(), ctx, {});
        if (r.diasAlterados != empregados * kDias || r.movimentos != 4 * empregados * kDias)
            throw std::runtime_error("wrong run");
        state.PauseTiming();
        pico = std::max(pico, medicao::PicoMB());
        state.ResumeTiming();
    }
    state.counters["pico_MB"] = pico;
}

void BM_AbonoColetivo(benchmark::State& state) { Roda(state, kEmpregados); }

// The peak memory of the same run at 5,000 employees × the month.
void BM_AbonoColetivoMemoria5000(benchmark::State& state) { Roda(state, 5000); }

void Prepara(sqlite3* db, const char* sql, sqlite3_stmt** st) {
    if (sqlite3_prepare_v2(db, sql, -1, st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
}

void Executa(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
}

std::int64_t Minutos(sqlite3_stmt* st, int i) {
    return Horas::deCentavos(std::llround(sqlite3_column_double(st, i) * 100)).minutos();
}

void BM_AbonoColetivoBase(benchmark::State& state) {
    Banco& b = banco();
    const QByteArray caminho = b.trabalho.toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        medicao::Copia(b.origem, b.trabalho);
        state.ResumeTiming();
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(caminho.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw std::runtime_error("open");
        Executa(db, "PRAGMA journal_mode=WAL");
        Executa(db, "BEGIN");
        sqlite3_stmt *entradas, *entrada, *empregados, *movimentos, *dias, *atualiza, *insere;
        Prepara(db, "SELECT CodigoEmpregado, DataApontamento, Ocorrencia, EstruturaOrganizacional FROM "
                    "dnvLancamentosJustificativas WHERE CodigoEmpresa = 1 AND DataApontamento = '20240301'",
                &entradas);
        while (sqlite3_step(entradas) == SQLITE_ROW) {}
        Prepara(db, "INSERT INTO dnvLancamentosJustificativas (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                    "Ocorrencia, Tipo, HorasAbonadas, Obs, CodigoJustificativa, Estado, EstruturaOrganizacional, "
                    "DataFinal, EntradaInicio, EntradaFim) VALUES (1, -1, '20240301', 'HEANFAATDS', 'P', 0.30, "
                    "'ABONO COLETIVO', 12, 'C', 'T', '20240331', '00:00', '23:59')",
                &entrada);
        sqlite3_step(entrada);
        Prepara(db, "SELECT CodigoEmpregado, EstruturaOrganizacional FROM dnvEmpregados WHERE CodigoEmpresa = 1",
                &empregados);
        std::map<int, std::string> estruturas;
        while (sqlite3_step(empregados) == SQLITE_ROW)
            estruturas[sqlite3_column_int(empregados, 0)] = reinterpret_cast<const char*>(sqlite3_column_text(empregados, 1));
        Prepara(db, "SELECT CodigoEmpregado, Data, Sequencia FROM dnvBancoHoras WHERE CodigoEmpresa = 1 AND "
                    "Data >= '20240301' AND Data <= '20240331'",
                &movimentos);
        std::map<std::pair<int, std::string>, int> sequencias;
        while (sqlite3_step(movimentos) == SQLITE_ROW) {}
        Prepara(db, "SELECT CodigoEmpregado, DataApontamento, Horario1, HorasExtras, HorasExtrasEnt, HorasExtrasInt, "
                    "HorasExtrasSai, HorasExtrasAbonadas, HorasExtrasCompensado, HorasExtrasBH, AdicNoturno, "
                    "AdicNoturnoAbonados, Faltas, FaltasEmHoras, FaltasBH, FaltasAbonadas, FaltasEmHorasAbonadas, "
                    "Atrasos, AtrasosEnt, AtrasosInt, AtrasosSai, AtrasosCompensado, AtrasosBH, AtrasosAbonados, "
                    "DSR, DSREmHoras, DSRBH, DSRAbonado, DSREmHorasAbonado, Observacoes, Justificativa FROM "
                    "dnvApontamentos WHERE CodigoEmpresa = 1 AND DataApontamento >= '20240301' AND "
                    "DataApontamento <= '20240331' ORDER BY CodigoEmpresa, CodigoEmpregado, DataApontamento",
                &dias);
        Prepara(db, "UPDATE dnvApontamentos SET HorasExtras = ?, HorasExtrasSai = ?, HorasExtrasBH = ?, "
                    "AdicNoturno = ?, AdicNoturnoAbonados = ?, Faltas = ?, FaltasEmHoras = ?, FaltasBH = ?, "
                    "Atrasos = ?, AtrasosEnt = ?, AtrasosBH = ?, DSR = ?, DSREmHoras = ?, DSRBH = ?, "
                    "Observacoes = ?, Justificativa = ? WHERE CodigoEmpresa = 1 AND CodigoEmpregado = ? AND "
                    "DataApontamento = ?",
                &atualiza);
        Prepara(db, "INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, "
                    "HorasDebito, HorasCredito, Tipo) VALUES (1, ?, ?, ?, ?, ?, ?, 'J')",
                &insere);
        calculo::LancamentoJustificativa l;
        l.Ocorrencia = QStringLiteral("HEANFAATDS");
        l.Tipo = QStringLiteral("P");
        l.HorasAbonadas = 30;
        l.Destino = QStringLiteral("B");
        const auto hmm = [](std::int64_t m) { return double(Horas::deMinutos(m).centavos()) / 100; };
        int escritos = 0;
        while (sqlite3_step(dias) == SQLITE_ROW) {
            const int empregado = sqlite3_column_int(dias, 0);
            const std::string data = reinterpret_cast<const char*>(sqlite3_column_text(dias, 1));
            ResultadosDia d;
            std::int64_t* campos[] = {&d.HorasExtras, &d.HorasExtrasEnt, &d.HorasExtrasInt, &d.HorasExtrasSai,
                                      &d.HorasExtrasAbonadas, &d.HorasExtrasCompensado, &d.HorasExtrasBH,
                                      &d.AdicNoturno, &d.AdicNoturnoAbonados};
            for (int i = 0; i < 9; ++i) *campos[i] = Minutos(dias, 3 + i);
            d.Faltas = std::llround(sqlite3_column_double(dias, 12) * 100);
            d.FaltasEmHoras = Minutos(dias, 13);
            d.FaltasBH = Minutos(dias, 14);
            d.FaltasAbonadas = std::llround(sqlite3_column_double(dias, 15) * 100);
            d.FaltasEmHorasAbonadas = Minutos(dias, 16);
            std::int64_t* atrasos[] = {&d.Atrasos, &d.AtrasosEnt, &d.AtrasosInt, &d.AtrasosSai,
                                       &d.AtrasosCompensado, &d.AtrasosBH, &d.AtrasosAbonados};
            for (int i = 0; i < 7; ++i) *atrasos[i] = Minutos(dias, 17 + i);
            d.DSR = std::llround(sqlite3_column_double(dias, 24) * 100);
            d.DSREmHoras = Minutos(dias, 25);
            d.DSRBH = Minutos(dias, 26);
            d.DSRAbonado = std::llround(sqlite3_column_double(dias, 27) * 100);
            d.DSREmHorasAbonado = Minutos(dias, 28);
            const calculo::EfeitoLancamento e = calculo::AplicaOcorrencias(d, l);
            const double valores[] = {hmm(d.HorasExtras), hmm(d.HorasExtrasSai), hmm(d.HorasExtrasBH),
                                      hmm(d.AdicNoturno), hmm(d.AdicNoturnoAbonados), double(d.Faltas) / 100,
                                      hmm(d.FaltasEmHoras), hmm(d.FaltasBH), hmm(d.Atrasos), hmm(d.AtrasosEnt),
                                      hmm(d.AtrasosBH), double(d.DSR) / 100, hmm(d.DSREmHoras), hmm(d.DSRBH)};
            for (int i = 0; i < 14; ++i) sqlite3_bind_double(atualiza, i + 1, valores[i]);
            sqlite3_bind_text(atualiza, 15, "ABONO COLETIVO", -1, SQLITE_STATIC);
            sqlite3_bind_int(atualiza, 16, 12);
            sqlite3_bind_int(atualiza, 17, empregado);
            sqlite3_bind_text(atualiza, 18, data.c_str(), int(data.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(atualiza) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
            sqlite3_reset(atualiza);
            ++escritos;
            int& seq = sequencias[{empregado, data}];
            for (const calculo::PostagemAbono& m : e.postagens) {
                char s[8];
                std::snprintf(s, sizeof s, "%06d", ++seq);
                const QByteArray h = m.Historico.toUtf8();
                sqlite3_bind_int(insere, 1, empregado);
                sqlite3_bind_text(insere, 2, data.c_str(), int(data.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(insere, 3, s, -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insere, 4, h.constData(), int(h.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(insere, 5, hmm(m.HorasDebito));
                sqlite3_bind_double(insere, 6, hmm(m.HorasCredito));
                if (sqlite3_step(insere) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
                sqlite3_reset(insere);
            }
        }
        for (sqlite3_stmt* st : {entradas, entrada, empregados, movimentos, dias, atualiza, insere}) sqlite3_finalize(st);
        Executa(db, "COMMIT");
        sqlite3_close(db);
        if (escritos != kEmpregados * kDias) throw std::runtime_error("wrong loop");
    }
}

BENCHMARK(BM_AbonoColetivoBase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AbonoColetivo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AbonoColetivoMemoria5000)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- The same run on PostgreSQL ----
// On the benchmarks' server (ServidorPostgres), each iteration on a fresh copy of the month's
// template. Against a bare libpq loop in one transaction: the run's reads (the entries of the
// day, employees, those with day rows, the period's movements, the day rows locked for the
// transaction), the entry inserted, the written
// columns of the day rows by COPY into a temporary table and one UPDATE ... FROM, the
// movements by COPY, with the values a run done once left (read back by COPY ... TO STDOUT);
// without applying the blocks: the machine's limit. Once, the loop's database is checked to
// hold what the run's holds.

using medicao::ServidorPostgres;
using medicao::SessaoPostgres;

const char* const kColunasDia =
    "CodigoEmpresa, CodigoEmpregado, DataApontamento, HorasExtras, HorasExtrasSai, HorasExtrasBH, AdicNoturno, "
    "AdicNoturnoAbonados, Faltas, FaltasEmHoras, FaltasBH, Atrasos, AtrasosEnt, AtrasosBH, DSR, DSREmHoras, DSRBH, "
    "Observacoes, Justificativa";
const char* const kColunasMovimento =
    "CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, HorasDebito, HorasCredito, Tipo";
const char* const kColunasEntrada =
    "CodigoEmpresa, CodigoEmpregado, DataApontamento, Ocorrencia, Tipo, HorasAbonadas, Obs, CodigoJustificativa, "
    "Estado, EstruturaOrganizacional, DataFinal, EntradaInicio, EntradaFim";

bool PostgresPronto(benchmark::State& state) {
    ServidorPostgres& s = ServidorPostgres::instancia();
    if (!s.pronto()) {
        state.SkipWithError(("no PostgreSQL server: " + s.erro()).toStdString().c_str());
        return false;
    }
    s.criaModelo(QStringLiteral("coletiva"), [](db::Connection& c) { Preenche(c); });
    return true;
}

manutencao::ResultadoColetivo RodaPostgres(const QString& banco) {
    manutencao::ContextoColetivo ctx;
    ctx.empresa = 1;
    ctx.tamanhoEstrutura = 4;
    db::Connection c;
    c.openConnectionString(ServidorPostgres::instancia().conninfo(banco));
    const manutencao::ResultadoColetivo r = manutencao::GravaAbonoColetivo(c, Pedido(), ctx, {});
    if (r.diasAlterados != kEmpregados * kDias || r.movimentos != 4 * kEmpregados * kDias)
        throw std::runtime_error("wrong run");
    return r;
}

// What the run leaves that the loop writes: the day rows' written columns, the movements and
// the entries, in key order.
QByteArray Deixado(SessaoPostgres& s) {
    return s.copiaDe(std::string("SELECT ") + kColunasDia +
                     " FROM dnvApontamentos ORDER BY CodigoEmpresa, CodigoEmpregado, DataApontamento") +
           s.copiaDe(std::string("SELECT ") + kColunasMovimento +
                     " FROM dnvBancoHoras ORDER BY CodigoEmpresa, CodigoEmpregado, Data, Sequencia") +
           s.copiaDe(std::string("SELECT ") + kColunasEntrada +
                     " FROM dnvLancamentosJustificativas ORDER BY CodigoEmpresa, CodigoEmpregado, DataApontamento");
}

void LacoPostgres(SessaoPostgres& s, const QByteArray& dias, const QByteArray& movimentos) {
    s.executa("BEGIN");
    s.executa("SELECT CodigoEmpregado, DataApontamento, Ocorrencia, EstruturaOrganizacional FROM "
              "dnvLancamentosJustificativas WHERE CodigoEmpresa = 1 AND DataApontamento = '20240301'");
    s.executa(std::string("INSERT INTO dnvLancamentosJustificativas (") + kColunasEntrada +
              ") VALUES (1, -1, '20240301', 'HEANFAATDS', 'P', 0.30, 'ABONO COLETIVO', 12, 'C', 'T', '20240331', "
              "'00:00', '23:59')");
    s.executa("SELECT CodigoEmpregado, EstruturaOrganizacional FROM dnvEmpregados WHERE CodigoEmpresa = 1");
    s.executa("SELECT DISTINCT CodigoEmpregado FROM dnvApontamentos WHERE CodigoEmpresa = 1 AND "
              "DataApontamento >= '20240301' AND DataApontamento <= '20240331' ORDER BY CodigoEmpregado");
    s.executa("SELECT CodigoEmpregado, Data, Sequencia FROM dnvBancoHoras WHERE CodigoEmpresa = 1 AND "
              "Data >= '20240301' AND Data <= '20240331'");
    s.executa("SELECT CodigoEmpregado, DataApontamento, Horario1, HorasExtras, HorasExtrasEnt, HorasExtrasInt, "
              "HorasExtrasSai, HorasExtrasAbonadas, HorasExtrasCompensado, HorasExtrasBH, AdicNoturno, "
              "AdicNoturnoAbonados, Faltas, FaltasEmHoras, FaltasBH, FaltasAbonadas, FaltasEmHorasAbonadas, "
              "Atrasos, AtrasosEnt, AtrasosInt, AtrasosSai, AtrasosCompensado, AtrasosBH, AtrasosAbonados, "
              "DSR, DSREmHoras, DSRBH, DSRAbonado, DSREmHorasAbonado, Observacoes, Justificativa, DiaSemana, "
              "Feriado FROM dnvApontamentos WHERE CodigoEmpresa = 1 AND DataApontamento >= '20240301' AND "
              "DataApontamento <= '20240331' ORDER BY CodigoEmpresa, CodigoEmpregado, DataApontamento FOR UPDATE");
    // What the week's decision reads once, at the first day changed: the company, the rules.
    s.executa("SELECT * FROM dnvEmpresas WHERE Codigo = 1");
    s.executa("Select * from dnvRegrasApontamento Order by CodigoRegra");
    s.executa(std::string("CREATE TEMP TABLE tavrino_base ON COMMIT DROP AS SELECT ") + kColunasDia +
              " FROM dnvApontamentos WITH NO DATA");
    s.copiaPara("tavrino_base", kColunasDia, dias);
    std::string sets;
    for (const QString& col : QString::fromLatin1(kColunasDia).split(QStringLiteral(", ")).mid(3))
        sets += (sets.empty() ? "" : ", ") + col.toStdString() + " = tavrino_base." + col.toStdString();
    s.executa("UPDATE dnvApontamentos SET " + sets +
              " FROM tavrino_base WHERE dnvApontamentos.CodigoEmpresa = tavrino_base.CodigoEmpresa AND "
              "dnvApontamentos.CodigoEmpregado = tavrino_base.CodigoEmpregado AND "
              "dnvApontamentos.DataApontamento = tavrino_base.DataApontamento");
    s.copiaPara("dnvBancoHoras", kColunasMovimento, movimentos);
    s.executa("COMMIT");
}

void BM_AbonoColetivoPostgreSQLBase(benchmark::State& state) {
    if (!PostgresPronto(state)) return;
    ServidorPostgres& s = ServidorPostgres::instancia();
    s.copia(QStringLiteral("coletiva"), QStringLiteral("coletiva_feita"));
    RodaPostgres(QStringLiteral("coletiva_feita"));
    QByteArray dias, movimentos, esperado;
    {
        SessaoPostgres feito(s.conninfo(QStringLiteral("coletiva_feita")));
        dias = feito.copiaDe(std::string("SELECT ") + kColunasDia +
                             " FROM dnvApontamentos ORDER BY CodigoEmpresa, CodigoEmpregado, DataApontamento");
        movimentos = feito.copiaDe(std::string("SELECT ") + kColunasMovimento +
                                   " FROM dnvBancoHoras ORDER BY CodigoEmpresa, CodigoEmpregado, Data, Sequencia");
        esperado = Deixado(feito);
    }
    s.apaga(QStringLiteral("coletiva_feita"));
    bool conferido = false;
    for (auto _ : state) {
        state.PauseTiming();
        s.copia(QStringLiteral("coletiva"), QStringLiteral("trabalho"));
        auto sessao = std::make_unique<SessaoPostgres>(s.conninfo(QStringLiteral("trabalho")));
        state.ResumeTiming();

        LacoPostgres(*sessao, dias, movimentos);

        state.PauseTiming();
        if (!conferido && Deixado(*sessao) != esperado)
            throw std::runtime_error("the loop did not leave what the run left");
        conferido = true;
        sessao.reset();
        state.ResumeTiming();
    }
}

void BM_AbonoColetivoPostgreSQL(benchmark::State& state) {
    if (!PostgresPronto(state)) return;
    ServidorPostgres& s = ServidorPostgres::instancia();
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.copia(QStringLiteral("coletiva"), QStringLiteral("trabalho"));
        medicao::ZeraPico();
        state.ResumeTiming();
        RodaPostgres(QStringLiteral("trabalho"));
        state.PauseTiming();
        pico = std::max(pico, medicao::PicoMB());
        state.ResumeTiming();
    }
    state.counters["pico_MB"] = pico;
}

BENCHMARK(BM_AbonoColetivoPostgreSQLBase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AbonoColetivoPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
