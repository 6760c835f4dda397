// The daily listing (mode "2", the console's start boxes, raw output to a file) over 1,000
// employees x 31 days on SQLite, through the console's run, against a streamed bare loop of
// the SQLite C API: the run's own statements (taken from its traced run), its one ordered
// selection of day rows read row by row into one employee's reused rows, the same body (the
// listing's walk, builders and page rule), the same bytes. Before timing, the two files are
// compared byte for byte and the loop's statements counted against the run's.
// "pico_MB": the peak resident memory of each.
#include "ComparaExecucao.h"
#include "DiaReusado.h"
#include "Medicao.h"
#include "LigacaoAtrasada.h"
#include "MesConsole.h"
#include "MemoriaPostgres.h"
#include "ReproducaoSql.h"
#include "TracoSql.h"
#include "ViagensPostgres.h"
#include "core/Globals.h"
#include "core/Relogio.h"
#include "platform/db/BulkStatement.h"
#include "platform/text/Text.h"
#include "reports/BlocosConsole.h"
#include "reports/ContextoConsole.h"
#include "reports/ExecucaoConsole.h"
#include "reports/Paginador.h"
#include "reports/SaidaRelatorio.h"
#include "reports/listagens/CorposListagem.h"
#include "reports/listagens/ListaApontamentos.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <malloc.h>
#include <memory>
#include <stdexcept>

namespace {

using mesconsole::kDias;
using mesconsole::kEmpregados;
using mesconsole::kInicio;
const QDateTime kMomento(QDate(2024, 4, 2), QTime(9, 0));

// The company, `empregados` employees and their month as an import writes it, with the two
// years before it.
void Gera(db::Connection& c, int empregados, bool historia = true) {
    mesconsole::CriaBanco(c);
    db::Transaction tx(c);
    c.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, NumInscricao, ApontamentoInicio, ApontamentoFim) "
           "values (1, 'EMPRESA', '012.345.678/0001-95', '20240301', '20240331')");
    db::BulkStatement emp(c, "Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, Funcao, DataAdmissao, "
                             "NumeroChapa) values (1, ?, ?, 'OPERADOR', '20200101', ?)");
    using namespace apontamento;
    std::vector<Coluna> colunas = {ColDiaSemana, ColFeriado, ColFolga, ColFerias, ColHorasExtras,
                                   ColHorasExtrasEnt, ColFaltas, ColAtrasos, ColObservacoes};
    for (int k = 0; k < 4; ++k)
        for (Coluna base : {ColApont01, ColApontOrig01, ColApontRel01}) colunas.push_back(Coluna(base + k));
    mesconsole::InsereDias dia(c, colunas);
    const QString marcas[] = {QStringLiteral("08.00"), QStringLiteral("12.00"), QStringLiteral("13.00"),
                              QStringLiteral("17.00")};
    for (int e = 1; e <= empregados; ++e) {
        emp.bindInt(0, e);
        emp.bindText(1, QStringLiteral("EMPREGADO %1").arg(e));
        emp.bindInt(2, e % 500);
        emp.run();
        for (int d = 0; d < kDias; ++d) {
            const QDate data = kInicio.addDays(d);
            const bool falta = (e + d) % 17 == 0;
            db::BulkStatement& st = dia.st();
            st.bindText(3, mesconsole::DiaSemana(data));
            st.bindText(4, QStringLiteral("N"));
            st.bindText(5, QStringLiteral("N"));
            st.bindText(6, QStringLiteral("N"));
            st.bindCents(7, (e * 7 + d) % 5 == 0 ? 130 : 0);
            st.bindCents(8, (e * 7 + d) % 5 == 0 ? 30 : 0);
            st.bindCents(9, falta ? 100 : 0);
            st.bindCents(10, (e + d) % 11 == 0 ? 5 : 0);
            st.bindText(11, (e + d) % 29 == 0 ? QStringLiteral("AF.DOENCA") : QString());
            for (int k = 0; k < 4; ++k) {
                st.bindText(12 + 3 * k, falta ? QString() : marcas[k]);
                st.bindText(13 + 3 * k, falta ? QString() : marcas[k]);
                st.bindText(14 + 3 * k, falta ? QString() : QStringLiteral("01"));
            }
            dia.run(e, data);
        }
    }
    tx.commit();
    if (historia) mesconsole::CopiaAnosAnteriores(c);
}
void Gera(db::Connection& c) { Gera(c, kEmpregados); }

QTemporaryDir& pasta() {
    static QTemporaryDir d;
    return d;
}

QString Origem() {
    static const QString caminho = mesconsole::GeraBanco(pasta().filePath(QStringLiteral("Listagem.db")),
                                                         [](db::Connection& c) { Gera(c); });
    return caminho;
}

void RodaListagem(db::Connection& c, const QString& saida) {
    const bool concluida = mesconsole::RodaConsole(c, QLatin1Char('2'), [&](ContextoConsole& ctx) {
        mesconsole::MatricialEmArquivo(ctx, saida);
        // As the window leaves it in mode "2": "Imprime só totais" unticked.
        ctx.opcoes.chkColBH = false;
    });
    if (!concluida)
        throw std::runtime_error("the listing run did not end");
}

// The program's statements, from its traced run: the day rows; the one-off reads (the
// company and the employees among them) as it made them.
struct SqlListagem {
    std::string dias, empresa, empregados;
    compara::Instrucao auditoria;
    std::vector<traco::Execucao> avulsas;
    std::vector<std::string> proprias() const { return {dias, auditoria.sql}; }
};

// The bare loop: the run's one-off reads (the company's name and number, the employees kept),
// its one ordered selection of day rows, each employee's rows into one reused buffer as they
// come, the same body (the listing's walk, its builders, its page rule) and the report
// totals, the bytes to the file as the pages fill. `traco` (the check) follows its statements.
void LacoBase(const QString& origem, const QString& saida, const SqlListagem& sql,
              std::unique_ptr<traco::Traco>* traco = nullptr) {
    compara::Laco l(origem, traco != nullptr);
    sqlite3* db = l.db();
    ContextoConsole ctx;
    compara::EmpregadosLidos empregados(sql.empregados, ctx.mRsEmpregados);
    long long lido = traco::Le(db, sql.avulsas, [&](const traco::Execucao& x, sqlite3_stmt* st) {
        if (empregados.linha(x, st)) return;
        if (x.sql == sql.empresa) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const QByteArray nome = QByteArray(sqlite3_column_name(st, i)).toLower();
                const QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                if (nome == "razaosocial") ctx.mRazaoSocial = text::padKeep(t, 40);
                else if (nome == "numinscricao") ctx.mNumInscricao = t;
            }
        }
    });
    sqlite3_stmt* st = l.prepara(sql.dias);
    sqlite3_bind_text(st, 1, "20240301", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "20240331", -1, SQLITE_STATIC);
    sqlite3_bind_int64(st, 3, 1);
    std::vector<apontamento::Coluna> textos = {apontamento::ColDiaSemana, apontamento::ColFeriado, apontamento::ColFolga,
                                               apontamento::ColFerias, apontamento::ColObservacoes};
    for (int k = 0; k < 24; ++k)
        textos.push_back(apontamento::Coluna(apontamento::ColApont01 + k));
    const diareusado::Leitura leitura(st, textos);
    diareusado::Buffer buffer(ctx.mRsApontamentos.linhas);

    relatorios::DestinoArquivo destino(mesconsole::AlvoExiste(saida));
    if (!destino.abre())
        throw std::runtime_error("output");
    relatorios::SaidaMatricial matricial(destino);
    matricial.inicia();
    relatorios::Paginador pag(matricial, 60);
    listagens::OpcoesListagem o;
    o.inicio = kInicio;
    o.fim = kInicio.addDays(kDias - 1);
    o.hoje = kMomento.date();
    o.matricial = true;
    ctx.zeraInicioExecucao();
    listagens::DefinePaginasListagem(pag, ctx, o);
    diareusado::Fluxo fluxo(st, leitura);
    for (ctx.empregado = 0; ctx.empregado < qsizetype(ctx.mRsEmpregados.size()); ++ctx.empregado) {
        const EmpregadoConsole& e = ctx.empregadoAtual();
        lido += fluxo.empregado(e.CodigoEmpregado, buffer);
        buffer.fecha();
        ctx.mRsApontamentos.indexa([](const Apontamento& a) { return a.CodigoEmpregado; });
        ctx.mNomeEmpregado = text::padCut(e.Nome, 40);
        ctx.mFuncao = text::padKeep(e.Funcao, 30);
        ctx.mHorarioSeg = QString(20, QLatin1Char(' '));
        ctx.mCodigoEstrutura = e.EstruturaOrganizacional;
        ctx.mDescricaoEstrutura = QString(41, QLatin1Char(' '));
        listagens::ListaApontamentos(ctx, pag, o);
    }
    benchmark::DoNotOptimize(lido);
    relatorios::OpcoesTotais ot;
    ot.modo = QLatin1Char('2');
    ot.matricial = true;
    relatorios::TotaisRelatorio t;
    t.horasExtras = ctx.mHorasExtras;
    t.adicNoturno = ctx.mAdicNoturno;
    t.faltas = ctx.mFaltas;
    t.atrasos = ctx.mAtrasos;
    t.dsr = ctx.mDSR;
    t.totPresentes = ctx.mTotPresentes;
    t.totAusentes = ctx.mTotAusentes;
    t.totFolgas = ctx.mTotFolgas;
    t.totFerias = ctx.mTotFerias;
    std::copy(ctx.mTotMotivo.begin(), ctx.mTotMotivo.end(), t.totMotivo.begin());
    relatorios::ImprimeTotaisRelatorio(pag, ot, t);
    matricial.termina();
    compara::GravaAuditoria(l, sql.auditoria);
    if (traco) *traco = l.fecha();
    else l.fecha();
}

struct Relogio {
    Relogio() { DefineRelogio([] { return kMomento; }); }
    ~Relogio() { DefineRelogio({}); }
};

// The program's run once, traced, then the loop's: the same statements as many times and the
// same bytes. The loop's statements come from the program's.
const SqlListagem& Confere() {
    static SqlListagem sql;
    static bool conferido = false;
    if (conferido)
        return sql;
    const QString a = pasta().filePath(QStringLiteral("programa.txt"));
    const QString b = pasta().filePath(QStringLiteral("base.txt"));
    traco::Traco* tp = nullptr;
    std::unique_ptr<traco::Traco> dono;
    {
        db::Connection c;
        c.openSqlite(Origem());
        mesconsole::AbreAuditoria(c);
        dono = std::make_unique<traco::Traco>(c);
        tp = dono.get();
        RodaListagem(c, a);
        tp->para();
    }
    sql.dias = tp->primeira("SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento", "FROM dnvApontamentos");
    sql.empresa = tp->primeira("Select Codigo, RazaoSocial", "from dnvEmpresas");
    sql.empregados = tp->primeira("Select CodigoEmpregado, NumeroRegistro", "From dnvEmpregados");
    sql.auditoria = compara::Auditoria(*tp);
    sql.avulsas = traco::LeiturasAvulsas(*tp, sql.proprias());
    std::unique_ptr<traco::Traco> tl;
    LacoBase(Origem(), b, sql, &tl);
    traco::Confere(*tp, *tl, sql.proprias());
    traco::ComparaBytes(traco::LeArquivo(a), traco::LeArquivo(b), "the listing and the loop's");
    conferido = true;
    return sql;
}

void BM_ListagemApontamentosCApi(benchmark::State& state) {
    Relogio r;
    listagens::InstalaCorposListagem();
    const SqlListagem& sql = Confere();
    malloc_trim(0);  // the checking run's memory back to the system: the peak is the loop's
    const QString saida = pasta().filePath(QStringLiteral("base.txt"));
    double pico = 0;
    for (auto _ : state) {
        medicao::ZeraPico();
        LacoBase(Origem(), saida, sql);
        pico = std::max(pico, medicao::PicoMB());
    }
    state.counters["pico_MB"] = pico;
    LimpaCorposConsole();
}

void BM_ListagemApontamentos(benchmark::State& state) {
    Relogio r;
    listagens::InstalaCorposListagem();
    Confere();
    malloc_trim(0);
    const QString saida = pasta().filePath(QStringLiteral("programa.txt"));
    double pico = 0;
    for (auto _ : state) {
        medicao::ZeraPico();
        db::Connection c;
        c.openSqlite(Origem());
        RodaListagem(c, saida);
        pico = std::max(pico, medicao::PicoMB());
    }
    LimpaCorposConsole();
    state.counters["pico_MB"] = pico;
}

// The run's own reads and writes replayed with no body (reproducao::MedeReproducao).
void BM_ListagemApontamentosReproducao(benchmark::State& state) {
    Relogio r;
    listagens::InstalaCorposListagem();
    reproducao::MedeReproducao(state, Origem(), [](db::Connection& c, const QString& pasta) {
        RodaListagem(c, pasta + QStringLiteral("/programa.txt"));
    });
    LimpaCorposConsole();
}

// The peak memory of the run at 5,000 employees × the month (no earlier years: the run reads
// the month's rows only).
void BM_ListagemApontamentosMemoria5000(benchmark::State& state) {
    Relogio r;
    listagens::InstalaCorposListagem();
    const QString origem = mesconsole::GeraBanco(pasta().filePath(QStringLiteral("l5000.db")),
                                                 [](db::Connection& c) { Gera(c, 5000, false); });
    const QString saida = pasta().filePath(QStringLiteral("l5000.txt"));
    malloc_trim(0);
    double pico = 0;
    for (auto _ : state) {
        medicao::ZeraPico();
        db::Connection c;
        c.openSqlite(origem);
        RodaListagem(c, saida);
        pico = std::max(pico, medicao::PicoMB());
    }
    LimpaCorposConsole();
    state.counters["pico_MB"] = pico;
}

// The same month on the PostgreSQL server of TAVRINO_BENCH_PG, in a schema of its own (no
// earlier years: the run reads the month's rows only), on the socket and over a link delayed
// 2 ms each way (atraso::Proxy).
void ListagemPostgres(benchmark::State& state, bool atrasada) {
    Relogio r;
    listagens::InstalaCorposListagem();
    mesconsole::EsquemaPostgres banco(atrasada ? QStringLiteral("bench_listagem_atraso") : QStringLiteral("bench_listagem"),
                                      [](db::Connection& c) { Gera(c, kEmpregados, false); });
    db::Connection lenta;
    if (!banco.pronto() || (atrasada && !atraso::AbreAtrasada(lenta, banco.esquema()))) {
        state.SkipWithError("TAVRINO_BENCH_PG or TAVRINO_BENCH_PG_TCP is not set");
        LimpaCorposConsole();
        return;
    }
    const QString saida = pasta().filePath(QStringLiteral("postgres.txt"));
    const auto roda = [&](db::Connection& c) { RodaListagem(c, saida); };
    if (atrasada) atraso::Mede(state, lenta, roda);
    else compara::Mede(state, [&] { roda(banco.conexao()); });
    lenta.close();
    LimpaCorposConsole();
}
void BM_ListagemApontamentosPostgreSQL(benchmark::State& state) { ListagemPostgres(state, false); }
void BM_ListagemApontamentosAtrasoPostgreSQL(benchmark::State& state) { ListagemPostgres(state, true); }

// The peak memory of the run on the PostgreSQL server at 5,000 employees × the month, with the
// two years of day rows and the five of bank movements before it (memoriapg::Mede).
void BM_ListagemApontamentosMemoria5000PostgreSQL(benchmark::State& state) {
    Relogio r;
    listagens::InstalaCorposListagem();
    const QString saida = pasta().filePath(QStringLiteral("l5000pg.txt"));
    memoriapg::Mede(
        state, QStringLiteral("listagem5000"), [](db::Connection& c, int n) { Gera(c, n, false); },
        [&](db::Connection& c) { RodaListagem(c, saida); });
    LimpaCorposConsole();
}

// The round trips of the run on PostgreSQL at two sizes of the company (the same month).
void BM_ListagemApontamentosViagensPostgreSQL(benchmark::State& state) {
    Relogio r;
    listagens::InstalaCorposListagem();
    viagens::Mede(
        state, QStringLiteral("bench_viagens_listagem"), [](db::Connection& c, int n) { Gera(c, n, false); },
        [](db::Connection& c) { RodaListagem(c, pasta().filePath(QStringLiteral("viagens.txt"))); });
    LimpaCorposConsole();
}

} // namespace

BENCHMARK(BM_ListagemApontamentosViagensPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListagemApontamentosPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListagemApontamentosAtrasoPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListagemApontamentosMemoria5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListagemApontamentosMemoria5000PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListagemApontamentosCApi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListagemApontamentos)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListagemApontamentosReproducao)->Unit(benchmark::kMillisecond)->Iterations(3);
