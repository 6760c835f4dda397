// The monthly movement run (console mode "3") with the "5) Dominio" layout, as the operator
// starts it, over 1,000 employees × 31 calculated days on SQLite (the day rows as an import
// writes them, a quarter of the employees paid by the hour, two years of rows before the
// month, last run's movement stored): the run's loads, the movement of each employee, the
// band columns, the movement rows and the company's Dominio codes written in the run's one
// transaction, and the Dominio file (event, lateness and absence-day records). Against a
// streamed bare loop of the SQLite C API: the run's own statements (taken from its traced
// run), its selection of day rows (one for the period, or one an employee, as the run makes
// it) read row by row into one employee's reused rows, the same body, his band columns updated as he ends, his postings and absence days
// kept; then the company's codes and movement replaced and the file written; one transaction
// (WAL). Before timing, the loop's file is compared with the run's byte for byte, its writes
// with the run's, its statements counted against the run's.
#include "ComparaExecucao.h"
#include "DiaReusado.h"
#include "Medicao.h"
#include "MesConsole.h"
#include "MovimentoLaco.h"
#include "ReproducaoSql.h"
#include "ParesConsole.h"
#include "TracoSql.h"
#include "calculation/faixas/FaixasHorasExtras.h"
#include "core/Globals.h"
#include "core/Horas.h"
#include "platform/db/BulkStatement.h"
#include "reports/ContextoConsole.h"
#include "reports/ExecucaoConsole.h"
#include "reports/folha/MovimentoMensal.h"
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <stdexcept>

namespace {

using mesconsole::kDias;
using mesconsole::kEmpregados;
using mesconsole::kInicio;

// The operator's Dominio codes: "Tipo Processo:" and "Cód.Empresa:".
const QString kTipoProcesso = QStringLiteral("11");
const QString kCodigoEmpresa = QStringLiteral("25");

// The company (its Dominio codes not yet stored), a daily event table with the movement's
// events by days and by hours, `empregados` employees (every fourth paid by the hour), their
// month as an import writes it and calculated, the two years before it, and last run's
// movement of every employee, which the run replaces.
void Gera(db::Connection& c, int empregados, bool historia = true) {
    mesconsole::CriaBanco(c);
    db::Transaction tx(c);
    mesconsole::InsereEmpresa(c,
                              {"EvAdicionalNoturno", "EvFaltasDiasDesc", "EvDSRDiasDesc", "EvAtrasosDesc",
                               "EvFaltasHorasDesc", "EvDSRHorasDesc"},
                              {60, 61, 62, 63, 64, 65});
    db::BulkStatement emp(c, "Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, Funcao, "
                             "EstruturaOrganizacional, DataAdmissao, EventoApontamento, RemuneracaoFormaPagamento) "
                             "values (1, ?, ?, 'OPERADOR', '01', '20200101', 1, ?)");
    using namespace apontamento;
    const std::vector<Coluna> colunas = {ColDiaSemana, ColFeriado,     ColFolga,     ColFerias,  ColHorasExtras,
                                         ColHorasExtrasEnt, ColHorasExtrasSai, ColAdicNoturno, ColFaltas,
                                         ColFaltasEmHoras, ColDSR, ColDSREmHoras, ColAtrasos, ColApont01,
                                         Coluna(ColApont01 + 1)};
    mesconsole::InsereDias dia(c, colunas);
    mesconsole::MovimentoAnterior mov(c);
    mesconsole::Sorteio sorteio;
    const auto centavos = [](int m) { return qint64(m / 60 * 100 + m % 60); };
    for (int e = 1; e <= empregados; ++e) {
        emp.bindInt(0, e);
        emp.bindText(1, QStringLiteral("EMPREGADO %1").arg(e));
        emp.bindText(2, e % 4 == 0 ? QStringLiteral("5") : QStringLiteral("1"));
        emp.run();
        for (int d = 0; d < kDias; ++d) {
            const QDate data = kInicio.addDays(d);
            const bool domingo = data.dayOfWeek() == 7;
            const bool falta = !domingo && sorteio(15) == 0;
            const int extra = falta || sorteio(4) == 0 ? 0 : sorteio(200);
            db::BulkStatement& st = dia.st();
            st.bindText(3, mesconsole::DiaSemana(data));
            st.bindText(4, QStringLiteral("N"));
            st.bindText(5, domingo ? QStringLiteral("S") : QStringLiteral("N"));
            st.bindText(6, QStringLiteral("N"));
            st.bindCents(7, centavos(extra));
            st.bindCents(8, centavos(extra / 3));
            st.bindCents(9, centavos(extra - extra / 3));
            st.bindCents(10, centavos(sorteio(5) == 0 ? sorteio(90) : 0));
            st.bindCents(11, falta ? 100 : 0);
            st.bindCents(12, falta ? 800 : 0);
            const bool dsr = falta && sorteio(3) == 0;
            st.bindCents(13, dsr ? 100 : 0);
            st.bindCents(14, dsr ? 800 : 0);
            st.bindCents(15, !falta && sorteio(7) == 0 ? centavos(1 + sorteio(40)) : 0);
            st.bindText(16, falta ? QString() : QStringLiteral("08.00"));
            st.bindText(17, falta ? QString() : QStringLiteral("17.00"));
            dia.run(e, data);
        }
        mov.insere(e, {60, 63, 101});
    }
    tx.commit();
    if (historia) mesconsole::CopiaAnosAnteriores(c);
}

QString Origem() {
    static QTemporaryDir pasta;
    static const QString caminho = mesconsole::GeraBanco(pasta.filePath(QStringLiteral("Dominio.db")),
                                                         [](db::Connection& c) { Gera(c, kEmpregados); });
    return caminho;
}

// One press of "&Confirma" in mode "3", the Dominio layout and codes as the operator types
// them, the file in `pasta`; `tabelas`, when given, takes the event tables as the activation
// read them.
bool RodaDominio(db::Connection& c, const QString& pasta, TabelasEventos* tabelas = nullptr) {
    return movimentolaco::Roda(
        c, QStringLiteral("5) Dominio"), pasta,
        [](ContextoConsole& ctx) {
            ctx.opcoes.txtTipoProcesso = kTipoProcesso;
            ctx.opcoes.txtCodigoEmpresa = kCodigoEmpresa;
        },
        tabelas);
}

void BM_ConsoleDominio(benchmark::State& state) {
    folha::InstalaMovimentoMensal();
    pares::Sqlite(state, Origem(), [&](db::Connection& c, const QString& pasta) {
        if (!RodaDominio(c, pasta)) state.SkipWithError("the run did not end");
    });
    LimpaCorposConsole();
}
BENCHMARK(BM_ConsoleDominio)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run's own reads and writes replayed with no body (reproducao::MedeReproducao).
void BM_ConsoleDominioReproducao(benchmark::State& state) {
    folha::InstalaMovimentoMensal();
    reproducao::MedeReproducao(state, Origem(), [](db::Connection& c, const QString& pasta) {
        if (!RodaDominio(c, pasta)) throw std::runtime_error("the run did not end");
    });
    LimpaCorposConsole();
}
BENCHMARK(BM_ConsoleDominioReproducao)->Unit(benchmark::kMillisecond)->UseRealTime();

using SqlDominio = movimentolaco::Sql;

using movimentolaco::Postagem;

// The bare loop: the run's one-off reads, its selection of day rows with the run's values,
// each employee's rows into one reused buffer as they come, the same body as the movement's
// (his sums, the overtime bands of each day with overtime, his postings in event order, the
// absence and rest days posted as 0, as the Dominio file takes them) and his absence and rest
// days' records, his changed rows updated as he ends; then the company's codes stored, its
// movement deleted and the postings inserted, the file's records from the postings and the
// days, written under a provisional name and flushed to the disk with its folder, committed,
// put in place (flushed, renamed, the folder flushed). One transaction (WAL). With `traca` (the check) it follows its statements.
std::unique_ptr<traco::Traco> LacoDominio(const QString& trabalho, const QString& arquivo, const SqlDominio& sql,
                                          bool traca = false) {
    const TabelaEventosApontamento& t = sql.tabelas.tabelas().front();
    compara::Laco l(trabalho, traca);
    l.iniciaEscrita();
    std::vector<EmpregadoConsole> empregados;
    long long lido = compara::LeEmpregados(l, sql.avulsas, sql.empregados, empregados);
    compara::DiasDoLaco dias(l, sql.dias, {apontamento::ColDiaSemana, apontamento::ColFeriado, apontamento::ColFolga,
                                           apontamento::ColFerias, apontamento::ColFuncaoRelogio});
    sqlite3_stmt* upd = l.prepara(sql.atualiza);
    movimentolaco::Corpo corpo(sql.tabelas, true);
    diareusado::Buffer buffer;
    std::vector<Postagem> linhas;
    // The absence (1) and lost rest (2) records of the file, as the days come.
    QByteArray registrosDias;
    std::vector<std::pair<int, qsizetype>> diasDe;  // each employee's first byte in `registrosDias`
    char registro[64];
    for (const EmpregadoConsole& emp : empregados) {
        const int e = emp.CodigoEmpregado;
        lido += dias.carrega(buffer, e);
        corpo.empregado(buffer.dias(), emp, [&](const Apontamento& a) { compara::AtualizaFaixas(l, upd, a); }, linhas);
        diasDe.push_back({e, registrosDias.size()});
        for (const Apontamento& a : buffer.dias()) {
            const ResultadosDia& x = a.atual;
            if (x.Faltas <= 0 && x.DSR <= 0) continue;
            const int ymd = a.DataApontamento.year() * 10000 + a.DataApontamento.month() * 100 + a.DataApontamento.day();
            if (x.Faltas > 0) registrosDias.append(registro, std::snprintf(registro, sizeof registro, "11%08d1\r\n", ymd));
            if (x.DSR > 0) registrosDias.append(registro, std::snprintf(registro, sizeof registro, "11%08d2\r\n", ymd));
        }
    }
    benchmark::DoNotOptimize(lido);
    // The codes the operator typed, kept for the next run.
    compara::Repetida codigos(l, sql.codigos);
    l.conclui(codigos.proxima());
    // The file's records, employee by employee: his events with a reference, or the zero
    // event; his lateness; his days.
    const std::string tipo = kTipoProcesso.toStdString();
    const int competencia = kInicio.year() * 100 + kInicio.month();
    const long empresa = kCodigoEmpresa.toLong();
    QByteArray bytes;
    size_t i = 0, d = 0;
    while (i < linhas.size()) {
        const int e = linhas[i].empregado;
        bool temEvento = false;
        std::int64_t atraso = -1;
        for (; i < linhas.size() && linhas[i].empregado == e; ++i) {
            const Postagem& p = linhas[i];
            if (p.evento == t.evAtrasosDesc) {
                atraso = p.referencia;
            } else if (p.referencia > 0) {
                bytes.append(registro, std::snprintf(registro, sizeof registro, "10%010d%06d%04d%s%09lld%010ld\r\n", e,
                                                     competencia, p.evento, tipo.c_str(),
                                                     static_cast<long long>(p.referencia), empresa));
                temEvento = true;
            }
        }
        if (!temEvento)
            bytes.append(registro, std::snprintf(registro, sizeof registro, "10%010d%06d0000%s000000000%010ld\r\n", e,
                                                 competencia, tipo.c_str(), empresa));
        if (atraso >= 0)
            bytes.append(registro, std::snprintf(registro, sizeof registro, "12%05lld\r\n", static_cast<long long>(atraso)));
        while (d < diasDe.size() && diasDe[d].first < e) ++d;
        if (d < diasDe.size() && diasDe[d].first == e) {
            const qsizetype fim = d + 1 < diasDe.size() ? diasDe[d + 1].second : registrosDias.size();
            bytes.append(registrosDias.constData() + diasDe[d].second, fim - diasDe[d].second);
        }
    }
    // The run's movement replaced whole, the file written and put in place.
    return movimentolaco::Conclui(l, sql, linhas, arquivo, bytes);
}

// The program's run once, traced, then the loop's: the same statements as many times, the
// same file, the same rows written. The loop's statements come from the program's.
const SqlDominio& ConfereDominio(const QString& origem) {
    // Checked on the first call, kept for the process.
    static const SqlDominio feito = [&] {
        SqlDominio sql;
        movimentolaco::Confere(
            origem, sql, [](db::Connection& c, const QString& pasta, TabelasEventos* t) { return RodaDominio(c, pasta, t); },
            [&sql](const QString& banco, const QString& arquivo) { return LacoDominio(banco, arquivo, sql, true); },
            "Update dnvEmpresas Set TipoProcessoDominio",
            {"Select Codigo, TipoProcessoDominio, CodigoEmpresaDominio from dnvEmpresas Order by Codigo"},
            "the Dominio file and the loop's");
        return sql;
    }();
    return feito;
}

void BM_ConsoleDominioCApi(benchmark::State& state) {
    const SqlDominio& sql = ConfereDominio(Origem());
    pares::LacoSqlite(state, Origem(), [&](const QString& trabalho, const QString& pasta) {
        LacoDominio(trabalho, pasta + QStringLiteral("/ArqFolha01.txt"), sql);
    });
}
BENCHMARK(BM_ConsoleDominioCApi)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
