// The daily listings' lines: day block columns and continuation lines, employee totals,
// group and report totals with day counts as days, the page header and the questionnaire.
#include "reports/listagens/LinhasListagem.h"
#include "core/Apontamento.h"
#include <gtest/gtest.h>
#include "ApoioTestes.h"

using namespace listagens;

namespace {

class Blocks : public ComVirgula {};

// The sample mixes units: overtime, night and lateness figures are minutes, while absences and DSR
// are hundredths of a day. So 90 prints as 1,30 but DSR 100 prints as 1,00.
Apontamento DiaListado() {
    Apontamento a;
    a.DataApontamento = QDate(2024, 3, 5);
    a.Apont = {"08.00", "12.00", "13.00", "17.00"};
    a.atual.HorasExtras = 90;
    a.atual.AdicNoturno = 30;
    a.atual.Faltas = 66;  // hundredths of a day
    a.atual.Atrasos = 5;
    a.atual.DSR = 100;
    a.Justificativa = 12;
    a.Observacoes = "FALTA ABONADA";
    return a;
}

// The name has 32 characters before padding, enough to show the cuts: 26 characters on the day and
// totals lines, 30 on the questionnaire.
const EmpregadoListagem kAna{42, 7, QString("ANA MARIA DA SILVA SAURO PEREIRA").leftJustified(40), "OPERADORA"};

} // namespace

TEST_F(Blocks, DayLineColumnsAndContinuations) {
    Apontamento a = DiaListado();
    ASSERT_EQ(LinhasDoDia(a), 1);
    QStringList l = BlocoDia(a, kAna, LayoutDia::Normal);
    ASSERT_EQ(l.size(), 1);
    // Offsets from 0: the punches begin at 51, the figures at 74 and the 15-character remark at
    // 113, which ends the line at 128.
    EXPECT_EQ(l[0], "05/03/2024     42     7 ANA MARIA DA SILVA SAURO P 08.00 12.00 13.00 17.00   1,30   ,30    ,66   ,05  1,00"
                    "    12-FALTA ABONADA  ");
    EXPECT_EQ(l[0].size(), 128);
    EXPECT_EQ(l[0].mid(76, 5), " 1,30");  // under "H.Ext" at 77

    // slots 9-12 and a long remark: the second line holds the remark's second piece only
    a.Apont[8] = "18.00";
    // The remark is split every 15 characters, so the fifteen letters fill the first line exactly
    // and the second piece starts at the S.
    a.Observacoes = QString("A").repeated(15) + "SEGUNDA PARTE";
    l = BlocoDia(a, kAna, LayoutDia::Normal);
    // LinhasDoDia must agree with the size of the block BlocoDia builds. Slot 9 is in the third
    // group of four, so three lines are needed even though slots 5 to 8 are empty.
    ASSERT_EQ(LinhasDoDia(a), 3);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[1], QString(108, ' ') + "SEGUNDA PARTE  ");
    EXPECT_EQ(l[2], QString(51, ' ') + "18.00                  ");

    // all 24 slots and 30 characters of remark: six lines
    for (int k = 0; k < 24; ++k)
        a.Apont[size_t(k)] = "10.00";
    // 24 slots at four a line make six lines. The remark needs only the first two of them and adds
    // none.
    EXPECT_EQ(LinhasDoDia(a), 6);

    // excused and compensation layouts; no line with "Imprime só totais"
    Apontamento b = DiaListado();
    b.atual.HorasExtrasAbonadas = 45;
    b.atual.HorasExtrasCompensado = 125;
    // The excused 45 minutes take the normal overtime column, offset 76, and the other figures up
    // to the remark stay blank although the day has them.
    EXPECT_EQ(BlocoDia(b, kAna, LayoutDia::Abonados)[0].mid(74, 32), QString(32, ' ').replace(2, 5, "  ,45"));
    // 125 minutes print as 2,05 at offset 92. The compensated lateness is zero and prints as
    // blanks.
    EXPECT_EQ(BlocoDia(b, kAna, LayoutDia::Compensacao)[0].mid(74, 34),
              QString(18, ' ') + "  2,05" + "  " + "      " + "  ");
    EXPECT_TRUE(BlocoDia(b, kAna, LayoutDia::Nenhum).isEmpty());
    // Mode '4' gives the normal layout even with all three flags set; in mode '2' the last two
    // flags together give the compensation layout.
    EXPECT_EQ(LayoutDoDia('4', true, true, true), LayoutDia::Normal);
    EXPECT_EQ(LayoutDoDia('2', false, true, true), LayoutDia::Compensacao);
}

TEST_F(Blocks, TotalsPrintDayCountsAsDays) {
    // two days of 0.66 absences: 1,32, not 2,12
    TotaisEmpregado t{125, 0, 132, 45, 200, 30, 15};
    // 125 minutes are 2 * 60 + 5, hence 2,05, while 132 hundredths keep their digits as 1,32. The
    // zero night figure is left blank.
    EXPECT_EQ(LinhaSoTotais(kAna, t, false),
              QString(11, ' ') + "    42     7 ANA MARIA DA SILVA SAURO P " + QString(23, ' ') + "   2,05         1,32   ,45  2,00");
    // under the compensated heads, his compensated figures, not his overtime and lateness
    EXPECT_EQ(LinhaSoTotais(kAna, t, true).mid(74), QString(18, ' ') + "   ,30" + "  " + "   ,15");
    const QStringList e = BlocoTotalEmpregado(kAna, t);
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[1], "  TOTAL EMPREGADO OPERADORA            > H.Extras:     2,05 Adic.Noturno:          Faltas:     1,32"
                    " Atrasos:      ,45 DSR:     2,00");
    EXPECT_EQ(e[1].size(), 131);
    EXPECT_TRUE((TotaisEmpregado{}.vazio()));

    TotaisBloco g;
    g.horasExtras = 125;
    g.faltasDias = 266;  // 2.66 days
    g.presentes = 3;
    g.ausentes = 1;
    // The reasons are numbered from 02, so element 3 prints under 05. Its 2 people also make up
    // the Afastados figure.
    g.motivo[3] = 2;
    const QStringList b = BlocoTotais(g, "ESTRUTURA", false);
    ASSERT_EQ(b.size(), 6);
    EXPECT_EQ(b[1].mid(29, 10), "      2,05");
    EXPECT_EQ(b[1].mid(77, 10), "      2,66");
    EXPECT_EQ(b[1].size(), 127);
    EXPECT_EQ(b[3], "Presentes:      3  Folgas:         Ferias:         Afastados:      2 Mot.02:       03:       04:"
                    "       05:    2  06:       07:     ");
    // heads only: 3 present, 1 absent, 2 on leave; the 2.66 absence days are no heads
    EXPECT_EQ(b[4], "Ausentes :      1  Total Geral de Empregados:       6");
    // The compensated form has three lines instead of six: the head counts are dropped, and the
    // two zero sums stay blank.
    const QStringList c = BlocoTotais(g, "RELATORIO", true);
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[1], "TOTAL RELATORIO  > Horas Compensadas (+):              (-):           ");
}

TEST_F(Blocks, PageHeaderAndQuestionnaire) {
    CabecalhoListagem c;
    c.razaoSocial = QString("EMPRESA TESTE").leftJustified(40);
    c.numInscricao = "012.345.678/0001-95";
    c.descricaoEstrutura = QString("01 VENDAS").leftJustified(41);
    c.inicio = QDate(2024, 3, 1);
    c.fim = QDate(2024, 3, 31);
    c.hoje = QDate(2024, 4, 2);
    QStringList h = LinhasCabecalhoListagem(c, 2);
    ASSERT_EQ(h.size(), 5);
    EXPECT_EQ(h[0].size(), 122);
    EXPECT_TRUE(h[0].endsWith("02/04/2024"));
    EXPECT_EQ(h[1], "CNPJ/CEI: 012.345.678/0001-95                  LISTAGEM DIARIA DE APONTAMENTOS: 01/03/2024 A "
                    "31/03/2024                    FL.    2");
    EXPECT_EQ(h[3].size(), 124);
    c.modo = '4';
    h = LinhasCabecalhoListagem(c, 1);
    // In mode '4' the structure's description gives way to blanks, but the width holds: 40 + 72 +
    // 10 = 122.
    EXPECT_EQ(h[0], c.razaoSocial + QString(72, ' ') + "02/04/2024");
    // The lambda changes the mode on a copy, so c stays in mode '4'. The page number must stand in
    // the same column in both modes.
    EXPECT_EQ(h[1].indexOf("FL."), LinhasCabecalhoListagem([&] { auto d = c; d.modo = '2'; return d; }(), 1)[1].indexOf("FL."));

    QuestionarioFaltas q{c.razaoSocial, 42, kAna.nome, "20200115", "OPERADORA", c.descricaoEstrutura, QDate(2024, 3, 5)};
    QStringList f = LinhasQuestionarioFaltas(q);
    // At 30 lines, two questionnaires fill a 60-line page exactly.
    ASSERT_EQ(f.size(), 30);
    EXPECT_EQ(f[6], "CODIGO:     42                   NOME: ANA MARIA DA SILVA SAURO PEREI");
    EXPECT_EQ(f[7], "DATA DE ADMISSAO: 15/01/2020     FUNCAO: OPERADORA");
    EXPECT_EQ(f[8], "SETOR: 01 VENDAS                 FALTA: 05 / 03 / 2024");
    q.matricial = true;
    // The matrix form prints the date without the blanks around the slashes, from the same column
    // 40.
    EXPECT_EQ(LinhasQuestionarioFaltas(q)[8].mid(40), "05/03/2024");
}
