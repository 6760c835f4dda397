// The organisational-structure register: its layout from the company's levels, codes typed
// level by level, the save and delete refusals, the search, the "OVU" clone and the
// dotted-code listing.
#include "core/Relogio.h"
#include "CadastroTeste.h"
#include "registers/FrmEstruturaOrganizacional.h"
#include "registers/RegrasEstrutura.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/Spool.h"
#include <QLabel>
#include <QPushButton>

namespace {

// ---- the code without a window -------------------------------------------------------

TEST(RegrasEstrutura, DottedCodesCutsAndListingWidth) {
    using W = std::array<int, 6>;
    // Each row gives the level widths, the stored code and the text expected from cutting it and
    // joining the pieces with dots. With widths 2, 2, 3 "ABCDEFG" splits after 2 and 4 characters
    // into AB.CD.EFG; "ABCD" runs out after two levels and gets no trailing dot.
    const std::tuple<W, const char*, const char*> pontuados[] = {
        {{2, 2, 3, 0, 0, 0}, "ABCDEFG", "AB.CD.EFG"},
        {{2, 2, 3, 0, 0, 0}, "ABCD", "AB.CD"},
        {{1, 1, 1, 0, 0, 0}, "ABC", "A.B.C"},
        {{1, 1, 1, 0, 0, 0}, "A", "A"},
        {{0, 0, 0, 0, 0, 0}, "XYZ", "XYZ"},        // no widths: the code as stored
        {{2, 0, 3, 0, 0, 0}, "ABCDE", "AB.CDE"},   // a level of width 0 takes nothing
        {{2, 3, 0, 0, 0, 0}, "ABCDEFGH", "AB.CDE"},  // past the last width: not printed
    };
    for (const auto& [w, codigo, esperado] : pontuados)
        EXPECT_EQ(CodigoPontuado(codigo, w), esperado) << codigo;

    // The cut always yields six pieces, one per possible level, with empty strings past the end of
    // the code. A code that stops inside a level keeps the short piece: "0100" over 2, 3, 2 gives
    // "01" and "00", which lets a caller see that the second level is incomplete.
    EXPECT_EQ(CortaCodigo("01001", W{2, 3, 2, 0, 0, 0}),
              (QStringList{"01", "001", "", "", "", ""}));
    EXPECT_EQ(CortaCodigo("0100", W{2, 3, 2, 0, 0, 0}),
              (QStringList{"01", "00", "", "", "", ""}));

    // The column needs the sum of the widths plus a dot between levels, but is not narrower than
    // 25 here: 2+2+2 and two dots make 8 and still give 25, while six levels of 10 and five dots
    // give 65.
    EXPECT_EQ(LarguraCodigoListagem(W{2, 2, 2, 0, 0, 0}), 25);
    EXPECT_EQ(LarguraCodigoListagem(W{10, 10, 10, 10, 10, 10}), 65);
    EXPECT_EQ(LarguraCodigoListagem(W{0, 0, 0, 0, 0, 0}), 25);
    // The level name is trimmed before it goes into the message, so blanks around the stored
    // description do not show.
    EXPECT_EQ(MensagemDigitosNivel(" Depto ", 3), "Obrigatório informar Depto com 3 dígitos!");
}

// ---- the window ----------------------------------------------------------------------

class DbEstrutura : public DbCadastroBase {
protected:
    // The base set-up has to run first, as the inserts need its connection. Company 1 has three
    // levels of 2, 3 and 2 characters, so a full code has 7. Schedule 7 is the one valid schedule
    // in these tests, and rule 3 is the one that No() writes into every node.
    void SetUp() override {
        DbCadastroBase::SetUp();
        Empresa(1, {2, 3, 2, 0, 0, 0}, {"Depto", "Secao", "Setor"});
        gEmpresa = 1;
        gConexao.exec("Insert into dnvHorarios (Codigo, Descricao) values (7, 'Turno')");
        gConexao.exec("Insert into dnvRegrasApontamento (CodigoRegra, Descricao) values (3, 'R')");
        gConexao.exec("Insert into dnvEventosApontamento (Codigo, Descricao) values (2, 'E')");
    }
    // The names are taken by value because the list is padded to six here. The statement has 14
    // placeholders: code, company name, six widths and six level names, bound in that order.
    static void Empresa(int codigo, std::array<int, 6> tam, QStringList nomes) {
        while (nomes.size() < 6) nomes << QString();
        QVariantList v{codigo, QStringLiteral("Empresa %1").arg(codigo)};
        for (int t : tam) v << t;
        for (const QString& n : nomes) v << n;
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, EOTam1, EOTam2, EOTam3, "
                      "EOTam4, EOTam5, EOTam6, EODescricao1, EODescricao2, EODescricao3, "
                      "EODescricao4, EODescricao5, EODescricao6) values "
                      "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      v);
    }
    // Writes a node straight into the table, past the window's checks. It leaves no audit line, so
    // Auditoria() in the tests below shows just what the window itself did. Schedule 0 stands for
    // a node without one.
    static void No(const QString& codigo, const QString& nome, int horario = 0, int empresa = 1) {
        gConexao.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, "
                      "Nome, CodigoContabil, HorarioApontamento, RegraApontamento, "
                      "EventoApontamento) values (?, ?, ?, ' ', ?, 3, 0)",
                      {empresa, codigo, nome, horario});
    }
    // Gives each node as "code=name/schedule", for example "01001=Compras/7", in code order. A
    // parent's code is the beginning of its children's codes, so it comes before them in the list.
    static QStringList Nos(int empresa = 1) {
        db::Recordset rs(gConexao);
        rs.open("Select * from dnvEstruturaOrganizacional where CodigoEmpresa = ? Order by "
                "CodigoEstrutura",
                {empresa});
        QStringList r;
        for (; !rs.eof(); rs.moveNext())
            r << rs.text("CodigoEstrutura").trimmed() + "=" + rs.text("Nome").trimmed() + "/" +
                     rs.text("HorarioApontamento");
        return r;
    }
    // Types a level code and leaves its box.
    static void Nivel(FrmEstruturaOrganizacional& w, int k, const QString& codigo) {
        Digita(&w, QStringLiteral("txtEOCodigo(%1)").arg(k), codigo);
        // The handler is called directly, so the check on leaving the box runs without depending
        // on real focus changes. A test that uses Digita alone skips this check.
        w.txtEOCodigo_LostFocus(k);
    }
    static QString Rotulo(QWidget* w, const QString& nome) {
        return Controle<QLabel>(w, nome)->text();
    }
};

TEST_F(DbEstrutura, TheLayoutFollowsTheCompanysLevels) {
    // The dialogs must be in place before the window is built, because the constructor already
    // reports load problems. The same order is kept in the tests below.
    ui::ScriptedDialogs s;
    FrmEstruturaOrganizacional w;
    EXPECT_EQ(s.expectNoMore(), "");
    // The full height is 6660, as the load-message test shows, so each of the three undefined
    // levels takes off 420 twips.
    EXPECT_EQ(w.mAltura, 5400);  // three undefined levels: 1260 twips less
    // The sum of the widths, 2 + 3 + 2, which is the length of a code at the deepest level.
    EXPECT_EQ(w.mTamanhoEstrutura, 7);
    const int larguras[6] = {2, 3, 2, 0, 0, 0};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        auto* caixa = Controle<QLineEdit>(&w, QStringLiteral("txtEOCodigo(%1)").arg(k));
        // isHidden() tells whether the box itself was hidden, even if the window is not on screen;
        // isVisible() would then be false for every box.
        EXPECT_EQ(caixa->isHidden(), k >= 3);
        if (k < 3) EXPECT_EQ(caixa->maxLength(), larguras[k]);
    }
    EXPECT_EQ(Rotulo(&w, "lblEODescricao(1)"), "Secao");
    EXPECT_TRUE(Controle(&w, "txtCodigoContabil")->isHidden());
    EXPECT_FALSE(w.cloneVisivel());
    EXPECT_EQ(w.mBotoes, "SSSSSNNSNSSSNNNSNN");
}

TEST_F(DbEstrutura, LoadMessagesWithoutACompanyOrItsLevels) {
    const QString semNiveis =
        "Não foi definida a configuração da Estrutura Organizacional na tabela de Empresas!";
    Empresa(2, {2, 0, 0, 0, 0, 0}, {});  // a width without a name defines no level
    // Each case pairs a selected company with the messages of the load, in order. Company 0 means
    // none chosen, 9 is not in the table and 2 exists without a usable level. The problem with the
    // company is reported first, and the missing levels are reported in all three cases.
    const std::pair<int, QStringList> casos[] = {
        {0, {"Nenhuma empresa selecionada!", semNiveis}},
        {9, {"Empresa selecionada não existe!", semNiveis}},
        {2, {semNiveis}},
    };
    for (const auto& [empresa, mensagens] : casos) {
        gEmpresa = static_cast<std::int16_t>(empresa);
        // A new dialog script for each case, so messages() holds nothing from the previous one.
        ui::ScriptedDialogs s;
        FrmEstruturaOrganizacional w;
        EXPECT_EQ(s.messages(), mensagens) << empresa;
        // Without levels the layout is not shortened, so the window keeps its full height.
        EXPECT_EQ(w.mAltura, 6660);
        // No node can be typed without the company's levels.
        w.BarraFer("incluir");
        EXPECT_EQ(s.messages().last(), semNiveis);
        EXPECT_EQ(w.mModo, " ");
        EXPECT_FALSE(Habilitado(&w, "txtNome"));
    }
    // With the table empty, the message says that no company is registered at all, although
    // gEmpresa still holds 2 from the last case.
    gConexao.exec("Delete from dnvEmpresas");
    ui::ScriptedDialogs s;
    FrmEstruturaOrganizacional w;
    EXPECT_EQ(s.messages(), (QStringList{"Nenhuma empresa cadastrada no Dunavel!", semNiveis}));
}

TEST_F(DbEstrutura, ANewNodeIsTypedLevelByLevelUnderAnExistingParent) {
    No("01", "Adm");
    ui::ScriptedDialogs s;
    FrmEstruturaOrganizacional w;
    w.Ativacao();
    w.BarraFer("incluir");
    Nivel(w, 0, "0");  // one character short
    EXPECT_EQ(s.messages(), QStringList{"Obrigatório informar Depto com 2 dígitos!"});
    Nivel(w, 0, "01");  // an existing node: its name, the deeper levels open
    EXPECT_EQ(Rotulo(&w, "lblEONome(0)"), "Adm");
    EXPECT_TRUE(Habilitado(&w, "txtEOCodigo(1)"));
    Nivel(w, 1, "001");  // new: the deeper levels close, this is the new node's code
    EXPECT_FALSE(Habilitado(&w, "txtEOCodigo(2)"));
    EXPECT_EQ(Rotulo(&w, "lblEONome(1)"), "");
    Digita(&w, "txtNome", "Compras");
    // The number before the dash is what gets stored, so this entry saves schedule 7.
    Digita(&w, "lstHorariosApontamento", "   7-Turno");
    w.BarraFer("gravar");
    // The count is still the one from the short code above, so the save itself raised no message.
    EXPECT_EQ(s.messages().size(), 1);
    EXPECT_EQ(Nos(), (QStringList{"01=Adm/0", "01001=Compras/7"}));
    EXPECT_EQ(gConexao.scalar("Select CodigoContabil from dnvEstruturaOrganizacional where "
                              "CodigoEstrutura = '01001'")
                  .toString(),
              " ");
    // The key is the company and the full code, "1-01001". The last field tells the operation:
    // across these tests it is 01 for an insert, 02 for a change, 03 for a delete and 04 for a
    // listing.
    EXPECT_EQ(Auditoria(), QStringList{"1-01001|01|034|01"});
    // Shown in browse: each level's code and the names of the node and its parent.
    EXPECT_EQ(w.mModo, " ");
    EXPECT_EQ(Texto(&w, "txtEOCodigo(1)"), "001");
    EXPECT_EQ(Rotulo(&w, "lblEONome(0)"), "Adm");
    EXPECT_EQ(Rotulo(&w, "lblEONome(1)"), "Compras");
    EXPECT_EQ(Texto(&w, "lstHorariosApontamento"), "   7-Turno");  // as chosen, after the save
    EXPECT_FALSE(Habilitado(&w, "txtNome"));
}

// The boxes are filled with Digita alone, so no lost-focus check runs and the save has to find
// each problem by itself.
TEST_F(DbEstrutura, SaveRefusesWhatLeavingTheBoxesWouldHaveCaught) {
    No("01", "Adm");
    struct Caso {
        std::vector<const char*> niveis;
        const char* nome;
        const char* horario;
        const char* mensagem;
    };
    // Each case breaks one rule and meets the others, so the message identifies the check that
    // refused it. Schedule 8 does not exist, and a typed 0 is refused too, whereas a box left
    // empty is accepted and stored as 0, as the test with two companies shows.
    const Caso casos[] = {
        {{"", "", ""}, "X", "", "Obrigatório informar Depto com 2 dígitos!"},
        {{"", "001", ""}, "X", "", "Obrigatório informar Depto com 2 dígitos!"},  // a level skipped
        {{"01", "01", ""}, "X", "", "Obrigatório informar Secao com 3 dígitos!"},
        {{"02", "001", ""}, "X", "", "Depto não encontrado!"},  // no such parent
        {{"01", "", ""}, "X", "", "Estrutura Organizacional já cadastrada!"},
        {{"01", "002", ""}, " ", "", "Nome da Estrutura Organizacional é um campo obrigatório!"},
        {{"01", "002", ""}, "X", "   0", "Horário inválido !"},
        {{"01", "002", ""}, "X", "8", "Horário inválido !"},
    };
    ui::ScriptedDialogs s;
    FrmEstruturaOrganizacional w;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        w.BarraFer("incluir");
        for (int k = 0; k < 3; ++k)
            Digita(&w, QStringLiteral("txtEOCodigo(%1)").arg(k), c.niveis[k]);
        Digita(&w, "txtNome", c.nome);
        Digita(&w, "lstHorariosApontamento", c.horario);
        // The script lives through the whole loop, so the count before the save separates this
        // case's message from the earlier ones.
        const int antes = static_cast<int>(s.messages().size());
        w.BarraFer("gravar");
        EXPECT_EQ(s.messages().mid(antes), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(w.mModo, "I");  // the insert stays open with what was typed
        EXPECT_EQ(Nos(), QStringList{"01=Adm/0"});
        // Cancelling an open insert asks for confirmation, so the answer has to be queued before
        // the button is pressed. The window is then back in browse for the next case.
        s.answer(true);
        w.BarraFer("cancelar");
    }
    EXPECT_TRUE(Auditoria().isEmpty());
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbEstrutura, ChangeKeepsTheCodeAndSearchFindsByName) {
    No("01", "Adm");
    No("02", "Vendas");
    No("02001", "Varejo");
    ui::ScriptedDialogs s;
    FrmEstruturaOrganizacional w;
    w.Ativacao();
    w.BarraFer("proximo");
    w.BarraFer("alterar");
    // The code identifies the node and its place under its parent, so a change opens the name but
    // keeps the code closed.
    EXPECT_FALSE(Habilitado(&w, "txtEOCodigo(0)"));
    EXPECT_TRUE(Habilitado(&w, "txtNome"));
    Digita(&w, "txtNome", "Comercial");
    w.BarraFer("gravar");
    EXPECT_EQ(Nos(), (QStringList{"01=Adm/0", "02=Comercial/0", "02001=Varejo/0"}));
    EXPECT_EQ(Texto(&w, "txtEOCodigo(0)"), "02");
    EXPECT_EQ(Texto(&w, "txtNome"), "Comercial");
    EXPECT_EQ(Auditoria(), QStringList{"1-02|01|034|02"});

    // Pairs the typed name with the second-level code expected afterwards; the array below holds
    // the first-level code. Case does not matter: "var" finds Varejo at 02 001 and "CO" finds
    // Comercial at 02. An unknown or empty name ends on the first node, 01.
    const std::pair<const char*, const char*> buscas[] = {
        {"var", "001"}, {"CO", ""}, {"zzz", ""}, {"", ""}};
    const char* primeiros[] = {"02", "02", "01", "01"};
    for (int i = 0; i < 4; ++i) {
        w.BarraFer("procurar");
        EXPECT_FALSE(Habilitado(&w, "txtEOCodigo(0)"));
        EXPECT_TRUE(Habilitado(&w, "txtNome"));
        Digita(&w, "txtNome", buscas[i].first);
        w.BarraFer("confirmar");
        EXPECT_EQ(Texto(&w, "txtEOCodigo(0)"), primeiros[i]) << buscas[i].first;
        EXPECT_EQ(Texto(&w, "txtEOCodigo(1)"), buscas[i].second) << buscas[i].first;
    }
    EXPECT_EQ(s.expectNoMore(), "");
}

// The accounting code belongs to the payroll system: a change of the node leaves it alone.
TEST_F(DbEstrutura, AChangeLeavesTheAccountingCodeAsThePayrollKeepsIt) {
    No("01", "Adm");
    gConexao.exec(
        "Update dnvEstruturaOrganizacional set CodigoContabil = '3.1.02' where "
        "CodigoEstrutura = '01'");
    ui::ScriptedDialogs s;
    FrmEstruturaOrganizacional w;
    // No activation is needed here: the window already stands on the first node once it is built.
    w.BarraFer("alterar");
    Digita(&w, "txtNome", "Administracao");
    // The bare number is accepted as well as the full list entry with its description.
    Digita(&w, "lstHorariosApontamento", "7");
    w.BarraFer("gravar");
    EXPECT_EQ(s.expectNoMore(), "");
    EXPECT_EQ(Nos(), QStringList{"01=Administracao/7"});
    EXPECT_EQ(gConexao.scalar("Select CodigoContabil from dnvEstruturaOrganizacional").toString(),
              "3.1.02");
}

TEST_F(DbEstrutura, ANodeWithSubNodesOrEmployeesIsNotDeleted) {
    No("01", "Adm");
    No("01001", "Compras");
    No("02", "Vendas");
    gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, "
                  "EstruturaOrganizacional) values (1, 5, 'Ana', '01001')");
    // The same code in another company refers to nothing here.
    gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, "
                  "EstruturaOrganizacional) values (2, 5, 'Bia', '02')");
    ui::ScriptedDialogs s;
    FrmEstruturaOrganizacional w;
    w.Ativacao();
    w.BarraFer("excluir");  // 01 has a sub-node
    EXPECT_EQ(s.messages().last(), "Não é possível excluir este nível da Estrutura Organizacional "
                                   "pois existem registros vinculados a ele!");
    w.BarraFer("proximo");  // 01001 has an employee
    w.BarraFer("excluir");
    EXPECT_EQ(s.messages().last(), "Não é possível excluir este nível da Estrutura Organizacional "
                                   "pois existem registros vinculados a ele: Empregados.");
    // Both refusals come before the confirmation, so the operator is not asked about a delete that
    // cannot go ahead.
    EXPECT_TRUE(s.questions().isEmpty());
    w.BarraFer("ultimo");  // 02: a leaf nobody uses
    s.answer(false, "Confirma Exclusão ?");
    w.BarraFer("excluir");
    // A declined confirmation leaves all three nodes in place, and the audit check at the end
    // finds a line for the confirmed delete alone.
    EXPECT_EQ(Nos().size(), 3);
    s.answer(true, "Confirma Exclusão ?");
    w.BarraFer("excluir");
    EXPECT_EQ(s.titles().last(), "EstruturaOrganizacional");
    EXPECT_EQ(Nos(), (QStringList{"01=Adm/0", "01001=Compras/0"}));
    EXPECT_EQ(Texto(&w, "txtEOCodigo(0)"), "01");  // the first node
    EXPECT_EQ(Auditoria(), QStringList{"1-02|01|034|03"});
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbEstrutura, TheWindowKeepsTheCompanyItOpenedWith) {
    // Company 2 has a single level of one character, so the codes typed below, "01" and "002", fit
    // only the layout of company 1.
    Empresa(2, {1, 0, 0, 0, 0, 0}, {"Unico"});
    No("01", "Adm");
    No("A", "Outra", 0, 2);
    ui::ScriptedDialogs s;
    FrmEstruturaOrganizacional w;
    gEmpresa = 2;  // another company chosen in the main window
    w.BarraFer("incluir");
    Nivel(w, 0, "01");
    Nivel(w, 1, "002");
    Digita(&w, "txtNome", "Novo");
    w.BarraFer("gravar");
    EXPECT_EQ(s.expectNoMore(), "");
    EXPECT_EQ(Nos(1), (QStringList{"01=Adm/0", "01002=Novo/0"}));
    EXPECT_EQ(Nos(2), QStringList{"A=Outra/0"});
}

TEST_F(DbEstrutura, OvuClonesAFirstLevelBranchUnderANewCode) {
    Empresa(3, {2, 2, 2, 0, 0, 0}, {"Area", "Sub", "Item"});
    gEmpresa = 3;
    // The variant is set before the window is built, since it decides whether the clone frame is
    // shown.
    gEspecial = Variante::de("OVU");
    No("AA", "N1", 7, 3);
    No("AABB", "Filho", 0, 3);
    No("AABBCC", "Neto", 7, 3);
    No("BB", "Outra", 0, 3);
    ui::ScriptedDialogs s;
    FrmEstruturaOrganizacional w;
    w.Ativacao();
    ASSERT_TRUE(w.cloneVisivel());
    EXPECT_EQ(Rotulo(&w, "lblEODe"), "Area");
    EXPECT_FALSE(Habilitado(&w, "txtEOPara"));
    EXPECT_FALSE(Habilitado(&w, "cmdEOConfirma"));

    // The steps depend on their order: the source has to be accepted before the target is typed.
    // The source must exist and the target must not, and both are checked for the first level's
    // width. An empty message means the code is accepted.
    const std::tuple<const char*, const char*, const char*> passos[] = {
        {"txtEODe", "A", "Obrigatório informar Area com 2 dígitos!"},
        {"txtEODe", "CC", "Area não encontrado!"},
        {"txtEODe", "AA", ""},
        {"txtEOPara", "BB", "Area já existe!"},
        {"txtEOPara", "ZZ", ""},
    };
    for (const auto& [caixa, texto, mensagem] : passos) {
        const int antes = static_cast<int>(s.messages().size());
        Digita(&w, caixa, texto);
        // The names are C strings, and == on them would compare addresses, so they are wrapped to
        // compare the text.
        if (QLatin1String(caixa) == QLatin1String("txtEODe")) w.txtEODe_LostFocus();
        else w.txtEOPara_LostFocus();
        EXPECT_EQ(s.messages().mid(antes),
                  *mensagem ? QStringList{QString::fromUtf8(mensagem)} : QStringList{})
            << caixa << " " << texto;
    }
    EXPECT_EQ(Rotulo(&w, "lblEONomeDe"), "N1");
    EXPECT_TRUE(Habilitado(&w, "txtEONomePara"));
    Digita(&w, "txtEONomePara", "N2");
    Controle<QPushButton>(&w, "cmdEOConfirma")->click();
    // Every node of the branch is copied with its first two characters replaced, so AABBCC becomes
    // ZZBBCC. Only the top node takes the new name N2; the deeper ones keep their names, and all
    // keep their schedules. BB lies outside the branch and is left alone.
    EXPECT_EQ(Nos(3), (QStringList{"AA=N1/7", "AABB=Filho/0", "AABBCC=Neto/7", "BB=Outra/0",
                                   "ZZ=N2/7", "ZZBB=Filho/0", "ZZBBCC=Neto/7"}));
    // Three nodes were written, but the clone leaves one audit line, under the new top code.
    EXPECT_EQ(Auditoria(), QStringList{"3-ZZ|01|034|01"});
    // The frame starts again; the window still shows its node, and the copies follow in the
    // selection.
    EXPECT_EQ(Texto(&w, "txtEODe"), "");
    EXPECT_FALSE(Habilitado(&w, "txtEOPara"));
    EXPECT_EQ(Texto(&w, "txtEOCodigo(0)"), "AA");
    w.BarraFer("ultimo");
    EXPECT_EQ(Texto(&w, "txtEOCodigo(0)") + Texto(&w, "txtEOCodigo(1)") +
                  Texto(&w, "txtEOCodigo(2)"),
              "ZZBBCC");
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbEstrutura, ListingWritesDottedCodesUnderTheCompanyCaption) {
    // The listing writes Reltxt.dat to the current directory, so the test runs in a temporary one.
    testdb::TempCwd cwd;
    // A fixed clock keeps any date or time on the page equal to the golden file on every run.
    DefineRelogio([] { return QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)); });
    MDIPrincipalPonto principal;
    SetPainelStatus(1, "Empresa: 7 - ALFA");
    ui::ScriptedDialogs s;
    {
        // This window opens on an empty register, and printing gives the message without asking
        // for confirmation. It closes with the block, and a new window is opened once the nodes
        // exist.
        FrmEstruturaOrganizacional vazia;
        vazia.BarraFer("imprimir");
        EXPECT_EQ(s.messages(), QStringList{"Nenhuma Estrutura Organizacional a Listar"});
    }
    No("01", "Administracao");
    No("01001", "Compras");
    No("0100107", "Compras Nacionais e Importadas");
    // One node now has a null accounting code while the others hold a blank, so the listing has to
    // cope with both.
    gConexao.exec("Update dnvEstruturaOrganizacional set CodigoContabil = NULL where "
                  "CodigoEstrutura = '01'");
    FrmEstruturaOrganizacional w;
    w.Ativacao();
    s.answer(false, "Confirma emissão do Relatório ?");
    w.BarraFer("imprimir");
    // Declining the confirmation must not leave even an empty spool file behind.
    EXPECT_FALSE(QFile::exists("Reltxt.dat"));
    s.answer(true, "Confirma emissão do Relatório ?");
    w.BarraFer("imprimir");
    EXPECT_EQ(LinhasSpool(), LinhasGolden("EstruturaListagem.txt"));
    EXPECT_EQ(gTotalPaginas, 1);
    EXPECT_EQ(gInicioPagina[2], 10);
    EXPECT_EQ(Auditoria(), QStringList{"TODOS|01|034|04"});
    // One title each for the empty-register message, the declined question and the accepted one.
    EXPECT_EQ(s.titles(), (QStringList{"Estrutura Organizacional", "Estrutura Organizacional",
                                       "Estrutura Organizacional"}));
    EXPECT_EQ(s.expectNoMore(), "");
    // The clock is global and outlives this test, so an empty function takes the fixed time away
    // again before other tests run.
    DefineRelogio({});
}

} // namespace
