// The time card's bodies through the console's run on a small company: the event table in
// force and the day-type flags of each employee, the band columns the complete card, the
// totals-only card and the original card leave, the audit record, a write that fails.
#include "ConsoleTeste.h"
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "reports/SaidaConsole.h"
#include "reports/cartao/CorpoCartao.h"
#include "platform/text/Text.h"
#include "support/BancoDoPrograma.h"
#include <QHash>
#include <gtest/gtest.h>

using namespace console;

namespace {

// Company 1, structure widths 2, 2, 3. ANA (1, monthly pay) sits in 0102005, whose own node
// has no table while 0102 has the daily table 5 (Saturday's bands as the weekday's); BETO (2,
// hourly pay) has the monthly table 7 (Saturday's bands of their own). Table 3, the lowest
// code, would give other events.
void CriaEmpresaCartao(db::Connection& c) {
    c.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, EOTam1, EOTam2, EOTam3, EODescricao1, EODescricao2, "
           "EODescricao3, EventoApontamento, RegraApontamento) values (1, 'EMPRESA TESTE', 2, 2, 3, 'DIRETORIA', "
           "'SETOR', 'SECAO', 0, 0)");
    c.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome, EventoApontamento) "
           "values (1, '01', 'VENDAS', 0)");
    c.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome, EventoApontamento) "
           "values (1, '0102', 'ATACADO', 5)");
    c.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome, EventoApontamento) "
           "values (1, '0102005', 'DEPOSITO', 0)");
    c.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, Funcao, EstruturaOrganizacional, "
           "DataAdmissao, RemuneracaoFormaPagamento, BaseMensalHoras, EventoApontamento) "
           "values (1, 1, 'ANA', 'OPERADORA', '0102005', '20200101', '1', 220, 0)");
    c.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, Funcao, EstruturaOrganizacional, "
           "DataAdmissao, RemuneracaoFormaPagamento, BaseMensalHoras, EventoApontamento) "
           "values (1, 2, 'BETO', 'AJUDANTE', '01', '20200101', '5', 220, 7)");
    struct T {
        int codigo;
        const char* criterio;
        int sem1, sem2, sab1, sab2;  // events of bands 1 and 2
    };
    for (const T& t : {T{3, "D", 901, 902, 901, 902}, T{5, "D", 101, 102, 101, 102}, T{7, "M", 201, 202, 301, 302}})
        c.exec("Insert into dnvEventosApontamento (Codigo, Descricao, CriterioHE, HESemLim1, HESemLim2, "
               "EvHESem1, EvHESem2, HESabLim1, HESabLim2, EvHESab1, EvHESab2) values (?, 'T', ?, ?, 10, ?, ?, ?, "
               "10, ?, ?)",
               {t.codigo, t.criterio, t.codigo == 7 ? 1 : 2, t.sem1, t.sem2, t.codigo == 7 ? 1 : 2, t.sab1, t.sab2});
    // Monday 1 and Saturday 6 of January 2024 with overtime; the original figures differ.
    const auto dia = [&](int e, int d, const char* semana, double extras, double extrasO) {
        c.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, DiaSemana, "
               "Folga, Ferias, Feriado, FuncaoRelogio, Justificativa, HorasExtras, HorasExtras_O, "
               "HorasExtrasQtd1, HorasExtrasEve1) values (1, ?, ?, ?, 'N', 'N', 'N', '', 0, ?, ?, 0.10, 999)",
               {e, QStringLiteral("202401%1").arg(d, 2, 10, QLatin1Char('0')), semana, extras, extrasO});
    };
    dia(1, 1, "Seg", 3.00, 1.00);
    dia(1, 2, "Ter", 0, 0);
    dia(1, 6, "Sab", 1.00, 0);
    dia(2, 1, "Seg", 1.30, 0);
    dia(2, 6, "Sab", 2.00, 0);
}

class DbCorpoCartao : public ::testing::Test {
protected:
    void SetUp() override {
        VerificaEstruturaBD(gConexao);
        CriaEmpresaCartao(gConexao);
        p = consoleteste::Parametros(gConexao);
        gRotina = QStringLiteral("08");
        LimpaCorposConsole();
        cartao::InstalaCorposCartao();
    }
    void TearDown() override { LimpaCorposConsole(); }

    ContextoConsole Executa(char modo, void (*ajusta)(OpcoesRunConsole&) = nullptr) {
        ContextoConsole ctx;
        ctx.modo = ModoConsole::porCodigo(QLatin1Char(modo));
        ctx.opcoes = consoleteste::Opcoes();
        ctx.opcoes.chkColBH = true;
        if (ajusta)
            ajusta(ctx.opcoes);
        gOpcao = QString::fromLatin1(ctx.modo->opcaoAuditoria);
        AtivacaoConsole(gConexao, ctx, p);
        EXPECT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Concluida);
        return ctx;
    }

    // Each day's used band pairs: "employee/day quantity:event ...".
    QStringList Faixas() {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("Select * from dnvApontamentos Order by CodigoEmpregado, DataApontamento"));
        QStringList l;
        for (; !rs.eof(); rs.moveNext()) {
            QString s = QStringLiteral("%1/%2").arg(rs.integer("CodigoEmpregado")).arg(rs.text("DataApontamento").right(2));
            for (int k = 1; k <= 4; ++k)
                if (rs.integer(QStringLiteral("HorasExtrasEve%1").arg(k)) != 0)
                    s += QStringLiteral(" %1:%2").arg(rs.cents(QStringLiteral("HorasExtrasQtd%1").arg(k))).arg(
                        rs.integer(QStringLiteral("HorasExtrasEve%1").arg(k)));
            l << s;
        }
        return l;
    }

    QString Auditoria() {
        db::Recordset log(gConexao);
        log.open(QStringLiteral("Select Rotina, Opcao, Acao, Chave from dnvLOG"));
        QStringList l;
        for (; !log.eof(); log.moveNext())
            l << log.text("Rotina").trimmed() + "/" + log.text("Opcao").trimmed() + "/" + log.text("Acao").trimmed() +
                     "/" + log.text("Chave").trimmed();
        return l.join(QLatin1Char(';'));
    }

    testdb::BancoDoPrograma banco;
    ParametrosConsole p;
};

// The daily table of the structure above ANA's node splits her days; BETO's monthly table
// spreads the month's bands with Saturdays kept apart, although ANA's table raised the flag.
// Tuesday 2nd, without overtime, loses the pair a run before left.
const QStringList kFaixasCartao = {"1/01 200:101 100:102", "1/02", "1/06 100:101", "2/01 100:201 30:202",
                             "2/06 100:301 100:302"};

} // namespace

TEST_F(DbCorpoCartao, CompleteCardWritesTheBandsOfTheTableInForce) {
    const ContextoConsole ctx = Executa('1');
    EXPECT_EQ(Faixas(), kFaixasCartao);
    EXPECT_EQ(Auditoria(), "08/612/04/1-20240101-20240131");
    EXPECT_TRUE(ctx.saida->previa()->texto().contains(QLatin1String("H.Extra Evento  101:   3,00")));
    EXPECT_TRUE(ctx.saida->previa()->texto().contains(QLatin1String("H.Extra Evento  301:   1,00")));
    EXPECT_EQ(ctx.mPagina, 2);
}

// The card takes its opening balance from the earlier movements' sum and never reads the
// movements themselves: none is loaded.
TEST_F(DbCorpoCartao, CardLoadsNoBankMovement) {
    gConexao.exec("Insert into dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, "
                  "HorasDebito, HorasCredito, Tipo) values (1, 1, '20231215', '1', 'HORAS EXTRAS', 0, 1.30, 'M')");
    gConexao.exec("Insert into dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, "
                  "HorasDebito, HorasCredito, Tipo) values (1, 1, '20240110', '1', 'HORAS EXTRAS', 0, 0.30, 'A')");
    const ContextoConsole ctx = Executa('1');
    EXPECT_TRUE(ctx.mRsBancoHoras.linhas.empty());
    EXPECT_TRUE(ctx.saida->previa()->texto().contains(QLatin1String("Saldo Ant:   1,30")));
}

// The day line's bank credit (positions 99-103) prints the stored figure as it is: a stored
// 0.75, which reads as the 75 minutes of a stored 1.15, prints ,75 and the 1.15 prints 1,15;
// the debit is the sum of the three debit columns' minutes (0.45 + 0.30 = 1,15).
TEST_F(DbCorpoCartao, BankCreditPrintsAsStored) {
    gConexao.exec("Update dnvApontamentos Set HorasExtrasBH = 0.75, AtrasosBH = 0.45, FaltasBH = 0.30 "
                  "Where CodigoEmpregado = 1 and DataApontamento = '20240101'");
    gConexao.exec("Update dnvApontamentos Set HorasExtrasBH = 1.15 "
                  "Where CodigoEmpregado = 1 and DataApontamento = '20240102'");
    const ContextoConsole ctx = Executa('1');
    // ANA's card comes first: her day lines, by date, from the credit to the bar after the debit
    QHash<QString, QString> banco;
    for (const QString& l : ctx.saida->previa()->texto().split(QStringLiteral("\r\n")))
        if (l.startsWith(QLatin1String("|0")) && !banco.contains(l.mid(1, 10)))
            banco.insert(l.mid(1, 10), l.mid(98, 12));
    EXPECT_EQ(banco.value(QStringLiteral("01/01/2024")), QStringLiteral("  ,75  1,15|"));
    EXPECT_EQ(banco.value(QStringLiteral("02/01/2024")), QStringLiteral(" 1,15      |"));
}

TEST_F(DbCorpoCartao, TotalsOnlyCardLooksUpItsTableAndSplitsTheMonth) {
    const ContextoConsole ctx = Executa('1', [](OpcoesRunConsole& o) {
        o.optRelCompleto = false;
        o.optRelResumos = true;
    });
    EXPECT_EQ(Faixas(), kFaixasCartao);
    // BETO's line shows the month's bands, not only an excess.
    EXPECT_TRUE(ctx.saida->previa()->texto().contains(QLatin1String(" 201:  1,00")));
    EXPECT_TRUE(ctx.saida->previa()->texto().contains(QLatin1String(" 101:  3,00")));
    EXPECT_FALSE(ctx.saida->previa()->texto().contains(QLatin1String(" 901:")));
}

// BETO is paid by the hour: each of his two working days takes the calculation's day of his
// monthly base into "H.Trab" (191.67 / 30 is 6.389 hours, 383 minutes: 766 = 12.46 for two).
TEST_F(DbCorpoCartao, HourlyBaseIsTheCalculationsDayOfTheMonthlyBase) {
    for (const auto& [base, esperado] : {std::pair{"220", " 14,40       "}, std::pair{"191.67", " 12,46       "}}) {
        SCOPED_TRACE(base);
        gConexao.exec(QStringLiteral("Update dnvEmpregados Set BaseMensalHoras = %1 Where CodigoEmpregado = 2")
                          .arg(QLatin1String(base)));
        const ContextoConsole ctx = Executa('1', [](OpcoesRunConsole& o) {
            o.optRelCompleto = false;
            o.optRelResumos = true;
        });
        QString linha;
        for (const QString& l : ctx.saida->previa()->texto().split(QStringLiteral("\r\n")))
            if (l.startsWith(QLatin1String("     2 BETO")))
                linha = l;
        // code, name, job and structure take 70 columns; then H.Trab and H.DSR
        EXPECT_EQ(linha.mid(70, 13), QLatin1String(esperado)) << linha.toStdString();
    }
}

TEST_F(DbCorpoCartao, OriginalCardSplitsInMemoryAndWritesNoBand) {
    const QStringList antes = Faixas();
    const ContextoConsole ctx = Executa('G');
    EXPECT_EQ(Faixas(), antes);
    EXPECT_EQ(Auditoria(), "08/632/04/1-20240101-20240131");
    EXPECT_TRUE(ctx.saida->previa()->texto().contains(QLatin1String("H.Extra Evento  101:   1,00")));
    EXPECT_TRUE(ctx.saida->previa()->texto().contains(QLatin1String("Apontamentos ORIGINAL")));
}

TEST_F(DbCorpoCartao, LabelsGetNoSplit) {
    const QStringList antes = Faixas();
    Executa('1', [](OpcoesRunConsole& o) {
        o.optRelCompleto = false;
        o.optRelEtiqueta = true;
        o.lstModeloEtiqueta = QStringLiteral("1) LASER (A4)");
    });
    EXPECT_EQ(Faixas(), antes);
    EXPECT_EQ(gConexao.scalar("Select count(*) from dnvAuxiliarCartao").toInt(), 1);
    // The code's digits only, with no blanks before them.
    EXPECT_EQ(text::trimRight(gConexao.scalar("Select Linha6_1 from dnvAuxiliarCartao").toString()), QStringLiteral("1-ANA"));
    EXPECT_EQ(text::trimRight(gConexao.scalar("Select Linha6_2 from dnvAuxiliarCartao").toString()), QStringLiteral("2-BETO"));
}

// The roll labels are written one by one with no header: page 1 begins at the first
// character, so the preview has its page and a graphic run prints it.
TEST_F(DbCorpoCartao, RollLabelsAreOnePrintedPage) {
    struct Gravada : relatorios::ImpressoraGrafica {
        QList<QList<QStringList>> documentos;
        bool imprime(const QList<QStringList>& paginas, const relatorios::FormatoGrafico&, QString*) override {
            documentos << paginas;
            return true;
        }
    };
    auto etiqueta = [](OpcoesRunConsole& o) {
        o.optRelCompleto = false;
        o.optRelEtiqueta = true;
        o.lstModeloEtiqueta = QStringLiteral("9) 81mm X 36mm (1 col)");
    };
    ContextoConsole ctx = Executa('1', etiqueta);
    ASSERT_EQ(ctx.saida->previa()->paginas(), 1);
    EXPECT_EQ(ctx.mPagina, 1);
    const QStringList linhas = relatorios::LinhasDoTexto(ctx.saida->previa()->textoPagina(1));
    ASSERT_EQ(linhas.size(), 18);  // two labels of nine lines
    EXPECT_EQ(linhas[0], QStringLiteral("   T O T A I S   __Descontos___"));
    EXPECT_EQ(linhas[7], QStringLiteral("1-ANA").leftJustified(31));
    EXPECT_EQ(linhas[16], QStringLiteral("2-BETO").leftJustified(31));

    Gravada impressora;
    ctx = ContextoConsole();
    ctx.modo = ModoConsole::porCodigo(QLatin1Char('1'));
    ctx.opcoes = consoleteste::Opcoes();
    etiqueta(ctx.opcoes);
    ctx.opcoes.chkVisualisaAntes = false;
    ctx.opcoes.chkMatricial = false;
    ctx.impressora = &impressora;
    AtivacaoConsole(gConexao, ctx, p);
    ASSERT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Concluida);
    ASSERT_EQ(impressora.documentos.size(), 1);
    EXPECT_EQ(impressora.documentos[0], QList<QStringList>{linhas});
}

// A card or summary run with the default two-column model neither empties nor fills the
// label table, and another workstation printing labels does not stop it.
TEST_F(DbCorpoCartao, OnlyALabelRunTakesTheLabelTable) {
    gConexao.exec("Insert into dnvAuxiliarCartao (Linha1_1) values ('ANTIGA')");
    auto executa = [&](bool resumo) {
        ContextoConsole ctx;
        ctx.modo = ModoConsole::porCodigo(QLatin1Char('G'));
        ctx.opcoes = consoleteste::Opcoes();
        ctx.opcoes.lstModeloEtiqueta = QStringLiteral("8) FANTREL");
        ctx.opcoes.optRelCompleto = !resumo;
        ctx.opcoes.optRelResumos = resumo;
        consoleteste::MensagensGravadas mensagens;
        ctx.execucao = &mensagens;
        AtivacaoConsole(gConexao, ctx, p);
        EXPECT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Concluida);
        EXPECT_EQ(mensagens.textos, QStringList());
    };
    auto tabela = [] {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("Select Linha1_1 from dnvAuxiliarCartao"));
        QStringList l;
        for (; !rs.eof(); rs.moveNext())
            l << rs.text("Linha1_1").trimmed();
        return l;
    };
    for (bool resumo : {false, true}) {
        SCOPED_TRACE(resumo ? "totals only" : "complete");
        executa(resumo);
        EXPECT_EQ(tabela(), QStringList{"ANTIGA"});
        // On SQLite another workstation's label run holds the database's one write lock,
        // which no run gets past; PostgreSQL locks the table alone.
        if (gConexao.engine() != db::Engine::PostgreSQL)
            continue;
        db::Connection outra;
        banco.banco().openAnother(outra);
        db::Transaction t(outra);  // given up at the end of the pass
        outra.exec("Lock table dnvAuxiliarCartao in exclusive mode");
        executa(resumo);
    }
    EXPECT_EQ(tabela(), QStringList{"ANTIGA"});
}

TEST_F(DbCorpoCartao, AFailureAtTheLastEmployeeLeavesEveryRowAsBefore) {
    const QStringList antes = Faixas();
    struct Falha : CorpoConsole {
        cartao::CorpoCartao cartao;
        void Executa(ContextoConsole& ctx) override {
            cartao.Executa(ctx);
            if (ctx.empregadoAtual().CodigoEmpregado == 2)
                throw db::DbError(19, QStringLiteral("falha simulada"));
        }
    };
    InstalaCorpo(QLatin1Char('1'), std::make_shared<Falha>());
    ContextoConsole ctx;
    ctx.modo = ModoConsole::porCodigo(QLatin1Char('1'));
    ctx.opcoes = consoleteste::Opcoes();
    AtivacaoConsole(gConexao, ctx, p);
    EXPECT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Falhou);
    EXPECT_EQ(Faixas(), antes);
    EXPECT_EQ(Auditoria(), "");
}

// ANA's earliest day is a day off with no schedule time, stored as the import stores it (the
// empty text; PostgreSQL gives it back padded): her Monday schedule, 07:30, puts her inside
// the window 07:00-09:00 on both engines, while 09:30 leaves her out.
TEST_F(DbCorpoCartao, EntryWindowJudgesADayWithoutScheduleByMonday) {
    gConexao.exec("Insert into dnvHorarios (Codigo, Descricao, HorarioSeg) values (1, 'COMERCIAL', "
                  "'07:3012:0013:0017:00')");
    gConexao.exec("Update dnvEmpregados Set HorarioTrabalho = 1");
    gConexao.exec("Update dnvApontamentos Set Horario1 = '', Folga = 'S' Where DataApontamento = '20240101'");
    auto janela = [](OpcoesRunConsole& o) {
        o.txtFaixaEntradaInicio = QStringLiteral("07:00");
        o.txtFaixaEntradaFim = QStringLiteral("09:00");
    };
    ContextoConsole ctx = Executa('1', janela);
    EXPECT_TRUE(ctx.saida->previa()->texto().contains(QLatin1String("|Empregado:      1-ANA")));
    EXPECT_TRUE(ctx.saida->previa()->texto().contains(QLatin1String("|Empregado:      2-BETO")));
    gConexao.exec("Update dnvHorarios Set HorarioSeg = '09:3012:0013:0017:00'");
    ctx = Executa('1', janela);
    EXPECT_FALSE(ctx.saida->previa()->texto().contains(QLatin1String("|Empregado:      1-ANA")));
}

TEST(CorpoCartaoTest, EventTableInForceByEmployeeStructureAndCompany) {
    ContextoConsole ctx;
    ctx.mEOTam = {2, 2, 3, 0, 0, 0};
    ctx.mRsEstruturas = {{"01", "A", 0, 0, 0}, {"0102", "B", 0, 0, 5}, {"0102005", "C", 0, 0, 0}, {"02", "D", 0, 0, 8}};
    struct Caso {
        int propria;
        const char* estrutura;
        int empresa, esperada;
    } casos[] = {{4, "0102005", 9, 4}, {0, "0102005", 9, 5}, {0, " 02 ", 9, 8}, {0, "0103001", 9, 9},
                 {0, "0103001", 0, 0}, {0, "0102", 0, 5}};
    for (const Caso& c : casos) {
        EmpregadoConsole e;
        e.EventoApontamento = c.propria;
        e.EstruturaOrganizacional = QString::fromLatin1(c.estrutura);
        ctx.mEventoApontamentoEmpresa = c.empresa;
        EXPECT_EQ(cartao::TabelaEmVigor(ctx, e), c.esperada) << c.estrutura << " " << c.empresa;
    }
    // A fourth level below the employees' nodes: the nodes above 0102005 are still 0102 and
    // 01, cut where the levels above his end.
    ctx.mEOTam = {2, 2, 3, 2, 0, 0};
    ctx.mRsEstruturas.push_back({"010200", "E", 0, 0, 7});
    ctx.mRsEstruturas.push_back({"01020", "F", 0, 0, 6});
    const Caso fundos[] = {{0, "0102005", 9, 5}, {0, "010200501", 9, 5}, {0, "0102", 9, 5}, {0, "0103", 9, 9},
                           {0, "0102009", 0, 5}};
    for (const Caso& c : fundos) {
        EmpregadoConsole e;
        e.EventoApontamento = c.propria;
        e.EstruturaOrganizacional = QString::fromLatin1(c.estrutura);
        ctx.mEventoApontamentoEmpresa = c.empresa;
        EXPECT_EQ(cartao::TabelaEmVigor(ctx, e), c.esperada) << c.estrutura << " " << c.empresa << " four levels";
    }
}

TEST(CorpoCartaoTest, EntryTimeWindowByTheEarliestDay) {
    ContextoConsole ctx;
    ctx.mHorarioSeg = QStringLiteral("07:30 12:00 13:00 17:00");
    Apontamento d;
    d.Horario[0] = QStringLiteral("08:00");
    struct Caso {
        const char* ini;
        const char* fim;
        const char* entrada;
        bool dentro;
    } casos[] = {{"00:00", "23:59", "23:59", true}, {"  :  ", "  :  ", "05:00", true}, {"08:00", "09:00", "08:00", true},
                 {"08:00", "09:00", "09:00", true},  {"08:00", "09:00", "07:59", false}, {"08:00", "09:00", "09:01", false},
                 {"07:00", "07:45", "  :  ", true},
                 // a day without a schedule time, however stored, is judged by Monday's 07:30
                 {"00:30", "09:00", "", true},       {"07:00", "07:45", "     ", true}, {"08:00", "09:00", "", false}};
    for (const Caso& c : casos) {
        ctx.opcoes.txtFaixaEntradaInicio = QString::fromLatin1(c.ini);
        ctx.opcoes.txtFaixaEntradaFim = QString::fromLatin1(c.fim);
        d.Horario[0] = QString::fromLatin1(c.entrada);
        EXPECT_EQ(cartao::DentroDaFaixaEntrada(ctx, d), c.dentro) << c.ini << "-" << c.fim << " " << c.entrada;
    }
}
