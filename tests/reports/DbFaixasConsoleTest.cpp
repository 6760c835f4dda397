// The overtime bands through the console's runs on a small company whose structure has levels
// deeper than its employees' nodes: the event table each body finds, the day-type flags, the
// band pairs the card and the movement leave on the day rows, and the payroll file's
// lateness record. The figures beside each test are worked out from the day rows.
#include "ConsoleTeste.h"
#include "MovimentoTeste.h"
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "reports/cartao/CorpoCartao.h"
#include "reports/folha/MovimentoMensal.h"
#include "support/BancoDoPrograma.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "ApoioTestes.h"

using namespace console;
using namespace consoleteste;

namespace {

// Company 1, level widths 2, 2, 3, 2. ANA (1, monthly pay) sits in 0102005; her node has no
// table, its parent 0102 has table 5, the company none. Table 3, the lowest code, stands for
// a walk that misses 0102.
//   table 3: daily, weekday band 1 of 10 h on 901, lateness event 90
//   table 5: daily, weekday bands 2 h on 101 and 10 h on 102, lateness event 92
void CriaEmpresaFaixas(db::Connection& c) {
    c.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, EOTam1, EOTam2, EOTam3, EOTam4, EODescricao1, "
           "EODescricao2, EODescricao3, EODescricao4, EventoApontamento, RegraApontamento) values (1, "
           "'EMPRESA TESTE', 2, 2, 3, 2, 'DIRETORIA', 'SETOR', 'SECAO', 'EQUIPE', 0, 0)");
    for (const char* s : {"'01', 'VENDAS', 0", "'0102', 'ATACADO', 5", "'0102005', 'DEPOSITO', 0"})
        c.exec(QStringLiteral("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome, "
                              "EventoApontamento) values (1, %1)")
                   .arg(QLatin1String(s)));
    c.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, Funcao, EstruturaOrganizacional, "
           "DataAdmissao, RemuneracaoFormaPagamento, BaseMensalHoras, EventoApontamento, NumeroRegistro) "
           "values (1, 1, 'ANA', 'OPERADORA', '0102005', '20200101', '1', 220, 0, 11)");
    c.exec("Insert into dnvEventosApontamento (Codigo, Descricao, CriterioHE, EvAtrasosDesc, HESemLim1, EvHESem1) "
           "values (3, 'T3', 'D', 90, 10, 901)");
    c.exec("Insert into dnvEventosApontamento (Codigo, Descricao, CriterioHE, EvAtrasosDesc, HESemLim1, EvHESem1, "
           "HESemLim2, EvHESem2) values (5, 'T5', 'D', 92, 2, 101, 10, 102)");
}

// A day row of January 2024 (the 1st a Monday) of employee 1: "coluna = valor, ...".
void Dia(db::Connection& c, int dia, const char* colunas = nullptr, const char* valores = nullptr) {
    static const char* const semana[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    const QDate d(2024, 1, dia);
    QString sql = QStringLiteral("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                                 "DiaSemana, Folga, Ferias, Feriado, FuncaoRelogio, Justificativa%1) values (1, 1, "
                                 "'%2', '%3', 'N', 'N', 'N', '', 0%4)")
                      .arg(colunas ? QStringLiteral(", ") + QLatin1String(colunas) : QString(),
                           d.toString(QStringLiteral("yyyyMMdd")), QLatin1String(semana[d.dayOfWeek() % 7]),
                           valores ? QStringLiteral(", ") + QLatin1String(valores) : QString());
    c.exec(sql);
}

class DbFaixasConsole : public ::testing::Test {
protected:
    void SetUp() override {
        VerificaEstruturaBD(gConexao);
        CriaEmpresaFaixas(gConexao);
        p = Parametros(gConexao);
        gRotina = QStringLiteral("08");
        gEmpresa = 1;
        gTipoHora = QStringLiteral("HM");
        LimpaCorposConsole();
        cartao::InstalaCorposCartao();
        folha::InstalaMovimentoMensal();
    }
    void TearDown() override {
        LimpaCorposConsole();
        gEmpresa = 0;
        gTipoHora.clear();
    }

    ContextoConsole Executa(char modo, const QString& layout = QStringLiteral("1) SoftBras")) {
        ContextoConsole ctx;
        ctx.modo = ModoConsole::porCodigo(QLatin1Char(modo));
        ctx.execucao = &mensagens;
        ctx.opcoes = Opcoes();
        ctx.opcoes.lstLayOutFolha = layout;
        ctx.opcoes.txtTipoProcesso = QStringLiteral("11");
        ctx.opcoes.txtCodigoEmpresa = QStringLiteral("25");
        ctx.ambiente.pastaTrabalho = pasta.path();
        gOpcao = QString::fromLatin1(ctx.modo->opcaoAuditoria);
        AtivacaoConsole(gConexao, ctx, p);
        EXPECT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Concluida) << mensagens.textos.join(' ').toStdString();
        return ctx;
    }

    QStringList Pares() { return ParesGravados(gConexao); }

    MensagensGravadas mensagens;
    testdb::BancoDoPrograma banco;
    ParametrosConsole p;
    QTemporaryDir pasta;
};

} // namespace

// Monday 1st: 3.00 overtime and 0.30 lateness. Table 5 (from 0102, the parent of ANA's node)
// is in force for the card, the movement and the Dominio file alike:
//   card       101 2,00 (band 1 of 2 h), 102 1,00; pairs 2.00/101 1.00/102
//   movement   92/0.30 lateness, 101/2.00, 102/1.00
//   Dominio    101 and 102 as event records, lateness 92 as the "12" record 0030
TEST_F(DbFaixasConsole, EveryBodyFindsTheTableOfTheParentNode) {
    Dia(gConexao, 1, "HorasExtras, HorasExtrasSai, Atrasos", "3.00, 3.00, 0.30");

    const ContextoConsole cartao = Executa('1');
    const QString texto = cartao.saida->previa()->texto();
    EXPECT_TRUE(texto.contains(QLatin1String("H.Extra Evento  101:   2,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("H.Extra Evento  102:   1,00")));
    EXPECT_FALSE(texto.contains(QLatin1String(" 901:")));
    EXPECT_EQ(Pares(), QStringList{"01 200:101 100:102"});

    Executa('3', QStringLiteral("5) Dominio"));
    EXPECT_EQ(MovimentoGravado(gConexao), (QStringList{"1/92/30/0/N", "1/101/200/0/N", "1/102/100/0/N"}));
    EXPECT_EQ(LeArquivo(pasta.filePath(QStringLiteral("ArqFolha01.txt"))),
              QByteArray("1000000000012024010101110000002000000000025\r\n"
                         "1000000000012024010102110000001000000000025\r\n"
                         "1200030\r\n"));
}

// Table 6 (monthly): weekday 1 h and 2 h both on 100, Saturday 2 h on 150 and 1 h on 50: the
// same sums, not the same bands, so Saturday 6th's 3.00 keeps the Saturday bands:
//   card and movement   150 2.00, 50 1.00; the Saturday's pairs 2.00/150 1.00/50
TEST_F(DbFaixasConsole, SaturdayKeepsItsBandsWhenOnlyTheSumsAreEqual) {
    gConexao.exec("Insert into dnvEventosApontamento (Codigo, Descricao, CriterioHE, HESemLim1, EvHESem1, HESemLim2, "
                  "EvHESem2, HESabLim1, EvHESab1, HESabLim2, EvHESab2) values (6, 'T6', 'M', 1, 100, 2, 100, 2, 150, "
                  "1, 50)");
    gConexao.exec("Update dnvEmpregados Set EventoApontamento = 6");
    Dia(gConexao, 6, "HorasExtras, HorasExtrasSai", "3.00, 3.00");

    const ContextoConsole cartao = Executa('1');
    const QString texto = cartao.saida->previa()->texto();
    EXPECT_TRUE(texto.contains(QLatin1String("H.Extra Evento  150:   2,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("H.Extra Evento   50:   1,00")));
    EXPECT_FALSE(texto.contains(QLatin1String(" 100:")));
    EXPECT_EQ(Pares(), QStringList{"06 200:150 100:50"});

    Executa('3');
    EXPECT_EQ(MovimentoGravado(gConexao), (QStringList{"1/50/100/0/N", "1/150/200/0/N"}));
}

// Table 7 (monthly): Saturday's bands are the weekday's (10 h on 150), the day off's Sunday's
// (10 h on 250). Monday 1st 2.00, day off Wednesday 3rd 1.00, Saturday 6th 2.00, Sunday 7th
// 0.30: each day's own minutes on its pairs, 4.00 on 150 and 1.30 on 250 in all.
TEST_F(DbFaixasConsole, MonthlyFlagsPutEachDaysOvertimeOnItsPairs) {
    gConexao.exec("Insert into dnvEventosApontamento (Codigo, Descricao, CriterioHE, HESemLim1, EvHESem1, HESabLim1, "
                  "EvHESab1, HEDomLim1, EvHEDom1, HEFolLim1, EvHEFol1) values (7, 'T7', 'M', 10, 150, 10, 150, 10, "
                  "250, 10, 250)");
    gConexao.exec("Update dnvEmpregados Set EventoApontamento = 7");
    Dia(gConexao, 1, "HorasExtras, HorasExtrasSai", "2.00, 2.00");
    Dia(gConexao, 3, "HorasExtras, HorasExtrasSai", "1.00, 1.00");
    gConexao.exec("Update dnvApontamentos Set Folga = 'S' Where DataApontamento = '20240103'");
    Dia(gConexao, 6, "HorasExtras, HorasExtrasSai", "2.00, 2.00");
    Dia(gConexao, 7, "HorasExtras, HorasExtrasSai", "0.30, 0.30");

    for (char modo : {'1', '3'}) {
        SCOPED_TRACE(modo);
        gConexao.exec("Update dnvApontamentos Set HorasExtrasQtd1 = 0, HorasExtrasEve1 = 0");
        const ContextoConsole ctx = Executa(modo);
        EXPECT_EQ(Pares(), (QStringList{"01 200:150", "03 100:250", "06 200:150", "07 30:250"}));
        if (modo == '1') {
            const QString texto = ctx.saida->previa()->texto();
            EXPECT_TRUE(texto.contains(QLatin1String("H.Extra Evento  250:   1,30"))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QLatin1String("H.Extra Evento  150:   4,00")));
        }
    }
}

// A day whose overtime went to 0 loses the pairs an earlier run left, in the card and the
// movement alike. Monday 1st 1.00 on table 5: 1.00/101; Tuesday 2nd none.
TEST_F(DbFaixasConsole, EveryDayOfThePeriodLosesTheStalePairs) {
    Dia(gConexao, 1, "HorasExtras, HorasExtrasSai", "1.00, 1.00");
    for (char modo : {'1', '3'}) {
        SCOPED_TRACE(modo);
        gConexao.exec("Delete from dnvApontamentos Where DataApontamento <> '20240101'");
        Dia(gConexao, 2, "HorasExtrasQtd1, HorasExtrasEve1, HorasExtrasQtd2, HorasExtrasEve2", "0.45, 101, 0.15, 102");
        Executa(modo);
        EXPECT_EQ(Pares(), (QStringList{"01 100:101", "02"}));
    }
    // The original card splits in memory and writes none.
    gConexao.exec("Update dnvApontamentos Set HorasExtrasQtd1 = 0.45, HorasExtrasEve1 = 101 Where DataApontamento = "
                  "'20240102'");
    Executa('G');
    EXPECT_EQ(Pares(), (QStringList{"01 100:101", "02 45:101"}));
}
