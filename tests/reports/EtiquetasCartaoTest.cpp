// The time card's labels: their lines, rows of two, the sheet models' geometry and the
// two-column text on pages of 60, 73 and 51 lines, raw and in the preview.
#include "reports/EtiquetasCartao.h"
#include "reports/SaidaConsole.h"
#include "reports/SaidaRelatorio.h"
#include <QFile>
#include <QTemporaryDir>
#include "core/Globals.h"
#include <gtest/gtest.h>
#include "ApoioTestes.h"
#include "CaminhosTeste.h"

// Inside the namespace rather than under a using-directive, which would reach the files
// compiled after this one in its batch (relatorios::MovimentoFolha beside the console's).
namespace relatorios {

namespace {

class EtiquetasCartaoTest : public ComVirgula {
};

// Label i has i hours as its first value and i in its name, so a test can tell which label landed
// where. With n = 0 the list is empty.
std::vector<Etiqueta> Etiquetas(int n) {
    std::vector<Etiqueta> e;
    for (int i = 1; i <= n; ++i)
        e.push_back(MontaEtiqueta({Horas::deMinutos(i * 60), Horas::deMinutos(90), {}, {}, {},
                                   QStringLiteral("%1 EMPREGADO").arg(i)}));
    return e;
}

} // namespace

TEST_F(EtiquetasCartaoTest, ALabelIsSixLinesOfAtMost31Characters) {
    // In order, the values are Faltas, H.Extras, Atrasos, Adic.Not and DSR's. 150 minutes print as
    // 2,30 and 5 minutes as ,05 without the zero hour, while an empty value leaves its field
    // blank. The name has 38 characters and is cut to 31.
    const Etiqueta e = MontaEtiqueta({Horas::deMinutos(120), Horas::deMinutos(150),
                                      Horas::deMinutos(5), Horas::deMinutos(61), {},
                                      QStringLiteral("000123-JOSE DA SILVA SAURO DE OLIVEIRA")});
    EXPECT_EQ(e.linhas, (std::array<QString, 6>{
                            "   T O T A I S   __Descontos___",
                            "__Rendimentos__  Faltas :  2,00",
                            "H.Extras:  2,30  Atrasos:   ,05",
                            "Adic.Not:  1,01  DSR's  :      ",
                            QString(31, '-'),
                            "000123-JOSE DA SILVA SAURO DE O",
                        }));
}

TEST_F(EtiquetasCartaoTest, LabelsPairIntoRowsAndTheLastRowIsAlwaysStored) {
    struct Caso {
        int etiquetas, linhas;
        bool direitaVazia;
    };
    // An odd count rounds up, so 3 labels take 2 rows and the last one has no right label. No
    // label at all still gives one row, with both sides empty.
    for (const Caso c : {Caso{0, 1, true}, Caso{3, 2, true}, Caso{4, 2, false}, Caso{1, 1, true}}) {
        const std::vector<LinhaEtiquetas> l = PareiaEtiquetas(Etiquetas(c.etiquetas));
        ASSERT_EQ(l.size(), static_cast<size_t>(c.linhas)) << c.etiquetas;
        // The first line of a built label is its heading, so an empty first line means that no
        // label is there.
        EXPECT_EQ(l.back().direita.linhas[0].isEmpty(), c.direitaVazia) << c.etiquetas;
        // The third label opens the second row: the pairs run left to right, then down.
        if (c.etiquetas == 3) EXPECT_EQ(l[1].esquerda.linhas[5], "3 EMPREGADO");
    }
}

TEST_F(EtiquetasCartaoTest, ModelsAndTheLabelReportsGeometry) {
    struct Caso {
        QString texto;
        ModeloEtiqueta modelo;
        // Empty for a model that has no geometry, whether it is known by its text or falls to
        // Outro.
        std::optional<GeometriaEtiquetas> g;
    };
    const Caso casos[] = {
        {"0) 8099F (46,56 X 77,79)", ModeloEtiqueta::Folha8099F,
         GeometriaEtiquetas{1020.6, 2494.8, 1077.3, 56.7, 2640, true}},
        {"1) LASER (A4)", ModeloEtiqueta::Laser, GeometriaEtiquetas{567, 793.8, 1077.3, 56.7, 3120, false}},
        {"2) 6083 (50,8 X 101,6)", ModeloEtiqueta::Folha6083,
         GeometriaEtiquetas{567, 1927.8, 1077.3, 56.7, 2894, true}},
        {"8) FANTREL", ModeloEtiqueta::Fantrel, std::nullopt},
        {"9) 81mm X 36mm (1 col)", ModeloEtiqueta::Outro, std::nullopt},
        {"8) fantrel", ModeloEtiqueta::Outro, std::nullopt},  // exact text only
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ModeloDoTexto(c.texto), c.modelo) << c.texto.toStdString();
        const auto g = GeometriaDoModelo(c.modelo);
        // This must be an ASSERT: the fields are read through both optionals below, and reading an
        // empty one is undefined.
        ASSERT_EQ(g.has_value(), c.g.has_value());
        if (!g) continue;
        EXPECT_DOUBLE_EQ(g->margemSuperior, c.g->margemSuperior);
        EXPECT_DOUBLE_EQ(g->margemInferior, c.g->margemInferior);
        EXPECT_DOUBLE_EQ(g->margemEsquerda, c.g->margemEsquerda);
        EXPECT_DOUBLE_EQ(g->margemDireita, c.g->margemDireita);
        EXPECT_EQ(g->alturaFaixa, c.g->alturaFaixa);
        EXPECT_EQ(g->papelCarta, c.g->papelCarta);
    }
    EXPECT_FALSE(ModeloEmPares(ModeloEtiqueta::Outro));
}

TEST_F(EtiquetasCartaoTest, TwoColumnTextRowsOfThirteenLines) {
    LinhaEtiquetas l;
    // All six left lines are too long, and only the first right line is filled, so each printed
    // line shows on its own what is cut and what is padded.
    l.esquerda.linhas.fill(QString(40, 'E'));  // cut to 31
    l.direita.linhas[0] = QStringLiteral("D");
    const QStringList t = LinhasTextoEtiquetas(l);
    // The six label lines go to rows 0 to 3, 7 and 8, and the other seven rows are empty.
    ASSERT_EQ(t.size(), 13);
    // 9 blanks, 31 characters and 10 blanks put the right label at index 50.
    const QString linha = QString(9, ' ') + QString(31, 'E') + QString(10, ' ');
    EXPECT_EQ(t[0], linha + "D" + QString(30, ' '));
    EXPECT_EQ(t[0].indexOf('D'), 50);  // the right label in column 51
    EXPECT_EQ(t[0].lastIndexOf('E'), 39);
    // The spacing rows are really empty, not padded with blanks as the label rows are.
    for (int i : {4, 5, 6, 9, 10, 11, 12}) EXPECT_EQ(t[i], "") << i;
    // A blank right line beside a filled left one is still padded to its 31 columns.
    EXPECT_EQ(t[7], linha + QString(31, ' '));
}

TEST_F(EtiquetasCartaoTest, RowsPerPageOnSixtySeventyThreeAndFiftyOneLines) {
    struct Caso {
        int etiquetas, linhasPagina;
        std::vector<int> linhasPorPagina;  // label rows on each page
    };
    // A page takes 4 empty lines and then 13 for each label row. Sixty lines hold four rows (4 +
    // 52 = 56, a fifth would need 69), 73 hold five (69) and 51 hold three (43). So 11 labels on
    // 73 lines make six rows, five and then one.
    const Caso casos[] = {
        {0, 60, {1}},        // no label: one empty row on one page
        {3, 73, {2}},
        {4, 51, {2}},
        {9, 60, {4, 1}},     // 8 labels fill page 1; the 9th opens page 2
        {11, 73, {5, 1}},
        {7, 51, {3, 1}},
    };
    for (const Caso& c : casos) {
        for (const bool raw : {false, true}) {
            DestinoMemoria bytes;
            SaidaMatricial matricial(bytes);
            SaidaPrevia previa;
            SaidaRelatorio& saida = raw ? static_cast<SaidaRelatorio&>(matricial) : previa;
            // Only the raw output is started, and before the paginator exists, so its opening
            // control line comes ahead of the first page's form feed.
            if (raw) matricial.inicia();
            Paginador pag(saida, c.linhasPagina);
            ASSERT_TRUE(ImprimeEtiquetasTexto(pag, PareiaEtiquetas(Etiquetas(c.etiquetas))));
            // Ending comes before the text is read, as the raw output adds its last form feed
            // there.
            saida.termina();
            EXPECT_EQ(pag.pagina(), static_cast<int>(c.linhasPorPagina.size()));
            const QString texto = raw ? QString::fromLatin1(bytes.bytes()) : previa.texto();
            const QString inicio = raw ? QStringLiteral("\x0c\r\n\r\n\r\n\r\n\r\n") : QStringLiteral("\r\n\r\n\r\n\r\n");
            // Every page, the first included, opens with the form feed (raw) and four empty lines.
            EXPECT_EQ(texto.count(QStringLiteral("\x0c\r\n")), raw ? pag.pagina() + 1 : 0);
            if (!raw) {
                for (int p = 1; p <= pag.pagina(); ++p) {
                    const QStringView pg = previa.textoPagina(p);
                    EXPECT_TRUE(pg.startsWith(inicio));
                    // For 9 labels on 60 lines that is 4 + 52 = 56 line ends on page 1 and 4 + 13
                    // = 17 on page 2.
                    EXPECT_EQ(pg.count(u"\r\n"), 4 + 13 * c.linhasPorPagina[static_cast<size_t>(p - 1)]);
                }
            } else {
                EXPECT_TRUE(texto.startsWith(QStringLiteral("\x0f\r\n") + inicio));
            }
        }
    }
}

TEST_F(EtiquetasCartaoTest, TwoColumnLabelsAsARawFile) {
    QTemporaryDir dir;
    OpcoesSaida o = MatricialEmArquivo(dir.filePath("etiquetas.txt"));
    o.etiqueta = true;
    SaidaConsole s(o, {}, nullptr);
    ASSERT_TRUE(s.inicia());
    std::vector<Etiqueta> e = Etiquetas(3);
    // The accented name makes the comparison cover the encoding of the file's bytes as well as the
    // layout.
    e[1].linhas[5] = QStringLiteral("000002-JOÃO DA CONCEIÇÃO");
    ASSERT_TRUE(ImprimeEtiquetasTexto(s.paginador(), PareiaEtiquetas(e)));
    // The output is ended before the file is read back, so that everything written is in it.
    ASSERT_TRUE(s.termina().ok);
    // Compared byte for byte. Three labels also bring a second row without a right label into the
    // stored sample.
    EXPECT_EQ(LeArquivo(o.nomeArquivo), LeArquivo(TAVRINO_GOLDEN_DIR "/EtiquetasFantrel.txt"));
}

} // namespace relatorios
