// Console runs in processes of their own (console_filho): a time card written raw into a
// named file, killed (SIGKILL) at chosen and at random moments, leaves the file before it
// whole or the new one whole; two monthly movements at once on the server both end as they
// should, and a third that meets a row another workstation holds is refused and says so; the
// recalculation's reading, stopped (SIGSTOP) at random moments, leaves its session idle on
// the server, where the idle limit ends it.
#include "ConsoleTeste.h"
#include "core/RegistroBloqueado.h"
#include "database/EstruturaBD.h"
#include "platform/db/Connection.h"
#include "support/BancoDoPrograma.h"
#include "support/GeradorImportacao.h"
#include "support/ExecucaoRoteiro.h"
#include "support/TestDb.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <signal.h>

namespace {

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sem arquivo)");
}

void Grava(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void Copia(const QString& origem, const QString& destino) {
    for (const char* s : {"", "-wal", "-shm"})
        QFile::remove(destino + QLatin1String(s));
    ASSERT_TRUE(QFile::copy(origem, destino));
}

// What else the folder holds beside `arquivos`: temporary files left behind.
QStringList Outros(const QString& pasta, const QStringList& arquivos) {
    QStringList outros = QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& a : arquivos)
        outros.removeAll(a);
    return outros;
}

#ifdef __SANITIZE_ADDRESS__
// Under the sanitizers every run of the child costs some ten times as much, and more on a
// loaded machine: a smaller company and fewer random kills keep the test well inside its
// limit, and still kill at every stage of the run.
constexpr int kEmpregados = 50;
constexpr int kMortesAoAcaso = 4;
constexpr int kEsperaMs = 600000;  // the longest a child may go without a word
#else
constexpr int kEmpregados = 200;
constexpr int kMortesAoAcaso = 8;
constexpr int kEsperaMs = 120000;
#endif

struct Filho {
    QString saida;
    bool parou = false;
    bool terminou() const { return saida.contains(QLatin1String("FIM ")); }
};

// The child with its arguments (console_filho beside the test program), started.
std::unique_ptr<QProcess> Inicia(char modo, const QString& banco, const QString& pasta,
                                 const char* ponto = "-", int quantidade = 0, int primeiro = 0,
                                 int ultimo = 0, int espera = 60) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationDirPath() + QStringLiteral("/console_filho"),
             {QString(QLatin1Char(modo)), banco, pasta, QLatin1String(ponto), QString::number(quantidade),
              QString::number(primeiro), QString::number(ultimo), QString::number(espera)});
    EXPECT_TRUE(p->waitForStarted(30000)) << p->errorString().toStdString();
    return p;
}

// Reads the child to its end, or kills it once it stops at its point.
Filho Acompanha(QProcess& p) {
    Filho f;
    while (p.waitForReadyRead(kEsperaMs) || p.bytesAvailable()) {
        f.saida += QString::fromLocal8Bit(p.readAll());
        if (f.saida.contains(QLatin1String("PARADO"))) {
            f.parou = true;
            p.kill();
            break;
        }
    }
    p.waitForFinished(kEsperaMs);
    f.saida += QString::fromLocal8Bit(p.readAll());
    return f;
}

Filho Executa(char modo, const QString& banco, const QString& pasta, const char* ponto = "-",
              int quantidade = 0, int primeiro = 0, int ultimo = 0, int espera = 60) {
    auto p = Inicia(modo, banco, pasta, ponto, quantidade, primeiro, ultimo, espera);
    return Acompanha(*p);
}


} // namespace

TEST(DbConsoleInterrompido, ANamedFileIsThePreviousOneWholeOrTheNewOneWhole) {
    if (testdb::onPostgres())
        GTEST_SKIP() << "the kill is the embedded database's case (the file's handling is the engine's alike)";
    QTemporaryDir pasta;
    const QString base = pasta.filePath(QStringLiteral("base.db"));
    const QString trabalho = pasta.filePath(QStringLiteral("trabalho.db"));
    const QString saidas = pasta.filePath(QStringLiteral("saidas"));
    ASSERT_TRUE(QDir().mkpath(saidas));
    const QString arquivo = QDir(saidas).filePath(QStringLiteral("cartao.txt"));
    {
        // A month imported for the company: the card's day rows.
        db::Connection c;
        c.openSqlite(base);
        const gerador::ImportacaoGerada g =
            gerador::GeraImportacao(c, pasta.filePath(QStringLiteral("PONTO.TXT")), kEmpregados);
        ExecucaoRoteiro ui(true);
        ASSERT_EQ(gerador::Importa(c, g, ui).fim, importacao::ResultadoExecucao::Fim::Concluido)
            << qPrintable(ui.mensagens.join(u'\n'));
        c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    // The card a complete run writes, and how long the run takes.
    Copia(base, trabalho);
    QElapsedTimer relogio;
    relogio.start();
    const Filho completo = Executa('1', trabalho, saidas);
    const qint64 duracao = relogio.elapsed();
    ASSERT_TRUE(completo.saida.contains(QLatin1String("FIM Concluida"))) << qPrintable(completo.saida);
    const QByteArray novo = Le(arquivo);
    ASSERT_GT(novo.size(), kEmpregados * 500) << "a card of every employee";
    ASSERT_EQ(Outros(saidas, {"cartao.txt"}), QStringList());

    QByteArray anterior;
    for (int i = 0; i < 3000; ++i)
        anterior += "CARTAO ANTERIOR " + QByteArray::number(i) + "\r\n";

    struct Caso {
        const char* ponto;
        int quantidade;
        int espera;  // ms before the kill, for a random moment
    };
    std::vector<Caso> casos = {
        {"EMPREGADO", 1, 0},                        // the first card's lines
        {"EMPREGADO", kEmpregados / 2, 0},          // halfway
        {"EMPREGADO", kEmpregados, 0},              // the last card
        {"COMMIT", 1, 0},                           // the card written, about to commit
    };
    std::mt19937 sorteio(20240131);
    std::uniform_int_distribution<int> momento(0, int(duracao + duracao / 5));
    for (int i = 0; i < kMortesAoAcaso; ++i)
        casos.push_back({"-", 0, momento(sorteio)});

    int novos = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.ponto) + " " + std::to_string(caso.quantidade) + " " +
                     std::to_string(caso.espera) + " ms");
        Copia(base, trabalho);
        Grava(arquivo, anterior);
        Filho f;
        if (caso.espera > 0 || caso.quantidade == 0) {
            auto p = Inicia('1', trabalho, saidas);
            if (!p->waitForFinished(caso.espera))
                p->kill();
            p->waitForFinished(30000);
            f.saida = QString::fromLocal8Bit(p->readAll());
        } else {
            f = Executa('1', trabalho, saidas, caso.ponto, caso.quantidade);
            ASSERT_TRUE(f.parou) << qPrintable(f.saida);
        }
        const QByteArray agora = Le(arquivo);
        if (f.parou) {
            // Killed before its commit: the card was never the file's.
            EXPECT_EQ(agora, anterior);
        } else {
            EXPECT_TRUE(agora == anterior || agora == novo) << agora.size() << " bytes";
            novos += agora == novo;
        }
    }
    // The next complete run removes what the killed ones left beside the file.
    Copia(base, trabalho);
    const Filho ultimo = Executa('1', trabalho, saidas);
    ASSERT_TRUE(ultimo.saida.contains(QLatin1String("FIM Concluida"))) << qPrintable(ultimo.saida);
    EXPECT_EQ(Le(arquivo), novo);
    EXPECT_EQ(Outros(saidas, {"cartao.txt"}), QStringList());
    ::testing::Test::RecordProperty("random kills that left the new card", novos);
}

// On the server: A (employees 10 to 20) has written its payroll file and waits for a row
// another workstation holds; B (30 to 70) runs meanwhile and ends; C (every employee, a wait
// of one second) is refused, naming the company and the table, and leaves the file as it
// was; once the row is free, A ends and its file takes the name. Neither is told a failure,
// and no temporary file stays.
TEST(DbConsoleInterrompido, TwoMovementRunsAtOnceOnTheServer) {
    if (!testdb::onPostgres())
        GTEST_SKIP() << "runs at once on the shared server (the embedded database has one writer)";
    testdb::BancoDoPrograma banco;
    VerificaEstruturaBD(gConexao);
    consoleteste::CriaEmpresa(gConexao);
    gConexao.exec("Insert into dnvMovimentoMensal (CodigoEmpresa, CodigoEmpregado, CodigoEvento, Referencia) "
                  "values (1, 10, 2, 1)");
    const QString esquema = QStringLiteral("pg:") + banco.banco().schema();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("ArqFolha01.txt"));
    const QByteArray deA("00100002000110\r\n00200002000120\r\n");
    const QByteArray deB("00300002000130\r\n00500002000150\r\n00600002000160\r\n00700002000170\r\n");

    db::Connection outra;
    banco.banco().openAnother(outra);
    std::unique_ptr<QProcess> a;
    {
        db::Transaction segura(outra);
        outra.scalar("Select CodigoEmpregado from dnvMovimentoMensal Where CodigoEmpresa = 1 And "
                     "CodigoEmpregado = 10 For Update");
        a = Inicia('3', esquema, pasta.path(), "-", 0, 10, 20, 120);
        // A waits on the row once its file is written.
        const QString sessao = QStringLiteral("console_filho_%1").arg(a->processId());
        bool esperando = false;
        for (int i = 0; i < 100 && !esperando && a->state() == QProcess::Running; ++i) {
            // Asked outside a transaction: within one the server shows what it saw first.
            esperando = gConexao.scalar("Select count(*) from pg_stat_activity Where application_name = ? And "
                                        "wait_event_type = 'Lock'",
                                        {sessao})
                            .toInt() > 0;
            if (!esperando)
                QThread::msleep(100);
        }
        ASSERT_TRUE(esperando) << qPrintable(QString::fromLocal8Bit(a->readAll())) << " "
                               << qPrintable(gConexao.scalar("Select string_agg(application_name || ':' || state || ':' || "
                                                          "COALESCE(wait_event_type, ''), ', ') From pg_stat_activity "
                                                          "Where application_name Like 'console_filho%'")
                                                 .toString());

        const Filho b = Executa('3', esquema, pasta.path(), "-", 0, 30, 70, 120);
        EXPECT_TRUE(b.saida.contains(QLatin1String("FIM Concluida"))) << qPrintable(b.saida);
        EXPECT_FALSE(b.saida.contains(QLatin1String("Não foi possível"))) << qPrintable(b.saida);
        EXPECT_EQ(Le(arquivo), deB);

        const Filho c = Executa('3', esquema, pasta.path(), "-", 0, 0, 0, 1);
        EXPECT_TRUE(c.saida.contains(QLatin1String("FIM Falhou"))) << qPrintable(c.saida);
        EXPECT_TRUE(c.saida.contains(QStringLiteral("MENSAGEM ") +
                                     MensagemRegistroBloqueado(1, QStringLiteral("dnvmovimentomensal"))))
            << qPrintable(c.saida);
        EXPECT_EQ(Le(arquivo), deB);
    }  // the row is free
    const Filho fa = Acompanha(*a);
    EXPECT_TRUE(fa.saida.contains(QLatin1String("FIM Concluida"))) << qPrintable(fa.saida);
    EXPECT_FALSE(fa.saida.contains(QLatin1String("Não foi possível"))) << qPrintable(fa.saida);
    EXPECT_EQ(Le(arquivo), deA);
    EXPECT_EQ(Outros(pasta.path(), {"ArqFolha01.txt"}), QStringList());
    EXPECT_EQ(gConexao.scalar("Select count(*) from dnvMovimentoMensal").toInt(), 6);
    EXPECT_EQ(gConexao.scalar("Select count(*) from dnvLOG Where Opcao = '613'").toInt(), 2);
}

namespace {

// A run that hangs while it reads its day rows must leave its session idle in its transaction,
// so that the server's idle limit (OCIOSOEX) ends it and frees the rows it locked: a batch
// still being sent when the run stops would keep the server waiting to write, which no limit
// ends. Stopped at random moments of reading wide rows, the session is idle each time. The
// reader opens the server `conninfo` names.
void ParadoEmQualquerMomento(const QByteArray& conninfo) {
    testdb::BancoDoPrograma banco;
    VerificaEstruturaBD(gConexao);
    constexpr int kLidos = 600;
    gConexao.exec(QStringLiteral("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                                 "DiaSemana, Observacoes, Horario1, HorasExtras) Select 1, e, "
                                 "to_char(date '2024-01-01' + d, 'YYYYMMDD'), 'Seg', 'CALCULADO', '08:00', 1.30 "
                                 "From generate_series(1, %1) e, generate_series(0, 30) d")
                      .arg(kLidos));
    QTemporaryDir pasta;
    // The child takes its server from the environment it inherits.
    const QByteArray nosso = qgetenv("TAVRINO_TEST_PG");
    qputenv("TAVRINO_TEST_PG", conninfo);
    auto leitor = Inicia('L', QStringLiteral("pg:") + banco.banco().schema(), pasta.path(), "-", 0, 0, kLidos);
    qputenv("TAVRINO_TEST_PG", nosso);
    ASSERT_TRUE(leitor->waitForReadyRead(60000));
    ASSERT_TRUE(QString::fromLocal8Bit(leitor->readAll()).contains(QLatin1String("VOLTA")));
    const QString sessao = QStringLiteral("console_filho_%1").arg(leitor->processId());
    const auto estado = [&] {
        return gConexao.scalar("Select state || '/' || COALESCE(wait_event, '') From pg_stat_activity Where "
                               "application_name = ?",
                               {sessao})
            .toString();
    };
    std::mt19937 sorteio(31012024);
    std::uniform_int_distribution<int> momento(1, 60);
    for (int i = 0; i < 12; ++i) {
        QThread::msleep(ulong(momento(sorteio)));
        ASSERT_EQ(::kill(pid_t(leitor->processId()), SIGSTOP), 0);
        // Stopped between two passes, the session is idle outside any transaction: it holds
        // nothing then, which is as good; what must never be seen is a session still sending.
        QString agora = estado();
        for (int k = 0; k < 30 && !agora.startsWith(QLatin1String("idle")); ++k) {
            QThread::msleep(100);
            agora = estado();
        }
        EXPECT_TRUE(agora.startsWith(QLatin1String("idle"))) << i << ": " << agora.toStdString();
        ::kill(pid_t(leitor->processId()), SIGCONT);
    }
    leitor->kill();
    leitor->waitForFinished();
}

} // namespace

TEST(DbConsoleInterrompido, AReadingRunStoppedAnywhereIsIdleOnTheServer) {
    if (!testdb::onPostgres())
        GTEST_SKIP() << "the server's session of a hung run";
    ParadoEmQualquerMomento(qgetenv("TAVRINO_TEST_PG"));
}

// Over TCP a batch holds as much as the workstation's receive buffer does (up to 2 MB), not a
// unix socket's 96 KB: stopped anywhere, the server has still written it all and is idle.
TEST(DbConsoleInterrompido, AReadingRunStoppedAnywhereOverTcpIsIdleOnTheServer) {
    if (!testdb::onPostgres() || qgetenv("TAVRINO_TEST_PG_TCP").isEmpty())
        GTEST_SKIP() << "TAVRINO_TEST_PG_TCP names no TCP address of the server";
    ParadoEmQualquerMomento(qgetenv("TAVRINO_TEST_PG_TCP"));
}
