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
#include "DiaReusado.h"
#include "Medicao.h"
#include "MesConsole.h"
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
#include <unistd.h>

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
    c.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, EOTam1, EODescricao1, ApontamentoInicio, "
           "ApontamentoFim, EventoApontamento) values (1, 'EMPRESA', 2, 'SETOR', '20240301', '20240331', 1)");
    c.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome) values (1, '01', 'A')");
    mesconsole::InsereEventos(c,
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
    db::BulkStatement mov(c, "Insert into dnvMovimentoMensal (CodigoEmpresa, CodigoEmpregado, CodigoEvento, Referencia, "
                             "Valor, Alterado) values (1, ?, ?, ?, 0, 'N')");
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
        for (int evento : {60, 63, 101}) {
            mov.bindInt(0, e);
            mov.bindInt(1, evento);
            mov.bindCents(2, 100 + (e * evento) % 700);
            mov.run();
        }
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
// them, the file in `pasta`.
bool RodaDominio(db::Connection& c, const QString& pasta) {
    gEmpresa = 1;
    gTipoHora = QStringLiteral("HM");
    return mesconsole::RodaConsole(c, QLatin1Char('3'), [&](ContextoConsole& ctx) {
        ctx.opcoes.lstLayOutFolha = QStringLiteral("5) Dominio");
        ctx.opcoes.txtTipoProcesso = kTipoProcesso;
        ctx.opcoes.txtCodigoEmpresa = kCodigoEmpresa;
        ctx.ambiente.pastaTrabalho = pasta;
    });
}

// Each iteration on a fresh copy of the month at `trabalho`, its file in `pasta`; the peak
// resident memory of the run alone.
void Mede(benchmark::State& state, const std::function<void(const QString& trabalho, const QString& pasta)>& roda) {
    const QString origem = Origem();
    QTemporaryDir pasta;
    const QString trabalho = pasta.filePath(QStringLiteral("trabalho.db"));
    malloc_trim(0);  // what was made before goes back to the system: the peak is the run's
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        medicao::Copia(origem, trabalho);
        medicao::ZeraPico();
        state.ResumeTiming();
        roda(trabalho, pasta.path());
        pico = std::max(pico, medicao::PicoMB());
    }
    state.counters["dias_por_s"] =
        benchmark::Counter(double(state.iterations()) * kEmpregados * kDias, benchmark::Counter::kIsRate);
    state.counters["pico_MB"] = pico;
}

void BM_ConsoleDominio(benchmark::State& state) {
    folha::InstalaMovimentoMensal();
    Mede(state, [&](const QString& trabalho, const QString& pasta) {
        db::Connection c;
        c.openSqlite(trabalho);
        if (!RodaDominio(c, pasta)) state.SkipWithError("the run did not end");
    });
    LimpaCorposConsole();
}
BENCHMARK(BM_ConsoleDominio)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's statements, from its traced run: the day rows, the band update, the company's
// Dominio codes, its movement deleted and the new rows inserted; the one-off reads (the
// employees, the stored movement, the stored codes) as it made them.
struct SqlDominio {
    std::string dias, atualiza, codigos, apaga, insere, empregados;
    std::vector<traco::Execucao> avulsas;
    std::vector<std::string> proprias() const { return {dias, atualiza, codigos, apaga, insere}; }
};

// A posting of the run: the employee, the event, the reference in hundredths.
struct Postagem {
    int empregado, evento;
    std::int64_t referencia;
};

// The bare loop: the run's one-off reads, its selection of day rows, each
// employee's rows into one reused buffer as they come, the same body (his sums, the overtime
// bands of each day with overtime, his postings in event order, the absence and rest days
// and the days' counts posted as 0, as the Dominio file takes them), his changed rows updated
// as he ends; then the company's codes stored, its movement deleted and the postings
// inserted, the file's records from the postings and the days, written under a temporary
// name and flushed to disk, committed, renamed. One transaction (WAL). `traco` (the check)
// follows its statements.
void LacoDominio(const QString& trabalho, const QString& arquivo, const SqlDominio& sql, const TabelasEventos& tabelas,
                 std::unique_ptr<traco::Traco>* traco = nullptr) {
    const TabelaEventosApontamento& t = tabelas.tabelas().front();
    sqlite3* db = nullptr;
    sqlite3_open(trabalho.toUtf8().constData(), &db);
    if (traco) *traco = std::make_unique<traco::Traco>(db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    std::vector<EmpregadoConsole> empregados;
    long long lido = traco::Le(db, sql.avulsas, [&](const traco::Execucao& x, sqlite3_stmt* st) {
        if (x.sql == sql.empregados) empregados.push_back(diareusado::Empregado(st));
    });
    sqlite3_stmt* sel = nullptr;
    sqlite3_prepare_v2(db, sql.dias.c_str(), -1, &sel, nullptr);
    sqlite3_bind_text(sel, 1, "20240301", -1, SQLITE_STATIC);
    sqlite3_bind_text(sel, 2, "20240331", -1, SQLITE_STATIC);
    sqlite3_bind_int64(sel, 3, 1);
    const diareusado::Leitura leitura(sel, {apontamento::ColDiaSemana, apontamento::ColFeriado, apontamento::ColFolga,
                                            apontamento::ColFerias, apontamento::ColFuncaoRelogio});
    sqlite3_stmt* upd = nullptr;
    sqlite3_prepare_v2(db, sql.atualiza.c_str(), -1, &upd, nullptr);
    const faixas::OpcoesFaixas opcoes = faixas::OpcoesFaixas::de(QStringLiteral("3"), Variante{}, false, false);
    faixas::ResultadoFaixas r;
    diareusado::Buffer buffer;
    std::vector<std::pair<int, std::int64_t>> postagens;
    std::vector<Postagem> linhas;
    // The absence (1) and lost rest (2) records of the file, as the days come.
    QByteArray dias;
    std::vector<std::pair<int, qsizetype>> diasDe;  // each employee's first byte in `dias`
    char registro[64];
    const auto hmm = [](std::int64_t m) { return Horas::deMinutos(m).centavos(); };
    diareusado::Fluxo fluxo(sel, leitura);
    for (const EmpregadoConsole& emp : empregados) {
        const int e = emp.CodigoEmpregado;
        lido += fluxo.empregado(e, buffer);
        const std::span<Apontamento> mes = buffer.dias();
        r.zera();
        const faixas::EmpregadoFaixas empregado =
            faixas::EmpregadoFaixas::de(emp.DataAdmissao, emp.RescisaoDataSaida, emp.EventoApontamento, emp.EventoApontamento1);
        faixas::ClassificacaoHorasExtras c(tabelas.tabelas(), emp.EventoApontamento, empregado, opcoes, r);
        const bool porHora = emp.RemuneracaoFormaPagamento == QLatin1String("5");
        std::int64_t adic = 0, faltas = 0, dsr = 0, atrasos = 0;
        diasDe.push_back({e, dias.size()});
        for (size_t k = 0; k < mes.size(); ++k) {
            const Apontamento& a = mes[k];
            const ResultadosDia& x = a.atual;
            adic += x.AdicNoturno;
            faltas += porHora ? x.FaltasEmHoras : x.Faltas;
            dsr += porHora ? x.DSREmHoras : x.DSR;
            atrasos += x.Atrasos;
            if (x.HorasExtras > 0) c.DistribuiHorasExtrasDia(mes, k);
            if (x.Faltas > 0 || x.DSR > 0) {
                const int ymd = a.DataApontamento.year() * 10000 + a.DataApontamento.month() * 100 + a.DataApontamento.day();
                if (x.Faltas > 0) dias.append(registro, std::snprintf(registro, sizeof registro, "11%08d1\r\n", ymd));
                if (x.DSR > 0) dias.append(registro, std::snprintf(registro, sizeof registro, "11%08d2\r\n", ymd));
            }
        }
        for (const Apontamento& a : mes)
            if (a.atual.HorasExtras > 0) {
                for (int j = 0; j < 4; ++j) {
                    sqlite3_bind_double(upd, 1 + j, double(hmm(a.HorasExtrasQtd[size_t(j)])) / 100.0);
                    sqlite3_bind_int64(upd, 5 + j, a.HorasExtrasEve[size_t(j)]);
                }
                char data[9];
                std::snprintf(data, sizeof data, "%04d%02d%02d", a.DataApontamento.year(), a.DataApontamento.month(),
                              a.DataApontamento.day());
                sqlite3_bind_int64(upd, 9, 1);
                sqlite3_bind_int64(upd, 10, e);
                sqlite3_bind_text(upd, 11, data, 8, SQLITE_TRANSIENT);
                sqlite3_step(upd);
                sqlite3_reset(upd);
            }
        postagens.clear();
        if (adic > 0) postagens.push_back({t.evAdicionalNoturno, hmm(adic)});
        if (faltas > 0) postagens.push_back({porHora ? t.evFaltasHorasDesc : t.evFaltasDiasDesc, 0});
        if (dsr > 0) postagens.push_back({porHora ? t.evDSRHorasDesc : t.evDSRDiasDesc, 0});
        if (atrasos > 0) postagens.push_back({t.evAtrasosDesc, hmm(atrasos)});
        for (const faixas::EventoHE& h : r.eventosHE) postagens.push_back({h.evento, hmm(h.minutos)});
        std::sort(postagens.begin(), postagens.end());
        for (const auto& [evento, ref] : postagens) linhas.push_back({e, evento, ref});
    }
    sqlite3_finalize(sel);
    sqlite3_finalize(upd);
    benchmark::DoNotOptimize(lido);
    // The codes the operator typed, kept for the next run.
    sqlite3_stmt* codigos = nullptr;
    sqlite3_prepare_v2(db, sql.codigos.c_str(), -1, &codigos, nullptr);
    const std::string tipo = kTipoProcesso.toStdString(), codigo = kCodigoEmpresa.toStdString();
    sqlite3_bind_text(codigos, 1, tipo.c_str(), int(tipo.size()), SQLITE_STATIC);
    sqlite3_bind_text(codigos, 2, codigo.c_str(), int(codigo.size()), SQLITE_STATIC);
    sqlite3_bind_int64(codigos, 3, 1);
    sqlite3_step(codigos);
    sqlite3_finalize(codigos);
    // The file's records, employee by employee: his events with a reference, or the zero
    // event; his lateness; his days.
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
            const qsizetype fim = d + 1 < diasDe.size() ? diasDe[d + 1].second : dias.size();
            bytes.append(dias.constData() + diasDe[d].second, fim - diasDe[d].second);
        }
    }
    // The run's movement replaced whole: the company's rows deleted, the postings inserted.
    sqlite3_stmt* apaga = nullptr;
    sqlite3_prepare_v2(db, sql.apaga.c_str(), -1, &apaga, nullptr);
    sqlite3_bind_int64(apaga, 1, 1);
    sqlite3_step(apaga);
    sqlite3_finalize(apaga);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, sql.insere.c_str(), -1, &ins, nullptr);
    for (const Postagem& l : linhas) {
        sqlite3_bind_int64(ins, 1, 1);
        sqlite3_bind_int64(ins, 2, l.empregado);
        sqlite3_bind_int64(ins, 3, l.evento);
        sqlite3_bind_double(ins, 4, double(l.referencia) / 100.0);
        sqlite3_bind_double(ins, 5, 0.0);
        sqlite3_bind_text(ins, 6, "N", 1, SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    const std::string temporario = (arquivo + QStringLiteral(".tmp")).toStdString();
    std::FILE* f = std::fopen(temporario.c_str(), "wb");
    if (!f || std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) != size_t(bytes.size()) || std::fflush(f) != 0 ||
        ::fsync(fileno(f)) != 0)
        throw std::runtime_error("output");
    std::fclose(f);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (std::rename(temporario.c_str(), arquivo.toStdString().c_str()) != 0) throw std::runtime_error("rename");
    if (traco) (*traco)->para();
    sqlite3_close(db);
}

// The program's run once, traced, then the loop's: the same statements as many times, the
// same file, the same rows written. The loop's statements come from the program's.
const SqlDominio& ConfereDominio(const QString& origem, const TabelasEventos& tabelas) {
    static SqlDominio sql;
    static bool feito = false;
    if (feito) return sql;
    QTemporaryDir pasta;
    const QString p = pasta.filePath(QStringLiteral("p.db")), l = pasta.filePath(QStringLiteral("l.db"));
    QDir(pasta.path()).mkdir(QStringLiteral("p"));
    medicao::Copia(origem, p);
    medicao::Copia(origem, l);
    std::unique_ptr<traco::Traco> tp;
    {
        db::Connection c;
        c.openSqlite(p);
        tp = std::make_unique<traco::Traco>(c);
        folha::InstalaMovimentoMensal();
        const bool concluida = RodaDominio(c, pasta.filePath(QStringLiteral("p")));
        LimpaCorposConsole();
        if (!concluida) throw std::runtime_error("the Dominio run did not end");
        tp->para();
    }
    sql.dias = tp->primeira("SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento", "FROM dnvApontamentos");
    sql.atualiza = tp->primeira("UPDATE dnvApontamentos");
    sql.codigos = tp->primeira("Update dnvEmpresas Set TipoProcessoDominio");
    sql.apaga = tp->primeira("Delete from dnvMovimentoMensal");
    sql.insere = tp->primeira("Insert into dnvMovimentoMensal");
    sql.empregados = tp->primeira("Select CodigoEmpregado, NumeroRegistro", "From dnvEmpregados");
    sql.avulsas = traco::LeiturasAvulsas(*tp, sql.proprias());
    std::unique_ptr<traco::Traco> tl;
    const QString arquivo = pasta.filePath(QStringLiteral("ArqFolha01.txt"));
    LacoDominio(l, arquivo, sql, tabelas, &tl);
    traco::Confere(*tp, *tl, sql.proprias());
    traco::ComparaBytes(traco::LeArquivo(pasta.filePath(QStringLiteral("p/ArqFolha01.txt"))), traco::LeArquivo(arquivo),
                        "the Dominio file and the loop's");
    for (const char* gravado :
         {"Select CodigoEmpregado, DataApontamento, HorasExtrasQtd1, HorasExtrasQtd2, HorasExtrasQtd3, HorasExtrasQtd4, "
          "HorasExtrasEve1, HorasExtrasEve2, HorasExtrasEve3, HorasExtrasEve4 from dnvApontamentos Order by "
          "CodigoEmpregado, DataApontamento",
          "Select CodigoEmpresa, CodigoEmpregado, CodigoEvento, Referencia, Valor, Alterado from dnvMovimentoMensal "
          "Order by CodigoEmpresa, CodigoEmpregado, CodigoEvento",
          "Select Codigo, TipoProcessoDominio, CodigoEmpresaDominio from dnvEmpresas Order by Codigo"})
        traco::ComparaBytes(traco::Consulta(p, gravado), traco::Consulta(l, gravado), "the Dominio run's writes and the loop's");
    feito = true;
    return sql;
}

void BM_ConsoleDominioCApi(benchmark::State& state) {
    // The event table as the console reads it, once, for the body: the loop reads the table's
    // rows as the run does, among its one-off reads.
    db::Connection leitura;
    leitura.openSqlite(Origem());
    TabelasEventos tabelas;
    tabelas.carrega(leitura);
    leitura.close();
    const SqlDominio& sql = ConfereDominio(Origem(), tabelas);
    Mede(state, [&](const QString& trabalho, const QString& pasta) {
        LacoDominio(trabalho, QDir(pasta).filePath(QStringLiteral("ArqFolha01.txt")), sql, tabelas);
    });
}
BENCHMARK(BM_ConsoleDominioCApi)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
