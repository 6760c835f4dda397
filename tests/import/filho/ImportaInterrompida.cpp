// The generated month's import in a process of its own, for the test that kills it midway.
//   importa_interrompida DATABASE CLOCKFILE ANSWER TABLE COUNT
// ANSWER "S" or "N" answers the run's questions. Once the run has written COUNT rows of TABLE
// (inserted or updated), or, with TABLE "COMMIT", is about to make its COUNT-th commit, it
// prints "PARADO" and waits to be killed. With COUNT 0 the run goes to its end and the exit
// code says whether it completed.
#include "platform/db/Connection.h"
#include "support/ExecucaoRoteiro.h"
#include "support/GeradorImportacao.h"
#include <QCoreApplication>
#include <QSqlDriver>
#include <sqlite3.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const char* gTabela = "";
long gFaltam = 0;

void Para() {
    std::fputs("PARADO\n", stdout);
    std::fflush(stdout);
    for (;;) pause();
}

void Escrita(void*, int, const char*, const char* tabela, sqlite3_int64) {
    if (gFaltam > 0 && sqlite3_stricmp(tabela, gTabela) == 0 && --gFaltam == 0) Para();
}

int Confirmacao(void*) {
    if (gFaltam > 0 && std::strcmp(gTabela, "COMMIT") == 0 && --gFaltam == 0) Para();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 6) {
        std::fputs("uso: importa_interrompida BANCO ARQUIVO S|N TABELA QUANTIDADE\n", stderr);
        return 2;
    }
    gTabela = argv[4];
    gFaltam = std::atol(argv[5]);
    db::Connection c;
    c.openSqlite(QString::fromLocal8Bit(argv[1]));
    sqlite3* banco = c.sqliteHandle();
    sqlite3_update_hook(banco, Escrita, nullptr);
    sqlite3_commit_hook(banco, Confirmacao, nullptr);
    ExecucaoRoteiro ui(std::strcmp(argv[3], "S") == 0);
    const auto r = gerador::Importa(c, gerador::Descricao(QString::fromLocal8Bit(argv[2])), ui);
    if (r.fim != importacao::ResultadoExecucao::Fim::Concluido) {
        std::fprintf(stderr, "fim %d: %s\n", int(r.fim), qPrintable(r.erro + ui.mensagens.join(u'\n')));
        return 1;
    }
    return 0;
}
