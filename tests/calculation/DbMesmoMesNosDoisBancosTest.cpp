// The same month run on both engines: what SQLite's statements and PostgreSQL's COPY and
// UPDATE ... FROM leave must be the same rows, value for value.
#include "calculation/CalculoApontamento.h"
#include "core/ContextoCalculo.h"
#include "database/DataModel.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/ExecucaoRoteiro.h"
#include "support/GeradorImportacao.h"
#include "support/TestDb.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Fim = importacao::ResultadoExecucao::Fim;

const QString kObs = QStringLiteral("TROCA\tDE TURNO \\ ação");

// The tables the runs write.
const char* const kTabelas[] = {"dnvApontamentos", "dnvAuxiliarApontamentos", "dnvAuxiliarPISApontamentos",
                                "dnvBancoHoras", "dnvControleAcessos"};

// The generated month with what the calculation needs: a rule banking overtime,
// bank movements the run keeps (one with a tab, a backslash, a line break and accents in its
// history) or removes (employee 6's automatic one on the 12th, which the run does not post
// again), and an excuse entry whose remark (with a tab, a backslash and
// accents) goes into the day it excuses, once that day is late.
void Prepara(db::Connection& c, const QString& arquivo, gerador::ImportacaoGerada& g) {
    g = gerador::GeraImportacao(c, arquivo, 24);
    db::Transaction t(c);
    c.exec(QStringLiteral("INSERT INTO dnvRegrasApontamento (CodigoRegra, Descricao, ToleranciaHEDia, "
                          "ToleranciaAtrasoDia, DescontaDomFalta, BHAutomaticoHETodas, BHAutomaticoAtraso) "
                          "VALUES (1, 'NORMAL', 5, 5, 'S', 'S', 'N')"));
    c.exec(QStringLiteral("UPDATE dnvEmpresas SET RegraApontamento = 1 WHERE Codigo = ?"), {g.empresa});
    const QString insere = QStringLiteral(
        "INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, "
        "HorasDebito, HorasCredito, Tipo) VALUES (?, ?, ?, '000001', ?, ?, ?, ?)");
    c.exec(insere, {g.empresa, 5, QStringLiteral("20240305"), QStringLiteral("AJUSTE\tJOÃO \\ anotação\nfim"), 1.30,
                    0, QStringLiteral("M")});
    c.exec(insere, {g.empresa, 6, QStringLiteral("20240312"), QStringLiteral("HORAS EXTRAS"), 0, 0.45, QStringLiteral("A")});
    c.exec(QStringLiteral("INSERT INTO dnvLancamentosJustificativas (CodigoEmpresa, CodigoEmpregado, "
                          "EstruturaOrganizacional, DataApontamento, DataFinal, Ocorrencia, Tipo, HorasAbonadas, "
                          "Obs, CodigoJustificativa, EntradaInicio, EntradaFim, Estado) "
                          "VALUES (?, 5, 'T', '20240312', '20240312', 'AT', 'I', 0.10, ?, 1, '00:00', '23:59', 'L')"),
           {g.empresa, kObs});
    t.commit();
}

importacao::ResultadoExecucao Corre(db::Connection& c, const gerador::ImportacaoGerada& g, const QString& modo) {
    ExecucaoRoteiro ui(true);
    importacao::ContextoImportacao ctx = gerador::ContextoGerado(g, modo, ui);
    ctx.mRegraEmpresa = 1;
    importacao::EntradaImportacao entrada;
    if (modo != QLatin1String("2")) {
        entrada.codigoLayOut = g.layout;
        entrada.arquivo = g.arquivo;
        entrada.relogios = QStringList(10, QString());
    }
    return importacao::ExecucaoImportacao(c, ctx).ConfirmaProcessamento(entrada);
}

// Every row of the table in key order, each value as the program reads it: numbers in their
// places (whole ten-thousandths), texts without their trailing blanks, NULL apart.
QStringList Linhas(db::Connection& c, const char* nome) {
    const modelo::Tabela* t = modelo::tabela(QString::fromLatin1(nome));
    EXPECT_NE(t, nullptr) << nome;
    if (!t) return {};
    QStringList colunas;
    for (const modelo::Coluna& k : t->colunas) colunas << k.nome;
    db::Recordset rs(c);
    rs.open(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(colunas.join(u", "), QString::fromLatin1(nome)));
    QStringList r;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList l;
        for (const modelo::Coluna& k : t->colunas) {
            QString v;
            if (rs.isNull(k.nome)) v = QStringLiteral("NULL");
            else if (k.tipo == modelo::Tipo::Numeric) v = QString::number(rs.cents(k.nome));
            else v = rs.text(k.nome).replace(QRegularExpression(QStringLiteral(" +$")), QString());
            l << k.nome + u'=' + v;
        }
        r << l.join(u'|');
    }
    return r;
}

} // namespace

// Mode "1" with the calculation (the month's file imported, then calculated, with the excuses
// after it), a recalculation (mode "2"), the access pairs (mode "3"), each committed, on a
// SQLite file and on the PostgreSQL server: the tables hold the same rows. Without
// TAVRINO_TEST_PG there is no second engine to compare with.
TEST(DbMesmoMesNosDoisBancos, OsDoisBancosGuardamAsMesmasLinhas) {
    if (!testdb::onPostgres()) GTEST_SKIP() << "needs TAVRINO_TEST_PG";
    calculo::CalculoApontamento calculo;
    InstalaCalculo(&calculo);
    QTemporaryDir pasta;
    db::Connection sqlite, postgres;
    sqlite.openSqlite(pasta.filePath(QStringLiteral("Tavrino.db")));
    testdb::FreshDb fresco(postgres);
    ASSERT_EQ(postgres.engine(), db::Engine::PostgreSQL);
    gerador::ImportacaoGerada gs, gp;
    Prepara(sqlite, pasta.filePath(QStringLiteral("s.txt")), gs);
    Prepara(postgres, pasta.filePath(QStringLiteral("p.txt")), gp);
    for (db::Connection* c : {&sqlite, &postgres}) {
        SCOPED_TRACE(c == &sqlite ? "sqlite" : "postgresql");
        const gerador::ImportacaoGerada& g = c == &sqlite ? gs : gp;
        for (const char* modo : {"1", "2", "3"}) {
            SCOPED_TRACE(modo);
            const importacao::ResultadoExecucao r = Corre(*c, g, QString::fromLatin1(modo));
            ASSERT_EQ(r.fim, Fim::Concluido) << r.erro.toStdString();
            if (QLatin1String(modo) != QLatin1String("1")) continue;
            // The day comes 40 minutes late, for the recalculation to excuse.
            const QString onde = QStringLiteral(" FROM dnvApontamentos WHERE CodigoEmpregado = 5 AND DataApontamento = '20240312'");
            const QString entrada = c->scalar(QStringLiteral("SELECT Apont01") + onde).toString().trimmed();
            ASSERT_EQ(entrada.size(), 5) << entrada.toStdString();
            const int m = entrada.left(2).toInt() * 60 + entrada.mid(3, 2).toInt() + 40;
            c->exec(QStringLiteral("UPDATE dnvApontamentos SET Apont01 = ? WHERE CodigoEmpregado = 5 AND DataApontamento = '20240312'"),
                    {QStringLiteral("%1.%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'))});
        }
        EXPECT_GT(c->scalar(QStringLiteral("SELECT COUNT(*) FROM dnvApontamentos WHERE Observacoes = ?"), {kObs}).toInt(), 0);
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM dnvBancoHoras WHERE CodigoEmpregado = 6 AND "
                                           "Data = '20240312'")).toInt(), 0);
    }
    InstalaCalculo(nullptr);
    for (const char* t : kTabelas) {
        SCOPED_TRACE(t);
        const QStringList a = Linhas(sqlite, t), b = Linhas(postgres, t);
        EXPECT_EQ(a.size(), b.size());
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (a[i] == b[i]) continue;
            const QStringList x = a[i].split(u'|'), y = b[i].split(u'|');
            for (qsizetype k = 0; k < x.size(); ++k)
                EXPECT_EQ(x[k].toStdString(), y.value(k).toStdString()) << "row " << i << ": " << a[i].left(80).toStdString();
            break;  // the first differing row says enough
        }
    }
    EXPECT_GT(sqlite.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvApontamentos")).toInt(), 24 * 28);
    EXPECT_GT(sqlite.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvBancoHoras")).toInt(), 2);
}
