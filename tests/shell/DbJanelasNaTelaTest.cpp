// Every window a menu entry opens, in each of its modes, fits the work area of the main window
// on a 1366x768 screen: its frame, title bar and foot (the buttons on its last rows) inside
// the MDI area, with no part to scroll to.
#include "core/CatalogoJanelas.h"
#include "core/Globals.h"
#include "import/ui/RegistraImportacao.h"
#include "maintenance/ui/RegistraManutencao.h"
#include "platform/ui/ScriptedDialogs.h"
#include "registers/RegistraCadastros.h"
#include "reports/acessos/CorposAcessos.h"
#include "reports/cartao/CorpoCartao.h"
#include "reports/folha/HorarioTrabalhado.h"
#include "reports/folha/MovimentoMensal.h"
#include "reports/legais/ArquivosFiscais.h"
#include "reports/listagens/CorposListagem.h"
#include "reports/ModosConsole.h"
#include "reports/ui/RegistraConsole.h"
#include "shell/FrmImpressora.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include "support/BancoDoPrograma.h"
#include "support/JanelasTeste.h"
#include "tools/ui/RegistraFerramentas.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

class DbJanelasNaTela : public ::testing::Test {
protected:
    void SetUp() override {
        LimpaRegistroJanelas();
        LimpaCorposConsole();
        RegistraJanelasImpressao();
        RegistraCadastros();
        RegistraImportacao();
        RegistraConsole();
        RegistraManutencao();
        RegistraFerramentas();
        // The report bodies: a console mode without its body keeps its entry disabled.
        legais::InstalaArquivosFiscais();
        listagens::InstalaCorposListagem();
        folha::InstalaMovimentoMensal();
        folha::InstalaHorarioTrabalhado();
        acessos::InstalaCorposAcessos();
        cartao::InstalaCorposCartao();
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, EOTam1, EODescricao1) "
                      "values (1, 'EMPRESA', 2, 'SETOR')");
        gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome) values (1, 1, 'ANA')");
        gPermissoes = QString(320, QLatin1Char('S'));
    }
    void TearDown() override {
        if (principal)
            principal->AreaMdi()->closeAllSubWindows();
        Descarta();
        principal.reset();
        LimpaRegistroJanelas();
        LimpaCorposConsole();
    }
    testdb::BancoDoPrograma banco;
    std::unique_ptr<MDIPrincipalPonto> principal;
};

TEST_F(DbJanelasNaTela, EveryMenuWindowFitsTheWorkAreaOfA1366x768Screen) {
    ui::ScriptedDialogs s;
    principal = std::make_unique<MDIPrincipalPonto>();
    principal->Carrega();
    principal->resize(1366, 768);
    principal->show();
    QApplication::processEvents();
    QMdiArea* area = principal->AreaMdi();
    // What a 1366x768 screen leaves the area below the menus, the toolbar and the status bar,
    // less the title bar a desktop gives the main window (none here).
    constexpr int kBarraTitulo = 30;
    const QSize livre = area->viewport()->size() - QSize(0, kBarraTitulo);
    ASSERT_LE(livre.height(), 768 - kBarraTitulo);
    int vistas = 0;
    for (const EntradaCatalogo& e : CatalogoJanelas()) {
        // Modal dialogs (the printer choice, the structure check) are no MDI window.
        if (!e.janela || !e.entrada || !JanelasRegistradas().contains(QString::fromLatin1(e.janela)))
            continue;
        SCOPED_TRACE(e.entrada);
        s.answer(false);
        principal->ClicaMenu(QString::fromLatin1(e.entrada));
        QApplication::processEvents();
        QMdiSubWindow* sub = SubJanelaAberta(QString::fromLatin1(e.janela));
        if (!sub)
            continue;  // a window that opens a modal dialog or closes at once
        ++vistas;
        EXPECT_LE(sub->frameGeometry().height(), livre.height())
            << e.janela << " " << sub->frameGeometry().height() << " > " << livre.height();
        EXPECT_LE(sub->frameGeometry().width(), livre.width()) << e.janela;
        area->closeAllSubWindows();
        Descarta();
    }
    EXPECT_GT(vistas, 30);
}

}  // namespace
