// The daily listings' body over a preview: group and page breaks with the group block at
// the foot of the old page, the report totals, the window and employment tests, and the
// questionnaires' pages.
#include "reports/listagens/ListaApontamentos.h"
#include "core/Apontamento.h"
#include "reports/BlocosConsole.h"
#include "reports/ContextoConsole.h"
#include "reports/Paginador.h"
#include "reports/SaidaConsole.h"
#include "reports/SaidaRelatorio.h"
#include <QRegularExpression>
#include <gtest/gtest.h>
#include "ApoioTestes.h"

using namespace listagens;

namespace {

class ListingBody : public ComVirgula {
protected:
    // Employees 1 (structure 01) and 2 (structure 02), five days each from Monday 4 March.
    void SetUp() override {
        ComVirgula::SetUp();
        ctx.mRazaoSocial = QString("EMPRESA TESTE").leftJustified(40);
        ctx.mNumInscricao = "012.345.678/0001-95";
        for (int e : {1, 2}) {
            EmpregadoConsole x;
            x.CodigoEmpregado = e;
            x.Nome = e == 1 ? "ANA" : "BRUNO";
            x.DataAdmissao = "20240305";  // the 4th is before admission
            x.RescisaoDataSaida = e == 2 ? "20240307" : "";
            x.Funcao = "FUNCAO";
            x.EstruturaOrganizacional = e == 1 ? "01" : "02";
            ctx.mRsEmpregados.push_back(x);
            for (int k = 0; k < 5; ++k) {
                Apontamento a;
                a.CodigoEmpregado = e;
                a.DataApontamento = QDate(2024, 3, 4 + k);
                a.DiaSemana = "Seg";
                a.Ferias = a.Folga = "N";
                a.Horario[0] = k == 2 ? "07:00" : "08:00";
                a.Apont = {"08.00", "12.00", "13.00"};
                if (k == 3)
                    a.Apont = {};
                if (k == 3)
                    a.atual.Faltas = 100;
                a.atual.HorasExtras = 30;
                ctx.mRsApontamentos.linhas.push_back(a);
            }
        }
        ctx.mRsApontamentos.indexa([](const Apontamento& a) { return a.CodigoEmpregado; });
        o.inicio = QDate(2024, 3, 1);
        o.fim = QDate(2024, 3, 31);
        o.hoje = QDate(2024, 4, 2);
    }

    QStringList Executa(int linhasPagina) {
        relatorios::SaidaPrevia previa;
        relatorios::Paginador pag(previa, linhasPagina);
        ctx.zeraInicioExecucao();
        DefinePaginasListagem(pag, ctx, o);
        for (ctx.empregado = 0; ctx.empregado < 2; ++ctx.empregado) {
            const EmpregadoConsole& e = ctx.empregadoAtual();
            ctx.mNomeEmpregado = e.Nome.leftJustified(40);
            ctx.mFuncao = e.Funcao.leftJustified(30);
            ctx.mCodigoEstrutura = e.EstruturaOrganizacional;
            ctx.mDescricaoEstrutura = (e.EstruturaOrganizacional + " SETOR").leftJustified(41);
            ListaApontamentos(ctx, pag, o);
        }
        ctx.empregado = 1;
        // the console's after-loop totals, as it hands them over
        relatorios::OpcoesTotais ot;
        ot.modo = QLatin1Char(o.selecao.modo);
        ot.ordemEstrutura = o.optOrdemEstrutura;
        relatorios::TotaisRelatorio t;
        t.horasExtras = ctx.mHorasExtras;
        t.faltas = ctx.mFaltas;
        t.totPresentes = ctx.mTotPresentes;
        t.totAusentes = ctx.mTotAusentes;
        relatorios::GanchosTotais g;
        g.imprimeTotaisListagem = [&] {
            ImprimeTotaisListagem(ctx, pag, o);
            return true;
        };
        relatorios::ImprimeTotaisRelatorio(pag, ot, t, g);
        return relatorios::LinhasDoTexto(previa.texto());
    }

    ContextoConsole ctx;
    OpcoesListagem o;
};

} // namespace

TEST_F(ListingBody, OrderedByStructureBreaksGroupsAndPages) {
    o.optOrdemEstrutura = true;
    const QStringList l = Executa(60);
    // employee 1: days 5 to 8 (the 4th before admission); employee 2: 5 to 7 (dismissed on the 7th)
    QStringList dias;
    for (const QString& s : l)
        if (s.size() > 10 && s[2] == '/' && s[5] == '/')
            dias << s.left(17).simplified();
    EXPECT_EQ(dias, QStringList({"05/03/2024 1", "06/03/2024 1", "07/03/2024 1", "08/03/2024 1", "05/03/2024 2",
                                 "06/03/2024 2", "07/03/2024 2"}));
    // page 2 begins with the new structure, after group 01's block and the closing dashes
    const int fl2 = l.indexOf(QRegularExpression(".*FL\\.    2$"));
    ASSERT_GT(fl2, 0);
    EXPECT_TRUE(l[fl2 - 1].startsWith("EMPRESA TESTE") && l[fl2 - 1].contains("02 SETOR"));
    EXPECT_EQ(l[fl2 - 2], "");
    EXPECT_EQ(l[fl2 - 3], kTracos131);
    EXPECT_EQ(l[fl2 - 4], "");
    EXPECT_EQ(l[fl2 - 6].left(11), "Ausentes : ");
    EXPECT_TRUE(l[fl2 - 9].startsWith("TOTAL ESTRUTURA  > H.Extras:       2,00")) << l[fl2 - 9].toStdString();
    EXPECT_TRUE(l[fl2 - 9].contains("   Faltas:       1,00"));
    // the last group's block, then the report's
    const int rel = l.indexOf(QRegularExpression("^TOTAL RELATORIO.*"));
    ASSERT_GT(rel, 0);
    EXPECT_TRUE(l[rel - 7].startsWith("TOTAL ESTRUTURA  > H.Extras:       1,30"));
    EXPECT_TRUE(l[rel].startsWith("TOTAL RELATORIO  > H.Extras:       3,30"));
    // five days present and two absent without a punch: seven heads, the absent ones once
    EXPECT_EQ(l[rel + 3], "Ausentes :      2  Total Geral de Empregados:       7");
}

TEST_F(ListingBody, EntryWindowOnlyTotalsAndQuestionnairePages) {
    o.txtFaixaEntradaInicio = "07:00";
    o.txtFaixaEntradaFim = "07:00";
    o.chkColBH = true;
    const QStringList l = Executa(60);
    // only the 6th (scheduled at 07:00) of each; no day line, one totals line each
    EXPECT_EQ(l.filter(QRegularExpression("^ {10} +[12] ")).size(), 2);
    EXPECT_EQ(l.filter(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} ")).size(), 0);
    const QStringList ana = l.filter(QRegularExpression("^ {16}1 {7}ANA "));
    ASSERT_EQ(ana.size(), 1);
    EXPECT_EQ(ana[0].mid(74, 7), "    ,30");  // the one day's overtime under "H.Ext"

    // "Horas Compensadas" with "Imprime só totais": its heads, and each employee's compensated
    // figures under them, not his overtime and lateness
    for (Apontamento& a : ctx.mRsApontamentos.linhas) {
        a.atual.HorasExtrasCompensado = 20;
        a.atual.AtrasosCompensado = 10;
    }
    o.selecao.chkHorasCompensadas = true;
    const QStringList c = Executa(60);
    EXPECT_EQ(c[3], "Data       Codigo Chapa Nome                       Apontamentos             "
                    "Horas Compensadas (+)     (-)   Just Observacoes");
    const QStringList anaC = c.filter(QRegularExpression("^ {16}1 {7}ANA "));
    ASSERT_EQ(anaC.size(), 1);
    EXPECT_EQ(anaC[0].mid(74), QString(18, ' ') + "   ,20" + "  " + "   ,10");

    OpcoesListagem q;
    q.selecao.modo = '6';
    q.inicio = q.fim = QDate(2024, 3, 7);
    o = q;
    // an absence on each of employee 1's four days: two questionnaires a 60-line page
    for (Apontamento& a : ctx.mRsApontamentos.linhas)
        a.atual.Faltas = 100;
    relatorios::SaidaPrevia previa;
    relatorios::Paginador pag(previa, 60);
    ctx.zeraInicioExecucao();
    DefinePaginasListagem(pag, ctx, o);
    ctx.empregado = 0;
    ctx.mNomeEmpregado = QString("ANA").leftJustified(40);
    ListaApontamentos(ctx, pag, o);  // days 5 to 8: four questionnaires
    EXPECT_EQ(pag.pagina(), 2);
    EXPECT_EQ(pag.linha(), 60);
    EXPECT_EQ(relatorios::LinhasDoTexto(previa.texto()).size(), 120);
}
