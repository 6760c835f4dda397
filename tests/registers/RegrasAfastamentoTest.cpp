// The leave register's rules without a window: the employee code a text stands for, the
// leave types of a reason and the return date they set, the structure check, the pick-list
// items and cuts, the reason shown, and the listing's statements.
#include "core/Globals.h"
#include "registers/ListagemAfastamentos.h"
#include "registers/RegrasAfastamento.h"
#include <gtest/gtest.h>

namespace {

// Leading blanks are skipped and digits are read up to the first other character, so "   123-ANA"
// gives 123 while "a12" gives 0. A result of 0 thus stands for an empty text, a text with no
// leading number, or a typed zero.
TEST(RegrasAfastamento, EmployeeCodeAndNumberBoxesReadTheLeadingNumber) {
    const struct {
        const char* texto;
        int codigo;
    } casos[] = {{"   123-ANA", 123}, {"123", 123}, {"", 0},        {"abc", 0},
                 {"12 dias", 12},   {"a12", 0},   {"  7", 7},      {"0", 0}};
    for (const auto& c : casos) EXPECT_EQ(NumeroDoTexto(QString::fromUtf8(c.texto)), c.codigo) << c.texto;
}

TEST(RegrasAfastamento, TypeListsOfTheReasons) {
    EXPECT_EQ(TiposAfastamento("02").size(), 3);
    // The reason is recognised by its code, so the text after the hyphen does not change the list.
    EXPECT_EQ(TiposAfastamento("04-Licença").size(), 6);
    EXPECT_EQ(TiposAfastamento("05").size(), 3);
    EXPECT_TRUE(TiposAfastamento("03").isEmpty());
    EXPECT_TRUE(TiposAfastamento("").isEmpty());
    // Positions count from 0 while the types are numbered from 1, so type 5 is at position 4.
    EXPECT_EQ(TiposAfastamento("04").at(4),
              "5-Adoçao ou Guarda Judicial de Criança de 1 até 4 anos de idade (60 dias)");
    EXPECT_EQ(TiposAfastamento("05").at(1),
              "2-Novo Afastamento em decorrência da mesma Doença (dentro de 60 dias)");
}

// A reason with a type list requires a type within it: "02" has three, so "3" passes and "4" does
// not. A reason without a list, such as "03", accepts only a blank type.
TEST(RegrasAfastamento, TypeCheckAndReturnDate) {
    // The expected dates count the leave's first day. From 1 March, 120 days end on 28 June, which
    // is 119 days added; 60 days end on 29 April (59 added) and 30 days on 30 March (29 added).
    const QDate saida(2024, 3, 1);
    const struct {
        const char* motivo;
        const char* tipo;
        bool aceito;
        QDate retorno;  // invalid: unchanged
    } casos[] = {
        {"04-Maternidade", "1-Licença", true, QDate(2024, 6, 28)},
        {"04", "4", true, QDate(2024, 6, 28)},
        {"04", "5-Adoçao", true, QDate(2024, 4, 29)},
        {"04", "6", true, QDate(2024, 3, 30)},
        {"04", "2", true, {}},
        {"04", "3", true, {}},
        {"04", "7", false, {}},
        {"04", "0", false, {}},
        {"04", "x", false, {}},
        {"04", "  ", false, {}},
        {"02", "4", false, {}},
        {"02", "3", true, {}},
        {"05", "", false, {}},
        {"05", "1", true, {}},
        {"03", "", true, {}},
        {"03", "1", false, {}},
        {"", "1", false, {}},
    };
    for (const auto& c : casos) {
        const ResultadoTipo r = VerificaTipo(QString::fromUtf8(c.motivo), QString::fromUtf8(c.tipo));
        EXPECT_EQ(r.aceito, c.aceito) << c.motivo << " / " << c.tipo;
        // Zero days means that the type sets no return date. It becomes an invalid QDate, which
        // equals the {} of the table.
        const QDate retorno = r.diasRetorno > 0 ? saida.addDays(r.diasRetorno) : QDate();
        EXPECT_EQ(retorno, c.retorno) << c.motivo << " / " << c.tipo;
    }
}

// The four results separate a blank box, a code not in the map, a known code and an empty map.
// With no reasons loaded even "05" gives SemMotivos, so that result does not say the code is
// wrong.
TEST(RegrasAfastamento, ReasonCheckAndReasonShown) {
    const QMap<QString, QString> motivos{{"03", "Serviço Militar"}, {"05", "Doença"}};
    EXPECT_EQ(VerificaMotivo("05-Doença", motivos), ResultadoMotivo::Valido);
    EXPECT_EQ(VerificaMotivo("4", motivos), ResultadoMotivo::Invalido);
    EXPECT_EQ(VerificaMotivo("  ", motivos), ResultadoMotivo::Vazio);
    EXPECT_EQ(VerificaMotivo("05", {}), ResultadoMotivo::SemMotivos);
    EXPECT_EQ(MotivoExibido(QString("05"), motivos), "05-Doença");
    // A stored code without a description is still shown, alone, while a null value shows as empty
    // text.
    EXPECT_EQ(MotivoExibido(QString("09"), motivos), "09");
    EXPECT_EQ(MotivoExibido(QVariant(), motivos), "");
}

// Level widths 2, 2 and 3: a last-level code has seven characters.
TEST(RegrasAfastamento, StructureCheck) {
    TabelasCarregadas t;
    // This is the sum of the level widths, and the code is taken from that many leading
    // characters. "0101         ADM" is cut to "0101   " and trimmed to "0101", which exists but
    // is not at the last level.
    t.tamanhoEstrutura = 7;
    t.estruturasAbertas = true;
    t.estruturas = {"01", "0101", "0101001"};
    const QString invalido = kMsgEstruturaInvalida, nivel = kMsgEstruturaNivel;
    // The two checks are independent and report in a fixed order. "9999999" has the full length
    // but is unknown, so it gets one message; "99" is both unknown and short, so it gets both.
    const struct {
        const char* texto;
        QStringList mensagens;
    } casos[] = {
        {"0101001 VENDAS", {}},
        {"0101         ADM", {nivel}},
        {"9999999", {invalido}},
        {"", {invalido, nivel}},
        {"99", {invalido, nivel}},
    };
    for (const auto& c : casos) {
        const ResultadoEstrutura r = VerificaEstrutura(QString::fromUtf8(c.texto), t);
        EXPECT_EQ(r.mensagens, c.mensagens) << c.texto;
        // In these cases the focus goes back to the box exactly when there is a message.
        EXPECT_EQ(r.devolveFoco, !c.mensagens.isEmpty()) << c.texto;
    }
    // With no structures loaded, a code that passed above gets a single message of its own, and
    // the focus is not sent back.
    t.estruturas.clear();
    EXPECT_EQ(VerificaEstrutura("0101001", t).mensagens, QStringList{kMsgSemEstrutura});
    EXPECT_FALSE(VerificaEstrutura("0101001", t).devolveFoco);
    // The missing table is decided before the text is looked at: an empty text gave two messages
    // above and gives only this one here.
    t.estruturasAbertas = false;
    t.tamanhoEstrutura = 0;
    EXPECT_EQ(VerificaEstrutura("", t).mensagens, QStringList{kMsgSemEstrutura});
}

TEST(RegrasAfastamento, PickListItems) {
    // Widths 1, 1, 2: the first four characters of an item, trimmed, are the node's code.
    EXPECT_EQ(ItemEstrutura("1", "ADM", 4), "1        ADM");
    EXPECT_EQ(ItemEstrutura("12", "RH", 4), "12      RH");
    EXPECT_EQ(ItemEstrutura("1203", "VENDAS", 4), "1203 VENDAS");
    // Going from code to item and back must return the same code, since the box holds only the
    // item's text. The blanks that pad a short code keep the description out of the first four
    // characters.
    for (const char* c : {"1", "12", "1203"})
        EXPECT_EQ(CodigoEstruturaDoTexto(ItemEstrutura(c, "X", 4), 4), c);
    // The code is right-aligned in six places. A longer one, as in the next check, widens the item
    // and loses no digits.
    EXPECT_EQ(ItemEmpregado(7, "LUIS"), "     7-LUIS");
    EXPECT_EQ(ItemEmpregado(1234567, "LONGO"), "1234567-LONGO");
    EXPECT_EQ(ItemMotivoeSocial(1, "Acidente"), "01-Acidente");
    // The hyphen stays even without a description, so the code can still be told from what follows
    // it.
    EXPECT_EQ(ItemMotivoeSocial(40, ""), "40-");
    // A control name carrying an index still finds its list.
    EXPECT_EQ(ListaFixa("lstLaterialidadeAcidente(9)").size(), 4);
    EXPECT_EQ(ListaFixa("lstTipoLocalAcidente").last(), "9-Outros");
    // This list holds one blank item, so it is not empty.
    EXPECT_EQ(ListaFixa("lstCodMunicAcidente"), QStringList{" "});
}

// Each control has its own limit, counted in characters and not in UTF-8 bytes: "3-Comunicação de
// Óbi" is 20 characters long. The cut may fall inside a word or leave a trailing blank, as in
// "1-CRM Conselho ", and a text within the limit is unchanged.
TEST(RegrasAfastamento, TextsCutOnLeaving) {
    const struct {
        const char* controle;
        const char* texto;
        const char* fica;
    } casos[] = {
        {"lstTipoProcRetificacao", "2-Judicial", "2-Judicia"},
        {"lstTipoAcidenteTransito", "1-Atropelamento", "1-Atropelame"},
        {"lstLaterialidadeAcidente(2)", "0-Não aplicável", "0-Não aplicável"},
        {"lstTipoCATAcidente", "3-Comunicação de Óbito", "3-Comunicação de Óbi"},
        {"lstOCMedicoAtestado", "1-CRM Conselho Regional de Medicina", "1-CRM Conselho "},
        {"lstCodAgntCausadorAcidente(3)", "123456789-Queda de altura elevada", "123456789-Queda de a"},
        {"lstTipoAfastamento",
         "5-Adoçao ou Guarda Judicial de Criança de 1 até 4 anos de idade (60 dias)",
         "5-Adoçao ou Guarda Judicial de Criança de 1 até 4 anos "},
        {"lstTipoAcidente", "1-Típico", "1-Típico"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CorteAoSair(c.controle, QString::fromUtf8(c.texto)), QString::fromUtf8(c.fica))
            << c.controle;
}

// ---- the listing's statements ---------------------------------------------------------------

struct CasoSql {
    const char* nome;
    OpcoesListagemAfastamentos opcoes;
    const char* filtro;  // between "CodigoEmpresa = ?" and " Order by"
    // The company comes first, then one value for each placeholder of filtro, in the same order.
    QVariantList valores;
};

// Starts from the default options and lets the callback set only what the case is about, so that
// each case can be written inside the table.
OpcoesListagemAfastamentos Op(std::function<void(OpcoesListagemAfastamentos&)> f) {
    OpcoesListagemAfastamentos o;
    f(o);
    return o;
}

TEST(ListagemAfastamentos, LeaveStatementBindsEveryValue) {
    // Conditions are added only for boxes that hold something, and the outer group appears only
    // when there is at least one. A code box such as "ANA" therefore leaves the statement as if it
    // were empty. The quote in the reason "0'" reaches only the values, never the SQL text.
    const CasoSql casos[] = {
        {"nothing", {}, "", {3}},
        {"the example: codes 10-20 OU reason 05",
         Op([](auto& o) {
             // Both bounds are read as leading numbers, so "    20-ANA" is bound as 20. The code
             // range has parentheses of its own, which keep its And apart from the Or before the
             // reason.
             o.empregadoInicial = "10";
             o.empregadoFinal = "    20-ANA";
             o.motivo = "05";
         }),
         " And ((CodigoEmpregado >= ? And CodigoEmpregado <= ?) Or MotivoAfastamento = ?)",
         {3, 10, 20, "05"}},
        {"codes OU leave start",
         Op([](auto& o) {
             o.empregadoInicial = "10";
             o.dataInicial = "20240101";
             o.dataFinal = "20240131";
         }),
         " And ((CodigoEmpregado >= ?) Or (DataSaida >= ? And DataSaida <= ?))",
         {3, 10, "20240101", "20240131"}},
        {"codes E return",
         Op([](auto& o) {
             o.empregadoFinal = "20";
             // This option turns the join between the codes and the dates into And; the previous
             // case leaves it unset and gets Or.
             o.condicaoE = true;
             o.retornoInicial = "20240101";
         }),
         " And (CodigoEmpregado <= ? And (DataRetorno >= ?))", {3, 20, "20240101"}},
        {"no code: dates joined by And whatever the pair",
         Op([](auto& o) {
             o.dataFinal = "20240131";
             o.retornoFinal = "20240229";
         }),
         " And (DataSaida <= ? And DataRetorno <= ?)", {3, "20240131", "20240229"}},
        {"reason alone", Op([](auto& o) { o.motivo = "0'"; }), " And (MotivoAfastamento = ?)",
         {3, "0'"}},
        {"return only, then reason: And",
         Op([](auto& o) {
             // With no code range the join before the reason is And although condicaoE1 is not
             // set, while the codes and reason example above gets Or.
             o.retornoInicial = "20240101";
             o.motivo = "05";
         }),
         " And ((DataRetorno >= ?) And MotivoAfastamento = ?)", {3, "20240101", "05"}},
        {"leave start OU reason, E1 chosen",
         Op([](auto& o) {
             o.dataInicial = "20240101";
             o.motivo = "05";
             o.condicaoE1 = true;
         }),
         " And ((DataSaida >= ?) And MotivoAfastamento = ?)", {3, "20240101", "05"}},
        {"a code box that is not a number gives no bound",
         Op([](auto& o) { o.empregadoInicial = "ANA"; }), "", {3}},
    };
    for (const CasoSql& c : casos) {
        // The function fills this list while it builds the statement, so each case needs an empty
        // one and the values can be checked only after the call.
        QVariantList v;
        EXPECT_EQ(SqlAfastamentosListagem(c.opcoes, 3, v),
                  QString("Select * from dnvAfastamentos Where CodigoEmpresa = ?") + c.filtro +
                      " Order by CodigoEmpregado, DataSaida")
            << c.nome;
        EXPECT_EQ(v, c.valores) << c.nome;
    }
}

TEST(ListagemAfastamentos, EmployeeSetsAndStructureFilter) {
    // The text is left open on purpose of its use: the expected conditions show the closing
    // parenthesis added after it, both plain for "AC" and under Not for "DN".
    gSqlSemRescisao = "(RescisaoDataSaida IS NULL";
    gFiltroEstruturas = " And (Substr(EstruturaOrganizacional,1,2) = ? ) ";
    // The structure filter is a pair of globals, and this list must match the placeholders in the
    // text above.
    gFiltroEstruturasValores = {"01"};
    const struct {
        const char* tipo;
        const char* meio;
    } casos[] = {{"AC", " And (RescisaoDataSaida IS NULL)"},
                 {"DN", " And Not (RescisaoDataSaida IS NULL)"},
                 {"TC", ""}};
    for (const auto& c : casos) {
        OpcoesListagemAfastamentos o;
        o.tipoRelatorio = c.tipo;
        QVariantList v;
        EXPECT_EQ(SqlEmpregadosListagem(o, 1, v),
                  QString("Select CodigoEmpregado, Nome from dnvEmpregados Where CodigoEmpresa = ?") +
                      c.meio + gFiltroEstruturas + " Order by CodigoEmpregado")
            << c.tipo;
        // The employee set adds no value of its own, so all three types bind just the company and
        // the structure.
        EXPECT_EQ(v, (QVariantList{1, "01"}));
    }
    // The globals outlive the test, so they are reset here. The checks above are EXPECTs, which
    // let the test go on after a failure and still reach this call.
    ResetVariaveisGlobais();
}

} // namespace
