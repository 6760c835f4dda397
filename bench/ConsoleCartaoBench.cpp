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
// (BM_ConsoleCartaoPostgreSQLBase) of the run's statements there: its day rows and bank
// balances through cursors read one employee at a time into his reused rows, the same body,
// the band columns by COPY; checked the same way against the run there.
#include "ComparaExecucao.h"
#include "DiaReusado.h"
#include "Medicao.h"
#include "MesConsole.h"
#include "ParesConsole.h"
#include "ReproducaoSql.h"
#include "TracoSql.h"
#include "ViagensPostgres.h"
#include "core/Horas.h"
#include "calculation/faixas/FaixasHorasExtras.h"
#include "core/Globals.h"
#include "platform/db/BulkStatement.h"
#include "platform/text/Datas.h"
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
    mesconsole::InsereEmpresa(c);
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

// A number right-justified in `largura` columns, never cut (as QString::rightJustified).
void Justificado(text::Cp1252Lines& l, std::int64_t v, int largura) {
    char digitos[24];
    int n = 0;
    std::uint64_t u = v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v);
    do {
        digitos[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0) digitos[n++] = '-';
    char* p = l.reserveTail(std::max(n, largura));
    for (int i = n; i < largura; ++i) *p++ = ' ';
    while (n) *p++ = digitos[--n];
    l.grow(p);
}

// The day line of the output: 131 characters of the day's figures and bands, built in the
// body's reused line (the program's bodies build theirs so; a text per field would put the
// allocator's work in the run's time and its loop's alike).
QByteArrayView Linha(const Apontamento& a, text::Cp1252Lines& l) {
    l.clear();
    l.add(text::DateText(a.DataApontamento, text::DateText::Dmy)).add(' ');
    l.add(QStringView(a.DiaSemana)).add(' ');
    for (int i = 0; i < 4; ++i)
        l.padCut(a.Apont[size_t(i)].vista(), 6);
    Justificado(l, a.atual.HorasExtras, 6);
    for (int i = 0; i < 4; ++i) {
        Justificado(l, a.HorasExtrasQtd[size_t(i)], 5);
        Justificado(l, a.HorasExtrasEve[size_t(i)], 5);
    }
    l.padLineTo(131);
    l.endLine();
    return l.line(0);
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
            ctx.saida->saida().linhaBytes(Linha(a, m_linha));
        }
    }
    // The line's columns and the split's: the day's kind, its punches and overtime, the pairs.
    apontamento::Colunas ColunasLidas(const ContextoConsole&) const override {
        using namespace apontamento;
        return ColunasDe({ColDiaSemana, ColFeriado, ColFolga, ColFerias, ColFuncaoRelogio, ColHorasExtras,
                          ColHorasExtrasEnt, ColHorasExtrasInt, ColHorasExtrasSai, ColAdicNoturno}) |
               Serie(ColApont01, 24) | Serie(ColHorasExtrasQtd1, 4) | Serie(ColHorasExtrasEve1, 4);
    }
    faixas::OpcoesFaixas opcoes = faixas::OpcoesFaixas::de(QStringLiteral("1"), Variante{}, false, false);
    faixas::ResultadoFaixas r;
    text::Cp1252Lines m_linha;
};

// One time-card run of the whole month on `c`, its matrix output to `saida`; whether it ended.
bool Cartao(db::Connection& c, const QString& saida) {
    return mesconsole::RodaConsole(c, QLatin1Char('1'),
                                   [&](ContextoConsole& ctx) { mesconsole::MatricialEmArquivo(ctx, saida); });
}

void RodaCartao(db::Connection& c, const QString& saida, benchmark::State& state) {
    if (!Cartao(c, saida)) state.SkipWithError("the run did not end");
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

// The run's own reads and writes replayed with no body (reproducao::MedeReproducao).
void BM_ConsoleCartaoReproducao(benchmark::State& state) {
    InstalaCorpo(QLatin1Char('1'), std::make_shared<CorpoCartao>());
    reproducao::MedeReproducao(state, Origem(), [&](db::Connection& c, const QString& pasta) {
        if (!Cartao(c, pasta + QStringLiteral("/matricial.txt"))) throw std::runtime_error("the run did not end");
    });
    LimpaCorposConsole();
}
BENCHMARK(BM_ConsoleCartaoReproducao)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's statements, from its traced run, with the values of each execution: the day
// rows, the bank balances of every employee, the band update; the one-off reads (the
// employees among them) as it made them; the event tables as its activation read them, for
// the loops' body.
struct SqlCartao {
    compara::Instrucao dias, saldo, auditoria;
    std::string atualiza, empregados;
    std::vector<traco::Execucao> avulsas;
    TabelasEventos tabelas;
    std::vector<std::string> proprias() const { return {dias.sql, saldo.sql, atualiza, auditoria.sql}; }
};

// The texts the body prints or tests.
const std::vector<apontamento::Coluna> kTextos = {
    apontamento::ColDiaSemana, apontamento::ColFeriado, apontamento::ColFolga, apontamento::ColFerias,
    apontamento::ColApont01, apontamento::Coluna(apontamento::ColApont01 + 1),
    apontamento::Coluna(apontamento::ColApont01 + 2), apontamento::Coluna(apontamento::ColApont01 + 3)};

// The loops' body (CorpoCartao's): an employee's overtime split into bands, each day with
// bands handed to `altera`, his day lines to the matrix output.
class CorpoLaco {
public:
    CorpoLaco(const TabelasEventos& tabelas, relatorios::SaidaMatricial& matricial)
        : m_tabelas(tabelas), m_matricial(matricial) {}
    template <class Altera>
    void empregado(std::span<Apontamento> mes, const EmpregadoConsole& e, const Altera& altera) {
        m_r.zera();
        faixas::ClassificaEmpregado(mes, m_tabelas.tabelas(), e.EventoApontamento,
                                    faixas::EmpregadoFaixas::de(e.DataAdmissao, e.RescisaoDataSaida,
                                                                e.EventoApontamento, e.EventoApontamento1),
                                    m_opcoes, m_r);
        for (const Apontamento& a : mes) {
            if (a.HorasExtrasQtd[0] || a.HorasExtrasQtd[1] || a.HorasExtrasQtd[2] || a.HorasExtrasQtd[3]) altera(a);
            m_matricial.linhaBytes(Linha(a, m_linha));
        }
    }

private:
    const TabelasEventos& m_tabelas;
    relatorios::SaidaMatricial& m_matricial;
    const faixas::OpcoesFaixas m_opcoes = faixas::OpcoesFaixas::de(QStringLiteral("1"), Variante{}, false, false);
    faixas::ResultadoFaixas m_r;
    text::Cp1252Lines m_linha;
};

// The matrix output of a loop, on the file `saida`.
struct SaidaLaco {
    explicit SaidaLaco(const QString& saida) : destino(mesconsole::AlvoExiste(saida)), matricial(destino) {
        if (!destino.abre()) throw std::runtime_error("output");
        matricial.inicia();
    }
    relatorios::DestinoArquivo destino;
    relatorios::SaidaMatricial matricial;
};

// The bare loop: the run's selection of an employee's day rows, once for each with the run's
// values, his rows into one reused buffer as they come, his bank balance from the run's one
// selection of them, the same body (the split into bands, the day lines), his lines written
// and his changed rows updated as he ends; one transaction (WAL). With `traca` (the check) it
// follows its statements.
std::unique_ptr<traco::Traco> LacoCartao(const QString& trabalho, const QString& saida, const SqlCartao& sql,
                                         bool traca = false) {
    compara::Laco l(trabalho, traca);
    l.iniciaEscrita();
    std::vector<EmpregadoConsole> empregados;
    long long lido = compara::LeEmpregados(l, sql.avulsas, sql.empregados, empregados);
    compara::DiasDoLaco dias(l, sql.dias, kTextos);
    compara::Repetida saldo(l, sql.saldo);
    diareusado::SaldosBanco saldos(saldo.proxima());
    sqlite3_stmt* upd = l.prepara(sql.atualiza);
    diareusado::Buffer buffer;
    SaidaLaco saida_(saida);
    CorpoLaco corpo(sql.tabelas, saida_.matricial);
    for (const EmpregadoConsole& e : empregados) {
        lido += dias.carrega(buffer, e.CodigoEmpregado);
        lido += saldos.empregado(e.CodigoEmpregado);
        corpo.empregado(buffer.dias(), e, [&](const Apontamento& a) { compara::AtualizaFaixas(l, upd, a); });
    }
    saida_.matricial.termina();
    benchmark::DoNotOptimize(lido);
    l.executa("COMMIT");
    compara::GravaAuditoria(l, sql.auditoria);
    return l.fecha();
}

const char* const kFaixas = "Select CodigoEmpregado, DataApontamento, HorasExtrasQtd1, HorasExtrasQtd2, HorasExtrasQtd3, "
                            "HorasExtrasQtd4, HorasExtrasEve1, HorasExtrasEve2, HorasExtrasEve3, HorasExtrasEve4 from "
                            "dnvApontamentos Order by CodigoEmpregado, DataApontamento";

// The program's run once, traced, then the loop's: the same statements as many times, the
// same bytes, the same band columns. The loop's statements come from the program's.
const SqlCartao& ConfereCartao(const QString& origem) {
    // Checked on the first call, kept for the process.
    static const SqlCartao feito = [&] {
        SqlCartao sql;
        QTemporaryDir pasta;
        const QString p = pasta.filePath(QStringLiteral("p.db")), l = pasta.filePath(QStringLiteral("l.db"));
        const QString sp = pasta.filePath(QStringLiteral("p.txt")), sl = pasta.filePath(QStringLiteral("l.txt"));
        InstalaCorpo(QLatin1Char('1'), std::make_shared<CorpoCartao>());
        const std::unique_ptr<traco::Traco> tp = compara::RodaPrograma(origem, p, [&](db::Connection& c) {
            if (!mesconsole::RodaConsole(c, QLatin1Char('1'), [&](ContextoConsole& ctx) {
                    mesconsole::MatricialEmArquivo(ctx, sp);
                    sql.tabelas = ctx.mRsEventosApontamento;
                }))
                throw std::runtime_error("the card's run did not end");
        });
        LimpaCorposConsole();
        sql.dias = compara::DoPrograma(*tp, "SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento", "FROM dnvApontamentos");
        sql.saldo = compara::DoPrograma(*tp, "Select CodigoEmpregado, COALESCE(SUM(", "dnvBancoHoras");
        sql.atualiza = tp->primeira("UPDATE dnvApontamentos");
        sql.empregados = tp->primeira("Select CodigoEmpregado, NumeroRegistro", "From dnvEmpregados");
        sql.auditoria = compara::Auditoria(*tp);
        sql.avulsas = traco::LeiturasAvulsas(*tp, sql.proprias());
        medicao::Copia(origem, l);
        const std::unique_ptr<traco::Traco> tl = LacoCartao(l, sl, sql, true);
        compara::Confere(*tp, *tl, sql.proprias(), {{sp, sl, "the card's lines and the loop's"}});
        compara::ConfereGravados(p, l, {kFaixas}, "the card's band columns and the loop's");
        return sql;
    }();
    return feito;
}

void BM_ConsoleCartaoCApi(benchmark::State& state) {
    const SqlCartao& sql = ConfereCartao(Origem());
    pares::LacoSqlite(state, Origem(), [&](const QString& trabalho, const QString& pasta) {
        LacoCartao(trabalho, pasta + QStringLiteral("/matricial.txt"), sql);
    });
}
BENCHMARK(BM_ConsoleCartaoCApi)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's statements on the server, from its run there traced (the day rows, the bank
// balances, the band write's temporary table, COPY and UPDATE ... FROM).
struct SqlCartaoPostgres {
    std::string dias, saldo, auditoria;
    libpq::EscritaFaixas faixas;
    std::vector<std::string> proprias() const {
        return {dias, saldo, faixas.temporaria, faixas.copia, faixas.atualiza, auditoria};
    }
};

const char* const kFaixasPostgres =
    "Select CodigoEmpregado, DataApontamento, HorasExtrasQtd1, HorasExtrasQtd2, HorasExtrasQtd3, HorasExtrasQtd4, "
    "HorasExtrasEve1, HorasExtrasEve2, HorasExtrasEve3, HorasExtrasEve4 from dnvApontamentos Order by "
    "CodigoEmpregado, DataApontamento";

// The bare libpq loop on the program's session: the run's one-off reads as its SQLite run made
// them (the employees kept), its bank balances in one result and its day rows (the columns the
// body reads) streamed from the program's one statement, read one employee at a time into one
// reused buffer,
// the same body as on SQLite (the split into bands, the day lines to the file), each changed
// row's band columns as COPY's line; then the band columns by COPY into the run's temporary
// table and its one UPDATE ... FROM; one transaction.
void LacoCartaoPostgres(db::Connection& c, const QString& saida, const SqlCartao& sql, const SqlCartaoPostgres& pg) {
    PGconn* s = libpq::Sessao(c);
    libpq::Executa(s, "BEGIN");
    std::vector<EmpregadoConsole> empregados;
    size_t lido = libpq::LeEmpregados(s, sql.avulsas, sql.empregados, empregados);
    const std::string primeiro = std::to_string(empregados.front().CodigoEmpregado),
                      ultimo = std::to_string(empregados.back().CodigoEmpregado);
    std::vector<int> codigos;
    for (const EmpregadoConsole& e : empregados) codigos.push_back(e.CodigoEmpregado);
    // The balances whole (a row an employee), then the day rows streamed from their one
    // statement: the session is the stream's until its last row.
    libpq::Cursor saldos(s, pg.saldo, {"1", "20240301", "20240331", primeiro, ultimo}, libpq::Cursor::Forma::Inteiro);
    libpq::Cursor dias(s, pg.dias, {libpq::Lista(codigos), "20240301", "20240331", "1"},
                       libpq::Cursor::Forma::Corrente);
    const diareusado::Leitura leitura(dias, kTextos);
    diareusado::FluxoPostgres fluxo(dias, leitura);
    diareusado::SaldosPostgres saldo(saldos);
    diareusado::Buffer buffer;
    SaidaLaco saida_(saida);
    CorpoLaco corpo(sql.tabelas, saida_.matricial);
    std::string faixas;
    for (const EmpregadoConsole& e : empregados) {
        lido += size_t(fluxo.empregado(e.CodigoEmpregado, buffer));
        lido += size_t(saldo.empregado(e.CodigoEmpregado));
        corpo.empregado(buffer.dias(), e, [&](const Apontamento& a) { libpq::LinhaFaixas(faixas, a); });
    }
    saida_.matricial.termina();
    benchmark::DoNotOptimize(lido);
    pg.faixas.grava(s, faixas);
    libpq::Executa(s, "COMMIT");
    libpq::GravaAuditoria(s, sql.auditoria, pg.auditoria);
}

// The program's run on the server once, traced, then the loop's: the same statements as many
// times, the same bytes as the run's there, the same band columns left. The loop's statements
// come from the program's.
const SqlCartaoPostgres& ConfereCartaoPostgres(mesconsole::EsquemaPostgres& banco, const SqlCartao& sql) {
    // Checked on the first call, kept for the process.
    static const SqlCartaoPostgres feito = [&] {
        SqlCartaoPostgres pg;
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
        pg.faixas = libpq::EscritaFaixas::DoPrograma(programa);
        pg.auditoria = programa.primeiro("INSERT", "dnvLOG");
        const QByteArray faixas = libpq::Consulta(banco.conexao(), kFaixasPostgres);
        libpq::LimpaFaixas(banco.conexao());
        viagens::Conta laco(banco.conexao());
        LacoCartaoPostgres(banco.conexao(), sl, sql, pg);
        laco.total();
        libpq::Confere(programa, laco, pg.proprias());
        traco::ComparaBytes(traco::LeArquivo(sp), traco::LeArquivo(sl), "the card's lines on the server and the loop's");
        traco::ComparaBytes(faixas, libpq::Consulta(banco.conexao(), kFaixasPostgres), "the card's band columns and the loop's");
        return pg;
    }();
    return feito;
}

// The run as the server's benchmarks and the 5,000 employees' peak take it (pares), its bare libpq loop: the month,
// the card's body, the matrix output in the round's folder.
const pares::Execucao kCartao{
    [](db::Connection& c, int n, bool historia) { Gera(c, n, historia); },
    [](db::Connection& c, int n) {
        Gera(c, n, false);
        mesconsole::InsereHistoricoBanco(c, n);
    },
    [] { InstalaCorpo(QLatin1Char('1'), std::make_shared<CorpoCartao>()); },
    [](db::Connection& c, const QString& pasta) { return Cartao(c, pasta + QStringLiteral("/matricial.txt")); },
    {},
    QStringLiteral("console"),
    [](mesconsole::EsquemaPostgres& banco) -> pares::LacoServidor {
        const SqlCartao& sql = ConfereCartao(Origem());
        const SqlCartaoPostgres& pg = ConfereCartaoPostgres(banco, sql);
        return [&sql, &pg](db::Connection& c, const QString& pasta) { LacoCartaoPostgres(c, pasta + QStringLiteral("/matricial.txt"), sql, pg); };
    }};
[[maybe_unused]] const int kServidorCartao = pares::Registra("ConsoleCartao", kCartao);

} // namespace
