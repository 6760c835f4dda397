// The register window pattern on a small register of its own over dnvCargo: the words of
// the toolbar in every state, the flag strings against the permissions, navigation, search,
// insert, change, delete, cancel, the grid view and a write refused by optimistic locking.
#include "CadastroTeste.h"
#include "registers/JanelaCadastro.h"
#include <QTableView>

namespace {

// A two-field register that gives the base window something concrete to drive. The base turns
// toolbar words into modes and flags, and reaches the boxes and recordsets through the overrides
// below, so the tests see its behaviour through txtCodigo and txtDescricao.
class FrmCargoTeste : public JanelaCadastro {
public:
    // A name the window catalogue does not hold: the configuration's own permission position
    // and audit codes stand.
    static Configuracao cfg(bool grade, bool listagem, bool filtro, bool unica,
                            const QString& nome = QStringLiteral("FrmCargoTeste")) {
        Configuracao c;
        c.nome = nome;
        c.titulo = QStringLiteral("Cargos");
        c.tabela = QStringLiteral("dnvCargo");
        c.chave = QStringLiteral("Codigo");
        c.colunaBusca = QStringLiteral("Descricao");
        // Counted from one: the tests put 36 characters before the group, so its first letter is
        // the 37th. The group runs to 41 unless permissaoUnica makes position 37 decide alone.
        c.posicaoPermissao = 37;
        c.permissaoUnica = unica;
        c.rotina = QStringLiteral("01");
        c.opcao = QStringLiteral("002");
        c.mensagemDuplicada = QStringLiteral("Cargo/Função já Cadastrado!");
        c.tituloExclusao = QStringLiteral("Cargos");
        c.temGrade = grade;
        c.temListagem = listagem;
        // One argument sets both options, so they are exercised together: the sixth and seventh
        // flags both turn S when it is true.
        c.temFiltro = c.temReclassificacao = filtro;
        // The order here is the column order of the grid model: column 0 is the code and column 1
        // the description, which is why index(1, 1) reads "Cargo 2" in the grid test.
        c.colunasGrade = {{QStringLiteral("Código"), QStringLiteral("Codigo")},
                          {QStringLiteral("Descrição"), QStringLiteral("Descricao")}};
        return c;
    }
    // Carrega has to come last. It reaches overrides such as HabilitaCampos, which use both boxes,
    // and a call made from the base constructor would not dispatch to the overrides of this class.
    explicit FrmCargoTeste(bool grade = true, bool listagem = true, bool filtro = false,
                           bool unica = false, const QString& nome = QStringLiteral("FrmCargoTeste"))
        : JanelaCadastro(cfg(grade, listagem, filtro, unica, nome)) {
        txtCodigo = new ui::MaskedEdit(QStringLiteral("9999"), this);
        txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
        txtDescricao = new QLineEdit(this);
        txtDescricao->setObjectName(QStringLiteral("txtDescricao"));
        Carrega();
    }
    using JanelaCadastro::BotoesNavegacao;
    using JanelaCadastro::VerificaDuplicidade;
    // Counts of the calls to ListaRegistros and Filtra, so a test can tell that a word reached its
    // hook, or that "filtrar" did not when the register has no filter.
    int listagens = 0, filtros = 0;

protected:
    void ZeraCampos() override {
        txtCodigo->clear();
        txtDescricao->clear();
    }
    void HabilitaCampos(bool h) override {
        txtCodigo->setEnabled(h);
        txtDescricao->setEnabled(h);
    }
    void MostraChave() override {
        // Padded to the four places of the mask, so code 3 reads "3   ". Tests that compare the
        // untrimmed text depend on this width.
        txtCodigo->setText(QString::number(mRsPrincipal.integer("Codigo")).leftJustified(4));
    }
    void MostraCampos() override { txtDescricao->setText(mRsPrincipal.text("Descricao")); }
    // Fills the same box as MostraCampos, but from the row in mRsConsulta. A field added to one of
    // the two has to be added to the other.
    void MostraCamposConsulta() override { txtDescricao->setText(mRsConsulta.text("Descricao")); }
    // The key is not written here, yet an inserted row is found under the typed code, so storing
    // the key is left to the base window.
    void GravaCampos() override { mRsPrincipal.setValue("Descricao", txtDescricao->text()); }
    // An invalid QVariant means "no key typed". toInt gives 0 for blank text, so an empty box and
    // a typed 0 both count as missing, while "3   " is trimmed and gives 3. The required-field
    // check relies on this too.
    QVariant ChaveDigitada() const override {
        const int n = txtCodigo->text().trimmed().toInt();
        return n > 0 ? QVariant(n) : QVariant();
    }
    QString TextoBusca() const override { return txtDescricao->text().trimmed(); }
    // Both boxes are opened, the key included, because a search may go by code or by the beginning
    // of the description.
    void PreparaProcura() override {
        txtCodigo->setEnabled(true);
        txtDescricao->setEnabled(true);
    }
    // Does not stop at the first failure: with both boxes blank the user gets two messages, the
    // description's before the code's. The save test compares them in that order.
    bool VerificaObrigatorios() override {
        bool ok = true;
        if (txtDescricao->text().trimmed().isEmpty()) {
            Mensagem(QStringLiteral("Descrição é um campo obrigatório!"));
            ok = false;
        }
        if (!ChaveDigitada().isValid()) {
            Mensagem(QStringLiteral("Código é um campo obrigatório!"));
            ok = false;
        }
        return ok;
    }
    QWidget* CampoChave() const override { return txtCodigo; }
    // A change starts at the description because the key box stays disabled during it.
    QWidget* PrimeiroCampoAlteracao() const override { return txtDescricao; }
    void ListaRegistros() override { ++listagens; }
    void Filtra() override { ++filtros; }

private:
    // Both boxes are created with the window as parent, so Qt deletes them with it and no
    // destructor is needed.
    ui::MaskedEdit* txtCodigo;
    QLineEdit* txtDescricao;
};

class DbJanelaCadastro : public DbCadastroBase {
protected:
    // Writes straight through the connection, past the window, so these rows leave no audit
    // entries to upset the Auditoria() comparisons. The tests call it before building the window,
    // whose constructor runs Carrega.
    void Cargos(std::initializer_list<int> codigos) {
        for (int c : codigos)
            gConexao.exec("Insert into dnvCargo (Codigo, Descricao) values (?, ?)",
                          {c, QStringLiteral("Cargo %1").arg(c)});
    }
    // Reads the table itself and not the window's recordset, so it tells what was stored, whatever
    // the boxes show.
    static QString Descricao(int codigo) {
        return gConexao.scalar("Select Descricao from dnvCargo where Codigo = ?", {codigo})
            .toString();
    }
};

// The 18 toolbar flags in browse mode for a register with grid and listing but no filter, when the
// five permissions are granted.
const QString kBrowseTudo = QStringLiteral("SSSSSNNSNSSSNNNSNN");

TEST_F(DbJanelaCadastro, BrowseFlagsFollowTheFivePermissionsAndTheRegistersShape) {
    struct Caso {
        const char* permissoes;  // positions 37 to 41
        bool grade, listagem, filtro, unica;
        const char* esperado;
    };
    // The rows together show which flag follows which permission. Position 37 governs flags 1 to 5
    // and 8, position 38 flag 10, 39 flag 11, 40 flag 12 and 41 flag 16. So "SSNSN" keeps 10 and
    // 12 but loses 11 and 16, and "  S  " leaves flag 11 alone. The register's shape is a second
    // condition: without a grid flag 8 is N, and without a listing flag 16 is N, even with the
    // permission granted.
    const Caso casos[] = {
        {"SSSSS", true, true, false, false, "SSSSSNNSNSSSNNNSNN"},
        {"NSSSS", true, true, false, false, "NNNNNNNNNSSSNNNSNN"},
        {"SNNNN", true, true, false, false, "SSSSSNNSNNNNNNNNNN"},
        {"SSNSN", true, true, false, false, "SSSSSNNSNSNSNNNNNN"},
        {"XSSSS", true, true, false, false, "NNNNNNNNNSSSNNNSNN"},  // only "S" enables
        {"sssss", true, true, false, false, "NNNNNNNNNNNNNNNNNN"},
        {"  S  ", true, true, false, false, "NNNNNNNNNNSNNNNNNN"},
        {"SSSSS", false, true, false, false, "SSSSSNNNNSSSNNNSNN"},  // no grid view
        {"SSSSS", true, false, false, false, "SSSSSNNSNSSSNNNNNN"},  // no listing
        {"SSSSS", true, true, true, false, "SSSSSSSSNSSSNNNSNN"},    // filter, reclassify
        {"SNNNN", true, true, false, true, "SSSSSNNSNSSSNNNSNN"},    // one position for all
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        // Set before the window is built, since its flags are checked straight after construction.
        // The group is surrounded by S, so reading one position too early or too late would show
        // up as an unexpected grant in the "sssss" row.
        gPermissoes = QString(36, 'S') + QString::fromLatin1(c.permissoes) + QString(279, 'S');
        FrmCargoTeste w(c.grade, c.listagem, c.filtro, c.unica);
        EXPECT_EQ(w.mBotoes, QString::fromLatin1(c.esperado));
        EXPECT_EQ(w.mModo, " ");
    }
    // A permission string that does not reach the group grants nothing.
    gPermissoes = QStringLiteral("SSS");
    FrmCargoTeste curta;
    EXPECT_EQ(curta.mBotoes, "NNNNNNNNNNNNNNNNNN");
}

TEST_F(DbJanelaCadastro, ACataloguedWindowTakesItsPositionAndAuditCodesFromTheCatalogue) {
    gPermissoes = QString(36, 'S') + QStringLiteral("SNNNN") + QString(279, 'S');
    // Configured as a single flag: the catalogue's group of five positions wins.
    FrmCargoTeste w(true, true, false, true, QStringLiteral("FrmCargos"));
    EXPECT_EQ(w.configuracao().posicaoPermissao, 37);
    // This and the flags below are what tell the catalogue from the configuration. With a single
    // flag, the S at position 37 would also enable insert, change, delete and listing; with the
    // group of five, the four N switch them off, as in the "SNNNN" case above.
    EXPECT_FALSE(w.configuracao().permissaoUnica);
    EXPECT_EQ(w.configuracao().rotina, "01");
    EXPECT_EQ(w.configuracao().opcao, "002");
    EXPECT_EQ(w.mBotoes, "SSSSSNNSNNNNNNNNNN");
}

TEST_F(DbJanelaCadastro, EveryWordFromBrowseGivesItsStateAndFlags) {
    Cargos({1, 2, 3});
    struct Caso {
        const char* palavra;
        const char* modo;
        QString botoes;
        int codigoMostrado;  // 0: fields cleared
    };
    const Caso casos[] = {
        {"primeiro", " ", kBrowseTudo, 1},
        {"anterior", " ", kBrowseTudo, 1},
        {"proximo", " ", kBrowseTudo, 3},
        {"ultimo", " ", kBrowseTudo, 3},
        {"procurar", "P", JanelaCadastro::kBotoesProcura, 0},
        {"grade", " ", JanelaCadastro::kBotoesGrade, 2},
        {"ficha", " ", kBrowseTudo, 2},
        {"incluir", "I", JanelaCadastro::kBotoesEdicao, 0},
        {"alterar", "A", JanelaCadastro::kBotoesEdicao, 2},
        {"confirmar", " ", kBrowseTudo, 2},   // searches the key still in the key box
        {"cancelar", " ", kBrowseTudo, 2},    // browse: nothing asked
        {"imprimir", " ", kBrowseTudo, 2},
        {"filtrar", " ", kBrowseTudo, 2},     // not this register's word
        {"desconhecida", " ", kBrowseTudo, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.palavra);
        ui::ScriptedDialogs s;
        // A new window for each word, so no mode carries over from the previous case. One
        // "proximo" puts it on the middle of three rows, where a step back (1), a step on (3) and
        // staying put (2) give different codes.
        FrmCargoTeste w;
        w.BarraFer("proximo");  // on row 2
        w.BarraFer(QString::fromLatin1(c.palavra));
        EXPECT_EQ(w.mModo, QString::fromLatin1(c.modo));
        EXPECT_EQ(w.mBotoes, c.botoes);
        // A cleared masked box reads as four blanks and not as an empty string, hence the two
        // forms of the expected text.
        EXPECT_EQ(Texto(&w, "txtCodigo"),
                  c.codigoMostrado ? QString::number(c.codigoMostrado).leftJustified(4)
                                   : QStringLiteral("    "));
        EXPECT_EQ(w.gradeVisivel(), QLatin1String(c.palavra) == QLatin1String("grade"));
        EXPECT_EQ(w.listagens, QLatin1String(c.palavra) == QLatin1String("imprimir") ? 1 : 0);
        EXPECT_EQ(w.filtros, 0);
        EXPECT_EQ(s.expectNoMore(), "");
    }
}

TEST_F(DbJanelaCadastro, NavigationStaysWithinEmptyOneAndManyRows) {
    struct Caso {
        std::vector<int> linhas;
        std::vector<std::pair<const char*, int>> passos;  // word, code shown (0: cleared)
    };
    // The steps of a case run one after another on the same window, starting on the first row.
    // With rows 1, 2, 3 the second "proximo" reaches 3 and the third stays there; the "anterior"
    // that follows must give 2, which shows the selection was not left past its end.
    const Caso casos[] = {
        {{}, {{"primeiro", 0}, {"proximo", 0}, {"anterior", 0}, {"ultimo", 0}}},
        {{5}, {{"anterior", 5}, {"proximo", 5}, {"ultimo", 5}, {"primeiro", 5}}},
        {{1, 2, 3},
         {{"anterior", 1}, {"proximo", 2}, {"proximo", 3}, {"proximo", 3}, {"anterior", 2},
          {"primeiro", 1}, {"ultimo", 3}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linhas.size());
        // The cases share one database within the test, so the rows of the previous case are
        // removed first.
        gConexao.exec("Delete from dnvCargo");
        for (int l : c.linhas) Cargos({l});
        FrmCargoTeste w;
        EXPECT_FALSE(Habilitado(&w, "txtCodigo"));
        EXPECT_FALSE(Habilitado(&w, "txtDescricao"));
        for (const auto& [palavra, codigo] : c.passos) {
            SCOPED_TRACE(palavra);
            w.BarraFer(palavra);
            EXPECT_EQ(Texto(&w, "txtCodigo").trimmed(), codigo ? QString::number(codigo) : "");
            EXPECT_EQ(Texto(&w, "txtDescricao"),
                      codigo ? QStringLiteral("Cargo %1").arg(codigo) : QString());
            EXPECT_FALSE(Habilitado(&w, "txtDescricao"));
        }
        // Change and delete do nothing on an empty selection; insert works as usual.
        if (c.linhas.empty()) {
            ui::ScriptedDialogs s;
            w.BarraFer("alterar");
            w.BarraFer("excluir");
            EXPECT_EQ(w.mModo, " ");
            EXPECT_EQ(s.expectNoMore(), "");
            w.BarraFer("incluir");
            EXPECT_EQ(w.mModo, "I");
            EXPECT_TRUE(Habilitado(&w, "txtDescricao"));
        }
    }
}

TEST_F(DbJanelaCadastro, InsertSavesTheRowShowsItAndAudits) {
    Cargos({1, 5});
    ui::ScriptedDialogs s;
    FrmCargoTeste w;
    // Activation sets gRotina and gOpcao, the codes the audit rows carry, so the tests that expect
    // audit rows activate the window before writing.
    w.Ativacao();
    w.BarraFer("incluir");
    EXPECT_TRUE(Habilitado(&w, "txtCodigo"));
    Digita(&w, "txtCodigo", "3");
    Digita(&w, "txtDescricao", "Novo");
    w.BarraFer("gravar");
    EXPECT_EQ(s.expectNoMore(), "");
    EXPECT_EQ(Descricao(3), "Novo");
    EXPECT_EQ(w.mModo, " ");
    EXPECT_EQ(w.mBotoes, kBrowseTudo);
    EXPECT_EQ(Texto(&w, "txtCodigo"), "3   ");
    EXPECT_EQ(w.mRsPrincipal.recordCount(), 3);
    // The parts are the key, the routine, the option and the operation. Across these tests the
    // operation is 01 for an insert, 02 for a change and 03 for a delete.
    EXPECT_EQ(Auditoria(), QStringList{"3|01|002|01"});
    // Onwards from the saved row, in key order.
    w.BarraFer("proximo");
    // Reaching 5 shows that the selection was read again in key order and placed on the new row; a
    // row merely appended after 5 would have nothing following it.
    EXPECT_EQ(Texto(&w, "txtCodigo").trimmed(), "5");
}

TEST_F(DbJanelaCadastro, SaveChecksEveryRequiredFieldAndTheDuplicateKey) {
    Cargos({1, 2});
    ui::ScriptedDialogs s;
    FrmCargoTeste w;
    // Leaves row 2 on display, so the return to "the row shown before" can be told from a fall
    // back to the first row.
    w.BarraFer("ultimo");
    w.BarraFer("incluir");
    w.BarraFer("gravar");
    EXPECT_EQ(s.messages(),
              (QStringList{"Descrição é um campo obrigatório!", "Código é um campo obrigatório!"}));
    EXPECT_EQ(w.mModo, "I");
    EXPECT_EQ(w.mBotoes, JanelaCadastro::kBotoesEdicao);

    // The duplicate key is caught at saving too (a toolbar click takes no focus): the
    // existing row's message, nothing written, back to browse on the row shown before.
    Digita(&w, "txtCodigo", "1");
    // The description must be filled in, or the required-field check would stop the save before
    // the duplicate look-up.
    Digita(&w, "txtDescricao", "Outro");
    w.BarraFer("gravar");
    EXPECT_EQ(s.messages().last(), "Cargo/Função já Cadastrado!");
    EXPECT_EQ(Descricao(1), "Cargo 1");
    EXPECT_EQ(Conta("dnvCargo"), 2);
    EXPECT_EQ(w.mModo, " ");
    EXPECT_EQ(Texto(&w, "txtCodigo").trimmed(), "2");
    EXPECT_TRUE(Auditoria().isEmpty());

    // Leaving the key box runs the same look-up.
    w.BarraFer("incluir");
    Digita(&w, "txtCodigo", "2");
    // True means the code exists, and the insert has then already been abandoned: the mode is back
    // to browse, so a caller must not go on saving. That is why "incluir" is needed again before
    // the next code is tried, where false leaves the insert open.
    EXPECT_TRUE(w.VerificaDuplicidade());
    EXPECT_EQ(w.mModo, " ");
    w.BarraFer("incluir");
    Digita(&w, "txtCodigo", "9");
    EXPECT_FALSE(w.VerificaDuplicidade());
    EXPECT_EQ(w.mModo, "I");
}

TEST_F(DbJanelaCadastro, ChangeAfterTheGridViewActsOnTheRowChosenInTheGrid) {
    Cargos({1, 2, 3});
    ui::ScriptedDialogs s;
    FrmCargoTeste w;
    w.Ativacao();
    w.BarraFer("grade");
    ASSERT_TRUE(w.gradeVisivel());
    // Model rows count from zero, so index 2 is code 3. The window opened on code 1; if the grid's
    // choice were not carried over to the form, the change below would hit the wrong row, which
    // the check on "Cargo 1" would reveal.
    w.DataGrid1->setCurrentIndex(w.DataGrid1->model()->index(2, 0));
    EXPECT_EQ(w.DataGrid1->model()->data(w.DataGrid1->model()->index(1, 1)).toString(), "Cargo 2");
    w.BarraFer("ficha");
    EXPECT_FALSE(w.gradeVisivel());
    EXPECT_EQ(Texto(&w, "txtCodigo").trimmed(), "3");
    w.BarraFer("alterar");
    EXPECT_FALSE(Habilitado(&w, "txtCodigo"));  // the key is never changed
    Digita(&w, "txtDescricao", "Mudou");
    w.BarraFer("gravar");
    EXPECT_EQ(Descricao(3), "Mudou");
    EXPECT_EQ(Descricao(1), "Cargo 1");
    EXPECT_EQ(Texto(&w, "txtDescricao"), "Mudou");
    EXPECT_EQ(Auditoria(), QStringList{"3|01|002|02"});

    // Delete after the grid view deletes the row chosen there.
    w.BarraFer("grade");
    w.DataGrid1->setCurrentIndex(w.DataGrid1->model()->index(1, 0));
    w.BarraFer("ficha");
    // The answer has to be queued before the word is sent, because the question is asked and
    // answered inside BarraFer.
    s.answer(true, "Confirma Exclusão ?");
    w.BarraFer("excluir");
    EXPECT_EQ(s.titles().last(), "Cargos");
    EXPECT_EQ(Conta("dnvCargo", "Codigo = 2"), 0);
    EXPECT_EQ(Texto(&w, "txtCodigo").trimmed(), "1");  // the first row of the re-read selection
    EXPECT_EQ(Auditoria().last(), "2|01|002|03");
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbJanelaCadastro, DeleteAsksFirstAndTheLastRowLeavesClearedFields) {
    Cargos({4});
    ui::ScriptedDialogs s;
    FrmCargoTeste w;
    w.Ativacao();
    s.answer(false, "Confirma Exclusão ?");
    w.BarraFer("excluir");
    EXPECT_EQ(Conta("dnvCargo"), 1);
    s.answer(true, "Confirma Exclusão ?");
    w.BarraFer("excluir");
    EXPECT_EQ(Conta("dnvCargo"), 0);
    EXPECT_EQ(Texto(&w, "txtCodigo"), "    ");
    EXPECT_FALSE(Habilitado(&w, "txtCodigo"));
    // A single entry although delete was requested twice: the refused request leaves no audit row.
    EXPECT_EQ(Auditoria(), QStringList{"4|01|002|03"});
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbJanelaCadastro, CancelAsksOnlyForAnOpenInsertOrChange) {
    Cargos({1, 2});
    ui::ScriptedDialogs s;
    FrmCargoTeste w;
    w.BarraFer("proximo");

    w.BarraFer("incluir");
    Digita(&w, "txtDescricao", "Digitado");
    // The question names the operation in progress, Inclusão here and Alteração further down, so
    // the text depends on the mode being cancelled.
    s.answer(false, "Confirma o cancelamento da Inclusão, sem gravar ?");
    w.BarraFer("cancelar");
    EXPECT_EQ(w.mModo, "I");
    EXPECT_EQ(Texto(&w, "txtDescricao"), "Digitado");  // the edit stays open as typed
    s.answer(true, "Confirma o cancelamento da Inclusão, sem gravar ?");
    w.BarraFer("cancelar");
    EXPECT_EQ(w.mModo, " ");
    EXPECT_EQ(w.mBotoes, kBrowseTudo);
    EXPECT_EQ(Texto(&w, "txtCodigo").trimmed(), "2");

    w.BarraFer("alterar");
    Digita(&w, "txtDescricao", "Descartado");
    s.answer(true, "Confirma o cancelamento da Alteração, sem gravar ?");
    w.BarraFer("cancelar");
    // The box is filled again from the row, and the next check confirms that the table was not
    // touched either.
    EXPECT_EQ(Texto(&w, "txtDescricao"), "Cargo 2");
    EXPECT_EQ(Descricao(2), "Cargo 2");

    // Search: cancelled without a question, back on the row shown before.
    w.BarraFer("procurar");
    EXPECT_TRUE(Habilitado(&w, "txtCodigo"));
    EXPECT_TRUE(Habilitado(&w, "txtDescricao"));
    w.BarraFer("cancelar");
    EXPECT_EQ(Texto(&w, "txtCodigo").trimmed(), "2");
    EXPECT_EQ(s.expectNoMore(), "");
    EXPECT_TRUE(Auditoria().isEmpty());
}

TEST_F(DbJanelaCadastro, SearchByKeyOrByTheBeginningOfTheDescription) {
    gConexao.exec("Insert into dnvCargo (Codigo, Descricao) values (1, 'Zelador')");
    gConexao.exec("Insert into dnvCargo (Codigo, Descricao) values (2, 'Analista')");
    gConexao.exec("Insert into dnvCargo (Codigo, Descricao) values (3, 'ANALISTA SR')");
    gConexao.exec("Insert into dnvCargo (Codigo, Descricao) values (4, 'O''Neil_%')");
    struct Caso {
        const char* codigo;
        const char* descricao;
        int esperado;
    };
    // "anal" fits both 2 and 3, and the lower key wins; "ANALISTA S" is longer than the name in
    // row 2, so it leaves only 3. As a wildcard, the underscore in "O'N_il" would match row 4;
    // taken literally it matches nothing, and the search falls back to row 1. In the pair "4" and
    // "Zel" the description alone would give 1, so 4 shows that the key decides.
    const Caso casos[] = {
        {"3", "", 3},          {"9", "", 1},          // a key nobody has: the first row
        {"", "anal", 2},       {"", "ANALISTA S", 3}, // prefix, any letter case, key order
        {"", "anal%", 2},      {"", "nalista", 1},    // a final % adds nothing; no infix match
        {"", "O'Neil_", 4},    {"", "O'N_il", 1},     // quote and wildcards are plain characters
        {"4", "Zel", 4},       {"", "", 1},           // the key decides; nothing typed
    };
    ui::ScriptedDialogs s;
    FrmCargoTeste w;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + "/" + c.descricao);
        // Moves to row 4 first, so an expected 1 has to come from the search and cannot be the row
        // that was already on display.
        w.BarraFer("ultimo");
        w.BarraFer("procurar");
        // One window serves the whole table, so text left from the previous search would become
        // part of the next one.
        EXPECT_EQ(Texto(&w, "txtDescricao"), "");
        Digita(&w, "txtCodigo", c.codigo);
        Digita(&w, "txtDescricao", c.descricao);
        w.BarraFer("confirmar");
        EXPECT_EQ(w.mModo, " ");
        EXPECT_EQ(w.mBotoes, kBrowseTudo);
        EXPECT_EQ(Texto(&w, "txtCodigo").trimmed(), QString::number(c.esperado));
    }
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbJanelaCadastro, WritesRefusedByAnotherWorkstationAreShownAndNothingIsHalfWritten) {
    Cargos({1, 2});
    db::Connection outra;
    m_db->banco().openAnother(outra);
    ui::ScriptedDialogs s;
    FrmCargoTeste w;
    w.BarraFer("proximo");
    w.BarraFer("alterar");
    Digita(&w, "txtDescricao", "Minha");
    // Must come after "alterar" has taken up the row and before "gravar": the save then finds a
    // description different from the one it read, and refuses to overwrite it.
    outra.exec("Update dnvCargo set Descricao = 'Dela' where Codigo = 2");
    w.BarraFer("gravar");
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_TRUE(s.messages()[0].startsWith("O registro foi alterado ou excluído por outro usuário"));
    EXPECT_EQ(Descricao(2), "Dela");
    EXPECT_TRUE(Auditoria().isEmpty());
    // Back to browse on the row as it now stands.
    EXPECT_EQ(w.mModo, " ");
    EXPECT_EQ(Texto(&w, "txtDescricao"), "Dela");

    // A row removed elsewhere cannot be deleted again: a message, no audit.
    outra.exec("Delete from dnvCargo where Codigo = 2");
    // The window still holds row 2 in its selection, so the question is asked as usual; the
    // refusal comes when the delete finds no row to remove. Afterwards the selection is read again
    // and holds row 1 alone.
    s.answer(true, "Confirma Exclusão ?");
    w.BarraFer("excluir");
    EXPECT_EQ(s.messages().size(), 2);
    EXPECT_TRUE(Auditoria().isEmpty());
    EXPECT_EQ(w.mRsPrincipal.recordCount(), 1);
    EXPECT_EQ(Texto(&w, "txtCodigo").trimmed(), "1");
    EXPECT_EQ(s.expectNoMore(), "");
    outra.close();
}

TEST_F(DbJanelaCadastro, ActivationReappliesTheStateAndReturnsToTheShownRow) {
    Cargos({1, 2, 3});
    ui::ScriptedDialogs s;
    FrmCargoTeste w;
    w.BarraFer("proximo");
    w.BarraFer("incluir");
    // Emptied so that the value checked below can only have been set by the activation.
    gRotina.clear();
    w.Ativacao();
    EXPECT_EQ(w.mBotoes, JanelaCadastro::kBotoesEdicao);
    EXPECT_EQ(gRotina, "01");
    EXPECT_EQ(gOpcao, "002");
    s.answer(false);
    w.BarraFer("cancelar");  // nothing typed: still asked
    EXPECT_EQ(s.questions().size(), 1);
    EXPECT_EQ(w.mModo, "I");

    // A listing leaves the selection past its end; activation brings back the shown row, so
    // a change acts on it.
    s.answer(true);
    w.BarraFer("cancelar");
    // Moving on from the last row puts the selection at eof, the position a listing leaves behind,
    // while the boxes still show row 2.
    w.mRsPrincipal.moveLast();
    w.mRsPrincipal.moveNext();
    ASSERT_TRUE(w.mRsPrincipal.eof());
    w.Ativacao();
    EXPECT_EQ(w.mRsPrincipal.integer("Codigo"), 2);

    // Closing discards an open insert without a question and turns every flag off.
    w.BarraFer("incluir");
    w.BarraFer("terminar");
    EXPECT_EQ(w.mBotoes, JanelaCadastro::kBotoesFechada);
    EXPECT_FALSE(w.mRsPrincipal.isOpen());
    EXPECT_EQ(Conta("dnvCargo"), 3);
    EXPECT_EQ(s.expectNoMore(), "");
}

} // namespace
