// A console run in a process of its own, for the tests that kill it midway and that run two
// at once.
//   console_filho MODE DATABASE FOLDER POINT COUNT FIRST LAST WAIT
// MODE "1": the complete time card of the company's period, raw, into FOLDER/cartao.txt, by
//   the time card's own bodies; "3": the monthly movement of the console tests' stand-in
//   body (event 2, reference 100 + the employee's code) and its payroll file "1) SoftBras"
//   in the working folder FOLDER.
// MODE "L": no console run, but the recalculation's reading, over and over until killed:
//   every day row of January 2024 of company 1, employees 1 to LAST in turn, locked, in one
//   selection read in batches ("VOLTA" after each pass).
// DATABASE: an SQLite file, or "pg:SCHEMA" on the server TAVRINO_TEST_PG names.
// POINT "EMPREGADO": at the COUNT-th employee it prints "PARADO" and waits to be killed;
//   "COMMIT" (SQLite): about to make its COUNT-th commit, the same; "-": the run goes to its
//   end.
// FIRST LAST: the employees' code range (0 0: every employee). WAIT: the seconds a row held
//   by another workstation is waited for on the server.
// It prints each message as "MENSAGEM <text>" and at its end "FIM <result>".
#include "core/Apontamento.h"
#include "core/Globals.h"
#include "core/Relogio.h"
#include "database/DataModel.h"
#include "platform/db/Connection.h"
#include "reports/ConsoleTeste.h"
#include "reports/cartao/CorpoCartao.h"
#include <QCoreApplication>
#include <QDir>
#include <QSqlDriver>
#include <sqlite3.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const char* gPonto = "-";
long gFaltam = 0;

void Para() {
    std::fputs("PARADO\n", stdout);
    std::fflush(stdout);
    for (;;)
        pause();
}

int Confirmacao(void*) {
    if (gFaltam > 0 && std::strcmp(gPonto, "COMMIT") == 0 && --gFaltam == 0)
        Para();
    return 0;
}

struct Saida : consoleteste::MensagensGravadas {
    void mensagem(const QString& t) override {
        std::printf("MENSAGEM %s\n", qPrintable(QString(t).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        std::fflush(stdout);
    }
    void progresso(qint64, qint64) override {
        if (gFaltam > 0 && std::strcmp(gPonto, "EMPREGADO") == 0 && --gFaltam == 0)
            Para();
    }
};

const char* Nome(console::ResultadoConsole r) {
    switch (r) {
    case console::ResultadoConsole::Recusada: return "Recusada";
    case console::ResultadoConsole::SemEmpregado: return "SemEmpregado";
    case console::ResultadoConsole::Falhou: return "Falhou";
    case console::ResultadoConsole::Concluida: return "Concluida";
    }
    return "?";
}

QString Codigo(int codigo, const char* nome) {
    return QStringLiteral("%1-%2").arg(codigo, 6).arg(QLatin1String(nome));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 9) {
        std::fputs("uso: console_filho MODO BANCO PASTA PONTO QUANTIDADE PRIMEIRO ULTIMO ESPERA\n", stderr);
        return 2;
    }
    const char modo = argv[1][0];
    const QString banco = QString::fromLocal8Bit(argv[2]);
    const QString pasta = QString::fromLocal8Bit(argv[3]);
    gPonto = argv[4];
    gFaltam = std::atol(argv[5]);
    const int primeiro = std::atoi(argv[6]), ultimo = std::atoi(argv[7]);
    db::Connection::setRowLockWait(std::atoi(argv[8]));
    // Every run prints the same date: two complete runs give the same bytes.
    DefineRelogio([] { return QDateTime(QDate(2009, 1, 2), QTime(8, 5, 3)); });

    if (banco.startsWith(QLatin1String("pg:"))) {
        gConexao.openConnectionString(QString::fromLocal8Bit(qgetenv("TAVRINO_TEST_PG")));
        gConexao.setSearchPath(banco.mid(3));
        // The session by which the test finds it on the server.
        gConexao.scalar(QStringLiteral("SELECT set_config('application_name', ?, false)"),
                        {QStringLiteral("console_filho_%1").arg(::getpid())});
    } else {
        gConexao.openSqlite(banco);
        sqlite3* h = gConexao.sqliteHandle();
        sqlite3_commit_hook(h, Confirmacao, nullptr);
    }
    modelo::registraChaves();
    gRsLog.open(gConexao, QStringLiteral("Select * from dnvLOG where Usuario = ?"), {QStringLiteral("-1")});

    if (modo == 'L') {
        QVector<Apontamento> linhas;
        for (;;) {
            db::Transaction t(gConexao);
            apontamento::Leitor leitor(gConexao, {1, QDate(2024, 1, 1), QDate(2024, 1, 31), std::nullopt},
                                       {.bloqueia = true, .porEmpregado = true});
            for (int e = 1; e <= ultimo; ++e)
                leitor.carrega(e, linhas);
            std::puts("VOLTA");
            std::fflush(stdout);
        }
    }

    console::ParametrosConsole p = consoleteste::Parametros(gConexao);
    gRotina = QStringLiteral("08");
    ContextoConsole ctx;
    ctx.modo = console::ModoConsole::porCodigo(QLatin1Char(modo));
    gOpcao = QString::fromLatin1(ctx.modo->opcaoAuditoria);
    ctx.opcoes = consoleteste::Opcoes();
    if (primeiro > 0)
        ctx.opcoes.lstCodigoInicial = Codigo(primeiro, "INICIAL");
    if (ultimo > 0)
        ctx.opcoes.lstCodigoFinal = Codigo(ultimo, "FINAL");
    if (modo == '1') {
        cartao::InstalaCorposCartao();
        ctx.opcoes.optRelCompleto = true;
        ctx.opcoes.chkVisualisaAntes = false;
        ctx.opcoes.chkMatricial = true;
        ctx.opcoes.optSaidaArquivo = true;
        ctx.opcoes.txtArquivo = QDir(pasta).filePath(QStringLiteral("cartao.txt"));
    } else {
        InstalaMovimentoFolha(std::make_shared<consoleteste::MovimentoMemoria>());
        auto corpo = std::make_shared<consoleteste::CorpoGravador>();
        corpo->passo = [](ContextoConsole& c) {
            c.mCodigoEvento = 2;
            c.mReferencia = 100 + c.empregadoAtual().CodigoEmpregado;
            MovimentoFolhaInstalado()->GravaMovimentoMensal(c);
        };
        InstalaCorpo(QLatin1Char('3'), corpo);
        ctx.opcoes.lstLayOutFolha = QStringLiteral("1) SoftBras");
        ctx.ambiente.pastaTrabalho = pasta;
    }
    Saida saida;
    ctx.execucao = &saida;
    const console::PeriodoEmpresa periodo = console::AtivacaoConsole(gConexao, ctx, p);
    if (periodo.inicio.isValid()) {
        ctx.opcoes.dtpDataInicial = periodo.inicio;
        ctx.opcoes.dtpDataFinal = periodo.fim;
    }
    const console::ResultadoConsole r = console::ExecutaConsole(gConexao, ctx, p);
    std::printf("FIM %s\n", Nome(r));
    std::fflush(stdout);
    gRsLog.close();
    return 0;
}
