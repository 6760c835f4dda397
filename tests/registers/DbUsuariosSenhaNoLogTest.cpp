// The users register's writes of a user whose password an older program stored in the
// clear, as the database server logs its statements: neither that password nor a new one
// reaches the log.
#include "CadastroTeste.h"
#include "platform/security/Senha.h"
#include "registers/FrmUsuariosApontamento.h"
#include "support/LogDeComandos.h"
#include <QUuid>
#include <functional>

namespace {

class DbUsuariosSenhaNoLog : public DbCadastroBase {};

// Read straight from the table, not through the window, so the check sees what was really stored.
// Trimmed so that padding blanks never reach security::verify.
QString senhaGuardada(const QString& codigo) {
    return gConexao.scalar("Select Senha from DNVUSUARIOS where CodigoUsuario = ?", {codigo})
        .toString()
        .trimmed();
}

} // namespace

TEST_F(DbUsuariosSenhaNoLog, AlteracaoEExclusaoNaoLevamASenhaEmClaro) {
    // Random for each run, 13 characters with the letter in front, so a match in the log can
    // hardly be chance or come from an earlier run.
    const QString antiga = "v" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString nova = "n" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    struct Caso {
        const char* nome;
        std::function<void(FrmUsuariosApontamento&, ui::ScriptedDialogs&)> age;
        std::function<void()> confere;
    };
    const Caso casos[] = {
        {"nova senha",
         [&](FrmUsuariosApontamento& w, ui::ScriptedDialogs&) {
             w.BarraFer("alterar");
             Digita(&w, "txtSenha", nova);
             Digita(&w, "txtConfirmaSenha", nova);
             w.BarraFer("gravar");
         },
         [&] { EXPECT_TRUE(security::verify(senhaGuardada("ana"), nova)); }},
        {"exclusao",
         [&](FrmUsuariosApontamento& w, ui::ScriptedDialogs& s) {
             s.answer(true, "Confirma Exclusão ?");
             w.BarraFer("excluir");
         },
         [&] { EXPECT_EQ(Conta("DNVUSUARIOS", "CodigoUsuario = 'ana'"), 0); }},
    };
    // The table is refilled for each case, because the delete case removes ana. bia also holds all
    // 110 flags, so deleting ana takes away neither the last user nor the last administrator.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        gConexao.exec("Delete from DNVUSUARIOS");
        for (const QString& codigo : {QString("ana"), QString("bia")})
            gConexao.exec("Insert into DNVUSUARIOS (CodigoUsuario, Senha, Empresas, Estruturas, "
                          "Permissoes, PastaPadrao, UltimaEmpresa) values (?, ?, '', '', ?, ' ', 0)",
                          {codigo, antiga, QString(110, 'S')});
        // Created after the inserts, because those carry the old password in the clear themselves.
        testdb::LogDeComandos log(gConexao);
        if (!log.disponivel())
            GTEST_SKIP() << "TAVRINO_TEST_PG_LOG names no server log";
        ui::ScriptedDialogs s;
        FrmUsuariosApontamento w;
        w.Ativacao();
        w.show();
        // The actions below work on the user shown, so the case means nothing unless that is ana.
        ASSERT_EQ(Texto(&w, "txtCodigo").trimmed(), "ana");
        caso.age(w, s);
        EXPECT_EQ(w.mModo, " ");
        caso.confere();
        const QString texto = log.texto();
        // An empty log would pass the two checks below without proving anything, so the statements
        // on the table must be seen first.
        EXPECT_TRUE(texto.contains("DNVUSUARIOS", Qt::CaseInsensitive)) << "nothing logged";
        EXPECT_FALSE(texto.contains(antiga)) << texto.toStdString();
        EXPECT_FALSE(texto.contains(nova)) << texto.toStdString();
    }
}
