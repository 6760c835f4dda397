// Two workstations saving the same collective excuse at once: the second waits for the first
// and is refused as a duplicate, whichever of the two began first; one entry stays, the days
// are excused once. Two releasing the same waiting entry at once release it once.
#include "calculation/ColunasTeste.h"
#include "core/Globals.h"
#include "database/EstruturaBD.h"
#include "maintenance/AbonoColetivo.h"
#include "maintenance/LiberacaoAbonos.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/BancoDoPrograma.h"
#include "EmpresaTeste.h"
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace coletivosimultaneo {

using namespace manutencao;

namespace {

using manutencaoteste::LinhasDe;

// What a save leaves: the entries, the day rows' excused columns and the bank movements.
QStringList Estado(db::Connection& c) {
    return LinhasDe(c, QStringLiteral("SELECT CodigoEmpregado, DataApontamento, Ocorrencia, Estado, "
                                      "COALESCE(Ordem, 0) FROM dnvLancamentosJustificativas "
                                      "ORDER BY Ordem")) +
           LinhasDe(c, QStringLiteral("SELECT CodigoEmpregado, DataApontamento, ROUND(HorasExtras * 100), "
                                      "ROUND(HorasExtrasBH * 100), ROUND(Atrasos * 100), ROUND(AtrasosBH * 100), "
                                      "Justificativa FROM dnvApontamentos ORDER BY CodigoEmpregado, "
                                      "DataApontamento")) +
           LinhasDe(c, QStringLiteral("SELECT CodigoEmpregado, Data, Sequencia, Historico, "
                                      "ROUND(HorasCredito * 100), ROUND(HorasDebito * 100) FROM dnvBancoHoras "
                                      "ORDER BY CodigoEmpregado, Data, Sequencia"));
}

// Waits (within a bound far past any machine's pace) until `pronto`; false when it never came.
bool Aguarda(const std::function<bool()>& pronto) {
    QElapsedTimer t;
    t.start();
    while (!pronto()) {
        if (t.elapsed() > 120000) return false;
        QThread::msleep(5);
    }
    return true;
}

template <class R>
struct Par {
    R primeira{}, segunda{};
    QStringList estadoDaPrimeira;  // what the first had written, seen before it committed
    QString falha;
};

// The first write runs in a transaction left open, so that it holds whatever it took; the second
// then begins on another workstation, and the first commits once the second waits on a lock
// (or is done, having waited for nothing). `primeiraAqui`: the first writes on this thread's
// connection, else on the other's.
template <class R>
Par<R> AoMesmoTempo(testdb::FreshDb& banco, const std::function<R(db::Connection&)>& grava, bool primeiraAqui) {
    Par<R> par;
    std::atomic<bool> primeiraGravou{false}, segundaTerminou{false};
    std::atomic<int> pidDaSegunda{0};
    const bool pg = gConexao.engine() == db::Engine::PostgreSQL;

    const auto primeira = [&](db::Connection& c) {
        db::Transaction segura(c);
        par.primeira = grava(c);
        par.estadoDaPrimeira = Estado(c);
        primeiraGravou = true;
        // On SQLite the second waits for the write lock, wherever it stands.
        if (pg && !Aguarda([&] {
                return segundaTerminou ||
                       (pidDaSegunda &&
                        c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? "
                                                "AND wait_event_type = 'Lock'"),
                                 {int(pidDaSegunda)})
                                .toInt() == 1);
            }))
            par.falha = QStringLiteral("the second save neither waited nor ended");
        segura.commit();
    };
    const auto segunda = [&](db::Connection& c) {
        if (!Aguarda([&] { return bool(primeiraGravou); })) {
            par.falha = QStringLiteral("the first save never wrote");
            return;
        }
        if (pg) pidDaSegunda = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        par.segunda = grava(c);
        segundaTerminou = true;
    };
    // The other workstation's connection lives on its own thread, as a connection must.
    std::thread outra([&] {
        try {
            db::Connection c;
            banco.openAnother(c);
            primeiraAqui ? segunda(c) : primeira(c);
        } catch (const std::exception& e) {
            par.falha = QString::fromUtf8(e.what());
            primeiraGravou = segundaTerminou = true;
        }
    });
    try {
        primeiraAqui ? primeira(gConexao) : segunda(gConexao);
    } catch (const std::exception& e) {
        par.falha = QString::fromUtf8(e.what());
        primeiraGravou = segundaTerminou = true;
    }
    outra.join();
    return par;
}

void Dia(int empregado, int dia) {
    manutencaoteste::DiaCalculado(empregado, dia, "HorasExtras=1.00 HorasExtrasSai=1.00 Atrasos=0.40 AtrasosEnt=0.40");
}

const char kDuplicado[] = "Já existe um lançamento de Abono para esta Estrutura Organizacional / Empregados, nesta "
                          "Data, na mesma Ocorrência, verifique e exclua este lançamento antes de efetuar um novo. "
                          "Lançamento não será gravado !";

// Two employees with calculated days; the audit selection left closed, so that the save on
// the other thread touches no selection of this one.
class DbAbonoColetivoSimultaneo : public ::testing::Test {
protected:
    testdb::BancoDoPrograma banco{false};
    ContextoColetivo ctx;
    int esperaAnterior = db::Connection::rowLockWait();

    void SetUp() override {
        VerificaEstruturaBD(gConexao);
        for (int e : {1, 2}) {
            manutencaoteste::EmpregadoDoSetor(e);
            for (int d = 4; d <= 8; ++d) Dia(e, d);
        }
        ctx.empresa = 1;
        ctx.tamanhoEstrutura = 2;
        ctx.empregados = {1, 2};
        ctx.estruturas = {QStringLiteral("01")};
        // The second save waits as long as the first takes, however slow the machine.
        db::Connection::setRowLockWait(300);
    }
    void TearDown() override { db::Connection::setRowLockWait(esperaAnterior); }

    // Every employee, the whole period, partial 00:30 to the bank: what the site saw doubled.
    static PedidoColetivo Pedido() {
        PedidoColetivo p;
        p.inicio = QDate(2024, 3, 4);
        p.fim = QDate(2024, 3, 8);
        p.horasExtras = p.adicNoturno = p.faltas = p.atrasos = p.dsr = true;
        p.parcial = true;
        p.horas = QStringLiteral("00:30");
        p.transfereBH = true;
        p.justificativa = QStringLiteral("0012-ATESTADO");
        return p;
    }
};

} // namespace

// The excuse applied at once and the pre-excuse that waits for its release, each saved twice
// at once in both orders: the second is refused with the duplicate message and writes nothing.
TEST_F(DbAbonoColetivoSimultaneo, TheSecondOfTwoSavesAtOnceIsADuplicate) {
    for (const bool aguarda : {false, true})
        for (const bool primeiraAqui : {true, false}) {
            SCOPED_TRACE(std::string(aguarda ? "pre-excuse" : "excuse") + (primeiraAqui ? ", this one first" : ", the other first"));
            gConexao.exec(QStringLiteral("DELETE FROM dnvLancamentosJustificativas"));
            gConexao.exec(QStringLiteral("DELETE FROM dnvBancoHoras"));
            gConexao.exec(QStringLiteral("DELETE FROM dnvApontamentos"));
            for (int e : {1, 2})
                for (int d = 4; d <= 8; ++d) Dia(e, d);
            ctx.aguardaLiberacao = aguarda;
            const PedidoColetivo p = Pedido();
            const auto par = AoMesmoTempo<ResultadoColetivo>(
                banco.banco(), [&](db::Connection& c) { return GravaAbonoColetivo(c, p, ctx, {}); }, primeiraAqui);
            ASSERT_TRUE(par.falha.isEmpty()) << par.falha.toStdString();
            EXPECT_TRUE(par.primeira.gravado);
            EXPECT_FALSE(par.segunda.gravado);
            EXPECT_EQ(par.segunda.duplicado, QString::fromUtf8(kDuplicado));
            const QStringList agora = Estado(gConexao);
            EXPECT_EQ(agora, par.estadoDaPrimeira);
            EXPECT_EQ(agora.first(), QStringLiteral("-1 20240304 HEANFAATDS ") + (aguarda ? "V" : "C") + " 1");
            EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLancamentosJustificativas")).toInt(), 1);
        }
}

// A waiting entry released by two workstations at once, from the lists both had shown, in both
// orders: the second waits for the first and finds it released, so it is released once, the
// entry still marked and the one left unmarked untouched, nothing else written.
TEST_F(DbAbonoColetivoSimultaneo, AWaitingEntryReleasedTwiceAtOnceIsReleasedOnce) {
    ctx.aguardaLiberacao = true;
    for (const bool primeiraAqui : {true, false}) {
        SCOPED_TRACE(primeiraAqui ? "this one first" : "the other first");
        gConexao.exec(QStringLiteral("DELETE FROM dnvLancamentosJustificativas"));
        PedidoColetivo p = Pedido();
        ASSERT_TRUE(GravaAbonoColetivo(gConexao, p, ctx, {}).gravado);
        p.inicio = QDate(2024, 3, 6);
        ASSERT_TRUE(GravaAbonoColetivo(gConexao, p, ctx, {}).gravado);
        const QStringList antes = Estado(gConexao);
        QVector<LinhaLiberacao> lista = MontaListaLiberacao(gConexao, 7, 1, QDate(2024, 3, 4), QDate(2024, 3, 8));
        ASSERT_EQ(lista.size(), 2);
        lista[0].Estado = QStringLiteral("S");

        const auto par = AoMesmoTempo<int>(
            banco.banco(), [&](db::Connection& c) { return LiberaAbonos(c, 1, lista); }, primeiraAqui);
        ASSERT_TRUE(par.falha.isEmpty()) << par.falha.toStdString();
        EXPECT_EQ(par.primeira, 1);
        EXPECT_EQ(par.segunda, 0);
        const QStringList agora = Estado(gConexao);
        EXPECT_EQ(agora, par.estadoDaPrimeira);
        QStringList esperado = antes;
        esperado[0] = QStringLiteral("-1 20240304 HEANFAATDS C 1");
        EXPECT_EQ(agora, esperado);
        EXPECT_EQ(agora[1], QStringLiteral("-1 20240306 HEANFAATDS V 2"));
        EXPECT_EQ(MontaListaLiberacao(gConexao, 7, 1, QDate(2024, 3, 4), QDate(2024, 3, 8)).size(), 1);
    }
}

// A key the server refuses as a duplicate reaches the operator in Portuguese.
TEST_F(DbAbonoColetivoSimultaneo, ADuplicateKeyOfTheBankIsToldInPortuguese) {
    const QString insere = QStringLiteral("INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, "
                                          "Historico, HorasDebito, HorasCredito, Tipo) "
                                          "VALUES (1, 1, '20240305', '000001', 'X', 0, 1, 'M')");
    gConexao.exec(insere);
    if (gConexao.engine() != db::Engine::PostgreSQL) GTEST_SKIP() << "the server's words";
    try {
        gConexao.exec(insere);
        ADD_FAILURE() << "the bank's key took a second row";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.description.startsWith(QStringLiteral("Outra estação gravou ao mesmo tempo um registro com a "
                                                            "mesma chave; nada foi gravado.")))
            << e.description.toStdString();
    }
}

} // namespace coletivosimultaneo
