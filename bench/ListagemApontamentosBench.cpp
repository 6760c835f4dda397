// The daily listing (mode "2", the console's start boxes, raw output to a file) over 1,000
// employees x 31 days on SQLite, through the console's run, against a bare loop of the SQLite
// C API that reads the same rows through one prepared statement into plain structs and
// writes the same bytes with the same line builders and page rule. Before timing the two
// files are compared byte for byte. "pico_MB": the peak resident memory of the console's run.
#include "Medicao.h"
#include "MesConsole.h"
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
#include <stdexcept>

namespace {

using mesconsole::kDias;
using mesconsole::kEmpregados;
using mesconsole::kInicio;
const QDateTime kMomento(QDate(2024, 4, 2), QTime(9, 0));

void Gera(db::Connection& c) {
    mesconsole::CriaBanco(c);
    db::Transaction tx(c);
    c.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, NumInscricao, ApontamentoInicio, ApontamentoFim) "
           "values (1, 'EMPRESA', '012.345.678/0001-95', '20240301', '20240331')");
    db::BulkStatement emp(c, "Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, Funcao, DataAdmissao, "
                             "NumeroChapa) values (1, ?, ?, 'OPERADOR', '20200101', ?)");
    db::BulkStatement dia(c, "Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, DiaSemana, "
                             "Feriado, Folga, Ferias, HorasExtras, HorasExtrasEnt, Faltas, Atrasos, Apont01, Apont02, "
                             "Apont03, Apont04, Observacoes) values (1, ?, ?, ?, 'N', 'N', 'N', ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int e = 1; e <= kEmpregados; ++e) {
        emp.bindInt(0, e);
        emp.bindText(1, QStringLiteral("EMPREGADO %1").arg(e));
        emp.bindInt(2, e % 500);
        emp.run();
        for (int d = 0; d < kDias; ++d) {
            const QDate data = kInicio.addDays(d);
            const bool falta = (e + d) % 17 == 0;
            dia.bindInt(0, e);
            dia.bindText(1, data.toString(QStringLiteral("yyyyMMdd")));
            dia.bindText(2, mesconsole::DiaSemana(data));
            dia.bindCents(3, (e * 7 + d) % 5 == 0 ? 130 : 0);
            dia.bindCents(4, (e * 7 + d) % 5 == 0 ? 30 : 0);
            dia.bindCents(5, falta ? 100 : 0);
            dia.bindCents(6, (e + d) % 11 == 0 ? 5 : 0);
            for (int k = 0; k < 4; ++k)
                dia.bindText(7 + k, falta ? QString() : QStringList{"08.00", "12.00", "13.00", "17.00"}[k]);
            dia.bindText(11, (e + d) % 29 == 0 ? QStringLiteral("AF.DOENCA") : QString());
            dia.run();
        }
    }
    tx.commit();
}

QTemporaryDir& pasta() {
    static QTemporaryDir d;
    return d;
}

QString Origem() {
    static const QString caminho = mesconsole::GeraBanco(pasta().filePath(QStringLiteral("Listagem.db")), Gera);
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

// The bare loop: one selection of the columns the listing reads, plain structs, the same
// builders and page rule, the same bytes to the file.
void LacoBase(const QString& origem, const QString& saida) {
    sqlite3* db = nullptr;
    if (sqlite3_open(origem.toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("open");
    ContextoConsole ctx;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "Select RazaoSocial, NumInscricao from dnvEmpresas where Codigo = 1", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) {
        ctx.mRazaoSocial = text::padKeep(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), 40);
        ctx.mNumInscricao = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db,
                       "Select CodigoEmpregado, Nome, Funcao, DataAdmissao, NumeroChapa, EstruturaOrganizacional "
                       "from dnvEmpregados where CodigoEmpresa = 1 Order by CodigoEmpregado",
                       -1, &st, nullptr);
    auto texto = [](sqlite3_stmt* s, int i) {
        const unsigned char* t = sqlite3_column_text(s, i);
        return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        EmpregadoConsole e;
        e.CodigoEmpregado = sqlite3_column_int(st, 0);
        e.Nome = texto(st, 1);
        e.Funcao = texto(st, 2);
        e.DataAdmissao = texto(st, 3);
        e.NumeroChapa = texto(st, 4);
        e.EstruturaOrganizacional = texto(st, 5);
        ctx.mRsEmpregados.push_back(e);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db,
                       "Select CodigoEmpregado, DataApontamento, DiaSemana, Folga, Ferias, HorasExtras, HorasExtrasEnt, "
                       "Faltas, Atrasos, Apont01, Apont02, Apont03, Apont04, Observacoes from dnvApontamentos where "
                       "CodigoEmpresa = 1 And DataApontamento >= '20240301' And DataApontamento <= '20240331' "
                       "Order by CodigoEmpregado, DataApontamento",
                       -1, &st, nullptr);
    auto minutos = [&](int col) {
        const qint64 c = qRound64(sqlite3_column_double(st, col) * 100);
        return c / 100 * 60 + c % 100;
    };
    ctx.mRsApontamentos.linhas.reserve(size_t(kEmpregados) * kDias);
    while (sqlite3_step(st) == SQLITE_ROW) {
        Apontamento a;
        a.CodigoEmpregado = sqlite3_column_int(st, 0);
        a.DataApontamento = QDate::fromString(texto(st, 1), QStringLiteral("yyyyMMdd"));
        a.DiaSemana = texto(st, 2);
        a.Folga = texto(st, 3);
        a.Ferias = texto(st, 4);
        a.atual.HorasExtras = minutos(5);
        a.atual.HorasExtrasEnt = minutos(6);
        a.atual.Faltas = qRound64(sqlite3_column_double(st, 7) * 100);
        a.atual.Atrasos = minutos(8);
        for (int k = 0; k < 4; ++k)
            a.Apont[size_t(k)] = TextoCurto::deUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 9 + k)));
        a.Observacoes = texto(st, 13);
        ctx.mRsApontamentos.linhas.push_back(std::move(a));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    ctx.mRsApontamentos.indexa([](const Apontamento& a) { return a.CodigoEmpregado; });

    relatorios::DestinoArquivo destino(saida);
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
    for (ctx.empregado = 0; ctx.empregado < qsizetype(ctx.mRsEmpregados.size()); ++ctx.empregado) {
        const EmpregadoConsole& e = ctx.empregadoAtual();
        ctx.mNomeEmpregado = text::padCut(e.Nome, 40);
        ctx.mFuncao = text::padKeep(e.Funcao, 30);
        ctx.mHorarioSeg = QString(20, QLatin1Char(' '));
        ctx.mCodigoEstrutura = e.EstruturaOrganizacional;
        ctx.mDescricaoEstrutura = QString(41, QLatin1Char(' '));
        listagens::ListaApontamentos(ctx, pag, o);
    }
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
}

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Relogio {
    Relogio() { DefineRelogio([] { return kMomento; }); }
    ~Relogio() { DefineRelogio({}); }
};

void Confere() {
    static bool conferido = false;
    if (conferido)
        return;
    const QString a = pasta().filePath(QStringLiteral("programa.txt"));
    const QString b = pasta().filePath(QStringLiteral("base.txt"));
    {
        db::Connection c;
        c.openSqlite(Origem());
        RodaListagem(c, a);
    }
    LacoBase(Origem(), b);
    if (Le(a) != Le(b) || Le(a).isEmpty())
        throw std::runtime_error("the listing differs from the bare loop's");
    conferido = true;
}

void BM_ListagemApontamentosCApi(benchmark::State& state) {
    Relogio r;
    listagens::InstalaCorposListagem();
    Confere();
    const QString saida = pasta().filePath(QStringLiteral("base.txt"));
    for (auto _ : state)
        LacoBase(Origem(), saida);
    LimpaCorposConsole();
}

void BM_ListagemApontamentos(benchmark::State& state) {
    Relogio r;
    listagens::InstalaCorposListagem();
    Confere();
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

} // namespace

BENCHMARK(BM_ListagemApontamentosCApi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListagemApontamentos)->Unit(benchmark::kMillisecond)->Iterations(3);
