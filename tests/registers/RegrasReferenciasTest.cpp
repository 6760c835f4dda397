// The reference registers' rules without a window: key kinds, the search pattern, the
// percentage box, the occupation list items and the listing records.
#include "CadastroTeste.h"
#include "registers/RegrasReferencias.h"

namespace {

TEST(RegrasReferencias, KeyKinds) {
    // Text keys go to upper case, accented letters included, so "çã" must not be left as typed.
    EXPECT_EQ(ChaveTextoAoSair("sp"), "SP");
    EXPECT_EQ(ChaveTextoAoSair("çã"), "ÇÃ");
    // Blanks are dropped wherever they stand, so "1 2" reads as 12, while any other foreign
    // character ends the number: "1a2" gives 1. Text with no leading number gives 0, the same
    // value as an empty box or "0000", so 0 cannot tell these apart.
    const std::pair<const char*, qlonglong> numeros[] = {
        {"0012", 12}, {"12  ", 12}, {" 7  ", 7}, {"1 2", 12}, {"-5", -5}, {"1a2", 1},
        {"", 0},      {"    ", 0},  {"0000", 0}, {"abc", 0}, {"-", 0},   {"+3", 3},
    };
    for (const auto& [t, v] : numeros) EXPECT_EQ(ValorChaveNumerica(t), v) << t;
}

TEST(RegrasReferencias, DescriptionSearchIsALikePatternIgnoringCase) {
    // A "%" is added only when the pattern does not already end in one. A plain text is therefore
    // a search by prefix: "hor" finds "HORAS EXTRAS", but "EXTRAS" needs a "%" in front.
    EXPECT_EQ(PadraoBusca("HOR"), "HOR%");
    EXPECT_EQ(PadraoBusca("HOR%"), "HOR%");
    struct Caso {
        const char* texto;
        const char* busca;
        bool casa;
    };
    // "_" stands for exactly one character, so "H_RAS" matches and "H_AS" does not. In "ABABC"
    // against "%ABC" the first "AB" is a false start: the matcher has to go back and try again
    // from the third character.
    const Caso casos[] = {
        {"HORAS EXTRAS", "hor", true},      {"HORAS EXTRAS", "EXTRAS", false},
        {"HORAS EXTRAS", "%EXTRAS", true},  {"HORAS EXTRAS", "h%x%s", true},
        {"HORAS EXTRAS", "H_RAS", true},    {"HORAS EXTRAS", "H_AS", false},
        {"São Paulo", "SÃO", true},         {"O'Brien \"x\"", "o'b", true},
        {"", "%", true},                    {"AB", "ABC", false},
        {"A%B", "A%", true},                {"ABABC", "%ABC", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CasaPadrao(QString::fromUtf8(c.texto), PadraoBusca(QString::fromUtf8(c.busca))),
                  c.casa)
            << c.texto << " / " << c.busca;
}

TEST(RegrasReferencias, PercentageBox) {
    gSeparadorDecimal = ",";
    struct Caso {
        const char* digitado;
        const char* aoSair;   // nullptr: refused
        const char* aoEntrar; // the box entered again (from what leaving left)
        double gravado;
    };
    // Leaving the box pads the number to six characters with two decimals. A typed zero turns into
    // six blanks, so it reads afterwards as an empty box, yet an empty or blank text is left at
    // the length it had.
    const Caso casos[] = {
        {"50", " 50,00", "50", 50},      {"7,5", "  7,50", "7,5", 7.5},
        {"1234", "1234,00", "1234", 1234}, {"0", "      ", "", 0},
        {"", "", "", 0},                 {"  ", "  ", "", 0},
        // Refused: entered again, the plain number of its digits; a save stores no number.
        {"1a2", nullptr, "12", 0},       {"abc", nullptr, "", 0},
        {"1,2,3", nullptr, "1,2", 0},    {",", nullptr, "", 0},
        // The Brazilian form: the point alone is the decimal sign, before a comma it groups.
        {"7.5", "  7,50", "7,5", 7.5},   {"1.234,5", "1234,50", "1234,5", 1234.5},
        {",5", "   ,50", "0,5", 0.5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        const auto saida = PercentualAoSair(c.digitado);
        EXPECT_EQ(saida.has_value(), c.aoSair != nullptr);
        // What the box holds after it is left: the formatted text or, when refused, the typed text
        // untouched. Entering again and saving both start from this content, which is why "1,2,3"
        // shows as "1,2" on entry but is stored as 0.
        const QString caixa = saida ? *saida : QString::fromLatin1(c.digitado);
        if (saida) EXPECT_EQ(*saida, c.aoSair);
        EXPECT_EQ(PercentualAoEntrar(caixa), c.aoEntrar);
        EXPECT_DOUBLE_EQ(PercentualGravado(caixa), c.gravado);
    }
    // The same functions follow the global separator at each call, so "7.5" is now written with a
    // point. The comma is put back at the end for whatever runs next in the process.
    gSeparadorDecimal = ".";
    EXPECT_EQ(PercentualAoSair("7.5"), "  7.50");
    EXPECT_EQ(PercentualAoEntrar("  7.50"), "7.5");
    gSeparadorDecimal = ",";
}

TEST(RegrasReferencias, OccupationListItems) {
    EXPECT_EQ(ItemCBO("252105", "Administrador"), "252105-Administrador");
    EXPECT_EQ(CodigoCBO("252105-Administrador"), "252105");
    // The code is cut by length, the first six characters, and not at the dash. A shorter text
    // such as "12" comes back whole.
    EXPECT_EQ(CodigoCBO("25210599"), "252105");
    EXPECT_EQ(CodigoCBO("12"), "12");
}

TEST(RegrasReferencias, ListingRecords) {
    gSeparadorDecimal = ",";
    // Exactly one full line of a cause's description; one character more forces a continuation
    // line. The eight blanks of b indent that line to the column where the description starts.
    const QString x70(70, 'x');
    const QString b(8, ' ');
    struct Caso {
        const char* nome;
        QStringList linhas;
        QStringList esperado;
    };
    // A cause fills lines of 70 and pads each one, so 71 characters give a second line of "y" and
    // 69 blanks, and whatever passes 140 is lost. A situation breaks at 40 and leaves its second
    // line unpadded. Blanks beyond the first line do not open another. A state's name is never
    // cut: a 21st character pushes the later columns right.
    const Caso casos[] = {
        {"state", {LinhaEstado("SP", "Sao Paulo", "01000", "19999")},
         {" SP    Sao Paulo              01000        19999"}},
        {"state, 20-character name",
         {LinhaEstado("MG", "12345678901234567890", "30000", "39999")},
         {" MG    12345678901234567890   30000        39999"}},
        {"state, longer name pushes on",
         {LinhaEstado("MG", "123456789012345678901", "3", "4")},
         {" MG    123456789012345678901   3        4"}},
        {"cause, one line", LinhasCausaRescisao("01", "Pedido"),
         {"  01    Pedido" + QString(64, ' ')}},
        {"cause, 70 characters", LinhasCausaRescisao("02", x70), {"  02    " + x70}},
        {"cause, blanks past 70", LinhasCausaRescisao("03", x70 + "   "), {"  03    " + x70}},
        {"cause, continuation", LinhasCausaRescisao("04", x70 + "y"),
         {"  04    " + x70, b + "y" + QString(69, ' ')}},
        {"cause, cut at 140", LinhasCausaRescisao("05", x70 + x70 + "zz"),
         {"  05    " + x70, b + x70}},
        {"cause, one-character code", LinhasCausaRescisao("A", "B"),
         {"  A     B" + QString(69, ' ')}},
        {"situation, 40", LinhasSituacaoRAIS("10", QString(40, 'd')),
         {"  10    " + QString(40, 'd')}},
        {"situation, 41", LinhasSituacaoRAIS("10", QString(40, 'd') + "e"),
         {"  10    " + QString(40, 'd'), b + "e"}},
        {"situation, blanks past 40", LinhasSituacaoRAIS("10", QString(40, 'd') + "  "),
         {"  10    " + QString(40, 'd')}},
        {"situation, empty", LinhasSituacaoRAIS("11", ""), {"  11    " + QString(40, ' ')}},
        {"job title", {LinhaCargo(7, "Auxiliar", "411005")},
         {"    7   Auxiliar                        411005"}},
        {"job title, no occupation", {LinhaCargo(1234, "Gerente", "")},
         {" 1234   Gerente" + QString(23, ' ') + "  "}},
        {"event", {LinhaEvento(12, "HORAS EXTRAS", "R", 50.0)},
         {"  12    HORAS EXTRAS                       R      50,00"}},
        {"event, empty columns", {LinhaEvento(3, "", "", QVariant())},
         {"   3" + QString(51, ' ')}},
    };
    for (const Caso& c : casos) EXPECT_EQ(c.linhas, c.esperado) << c.nome;

    // The event record of code 12: code in 3-4, description from 9, type in 44, the
    // percentage in 50-55 under a heading that ends its "TIPO" in 44.
    const QString e = LinhaEvento(12, "HORAS EXTRAS", "R", 50.0);
    // Columns in the note above count from 1 and mid() and at() from 0, so column 44 is index 43.
    // The heading is taken from the listing's own definition, so moving a column in the record or
    // in the heading alone makes these checks fail.
    const QString cab = ListagemDe(Referencia::EventosFiscal).cabecalho;
    EXPECT_EQ(e.size(), 55);
    EXPECT_EQ(e.mid(2, 2), "12");
    EXPECT_EQ(e.mid(8, 5), "HORAS");
    EXPECT_EQ(e.at(43), 'R');
    EXPECT_EQ(cab.mid(40, 4), "TIPO");
    EXPECT_EQ(cab.mid(47, 6), "% H.E.");
    EXPECT_EQ(e.mid(49, 6), " 50,00");
}

} // namespace
