// What the rule and event-table registers share, through the main window: the toolbar by
// permission, the cancel questions, the search by code, the codes refused at the save and
// the delete of the last rows.
#include "TabelasCalculoTeste.h"
#include <QTabWidget>

namespace {

// One row per register window. The same test body runs on each, so whatever differs between the
// two windows has to come from here. The strings serve both as names of windows and controls and
// as SQL names.
struct CasoTabela {
    const char* janela;
    const char* menu;
    const char* codigo;       // the code box
    const char* tabela;
    const char* chave;
    const char* obrigatorio;  // a code that is not 1 to 999
    const char* duplicada;
    int posicao;              // first permission position
};
// GoogleTest finds this by argument-dependent lookup and prints the window name when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const CasoTabela& c, std::ostream* os) { *os << c.janela; }

// The permission positions are neighbours: five from 17 to 21 for the first window, then 22 to 26
// for the second.
const CasoTabela kCasosTabela[] = {
    {"FrmRegrasApontamento", "MnuRegrasApontamento", "txtCodigoRegra", "dnvRegrasApontamento",
     "CodigoRegra", "Código Regra é um campo obrigatório!", "Regra Apontamento já Cadastrada!", 17},
    {"FrmEventosApontamento", "MnuEventosApontamento", "txtCodigo", "dnvEventosApontamento",
     "Codigo", "Código é um campo obrigatório!", "Evento Apontamento já Cadastrado!", 22},
};

class DbTabelasCalculo : public TabelasCalculoBase, public ::testing::WithParamInterface<CasoTabela> {
protected:
    // The scripted dialogs here last only while the window opens; a test that expects dialogs
    // later creates its own afterwards. The result is null when the window did not open or is not
    // a JanelaCadastro, so callers assert on it first.
    JanelaCadastro* Abre() {
        ui::ScriptedDialogs s;
        principal->ClicaMenu(GetParam().menu);
        return qobject_cast<JanelaCadastro*>(JanelaAberta(GetParam().janela));
    }
    // Table and key names cannot be bound as SQL parameters, so they are spliced into the text;
    // the values are bound.
    void Semeia(int codigo) {
        gConexao.exec(QStringLiteral("Insert into %1 (%2, Descricao) values (?, ?)")
                          .arg(QLatin1String(GetParam().tabela), QLatin1String(GetParam().chave)),
                      {codigo, QStringLiteral("Tabela %1").arg(codigo)});
    }
    // Returns the text with its padding: code 2 reads as "2  ", and an empty box as three spaces.
    QString Codigo(QWidget* w) { return Texto(w, GetParam().codigo); }
};

TEST_P(DbTabelasCalculo, ToolbarByPermission) {
    struct Perm { QString permissoes; const char* botoes; };
    const QString todas(320, QLatin1Char('S'));
    // The second string leaves one S in the register's own five positions. For position 17,
    // left(16) keeps 1 to 16, "SNNNN" fills 17 to 21 and mid(21) resumes at 22, so the length
    // stays 320.
    const Perm casos[] = {{todas, "SSSSSNNNNSSSNNNSNN"},
                          {todas.left(GetParam().posicao - 1) + "SNNNN" + todas.mid(GetParam().posicao + 4),
                           "SSSSSNNNNNNNNNNNNN"}};
    for (const Perm& p : casos) {
        gPermissoes = p.permissoes;
        JanelaCadastro* w = Abre();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->mBotoes, p.botoes);
        principal->AreaMdi()->closeAllSubWindows();
        // No event loop runs between the passes, so deferred deletes are delivered by hand. The
        // next pass then cannot find the window of the previous one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// One long sequence on rows 2 and 4: each step starts from the mode and the row the step before
// left, so the order matters.
TEST_P(DbTabelasCalculo, CancelSearchCodesAndDelete) {
    const CasoTabela& c = GetParam();
    Semeia(2);
    Semeia(4);
    JanelaCadastro* w = Abre();
    ASSERT_NE(w, nullptr);
    ui::ScriptedDialogs s;

    Clica("BtnIncluir");
    Digita(w, c.codigo, "9");
    // The answer is queued before the click, because the question is asked and answered inside it.
    // A "no" keeps the inclusion mode and the typed code.
    s.answer(false, "Confirma o cancelamento da Inclusão, sem gravar ?");
    Clica("BtnCancelar");
    EXPECT_EQ(w->mModo, "I");
    EXPECT_EQ(Codigo(w), "9  ");
    s.answer(true, "Confirma o cancelamento da Inclusão, sem gravar ?");
    Clica("BtnCancelar");
    EXPECT_EQ(w->mModo, " ");
    EXPECT_EQ(Codigo(w), "2  ");
    Clica("BtnAlterar");
    s.answer(true, "Confirma o cancelamento da Alteração, sem gravar ?");
    Clica("BtnCancelar");
    EXPECT_EQ(w->mModo, " ");

    // Search: a blank code shows the first row, a code no row has the last one.
    const std::pair<const char*, const char*> buscas[] = {
        {"", "2  "}, {"3", "4  "}, {"2", "2  "}, {"0", "4  "}, {"4", "4  "}};
    // The expected rows alternate, so the searches for 3, 2 and 0 each have to move away from the
    // row shown before them.
    for (const auto& [digitado, mostrado] : buscas) {
        Clica("BtnProcurar");
        EXPECT_FALSE(Habilitado(w, "txtDescricao"));
        Digita(w, c.codigo, digitado);
        Clica("BtnConfirmar");
        EXPECT_EQ(Codigo(w), mostrado) << digitado;
    }
    Clica("BtnProcurar");
    Clica("BtnCancelar");  // no question
    EXPECT_EQ(Codigo(w), "4  ");

    // Codes the save refuses: none, 0, digits with a gap, one already present.
    for (const char* codigo : {"", "0", "1 2", "2"}) {
        // No cancel answer is scripted in this loop: the form is back in its blank mode after the
        // last refused save.
        Clica("BtnIncluir");
        Digita(w, c.codigo, codigo);
        Clica("BtnGravar");
    }
    EXPECT_EQ(Conta(c.tabela), 2);
    // The confirmations answered earlier are not in this list. A code with a gap, "1 2", gets the
    // same message as a blank one.
    EXPECT_EQ(s.messages(), (QStringList{c.obrigatorio, c.obrigatorio, c.obrigatorio, c.duplicada}));
    EXPECT_EQ(w->mModo, " ");

    s.answer(true, "Confirma Exclusão ?");
    Clica("BtnExcluir");  // the row shown, 4: the first row is shown after it
    EXPECT_EQ(Codigo(w), "2  ");
    s.answer(true, "Confirma Exclusão ?");
    Clica("BtnExcluir");
    EXPECT_EQ(Conta(c.tabela), 0);
    EXPECT_EQ(Codigo(w), "   ");
    EXPECT_FALSE(Habilitado(w, "txtDescricao"));
    Clica("BtnAlterar");  // nothing to change
    EXPECT_EQ(w->mModo, " ");
    EXPECT_EQ(s.expectNoMore(), "");
}

// The window name becomes the test's suffix, so a new row needs a unique name made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(, DbTabelasCalculo, ::testing::ValuesIn(kCasosTabela),
                         [](const auto& i) { return std::string(i.param.janela); });

}  // namespace

namespace {

class DbTabelasCalculoFoco : public TabelasCalculoBase {};

// Moving the focus through the fields turns the tabs over; the tab bar passes it on.
TEST_F(DbTabelasCalculoFoco, FocusTurnsTheTabs) {
    // Hides the outer CasoTabela inside this test.
    struct CasoTabela { bool regras; const char* campo; const char* abas; int aba; };
    const CasoTabela casos[] = {
        {true, "txtMinimoHorasSaidaEntrada", "SSTab1", 1}, {true, "chkDescontaDomFalta", "SSTab1", 2},
        {true, "chkBHAutomaticoHETodas", "SSTab1", 3},     {true, "chkSoMarcacoesNormais", "SSTab1", 0},
        {false, "txtHESabadoAte(3)", "SSTab1", 1},         {false, "txtHEFolgaAte(0)", "SSTab1", 4},
        {false, "optHEDia", "SSTab2", 1},                  {false, "txtHorasTrabalhadas", "SSTab2", 0},
    };
    // Index 0 holds the rules window and index 1 the events window; both stay open for the whole
    // loop.
    QWidget* janelas[2] = {AbreRegras(), AbreEventos()};
    ui::ScriptedDialogs s;
    for (const CasoTabela& c : casos) {
        QWidget* w = janelas[c.regras ? 0 : 1];
        // Clica names no window, so the one under test must be active before the toolbar is used.
        principal->AreaMdi()->setActiveSubWindow(
            SubJanelaAberta(c.regras ? "FrmRegrasApontamento" : "FrmEventosApontamento"));
        QCoreApplication::processEvents();
        // A disabled field cannot take the focus in Qt, so the form goes into inclusion first.
        Clica("BtnIncluir");
        QWidget* campo = Controle(w, c.campo);
        ASSERT_NE(campo, nullptr);
        campo->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(Controle<QTabWidget>(w, c.abas)->currentIndex(), c.aba) << c.campo;
        // Leaves the inclusion, so that the next case can start its own, perhaps in the other
        // window.
        s.answer(true, "Confirma o cancelamento da Inclusão, sem gravar ?");
        Clica("BtnCancelar");
    }
    EXPECT_EQ(s.expectNoMore(), "");
}

}  // namespace
