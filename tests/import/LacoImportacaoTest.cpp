// The benchmark's bare loop against the import: on the same generated month both leave the
// same day rows, column by column, so that the figure compares like with like.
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

sqlite3* Handle(db::Connection& c) {
    return *static_cast<sqlite3* const*>(c.database().driver()->handle().constData());
}

// Every stored value of the table in key order, with its storage class.
std::vector<std::string> Linhas(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, "SELECT * FROM dnvApontamentos ORDER BY CodigoEmpresa, "
                                                "CodigoEmpregado, DataApontamento", -1, &st, nullptr));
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
    const std::vector<std::string> doPrograma = Linhas(Handle(c));

    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(QFile::encodeName(laco).constData(), &db));
    const laco::DiasImportados dias = laco::Prepara(g, programa);
    EXPECT_GT(laco::Importa(db, dias, g.empresa), 0);
    const std::vector<std::string> doLaco = Linhas(db);
    sqlite3_close(db);

    ASSERT_EQ(size_t(101 * 31), doPrograma.size());
    ASSERT_EQ(doPrograma.size(), doLaco.size());
    for (size_t i = 0; i < doPrograma.size(); ++i) ASSERT_EQ(doPrograma[i], doLaco[i]) << "row " << i;
}

} // namespace
