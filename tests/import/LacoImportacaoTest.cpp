// The benchmark's bare loop against the import: on the same generated month both leave the
// same rows, column by column (the day rows, the punch staging, the company's period and
// lock row), so that the figure compares like with like.
#include "platform/db/Connection.h"
#include "support/ExecucaoRoteiro.h"
#include "support/GeradorImportacao.h"
#include "support/LacoImportacao.h"
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Every stored value of a table in the order `ordem`, with its storage class.
std::vector<std::string> Linhas(sqlite3* db, const std::string& tabela, const std::string& ordem) {
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT * FROM " + tabela + " ORDER BY " + ordem;
    EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr)) << sql;
    std::vector<std::string> r;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string l;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const int tipo = sqlite3_column_type(st, i);
            l += sqlite3_column_name(st, i);
            l += tipo == SQLITE_NULL ? "=null" : "=" + std::to_string(tipo) + ":";
            if (tipo != SQLITE_NULL) l += reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            l += '|';
        }
        r.push_back(std::move(l));
    }
    sqlite3_finalize(st);
    return r;
}

TEST(LacoImportacao, GravaOsMesmosApontamentosQueAImportacao) {
    QTemporaryDir pasta;
    const QString programa = pasta.filePath(QStringLiteral("programa.db"));
    const QString laco = pasta.filePath(QStringLiteral("laco.db"));
    gerador::ImportacaoGerada g;
    {
        db::Connection c;
        c.openSqlite(programa);
        // Enough employees for the night group, the days off, a leave and a vacation.
        g = gerador::GeraImportacao(c, pasta.filePath(QStringLiteral("PONTO.TXT")), 101);
        c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    ASSERT_TRUE(QFile::copy(programa, laco));

    db::Connection c;
    c.openSqlite(programa);
    ExecucaoRoteiro ui;
    const importacao::ResultadoExecucao r = gerador::Importa(c, g, ui);
    ASSERT_EQ(importacao::ResultadoExecucao::Fim::Concluido, r.fim) << r.erro.toStdString();
    struct Tabela {
        std::string nome, ordem;
        size_t linhas;
    };
    const Tabela tabelas[] = {
        {"dnvApontamentos", "CodigoEmpresa, CodigoEmpregado, DataApontamento", size_t(101 * 31)},
        // In the order of insertion, which numbers the rows.
        {"dnvAuxiliarApontamentos", "rowid", size_t(g.marcacoes)},
        {"dnvEmpresas", "Codigo", 1},
        {"dnvBloqueioImportacao", "CodigoEmpresa", 1},
    };
    std::vector<std::vector<std::string>> doPrograma;
    for (const Tabela& t : tabelas) doPrograma.push_back(Linhas(c.sqliteHandle(), t.nome, t.ordem));

    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(QFile::encodeName(laco).constData(), &db));
    const laco::DiasImportados dias = laco::Prepara(g, programa);
    EXPECT_GT(laco::Importa(db, dias, g.empresa), 0);
    std::vector<std::vector<std::string>> doLaco;
    for (const Tabela& t : tabelas) doLaco.push_back(Linhas(db, t.nome, t.ordem));
    sqlite3_close(db);

    for (size_t k = 0; k < std::size(tabelas); ++k) {
        SCOPED_TRACE(tabelas[k].nome);
        // The staging also holds the punches of the day on each side of the month.
        if (k == 1) ASSERT_GE(doPrograma[k].size(), tabelas[k].linhas);
        else ASSERT_EQ(tabelas[k].linhas, doPrograma[k].size());
        ASSERT_EQ(doPrograma[k].size(), doLaco[k].size());
        for (size_t i = 0; i < doPrograma[k].size(); ++i) ASSERT_EQ(doPrograma[k][i], doLaco[k][i]) << "row " << i;
    }
}

} // namespace
