// The users register: the key as the login compares it, the password kept only as a hash,
// the permission grid, the company and structure lists, the last user's delete, the
// listing, and the whole window through the main window's menu and toolbar.
#include "CadastroTeste.h"
#include "support/TestDb.h"
#include "core/CatalogoJanelas.h"
#include "core/Relogio.h"
#include "platform/security/Senha.h"
#include "database/EstruturaBD.h"
#include "registers/FrmUsuariosApontamento.h"
#include "registers/RegistraCadastros.h"
#include "registers/RegrasUsuario.h"
#include "shell/FrmLoginPonto.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include <QApplication>
#include <functional>
#include <utility>
#include <QMdiArea>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

namespace {

const QString kSenhaInvalida = "Senha Inválida!";
const QString kUltimo = "Não é possível excluir o último usuário do Sistema!";
// Starts with the bracket that closes the one opened by the "Inválido! (" texts; the refused text
// goes between the two. For "1-2-3" the message reads "... Inválido! (1-2-3) Somente são
// permitidos ...".
const QString kSomente = ") Somente são permitidos neste campo: 0123456789 , -";

class DbUsuarios : public DbCadastroBase {
protected:
    // Writes the row directly, past the window and its checks. UltimaEmpresa is set to 5, while a
    // row inserted by the window gets 0, so a later read tells whether a change kept the column.
    // An empty senha skips the hashing.
    static void Usuario(const QString& codigo, const QString& senha = "x",
                        const QString& permissoes = QString(110, 'S'),
                        const QString& empresas = "", const QString& pasta = " ") {
        gConexao.exec("Insert into DNVUSUARIOS (CodigoUsuario, Senha, Empresas, Estruturas, "
                      "Permissoes, PastaPadrao, UltimaEmpresa) values (?, ?, ?, '', ?, ?, 5)",
                      {codigo, senha.isEmpty() ? QString() : security::hash(senha), empresas,
                       permissoes, pasta});
    }
    static void Empresa(int codigo) {
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial) values (?, ?)",
                      {codigo, QStringLiteral("Empresa %1").arg(codigo)});
    }
    static void No(int empresa, const QString& codigo) {
        gConexao.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, "
                      "Nome) values (?, ?, ?)",
                      {empresa, codigo, "No " + codigo});
    }
    // Columns of a user's row joined by "|" ("<none>" without the row); the code compared
    // as the login compares it.
    static QString Colunas(const QString& codigo, std::initializer_list<const char*> colunas) {
        db::Recordset rs(gConexao);
        rs.open("Select * from DNVUSUARIOS Order by CodigoUsuario");
        // The rows are compared in code and not by a where clause, so " ABC" and "ABC" stay two
        // users whatever the database does with blanks and case.
        for (; !rs.eof(); rs.moveNext())
            if (MesmoCodigoUsuario(rs.text("CodigoUsuario"), codigo)) {
                QStringList r;
                for (const char* c : colunas) r << rs.text(c);
                return r.join('|');
            }
        return "<none>";
    }
    // "Empresas|Estruturas|Permissoes|PastaPadrao|UltimaEmpresa".
    static QString Linha(const QString& codigo) {
        return Colunas(codigo, {"Empresas", "Estruturas", "Permissoes", "PastaPadrao",
                                "UltimaEmpresa"});
    }
    static QString Senha(const QString& codigo) { return Colunas(codigo, {"Senha"}).trimmed(); }
    // The ticked permission boxes by name.
    static QStringList Marcadas(QWidget* w) {
        QStringList r;
        // Permission boxes carry an index, as in chkConsulta(0), so their names end in a bracket.
        // The column choosers, such as chkInclusaoAutomatico, do not and are left out.
        for (QCheckBox* b : w->findChildren<QCheckBox*>())
            if (b->objectName().endsWith(')') && b->isChecked()) r << b->objectName();
        return r;
    }
    // Tries the password through the real login window, a new one for each call, so a stored hash
    // is judged by the code that will read it.
    static bool Entra(const QString& usuario, const QString& senha) {
        FrmLoginPonto login;
        EXPECT_TRUE(login.Carrega());
        login.findChild<QLineEdit*>("txtUsuario")->setText(usuario);
        login.findChild<QLineEdit*>("txtSenha")->setText(senha);
        login.findChild<QPushButton*>("cmdOK")->click();
        return login.result() == QDialog::Accepted;
    }
    // The window active, so that focus changes reach its boxes as the operator's would.
    static void Ativa(QWidget& w) {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        // Lets the pending activation and focus events run now, before the caller starts moving
        // the focus.
        QApplication::processEvents();
    }
    static void Preenche(QWidget* w, const QString& codigo, const QString& senha,
                         const QString& confirma) {
        Digita(w, "txtCodigo", codigo);
        Digita(w, "txtSenha", senha);
        Digita(w, "txtConfirmaSenha", confirma);
    }
    // A new user typed into a fresh window and saved; the window's mode after the save.
    static QString IncluiPelaJanela(const QString& codigo, const QString& senha) {
        FrmUsuariosApontamento w;
        w.Ativacao();
        w.BarraFer("incluir");
        Preenche(&w, codigo, senha, senha);
        w.BarraFer("gravar");
        return w.mModo;
    }
};

// Builds the permission string expected when one whole column is ticked, or with marcada false
// when all but that column is. Positions count from 1 and the string from 0, so position 73 is
// s[72].
QString Posicoes(ColunaPermissao c, bool marcada = true) {
    QString s(110, marcada ? 'N' : 'S');
    for (int k : PosicoesDaColuna(c)) s[k - 1] = marcada ? 'S' : 'N';
    return s;
}

} // namespace

TEST_F(DbUsuarios, KeyComparedRightTrimmedWithCaseAndLeadingBlanks) {
    Usuario("AAA");
    Usuario("ABC");
    ui::ScriptedDialogs s;
    FrmUsuariosApontamento w;
    w.Ativacao();
    // Each pair is the code typed and the user shown after. Trailing blanks are dropped, so "ABC
    // " finds ABC. The last three match nobody and show AAA, the first user; the window stood on
    // ABC before " ABC", so that case proves the move.
    const std::pair<const char*, const char*> buscas[] = {
        {"ABC", "ABC"}, {"ABC  ", "ABC"}, {" ABC", "AAA"}, {"abc", "AAA"}, {"", "AAA"}};
    for (const auto& [busca, achado] : buscas) {
        w.BarraFer("procurar");
        EXPECT_EQ(w.mModo, "P");
        Digita(&w, "txtCodigo", busca);
        w.BarraFer("confirmar");
        EXPECT_EQ(Texto(&w, "txtCodigo").trimmed(), achado) << busca;
        EXPECT_EQ(w.mModo, " ");
    }
    // Leaving the code box on an existing code ends the insert on that user.
    w.BarraFer("incluir");
    Digita(&w, "txtCodigo", "ABC ");
    // Called by hand: this window is never shown, so typing into the box brings no focus event
    // that would run the handler.
    w.txtCodigo_LostFocus();
    EXPECT_EQ(w.mModo, " ");
    EXPECT_EQ(Texto(&w, "txtCodigo").trimmed(), "ABC");
    EXPECT_FALSE(Habilitado(&w, "txtCodigo"));
    // A save reached without leaving the box is refused the same way.
    w.BarraFer("incluir");
    Preenche(&w, "AAA", "s1", "s1");
    w.BarraFer("gravar");
    EXPECT_EQ(w.mModo, " ");
    EXPECT_EQ(s.messages(), (QStringList{"Usuário já Cadastrado!", "Usuário já Cadastrado!"}));
    EXPECT_EQ(Conta("DNVUSUARIOS"), 2);
    // A leading blank makes another code; it is stored as typed.
    w.BarraFer("incluir");
    Preenche(&w, " ABC", "s1", "s1");
    w.txtCodigo_LostFocus();
    w.BarraFer("gravar");
    EXPECT_EQ(Conta("DNVUSUARIOS"), 3);
    EXPECT_EQ(Texto(&w, "txtCodigo").trimmed(), "ABC");
    // A new row with nothing filled in: empty company and structure lists, 110 flags at N, one
    // blank for the folder and 0 for the last company.
    EXPECT_EQ(Linha(" ABC"), "||" + QString(110, 'N') + "| |0");
    EXPECT_EQ(Auditoria().last(), "ABC|01|072|01");   // the reader trims the key
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbUsuarios, PasswordIsKeptOnlyAsAHashOfItsTrimmedForm) {
    Usuario("ana", "s1");
    ui::ScriptedDialogs s;
    FrmUsuariosApontamento w;
    w.Ativacao();
    const QString hashAna = Senha("ana");
    // Names the boxes whose text occurs anywhere in the stored hash, so a hash shown whole or cut
    // short is found. Empty boxes are skipped because every string contains the empty one.
    auto caixasComSenha = [&](const QString& guardada) {
        QStringList r;
        for (QLineEdit* e : w.findChildren<QLineEdit*>())
            if (!e->text().isEmpty() && guardada.contains(e->text())) r << e->objectName();
        return r;
    };
    EXPECT_TRUE(caixasComSenha(hashAna).isEmpty());
    EXPECT_EQ(Texto(&w, "txtSenha"), "");

    // Insert: required password, mismatch refused at the save, then the hash.
    struct Caso {
        const char* nome;
        QString senha, confirma;
        QStringList mensagens;
        const char* foco;
    };
    const Caso recusas[] = {
        {"blank password", "  ", "  ", {"Senha é um campo obrigatório!"}, "txtSenha"},
        {"confirmation differs", "s1", "s2", {kSenhaInvalida}, "txtConfirmaSenha"},
        {"confirmation differs in case", "s1", "S1", {kSenhaInvalida}, "txtConfirmaSenha"},
    };
    w.show();
    for (const Caso& c : recusas) {
        SCOPED_TRACE(c.nome);
        // A script of its own for each case, so the messages compared are those of this refusal
        // alone.
        ui::ScriptedDialogs d;
        w.BarraFer("incluir");
        Preenche(&w, "bia", c.senha, c.confirma);
        w.BarraFer("gravar");
        EXPECT_EQ(d.messages(), c.mensagens);
        // The window's own focusWidget() gives the child that last took the focus inside it, even
        // if the window is not the active one. QApplication's would need an active window.
        EXPECT_EQ(w.focusWidget(), Controle(&w, c.foco));
        EXPECT_EQ(w.mModo, "I");
        EXPECT_EQ(Conta("DNVUSUARIOS"), 1);
        // A refused save stays in insert mode, so the insert has to be cancelled, and the question
        // answered, before the next case can start one.
        d.answer(true, "Confirma o cancelamento da Inclusão, sem gravar ?");
        w.BarraFer("cancelar");
    }
    {
        ui::ScriptedDialogs d;
        w.BarraFer("incluir");
        Digita(&w, "txtCodigo", "");
        Digita(&w, "txtSenha", "");
        w.BarraFer("gravar");
        // Both empty boxes are reported in one save, the password first. The focus ends on the
        // code, the box named last.
        EXPECT_EQ(d.messages(),
                  (QStringList{"Senha é um campo obrigatório!", "Código é um campo obrigatório!"}));
        EXPECT_EQ(w.focusWidget(), Controle(&w, "txtCodigo"));
    }
    // Continues the insert left open by the refusal above, which is why "incluir" is not pressed
    // again. The password is trimmed before it is hashed and the login does not trim, so only
    // "Bia#2" gets in and " Bia#2 " is refused.
    Preenche(&w, "bia", " Bia#2 ", " Bia#2 ");
    w.BarraFer("gravar");
    EXPECT_EQ(w.mModo, " ");
    const QString hashBia = Senha("bia");
    EXPECT_TRUE(security::isHash(hashBia));
    EXPECT_TRUE(Entra("bia", "Bia#2"));
    EXPECT_FALSE(Entra("bia", " Bia#2 "));
    EXPECT_FALSE(Entra("bia", "bia#2"));
    EXPECT_TRUE(caixasComSenha(hashBia).isEmpty());

    // Change: two empty boxes keep the password; a new one is hashed; a mismatch writes
    // nothing.
    w.BarraFer("alterar");
    EXPECT_EQ(Texto(&w, "txtSenha"), "");
    EXPECT_EQ(w.focusWidget(), Controle(&w, "txtSenha"));
    Digita(&w, "txtEmpresas", "");
    w.BarraFer("gravar");
    EXPECT_EQ(w.mModo, " ");
    // Compared as stored text and not through verify, since the column itself must be left
    // untouched when both password boxes are empty.
    EXPECT_EQ(Senha("bia"), hashBia);
    w.BarraFer("alterar");
    Preenche(&w, "bia", "n3", "n4");
    {
        ui::ScriptedDialogs d;
        w.BarraFer("gravar");
        EXPECT_EQ(d.messages(), QStringList{kSenhaInvalida});
    }
    EXPECT_EQ(w.mModo, "A");
    EXPECT_EQ(Senha("bia"), hashBia);
    // The refused change is still open with "n3" in the password box, so correcting the
    // confirmation alone is enough to save.
    Digita(&w, "txtConfirmaSenha", "n3");
    w.BarraFer("gravar");
    EXPECT_TRUE(Entra("bia", "n3"));
    // The other user's hash is read again to show that the changes reached only bia's row.
    EXPECT_EQ(Senha("ana"), hashAna);
    EXPECT_TRUE(caixasComSenha(Senha("bia")).isEmpty());
}

TEST_F(DbUsuarios, ConfirmationLeftThreeTimesWrongGoesBackToThePassword) {
    Usuario("ana");
    ui::ScriptedDialogs s;
    FrmUsuariosApontamento w;
    w.Ativacao();
    w.show();   // not active: the handlers run as called, without focus events of their own
    w.BarraFer("incluir");
    Preenche(&w, "bia", "s1", "x");
    // Leaving the password leads to the confirmation, where the count of wrong attempts begins.
    w.txtSenha_LostFocus();
    EXPECT_EQ(w.focusWidget(), Controle(&w, "txtConfirmaSenha"));
    // The first two wrong confirmations raise the count to 1 and 2 and hold the focus in the box.
    // The third, below, sets it back to 0 and returns the focus to the password.
    for (int i = 1; i <= 2; ++i) {
        w.txtConfirmaSenha_LostFocus();
        EXPECT_EQ(w.mTentativasSenha, i);
        EXPECT_EQ(w.focusWidget(), Controle(&w, "txtConfirmaSenha"));
    }
    w.txtConfirmaSenha_LostFocus();
    EXPECT_EQ(w.mTentativasSenha, 0);
    EXPECT_EQ(w.focusWidget(), Controle(&w, "txtSenha"));
    // A fourth wrong one starts a new round, so there is a count to clear when the right
    // confirmation follows.
    w.txtConfirmaSenha_LostFocus();
    Digita(&w, "txtConfirmaSenha", "s1");
    w.txtConfirmaSenha_LostFocus();   // a right one resets the count
    EXPECT_EQ(w.mTentativasSenha, 0);
    // Three messages from the first round and one from the second; the right confirmation gives
    // none.
    EXPECT_EQ(s.messages(), QStringList(4, kSenhaInvalida));
}

TEST_F(DbUsuarios, GridShowsTheStringAndMarcarTicksWholeColumns) {
    // One "S", one "s" and 103 more "S" make 105 characters. Only the capital letter ticks a box,
    // so 104 are ticked, and the positions past the end of the string count as clear.
    Usuario("ana", "x", "S" + QString("s") + QString(103, 'S'));   // 105 characters
    ui::ScriptedDialogs s;
    FrmUsuariosApontamento w;
    w.Ativacao();
    EXPECT_EQ(Marcadas(&w).size(), 104);   // the lower-case one and 106-110 clear
    EXPECT_FALSE(Habilitado(&w, "SSTab1"));
    EXPECT_FALSE(Habilitado(&w, "Frame9"));

    w.BarraFer("incluir");
    EXPECT_TRUE(Marcadas(&w).isEmpty());
    EXPECT_TRUE(Habilitado(&w, "chkConsulta(0)"));
    // Unticks every column chooser before ticking those asked for, so each call gives the complete
    // choice and nothing is left from the one before. Columns are picked by the letter LetraColuna
    // gives them.
    auto escolhe = [&](std::initializer_list<const char*> letras) {
        for (ColunaPermissao c : kTodasColunas)
            Controle<QCheckBox>(&w, NomeColuna(c) + "Automatico")->setChecked(false);
        for (const char* l : letras)
            for (ColunaPermissao c : kTodasColunas)
                if (LetraColuna(c) == l)
                    Controle<QCheckBox>(&w, NomeColuna(c) + "Automatico")->setChecked(true);
    };
    // With no column chosen the button has nothing to work on: it says so and leaves the boxes as
    // they were.
    w.cmdMarcar_Click(true);   // no chooser
    EXPECT_EQ(s.messages(),
              QStringList{"É necessário marcar qual ítem deseja atualizar automaticamente!"});
    EXPECT_TRUE(Marcadas(&w).isEmpty());
    escolhe({"I"});
    Controle<QPushButton>(&w, "cmdMarcar")->click();
    EXPECT_EQ(Marcadas(&w).size(), 18);
    EXPECT_TRUE(Controle<QCheckBox>(&w, "chkInclusao(1)")->isChecked());    // Feriados Nacionais
    EXPECT_TRUE(Controle<QCheckBox>(&w, "chkInclusao(12)")->isChecked());   // Feriados Regionais
    escolhe({"P"});
    w.cmdMarcar_Click(true);
    // Marking adds to what is already ticked: the 18 boxes of the first column stay and 28 join
    // them, 46 in all.
    EXPECT_EQ(Marcadas(&w).size(), 18 + 28);
    escolhe({"I", "C"});
    Controle<QPushButton>(&w, "cmdDesmarcar")->click();
    // Unmarking takes out the 18 insert boxes. The consult column was chosen too but had none
    // ticked, so the 28 process boxes remain.
    EXPECT_EQ(Marcadas(&w).size(), 28);
    Preenche(&w, "bia", "b", "b");
    w.BarraFer("gravar");
    EXPECT_EQ(Linha("bia"), "||" + Posicoes(ColunaPermissao::Processo) + "| |0");
    EXPECT_EQ(s.messages().size(), 1);
    // The tab control's focus goes to the first box of the page shown.
    w.show();
    Ativa(w);
    w.BarraFer("alterar");
    auto* abas = Controle<QTabWidget>(&w, "SSTab1");
    abas->setCurrentIndex(2);
    Controle(&w, "txtConfirmaSenha")->setFocus(Qt::TabFocusReason);   // past the password
    abas->tabBar()->setFocus(Qt::TabFocusReason);
    // QApplication's focus widget exists only while a window of the program is active, hence Ativa
    // above. The first permission box on the page at index 2 is chkProcesso(18).
    EXPECT_EQ(QApplication::focusWidget(), Controle(&w, "chkProcesso(18)"));
}

TEST_F(DbUsuarios, ListsAreCheckedWhenLeftAndAgainAtTheSave) {
    Usuario("ana");
    for (int e : {1, 2, 3, 7}) Empresa(e);
    No(2, "01");
    No(2, "0101");
    ui::ScriptedDialogs s;
    FrmUsuariosApontamento w;
    w.Ativacao();
    w.show();
    const QString invEmp = "Código de Empresa Inválido! (";
    const QString invEst = "Código da Estrutura Organizacional Inválido! (";
    struct Caso {
        QString empresas, estruturas;
        QString mensagem;   // "" saved
        const char* foco = "";
    };
    // Each row is saved through a change of ana. Structure codes are matched as text, so "1" does
    // not find node "01". Both nodes belong to company 2, so company 3 has none to offer. With
    // several companies in the list, "77" is accepted although no node has that code.
    const Caso casos[] = {
        {"1-2-3", "", invEmp + "1-2-3" + kSomente, "txtEmpresas"},
        {"0) or (1=1", "", invEmp + "0) or (1=1" + kSomente, "txtEmpresas"},
        {"9", "", "Empresa não encontrada! (9)", "txtEmpresas"},
        {"2", "1", "Estrutura Organizacional não encontrada! (1)", "txtEstruturas"},
        {"2-3", "1-2-3", invEst + "1-2-3" + kSomente, "txtEstruturas"},   // not enterable
        {"2-3", "0) or (1=1", invEst + "0) or (1=1" + kSomente, "txtEstruturas"},
        {"3", "01", "Nenhuma Estrutura Organizacional econtrada nesta Empresa!", "txtEstruturas"},
        {"2", "01,0101-0101", ""},
        // A reversed range would show the user nothing of it.
        {"3-1", "", "Faixa de Empresas Inválida! (3-1) O código inicial é maior que o código "
                    "final.", "txtEmpresas"},
        {"1,2", "02-01", "Faixa de Estruturas Organizacionais Inválida! (02-01) O código "
                         "inicial é maior que o código final.", "txtEstruturas"},
        {"1,2", "77", ""},   // several companies: the codes name nodes of each
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.empresas + " / " + c.estruturas).toStdString());
        ui::ScriptedDialogs d;
        w.BarraFer("alterar");
        Digita(&w, "txtEmpresas", c.empresas);
        Digita(&w, "txtEstruturas", c.estruturas);
        w.BarraFer("gravar");
        // At most one message for each save, even when both lists are filled in: the check stops
        // at the first thing it refuses.
        EXPECT_EQ(d.messages(), c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem});
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(Linha("ana").section('|', 0, 1), c.empresas + "|" + c.estruturas);
        } else {
            EXPECT_EQ(w.focusWidget(), Controle(&w, c.foco));
            EXPECT_EQ(Texto(&w, "txtEmpresas"), c.empresas);   // kept as typed
            // Answers the question that the cancel asks; the refused change is still open and
            // would block the next "alterar".
            d.answer(true);
            w.BarraFer("cancelar");
        }
    }
    EXPECT_EQ(Linha("ana").section('|', 0, 1), "1,2|77");

    // Leaving the boxes, as the operator moves the focus: the same check, one message.
    Ativa(w);
    // Moves the focus as the Tab key would and then runs the pending events, so a handler that
    // sends the focus elsewhere has done so before it is looked at.
    auto vaiPara = [&](const char* nome) {
        Controle(&w, nome)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    };
    w.BarraFer("alterar");
    vaiPara("txtConfirmaSenha");   // leaving the password always passes by its confirmation
    vaiPara("txtEmpresas");
    Digita(&w, "txtEmpresas", "1, 3");
    vaiPara("chkConsulta(0)");
    // The list is split at the commas and each item is checked as typed. In "1, 3" the first item
    // passes and the second, " 3", is refused for its blank, so only that item appears in the
    // message.
    EXPECT_EQ(s.messages(), QStringList{invEmp + " 3" + kSomente});
    EXPECT_EQ(QApplication::focusWidget(), Controle(&w, "txtEmpresas"));
    // The structure list is entered only with one existing company; passed over, it is not
    // checked.
    for (const char* empresas : {"2-3", "1,2", ""}) {
        // A range, a list and an empty box all fail to name a single company, so the focus passes
        // over the structures to chkConsulta(0). The "x" typed there would be refused if checked,
        // yet the message count below stays at 1.
        Digita(&w, "txtEmpresas", empresas);
        Digita(&w, "txtEstruturas", "x");
        vaiPara("txtEstruturas");
        EXPECT_EQ(QApplication::focusWidget(), Controle(&w, "chkConsulta(0)")) << empresas;
        vaiPara("txtEmpresas");
    }
    EXPECT_EQ(s.messages().size(), 1);
    // Companies are compared as numbers: "02" is company 2, which exists, so the structure box can
    // be entered. Entering it loads that company's two nodes.
    Digita(&w, "txtEmpresas", "02");
    vaiPara("txtEstruturas");
    EXPECT_EQ(QApplication::focusWidget(), Controle(&w, "txtEstruturas"));
    EXPECT_EQ(w.mRsEstruturas.recordCount(), 2);
    // Company 2 has 01 and 0101 but no 0102, so leaving the box gives the second message and
    // brings the focus back.
    Digita(&w, "txtEstruturas", "0102");
    vaiPara("chkConsulta(0)");
    EXPECT_EQ(s.messages().last(), "Estrutura Organizacional não encontrada! (0102)");
    EXPECT_EQ(QApplication::focusWidget(), Controle(&w, "txtEstruturas"));
    EXPECT_EQ(s.messages().size(), 2);
}

TEST_F(DbUsuarios, PickGridsAppendCodes) {
    Usuario("ana");
    for (int e : {1, 3, 7}) Empresa(e);
    No(3, "01");
    No(3, "0102");
    ui::ScriptedDialogs s;
    FrmUsuariosApontamento w;
    w.Ativacao();
    w.show();
    Ativa(w);
    w.BarraFer("alterar");
    EXPECT_TRUE(w.DataGrid2->isHidden());

    // The structures on offer belong to one company, so with the company box still empty there is
    // only the message and no grid.
    w.cmdEstruturas_Click();
    EXPECT_EQ(s.messages().last(),
              "Para selecionar uma Estrutura Organizacional, é necessário selecionar uma Empresa!");
    w.cmdEmpresas_Click();
    EXPECT_FALSE(w.DataGrid2->isHidden());
    EXPECT_EQ(w.DataGrid2->model()->rowCount(), 3);
    // Rows count from 0 in code order, 1, 3, 7, so row 2 is company 7. It goes into the empty box
    // without a comma in front; after "1,3" the same pick gives "1,3,7".
    w.DataGrid2_DblClick(2);
    EXPECT_TRUE(w.DataGrid2->isHidden());
    EXPECT_EQ(Texto(&w, "txtEmpresas"), "7");
    Digita(&w, "txtEmpresas", "1,3");
    w.DataGrid2_DblClick(2);
    EXPECT_EQ(Texto(&w, "txtEmpresas"), "1,3,7");
    EXPECT_EQ(QApplication::focusWidget(), Controle(&w, "txtEmpresas"));

    // A range is refused as well, since it can stand for more than one company.
    Digita(&w, "txtEmpresas", "1-3");
    w.cmdEstruturas_Click();
    EXPECT_EQ(s.messages().last(), "Para selecionar uma Estrutura Organizacional, é necessário "
                                   "selecionar apenas uma Empresa!");
    EXPECT_TRUE(w.DataGrid3->isHidden());
    Digita(&w, "txtEmpresas", "3");
    w.cmdEstruturas_Click();
    EXPECT_FALSE(w.DataGrid3->isHidden());
    EXPECT_EQ(w.DataGrid3->model()->rowCount(), 2);
    // Codes are added in the order they are picked and not sorted: row 1 first and row 0 next give
    // "0102,01". The button is pressed again in between to open the grid for the second pick.
    w.DataGrid3_DblClick(1);
    w.cmdEstruturas_Click();
    w.DataGrid3_DblClick(0);
    EXPECT_EQ(Texto(&w, "txtEstruturas"), "0102,01");
    // A grid that loses the focus goes away.
    w.cmdEmpresas_Click();
    // Focus moving to another box must close the grid without adding a code or showing a message,
    // which the count of 2 below confirms.
    Controle(&w, "txtSenha")->setFocus();
    EXPECT_TRUE(w.DataGrid2->isHidden());
    EXPECT_EQ(s.messages().size(), 2);
    w.BarraFer("gravar");
    EXPECT_EQ(Linha("ana").section('|', 0, 1), "3|0102,01");
}

TEST_F(DbUsuarios, ChangeKeepsTheColumnsThePayrollSystemKeeps) {
    Usuario("ana", "x", QString(110, 'S'), "", "/folha/ana");
    // bia holds all the flags too. Without a second administrator the delete of ana further down
    // would be refused.
    Usuario("bia");
    ui::ScriptedDialogs s;
    FrmUsuariosApontamento w;
    w.Ativacao();
    w.BarraFer("alterar");
    EXPECT_FALSE(Habilitado(&w, "txtCodigo"));
    Controle<QCheckBox>(&w, "chkProcesso(27)")->setChecked(false);
    w.BarraFer("gravar");
    QString esperada(110, 'S');
    // chkProcesso(27) is position 105, index 104 of the string, and it alone changes. The folder
    // and the last company, 5, come through the save as they were inserted.
    esperada[104] = 'N';
    EXPECT_EQ(Linha("ana"), "||" + esperada + "|/folha/ana|5");
    // The delete asks, then goes; the last user stays.
    s.answer(true, "Confirma Exclusão ?");
    w.BarraFer("excluir");
    EXPECT_EQ(Conta("DNVUSUARIOS"), 1);
    EXPECT_EQ(Texto(&w, "txtCodigo").trimmed(), "bia");
    // No answer is scripted for this one: the last user is refused before any question is asked.
    w.BarraFer("excluir");
    EXPECT_EQ(s.messages(), QStringList{kUltimo});
    EXPECT_EQ(Conta("DNVUSUARIOS"), 1);
    // One line for the change, ending in 02, and one for the delete, ending in 03. The refused
    // delete leaves none.
    EXPECT_EQ(Auditoria(), (QStringList{"ana|01|072|02", "ana|01|072|03"}));
    EXPECT_EQ(s.titles().first(), "Usuários");
    EXPECT_EQ(s.expectNoMore(), "");
}

// Two workstations, each with the window open on two users, delete one each: the second
// counts the users in the table, inside its delete, and keeps the last one.
TEST_F(DbUsuarios, LastUserCountedInsideTheDelete) {
    Usuario("ana");
    Usuario("bia");
    ui::ScriptedDialogs s;
    FrmUsuariosApontamento w1;
    FrmUsuariosApontamento w2;
    w1.Ativacao();
    s.answer(true, "Confirma Exclusão ?");
    w1.BarraFer("excluir");  // ana
    EXPECT_EQ(Conta("DNVUSUARIOS"), 1);
    w2.Ativacao();
    w2.BarraFer("proximo");
    ASSERT_EQ(Texto(&w2, "txtCodigo").trimmed(), "bia");
    w2.BarraFer("excluir");
    // bia is also the last administrator at this point, but the message is the one about the last
    // user, so that rule comes first. The only scripted answer was used up by the first window.
    EXPECT_EQ(s.messages(), QStringList{kUltimo});
    EXPECT_EQ(Conta("DNVUSUARIOS"), 1);
    EXPECT_EQ(s.expectNoMore(), "");
}

// Questions answered as scripted, after `antes` has run once: another workstation's change
// between the window's look and its delete.
class DialogosComOutraEstacao : public ui::ScriptedDialogs {
public:
    std::function<void()> antes;
    bool question(const QString& text, const QString& title, bool defaultNo) override {
        // Empties `antes` before running it, so a second question does not repeat the other
        // workstation's change. The answer itself still comes from the script.
        if (antes) std::exchange(antes, {})();
        return ScriptedDialogs::question(text, title, defaultNo);
    }
};

// The last user who administers the users register is not deleted, even with others left: the
// administrators are counted in the table inside the delete, so a workstation that took the
// other's rights after this window looked is seen; once another holds them the delete goes.
TEST_F(DbUsuarios, LastAdministratorIsNotDeleted) {
    // Two users but one administrator: ana has every flag and bia none. A refusal here cannot come
    // from the rule about the last user.
    Usuario("ana");
    Usuario("bia", "x", QString(110, 'N'));
    {
        ui::ScriptedDialogs s;
        FrmUsuariosApontamento w;
        w.Ativacao();
        ASSERT_EQ(Texto(&w, "txtCodigo").trimmed(), "ana");
        w.BarraFer("excluir");
        EXPECT_EQ(s.messages(), QStringList{kMsgUltimoAdministrador});
        EXPECT_EQ(s.expectNoMore(), "");
    }
    Usuario("cid");
    {
        // cid still holds the rights when the window looks, so it goes as far as asking. The
        // update runs while the question is open, and only the count made inside the delete can
        // see it.
        DialogosComOutraEstacao s;
        s.antes = [] { gConexao.exec("Update DNVUSUARIOS set Permissoes = 'N' where CodigoUsuario = 'cid'"); };
        s.answer(true, "Confirma Exclusão ?");
        FrmUsuariosApontamento w;
        w.Ativacao();
        w.BarraFer("excluir");
        EXPECT_EQ(s.messages(), QStringList{kMsgUltimoAdministrador});
        EXPECT_EQ(s.expectNoMore(), "");
    }
    // Neither refused delete removed a row or left a line in the audit.
    EXPECT_EQ(Conta("DNVUSUARIOS"), 3);
    EXPECT_TRUE(Auditoria().isEmpty());
    // 72 N and then "SNS" put an S at positions 73 and 75 only. Those two flags are enough to
    // count as an administrator, and the string may end before position 110.
    gConexao.exec("Update DNVUSUARIOS set Permissoes = ? where CodigoUsuario = 'cid'", {QString(72, 'N') + "SNS"});
    {
        ui::ScriptedDialogs s;
        s.answer(true, "Confirma Exclusão ?");
        FrmUsuariosApontamento w;
        w.Ativacao();
        w.BarraFer("excluir");
        EXPECT_EQ(s.messages(), QStringList{});
        EXPECT_EQ(s.expectNoMore(), "");
    }
    EXPECT_EQ(Linha("ana"), "<none>");
    EXPECT_EQ(Conta("DNVUSUARIOS"), 2);
}

// A change may not take the users register's consult or change flag from the last user who
// holds both; once another holds them it may.
TEST_F(DbUsuarios, LastAdministratorKeepsTheUsersRegister) {
    Usuario("ana");
    Usuario("bia", "x", QString(110, 'N'));
    const QString todas(110, 'S');
    // Turns a position of the permission string into the name of its box, so the cases can speak
    // in positions. Position 105, for one, is chkProcesso(27).
    auto caixa = [](int posicao) {
        const CaixaPermissao& c = CaixaDaPosicao(posicao);
        return QStringLiteral("%1(%2)").arg(NomeColuna(c.coluna)).arg(c.indice);
    };
    ui::ScriptedDialogs s;
    FrmUsuariosApontamento w;
    w.Ativacao();
    ASSERT_EQ(Texto(&w, "txtCodigo").trimmed(), "ana");
    int recusas = 0;
    // Position 73 is the consult flag and 75 the change flag; losing either one is enough for a
    // refusal. The script is shared by both turns, so the messages add up to 1 and then 2.
    for (int posicao : {73, 75}) {
        SCOPED_TRACE(posicao);
        w.BarraFer("alterar");
        Controle<QCheckBox>(&w, caixa(posicao))->setChecked(false);
        w.BarraFer("gravar");
        EXPECT_EQ(s.messages(), QStringList(++recusas, kMsgUltimoAdministrador));
        EXPECT_EQ(w.mModo, "A");  // the edit stays open
        EXPECT_EQ(Linha("ana").section('|', 2, 2), todas);
        // The refusal leaves the edit open, so it is cancelled before the next flag is tried from
        // the full string again.
        s.answer(true, "Confirma o cancelamento da Alteração, sem gravar ?");
        w.BarraFer("cancelar");
    }
    // Other flags of the users register may go.
    w.BarraFer("alterar");
    Controle<QCheckBox>(&w, caixa(77))->setChecked(false);
    w.BarraFer("gravar");
    EXPECT_EQ(w.mModo, " ");
    QString semListagem = todas;
    // Position 77 is index 76. Taking it away is allowed because it is not one of the two flags
    // that make an administrator.
    semListagem[76] = 'N';
    EXPECT_EQ(Linha("ana").section('|', 2, 2), semListagem);
    // bia given the two flags: ana may lose them.
    gConexao.exec("Update DNVUSUARIOS set Permissoes = ? where CodigoUsuario = 'bia'",
                  {QString(72, 'N') + "SNS"});
    w.BarraFer("alterar");
    Controle<QCheckBox>(&w, caixa(73))->setChecked(false);
    w.BarraFer("gravar");
    EXPECT_EQ(w.mModo, " ");
    // Index 72 is position 73, the consult flag that was refused above while bia had no rights.
    EXPECT_EQ(Linha("ana").section('|', 2, 2).mid(72, 1), "N");
    EXPECT_EQ(s.expectNoMore(), "");
}

// The other administrator loses the rights while the save runs (another workstation, here a
// trigger of the same write): the count inside the save refuses it, and nothing is written.
TEST_F(DbUsuarios, AdministratorsCountedInsideTheSave) {
    Usuario("ana");
    // bia starts with every flag, so a look at the table before the write finds a second
    // administrator and lets the save begin.
    Usuario("bia");
    // PostgreSQL needs a separate function for the trigger, while SQLite takes the body inline.
    // LIKE also matches a code padded with blanks. The condition on ana keeps the trigger's own
    // update of bia from firing it again.
    if (testdb::onPostgres()) {
        gConexao.exec("CREATE FUNCTION tira() RETURNS trigger AS $$ BEGIN UPDATE DNVUSUARIOS SET "
                      "Permissoes = 'N' WHERE CodigoUsuario LIKE 'bia%'; RETURN NEW; END $$ "
                      "LANGUAGE plpgsql");
        gConexao.exec("CREATE TRIGGER tira AFTER UPDATE ON DNVUSUARIOS FOR EACH ROW WHEN "
                      "(NEW.CodigoUsuario LIKE 'ana%') EXECUTE FUNCTION tira()");
    } else {
        gConexao.exec("CREATE TRIGGER tira AFTER UPDATE ON DNVUSUARIOS WHEN NEW.CodigoUsuario "
                      "LIKE 'ana%' BEGIN UPDATE DNVUSUARIOS SET Permissoes = 'N' WHERE "
                      "CodigoUsuario LIKE 'bia%'; END");
    }
    ui::ScriptedDialogs s;
    FrmUsuariosApontamento w;
    w.Ativacao();
    ASSERT_EQ(Texto(&w, "txtCodigo").trimmed(), "ana");
    w.BarraFer("alterar");
    const CaixaPermissao& c = CaixaDaPosicao(75);
    Controle<QCheckBox>(&w, QStringLiteral("%1(%2)").arg(NomeColuna(c.coluna)).arg(c.indice))
        ->setChecked(false);
    w.BarraFer("gravar");
    ASSERT_EQ(s.messages().size(), 1);
    // Only the end is compared, because a refusal raised inside the save may carry other text in
    // front of the rule's message.
    EXPECT_TRUE(s.messages().first().endsWith(kMsgUltimoAdministrador))
        << s.messages().first().toStdString();
    EXPECT_EQ(Linha("ana").section('|', 2, 2), QString(110, 'S'));
    // The trigger had already taken bia's flags within the same write. Finding them whole again
    // shows that the entire save was undone, not just ana's row.
    EXPECT_EQ(Linha("bia").section('|', 2, 2), QString(110, 'S'));
    EXPECT_TRUE(Auditoria().isEmpty());
}

TEST_F(DbUsuarios, PasswordColumnTooNarrowRefusesWithTheDatabasesMessage) {
    if (!testdb::onPostgres()) GTEST_SKIP() << "SQLite keeps no declared width";
    Usuario("ana");
    // The hash already stored for ana is longer than 15 characters and PostgreSQL would refuse to
    // narrow the column over it, so it is replaced by a short text first.
    gConexao.exec("Update DNVUSUARIOS set Senha = 'x'");
    gConexao.exec("Alter table DNVUSUARIOS alter column Senha type varchar(15)");
    ui::ScriptedDialogs s;
    // Mode "I" means the insert is still open after the refusal, with what was typed still there
    // to correct.
    EXPECT_EQ(IncluiPelaJanela("bia", "s1"), "I");
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_TRUE(s.messages()[0].startsWith("O banco de dados recusou a gravação"));
    EXPECT_EQ(Conta("DNVUSUARIOS"), 1);
}

// The same 15-character column once the structure check has run: the save stores the hash.
TEST_F(DbUsuarios, PasswordColumnOfThePayrollSystemWidenedByTheCheckTakesTheHash) {
    if (testdb::onPostgres())
        gConexao.exec("Alter table DNVUSUARIOS alter column Senha type varchar(15)");
    // A short password stored in the clear, as a row from before the structure check. The last
    // line expects it to verify after the check has run.
    gConexao.exec("Insert into DNVUSUARIOS (CodigoUsuario, Senha, Permissoes) values ('ana', 'x', ?)",
                  {QString(110, 'S')});
    VerificaEstruturaBD(gConexao);
    ui::ScriptedDialogs s;
    EXPECT_EQ(IncluiPelaJanela("bia", "s1"), " ");
    EXPECT_EQ(s.messages(), QStringList{});
    EXPECT_TRUE(security::verify(Senha("bia"), "s1"));
    EXPECT_TRUE(security::verify(Senha("ana"), "x"));
}

TEST_F(DbUsuarios, ListingOf54UsersInTwoPages) {
    // The listing is written to Reltxt.dat in the current directory, so the test works in a
    // temporary one.
    testdb::TempCwd cwd;
    // A fixed date and time, so that the listing can be compared line by line with the stored
    // text. The clock is shared by the whole program and is put back at the end.
    DefineRelogio([] { return QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)); });
    MDIPrincipalPonto principal;
    ui::ScriptedDialogs s;
    {
        FrmUsuariosApontamento vazia;
        // With no users there is only the message: no question is asked, and no audit line is
        // written.
        vazia.BarraFer("imprimir");
        EXPECT_EQ(s.messages(), QStringList{"Nenhum Usuário a Listar"});
    }
    // The numbers have two digits, USUARIO01 to USUARIO54, so the order by text is also the order
    // by number. The empty password spares 54 hashes.
    for (int i = 1; i <= 54; ++i)
        Usuario(QString("USUARIO%1").arg(i, 2, 10, QChar('0')), "");
    FrmUsuariosApontamento w;
    w.Ativacao();
    // Moves off the first user, so that the check after the listing can tell a position kept from
    // one reset to the start.
    w.BarraFer("proximo");
    s.answer(false, "Confirma emissão do Relatório ?");
    w.BarraFer("imprimir");
    // An answer of no must stop the listing before its file is created.
    EXPECT_FALSE(QFile::exists("Reltxt.dat"));
    s.answer(true, "Confirma emissão do Relatório ?");
    w.BarraFer("imprimir");
    EXPECT_EQ(LinhasSpool(), LinhasGolden("UsuariosListagem.txt"));
    EXPECT_EQ(gTotalPaginas, 2);
    EXPECT_EQ(gInicioPagina[1], 1);
    EXPECT_EQ(gInicioPagina[2], 60);
    EXPECT_EQ(gInicioPagina[3], 67);
    EXPECT_EQ(Auditoria(), QStringList{"TODOS|01|072|04"});
    EXPECT_EQ(Texto(&w, "txtCodigo").trimmed(), "USUARIO02");   // still the row shown
    // One title for the message of the empty register and one for each of the two questions.
    EXPECT_EQ(s.titles(), QStringList(3, "Usuários"));
    EXPECT_EQ(s.expectNoMore(), "");
    DefineRelogio({});
}

// ---- through the main window ----------------------------------------------------------

class DbUsuariosPrincipal : public DbUsuarios {
protected:
    // The main window opens after the base has set up the database, and TearDown closes it before
    // the base cleans up, so it never outlives the data it works on.
    void SetUp() override {
        DbUsuarios::SetUp();
        principal = AbrePrincipalComCadastros();
    }
    void TearDown() override {
        FechaPrincipal(principal);
        DbUsuarios::TearDown();
    }
    void Clica(const char* botao) { principal->ClicaBarraFer(QString::fromLatin1(botao)); }
    std::unique_ptr<MDIPrincipalPonto> principal;
    testdb::TempCwd cwd;
};

TEST_F(DbUsuariosPrincipal, InsertFindChangeGridAndTheLastDeleteThroughTheMenu) {
    Usuario("ADMIN");
    Empresa(2);
    No(2, "01");
    ui::ScriptedDialogs s;
    principal->ClicaMenu("MnuUsuarios");
    // Taken from the open windows, since the menu creates it. The assertion that follows ends the
    // test here because everything after uses the pointer.
    auto* w = qobject_cast<FrmUsuariosApontamento*>(JanelaAberta("FrmUsuariosApontamento"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Usuários");
    EXPECT_EQ(principal->JanelaAtiva(), "FrmUsuariosApontamento");
    EXPECT_EQ(w->mBotoes, "SSSSSNNSNSSSNNNSNN");

    Clica("BtnIncluir");
    Preenche(w, "ana", "s1", "s1");
    Digita(w, "txtEmpresas", "2");
    Digita(w, "txtEstruturas", "01");
    Controle<QCheckBox>(w, "chkInclusaoAutomatico")->setChecked(true);
    Controle<QPushButton>(w, "cmdMarcar")->click();
    Clica("BtnGravar");
    EXPECT_EQ(Linha("ana"), "2|01|" + Posicoes(ColunaPermissao::Inclusao) + "| |0");
    EXPECT_TRUE(security::verify(Senha("ana"), "s1"));

    Clica("BtnProcurar");
    Digita(w, "txtCodigo", "ana");
    Clica("BtnConfirmar");
    EXPECT_EQ(Texto(w, "txtCodigo").trimmed(), "ana");

    Clica("BtnAlterar");
    // A company repeated in the list is accepted and stored as typed, "2,2".
    Digita(w, "txtEmpresas", "2,2");
    Digita(w, "txtEstruturas", "");
    Controle<QCheckBox>(w, "chkInclusaoAutomatico")->setChecked(false);
    Controle<QCheckBox>(w, "chkListagemAutomatico")->setChecked(true);
    Controle<QPushButton>(w, "cmdMarcar")->click();
    Clica("BtnGravar");
    // Unticking a chooser does not clear the boxes it marked earlier, so the insert column stays
    // and the listing column is added to it.
    QString ambas = Posicoes(ColunaPermissao::Inclusao);
    for (int k : PosicoesDaColuna(ColunaPermissao::Listagem)) ambas[k - 1] = 'S';
    EXPECT_EQ(Linha("ana"), "2,2||" + ambas + "| |0");

    // The grid covers the record view; the line chosen there is the one shown after.
    Clica("BtnGrade");
    EXPECT_EQ(w->mBotoes, JanelaCadastro::kBotoesGrade);
    ASSERT_TRUE(w->gradeVisivel());
    EXPECT_TRUE(w->DataGrid1->geometry().contains(Controle(w, "Frame2")->geometry().center()));
    EXPECT_EQ(w->DataGrid1->model()->rowCount(), 2);
    // ana is the user shown at this point. Choosing row 0, ADMIN, proves that the record view
    // follows the line of the grid.
    w->DataGrid1->setCurrentIndex(w->DataGrid1->model()->index(0, 0));
    Clica("BtnFicha");
    EXPECT_EQ(Texto(w, "txtCodigo").trimmed(), "ADMIN");

    // ADMIN may go once another user administers the register (given by another workstation).
    gConexao.exec("Update DNVUSUARIOS set Permissoes = ? where CodigoUsuario = 'ana'", {QString(110, 'S')});
    s.answer(true, "Confirma Exclusão ?");
    Clica("BtnExcluir");
    EXPECT_EQ(Texto(w, "txtCodigo").trimmed(), "ana");
    Clica("BtnExcluir");
    EXPECT_EQ(s.messages(), QStringList{kUltimo});
    EXPECT_EQ(Conta("DNVUSUARIOS"), 1);
    // Only the insert, the change and the delete are recorded; the search, the grid and the
    // refused delete are not.
    EXPECT_EQ(Auditoria(),
              (QStringList{"ana|01|072|01", "ana|01|072|02", "ADMIN|01|072|03"}));
    EXPECT_EQ(s.expectNoMore(), "");
}

// A stored string read through the login, then the menu and the users register's buttons:
// only an "S" grants, so blanks left by a fixed-width column, lower case or another letter
// neither open the register nor enable its buttons (a user could tick his own row whole).
TEST_F(DbUsuarios, OnlyAnSGrantsThroughTheLoginTheMenuAndTheRegistersButtons) {
    const int usuarios = EntradaJanela("FrmUsuariosApontamento")->posicao;  // consult; then I, A, E, L
    // Builds a full string of 320 flags, all S except the register's five, which start at its
    // consult position. With position 73 that is 72 before, 5 in the group and 243 after.
    const auto com = [&](const QString& grupo) {
        return QString(usuarios - 1, 'S') + grupo + QString(320 - usuarios + 1 - 5, 'S');
    };
    const struct {
        const char* nome;
        QString permissoes;
        bool menu;
        const char* botoes;  // Incluir, Alterar, Excluir, Imprimir when the register opens
    } casos[] = {
        {"NNNN e brancos", "NNNN" + QString(316, ' '), false, ""},
        {"n minusculo", QString(320, 'n'), false, ""},
        {"grupo em brancos", com("     "), false, ""},
        {"um X na inclusao", com("SXSSS"), true, "NSSS"},
        {"minusculas e brancos", com("S s X"), true, "NNNN"},
        {"tudo S", QString(320, 'S'), true, "SSSS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        gConexao.exec("DELETE FROM DNVUSUARIOS");
        Usuario("ADMIN", "adm");
        Usuario("ana", "s1", c.permissoes);
        ui::ScriptedDialogs s;
        // Cleared first, so the flags examined below can only come from this login.
        gPermissoes.clear();
        ASSERT_TRUE(Entra("ana", "s1"));
        ASSERT_EQ(gPermissoes.size(), 320);
        // After the login each flag is exactly S or N: the two counts together make up the whole
        // length, so no blank, small letter or other character is left.
        EXPECT_EQ(gPermissoes.count(u'S') + gPermissoes.count(u'N'), 320);
        auto principal = AbrePrincipalComCadastros();
        EXPECT_EQ(principal->Menu("MnuUsuarios")->isEnabled(), c.menu);
        if (c.menu) {
            principal->ClicaMenu("MnuUsuarios");
            ASSERT_NE(JanelaAberta("FrmUsuariosApontamento"), nullptr);
            QString botoes;
            for (const char* b : {"BtnIncluir", "BtnAlterar", "BtnExcluir", "BtnImprimir"})
                botoes += principal->Botao(QString::fromLatin1(b))->isEnabled() ? 'S' : 'N';
            EXPECT_EQ(botoes, QString::fromLatin1(c.botoes));
        }
        // Closed at the end of each case, because the next one logs in again and builds a main
        // window from its own flags.
        FechaPrincipal(principal);
        EXPECT_EQ(s.expectNoMore(), "");
    }
}
