// The company selection: its pick list, the checks of the typed code and the switch.
#include "support/BancoDoPrograma.h"
#include "database/EstruturaBD.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/FrmSelEmpresa.h"
#include "core/Globals.h"
#include "shell/JanelaBarraFer.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QMdiArea>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// These tests open the company selection from the main window's toolbar, type a code, confirm it
// and check the messages, the current company and the folders. The fixture starts with companies
// 1, 2 and 15 and a stored company 1, so Principal must run before Abre. A closed window is
// destroyed when Descarta handles its deferred deletion, and after that a QPointer to it reads
// null. The switch must give the same folders as the main window's load.
class DbSelEmpresa : public ::testing::Test {
protected:
    void SetUp() override {
        LimpaRegistroJanelas();
        m_db = std::make_unique<testdb::BancoDoPrograma>(false);
        Empresa(1, "Um", "/pasta/um", "/imp/um");
        Empresa(2, "Dois", "", "");
        Empresa(15, "Quinze", "/pasta/quinze", "");
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                      "MesCorrente) values (?, ?, ?)",
                      {1, "/imp/geral", " "});
        gPastaTrabalho = "/programa";
    }
    void TearDown() override {
        // Closed windows still waiting for their deletion are destroyed here, while the main
        // window exists.
        Descarta();
        principal.reset();
        LimpaRegistroJanelas();
        m_db.reset();
    }
    void Empresa(int codigo, const QString& nome, const QString& pasta, const QString& impressao) {
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, DiretorioApontamento, "
                      "DiretorioImpressaoRapida) values (?, ?, ?, ?)",
                      {codigo, nome, pasta, impressao});
    }
    void Descarta() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void Principal() {
        principal = std::make_unique<MDIPrincipalPonto>();
        principal->Carrega();
        principal->show();
    }
    // Goes through the toolbar as the operator does, and gives null when the selection did not
    // open.
    FrmSelEmpresa* Abre() {
        principal->ClicaBarraFer2("BtnSelEmpresa");
        return dynamic_cast<FrmSelEmpresa*>(JanelaAberta("FrmSelEmpresa"));
    }
    QStringList Itens(FrmSelEmpresa* w) {
        auto* lista = w->findChild<QComboBox*>("lstSelEmpresa");
        QStringList r;
        for (int i = 0; i < lista->count(); ++i)
            r << lista->itemText(i);
        return r;
    }
    // Types a text, confirms, and gives the messages shown.
    QStringList Confirma(FrmSelEmpresa* w, const QString& texto) {
        ui::ScriptedDialogs s;
        w->findChild<QComboBox*>("lstSelEmpresa")->setEditText(texto);
        w->Confirma();
        // Must come before the caller looks at its QPointer: a window that accepted the code has
        // closed but would otherwise still exist, and would look as if it had refused.
        Descarta();
        return s.messages();
    }
    std::unique_ptr<testdb::BancoDoPrograma> m_db;
    std::unique_ptr<MDIPrincipalPonto> principal;
};

TEST_F(DbSelEmpresa, ListsTheUsersCompaniesAndSwitches) {
    // Exists but lies outside "1-20", so it must be missing from the list and be refused when
    // typed.
    Empresa(40, "Quarenta", "", "");
    gEmpresasPermitidas = "1-20";
    Principal();
    QPointer<FrmSelEmpresa> w = Abre();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Selecionar Empresa");
    // Codes are padded to four characters, which is why a code can be read back from the first
    // four of the text.
    EXPECT_EQ(Itens(w), (QStringList{"   1 - Um", "   2 - Dois", "  15 - Quinze"}));
    EXPECT_EQ(w->findChild<QComboBox*>("lstSelEmpresa")->currentText(), "");

    struct Caso {
        const char* texto;
        const char* mensagem;  // "" none
    };
    const Caso recusados[] = {
        {"0", "Código de empresa inválido!"},
        {"abc", "Código de empresa inválido!"},
        {"-3", "Código de empresa inválido!"},
        {"40", "Empresa não encontrada!"},   // exists, outside the user's list
        {"9", "Empresa não encontrada!"},    // does not exist
        {"12345", "Código de empresa inválido!"},  // more than four digits, not 1234
        {"0012345", "Código de empresa inválido!"},
        {"   ", ""},                         // blank: nothing happens
    };
    // The same window takes the refused texts one after another, so a refusal must neither close
    // it nor change the company.
    for (const Caso& c : recusados) {
        const QStringList esperadas =
            *c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{};
        EXPECT_EQ(Confirma(w, c.texto), esperadas) << c.texto;
        ASSERT_TRUE(w) << c.texto;  // the window stays open
        EXPECT_EQ(gEmpresa, 1);
    }

    // Enter on a focused "Cancela" cancels; from the list it confirms.
    auto enter = [](QWidget* alvo) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(alvo, &e);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    auto* lista = w->findChild<QComboBox*>("lstSelEmpresa");
    lista->setEditText("  15 - Quinze");
    enter(w->findChild<QPushButton*>("cmdCancela"));
    EXPECT_FALSE(w);
    EXPECT_EQ(gEmpresa, 1);
    w = Abre();
    ASSERT_TRUE(w);
    // Looked up again because the earlier combo box was destroyed together with its window.
    lista = w->findChild<QComboBox*>("lstSelEmpresa");
    lista->setEditText("  15 - Quinze");
    enter(lista);
    EXPECT_FALSE(w);
    EXPECT_EQ(gEmpresa, 15);
    // The switch writes the panel without blanks around the dash, while the load writes "Empresa:
    // 1 - Um".
    EXPECT_EQ(principal->Painel(1), "Empresa: 15-Quinze");
    EXPECT_EQ(gPastaTrabalho, "/pasta/quinze");
}

TEST(SelEmpresa, CodesReadBackFromTheFirstCharacters) {
    struct Caso {
        const char* texto;
        int largura;
        double codigo;
    };
    // The text is cut to the width and the number at its start is read, giving 0 when there is
    // none. In "    42-Maria" the first six characters end with 42, and "  7x" gives 7. Halves go
    // to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. "12345" cut to four reads 1234,
    // which is why the window has to check the length of a typed code itself.
    const Caso casos[] = {{"    42-Maria", 6, 42}, {"  15 - X", 4, 15}, {"12345", 4, 1234},
                          {"abc", 4, 0},          {"2.5", 4, 2},       {"3.5", 4, 4},
                          {"  7x", 4, 7},         {"", 4, 0}};
    for (const Caso& c : casos)
        EXPECT_EQ(FrmSelEmpresa::CodigoCombo(c.texto, c.largura), c.codigo) << c.texto;
}

// The switch sets the folders as the start does: a company without its own quick-print
// target gets the general one, and one without a time-record folder works in the program's
// folder, not in the folder of the company left behind; the user's default folder wins.
TEST_F(DbSelEmpresa, ACodeOfMoreThanFourDigitsIsRefusedNotCut) {
    // With company 1234 in the table, a code cut to four digits would be found and switched to;
    // without it the test could not tell a cut from a refusal.
    Empresa(1234, "Mil", "", "");
    Principal();
    QPointer<FrmSelEmpresa> w = Abre();
    ASSERT_TRUE(w);
    EXPECT_EQ(Confirma(w, "12345"), QStringList{"Código de empresa inválido!"});
    EXPECT_EQ(gEmpresa, 1);
    EXPECT_EQ(Confirma(w, "1234"), QStringList{});
    EXPECT_EQ(gEmpresa, 1234);
}

TEST_F(DbSelEmpresa, SwitchRecomputesFoldersAsTheLoadDoes) {
    Principal();
    ASSERT_EQ(gPastaTrabalho, "/pasta/um");
    EXPECT_TRUE(Confirma(Abre(), "2").isEmpty());
    EXPECT_EQ(gEmpresa, 2);
    EXPECT_EQ(principal->Painel(1), "Empresa: 2-Dois");
    EXPECT_EQ(gDiretorioImpressaoRapida, "/imp/geral");
    // Company 2 has no folder, so the switch must still know the program's folder although the
    // load had replaced it with "/pasta/um".
    EXPECT_EQ(gPastaTrabalho, "/programa");

    EXPECT_TRUE(Confirma(Abre(), "1").isEmpty());
    EXPECT_EQ(gDiretorioImpressaoRapida, "/imp/um");
    EXPECT_EQ(gPastaTrabalho, "/pasta/um");

    // Set after the load, so the switch has to read the default folder when it confirms. It wins
    // over "/pasta/quinze".
    gPastaPadrao = "/padrao";
    EXPECT_TRUE(Confirma(Abre(), "15").isEmpty());
    EXPECT_EQ(gPastaTrabalho, "/padrao");
    EXPECT_EQ(gDiretorioImpressaoRapida, "/imp/geral");
}

TEST_F(DbSelEmpresa, OpenWindowComesToTheFrontWithoutReloading) {
    Principal();
    FrmSelEmpresa* w = Abre();
    ASSERT_TRUE(w);
    // Added while the window is open; the count of three below shows that a second click brings up
    // the same window with its old list.
    Empresa(5, "Cinco", "", "");
    EXPECT_EQ(Abre(), w);
    EXPECT_EQ(Itens(w).size(), 3);
    EXPECT_EQ(principal->AreaMdi()->subWindowList().size(), 1);
    // No toolbar button reaches the company selection, exit included.
    principal->SetBarraFer(QString(16, 'S'));
    ui::ScriptedDialogs s;
    // The exit button is enabled here, yet it must neither ask for confirmation nor close the
    // selection.
    principal->ClicaBarraFer("BtnFinalizar");
    EXPECT_TRUE(s.shown().isEmpty());
    EXPECT_EQ(JanelaAberta("FrmSelEmpresa"), w);

    w->Cancela();
    Descarta();
    EXPECT_FALSE(JanelaAberta("FrmSelEmpresa"));
    EXPECT_EQ(gEmpresa, 1);
    ASSERT_TRUE(Abre());  // reopened: companies added meanwhile appear
    EXPECT_EQ(Itens(Abre()).size(), 4);
}

TEST_F(DbSelEmpresa, NoAllowedCompanyOpensNothing) {
    // None of the companies 1, 2 and 15 lies in this range, so the load finds no company and the
    // selection has nothing to list.
    gEmpresasPermitidas = "5-9";
    Principal();
    ui::ScriptedDialogs s;
    EXPECT_FALSE(Abre());
    EXPECT_EQ(s.messages(), QStringList{"Nenhuma empresa a selecionar"});
    EXPECT_EQ(s.titles(), QStringList{"Tavrino"});
    EXPECT_TRUE(principal->AreaMdi()->subWindowList().isEmpty());
}

// Open windows hold what they loaded for the current company: the switch waits until they
// are closed.
TEST_F(DbSelEmpresa, SwitchIsRefusedWhileOtherWindowsAreOpen) {
    class Janela : public QWidget {
    public:
        Janela() { setObjectName("FrmHorarios"); }
    };
    RegistraJanela("FrmHorarios", [] { return new Janela; });
    Principal();
    AbreJanela("FrmHorarios");
    QPointer<FrmSelEmpresa> w = Abre();
    ASSERT_TRUE(w);
    EXPECT_EQ(Confirma(w, "2"),
              QStringList{"Feche as janelas abertas antes de trocar de empresa."});
    EXPECT_TRUE(w);
    EXPECT_EQ(gEmpresa, 1);
    // The selection itself does not count as an open window: once this one is closed and
    // destroyed, the same selection accepts the code it refused before.
    JanelaAberta("FrmHorarios")->close();
    Descarta();
    EXPECT_TRUE(Confirma(w, "2").isEmpty());
    EXPECT_EQ(gEmpresa, 2);
}

} // namespace
