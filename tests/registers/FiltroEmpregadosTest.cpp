// The employee filter's statement: conditions joined by E and OU inside one group after the
// company and the user's structures, every value bound, dates as year-month-day text, "%"
// on text columns only; the checks' messages in row order; the header-click sort.
#include "core/Globals.h"
#include "registers/FiltroEmpregados.h"
#include <gtest/gtest.h>
#include "support/ImpressaoTextos.h"

namespace {

// Joins the bound values with bars so that a case can state them as plain text: 7, "01", "5" and
// "F" become "7|01|5|F". The comparison therefore covers the order and the text of the values, not
// their variant types.
QString Parametros(const QVariantList& l) {
    QStringList r;
    for (const QVariant& v : l) r << v.toString();
    return r.join('|');
}

TEST(FiltroEmpregados, RowsGiveOneBoundGroupAfterTheCompanyAndStructures) {
    // The "decimal" case depends on this global: with a comma as separator, "44,5" is a number and
    // is bound as "44.5".
    gSeparadorDecimal = ",";
    struct Caso {
        const char* nome;
        QList<LinhaFiltro> linhas;
        const char* ordem;
        const char* condicoes;   // the group, as the statement holds it
        const char* parametros;  // after the company and the structure's value
        // An empty order box sorts by CodigoEmpregado, and a typed "cargo" comes out with the
        // column's own spelling, "Cargo".
        const char* ordemSql;
    };
    // The two flags are the row's E and OU options, which join it to the next row in use. With E
    // set here, the Sexo row that follows gives "Cargo = ? And Sexo = ?".
    LinhaFiltro e{"Cargo", "=", "5", true, false};
    const Caso casos[] = {
        {"prefix with %", {{"Nome", "%", "SIL"}}, "", "Nome Like ?", "SIL%", "CodigoEmpregado"},
        {"% kept", {{"Nome", "%", "S%A%"}}, "Nome", "Nome Like ?", "S%A%", "Nome"},
        {"date", {{"DataAdmissao", ">=", "01/01/2020"}}, "",
         "(RTrim(DataAdmissao) <> '' And DataAdmissao >= ?)", "20200101", "CodigoEmpregado"},
        {"E", {e, {"Sexo", "=", "F"}}, "", "Cargo = ? And Sexo = ?", "5|F", "CodigoEmpregado"},
        {"E then OU",
         {{"Cargo", "=", "5", true}, {"Sexo", "=", "F", false, true}, {"Nome", "=", "ANA"}},
         "",
         "Cargo = ? And Sexo = ? Or Nome = ?",
         "5|F|ANA",
         "CodigoEmpregado"},
        // Row 2 unused: the join before row 3 is row 2's option.
        {"gap", {{"Cargo", "=", "5", true}, {"", "", "", false, true}, {"Sexo", "=", "F"}}, "",
         "Cargo = ? Or Sexo = ?", "5|F", "CodigoEmpregado"},
        {"quote", {{"Nome", "=", "D'AVILA"}}, "", "Nome = ?", "D'AVILA", "CodigoEmpregado"},
        {"decimal", {{"BaseMensalHoras", "<", "44,5"}}, "", "BaseMensalHoras < ?", "44.5",
         "CodigoEmpregado"},
        {"blank sign ignored", {{"Nome", "", "X"}, {"Sexo", "=", "M"}}, "", "Sexo = ?", "M",
         "CodigoEmpregado"},
        {"typed prefixes", {{"nom", "=", "ANA"}}, "cargo", "Nome = ?", "ANA", "Cargo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The structure condition goes in ready made, with its own value beside it. Its text and
        // its list must hold the same number of placeholders and values.
        const FiltroMontado f =
            MontaFiltro(c.linhas, c.ordem, 7, " And (Estrutura = ?) ", {"01"});
        // The message is built only when the check fails, so first() is not reached on an empty
        // list. Stopping here also avoids comparing a statement that was not built.
        ASSERT_TRUE(f.falhas.isEmpty()) << f.falhas.first().mensagem.toStdString();
        // The two blanks before the last "And" are expected: the structure text ends in one and
        // the group begins with another. The group's parentheses keep an Or between rows from
        // reaching past the company and structure conditions.
        EXPECT_EQ(f.sql, QStringLiteral("Select * from dnvEmpregados Where CodigoEmpresa = ? And "
                                        "(Estrutura = ?)  And (") +
                             c.condicoes + ") Order by " + c.ordemSql);
        // Placeholders are filled by position, so the values must follow the statement: company 7,
        // structure "01", then the rows.
        EXPECT_EQ(Parametros(f.parametros), QStringLiteral("7|01|") + c.parametros);
    }
    const FiltroMontado f = MontaFiltro({{"Nome", "%", "SIL"}}, "", 7, "", {});
    EXPECT_EQ(f.valores.first(), "SIL%");  // the value box shows the pattern
}

TEST(FiltroEmpregados, ChecksSayWhatIsMissingInRowOrder) {
    gSeparadorDecimal = ",";
    using C = ControleFiltro;
    // Rows count from 0, so the message about the "segundo filtro" goes with linha 1.
    struct Falha {
        const char* mensagem;
        int linha;
        C controle;
    };
    struct Caso {
        const char* nome;
        QList<LinhaFiltro> linhas;
        QList<Falha> falhas;
    };
    // In "join", row 0 chose neither option and row 1 is blank, so the missing join before row 2
    // is reported at row 1. "two rows in order" shows that a fault in one row does not stop the
    // check of the next.
    const Caso casos[] = {
        {"sign", {{"Nome", "=>", "A"}}, {{"Sinal inválido", 0, C::Sinal}}},
        {"field", {{"", "=", "A"}}, {{"Falta definir o campo para comparação", 0, C::Campo}}},
        {"% on a number",
         {{"Cargo", "%", "5"}},
         {{"Sinal permitido somente para campos alfanuméricos", 0, C::Sinal}}},
        {"value", {{"Nome", "=", " "}}, {{"Falta informar a variável para comparação", 0, C::Valor}}},
        {"join",
         {{"Nome", "=", "A"}, {"", "", ""}, {"Sexo", "=", "F"}},
         {{"Falta definir a condição E/OU para o segundo filtro", 1, C::CondicaoE}}},
        {"two rows in order",
         {{"Nome", "=>", "A", true}, {"Nome", "=", ""}},
         {{"Sinal inválido", 0, C::Sinal}, {"Falta informar a variável para comparação", 1, C::Valor}}},
        {"number", {{"Cargo", "=", "5a"}}, {{"Valor inválido para comparação", 0, C::Valor}}},
        {"date", {{"DataNascimento", "=", "31/02/2020"}}, {{"Valor inválido para comparação", 0, C::Valor}}},
        {"unknown field", {{"xyz", "=", "1"}}, {{"Campo escolhido para filtro inválido!", 0, C::Campo}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const FiltroMontado f = MontaFiltro(c.linhas, "", 1, "", {});
        // A filter with a fault gives no statement at all, not one made from its good rows.
        EXPECT_TRUE(f.sql.isEmpty());
        // The loop below indexes both lists by the expected size, so a shorter result has to stop
        // the test here.
        ASSERT_EQ(f.falhas.size(), c.falhas.size());
        for (qsizetype i = 0; i < c.falhas.size(); ++i) {
            EXPECT_EQ(f.falhas[i].mensagem, QString::fromUtf8(c.falhas[i].mensagem));
            EXPECT_EQ(f.falhas[i].linha, c.falhas[i].linha);
            EXPECT_EQ(f.falhas[i].controle, c.falhas[i].controle);
        }
    }
    // An order box that names no entry.
    const FiltroMontado ordem = MontaFiltro({{"Nome", "=", "A"}}, "xyz", 1, "", {});
    ASSERT_EQ(ordem.falhas.size(), 1);
    EXPECT_EQ(ordem.falhas[0].controle, C::Ordem);
    // The unmatched text comes back in upper case.
    EXPECT_EQ(ordem.ordem, "XYZ");
    // Every sign blank: nothing to do and nothing said.
    const FiltroMontado nada = MontaFiltro({{"Nome", "", "A"}, {"", " ", ""}}, "", 1, "", {});
    // semCondicao tells this result from a failure, which also leaves the statement empty. Row 0
    // has a field and a value, but without a sign it is skipped before either is checked.
    EXPECT_TRUE(nada.semCondicao);
    EXPECT_TRUE(nada.falhas.isEmpty());
}

TEST(FiltroEmpregados, TheFieldListAndItsPrefixes) {
    EXPECT_EQ(CamposFiltro().size(), 38);
    // Matching ignores case and surrounding blanks and accepts a prefix. No match gives an empty
    // optional, which "-" makes visible in the comparison.
    EXPECT_EQ(CampoFiltroDe("NUM").value_or("-"), "Numero");
    EXPECT_EQ(CampoFiltroDe(" nome ").value_or("-"), "Nome");
    EXPECT_EQ(CampoFiltroDe("xyz").value_or("-"), "-");
    EXPECT_EQ(SinaisFiltro().size(), 7);
}

TEST(FiltroEmpregados, AHeaderClickTogglesItsColumnAndSortsAnyOtherAscending) {
    struct Passo {
        const char* clicada;
        const char* coluna;
        bool descendente;
    };
    // Both variables are changed in place by each click and carried to the next step, so the order
    // of the steps matters.
    QString coluna = "CodigoEmpregado";
    bool desc = false;
    const Passo passos[] = {{"Nome", "Nome", false}, {"Nome", "Nome", true},
                            {"Nome", "Nome", false}, {"CodigoEmpregado", "CodigoEmpregado", false},
                            {"CodigoEmpresa", "CodigoEmpregado", false}};  // not in the list
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.clicada);
        OrdemAposClique(p.clicada, coluna, desc);
        EXPECT_EQ(coluna, p.coluna);
        EXPECT_EQ(desc, p.descendente);
    }
    // The condition text brings its own leading " And ", and only a descending sort adds a keyword
    // after the column.
    EXPECT_EQ(SqlEmpregados(" And (x = ?)", "Nome", true),
              "Select * from dnvEmpregados Where CodigoEmpresa = ? And (x = ?) Order by Nome DESC");
}

}  // namespace
