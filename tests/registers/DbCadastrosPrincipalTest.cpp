// The registers inside the main window, offscreen: opened from their menu entries, driven by
// the toolbar's buttons with scripted answers.
#include "CadastroTeste.h"
#include "registers/RegistraCadastros.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// The order fixes the positions in the strings from Botoes(): index 0 is BtnPrimeiro, index 8
// BtnFicha, index 15 BtnImprimir. Reordering the list would invalidate every expected string
// below.
const char* const kChaves[] = {"BtnPrimeiro", "BtnAnterior", "BtnProximo",       "BtnUltimo",
                               "BtnProcurar", "BtnFiltrar",  "BtnReclassificar", "BtnGrade",
                               "BtnFicha",    "BtnIncluir",  "BtnAlterar",       "BtnExcluir",
                               "BtnGravar",   "BtnConfirmar", "BtnCancelar",     "BtnImprimir"};

class DbCadastrosPrincipal : public DbCadastroBase {
protected:
    // Both rows are in place before the main window opens, and EmpresaCorrente names the company
    // inserted just above it.
    void SetUp() override {
        DbCadastroBase::SetUp();
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, TipoInscricao, NumInscricao, "
                      "EOTam1, EODescricao1) values (1, 'Um', '1', '011.222.333/0001-81', 2, 'Depto')");
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida) "
                      "values (1, '')");
        principal = AbrePrincipalComCadastros();
    }
    // Undoes SetUp in reverse: the main window closes before the base fixture is torn down.
    void TearDown() override {
        FechaPrincipal(principal);
        DbCadastroBase::TearDown();
    }
    // The sixteen governed buttons as "S"/"N".
    QString Botoes() const {
        QString s;
        for (const char* k : kChaves) s += principal->BotaoHabilitado(QString::fromLatin1(k)) ? 'S' : 'N';
        return s;
    }
    void Clica(const char* botao) { principal->ClicaBarraFer(QString::fromLatin1(botao)); }
    std::unique_ptr<MDIPrincipalPonto> principal;
    // As a member it exists before SetUp opens the main window and lasts until TearDown has
    // finished.
    testdb::TempCwd cwd;
};

TEST_F(DbCadastrosPrincipal, CompaniesFromTheMenuByToolbarButtons) {
    ui::ScriptedDialogs s;
    principal->ClicaMenu("MnuEmpresas");
    QWidget* w = JanelaAberta("FrmEmpresasApontamento");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(principal->JanelaAtiva(), "FrmEmpresasApontamento");
    // Browsing state: the four moves, search, grid, insert, change, delete and print are enabled;
    // filter, reclassify, record view, save, confirm and cancel are not.
    EXPECT_EQ(Botoes(), "SSSSSNNSNSSSNNNS");
    // The key box pads its content with blanks to four places, so "1" reads back with three
    // blanks.
    EXPECT_EQ(Texto(w, "txtCodigo"), "1   ");

    Clica("BtnIncluir");
    // During an insert only BtnGravar and BtnCancelar, at indexes 12 and 14, stay enabled.
    EXPECT_EQ(Botoes(), "NNNNNNNNNNNNSNSN");
    Digita(w, "txtCodigo", "2");
    Digita(w, "txtRazaoSocial", "Dois S.A.");
    Controle<QCheckBox>(w, "OptCNPJ")->click();
    Digita(w, "txtInscricao", "011.222.333/0001-81");
    Digita(w, "txtEOTamanho(0)", "3");
    Digita(w, "txtEODescricao(0)", "Setor");
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    s.answer(false, "Confirma o cancelamento da Inclusão, sem gravar ?");
    Clica("BtnCancelar");  // answered No: the insert stays open
    EXPECT_EQ(Texto(w, "txtRazaoSocial"), "Dois S.A.");
    Clica("BtnGravar");
    EXPECT_EQ(Conta("dnvEmpresas", "Codigo = 2 and EOTam1 = 3"), 1);
    EXPECT_EQ(Botoes(), "SSSSSNNSNSSSNNNS");

    // Moves to company 1 first, so that landing on company 2 proves the search did it.
    Clica("BtnPrimeiro");
    Clica("BtnProcurar");
    // Searching enables BtnConfirmar and BtnCancelar, where an insert enables BtnGravar and
    // BtnCancelar.
    EXPECT_EQ(Botoes(), "NNNNNNNNNNNNNSSN");
    // Lower case and incomplete on purpose: "dois" must find "Dois S.A.".
    Digita(w, "txtRazaoSocial", "dois");
    Clica("BtnConfirmar");
    EXPECT_EQ(Texto(w, "txtCodigo"), "2   ");

    Clica("BtnGrade");
    // From the grid the only governed button left is BtnFicha, the way back to the record view.
    EXPECT_EQ(Botoes(), "NNNNNNNNSNNNNNNN");
    // The grid carries its caption above its columns.
    const auto legenda = [w] {
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text() == "Empresas" && l->isVisible()) return true;
        return false;
    };
    EXPECT_TRUE(legenda());
    Clica("BtnFicha");
    EXPECT_FALSE(legenda());

    // The print dialog is modal and holds up the click on BtnImprimir until it closes, so its
    // confirmation is scheduled beforehand and runs inside the dialog's own event loop. A failed
    // ASSERT in here leaves only the lambda, not the test.
    QTimer::singleShot(0, [] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        d->findChild<QPushButton*>("BtnConfirma")->click();
    });
    Clica("BtnImprimir");
    EXPECT_EQ(LinhasSpool().size(), 8);  // header, two companies, closing line
    EXPECT_NE(JanelaAberta("frmRelatorio"), nullptr);
    EXPECT_EQ(principal->JanelaAtiva(), "frmRelatorio");

    // Back to the register: its own flags again, on the company it shows.
    principal->ClicaMenu("MnuEmpresas");
    EXPECT_EQ(principal->JanelaAtiva(), "FrmEmpresasApontamento");
    EXPECT_EQ(Botoes(), "SSSSSNNSNSSSNNNS");
    Clica("BtnAlterar");
    // The register was brought forward, not opened anew: it still shows company 2, found by the
    // search.
    EXPECT_EQ(Texto(w, "txtCodigo"), "2   ");
    Clica("BtnFinalizar");  // closes the register, the open change dropped
    // A deletion requested with deleteLater waits for an event loop, and none is running here, so
    // it is delivered by hand before looking for the window. The pointer w must not be used after
    // this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(JanelaAberta("FrmEmpresasApontamento"), nullptr);

    // Two entries only, for the saved insert and the printed report. The search, the grid and the
    // dropped change leave none.
    EXPECT_EQ(Auditoria(), (QStringList{"2|01|031|01", "RESUMO-TODOS|01|031|04"}));
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbCadastrosPrincipal, StructureFromTheMenuWorksOnTheCurrentCompany) {
    ui::ScriptedDialogs s;
    // Opened first so that the structure register has another window to open over.
    principal->ClicaMenu("MnuEmpresas");
    principal->ClicaMenu("MnuEstruturaOrganizacional");
    QWidget* w = JanelaAberta("FrmEstruturaOrganizacional");
    ASSERT_NE(w, nullptr);
    // Each register opens at the top-left corner, also over another one already open.
    for (const char* nome : {"FrmEmpresasApontamento", "FrmEstruturaOrganizacional"})
        EXPECT_EQ(qobject_cast<QMdiSubWindow*>(JanelaAberta(nome)->parentWidget())->pos(),
                  QPoint(0, 0))
            << nome;
    // Same browsing state as for companies, though SetUp inserts no structure row.
    EXPECT_EQ(Botoes(), "SSSSSNNSNSSSNNNS");
    Clica("BtnIncluir");
    Digita(w, "txtEOCodigo(0)", "10");
    Digita(w, "txtNome", "Vendas");
    Clica("BtnGravar");
    // The company was never typed; code 1 comes from the current company. The code "10" fills the
    // two places set by EOTam1.
    EXPECT_EQ(Conta("dnvEstruturaOrganizacional",
                    "CodigoEmpresa = 1 and CodigoEstrutura = '10' and Nome = 'Vendas'"),
              1);
    // The audited key joins company and structure code: 1 and 10 give "1-10".
    EXPECT_EQ(Auditoria(), QStringList{"1-10|01|034|01"});
    EXPECT_EQ(s.expectNoMore(), "");
}

// What the operator types right after "Incl", with no other key or click, lands in the key
// box; a click past the blanks of the empty box types from its first place too.
TEST_F(DbCadastrosPrincipal, ACodeTypedRightAfterInsertLands) {
    ui::ScriptedDialogs s;
    // Qt gives keyboard focus only within the active window; without this focusWidget() could
    // return null below.
    QApplication::setActiveWindow(principal.get());
    principal->ClicaMenu("MnuEmpresas");
    QWidget* w = JanelaAberta("FrmEmpresasApontamento");
    ASSERT_NE(w, nullptr);
    Clica("BtnIncluir");
    // Nothing has been clicked or focused by the test, so the focus found here was set by the
    // insert itself.
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    EXPECT_EQ(foco->objectName(), "txtCodigo");
    QTest::keyClicks(foco, "7");
    EXPECT_EQ(Texto(w, "txtCodigo"), "7   ");

    auto* codigo = Controle<QWidget>(w, "txtCodigo");
    // Takes the focus away and empties the key box, so that the click alone must bring the cursor
    // back.
    Controle<QWidget>(w, "txtRazaoSocial")->setFocus();
    Digita(w, "txtCodigo", "");
    // Clicks three pixels from the right edge, at mid height, well past the first place.
    QTest::mouseClick(codigo, Qt::LeftButton, {},
                      QPoint(codigo->width() - 3, codigo->height() / 2));
    QTest::keyClicks(codigo, "42");
    // "42" followed by two blanks shows typing began at the first place, not where the click fell.
    EXPECT_EQ(Texto(w, "txtCodigo"), "42  ");
    EXPECT_EQ(s.expectNoMore(), "");
}

} // namespace
