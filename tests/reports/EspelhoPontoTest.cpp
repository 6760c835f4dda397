// The fiscal time sheet: treatments, punch lines across midnight, the row merge, contract
// schedules and the page fit of a day's block.
#include "reports/legais/EspelhoPonto.h"
#include "core/Apontamento.h"
#include "reports/ContextoConsole.h"
#include "reports/Paginador.h"
#include "reports/SaidaConsole.h"
#include "reports/SaidaRelatorio.h"
#include <QRegularExpression>
#include <gtest/gtest.h>
#include "ApoioTestes.h"

using namespace legais;

namespace {

// Treated punches fill Apont and recorded ones ApontOrig, both from slot 0 in the order given. jus
// is indexed by slot, so a reason reaches a punch through its position in either list. Neither
// loop checks the length, so a list must not be longer than the day has slots.
Apontamento Dia(QDate data, QStringList tratadas, QStringList registradas, std::array<int, 24> jus = {}) {
    Apontamento a;
    a.CodigoEmpregado = 1;
    a.DataApontamento = data;
    for (qsizetype k = 0; k < tratadas.size(); ++k)
        a.Apont[size_t(k)] = tratadas[k];
    for (qsizetype k = 0; k < registradas.size(); ++k)
        a.ApontOrig[size_t(k)] = registradas[k];
    a.ApontJus = jus;
    return a;
}

// A row as "dd|recorded|treated|CH|punch kind reason", blanks squeezed.
QString Resumo(const QString& l) {
    // A failed EXPECT does not stop the helper, so a row of another width is still split below and
    // must at least hold its twelve fields.
    EXPECT_EQ(l.size(), 131) << l.toStdString();
    // Of the 131 characters the first and the last are the border bars. Dropping them makes the
    // day field 0, where a plain split would give an empty field first.
    QStringList p = l.mid(1, 129).split('|');
    // day, recorded, six treated fields, CH, treatment punch, kind, reason
    QStringList t;
    // A dot for each blank field keeps the position visible: ".,02.00,.,.,.,." is a punch in the
    // exit column, "02.00,.,.,.,.,." one in the entry column.
    for (int k = 2; k < 8; ++k)
        t << (p[k].trimmed().isEmpty() ? "." : p[k].trimmed());
    // Punch, kind and reason are joined with no separator and rely on their own padding. A row
    // without treatment leaves this part empty, so its summary ends in a bar.
    return QStringList({p[0].trimmed(), p[1].simplified(), t.join(','), p[8].trimmed(),
                        (p[9] + p[10] + p[11]).simplified()})
        .join('|');
}

// The order of the rows is kept, since the cases also test which row comes first.
QStringList Resumos(const QStringList& linhas) {
    QStringList r;
    for (const QString& l : linhas)
        r << Resumo(l);
    return r;
}

} // namespace

// A punch only among the treated ones is an inclusion (I), one only among the recorded ones a
// deletion (D), and equal punches cancel one for one. Recorded and treated lines hold six punches
// each and share a row where their days agree.
TEST(FiscalSheet, DayRows) {
    const QHash<int, QString> motivos{{5, "ESQUECEU DE MARCAR O PONTO NA ENTRADA"}, {99, "MARCACAO REPETIDA"}};
    struct Caso {
        const char* nome;
        Apontamento dia;
        QStringList esperado;
    };
    // The first array gives slot 1 a reason, which both sides of a replaced punch then show. The
    // second gives one to slot 3, filled only among the recorded punches, so the deletion must
    // find its reason by the recorded slot.
    std::array<int, 24> jus{};
    jus[0] = 5;
    std::array<int, 24> repetida{};
    repetida[2] = 99;
    const QStringList sete{"08.00", "09.00", "10.00", "11.00", "12.00", "13.00", "14.00"};
    // A row that only carries a further treatment has neither day nor schedule code, hence
    // "||.,.,.,.,.,.||". The reason is cut to 22 characters. After midnight a punch keeps its
    // column: 02.00 as the second punch goes to the exit, as the seventh to the entry of a new
    // line.
    const Caso casos[] = {
        {"equal sides give no treatment",
         Dia(QDate(2024, 3, 5), {"08.00", "12.00", "13.00", "17.00"}, {"08.00", "12.00", "13.00", "17.00"}),
         {"05|08.00 12.00 13.00 17.00|08.00,12.00,13.00,17.00,.,.|0002|"}},
        {"08.03 replaced by 08.05: I, then D, each with its slot's reason",
         Dia(QDate(2024, 3, 5), {"08.05", "12.00"}, {"08.03", "12.00"}, jus),
         {"05|08.03 12.00|08.05,12.00,.,.,.,.|0002|08.05 I ESQUECEU DE MARCAR O P",
          "||.,.,.,.,.,.||08.03 D ESQUECEU DE MARCAR O P"}},
        {"a repeated punch kept only among the recorded ones",
         Dia(QDate(2024, 3, 5), {"08.00", "12.00"}, {"08.00", "12.00", "12.00"}, repetida),
         {"05|08.00 12.00 12.00|08.00,12.00,.,.,.,.|0002|12.00 D MARCACAO REPETIDA"}},
        {"two equal treated punches against one recorded", Dia(QDate(2024, 3, 5), {"12.00", "12.00"}, {"12.00"}),
         {"05|12.00|12.00,12.00,.,.,.,.|0002|12.00 I"}},
        {"seven punches: two rows of the same day", Dia(QDate(2024, 3, 5), sete, sete),
         {"05|08.00 09.00 10.00 11.00 12.00 13.00|08.00,09.00,10.00,11.00,12.00,13.00|0002|",
          "05|14.00|14.00,.,.,.,.,.|0002|"}},
        {"22.00 and 02.00 on the 31st: the exit on the next day's exit column",
         Dia(QDate(2024, 3, 31), {"22.00", "02.00"}, {"22.00", "02.00"}),
         {"31|22.00|22.00,.,.,.,.,.|0002|", "01|02.00|.,02.00,.,.,.,.|0002|"}},
        {"the 31st's second recorded line comes before the treated line of the 1st",
         Dia(QDate(2024, 3, 31), {"16.00", "17.00", "18.00", "19.00", "20.00", "21.00", "02.00"},
             {"16.00", "17.00", "18.00", "19.00", "20.00", "21.00", "22.00"}),
         {"31|16.00 17.00 18.00 19.00 20.00 21.00|16.00,17.00,18.00,19.00,20.00,21.00|0002|02.00 I",
          "31|22.00|.,.,.,.,.,.|0002|22.00 D", "01||02.00,.,.,.,.,.|0002|"}},
        {"a treated line of a later day than the recorded one waits",
         Dia(QDate(2024, 3, 31), {"22.00", "02.00"}, {"22.00"}),
         {"31|22.00|22.00,.,.,.,.,.|0002|02.00 I", "01||.,02.00,.,.,.,.|0002|"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Schedule code 2 is what the rows print as 0002.
        EXPECT_EQ(Resumos(LinhasDiaEspelho(c.dia, 2, motivos)), c.esperado);
    }
    // 13 punches each way: three lines a side, nothing dropped
    QStringList muitas;
    // The hours run from 06.00 to 18.00 without falling, so no line passes to the next day.
    for (int h = 0; h < 13; ++h)
        muitas << QStringLiteral("%1.00").arg(h + 6, 2, 10, QChar('0'));
    // With nothing recorded each treated punch is an inclusion, and a row takes one treatment. The
    // 13 treatments therefore outnumber the three punch lines (6 + 6 + 1) and set the number of
    // rows.
    EXPECT_EQ(LinhasDiaEspelho(Dia(QDate(2024, 3, 5), muitas, {}), 0, {}).size(), 13);  // 13 inclusions
}

// The codes are positions in the sorted list counted from 1, with 0 for a schedule that is not in
// it, so the order tested here decides what each day prints.
TEST(FiscalSheet, ContractSchedulesAndHeader) {
    std::vector<HorarioEmpregadoConsole> h;
    // The entries are out of order on purpose, and 08:00 comes twice: k = 2 leaves at 12:00 and k
    // = 3 at 11:00. Sorted, they run 06, 07, 08 to 11, 08 to 12, 09 and 10, and the sixth is the
    // last one kept.
    const char* entradas[] = {"09:00", "07:00", "08:00", "08:00", "06:00", "10:00", "11:00", "12:00"};
    for (int k = 0; k < 8; ++k)
        h.push_back({1, {QString(entradas[k]), k == 3 ? "11:00" : "12:00", "13:00", "17:00"}});
    h.push_back({1, {"", "12:00", "13:00", "17:00"}});  // a blank entry is no contract schedule
    const auto c = HorariosContratuais(h);
    EXPECT_EQ(c[0], "06:0012:0013:0017:00");
    EXPECT_EQ(c[2], "08:0011:0013:0017:00");  // a tie on the entry ordered by the exit
    EXPECT_EQ(c[3], "08:0012:0013:0017:00");
    EXPECT_EQ(c[5], "10:0012:0013:0017:00");
    Apontamento d;
    d.Horario = {"11:00", "12:00", "13:00", "17:00"};
    EXPECT_EQ(CodigoHorarioDia(d, c), 0);  // the seventh schedule is not listed
    d.Horario = {"08:00", "11:00", "13:00", "17:00"};
    // This schedule is at index 2 of the sorted list, so its code is 3.
    EXPECT_EQ(CodigoHorarioDia(d, c), 3);

    const auto vazio = HorariosContratuais({});
    d.Horario = {};
    EXPECT_EQ(CodigoHorarioDia(d, vazio), 1);  // no schedule: code 1 of blank times

    // The names and addresses come already padded to their column widths, which the check for 131
    // characters on each line depends on.
    CabecalhoEspelho cab{QString("EMPRESA").leftJustified(40), "012.345.678/0001-95", QString("RUA A").leftJustified(62),
                         QString("CIDADE").leftJustified(30), "SP", 7, QString("ANA").leftJustified(40), "12345678901",
                         "20200115", c, QDate(2024, 4, 2)};
    const QStringList l = CabecalhoEspelhoPonto(cab);
    // Thirteen lines are fixed and each listed schedule adds one.
    ASSERT_EQ(l.size(), 13 + 6);
    for (const QString& s : l)
        EXPECT_EQ(s.size(), 131) << s.toStdString();
    EXPECT_EQ(l[6].left(21), "|Empregado :      7-A");
    EXPECT_TRUE(l[8].startsWith("|Horarios Contratuais do Empregado: Codigo Horario: 0001 - Entrada: 06:00 - Saida: 12:00"));
    // The second schedule line has 35 blanks where the first has its title, so the codes stand one
    // under the other: 1 + 35 + 23 = 59 characters.
    EXPECT_EQ(l[9].left(59), "|" + QString(35, ' ') + "Codigo Horario: 0002 - ");
    cab.horarios = vazio;
    // Without schedules one line of blank times is still printed, so 13 + 1.
    EXPECT_EQ(CabecalhoEspelhoPonto(cab).size(), 14);
}

TEST(FiscalSheet, TwoEmployeesPagesAndBlockFit) {
    ContextoConsole ctx;
    for (int e : {1, 2}) {
        EmpregadoConsole x;
        x.CodigoEmpregado = e;
        x.DataAdmissao = "20240101";
        ctx.mRsEmpregados.push_back(x);
        for (int k = 1; k <= 4; ++k)
            ctx.mRsApontamentos.linhas.push_back(
                [&] { Apontamento a = Dia(QDate(2024, 3, k), {"08.00", "12.00"}, {"08.00", "12.00"}); a.CodigoEmpregado = e; return a; }());
        // The 9th has no punch on either side and must add no row, or the counts of pages and
        // rules below would change.
        ctx.mRsApontamentos.linhas.push_back(
            [&] { Apontamento a = Dia(QDate(2024, 3, 9), {}, {}); a.CodigoEmpregado = e; return a; }());  // nothing to print
    }
    ctx.mRsApontamentos.indexa([](const Apontamento& a) { return a.CodigoEmpregado; });
    relatorios::SaidaPrevia previa;
    relatorios::Paginador pag(previa, 20);  // the header's 16, then three rows and the fit margin
    // The position in mRsEmpregados is kept in the context itself, and the printing reads the
    // current employee from there. One paginator serves both sheets, so the page count runs on.
    for (ctx.empregado = 0; ctx.empregado < 2; ++ctx.empregado)
        ImprimeEspelhoPonto(ctx, pag, QDate(2024, 4, 2));
    // employee 1: days 1-3 on page 1, day 4 does not fit (16 + 3 + 1 + 1 > 20); employee 2 on new pages
    EXPECT_EQ(pag.pagina(), 4);
    const QStringList l = relatorios::LinhasDoTexto(previa.texto());
    // Four printed days for each of two employees; none is lost or repeated at the page break.
    EXPECT_EQ(l.filter(QRegularExpression("^\\|0[1-4] \\|")).size(), 8);
    EXPECT_EQ(l.filter("RELATORIO ESPELHO").size(), 4);
    EXPECT_EQ(l.filter(RegraEspelho()).size(), 4 * 6 + 2);  // six in each header, one closing each sheet
}
