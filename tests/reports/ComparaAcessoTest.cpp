// The comparison of the day's access entries with the first punches: who is listed, the line's
// columns, the page break at the 56th listed employee.
#include "reports/acessos/CorposAcessos.h"
#include "core/Apontamento.h"
#include "reports/ContextoConsole.h"
#include "reports/Paginador.h"
#include "reports/SaidaRelatorio.h"
#include <gtest/gtest.h>
#include <optional>
#include "ApoioTestes.h"
#include "CaminhosTeste.h"

namespace {

// Checks the report that sets the day's access entries beside the first punches. The fixture fills
// a console context with employees, access rows and day rows, then runs the comparison for one
// employee after another into a paginator and keeps the page number reached. One test walks
// single-employee cases and reads the printed line; the paged fixture loads 57 employees and
// compares two kinds of output with golden files. Employees must be added before the run, because
// the run indexes the tables.
struct Lado {
    std::vector<QString> entradas;    // the employee's access pairs of the day, in stored order
    std::optional<QString> apont01;   // no day row when unset
};

class ComparaAcesso : public ::testing::Test {
protected:
    void SetUp() override {
        ctx.mRazaoSocial = QString("EMPRESA TESTE").leftJustified(40);
        ctx.mNumInscricao = "012.345.678/0001-95";
        ctx.opcoes.dtpDataComparaAcesso = QDate(2024, 3, 5);
        ctx.opcoes.txtRelogioComparaAcesso = "  ";
    }
    // Each entry becomes one access row, numbered from 1, with a fixed exit of 17.00. Rows carry 5
    // March 2024, the day chosen in SetUp.
    void Empregado(int codigo, const QString& chapa, const Lado& l) {
        EmpregadoConsole e;
        e.CodigoEmpregado = codigo;
        e.NumeroChapa = chapa;
        e.Nome = QString("EMPREGADO %1").arg(codigo);
        ctx.mRsEmpregados.push_back(e);
        int seq = 0;
        for (const QString& en : l.entradas)
            ctx.mRsControleAcessos.linhas.push_back(
                {codigo, "20240305", QString::number(++seq), en, "17.00", 0, "1"});
        // A blank text still adds a day row with a blank first punch; only an unset value adds
        // none. The cases rely on that difference.
        if (l.apont01) {
            Apontamento a;
            a.CodigoEmpregado = codigo;
            a.DataApontamento = QDate(2024, 3, 5);
            a.Apont[0] = *l.apont01;
            ctx.mRsApontamentos.linhas.push_back(a);
        }
    }
    void Executa(relatorios::SaidaRelatorio& saida) {
        ctx.mRsControleAcessos.indexa([](const ControleAcessoConsole& a) { return a.CodigoEmpregado; });
        ctx.mRsApontamentos.indexa([](const Apontamento& a) { return a.CodigoEmpregado; });
        relatorios::Paginador pag(saida, 60);
        acessos::DefinePaginasComparacao(pag, ctx, QDate(2024, 3, 6));
        // The loop counter is the context's own employee index, so empregadoAtual() follows it.
        for (ctx.empregado = 0; ctx.empregado < qsizetype(ctx.mRsEmpregados.size()); ++ctx.empregado) {
            ctx.mNomeEmpregado = ctx.empregadoAtual().Nome.leftJustified(40);
            ctx.mDescricaoEstrutura = QString("01 PRODUCAO").leftJustified(41);
            acessos::ComparaAcessoApontamento(ctx, pag);
        }
        paginas = pag.pagina();
    }
    ContextoConsole ctx;
    int paginas = 0;
};

TEST_F(ComparaAcesso, ListsWhoHasTimeOnOneSideOnly) {
    struct Caso {
        const char* nome;
        Lado lado;
        // The entry fills positions 102 to 106 and the punch starts at 115. With a blank punch the
        // text is 18 characters long; without a day row it stops after 13.
        std::optional<QString> fim;  // positions 102 on of the line; unset: not listed
    };
    const Caso casos[] = {
        {"both sides", {{"07.58"}, "07.59"}, std::nullopt},
        {"neither side", {{}, std::nullopt}, std::nullopt},
        {"blank first punch", {{"07.58"}, "     "}, "07.58             "},
        {"no access row", {{}, "08.02"}, "             08.02"},
        {"exit-only first pair", {{" ", "08.00"}, "08.01"}, "             08.01"},
        {"access without day row", {{"07.30"}, std::nullopt}, "07.30        "},
        {"exit-only pair, no day row", {{" "}, std::nullopt}, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one fixture object, so options are set again and the three tables
        // emptied, or earlier employees would be listed too.
        SetUp();
        ctx.mRsEmpregados.clear();
        ctx.mRsControleAcessos.limpa();
        ctx.mRsApontamentos.limpa();
        Empregado(7, "0", c.lado);
        relatorios::SaidaPrevia previa;
        Executa(previa);
        if (!c.fim) {
            EXPECT_EQ(previa.texto(), QString());
            EXPECT_EQ(paginas, 0);
            EXPECT_FALSE(ctx.mImprimeRegistro);
            continue;
        }
        const QStringList linhas = relatorios::LinhasDoTexto(previa.texto());
        // Five lines precede the employee's, which is linhas[5]; the assertion stops the test
        // before a bad index.
        ASSERT_EQ(linhas.size(), 6);
        // badge 0 prints blank
        EXPECT_EQ(linhas[5].left(15), "     7         ");
        EXPECT_EQ(linhas[5].mid(101), *c.fim);
    }
}

// 56 listed employees (and one with both sides between them) on 60-line pages.
class ComparaAcessoPaginas : public ComparaAcesso {
protected:
    void SetUp() override {
        ComparaAcesso::SetUp();
        // Employee 30 has both times and is skipped, leaving 56 listed. Five heading lines leave
        // 55 of the 60 for employees, so employee 57 opens page 2.
        for (int e = 1; e <= 57; ++e) {
            if (e == 30)
                Empregado(e, "30", {{"07.58"}, "07.59"});
            else if (e % 2)
                Empregado(e, QString::number(e * 11), {{"07.5" + QString::number(e % 10)}, "     "});
            else
                Empregado(e, QString::number(e * 11), {{}, "08.0" + QString::number(e % 10)});
        }
    }
};

TEST_F(ComparaAcessoPaginas, PreviewMatchesGolden) {
    relatorios::SaidaPrevia previa;
    Executa(previa);
    previa.termina();
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(previa.texto().toUtf8(), LeArquivo(TAVRINO_GOLDEN_DIR "/ComparaAcessoPrevia.txt"));
}

TEST_F(ComparaAcessoPaginas, RawMatchesGolden) {
    relatorios::DestinoMemoria bytes;
    relatorios::SaidaMatricial raw(bytes);
    raw.inicia();
    Executa(raw);
    raw.termina();
    // Compared byte by byte, so the output from inicia() and termina() counts too.
    EXPECT_EQ(bytes.bytes(), LeArquivo(TAVRINO_GOLDEN_DIR "/ComparaAcessoMatricial.txt"));
}

} // namespace
