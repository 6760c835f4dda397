// A whole run offscreen: a fresh database, a user's login, the main window, a company switch
// through the second toolbar and the toolbar's exit.
#include "support/TestDb.h"
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/FrmLoginPonto.h"
#include "core/Globals.h"
#include "shell/Inicio.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include "shell/Startup.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Returns one string per row, the named columns trimmed and joined by '|' in the order given, so
// blanks that pad a column do not count in the comparisons.
QStringList Linhas(const QString& sql, std::initializer_list<const char*> colunas) {
    db::Recordset rs(gConexao);
    rs.open(sql);
    QStringList r;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList campos;
        for (const char* c : colunas)
            campos << rs.text(c).trimmed();
        r << campos.join('|');
    }
    return r;
}

} // namespace

TEST(DbEndToEnd, LoginSwitchCompanyAndExit) {
    // The connection, the session state and the window registry are global, so all three are
    // brought back to a blank start before the new database takes the connection.
    gConexao.close();
    ReiniciaEstado();
    LimpaRegistroJanelas();
    QTemporaryDir pasta;
    // Held by pointer so that it can be released at the end of the test, before the connection
    // itself is closed.
    auto banco = std::make_unique<testdb::FreshDb>(gConexao);

    // The start-up's part: a fresh database gets every table, then the dialect words, the
    // audit selection and the working folder.
    EXPECT_TRUE(PreparaBanco(gConexao, {}, false).bancoCriado);
    EscolheDialeto();
    AbreLog();
    gPastaTrabalho = pasta.path();
    // Only company 2 has a pointing folder of its own, so the later check of gPastaTrabalho shows
    // that the switch applied it.
    gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, DiretorioApontamento, "
                  "DiretorioImpressaoRapida) values (1, 'Alfa', '', ''), (2, 'Beta', ?, '')",
                  {pasta.path() + "/beta"});
    gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                  "MesCorrente) values (1, '', ' ')");
    // The range '1-2' permits both companies, which is why the selection list must offer exactly
    // two items.
    gConexao.exec("Insert into DNVUSUARIOS (CodigoUsuario, Senha, Permissoes, Empresas, "
                  "Estruturas, PastaPadrao, UltimaEmpresa) values ('ana', 's1', ?, '1-2', '', '', 0)",
                  {QString(110, 'S')});

    ui::ScriptedDialogs dialogos;
    {
        FrmLoginPonto login;
        ASSERT_TRUE(login.Carrega());
        login.findChild<QLineEdit*>("txtUsuario")->setText("ana");
        login.findChild<QLineEdit*>("txtSenha")->setText("s1");
        login.findChild<QPushButton*>("cmdOK")->click();
        ASSERT_TRUE(gLoginOk) << dialogos.shown().join("\n").toStdString();
    }

    AbreJanelaPrincipal();
    // A QPointer turns null when its window is deleted; the exit check below relies on it.
    QPointer<MDIPrincipalPonto> principal = MDIPrincipalPonto::instancia();
    ASSERT_TRUE(principal);
    EXPECT_TRUE(principal->isVisible());
    EXPECT_EQ(principal->Painel(1), "Empresa: 1 - Alfa");
    EXPECT_TRUE(principal->windowTitle().endsWith(" - Usuário: ana"));

    // The company button of the second toolbar, then the second item and Confirma.
    principal->findChild<QToolBar*>("Toolbar2")->findChild<QAction*>("BtnSelEmpresa")->trigger();
    QWidget* selecao = JanelaAberta("FrmSelEmpresa");
    ASSERT_TRUE(selecao);
    auto* lista = selecao->findChild<QComboBox*>("lstSelEmpresa");
    ASSERT_EQ(lista->count(), 2);
    lista->setCurrentIndex(1);
    selecao->findChild<QPushButton*>("cmdConfirma")->click();
    // No event loop runs in the test body, so a deletion left for later would stay pending; it is
    // delivered by hand before the registry is asked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(JanelaAberta("FrmSelEmpresa"));
    EXPECT_EQ(gEmpresa, 2);
    EXPECT_EQ(principal->Painel(1), "Empresa: 2-Beta");
    EXPECT_EQ(gPastaTrabalho, pasta.path() + "/beta");

    // The answer is queued first, because the question comes up while the trigger call is still
    // running.
    dialogos.answer(true, "Confirma saída do Tavrino ?");
    principal->Botao("BtnFinalizar")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(principal);  // closed and gone: the program ends
    EXPECT_EQ(dialogos.expectNoMore(), "");

    // Ordering by Chave puts ENTROU before SAIU by the alphabet, not by time. The exact list also
    // shows that the company switch writes no audit row.
    EXPECT_EQ(Linhas("Select * from dnvLOG Order by Chave",
                     {"Usuario", "Chave", "Rotina", "Opcao", "Acao"}),
              (QStringList{"ana|ENTROU|00|000|00", "ana|SAIU|00|000|00"}));
    // The switch is stored as well: the row was inserted with company 1.
    EXPECT_EQ(Linhas("Select EmpresaCorrente from dnvParametroGeral", {"EmpresaCorrente"}),
              QStringList{"2"});

    ReiniciaEstado();
    banco.reset();
    gConexao.close();
}
