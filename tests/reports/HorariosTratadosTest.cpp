// The treated-hours listing: which days are listed, the continuation lines of the later slots,
// a day's lines kept on one page.
#include "core/Apontamento.h"
#include "reports/ContextoConsole.h"
#include "reports/Paginador.h"
#include "reports/SaidaRelatorio.h"
#include "platform/text/Text.h"
#include "reports/acessos/CorposAcessos.h"
#include <gtest/gtest.h>
#include "ApoioTestes.h"
#include "CaminhosTeste.h"

namespace {

using Slots = std::vector<std::pair<int, QString>>;  // 1-based slot, punch

// Builds one day from three sparse slot lists. Slots are numbered from 1 as on the listing and
// stored from 0, so {5, "12.00"} lands in element 4. A slot number below 1 would index outside the
// arrays.
Apontamento Dia(int empregado, const QDate& data, const Slots& orig, const Slots& trat, const Slots& jus = {}) {
    Apontamento a;
    a.CodigoEmpregado = empregado;
    a.DataApontamento = data;
    // Both punch arrays start as five blanks in each slot, so a slot left out of both lists
    // compares as unchanged. The lists then overwrite only the slots a test names.
    a.Apont.fill(TextoCurto("     "));
    a.ApontOrig.fill(TextoCurto("     "));
    for (const auto& [s, v] : orig)
        a.ApontOrig[size_t(s - 1)] = v;
    for (const auto& [s, v] : trat)
        a.Apont[size_t(s - 1)] = v;
    for (const auto& [s, v] : jus)
        a.ApontJus[size_t(s - 1)] = v.toInt();
    return a;
}

// Each test first fills the rows of ctx, then calls Executa, which indexes them and lists every
// employee into the output it is given. The page count is left in paginas.
class HorariosTratados : public ::testing::Test {
protected:
    void SetUp() override {
        ctx.mRazaoSocial = QString("EMPRESA TESTE").leftJustified(40);
        ctx.mNumInscricao = "012.345.678/0001-95";
        ctx.opcoes.dtpDataInicial = QDate(2024, 3, 1);
        ctx.opcoes.dtpDataFinal = QDate(2024, 3, 31);
        // The first name has 43 characters, so the 40 given to padCut in Executa really cuts it.
        // The second is short and gets padded.
        for (const auto& [codigo, nome] : {std::pair{123, "MARIA APARECIDA DOS SANTOS OLIVEIRA PEREIRA"},
                                           std::pair{7, "JOSE"}}) {
            EmpregadoConsole e;
            e.CodigoEmpregado = codigo;
            e.Nome = nome;
            ctx.mRsEmpregados.push_back(e);
        }
    }
    void Executa(relatorios::SaidaRelatorio& saida) {
        // The index is built here and not in SetUp because the tests add their rows after SetUp.
        // Rows added later than this would not be in it.
        ctx.mRsApontamentos.indexa([](const Apontamento& a) { return a.CodigoEmpregado; });
        relatorios::Paginador pag(saida, 60);
        // A fixed issue date and time keeps the golden files independent of the clock.
        acessos::DefinePaginasHorariosTratados(pag, ctx, QDateTime(QDate(2024, 4, 2), QTime(9, 5, 7)));
        // The loop variable is the context's own cursor: empregadoAtual() follows it, so it has to
        // be set before the name is taken and the employee is listed.
        for (ctx.empregado = 0; ctx.empregado < qsizetype(ctx.mRsEmpregados.size()); ++ctx.empregado) {
            ctx.mNomeEmpregado = text::padCut(ctx.empregadoAtual().Nome, 40);
            acessos::ListaHorariosTratados(ctx, pag);
        }
        paginas = pag.pagina();
    }
    // Employee 123: a day changed in slot 5 only, one in slot 13 only, one unchanged with a
    // justification; then one-line days until `linhaAntes` lines stand on page 1, then employee
    // 7 with two three-line days.
    void Paginas(int linhaAntes) {
        // The 9 subtracted below is the five header lines plus two lines for each of the two
        // changed days; the unchanged day takes none. With linhaAntes 57, 48 one-line days follow
        // and 9 + 48 = 57.
        const QString a = "08.00", b = "12.00";
        auto& d = ctx.mRsApontamentos.linhas;
        d.push_back(Dia(123, QDate(2024, 3, 1), {{1, a}, {2, b}}, {{1, a}, {2, b}, {5, "13.00"}}, {{5, "12"}}));
        d.push_back(Dia(123, QDate(2024, 3, 2), {{1, a}, {13, "18.00"}}, {{1, a}, {13, "18.05"}}, {{13, "3"}}));
        d.push_back(Dia(123, QDate(2024, 3, 3), {{1, a}}, {{1, a}}, {{1, "5"}}));
        // The remainder keeps the dates between 4 and 23 March, inside the period; from i = 20 on,
        // the dates repeat for the same employee.
        for (int i = 0; i < linhaAntes - 9; ++i)
            d.push_back(Dia(123, QDate(2024, 3, 4).addDays(i % 20), {{1, a}}, {{1, "08.01"}}, {{1, "1"}}));
        // Only slot 9 differs, but slots 1 and 5 are filled too, so the day takes three lines of
        // four slots each.
        for (int i = 0; i < 2; ++i)
            d.push_back(Dia(7, QDate(2024, 3, 5 + i), {{1, a}, {5, b}, {9, "13.00"}}, {{1, a}, {5, b}, {9, "13.10"}},
                            {{9, "105"}}));
    }
    ContextoConsole ctx;
    // Stays 0 when a run lists nothing, since no page is opened.
    int paginas = 0;
};

TEST_F(HorariosTratados, ListsChangedDaysWithTheirSlotLines) {
    struct Caso {
        const char* nome;
        Apontamento dia;
        int listadas;        // the day's lines; 0 when it is not listed
        QStringList linhas;  // their texts, when given
    };
    // columns 1-54 of a first line of employee 7 on the 4th; slots as 23-character halves
    const QString inicio = "04/03/2024      7 " + QString("JOSE").leftJustified(33) + "   ";
    // A half is four punches of 5 characters with single blanks between them, 4 * 5 + 3 = 23. The
    // justifications are four 4-character cells joined by " / ", which gives 25.
    const QString cont(54, ' '), vazio(23, ' '), semJus = "     /      /      /     ";
    auto metade = [](const QString& primeiro) { return primeiro.leftJustified(5) + QString(18, ' '); };
    // The cases fix what counts as a change: a justification alone does not, a punch added or
    // removed does, and so does "08.00" against "08,00", as the texts are compared and not the
    // times. In the slot 13 case the blank first line is still printed, while slots 5 to 12 get no
    // line.
    const Caso casos[] = {
        {"unchanged, justified", Dia(7, QDate(2024, 3, 4), {{1, "08.00"}}, {{1, "08.00"}}, {{1, "12"}}), 0, {}},
        {"added in slot 5",
         Dia(7, QDate(2024, 3, 4), {{1, "08.00"}}, {{1, "08.00"}, {5, "12.00"}}, {{5, "12"}}), 2,
         {inicio + metade("08.00") + "   " + metade("08.00") + "   " + semJus,
          cont + vazio + "   " + metade("12.00") + "   " + "  12 /      /      /     "}},
        {"slot 13 only, slots 1-4 blank", Dia(7, QDate(2024, 3, 4), {{13, "18.00"}}, {}, {}), 2,
         {inicio + vazio + "   " + vazio + "   " + semJus, cont + metade("18.00") + "   " + vazio + "   " + semJus}},
        {"case differs", Dia(7, QDate(2024, 3, 4), {{1, "08.00"}}, {{1, "08,00"}}), 1, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ctx.mRsApontamentos.limpa();
        ctx.mRsApontamentos.linhas.push_back(c.dia);
        relatorios::SaidaPrevia previa;
        Executa(previa);
        // An unlisted day must leave no page header either, so the whole text is empty and there
        // are no lines to compare below.
        if (c.listadas == 0) {
            EXPECT_EQ(previa.texto(), QString());
            EXPECT_EQ(paginas, 0);
            continue;
        }
        // Skips the five header lines, leaving only the day's own.
        const QStringList linhas = relatorios::LinhasDoTexto(previa.texto()).mid(5);
        EXPECT_EQ(linhas.size(), c.listadas);
        if (!c.linhas.isEmpty())
            EXPECT_EQ(linhas, c.linhas);
    }
}

// A three-line day at line 57 fits page 1; at line 58 it opens page 2.
TEST_F(HorariosTratados, PreviewAt57MatchesGolden) {
    Paginas(57);
    relatorios::SaidaPrevia previa;
    Executa(previa);
    previa.termina();
    // 57 + 3 = 60 still fits, so it is the second three-line day that opens page 2.
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(previa.texto().toUtf8(), LeArquivo(TAVRINO_GOLDEN_DIR "/HorariosTratados57Previa.txt"));
}

TEST_F(HorariosTratados, RawAt58MatchesGolden) {
    Paginas(58);
    relatorios::DestinoMemoria bytes;
    relatorios::SaidaMatricial raw(bytes);
    raw.inicia();
    Executa(raw);
    raw.termina();
    // 58 + 3 = 61 exceeds the page, so both three-line days go to page 2. The count is 2 here as
    // well as at 57; only the golden file shows where the break fell.
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(bytes.bytes(), LeArquivo(TAVRINO_GOLDEN_DIR "/HorariosTratados58Matricial.txt"));
}

} // namespace
