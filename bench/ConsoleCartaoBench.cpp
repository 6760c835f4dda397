// A time-card run of the console over a month of 1,000 employees × 31 days on SQLite (the day
// rows as an import writes them, two years of them before the month, five years of bank
// movements): the run's loads, a stand-in body that splits each employee's overtime into
// bands and writes a 131-character line per day to the matrix output, the band pairs written
// back in the run's one transaction and the output written to a file. Against a streamed
// bare loop of the SQLite C API: the run's own statements (taken from its traced run), its
// selection of an employee's day rows (once for each, as the run makes it on SQLite) read row
// by row into one employee's reused rows, his bank
// balance from the run's one selection of them read alongside, the same body, his lines
// written and his changed rows updated as he ends, one transaction (WAL). Before timing, the
// loop's output is compared with the run's byte for byte, its band columns with the run's,
// and its statements counted against the run's. On PostgreSQL, against a bare libpq loop
// of the run's statements there (BM_ConsoleCartaoPostgreSQLBase).
#include "DiaReusado.h"
#include "Medicao.h"
#include "MesConsole.h"
#include "TracoSql.h"
#include "ViagensPostgres.h"
#include "core/Horas.h"
#include "calculation/faixas/FaixasHorasExtras.h"
#include "core/Globals.h"
#include "platform/db/BulkStatement.h"
#include "platform/text/Text.h"
#include "reports/ContextoConsole.h"
#include "reports/ExecucaoConsole.h"
#include "reports/SaidaRelatorio.h"
#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

using mesconsole::kDias;
using mesconsole::kEmpregados;
using mesconsole::kInicio;

QString Hora(int minutos) {
    minutos %= 1440;
    return QStringLiteral("%1.%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// The company, a daily event table, `empregados` employees and their month as an import
// writes it (the punches as treated, as read and their clock), the two years before it, and
// five years of bank movements.
void Gera(db::Connection& c, int empregados, bool historia = true) {
    mesconsole::CriaBanco(c);
    db::Transaction tx(c);
    c.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, EOTam1, EODescricao1, ApontamentoInicio, "
           "ApontamentoFim, EventoApontamento) values (1, 'EMPRESA', 2, 'SETOR', '20240301', '20240331', 1)");
    c.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome) values (1, '01', 'A')");
    mesconsole::InsereEventos(c, {}, {});
    db::BulkStatement emp(c, "Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, Funcao, "
                             "EstruturaOrganizacional, DataAdmissao, EventoApontamento) values (1, ?, ?, 'OPERADOR', '01', "
                             "'20200101', 1)");
    using namespace apontamento;
    std::vector<Coluna> colunas = {ColDiaSemana, ColFeriado, ColFolga, ColFerias, ColHorasExtras, ColHorasExtrasEnt,
                                   ColHorasExtrasSai};
    for (int k = 0; k < 4; ++k)
        for (Coluna base : {ColApont01, ColApontOrig01, ColApontRel01}) colunas.push_back(Coluna(base + k));
    mesconsole::InsereDias dia(c, colunas);
    mesconsole::Sorteio sorteio;
    for (int e = 1; e <= empregados; ++e) {
        emp.bindInt(0, e);
        emp.bindText(1, QStringLiteral("EMPREGADO %1").arg(e));
        emp.run();
        for (int d = 0; d < kDias; ++d) {
            const QDate data = kInicio.addDays(d);
            const int extra = sorteio(5) == 0 ? 0 : sorteio(240);
            const auto centavos = [](int m) { return qint64(m / 60 * 100 + m % 60); };
            db::BulkStatement& st = dia.st();
            st.bindText(3, mesconsole::DiaSemana(data));
            st.bindText(4, QStringLiteral("N"));
            st.bindText(5, data.dayOfWeek() == 7 ? QStringLiteral("S") : QStringLiteral("N"));
            st.bindText(6, QStringLiteral("N"));
            st.bindCents(7, centavos(extra));
            st.bindCents(8, centavos(extra / 4));
            st.bindCents(9, centavos(extra - extra / 4));
            const QString marcas[] = {Hora(480), Hora(720), Hora(780), Hora(1020 + extra - extra / 4)};
            for (int k = 0; k < 4; ++k) {
                st.bindText(10 + 3 * k, marcas[k]);
                st.bindText(11 + 3 * k, marcas[k]);
                st.bindText(12 + 3 * k, QStringLiteral("01"));
            }
            dia.run(e, data);
        }
    }
    tx.commit();
    if (!historia) return;
    mesconsole::CopiaAnosAnteriores(c);
    mesconsole::InsereHistoricoBanco(c, empregados);
}
void Gera(db::Connection& c) { Gera(c, kEmpregados); }

// The database of the benchmark, generated once.
QString Origem() {
    static QTemporaryDir pasta;
    static const QString caminho = mesconsole::GeraBanco(pasta.filePath(QStringLiteral("Console.db")),
                                                         [](db::Connection& c) { Gera(c); });
    return caminho;
}

// The day line of the output: 131 characters of the day's figures and bands.
QString Linha(const Apontamento& a) {
    QString l = a.DataApontamento.toString(QStringLiteral("dd/MM/yyyy ")) + a.DiaSemana + QLatin1Char(' ');
    for (int i = 0; i < 4; ++i)
        l += text::padCut(a.Apont[size_t(i)].toString(), 6);
    l += QString::number(a.atual.HorasExtras).rightJustified(6);
    for (int i = 0; i < 4; ++i)
        l += QString::number(a.HorasExtrasQtd[size_t(i)]).rightJustified(5) +
             QString::number(a.HorasExtrasEve[size_t(i)]).rightJustified(5);
    return text::padCut(l, 131);
}

class CorpoCartao : public CorpoConsole {
public:
    void Executa(ContextoConsole& ctx) override {
        const EmpregadoConsole& e = ctx.empregadoAtual();
        const std::span<Apontamento> dias = ctx.mRsApontamentos.de(e.CodigoEmpregado);
        r.zera();
        faixas::ClassificaEmpregado(dias, ctx.mRsEventosApontamento.tabelas(), e.EventoApontamento,
                                    faixas::EmpregadoFaixas::de(e.DataAdmissao, e.RescisaoDataSaida,
                                                                e.EventoApontamento, e.EventoApontamento1),
                                    opcoes, r);
        for (Apontamento& a : dias) {
            if (a.HorasExtrasQtd[0] || a.HorasExtrasQtd[1] || a.HorasExtrasQtd[2] || a.HorasExtrasQtd[3])
                ctx.marcaAlterado(a, {apontamento::ColHorasExtrasQtd1, apontamento::Coluna(apontamento::ColHorasExtrasQtd1 + 1),
                                      apontamento::Coluna(apontamento::ColHorasExtrasQtd1 + 2),
                                      apontamento::Coluna(apontamento::ColHorasExtrasQtd1 + 3),
                                      apontamento::ColHorasExtrasEve1, apontamento::Coluna(apontamento::ColHorasExtrasEve1 + 1),
                                      apontamento::Coluna(apontamento::ColHorasExtrasEve1 + 2),
                                      apontamento::Coluna(apontamento::ColHorasExtrasEve1 + 3)});
            ctx.saida->saida().linha(Linha(a));
        }
    }
    faixas::OpcoesFaixas opcoes = faixas::OpcoesFaixas::de(QStringLiteral("1"), Variante{}, false, false);
    faixas::ResultadoFaixas r;
};

// One time-card run of the whole month on `c`, its matrix output to `saida`.
void RodaCartao(db::Connection& c, const QString& saida, benchmark::State& state) {
    if (!mesconsole::RodaConsole(c, QLatin1Char('1'), [&](ContextoConsole& ctx) { mesconsole::MatricialEmArquivo(ctx, saida); }))
        state.SkipWithError("the run did not end");
}

void BM_ConsoleCartao(benchmark::State& state) {
    const QString origem = Origem();
    QTemporaryDir pasta;
    const QString trabalho = pasta.filePath(QStringLiteral("trabalho.db"));
    const QString saida = pasta.filePath(QStringLiteral("matricial.txt"));
    InstalaCorpo(QLatin1Char('1'), std::make_shared<CorpoCartao>());
    double pico = 0, inicio = 0;
    for (auto _ : state) {
        state.PauseTiming();
        medicao::Copia(origem, trabalho);
        medicao::ZeraPico();
        inicio = medicao::PicoMB();
        state.ResumeTiming();
        db::Connection c;
        c.openSqlite(trabalho);
        RodaCartao(c, saida, state);
        pico = std::max(pico, medicao::PicoMB());
    }
    LimpaCorposConsole();
    state.counters["dias_por_s"] =
        benchmark::Counter(double(state.iterations()) * kEmpregados * kDias, benchmark::Counter::kIsRate);
    state.counters["pico_MB"] = pico;
    state.counters["inicio_MB"] = inicio;  // the process before the run: libraries, the generated month's leftovers
}
BENCHMARK(BM_ConsoleCartao)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's statements, from its traced run: the day rows, the bank balances of every
// employee, the band update; the one-off reads (the employees among them) as it made them.
struct SqlCartao {
    std::string dias, saldo, atualiza, empregados;
    std::vector<traco::Execucao> avulsas;
    std::vector<std::string> proprias() const { return {dias, saldo, atualiza}; }
    // What the run wrote, for the server's loop: its bytes, its band columns as COPY's lines.
    QByteArray bytes;
    std::vector<libpq::LinhaCopia> faixas;
};

// An employee as the body needs him, from the run's selection of employees.
struct EmpregadoLaco {
    int codigo = 0;
    faixas::EmpregadoFaixas faixas;
};

// The employees of the run's selection, read as the run reads them, among its one-off reads.
std::vector<EmpregadoLaco> LeEmpregados(sqlite3* db, const SqlCartao& sql, long long& lido) {
    std::vector<EmpregadoLaco> empregados;
    lido += traco::Le(db, sql.avulsas, [&](const traco::Execucao& x, sqlite3_stmt* st) {
        if (x.sql != sql.empregados) return;
        const EmpregadoConsole e = diareusado::Empregado(st);
        empregados.push_back({e.CodigoEmpregado, faixas::EmpregadoFaixas::de(e.DataAdmissao, e.RescisaoDataSaida,
                                                                             e.EventoApontamento, e.EventoApontamento1)});
    });
    return empregados;
}

// The bare loop: the run's selection of an employee's day rows, once for each, his rows into one
// reused buffer as they come, his bank balance from the run's one selection of them, the same body (the
// split into bands, the day lines), his lines written and his changed rows updated as he
// ends; one transaction (WAL). `traco` (the check) follows its statements.
void LacoCartao(const QString& trabalho, const QString& saida, const SqlCartao& sql, const TabelasEventos& tabelas,
                std::unique_ptr<traco::Traco>* traco = nullptr) {
    sqlite3* db = nullptr;
    sqlite3_open(trabalho.toUtf8().constData(), &db);
    if (traco) *traco = std::make_unique<traco::Traco>(db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    long long lido = 0;
    const std::vector<EmpregadoLaco> empregados = LeEmpregados(db, sql, lido);
    sqlite3_stmt* sel = nullptr;
    sqlite3_prepare_v2(db, sql.dias.c_str(), -1, &sel, nullptr);
    sqlite3_bind_text(sel, 1, "20240301", -1, SQLITE_STATIC);
    sqlite3_bind_text(sel, 2, "20240331", -1, SQLITE_STATIC);
    sqlite3_bind_int64(sel, 3, 1);
    sqlite3_stmt* saldo = nullptr;
    sqlite3_prepare_v2(db, sql.saldo.c_str(), -1, &saldo, nullptr);
    sqlite3_stmt* upd = nullptr;
    sqlite3_prepare_v2(db, sql.atualiza.c_str(), -1, &upd, nullptr);
    const diareusado::Leitura leitura(sel, {apontamento::ColDiaSemana, apontamento::ColFeriado, apontamento::ColFolga,
                                            apontamento::ColFerias, apontamento::ColApont01,
                                            apontamento::Coluna(apontamento::ColApont01 + 1),
                                            apontamento::Coluna(apontamento::ColApont01 + 2),
                                            apontamento::Coluna(apontamento::ColApont01 + 3)});
    const faixas::OpcoesFaixas opcoes = faixas::OpcoesFaixas::de(QStringLiteral("1"), Variante{}, false, false);
    faixas::ResultadoFaixas r;
    diareusado::Buffer buffer;
    relatorios::DestinoArquivo destino(saida);
    if (!destino.abre()) throw std::runtime_error("output");
    relatorios::SaidaMatricial matricial(destino);
    matricial.inicia();
    diareusado::DoEmpregado fluxo(sel, leitura);
    std::vector<int> codigos;
    for (const EmpregadoLaco& e : empregados) codigos.push_back(e.codigo);
    diareusado::SaldosBanco saldos(saldo, codigos);
    for (const EmpregadoLaco& e : empregados) {
        lido += fluxo.empregado(e.codigo, buffer);
        lido += saldos.empregado(e.codigo);
        const std::span<Apontamento> mes = buffer.dias();
        r.zera();
        faixas::ClassificaEmpregado(mes, tabelas.tabelas(), e.faixas.EventoApontamento, e.faixas, opcoes, r);
        for (const Apontamento& a : mes) {
            if (a.HorasExtrasQtd[0] || a.HorasExtrasQtd[1] || a.HorasExtrasQtd[2] || a.HorasExtrasQtd[3]) {
                for (int k = 0; k < 4; ++k) {
                    sqlite3_bind_double(upd, 1 + k, double(Horas::deMinutos(a.HorasExtrasQtd[size_t(k)]).centavos()) / 100.0);
                    sqlite3_bind_int64(upd, 5 + k, a.HorasExtrasEve[size_t(k)]);
                }
                char data[9];
                std::snprintf(data, sizeof data, "%04d%02d%02d", a.DataApontamento.year(), a.DataApontamento.month(),
                              a.DataApontamento.day());
                sqlite3_bind_int64(upd, 9, 1);
                sqlite3_bind_int64(upd, 10, a.CodigoEmpregado);
                sqlite3_bind_text(upd, 11, data, 8, SQLITE_TRANSIENT);
                sqlite3_step(upd);
                sqlite3_reset(upd);
            }
            matricial.linha(Linha(a));
        }
    }
    matricial.termina();
    benchmark::DoNotOptimize(lido);
    sqlite3_finalize(sel);
    sqlite3_finalize(saldo);
    sqlite3_finalize(upd);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (traco) (*traco)->para();
    sqlite3_close(db);
}

// The program's run once, traced, then the loop's: the same statements as many times, the
// same bytes, the same band columns. The loop's statements come from the program's.
const SqlCartao& ConfereCartao(const QString& origem, const TabelasEventos& tabelas) {
    static SqlCartao sql;
    static bool feito = false;
    if (feito) return sql;
    QTemporaryDir pasta;
    const QString p = pasta.filePath(QStringLiteral("p.db")), l = pasta.filePath(QStringLiteral("l.db"));
    const QString sp = pasta.filePath(QStringLiteral("p.txt")), sl = pasta.filePath(QStringLiteral("l.txt"));
    medicao::Copia(origem, p);
    medicao::Copia(origem, l);
    std::unique_ptr<traco::Traco> tp;
    {
        db::Connection c;
        c.openSqlite(p);
        tp = std::make_unique<traco::Traco>(c);
        InstalaCorpo(QLatin1Char('1'), std::make_shared<CorpoCartao>());
        if (!mesconsole::RodaConsole(c, QLatin1Char('1'), [&](ContextoConsole& ctx) { mesconsole::MatricialEmArquivo(ctx, sp); }))
            throw std::runtime_error("the card's run did not end");
        LimpaCorposConsole();
        sql.dias = tp->primeira("SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento", "FROM dnvApontamentos");
        sql.saldo = tp->primeira("Select CodigoEmpregado, COALESCE(SUM(", "dnvBancoHoras");
        sql.atualiza = tp->primeira("UPDATE dnvApontamentos");
        sql.empregados = tp->primeira("Select CodigoEmpregado, NumeroRegistro", "From dnvEmpregados");
        sql.avulsas = traco::LeiturasAvulsas(*tp, sql.proprias());
        tp->para();
    }
    std::unique_ptr<traco::Traco> tl;
    LacoCartao(l, sl, sql, tabelas, &tl);
    traco::Confere(*tp, *tl, sql.proprias());
    traco::ComparaBytes(traco::LeArquivo(sp), traco::LeArquivo(sl), "the card's lines and the loop's");
    const char* faixas = "Select CodigoEmpregado, DataApontamento, HorasExtrasQtd1, HorasExtrasQtd2, HorasExtrasQtd3, "
                         "HorasExtrasQtd4, HorasExtrasEve1, HorasExtrasEve2, HorasExtrasEve3, HorasExtrasEve4 from "
                         "dnvApontamentos Order by CodigoEmpregado, DataApontamento";
    traco::ComparaBytes(traco::Consulta(p, faixas), traco::Consulta(l, faixas), "the card's band columns and the loop's");
    sql.bytes = traco::LeArquivo(sp);
    sql.faixas = libpq::FaixasGravadas(*tp, sql.atualiza, p);
    feito = true;
    return sql;
}

void BM_ConsoleCartaoCApi(benchmark::State& state) {
    const QString origem = Origem();
    QTemporaryDir pasta;
    const QString trabalho = pasta.filePath(QStringLiteral("trabalho.db"));
    const QString saida = pasta.filePath(QStringLiteral("matricial.txt"));
    // The event table as the console reads it, once, for the body: the loop reads the table's
    // rows as the run does, among its one-off reads.
    db::Connection leitura;
    leitura.openSqlite(origem);
    TabelasEventos tabelas;
    tabelas.carrega(leitura);
    leitura.close();
    const SqlCartao& sql = ConfereCartao(origem, tabelas);
    malloc_trim(0);  // the checking run's memory back to the system: the peak is the loop's
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        medicao::Copia(origem, trabalho);
        medicao::ZeraPico();
        state.ResumeTiming();
        LacoCartao(trabalho, saida, sql, tabelas);
        pico = std::max(pico, medicao::PicoMB());
    }
    state.counters["dias_por_s"] =
        benchmark::Counter(double(state.iterations()) * kEmpregados * kDias, benchmark::Counter::kIsRate);
    state.counters["pico_MB"] = pico;
}
BENCHMARK(BM_ConsoleCartaoCApi)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same run on the PostgreSQL server of TAVRINO_BENCH_PG, the month in a schema of its own
// (dropped at the end); without the variable it reports an error and times nothing.
void BM_ConsoleCartaoPostgreSQL(benchmark::State& state) {
    mesconsole::EsquemaPostgres banco(QStringLiteral("bench_console"), [](db::Connection& c) { Gera(c); });
    if (!banco.pronto()) {
        state.SkipWithError("TAVRINO_BENCH_PG is not set");
        return;
    }
    QTemporaryDir pasta;
    const QString saida = pasta.filePath(QStringLiteral("matricial.txt"));
    InstalaCorpo(QLatin1Char('1'), std::make_shared<CorpoCartao>());
    double pico = 0;
    for (auto _ : state) {
        medicao::ZeraPico();
        RodaCartao(banco.conexao(), saida, state);
        pico = std::max(pico, medicao::PicoMB());
    }
    LimpaCorposConsole();
    state.counters["dias_por_s"] =
        benchmark::Counter(double(state.iterations()) * kEmpregados * kDias, benchmark::Counter::kIsRate);
    state.counters["pico_MB"] = pico;
}
BENCHMARK(BM_ConsoleCartaoPostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's statements on the server, from its run there traced (the day rows, the bank
// balances, the band write's temporary table, COPY and UPDATE ... FROM), and the rows it
// left there.
struct SqlCartaoPostgres {
    std::string dias, saldo, temporaria, copia, atualiza;
    std::vector<std::string> proprias() const { return {dias, saldo, temporaria, copia, atualiza}; }
};

const char* const kFaixasPostgres =
    "Select CodigoEmpregado, DataApontamento, HorasExtrasQtd1, HorasExtrasQtd2, HorasExtrasQtd3, HorasExtrasQtd4, "
    "HorasExtrasEve1, HorasExtrasEve2, HorasExtrasEve3, HorasExtrasEve4 from dnvApontamentos Order by "
    "CodigoEmpregado, DataApontamento";


// The bare libpq loop on the program's session: the run's one-off reads as its SQLite run made
// them, its day rows and bank balances through cursors as it declares them, read in batches
// one employee at a time alongside each other; his bytes as the run wrote them, his band
// columns as COPY's lines; the bytes to the file, the band columns by COPY into the run's
// temporary table and its one UPDATE ... FROM; one transaction.
void LacoCartaoPostgres(db::Connection& c, const QString& saida, const SqlCartao& sql, const SqlCartaoPostgres& pg) {
    PGconn* s = libpq::Sessao(c);
    libpq::Executa(s, "BEGIN");
    size_t lido = 0;
    std::vector<int> empregados;
    for (const traco::Execucao& x : sql.avulsas) {
        const libpq::Resultado r = libpq::Executa(s, x.expandida);
        lido += libpq::Bytes(r.get());
        if (x.sql == sql.empregados)
            for (int i = 0, n = PQntuples(r.get()); i < n; ++i) empregados.push_back(std::atoi(PQgetvalue(r.get(), i, 0)));
    }
    const std::string primeiro = std::to_string(empregados.front()), ultimo = std::to_string(empregados.back());
    libpq::Cursor dias(s, pg.dias, {"20240301", "20240331", "1"});
    libpq::Cursor saldos(s, pg.saldo, {"1", "20240301", "20240331", primeiro, ultimo});
    bool temDia = dias.proxima(), temSaldo = saldos.proxima();
    std::string faixas;
    size_t f = 0;
    for (int e : empregados) {
        while (temDia && dias.inteiro(1) < e) temDia = dias.proxima();
        while (temDia && dias.inteiro(1) == e) {
            lido += dias.bytes();
            temDia = dias.proxima();
        }
        while (temSaldo && saldos.inteiro(0) < e) temSaldo = saldos.proxima();
        if (temSaldo && saldos.inteiro(0) == e) {
            lido += saldos.bytes();
            temSaldo = saldos.proxima();
        }
        for (; f < sql.faixas.size() && sql.faixas[f].empregado == e; ++f) faixas += sql.faixas[f].linha;
    }
    benchmark::DoNotOptimize(lido);
    QFile arquivo(saida);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(sql.bytes) != sql.bytes.size())
        throw std::runtime_error("output");
    arquivo.close();
    libpq::Executa(s, pg.temporaria);
    libpq::Copia(s, pg.copia, faixas);
    libpq::Executa(s, pg.atualiza);
    libpq::Executa(s, "COMMIT");
}

// The program's run on the server once, traced, then the loop's: the same statements as many
// times, the same bytes as its SQLite run's, the same band columns left. The loop's statements
// come from the program's.
const SqlCartaoPostgres& ConfereCartaoPostgres(mesconsole::EsquemaPostgres& banco, const SqlCartao& sql) {
    static SqlCartaoPostgres pg;
    static bool feito = false;
    if (feito) return pg;
    QTemporaryDir pasta;
    const QString sp = pasta.filePath(QStringLiteral("p.txt")), sl = pasta.filePath(QStringLiteral("l.txt"));
    libpq::LimpaFaixas(banco.conexao());
    viagens::Conta programa(banco.conexao());
    InstalaCorpo(QLatin1Char('1'), std::make_shared<CorpoCartao>());
    if (!mesconsole::RodaConsole(banco.conexao(), QLatin1Char('1'),
                                 [&](ContextoConsole& ctx) { mesconsole::MatricialEmArquivo(ctx, sp); }))
        throw std::runtime_error("the card's run did not end");
    LimpaCorposConsole();
    programa.total();
    pg.dias = programa.primeiro("SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento", "FROM dnvApontamentos");
    pg.saldo = programa.primeiro("Select CodigoEmpregado, COALESCE(SUM(", "dnvBancoHoras");
    pg.temporaria = programa.primeiro("CREATE TEMP TABLE tavrino_copia_", "FROM dnvApontamentos");
    pg.atualiza = programa.primeiro("UPDATE dnvApontamentos SET HorasExtrasQtd1 = ");
    const std::string tabela = pg.atualiza.substr(pg.atualiza.find(" FROM ") + 6, pg.atualiza.find(" WHERE ") -
                                                                                      pg.atualiza.find(" FROM ") - 6);
    pg.copia = "COPY " + tabela +
               " (CodigoEmpresa, CodigoEmpregado, DataApontamento, HorasExtrasQtd1, HorasExtrasQtd2, HorasExtrasQtd3, "
               "HorasExtrasQtd4, HorasExtrasEve1, HorasExtrasEve2, HorasExtrasEve3, HorasExtrasEve4) FROM STDIN";
    if (!programa.vezes(pg.copia)) throw std::runtime_error("the run sent no " + pg.copia);
    traco::ComparaBytes(sql.bytes, traco::LeArquivo(sp), "the card's lines on SQLite and on the server");
    const QByteArray faixas = libpq::Consulta(banco.conexao(), kFaixasPostgres);
    libpq::LimpaFaixas(banco.conexao());
    viagens::Conta laco(banco.conexao());
    LacoCartaoPostgres(banco.conexao(), sl, sql, pg);
    laco.total();
    libpq::Confere(programa, laco, pg.proprias());
    traco::ComparaBytes(faixas, libpq::Consulta(banco.conexao(), kFaixasPostgres), "the card's band columns and the loop's");
    feito = true;
    return pg;
}

// The bare libpq loop on the server, against the program's run of BM_ConsoleCartaoPostgreSQL.
void BM_ConsoleCartaoPostgreSQLBase(benchmark::State& state) {
    mesconsole::EsquemaPostgres banco(QStringLiteral("bench_console_base"), [](db::Connection& c) { Gera(c); });
    if (!banco.pronto()) {
        state.SkipWithError("TAVRINO_BENCH_PG is not set");
        return;
    }
    db::Connection leitura;
    leitura.openSqlite(Origem());
    TabelasEventos tabelas;
    tabelas.carrega(leitura);
    leitura.close();
    const SqlCartao& sql = ConfereCartao(Origem(), tabelas);
    const SqlCartaoPostgres& pg = ConfereCartaoPostgres(banco, sql);
    QTemporaryDir pasta;
    const QString saida = pasta.filePath(QStringLiteral("matricial.txt"));
    double pico = 0;
    for (auto _ : state) {
        medicao::ZeraPico();
        LacoCartaoPostgres(banco.conexao(), saida, sql, pg);
        pico = std::max(pico, medicao::PicoMB());
    }
    state.counters["dias_por_s"] =
        benchmark::Counter(double(state.iterations()) * kEmpregados * kDias, benchmark::Counter::kIsRate);
    state.counters["pico_MB"] = pico;
}
BENCHMARK(BM_ConsoleCartaoPostgreSQLBase)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peak memory of the run at 5,000 employees × the month (no earlier years: the run reads
// the month's rows only).
void BM_ConsoleCartaoMemoria5000(benchmark::State& state) {
    QTemporaryDir pasta;
    const QString origem = mesconsole::GeraBanco(pasta.filePath(QStringLiteral("c5000.db")),
                                                 [](db::Connection& c) { Gera(c, 5000, false); });
    const QString saida = pasta.filePath(QStringLiteral("matricial.txt"));
    InstalaCorpo(QLatin1Char('1'), std::make_shared<CorpoCartao>());
    malloc_trim(0);
    double pico = 0;
    for (auto _ : state) {
        medicao::ZeraPico();
        db::Connection c;
        c.openSqlite(origem);
        RodaCartao(c, saida, state);
        pico = std::max(pico, medicao::PicoMB());
    }
    LimpaCorposConsole();
    state.counters["pico_MB"] = pico;
}
BENCHMARK(BM_ConsoleCartaoMemoria5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The round trips of the run on PostgreSQL at 100 and at 1,000 employees (the same month).
void BM_ConsoleCartaoViagensPostgreSQL(benchmark::State& state) {
    QTemporaryDir pasta;
    const QString saida = pasta.filePath(QStringLiteral("matricial.txt"));
    InstalaCorpo(QLatin1Char('1'), std::make_shared<CorpoCartao>());
    const int tamanhos[2] = {100, kEmpregados};
    int viagens[2] = {0, 0}, lotes[2] = {0, 0};
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) {
            mesconsole::EsquemaPostgres banco(QStringLiteral("bench_viagens_console%1").arg(k),
                                              [&](db::Connection& c) { Gera(c, tamanhos[k], false); });
            if (!banco.pronto()) {
                state.SkipWithError("TAVRINO_BENCH_PG is not set");
                return;
            }
            viagens::Conta conta(banco.conexao());
            RodaCartao(banco.conexao(), saida, state);
            viagens[k] = conta.total();
            lotes[k] = conta.lotes();
        }
    LimpaCorposConsole();
    state.counters["viagens_pequena"] = viagens[0];
    state.counters["viagens_grande"] = viagens[1];
    state.counters["lotes_pequena"] = lotes[0];
    state.counters["lotes_grande"] = lotes[1];
    state.counters["empregados_pequena"] = tamanhos[0];
    state.counters["empregados_grande"] = tamanhos[1];
}
BENCHMARK(BM_ConsoleCartaoViagensPostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
