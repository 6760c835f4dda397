// The monthly movement run (console mode "3") over 1,000 employees × 31 calculated days on
// SQLite: the run's bulk loads, the movement of each employee (sums, overtime bands, the
// lateness compensation, postings), the band columns and the movement rows written in the
// run's one transaction, and the "1) SoftBras" file. The bare loop does the same with the
// SQLite C API alone: prepared once, bound, stepped; one transaction; WAL; the same day
// columns read, the same band updates, movement deletes and inserts, the same file bytes.
#include "Medicao.h"
#include "MesConsole.h"
#include "calculation/faixas/FaixasHorasExtras.h"
#include "core/Globals.h"
#include "platform/db/BulkStatement.h"
#include "reports/ContextoConsole.h"
#include "reports/ExecucaoConsole.h"
#include "reports/folha/MovimentoMensal.h"
#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

using mesconsole::kDias;
using mesconsole::kEmpregados;
using mesconsole::kInicio;

void Gera(db::Connection& c) {
    mesconsole::CriaBanco(c);
    db::Transaction tx(c);
    c.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, EOTam1, EODescricao1, ApontamentoInicio, "
           "ApontamentoFim, EventoApontamento) values (1, 'EMPRESA', 2, 'SETOR', '20240301', '20240331', 1)");
    c.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome) values (1, '01', 'A')");
    mesconsole::InsereEventos(c, {"EvAdicionalNoturno", "EvFaltasDiasDesc", "EvDSRDiasDesc", "EvAtrasosDesc"},
                              {60, 61, 62, 63});
    db::BulkStatement emp(c, "Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, Funcao, "
                             "EstruturaOrganizacional, DataAdmissao, EventoApontamento, RemuneracaoFormaPagamento) "
                             "values (1, ?, ?, 'OPERADOR', '01', '20200101', 1, '1')");
    db::BulkStatement dia(c, "Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, DiaSemana, "
                             "Feriado, Folga, Ferias, HorasExtras, HorasExtrasEnt, HorasExtrasSai, AdicNoturno, "
                             "Faltas, DSR, Atrasos, Apont01, Apont02) values (1, ?, ?, ?, 'N', ?, 'N', ?, ?, ?, ?, ?, ?, ?, "
                             "'08.00', '17.00')");
    mesconsole::Sorteio sorteio;
    const auto centavos = [](int m) { return qint64(m / 60 * 100 + m % 60); };
    for (int e = 1; e <= kEmpregados; ++e) {
        emp.bindInt(0, e);
        emp.bindText(1, QStringLiteral("EMPREGADO %1").arg(e));
        emp.run();
        for (int d = 0; d < kDias; ++d) {
            const QDate data = kInicio.addDays(d);
            const int extra = sorteio(5) == 0 ? 0 : sorteio(240);
            dia.bindInt(0, e);
            dia.bindText(1, data.toString(QStringLiteral("yyyyMMdd")));
            dia.bindText(2, mesconsole::DiaSemana(data));
            dia.bindText(3, data.dayOfWeek() == 7 ? QStringLiteral("S") : QStringLiteral("N"));
            dia.bindCents(4, centavos(extra));
            dia.bindCents(5, centavos(extra / 4));
            dia.bindCents(6, centavos(extra - extra / 4));
            dia.bindCents(7, centavos(sorteio(4) == 0 ? sorteio(120) : 0));
            const bool falta = sorteio(20) == 0;
            dia.bindCents(8, falta ? 100 : 0);
            dia.bindCents(9, falta && sorteio(2) == 0 ? 100 : 0);
            dia.bindCents(10, centavos(sorteio(6) == 0 ? sorteio(30) : 0));
            dia.run();
        }
    }
    tx.commit();
}

QString Origem() {
    static QTemporaryDir pasta;
    static const QString caminho = mesconsole::GeraBanco(pasta.filePath(QStringLiteral("Movimento.db")), Gera);
    return caminho;
}

void RodaMovimento(db::Connection& c, const QString& pasta, benchmark::State& state) {
    gEmpresa = 1;
    gTipoHora = QStringLiteral("HM");
    const bool concluida = mesconsole::RodaConsole(c, QLatin1Char('3'), [&](ContextoConsole& ctx) {
        ctx.opcoes.lstLayOutFolha = QStringLiteral("1) SoftBras");
        ctx.ambiente.pastaTrabalho = pasta;
    });
    if (!concluida)
        state.SkipWithError("the run did not end");
}

void BM_MovimentoMensal(benchmark::State& state) {
    const QString origem = Origem();
    QTemporaryDir pasta;
    const QString trabalho = pasta.filePath(QStringLiteral("trabalho.db"));
    folha::InstalaMovimentoMensal();
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        medicao::Copia(origem, trabalho);
        medicao::ZeraPico();
        state.ResumeTiming();
        db::Connection c;
        c.openSqlite(trabalho);
        RodaMovimento(c, pasta.path(), state);
        pico = std::max(pico, medicao::PicoMB());
    }
    LimpaCorposConsole();
    state.counters["dias_por_s"] =
        benchmark::Counter(double(state.iterations()) * kEmpregados * kDias, benchmark::Counter::kIsRate);
    state.counters["pico_MB"] = pico;
}
BENCHMARK(BM_MovimentoMensal)->Unit(benchmark::kMillisecond)->UseRealTime();

const char* Texto(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// One column of the current row read as what it holds.
std::int64_t Toca(sqlite3_stmt* s, int i) {
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(s, i);
    case SQLITE_FLOAT: return std::int64_t(sqlite3_column_double(s, i));
    case SQLITE_TEXT: return sqlite3_column_bytes(s, i);
    default: return 0;
    }
}

void BM_MovimentoMensalCApi(benchmark::State& state) {
    const QString origem = Origem();
    QTemporaryDir pasta;
    const QString trabalho = pasta.filePath(QStringLiteral("trabalho.db"));
    const QString arquivo = pasta.filePath(QStringLiteral("ArqFolha01.txt"));
    db::Connection leitura;
    leitura.openSqlite(origem);
    TabelasEventos tabelas;
    tabelas.carrega(leitura);
    leitura.close();
    const TabelaEventosApontamento& t = tabelas.tabelas().front();
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        medicao::Copia(origem, trabalho);
        medicao::ZeraPico();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open(trabalho.toUtf8().constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);

        // The employees and the company's movement, as the run reads them.
        sqlite3_stmt* emp = nullptr;
        sqlite3_prepare_v2(db, "Select CodigoEmpregado, DataAdmissao, RescisaoDataSaida, EventoApontamento, "
                               "EventoApontamento1, RemuneracaoFormaPagamento, NumeroRegistro from dnvEmpregados "
                               "Where CodigoEmpresa = ? Order by CodigoEmpregado", -1, &emp, nullptr);
        sqlite3_bind_int(emp, 1, 1);
        std::vector<int> empregados;
        std::int64_t toque = 0;
        while (sqlite3_step(emp) == SQLITE_ROW) {
            empregados.push_back(sqlite3_column_int(emp, 0));
            for (int i = 1; i < 7; ++i)
                toque += sqlite3_column_bytes(emp, i);
        }
        sqlite3_finalize(emp);
        sqlite3_stmt* mov = nullptr;
        sqlite3_prepare_v2(db, "Select CodigoEmpresa, CodigoEmpregado, CodigoEvento, Referencia, Valor, Alterado from "
                               "dnvMovimentoMensal Where CodigoEmpresa = ? Order by CodigoEmpregado, CodigoEvento",
                           -1, &mov, nullptr);
        sqlite3_bind_int(mov, 1, 1);
        while (sqlite3_step(mov) == SQLITE_ROW)
            toque += sqlite3_column_bytes(mov, 5);
        sqlite3_finalize(mov);

        sqlite3_stmt* sel = nullptr;
        sqlite3_prepare_v2(db,
                           "Select * from dnvApontamentos where CodigoEmpresa = ? And DataApontamento >= ? And "
                           "DataApontamento <= ? Order by CodigoEmpregado, DataApontamento",
                           -1, &sel, nullptr);
        sqlite3_bind_int(sel, 1, 1);
        sqlite3_bind_text(sel, 2, "20240301", -1, SQLITE_STATIC);
        sqlite3_bind_text(sel, 3, "20240331", -1, SQLITE_STATIC);
        const int n = sqlite3_column_count(sel);
        QHash<QByteArray, int> col;
        for (int i = 0; i < n; ++i)
            col.insert(QByteArray(sqlite3_column_name(sel, i)).toLower(), i);
        const int cEmp = col.value("codigoempregado"), cData = col.value("dataapontamento"),
                  cDia = col.value("diasemana"), cFolga = col.value("folga"), cFeriado = col.value("feriado"),
                  cFerias = col.value("ferias"), cFuncao = col.value("funcaorelogio"), cHE = col.value("horasextras"),
                  cEnt = col.value("horasextrasent"), cSai = col.value("horasextrassai"),
                  cAdic = col.value("adicnoturno"), cAtrasos = col.value("atrasos"), cFaltas = col.value("faltas"),
                  cDSR = col.value("dsr");
        const auto centesimos = [&](int c) { return qRound64(sqlite3_column_double(sel, c) * 100); };
        const auto minutos = [&](int c) {
            const qint64 v = centesimos(c);
            return v / 100 * 60 + v % 100;
        };
        std::vector<Apontamento> dias;
        std::vector<QByteArray> datas;
        dias.reserve(size_t(kEmpregados) * kDias);
        datas.reserve(size_t(kEmpregados) * kDias);
        while (sqlite3_step(sel) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i)  // every column read in its own type, as the run reads them
                toque += Toca(sel, i);
            Apontamento a;
            a.CodigoEmpresa = 1;
            a.CodigoEmpregado = sqlite3_column_int(sel, cEmp);
            const char* d = Texto(sel, cData);
            a.DataApontamento = QDate((d[0] - '0') * 1000 + (d[1] - '0') * 100 + (d[2] - '0') * 10 + (d[3] - '0'),
                                      (d[4] - '0') * 10 + (d[5] - '0'), (d[6] - '0') * 10 + (d[7] - '0'));
            datas.emplace_back(d, 8);
            a.DiaSemana = QString::fromLatin1(Texto(sel, cDia));
            a.Folga = QString::fromLatin1(Texto(sel, cFolga));
            a.Feriado = QString::fromLatin1(Texto(sel, cFeriado));
            a.Ferias = QString::fromLatin1(Texto(sel, cFerias));
            a.FuncaoRelogio = QString::fromLatin1(Texto(sel, cFuncao));
            a.atual.HorasExtras = minutos(cHE);
            a.atual.HorasExtrasEnt = minutos(cEnt);
            a.atual.HorasExtrasSai = minutos(cSai);
            a.atual.AdicNoturno = minutos(cAdic);
            a.atual.Atrasos = minutos(cAtrasos);
            a.atual.Faltas = centesimos(cFaltas);
            a.atual.DSR = centesimos(cDSR);
            dias.push_back(std::move(a));
        }
        sqlite3_finalize(sel);
        benchmark::DoNotOptimize(toque);

        sqlite3_stmt* upd = nullptr;
        sqlite3_prepare_v2(db,
                           "Update dnvApontamentos Set HorasExtrasQtd1 = ?, HorasExtrasQtd2 = ?, HorasExtrasQtd3 = ?, "
                           "HorasExtrasQtd4 = ?, HorasExtrasEve1 = ?, HorasExtrasEve2 = ?, HorasExtrasEve3 = ?, "
                           "HorasExtrasEve4 = ? Where CodigoEmpresa = ? And CodigoEmpregado = ? And DataApontamento = ?",
                           -1, &upd, nullptr);
        sqlite3_stmt* apaga = nullptr;
        sqlite3_prepare_v2(db, "Delete from dnvMovimentoMensal Where CodigoEmpresa = ? And CodigoEmpregado = ?", -1,
                           &apaga, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db, "Insert into dnvMovimentoMensal (CodigoEmpresa, CodigoEmpregado, CodigoEvento, "
                               "Referencia, Valor, Alterado) Values (?, ?, ?, ?, ?, ?)", -1, &ins, nullptr);
        const faixas::OpcoesFaixas opcoes = faixas::OpcoesFaixas::de(QStringLiteral("3"), Variante{}, false, false);
        faixas::ResultadoFaixas r;
        QByteArray bytes;
        std::vector<std::pair<int, std::int64_t>> postagens;
        struct Linha {
            int empregado, evento;
            std::int64_t referencia;
        };
        std::vector<Linha> linhas;
        const auto hmm = [](std::int64_t m) { return m / 60 * 100 + m % 60; };
        for (size_t i = 0; i < dias.size(); i += kDias) {
            const std::span<Apontamento> mes(dias.data() + i, kDias);
            const int e = mes[0].CodigoEmpregado;
            r.zera();
            faixas::EmpregadoFaixas empregado;
            empregado.EventoApontamento = 1;
            faixas::ClassificacaoHorasExtras c(tabelas.tabelas(), 1, empregado, opcoes, r);
            std::int64_t adic = 0, faltas = 0, dsr = 0, atrasos = 0;
            for (size_t k = 0; k < mes.size(); ++k) {
                const ResultadosDia& x = mes[k].atual;
                adic += x.AdicNoturno;
                faltas += x.Faltas;
                dsr += x.DSR;
                atrasos += x.Atrasos;
                if (x.HorasExtras > 0)
                    c.DistribuiHorasExtrasDia(mes, k);
            }
            for (size_t k = 0; k < mes.size(); ++k)
                if (const Apontamento& a = mes[k]; a.atual.HorasExtras > 0) {
                    for (int j = 0; j < 4; ++j) {
                        sqlite3_bind_double(upd, 1 + j, double(hmm(a.HorasExtrasQtd[size_t(j)])) / 100.0);
                        sqlite3_bind_int(upd, 5 + j, a.HorasExtrasEve[size_t(j)]);
                    }
                    const QByteArray& data = datas[i + k];
                    sqlite3_bind_int(upd, 9, 1);
                    sqlite3_bind_int(upd, 10, e);
                    sqlite3_bind_text(upd, 11, data.constData(), int(data.size()), SQLITE_STATIC);
                    sqlite3_step(upd);
                    sqlite3_reset(upd);
                }
            postagens.clear();
            if (adic > 0) postagens.push_back({t.evAdicionalNoturno, hmm(adic)});
            if (faltas > 0) postagens.push_back({t.evFaltasDiasDesc, faltas});
            if (dsr > 0) postagens.push_back({t.evDSRDiasDesc, dsr});
            if (atrasos > 0) postagens.push_back({t.evAtrasosDesc, hmm(atrasos)});
            for (const faixas::EventoHE& h : r.eventosHE)
                postagens.push_back({h.evento, hmm(h.minutos)});
            std::sort(postagens.begin(), postagens.end());
            for (const auto& [evento, ref] : postagens)
                linhas.push_back({e, evento, ref});
        }
        // The run's order of writes: the band columns (above), the run's employees' movement
        // deleted, the new rows inserted; the file's records from the rows.
        for (int e : empregados) {
            sqlite3_bind_int(apaga, 1, 1);
            sqlite3_bind_int(apaga, 2, e);
            sqlite3_step(apaga);
            sqlite3_reset(apaga);
        }
        for (const Linha& l : linhas) {
            sqlite3_bind_int(ins, 1, 1);
            sqlite3_bind_int(ins, 2, l.empregado);
            sqlite3_bind_int(ins, 3, l.evento);
            sqlite3_bind_double(ins, 4, double(l.referencia) / 100.0);
            sqlite3_bind_double(ins, 5, 0.0);
            sqlite3_bind_text(ins, 6, "N", 1, SQLITE_STATIC);
            sqlite3_step(ins);
            sqlite3_reset(ins);
            char registro[17];
            std::snprintf(registro, sizeof registro, "%02d%04d%03d%05lld\r\n", 1, l.empregado, l.evento,
                          static_cast<long long>(l.referencia));
            bytes.append(registro, 16);
        }
        sqlite3_finalize(upd);
        sqlite3_finalize(apaga);
        sqlite3_finalize(ins);
        QFile f(arquivo + QStringLiteral(".tmp"));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            state.SkipWithError("output");
        f.close();
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        QFile::remove(arquivo);
        QFile::rename(arquivo + QStringLiteral(".tmp"), arquivo);
        sqlite3_close(db);
        pico = std::max(pico, medicao::PicoMB());
    }
    state.counters["dias_por_s"] =
        benchmark::Counter(double(state.iterations()) * kEmpregados * kDias, benchmark::Counter::kIsRate);
    state.counters["pico_MB"] = pico;
}
BENCHMARK(BM_MovimentoMensalCApi)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same run on the PostgreSQL server of TAVRINO_BENCH_PG, in a schema of its own.
void BM_MovimentoMensalPostgreSQL(benchmark::State& state) {
    mesconsole::EsquemaPostgres banco(QStringLiteral("bench_movimento"), Gera);
    if (!banco.pronto()) {
        state.SkipWithError("TAVRINO_BENCH_PG is not set");
        return;
    }
    QTemporaryDir pasta;
    folha::InstalaMovimentoMensal();
    double pico = 0;
    for (auto _ : state) {
        medicao::ZeraPico();
        RodaMovimento(banco.conexao(), pasta.path(), state);
        pico = std::max(pico, medicao::PicoMB());
    }
    LimpaCorposConsole();
    state.counters["dias_por_s"] =
        benchmark::Counter(double(state.iterations()) * kEmpregados * kDias, benchmark::Counter::kIsRate);
    state.counters["pico_MB"] = pico;
}
BENCHMARK(BM_MovimentoMensalPostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
