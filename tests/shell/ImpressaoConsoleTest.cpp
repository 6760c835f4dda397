// The console's printing over the page printer and the quick-print target: one document per
// job with the run's font, orientation and paper; targets that fail are named, not shown.
#include "shell/ImpressaoConsole.h"
#include "platform/print/PagePrinter.h"
#include "platform/ui/ScriptedDialogs.h"
#include "reports/SaidaConsole.h"
#include "support/LeituraPdf.h"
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

namespace {

// A report line 131 columns wide that names its page and line and ends in a mark, so that a
// line out of its place or cut at the sheet's right edge shows.
QString LinhaLarga(const QString& inicio) {
    QString s = inicio + QLatin1Char(' ');
    for (int i = 0; s.size() < 131 - 4; ++i)
        s += QLatin1Char(i % 11 == 10 ? ' ' : char('a' + i % 26));
    return s.left(131 - 4) + QStringLiteral(" FIM");
}

// Each graphic job of a run into a PDF file of its own, through the console's printer.
struct ImpressoraEmPdf : relatorios::ImpressoraGrafica {
    explicit ImpressoraEmPdf(const QString& pasta) : pasta(pasta) {}
    bool imprime(const QList<QStringList>& paginas, const relatorios::FormatoGrafico& formato,
                 QString* erro) override {
        arquivos << QDir(pasta).filePath(QStringLiteral("trabalho%1.pdf").arg(arquivos.size() + 1));
        return ImpressoraConsole(QString(), QStringLiteral("Teste"), arquivos.last())
            .imprime(paginas, formato, erro);
    }
    QString pasta;
    QStringList arquivos;
};

} // namespace

// Whatever fixed-pitch font the machine gives for "Courier New": every page of a graphic
// run, in each page layout of the console (and "Formato PDF", whose pages the time card fills
// with empty lines), is one sheet with its lines in order and none cut at the right edge.
// Full pages of 131 columns and one closing line past the page length, then a short page.
TEST(ImpressaoConsoleTest, EachPageIsOneSheetOfItsLinesWhole) {
    struct Caso {
        const char* nome;
        char modo;
        bool paisagem, extrato, etiqueta, carta, pdf, previa;
    };
    const Caso casos[] = {
        {"paisagem, 51 linhas em 10 pontos", '2', true, false, false, false, false, false},
        {"retrato, 104 linhas em 7 pontos", '1', false, false, false, false, false, false},
        {"extrato, 73 linhas em 10 pontos", 'B', false, true, false, false, false, false},
        {"questionario, 73 linhas em 10 pontos", '6', false, false, false, false, false, false},
        {"etiquetas em Carta", '1', false, false, true, true, false, false},
        {"Formato PDF, paisagem", '1', true, false, false, false, true, false},
        {"Formato PDF, retrato", '1', false, false, false, false, true, false},
        {"da previa, paisagem", 'E', true, false, false, false, false, true},
        {"da previa, Formato PDF", '1', false, false, false, false, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        ImpressoraEmPdf impressora(dir.path());
        relatorios::OpcoesSaida o;
        o.modo = QLatin1Char(c.modo);
        o.visualisaAntes = c.previa;
        o.paisagem = c.paisagem;
        o.extratoCompleto = c.extrato;
        o.etiqueta = c.etiqueta;
        o.papelCarta = c.carta;
        o.pdf = c.pdf;
        relatorios::SaidaConsole s(o, {}, &impressora);
        ASSERT_TRUE(s.inicia());
        relatorios::Paginador& pag = s.paginador();
        const int paginaPdf = s.pagina().linhasPdf - 1;
        pag.defineCabecalho([](int p) { return QStringList{LinhaLarga(QStringLiteral("CAB %1").arg(p)), QString()}; });
        pag.defineFechamento([&](int p) {
            QStringList linhas{QStringLiteral("== fim da folha %1").arg(p)};
            if (c.pdf)  // the time card's filling up to the PDF page
                linhas += QStringList(std::max(0, paginaPdf - pag.linha() - 1), QString());
            return linhas;
        });
        const int porPagina = s.pagina().linhas - 2;
        for (int l = 1; l <= 2 * porPagina + 10; ++l)
            pag.escreve({LinhaLarga(QStringLiteral("L%1").arg(l))});
        const relatorios::FimSaida fim = s.termina();
        ASSERT_TRUE(fim.ok) << fim.erro.toStdString();
        const relatorios::SaidaPrevia* previa = s.previa();
        ASSERT_NE(previa, nullptr);
        ASSERT_EQ(previa->paginas(), 3);
        if (c.previa) {
            QString erro;
            ASSERT_TRUE(s.imprimePaginas({1, 3, 1}, &erro)) << erro.toStdString();
        }
        QList<QStringList> paginas;
        for (int p = 1; p <= 3; ++p)
            paginas << testpdf::Comparaveis(relatorios::LinhasDoTexto(previa->textoPagina(p)));
        EXPECT_EQ(paginas[0].size(), s.pagina().linhas);  // the header's blank line left out
        EXPECT_EQ(testpdf::Texto(testpdf::LinhasDasFolhas(impressora.arquivos)),
                  testpdf::Texto(paginas));
    }
}
