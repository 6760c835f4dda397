// The absenteeism report model: the worked example's line, the figures' formats and fits,
// 56 nodes on two raw pages, and a TOTAL that counts each day once.
#include "reports/absenteismo/ModeloAbsenteismo.h"
#include "reports/Paginador.h"
#include "reports/SaidaRelatorio.h"
#include <gtest/gtest.h>
#include "ApoioTestes.h"
#include "CaminhosTeste.h"

using namespace absenteismo;

namespace {

// Nothing is added to ComVirgula here. The expected texts in these tests use a comma before the
// minutes and a point for thousands.
class ModeloAbsenteismoTest : public ComVirgula {};

// The name comes already padded to 40 columns, because the page head is compared by position: 40
// of name, 72 blanks and 19 of date and time make the 131-column line.
Contagem Empresa() {
    Contagem c;
    c.razaoSocial = QStringLiteral("EMPRESA TESTE").leftJustified(40);
    c.numInscricao = QStringLiteral("12345678000199");
    return c;
}

// The period and the print time are fixed, so the head and the golden file come out the same on
// every run.
const CabecalhoModelo kCabecalho{QDate(2024, 1, 1), QDate(2024, 1, 31), QDateTime(QDate(2024, 2, 1), QTime(10, 32, 7))};

} // namespace

// Times are kept in minutes and printed as hours,minutes: 9500 is 158 h 20 min, so "158,20", and
// 375 gives "6,15". Excused time is kept in hundredths of a minute: 192500 is 1925 minutes, so
// "32,05". The name is cut to its 17 columns.
TEST_F(ModeloAbsenteismoTest, WorkedExampleLine) {
    NoAbsenteismo no{"0102", "PRODUCAO E MONTAGEM INDUSTRIAL", {}};
    no.q = {.empregados = 12, .diasARealizar = 264, .diasPresenca = 250, .diasAfastamento = 3, .diasFaltas = 11,
            .diasAbonados = 4, .minutosPresenca = 9500, .minutosFaltas = 5280, .centesimosAbonados = 192500,
            .minutosAtrasos = 375};
    const QString linha = LinhaModelo(no);
    EXPECT_EQ(linha, "0102       PRODUCAO E MONTAG    12    264    250             3     11      4     158,20      "
                     "88,00      32,05       6,15           ");
    EXPECT_EQ(linha.size(), 131);
}

TEST_F(ModeloAbsenteismoTest, FiguresAndFits) {
    struct Caso {
        std::int64_t minutos;
        const char* texto;
    };
    // An hour part of zero is left out, so 59 minutes print as ",59", and a zero figure leaves its
    // ten columns blank. 90000 minutes are 1500 hours, which still fit with the thousands point.
    const Caso casos[] = {{59, "       ,59"}, {60, "      1,00"}, {1500, "     25,00"}, {0, "          "},
                          {90000, "  1.500,00"}};
    for (const Caso& c : casos) {
        Quantidades q;
        q.minutosAtrasos = c.minutos;
        // ColunasModelo returns the figures without the code and name, so its offsets are 29 less
        // than those in the whole line; lateness takes ten columns from 82.
        EXPECT_EQ(ColunasModelo(q).mid(82, 10), c.texto) << c.minutos;
    }
    Quantidades abonos;
    abonos.centesimosAbonados = 1350;  // 13.5 minutes
    // The half minute rounds up: 13.5 becomes 14.
    EXPECT_EQ(ColunasModelo(abonos).mid(71, 10), "       ,14");
    NoAbsenteismo longo{"01234567890", QString(40, QLatin1Char('N')), {.empregados = 12345}};
    const QString l = LinhaModelo(longo);
    EXPECT_EQ(l.left(29), "0123456789 NNNNNNNNNNNNNNNNN ");
    EXPECT_EQ(l.mid(29, 6), "12.345");
    EXPECT_EQ(l.size(), 132) << "a count wider than its mask moves the rest";
    EXPECT_EQ(LinhaModelo({"1", "ABCDE", {.diasFaltas = 1}}).left(29), "1          ABCDE             ");
}

TEST_F(ModeloAbsenteismoTest, FiftySixNodesOnTwoRawPagesAndOneTotal) {
    Contagem c = Empresa();
    for (int i = 0; i < 56; ++i)
        c.nos.push_back({QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), QStringLiteral("SETOR"),
                         {.empregados = 1, .diasARealizar = 20}});
    c.nos.push_back({"99", "VAZIO", {}});  // nothing counted: no line
    c.total = {.empregados = 7, .diasARealizar = 140};  // each day once, whatever the nodes sum to
    relatorios::DestinoMemoria destino;
    relatorios::SaidaMatricial saida(destino);
    ASSERT_TRUE(saida.inicia());
    relatorios::Paginador pag(saida, 60);
    ASSERT_TRUE(ImprimeModeloRelatorio(pag, c, kCabecalho));
    ASSERT_TRUE(saida.termina());
    const QStringList linhas = QString::fromLatin1(destino.bytes()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(pag.pagina(), 2);
    // The form feed stands alone on its line, so an exact match finds where each page starts. The
    // second search begins after the first hit, or it would return the same page.
    const qsizetype ff1 = linhas.indexOf(QString(QChar(12))), ff2 = linhas.indexOf(QString(QChar(12)), ff1 + 1);
    // These two must stop the test, since the indexes below are counted from ff1 and ff2 and would
    // fall outside the list at -1.
    ASSERT_GE(ff1, 0);
    ASSERT_GT(ff2, ff1);
    EXPECT_EQ(ff2 - ff1 - 1, 6 + 55 + 2) << "page 1: head, 55 lines, the rule and the blank that close it";
    EXPECT_EQ(linhas[ff1 + 1], QStringLiteral("EMPRESA TESTE").leftJustified(40) + QString(72, ' ') +
                                   "01/02/2024 10:32:07");
    EXPECT_TRUE(linhas[ff1 + 2].endsWith("PERIODO: 01/01/2024 A 31/01/2024     FL.    1")) << linhas[ff1 + 2].toStdString();
    EXPECT_TRUE(linhas[ff2 + 2].endsWith("     FL.    2"));
    EXPECT_EQ(linhas[ff2 - 2], kRegraAbsenteismo);
    EXPECT_EQ(linhas[ff2 - 1], " ");
    // The six head lines follow the form feed, so ff2 + 7 is the first node line of page 2.
    EXPECT_TRUE(linhas[ff2 + 7].startsWith("56 ")) << linhas[ff2 + 7].toStdString();
    qsizetype total = -1;
    for (qsizetype i = 0; i < linhas.size() && total < 0; ++i)
        if (linhas[i].startsWith("           TOTAL"))
            total = i;
    // One check covers a missing TOTAL, where total is still -1, and a TOTAL on the wrong page; it
    // also keeps total - 2 inside the list.
    ASSERT_GT(total, ff2);
    // The nodes add up to 56 employees and 1120 days, so 7 and 140 can only come from c.total.
    EXPECT_EQ(linhas[total].mid(29, 12), "    7    140");
    EXPECT_EQ(linhas[total].size(), 131);
    EXPECT_EQ(linhas[total - 1], kRegraAbsenteismo);
    EXPECT_EQ(linhas[total - 2], " ");
    EXPECT_FALSE(QString::fromLatin1(destino.bytes()).contains("VAZIO"));
}

TEST_F(ModeloAbsenteismoTest, NothingCountedWritesTheTotalAlone) {
    Contagem c = Empresa();
    c.nos.push_back({"01", "A", {}});
    relatorios::SaidaPrevia previa;
    relatorios::Paginador pag(previa, 60);
    ASSERT_TRUE(ImprimeModeloRelatorio(pag, c, kCabecalho));
    // The TOTAL block does not open a page by itself, so the count stays at 0 and no head is
    // written.
    EXPECT_EQ(pag.pagina(), 0);
    // The zero figures print as blanks but keep their width: 11 + 5 + 115 is 131.
    EXPECT_EQ(previa.texto(), "\r\n" + kRegraAbsenteismo + "\r\n           TOTAL" +
                                  QString(115, ' ') + "\r\n" + kRegraAbsenteismo + "\r\n\r\n");
}

namespace {

// The justifications of the worked example: 12 and 31 with days and hours, the element
// without justification with lateness only, 40 with nothing excused.
void Justificativas(Contagem& c) {
    // The fields after the description are days, excused time in hundredths of a minute and
    // lateness in minutes: 96000 is 960 minutes, printed "16,00".
    c.justificativas = {{12, "ATESTADO MEDICO", 2, 96000, 45},
                        {31, "DECLARACAO DE COMPARECIMENTO A AUDIENCIA", 1, 24000, 0},
                        {40, "NADA", 0, 0, 0},
                        {0, " ", 0, 0, 125}};
}

} // namespace

TEST_F(ModeloAbsenteismoTest, ExcusesByJustificationLines) {
    Contagem c;
    Justificativas(c);
    EXPECT_EQ(LinhaJustificativa(c.justificativas[0]),
              "  12 ATESTADO MEDICO                      2        16,00          ,45");
    EXPECT_EQ(LinhaJustificativa(c.justificativas[1]),
              "  31 DECLARACAO DE COMPARECIMENTO A       1         4,00             ");
    // Code 0, its blank description and the zero days and hours all print as blanks, leaving only
    // 125 minutes as "2,05".
    EXPECT_EQ(LinhaJustificativa(c.justificativas[3]), QString(65, ' ') + "2,05");
    // These are the sums of the entries above: 2 + 1 days, 96000 + 24000 hundredths and 45 + 125
    // minutes, the last printed "2,50".
    EXPECT_EQ(LinhaTotalJustificativas({0, {}, 3, 120000, 170}),
              "     TOTAL                                3        20,00         2,50");
    EXPECT_EQ(LinhaTotalJustificativas({0, {}, 0, 0, 90000}).right(12), "    1.500,00");
}

// The whole report body on the raw output: 56 nodes (the 56th opens page 2), the TOTAL
// block, then the excuses on the same page with their own TOTAL.
TEST_F(ModeloAbsenteismoTest, FiftySixNodesRawGolden) {
    Contagem c = Empresa();
    for (int i = 0; i < 56; ++i)
        c.nos.push_back({QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                         QStringLiteral("SETOR %1").arg(i + 1),
                         {.empregados = 1, .diasARealizar = 20, .diasPresenca = 19, .diasFaltas = 1,
                          .minutosPresenca = 19 * 480, .minutosFaltas = 480, .minutosAtrasos = i}});
    // Here the total does equal the sum of the nodes; lateness runs from 0 to 55 minutes, which
    // adds up to 1540.
    c.total = {.empregados = 56, .diasARealizar = 1120, .diasPresenca = 1064, .diasFaltas = 56,
               .minutosPresenca = 56 * 19 * 480, .minutosFaltas = 56 * 480, .minutosAtrasos = 1540};
    Justificativas(c);
    relatorios::DestinoMemoria destino;
    relatorios::SaidaMatricial saida(destino);
    ASSERT_TRUE(saida.inicia());
    relatorios::Paginador pag(saida, 60);
    ASSERT_TRUE(ImprimeModeloRelatorio(pag, c, kCabecalho));
    // The same Paginador goes to both calls, which is how the excuses continue on page 2 instead
    // of starting a new one.
    ASSERT_TRUE(ImprimeAbonosJustificativa(pag, c, kCabecalho));
    ASSERT_TRUE(saida.termina());
    EXPECT_EQ(pag.pagina(), 2);
    EXPECT_EQ(destino.bytes(), LeArquivo(QStringLiteral(TAVRINO_GOLDEN_DIR "/AbsenteismoModelo56.dat")));
}

// With no node line the TOTAL block and the section head come before any page; the first
// justification line opens page 1, whose head carries the section's columns.
TEST_F(ModeloAbsenteismoTest, ExcusesOpenTheFirstPageWhenNoNodeHasALine) {
    Contagem c = Empresa();
    c.nos.push_back({"01", "A", {}});
    Justificativas(c);
    relatorios::SaidaPrevia previa;
    relatorios::Paginador pag(previa, 60);
    ASSERT_TRUE(ImprimeModeloRelatorio(pag, c, kCabecalho));
    ASSERT_TRUE(ImprimeAbonosJustificativa(pag, c, kCabecalho));
    ASSERT_TRUE(previa.termina());
    EXPECT_EQ(pag.pagina(), 1);
    const QStringList linhas = previa.texto().split(QStringLiteral("\r\n"));
    EXPECT_EQ(linhas.mid(5, 5), (QStringList{"Abonos por Justificativa", kRegraJustificativas,
                                             QString(36, ' ') + "-------Faltas-------",
                                             "Cod. Descricao                         Dias        Horas      Atrasos",
                                             kRegraJustificativas}));
    // The page start is counted from 1 and indexOf from 0, hence the + 1.
    EXPECT_EQ(previa.inicioPagina()[1], previa.texto().indexOf(linhas[10]) + 1) << "ten lines before page 1";
    EXPECT_TRUE(linhas[11].endsWith("FL.    1"));
    EXPECT_EQ(linhas[13], QString(36, ' ') + "-------Faltas-------");
    EXPECT_EQ(linhas[16], LinhaJustificativa(c.justificativas[0]));
    EXPECT_EQ(linhas.filter("Abonos por Justificativa").size(), 1) << "the section title is not repeated";
    EXPECT_EQ(linhas[19], QString()) << "the preview's blank lines are empty";
    EXPECT_TRUE(linhas[21].startsWith("     TOTAL                                3"));
}
