#include "calculation/ColunasTeste.h"
#include "maintenance/AbonoIndividual.h"
#include "core/Globals.h"
#include "database/EstruturaBD.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/BancoDoPrograma.h"
#include <gtest/gtest.h>

using namespace calculo;
using namespace manutencao;
using testcalculo::Dia;

namespace {

const CopiaTrabalho::Chave kPeriodo{1, 123, QDate(2024, 3, 3), QDate(2024, 3, 9)};

CopiaTrabalho Carrega(db::Connection& c = gConexao) {
    CopiaTrabalho copia;
    copia.carrega(c, kPeriodo);
    return copia;
}

void Linha(int dia, const char* colunas) {
    Apontamento l;
    l.CodigoEmpresa = 1;
    l.CodigoEmpregado = 123;
    l.DataApontamento = QDate(2024, 3, dia);
    l.DiaSemana = QStringLiteral("Qua");
    l.Horario[0] = QStringLiteral("08:00");
    l.Observacoes = QStringLiteral("CALCULADO");
    l.atual = Dia(colunas);
    db::Transaction t(gConexao);
    apontamento::Gravador(gConexao, apontamento::ColunasTabela(), apontamento::Gravador::Modo::Insere).grava(l);
    t.commit();
}

void Movimento(const char* data, const char* sequencia, const char* tipo, double credito, double debito) {
    gConexao.exec(QStringLiteral("INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, "
                                 "Historico, HorasDebito, HorasCredito, Tipo) VALUES (1, 123, ?, ?, 'X', ?, ?, ?)"),
                  {QString::fromLatin1(data), QString::fromLatin1(sequencia), debito, credito,
                   QString::fromLatin1(tipo)});
}

// The movements of the employee, "Data Sequencia Historico credit debit Tipo" each.
QStringList MovimentosDoBanco(db::Connection& c = gConexao) {
    db::Recordset rs(c);
    rs.open(QStringLiteral("SELECT * FROM dnvBancoHoras WHERE CodigoEmpregado = 123 ORDER BY Data, Sequencia"));
    QStringList r;
    for (; !rs.eof(); rs.moveNext())
        r << QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(rs.text(QStringLiteral("Data")), rs.text(QStringLiteral("Sequencia")),
                      rs.text(QStringLiteral("Historico")).trimmed(),
                      Horas::deCentavos(rs.cents(QStringLiteral("HorasCredito"))).texto(),
                      Horas::deCentavos(rs.cents(QStringLiteral("HorasDebito"))).texto(),
                      rs.text(QStringLiteral("Tipo")));
    return r;
}

ContextoAbono ContextoDaEmpresa() { return {1, 123, {12}}; }

PedidoAbono Pedido(int dia, const char* ocorrencia, bool integral, bool banco, const char* horas = "  :  ") {
    PedidoAbono p;
    p.dia = QDate(2024, 3, dia);
    p.sim = true;
    p.ocorrencia = QString::fromLatin1(ocorrencia);
    p.integral = integral;
    p.transfereBH = banco;
    p.horas = QString::fromLatin1(horas);
    return p;
}

} // namespace

// An excuse that changes nothing writes nothing, not even over another workstation's
// change; a justification alone writes the day and posts nothing.
TEST(DbAbonoIndividual, WritesOnlyWhatChanged) {
    testdb::BancoDoPrograma banco;
    VerificaEstruturaBD(gConexao);
    Linha(5, "Atrasos=1.00");
    Linha(6, "Faltas=1 FaltasEmHoras=8.00");
    CopiaTrabalho copia = Carrega();
    ASSERT_EQ(copia.dias().size(), 2);

    gConexao.exec(QStringLiteral("UPDATE dnvApontamentos SET Atrasos = 0.30 WHERE DataApontamento = '20240305'"));
    EXPECT_FALSE(ConfirmaAbono(gConexao, copia, ContextoDaEmpresa(), Pedido(5, "AT", false, false, "00:00")).alterou());
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT ROUND(Atrasos * 100) FROM dnvApontamentos "
                                             "WHERE DataApontamento = '20240305'")).toInt(), 30);

    PedidoAbono p = Pedido(6, "FA", true, false);
    p.sim = false;
    p.justificativa = QStringLiteral("12");
    EXPECT_TRUE(ConfirmaAbono(gConexao, copia, ContextoDaEmpresa(), p).alterou());
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT Justificativa FROM dnvApontamentos "
                                             "WHERE DataApontamento = '20240306'")).toInt(), 12);
    EXPECT_TRUE(MovimentosDoBanco().isEmpty());
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLancamentosJustificativas")).toInt(), 0);
    EXPECT_FALSE(copia.alterada());
}

// Each bank column that grew posts its increase as a "J" movement, numbered after the
// employee's movements of that date of any type; overtime before lateness.
TEST(DbAbonoIndividual, PostsTheIncreaseAfterTheDatesSequences) {
    testdb::BancoDoPrograma banco;
    VerificaEstruturaBD(gConexao);
    Linha(5, "HorasExtras=1.00 Atrasos=0.45");
    Linha(6, "Faltas=1 FaltasEmHoras=8.00");
    Movimento("20240306", "000001", "A", 0, 1.00);
    Movimento("20240306", "000002", "M", 0.30, 0);
    CopiaTrabalho copia = Carrega();
    EXPECT_EQ(SaldoBancoHoras(copia.movimentos()), -30);

    ASSERT_EQ(ConfirmaAbono(gConexao, copia, ContextoDaEmpresa(), Pedido(6, "FA", true, true)).mensagem, QString());
    // Overtime and lateness of one day in one save: overtime posts first.
    const ResultadosDia antes = copia.dias()[0].atual;
    ConfirmaAbono(copia.dias(), copia.lancamentos(), ContextoDaEmpresa(), Pedido(5, "AT", false, true, "00:15"));
    ConfirmaAbono(copia.dias(), copia.lancamentos(), ContextoDaEmpresa(), Pedido(5, "HE", true, true));
    for (const PostagemAbono& m : PostagensAbono(antes, copia.dias()[0].atual))
        copia.movimentos() << MovimentoBancoHoras{1, 123, QDate(2024, 3, 5), {}, m.Historico, m.HorasDebito,
                                                  m.HorasCredito, QStringLiteral("J")};
    copia.grava(gConexao);
    ConfirmaAbono(gConexao, copia, ContextoDaEmpresa(), Pedido(5, "AT", false, true, "00:20"));
    EXPECT_EQ(MovimentosDoBanco(), (QStringList{QStringLiteral("20240305 000001 HORAS EXTRAS 1.00 0.00 J"),
                                         QStringLiteral("20240305 000002 ATRASOS 0.00 0.15 J"),
                                         QStringLiteral("20240305 000003 ATRASOS 0.00 0.20 J"),
                                         QStringLiteral("20240306 000001 X 0.00 1.00 A"),
                                         QStringLiteral("20240306 000002 X 0.30 0.00 M"),
                                         QStringLiteral("20240306 000003 FALTA 0.00 8.00 J")}));

    // Read again: the day rows and the entries as the window left them.
    const CopiaTrabalho relida = Carrega();
    EXPECT_EQ(relida.dias(), copia.dias());
    // The two moves of Tuesday's lateness, made in two saves, are two entries in that order.
    ASSERT_EQ(relida.lancamentos().size(), 4);
    EXPECT_EQ(SaldoBancoHoras(relida.movimentos()), -30 + 60 - 35 - 480);
    QStringList atrasos;
    for (const LancamentoJustificativa& l : relida.lancamentos()) {
        EXPECT_EQ(l.Tipo, QStringLiteral("H"));
        EXPECT_EQ(l.Estado, QString());  // " " as stored
        EXPECT_GT(l.Ordem, 0);
        if (l.Ocorrencia == QLatin1String("AT")) atrasos << QStringLiteral("%1:%2").arg(l.Ordem).arg(l.HorasAbonadas);
    }
    atrasos.sort();
    EXPECT_EQ(atrasos, (QStringList{QStringLiteral("2:15"), QStringLiteral("4:20")}));
}

// Two workstations excuse the same day: the second is refused with the optimistic-lock
// message, writes nothing and its copy goes back to what it read.
TEST(DbAbonoIndividual, ASecondExcuseFromAnotherConnectionIsRefused) {
    testdb::BancoDoPrograma banco;
    VerificaEstruturaBD(gConexao);
    Linha(5, "Atrasos=1.00 AtrasosEnt=1.00");
    db::Connection outra;
    banco.banco().openAnother(outra);
    CopiaTrabalho primeira = Carrega();
    CopiaTrabalho segunda = Carrega(outra);

    ConfirmaAbono(gConexao, primeira, ContextoDaEmpresa(), Pedido(5, "AT", false, true, "00:30"));
    const CopiaTrabalho lida = segunda;
    try {
        ConfirmaAbono(outra, segunda, ContextoDaEmpresa(), Pedido(5, "AT", false, false, "00:10"));
        ADD_FAILURE() << "written over the first";
    } catch (const db::ConcurrencyError& e) {
        EXPECT_EQ(e.description, MensagemConcorrencia());
    }
    EXPECT_EQ(segunda.dias(), lida.dias());
    EXPECT_EQ(segunda.lancamentos(), lida.lancamentos());
    EXPECT_EQ(segunda.movimentos(), lida.movimentos());
    const CopiaTrabalho agora = Carrega();
    EXPECT_EQ(agora.dias(), primeira.dias());
    EXPECT_EQ(agora.lancamentos().size(), 1);
    EXPECT_EQ(MovimentosDoBanco().size(), 1);
}

// Two workstations load the week, absent Tuesday and Wednesday, the rest charged on Tuesday.
// A excuses Tuesday: Wednesday still costs the rest, and carries it. B, whose copy still shows
// Tuesday absent, excuses Wednesday: its week's decision read a row that has changed since, so
// the save is refused with the optimistic-lock message, whether Tuesday is in B's period or
// only in its week. Loaded again, B's excuse takes the charge away: no absence stands.
TEST(DbAbonoIndividual, TwoWorkstationsOnOneWeek) {
    for (const QDate& inicio : {QDate(2024, 3, 3), QDate(2024, 3, 6)}) {
        SCOPED_TRACE(inicio.toString("dd/MM").toStdString());
        testdb::BancoDoPrograma banco;
        VerificaEstruturaBD(gConexao);
        Linha(5, "Faltas=1 FaltasEmHoras=8.00 DSR=1 DSREmHoras=7.20");
        Linha(6, "Faltas=1 FaltasEmHoras=8.00");
        db::Connection outra;
        banco.banco().openAnother(outra);
        ContextoAbono ctx = ContextoDaEmpresa();
        RegraEmpregado regra;
        regra.regra.descontaDomFalta = true;
        regra.BaseMensalHoras = 22000;
        ctx.regra = regra;
        const CopiaTrabalho::Chave periodoB{1, 123, inicio, QDate(2024, 3, 9)};
        CopiaTrabalho a = Carrega(), b;
        b.carrega(outra, periodoB);
        const auto semana = [] {
            db::Recordset rs(gConexao);
            rs.open(QStringLiteral("SELECT DataApontamento, ROUND(Faltas * 100), ROUND(FaltasAbonadas * 100), "
                                   "ROUND(DSR * 100), ROUND(DSREmHoras * 100) FROM dnvApontamentos "
                                   "ORDER BY DataApontamento"));
            QStringList r;
            for (; !rs.eof(); rs.moveNext())
                r << QStringList{rs.value(0).toString().trimmed(), rs.value(1).toString(), rs.value(2).toString(),
                                 rs.value(3).toString(), rs.value(4).toString()}
                         .join(u' ');
            return r;
        };

        ASSERT_EQ(ConfirmaAbono(gConexao, a, ctx, Pedido(5, "FA", true, false)).mensagem, QString());
        const QStringList depoisDeA = {"20240305 0 100 0 0", "20240306 100 0 100 720"};
        EXPECT_EQ(semana(), depoisDeA);
        try {
            ConfirmaAbono(outra, b, ctx, Pedido(6, "FA", true, false));
            ADD_FAILURE() << "decided on a stale Tuesday";
        } catch (const db::ConcurrencyError& e) {
            EXPECT_EQ(e.description, MensagemConcorrencia());
        }
        EXPECT_EQ(semana(), depoisDeA);

        b.carrega(outra, periodoB);
        ASSERT_EQ(ConfirmaAbono(outra, b, ctx, Pedido(6, "FA", true, false)).mensagem, QString());
        EXPECT_EQ(semana(), (QStringList{"20240305 0 100 0 0", "20240306 0 100 0 0"}));
    }
}
