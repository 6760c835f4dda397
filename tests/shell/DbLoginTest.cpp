/*
 * Checks who may log in, what the session globals hold afterwards, how a clear-text password
 * becomes a hash and which audit rows an attempt leaves. The fixture gives each test a new
 * database and a fixed clock; rows go in through `insere`, `login` drives a new window by its
 * boxes and OK button, and the results are read from the globals, the captured dialogs and the
 * tables. Since the session state is global, tests that run several cases clear the tables they
 * reuse, and reset the state where an earlier case could show through.
 */
#include "shell/Startup.h"
#include "core/Relogio.h"
#include "support/BancoDoPrograma.h"
#include "database/DataModel.h"
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "platform/security/Senha.h"
#include "platform/ui/ScriptedDialogs.h"
#include "core/Auditoria.h"
#include "shell/FrmLoginPonto.h"
#include "shell/FrmPrimeiroUsuario.h"
#include "core/Usuarios.h"
#include "platform/text/Text.h"
#include "core/Globals.h"
#include "shell/Inicio.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// These texts are compared whole with what the dialogs received, so a change of wording in the
// window must be repeated here.
const QString kNaoEncontrado = "Usuário não encontrado!";
const QString kSenhaInvalida = "Senha Inválida, tente novamente!";
const QString kConfirmacao = "Confirmação da Nova Senha Inválida!";
// The two halves enclose the reason. A test that knows the reason joins all three parts; one where
// the database words it checks only the beginning.
const QString kSemProtecao = "A senha deste usuário continua gravada sem proteção: não foi possível "
                             "substituí-la pela forma protegida (";
const QString kAviseAdministrador = "). Avise o administrador do sistema.";

// The audit rows a login attempt leaves: the login's own, or one for a refused user or
// password.
int RegistrosDaTentativa(bool aceito, const QStringList& mensagens) {
    // The conditional applies to the whole chain of ORs. A refusal for an invalid company list or
    // for a blank box gives 0: only a login, an unknown user or a wrong password is audited.
    return aceito || mensagens.contains(kSenhaInvalida) || mensagens.contains(kNaoEncontrado) ? 1 : 0;
}

// One row of the users table. The members follow the order of the brace lists in the tests, so
// {"ana", "s1"} leaves the rest at its defaults; a new member belongs at the end.
struct Usuario {
    QString codigo;
    QVariant senha;  // invalid: NULL
    QVariant permissoes = QString();
    QVariant empresas = QString();
    QVariant estruturas = QString();
    QVariant pasta = QString(" ");
};

// What is typed into the four boxes. With the last two left empty, the attempt asks for no change
// of password.
struct Tentativa {
    QString usuario;
    QString senha;
    QString nova = {};
    QString confirma = {};
};

// The fixed clock is a member, so it is in place before SetUp creates the database, and it
// outlasts the database, which TearDown releases first.
class DbLogin : public ::testing::Test {
protected:
    void SetUp() override {
        m_db = std::make_unique<testdb::BancoDoPrograma>();
    }
    void TearDown() override {
        m_db.reset();
    }

    // Stores the password exactly as given, be it clear text, blanks or a hash. An invalid variant
    // is bound as a NULL of string type, so the parameter still carries a type for the database.
    void insere(const Usuario& u) {
        gConexao.exec("INSERT INTO DNVUSUARIOS (CodigoUsuario, Senha, Permissoes, Empresas, "
                      "Estruturas, PastaPadrao, UltimaEmpresa) VALUES (?, ?, ?, ?, ?, ?, 0)",
                      {u.codigo, u.senha.isValid() ? u.senha : QVariant(QMetaType::fromType<QString>()),
                       u.permissoes, u.empresas, u.estruturas, u.pasta});
    }
    // RTRIM lets a code padded by its column match the short one. The result is trimmed as well,
    // so a stored "  s1 " comes back as "s1" and this method cannot tell whether blanks surround
    // the value.
    QString senhaGuardada(const QString& codigo) {
        return gConexao.scalar("Select Senha from DNVUSUARIOS where RTRIM(CodigoUsuario) = ?",
                               {codigo}).toString().trimmed();
    }
    // Reads the table through a recordset of its own, not through gRsLog. The columns are not
    // trimmed and no order is requested, so a caller that compares text has to deal with padding
    // itself.
    QStringList auditoria() {
        db::Recordset rs;
        rs.open(gConexao, "Select * from dnvLOG");
        QStringList r;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList campos;
            for (const char* c : {"Usuario", "Data", "Hora", "Chave", "Rotina", "Opcao", "Acao"})
                campos << rs.text(c);
            r << campos.join('|');
        }
        return r;
    }

    static QLineEdit* caixa(QWidget& w, const char* nome) {
        // The ASSERT macros need a function returning void, so a missing box is reported here by
        // name with EXPECT and the null pointer goes on to the caller.
        auto* e = w.findChild<QLineEdit*>(nome);
        EXPECT_NE(e, nullptr) << nome;
        return e;
    }
    static QPushButton* botao(QWidget& w, const char* nome) {
        auto* b = w.findChild<QPushButton*>(nome);
        EXPECT_NE(b, nullptr) << nome;
        return b;
    }
    // Types into the four boxes and presses OK; true when the window accepted the login.
    static bool entra(FrmLoginPonto& w, const Tentativa& t) {
        // Setting the text by code does not move the focus, so the checks made on leaving a box
        // stay out of this path: it shows what OK refuses by itself.
        caixa(w, "txtUsuario")->setText(t.usuario);
        caixa(w, "txtSenha")->setText(t.senha);
        caixa(w, "txtNovaSenha")->setText(t.nova);
        caixa(w, "txtConfirmaNovaSenha")->setText(t.confirma);
        botao(w, "cmdOK")->click();
        // The window is never executed; accepting a QDialog sets its result all the same.
        return w.result() == QDialog::Accepted;
    }
    // A fresh window over the current table, one attempt.
    bool login(const Tentativa& t) {
        // Carrega runs on every attempt, so rows inserted or changed between two attempts are seen
        // by the next one.
        FrmLoginPonto w;
        EXPECT_TRUE(w.Carrega());
        return entra(w, t);
    }

    std::unique_ptr<testdb::BancoDoPrograma> m_db;

    // Gives the audit rows their constant date and time, 20090102 and 080503.
    testdb::RelogioFixo m_relogio;
};

} // namespace

TEST_F(DbLogin, JanelaComoDesenhada) {
    // A row is needed even for a check of the layout, because Carrega returns false when the table
    // is empty.
    insere({"ana", "s1"});
    FrmLoginPonto w;
    ASSERT_TRUE(w.Carrega());
    EXPECT_EQ(w.objectName(), "FrmLoginPonto");
    EXPECT_EQ(w.windowTitle(), "Login");
    for (const char* nome : {"txtUsuario", "txtSenha", "txtNovaSenha", "txtConfirmaNovaSenha"})
        EXPECT_EQ(caixa(w, nome)->maxLength(), 15) << nome;
    EXPECT_EQ(caixa(w, "txtUsuario")->echoMode(), QLineEdit::Normal);
    for (const char* nome : {"txtSenha", "txtNovaSenha", "txtConfirmaNovaSenha"})
        EXPECT_EQ(caixa(w, nome)->echoMode(), QLineEdit::Password) << nome;
    const char* const rotulos[] = {"Usuário:", "Senha:", "Nova Senha:", "Confirmação:"};
    for (int i = 0; i < 4; ++i) {
        auto* l = w.findChild<QLabel*>(QStringLiteral("lblLabels(%1)").arg(i));
        ASSERT_NE(l, nullptr) << i;
        EXPECT_EQ(l->text(), QString::fromUtf8(rotulos[i]));
    }
    EXPECT_TRUE(botao(w, "cmdOK")->isDefault());
    EXPECT_EQ(botao(w, "cmdCancela")->text(), "Cancelar");
    QStringList ordem;
    QWidget* x = caixa(w, "txtUsuario");
    // Walks the focus chain from the user box and skips whatever is neither a text box nor a
    // button, such as labels, until six names are collected.
    for (int i = 0; i < 6; ++i, x = x->nextInFocusChain()) {
        while (!qobject_cast<QLineEdit*>(x) && !qobject_cast<QPushButton*>(x))
            x = x->nextInFocusChain();
        ordem << x->objectName();
    }
    // Tab goes from the password straight to OK; the boxes for a new password come after both
    // buttons, out of the way of an ordinary login.
    EXPECT_EQ(ordem, (QStringList{"txtUsuario", "txtSenha", "cmdOK", "cmdCancela",
                                  "txtNovaSenha", "txtConfirmaNovaSenha"}));
}

TEST_F(DbLogin, CasosDeEntrada) {
    // `numero` is compared only when the login is accepted, so the refused cases leave it out.
    struct Caso {
        const char* nome;
        QList<Usuario> usuarios;
        Tentativa tentativa;
        QStringList mensagens;
        bool aceito;
        int numero = 0;
    };
    // The code as a 15-character fixed-width column returns it: "ana" followed by 12 blanks.
    const QString padded = QString("ana").leftJustified(15);
    // Blanks around a stored password are ignored, but those typed count, so "s1 " does not match
    // "s1". The user number is the position by code: C, A and B are inserted in that order, and B
    // is number 2. In a list, "1,,3" is refused for its empty item while the closing comma of
    // "1,3-5," is accepted; "01-" fails as a range without an end. A blank user or password is
    // refused without a message.
    const Caso casos[] = {
        {"codigo curto acha o codigo preenchido", {{padded, "s1"}}, {"ana", "s1"}, {}, true, 1},
        {"codigo gravado sem brancos", {{"ana", "s1"}}, {"ana", "s1"}, {}, true, 1},
        {"branco a esquerda nao acha", {{"ana", "s1"}}, {" ana", "s1"}, {kNaoEncontrado}, false},
        {"letra maiuscula conta", {{"ana", "s1"}}, {"ANA", "s1"}, {kNaoEncontrado}, false},
        {"apostrofo e um caractere do codigo", {{"d'avila", "x"}}, {"d'avila", "x"}, {}, true, 1},
        {"apostrofo sem usuario", {{"ana", "s1"}}, {"o'brien", "s1"}, {kNaoEncontrado}, false},
        {"codigo com 15 caracteres", {{"abcdefghijklmno", "s1"}}, {"abcdefghijklmno", "s1"}, {},
         true, 1},
        {"senha gravada entre brancos", {{"ana", "  s1   "}}, {"ana", "s1"}, {}, true, 1},
        {"senha digitada com branco no fim", {{"ana", "s1"}}, {"ana", "s1 "}, {kSenhaInvalida},
         false},
        {"senha digitada com branco no inicio", {{"ana", "s1"}}, {"ana", " s1"},
         {kSenhaInvalida}, false},
        {"maiusculas da senha contam", {{"ana", "s1"}}, {"ana", "S1"}, {kSenhaInvalida}, false},
        {"senha guardada em branco", {{"ana", "   "}}, {"ana", "x"}, {kSenhaInvalida}, false},
        {"senha digitada em branco", {{"ana", "   "}}, {"ana", "   "}, {}, false},
        {"senha guardada nula", {{"ana", QVariant()}}, {"ana", "x"}, {kSenhaInvalida}, false},
        {"usuario em branco", {{"ana", "s1"}}, {"  ", "s1"}, {}, false},
        {"numero do usuario pela ordem do codigo", {{"C", "c"}, {"A", "a"}, {"B", "b"}},
         {"B", "b"}, {}, true, 2},
        {"lista de empresas invalida",
         {{"ana", "s1", "", "1,,3"}},
         {"ana", "s1"},
         {"Lista de empresas permitidas do usuário inválida: 1,,3"},
         false},
        {"lista de estruturas invalida",
         {{"ana", "s1", "", "2", "01-"}},
         {"ana", "s1"},
         {"Lista de estruturas permitidas do usuário inválida: 01-"},
         false},
        {"listas validas", {{"ana", "s1", "", "1,3-5,", "01,0201-0203"}}, {"ana", "s1"}, {}, true,
         1},
        {"brancos em volta dos codigos", {{"ana", "s1", "", "1, 3", "01 , 0201 - 0203"}},
         {"ana", "s1"}, {}, true, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        gConexao.exec("DELETE FROM DNVUSUARIOS");
        gConexao.exec("DELETE FROM dnvLOG");
        for (const Usuario& u : c.usuarios)
            insere(u);
        ReiniciaEstado();
        // The filter matches none of the users in these cases, so the recordset opens without
        // rows. It is opened after ReiniciaEstado so that the reset cannot affect it.
        gRsLog.open(gConexao, "Select * from dnvLOG where Usuario = '-1'");
        ui::ScriptedDialogs dialogos;
        const bool aceito = login(c.tentativa);
        EXPECT_EQ(aceito, c.aceito);
        EXPECT_EQ(gLoginOk, c.aceito);
        EXPECT_EQ(dialogos.messages(), c.mensagens);
        // The title depends on the reason: a wrong password is shown under the window's title, the
        // other refusals under the program's name.
        if (c.mensagens.contains(kSenhaInvalida))
            EXPECT_EQ(dialogos.titles(), QStringList{"Login"});
        else if (!c.mensagens.isEmpty())
            EXPECT_EQ(dialogos.titles(), QStringList{"Tavrino"});
        // Both tables were emptied at the top of the loop, so the count belongs to this attempt
        // alone.
        EXPECT_EQ(auditoria().size(), RegistrosDaTentativa(c.aceito, c.mensagens));
        if (c.aceito)
            EXPECT_EQ(gNumeroUsuario, c.numero);
    }
}

TEST_F(DbLogin, LoginBemSucedidoDeixaAsVariaveisEUmRegistro) {
    // The permissions are stored with 110 characters, shorter than the 320 the program works with,
    // to show how the rest is filled.
    insere({"ana", "s1", QString(110, 'N'), "1,3-5", "01,02", "/home/ana"});
    ui::ScriptedDialogs dialogos;
    ASSERT_TRUE(login({"ana", "s1"}));
    EXPECT_EQ(gUsuario, "ana");
    ASSERT_EQ(gPermissoes.size(), 320);
    EXPECT_EQ(gPermissoes.left(110), QString(110, 'N'));
    // The missing 210 positions are filled with 'N', so a short string never grants more than it
    // states.
    EXPECT_EQ(gPermissoes.mid(110), QString(210, 'N'));
    EXPECT_EQ(gEmpresasPermitidas, "1,3-5");
    EXPECT_EQ(gEstruturasPermitidas, "01,02");
    EXPECT_EQ(gPastaPadrao, "/home/ana");
    EXPECT_EQ(gNumeroUsuario, 1);
    // The three codes are "00", "000" and "00", which make the seven zeros before the key; the
    // audit row below shows the same four values in separate columns.
    EXPECT_EQ(gRotina + gOpcao + gAcao + gChave, "0000000ENTROU");
    EXPECT_EQ(auditoria(), QStringList{"ana|20090102|080503|ENTROU|00|000|00"});
    EXPECT_TRUE(dialogos.shown().isEmpty());
}

// Every refused attempt leaves its row, keyed by why, with the user's code when a row has
// it and a blank one when none does; no typed password is written anywhere.
TEST_F(DbLogin, CadaTentativaRecusadaDeixaUmRegistroSemOTextoDigitado) {
    insere({"ana", "s1"});
    ReiniciaEstado();
    // Set after ReiniciaEstado, so that the reset cannot undo the maintenance login prepared here.
    gUsuarioManutencao = "manut";
    gSenhaManutencaoHash = security::hash("Chave#9");
    gRsLog.open(gConexao, "Select * from dnvLOG where Usuario = '-1'");
    ui::ScriptedDialogs dialogos;
    QStringList esperados;
    // Thirty wrong passwords in a row get the same treatment, one row each. No attempt is
    // swallowed, and the right password still enters at the end of the test.
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(login({"ana", QString("errada%1").arg(i)}));
        esperados << "ana|20090102|080503|FALHOU-SENHA|00|000|00";
    }
    // The text has 15 characters, the most the box takes. As no user has that code, the row is
    // written with a blank user instead of the typed text.
    EXPECT_FALSE(login({"s1-no-lugar-err", "s1"}));  // a password typed into the user's box
    esperados << "|20090102|080503|FALHOU-USUARIO|00|000|00";
    // The maintenance name has no row in the table, yet its refusal counts as a wrong password and
    // is recorded under that name.
    EXPECT_FALSE(login({"manut", "chave#9"}));
    esperados << "manut|20090102|080503|FALHOU-SENHA|00|000|00";
    const QStringList lidos = auditoria();
    QStringList semBrancos;
    // Only blanks at the end of each column are removed, so a blank at the start would still fail
    // the comparison.
    for (const QString& l : lidos)
        semBrancos << l.split('|').replaceInStrings(QRegularExpression("\\s+$"), "").join('|');
    EXPECT_EQ(semBrancos, esperados);
    // Searches the rows as they were read, before any trimming, for each text typed as a password.
    for (const QString& l : lidos)
        for (const char* digitado : {"errada", "s1", "chave#9"})
            EXPECT_FALSE(l.contains(digitado)) << l.toStdString();
    EXPECT_TRUE(login({"ana", "s1"}));
    // 30 wrong passwords, the unknown user, the maintenance refusal and this login make 33 rows.
    EXPECT_EQ(auditoria().size(), 33);
}

TEST_F(DbLogin, ColunasNulasSaoLidasVazias) {
    // The NULLs are typed as strings because the values are bound as parameters; all four optional
    // columns are NULL at once.
    insere({"ana", "s1", QVariant(QMetaType::fromType<QString>()),
            QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<QString>()),
            QVariant(QMetaType::fromType<QString>())});
    insere({"bia", "s2", QString(320, 'N')});
    ui::ScriptedDialogs dialogos;
    ASSERT_TRUE(login({"ana", "s1"}));
    // A NULL permission string gives the same result as an empty one: 320 times 'N', no right at
    // all.
    EXPECT_EQ(gPermissoes, QString(320, 'N'));
    EXPECT_TRUE(gEmpresasPermitidas.isEmpty());
    EXPECT_TRUE(gEstruturasPermitidas.isEmpty());
    EXPECT_TRUE(gPastaPadrao.isEmpty());
    ASSERT_TRUE(login({"bia", "s2"}));
    EXPECT_EQ(gPermissoes, QString(320, 'N'));  // a full string is not padded
}

// A stored string grants what it holds and nothing past its end: an empty, NULL or short
// string leaves its user without the registers, the user register and the SQL console.
TEST_F(DbLogin, PermissoesCurtasNaoDaoDireitos) {
    const QString nenhuma = QString(320, 'N');
    struct Caso {
        const char* nome;
        QVariant permissoes;
        QString esperadas;
        QStringList habilitadas;  // of the entries checked below
    };
    // The entries are listed in the order in which they are checked, which is also the order the
    // expected lists must follow.
    const QStringList verificadas{"MnuHorarios", "MnuEmpregados", "MnuTransferencias",
                                  "MnuUsuarios", "MnuComandosSQL"};
    // Each position of the string rules its own right. "SSS" fills positions 0 to 2 and enables
    // only MnuHorarios among the entries checked. In the last case the 'X' stands at position 104,
    // is read as 'N' and costs only MnuComandosSQL, while the 'S' characters on either side keep
    // their effect.
    const Caso casos[] = {
        {"vazia", QString(""), nenhuma, {}},
        {"nula", QVariant(QMetaType::fromType<QString>()), nenhuma, {}},
        {"curta", QString("SSS"), "SSS" + nenhuma.mid(3), {"MnuHorarios"}},
        // Only an "S" grants: what a fixed-width column or another program leaves grants nothing.
        {"brancos", QString("NNNN" + QString(316, ' ')), nenhuma, {}},
        {"minusculas", QString(320, 'n'), nenhuma, {}},
        {"s minusculo", QString(320, 's'), nenhuma, {}},
        {"um X", QString(104, 'S') + "X" + QString(215, 'S'), QString(104, 'S') + "N" + QString(215, 'S'),
         {"MnuHorarios", "MnuEmpregados", "MnuTransferencias", "MnuUsuarios"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        gConexao.exec("DELETE FROM DNVUSUARIOS");
        insere({"ana", "s1", c.permissoes});
        ui::ScriptedDialogs dialogos;
        ASSERT_TRUE(login({"ana", "s1"}));
        EXPECT_EQ(gPermissoes, c.esperadas);
        // Plain widgets stand in for the five windows and are registered before Carrega, so the
        // entries checked have a window to open and the permissions decide their state.
        for (const char* j : {"FrmHorarios", "FrmEmpregadosApontamento",
                              "FrmTransferenciaApontamento", "FrmUsuariosApontamento",
                              "FrmComandosSQL"})
            RegistraJanela(QString::fromLatin1(j), [] { return new QWidget; });
        MDIPrincipalPonto principal;
        principal.Carrega();
        QStringList habilitadas;
        for (const QString& e : verificadas)
            if (principal.Menu(e)->isEnabled())
                habilitadas << e;
        EXPECT_EQ(habilitadas, c.habilitadas);
        // The registry outlives the main window of this case, so it is emptied before the next
        // case registers the same names.
        LimpaRegistroJanelas();
    }
}

TEST_F(DbLogin, SenhaEmClaroViraHashNoLogin) {
    // The blanks around the stored text do not belong to the password: the hash is made from "s1",
    // as the check with verify shows.
    insere({"ana", "  s1 "});
    ui::ScriptedDialogs dialogos;
    ASSERT_TRUE(login({"ana", "s1"}));
    const QString guardada = senhaGuardada("ana");
    EXPECT_TRUE(security::isHash(guardada));
    EXPECT_TRUE(security::verify(guardada, "s1"));
    // The clear text as it was stored is gone (a bare "s1" may occur in the hash's base64).
    EXPECT_FALSE(guardada.contains("  s1 "));
    // From now on the hash is what is checked.
    EXPECT_TRUE(login({"ana", "s1"}));
    EXPECT_EQ(senhaGuardada("ana"), guardada);  // an up-to-date hash is not rewritten
    EXPECT_FALSE(login({"ana", "S1"}));
    // The password box holds 15 characters, so that much of the hash is typed. Once a value is a
    // hash, it is no longer compared as text.
    EXPECT_FALSE(login({"ana", guardada.left(15)}));
    EXPECT_EQ(dialogos.messages(), (QStringList{kSenhaInvalida, kSenhaInvalida}));
}

TEST_F(DbLogin, TrocaDeSenhaGravaOHash) {
    insere({"ana", "s1"});
    ui::ScriptedDialogs dialogos;
    // A new password equal to the current one, or with another confirmation, is not stored.
    ASSERT_TRUE(login({"ana", "s1", "s1", "s1"}));
    // The login has by now replaced the clear text with a hash, so verify, not a comparison of
    // text, tells which password is in force.
    EXPECT_TRUE(security::verify(senhaGuardada("ana"), "s1"));
    ASSERT_TRUE(login({"ana", "s1", "n2", "n3"}));
    EXPECT_TRUE(security::verify(senhaGuardada("ana"), "s1"));
    // A new password made only of blanks counts as none, even though its confirmation matches.
    ASSERT_TRUE(login({"ana", "s1", "   ", "   "}));
    EXPECT_TRUE(security::verify(senhaGuardada("ana"), "s1"));
    // A matching confirmation stores the new password in the form the login compares:
    // without the blanks at its ends.
    ASSERT_TRUE(login({"ana", "s1", " Nova 2 ", " Nova 2 "}));
    EXPECT_TRUE(security::isHash(senhaGuardada("ana")));
    EXPECT_TRUE(security::verify(senhaGuardada("ana"), "Nova 2"));
    EXPECT_EQ(dialogos.shown(), QStringList{});  // OK never reports a confirmation miss
    EXPECT_FALSE(login({"ana", "s1"}));
    // The new password was stored without its outer blanks but the typed one is not trimmed, so
    // the very text entered at the change is refused.
    EXPECT_FALSE(login({"ana", " Nova 2 "}));
    EXPECT_TRUE(login({"ana", "Nova 2"}));
    EXPECT_EQ(auditoria().size(), 7);  // five logins, two refused passwords
}

TEST_F(DbLogin, TrocaDeSenhaRecusadaPeloBancoAvisaESegue) {
    // Every update of the user table finds no row, as when another workstation changed it.
    if (testdb::onPostgres()) {
        // In PostgreSQL a BEFORE trigger that returns NULL skips the row: the update succeeds
        // without an error and reports zero rows.
        gConexao.exec("CREATE FUNCTION nega_alteracao() RETURNS trigger AS $$ BEGIN RETURN NULL; "
                      "END $$ LANGUAGE plpgsql");
        gConexao.exec("CREATE TRIGGER nega BEFORE UPDATE ON DNVUSUARIOS FOR EACH ROW "
                      "EXECUTE FUNCTION nega_alteracao()");
    } else {
        // RAISE(IGNORE) has the same effect in SQLite: the row is left as it was and no error is
        // raised.
        gConexao.exec("CREATE TRIGGER nega BEFORE UPDATE ON DNVUSUARIOS "
                      "BEGIN SELECT RAISE(IGNORE); END");
    }
    insere({"ana", "s1"});
    insere({"bia", "s2"});
    ui::ScriptedDialogs dialogos;
    // The stored password is still clear text here, yet only one message appears: the failed
    // change is reported, without a second warning about the unprotected value.
    ASSERT_TRUE(login({"bia", "s2", "n2", "n2"}));
    EXPECT_EQ(dialogos.messages(),
              QStringList{"A nova senha não foi gravada: o usuário foi alterado em outra estação. "
                          "A senha continua a mesma."});
    EXPECT_EQ(senhaGuardada("bia"), "s2");
    // "bia" comes after "ana" by code; the refused change does not keep the login from setting the
    // user's number.
    EXPECT_EQ(gNumeroUsuario, 2);
    // A clear-text password that could not be replaced is said, and the login goes on.
    ASSERT_TRUE(login({"ana", "s1"}));
    EXPECT_EQ(dialogos.messages().size(), 2);
    // The same ScriptedDialogs object is used throughout, so index 1 is the message of this second
    // login.
    EXPECT_EQ(dialogos.messages().value(1), kSemProtecao + "o usuário foi alterado em outra estação" + kAviseAdministrador);
    EXPECT_EQ(senhaGuardada("ana"), "s1");
    // Both logins are audited although neither could write to the users table.
    EXPECT_EQ(auditoria().size(), 2);
}

// A replacement the database refuses (a column too narrow on the server, a refusing trigger
// on the embedded database) is said with the database's words; the login goes on.
TEST_F(DbLogin, SubstituicaoRecusadaPeloBancoEhDita) {
    if (testdb::onPostgres()) {
        // A hash does not fit into 15 characters, so PostgreSQL itself rejects the update with an
        // error.
        gConexao.exec("ALTER TABLE DNVUSUARIOS ALTER COLUMN Senha TYPE varchar(15)");
    } else {
        // SQLite does not enforce a declared length, so a trigger raises the error, with wording
        // that shares "too long" with PostgreSQL's message.
        gConexao.exec("CREATE TRIGGER recusa BEFORE UPDATE ON DNVUSUARIOS "
                      "BEGIN SELECT RAISE(ABORT, 'value too long'); END");
    }
    insere({"ana", "s1"});
    ui::ScriptedDialogs dialogos;
    ASSERT_TRUE(login({"ana", "s1"}));
    // An ASSERT, because the lines below index the first message and must not run on an empty
    // list.
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_TRUE(dialogos.messages()[0].startsWith(kSemProtecao)) << dialogos.messages()[0].toStdString();
    EXPECT_TRUE(dialogos.messages()[0].contains("too long")) << dialogos.messages()[0].toStdString();
    EXPECT_EQ(senhaGuardada("ana"), "s1");
    // A change refused the same way keeps its own words.
    ASSERT_TRUE(login({"ana", "s1", "n2", "n2"}));
    // Here the update failed with an error instead of finding no row, so the message does not
    // speak of another workstation.
    EXPECT_EQ(dialogos.messages().value(1), "A nova senha não foi gravada. A senha continua a mesma.");
}

// A stored value that begins as a hash but is none opens with nothing, not even its own text:
// the refusal says to have the password set again, and is audited as a refused password.
TEST_F(DbLogin, HashDanificadoNuncaEhSenha) {
    const QString hash = security::hash("s1");
    // Three kinds of damage: a bare prefix with junk after it, a hash cut short, and a longer
    // piece with a foreign character at its end and blanks in front, which must not hide the
    // prefix.
    for (const QString& guardada : {QString("$argon2id$lixo"), hash.left(60), "  " + hash.left(80) + "#"}) {
        SCOPED_TRACE(guardada.toStdString());
        gConexao.exec("DELETE FROM DNVUSUARIOS");
        gConexao.exec("DELETE FROM dnvLOG");
        insere({"ana", guardada});
        ui::ScriptedDialogs dialogos;
        // Two attempts for each value: the stored text itself and the password the hash was made
        // from. "$argon2id$lixo" has 14 characters, so it fits whole into the 15 of the box.
        for (const QString& digitada : {text::trimBlanks(guardada), QString("s1")})
            EXPECT_FALSE(login({"ana", digitada}));
        EXPECT_EQ(dialogos.messages(), QStringList(2, kMsgSenhaDanificada));
        EXPECT_EQ(dialogos.titles(), QStringList(2, "Login"));
        // The damaged value is left in place; neither attempt replaces it with a new hash.
        EXPECT_EQ(senhaGuardada("ana"), text::trimBlanks(guardada));
        EXPECT_EQ(auditoria().size(), 2);
        EXPECT_TRUE(auditoria()[0].contains("FALHOU-SENHA"));
    }
}

// The users table as the payroll system makes it (a 15-character Senha): after the structure
// check a clear password opens and is a hash, a change of password is stored, and an emptied
// table takes its first user.
TEST_F(DbLogin, TabelaDaFolhaComSenhaDe15Caracteres) {
    // Only PostgreSQL needs the narrow column made by hand, as SQLite would store a longer text in
    // it regardless.
    if (testdb::onPostgres())
        gConexao.exec("ALTER TABLE DNVUSUARIOS ALTER COLUMN Senha TYPE varchar(15)");
    insere({"ana", " s1 "});
    VerificaEstruturaBD(gConexao);
    // No login has taken place yet, so it was the structure check that turned the clear text into
    // a hash. On PostgreSQL this also proves that the column now holds more than 15 characters.
    EXPECT_TRUE(security::verify(senhaGuardada("ana"), "s1"));
    ui::ScriptedDialogs dialogos;
    ASSERT_TRUE(login({"ana", "s1", "Nova#Senha2", "Nova#Senha2"}));
    EXPECT_TRUE(security::verify(senhaGuardada("ana"), "Nova#Senha2"));
    EXPECT_TRUE(login({"ana", "Nova#Senha2"}));
    EXPECT_EQ(dialogos.shown(), QStringList{});

    gConexao.exec("DELETE FROM DNVUSUARIOS");
    FrmPrimeiroUsuario primeiro;
    primeiro.findChild<QLineEdit*>("txtCodigo")->setText("chefe");
    primeiro.findChild<QLineEdit*>("txtSenha")->setText("s2");
    primeiro.findChild<QLineEdit*>("txtConfirmaSenha")->setText("s2");
    // The handler is called directly, without showing the window, and its outcome is read from the
    // dialog's result.
    primeiro.cmdOK_Click();
    EXPECT_EQ(primeiro.result(), QDialog::Accepted);
    EXPECT_EQ(dialogos.shown(), QStringList{});
    EXPECT_TRUE(security::verify(senhaGuardada("chefe"), "s2"));
    EXPECT_TRUE(login({"chefe", "s2"}));
}

TEST_F(DbLogin, TresErrosDeConfirmacao) {
    insere({"ana", "s1"});
    ui::ScriptedDialogs dialogos;
    FrmLoginPonto w;
    ASSERT_TRUE(w.Carrega());
    // The handler moves the focus between the boxes, so the window is shown before the focus is
    // checked.
    w.show();
    QLineEdit* nova = caixa(w, "txtNovaSenha");
    QLineEdit* confirma = caixa(w, "txtConfirmaNovaSenha");
    nova->setText("n2");
    confirma->setText("x");
    // The first two misses keep the focus in the confirmation box and raise the count, so the
    // operator can retype only that box.
    for (int i = 1; i <= 2; ++i) {
        w.txtConfirmaNovaSenha_LostFocus();
        EXPECT_EQ(w.errosConfirmacao(), i);
        EXPECT_EQ(w.focusWidget(), confirma);
    }
    w.txtConfirmaNovaSenha_LostFocus();
    // The third miss sets the count back to 0 and sends the focus to the new password, as that may
    // be the box with the error. It still shows its message, hence three in all.
    EXPECT_EQ(w.errosConfirmacao(), 0);
    EXPECT_EQ(w.focusWidget(), nova);
    EXPECT_EQ(dialogos.messages(), (QStringList{kConfirmacao, kConfirmacao, kConfirmacao}));
    // A match resets the count.
    w.txtConfirmaNovaSenha_LostFocus();
    // The mismatch is unchanged, but after the third miss a new series begins at 1.
    EXPECT_EQ(w.errosConfirmacao(), 1);
    confirma->setText("n2");
    w.txtConfirmaNovaSenha_LostFocus();
    EXPECT_EQ(w.errosConfirmacao(), 0);
    confirma->setText("y");
    w.txtConfirmaNovaSenha_LostFocus();
    EXPECT_EQ(w.errosConfirmacao(), 1);
    // Three messages from the first series, one from the miss after it and one for "y"; the match
    // in between said nothing.
    EXPECT_EQ(dialogos.messages().size(), 5);
    // Both empty match as well.
    nova->clear();
    confirma->clear();
    w.txtConfirmaNovaSenha_LostFocus();
    EXPECT_EQ(w.errosConfirmacao(), 0);
}

TEST_F(DbLogin, VerificacoesAoSairDasCaixas) {
    insere({"ana", "s1"});
    ui::ScriptedDialogs dialogos;
    FrmLoginPonto w;
    ASSERT_TRUE(w.Carrega());
    w.show();
    w.activateWindow();
    // The checks hang on real focus changes, which Qt delivers only within the active window. The
    // ASSERT below stops the test if the window did not get the focus.
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    QLineEdit* usuario = caixa(w, "txtUsuario");
    QLineEdit* senha = caixa(w, "txtSenha");
    QLineEdit* nova = caixa(w, "txtNovaSenha");
    QLineEdit* confirma = caixa(w, "txtConfirmaNovaSenha");
    ASSERT_EQ(QApplication::focusWidget(), usuario);

    // Moves the focus as the Tab key would, then processes the pending events, so that a check
    // which sends the focus back has finished before the result is read.
    auto vaiPara = [](QWidget* destino) {
        destino->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    };
    // Unknown user: the message, and the focus back in the user box.
    usuario->setText("zeca");
    vaiPara(senha);
    EXPECT_EQ(dialogos.messages(), QStringList{kNaoEncontrado});
    EXPECT_EQ(QApplication::focusWidget(), usuario);
    // A blank name sends the focus back without a message.
    usuario->setText("  ");
    vaiPara(senha);
    EXPECT_EQ(dialogos.messages().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), usuario);
    // On the way to "Cancelar" nothing is checked.
    usuario->setText("zeca");
    // Without this exception an operator with an unknown name in the box could not reach the
    // button without first getting the message.
    vaiPara(botao(w, "cmdCancela"));
    EXPECT_EQ(dialogos.messages().size(), 1);
    // A known user passes.
    usuario->setText("ana");
    // The focus is still on "Cancelar", so it returns to the user box first; only then does
    // leaving that box run the check.
    usuario->setFocus(Qt::TabFocusReason);
    vaiPara(senha);
    EXPECT_EQ(dialogos.messages().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), senha);
    // A new password moves on to its confirmation; a mismatch there is reported.
    vaiPara(nova);
    nova->setText("n2");
    // The move aims at the password box, but with a new password typed the window sends the focus
    // to the confirmation instead.
    vaiPara(senha);
    EXPECT_EQ(QApplication::focusWidget(), confirma);
    confirma->setText("n3");
    vaiPara(senha);
    EXPECT_EQ(dialogos.messages().size(), 2);
    EXPECT_EQ(dialogos.messages().last(), kConfirmacao);
    // The refused move leaves the focus where the mismatch has to be corrected, and it counts as
    // the first of the misses.
    EXPECT_EQ(QApplication::focusWidget(), confirma);
    EXPECT_EQ(w.errosConfirmacao(), 1);
}

TEST_F(DbLogin, LoginDeManutencao) {
    insere({"ana", "s1"});
    // This user shares the name of the maintenance login in the last two cases but has another
    // password in the table.
    insere({"suporte", "daTabela"});
    const QString hash = security::hash("Chave#9");
    struct Caso {
        const char* nome;
        QString usuarioConfigurado;
        QString hashConfigurado;
        Tentativa tentativa;
        QStringList mensagens;
        bool aceito;
    };
    // The maintenance login needs both a configured name and a configured hash, and the name must
    // match exactly: "Manut" and "manut " are treated as unknown users. If the name also belongs
    // to a user of the table, either password enters.
    const Caso casos[] = {
        {"nome e senha configurados", "manut", hash, {"manut", "Chave#9", "n1", "n1"}, {}, true},
        {"outra senha sem linha na tabela", "manut", hash, {"manut", "chave#9"}, {kSenhaInvalida},
         false},
        {"o nome conta letra e brancos", "manut", hash, {"Manut", "Chave#9"}, {kNaoEncontrado},
         false},
        {"nome com branco no fim", "manut", hash, {"manut ", "Chave#9"}, {kNaoEncontrado}, false},
        {"sem senha configurada nao ha manutencao", "manut", "", {"manut", "Chave#9"},
         {kNaoEncontrado}, false},
        {"sem nome configurado nao ha manutencao", "", hash, {"", "Chave#9"}, {}, false},
        {"nome igual a um usuario: a senha de manutencao entra", "suporte", hash,
         {"suporte", "Chave#9"}, {}, true},
        {"nome igual a um usuario: a senha da tabela tambem", "suporte", hash,
         {"suporte", "daTabela"}, {}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        gConexao.exec("DELETE FROM dnvLOG");
        ReiniciaEstado();
        gRsLog.open(gConexao, "Select * from dnvLOG where Usuario = '-1'");
        // Configured after the reset and anew for each case, so no case inherits the name or hash
        // of the one before.
        gUsuarioManutencao = c.usuarioConfigurado;
        gSenhaManutencaoHash = c.hashConfigurado;
        ui::ScriptedDialogs dialogos;
        EXPECT_EQ(login(c.tentativa), c.aceito);
        EXPECT_EQ(dialogos.messages(), c.mensagens);
        EXPECT_EQ(auditoria().size(), RegistrosDaTentativa(c.aceito, c.mensagens));
    }
    // The maintenance login itself.
    ReiniciaEstado();
    gRsLog.open(gConexao, "Select * from dnvLOG where Usuario = '-1'");
    gConexao.exec("DELETE FROM dnvLOG");
    gUsuarioManutencao = "manut";
    gSenhaManutencaoHash = hash;
    // A leftover value: only if the maintenance login clears the list does the check for an empty
    // one below pass.
    gEmpresasPermitidas = "1";
    ui::ScriptedDialogs dialogos;
    ASSERT_TRUE(login({"manut", "Chave#9", "outra", "outra"}));
    EXPECT_EQ(gPermissoes, QString(320, 'S'));
    EXPECT_TRUE(gEmpresasPermitidas.isEmpty());
    EXPECT_TRUE(gEstruturasPermitidas.isEmpty());
    EXPECT_TRUE(gPastaPadrao.isEmpty());
    // The maintenance user has no position in the table, so it gets this fixed number instead of
    // one counted by code.
    EXPECT_EQ(gNumeroUsuario, 99);
    EXPECT_EQ(auditoria(), QStringList{"manut|20090102|080503|ENTROU|00|000|00"});
    // Still clear text, so the maintenance login neither stored "outra" nor converted the
    // passwords of the users in the table.
    EXPECT_EQ(senhaGuardada("ana"), "s1");  // the password boxes are ignored
    EXPECT_EQ(gConexao.scalar("Select count(*) from DNVUSUARIOS").toInt(), 2);
}

TEST_F(DbLogin, TabelaVaziaNaoEntra) {
    ui::ScriptedDialogs dialogos;
    {
        FrmLoginPonto w;
        // Starts as true, so the check for false below shows that Carrega cleared the flag itself.
        gLoginOk = true;
        EXPECT_FALSE(w.Carrega());
    }
    EXPECT_FALSE(gLoginOk);
    EXPECT_EQ(dialogos.messages(), QStringList{"Nenhum usuário cadastrado no Sistema!"});
    EXPECT_EQ(dialogos.titles(), QStringList{"Tavrino"});
    // Set to true again for the second path, where ExecutaLogin has to clear it.
    gLoginOk = true;
    ExecutaLogin();  // returns at once: the window is never shown, nobody enters
    EXPECT_FALSE(gLoginOk);
    EXPECT_TRUE(gUsuario.isEmpty());
    EXPECT_TRUE(gPermissoes.isEmpty());
    EXPECT_EQ(gNumeroUsuario, 0);
    // An empty table is no refused attempt: nobody typed anything, and the log stays empty.
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(DbLogin, SemTabelaDeUsuariosOErroEMostrado) {
    // Without the table the login's first query fails, and the failure has to end in a dialog
    // instead of leaving ExecutaLogin as an exception.
    gConexao.exec("DROP TABLE DNVUSUARIOS");
    ui::ScriptedDialogs dialogos;
    gLoginOk = true;
    ExecutaLogin();
    EXPECT_FALSE(gLoginOk);
    // Only the number of messages is checked, because the text depends on the database in use.
    EXPECT_EQ(dialogos.messages().size(), 1);
}

TEST_F(DbLogin, CancelarEscEFecharTerminam) {
    insere({"ana", "s1"});
    enum class Como { Cancelar, Esc, Fechar, Entrar };
    for (Como como : {Como::Cancelar, Como::Esc, Como::Fechar, Como::Entrar}) {
        SCOPED_TRACE(static_cast<int>(como));
        ui::ScriptedDialogs dialogos;
        // The flag starts as the opposite of what each way should leave, so a way out that does
        // not set it fails the check.
        gLoginOk = como != Como::Entrar;
        bool viuJanela = false;
        // ExecutaLogin does not return while its window is open. The timer is queued beforehand
        // and fires inside the window's event loop, where it finds the window as the active modal
        // one.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<FrmLoginPonto*>(QApplication::activeModalWidget());
            viuJanela = w != nullptr;
            if (!w)
                return;
            caixa(*w, "txtUsuario")->setText("ana");
            // A valid user and password are typed in all four cases, so only the way of leaving
            // decides whether the login counts.
            caixa(*w, "txtSenha")->setText("s1");
            switch (como) {
            case Como::Cancelar: botao(*w, "cmdCancela")->click(); break;
            case Como::Esc: {
                // The event can live on the stack because sendEvent delivers it at once and does
                // not take ownership.
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(w, &esc);
                break;
            }
            case Como::Fechar: w->close(); break;
            case Como::Entrar: botao(*w, "cmdOK")->click(); break;
            }
        });
        ExecutaLogin();
        // Shows that the timer met the login window; otherwise the checks below could pass without
        // any of the four ways having been tried.
        EXPECT_TRUE(viuJanela);
        EXPECT_EQ(gLoginOk, como == Como::Entrar);
        EXPECT_TRUE(dialogos.shown().isEmpty());
        // Leaving without a login is no attempt and writes no row. The table is not emptied
        // between the cases, so the one case that writes, Entrar, comes last.
        EXPECT_EQ(auditoria().size(), como == Como::Entrar ? 1 : 0);
    }
}
