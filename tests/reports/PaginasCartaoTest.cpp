// The complete card's pages over the run's output: a day block that fits exactly, one line
// more, the preview's page filled to its length, the raw output's form feeds, "Formato PDF"
// between two cards, and the page number running across employees.
#include "core/Globals.h"
#include "reports/cartao/CorpoCartao.h"
#include <gtest/gtest.h>

using namespace cartao;

namespace {

struct CartaoEmMemoria {
    ContextoConsole ctx;
    CorpoCartao corpo;

    CartaoEmMemoria(int empregados, int dias, int linhasPagina, bool matricial = false) {
        ctx.modo = console::ModoConsole::porCodigo(QLatin1Char('1'));
        ctx.zeraInicioExecucao();
        ctx.opcoes.dtpDataInicial = QDate(2024, 1, 1);
        ctx.opcoes.dtpDataFinal = QDate(2024, 1, 31);
        ctx.opcoes.chkMatricial = matricial;
        ctx.opcoes.chkVisualisaAntes = !matricial;
        ctx.mLinhasPagina = linhasPagina;
        ctx.mLinhasPaginaPDF = 57;
        for (int e = 1; e <= empregados; ++e) {
            EmpregadoConsole em;
            em.CodigoEmpregado = e;
            em.DataAdmissao = QStringLiteral("20200101");
            ctx.mRsEmpregados.push_back(em);
            for (int d = 1; d <= dias; ++d) {
                Apontamento a;
                a.CodigoEmpregado = e;
                a.DataApontamento = QDate(2024, 1, d);
                ctx.mRsApontamentos.linhas.push_back(a);
            }
        }
        ctx.mRsApontamentos.indexa([](const Apontamento& a) { return a.CodigoEmpregado; });
    }
    void roda() {
        for (ctx.empregado = 0; ctx.empregado < qsizetype(ctx.mRsEmpregados.size()); ++ctx.empregado)
            corpo.Executa(ctx);
    }
    // The 1-based position of line i in the preview text.
    qint64 posicao(int i) const {
        qint64 n = 1;
        const QStringList l = linhas();
        for (int k = 0; k < i; ++k)
            n += l[k].size() + 2;
        return n;
    }
    QStringList linhas() const {
        QStringList l = ctx.mTextoPrevia.split(QStringLiteral("\r\n"));
        l.removeLast();
        return l;
    }
};

} // namespace

TEST(PaginasCartaoTest, DayBlocksFitExactlyOrStartAFilledPage) {
    // Header 11 + 3 days = 14 lines: the third day fits exactly, the fourth starts page 2
    // after the preview's page was filled with empty lines up to 56 lines.
    CartaoEmMemoria x(1, 4, 14);
    x.roda();
    const QStringList l = x.linhas();
    ASSERT_GE(l.size(), 56 + 11 + 1);
    EXPECT_TRUE(l[13].startsWith(QLatin1String("|03/01/2024")));
    for (int i = 14; i < 56; ++i)
        EXPECT_EQ(l[i], "") << i;
    EXPECT_EQ(l[56], RegraCartao());
    EXPECT_TRUE(l[57].contains(QLatin1String("Seq:       2 |")));
    EXPECT_TRUE(l[67].startsWith(QLatin1String("|04/01/2024")));
    ASSERT_EQ(x.ctx.mInicioPagina.size(), 4u);
    EXPECT_EQ(x.ctx.mInicioPagina[1], 1);
    EXPECT_EQ(x.ctx.mInicioPagina[2], x.posicao(56));
    // The totals block (nine lines and the blank one) did not fit page 2 either.
    EXPECT_EQ(x.ctx.mPagina, 3);
    EXPECT_EQ(x.ctx.mLinha, 11 + 10);
}

TEST(PaginasCartaoTest, RawOutputHasFormFeedsAndNoFilling) {
    CartaoEmMemoria x(2, 1, 60, true);
    x.roda();
    const QByteArray& b = x.ctx.mSaidaMatricial;
    EXPECT_TRUE(b.startsWith("\x0c\r\n|----"));
    EXPECT_EQ(b.count("\x0c\r\n"), 2);
    EXPECT_FALSE(b.contains("\r\n\r\n"));
    EXPECT_TRUE(b.contains(" \r\n\x0c\r\n"));  // the block's blank line, then the next card
    EXPECT_TRUE(b.contains("Seq:       2 |"));
    EXPECT_TRUE(x.ctx.mTextoPrevia.isEmpty());
    EXPECT_EQ(x.ctx.mPagina, 2);
}

TEST(PaginasCartaoTest, PdfFillsThePageBeforeTheNextCardWithoutPreview) {
    CartaoEmMemoria x(2, 1, 60);
    x.ctx.opcoes.chkVisualisaAntes = false;
    x.ctx.opcoes.chkPDF = true;
    x.roda();
    const QStringList l = x.linhas();
    // Card 1: 11 + 1 + 10 = 22 lines, filled up to 56; card 2 starts at line 57.
    EXPECT_EQ(l[21], "");
    EXPECT_EQ(l[55], "");
    EXPECT_EQ(l[56], RegraCartao());
    EXPECT_EQ(x.ctx.mInicioPagina[2], x.posicao(56));
}
