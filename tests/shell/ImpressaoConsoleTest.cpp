// The console's printing over the page printer and the quick-print target: one document per
// job with the run's font, orientation and paper; targets that fail are named, not shown.
#include "shell/ImpressaoConsole.h"
#include "platform/print/PagePrinter.h"
#include "platform/ui/ScriptedDialogs.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ImpressaoConsoleTest, OneDocumentPerJobInTheRunsFontAndPaper) {
    print::RecordingPagePrinter gravador;
    const QFont antes = print::printerFont();
    ImpressoraConsole imp(QStringLiteral("HP"), QStringLiteral("Cartão de Ponto"));
    QString erro;
    ASSERT_TRUE(imp.imprime({{"a", "b"}, {"c"}}, {7, true, true}, &erro));
    ASSERT_TRUE(imp.imprime({{"d"}}, {10, false, false}, &erro));
    ASSERT_EQ(gravador.documents.size(), 2);
    const auto& d = gravador.documents[0];
    EXPECT_EQ(d.printer, "HP");
    EXPECT_EQ(d.title, "Cartão de Ponto");
    EXPECT_EQ(d.pages, (QList<QStringList>{{"a", "b"}, {"c"}}));
    EXPECT_TRUE(d.ended);
    EXPECT_EQ(d.font.pointSizeF(), 7);
    EXPECT_TRUE(d.page.landscape);
    EXPECT_EQ(d.page.size, QPageSize::Letter);
    EXPECT_EQ(gravador.documents[1].font.pointSizeF(), 10);
    EXPECT_FALSE(gravador.documents[1].page.landscape);
    EXPECT_EQ(gravador.documents[1].page.size, QPageSize::A4);
    // The printer object's settings are given back for the listings that print later.
    EXPECT_EQ(print::printerFont(), antes);
    EXPECT_FALSE(print::printerPage().landscape);

    gravador.refused << QStringLiteral("HP");
    EXPECT_FALSE(imp.imprime({{"x"}}, {10, true, false}, &erro));
    EXPECT_TRUE(erro.contains("\"HP\"")) << erro.toStdString();
}

TEST(ImpressaoConsoleTest, QuickPrintTargetTakesTheBytesOrIsNamed) {
    ui::ScriptedDialogs dialogos;
    QTemporaryDir dir;
    QString erro;
    // A folder: its DocExp.txt.
    auto destino = AbreImpressaoRapida(dir.path())(&erro);
    ASSERT_TRUE(destino);
    ASSERT_TRUE(destino->grava(QByteArray("\x0f\r\nlinha \xe7\r\n")));
    ASSERT_TRUE(destino->conclui());
    QFile f(QDir(dir.path()).filePath("DocExp.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x0f\r\nlinha \xe7\r\n"));

    const QString semPasta = dir.filePath("nao/existe.prn");
    EXPECT_FALSE(AbreImpressaoRapida(semPasta)(&erro));
    EXPECT_TRUE(erro.contains(semPasta)) << erro.toStdString();
    EXPECT_TRUE(dialogos.messages().isEmpty());  // the run reports it, once
}
