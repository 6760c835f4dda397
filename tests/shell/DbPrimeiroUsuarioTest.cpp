// The first user of an empty user table: the window's checks, the row it writes and its
// audit record, the start-up's step before the login, and the login with that password.
#include "core/Relogio.h"
#include "platform/text/Text.h"
#include "support/BancoDoPrograma.h"
#include "platform/db/Recordset.h"
#include "platform/security/Senha.h"
#include "platform/ui/ScriptedDialogs.h"
#include "core/Globals.h"
#include "shell/FrmLoginPonto.h"
#include "shell/FrmPrimeiroUsuario.h"
#include "shell/Inicio.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

#include "support/ImpressaoTextos.h"

// Each test drives the first-user window or the start-up step through real widgets, then reads
// DNVUSUARIOS and dnvLOG back through the global gConexao to see what was stored. The fixture
// supplies the database, and its helpers flatten each row into one pipe-joined string, so a single
// comparison covers several columns. A ScriptedDialogs object has to be alive before the click or
// call under test, because the messages are afterwards read from it. The later tests build on
// state made within the same test, so the order of their steps matters.
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join("\", \"").toStdString() << '}';
}

namespace {

const QString kSenhaObrigatoria = "Senha é um campo obrigatório!";
const QString kCodigoObrigatorio = "Código é um campo obrigatório!";
const QString kNenhum = "Nenhum usuário cadastrado no Sistema!";

class DbPrimeiroUsuario : public ::testing::Test {
protected:
    void SetUp() override {
        m_db = std::make_unique<testdb::BancoDoPrograma>();
    }
    void TearDown() override {
        m_db.reset();
    }
    // Uses EXPECT_NE because GoogleTest's ASSERT macros need a function returning void. A name
    // that is not found is reported with that name, and null still goes back to the caller.
    static QLineEdit* caixa(QWidget& w, const char* nome) {
        auto* e = w.findChild<QLineEdit*>(nome);
        EXPECT_NE(e, nullptr) << nome;
        return e;
    }
    static void preenche(QWidget& w, const QString& codigo, const QString& senha,
                         const QString& confirma) {
        caixa(w, "txtCodigo")->setText(codigo);
        caixa(w, "txtSenha")->setText(senha);
        caixa(w, "txtConfirmaSenha")->setText(confirma);
    }
    // Every user row as "CodigoUsuario|Empresas|Estruturas|Permissoes|PastaPadrao|UltimaEmpresa".
    static QStringList usuarios() {
        db::Recordset rs(gConexao);
        rs.open("Select * from DNVUSUARIOS Order by CodigoUsuario");
        QStringList r;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList campos;
            // Senha is left out because its stored form is checked separately, through
            // senhaGuardada.
            for (const char* c : {"CodigoUsuario", "Empresas", "Estruturas", "Permissoes",
                                  "PastaPadrao", "UltimaEmpresa"})
                campos << rs.text(c);
            r << campos.join('|');
        }
        return r;
    }
    // Has no filter, so it is meaningful only while the table holds a single user.
    static QString senhaGuardada() {
        return gConexao.scalar("Select Senha from DNVUSUARIOS").toString();
    }
    static QStringList auditoria() {
        db::Recordset rs(gConexao);
        rs.open("Select * from dnvLOG");
        QStringList r;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList campos;
            // Only trailing blanks are cut, so a leading blank that belongs to a user code still
            // shows in the comparison.
            for (const char* c : {"Usuario", "Chave", "Rotina", "Opcao", "Acao"})
                campos << text::trimRight(rs.text(c));
            r << campos.join('|');
        }
        return r;
    }
    std::unique_ptr<testdb::BancoDoPrograma> m_db;
    // As a member it is constructed before SetUp opens the database and destroyed after TearDown
    // has released it.
    testdb::RelogioFixo m_relogio;
};

} // namespace

TEST_F(DbPrimeiroUsuario, JanelaComoDesenhada) {
    FrmPrimeiroUsuario w;
    EXPECT_EQ(w.objectName(), "FrmPrimeiroUsuario");
    EXPECT_EQ(w.windowTitle(), "Primeiro Usuário");
    for (const char* nome : {"txtCodigo", "txtSenha", "txtConfirmaSenha"})
        EXPECT_EQ(caixa(w, nome)->maxLength(), 15) << nome;
    EXPECT_EQ(caixa(w, "txtCodigo")->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(caixa(w, "txtSenha")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(caixa(w, "txtConfirmaSenha")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(w.findChild<QPushButton*>("cmdOK")->isDefault());
    EXPECT_EQ(w.findChild<QPushButton*>("cmdCancela")->text(), "Cancelar");
}

TEST_F(DbPrimeiroUsuario, RefusalsWriteNothing) {
    const QString kConfirmacaoDifere = "A confirmação não confere com a senha digitada.";
    struct Caso {
        const char* nome;
        QString codigo, senha, confirma;
        QStringList mensagens;
        const char* foco;
    };
    // Messages are listed in the order they must appear: with both fields empty the password
    // message comes first, yet the focus ends on the code. Three spaces count as an empty
    // password, and "s1" against "S1" counts as a mismatch.
    const Caso casos[] = {
        {"both empty: both messages, the focus on the code", "", "", "", {kSenhaObrigatoria,
         kCodigoObrigatorio}, "txtCodigo"},
        {"blank password", "ana", "   ", "   ", {kSenhaObrigatoria}, "txtSenha"},
        {"blank code", "  ", "s1", "s1", {kCodigoObrigatorio}, "txtCodigo"},
        {"confirmation differs", "ana", "s1", "s2", {kConfirmacaoDifere}, "txtConfirmaSenha"},
        {"confirmation differs in case", "ana", "s1", "S1", {kConfirmacaoDifere},
         "txtConfirmaSenha"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ui::ScriptedDialogs dialogos;
        FrmPrimeiroUsuario w;
        w.show();
        // QApplication::focusWidget looks at the active window, so the focus check below needs
        // this window to be active.
        QApplication::setActiveWindow(&w);
        preenche(w, c.codigo, c.senha, c.confirma);
        w.cmdOK_Click();
        EXPECT_EQ(dialogos.messages(), c.mensagens);
        EXPECT_EQ(QApplication::focusWidget(), caixa(w, c.foco));
        // A new QDialog already has the result Rejected, so this alone would not show that the
        // window stayed open; the visibility check below does.
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(usuarios().isEmpty());
        EXPECT_TRUE(auditoria().isEmpty());
    }
}

TEST_F(DbPrimeiroUsuario, WritesTheHashEveryRightAndItsAuditRecord) {
    ui::ScriptedDialogs dialogos;
    FrmPrimeiroUsuario w;
    // The blanks probe two different rules: the one before the code must survive into the row,
    // while those around the password must not count, since "s1" has to verify below.
    preenche(w, " Chefe", " s1 ", " s1 ");
    w.cmdOK_Click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogos.shown().isEmpty());
    const QStringList linhas = usuarios();
    ASSERT_EQ(linhas.size(), 1);
    QStringList campos = linhas[0].split('|');
    campos[0] = text::trimRight(campos[0]);   // the key column's width may pad it
    // The new user gets 110 permission positions, all 'S', a single blank as PastaPadrao and 0 as
    // UltimaEmpresa.
    EXPECT_EQ(campos, (QStringList{" Chefe", "", "", QString(110, 'S'), " ", "0"}));
    const QString senha = senhaGuardada();
    EXPECT_TRUE(security::isHash(senha));
    EXPECT_TRUE(security::verify(senha, "s1"));   // the form the login compares
    EXPECT_FALSE(senha.contains("s1 "));
    // The record carries the new code as both Usuario and Chave, although gUsuario is still empty
    // at this point.
    EXPECT_EQ(auditoria(), QStringList{" Chefe| Chefe|01|072|01"});
    EXPECT_TRUE(gUsuario.isEmpty());   // the login sets the user
}

TEST_F(DbPrimeiroUsuario, AUserWrittenMeanwhileWinsAndNothingIsWritten) {
    FrmPrimeiroUsuario w;
    preenche(w, "ana", "s1", "s1");
    // Inserted after the window is built and filled but before OK, so the test passes only if the
    // table is checked again at the click.
    gConexao.exec("Insert into DNVUSUARIOS (CodigoUsuario, Senha, Permissoes, UltimaEmpresa) "
                  "values ('bia', 'x', 'N', 0)");
    ui::ScriptedDialogs dialogos;
    w.cmdOK_Click();
    EXPECT_EQ(w.result(), QDialog::Accepted);   // the login opens on the table as it is
    EXPECT_EQ(usuarios().size(), 1);
    EXPECT_TRUE(usuarios()[0].startsWith("bia"));
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_TRUE(dialogos.shown().isEmpty());
}

TEST_F(DbPrimeiroUsuario, StartUpStepThenTheLoginAcceptsThePassword) {
    enum class Como { Cancelar, Esc, Criar };
    // Both refusals come before Criar because they expect an empty table; the row Criar leaves is
    // what the rest of the test uses.
    for (Como como : {Como::Cancelar, Como::Esc, Como::Criar}) {
        SCOPED_TRACE(static_cast<int>(como));
        ui::ScriptedDialogs dialogos;
        bool viuJanela = false;
        // PrimeiroUsuario blocks while its modal window is open, so the action is queued
        // beforehand and runs inside that window's event loop. The captured locals outlive it
        // because the call returns within the same pass.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<FrmPrimeiroUsuario*>(QApplication::activeModalWidget());
            // Records that the window really appeared; otherwise a false return on the cancel
            // paths could also come from a step that never opened it.
            viuJanela = w != nullptr;
            if (!w)
                return;
            preenche(*w, "chefe", "Forte#1", "Forte#1");
            if (como == Como::Criar)
                w->findChild<QPushButton*>("cmdOK")->click();
            else if (como == Como::Cancelar)
                w->findChild<QPushButton*>("cmdCancela")->click();
            else
                w->reject();
        });
        EXPECT_EQ(PrimeiroUsuario(), como == Como::Criar);
        EXPECT_TRUE(viuJanela);
        EXPECT_EQ(dialogos.messages(), QStringList{kNenhum});
        EXPECT_EQ(usuarios().size(), como == Como::Criar ? 1 : 0);
    }
    // With a user in the table the step shows nothing and the login follows.
    {
        ui::ScriptedDialogs dialogos;
        EXPECT_TRUE(PrimeiroUsuario());
        EXPECT_TRUE(dialogos.shown().isEmpty());
    }
    struct Tentativa {
        const char* senha;
        bool aceita;
    };
    // The wrong-case password goes first, so the failed attempt precedes the successful one in the
    // audit list below.
    for (const Tentativa& t : {Tentativa{"forte#1", false}, Tentativa{"Forte#1", true}}) {
        ui::ScriptedDialogs dialogos;
        FrmLoginPonto login;
        ASSERT_TRUE(login.Carrega());
        login.findChild<QLineEdit*>("txtUsuario")->setText("chefe");
        login.findChild<QLineEdit*>("txtSenha")->setText(t.senha);
        login.findChild<QPushButton*>("cmdOK")->click();
        EXPECT_EQ(login.result() == QDialog::Accepted, t.aceita) << t.senha;
    }
    // Every position in use is granted; the unused ones past them are padded shut.
    EXPECT_EQ(gPermissoes, QString(110, 'S') + QString(210, 'N'));
    // Three records cover the whole test: one creation, one failed login and one entry. The two
    // cancelled passes and the start-up step that found a user add none.
    EXPECT_EQ(auditoria(), (QStringList{"chefe|chefe|01|072|01", "chefe|FALHOU-SENHA|00|000|00",
                                        "chefe|ENTROU|00|000|00"}));
}

TEST_F(DbPrimeiroUsuario, UnreadableTableEndsTheStartUp) {
    gConexao.exec("DROP TABLE DNVUSUARIOS");
    ui::ScriptedDialogs dialogos;
    // The result is the same as for a cancelled window, but the single message must start with
    // "Erro " instead of being kNenhum, so a failed read is not taken for an empty table.
    EXPECT_FALSE(PrimeiroUsuario());
    EXPECT_EQ(dialogos.messages().size(), 1);
    EXPECT_TRUE(dialogos.messages()[0].startsWith("Erro "));
}
