// The password writes of the login, as the database server logs its statements: a clear
// password never reaches the log, neither the one replaced by its hash nor a new one.
#include "support/BancoDoPrograma.h"
#include "support/LogDeComandos.h"
#include "core/Globals.h"
#include "platform/security/Senha.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/FrmLoginPonto.h"
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>
#include <gtest/gtest.h>

TEST(DbSenhaNoLog, GravacaoDaSenhaNaoLevaASenhaEmClaro) {
    struct Caso {
        const char* nome;
        bool troca;  // a new password typed with its confirmation
    };
    for (const Caso& caso : {Caso{"senha em claro trocada pelo hash", false},
                             Caso{"troca de uma senha em claro", true}}) {
        SCOPED_TRACE(caso.nome);
        testdb::BancoDoPrograma banco;
        // Texts that occur nowhere else in the log.
        const QString antiga = "v" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const QString nova = "n" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        gConexao.exec("INSERT INTO DNVUSUARIOS (CodigoUsuario, Senha, Permissoes, Empresas, "
                      "Estruturas, PastaPadrao, UltimaEmpresa) VALUES (?, ?, '', '', '', ' ', 0)",
                      {"ana", antiga});
        testdb::LogDeComandos log(gConexao);
        if (!log.disponivel())
            GTEST_SKIP() << "TAVRINO_TEST_PG_LOG names no server log";

        ui::ScriptedDialogs dialogos;
        FrmLoginPonto w;
        ASSERT_TRUE(w.Carrega());
        w.findChild<QLineEdit*>("txtUsuario")->setText("ana");
        w.findChild<QLineEdit*>("txtSenha")->setText(antiga);
        if (caso.troca) {
            w.findChild<QLineEdit*>("txtNovaSenha")->setText(nova);
            w.findChild<QLineEdit*>("txtConfirmaNovaSenha")->setText(nova);
        }
        w.findChild<QPushButton*>("cmdOK")->click();
        ASSERT_TRUE(gLoginOk) << dialogos.shown().join("\n").toStdString();

        const QString guardada =
            gConexao.scalar("SELECT Senha FROM DNVUSUARIOS").toString().trimmed();
        ASSERT_TRUE(security::verify(guardada, caso.troca ? nova : antiga));
        const QString texto = log.texto();
        EXPECT_TRUE(texto.contains(guardada)) << "the write is not in the log";
        EXPECT_FALSE(texto.contains(antiga)) << texto.toStdString();
        EXPECT_FALSE(texto.contains(nova)) << texto.toStdString();
    }
}
