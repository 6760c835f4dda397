// A time-card run of the console over a month of 1,000 employees × 31 days on SQLite: the
// run's bulk loads, a stand-in body that splits each employee's overtime into bands and
// writes a 131-character line per day to the matrix output, the band pairs written back in
// the run's one transaction and the output written to a file. The bare loop does the same
// with the SQLite C API alone: one prepared selection of every column, the same split, one
// prepared update per changed row in one transaction (WAL), the same bytes to the file.
#include "Medicao.h"
#include "MesConsole.h"
#include "calculation/faixas/FaixasHorasExtras.h"
#include "core/Globals.h"
#include "platform/db/BulkStatement.h"
#include "platform/text/Text.h"
#include "reports/ContextoConsole.h"
#include "reports/ExecucaoConsole.h"
#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using mesconsole::kDias;
using mesconsole::kEmpregados;
using mesconsole::kInicio;

QString Hora(int minutos) {
    minutos %= 1440;
    return QStringLiteral("%1.%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// The company, a daily event table, the employees and their month.
void Gera(db::Connection& c) {
    mesconsole::CriaBanco(c);
    db::Transaction tx(c);
    c.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, EOTam1, EODescricao1, ApontamentoInicio, "
           "ApontamentoFim, EventoApontamento) values (1, 'EMPRESA', 2, 'SETOR', '20240301', '20240331', 1)");
    c.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome) values (1, '01', 'A')");
    mesconsole::InsereEventos(c, {}, {});
    db::BulkStatement emp(c, "Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, Funcao, "
                             "EstruturaOrganizacional, DataAdmissao, EventoApontamento) values (1, ?, ?, 'OPERADOR', '01', "
                             "'20200101', 1)");
    db::BulkStatement dia(c, "Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, DiaSemana, "
                             "Feriado, Folga, Ferias, HorasExtras, HorasExtrasEnt, HorasExtrasSai, Apont01, Apont02, "
                             "Apont03, Apont04) values (1, ?, ?, ?, 'N', ?, 'N', ?, ?, ?, ?, ?, ?, ?)");
    mesconsole::Sorteio sorteio;
    for (int e = 1; e <= kEmpregados; ++e) {
        emp.bindInt(0, e);
        emp.bindText(1, QStringLiteral("EMPREGADO %1").arg(e));
        emp.run();
        for (int d = 0; d < kDias; ++d) {
            const QDate data = kInicio.addDays(d);
            const int extra = sorteio(5) == 0 ? 0 : sorteio(240);
            const auto centavos = [](int m) { return qint64(m / 60 * 100 + m % 60); };
            dia.bindInt(0, e);
            dia.bindText(1, data.toString(QStringLiteral("yyyyMMdd")));
            dia.bindText(2, mesconsole::DiaSemana(data));
            dia.bindText(3, data.dayOfWeek() == 7 ? QStringLiteral("S") : QStringLiteral("N"));
            dia.bindCents(4, centavos(extra));
            dia.bindCents(5, centavos(extra / 4));
            dia.bindCents(6, centavos(extra - extra / 4));
            dia.bindText(7, Hora(480));
            dia.bindText(8, Hora(720));
            dia.bindText(9, Hora(780));
            dia.bindText(10, Hora(1020 + extra - extra / 4));
            dia.run();
        }
    }
    tx.commit();
}

// The database of the benchmark, generated once.
QString Origem() {
    static QTemporaryDir pasta;
    static const QString caminho = mesconsole::GeraBanco(pasta.filePath(QStringLiteral("Console.db")), Gera);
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

void BM_ConsoleCartaoCApi(benchmark::State& state) {
    const QString origem = Origem();
    QTemporaryDir pasta;
    const QString trabalho = pasta.filePath(QStringLiteral("trabalho.db"));
    const QString saida = pasta.filePath(QStringLiteral("matricial.txt"));
    // The event table as the console reads it, once: the bare loop's own business is the rows.
    db::Connection leitura;
    leitura.openSqlite(origem);
    TabelasEventos tabelas;
    tabelas.carrega(leitura);
    leitura.close();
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
        sqlite3_stmt* sel = nullptr;
        sqlite3_prepare_v2(db,
                           "Select * from dnvApontamentos where CodigoEmpresa = ? And DataApontamento >= ? And "
                           "DataApontamento <= ? Order by CodigoEmpregado, DataApontamento",
                           -1, &sel, nullptr);
        sqlite3_bind_int(sel, 1, 1);
        sqlite3_bind_text(sel, 2, "20240301", -1, SQLITE_STATIC);
        sqlite3_bind_text(sel, 3, "20240331", -1, SQLITE_STATIC);
        const int n = sqlite3_column_count(sel);
        int cEmp = 0, cData = 0, cDia = 0, cFolga = 0, cHE = 0, cEnt = 0, cSai = 0, cA1 = 0;
        for (int i = 0; i < n; ++i) {
            const QByteArray nome = QByteArray(sqlite3_column_name(sel, i)).toLower();
            if (nome == "codigoempregado") cEmp = i;
            else if (nome == "dataapontamento") cData = i;
            else if (nome == "diasemana") cDia = i;
            else if (nome == "folga") cFolga = i;
            else if (nome == "horasextras") cHE = i;
            else if (nome == "horasextrasent") cEnt = i;
            else if (nome == "horasextrassai") cSai = i;
            else if (nome == "apont01") cA1 = i;
        }
        const auto minutos = [&](int col) {
            const qint64 c = qRound64(sqlite3_column_double(sel, col) * 100);
            return c / 100 * 60 + c % 100;
        };
        std::vector<Apontamento> dias;
        dias.reserve(size_t(kEmpregados) * kDias);
        std::int64_t toque = 0;
        while (sqlite3_step(sel) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i)  // every column read, as the run reads them
                toque += sqlite3_column_bytes(sel, i);
            Apontamento a;
            a.CodigoEmpresa = 1;
            a.CodigoEmpregado = sqlite3_column_int(sel, cEmp);
            a.DataApontamento = QDate::fromString(QString::fromLatin1(reinterpret_cast<const char*>(sqlite3_column_text(sel, cData))),
                                                  QStringLiteral("yyyyMMdd"));
            a.DiaSemana = QString::fromLatin1(reinterpret_cast<const char*>(sqlite3_column_text(sel, cDia)));
            a.Folga = QString::fromLatin1(reinterpret_cast<const char*>(sqlite3_column_text(sel, cFolga)));
            a.Feriado = a.Ferias = QStringLiteral("N");
            a.atual.HorasExtras = minutos(cHE);
            a.atual.HorasExtrasEnt = minutos(cEnt);
            a.atual.HorasExtrasSai = minutos(cSai);
            for (int k = 0; k < 4; ++k)
                a.Apont[size_t(k)] = TextoCurto::deUtf8(reinterpret_cast<const char*>(sqlite3_column_text(sel, cA1 + k)));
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
        const faixas::OpcoesFaixas opcoes = faixas::OpcoesFaixas::de(QStringLiteral("1"), Variante{}, false, false);
        faixas::ResultadoFaixas r;
        QByteArray bytes;
        for (size_t i = 0; i < dias.size(); i += kDias) {
            const std::span<Apontamento> mes(dias.data() + i, kDias);
            r.zera();
            faixas::EmpregadoFaixas empregado;
            empregado.EventoApontamento = 1;
            faixas::ClassificaEmpregado(mes, tabelas.tabelas(), 1, empregado, opcoes, r);
            for (const Apontamento& a : mes) {
                if (a.HorasExtrasQtd[0] || a.HorasExtrasQtd[1] || a.HorasExtrasQtd[2] || a.HorasExtrasQtd[3]) {
                    for (int k = 0; k < 4; ++k) {
                        const qint64 m = a.HorasExtrasQtd[size_t(k)];
                        sqlite3_bind_double(upd, 1 + k, double(m / 60 * 100 + m % 60) / 100.0);
                        sqlite3_bind_int(upd, 5 + k, a.HorasExtrasEve[size_t(k)]);
                    }
                    const QByteArray data = a.DataApontamento.toString(QStringLiteral("yyyyMMdd")).toLatin1();
                    sqlite3_bind_int(upd, 9, 1);
                    sqlite3_bind_int(upd, 10, a.CodigoEmpregado);
                    sqlite3_bind_text(upd, 11, data.constData(), int(data.size()), SQLITE_TRANSIENT);
                    sqlite3_step(upd);
                    sqlite3_reset(upd);
                }
                bytes += text::toCp1252(Linha(a)) + "\r\n";
            }
        }
        sqlite3_finalize(upd);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QFile f(saida);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            state.SkipWithError("output");
        f.close();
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
    mesconsole::EsquemaPostgres banco(QStringLiteral("bench_console"), Gera);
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

} // namespace
