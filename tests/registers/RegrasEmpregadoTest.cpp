// The employee's field checks over the reference rows loaded with the pick lists: what each
// coded box accepts, rewrites and says, the level rule of the structure, the function taken
// from the job title, and the hour, badge, registration and CPF checks.
#include "core/Globals.h"
#include "registers/RegrasEmpregado.h"
#include <string>
#include <QStringList>
#include <gtest/gtest.h>
#include "support/ImpressaoTextos.h"

namespace {

// One small set of rows for the whole file. The structure codes nest as prefixes, 01 then 0101
// then 010101, and tamanhoEstrutura is 6, so only a six-character code stands at the last level.
// The job titles have one- and two-digit codes so that the padding of the list items shows.
ReferenciasEmpregado Referencias() {
    ReferenciasEmpregado r;
    r.estados = {{"MG", {}}, {"SP", {}}};
    r.cargos = {{"5", "Soldador"}, {"12", "Torneiro"}};
    r.situacoes = {{"01", "Ativo"}};
    r.causasRescisao = {{"31", "Transferência"}};
    r.horarios = {{"7", "Turno A"}};
    r.regras = {{"3", "Padrão"}};
    r.eventos = {{"2", "Folha"}};
    r.estruturasLidas = true;
    r.tamanhoEstrutura = 6;
    r.estruturas = {{"01", "Fábrica"}, {"0101", "Usinagem"}, {"010101", "Tornos"}};
    return r;
}

// Each row runs one box's text through VerificaLista and compares all it gives back: the text to
// leave in the box, the messages in order, whether the value is refused and whether the box wants
// the focus. Job title, schedule, rule and structure keep the text as typed, while state,
// situation and form of payment are cut down to the bare code.
TEST(RegrasEmpregado, CodedBoxesAcceptRewriteOrRefuse) {
    struct Caso {
        ListaEmpregado lista;
        const char* texto;
        const char* depois;     // the box's text afterwards
        const char* mensagens;  // joined by "|"
        bool invalida;
    };
    const QString nivel =
        "A Estrutura Organizacional selecionada não corresponde ao último nível !";
    // The table keeps pointers: the texts it points into must outlive it.
    const std::string msgNivel = nivel.toStdString();
    // The order matters: the unknown code is reported before the wrong level. "02" earns both
    // messages, being unregistered and only two characters long, while "020202" has the full six
    // and earns only the first.
    const std::string msgInvalidoENivel =
        ("Código da Estrutura Organizacional inválido!|" + nivel).toStdString();
    const Caso casos[] = {
        {ListaEmpregado::Cargo, "  12 Torneiro", "  12 Torneiro", "", false},
        {ListaEmpregado::Cargo, "12", "12", "", false},
        {ListaEmpregado::Cargo, "Torneiro", "Torneiro", "Código do Cargo inválido!", true},
        {ListaEmpregado::Cargo, "   ", "   ", "", false},
        {ListaEmpregado::Estado, "sp", "SP", "", false},
        {ListaEmpregado::Estado, "mgx", "MG", "", false},            // cut to two first
        {ListaEmpregado::Estado, "rj", "RJ", "Sigla do Estado inválida!", true},
        {ListaEmpregado::Situacao, "01 Ativo", "01", "", false},
        {ListaEmpregado::Situacao, "02", "02", "Situação do Empregado inválida!", true},
        {ListaEmpregado::Causa, "31", "31", "", false},
        {ListaEmpregado::Horario, "   7 Turno A", "   7 Turno A", "", false},
        {ListaEmpregado::Horario, "8", "8", "Código do Horário de Trabalho inválido!", true},
        // Rules and event tables: no code above 0 is refused without a search.
        {ListaEmpregado::Regra, "  3-Padrão", "  3-Padrão", "", false},
        {ListaEmpregado::Regra, "0", "0", "Regra Apontamento inválida !", true},
        {ListaEmpregado::Regra, "abc", "abc", "Regra Apontamento inválida !", true},
        {ListaEmpregado::Evento, "9", "9", "Evento Apontamento inválido !", true},
        // The form of payment: required, "1" or "5" only.
        {ListaEmpregado::FormaPagamento, "5-Horista", "5", "", false},
        {ListaEmpregado::FormaPagamento, "", "", "Forma de Pagamento é um campo obrigatório!", true},
        {ListaEmpregado::FormaPagamento, "2", "2", "Forma de Pagamento inválida!", true},
        // Widths 2, 2, 2: only a registered node of the last level passes.
        {ListaEmpregado::Estrutura, "010101 Tornos", "010101 Tornos", "", false},
        {ListaEmpregado::Estrutura, "010101XYZ", "010101XYZ", "", false},  // the first six
        {ListaEmpregado::Estrutura, "01          Fábrica", "01          Fábrica",
         msgNivel.c_str(), true},
        {ListaEmpregado::Estrutura, "02", "02",
         msgInvalidoENivel.c_str(), true},
        {ListaEmpregado::Estrutura, "020202", "020202",
         "Código da Estrutura Organizacional inválido!", true},
        {ListaEmpregado::Estrutura, " ", " ", "Estrutura Organizacional é um campo obrigatório !",
         true},
    };
    // Built once and const, so no case can change the tables for the next one.
    const ReferenciasEmpregado r = Referencias();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const VerificacaoCampo v = VerificaLista(c.lista, QString::fromUtf8(c.texto), r);
        EXPECT_EQ(v.texto, QString::fromUtf8(c.depois));
        // Joining the list lets one string pin both the number of messages and their order; an
        // empty string stands for no message.
        EXPECT_EQ(v.mensagens.join('|'), QString::fromUtf8(c.mensagens));
        EXPECT_EQ(v.invalida, c.invalida);
        // In this table the focus goes with the refusal: a refused box asks for it and an accepted
        // one does not.
        EXPECT_EQ(v.foco, c.invalida);
    }
}

// An empty reference table: the job title stops the save, the rule does not; the structure
// keeps its text; a company without levels accepts no structure at all.
TEST(RegrasEmpregado, EmptyTablesAndACompanyWithoutLevels) {
    struct Caso {
        ListaEmpregado lista;
        const char* texto;
        const char* mensagem;
        const char* depois;
        bool invalida;
    };
    // With no rows to match, most boxes are blanked as well as reported. For the structure the
    // message depends on the text: "010101" is told that nothing is registered, an empty box that
    // the field is required, and both end by naming the menu where rows are entered.
    const Caso casos[] = {
        {ListaEmpregado::Cargo, "12", "Nenhum Cargo cadastrado !", "", true},
        {ListaEmpregado::Estado, "SP", "Nenhum Estado cadastrado!", "", true},
        {ListaEmpregado::Regra, "3", "Nenhuma Regra Apontamento cadastrada!", "", false},
        {ListaEmpregado::Evento, "2", "Nenhum Evento Apontamento cadastrado!", "", false},
        // A required list says where its rows are kept.
        {ListaEmpregado::Situacao, "01",
         "Nenhuma Situação do Empregado encontrada! Cadastre em \"Cadastros / Situação do "
         "Empregado\".", "", true},
        {ListaEmpregado::Estrutura, "010101",
         "Nenhuma Estrutura Organizacional cadastrada! Cadastre em \"Cadastros / Estrutura "
         "Organizacional\".", "010101", true},
        {ListaEmpregado::Estrutura, "",
         "Estrutura Organizacional é um campo obrigatório ! Cadastre em \"Cadastros / Estrutura "
         "Organizacional\".", "", true},
    };
    // No rows at all, but the structures are marked as read and the code length is still 6. This
    // is a company that has levels defined and no nodes yet, unlike semNiveis below, which leaves
    // both fields at their defaults.
    ReferenciasEmpregado vazias;
    vazias.estruturasLidas = true;
    vazias.tamanhoEstrutura = 6;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const VerificacaoCampo v = VerificaLista(c.lista, QString::fromUtf8(c.texto), vazias);
        // The whole list is compared, so a second message, such as the one about the last level,
        // would fail the case.
        EXPECT_EQ(v.mensagens, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(v.texto, QString::fromUtf8(c.depois));
        EXPECT_EQ(v.invalida, c.invalida);
    }
    // With the default fields "01" is answered by the invalid code message alone, without the
    // level message or the hint about the menu. An empty box is refused too, so no text gets past
    // this state.
    ReferenciasEmpregado semNiveis;
    const VerificacaoCampo v = VerificaLista(ListaEmpregado::Estrutura, "01", semNiveis);
    EXPECT_EQ(v.mensagens, QStringList{"Código da Estrutura Organizacional inválido!"});
    EXPECT_TRUE(v.invalida);
    EXPECT_TRUE(VerificaLista(ListaEmpregado::Estrutura, "", semNiveis).invalida);
}

TEST(RegrasEmpregado, TheJobTitleGivesTheFunctionWhenBlankOrForTheVariant) {
    const VerificacaoCampo v =
        VerificaLista(ListaEmpregado::Cargo, "   5", Referencias());
    // The description is optional, and reading it when absent is undefined, so the test has to
    // stop here if the code was not matched. The text "   5" finds the row "5" despite its leading
    // blanks.
    ASSERT_TRUE(v.descricaoCargo.has_value());
    EXPECT_EQ(*v.descricaoCargo, "Soldador");
    // A blank function, even one made of spaces, takes the job title's description, and a filled
    // one is kept. The one variant that overrides a filled function is matched by exact case: its
    // name in lower case leaves "Chefe" alone.
    EXPECT_EQ(FuncaoDoCargo("  ", "Soldador", Variante::de("")), "Soldador");
    EXPECT_EQ(FuncaoDoCargo("Chefe", "Soldador", Variante::de("")), "Chefe");
    EXPECT_EQ(FuncaoDoCargo("Chefe", "Soldador", Variante::de("BALQUINE")), "Soldador");
    EXPECT_EQ(FuncaoDoCargo("Chefe", "Soldador", Variante::de("balquine")), "Chefe");
}

TEST(RegrasEmpregado, ListItemsCarryTheirCodeInFixedLeadingCharacters) {
    const ReferenciasEmpregado r = Referencias();
    // Job title codes are right-aligned in four characters and followed by a blank, rule codes in
    // three and followed by a dash. The first test feeds items of these same shapes to
    // VerificaLista, so a change of width here has to be followed by the code that reads them.
    EXPECT_EQ(ItensLista(ListaEmpregado::Cargo, r), (QStringList{"   5 Soldador", "  12 Torneiro"}));
    EXPECT_EQ(ItensLista(ListaEmpregado::Regra, r), QStringList{"  3-Padrão"});
    EXPECT_EQ(ItensLista(ListaEmpregado::Situacao, r), QStringList{"01 Ativo"});
    EXPECT_EQ(ItensLista(ListaEmpregado::Estado, r), (QStringList{"MG", "SP"}));
    EXPECT_EQ(ItensLista(ListaEmpregado::FormaPagamento, r),
              (QStringList{"1-Mensalista", "5-Horista"}));
    // The names in one column: ten blanks after a first-level code, six, then one.
    EXPECT_EQ(ItensLista(ListaEmpregado::Estrutura, r),
              (QStringList{"01          Fábrica", "0101      Usinagem", "010101 Tornos"}));
}

TEST(RegrasEmpregado, HourBadgeRegistrationAndCpfChecks) {
    // The separator is global state that the hour functions use, so it has to be set before the
    // first call; the expected texts below all carry a comma.
    gSeparadorDecimal = ",";
    struct Hora {
        const char* texto;
        const char* mascara;
        const char* depois;  // nullptr: refused
    };
    // The mask sets the least width, not a limit. Under "###.##" the value 7,5 is padded to six
    // characters, "  7,50", and under "##.##" to five, " 7,50", while 1234 overflows the three
    // places and comes out whole as "1234,00".
    const Hora horas[] = {
        {"220", "###.##", "220,00"}, {"7,5", "###.##", "  7,50"}, {"7,5", "##.##", " 7,50"},
        {"44", "##.##", "44,00"},    {"", "###.##", ""},          {"1234", "###.##", "1234,00"},
        {"abc", "###.##", nullptr},  {"1,2,3", "##.##", nullptr},
        {"7.5", "###.##", "  7,50"}, {"1.5,5", "###.##", nullptr},  // the Brazilian form
    };
    for (const Hora& h : horas) {
        SCOPED_TRACE(h.texto);
        const auto r = HorasAoSair(h.texto, h.mascara);
        // Must be fatal: with a value returned for a text that should be refused, the next line
        // would compare it with a null pointer.
        ASSERT_EQ(r.has_value(), h.depois != nullptr);
        if (r) EXPECT_EQ(*r, h.depois);
    }
    // Entering the box undoes what leaving it did, dropping the padding and the zeros at the end
    // of the decimals: "  7,50" becomes "7,5" and "220,00" becomes "220". A box of blanks becomes
    // empty.
    EXPECT_EQ(HorasAoEntrar("220,00"), "220");
    EXPECT_EQ(HorasAoEntrar("  7,50"), "7,5");
    EXPECT_EQ(HorasAoEntrar("      "), "");

    // Blank text, leading zeros and a decimal comma pass, but a blank between digits does not.
    for (const char* aceito : {"", "  ", "123", "000124", "12,5"}) EXPECT_TRUE(NumeroAceito(aceito)) << aceito;
    for (const char* recusado : {"12a", "abc", "1 2"}) EXPECT_FALSE(NumeroAceito(recusado)) << recusado;

    // A mask with no digits counts as not filled in and passes. For 123456789 the weights 10 down
    // to 2 sum to 210, remainder 1 by 11, giving 0; with that digit added, the weights 11 down to
    // 2 sum to 255, remainder 2, giving 9. Hence 09 passes and 00 is refused below.
    for (const char* aceito : {"   .   .   -  ", "000.000.000-00", "123.456.789-09"})
        EXPECT_TRUE(CPFConfere(aceito)) << aceito;
    for (const char* recusado : {"123.456.789-00", "123.4  .   -  "})
        EXPECT_FALSE(CPFConfere(recusado)) << recusado;
}

}  // namespace
