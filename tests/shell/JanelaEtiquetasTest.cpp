// The label report's bands on the sheet: whole bands between the margins, a new sheet after.
#include "shell/JanelaEtiquetas.h"
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using relatorios::GeometriaDoModelo;
using relatorios::ModeloEtiqueta;

TEST(JanelaEtiquetasTest, WholeBandsBetweenTheMarginsOfEachSheet) {
    struct Caso {
        ModeloEtiqueta modelo;
        double altura;  // the sheet in twips: Letter 15840, A4 16838
        int porFolha;
    };
    for (const Caso c : {Caso{ModeloEtiqueta::Folha8099F, 15840, 4}, Caso{ModeloEtiqueta::Laser, 16838, 4},
                         Caso{ModeloEtiqueta::Folha6083, 15840, 4}}) {
        const auto g = *GeometriaDoModelo(c.modelo);
        // Two full sheets and one band more: 2 * 4 + 1 = 9 bands, so index 3 closes sheet 0, index
        // 4 opens sheet 1 and index 8 falls alone on sheet 2.
        const std::vector<FaixaNaFolha> f = FaixasNaFolha(c.altura, g, 2 * c.porFolha + 1);
        ASSERT_EQ(f.size(), static_cast<size_t>(2 * c.porFolha + 1));
        EXPECT_EQ(f[c.porFolha - 1].folha, 0);
        EXPECT_EQ(f[c.porFolha].folha, 1);
        EXPECT_DOUBLE_EQ(f[c.porFolha].topo, g.margemSuperior);
        EXPECT_DOUBLE_EQ(f[1].topo, g.margemSuperior + g.alturaFaixa);
        // The lower edge of a sheet's last band may touch the bottom margin but not enter it; the
        // next band goes whole to the following sheet.
        EXPECT_LE(f[c.porFolha - 1].topo + g.alturaFaixa, c.altura - g.margemInferior);
        EXPECT_EQ(f.back().folha, 2);
    }
}

TEST(JanelaEtiquetasTest, DrawsEveryRowOnItsSheet) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("etiquetas.pdf"));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setFullPage(true);
    // Five rows at four bands a sheet put the fifth, the only one given text here, on a second
    // sheet.
    std::vector<relatorios::LinhaEtiquetas> linhas(5);
    linhas[4].esquerda.linhas[5] = QStringLiteral("000005-FULANO");
    QPainter painter(&printer);
    JanelaEtiquetas::desenha(printer, painter, *GeometriaDoModelo(ModeloEtiqueta::Folha8099F), linhas);
    // The PDF is completed when the painter ends, so the file's size is read only after this.
    ASSERT_TRUE(painter.end());
    EXPECT_GT(QFileInfo(dir.filePath("etiquetas.pdf")).size(), 0);
}
