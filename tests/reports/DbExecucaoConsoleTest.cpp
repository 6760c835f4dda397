#include "ConsoleTeste.h"
#include "core/RegistroBloqueado.h"
#include "core/ListasPermitidas.h"
#include "database/EstruturaBD.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/BancoDoPrograma.h"
#include "support/ArquivosTeste.h"
#include "support/DiscoCheio.h"
#include "support/TestDb.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace console;
using namespace consoleteste;

namespace {

class DbExecucaoConsole : public ::testing::Test {
protected:
    void SetUp() override {
        VerificaEstruturaBD(gConexao);
        CriaEmpresa(gConexao);
        p = Parametros(gConexao);
        gRotina = QStringLiteral("08");
        LimpaCorposConsole();
    }
    void TearDown() override { LimpaCorposConsole(); }

    QList<int> Seleciona(char modo, const OpcoesRunConsole& o, const QString& ordem = QStringLiteral("C")) {
        ContextoConsole ctx;
        ctx.modo = ModoConsole::porCodigo(QLatin1Char(modo));
        p.ordemEmpregados = ordem;
        qint64 quantidade = -1;
        CarregaEmpregados(gConexao, ctx, MontaCondicaoEmpregados(*ctx.modo, o, 4, p), p, &quantidade);
        QList<int> codigos;
        for (const EmpregadoConsole& e : ctx.mRsEmpregados)
            codigos << e.CodigoEmpregado;
        EXPECT_EQ(quantidade, codigos.size());
        return codigos;
    }

    QStringList Movimento() {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("Select CodigoEmpregado, CodigoEvento, Referencia from dnvMovimentoMensal "
                               "Order by CodigoEmpregado, CodigoEvento"));
        QStringList l;
        for (; !rs.eof(); rs.moveNext())
            l << QStringLiteral("%1/%2/%3").arg(rs.integer("CodigoEmpregado")).arg(rs.integer("CodigoEvento")).arg(rs.cents("Referencia"));
        return l;
    }

    // The full time card (mode "1") to the named file `arquivo`, raw, with its preview or not.
    static void CartaoParaArquivo(ContextoConsole& ctx, Execucao* execucao, const QString& arquivo, bool previa) {
        ctx.modo = ModoConsole::porCodigo(QLatin1Char('1'));
        ctx.execucao = execucao;
        ctx.opcoes = Opcoes();
        ctx.opcoes.optRelCompleto = true;
        ctx.opcoes.optSaidaArquivo = true;
        ctx.opcoes.chkMatricial = true;
        ctx.opcoes.chkVisualisaAntes = previa;
        ctx.opcoes.txtArquivo = arquivo;
    }

    testdb::BancoDoPrograma banco;
    ParametrosConsole p;
};

} // namespace

// The selection: sentinels and code bounds, a node with the nodes below it against the
// exact codes of the panel (a quote in a code is data), the cut-off day, exemption with an
// unset mark, the user's structures, and the order of each kind of mode.
TEST_F(DbExecucaoConsole, SelectsTheRunsEmployees) {
    struct Caso {
        const char* nome;
        char modo;
        std::function<void(OpcoesRunConsole&)> ajusta;
        QList<int> esperado;
        const char* ordem = "C";
    };
    const Caso casos[] = {
        {"sentinels: no bound; exempt out, dismissed within the period in", '1', [](auto&) {},
         {10, 20, 30, 50, 60, 70}},
        {"code bounds from the items", '1',
         [](auto& o) { o.lstCodigoInicial = "    20-BRUNO"; o.lstCodigoFinal = "    50-ELISA"; }, {20, 30, 50}},
        {"an item with no number is no bound", '1',
         [](auto& o) { o.lstCodigoInicial = "ABCDEF-X"; o.lstCodigoFinal = "     0-Y"; }, {10, 20, 30, 50, 60, 70}},
        {"mode B keeps every employee in the range's stead", 'B',
         [](auto& o) { o.lstCodigoInicial = "    20-BRUNO"; o.lstCodigoFinal = "    20-BRUNO"; },
         {10, 20, 30, 50, 60, 70}},
        {"a node and those below it", '1', [](auto& o) { o.lstEstruturaOrganizacional = "01     -VENDAS"; },
         {10, 20, 30}},
        {"the panel's codes exactly, a quote included", '2',
         [](auto& o) {
             o.painelEstruturas = true;
             o.txtEstruturasSelecionadas = "9'9    -ASPAS\r\n  \r\n0102-ATACADO";
         },
         {20, 50}},
        {"the panel's node alone, not those below", '2',
         [](auto& o) { o.painelEstruturas = true; o.txtEstruturasSelecionadas = "01     -VENDAS"; }, {30}},
        {"a panel of line breaks adds no condition", '2',
         [](auto& o) { o.painelEstruturas = true; o.txtEstruturasSelecionadas = "\r\n\r\n"; },
         {10, 20, 30, 50, 60, 70}},
        {"dismissed on the period's first day is in", '1',
         [](auto& o) { o.dtpDataInicial = QDate(2024, 1, 30); o.dtpDataFinal = QDate(2024, 2, 29); },
         {10, 20, 30, 50, 60, 70}},
        {"dismissed the day before the first day is out", '1',
         [](auto& o) { o.dtpDataInicial = QDate(2024, 1, 31); o.dtpDataFinal = QDate(2024, 2, 29); },
         {10, 20, 30, 50, 60}},
        {"mode 7 cuts off at the presence period's first day", '7',
         [](auto& o) { o.dtpDataInicial = QDate(2024, 3, 1); o.dtpDiaPresencaInicial = QDate(2024, 1, 31); },
         {10, 20, 30, 50, 60}},
        {"by name", '1', [](auto& o) { o.optOrdemCodigo = false; o.optOrdemNome = true; }, {70, 50, 10, 20, 30, 60}},
        {"by job when no order is chosen", '1', [](auto& o) { o.optOrdemCodigo = false; },
         {70, 60, 50, 30, 20, 10}},
        {"by structure, then name", '1',
         [](auto& o) { o.optOrdemEstrutura = true; o.dtpDataFinal = QDate(2024, 1, 30); }, {30, 10, 20, 70, 60, 50}, "N"},
        {"by structure, then code", '1',
         [](auto& o) { o.optOrdemEstrutura = true; o.dtpDataFinal = QDate(2024, 1, 30); }, {30, 10, 20, 60, 70, 50}},
        {"mode 3 ignores the options", '3', [](auto& o) { o.optOrdemEstrutura = true; o.optOrdemCodigo = false; },
         {10, 20, 30, 50, 60, 70}},
        {"modes without structures ignore the combo", '4', [](auto& o) { o.lstEstruturaOrganizacional = "02  -X"; },
         {10, 20, 30, 50, 60, 70}},
    };
    for (const Caso& c : casos) {
        OpcoesRunConsole o = Opcoes();
        c.ajusta(o);
        EXPECT_EQ(Seleciona(c.modo, o, QString::fromLatin1(c.ordem)), c.esperado) << c.nome;
    }

    // The user's structures restrict every run, whatever the window chose.
    const Condicao filtro = CondicaoEstruturas(QStringLiteral("02"), p.sqlSubstring);
    p.filtroEstruturas = filtro;
    OpcoesRunConsole o = Opcoes();
    o.lstEstruturaOrganizacional = QStringLiteral("01     -VENDAS");
    EXPECT_EQ(Seleciona('1', o), QList<int>{});
    o = Opcoes();
    EXPECT_EQ(Seleciona('1', o), (QList<int>{60, 70}));
}

// An employee dismissed within the period has days to report up to his dismissal: every mode
// that works on a period selects him; one dismissed the day before its first day is out.
TEST_F(DbExecucaoConsole, EveryModeSelectsAnEmployeeDismissedWithinItsPeriod) {
    gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, EstruturaOrganizacional, "
                  "RescisaoDataSaida, DataAdmissao) values (1, 80, 'OTAVIO', '02', '20231231', '20200101')");
    struct Caso {
        char modo;
        std::function<void(OpcoesRunConsole&)> periodo;
    };
    const auto janeiro = [](OpcoesRunConsole&) {};  // dtpDataInicial 01/01, dtpDataFinal 31/01
    const Caso casos[] = {
        {'1', janeiro}, {'G', janeiro}, {'B', janeiro}, {'2', janeiro}, {'3', janeiro}, {'4', janeiro},
        {'5', janeiro}, {'8', janeiro}, {'E', janeiro},
        {'6', [](auto& o) { o.dtpDataInicial = o.dtpDataFinal = QDate(2024, 1, 1); }},
        {'7', [](auto& o) { o.dtpDataInicial = o.dtpDataFinal = QDate(2024, 3, 1); }},
        {'9', [](auto& o) {
             o.chkAcessoDiario = false;
             o.dtpDataInicioAcesso = QDate(2024, 1, 1);
             o.dtpDataFimAcesso = QDate(2024, 1, 31);
         }},
        {'9', [](auto& o) { o.dtpDataAcesso = QDate(2024, 1, 1); }},
        {'0', [](auto& o) { o.dtpDataComparaAcesso = QDate(2024, 1, 1); }},
    };
    for (const Caso& c : casos) {
        OpcoesRunConsole o = Opcoes();
        o.lstCodigoInicial = QStringLiteral("    70-ALICE");  // dismissed 30/01/2024
        c.periodo(o);
        const QList<int> selecionados = Seleciona(c.modo, o);
        EXPECT_TRUE(selecionados.contains(70)) << c.modo;
        EXPECT_FALSE(selecionados.contains(80)) << c.modo;
    }
}

// The opening balance: every entry before the start, the manual ones of the period, nothing
// after the end; quantities as h.mm read as minutes, per employee.
TEST_F(DbExecucaoConsole, OpeningBalanceSumsTheEmployeesEarlierEntries) {
    struct B {
        int empregado;
        const char* data;
        const char* seq;
        double debito, credito;
        const char* tipo;
    };
    const B entradas[] = {{10, "20231201", "000001", 0, 2.30, "A"}, {10, "20231215", "000001", 0.45, 0, "A"},
                          {10, "20240110", "000001", 0, 1.00, "M"}, {10, "20240111", "000001", 0, 5.00, "A"},
                          {10, "20240201", "000001", 0, 9.00, "M"}, {10, "20231220", "000001", 0, 0.40, "A"},
                          {10, "20231221", "000001", 0, 0.40, "A"}, {20, "20231231", "000001", 1.15, 0, "A"}};
    for (const B& b : entradas)
        gConexao.exec("Insert into dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, "
                      "HorasDebito, HorasCredito, Tipo) values (1, ?, ?, ?, 'X', ?, ?, ?)",
                      {b.empregado, b.data, b.seq, b.debito, b.credito, b.tipo});
    SaldoBancoHoras saldo(gConexao, 1, QDate(2024, 1, 1), QDate(2024, 1, 31));
    // 150 - 45 + 60 + 40 + 40: two 0.40 make 80 minutes, not 0.80.
    EXPECT_EQ(saldo.saldo(10), 245);
    EXPECT_EQ(saldo.saldo(20), -75);
    EXPECT_EQ(saldo.saldo(30), 0);
}

// The balances are one selection for the run, read as the run reaches each employee: in the
// run's order when it is not the codes' (a run by name), in a transaction as a run reads them;
// an employee without entries, or not in the run, has none; one asked again is read afresh.
TEST_F(DbExecucaoConsole, OpeningBalancesFollowTheRunsOrder) {
    for (const char* v : {"(1, 10, '20231201', '1', 'X', 0, 2.30, 'A')", "(1, 20, '20231215', '1', 'X', 0.45, 0, 'A')",
                          "(1, 40, '20240110', '1', 'X', 0, 1.00, 'M')", "(1, 40, '20231110', '1', 'X', 0, 0.20, 'A')",
                          "(2, 30, '20231110', '1', 'X', 0, 9.00, 'A')"})
        gConexao.exec(QStringLiteral("Insert into dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, "
                                     "Historico, HorasDebito, HorasCredito, Tipo) values ") + QLatin1String(v));
    db::Transaction tx(gConexao);
    SaldoBancoHoras saldo(gConexao, 1, QDate(2024, 1, 1), QDate(2024, 1, 31), {40, 30, 10, 20});
    const std::pair<int, std::int64_t> pedidos[] = {{40, 80}, {30, 0}, {10, 150}, {20, -45}, {10, 150}, {99, 0}, {40, 80}};
    for (const auto& [empregado, minutos] : pedidos)
        EXPECT_EQ(saldo.saldo(empregado), minutos) << empregado;
}

// Mode "7" posts each employee's count of days to the typed event; the rows of other
// employees stay, and a later run replaces the count.
TEST_F(DbExecucaoConsole, DaysWorkedArePostedToTheTypedEvent) {
    InstalaMovimentoFolha(std::make_shared<MovimentoMemoria>());
    const auto dia = [](int e, int d, const char* apont, int just) {
        gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, Apont01, "
                      "Justificativa) values (1, ?, ?, ?, ?)",
                      {e, QStringLiteral("202401%1").arg(d, 2, 10, QLatin1Char('0')), apont, just});
    };
    dia(10, 2, "08.00", 0);
    dia(10, 3, "", 7);
    dia(10, 4, "", 9);
    dia(20, 2, "", 0);
    gConexao.exec("Insert into dnvMovimentoMensal (CodigoEmpresa, CodigoEmpregado, CodigoEvento, Referencia, "
                  "Valor, Alterado) values (1, 99, 15, 3, 0, 'N')");
    ContextoConsole ctx;
    ctx.modo = ModoConsole::porCodigo(QLatin1Char('7'));
    ctx.opcoes = Opcoes();
    ctx.opcoes.lstEventoPresenca = QStringLiteral("15");
    ctx.opcoes.txtJustificativaPresenca = {QStringLiteral("3"), QStringLiteral("7"), QString(), QString(), QStringLiteral("7"), QString()};
    ASSERT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Concluida);
    EXPECT_EQ(Movimento(), (QStringList{"10/15/200", "99/15/300"}));
    ASSERT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Concluida);
    EXPECT_EQ(Movimento(), (QStringList{"10/15/200", "99/15/300"}));
}

// Mode "3": only the run's employees' movement is replaced, in one transaction with the
// audit after it; a failure at the last employee leaves the movement as it was.
TEST_F(DbExecucaoConsole, MovementReplacesTheRunsEmployeesOnlyOrNothing) {
    InstalaMovimentoFolha(std::make_shared<MovimentoMemoria>());
    auto corpo = std::make_shared<CorpoGravador>();
    InstalaCorpo(QLatin1Char('3'), corpo);
    for (const char* v : {"(1, 10, 1, 5)", "(1, 60, 1, 6)", "(2, 10, 1, 7)"})
        gConexao.exec(QStringLiteral("Insert into dnvMovimentoMensal (CodigoEmpresa, CodigoEmpregado, CodigoEvento, "
                                     "Referencia) values ") + QLatin1String(v));
    const QStringList antes = Movimento();

    ContextoConsole ctx;
    ctx.modo = ModoConsole::porCodigo(QLatin1Char('3'));
    ctx.opcoes = Opcoes();
    ctx.opcoes.lstCodigoFinal = QStringLiteral("    30-CARLA");
    ctx.opcoes.lstLayOutFolha = QStringLiteral("5) Dominio");
    ctx.opcoes.txtTipoProcesso = QStringLiteral("11");
    ctx.opcoes.txtCodigoEmpresa = QStringLiteral("77");
    QTemporaryDir pasta;  // the payroll file goes there, never beside the test program
    ctx.ambiente.pastaTrabalho = pasta.path();
    corpo->passo = [&](ContextoConsole& c) {
        if (c.empregadoAtual().CodigoEmpregado == 30)
            throw db::DbError(19, QStringLiteral("falha simulada"));
        c.mCodigoEvento = 2;
        c.mReferencia = 100 + c.empregadoAtual().CodigoEmpregado;
        MovimentoFolhaInstalado()->GravaMovimentoMensal(c);
    };
    gOpcao = QStringLiteral("613");
    EXPECT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Falhou);
    EXPECT_EQ(Movimento(), antes);
    EXPECT_EQ(gConexao.scalar("Select count(*) from dnvLOG").toInt(), 0);
    EXPECT_TRUE(gConexao.scalar("Select TipoProcessoDominio from dnvEmpresas").toString().trimmed().isEmpty());

    corpo->empregados.clear();
    corpo->passo = [](ContextoConsole& c) {
        c.mCodigoEvento = 2;
        c.mReferencia = 100 + c.empregadoAtual().CodigoEmpregado;
        MovimentoFolhaInstalado()->GravaMovimentoMensal(c);
    };
    ASSERT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Concluida);
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("ArqFolha01.txt"))));
    EXPECT_EQ(corpo->empregados, (QList<int>{10, 20, 30}));
    // Employee 60 (outside the range) and company 2 keep theirs.
    EXPECT_EQ(Movimento(), (QStringList{"10/1/700", "10/2/110", "20/2/120", "30/2/130", "60/1/600"}));
    EXPECT_EQ(gConexao.scalar("Select TipoProcessoDominio from dnvEmpresas").toString().trimmed(), QStringLiteral("11"));
    db::Recordset log(gConexao);
    log.open(QStringLiteral("Select Rotina, Opcao, Acao, Chave from dnvLOG"));
    ASSERT_FALSE(log.eof());
    EXPECT_EQ(log.text("Acao"), QStringLiteral("06"));
    EXPECT_EQ(log.text("Opcao"), QStringLiteral("613"));
    EXPECT_EQ(log.text("Chave").trimmed(), QStringLiteral("1-20240101-20240131"));
}

// A movement row the run keeps but changes is written with its new figures; one gone from
// the table by the time the run writes refuses the run, naming it, and nothing is stored.
TEST_F(DbExecucaoConsole, MovementRowsTheRunChangesAreUpdatedOrTheRunRefused) {
    InstalaMovimentoFolha(std::make_shared<MovimentoMemoria>());
    auto corpo = std::make_shared<CorpoGravador>();
    InstalaCorpo(QLatin1Char('3'), corpo);
    for (const char* v : {"(1, 10, 1, 5)", "(1, 60, 1, 6)", "(1, 60, 4, 8)"})
        gConexao.exec(QStringLiteral("Insert into dnvMovimentoMensal (CodigoEmpresa, CodigoEmpregado, CodigoEvento, "
                                     "Referencia) values ") + QLatin1String(v));
    ContextoConsole ctx;
    ctx.modo = ModoConsole::porCodigo(QLatin1Char('3'));
    ctx.opcoes = Opcoes();
    ctx.opcoes.lstCodigoFinal = QStringLiteral("    30-CARLA");
    ctx.opcoes.lstLayOutFolha = QStringLiteral("5) Dominio");
    ctx.opcoes.txtTipoProcesso = QStringLiteral("11");
    ctx.opcoes.txtCodigoEmpresa = QStringLiteral("77");
    QTemporaryDir pasta;
    ctx.ambiente.pastaTrabalho = pasta.path();
    MensagensGravadas mensagens;
    ctx.execucao = &mensagens;
    gOpcao = QStringLiteral("613");
    // Employee 60 is not in the run: his rows stay, and the run changes one of them.
    const auto muda = [](ContextoConsole& c) {
        c.mCodigoEvento = 2;
        c.mReferencia = 100 + c.empregadoAtual().CodigoEmpregado;
        MovimentoFolhaInstalado()->GravaMovimentoMensal(c);
        if (c.empregadoAtual().CodigoEmpregado != 10)
            return;
        MovimentoMensalConsole* m = c.movimento(60, 4);
        ASSERT_TRUE(m);
        m->Referencia = 925;
        m->Alterado = QStringLiteral("S");
        m->alterado = true;
    };
    corpo->passo = muda;
    ASSERT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Concluida) << mensagens.textos.join('\n').toStdString();
    EXPECT_EQ(Movimento(), (QStringList{"10/2/110", "20/2/120", "30/2/130", "60/1/600", "60/4/925"}));
    EXPECT_EQ(gConexao.scalar("Select Alterado from dnvMovimentoMensal Where CodigoEmpregado = 60 And CodigoEvento = 4")
                  .toString()
                  .trimmed(),
              QStringLiteral("S"));

    gConexao.exec("Update dnvMovimentoMensal Set Referencia = 8 Where CodigoEmpregado = 60 And CodigoEvento = 4");
    const QStringList antes = Movimento();
    corpo->passo = [&](ContextoConsole& c) {
        muda(c);
        if (c.empregadoAtual().CodigoEmpregado == 10)
            c.conexao->exec(QStringLiteral("Delete from dnvMovimentoMensal Where CodigoEmpregado = 60 And "
                                           "CodigoEvento = 4"));
    };
    mensagens.textos.clear();
    EXPECT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Falhou);
    EXPECT_EQ(mensagens.textos,
              QStringList{QStringLiteral("O movimento mensal do empregado 60, evento 4, foi removido por outra estação.")});
    EXPECT_EQ(Movimento(), antes);
}

// The payroll file of a layout with its own records holds the run's employees' rows, and
// appears only whole; a folder it cannot be written to is named, and nothing is stored.
TEST_F(DbExecucaoConsole, PayrollFileOfTheRunsRows) {
    InstalaMovimentoFolha(std::make_shared<MovimentoMemoria>());
    auto corpo = std::make_shared<CorpoGravador>();
    corpo->passo = [](ContextoConsole& c) {
        c.mCodigoEvento = 2;
        c.mReferencia = 100 + c.empregadoAtual().CodigoEmpregado;
        MovimentoFolhaInstalado()->GravaMovimentoMensal(c);
    };
    InstalaCorpo(QLatin1Char('3'), corpo);
    gConexao.exec("Insert into dnvMovimentoMensal (CodigoEmpresa, CodigoEmpregado, CodigoEvento, Referencia) "
                  "values (1, 60, 1, 6)");
    QTemporaryDir pasta;
    MensagensGravadas mensagens;
    ContextoConsole ctx;
    ctx.modo = ModoConsole::porCodigo(QLatin1Char('3'));
    ctx.execucao = &mensagens;
    ctx.opcoes = Opcoes();
    ctx.opcoes.lstCodigoFinal = QStringLiteral("    20-BRUNO");
    ctx.opcoes.lstLayOutFolha = QStringLiteral("1) SoftBras");
    ctx.ambiente.pastaTrabalho = pasta.filePath(QStringLiteral("nao-existe"));
    EXPECT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Falhou);
    ASSERT_EQ(mensagens.textos.size(), 1);
    EXPECT_TRUE(mensagens.textos[0].contains(QStringLiteral("nao-existe/ArqFolha01.txt"))) << mensagens.textos[0].toStdString();
    EXPECT_EQ(Movimento(), QStringList{"60/1/600"});

    mensagens.textos.clear();
    ctx.ambiente.pastaTrabalho = pasta.path();
    ASSERT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Concluida);
    QFile arquivo(pasta.filePath(QStringLiteral("ArqFolha01.txt")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), QByteArray("00100002000110\r\n00200002000120\r\n"));
    EXPECT_EQ(mensagens.textos, QStringList{"Arquivo: " + arquivo.fileName() +
                                            " gerado com sucesso ! (movimento substituído para 2 empregados)"});
}

// A label run empties and fills the label table in one transaction; while another
// workstation's label run holds the table, a second one is refused and changes nothing.
TEST_F(DbExecucaoConsole, SecondLabelRunIsRefused) {
    auto corpo = std::make_shared<CorpoGravador>();
    corpo->passo = [](ContextoConsole& c) {
        c.mEtiquetaPosicao += 1;
        c.mEtiquetaLinha[5][size_t(c.mEtiquetaPosicao - 1)] = c.mNomeEmpregado.trimmed();
    };
    InstalaCorpo(QLatin1Char('1'), corpo);
    ContextoConsole ctx;
    ctx.modo = ModoConsole::porCodigo(QLatin1Char('1'));
    ctx.opcoes = Opcoes();
    ctx.opcoes.optRelCompleto = false;
    ctx.opcoes.optRelEtiqueta = true;
    ctx.opcoes.lstModeloEtiqueta = QStringLiteral("8) FANTREL");
    ctx.opcoes.lstCodigoFinal = QStringLiteral("    10-ANA");
    gConexao.exec("Insert into dnvAuxiliarCartao (Linha1_1) values ('ANTIGA')");

    db::Connection outra;
    banco.banco().openAnother(outra);
    {
        db::Transaction t(outra);
        outra.exec("Delete from dnvAuxiliarCartao");
        if (outra.engine() == db::Engine::PostgreSQL)
            outra.exec("Lock table dnvAuxiliarCartao in exclusive mode");
        MensagensGravadas mensagens;
        ctx.execucao = &mensagens;
        EXPECT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Recusada);
        EXPECT_EQ(mensagens.textos, QStringList{QString::fromUtf8(kEtiquetasEmUso)});
        EXPECT_TRUE(corpo->empregados.isEmpty());
        ctx.execucao = nullptr;
    }
    EXPECT_EQ(gConexao.scalar("Select Linha1_1 from dnvAuxiliarCartao").toString().trimmed(), QStringLiteral("ANTIGA"));

    ASSERT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Concluida);
    EXPECT_EQ(gConexao.scalar("Select count(*) from dnvAuxiliarCartao").toInt(), 1);
    EXPECT_EQ(gConexao.scalar("Select Linha6_1 from dnvAuxiliarCartao").toString().trimmed(),
              QStringLiteral("10-ANA"));
}

// The band pairs a time card's body sets are written back with the run; the original time
// card splits in memory only and writes nothing.
TEST_F(DbExecucaoConsole, BandPairsWrittenByTheTimeCardOnly) {
    for (int d : {2, 3})
        gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, HorasExtras) "
                      "values (1, 10, ?, 1.30)",
                      {QStringLiteral("202401%1").arg(d, 2, 10, QLatin1Char('0'))});
    auto corpo = std::make_shared<CorpoGravador>();
    corpo->passo = [](ContextoConsole& c) {
        for (Apontamento& a : c.mRsApontamentos.de(c.empregadoAtual().CodigoEmpregado)) {
            a.HorasExtrasQtd[0] = 90;
            a.HorasExtrasEve[0] = 150;
            c.marcaAlterado(a, {apontamento::ColHorasExtrasQtd1, apontamento::ColHorasExtrasEve1});
        }
    };
    const auto pares = [] {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("Select HorasExtrasQtd1, HorasExtrasEve1 from dnvApontamentos Order by DataApontamento"));
        QStringList l;
        for (; !rs.eof(); rs.moveNext())
            l << QStringLiteral("%1/%2").arg(rs.cents("HorasExtrasQtd1")).arg(rs.integer("HorasExtrasEve1"));
        return l;
    };
    for (char modo : {'G', '1'}) {
        InstalaCorpo(QLatin1Char(modo), corpo);
        ContextoConsole ctx;
        ctx.modo = ModoConsole::porCodigo(QLatin1Char(modo));
        ctx.opcoes = Opcoes();
        ctx.opcoes.lstCodigoFinal = QStringLiteral("    10-ANA");
        ASSERT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Concluida) << modo;
        const QStringList esperado = modo == 'G' ? QStringList{"0/0", "0/0"} : QStringList{"130/150", "130/150"};
        EXPECT_EQ(pares(), esperado) << modo;
    }
}

// A run's refusals are shown once its transaction has ended: no box waits for the operator
// with the rows locked (on SQLite every other workstation would wait on the write lock).
TEST_F(DbExecucaoConsole, MessagesWaitForTheTransactionsEnd) {
    struct MensagensForaDaTransacao : MensagensGravadas {
        QList<bool> emTransacao;
        void mensagem(const QString& t) override {
            MensagensGravadas::mensagem(t);
            emTransacao << gConexao.inTransaction();
        }
    };
    InstalaMovimentoFolha(std::make_shared<MovimentoMemoria>());
    auto corpo = std::make_shared<CorpoGravador>();
    corpo->passo = [](ContextoConsole& c) {
        c.mCodigoEvento = 2;
        c.mReferencia = 100;
        MovimentoFolhaInstalado()->GravaMovimentoMensal(c);
    };
    InstalaCorpo(QLatin1Char('3'), corpo);
    InstalaCorpo(QLatin1Char('1'), std::make_shared<CorpoGravador>());
    QTemporaryDir pasta;
    struct Caso {
        char modo;
        const char* inicial;  // the first employee of the range
        bool semPasta;        // the payroll file's or the report file's folder is missing
        const char* mensagem;  // what the one message holds
    };
    const Caso casos[] = {
        {'3', "   999-ZZZ", false, "Nenhum Empregado selecionado !"},
        {'3', nullptr, true, "ArqFolha01.txt"},
        {'1', nullptr, true, "rel.txt"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(1, c.modo) + c.mensagem);
        MensagensForaDaTransacao mensagens;
        ContextoConsole ctx;
        ctx.modo = ModoConsole::porCodigo(QLatin1Char(c.modo));
        ctx.execucao = &mensagens;
        ctx.opcoes = Opcoes();
        if (c.inicial)
            ctx.opcoes.lstCodigoInicial = QString::fromLatin1(c.inicial);
        ctx.opcoes.lstLayOutFolha = QStringLiteral("1) SoftBras");
        ctx.ambiente.pastaTrabalho = c.semPasta ? pasta.filePath(QStringLiteral("nao-existe")) : pasta.path();
        if (c.modo == '1') {
            ctx.opcoes.optRelCompleto = true;
            ctx.opcoes.optSaidaArquivo = true;
            ctx.opcoes.chkMatricial = true;
            ctx.opcoes.txtArquivo = pasta.filePath(QStringLiteral("nao-existe/rel.txt"));
        }
        EXPECT_NE(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Concluida);
        ASSERT_EQ(mensagens.textos.size(), 1);
        EXPECT_TRUE(mensagens.textos[0].contains(QString::fromLatin1(c.mensagem))) << mensagens.textos[0].toStdString();
        EXPECT_EQ(mensagens.emTransacao, QList<bool>{false});
        EXPECT_FALSE(gConexao.inTransaction());
    }
}

// A time card written raw or beside a preview into a named file reaches it only at the
// close-out, after the commit: a run rolled back midway leaves the file before it whole and
// nothing beside it; a run that ends replaces it.
TEST_F(DbExecucaoConsole, ARolledBackRunLeavesItsNamedFileAsItWas) {
    auto corpo = std::make_shared<CorpoGravador>();
    bool falha = true;
    corpo->passo = [&falha](ContextoConsole& c) {
        const int e = c.empregadoAtual().CodigoEmpregado;
        c.saida->paginador().escreve({QStringLiteral("CARTAO %1").arg(e)});
        if (falha && e == 30)
            throw db::DbError(0, QStringLiteral("falha simulada"));
    };
    InstalaCorpo(QLatin1Char('1'), corpo);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("rel.txt"));
    for (const bool previa : {false, true}) {
        SCOPED_TRACE(previa ? "preview" : "raw");
        {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("ANTERIOR\r\n");
        }
        MensagensGravadas mensagens;
        ContextoConsole ctx;
        CartaoParaArquivo(ctx, &mensagens, arquivo, previa);
        falha = true;
        EXPECT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Falhou);
        EXPECT_EQ(mensagens.textos, QStringList{"falha simulada"});
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("ANTERIOR\r\n"));
        f.close();
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rel.txt"});

        falha = false;
        ASSERT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Concluida);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray escrito = f.readAll();
        EXPECT_TRUE(escrito.startsWith("\x0f\r\n")) << escrito.left(40).toStdString();
        EXPECT_TRUE(escrito.contains("CARTAO 10\r\n") && escrito.contains("CARTAO 70\r\n"));
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rel.txt"});
    }
}

// A time card to a named file on a full disk fails before the commit, raw or beside a
// preview: the band columns and the audit as they were, the file before kept, and the
// message says that the folder's disk is full.
TEST_F(DbExecucaoConsole, ANamedFileOnAFullDiskFailsTheRunBeforeItsCommit) {
    DiscoCheio disco;
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo().toStdString();
    gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, HorasExtrasQtd1) "
                  "values (1, 10, '20240102', 0)");
    auto corpo = std::make_shared<CorpoGravador>();
    corpo->passo = [](ContextoConsole& c) {
        c.saida->paginador().escreve({QStringLiteral("CARTAO %1").arg(c.empregadoAtual().CodigoEmpregado)});
        for (Apontamento& a : c.mRsApontamentos.de(c.empregadoAtual().CodigoEmpregado)) {
            a.HorasExtrasQtd[0] = 90;
            c.marcaAlterado(a, {apontamento::ColHorasExtrasQtd1});
        }
    };
    InstalaCorpo(QLatin1Char('1'), corpo);
    const QString arquivo = disco.caminho(QStringLiteral("cartao.txt"));
    MensagensGravadas mensagens;
    const auto executa = [&](bool previa) {
        mensagens.textos.clear();
        ContextoConsole ctx;
        CartaoParaArquivo(ctx, &mensagens, arquivo, previa);
        return ExecutaConsole(gConexao, ctx, p);
    };
    for (const bool previa : {false, true}) {
        SCOPED_TRACE(previa ? "preview" : "raw");
        disco.esvazia();
        {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write("ANTERIOR\r\n"), 10);
        }
        disco.enche();
        const int auditoria = gConexao.scalar("Select count(*) from dnvLOG").toInt();
        EXPECT_EQ(executa(previa), ResultadoConsole::Falhou);
        ASSERT_EQ(mensagens.textos.size(), 1);
        const QString& m = mensagens.textos[0];
        EXPECT_TRUE(m.contains(QStringLiteral("o disco da pasta \"%1\" está cheio").arg(disco.pasta())))
            << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("cartao.txt"))) << m.toStdString();
        EXPECT_EQ(gConexao.scalar("Select sum(HorasExtrasQtd1) from dnvApontamentos").toDouble(), 0.0);
        EXPECT_EQ(gConexao.scalar("Select count(*) from dnvLOG").toInt(), auditoria);
        EXPECT_EQ(LeArquivo(arquivo), QByteArray("ANTERIOR\r\n"));
        EXPECT_EQ(QDir(disco.pasta()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("cartao.txt"), DiscoCheio::nomeEnchimento()}));
        EXPECT_FALSE(gConexao.inTransaction());
    }
    // With room on the disk the same run writes its rows and its file.
    disco.esvazia();
    ASSERT_EQ(executa(false), ResultadoConsole::Concluida) << mensagens.textos.join(u' ').toStdString();
    EXPECT_NE(gConexao.scalar("Select sum(HorasExtrasQtd1) from dnvApontamentos").toDouble(), 0.0);
    EXPECT_TRUE(LeArquivo(arquivo).contains("CARTAO 10\r\n"));
}

// On the server a writing run waits ESPERREG seconds for a row another workstation holds
// and is ended by the server once idle OCIOSOEX minutes in its transaction, as the import
// and the calculation; a reading run sets neither. A row held past the wait stops the run
// with the import's message, naming the company and the table, and nothing is written.
TEST_F(DbExecucaoConsole, WritingRunsOnTheServerWaitForRowsAsTheImportDoes) {
    if (gConexao.engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "the server's lock wait and idle limit (the embedded database waits ESPERABD)";
    struct Limites {
        Limites() {
            db::Connection::setRowLockWait(1);
            db::Connection::setIdleTransactionLimit(2);
        }
        ~Limites() {
            db::Connection::setRowLockWait(5);
            db::Connection::setIdleTransactionLimit(5);
        }
    } limites;
    gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, HorasExtras) "
                  "values (1, 10, '20240102', 1.30)");
    // What a session has outside a run's transaction.
    const QStringList padrao = {gConexao.scalar("Select current_setting('lock_timeout')").toString(),
                                gConexao.scalar("Select current_setting('idle_in_transaction_session_timeout')").toString()};
    QStringList vistos;
    bool altera = false;
    auto corpo = std::make_shared<CorpoGravador>();
    corpo->passo = [&](ContextoConsole& c) {
        if (vistos.isEmpty())
            vistos << gConexao.scalar("Select current_setting('lock_timeout')").toString()
                   << gConexao.scalar("Select current_setting('idle_in_transaction_session_timeout')").toString();
        for (Apontamento& a : c.mRsApontamentos.de(c.empregadoAtual().CodigoEmpregado))
            if (altera) {
                a.HorasExtrasQtd[0] = 90;
                c.marcaAlterado(a, {apontamento::ColHorasExtrasQtd1});
            }
    };
    for (const char modo : {'1', 'G'}) {
        InstalaCorpo(QLatin1Char(modo), corpo);
        vistos.clear();
        ContextoConsole ctx;
        ctx.modo = ModoConsole::porCodigo(QLatin1Char(modo));
        ctx.opcoes = Opcoes();
        ctx.opcoes.lstCodigoFinal = QStringLiteral("    10-ANA");
        ASSERT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Concluida) << modo;
        const QStringList esperado = modo == '1' ? QStringList{"1s", "2min"} : padrao;
        EXPECT_EQ(vistos, esperado) << modo;
    }

    db::Connection outra;
    banco.banco().openAnother(outra);
    altera = true;
    MensagensGravadas mensagens;
    ContextoConsole ctx;
    ctx.modo = ModoConsole::porCodigo(QLatin1Char('1'));
    ctx.execucao = &mensagens;
    ctx.opcoes = Opcoes();
    ctx.opcoes.lstCodigoFinal = QStringLiteral("    10-ANA");
    {
        db::Transaction segura(outra);
        outra.scalar("Select CodigoEmpregado from dnvApontamentos Where CodigoEmpregado = 10 For Update");
        EXPECT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Falhou);
    }
    EXPECT_EQ(mensagens.textos, QStringList{MensagemRegistroBloqueado(1, QStringLiteral("dnvApontamentos"))});
    EXPECT_TRUE(mensagens.textos.value(0).contains(QLatin1String("A tabela dnvApontamentos da empresa 1")));
    EXPECT_EQ(gConexao.scalar("Select HorasExtrasQtd1 from dnvApontamentos").toDouble(), 0.0);
    EXPECT_FALSE(gConexao.inTransaction());
}
