#include "ConsoleTeste.h"
#include "calculation/faixas/FaixasHorasExtras.h"
#include "core/CatalogoJanelas.h"
#include "reports/ModosConsole.h"
#include "reports/OpcoesConsole.h"
#include <gtest/gtest.h>

using namespace console;

// The mode table agrees with the main window's catalogue: every menu entry of the console
// opens a mode of the table, under the same audit codes.
TEST(ModosConsole, AgreeWithTheMenuCatalogue) {
    int entradas = 0;
    for (const EntradaCatalogo& e : CatalogoJanelas()) {
        if (!e.janela || QLatin1String(e.janela) != QLatin1String("FrmCartaoPonto"))
            continue;
        ++entradas;
        const ModoConsole* m = ModoConsole::porCodigo(QString::fromLatin1(e.modo));
        ASSERT_NE(m, nullptr) << e.modo;
        EXPECT_STREQ(m->menu, e.entrada);
        EXPECT_STREQ(m->opcaoAuditoria, e.opcao);
        EXPECT_STREQ(e.rotina, kRotinaAuditoria);
    }
    EXPECT_EQ(entradas, 15);
    EXPECT_EQ(ModoConsole::porCodigo(QStringLiteral("X")), nullptr);
}

// A mode is offered only with what its run calls: its body, the generator of a legal file,
// the movement's posting for the days worked, and both for the monthly movement.
TEST(ModosConsole, OfferedOnlyWithTheirBodies) {
    LimpaCorposConsole();
    for (const ModoConsole& m : Modos())
        EXPECT_FALSE(ModoDisponivel(m.modo())) << m.codigo;
    InstalaCorpo(QLatin1Char('3'), std::make_shared<consoleteste::CorpoGravador>());
    InstalaCorpo(QLatin1Char('C'), std::make_shared<consoleteste::CorpoGravador>());
    EXPECT_FALSE(ModoDisponivel(QLatin1Char('3')));
    EXPECT_FALSE(ModoDisponivel(QLatin1Char('C')));
    InstalaMovimentoFolha(std::make_shared<consoleteste::MovimentoMemoria>());
    EXPECT_TRUE(ModoDisponivel(QLatin1Char('3')));
    EXPECT_TRUE(ModoDisponivel(QLatin1Char('7')));
    EXPECT_FALSE(ModoDisponivel(QLatin1Char('1')));
    LimpaCorposConsole();
    EXPECT_FALSE(ModoDisponivel(QLatin1Char('7')));
}

// The time fields' checks as the operator leaves them: the range test, then the end's text
// against the start's (a blank sorts before a digit).
TEST(OpcoesConsole, TimeFieldChecks) {
    const QString invalido = QStringLiteral("Horário de Entrada Final inválido !");
    const QString menor = QStringLiteral("Horário de Entrada Final inválido, é menor que Horário Inicial !");
    struct Caso {
        CampoHora campo;
        const char* texto;
        const char* inicio;
        QStringList esperado;
    };
    const Caso casos[] = {
        {CampoHora::EntradaFim, "24:00", "08:00", {invalido}},
        {CampoHora::EntradaFim, "07:00", "08:00", {menor}},
        {CampoHora::EntradaFim, "07:60", "08:00", {invalido, menor}},
        {CampoHora::EntradaFim, "  :  ", "08:00", {menor}},
        {CampoHora::EntradaFim, "  :  ", "  :  ", {}},
        {CampoHora::EntradaFim, "08:00", "08:00", {}},
        {CampoHora::EntradaFim, "23:59", "00:00", {}},
        {CampoHora::EntradaInicio, "23:60", "", {QStringLiteral("Horário de Entrada Inicial inválido !")}},
        {CampoHora::AcessoInicio, "24:00", "", {QStringLiteral("Horário Inicial do Acesso inválido !")}},
        {CampoHora::AcessoFim, "0 :30", "00:30",
         {QStringLiteral("Horário Final do Acesso inválido, é menor que Horário Inicial !")}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ChecaHora(c.campo, QString::fromLatin1(c.texto), QString::fromLatin1(c.inicio)), c.esperado)
            << c.texto << " / " << c.inicio;
}

// Confirm runs the field checks again (a click need not leave the field), refuses mode "7"
// without an event code, mode "3" with a layout that is none of its list's, and a file output
// without a name.
TEST(OpcoesConsole, ConfirmRefusals) {
    const HorasJanela horas{QStringLiteral("08:00"), QStringLiteral("07:00"), QStringLiteral("00:00"),
                            QStringLiteral("23:59")};
    OpcoesRunConsole o = consoleteste::Opcoes();
    auto recusa = [&](char modo, const HorasJanela& h) {
        auto r = ChecaConfirma(*ModoConsole::porCodigo(QLatin1Char(modo)), o, h);
        return r ? r->controle : QString();
    };
    EXPECT_EQ(recusa('1', horas), QStringLiteral("txtFaixaEntradaFim"));
    o.lstLayOutFolha = QStringLiteral("5) Dominio");
    o.txtTipoProcesso = QStringLiteral("11");
    o.txtCodigoEmpresa = QStringLiteral("77");
    EXPECT_EQ(recusa('3', horas), QString());  // no entry-time window in this mode
    // The Dominio records carry both boxes: an empty one is asked for; another layout
    // needs neither.
    const struct {
        const char *layout, *tipo, *codigo, *controle;
    } dominio[] = {
        {"5) Dominio", "", "77", "txtTipoProcesso"},  {"5) Dominio", "  ", "", "txtTipoProcesso"},
        {"5) Dominio", "11", " ", "txtCodigoEmpresa"}, {"5) Dominio", "1", "7", ""},
        {"1) SoftBras", "", "", ""},                   {"2) Contimatic", " ", "", ""},
    };
    for (const auto& c : dominio) {
        o.lstLayOutFolha = QString::fromLatin1(c.layout);
        o.txtTipoProcesso = QString::fromLatin1(c.tipo);
        o.txtCodigoEmpresa = QString::fromLatin1(c.codigo);
        EXPECT_EQ(recusa('3', horas), QString::fromLatin1(c.controle)) << c.layout << "/" << c.tipo << "/" << c.codigo;
    }
    // A layout text typed into the combo that is none of its five items.
    for (const char* layout : {"1) softbras", "", "6) Outro", "1) SoftBras "}) {
        o.lstLayOutFolha = QString::fromLatin1(layout);
        EXPECT_EQ(recusa('3', {}), QStringLiteral("lstLayOutFolha")) << layout;
    }
    o.lstLayOutFolha = QStringLiteral("1) softbras");
    EXPECT_EQ(ChecaConfirma(*ModoConsole::porCodigo(QLatin1Char('3')), o, {})->mensagem,
              QStringLiteral("O Lay-Out da Folha de Pagamento \"1) softbras\" não existe. Selecione um dos "
                             "Lay-Outs da lista !"));
    EXPECT_EQ(recusa('1', {QStringLiteral("00:00"), QStringLiteral("23:59")}), QString{})
        << "only mode 3 reads the layout";
    o = consoleteste::Opcoes();
    EXPECT_EQ(recusa('9', {{}, {}, QStringLiteral("10:00"), QStringLiteral("09:00")}),
              QStringLiteral("txtHoraFimAcesso"));
    o.dtpDataFinal = o.dtpDataInicial.addDays(-1);
    EXPECT_EQ(recusa('B', {}), QStringLiteral("dtpDataFinal"));
    EXPECT_EQ(recusa('6', {}), QString());  // one day: the end takes the start
    o = consoleteste::Opcoes();
    o.lstEventoPresenca = QStringLiteral("Informe o Evento a Gerar...");
    EXPECT_EQ(recusa('7', {}), QStringLiteral("lstEventoPresenca"));
    o.lstEventoPresenca = QStringLiteral("0");
    EXPECT_EQ(recusa('7', {}), QStringLiteral("lstEventoPresenca"));
    o.lstEventoPresenca = QStringLiteral("15  VALE");
    EXPECT_EQ(recusa('7', {}), QString());
    o.optSaidaArquivo = true;
    o.txtArquivo = QStringLiteral("   ");
    EXPECT_EQ(recusa('2', {QStringLiteral("00:00"), QStringLiteral("23:59")}), QStringLiteral("txtArquivo"));
}

// What the pick lists' texts give the selection.
TEST(OpcoesConsole, PickListTexts) {
    EXPECT_EQ(LimiteCodigo(QStringLiteral("   123-ANA"), kPrimeiroEmpregado), 123);
    EXPECT_EQ(LimiteCodigo(QString::fromUtf8(kPrimeiroEmpregado), kPrimeiroEmpregado), std::nullopt);
    EXPECT_EQ(LimiteCodigo(QStringLiteral("     0-X"), kUltimoEmpregado), std::nullopt);
    EXPECT_EQ(LimiteCodigo(QStringLiteral(""), kUltimoEmpregado), std::nullopt);
    EXPECT_EQ(CodigosEstruturas(QStringLiteral("01     -VENDAS\r\n\r\n  \r\n0102-X\r\n02")),
              (QStringList{"01", "0102", "02"}));
    EXPECT_EQ(IncluiEstrutura(QString(), QStringLiteral("01  -A")), QStringLiteral("01  -A"));
    EXPECT_EQ(IncluiEstrutura(QStringLiteral("01  -A"), QStringLiteral("01  -A")), QStringLiteral("01  -A\r\n01  -A"));
    EXPECT_EQ(IncluiEstrutura(QStringLiteral("01  -A"), QStringLiteral("   ")), QStringLiteral("01  -A"));
    EXPECT_EQ(ItemEstrutura({QStringLiteral("01"), QStringLiteral("VENDAS")}, 4), QStringLiteral("01     -VENDAS"));
    EXPECT_EQ(ItemEstrutura({QStringLiteral("01"), QStringLiteral("VENDAS")}, 2), QStringLiteral("01-VENDAS"));
}

// The day-type flags compare limit and event band by band: equal sums of different bands
// are not the same bands.
TEST(OpcoesConsole, SameBandsBandByBand) {
    TabelaEventosApontamento t;
    for (int n = 0; n < 6; ++n) {
        t.faixas[DiaHESem][size_t(n)] = {{100 * (n + 1)}, 10 + n};
        t.faixas[DiaHESab][size_t(n)] = t.faixas[DiaHESem][size_t(n)];
    }
    EXPECT_TRUE(faixas::MesmasFaixas(t, DiaHESab, DiaHESem));
    std::swap(t.faixas[DiaHESab][0], t.faixas[DiaHESab][1]);  // same sums
    EXPECT_FALSE(faixas::MesmasFaixas(t, DiaHESab, DiaHESem));
    std::swap(t.faixas[DiaHESab][0], t.faixas[DiaHESab][1]);
    t.faixas[DiaHESab][5].eventoEntrada = 99;  // only limit and event count
    EXPECT_TRUE(faixas::MesmasFaixas(t, DiaHESab, DiaHESem));
    EXPECT_TRUE(faixas::FlagsDaTabela(t).sabadoComoSemana);
    EXPECT_TRUE(faixas::FlagsDaTabela(t).folgaComoDomingo);  // both sets empty
    // Weekday 1 h and 2 h on 100 against Saturday 2 h on 150 and 1 h on 50: the same sums.
    t = {};
    t.faixas[DiaHESem][0] = {{100}, 100};
    t.faixas[DiaHESem][1] = {{200}, 100};
    t.faixas[DiaHESab][0] = {{200}, 150};
    t.faixas[DiaHESab][1] = {{100}, 50};
    t.faixas[DiaHEFol][0] = {{100}, 7};
    EXPECT_FALSE(faixas::FlagsDaTabela(t).sabadoComoSemana);
    EXPECT_FALSE(faixas::FlagsDaTabela(t).folgaComoDomingo);
}

// Mode "7"'s count: a first punch counts, a listed justification counts once, days before
// admission or after dismissal do not.
TEST(OpcoesConsole, DaysWorkedCount) {
    EmpregadoConsole e;
    e.DataAdmissao = QStringLiteral("20240103");
    e.RescisaoDataSaida = QStringLiteral("20240108");
    auto dia = [](int d, const char* apont, int just) {
        Apontamento a;
        a.DataApontamento = QDate(2024, 1, d);
        a.Apont[0] = QString::fromLatin1(apont);
        a.Justificativa = just;
        return a;
    };
    const std::vector<Apontamento> dias = {dia(2, "08.00", 0), dia(3, "08.00", 0), dia(4, "", 5),
                                           dia(5, "", 6),      dia(6, "  .  ", 0), dia(8, "07.00", 0),
                                           dia(9, "07.00", 0)};
    const std::array<QString, 6> presenca = {QString(), QStringLiteral("5"), QString(), QString(), QStringLiteral("5"), QStringLiteral("0")};
    EXPECT_EQ(ContaDiasTrabalhados(dias, e, presenca), 3);  // 3rd, 4th, 8th
    e.RescisaoDataSaida.clear();
    e.DataAdmissao.clear();
    EXPECT_EQ(ContaDiasTrabalhados(dias, e, presenca), 5);
}

// The listing's day choice from the window's options: the occurrence panel counts in mode "2"
// only, the employee state in "2" and "6"; the texts give their leading numbers.
TEST(OpcoesConsole, DailyListingSelectionFromTheWindow) {
    OpcoesRunConsole o;
    o.chkFaltas = o.chkDSR = o.chkHorasExtrasInt = false;
    o.chk11horas = o.chkMenosIntervalo = o.chkSemJustificativa = o.chkHorasCompensadas = true;
    o.txtMinutosMenos = QStringLiteral(" 7");
    o.lstAbono = QStringLiteral("  12-ATESTADO 34");
    o.txtExcetoJust = {QStringLiteral("5"), QStringLiteral(""), QStringLiteral("x1"), QStringLiteral(" 99"),
                       QStringLiteral("3a")};
    o.optImpAtivos = false;
    o.optImpDesligados = true;
    using R = listagens::OpcoesSelecao::Restricao;
    const listagens::OpcoesSelecao s = SelecaoDoConsole(o, '2');
    EXPECT_EQ(s.modo, '2');
    EXPECT_FALSE(s.chkFaltas || s.chkDSR || s.chkHorasExtrasInt);
    EXPECT_TRUE(s.chkHorasExtrasEnt && s.chkAtrasosSai && s.chkAdicionalNoturno);
    EXPECT_TRUE(s.chk11horas && s.chkMenosIntervalo && s.chkSemJustificativa && s.chkHorasCompensadas);
    EXPECT_FALSE(s.chk2he || s.chk7dias || s.chkComJustificativa);
    EXPECT_EQ(s.txtMinutosMenos, 7);
    EXPECT_EQ(s.lstAbono, 12);  // the code's four places only: 34 is in the description
    EXPECT_EQ(s.txtExcetoJust, (std::array<int, 5>{5, 0, 0, 99, 3}));
    EXPECT_EQ(s.restricao, R::Afastados);
    o.optImpDesligados = false;
    o.optImpTodos = true;
    // the panel is hidden in the other modes: its boxes keep their start values there
    const listagens::OpcoesSelecao padrao;
    for (char m : {'6', '4'}) {
        SCOPED_TRACE(m);
        const listagens::OpcoesSelecao t = SelecaoDoConsole(o, m);
        EXPECT_EQ(t.modo, m);
        EXPECT_EQ(t.restricao, m == '6' ? R::Todos : R::Ativos);
        EXPECT_TRUE(t.chkFaltas && t.chkDSR && t.chkHorasExtrasInt);
        EXPECT_FALSE(t.chk11horas || t.chkMenosIntervalo || t.chkSemJustificativa || t.chkHorasCompensadas);
        EXPECT_EQ(t.txtMinutosMenos, padrao.txtMinutosMenos);
        EXPECT_EQ(t.lstAbono, 0);
        EXPECT_EQ(t.txtExcetoJust, padrao.txtExcetoJust);
    }
}
