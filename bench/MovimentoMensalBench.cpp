// The monthly movement run (console mode "3") over 1,000 employees × 31 calculated days on
// SQLite (the day rows as an import writes them, two years of them before the month, last
// run's movement stored): the run's loads, the movement of each employee (sums, overtime
// bands, the lateness compensation, postings), the band columns and the movement rows written
// in the run's one transaction, and the "1) SoftBras" file. Against a streamed bare loop of
// the SQLite C API: the run's own statements (taken from its traced run), its selection of an
// employee's day rows (once for each, as the run makes it on SQLite) read row by row into one
// employee's reused rows, the same body, his band columns updated as he ends and his postings
// kept as lines, then the company's movement replaced and the file written; one transaction
// (WAL). Before timing, the loop's file is compared with the run's byte for byte, its writes
// with the run's, its statements counted against the run's. On PostgreSQL, against a bare
// libpq loop (BM_MovimentoMensalPostgreSQLBase) of the run's statements there: its day rows
// through a cursor read one employee at a time into his reused rows, the same body, the band
// columns and the movement by COPY; checked the same way against the run there.
#include "ComparaExecucao.h"
#include "DiaReusado.h"
#include "Medicao.h"
#include "MesConsole.h"
#include "ParesConsole.h"
#include "MovimentoLaco.h"
#include "ReproducaoSql.h"
#include "TracoSql.h"
#include "ViagensPostgres.h"
#include "core/Horas.h"
#include "calculation/faixas/FaixasHorasExtras.h"
#include "core/Globals.h"
#include "platform/db/BulkStatement.h"
#include "reports/ContextoConsole.h"
#include "reports/ExecucaoConsole.h"
#include "reports/folha/MovimentoMensal.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <malloc.h>
#include <memory>
#include <stdexcept>

namespace {

using mesconsole::kDias;
using mesconsole::kEmpregados;
using mesconsole::kInicio;

// The company, a daily event table with the movement's events, `empregados` employees, their
// month as an import writes it and calculated (four punches a working day, weekends off, a
// night shift for one in ten; the figures follow the punches: lateness, overtime into the
// second band, absences and lost weekly rest), the two years before it, and last run's
// movement of every employee, which the run replaces.
void Gera(db::Connection& c, int empregados, bool historia = true) {
    mesconsole::CriaBanco(c);
    db::Transaction tx(c);
    mesconsole::InsereEmpresa(c, {"EvAdicionalNoturno", "EvFaltasDiasDesc", "EvDSRDiasDesc", "EvAtrasosDesc"},
                              {60, 61, 62, 63});
    db::BulkStatement emp(c, "Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, Funcao, "
                             "EstruturaOrganizacional, DataAdmissao, EventoApontamento, RemuneracaoFormaPagamento) "
                             "values (1, ?, ?, 'OPERADOR', '01', '20200101', 1, '1')");
    using namespace apontamento;
    std::vector<Coluna> colunas = {ColDiaSemana, ColFeriado, ColFolga,  ColFerias, ColHorasExtras, ColHorasExtrasEnt,
                                   ColHorasExtrasSai, ColAdicNoturno, ColFaltas, ColDSR, ColAtrasos};
    for (int k = 0; k < 4; ++k)
        for (Coluna base : {ColApont01, ColApontOrig01, ColApontRel01}) colunas.push_back(Coluna(base + k));
    mesconsole::InsereDias dia(c, colunas);
    mesconsole::MovimentoAnterior mov(c);
    const auto centavos = [](int m) { return qint64(m / 60 * 100 + m % 60); };
    const auto marca = [](int m) {
        return QStringLiteral("%1.%2").arg(m / 60 % 24, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
    };
    for (int e = 1; e <= empregados; ++e) {
        emp.bindInt(0, e);
        emp.bindText(1, QStringLiteral("EMPREGADO %1").arg(e));
        emp.run();
        // Every tenth employee works the night shift (22:00 to 07:00, an hour's rest at 02:00).
        const bool noturno = e % 10 == 0;
        const int entrada = noturno ? 22 * 60 : 8 * 60;
        for (int d = 0; d < kDias; ++d) {
            const QDate data = kInicio.addDays(d);
            const bool folga = data.dayOfWeek() >= 6;
            // An absence now and then (its weekly rest lost every other time), lateness on about
            // one day in seven, overtime at the day's end on one in four, past the first band's
            // two hours on one in three of those.
            const bool falta = !folga && (e * 31 + d) % 23 == 0;
            const int atraso = !folga && !falta && (e + 3 * d) % 7 == 0 ? 5 + (e * d) % 36 : 0;
            const bool comExtra = !folga && !falta && (3 * e + d) % 4 == 0;
            const int extra = comExtra ? ((e + d) % 3 == 0 ? 130 + (e * 7 + d) % 90 : 15 + (e * 11 + d) % 100) : 0;
            const int extraEntrada = comExtra && (e + d) % 5 == 0 ? 15 : 0;
            const int noite = noturno && !folga && !falta ? 6 * 60 : 0;  // 22:00-05:00 less the rest
            db::BulkStatement& st = dia.st();
            st.bindText(3, mesconsole::DiaSemana(data));
            st.bindText(4, QStringLiteral("N"));
            st.bindText(5, folga ? QStringLiteral("S") : QStringLiteral("N"));
            st.bindText(6, QStringLiteral("N"));
            st.bindCents(7, centavos(extra + extraEntrada));
            st.bindCents(8, centavos(extraEntrada));
            st.bindCents(9, centavos(extra));
            st.bindCents(10, centavos(noite / 7));  // the reduced night hour's premium
            st.bindCents(11, falta ? 100 : 0);
            st.bindCents(12, falta && (e + d) % 2 == 0 ? 100 : 0);
            st.bindCents(13, centavos(atraso));
            const int marcas[] = {entrada - extraEntrada + atraso, entrada + 4 * 60, entrada + 5 * 60,
                                  entrada + 9 * 60 + extra};
            for (int k = 0; k < 4; ++k) {
                const QString m = folga || falta ? QString() : marca(marcas[k]);
                st.bindText(14 + 3 * k, m);
                st.bindText(15 + 3 * k, m);
                st.bindText(16 + 3 * k, folga || falta ? QString() : QStringLiteral("01"));
            }
            dia.run(e, data);
        }
        mov.insere(e, {60, 61, 101, 102});
    }
    tx.commit();
    if (historia) mesconsole::CopiaAnosAnteriores(c);
}
void Gera(db::Connection& c) { Gera(c, kEmpregados); }

QString Origem() {
    static QTemporaryDir pasta;
    static const QString caminho = mesconsole::GeraBanco(pasta.filePath(QStringLiteral("Movimento.db")),
                                                         [](db::Connection& c) { Gera(c); });
    return caminho;
}

const QString kSoftBras = QStringLiteral("1) SoftBras");

// One run of the movement on `c`, its file in the folder `pasta`; whether it ended.
bool Movimento(db::Connection& c, const QString& pasta) { return movimentolaco::Roda(c, kSoftBras, pasta); }

void RodaMovimento(db::Connection& c, const QString& pasta, benchmark::State& state) {
    if (!Movimento(c, pasta))
        state.SkipWithError("the run did not end");
}

void RodaMovimentoOu(db::Connection& c, const QString& pasta) {
    if (!Movimento(c, pasta))
        throw std::runtime_error("the movement's run did not end");
}

void BM_MovimentoMensal(benchmark::State& state) {
    folha::InstalaMovimentoMensal();
    pares::Sqlite(state, Origem(), [&](db::Connection& c, const QString& pasta) { RodaMovimento(c, pasta, state); });
    LimpaCorposConsole();
}
BENCHMARK(BM_MovimentoMensal)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run's own reads and writes replayed with no body (reproducao::MedeReproducao).
void BM_MovimentoMensalReproducao(benchmark::State& state) {
    folha::InstalaMovimentoMensal();
    reproducao::MedeReproducao(state, Origem(), RodaMovimentoOu);
    LimpaCorposConsole();
}
BENCHMARK(BM_MovimentoMensalReproducao)->Unit(benchmark::kMillisecond)->UseRealTime();

using SqlMovimento = movimentolaco::Sql;

using movimentolaco::kFaixasGravadas;
using movimentolaco::kMovimentoGravado;

// The texts the body reads.
const std::vector<apontamento::Coluna> kTextos = {apontamento::ColDiaSemana, apontamento::ColFeriado,
                                                  apontamento::ColFolga, apontamento::ColFerias,
                                                  apontamento::ColFuncaoRelogio};

// The bare loop: the run's one-off reads, its selection of an employee's day rows once for each
// employee with the run's values, his rows into one reused buffer as they come, the same body
// (his sums, the overtime bands of each day with overtime, his postings in event order), his
// changed rows updated as he ends and his postings kept; then the company's movement deleted
// and the postings inserted, the file written under a provisional name and flushed to the disk
// with its folder, committed, put in place (flushed, renamed, the folder flushed). One
// transaction (WAL). With `traca` (the check) it follows its statements.
std::unique_ptr<traco::Traco> LacoMovimento(const QString& trabalho, const QString& arquivo, const SqlMovimento& sql,
                                            bool traca = false) {
    compara::Laco l(trabalho, traca);
    l.iniciaEscrita();
    std::vector<EmpregadoConsole> empregados;
    long long lido = compara::LeEmpregados(l, sql.avulsas, sql.empregados, empregados);
    compara::DiasDoLaco dias(l, sql.dias, kTextos);
    sqlite3_stmt* upd = l.prepara(sql.atualiza);
    movimentolaco::Corpo corpo(sql.tabelas, false);
    diareusado::Buffer buffer;
    std::vector<movimentolaco::Postagem> postagens;
    for (const EmpregadoConsole& e : empregados) {
        lido += dias.carrega(buffer, e.CodigoEmpregado);
        corpo.empregado(buffer.dias(), e, [&](const Apontamento& a) { compara::AtualizaFaixas(l, upd, a); }, postagens);
    }
    benchmark::DoNotOptimize(lido);
    return movimentolaco::Conclui(l, sql, postagens, arquivo, movimentolaco::RegistrosSoftBras(postagens));
}

// The program's run once, traced, then the loop's: the same statements as many times, the
// same file, the same rows written. The loop's statements come from the program's.
const SqlMovimento& ConfereMovimento(const QString& origem) {
    // Checked on the first call, kept for the process.
    static const SqlMovimento feito = [&] {
        SqlMovimento sql;
        movimentolaco::Confere(
            origem, sql,
            [](db::Connection& c, const QString& pasta, TabelasEventos* t) {
                return movimentolaco::Roda(c, kSoftBras, pasta, {}, t);
            },
            [&sql](const QString& banco, const QString& arquivo) { return LacoMovimento(banco, arquivo, sql, true); }, nullptr,
            {}, "the payroll file and the loop's");
        return sql;
    }();
    return feito;
}

void BM_MovimentoMensalCApi(benchmark::State& state) {
    const SqlMovimento& sql = ConfereMovimento(Origem());
    pares::LacoSqlite(state, Origem(), [&](const QString& trabalho, const QString& pasta) {
        LacoMovimento(trabalho, pasta + QStringLiteral("/ArqFolha01.txt"), sql);
    });
}
BENCHMARK(BM_MovimentoMensalCApi)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's statements on the server, from its run there traced: the day rows, the band
// write's temporary table, COPY and UPDATE ... FROM, the company's movement deleted and the
// new rows' COPY.
struct SqlMovimentoPostgres {
    std::string dias, apaga, copia, auditoria;
    libpq::EscritaFaixas faixas;
    std::vector<std::string> proprias() const {
        return {dias, faixas.temporaria, faixas.copia, faixas.atualiza, apaga, copia, auditoria};
    }
};

// The bare libpq loop on the program's session: the run's one-off reads as its SQLite run made
// them (the employees kept, the stored movement among them), its day rows (the columns the body
// reads) streamed from the program's one statement, one employee at a time into one reused
// buffer, the same body
// as on SQLite, his changed rows' band columns and his postings as COPY's lines as he ends;
// then the band columns by COPY into the run's temporary table and its one UPDATE ... FROM, the
// company's movement deleted and the new rows sent by COPY, the file written under a temporary
// name, committed, renamed. One transaction.
void LacoMovimentoPostgres(db::Connection& c, const QString& arquivo, const SqlMovimento& sql,
                           const SqlMovimentoPostgres& pg) {
    PGconn* s = libpq::Sessao(c);
    libpq::Executa(s, "BEGIN");
    std::vector<EmpregadoConsole> empregados;
    size_t lido = libpq::LeEmpregados(s, sql.avulsas, sql.empregados, empregados);
    std::vector<int> codigos;
    for (const EmpregadoConsole& e : empregados) codigos.push_back(e.CodigoEmpregado);
    libpq::Cursor dias(s, pg.dias, {libpq::Lista(codigos), "20240301", "20240331", "1"},
                       libpq::Cursor::Forma::Corrente);
    const diareusado::Leitura leitura(dias, kTextos);
    diareusado::FluxoPostgres fluxo(dias, leitura);
    movimentolaco::Corpo corpo(sql.tabelas, false);
    diareusado::Buffer buffer;
    std::vector<movimentolaco::Postagem> postagens;
    std::string faixas, movimento;
    for (const EmpregadoConsole& e : empregados) {
        lido += size_t(fluxo.empregado(e.CodigoEmpregado, buffer));
        const size_t antes = postagens.size();
        corpo.empregado(buffer.dias(), e, [&](const Apontamento& a) { libpq::LinhaFaixas(faixas, a); }, postagens);
        for (size_t k = antes; k < postagens.size(); ++k) movimentolaco::LinhaMovimento(movimento, postagens[k]);
    }
    benchmark::DoNotOptimize(lido);
    const QByteArray bytes = movimentolaco::RegistrosSoftBras(postagens);
    QFile f(arquivo + QStringLiteral(".tmp"));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("output");
    f.close();
    pg.faixas.grava(s, faixas);
    libpq::Executa(s, pg.apaga, {"1"});
    libpq::Copia(s, pg.copia, movimento);
    libpq::Executa(s, "COMMIT");
    QFile::remove(arquivo);
    QFile::rename(arquivo + QStringLiteral(".tmp"), arquivo);
    libpq::GravaAuditoria(s, sql.auditoria, pg.auditoria);
}

// The program's run on the server once, traced, then the loop's: the same statements as many
// times, the same file as the run's there, the same rows left. The loop's statements come
// from the program's.
const SqlMovimentoPostgres& ConfereMovimentoPostgres(mesconsole::EsquemaPostgres& banco, const SqlMovimento& sql) {
    // Checked on the first call, kept for the process.
    static const SqlMovimentoPostgres feito = [&] {
        SqlMovimentoPostgres pg;
        QTemporaryDir pasta;
        QDir(pasta.path()).mkdir(QStringLiteral("p"));
        libpq::LimpaFaixas(banco.conexao());
        viagens::Conta programa(banco.conexao());
        folha::InstalaMovimentoMensal();
        RodaMovimentoOu(banco.conexao(), pasta.filePath(QStringLiteral("p")));
        LimpaCorposConsole();
        programa.total();
        pg.dias = programa.primeiro("SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento", "FROM dnvApontamentos");
        pg.faixas = libpq::EscritaFaixas::DoPrograma(programa);
        pg.apaga = programa.primeiro("Delete from dnvMovimentoMensal");
        pg.auditoria = programa.primeiro("INSERT", "dnvLOG");
        pg.copia = "COPY dnvMovimentoMensal (CodigoEmpresa, CodigoEmpregado, CodigoEvento, Referencia, Valor, Alterado) "
                   "FROM STDIN";
        if (!programa.vezes(pg.copia)) throw std::runtime_error("the run sent no " + pg.copia);
        const QByteArray faixas = libpq::Consulta(banco.conexao(), kFaixasGravadas);
        const QByteArray movimento = libpq::Consulta(banco.conexao(), kMovimentoGravado);
        libpq::LimpaFaixas(banco.conexao());
        const QString arquivo = pasta.filePath(QStringLiteral("ArqFolha01.txt"));
        viagens::Conta laco(banco.conexao());
        LacoMovimentoPostgres(banco.conexao(), arquivo, sql, pg);
        laco.total();
        libpq::Confere(programa, laco, pg.proprias());
        traco::ComparaBytes(traco::LeArquivo(pasta.filePath(QStringLiteral("p/ArqFolha01.txt"))), traco::LeArquivo(arquivo),
                            "the payroll file on the server and the loop's");
        traco::ComparaBytes(faixas, libpq::Consulta(banco.conexao(), kFaixasGravadas), "the band columns and the loop's");
        traco::ComparaBytes(movimento, libpq::Consulta(banco.conexao(), kMovimentoGravado),
                            "the movement rows and the loop's");
        return pg;
    }();
    return feito;
}

// The run as the server's benchmarks and the 5,000 employees' peak take it (pares), its bare libpq loop: the month,
// the movement's body, the file in the round's folder; on the server each round starts with the
// band columns cleared.
const pares::Execucao kMovimento{
    [](db::Connection& c, int n, bool historia) { Gera(c, n, historia); },
    {},
    [] { folha::InstalaMovimentoMensal(); },
    [](db::Connection& c, const QString& pasta) { return Movimento(c, pasta); },
    [](db::Connection& c) { libpq::LimpaFaixas(c); },
    QStringLiteral("movimento"),
    [](mesconsole::EsquemaPostgres& banco) -> pares::LacoServidor {
        const SqlMovimento& sql = ConfereMovimento(Origem());
        const SqlMovimentoPostgres& pg = ConfereMovimentoPostgres(banco, sql);
        return [&sql, &pg](db::Connection& c, const QString& pasta) { LacoMovimentoPostgres(c, pasta + QStringLiteral("/ArqFolha01.txt"), sql, pg); };
    }};
[[maybe_unused]] const int kServidorMovimento = pares::Registra("MovimentoMensal", kMovimento);

} // namespace
