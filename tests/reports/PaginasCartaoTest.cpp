// The complete card's pages over the run's output: a day block that fits exactly, one line
// more, the preview's page filled to its length, the raw output's form feeds, "Formato PDF"
// between two cards, and the page number running across employees.
#include "core/Globals.h"
#include "reports/SaidaConsole.h"
#include "reports/cartao/CorpoCartao.h"
#include <gtest/gtest.h>

using namespace cartao;

namespace {

struct CartaoEmMemoria {
    ContextoConsole ctx;
    CorpoCartao corpo;
    relatorios::DestinoMemoria* bytes = nullptr;

    // `batidas` punches a day (6 take two lines with the bank column).
    CartaoEmMemoria(int empregados, int dias, int batidas, bool matricial = false, bool previa = true,
                    bool pdf = false) {
        ctx.modo = console::ModoConsole::porCodigo(QLatin1Char('1'));
        ctx.zeraInicioExecucao();
        ctx.opcoes.dtpDataInicial = QDate(2024, 1, 1);
        ctx.opcoes.dtpDataFinal = QDate(2024, 1, 31);
        ctx.opcoes.chkMatricial = matricial;
        ctx.opcoes.chkVisualisaAntes = previa;
        ctx.opcoes.chkPDF = pdf;
        relatorios::OpcoesSaida s;
        s.visualisaAntes = previa;
        s.matricial = matricial;
        s.pdf = pdf;
        ctx.saida = std::make_unique<relatorios::SaidaConsole>(
            s,
            [this](QString*) {
                auto d = std::make_unique<relatorios::DestinoMemoria>();
                bytes = d.get();
                return d;
            },
            nullptr);
        EXPECT_TRUE(ctx.saida->inicia());
        ctx.mLinhasPagina = ctx.saida->pagina().linhas;
        ctx.mLinhasPaginaPDF = ctx.saida->pagina().linhasPdf;
        for (int e = 1; e <= empregados; ++e) {
            EmpregadoConsole em;
            em.CodigoEmpregado = e;
            em.DataAdmissao = QStringLiteral("20200101");
            ctx.mRsEmpregados.push_back(em);
            for (int d = 1; d <= dias; ++d) {
                Apontamento a;
                a.CodigoEmpregado = e;
                a.DataApontamento = QDate(2024, 1, d);
                for (int b = 0; b < batidas; ++b)
                    a.Apont[size_t(b)] = QStringLiteral("08.00");
                ctx.mRsApontamentos.linhas.push_back(a);
            }
        }
        ctx.mRsApontamentos.indexa([](const Apontamento& a) { return a.CodigoEmpregado; });
    }
    void roda() {
        for (ctx.empregado = 0; ctx.empregado < qsizetype(ctx.mRsEmpregados.size()); ++ctx.empregado)
            corpo.Executa(ctx);
    }
    QStringList linhas() const {
        QStringList l = ctx.saida->previa()->texto().split(QStringLiteral("\r\n"));
        l.removeLast();
        return l;
    }
    // The 1-based position of line i in the preview text.
    qint64 posicao(int i) const {
        qint64 n = 1;
        const QStringList l = linhas();
        for (int k = 0; k < i; ++k)
            n += l[k].size() + 2;
        return n;
    }
};

} // namespace

TEST(PaginasCartaoTest, DayBlocksFitExactlyOrStartAFilledPage) {
    // Landscape pages of 51 lines: header 11 + 20 days of two lines fit exactly; the 21st day
    // starts page 2 after the preview's page was filled with empty lines up to 56 lines.
    CartaoEmMemoria x(1, 21, 6);
    x.roda();
    const QStringList l = x.linhas();
    ASSERT_GE(l.size(), 56 + 11 + 2);
    EXPECT_TRUE(l[49].startsWith(QLatin1String("|20/01/2024")));
    for (int i = 51; i < 56; ++i)
        EXPECT_EQ(l[i], "") << i;
    EXPECT_EQ(l[56], RegraCartao());
    EXPECT_TRUE(l[57].contains(QLatin1String("Seq:       2 ")));
    EXPECT_TRUE(l[67].startsWith(QLatin1String("|21/01/2024")));
    const std::vector<qint64>& inicio = x.ctx.saida->previa()->inicioPagina();
    ASSERT_GE(inicio.size(), 3u);
    EXPECT_EQ(inicio[1], 1);
    EXPECT_EQ(inicio[2], x.posicao(56));
    // The totals block (nine lines and the blank one) fits below the day.
    EXPECT_EQ(x.ctx.mPagina, 2);
    EXPECT_EQ(x.ctx.mLinha, 11 + 2 + 10);
}

TEST(PaginasCartaoTest, RawOutputHasFormFeedsAndNoFilling) {
    CartaoEmMemoria x(2, 1, 4, true, false);
    x.roda();
    ASSERT_NE(x.bytes, nullptr);
    const QByteArray& b = x.bytes->bytes();
    EXPECT_TRUE(b.startsWith("\x0f\r\n\x0c\r\n|----"));
    EXPECT_EQ(b.count("\x0c\r\n"), 2);
    EXPECT_FALSE(b.contains("\r\n\r\n"));
    EXPECT_TRUE(b.contains(" \r\n\x0c\r\n"));  // the block's blank line, then the next card
    EXPECT_TRUE(b.contains("Seq:       2 "));
    EXPECT_EQ(x.ctx.mPagina, 2);
}

TEST(PaginasCartaoTest, PdfFillsThePageBeforeTheNextCardWithoutPreview) {
    CartaoEmMemoria x(2, 1, 4, false, false, true);
    x.roda();
    const QStringList l = x.linhas();
    // Card 1: 11 + 1 + 10 = 22 lines, filled up to 56; card 2 starts at line 57.
    EXPECT_EQ(l[21], "");
    EXPECT_EQ(l[55], "");
    EXPECT_EQ(l[56], RegraCartao());
    EXPECT_EQ(x.ctx.saida->previa()->inicioPagina()[2], x.posicao(56));
}
