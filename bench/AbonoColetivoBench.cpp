// A collective excuse over the realistic month of 1,000 employees (mesrelatorios: 31 days
// calculated as a company's database holds them, with lateness, overtime of varied amounts,
// absences excused or not, half the company working on Saturdays, a holiday, vacations, night
// shifts, the month's excuse entries, two years of day rows before it and five years of bank
// movements): the employees of the PRODUCAO branch (four in five), five occurrences,
// partial 00:30 to the hours bank, from the load to the commit: each changed week decided
// again, the movements posted. Against a bare loop of the SQLite C API on the same database
// copy that makes the run's own statements again (reproducao: recorded from a run done once,
// with the values it bound, in its order, employee after employee), without applying the
// blocks: the machine's limit; checked once, before anything is timed, to leave every table
// as the run left it. "pico_MB": the peak resident memory of the run; at 5,000 employees in
// BM_AbonoColetivoMemoria5000 (mesrelatorios::Origem5000).
#include "core/Apontamento.h"
#include "maintenance/AbonoColetivo.h"
#include "Medicao.h"
#include "MesConsole.h"
#include "MesRelatorios.h"
#include "platform/db/Connection.h"
#include "ReproducaoSql.h"
#include "ServidorPostgres.h"
#include "ViagensPostgres.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kEmpregados = 1000;

// The month's database for `empregados` (1,000 or 5,000) and the copies the runs work on.
struct Banco {
    QTemporaryDir pasta;
    QString origem, trabalho, feito;
};

Banco& banco(int empregados = kEmpregados) {
    static Banco mil, cinco;
    Banco& b = empregados == kEmpregados ? mil : cinco;
    if (!b.origem.isEmpty()) return b;
    b.origem = empregados == kEmpregados ? mesrelatorios::Origem() : mesrelatorios::Origem5000();
    b.trabalho = b.pasta.filePath(QStringLiteral("trabalho.db"));
    b.feito = b.pasta.filePath(QStringLiteral("feito.db"));
    return b;
}

manutencao::PedidoColetivo Pedido() {
    manutencao::PedidoColetivo p;
    p.inicio = mesconsole::kInicio;
    p.fim = mesconsole::kInicio.addDays(mesconsole::kDias - 1);
    p.horasExtras = p.adicNoturno = p.faltas = p.atrasos = p.dsr = true;
    p.parcial = true;
    p.horas = QStringLiteral("00:30");
    p.transfereBH = true;
    p.justificativa = QStringLiteral("12");
    p.observacao = QStringLiteral("ABONO COLETIVO");
    p.estrutura = QStringLiteral("01   - PRODUCAO");
    return p;
}

manutencao::ContextoColetivo Contexto() {
    manutencao::ContextoColetivo ctx;
    ctx.empresa = 1;
    ctx.tamanhoEstrutura = 4;
    ctx.estruturas = {QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("0102"), QStringLiteral("02"),
                      QStringLiteral("0201")};
    return ctx;
}

// The save on `c`, the audit selection open as the window finds it; it must write, change days
// and post movements.
manutencao::ResultadoColetivo Salva(db::Connection& c) {
    mesconsole::AbreAuditoria(c);
    const manutencao::ResultadoColetivo r = manutencao::GravaAbonoColetivo(c, Pedido(), Contexto(), {});
    if (!r.gravado || r.diasAlterados <= 0 || r.movimentos <= 0)
        throw std::runtime_error("wrong run: " + std::to_string(r.recusas.size()) + " refusals, " +
                                 r.duplicado.toStdString());
    return r;
}

// The run for the branch's employees of the company of `empregados`, on a fresh copy each iteration.
void Roda(benchmark::State& state, int empregados) {
    Banco& b = banco(empregados);
    malloc_trim(0);
    double pico = 0;
    manutencao::ResultadoColetivo r;
    for (auto _ : state) {
        state.PauseTiming();
        medicao::Copia(b.origem, b.trabalho);
        medicao::ZeraPico();
        state.ResumeTiming();
        db::Connection c;
        c.openSqlite(b.trabalho);
        r = Salva(c);
        state.PauseTiming();
        pico = std::max(pico, medicao::PicoMB());
        state.ResumeTiming();
    }
    state.counters["pico_MB"] = pico;
    state.counters["dias"] = r.diasAlterados;
    state.counters["movimentos"] = r.movimentos;
}

void BM_AbonoColetivo(benchmark::State& state) { Roda(state, kEmpregados); }

// The peak memory of the same run at 5,000 employees × the month.
void BM_AbonoColetivoMemoria5000(benchmark::State& state) { Roda(state, 5000); }

void BM_AbonoColetivoBase(benchmark::State& state) {
    reproducao::MedeReproducao(state, banco().origem, [](db::Connection& c, const QString&) { Salva(c); });
}

BENCHMARK(BM_AbonoColetivoBase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AbonoColetivo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AbonoColetivoMemoria5000)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- The same run on PostgreSQL ----
// On the benchmarks' server (ServidorPostgres), each iteration on a fresh copy of the month's
// template. Against a bare libpq loop in one transaction: the run's reads with its statements
// (the entries holding the period's first day, the period's employees, those with day rows,
// the period's movements, the rows of the weeks around the period in one selection locked for
// the transaction, streamed from the run's own statement and read one employee at a time; the
// company, the structures' rules, the rules, the entries' last order number); the changed
// columns of the rows the run changed by COPY into a temporary table and one UPDATE ... FROM,
// the movements by COPY (each employee's appended as he ends) and the entry, with the values
// a run done once left (read back by COPY ... TO STDOUT); without applying the blocks: the
// machine's limit. Once, before anything is timed, the loop is checked to make the run's
// reads as many times as the run, and its database to hold what the run's holds.

using medicao::ServidorPostgres;
using medicao::SessaoPostgres;

// The columns the run changes on the day rows, after the key.
const char* const kColunasDia =
    "CodigoEmpresa, CodigoEmpregado, DataApontamento, HorasExtras, HorasExtrasEnt, HorasExtrasSai, HorasExtrasBH, "
    "AdicNoturno, AdicNoturnoAbonados, Faltas, FaltasEmHoras, FaltasBH, Atrasos, AtrasosEnt, AtrasosBH, DSR, "
    "DSREmHoras, DSRBH, Observacoes, Justificativa";
const char* const kColunasMovimento =
    "CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, HorasDebito, HorasCredito, Tipo";
const char* const kColunasEntrada =
    "CodigoEmpresa, CodigoEmpregado, DataApontamento, Ocorrencia, Tipo, HorasAbonadas, Obs, CodigoJustificativa, "
    "Estado, EstruturaOrganizacional, DataFinal, EntradaInicio, EntradaFim, Destino, Ordem";
// The weeks around the period, whose rows the run reads and may change.
const char* const kSemanas = "DataApontamento >= '20240225' AND DataApontamento <= '20240406'";

bool PostgresPronto(benchmark::State& state) {
    ServidorPostgres& s = ServidorPostgres::instancia();
    if (!s.pronto()) {
        state.SkipWithError(("no PostgreSQL server: " + s.erro()).toStdString().c_str());
        return false;
    }
    s.criaModelo(QStringLiteral("coletiva"), [](db::Connection& c) {
        mesrelatorios::Gera(c, kEmpregados);
        mesconsole::InsereAbonos(c);
    });
    return true;
}

manutencao::ResultadoColetivo RodaPostgres(const QString& banco) {
    db::Connection c;
    c.openConnectionString(ServidorPostgres::instancia().conninfo(banco));
    return Salva(c);
}

// The same, its statements traced.
std::unique_ptr<viagens::Conta> RodaPostgresTracado(const QString& banco) {
    db::Connection c;
    c.openConnectionString(ServidorPostgres::instancia().conninfo(banco));
    auto programa = std::make_unique<viagens::Conta>(c);
    Salva(c);
    programa->total();
    if (std::getenv("TAVRINO_BENCH_TRACO"))
        for (const auto& [t, n] : programa->textos()) std::fprintf(stderr, "program %6d  %s\n", n, t.c_str());
    return programa;
}

// What the run leaves: every column of the weeks' day rows, the movements and the entries,
// in key order.
QByteArray Deixado(SessaoPostgres& s) {
    return s.copiaDe(std::string("SELECT * FROM dnvApontamentos WHERE ") + kSemanas +
                     " ORDER BY CodigoEmpresa, CodigoEmpregado, DataApontamento") +
           s.copiaDe(std::string("SELECT ") + kColunasMovimento +
                     " FROM dnvBancoHoras ORDER BY CodigoEmpresa, CodigoEmpregado, Data, Sequencia") +
           s.copiaDe(std::string("SELECT ") + kColunasEntrada +
                     " FROM dnvLancamentosJustificativas ORDER BY CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                     "Ordem");
}

// The values the loop writes, from the run done once: the changed rows, the new movements
// (each by employee), the entry.
struct Escritas {
    libpq::PorEmpregado dias, movimentos;
    QByteArray entrada;
};

// The program's statements, from its run traced: the day rows of the weeks around the
// period (locked), and its one-off reads with the values it bound (the entries holding the
// period's first day, the period's employees, those with day rows, the period's movements;
// the company, the structures' rules, the rules, read once at the first day changed; the
// entries' last order number).
struct SqlColetiva {
    std::string dias;
    std::vector<viagens::Conta::Preparada> avulsas;
    std::string selecaoAuditoria;         // the audit selection the window holds open
    viagens::Conta::Preparada auditoria;  // the audit row's INSERT with the values it bound
    static SqlColetiva DoPrograma(const viagens::Conta& p) {
        SqlColetiva q;
        q.dias = p.primeiro("SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento, Horario1", " FOR UPDATE");
        q.avulsas = libpq::Avulsas(p, {q.dias});
        q.selecaoAuditoria = p.primeiro("Select * from dnvLOG");
        const std::string insere = p.primeiro("INSERT", "dnvLOG");
        int vezes = 0;
        for (const viagens::Conta::Preparada& a : p.preparadas())
            if (a.sql == insere) q.auditoria = a, ++vezes;
        if (vezes != 1) throw std::runtime_error("the run wrote " + std::to_string(vezes) + " audit rows");
        return q;
    }
    std::vector<std::string> proprias() const {
        std::vector<std::string> r = {dias, selecaoAuditoria, auditoria.sql};
        for (const viagens::Conta::Preparada& a : avulsas) r.push_back(a.sql);
        return r;
    }
};

// The audit selection opened, the one-off reads as the run made them, the day rows streamed from its one statement, read
// one employee at a time into one reused buffer, each one's changed rows and movements
// appended to the COPY lines as he ends; then the changed columns by COPY into a temporary
// table and one UPDATE ... FROM, the movements by COPY, the entry; the audit row after the
// commit.
void LacoPostgres(SessaoPostgres& s, const SqlColetiva& q, const Escritas& e) {
    pg_conn* pg = s.pg();
    long long lido = 0;
    {
        libpq::Cursor c(pg, q.selecaoAuditoria, {"-1"}, libpq::Cursor::Forma::Corrente);
        while (c.proxima()) lido += (long long)c.bytes();
    }
    s.executa("BEGIN");
    // The one-off reads before the stream, which holds the session to its last row.
    lido += libpq::LeAvulsas(pg, q.avulsas);
    libpq::Escrita dias(e.dias), movimentos(e.movimentos);
    {
        std::string buffer;
        libpq::Cursor c(pg, q.dias, {"20240225", "20240406", "1"}, libpq::Cursor::Forma::Corrente);
        lido += libpq::PorEmpregadoLido(c, buffer, [&](int codigo) {
            dias.ate(codigo);
            movimentos.ate(codigo);
        });
    }
    dias.ate(std::numeric_limits<int>::max());
    movimentos.ate(std::numeric_limits<int>::max());
    benchmark::DoNotOptimize(lido);
    s.executa(std::string("CREATE TEMP TABLE tavrino_base ON COMMIT DROP AS SELECT ") + kColunasDia +
              " FROM dnvApontamentos WITH NO DATA");
    libpq::Copia(pg, std::string("COPY tavrino_base (") + kColunasDia + ") FROM STDIN", dias.linhas());
    std::string sets;
    for (const QString& col : QString::fromLatin1(kColunasDia).split(QStringLiteral(", ")).mid(3))
        sets += (sets.empty() ? "" : ", ") + col.toStdString() + " = tavrino_base." + col.toStdString();
    s.executa("UPDATE dnvApontamentos SET " + sets +
              " FROM tavrino_base WHERE dnvApontamentos.CodigoEmpresa = tavrino_base.CodigoEmpresa AND "
              "dnvApontamentos.CodigoEmpregado = tavrino_base.CodigoEmpregado AND "
              "dnvApontamentos.DataApontamento = tavrino_base.DataApontamento");
    libpq::Copia(pg, std::string("COPY dnvBancoHoras (") + kColunasMovimento + ") FROM STDIN", movimentos.linhas());
    s.copiaPara("dnvLancamentosJustificativas", kColunasEntrada, e.entrada);
    s.executa("COMMIT");
    libpq::Executa(pg, q.auditoria.sql, q.auditoria.valores);
}

void BM_AbonoColetivoPostgreSQLBase(benchmark::State& state) {
    if (!PostgresPronto(state)) return;
    ServidorPostgres& s = ServidorPostgres::instancia();
    s.copia(QStringLiteral("coletiva"), QStringLiteral("coletiva_feita"));
    const std::unique_ptr<viagens::Conta> programa = RodaPostgresTracado(QStringLiteral("coletiva_feita"));
    const std::string dias = std::string("SELECT ") + kColunasDia + " FROM dnvApontamentos WHERE " + kSemanas +
                             " ORDER BY CodigoEmpresa, CodigoEmpregado, DataApontamento";
    const std::string movimentos = std::string("SELECT ") + kColunasMovimento +
                                   " FROM dnvBancoHoras ORDER BY CodigoEmpresa, CodigoEmpregado, Data, Sequencia";
    const std::string entradas = std::string("SELECT ") + kColunasEntrada + " FROM dnvLancamentosJustificativas";
    Escritas e;
    QByteArray esperado;
    {
        SessaoPostgres antes(s.conninfoModelo(QStringLiteral("coletiva")));
        SessaoPostgres feito(s.conninfo(QStringLiteral("coletiva_feita")));
        e.dias = libpq::PorEmpregado(libpq::Novas(antes.copiaDe(dias), feito.copiaDe(dias)));
        e.movimentos = libpq::PorEmpregado(libpq::Novas(antes.copiaDe(movimentos), feito.copiaDe(movimentos)));
        e.entrada = libpq::Novas(antes.copiaDe(entradas), feito.copiaDe(entradas));
        esperado = Deixado(feito);
    }
    s.apaga(QStringLiteral("coletiva_feita"));
    const SqlColetiva q = SqlColetiva::DoPrograma(*programa);
    {
        // Once, before anything is timed: the loop makes the program's reads as many times as
        // the run, and leaves what the run left.
        s.copia(QStringLiteral("coletiva"), QStringLiteral("trabalho"));
        SessaoPostgres sessao(s.conninfo(QStringLiteral("trabalho")));
        viagens::Conta laco(sessao.pg());
        LacoPostgres(sessao, q, e);
        laco.total();
        libpq::Confere(*programa, laco, q.proprias());
        if (Deixado(sessao) != esperado) throw std::runtime_error("the loop did not leave what the run left");
    }
    for (auto _ : state) {
        state.PauseTiming();
        s.copia(QStringLiteral("coletiva"), QStringLiteral("trabalho"));
        auto sessao = std::make_unique<SessaoPostgres>(s.conninfo(QStringLiteral("trabalho")));
        state.ResumeTiming();

        LacoPostgres(*sessao, q, e);

        state.PauseTiming();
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
