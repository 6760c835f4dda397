// The recalculation (mode "2") of one month of 1,000 employees (31,000 stored day rows)
// through the run engine with the real calculation installed, end to end: load the rows and
// the hours bank, calculate, bank, write, apply the excuses, commit. The rule has
// tolerances, rounding tables and the automatic hours bank on for overtime; some employees
// already hold movements the run replaces; excuse entries for some late days follow the
// calculation. Against a bare loop of the SQLite C API that writes the company's lock row
// and processing period as the run does, reads what the run needs (every column of the rows
// of the weeks around the period; the period's movements; the company, employees, rule,
// excuse codes and entries) and writes the columns the run writes with the values the run left, deletes,
// inserts and changes the movements the run deleted, inserted and changed (statements
// prepared once, bind, step; one transaction; WAL), without calculating: the machine's
// limit. Each iteration starts from a copy of the same database.
//
// Counters: "x_base" is the run's time over the bare loop's; "pico_MB" the peak resident
// memory of the process during the run (VmHWM, reset before each run) and "antes_MB" what
// it held when the run started; "alteracoes" the rows each changed (sqlite3_total_changes):
// the run's count is the bare loop's, plus its own bookkeeping and the excused rows it
// writes a second time.
#include "Medicao.h"
#include "support/ExecucaoRoteiro.h"
#include "support/GeradorImportacao.h"
#include "support/LacoImportacao.h"
#include "calculation/CalculoApontamento.h"
#include "calculation/ColunasGravacao.h"
#include "calculation/DadosCalculo.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "ServidorPostgres.h"
#include "ViagensPostgres.h"
#include "import/GravaDia.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kEmpregados = 1000;

// A punch "HH.mm" moved by some minutes.
QString Move(QStringView punch, int minutos) {
    const int m = punch.left(2).toInt() * 60 + punch.mid(3, 2).toInt() + minutos;
    return QStringLiteral("%1.%2")
        .arg((m / 60) % 24, 2, 10, QLatin1Char('0'))
        .arg(m % 60, 2, 10, QLatin1Char('0'));
}

// The month's day rows as an import left them, with some overtime (one employee in three
// leaves 45 minutes late every fourth day) and lateness (one in four comes 12 minutes late
// every fifth day); a rule with tolerances, rounding and the automatic bank of overtime
// (lateness stays on the day, for the excuses); movements
// of the bank: a manual credit and an earlier automatic overtime posting the run replaces;
// and a few excuse entries.
// Every column of the day row but the key, in table order.
QStringList NomesColunasLinha() {
    QStringList r;
    for (apontamento::Coluna c : apontamento::ColunasTabela()) r << apontamento::NomeColuna(c);
    return r;
}

// What the generated month holds besides the company: its day rows (without them it is the
// month a first import starts from), an excuse entry over the whole month for every
// employee, and years of bank history before the period (two movements a month each).
struct OpcoesMes {
    bool dias = true;
    bool abonoTodos = false;
    int anosHistorico = 0;
};

void GravaMes(db::Connection& c, const gerador::ImportacaoGerada& g, const OpcoesMes& o) {
    db::Transaction t(c);
    QStringList colunas = {QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpregado"),
                           QStringLiteral("DataApontamento")};
    colunas += NomesColunasLinha();
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i) marcas << QStringLiteral("?");
    db::BulkStatement insere(c, QStringLiteral("INSERT INTO dnvApontamentos (%1) VALUES (%2)")
                                    .arg(colunas.join(u','), marcas.join(u',')));
    for (const importacao::DiaImportado& d : o.dias ? gerador::DiasEsperados(g) : QVector<importacao::DiaImportado>()) {
        Apontamento l = d;
        const int e = d.CodigoEmpregado, dia = d.DataApontamento.day();
        if (!l.Apont[3].isEmpty() && e % 3 == 0 && dia % 4 == 0) l.Apont[3] = Move(l.Apont[3], 45);
        if (!l.Apont[0].isEmpty() && e % 4 == 1 && dia % 5 == 2) l.Apont[0] = Move(l.Apont[0], 12);
        insere.bindInt(0, l.CodigoEmpresa);
        insere.bindInt(1, l.CodigoEmpregado);
        insere.bindText(2, l.DataApontamento.toString(QStringLiteral("yyyyMMdd")));
        for (qsizetype i = 3; i < colunas.size(); ++i) {
            const QVariant v = apontamento::ValorArmazenado(l, *apontamento::ColunaPorNome(colunas[i]));
            if (v.typeId() == QMetaType::QString) insere.bindText(int(i), v.toString());
            else if (v.typeId() == QMetaType::Double) insere.bindCents(int(i), std::llround(v.toDouble() * 100));
            else insere.bindInt(int(i), v.toLongLong());
        }
        insere.run();
    }

    // The night premium as its factor: a night hour counts 60 / 52.5 of a day hour.
    c.exec(QStringLiteral(
        "INSERT INTO dnvRegrasApontamento (CodigoRegra, Descricao, ApontaIntervalo, "
        "InicioAdNot, FimAdNot, ToleranciaAdNot, AcrescimoAdNot, DescontaIntervaloAdNot, "
        "ToleranciaHEEnt, ToleranciaHEInt, ToleranciaHESaida, ToleranciaHEDia, "
        "ArredondaHEAte_1, ArredondaHEIgual_1, ArredondaHEAte_2, ArredondaHEIgual_2, "
        "ArredondaHEAte_3, ArredondaHEIgual_3, AplicaArredondamentoHE, "
        "ToleranciaAtrasoEnt, ToleranciaAtrasoInt, ToleranciaAtrasoSaida, ToleranciaAtrasoDia, "
        "ArredondaAtrasoAte_1, ArredondaAtrasoIgual_1, ArredondaAtrasoAte_2, "
        "ArredondaAtrasoIgual_2, ArredondaAtrasoAte_3, ArredondaAtrasoIgual_3, "
        "AplicaArredondamentoAtraso, HorasDescontarDSR, DescontaDomFalta, "
        "BHAutomaticoHETodas, BHAutomaticoAtraso, BHAutomaticoFaltas, BHAutomaticoDSR) VALUES "
        "(1, 'NORMAL', 'S', '22:00', '05:00', 0, 1.142857, 'S', 2, 2, 2, 5, "
        "10, 0, 40, 30, 60, 60, 'D', 2, 2, 2, 5, 5, 0, 15, 15, 30, 30, 'D', '', 'S', "
        "'S', 'N', 'N', 'N')"));
    c.exec(QStringLiteral("UPDATE dnvEmpresas SET RegraApontamento = 1 WHERE Codigo = ?"), {g.empresa});

    db::BulkStatement mov(c, QStringLiteral(
        "INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, "
        "HorasDebito, HorasCredito, Tipo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    auto movimento = [&](int e, const char* data, const char* historico, int debito, int credito,
                         const char* tipo) {
        mov.bindInt(0, g.empresa);
        mov.bindInt(1, e);
        mov.bindText(2, QString::fromLatin1(data));
        mov.bindText(3, QStringLiteral("000001"));
        mov.bindText(4, QString::fromLatin1(historico));
        mov.bindCents(5, debito);
        mov.bindCents(6, credito);
        mov.bindText(7, QString::fromLatin1(tipo));
        mov.run();
    };
    for (int e = 5; e <= g.empregados; e += 5) {
        movimento(e, "20240215", "CREDITO ANTERIOR", 0, 200, "M");
        movimento(e, "20240305", "COMPENSACAO", 130, 0, "M");
        movimento(e, "20240312", "HORAS EXTRAS", 0, 45, "A");
    }
    for (int e = 1; e <= g.empregados; ++e)
        for (QDate m = g.inicio.addYears(-o.anosHistorico); m < g.inicio; m = m.addMonths(1)) {
            movimento(e, m.addDays(9).toString(QStringLiteral("yyyyMMdd")).toLatin1().constData(), "HORAS EXTRAS",
                      0, 120, "A");
            movimento(e, m.addDays(19).toString(QStringLiteral("yyyyMMdd")).toLatin1().constData(), "COMPENSACAO",
                      100, 0, "M");
        }

    db::BulkStatement abono(c, QStringLiteral(
        "INSERT INTO dnvLancamentosJustificativas (CodigoEmpresa, CodigoEmpregado, "
        "EstruturaOrganizacional, DataApontamento, DataFinal, Ocorrencia, Tipo, HorasAbonadas, Obs, "
        "CodigoJustificativa, EntradaInicio, EntradaFim, Estado) "
        "VALUES (?, ?, 'T', ?, ?, ?, ?, ?, ?, ?, '00:00', '23:59', 'A')"));
    auto lancamento = [&](int e, const char* de, const char* ate, const char* ocorrencia,
                          const char* tipo, int abonadas, int justificativa) {
        abono.bindInt(0, g.empresa);
        abono.bindInt(1, e);
        abono.bindText(2, QString::fromLatin1(de));
        abono.bindText(3, QString::fromLatin1(ate));
        abono.bindText(4, QString::fromLatin1(ocorrencia));
        abono.bindText(5, QString::fromLatin1(tipo));
        abono.bindCents(6, abonadas);
        abono.bindText(7, QStringLiteral("ABONO %1").arg(justificativa));
        abono.bindInt(8, justificativa);
        abono.run();
    };
    // The excuses: one employee in ten has a late day excused; every employee's lateness of
    // one day goes in part to the bank.
    for (int e = 3; e <= g.empregados; e += 10) lancamento(e, "20240312", "20240312", "AT", "I", 0, 1);
    lancamento(0, "20240322", "20240322", "AT", "H", 10, 2);
    if (o.abonoTodos)
        for (int e = 1; e <= g.empregados; ++e)
            if (e % 10 != 3) lancamento(e, "20240301", "20240331", "AT", "I", 0, 1);
    t.commit();
}

using Base = medicao::BancoGerado;

importacao::ContextoImportacao Contexto(const gerador::ImportacaoGerada& g,
                                        Execucao& ui) {
    importacao::ContextoImportacao ctx = gerador::ContextoGerado(g, QStringLiteral("2"), ui);
    ctx.mRegraEmpresa = 1;
    return ctx;
}

calculo::CalculoApontamento& Calculo() {
    static calculo::CalculoApontamento c;
    return c;
}

// The calculation installed for as long as it lives: what runs after it (the import
// benchmarks) runs without it, whatever the filter chose.
struct ComCalculo {
    ComCalculo() { InstalaCalculo(&Calculo()); }
    ~ComCalculo() { InstalaCalculo(nullptr); }
    ComCalculo(const ComCalculo&) = delete;
    ComCalculo& operator=(const ComCalculo&) = delete;
};

Base& base() {
    static Base b(kEmpregados, [](db::Connection& c, const gerador::ImportacaoGerada& g) { GravaMes(c, g, {}); });
    return b;
}

// The same company and month before the first import: no day rows.
Base& antesDaImportacao() {
    static Base b(kEmpregados, [](db::Connection& c, const gerador::ImportacaoGerada& g) {
        OpcoesMes o;
        o.dias = false;
        GravaMes(c, g, o);
    });
    return b;
}

// A month of 5,000 employees with an excuse entry for every one and five years of bank
// history: what the memory goal is measured on.
constexpr int kEmpregadosMemoria = 5000;
Base& grande() {
    static Base b(kEmpregadosMemoria, [](db::Connection& c, const gerador::ImportacaoGerada& g) {
        OpcoesMes o;
        o.abonoTodos = true;
        o.anosHistorico = 5;
        GravaMes(c, g, o);
    });
    return b;
}

using medicao::Copia;
using medicao::PicoMB;
using medicao::ZeraPico;


importacao::ResultadoExecucao Recalcula(db::Connection& c, const gerador::ImportacaoGerada& g) {
    ExecucaoRoteiro ui(true);
    importacao::ContextoImportacao ctx = Contexto(g, ui);
    return importacao::ExecucaoImportacao(c, ctx).ConfirmaProcessamento({});
}

// Mode "1" as the operator runs it: the month's file imported, then calculated.
importacao::ResultadoExecucao ImportaCalculando(db::Connection& c, const gerador::ImportacaoGerada& g) {
    ExecucaoRoteiro ui(true);
    importacao::ContextoImportacao ctx = Contexto(g, ui);
    ctx.opcoes.modo = QStringLiteral("1");
    importacao::EntradaImportacao entrada;
    entrada.codigoLayOut = g.layout;
    entrada.arquivo = g.arquivo;
    entrada.relogios = QStringList(10, QString());
    return importacao::ExecucaoImportacao(c, ctx).ConfirmaProcessamento(entrada);
}

using Corrida = importacao::ResultadoExecucao (*)(db::Connection&, const gerador::ImportacaoGerada&);

// ---- The bare loop ----

void Verifica(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

// A stored value as the bare loop binds it again.
struct Valor {
    int tipo = SQLITE_NULL;
    sqlite3_int64 inteiro = 0;
    double numero = 0;
    std::string texto;
};

Valor LeValor(sqlite3_stmt* st, int i) {
    Valor v;
    v.tipo = sqlite3_column_type(st, i);
    if (v.tipo == SQLITE_INTEGER) v.inteiro = sqlite3_column_int64(st, i);
    else if (v.tipo == SQLITE_FLOAT) v.numero = sqlite3_column_double(st, i);
    else if (v.tipo != SQLITE_NULL)
        v.texto.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), size_t(sqlite3_column_bytes(st, i)));
    return v;
}

void Liga(sqlite3_stmt* st, int i, const Valor& v) {
    switch (v.tipo) {
    case SQLITE_INTEGER: sqlite3_bind_int64(st, i, v.inteiro); break;
    case SQLITE_FLOAT: sqlite3_bind_double(st, i, v.numero); break;
    case SQLITE_NULL: sqlite3_bind_null(st, i); break;
    default: sqlite3_bind_text(st, i, v.texto.data(), int(v.texto.size()), SQLITE_STATIC);
    }
}

using Linha = std::vector<Valor>;

const char* const kMovimentos =
    "CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, HorasDebito, HorasCredito, Tipo";

std::vector<Linha> Le(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    Verifica(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr));
    std::vector<Linha> r;
    while (sqlite3_step(st) == SQLITE_ROW) {
        Linha l;
        for (int i = 0; i < sqlite3_column_count(st); ++i) l.push_back(LeValor(st, i));
        r.push_back(std::move(l));
    }
    sqlite3_finalize(st);
    return r;
}

std::string Junta(const QStringList& nomes, const char* sep, const char* sufixo = "") {
    std::string r;
    for (const QString& n : nomes) {
        if (!r.empty()) r += sep;
        r += n.toStdString() + sufixo;
    }
    return r;
}

// What the run writes, taken from a run done once on a copy of its database: the SQL of the
// reads and writes, and how many rows the run changed.
struct Escrita {
    QString origem, calculado;     // the database before the run and after it
    QStringList escritas;          // the columns the run writes
    std::string periodo;           // the rows of the recalculation's days
    std::string update, apaga, insere, altera;
    std::string le, leMovimentos;           // the run's reads of rows and of the bank
    std::vector<std::string> cadastros;     // and of the rest, each bound with the company
    std::string de, ate, inicio, fim;       // the weeks around the period; the period
    int alteracoes = 0;            // sqlite3_total_changes of the run
};

// The values the bare loop writes: the written columns of each row of the recalculation's
// days (then the key); the movements the run deleted (their keys), inserted (every
// column) and changed (the four values, then the key). Loaded before each bare run and
// dropped after, so that the run's peak memory is not the bench's.
struct Valores {
    std::vector<Linha> linhas, apagados, inseridos, alterados;
};

Escrita FazEscrita(Base& b, const QString& nome, Corrida corrida, const QString& modo) {
    Escrita w;
    w.origem = b.banco;
    w.calculado = b.pasta.filePath(nome);
    Copia(b.banco, w.calculado);
    {
        const ComCalculo calculo;
        db::Connection c;
        c.openSqlite(w.calculado);
        const int antes = sqlite3_total_changes(c.sqliteHandle());
        const importacao::ResultadoExecucao r = corrida(c, b.g);
        if (r.fim != importacao::ResultadoExecucao::Fim::Concluido)
            throw std::runtime_error(("the run did not complete: " + r.erro).toStdString());
        w.alteracoes = sqlite3_total_changes(c.sqliteHandle()) - antes;
        c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    ExecucaoRoteiro ui;
    importacao::ContextoImportacao ctx = Contexto(b.g, ui);
    // The columns the run's own mode writes: mode "1" writes fewer than mode "2".
    ctx.opcoes.modo = modo;
    for (calculo::Coluna col : calculo::ColunasGravadas(ctx.opcoes)) w.escritas << calculo::NomeColuna(col);
    const std::string chave = "CodigoEmpresa = ? AND CodigoEmpregado = ? AND DataApontamento = ?";
    w.update = "UPDATE dnvApontamentos SET " + Junta(w.escritas, ", ", " = ?") + " WHERE " + chave;
    w.periodo = "CodigoEmpresa = 1 AND DataApontamento >= '" +
                ctx.opcoes.dataInicial.addDays(-1).toString(QStringLiteral("yyyyMMdd")).toStdString() +
                "' AND DataApontamento <= '" +
                ctx.opcoes.dataFinal.toString(QStringLiteral("yyyyMMdd")).toStdString() + "'";
    QStringList todas = {QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpregado"),
                         QStringLiteral("DataApontamento")};
    todas += NomesColunasLinha();
    // The run's selection: the weeks around the period.
    w.le = "SELECT " + Junta(todas, ", ") +
           " FROM dnvApontamentos WHERE CodigoEmpresa = ? AND DataApontamento >= ? AND "
           "DataApontamento <= ? ORDER BY CodigoEmpregado, DataApontamento";
    // What the bank needs: the period's movements (the balance before it is the run's own).
    w.leMovimentos = "SELECT " + std::string(kMovimentos) +
                     " FROM dnvBancoHoras WHERE CodigoEmpresa = ? AND Data >= ? AND Data <= ? "
                     "ORDER BY CodigoEmpregado, Data, Sequencia";
    for (const char* t : {"dnvEmpresas WHERE Codigo = ?", "dnvEmpregados WHERE CodigoEmpresa = ?",
                          "dnvRegrasApontamento WHERE ? <> 0", "dnvJustificativas WHERE ? <> 0",
                          "dnvLancamentosJustificativas WHERE CodigoEmpresa IN (?, 0)"})
        w.cadastros.push_back(std::string("SELECT * FROM ") + t);
    const QDate de = b.g.inicio.addDays(-1), ate = b.g.fim;
    w.de = de.addDays(-de.dayOfWeek() % 7).toString(QStringLiteral("yyyyMMdd")).toStdString();
    w.ate = ate.addDays(6 - ate.dayOfWeek() % 7).toString(QStringLiteral("yyyyMMdd")).toStdString();
    w.inicio = b.g.inicio.toString(QStringLiteral("yyyyMMdd")).toStdString();
    w.fim = b.g.fim.toString(QStringLiteral("yyyyMMdd")).toStdString();
    const std::string chaveMov = "CodigoEmpresa = ? AND CodigoEmpregado = ? AND Data = ? AND Sequencia = ?";
    w.apaga = "DELETE FROM dnvBancoHoras WHERE " + chaveMov;
    w.insere = "INSERT INTO dnvBancoHoras (" + std::string(kMovimentos) + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    w.altera = "UPDATE dnvBancoHoras SET Historico = ?, HorasDebito = ?, HorasCredito = ?, Tipo = ? WHERE " + chaveMov;
    return w;
}

const Escrita& Escrito() {
    static const Escrita w = FazEscrita(base(), QStringLiteral("calculado.db"), Recalcula, QStringLiteral("2"));
    return w;
}

Valores CarregaValores(const Escrita& w) {
    Valores v;
    sqlite3* depois = nullptr;
    sqlite3* antes = nullptr;
    sqlite3_open_v2(w.calculado.toUtf8().constData(), &depois, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(w.origem.toUtf8().constData(), &antes, SQLITE_OPEN_READONLY, nullptr);
    v.linhas = Le(depois, "SELECT " + Junta(w.escritas, ", ") +
                              ", CodigoEmpresa, CodigoEmpregado, DataApontamento FROM dnvApontamentos WHERE " +
                              w.periodo + " ORDER BY CodigoEmpregado, DataApontamento");
    const std::string todos = "SELECT " + std::string(kMovimentos) + " FROM dnvBancoHoras";
    auto chave = [](const Linha& l) { return std::tuple(l[0].inteiro, l[1].inteiro, l[2].texto, l[3].texto); };
    auto igual = [](const Valor& a, const Valor& b) {
        return a.tipo == b.tipo && a.inteiro == b.inteiro && a.numero == b.numero && a.texto == b.texto;
    };
    std::map<std::tuple<sqlite3_int64, sqlite3_int64, std::string, std::string>, Linha> velhos, novos;
    for (Linha& l : Le(antes, todos)) velhos.emplace(chave(l), l);
    for (Linha& l : Le(depois, todos)) novos.emplace(chave(l), l);
    for (const auto& [k, l] : velhos)
        if (!novos.count(k)) v.apagados.push_back({l[0], l[1], l[2], l[3]});
    for (const auto& [k, l] : novos) {
        const auto it = velhos.find(k);
        if (it == velhos.end()) v.inseridos.push_back(l);
        else if (!std::equal(l.begin(), l.end(), it->second.begin(), igual))
            v.alterados.push_back({l[4], l[5], l[6], l[7], l[0], l[1], l[2], l[3]});
    }
    sqlite3_close(depois);
    sqlite3_close(antes);
    return v;
}

// Steps through every row and touches every column.
sqlite3_int64 LeTudo(sqlite3_stmt* st) {
    sqlite3_int64 lidos = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < n; ++i) {
            const int tipo = sqlite3_column_type(st, i);
            if (tipo == SQLITE_TEXT) lidos += sqlite3_column_bytes(st, i);
            else if (tipo != SQLITE_NULL) lidos += sqlite3_column_int64(st, i);
        }
    sqlite3_finalize(st);
    return lidos;
}

// The recalculation's bare loop in one transaction: the company's lock row and period (unless
// an import's loop wrote them), the reads (every column of the rows of the weeks around the
// period, the period's movements, the company, employees, rule, excuse codes and entries),
// then the run's writes. Returns the
// rows it changed; `lidos` sums what it read.
int Calcula(sqlite3* db, const Escrita& w, const Valores& v, int empresa, bool importado, sqlite3_int64& lidos) {
    auto texto = [](sqlite3_stmt* st, int i, const std::string& t) {
        sqlite3_bind_text(st, i, t.data(), int(t.size()), SQLITE_STATIC);
    };
    Verifica(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    sqlite3_stmt* le = nullptr;
    if (!importado) {
        // The company's lock row and its processing period, as the run writes them first (after
        // an import its loop wrote them).
        laco::TravaEPeriodo(db, empresa, w.inicio, w.fim);
    }
    for (const std::string& sql : w.cadastros) {
        Verifica(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &le, nullptr));
        sqlite3_bind_int(le, 1, empresa);
        lidos += LeTudo(le);
    }
    Verifica(db, sqlite3_prepare_v2(db, w.le.c_str(), -1, &le, nullptr));
    sqlite3_bind_int(le, 1, empresa);
    texto(le, 2, w.de);
    texto(le, 3, w.ate);
    lidos += LeTudo(le);
    Verifica(db, sqlite3_prepare_v2(db, w.leMovimentos.c_str(), -1, &le, nullptr));
    sqlite3_bind_int(le, 1, empresa);
    texto(le, 2, w.inicio);
    texto(le, 3, w.fim);
    lidos += LeTudo(le);

    const int antes = sqlite3_total_changes(db);
    sqlite3_stmt* st = nullptr;
    Verifica(db, sqlite3_prepare_v2(db, w.update.c_str(), -1, &st, nullptr));
    for (const Linha& l : v.linhas) {
        for (size_t i = 0; i < l.size(); ++i) Liga(st, int(i + 1), l[i]);
        Verifica(db, sqlite3_step(st));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    const std::pair<const std::string*, const std::vector<Linha>*> movimentos[] = {
        {&w.apaga, &v.apagados}, {&w.insere, &v.inseridos}, {&w.altera, &v.alterados}};
    for (const auto& [sql, lista] : movimentos) {
        Verifica(db, sqlite3_prepare_v2(db, sql->c_str(), -1, &st, nullptr));
        for (const Linha& l : *lista) {
            for (size_t i = 0; i < l.size(); ++i) Liga(st, int(i + 1), l[i]);
            Verifica(db, sqlite3_step(st));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    const int alteracoes = sqlite3_total_changes(db) - antes;
    Verifica(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    return alteracoes;
}

sqlite3* Abre(const QString& caminho) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(caminho.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        throw std::runtime_error("open " + caminho.toStdString());
    Verifica(db, sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr));
    return db;
}

double gBaseSegundos = 0;          // the recalculation's bare loop per run, for the ratio
double gBaseOperadorSegundos = 0;  // the operator's import's

// The bare loop of the recalculation on a fresh copy of `b`'s database per iteration; with
// `importa`, the import's bare loop before it. Its time per run goes to `segundos`.
// Every column of the day rows and movements of `caminho`, and the company's period, in key
// order: what a run left.
std::string Deixado(const QString& caminho) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(caminho.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string r;
    for (const char* sql : {"SELECT * FROM dnvApontamentos ORDER BY CodigoEmpresa, CodigoEmpregado, DataApontamento",
                            "SELECT * FROM dnvBancoHoras ORDER BY CodigoEmpresa, CodigoEmpregado, Data, Sequencia",
                            "SELECT Codigo, ApontamentoInicio, ApontamentoFim FROM dnvEmpresas ORDER BY Codigo",
                            "SELECT CodigoEmpresa FROM dnvBloqueioImportacao ORDER BY CodigoEmpresa"})
        for (const Linha& l : Le(db, sql)) {
            for (const Valor& v : l)
                r += std::to_string(v.tipo) + ':' + std::to_string(v.inteiro) + ':' + std::to_string(v.numero) + ':' +
                     v.texto + '\t';
            r += '\n';
        }
    sqlite3_close(db);
    return r;
}

void Laco(benchmark::State& state, Base& b, const Escrita& w, bool importa, double& segundos) {
    double total = 0;
    int alteracoes = 0;
    sqlite3_int64 lidos = 0;
    bool conferido = false;
    for (auto _ : state) {
        state.PauseTiming();
        Copia(b.banco, b.trabalho);
        std::unique_ptr<laco::DiasImportados> dias;
        if (importa) dias = std::make_unique<laco::DiasImportados>(laco::Prepara(b.g, w.calculado));
        Valores v = CarregaValores(w);
        sqlite3* db = Abre(b.trabalho);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();

        if (dias) lidos += laco::Importa(db, *dias, b.g.empresa);
        alteracoes = Calcula(db, w, v, b.g.empresa, importa, lidos);

        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        sqlite3_close(db);
        v = {};
        dias.reset();
        // Once: the loop's writes leave the rows, movements and period the run left.
        if (!conferido && Deixado(b.trabalho) != Deixado(w.calculado))
            throw std::runtime_error("the loop did not leave what the run left");
        conferido = true;
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(lidos);
    segundos = total / double(state.iterations());
    state.counters["alteracoes"] = alteracoes;
}

void BM_CalculoApontamentoBase(benchmark::State& state) { Laco(state, base(), Escrito(), false, gBaseSegundos); }

// A run on a fresh copy of `b`'s database per iteration; the calculation installed.
void Corre(benchmark::State& state, Base& b, Corrida corrida, double base) {
    const ComCalculo calculo;
    double total = 0, pico = 0, antes = 0;
    int alteracoes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Copia(b.banco, b.trabalho);
        auto c = std::make_unique<db::Connection>();
        c->openSqlite(b.trabalho);
        const int mudancas = sqlite3_total_changes(c->sqliteHandle());
        malloc_trim(0);
        ZeraPico();
        antes = PicoMB();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();

        const importacao::ResultadoExecucao r = corrida(*c, b.g);

        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        pico = std::max(pico, PicoMB());
        if (r.fim != importacao::ResultadoExecucao::Fim::Concluido)
            throw std::runtime_error(("the run did not complete: " + r.erro).toStdString());
        alteracoes = sqlite3_total_changes(c->sqliteHandle()) - mudancas;
        c.reset();
        state.ResumeTiming();
    }
    const double porExecucao = total / double(state.iterations());
    if (base > 0) state.counters["x_base"] = porExecucao / base;
    state.counters["pico_MB"] = pico;
    state.counters["antes_MB"] = antes;
    state.counters["alteracoes"] = alteracoes;
}

void BM_CalculoApontamento(benchmark::State& state) { Corre(state, base(), Recalcula, gBaseSegundos); }

// ---- Mode "1" as the operator runs it: the import, then the calculation ----
// Against the bare loops of both runs, one after the other as the run commits them: the
// import's (support/LacoImportacao: the clock file, the registers, the lock row, the period,
// the day rows and the punch staging written with the program's statements) and the recalculation's above, writing the values and the
// movements a run done once left.

const Escrita& Operado() {
    static const Escrita w = FazEscrita(antesDaImportacao(), QStringLiteral("operado.db"), ImportaCalculando, QStringLiteral("1"));
    return w;
}

void BM_ImportacaoCalculoBase(benchmark::State& state) {
    Laco(state, antesDaImportacao(), Operado(), true, gBaseOperadorSegundos);
}

void BM_ImportacaoCalculo(benchmark::State& state) {
    Corre(state, antesDaImportacao(), ImportaCalculando, gBaseOperadorSegundos);
}

// ---- Peak memory on a month of 5,000 employees, an excuse entry for every one and five
// years of bank history: the recalculation (one run, its own process) ----
void BM_CalculoApontamentoMemoria(benchmark::State& state) { Corre(state, grande(), Recalcula, 0); }

// ---- The same for mode "1": the month of 5,000 employees imported and calculated, an excuse
// entry for every one and five years of bank history, no day rows before the import ----
Base& grandeAntesDaImportacao() {
    static Base b(kEmpregadosMemoria, [](db::Connection& c, const gerador::ImportacaoGerada& g) {
        OpcoesMes o;
        o.dias = false;
        o.abonoTodos = true;
        o.anosHistorico = 5;
        GravaMes(c, g, o);
    });
    return b;
}

void BM_ImportacaoCalculoMemoria(benchmark::State& state) { Corre(state, grandeAntesDaImportacao(), ImportaCalculando, 0); }

BENCHMARK(BM_CalculoApontamentoBase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CalculoApontamento)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportacaoCalculoBase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportacaoCalculo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CalculoApontamentoMemoria)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportacaoCalculoMemoria)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- The same runs on PostgreSQL ----
// On the benchmarks' own throwaway cluster (ServidorPostgres: fsync off), or the server
// TAVRINO_BENCH_PG names. Each iteration works on a fresh database copied from a template:
// the month before its first import, or the month stored as the recalculation meets it.
// Against bare libpq loops doing the run's reads and writes with the program's statements
// and the values a run done once left (read back by COPY ... TO STDOUT, so in the forms the
// program stored), in one transaction:
// - the import: the clock file whole, the registers the run reads (support/LacoImportacao)
//   and the period's stored rows; the staging's rows deleted and inserted by COPY, the day
//   rows inserted by COPY;
// - the recalculation: the company's lock row (inserted and committed apart, then locked
//   FOR UPDATE NOWAIT) and its processing period, as the run; the registers, every column
//   of the rows of the weeks around the period and the period's movements (both FOR
//   UPDATE, as the run locks them); the written columns of the period's rows by COPY
//   into a temporary table and one UPDATE ... FROM; the movements the run deleted (one
//   keys by COPY into a temporary table and one DELETE ... USING, as the run), inserted (COPY)
//   and changed (temporary table, UPDATE ... FROM);
// - mode "1" with the calculation: the import's loop, then the recalculation's on the rows
//   it inserted, with what that run wrote.
// Nothing else the program does for its own bookkeeping (the session's limits, the audit) is
// in them.

using medicao::ServidorPostgres;
using medicao::SessaoPostgres;

// The month's templates, each made when first needed: the month before its first import
// ("antes") and the month stored ("mes"); the clock file lies in the server's folder.
struct MesPostgres {
    void prepara(const QString& modelo) {
        ServidorPostgres& s = ServidorPostgres::instancia();
        const QString arquivo = QDir(s.pasta()).filePath(QStringLiteral("PONTO.TXT"));
        g = gerador::Descricao(arquivo, kEmpregados);
        s.criaModelo(modelo, [&](db::Connection& c) {
            g = gerador::GeraImportacao(c, arquivo, kEmpregados);
            OpcoesMes o;
            o.dias = modelo == QLatin1String("mes");
            GravaMes(c, g, o);
        });
    }
    gerador::ImportacaoGerada g;
};

MesPostgres& MesPg() {
    static MesPostgres m;
    return m;
}

// What a run done once on a copy of `modelo` left, for the bare loops.
struct ValoresPostgres {
    std::string auxiliar;                 // the staging table
    QByteArray dias, linhasAuxiliar;      // rows the import inserted
    std::string colunasDias;
    std::string colunasEscritas;          // the key, then the columns the calculation writes
    QByteArray escritas;                  // their values on the rows it wrote
    std::vector<std::vector<std::string>> apagados;  // keys of the movements it deleted
    QByteArray inseridos, alterados;      // movements it inserted; changed (key, then values)
    std::vector<std::string> leituras;    // the import's register reads
    std::string gravados;                 // its read of the stored month
    std::vector<std::string> cadastros;   // the calculation's
    std::string de, ate, inicio, fim, selecaoDe, periodoDe, periodoAte;
};

std::string Ymd(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")).toStdString(); }

// The run `corrida` once on a copy of `modelo`, in database `nome`.
void FazPostgres(const QString& modelo, const QString& nome, Corrida corrida, bool calculo) {
    ServidorPostgres& s = ServidorPostgres::instancia();
    s.copia(modelo, nome);
    std::optional<ComCalculo> instalado;
    if (calculo) instalado.emplace();
    else InstalaCalculo(nullptr);
    db::Connection c;
    c.openConnectionString(s.conninfo(nome));
    const importacao::ResultadoExecucao r = corrida(c, MesPg().g);
    if (r.fim != importacao::ResultadoExecucao::Fim::Concluido)
        throw std::runtime_error(("the run did not complete: " + r.erro).toStdString());
}

importacao::ResultadoExecucao SoImporta(db::Connection& c, const gerador::ImportacaoGerada& g) {
    ExecucaoRoteiro ui(true);
    return gerador::Importa(c, g, ui);
}

const char* const kChaveMovimento = "CodigoEmpresa, CodigoEmpregado, Data, Sequencia";
const char* const kValoresMovimento = "Historico, HorasDebito, HorasCredito, Tipo";

// The movements of `antes` and `depois` (COPY text, one a line, the key's four fields first):
// deleted, inserted, changed.
void DiferencaMovimentos(const QByteArray& antes, const QByteArray& depois, ValoresPostgres& v) {
    auto porChave = [](const QByteArray& t) {
        std::map<QByteArray, QByteArray> m;
        for (const QByteArray& l : t.split('\n')) {
            if (l.isEmpty()) continue;
            qsizetype k = -1;
            for (int i = 0; i < 4; ++i) k = l.indexOf('\t', k + 1);
            m.emplace(l.left(k), l);
        }
        return m;
    };
    const auto velhos = porChave(antes), novos = porChave(depois);
    for (const auto& [k, l] : velhos)
        if (!novos.count(k)) {
            std::vector<std::string> chave;
            for (const QByteArray& c : k.split('\t')) chave.push_back(c.toStdString());
            v.apagados.push_back(chave);
        }
    for (const auto& [k, l] : novos) {
        const auto it = velhos.find(k);
        if (it == velhos.end()) v.inseridos += l + '\n';
        else if (it->second != l) v.alterados += l + '\n';
    }
}

// The import's values (a run without the calculation on the month before it) and, with
// `calculo`, what `corrida` wrote on the month in `modelo`.
ValoresPostgres PreparaPostgres(const QString& modelo, Corrida corrida, bool importa, bool calcula) {
    ServidorPostgres& s = ServidorPostgres::instancia();
    const gerador::ImportacaoGerada& g = MesPg().g;
    ValoresPostgres v;
    for (const char* t : {"dnvEmpresas WHERE Codigo = ?", "dnvEmpregados WHERE CodigoEmpresa = ?",
                          "dnvHorarios WHERE ? <> 0", "dnvEscalaFolga WHERE CodigoEmpresa = ?",
                          "dnvFeriadosNacionais WHERE ? <> 0", "dnvFeriadosRegionais WHERE CodigoEmpresa = ?",
                          "dnvAfastamentos WHERE CodigoEmpresa = ?", "dnvLayOutRelogio WHERE ? <> 0"})
        v.leituras.push_back(libpq::Numerado(std::string("SELECT * FROM ") + t));
    for (const char* t : {"dnvEmpresas WHERE Codigo = ?", "dnvEmpregados WHERE CodigoEmpresa = ?",
                          "dnvRegrasApontamento WHERE ? <> 0", "dnvJustificativas WHERE ? <> 0",
                          "dnvLancamentosJustificativas WHERE CodigoEmpresa IN (?, 0)"})
        v.cadastros.push_back(libpq::Numerado(std::string("SELECT * FROM ") + t));
    v.gravados = libpq::Numerado(laco::SqlGravados());
    const QDate de = g.inicio.addDays(-1), ate = g.fim;
    v.de = Ymd(de.addDays(-de.dayOfWeek() % 7));
    v.ate = Ymd(ate.addDays(6 - ate.dayOfWeek() % 7));
    v.inicio = Ymd(g.inicio);
    v.fim = Ymd(g.fim);
    v.selecaoDe = Ymd(de);
    if (importa) {
        FazPostgres(QStringLiteral("antes"), QStringLiteral("importado"), SoImporta, false);
        SessaoPostgres feito(s.conninfo(QStringLiteral("importado")));
        v.colunasDias = "CodigoEmpresa, CodigoEmpregado, DataApontamento";
        for (const QString& c : importacao::ColunasDoDia() + importacao::ColunasZeradas() + importacao::ColunasVazias())
            v.colunasDias += ", " + c.toStdString();
        v.dias = feito.copiaDe("SELECT " + v.colunasDias + " FROM dnvApontamentos ORDER BY CodigoEmpregado, DataApontamento");
        v.auxiliar = feito.executa("SELECT 1 FROM dnvAuxiliarPISApontamentos LIMIT 1") > 0 ? "dnvAuxiliarPISApontamentos"
                                                                                           : "dnvAuxiliarApontamentos";
        v.linhasAuxiliar = feito.copiaDe("SELECT CodigoEmpresa, Cracha, Data, Hora, Sentido, Relogio, Funcao, Salto, "
                                         "Chave FROM " + v.auxiliar);
    }
    if (calcula) {
        ExecucaoRoteiro ui;
        importacao::ContextoImportacao ctx = Contexto(g, ui);
        if (importa) ctx.opcoes.modo = QStringLiteral("1");
        QStringList escritas;
        for (calculo::Coluna col : calculo::ColunasGravadas(ctx.opcoes)) escritas << calculo::NomeColuna(col);
        v.colunasEscritas = "CodigoEmpresa, CodigoEmpregado, DataApontamento, " + Junta(escritas, ", ");
        FazPostgres(modelo, QStringLiteral("calculado"), corrida, true);
        SessaoPostgres feito(s.conninfo(QStringLiteral("calculado")));
        v.escritas = feito.copiaDe("SELECT " + v.colunasEscritas + " FROM dnvApontamentos WHERE DataApontamento >= '" +
                                   (importa ? v.inicio : v.selecaoDe) + "' AND DataApontamento <= '" + v.fim +
                                   "' ORDER BY CodigoEmpregado, DataApontamento");
        const std::string movimentos = std::string("SELECT ") + kChaveMovimento + ", " + kValoresMovimento +
                                       " FROM dnvBancoHoras ORDER BY CodigoEmpregado, Data, Sequencia";
        QByteArray antes;
        {
            SessaoPostgres m(s.conninfoModelo(modelo));
            antes = m.copiaDe(movimentos);
        }
        DiferencaMovimentos(antes, feito.copiaDe(movimentos), v);
    }
    s.apaga(QStringLiteral("importado"));
    s.apaga(QStringLiteral("calculado"));
    return v;
}

// Changes rows by key as the program does: COPY into a temporary table of the table's own
// column types, one UPDATE ... FROM.
void AtualizaPorCopia(SessaoPostgres& s, const std::string& tabela, const std::vector<std::string>& chave,
                      const std::string& colunas, const QByteArray& linhas) {
    if (linhas.isEmpty()) return;
    std::string sets, onde;
    for (const QString& col : QString::fromStdString(colunas).split(QStringLiteral(", "))) {
        const std::string c = col.toStdString();
        if (std::find(chave.begin(), chave.end(), c) != chave.end()) {
            onde += std::string(onde.empty() ? "" : " AND ") + tabela + "." + c + " = tavrino_base." + c;
        } else {
            sets += std::string(sets.empty() ? "" : ", ") + c + " = tavrino_base." + c;
        }
    }
    s.executa("CREATE TEMP TABLE tavrino_base ON COMMIT DROP AS SELECT " + colunas + " FROM " + tabela +
              " WITH NO DATA");
    s.copiaPara("tavrino_base", colunas, linhas);
    s.executa("UPDATE " + tabela + " SET " + sets + " FROM tavrino_base WHERE " + onde);
    s.executa("DROP TABLE tavrino_base");
}

long long LacoPostgres(SessaoPostgres& s, const ValoresPostgres& v, bool importa, bool calcula, int empresa) {
    const std::string e = std::to_string(empresa);
    long long lidos = 0;
    if (calcula && !importa) {
        s.executa("BEGIN");
        s.executa("INSERT INTO dnvBloqueioImportacao (CodigoEmpresa) SELECT CAST($1 AS int) WHERE NOT EXISTS "
                  "(SELECT 1 FROM dnvBloqueioImportacao WHERE CodigoEmpresa = $1)",
                  {e});
        s.executa("COMMIT");
    }
    s.executa("BEGIN");
    if (importa) {
        if (FILE* f = std::fopen(QFile::encodeName(MesPg().g.arquivo).constData(), "rb")) {
            char bloco[1 << 16];
            size_t n;
            while ((n = std::fread(bloco, 1, sizeof bloco, f)) > 0)
                for (size_t i = 0; i < n; ++i) lidos += bloco[i] == '\n';
            std::fclose(f);
        }
        for (const std::string& sql : v.leituras) lidos += s.executa(sql, {e});
        lidos += s.executa(v.gravados, {v.inicio, v.fim, e});
        s.executa("DELETE FROM " + v.auxiliar + " WHERE CodigoEmpresa = $1", {e});
        s.copiaPara(v.auxiliar, "CodigoEmpresa, Cracha, Data, Hora, Sentido, Relogio, Funcao, Salto, Chave",
                    v.linhasAuxiliar);
        s.copiaPara("dnvApontamentos", v.colunasDias, v.dias);
    }
    if (calcula) {
        if (!importa) {
            // The lock row was committed apart before the transaction.
            s.executa("SELECT CodigoEmpresa FROM dnvBloqueioImportacao WHERE CodigoEmpresa = $1 FOR UPDATE NOWAIT", {e});
            s.executa("UPDATE dnvEmpresas SET ApontamentoInicio = $1, ApontamentoFim = $2 WHERE Codigo = $3",
                      {v.inicio, v.fim, e});
        }
        for (const std::string& sql : v.cadastros) lidos += s.executa(sql, {e});
        QStringList todas = {QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpregado"),
                             QStringLiteral("DataApontamento")};
        todas += NomesColunasLinha();
        lidos += s.executa("SELECT " + Junta(todas, ", ") +
                               " FROM dnvApontamentos WHERE CodigoEmpresa = $1 AND DataApontamento >= $2 AND "
                               "DataApontamento <= $3 ORDER BY CodigoEmpregado, DataApontamento FOR UPDATE",
                           {e, v.de, v.ate});
        lidos += s.executa(std::string("SELECT ") + kChaveMovimento + ", " + kValoresMovimento +
                               " FROM dnvBancoHoras WHERE CodigoEmpresa = $1 AND Data >= $2 AND Data <= $3 "
                               "ORDER BY CodigoEmpregado, Data, Sequencia FOR UPDATE",
                           {e, v.inicio, v.fim});
        AtualizaPorCopia(s, "dnvApontamentos", {"CodigoEmpresa", "CodigoEmpregado", "DataApontamento"},
                         v.colunasEscritas, v.escritas);
        if (!v.apagados.empty()) {
            // The keys by COPY into a temporary table and one DELETE ... USING, as the run.
            QByteArray chaves;
            for (const std::vector<std::string>& k : v.apagados) {
                for (size_t i = 0; i < k.size(); ++i) {
                    if (i) chaves += '\t';
                    chaves += QByteArray::fromStdString(k[i]);
                }
                chaves += '\n';
            }
            s.executa("CREATE TEMP TABLE tavrino_apagados ON COMMIT DROP AS SELECT CodigoEmpresa, CodigoEmpregado, "
                      "Data, Sequencia FROM dnvBancoHoras WITH NO DATA");
            s.copiaPara("tavrino_apagados", "CodigoEmpresa, CodigoEmpregado, Data, Sequencia", chaves);
            s.executa("DELETE FROM dnvBancoHoras USING tavrino_apagados WHERE dnvBancoHoras.CodigoEmpresa = "
                      "tavrino_apagados.CodigoEmpresa AND dnvBancoHoras.CodigoEmpregado = "
                      "tavrino_apagados.CodigoEmpregado AND dnvBancoHoras.Data = tavrino_apagados.Data AND "
                      "dnvBancoHoras.Sequencia = tavrino_apagados.Sequencia");
            s.executa("DROP TABLE tavrino_apagados");
        }
        if (!v.inseridos.isEmpty())
            s.copiaPara("dnvBancoHoras", std::string(kChaveMovimento) + ", " + kValoresMovimento, v.inseridos);
        AtualizaPorCopia(s, "dnvBancoHoras", {"CodigoEmpresa", "CodigoEmpregado", "Data", "Sequencia"},
                         std::string(kChaveMovimento) + ", " + kValoresMovimento, v.alterados);
    }
    s.executa("COMMIT");
    return lidos;
}

double gBasePgImportacao = 0, gBasePgCalculo = 0, gBasePgOperador = 0;

bool PostgresPronto(benchmark::State& state, const QString& modelo) {
    ServidorPostgres& s = ServidorPostgres::instancia();
    if (!s.pronto()) {
        state.SkipWithError(("no PostgreSQL server: " + s.erro()).toStdString().c_str());
        return false;
    }
    MesPg().prepara(modelo);
    return true;
}

void LacoPg(benchmark::State& state, const QString& modelo, const ValoresPostgres& v, bool importa,
            bool calcula, double& segundos) {
    ServidorPostgres& s = ServidorPostgres::instancia();
    double total = 0;
    long long lidos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.copia(modelo, QStringLiteral("trabalho"));
        auto sessao = std::make_unique<SessaoPostgres>(s.conninfo(QStringLiteral("trabalho")));
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();

        lidos += LacoPostgres(*sessao, v, importa, calcula, MesPg().g.empresa);

        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        sessao.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(lidos);
    segundos = total / double(state.iterations());
}

void CorrePg(benchmark::State& state, const QString& modelo, Corrida corrida, bool calculo, double base) {
    ServidorPostgres& s = ServidorPostgres::instancia();
    std::optional<ComCalculo> instalado;
    if (calculo) instalado.emplace();
    else InstalaCalculo(nullptr);
    double total = 0, pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.copia(modelo, QStringLiteral("trabalho"));
        auto c = std::make_unique<db::Connection>();
        c->openConnectionString(s.conninfo(QStringLiteral("trabalho")));
        malloc_trim(0);
        ZeraPico();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();

        const importacao::ResultadoExecucao r = corrida(*c, MesPg().g);

        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        pico = std::max(pico, PicoMB());
        if (r.fim != importacao::ResultadoExecucao::Fim::Concluido)
            throw std::runtime_error(("the run did not complete: " + r.erro).toStdString());
        c.reset();
        state.ResumeTiming();
    }
    const double porExecucao = total / double(state.iterations());
    if (base > 0) state.counters["x_base"] = porExecucao / base;
    state.counters["pico_MB"] = pico;
}

void BM_ImportacaoPostgreSQLBase(benchmark::State& state) {
    if (!PostgresPronto(state, QStringLiteral("antes"))) return;
    const ValoresPostgres v = PreparaPostgres(QStringLiteral("antes"), nullptr, true, false);
    LacoPg(state, QStringLiteral("antes"), v, true, false, gBasePgImportacao);
}
void BM_ImportacaoPostgreSQL(benchmark::State& state) {
    if (PostgresPronto(state, QStringLiteral("antes"))) CorrePg(state, QStringLiteral("antes"), SoImporta, false, gBasePgImportacao);
}
void BM_ImportacaoCalculoPostgreSQLBase(benchmark::State& state) {
    if (!PostgresPronto(state, QStringLiteral("antes"))) return;
    const ValoresPostgres v = PreparaPostgres(QStringLiteral("antes"), ImportaCalculando, true, true);
    LacoPg(state, QStringLiteral("antes"), v, true, true, gBasePgOperador);
}
void BM_ImportacaoCalculoPostgreSQL(benchmark::State& state) {
    if (PostgresPronto(state, QStringLiteral("antes"))) CorrePg(state, QStringLiteral("antes"), ImportaCalculando, true, gBasePgOperador);
}
void BM_CalculoApontamentoPostgreSQLBase(benchmark::State& state) {
    if (!PostgresPronto(state, QStringLiteral("mes"))) return;
    const ValoresPostgres v = PreparaPostgres(QStringLiteral("mes"), Recalcula, false, true);
    LacoPg(state, QStringLiteral("mes"), v, false, true, gBasePgCalculo);
}
void BM_CalculoApontamentoPostgreSQL(benchmark::State& state) {
    if (PostgresPronto(state, QStringLiteral("mes"))) CorrePg(state, QStringLiteral("mes"), Recalcula, true, gBasePgCalculo);
}

BENCHMARK(BM_ImportacaoPostgreSQLBase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportacaoPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportacaoCalculoPostgreSQLBase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportacaoCalculoPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CalculoApontamentoPostgreSQLBase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CalculoApontamentoPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
