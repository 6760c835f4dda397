// The absenteeism spreadsheet model: the worked example as a golden file, the raw output's
// separator, the columns shown, the TOTAL that counts each day once, and the cells that
// cannot be computed.
#include "reports/absenteismo/PlanilhaAbsenteismo.h"
#include "reports/SaidaRelatorio.h"
#include <gtest/gtest.h>
#include "ApoioTestes.h"
#include "CaminhosTeste.h"

using namespace absenteismo;

namespace {

class PlanilhaAbsenteismoTest : public ComVirgula {};

// Three nodes, the middle one with no figures at all, so the printed sheet has to drop a node
// between two that are shown. The total is a field of its own that the code under test takes as
// given.
Contagem Exemplo() {
    Contagem c;
    c.nos = {{"001", "A", {.empregados = 12, .diasARealizar = 250, .diasFerias = 10, .diasAfastamento = 3,
                           .diasFaltas = 6, .diasAbonados = 5}},
             {"002", "B", {}},
             {"003", "C", {.empregados = 3, .diasARealizar = 60, .diasFaltas = 2}}};
    // Summed by hand from the first and third nodes, 12 + 3 employees and 250 + 60 days to work;
    // the empty node would add nothing.
    c.total = c.nos[0].q;
    c.total += c.nos[2].q;
    return c;
}

} // namespace

TEST_F(PlanilhaAbsenteismoTest, WorkedExampleInThePreviewAndRaw) {
    const Contagem c = Exemplo();
    relatorios::SaidaPrevia previa;
    ASSERT_TRUE(ImprimePlanilha(previa, c, QDate(2024, 3, 1), QDate(2024, 3, 31)));
    EXPECT_EQ(previa.texto().toLatin1(),
              LeArquivo(QStringLiteral(TAVRINO_GOLDEN_DIR "/AbsenteismoPlanilhaExemplo.txt")));
    // The sheet begins no page, so the page count stays at zero and the raw output below gets no
    // form feed in front of the title.
    EXPECT_EQ(previa.paginas(), 0);

    relatorios::DestinoMemoria destino;
    relatorios::SaidaMatricial raw(destino);
    ASSERT_TRUE(raw.inicia());
    ASSERT_TRUE(ImprimePlanilha(raw, c, QDate(2024, 3, 1), QDate(2024, 3, 31)));
    ASSERT_TRUE(raw.termina());
    QStringList linhas = QString::fromLatin1(destino.bytes()).split("\r\n");
    // Takes the opening control line off the list, which makes index 0 the period line and index 1
    // the separator; the index checks that follow rely on this having run first.
    EXPECT_EQ(linhas.takeFirst(), QString(QChar(15)));
    EXPECT_EQ(linhas[1], " ") << "the raw separator holds one blank";
    linhas[1].clear();
    // With the separator emptied, the raw text is the preview's text plus the two control lines of
    // termina(). A form feed written by the sheet itself would break the equality.
    EXPECT_EQ(linhas.join("\r\n"), previa.texto() + QChar(18) + "\r\n" + QChar(12) + "\r\n")
        << "no form feed of its own";
}

TEST_F(PlanilhaAbsenteismoTest, ColumnsAndTotals) {
    struct Caso {
        const char* nome;
        std::vector<NoAbsenteismo> nos;
        Quantidades total;
        QStringList linhas;
    };
    // Cells are right-aligned, five wide for employees, six for days and seven for the percentage,
    // and a zero is left blank. In the second case 2 days to work less 3 of holiday gives -1 day
    // worked, with a blank percentage.
    const Caso casos[] = {
        {"nothing shown: the label, one TAB and the TOTAL cell",
         {{"01", "A", {}}},
         {},
         {"Colaboradores \t     ", "Dias a Realizar \t      ", "Dias Abonados \t      ", "Dias Perdidos \t      ",
          "Dias HoraExtra/Dias Desc.Ferias \t      ", "Dias de Ferias \t      ", "Dias Afastamento \t      ",
          "Dias Realizados \t      ", "Percentual \t       "}},
        {"nested nodes both shown, the TOTAL counting the day once; a minute alone shows a "
         "column; nothing to be worked leaves the percentage blank; more days lost than worked",
         {{"01", "A", {.empregados = 1, .diasARealizar = 2, .diasFerias = 3}},
          {"0101", "B", {.empregados = 1, .diasARealizar = 2, .diasFerias = 3}},
          {"02", "C", {.minutosAtrasos = 1}}},
         {.empregados = 1, .diasARealizar = 2, .diasFerias = 3, .minutosAtrasos = 1},
         {"Colaboradores \t    1\t    1\t     \t    1", "Dias a Realizar \t     2\t     2\t      \t     2",
          "Dias Abonados \t      \t      \t      \t      ", "Dias Perdidos \t      \t      \t      \t      ",
          "Dias HoraExtra/Dias Desc.Ferias \t      \t      \t      \t      ",
          "Dias de Ferias \t     3\t     3\t      \t     3", "Dias Afastamento \t      \t      \t      \t      ",
          "Dias Realizados \t    -1\t    -1\t      \t    -1", "Percentual \t       \t       \t       \t       "}},
    };
    for (const Caso& k : casos) {
        Contagem c;
        c.nos = k.nos;
        c.total = k.total;
        EXPECT_EQ(LinhasPlanilha(c), k.linhas) << k.nome;
    }
    // With no node shown, the period is followed directly by TOTAL, and in the preview the
    // separator is an empty line.
    Contagem c;
    c.nos = {{"01", "A", {}}};
    relatorios::SaidaPrevia previa;
    ImprimePlanilha(previa, c, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(previa.texto().startsWith("PERIODO: 01/01/2024 A 31/01/2024\tTOTAL\r\n\r\n"));
}
