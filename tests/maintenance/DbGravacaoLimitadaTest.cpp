// On the server every maintenance save waits ESPERREG for a row another workstation holds and
// is then refused with the table's message, and a workstation stopped in the middle of a save
// is ended by the server after OCIOSOEX, which frees the rows.
#include "calculation/ColunasTeste.h"
#include "core/Globals.h"
#include "core/RegistroBloqueado.h"
#include "database/EstruturaBD.h"
#include "maintenance/AbonoColetivo.h"
#include "maintenance/CopiaTrabalho.h"
#include "maintenance/Empreita.h"
#include "maintenance/LiberacaoAbonos.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/BancoDoPrograma.h"
#include "EmpresaTeste.h"
#include <QBuffer>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

// In a namespace of its own: a using-directive would reach the files compiled after this one
// in its batch.
namespace gravacaolimitada {

using namespace manutencao;
using namespace std::chrono_literals;

namespace {

constexpr auto kOcioso = 1500ms;

// Small limits for the test; the settings' own afterwards.
struct Limites {
    Limites() {
        db::Connection::setRowLockWait(1);
        db::Connection::setIdleTransactionLimit(kOcioso);
    }
    ~Limites() {
        db::Connection::setRowLockWait(5);
        db::Connection::setIdleTransactionLimit(5);
    }
};

// Whether the server ended the session `pid` within a generous bound.
bool Encerrada(int pid) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 120000) {
        if (gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() == 0)
            return true;
        QThread::msleep(50);
    }
    return false;
}

// `escreve` on this workstation while another holds the rows: refused after the row-lock wait
// (well within a generous bound) with the message naming the company and the table, and
// nothing left open.
void Recusada(const std::function<void(db::Connection&)>& escreve, const QString& tabela) {
    QElapsedTimer t;
    t.start();
    try {
        escreve(gConexao);
        ADD_FAILURE() << "written over a row another workstation holds";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.lockNotAvailable()) << e.description.toStdString();
        EXPECT_EQ(MensagemFalhaGravacao(e, 1, QString()), MensagemRegistroBloqueado(1, tabela))
            << e.description.toStdString();
    }
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_LT(t.elapsed(), 60000);
    EXPECT_FALSE(gConexao.inTransaction());
}

using manutencaoteste::EmpregadoDoSetor;

void DiaCalculado(int empregado, int dia) {
    manutencaoteste::DiaCalculado(empregado, dia, "HorasExtras=0.30 HorasExtrasSai=0.30 Atrasos=0.30 AtrasosSai=0.30");
}

class DbGravacaoLimitada : public ::testing::Test {
protected:
    void SetUp() override {
        if (gConexao.engine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "the server's row-lock wait and idle limit (the embedded database waits ESPERABD)";
        VerificaEstruturaBD(gConexao);
        for (int e : {1, 2}) {
            EmpregadoDoSetor(e);
            for (int d = 4; d <= 8; ++d) DiaCalculado(e, d);
        }
        gConexao.exec(QStringLiteral("INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, "
                                     "Historico, HorasDebito, HorasCredito, Tipo) "
                                     "VALUES (1, 1, '20240305', '000001', 'X', 0, 1, 'M')"));
        gConexao.exec(QStringLiteral("INSERT INTO dnvEmpresas (Codigo, RazaoSocial) VALUES (1, 'A')"));
        ctx.empresa = 1;
        ctx.tamanhoEstrutura = 2;
        ctx.empregados = {1, 2};
        ctx.estruturas = {QStringLiteral("01")};
        // A save that would wait without end fails the test rather than hang it.
        gConexao.exec(QStringLiteral("SET statement_timeout = '120s'"));
    }
    void TearDown() override {
        if (gConexao.isOpen() && gConexao.engine() == db::Engine::PostgreSQL)
            gConexao.exec(QStringLiteral("RESET statement_timeout"));
    }

    static PedidoColetivo Pedido() {
        PedidoColetivo p;
        p.inicio = QDate(2024, 3, 4);
        p.fim = QDate(2024, 3, 8);
        p.horasExtras = p.atrasos = true;
        p.justificativa = QStringLiteral("0012-ATESTADO");
        p.observacao = QStringLiteral("ABONO COLETIVO");
        p.estrutura = kTodasEstruturas;
        return p;
    }
    QString Apont(int empregado, int dia) {
        return gConexao
            .scalar(QStringLiteral("SELECT Apont01 FROM dnvApontamentos WHERE CodigoEmpregado = ? AND "
                                   "DataApontamento = ?"),
                    {empregado, QStringLiteral("202403%1").arg(dia, 2, 10, QLatin1Char('0'))})
            .toString()
            .trimmed();
    }
    int Dias(const char* condicao) {
        return gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvApontamentos WHERE ") + QLatin1String(condicao))
            .toInt();
    }

    testdb::BancoDoPrograma banco;
    ContextoColetivo ctx;
    Limites limites;
};

} // namespace

// The collective excuse stopped after its first employee, with the period's rows read for
// update: a second workstation's excuse is refused within the row-lock wait naming the day
// rows' table; the server ends the stopped one once idle past its limit, nothing of it stays,
// and the second excuse then goes through.
TEST_F(DbGravacaoLimitada, AStoppedCollectiveExcuseIsEndedAndTheOtherWorkstationIsToldWhy) {
    db::Connection parada;
    banco.banco().openAnother(parada);
    const int pid = parada.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    bool parou = false;
    qint64 livre = -1;  // how long the stopped run was idle before the server ended it
    const auto avanco = [&](qint64 feitos, qint64) {
        if (feitos != 1 || parou) return;
        parou = true;
        // The stopped run's limit held off while the other workstation is refused, however
        // long that takes on a busy machine; then put back, as the run had it.
        parada.pauseIdleLimit(true);
        // The same request waits first for the company's entries, which the stopped run holds.
        Recusada([&](db::Connection& c) { GravaAbonoColetivo(c, Pedido(), ctx, {}); },
                 QStringLiteral("dnvLancamentosJustificativas"));
        parada.pauseIdleLimit(false);
        QElapsedTimer ocioso;
        ocioso.start();
        ASSERT_TRUE(Encerrada(pid));
        livre = ocioso.elapsed();
    };
    EXPECT_THROW(GravaAbonoColetivo(parada, Pedido(), ctx, {}, avanco), db::DbError);
    ASSERT_TRUE(parou);
    EXPECT_GE(livre, 1400);
    EXPECT_EQ(Dias("Observacoes = 'ABONO COLETIVO'"), 0);
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLancamentosJustificativas")).toInt(), 0);

    const ResultadoColetivo r = GravaAbonoColetivo(gConexao, Pedido(), ctx, {});
    EXPECT_TRUE(r.gravado);
    EXPECT_EQ(Dias("Observacoes = 'ABONO COLETIVO'"), 10);
}

// Every other save, stopped before its commit on another workstation with its rows written:
// this workstation's same save is refused within the row-lock wait with the table's
// message; once the stopped one has been idle past its limit the server ends it, its writes
// are undone, and the save goes through.
TEST_F(DbGravacaoLimitada, EverySaveIsRefusedWithinTheWaitAndTheStoppedOneIsEnded) {
    QVector<LinhaLiberacao> liberacao;
    const struct {
        const char* nome;
        const char* tabela;
        std::function<void(db::Connection&)> grava;
        std::function<void()> confere;  // the save went through once the stopped one was ended
        std::function<void()> prepara = {};
    } casos[] = {
        {"marcações e abono individual (a cópia de trabalho)", "dnvApontamentos",
         [](db::Connection& c) {
             CopiaTrabalho copia;
             copia.carrega(c, {1, 1, QDate(2024, 3, 4), QDate(2024, 3, 8)});
             copia.dias()[1].Apont[0] = QStringLiteral("07.55");
             copia.grava(c);
         },
         [&] { EXPECT_EQ(Apont(1, 5), QStringLiteral("07.55")); }},
        {"lançamento do banco de horas (cadastro)", "dnvBancoHoras",
         [](db::Connection& c) {
             db::Recordset rs(c);
             rs.open(QStringLiteral("SELECT * FROM dnvBancoHoras WHERE CodigoEmpresa = 1 AND CodigoEmpregado = 1"));
             db::Transaction t(c);
             rs.setValue(QStringLiteral("Historico"), QStringLiteral("AJUSTE"));
             rs.update();
             t.commit();
         },
         [&] {
             EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT Historico FROM dnvBancoHoras")).toString().trimmed(),
                       QStringLiteral("AJUSTE"));
         }},
        {"empreita", "dnvApontamentos",
         [](db::Connection& c) {
             QBuffer arquivo;
             arquivo.setData("0001020240305\r\n");
             arquivo.open(QIODevice::ReadOnly);
             ImportaEmpreita(c, {1, QDate(2024, 3, 4), QDate(2024, 3, 8), 12, QStringLiteral("EMPREITA")}, arquivo,
                             {});
         },
         [&] { EXPECT_EQ(Dias("Observacoes = 'EMPREITA'"), 1); }},
        {"limpeza dos apontamentos", "dnvApontamentos",
         [](db::Connection& c) { LimpaApontamentos(c, 1, QDate(2024, 3, 6), QDate(2024, 3, 6), 0, {}); },
         [&] { EXPECT_EQ(Dias("DataApontamento = '20240306'"), 0); }},
        {"liberação de abonos", "dnvLancamentosJustificativas",
         [&](db::Connection& c) { EXPECT_EQ(LiberaAbonos(c, 1, liberacao), 1); },
         [&] {
             EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT Estado FROM dnvLancamentosJustificativas")).toString(),
                       QStringLiteral("C"));
         },
         [&] {
             ContextoColetivo aguarda = ctx;
             aguarda.aguardaLiberacao = true;
             ASSERT_TRUE(GravaAbonoColetivo(gConexao, Pedido(), aguarda, {}).gravado);
             liberacao = MontaListaLiberacao(gConexao, 7, 1, QDate(2024, 3, 4), QDate(2024, 3, 8));
             ASSERT_EQ(liberacao.size(), 1);
             liberacao[0].Estado = QStringLiteral("S");
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.prepara) caso.prepara();
        db::Connection parada;
        banco.banco().openAnother(parada);
        const int pid = parada.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        std::optional<db::Transaction> semCommit;
        semCommit.emplace(parada);
        caso.grava(parada);
        parada.pauseIdleLimit(true);  // as above: put back once the other one is refused
        Recusada(caso.grava, QString::fromLatin1(caso.tabela));
        parada.pauseIdleLimit(false);
        QElapsedTimer ocioso;
        ocioso.start();
        ASSERT_TRUE(Encerrada(pid));
        EXPECT_GE(ocioso.elapsed(), 1400);
        EXPECT_THROW(parada.scalar(QStringLiteral("SELECT 1")), db::DbError);
        semCommit.reset();
        caso.grava(gConexao);
        caso.confere();
    }
}

} // namespace gravacaolimitada
