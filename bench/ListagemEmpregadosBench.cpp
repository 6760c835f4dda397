// The employee summary listing of 5,000 employees (the selection, the look-ups, the blocks
// and the spool records) against a bare loop of the SQLite C API that reads the same rows
// through one prepared statement and writes the same 132-byte records. Before timing, both
// outputs are compared byte for byte.
#include "DataGenerator.h"
#include "core/Globals.h"
#include "core/Relogio.h"
#include "database/DataModel.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "registers/ListagemEmpregados.h"
#include "reports/PaginasSpool.h"
#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace {

constexpr int kEmpregados = 5000;
// A fixed time, because the page banner prints it and the two outputs must match byte for byte.
const QDateTime kMomento(QDate(2009, 3, 5), QTime(14, 7, 9));

// Made on the first call and removed at exit, with the database and both outputs in it.
QTemporaryDir& pasta() {
    static QTemporaryDir d;
    return d;
}
QString arquivoBanco() { return pasta().filePath(QStringLiteral("empregados.db")); }
QString arquivoSpool(const char* nome) { return pasta().filePath(QString::fromLatin1(nome)); }

// One company with three structure levels of 2, 40 last-level nodes and 5,000 employees.
void geraBanco() {
    db::Connection c;
    c.openSqlite(arquivoBanco());
    modelo::registraChaves();
    for (const char* t : {"dnvEmpresas", "dnvEstruturaOrganizacional", "dnvEmpregados", "dnvCargo",
                          "dnvHorarios", "dnvEstados", "dnvSituacaoRAIS", "dnvCausaRescisao",
                          "dnvRegrasApontamento", "dnvEventosApontamento"})
        bench::createTable(c, QString::fromLatin1(t));
    c.exec("CREATE INDEX IX_dnvEmpregados ON dnvEmpregados (CodigoEmpresa, CodigoEmpregado)");
    c.exec("INSERT INTO dnvEmpresas (Codigo, RazaoSocial, EOTam1, EOTam2, EOTam3) VALUES (1, 'Alfa', 2, 2, 2)");
    // One transaction for all the inserts below; without it SQLite would commit each row on its
    // own.
    db::Transaction tx(c);
    for (int n = 1; n <= 40; ++n)
        c.exec("INSERT INTO dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome) "
               "VALUES (1, ?, ?)",
               {QStringLiteral("0101%1").arg(n, 2, 10, QLatin1Char('0')),
                QStringLiteral("Setor %1").arg(n)});
    QSqlQuery q(c.database());
    q.prepare("INSERT INTO dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, DataAdmissao, Funcao, "
              "RemuneracaoFormaPagamento, EstruturaOrganizacional) VALUES (1, ?, ?, ?, ?, ?, ?)");
    // Picked by e % 4, these reach each payment case of listagemC: "1", blank, and anything else
    // ("5" and "3").
    const char* formas[] = {"1", "5", "3", ""};
    for (int e = 1; e <= kEmpregados; ++e) {
        q.bindValue(0, e);
        // 7919 shares no factor with 100000, so the 5,000 names are distinct and out of code
        // order: employee 1 gets 7919, employee 13 gets 2947.
        q.bindValue(1, QStringLiteral("Empregado %1 da Silva").arg((e * 7919) % 100000));
        // Written as yyyymmdd; employee 30 gets 20100703. The day stops at 28, so it exists in
        // every month.
        q.bindValue(2, QStringLiteral("20%1%2%3").arg(e % 20, 2, 10, QLatin1Char('0'))
                           .arg(1 + e % 12, 2, 10, QLatin1Char('0')).arg(1 + e % 28, 2, 10, QLatin1Char('0')));
        q.bindValue(3, e % 5 ? QStringLiteral("Auxiliar Administrativo") : QString(""));
        q.bindValue(4, QString::fromLatin1(formas[e % 4]));
        // Every fiftieth employee has no structure. The others run from 010101 to 010145 while
        // only 40 nodes exist, so 41 to 45 exercise the "not registered" text.
        q.bindValue(5, e % 50 ? QStringLiteral("0101%1").arg(1 + e % 45, 2, 10, QLatin1Char('0')) : QString(""));
        if (!q.exec()) throw std::runtime_error("insert failed");
    }
    tx.commit();
}

// Both loops take their selection from this one text, so they read the same rows in the same
// order.
const QString kSelect = ConsultaListagemEmpregados(QString(), true);

// ---- the program's listing -------------------------------------------------------------

void listagemPrograma(db::Connection& c, const QString& destino) {
    QFile f(destino);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Read on each call, so the look-ups are part of the program's measured time.
    const ReferenciasListagem refs = CarregaReferenciasListagem(c, 1);
    db::Recordset rs(c);
    rs.open(kSelect, {1});
    PaginasSpool spool(TituloListagemEmpregados(false), {}, LayoutListagemEmpregados(false));
    spool.inicia(&f);
    PercorreListagemEmpregados(rs, false, refs, [&spool](const QStringList& b) {
        return spool.escreve(b) == PaginasSpool::Resultado::Ok;
    });
    spool.finaliza();
}

// ---- the bare C API loop ---------------------------------------------------------------

struct CListagem {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    std::unordered_map<std::string, std::string> nos;  // structure code -> name
    CListagem() {
        const QByteArray p = arquivoBanco().toUtf8();
        // NOMUTEX drops the connection's own locking: only one thread at a time may use it.
        sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        const QByteArray sql = kSelect.toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        // The names are read once per object, so listagemC finds them in memory.
        sqlite3_stmt* n = nullptr;
        sqlite3_prepare_v2(db, "SELECT CodigoEstrutura, Nome FROM dnvEstruturaOrganizacional "
                               "WHERE CodigoEmpresa = 1", -1, &n, nullptr);
        while (sqlite3_step(n) == SQLITE_ROW)
            nos.emplace(reinterpret_cast<const char*>(sqlite3_column_text(n, 0)),
                        reinterpret_cast<const char*>(sqlite3_column_text(n, 1)));
        sqlite3_finalize(n);
    }
    ~CListagem() {
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // one.
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
};

// The first match wins, ignoring ASCII case; a missing column throws with its name as the message.
int coluna(sqlite3_stmt* st, const char* nome) {
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        if (sqlite3_stricmp(sqlite3_column_name(st, i), nome) == 0) return i;
    throw std::runtime_error(nome);
}

// Copied at once, since SQLite's pointer lasts only until the next step or conversion; NULL
// becomes an empty string.
std::string texto(sqlite3_stmt* st, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return t ? std::string(t) : std::string();
}

// True for an empty string as well as for one of spaces only.
bool branco(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

void listagemC(CListagem& l, const char* destino) {
    FILE* f = std::fopen(destino, "wb");
    char r[133];
    // 99 is already past the page limit, so the first row opens page 1; with no rows, no header is
    // written.
    int registros = 0, paginas = 0, linha = 99;
    auto grava = [&](const std::string& s) {
        // Each record is exactly 132 bytes with no line end: shorter text is padded with spaces,
        // longer text is cut.
        std::memset(r, ' ', 132);
        std::memcpy(r, s.data(), std::min<size_t>(s.size(), 132));
        std::fwrite(r, 1, 132, f);
        ++registros;
    };
    const std::string tracos(79, '-');
    // 7 + 53 + 19 characters make 79, the width of the rules; the title line also comes to 79 (71
    // + 4 + 4).
    const std::string banner =
        std::string("TAVRINO") + std::string(53, ' ') +
        kMomento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toStdString();
    char titulo[100];
    // The statement is reused between passes and must be reset before it can be bound again.
    sqlite3_reset(l.st);
    sqlite3_bind_int(l.st, 1, 1);
    // Looked up on the first call only. The positions hold for every CListagem because each one
    // prepares the same kSelect.
    static int cCodigo, cNome, cAdmissao, cFuncao, cForma, cEstrutura;
    static bool resolvido = false;
    if (!resolvido) {
        cCodigo = coluna(l.st, "CodigoEmpregado"); cNome = coluna(l.st, "Nome");
        cAdmissao = coluna(l.st, "DataAdmissao"); cFuncao = coluna(l.st, "Funcao");
        cForma = coluna(l.st, "RemuneracaoFormaPagamento");
        cEstrutura = coluna(l.st, "EstruturaOrganizacional");
        resolvido = true;
    }
    char buf[400];
    while (sqlite3_step(l.st) == SQLITE_ROW) {
        // Tested only between employees, so a block never splits. The header leaves `linha` at 4
        // and each block adds 7: after 12 blocks it is 88 and the next row turns the page, which
        // makes 417 pages for 5,000 employees.
        if (linha > 86) {
            if (paginas > 0) grava(tracos);
            ++paginas;
            // Record numbers start at 1. Page 1 takes 3 header records, 84 of blocks and the
            // closing rule, so page 2 starts at record 89.
            gInicioPagina[size_t(paginas)] = registros + 1;
            grava(banner);
            std::snprintf(titulo, sizeof titulo, "%-71sFL. %4d", "LISTAGEM DE EMPREGADOS (RESUMIDA)", paginas);
            grava(titulo);
            grava(tracos);
            linha = 4;
        }
        grava("Codigo  Nome");
        std::snprintf(buf, sizeof buf, "%6d  %-70s", sqlite3_column_int(l.st, cCodigo),
                      texto(l.st, cNome).c_str());
        grava(buf);
        grava("Dt.Admissao   Funcao                           Forma Pagto.");
        const std::string d = texto(l.st, cAdmissao), forma = texto(l.st, cForma);
        // Any code other than "1" or blank prints as 5-Horista, "3" included. The three texts are
        // all 12 wide.
        const char* pagto = forma == "1" ? "1-Mensalista" : branco(forma) ? "            " : "5-Horista   ";
        // Cuts day, month and year out of yyyymmdd: 20100703 prints as 03/07/2010. The offsets
        // need all eight digits, which geraBanco writes for every employee.
        std::snprintf(buf, sizeof buf, "%.2s/%.2s/%.4s    %-30s   %s", d.c_str() + 6, d.c_str() + 4,
                      d.c_str(), texto(l.st, cFuncao).c_str(), pagto);
        grava(buf);
        grava("Estrutura Organizacional");
        const std::string e = texto(l.st, cEstrutura);
        if (branco(e)) {
            grava(std::string(70, ' '));
        } else {
            // Employee 1 prints "010102-Setor 2"; employee 40, whose code is 010141, has no node
            // and prints "010141-Nao Cadastrado!".
            const auto it = l.nos.find(e);
            grava(e + (it == l.nos.end() ? "-Nao Cadastrado!" : "-" + it->second));
        }
        grava(tracos);
        linha += 7;
    }
    // One entry past the last page, so that any page's length is the next start minus its own: 89
    // - 1 = 88 records for page 1.
    gInicioPagina[size_t(paginas) + 1] = registros + 1;
    gTotalPaginas = std::int16_t(paginas);
    std::fclose(f);
}

bool PreparaListagemEmpregados();
bool Preparado() {
    // Runs once, for whichever benchmark comes first; the result is kept, so a mismatch skips
    // both.
    static const bool pronto = PreparaListagemEmpregados();
    return pronto;
}

void BM_ListagemResumoPrograma(benchmark::State& state) {
    if (!Preparado()) return state.SkipWithError("the two loops differ");
    // Opened before the timed loop, so connecting is not measured.
    db::Connection c;
    c.openSqlite(arquivoBanco());
    const QString destino = arquivoSpool("programa.dat");
    for (auto _ : state) listagemPrograma(c, destino);
    state.counters["records"] = double(QFile(destino).size() / kTamanhoRegistroSpool);
}

void BM_ListagemResumoCApi(benchmark::State& state) {
    if (!Preparado()) return state.SkipWithError("the two loops differ");
    CListagem l;
    const QByteArray destino = arquivoSpool("capi.dat").toUtf8();
    for (auto _ : state) listagemC(l, destino.constData());
    state.counters["records"] = double(QFile(QString::fromUtf8(destino)).size() / kTamanhoRegistroSpool);
}

BENCHMARK(BM_ListagemResumoPrograma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListagemResumoCApi)->Unit(benchmark::kMillisecond);

// Generates the database and checks that both loops write the same bytes; false otherwise.
bool PreparaListagemEmpregados() {
    // Must come before either output is made, and stays in force for the timed runs: the program's
    // banner has to show the moment listagemC takes from kMomento.
    DefineRelogio([] { return kMomento; });
    gSqlContagem = QStringLiteral("count(*) qtd");  // the look-ups count their tables first
    geraBanco();
    {
        db::Connection c;
        c.openSqlite(arquivoBanco());
        listagemPrograma(c, arquivoSpool("programa.dat"));
    }
    {
        CListagem l;
        listagemC(l, arquivoSpool("capi.dat").toUtf8().constData());
    }
    QFile a(arquivoSpool("programa.dat")), b(arquivoSpool("capi.dat"));
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    const QByteArray x = a.readAll(), y = b.readAll();
    // Two empty files would compare equal, so an empty output also counts as a failure.
    if (x != y || x.isEmpty()) {
        std::fprintf(stderr, "employee listing: the two loops differ (%lld and %lld bytes)\n",
                     static_cast<long long>(x.size()), static_cast<long long>(y.size()));
        return false;
    }
    return true;
}

} // namespace
