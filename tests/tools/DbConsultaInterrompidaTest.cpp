// A query run at once that would never end stops at its time limit or at the operator's stop,
// on both engines, says why, undoes nothing that it could not do anyway, and leaves the
// connection as it was; so does a confirmed command at the operator's stop, keeping nothing.
#include "support/BancoDoPrograma.h"
#include "core/Globals.h"
#include "platform/db/DbError.h"
#include "tools/ComandosSQL.h"
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace ferramentas;

// Each engine's query that never ends within a test's life.
QString ConsultaSemFim() {
    return testdb::onPostgres()
               ? QStringLiteral("SELECT count(*) FROM generate_series(1, 100000000000)")
               : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
}

// The message of the run, or empty when it did not fail.
QString Falha(const QString& comando, ParadaConsulta& parada) {
    try {
        ConsultaSomenteLeitura(gConexao, comando, &parada);
    } catch (const db::DbError& e) {
        return e.description;
    }
    return {};
}

class DbConsultaInterrompida : public ::testing::Test {
protected:
    // After a stop the connection reads and writes as before, outside any transaction.
    void ConexaoComoAntes() {
        EXPECT_FALSE(gConexao.inTransaction());
        EXPECT_EQ(ConsultaSomenteLeitura(gConexao, QStringLiteral("SELECT 1 + 1")).linhas.value(0).value(0).toInt(), 2);
        EXPECT_EQ(gConexao.exec(QStringLiteral("INSERT INTO dnvLOG (Usuario, Data, Hora, Chave, Rotina, Opcao, Acao) "
                                               "VALUES ('ANA', '20090102', '080503', ' ', '01', '001', '01')")),
                  1);
    }
    testdb::BancoDoPrograma m_db;
};

TEST_F(DbConsultaInterrompida, ARunawayQueryStopsAtItsLimit) {
    ParadaConsulta parada(1);
    const QString erro = Falha(ConsultaSemFim(), parada);
    EXPECT_EQ(parada.motivo(), ParadaConsulta::Motivo::Limite);
    EXPECT_EQ(erro, QStringLiteral("A consulta foi interrompida ao passar do tempo limite de 1 segundo(s) "
                                   "(TEMPOSQL nas configurações). Nada foi alterado."));
    ConexaoComoAntes();
}

// The operator's stop from another thread, as the window's button gives it while a statement
// runs on a thread of its own: after `espera` (what ends sooner is not stopped), and again
// until the statement is over.
void ParaDepoisDe(ParadaConsulta& parada, std::chrono::milliseconds espera) {
    parada.aguarda = [&parada, espera](const std::function<void()>& trabalho) {
        std::atomic<bool> terminou{false};
        std::thread operador([&] {
            const auto inicio = std::chrono::steady_clock::now();
            while (!terminou) {
                if (std::chrono::steady_clock::now() - inicio >= espera)
                    parada.para();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        try {
            trabalho();
        } catch (...) {
            terminou = true;
            operador.join();
            throw;
        }
        terminou = true;
        operador.join();
    };
}

// The stop comes from another thread, as the window's button does while the query runs on a
// thread of its own; it is given again until the query is over, whenever that comes.
TEST_F(DbConsultaInterrompida, ARunawayQueryStopsAtTheOperatorsStop) {
    ParadaConsulta parada(3600);
    ParaDepoisDe(parada, std::chrono::milliseconds(0));
    const QString erro = Falha(ConsultaSemFim(), parada);
    EXPECT_EQ(parada.motivo(), ParadaConsulta::Motivo::Operador);
    EXPECT_EQ(erro, QStringLiteral("A consulta foi interrompida a pedido do usuário. Nada foi alterado."));
    ConexaoComoAntes();
}

// A query that ends is not touched by its limit or by a stop that never comes; a stop given
// before the query starts runs nothing; a failure of its own stays the database's.
TEST_F(DbConsultaInterrompida, OtherQueriesAreLeftAsTheyWere) {
    {
        ParadaConsulta parada(60);
        const ResultadoComando r = ConsultaSomenteLeitura(
            gConexao, QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 5000) "
                                     "SELECT count(*) FROM c"),
            &parada);
        EXPECT_EQ(r.linhas.value(0).value(0).toInt(), 5000);
        EXPECT_EQ(parada.motivo(), ParadaConsulta::Motivo::Nenhum);
    }
    {
        ParadaConsulta parada(60);
        parada.para();
        EXPECT_EQ(Falha(QStringLiteral("SELECT 1"), parada),
                  QStringLiteral("A consulta foi interrompida a pedido do usuário. Nada foi alterado."));
    }
    {
        ParadaConsulta parada(60);
        const QString erro = Falha(QStringLiteral("SELECT * FROM tabela_que_nao_existe"), parada);
        EXPECT_TRUE(erro.contains(QStringLiteral("tabela_que_nao_existe"))) << erro.toStdString();
        EXPECT_EQ(parada.motivo(), ParadaConsulta::Motivo::Nenhum);
    }
    ConexaoComoAntes();
}

// A confirmed command that never ends stops at the operator's stop too, typed, as a command
// file's line or as a script's batch: nothing runs after the stopped statement, the stop is
// told, and nothing the run did is kept.
TEST_F(DbConsultaInterrompida, ARunawayConfirmedCommandStopsAtTheOperatorsStop) {
    gConexao.exec(QStringLiteral("CREATE TABLE cresce (x bigint)"));
    const QString semFim = ConsultaSemFim();
    const QString escritaSemFim =
        testdb::onPostgres()
            ? QStringLiteral("INSERT INTO cresce SELECT x FROM generate_series(1, 100000000000) AS g(x)")
            : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                             "INSERT INTO cresce SELECT x FROM c");
    QTemporaryDir pasta;
    const auto arquivo = [&](const char* nome, const QString& texto) {
        QFile f(pasta.filePath(QLatin1String(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
        return f.fileName();
    };
    const QString um = QStringLiteral("INSERT INTO cresce VALUES (-1)");
    const QString tres = QStringLiteral("INSERT INTO cresce VALUES (-3)");
    const struct {
        const char* caso;
        QString comando;
        bool antesFicou;  // what ran before the stop is still seen inside the run
    } casos[] = {
        {"a query", semFim, false},
        {"a write after a write", um + QStringLiteral("; ") + escritaSemFim, false},
        {"a command file's line",
         QStringLiteral("ARQUIVO:") + arquivo("linhas.sql", um + "\r\n" + semFim + "\r\n" + tres + "\r\n"), true},
        {"a script's batch",
         QStringLiteral("SCRIPT:") + arquivo("lotes.sql", um + "\r\nGO\r\n" + semFim + "\r\nGO\r\n" + tres + "\r\n"),
         true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        ParadaConsulta parada(0, ParadaConsulta::Alvo::Comando);
        ParaDepoisDe(parada, std::chrono::milliseconds(300));
        {
            ExecucaoConfirmada run(gConexao, &parada);
            EXPECT_FALSE(run.executa(caso.comando));
            EXPECT_TRUE(run.interrompida());
            EXPECT_EQ(parada.motivo(), ParadaConsulta::Motivo::Operador);
            EXPECT_EQ(run.erro(), QStringLiteral("O comando foi interrompido a pedido do usuário. Nada foi alterado."));
            if (caso.antesFicou) {
                EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT count(*) FROM cresce WHERE x = -1")).toInt(), 1);
                EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT count(*) FROM cresce WHERE x = -3")).toInt(), 0);
            }
        }  // rolled back
        EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT count(*) FROM cresce")).toInt(), 0);
        ConexaoComoAntes();
    }
    // A confirmed command that ends is not touched by a stop that never comes.
    ParadaConsulta parada(0, ParadaConsulta::Alvo::Comando);
    ParaDepoisDe(parada, std::chrono::hours(1));
    ExecucaoConfirmada run(gConexao, &parada);
    EXPECT_TRUE(run.executa(um + QStringLiteral("; ") + tres));
    EXPECT_FALSE(run.interrompida());
    run.confirma();
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT count(*) FROM cresce")).toInt(), 2);
}

} // namespace
