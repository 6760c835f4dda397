#include "ExecucaoTeste.h"
#include "platform/db/Recordset.h"
#include "platform/text/Text.h"
#include "support/LacoImportacao.h"
#include "support/LogDeComandos.h"
#include <QRegularExpression>
#include <stdexcept>

using namespace importacao;

// In the support's namespace rather than under a using-directive, which would reach the files
// compiled after this one in its batch.
namespace execucaoteste {
namespace {

using Fim = ResultadoExecucao::Fim;

const QString kPeriodoInvalido =
    QStringLiteral("Período inválido, data final deve ser igual ou maior que data inicial !");

class DbExecucaoImportacao : public ExecucaoBase {
protected:
    void SetUp() override {
        ExecucaoBase::SetUp();
        empregado({101, "Ana"});
        arquivo(linha(101, QDate(2024, 3, 1), "08.00") + linha(101, QDate(2024, 3, 1), "12.00") +
                linha(101, QDate(2024, 3, 2), "08.00"));
    }
    int staging(int empresa = 1) {
        return conta(QStringLiteral("dnvAuxiliarApontamentos WHERE CodigoEmpresa = ?"), {empresa});
    }
};

} // namespace

// Every check stops the run with its message and focus, before anything is written: the
// period stays as it was, no staging, no toolbar change, no audit record.
TEST_F(DbExecucaoImportacao, AStoppedCheckWritesNothing) {
    for (int codigo : {2, 3, 4}) layOut(codigo);
    gConexao.exec(QStringLiteral("UPDATE dnvLayOutRelogio SET CrachaIni = 0 WHERE Codigo = 2"));
    gConexao.exec(QStringLiteral("UPDATE dnvLayOutRelogio SET DiaTam = 0 WHERE Codigo = 3"));
    gConexao.exec(QStringLiteral("UPDATE dnvLayOutRelogio SET MinutoIni = 0 WHERE Codigo = 4"));
    CalculoFalso calculo;
    ComCalculo instalado(&calculo);
    const QString ausente = pasta.filePath(QStringLiteral("nenhum.txt"));
    const QDate antes(2024, 2, 29);

    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString mensagem;
        const char* foco;
    };
    const Caso casos[] = {
        {"4b layout not registered", [&] { entrada.codigoLayOut = 99; },
         QStringLiteral("Lay-Out de Relógio de Ponto não Cadastrado!"), "lstLayOutRelogio"},
        {"4b no layout chosen", [&] { entrada.codigoLayOut = 0; },
         QStringLiteral("Lay-Out de Relógio de Ponto não Cadastrado!"), "lstLayOutRelogio"},
        {"4c badge", [&] { entrada.codigoLayOut = 2; },
         QStringLiteral("É necessário definir a posição do Crachá no lay-out de importação !"),
         "lstLayOutRelogio"},
        {"4d date", [&] { entrada.codigoLayOut = 3; },
         QStringLiteral("É necessário definir a posição da Data no lay-out de importação !"),
         "lstLayOutRelogio"},
        {"4e time", [&] { entrada.codigoLayOut = 4; },
         QStringLiteral("É necessário definir a posição da Hora no lay-out de importação !"),
         "lstLayOutRelogio"},
        {"4f blank file", [&] { entrada.arquivo = QStringLiteral("   "); },
         QStringLiteral("É necessário informar o arquivo a importar !"), "txtArquivo"},
        {"4g missing file before the period", [&] {
             entrada.arquivo = ausente;
             ctx.opcoes.dataFinal = antes;
         },
         QStringLiteral("Arquivo para importação não encontrado!"), "txtArquivo"},
        {"4g a folder is no file", [&] { entrada.arquivo = pasta.path(); },
         QStringLiteral("Arquivo para importação não encontrado!"), "txtArquivo"},
        {"4h period, mode 3", [&] {
             ctx.opcoes.modo = QStringLiteral("3");
             ctx.opcoes.dataFinal = antes;
         },
         kPeriodoInvalido, "dtpDataFinal"},
        {"4h period, mode 5", [&] {
             ctx.opcoes.modo = QStringLiteral("5");
             ctx.opcoes.dataFinal = antes;
         },
         kPeriodoInvalido, "dtpDataFinal"},
        {"M1 period, mode 2", [&] {
             ctx.opcoes.modo = QStringLiteral("2");
             ctx.opcoes.dataFinal = antes;
         },
         kPeriodoInvalido, "dtpDataFinal"},
        {"M1 period, mode 4", [&] {
             ctx.opcoes.modo = QStringLiteral("4");
             ctx.opcoes.dataFinal = antes;
         },
         kPeriodoInvalido, "dtpDataFinal"},
        // Last: it empties the register.
        {"4a no layout at all", [&] { gConexao.exec(QStringLiteral("DELETE FROM dnvLayOutRelogio")); },
         QStringLiteral("Nenhum Lay-Out de Relógio de Ponto Cadastrado!"), "lstLayOutRelogio"},
    };
    const EntradaImportacao entradaBoa = entrada;
    const OpcoesExecucao opcoesBoas = ctx.opcoes;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        entrada = entradaBoa;
        ctx.opcoes = opcoesBoas;
        ui = ExecucaoRoteiro();
        k.prepara();
        const ResultadoExecucao r = confirma();
        EXPECT_EQ(r.fim, Fim::Parado);
        EXPECT_EQ(r.foco, QString::fromLatin1(k.foco));
        EXPECT_EQ(ui.mensagens, QStringList{k.mensagem});
        EXPECT_EQ(ui.travamentos, 0);
        EXPECT_EQ(periodo(), QStringLiteral("-"));
        EXPECT_EQ(staging(), 0);
        EXPECT_TRUE(ctx.relatorio.auditoria.isEmpty());
        EXPECT_TRUE(calculo.chamadas.isEmpty());
        EXPECT_FALSE(gConexao.inTransaction());
    }
}

// A failure anywhere in the confirm, the calculation's own writes included, undoes the whole
// confirm and shows the message; no audit record is left for the window.
TEST_F(DbExecucaoImportacao, AnInjectedFailureRollsBack) {
    struct Caso {
        const char* nome;
        std::function<void(db::Connection&)> falha;
        const char* mensagem;  // part of the message shown
    };
    const Caso casos[] = {
        {"the calculation throws", [](db::Connection&) { throw std::runtime_error("falha simulada"); },
         "falha simulada"},
        {"the database refuses a statement",
         [](db::Connection& c) { c.exec(QStringLiteral("INSERT INTO dnvTabelaInexistente VALUES (1)")); },
         "dnvTabelaInexistente"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        ui = ExecucaoRoteiro();
        CalculoFalso calculo;
        calculo.durante = [&](db::Connection& c, ContextoCalculo&) {
            c.exec(QStringLiteral("UPDATE dnvEmpregados SET Nome = 'Mudado'"));
            k.falha(c);
        };
        ComCalculo instalado(&calculo);
        const ResultadoExecucao r = confirma();
        EXPECT_EQ(r.fim, Fim::Falhou);
        EXPECT_TRUE(r.erro.contains(QLatin1String(k.mensagem), Qt::CaseInsensitive))
            << r.erro.toStdString();
        ASSERT_EQ(ui.mensagens.size(), 1);
        EXPECT_TRUE(ui.mensagens[0].contains(r.erro));
        EXPECT_FALSE(gConexao.inTransaction());
        EXPECT_EQ(periodo(), QStringLiteral("-"));
        EXPECT_EQ(staging(), 0);
        EXPECT_EQ(conta(QStringLiteral("dnvApontamentos")), 0);
        EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT Nome FROM dnvEmpregados")).toString().trimmed(),
                  QStringLiteral("Ana"));
        EXPECT_TRUE(ctx.relatorio.auditoria.isEmpty());
    }
}

// While one workstation's run holds its company, another's confirm of the same company is
// refused at once with a message that names the company; the first run goes on, and once it
// has committed the second workstation may run.
TEST_F(DbExecucaoImportacao, ASecondConnectionIsRefusedWhileARunHoldsTheCompany) {
    db::Connection outra;
    banco.banco().openAnother(outra);
    ContextoImportacao ctx2 = ctx;
    ExecucaoRoteiro ui2;
    ctx2.execucao = &ui2;
    ResultadoExecucao segunda;
    CalculoFalso calculo;
    QString ocioso;
    gUsuario = QStringLiteral("ana");
    calculo.durante = [&](db::Connection& c, ContextoCalculo&) {
        if (c.engine() == db::Engine::PostgreSQL)
            ocioso = c.scalar(QStringLiteral("SHOW idle_in_transaction_session_timeout")).toString();
        ExecucaoImportacao run(outra, ctx2);
        segunda = run.ConfirmaProcessamento(entrada);
    };
    ComCalculo instalado(&calculo);

    EXPECT_EQ(confirma().fim, Fim::Concluido);
    EXPECT_EQ(segunda.fim, Fim::Falhou);
    ASSERT_EQ(ui2.mensagens.size(), 1);
    EXPECT_TRUE(ui2.mensagens[0].contains(QStringLiteral("empresa 1 "))) << ui2.mensagens[0].toStdString();
    if (gConexao.engine() == db::Engine::PostgreSQL) {
        // A hung run is ended by the server; the refusal names who holds the company.
        EXPECT_EQ(ocioso, QStringLiteral("5min"));
        EXPECT_TRUE(ui2.mensagens[0].contains(
            QRegularExpression(QStringLiteral(", usuário ana, desde \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\)"))))
            << ui2.mensagens[0].toStdString();
        EXPECT_EQ(gConexao.scalar(QStringLiteral("SHOW idle_in_transaction_session_timeout")).toString(),
                  QStringLiteral("0"));
    }
    gUsuario.clear();
    EXPECT_TRUE(ui2.mensagens[0].contains(segunda.erro));
    EXPECT_FALSE(outra.inTransaction());
    EXPECT_EQ(calculo.chamadas.size(), 2);  // the first run's calculation only
    EXPECT_EQ(periodo(), QStringLiteral("20240301-20240303"));

    calculo.durante = {};
    ui2 = ExecucaoRoteiro();
    ctx2.opcoes.dataInicial = QDate(2024, 3, 2);
    ExecucaoImportacao depois(outra, ctx2);
    EXPECT_EQ(depois.ConfirmaProcessamento(entrada).fim, Fim::Concluido);
    EXPECT_EQ(periodo(), QStringLiteral("20240302-20240303"));
}

// SQLite: while another workstation's writing run of any kind holds the database (here a
// transaction as a console run writing the payroll file holds it), the confirm is refused at
// once, and the message says so and which runs may hold it, not a wait that never happened.
TEST_F(DbExecucaoImportacao, ARefusalOnAHeldSqliteDatabaseSaysItWasAtOnce) {
    if (gConexao.engine() != db::Engine::SQLite)
        GTEST_SKIP() << "the whole database's write lock is SQLite's";
    db::Connection outra;
    banco.banco().openAnother(outra);
    db::Transaction segura(outra);
    outra.exec(QStringLiteral("UPDATE dnvEmpresas SET EOTam1 = EOTam1 WHERE Codigo = 1"));
    ExecucaoRoteiro ui2;
    ctx.execucao = &ui2;
    const ResultadoExecucao r = confirma();
    EXPECT_EQ(r.fim, Fim::Falhou);
    ASSERT_EQ(ui2.mensagens.size(), 1);
    EXPECT_EQ(ui2.mensagens[0],
              QStringLiteral("O processamento da empresa 1 foi recusado de imediato, sem esperar: outra estação "
                             "está gravando no banco de dados neste momento (uma importação, um cálculo do "
                             "apontamento ou um relatório do console que grava, como o arquivo da folha ou o "
                             "movimento mensal). Aguarde o término e confirme novamente.\n\n") +
                  r.erro);
    EXPECT_FALSE(ui2.mensagens[0].contains(QStringLiteral("espera;")));
    EXPECT_FALSE(gConexao.inTransaction());
    segura.commit();
    ctx.execucao = &ui;
}

// PostgreSQL: a day row another workstation holds stops the import that rewrites it (by COPY
// into a temporary table and one UPDATE ... FROM) after the row lock wait, with the message
// that names the company and the table; the rows and the staging stay as they were.
TEST_F(DbExecucaoImportacao, ADayRowHeldByAnotherWorkstationStopsTheRewriteAfterTheWait) {
    if (gConexao.engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "row locks are the PostgreSQL server's";
    ASSERT_EQ(confirma().fim, Fim::Concluido);
    const auto linhas = [] {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT DataApontamento, Apont01, Apont02 FROM dnvApontamentos ORDER BY DataApontamento"));
        QStringList r;
        for (; !rs.eof(); rs.moveNext())
            r << rs.text(QStringLiteral("DataApontamento")) + rs.text(QStringLiteral("Apont01")) +
                     rs.text(QStringLiteral("Apont02"));
        return r;
    };
    const QStringList antes = linhas();
    const int auxiliar = staging();
    arquivo(linha(101, QDate(2024, 3, 1), "07.00") + linha(101, QDate(2024, 3, 1), "11.00"));
    const int espera = db::Connection::rowLockWait();
    db::Connection::setRowLockWait(1);
    db::Connection outra;
    banco.banco().openAnother(outra);
    {
        db::Transaction segura(outra);
        outra.scalar(QStringLiteral("SELECT 1 FROM dnvApontamentos WHERE CodigoEmpregado = 101 AND "
                                    "DataApontamento = '20240301' FOR UPDATE"));
        ui = ExecucaoRoteiro(true);
        const ResultadoExecucao r = confirma();
        EXPECT_EQ(r.fim, Fim::Falhou);
        EXPECT_EQ(r.erro, QStringLiteral("A tabela dnvApontamentos da empresa 1 está bloqueada por outra "
                                         "estação; nada foi gravado. Tente novamente quando ela terminar."))
            << r.erro.toStdString();
        EXPECT_FALSE(gConexao.inTransaction());
    }
    db::Connection::setRowLockWait(espera);
    EXPECT_EQ(linhas(), antes);
    EXPECT_EQ(staging(), auxiliar);
    // Once the other workstation lets go, the same import goes through.
    ui = ExecucaoRoteiro(true);
    EXPECT_EQ(confirma().fim, Fim::Concluido);
    EXPECT_NE(linhas(), antes);
}

// "Nenhum empregado selecionado ...": the run ends without an audit record or a
// calculation, and the period and the staging it read are kept.
TEST_F(DbExecucaoImportacao, NoEmployeeKeepsThePeriodAndTheStaging) {
    gConexao.exec(QStringLiteral("DELETE FROM dnvEmpregados"));
    CalculoFalso calculo;
    ComCalculo instalado(&calculo);
    const ResultadoExecucao r = confirma();
    EXPECT_EQ(r.fim, Fim::SemEmpregados);
    EXPECT_EQ(ui.mensagens, QStringList{QStringLiteral("Nenhum empregado selecionado ...")});
    EXPECT_EQ(ui.travamentos, 1);
    EXPECT_EQ(periodo(), QStringLiteral("20240301-20240303"));
    EXPECT_EQ(staging(), 3);
    EXPECT_TRUE(ctx.relatorio.auditoria.isEmpty());
    EXPECT_TRUE(calculo.chamadas.isEmpty());
}

// All companies stage under -1: a later run for another company that answers Yes uses the
// staging as the earlier run left it and does not read the file; No reads it again.
TEST_F(DbExecucaoImportacao, KolvaReusesTheStaging) {
    ctx.ambiente.variante = Variante::de(QStringLiteral("KOLVA"));
    const QString pergunta = QStringLiteral("Já foi importado em outra empresa este arquivo TXT ?");
    auto chaves = [] {
        QStringList r;
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT Chave, Salto FROM dnvAuxiliarApontamentos WHERE "
                               "CodigoEmpresa = -1 ORDER BY Chave"));
        for (; !rs.eof(); rs.moveNext())
            r << rs.text(QStringLiteral("Chave")).trimmed() + u'/' +
                     QString::number(rs.cents(QStringLiteral("Salto")) / 100);
        return r;
    };

    ui.respostas = {false};
    ASSERT_EQ(confirma().fim, Fim::Concluido);
    EXPECT_EQ(ui.perguntas, QStringList{pergunta});
    EXPECT_EQ(staging(1), 0);
    const QStringList primeira = chaves();
    EXPECT_EQ(primeira.size(), 3);

    empresa(2);
    empregado({101, "Bia", "20200101", "", "N", "0101", 1, 2});
    arquivo(linha(101, QDate(2024, 3, 3), "09.00"));
    ctx.opcoes.empresa = 2;
    gEmpresa = 2;
    ui = ExecucaoRoteiro();
    ui.respostas = {true};
    ASSERT_EQ(confirma().fim, Fim::Concluido);
    EXPECT_EQ(ui.perguntas, QStringList{pergunta});
    EXPECT_EQ(chaves(), primeira);
    EXPECT_EQ(periodo(2), QStringLiteral("20240301-20240303"));

    ui = ExecucaoRoteiro();
    ui.respostas = {false};
    ASSERT_EQ(confirma().fim, Fim::Concluido);
    // Read again, and taken by company 2's employee at once.
    EXPECT_EQ(chaves(), QStringList{QStringLiteral("0000000001/0")});
}

// In the variant that remembers the clock boxes, every confirm writes them, even one that a
// check then stops.
TEST_F(DbExecucaoImportacao, TembrisRemembersTheClockBoxesAtEveryConfirm) {
    ctx.ambiente.variante = Variante::de(QStringLiteral("TEMBRIS"));
    entrada.relogios[0] = QStringLiteral("7");
    entrada.relogios[1] = QStringLiteral(" 123");
    entrada.codigoLayOut = 99;
    EXPECT_EQ(confirma().fim, Fim::Parado);
    QFile f(pasta.filePath(QStringLiteral("Relogios.MEM")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("7 12") + QByteArray(16, ' ') + "\r\n");
}

// The calculation runs inside the confirm after the import's audit record: mode "1" unless
// every company is imported, then the excuses only when the calculation completed; mode "2"
// with the excuses unless "Limpa Justificativas (Abonos)" is ticked; mode "4" without them;
// the other import modes never.
TEST_F(DbExecucaoImportacao, TheCalculationIsCalledAsTheModeSays) {
    const QStringList ambos{QStringLiteral("CalculaApontamento"), QStringLiteral("LancaAbonos")};
    const QStringList so{QStringLiteral("CalculaApontamento")};
    struct Caso {
        const char* modo;
        bool todas;
        bool semHorario;
        bool completa;
        QStringList chamadas;
    };
    const Caso casos[] = {
        {"1", false, true, true, ambos},
        {"1", false, true, false, so},
        {"1", true, true, true, {}},
        {"2", false, false, true, ambos},
        {"2", false, false, false, so},
        {"2", false, true, true, so},
        {"4", false, false, true, so},
        {"3", false, true, true, {}},
        {"5", false, true, true, {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.modo) + (k.todas ? " todas" : "") + (k.semHorario ? " marcado" : "") +
                     (k.completa ? "" : " incompleto"));
        CalculoFalso calculo;
        calculo.completa = k.completa;
        ComCalculo instalado(&calculo);
        ui = ExecucaoRoteiro();
        ctx.opcoes.modo = QString::fromLatin1(k.modo);
        ctx.mTodasEmpresas = k.todas;
        ctx.opcoes.importaSemHorario = k.semHorario;
        ASSERT_EQ(confirma().fim, Fim::Concluido) << ui.mensagens.join(u'|').toStdString();
        EXPECT_EQ(calculo.chamadas, k.chamadas);
        QStringList acoes;
        for (const RegistroAuditoria& a : ctx.relatorio.auditoria)
            acoes << a.acao;
        QStringList esperadas;
        if (QByteArray("135").contains(k.modo[0]))
            esperadas << QStringLiteral("08");
        if (!k.chamadas.isEmpty())
            esperadas << QStringLiteral("06");
        EXPECT_EQ(acoes, esperadas);
        if (esperadas.value(0) == u"08")
            EXPECT_EQ(ctx.relatorio.auditoria[0].chave, QStringLiteral("1-20240301-20240303-TODOS"));
    }
}

// Without a calculation installed the calculation modes do nothing, and mode "1" ends after
// its own audit record.
TEST_F(DbExecucaoImportacao, WithoutACalculationTheImportEndsAfterItsAuditRecord) {
    ctx.opcoes.empregado = 101;
    EXPECT_EQ(confirma().fim, Fim::Concluido);
    ASSERT_EQ(ctx.relatorio.auditoria.size(), 1);
    EXPECT_EQ(ctx.relatorio.auditoria[0].acao, QStringLiteral("08"));
    EXPECT_EQ(ctx.relatorio.auditoria[0].chave, QStringLiteral("1-20240301-20240303-101"));

    for (const char* modo : {"2", "4"}) {
        ctx.opcoes.modo = QString::fromLatin1(modo);
        ui = ExecucaoRoteiro();
        EXPECT_EQ(confirma().fim, Fim::Parado) << modo;
        EXPECT_EQ(ui.travamentos, 0);
    }
}

// Who the run takes: one chosen employee whatever his dates and structure (but never one
// exempt from time keeping); otherwise those dismissed in the start month or later, admitted
// by the end month, under the structure prefix; a NULL mark or date counts as blank.
TEST_F(DbExecucaoImportacao, TheEmployeeSelectionRules) {
    gConexao.exec(QStringLiteral("DELETE FROM dnvEmpregados"));
    empresa(2);
    empregado({1, "Normal"});
    empregado({2, "Demitido no mes inicial", "20200101", "20240305"});
    empregado({3, "Demitido antes", "20200101", "20240229"});
    empregado({4, "Admitido depois", "20240401"});
    empregado({5, "Dispensa nula", "20200101", "", nullptr});
    empregado({6, "Dispensado", "20200101", "", "S"});
    empregado({7, "Outra area", "20200101", "", "N", "0201"});
    empregado({8, "Rescisao nula", "20200101", nullptr});
    empregado({9, "Admissao nula", nullptr});
    empregado({10, "Outra empresa", "20200101", "", "N", "0101", 1, 2});
    empregado({11, "Admitido no mes final", "20240331"});

    struct Caso {
        const char* nome;
        std::optional<int> escolhido;
        const char* estrutura;
        bool todas;
        QList<int> esperados;
        int filtro;
    };
    const Caso casos[] = {
        {"all", {}, "", false, {1, 2, 5, 7, 8, 9, 11}, 0},
        {"level-1 node", {}, "01", false, {1, 2, 5, 8, 9, 11}, 2},
        {"last-level node", {}, "0201", false, {7}, 4},
        {"one employee dismissed before", 3, "0201", false, {3}, 0},
        {"one employee admitted after", 4, "", false, {4}, 0},
        {"one exempt employee", 6, "", false, {}, 0},
        {"every company", 7, "0201", true, {1, 2, 5, 7, 8, 9, 11, 10}, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        ctx.opcoes.dataInicial = QDate(2024, 3, 1);
        ctx.opcoes.dataFinal = QDate(2024, 3, 31);
        ctx.opcoes.empregado = k.escolhido;
        ctx.opcoes.estrutura = QString::fromLatin1(k.estrutura);
        ctx.mTodasEmpresas = k.todas;
        QList<int> codigos;
        for (const EmpregadoExecucao& e : SelecionaEmpregados(gConexao, ctx))
            codigos << e.CodigoEmpregado;
        EXPECT_EQ(codigos, k.esperados);
        EXPECT_EQ(ctx.estado.mTamanhoFiltroEstrutura, k.filtro);
    }
}

// The leaves that touch the period: begun by its end, and open (NULL or blank return) or
// returned from its start on.
TEST_F(DbExecucaoImportacao, TheLeavesOfThePeriod) {
    struct Linha {
        int empresa, empregado;
        const char* saida;
        const char* retorno;  // nullptr: NULL
    };
    const Linha linhas[] = {
        {1, 1, "20240201", nullptr},   {1, 2, "20240201", "        "}, {1, 3, "20240201", "20240229"},
        {1, 4, "20240401", nullptr},   {1, 5, "20240331", "20240410"}, {1, 6, "20240115", "20240301"},
        {2, 7, "20240310", "20240312"},
    };
    for (const Linha& l : linhas)
        gConexao.exec(QStringLiteral("INSERT INTO dnvAfastamentos (CodigoEmpresa, CodigoEmpregado, "
                                     "DataSaida, DataRetorno, MotivoAfastamento) VALUES (?, ?, ?, ?, '08')"),
                      {l.empresa, l.empregado, QString::fromLatin1(l.saida),
                       l.retorno ? QVariant(QString::fromLatin1(l.retorno))
                                 : QVariant(QMetaType(QMetaType::QString))});
    auto empregados = [](const QVector<AfastamentoExecucao>& v) {
        QList<int> r;
        for (const AfastamentoExecucao& a : v)
            r << a.CodigoEmpregado;
        return r;
    };
    const QDate inicio(2024, 3, 1), fim(2024, 3, 31);
    const QVector<AfastamentoExecucao> da1 = CarregaAfastamentos(gConexao, inicio, fim, 1, {});
    EXPECT_EQ(empregados(da1), (QList<int>{1, 2, 5, 6}));
    EXPECT_FALSE(da1[0].DataRetorno.has_value());
    EXPECT_FALSE(da1[1].DataRetorno.has_value());
    EXPECT_TRUE(da1[1].cobre(QDate(2024, 3, 31)));
    EXPECT_EQ(da1[3].DataRetorno, QDate(2024, 3, 1));
    EXPECT_EQ(empregados(CarregaAfastamentos(gConexao, inicio, fim, std::nullopt, {})),
              (QList<int>{1, 2, 5, 6, 7}));
}

// What each import mode leaves: mode "1" a day row for each day of the period, in the
// database only; mode "5" only the original punches of the stored rows; mode "3" the access
// pairs, with no day row touched.
TEST_F(DbExecucaoImportacao, TheRowsOfModesOneThreeAndFive) {
    auto linhaDe = [](const char* tabela, const char* colunas, const QDate& d) {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT %1 FROM %2 WHERE CodigoEmpregado = 101 AND %3 = ? ORDER BY 1")
                    .arg(QLatin1String(colunas), QLatin1String(tabela),
                         QLatin1String(QByteArray(tabela) == "dnvControleAcessos" ? "DataAcesso"
                                                                                   : "DataApontamento")),
                {d.toString(QStringLiteral("yyyyMMdd"))});
        QStringList r;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList campos;
            for (int i = 0; i < rs.fieldCount(); ++i)
                campos << rs.value(i).toString().trimmed();
            r << campos.join(u'/');
        }
        return r.join(u'|');
    };
    const QDate d1(2024, 3, 1), d2(2024, 3, 2), d3(2024, 3, 3);

    ASSERT_EQ(confirma().fim, Fim::Concluido);
    EXPECT_EQ(conta(QStringLiteral("dnvApontamentos")), 3);
    {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT DataApontamento FROM dnvApontamentos WHERE CodigoEmpregado = 101 "
                               "ORDER BY DataApontamento"));
        for (int i = 0; i < 3; ++i, rs.moveNext()) {
            ASSERT_FALSE(rs.eof());
            EXPECT_EQ(rs.text(QStringLiteral("DataApontamento")).trimmed(),
                      d1.addDays(i).toString(QStringLiteral("yyyyMMdd")));
        }
    }
    EXPECT_EQ(linhaDe("dnvApontamentos", "DiaSemana, Horario1, Apont01, Apont02, ApontOrig01", d1),
              QStringLiteral("Sex/08:00/08.00/12.00/08.00"));
    EXPECT_EQ(linhaDe("dnvApontamentos", "DiaSemana, Apont01, Apont02", d2), QStringLiteral("Sab/08.00/"));
    EXPECT_EQ(linhaDe("dnvApontamentos", "DiaSemana, Apont01", d3), QStringLiteral("Dom/"));

    // Mode "5" on the stored rows: the treated punches stay, the originals follow the file.
    gConexao.exec(QStringLiteral("UPDATE dnvApontamentos SET Apont01 = '07.59', HorasTrabalhadas = 8"));
    arquivo(linha(101, d1, "07.55"));
    ctx.opcoes.modo = QStringLiteral("5");
    ui.respostas = {true};
    ASSERT_EQ(confirma().fim, Fim::Concluido);
    EXPECT_EQ(ui.perguntas.size(), 1);
    EXPECT_EQ(linhaDe("dnvApontamentos",
                      "Apont01, ApontOrig01, ApontOrig02, CAST(HorasTrabalhadas * 100 AS int)", d1),
              QStringLiteral("07.59/07.55//800"));
    EXPECT_EQ(conta(QStringLiteral("dnvApontamentos")), 3);

    // Mode "3": pairs of the day, a last punch alone without exit.
    arquivo(linha(101, d1, "08.00") + linha(101, d1, "12.00") + linha(101, d2, "08.00"));
    ctx.opcoes.modo = QStringLiteral("3");
    ASSERT_EQ(confirma().fim, Fim::Concluido);
    EXPECT_EQ(linhaDe("dnvControleAcessos", "Sequencia, Entrada, Saida, CAST(Tempo * 100 AS int)", d1),
              QStringLiteral("000001/08.00/12.00/400"));
    EXPECT_EQ(linhaDe("dnvControleAcessos", "Sequencia, Entrada, Saida, CAST(Tempo * 100 AS int)", d2),
              QStringLiteral("000001/08.00//0"));
    EXPECT_EQ(linhaDe("dnvApontamentos", "Apont01, ApontOrig01", d1), QStringLiteral("07.59/07.55"));
}

// A wrong file (empty, binary, of another period, of bad lines only) is refused with a
// message naming it, and nothing is written: no period, staging, day row or audit record.
TEST_F(DbExecucaoImportacao, AFileWithoutOnePunchOfThePeriodIsRefused) {
    CalculoFalso calculo;
    ComCalculo instalado(&calculo);
    QByteArray binario;
    for (int i = 0; i < 4096; ++i)
        binario += char((i * 37) % 256);
    const struct {
        const char* nome;
        QByteArray conteudo;
    } casos[] = {
        {"empty", {}},
        {"binary", binario},
        {"another period", linha(101, QDate(2023, 3, 1), "08.00") + linha(101, QDate(2024, 4, 5), "08.00")},
        {"bad lines only", "000101 01032024 2500\r\n-00101 01032024 0800\r\nlixo\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ui = ExecucaoRoteiro();
        arquivo(c.conteudo);
        const ResultadoExecucao r = confirma();
        EXPECT_EQ(r.fim, Fim::Parado);
        EXPECT_EQ(r.foco, QStringLiteral("txtArquivo"));
        EXPECT_EQ(ui.mensagens,
                  QStringList{QStringLiteral("O arquivo %1 não contém nenhuma marcação do período de "
                                             "01/03/2024 a 03/03/2024: nada foi importado.")
                                  .arg(QDir::toNativeSeparators(entrada.arquivo))});
        EXPECT_EQ(periodo(), QStringLiteral("-"));
        EXPECT_EQ(staging(), 0);
        EXPECT_EQ(conta(QStringLiteral("dnvApontamentos")), 0);
        EXPECT_TRUE(ctx.relatorio.auditoria.isEmpty());
        EXPECT_TRUE(calculo.chamadas.isEmpty());
        EXPECT_FALSE(gConexao.inTransaction());
    }
}

// The run reads its file before it takes the write lock: while it reads, another
// workstation still writes at once.
TEST_F(DbExecucaoImportacao, TheFileIsReadBeforeTheLock) {
    db::Connection outra;
    banco.banco().openAnother(outra);
    struct Observa : ExecucaoRoteiro {
        db::Connection* outra = nullptr;
        QStringList escritas;
        void legenda(PainelExecucao p, const QString& t) override {
            ExecucaoRoteiro::legenda(p, t);
            if (!t.startsWith(QStringLiteral("Lendo TXT: ")))
                return;
            try {
                db::Transaction tx(*outra, db::Transaction::Lock::NoWait);
                outra->exec(QStringLiteral("UPDATE dnvEmpresas SET EOTam1 = 2 WHERE Codigo = 1"));
                tx.commit();
                escritas << QStringLiteral("gravou");
            } catch (const db::DbError& e) {
                escritas << e.description;
            }
        }
    } observa;
    observa.outra = &outra;
    ctx.execucao = &observa;
    DefineIntervaloLegendas(0);
    const ResultadoExecucao r = confirma();
    DefineIntervaloLegendas(200);
    EXPECT_EQ(r.fim, Fim::Concluido);
    ASSERT_FALSE(observa.escritas.isEmpty());
    EXPECT_EQ(observa.escritas, QStringList(observa.escritas.size(), QStringLiteral("gravou")));
    EXPECT_EQ(conta(QStringLiteral("dnvApontamentos")), 3);
}

// A clean import into an empty period: a Saturday night shift (22:00 to 05:00, Sunday off)
// takes Sunday's 05:00, and Monday's 08:00 stays Monday's, in one day row only.
TEST_F(DbExecucaoImportacao, ANightShiftTakesPunchesOfTheNextDateOnly) {
    gConexao.exec(QStringLiteral("INSERT INTO dnvHorarios (Codigo, Descricao, HorarioDom, HorarioSeg, "
                                 "HorarioTer, HorarioQua, HorarioQui, HorarioSex, HorarioSab) VALUES "
                                 "(2, 'Sabado noite', ?, ?, ?, ?, ?, ?, ?)"),
                  {QString(20, u' '), QStringLiteral("08:0012:0013:0017:00"),
                   QStringLiteral("08:0012:0013:0017:00"), QStringLiteral("08:0012:0013:0017:00"),
                   QStringLiteral("08:0012:0013:0017:00"), QStringLiteral("08:0012:0013:0017:00"),
                   QStringLiteral("22:00  :    :  05:00")});
    gConexao.exec(QStringLiteral("UPDATE dnvEmpregados SET HorarioTrabalho = 2 WHERE CodigoEmpregado = 101"));
    const QDate sabado(2024, 3, 9);
    arquivo(linha(101, sabado, "22.00") + linha(101, sabado.addDays(1), "05.00") +
            linha(101, sabado.addDays(2), "08.00") + linha(101, sabado.addDays(2), "12.00"));
    ctx.opcoes.dataInicial = sabado;
    ctx.opcoes.dataFinal = sabado.addDays(2);
    ASSERT_EQ(confirma().fim, Fim::Concluido);
    QStringList dias;
    db::Recordset rs(gConexao);
    rs.open(QStringLiteral("SELECT DataApontamento, Apont01, Apont02, Apont03, Apont04 FROM "
                           "dnvApontamentos WHERE CodigoEmpregado = 101 ORDER BY DataApontamento"));
    for (; !rs.eof(); rs.moveNext()) {
        QStringList l{rs.text(QStringLiteral("DataApontamento")).trimmed()};
        for (const char* c : {"Apont01", "Apont02", "Apont03", "Apont04"})
            if (!rs.text(QString::fromLatin1(c)).trimmed().isEmpty())
                l << rs.text(QString::fromLatin1(c)).trimmed();
        dias << l.join(u' ');
    }
    EXPECT_EQ(dias, (QStringList{"20240309 22.00 05.00", "20240310", "20240311 08.00 12.00"}));
}

// PostgreSQL: the run's idle limit holds while it works, and is lifted while a question
// waits for the operator (a person deciding is no hung run).
TEST_F(DbExecucaoImportacao, AQuestionOnTheScreenLiftsTheIdleLimit) {
    if (gConexao.engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "the idle limit is the PostgreSQL server's";
    gConexao.exec(QStringLiteral("INSERT INTO dnvApontamentos (CodigoEmpresa, CodigoEmpregado, "
                                 "DataApontamento) VALUES (1, 101, '20240301')"));
    struct Observa : ExecucaoRoteiro {
        QStringList limites;
        bool pergunta(const QString& t) override {
            limites << gConexao.scalar(QStringLiteral("SHOW idle_in_transaction_session_timeout")).toString();
            return ExecucaoRoteiro::pergunta(t);
        }
    } observa;
    observa.respostas = {true};
    ctx.execucao = &observa;
    CalculoFalso calculo;
    calculo.durante = [&](db::Connection& c, ContextoCalculo&) {
        observa.limites << c.scalar(QStringLiteral("SHOW idle_in_transaction_session_timeout")).toString();
    };
    ComCalculo instalado(&calculo);
    EXPECT_EQ(confirma().fim, Fim::Concluido);
    EXPECT_EQ(observa.limites, (QStringList{"0", "5min"}));
}

// A file whose every seventh line has bytes 6 to 8 overwritten by 00 FF FE (the blank before
// the date and the day's two digits): every damaged line is a report line
// "data inválida", and the day rows are those of the file without the damaged lines.
TEST_F(DbExecucaoImportacao, DamagedDatesAreReportedAndTheCleanLinesImported) {
    for (int e = 102; e <= 105; ++e)
        empregado({e, "Outro"});
    QList<QByteArray> linhas;
    for (int e = 101; e <= 105; ++e)
        for (int d = 0; d < 3; ++d)
            for (const char* h : {"08.00", "12.00", "13.00", "17.00"})
                linhas << linha(e, QDate(2024, 3, 1).addDays(d), h);
    QByteArray limpo, danificado;
    QStringList esperadas;
    for (int i = 0; i < linhas.size(); ++i) {
        if ((i + 1) % 7 != 0) {
            limpo += linhas[i];
            danificado += linhas[i];
            continue;
        }
        QByteArray l = linhas[i];
        l.replace(6, 3, QByteArray("\x00\xFF\xFE", 3));
        danificado += l;
        esperadas << QStringLiteral("Arquivo: %1 - Linha: %2 - data inválida: %3")
                         .arg(QDir::toNativeSeparators(entrada.arquivo))
                         .arg(i + 1)
                         .arg(text::fromCp1252(l.chopped(2)));
    }
    ASSERT_EQ(esperadas.size(), 8);
    const auto diasGravados = [] {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT * FROM dnvApontamentos ORDER BY CodigoEmpregado, DataApontamento"));
        QStringList r;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList campos;
            for (int i = 0; i < rs.fieldCount(); ++i)
                campos << rs.value(i).toString().trimmed();
            r << campos.join(u'/');
        }
        return r;
    };

    arquivo(limpo);
    ASSERT_EQ(confirma().fim, Fim::Concluido);
    EXPECT_TRUE(ctx.relatorio.linhas.isEmpty());
    const QStringList dosLimpos = diasGravados();
    ASSERT_EQ(dosLimpos.size(), 15);

    gConexao.exec(QStringLiteral("DELETE FROM dnvApontamentos"));
    gConexao.exec(QStringLiteral("UPDATE dnvEmpresas SET ApontamentoInicio = '', ApontamentoFim = ''"));
    ctx.relatorio = RelatorioExecucao();
    ui = ExecucaoRoteiro();
    arquivo(danificado);
    ASSERT_EQ(confirma().fim, Fim::Concluido);
    EXPECT_EQ(ctx.relatorio.linhas, esperadas);
    EXPECT_EQ(diasGravados(), dosLimpos);
}

// A clock still writing its file: the last line, without its line end, stops inside the badge
// that stands last ("000412" cut to "0004"). It is reported with its number and imported for
// nobody: employee 4 keeps his four punches, 412 has the three before it.
TEST_F(DbExecucaoImportacao, ALastLineCutInsideItsBadgeIsReportedNotImportedForAnother) {
    gConexao.exec(QStringLiteral(
        "INSERT INTO dnvLayOutRelogio (Codigo, Descricao, CrachaIni, CrachaTam, DiaIni, DiaTam, MesIni, MesTam, "
        "AnoIni, AnoTam, HoraIni, HoraTam, MinutoIni, MinutoTam, RelogioIni, RelogioTam, FuncaoIni, FuncaoTam, "
        "SentidoIni, SentidoTam, SentidoEntrada, Arquivo, IdEmpregado) VALUES "
        "(2, 'Cracha no fim', 13, 6, 1, 2, 3, 2, 5, 4, 9, 2, 11, 2, 0, 0, 0, 0, 0, 0, '', '', '1')"));
    entrada.codigoLayOut = 2;
    empregado({4, "Quatro"});
    empregado({412, "Quatrocentos e doze"});
    QByteArray a;
    for (const char* h : {"0800", "1200", "1300", "1700"}) a += QByteArray("01032024") + h + "000004\r\n";
    for (const char* h : {"0800", "1200", "1300"}) a += QByteArray("01032024") + h + "000412\r\n";
    a += "0103202416570004";
    arquivo(a);
    ASSERT_EQ(confirma().fim, Fim::Concluido);
    EXPECT_EQ(ctx.relatorio.linhas,
              QStringList{QStringLiteral("Arquivo: %1 - Linha: 8 - linha termina antes do fim do crachá: "
                                         "0103202416570004")
                              .arg(QDir::toNativeSeparators(entrada.arquivo))});
    EXPECT_TRUE(ctx.relatorio.conclusao.join(u' ').contains(QStringLiteral("linhas recusadas: 1")))
        << ctx.relatorio.conclusao.join(u' ').toStdString();
    const auto marcacoes = [](int empregado) {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT Apont01, Apont02, Apont03, Apont04, Apont05 FROM dnvApontamentos "
                               "WHERE CodigoEmpregado = ? AND DataApontamento = '20240301'"),
                {empregado});
        QStringList r;
        for (int i = 0; !rs.eof() && i < rs.fieldCount(); ++i) r << rs.value(i).toString().trimmed();
        return r.join(u' ').trimmed();
    };
    EXPECT_EQ(marcacoes(4), QStringLiteral("08.00 12.00 13.00 17.00"));
    EXPECT_EQ(marcacoes(412), QStringLiteral("08.00 12.00 13.00"));
}

} // namespace execucaoteste

namespace execucaoteste {

// PostgreSQL: the stored month is read while the run holds its company, so it comes through a
// cursor in bounded batches (a run stopped in the middle leaves no whole selection on its way
// to it, which the idle limit would not end); its columns and order are the statement's own.
TEST_F(DbExecucaoImportacao, TheStoredMonthComesInBatchesWhileTheRunHoldsTheCompany) {
    if (gConexao.engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "the server's cursors";
    gConexao.exec(QStringLiteral("INSERT INTO dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento) "
                                 "SELECT 1, g, '20240302' FROM generate_series(1000, 1299) g"));
    testdb::LogDeComandos log(gConexao);
    if (!log.disponivel())
        GTEST_SKIP() << "TAVRINO_TEST_PG_LOG names no server log";
    const QString sessao = QStringLiteral("[%1]").arg(gConexao.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt());
    CalculoFalso calculo;
    ComCalculo instalado(&calculo);
    ASSERT_EQ(confirma().fim, Fim::Concluido);
    QStringList linhas;
    for (const QString& l : log.texto().split(u'\n'))
        if (l.contains(sessao)) linhas << l;
    const QString selecao = QString::fromStdString(laco::SqlGravados());
    QString cursor;
    static const QRegularExpression declara(QStringLiteral("DECLARE (\\w+) NO SCROLL CURSOR FOR (.*)$"));
    for (const QString& l : linhas) {
        const QRegularExpressionMatch m = declara.match(l);
        if (m.hasMatch() && m.captured(2).replace(QRegularExpression(QStringLiteral("\\$\\d+")), QStringLiteral("?")) ==
                                selecao)
            cursor = m.captured(1);
        else
            EXPECT_FALSE(l.contains(QStringLiteral("SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento, Apont01")))
                << "read whole: " << l.toStdString();
    }
    ASSERT_FALSE(cursor.isEmpty()) << linhas.join(u'\n').toStdString();
    const QRegularExpression busca(QStringLiteral("FETCH (\\d+) FROM ") + cursor + QStringLiteral("$"));
    int lotes = 0;
    for (const QString& l : linhas)
        if (const QRegularExpressionMatch m = busca.match(l); m.hasMatch()) {
            ++lotes;
            EXPECT_LE(m.captured(1).toInt(), 4096);
        }
    EXPECT_GE(lotes, 2);  // 300 rows and more: past the first batch
}

} // namespace execucaoteste

namespace execucaoteste {
namespace {
// The punches of an employee's day rows in the period, "yyyyMMdd p1 p2 ...".
QStringList DiasComMarcacoes(int empresa, int empregado) {
    QStringList dias;
    db::Recordset rs(gConexao);
    rs.open(QStringLiteral("SELECT DataApontamento, Apont01, Apont02, Apont03, Apont04 FROM dnvApontamentos "
                           "WHERE CodigoEmpresa = ? AND CodigoEmpregado = ? ORDER BY DataApontamento"),
            {empresa, empregado});
    for (; !rs.eof(); rs.moveNext()) {
        QStringList l{rs.text(QStringLiteral("DataApontamento")).trimmed()};
        for (const char* c : {"Apont01", "Apont02", "Apont03", "Apont04"})
            if (!rs.text(QString::fromLatin1(c)).trimmed().isEmpty()) l << rs.text(QString::fromLatin1(c)).trimmed();
        dias << l.join(u' ');
    }
    return dias;
}
} // namespace

// The exit day is imported as a worked day; on a transfer's day (the other company admitted
// the same person that day) the source company gets no row for it.
TEST_F(DbExecucaoImportacao, TheExitDayIsImportedUnlessItIsATransfersDay) {
    gConexao.exec(QStringLiteral("DELETE FROM dnvEmpregados"));
    empresa(2);
    const QDate ter(2024, 3, 5), qua(2024, 3, 6);
    empregado({201, "Demitida", "20200101", "20240306"});
    empregado({202, "Transferida", "20200101", "20240306"});
    empregado({5, "Transferida", "20240306", "", "N", "0101", 1, 2});
    empregado({203, "Mesmo dia, outra pessoa", "20200101", "20240306"});
    gConexao.exec(QStringLiteral("UPDATE dnvEmpregados SET PISNumero = '12345678901' WHERE CodigoEmpregado IN (202, 5)"));
    gConexao.exec(QStringLiteral("UPDATE dnvEmpregados SET PISNumero = '55555555555' WHERE CodigoEmpregado = 203"));
    QByteArray ponto;
    for (int cracha : {201, 202, 203})
        for (const QDate& d : {ter, qua})
            for (const char* h : {"08.00", "12.00", "13.00", "17.00"}) ponto += linha(cracha, d, h);
    arquivo(ponto);
    ctx.opcoes.dataInicial = ter;
    ctx.opcoes.dataFinal = qua;
    ASSERT_EQ(confirma().fim, Fim::Concluido);
    const QStringList ambos{"20240305 08.00 12.00 13.00 17.00", "20240306 08.00 12.00 13.00 17.00"};
    EXPECT_EQ(DiasComMarcacoes(1, 201), ambos);
    EXPECT_EQ(DiasComMarcacoes(1, 202), QStringList{ambos[0]});
    EXPECT_EQ(DiasComMarcacoes(1, 203), ambos);
}
} // namespace execucaoteste
