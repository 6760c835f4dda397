// The page rule over the three outputs: page tables, blocks kept together, headers and
// closing lines, raw control bytes, page lengths, long reports, page-range raw prints.
#include "reports/Paginador.h"
#include "reports/SaidaRelatorio.h"
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Inside the namespace rather than under a using-directive, which would reach the files
// compiled after this one in its batch (relatorios::MovimentoFolha beside the console's).
namespace relatorios {

namespace {

QStringList Cabecalho(int p) { return {QStringLiteral("CAB %1").arg(p), QStringLiteral("---")}; }

// Blocks of the given sizes, lines "b.l", through a paginador of `linhas` lines a page with
// the two-line header and the one-line closing "FIM p".
void Escreve(Paginador& pag, const std::vector<int>& blocos) {
    pag.defineCabecalho(Cabecalho);
    pag.defineFechamento([](int p) { return QStringList{QStringLiteral("FIM %1").arg(p)}; });
    for (size_t b = 0; b < blocos.size(); ++b) {
        QStringList bloco;
        for (int l = 1; l <= blocos[b]; ++l) bloco << QStringLiteral("%1.%2").arg(b + 1).arg(l);
        ASSERT_TRUE(pag.escreve(bloco));
    }
}

} // namespace

TEST(PaginadorTest, PreviewTextAndPageTableCountLineEndsAsTwo) {
    SaidaPrevia previa;
    Paginador pag(previa, 5);
    // 2 header + 3 fits page 1 exactly; the next block of 2 begins page 2; 2+2+1 fits there.
    Escreve(pag, {3, 2, 1});
    ASSERT_TRUE(previa.termina());
    const QString esperado = QStringLiteral(
        "CAB 1\r\n---\r\n1.1\r\n1.2\r\n1.3\r\nFIM 1\r\n"
        "CAB 2\r\n---\r\n2.1\r\n2.2\r\n3.1\r\n");
    EXPECT_EQ(previa.texto(), esperado);
    EXPECT_EQ(previa.paginas(), 2);
    const qint64 p2 = esperado.indexOf(QStringLiteral("CAB 2")) + 1;
    EXPECT_EQ(previa.inicioPagina(), (std::vector<qint64>{0, 1, p2, esperado.size() + 1}));
    EXPECT_EQ(previa.textoPagina(2), QStringView(esperado).mid(p2 - 1));
    EXPECT_TRUE(previa.textoPagina(1).endsWith(u"FIM 1\r\n"));
}

TEST(PaginadorTest, BlocksStayTogetherAndTheCounterFollowsThem) {
    struct Caso {
        int linhasPagina, reserva;
        std::vector<int> blocos;
        int paginas, linhaFinal;
    };
    const Caso casos[] = {
        {10, 0, {4, 4}, 1, 10},      // exactly full
        {10, 0, {4, 5}, 2, 7},       // one line over: the whole block moves
        {10, 1, {4, 4}, 2, 6},       // the reserve takes the last line
        {10, 0, {12}, 1, 14},        // a block longer than a page is not split
        {10, 0, {12, 1}, 2, 3},
        {6, 0, {1, 1, 1, 1, 1}, 2, 3},
    };
    for (const Caso& c : casos) {
        SaidaPrevia previa;
        Paginador pag(previa, c.linhasPagina);
        pag.defineReserva(c.reserva);
        Escreve(pag, c.blocos);
        EXPECT_EQ(pag.pagina(), c.paginas) << c.linhasPagina << " " << c.blocos.size();
        EXPECT_EQ(pag.linha(), c.linhaFinal) << c.linhasPagina << " " << c.blocos.size();
    }
}

TEST(PaginadorTest, HeaderIsAskedOncePerPageWithItsNumberAndClosingsBetweenPages) {
    SaidaPrevia previa;
    Paginador pag(previa, 3);
    QList<int> cabecalhos, fechamentos, concluidas;
    pag.defineCabecalho([&](int p) {
        cabecalhos << p;
        return QStringList{QStringLiteral("H")};
    });
    pag.defineFechamento([&](int p) {
        fechamentos << p;
        return QStringList{};
    });
    previa.aoConcluirPagina = [&](int p) { concluidas << p; };
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(pag.escreve({QStringLiteral("x")}));
    EXPECT_EQ(cabecalhos, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(fechamentos, (QList<int>{1, 2, 3}));
    EXPECT_EQ(concluidas, (QList<int>{1, 2, 3}));  // a graphic run prints each as the next begins
    // Forced page and the blank line of the output count like any line.
    ASSERT_TRUE(pag.novaPagina());
    ASSERT_TRUE(pag.linhaEmBranco());
    EXPECT_EQ(pag.pagina(), 5);
    EXPECT_EQ(pag.linha(), 2);
}

TEST(PaginadorTest, MatrixBytesHaveTheirControlLines) {
    struct Caso {
        char primeiro;
        QByteArray esperado;
    };
    const Caso casos[] = {
        {kCondensado, QByteArray("\x0f\r\n\x0c\r\nCAB 1\r\n---\r\n1.1\r\n1.2\r\n1.3\r\nFIM 1\r\n"
                                 "\x0c\r\nCAB 2\r\n---\r\n2.1\r\n \r\n\x12\r\n\x0c\r\n")},
        {kNormal, QByteArray("\x12\r\n\x0c\r\nCAB 1\r\n---\r\n1.1\r\n1.2\r\n1.3\r\nFIM 1\r\n"
                             "\x0c\r\nCAB 2\r\n---\r\n2.1\r\n \r\n\x12\r\n\x0c\r\n")},
    };
    for (const Caso& c : casos) {
        DestinoMemoria bytes;
        SaidaMatricial matriz(bytes, c.primeiro);
        ASSERT_TRUE(matriz.inicia());
        Paginador pag(matriz, 5);
        Escreve(pag, {3, 1});
        ASSERT_TRUE(pag.linhaEmBranco());  // one blank on the matrix, not an empty line
        ASSERT_TRUE(matriz.termina());
        EXPECT_EQ(bytes.bytes(), c.esperado);
        EXPECT_TRUE(matriz.inicioPagina().empty());
    }
}

TEST(PaginadorTest, MatrixLinesAreWindows1252) {
    DestinoMemoria bytes;
    SaidaMatricial matriz(bytes);
    ASSERT_TRUE(matriz.linha(QStringLiteral("AÇÃO é")));
    EXPECT_EQ(bytes.bytes(), QByteArray("A\xc7\xc3O \xe9\r\n"));
}

TEST(PaginadorTest, MatrixFileTargetsAndTheirFailures) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("saida.prn"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteudo antigo muito mais longo que o novo");
    }
    DestinoArquivo destino(arquivo);
    ASSERT_TRUE(destino.abre());
    SaidaMatricial matriz(destino);
    ASSERT_TRUE(matriz.inicia() && matriz.linha(QStringLiteral("L")) && matriz.termina());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x0f\r\nL\r\n\x12\r\n\x0c\r\n"));  // replaced

    for (const QString& ruim : {dir.path(), dir.filePath(QStringLiteral("nao/existe.prn"))}) {
        DestinoArquivo d(ruim);
        EXPECT_FALSE(d.abre()) << ruim.toStdString();
        EXPECT_TRUE(d.erro().contains(QDir::toNativeSeparators(ruim))) << d.erro().toStdString();
        SaidaMatricial m(d);
        EXPECT_FALSE(m.inicia());
        EXPECT_TRUE(m.falhou());
        EXPECT_EQ(m.erro(), d.erro());
    }
}

TEST(PaginadorTest, PageLengthsByOutput) {
    struct Caso {
        Impressao impressao;
        bool grande;
        int linhas, pdf, pontos;
    };
    const Caso casos[] = {
        {Impressao::Matricial, false, 60, 57, 0},
        {Impressao::Matricial, true, 60, 57, 0},
        {Impressao::GraficaPaisagem, false, 51, 57, 10},
        {Impressao::GraficaPaisagem, true, 51, 57, 10},
        {Impressao::GraficaRetrato, true, 73, 116, 10},
        {Impressao::GraficaRetrato, false, 104, 116, 7},
    };
    for (const Caso& c : casos) {
        const PaginaImpressa p = PaginaDaSaida(c.impressao, c.grande);
        EXPECT_EQ(p.linhas, c.linhas) << int(c.impressao) << c.grande;
        EXPECT_EQ(p.linhasPdf, c.pdf) << int(c.impressao) << c.grande;
        EXPECT_EQ(p.pontos, c.pontos) << int(c.impressao) << c.grande;
    }
}

TEST(PaginadorTest, MoreThan4999PagesGrowTheTable) {
    SaidaPrevia previa;
    Paginador pag(previa, 3);
    pag.defineCabecalho([](int p) { return QStringList{QStringLiteral("P%1").arg(p)}; });
    for (int i = 0; i < 6000; ++i) ASSERT_TRUE(pag.escreve({QStringLiteral("a"), QStringLiteral("b")}));
    ASSERT_TRUE(previa.termina());
    ASSERT_EQ(previa.paginas(), 6000);
    ASSERT_EQ(previa.inicioPagina().size(), 6002u);
    EXPECT_EQ(previa.textoPagina(5500), QStringLiteral("P5500\r\na\r\nb\r\n"));
    EXPECT_EQ(previa.inicioPagina().back(), previa.texto().size() + 1);

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    SaidaSpool spool(&buffer);
    Paginador p2(spool, 3);
    p2.defineCabecalho([](int) { return QStringList{QStringLiteral("H")}; });
    for (int i = 0; i < 5001; ++i) ASSERT_TRUE(p2.escreve({QStringLiteral("a"), QStringLiteral("b")}));
    ASSERT_TRUE(spool.termina());
    EXPECT_EQ(spool.inicioPagina()[5001], 5000 * 3 + 1);  // record numbers, from 1
    EXPECT_EQ(spool.inicioPagina()[5002], 5001 * 3 + 1);
    EXPECT_EQ(buffer.size(), qint64(5001) * 3 * kTamanhoRegistroSpool);
}

TEST(PaginadorTest, SpoolOutputStopsAtTheFirstFailedWrite) {
    QBuffer buffer;  // never opened: every write fails
    SaidaSpool spool(&buffer);
    Paginador pag(spool, 10);
    EXPECT_FALSE(pag.escreve({QStringLiteral("a")}));
    EXPECT_TRUE(spool.falhou());
    EXPECT_FALSE(pag.escreve({QStringLiteral("b")}));
    EXPECT_EQ(spool.registros(), 0);
}

TEST(PaginadorTest, PageRangeOfAPreviewAsRawBytes) {
    SaidaPrevia previa;
    Paginador pag(previa, 2);
    pag.defineCabecalho([](int p) { return QStringList{QStringLiteral("P%1").arg(p)}; });
    for (const char* l : {"um", "dois", "três"}) ASSERT_TRUE(pag.escreve({QString::fromUtf8(l)}));
    ASSERT_TRUE(previa.termina());
    const std::vector<qint64>& t = previa.inicioPagina();
    // Three copies of pages 2 to 3: 15; (page 2, 12, page 3, 12) three times; 18.
    const QByteArray copia("P2\r\ndois\r\n\x0c\r\nP3\r\ntr\xeas\r\n\x0c\r\n");
    EXPECT_EQ(PaginasMatriciais(previa.texto(), t, 2, 3, 3),
              QByteArray("\x0f\r\n") + copia + copia + copia + QByteArray("\x12\r\n"));
    // Pages the table does not hold are left out; no pages at all gives the two control lines.
    EXPECT_EQ(PaginasMatriciais(previa.texto(), t, 3, 9, 1),
              QByteArray("\x0f\r\nP3\r\ntr\xeas\r\n\x0c\r\n\x12\r\n"));
    EXPECT_EQ(PaginasMatriciais(QString(), {0}, 1, 1, 1), QByteArray("\x0f\r\n\x12\r\n"));
}

} // namespace relatorios
