#include "MemoriaPostgres.h"
#include "ComparaExecucao.h"
#include "MesConsole.h"
#include "ServidorPostgres.h"
#include "ViagensPostgres.h"
#include <QTemporaryDir>
#include <malloc.h>
#include <sqlite3.h>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace memoriapg {

namespace {

// A value of a SQLite row in COPY's text format: NULL as \N, the texts escaped, a whole
// number stored as real written whole (the server's integer columns refuse "8.0").
void Valor(QByteArray& linhas, sqlite3_stmt* st, int k) {
    switch (sqlite3_column_type(st, k)) {
    case SQLITE_NULL:
        linhas += "\\N";
        return;
    case SQLITE_INTEGER:
        linhas += QByteArray::number(sqlite3_column_int64(st, k));
        return;
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(st, k);
        char numero[40];
        const int n = v == std::floor(v) && std::fabs(v) < 1e15 ? std::snprintf(numero, sizeof numero, "%.0f", v)
                                                                 : std::snprintf(numero, sizeof numero, "%.15g", v);
        linhas.append(numero, n);
        return;
    }
    default: {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, k));
        for (int i = 0, n = sqlite3_column_bytes(st, k); i < n; ++i) {
            switch (t[i]) {
            case '\\': linhas += "\\\\"; break;
            case '\t': linhas += "\\t"; break;
            case '\n': linhas += "\\n"; break;
            case '\r': linhas += "\\r"; break;
            default: linhas += t[i];
            }
        }
    }
    }
}

// Every table of the SQLite file `origem` with rows into the same table on the server (its
// rows there, those a new database starts with, replaced), by COPY in pieces of some 16 MB.
void Envia(const QString& origem, medicao::SessaoPostgres& s) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(origem.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("open " + origem.toStdString());
    const auto prepara = [&](const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
        return st;
    };
    std::vector<std::string> tabelas;
    sqlite3_stmt* t = prepara("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    while (sqlite3_step(t) == SQLITE_ROW) tabelas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(t, 0)));
    sqlite3_finalize(t);
    constexpr qsizetype kPedaco = 16 << 20;
    for (const std::string& tabela : tabelas) {
        sqlite3_stmt* st = prepara("SELECT * FROM " + tabela);
        std::string colunas;
        for (int k = 0; k < sqlite3_column_count(st); ++k)
            colunas += (k ? ", " : "") + std::string(sqlite3_column_name(st, k));
        QByteArray linhas;
        bool limpa = true;
        const auto manda = [&] {
            if (limpa) s.executa("DELETE FROM " + tabela);
            limpa = false;
            s.copiaPara(tabela, colunas, linhas);
            linhas.clear();
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int k = 0; k < sqlite3_column_count(st); ++k) {
                if (k) linhas += '\t';
                Valor(linhas, st, k);
            }
            linhas += '\n';
            if (linhas.size() >= kPedaco) manda();
        }
        sqlite3_finalize(st);
        if (!linhas.isEmpty()) manda();
    }
    sqlite3_close(db);
}

} // namespace

void Mede(benchmark::State& state, const QString& modelo, const std::function<void(db::Connection&, int)>& gera,
          const std::function<void(db::Connection&)>& roda) {
    medicao::ServidorPostgres& s = medicao::ServidorPostgres::instancia();
    if (!s.pronto()) {
        const std::string erro = "no PostgreSQL server: " + s.erro().toStdString();
        state.SkipWithError(erro.c_str());
        return;
    }
    s.criaModelo(modelo, [&](db::Connection& c) {
        QTemporaryDir pasta;
        const QString origem = mesconsole::GeraBanco(pasta.filePath(modelo + QStringLiteral(".db")), [&](db::Connection& l) {
            gera(l, kEmpregados);
            mesconsole::InsereHistoricoBanco(l, kEmpregados);
        });
        mesconsole::CriaBanco(c);
        {
            medicao::SessaoPostgres sessao(s.conninfoModelo(modelo));
            Envia(origem, sessao);
        }
        // The earlier years on the server: no row of them crosses the socket.
        mesconsole::CopiaAnosAnteriores(c);
        c.exec(QStringLiteral("ANALYZE"));
    });
    // Once, on the template itself: a copy of its gigabytes would cost more than the run, and
    // nothing else reads it.
    db::Connection c;
    c.openConnectionString(s.conninfoModelo(modelo));
    mesconsole::AbreAuditoria(c);
    // What it holds besides the month: the day rows of every year kept, the bank's movements.
    state.counters["dias_guardados"] = libpq::Consulta(c, "SELECT count(*) FROM dnvApontamentos").trimmed().toDouble();
    state.counters["movimentos_banco"] = libpq::Consulta(c, "SELECT count(*) FROM dnvBancoHoras").trimmed().toDouble();
    malloc_trim(0);
    compara::Mede(state, [&] { roda(c); });
    c.close();
    state.counters["empregados"] = kEmpregados;
}

} // namespace memoriapg
