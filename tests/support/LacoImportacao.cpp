/*
 * Replays an already imported month through bare SQLite calls. Prepara first reads the day rows,
 * the staging rows and the statement texts into a DiasImportados, so that this work stays out of
 * the replay. Importa then opens a transaction on the caller's connection and runs Le and Grava in
 * it, both fed from that one value. It must stay alive and unchanged meanwhile, because texts are
 * bound by pointer. Failed prepares and writes throw through Verifica, and Importa then rolls
 * back.
 */
#include "LacoImportacao.h"
#include "core/Apontamento.h"
#include "import/GravaDia.h"
#include "import/GravadorApontamentos.h"
#include "import/TabelaAuxiliar.h"
#include <QFile>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace laco {

namespace {

// Takes the result of a prepare, an exec or a step: the first two succeed with SQLITE_OK, a step
// with SQLITE_ROW or SQLITE_DONE. The message belongs to the connection's latest call, so check
// before making another.
void Verifica(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

struct Fecha {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Comando = std::unique_ptr<sqlite3_stmt, Fecha>;

// When the compilation fails, SQLite leaves the statement null, so the throw leaks nothing.
Comando Prepara(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    Verifica(db, sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr));
    return Comando(st);
}

// Steps through every row and touches every column.
sqlite3_int64 LeTudo(sqlite3_stmt* st) {
    // An integer adds its value and any other type its length in bytes, so a row of 7, 'abc' and
    // NULL adds 7 + 3 + 0 = 10.
    sqlite3_int64 soma = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < n; ++i)
            soma += sqlite3_column_type(st, i) == SQLITE_INTEGER ? sqlite3_column_int64(st, i)
                                                                 : sqlite3_column_bytes(st, i);
    return soma;
}

} // namespace

DiasImportados Prepara(const gerador::ImportacaoGerada& g, const QString& importado) {
    DiasImportados d;
    d.insere = importacao::SqlDiaNovo().toStdString();
    d.arquivo = QFile::encodeName(g.arquivo).toStdString();
    // The key columns come first and the day's columns follow in the order of ColunasDoDia,
    // because Insere binds the values to the program's INSERT by position alone.
    std::string colunas = "CodigoEmpresa, CodigoEmpregado, DataApontamento";
    for (const QString& c : importacao::ColunasDoDia()) colunas += ", " + c.toStdString();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(importado).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when the open fails, and it has to be closed;
        // closing a null one does nothing.
        sqlite3_close(db);
        throw std::runtime_error("open " + importado.toStdString());
    }
    {
        Comando st = Prepara(db, "SELECT " + colunas + " FROM dnvApontamentos WHERE CodigoEmpresa = " +
                                     std::to_string(g.empresa) + " ORDER BY CodigoEmpregado, DataApontamento");
        d.colunas = sqlite3_column_count(st.get());
        // daysTo leaves out the first day, hence the + 1: from the 1st to the 31st it gives 30, so
        // 1000 employees make 31000 rows.
        d.valores.reserve(size_t(g.empregados) * size_t(g.inicio.daysTo(g.fim) + 1) * size_t(d.colunas));
        while (sqlite3_step(st.get()) == SQLITE_ROW)
            for (int i = 0; i < d.colunas; ++i) {
                if (sqlite3_column_type(st.get(), i) == SQLITE_INTEGER)
                    d.valores.push_back({false, sqlite3_column_int64(st.get(), i), {}});
                else
                    d.valores.push_back({true, 0, reinterpret_cast<const char*>(sqlite3_column_text(st.get(), i))});
            }
    }
    {
        // The staging in the order the program inserted it; the table the generated layout
        // stages in (numeric badges).
        const importacao::TabelaAuxiliar t(false);
        d.apagaAuxiliar = importacao::SqlApagaAuxiliar(t).toStdString();
        d.insereAuxiliar = importacao::SqlInsereAuxiliar(t).toStdString();
        Comando st = Prepara(db, "SELECT CodigoEmpresa, Cracha, Data, Hora, Sentido, Relogio, Funcao, Salto, "
                                 "Chave FROM " + t.tabela().toStdString() + " ORDER BY rowid");
        d.auxiliares.reserve(size_t(g.marcacoes) * 9);
        while (sqlite3_step(st.get()) == SQLITE_ROW)
            for (int i = 0; i < 9; ++i) {
                if (sqlite3_column_type(st.get(), i) == SQLITE_INTEGER)
                    d.auxiliares.push_back({false, sqlite3_column_int64(st.get(), i), {}});
                else
                    d.auxiliares.push_back({true, 0, reinterpret_cast<const char*>(sqlite3_column_text(st.get(), i))});
            }
    }
    // The blocks above have finalized their statements by now; sqlite3_close refuses a connection
    // that still has one.
    sqlite3_close(db);
    // Each text holds exactly one parameter, so Le can bind the company to all of them alike.
    // Where the table is read whole, "? <> 0" takes that parameter and holds for every row as long
    // as the company is not 0.
    for (const char* t : {"dnvEmpresas WHERE Codigo = ?", "dnvEmpregados WHERE CodigoEmpresa = ?",
                          "dnvHorarios WHERE ? <> 0", "dnvEscalaFolga WHERE CodigoEmpresa = ?",
                          "dnvFeriadosNacionais WHERE ? <> 0", "dnvFeriadosRegionais WHERE CodigoEmpresa = ?",
                          "dnvAfastamentos WHERE CodigoEmpresa = ?", "dnvLayOutRelogio WHERE ? <> 0"})
        d.leituras.push_back(std::string("SELECT * FROM ") + t);
    // Year first and zero-padded, as in 20240131, so that comparing the texts follows the order of
    // the dates.
    d.periodoDe = g.inicio.toString(QStringLiteral("yyyyMMdd")).toStdString();
    d.periodoAte = g.fim.toString(QStringLiteral("yyyyMMdd")).toStdString();
    return d;
}

// Selects 3 key columns and two runs of 24, 51 in all. Each run counts up from its first
// enumerator, so the enumerators of a run must stay consecutive.
std::string SqlGravados() {
    std::string sql = "SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento";
    for (int primeira : {apontamento::ColApont01, apontamento::ColApontJus01})
        for (int k = 0; k < 24; ++k) sql += ", " + apontamento::NomeColuna(apontamento::Coluna(primeira + k)).toStdString();
    return sql + " FROM dnvApontamentos WHERE DataApontamento >= ? AND DataApontamento <= ? AND CodigoEmpresa = ? "
                 "ORDER BY CodigoEmpresa, CodigoEmpregado, DataApontamento";
}

sqlite3_int64 Le(sqlite3* db, const DiasImportados& d, int empresa) {
    sqlite3_int64 soma = 0;
    // The clock file, whole, and its lines.
    if (FILE* f = std::fopen(d.arquivo.c_str(), "rb")) {
        // Reads in blocks of 65536 bytes; each newline found adds 1 to the sum.
        char bloco[1 << 16];
        size_t n;
        while ((n = std::fread(bloco, 1, sizeof bloco, f)) > 0)
            for (size_t i = 0; i < n; ++i) soma += bloco[i] == '\n';
        std::fclose(f);
    } else {
        throw std::runtime_error("open " + d.arquivo);
    }
    for (const std::string& sql : d.leituras) {
        Comando st = Prepara(db, sql);
        sqlite3_bind_int(st.get(), 1, empresa);
        soma += LeTudo(st.get());
    }
    Comando st = Prepara(db, SqlGravados());
    // The parameters follow the statement's text: first day, last day, company. SQLITE_STATIC
    // makes SQLite use the strings in place, which holds because `d` outlives the statement.
    sqlite3_bind_text(st.get(), 1, d.periodoDe.data(), int(d.periodoDe.size()), SQLITE_STATIC);
    sqlite3_bind_text(st.get(), 2, d.periodoAte.data(), int(d.periodoAte.size()), SQLITE_STATIC);
    sqlite3_bind_int(st.get(), 3, empresa);
    return soma + LeTudo(st.get());
}

namespace {

// Every row of `valores`, `n` values each, through one prepared statement.
void Insere(sqlite3* db, const std::string& sql, const std::vector<DiasImportados::Valor>& valores, size_t n) {
    // `n` must be above 0 and divide the number of values, as each round takes a full row. With n
    // = 9, the third row starts at r = 18 and its value i = 2 is valores[20]. An empty vector
    // inserts nothing.
    Comando st = Prepara(db, sql);
    for (size_t r = 0; r < valores.size(); r += n) {
        for (size_t i = 0; i < n; ++i) {
            const DiasImportados::Valor& v = valores[r + i];
            // SQLite numbers parameters from 1, hence i + 1.
            if (v.texto) sqlite3_bind_text(st.get(), int(i + 1), v.utf8.data(), int(v.utf8.size()), SQLITE_STATIC);
            else sqlite3_bind_int64(st.get(), int(i + 1), v.inteiro);
        }
        Verifica(db, sqlite3_step(st.get()));
        // A statement that has been stepped must be reset before it takes new bindings. The reset
        // keeps the old ones, but the next round overwrites every one of the n.
        sqlite3_reset(st.get());
    }
}

} // namespace

void TravaEPeriodo(sqlite3* db, int empresa, const std::string& de, const std::string& ate) {
    // The row is added only when the company has none yet; on a later run the SELECT yields
    // nothing and the step still ends in SQLITE_DONE.
    Comando st = Prepara(db, "INSERT INTO dnvBloqueioImportacao (CodigoEmpresa) SELECT CAST(? AS int) WHERE "
                             "NOT EXISTS (SELECT 1 FROM dnvBloqueioImportacao WHERE CodigoEmpresa = ?)");
    sqlite3_bind_int(st.get(), 1, empresa);
    sqlite3_bind_int(st.get(), 2, empresa);
    Verifica(db, sqlite3_step(st.get()));
    st = Prepara(db, "UPDATE dnvEmpresas SET ApontamentoInicio = ?, ApontamentoFim = ? WHERE Codigo = ?");
    sqlite3_bind_text(st.get(), 1, de.data(), int(de.size()), SQLITE_STATIC);
    sqlite3_bind_text(st.get(), 2, ate.data(), int(ate.size()), SQLITE_STATIC);
    sqlite3_bind_int(st.get(), 3, empresa);
    Verifica(db, sqlite3_step(st.get()));
}

void Grava(sqlite3* db, const DiasImportados& d, int empresa) {
    TravaEPeriodo(db, empresa, d.periodoDe, d.periodoAte);
    Insere(db, d.insere, d.valores, size_t(d.colunas));
    // The old staging rows go before the new ones come in; the other way round, the DELETE would
    // take the new rows too.
    Comando apaga = Prepara(db, d.apagaAuxiliar);
    sqlite3_bind_int(apaga.get(), 1, empresa);
    Verifica(db, sqlite3_step(apaga.get()));
    Insere(db, d.insereAuxiliar, d.auxiliares, 9);
}

sqlite3_int64 Importa(sqlite3* db, const DiasImportados& d, int empresa) {
    // IMMEDIATE takes the write lock before the first read. A transaction that began by reading
    // could be refused as busy when it turned to writing. This stands outside the try, since a
    // failed BEGIN leaves nothing to roll back.
    Verifica(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    try {
        const sqlite3_int64 soma = Le(db, d, empresa);
        Grava(db, d, empresa);
        Verifica(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
        return soma;
    } catch (...) {
        // The result is left unchecked so that the exception already under way is the one that
        // reaches the caller. The statements of Le and Grava were finalized as it unwound.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace laco
