/*
 * Runs the excuse posting against a real database, from loading the entries to the rows it leaves
 * behind. Helpers seed excuse entries and day rows, the latter both in the table and in memory,
 * since the posting works on the in-memory days and writes back to the table. The test first
 * checks which entries the period loads, then passes them with the days and bank movements to
 * LancaAbonos inside a transaction. After the commit it reads back the day rows and the hour bank,
 * then checks the captions and the audit record.
 */
#include "ColunasTeste.h"
#include "calculation/excuses/GravacaoAbonos.h"
#include "core/Globals.h"
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "support/BancoDoPrograma.h"
#include "support/ExecucaoRoteiro.h"
#include <gtest/gtest.h>

using namespace calculo;
using testcalculo::Dia;

namespace {

// The end date and state are QVariant so that a caller can store NULL, which is a different case
// from an empty string. The remark is built from the excuse code, so code 3 gives "ABONO 3" and
// the later checks can tell which entry reached a day.
void Entrada(int empresa, int empregado, const char* de, const QVariant& ate, const char* ocorrencia,
             const char* tipo, double abonadas, const QVariant& estado, int justificativa) {
    gConexao.exec(QStringLiteral(
                      "INSERT INTO dnvLancamentosJustificativas (CodigoEmpresa, CodigoEmpregado, "
                      "EstruturaOrganizacional, DataApontamento, DataFinal, Ocorrencia, Tipo, "
                      "HorasAbonadas, Obs, CodigoJustificativa, EntradaInicio, EntradaFim, Estado) "
                      "VALUES (?, ?, 'T', ?, ?, ?, ?, ?, ?, ?, '00:00', '23:59', ?)"),
                  {empresa, empregado, QString::fromLatin1(de), ate, QString::fromLatin1(ocorrencia),
                   QString::fromLatin1(tipo), abonadas, QStringLiteral("ABONO %1").arg(justificativa),
                   justificativa, estado});
}

// A day row as the calculation has just written it.
Apontamento Gravada(int empregado, int dia, const char* colunas) {
    Apontamento l;
    l.CodigoEmpresa = 12;
    l.CodigoEmpregado = empregado;
    l.DataApontamento = QDate(2024, 3, dia);
    l.Horario[0] = QStringLiteral("08:00");
    l.Observacoes = QStringLiteral(" ");
    l.atual = Dia(colunas);
    // The row must agree with the in-memory day on the columns the posting changes. Faltas is held
    // in hundredths, hence the division by 100, while the hour columns are held in minutes and
    // stored as hours.minutes, 480 becoming 8.00. HorasTrabalhadas is a fixed 1.00 that does not
    // come from memory, so overwriting it would show.
    gConexao.exec(QStringLiteral(
                      "INSERT INTO dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                      "Horario1, Observacoes, Justificativa, HorasTrabalhadas, Faltas, FaltasEmHoras, "
                      "Atrasos) VALUES (12, ?, ?, '08:00', ' ', 0, 1.00, ?, ?, ?)"),
                  {empregado, l.DataApontamento.toString(QStringLiteral("yyyyMMdd")),
                   double(l.atual.Faltas) / 100, Horas::deMinutos(l.atual.FaltasEmHoras).numero(),
                   Horas::deMinutos(l.atual.Atrasos).numero()});
    return l;
}

QVariant Valor(const QString& sql) { return gConexao.scalar(sql); }

} // namespace

TEST(DbGravacaoAbonos, LoadsThePeriodsEntriesAndWritesWhatTheRunChanged) {
    testdb::BancoDoPrograma banco;
    // Has to come before the first Entrada, whose INSERT names these columns.
    VerificaEstruturaBD(gConexao);  // the entry window columns
    Entrada(12, 1, "20240305", QVariant(), "FA", "H", 4.00, QVariant(), 3);  // NULLs: one day, not "V"
    // Starts before the period but reaches into it, so it is loaded and covers employee 2 on the
    // 5th.
    Entrada(12, 2, "20240220", QStringLiteral("20240306"), "AT", "P", 0.20, QStringLiteral("A"), 4);
    Entrada(12, 2, "20240306", QStringLiteral("20240306"), "AT", "I", 0, QStringLiteral("V"), 9);
    // This entry and the next two must stay out: one ends the day before the period, one has an
    // empty end date and so does not stretch from February into March, and one belongs to another
    // company.
    Entrada(12, 2, "20240210", QStringLiteral("20240229"), "AT", "I", 0, QStringLiteral("A"), 9);
    Entrada(12, 2, "20240220", QStringLiteral(""), "AT", "I", 0, QStringLiteral("A"), 9);
    Entrada(13, 2, "20240306", QStringLiteral("20240306"), "AT", "I", 0, QStringLiteral("A"), 9);
    gConexao.exec(QStringLiteral(
        "INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, "
        "HorasDebito, HorasCredito, Tipo) VALUES (12, 1, '20240305', '000001', 'FALTA', 8.00, 0, 'A')"));

    const QVector<LancamentoJustificativa> l =
        CarregaLancamentos(gConexao, 12, QDate(2024, 3, 1), QDate(2024, 3, 31));
    ASSERT_EQ(l.size(), 3);  // the entry awaiting release is the run's to pass over
    // Entries come in date order across employees: employee 2's from February precedes employee
    // 1's.
    EXPECT_EQ(l[0].DataApontamento, QStringLiteral("20240220"));
    EXPECT_EQ(l[1].DataFinal, QString());
    EXPECT_EQ(l[1].Estado, QString());
    EXPECT_EQ(l[1].HorasAbonadas, 240);
    EXPECT_EQ(l[1].Obs, QStringLiteral("ABONO 3"));
    EXPECT_EQ(l[2].Estado, QStringLiteral("V"));

    ContextoCalculo ctx;
    RelatorioExecucao relatorio;
    ExecucaoRoteiro legendas;
    ctx.opcoes.modo = QStringLiteral("2");
    ctx.opcoes.empresa = 12;
    ctx.opcoes.dataInicial = QDate(2024, 3, 1);
    ctx.opcoes.dataFinal = QDate(2024, 3, 31);
    QVector<Apontamento> dias = {Gravada(1, 5, "Faltas=1 FaltasEmHoras=8.00"),
                                      Gravada(2, 5, "Atrasos=0.50"), Gravada(2, 7, "")};
    dias[2].atual.HorasTrabalhadas = 480;  // not the run's to write
    QVector<MovimentoBancoHoras> movimentos(1);
    // Mirrors the bank row inserted above, with its 8.00 debit as 480 minutes.
    movimentos[0] = {12, 1, QDate(2024, 3, 5), QStringLiteral("000001"), QStringLiteral("FALTA"), 480, 0,
                     QStringLiteral("A")};
    {
        db::Transaction t(gConexao);
        const ResultadoAbonos r =
            LancaAbonos(gConexao, ctx, &legendas, relatorio, CarregaLancamentos(gConexao, 12, ctx.opcoes.dataInicial,
                                                          ctx.opcoes.dataFinal),
                        dias, {0, 1, 2}, movimentos);
        // Index 2 is employee 2 on the 7th, one day after the last entry ends, so it is not
        // reported as changed.
        EXPECT_EQ(r.diasAlterados, (QVector<qsizetype>{0, 1}));
        t.commit();
    }

    db::Recordset rs(gConexao);
    rs.open(QStringLiteral("SELECT * FROM dnvApontamentos WHERE CodigoEmpresa = 12 "
                           "ORDER BY CodigoEmpregado, DataApontamento"));
    ASSERT_EQ(rs.recordCount(), 3);
    // Four of the eight hours are excused, leaving half a day and 4.00 hours. cents() gives the
    // stored number times 100, so 400 means four hours, not 400 minutes.
    EXPECT_EQ(rs.cents(QStringLiteral("Faltas")), 50);
    EXPECT_EQ(rs.cents(QStringLiteral("FaltasEmHoras")), 400);
    EXPECT_EQ(rs.cents(QStringLiteral("FaltasBH")), 400);
    EXPECT_EQ(rs.text(QStringLiteral("Observacoes")).trimmed(), QStringLiteral("ABONO 3"));
    EXPECT_EQ(rs.integer(QStringLiteral("Justificativa")), 3);
    rs.moveNext();
    // 0.50 late less the 0.20 excused leaves 0.30.
    EXPECT_EQ(rs.cents(QStringLiteral("Atrasos")), 30);
    EXPECT_EQ(rs.cents(QStringLiteral("AtrasosAbonados")), 20);
    EXPECT_EQ(rs.integer(QStringLiteral("Justificativa")), 4);
    EXPECT_EQ(rs.cents(QStringLiteral("HorasTrabalhadas")), 100);
    rs.moveNext();
    EXPECT_EQ(rs.integer(QStringLiteral("Justificativa")), 0);
    EXPECT_EQ(rs.cents(QStringLiteral("HorasTrabalhadas")), 100);
    EXPECT_EQ(rs.text(QStringLiteral("Observacoes")), QStringLiteral(" "));

    rs.open(QStringLiteral("SELECT * FROM dnvBancoHoras ORDER BY CodigoEmpregado, Data, Sequencia"));
    ASSERT_EQ(rs.recordCount(), 2);
    rs.moveNext();
    // Sequence 000001 is already taken on that day, so the new movement gets the next number and
    // the old one stays.
    EXPECT_EQ(rs.text(QStringLiteral("Sequencia")), QStringLiteral("000002"));
    EXPECT_EQ(rs.text(QStringLiteral("Data")), QStringLiteral("20240305"));
    EXPECT_EQ(rs.text(QStringLiteral("Historico")).trimmed(), QStringLiteral("FALTA"));
    EXPECT_EQ(rs.cents(QStringLiteral("HorasDebito")), 400);
    EXPECT_EQ(rs.cents(QStringLiteral("HorasCredito")), 0);
    EXPECT_EQ(rs.text(QStringLiteral("Tipo")), QStringLiteral("J"));

    EXPECT_EQ(legendas.legendasDe(PainelExecucao::Aguarde).value(0), QStringLiteral("Carregando tabela de LancamentosApontamentos"));
    EXPECT_EQ(legendas.legendasDe(PainelExecucao::Aguarde).size(), 3);
    ASSERT_EQ(relatorio.auditoria.size(), 1);
    EXPECT_EQ(relatorio.auditoria[0].chave, QStringLiteral("12-20240301-20240331-TODOS-J"));
    // The audit record is only handed back in the report; the posting itself writes no log row.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM dnvLOG")).toInt(), 0);
}
