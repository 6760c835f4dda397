// The main window's load (current company, folders, status bar, caption, menu gating) and
// the toolbar's exit against a database.
#include "support/BancoDoPrograma.h"
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedDialogs.h"
#include "core/Globals.h"
#include "core/Auditoria.h"
#include "shell/JanelaBarraFer.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QStatusBar>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

// These tests load the main window against a database built for each test and check what the load
// shows, what it puts into the globals and what the exit writes. The fixture registers empty
// windows, inserts companies 1, 3 and 7 and grants the permissions in full. A test then changes
// the globals or the parameter row and calls Carrega, so these changes have to come before the
// load that is meant to see them. Results are read back from the panels, the menu, the globals and
// the rows of dnvParametroGeral and dnvLOG.
class JanelaVazia : public QWidget, public JanelaBarraFer {
public:
    explicit JanelaVazia(const QString& nome) { setObjectName(nome); }
    void BarraFer(const QString& acao) override {
        // Other actions are ignored, so a click on the toolbar changes nothing in this window
        // except when it ends it. The exit test relies on this when BtnFinalizar closes
        // FrmCalculadora and leaves the main window up.
        if (acao == "terminar")
            close();
    }
};

// Positions count from 1, so position p is index p - 1 of gPermissoes. With grupo set the entry
// depends on five positions in a row: MnuRelogiosPonto at 7 covers 7 to 11, which are indexes 6 to
// 10. Entries may share a position, as the three at 81 do, and a single position may lie inside a
// group, as 64 lies in the group 63 to 67.
struct Permissao {
    const char* entrada;
    int posicao;  // 0: none
    bool grupo;
};
// Every menu entry and the permission position that gates it.
const Permissao kPermissoes[] = {
    {"MnuHorarios", 1, true},           {"MnuFeriadosNacionais", 6, false},
    {"MnuRelogiosPonto", 7, true},      {"MnuLayOutRelogio", 12, true},
    {"MnuRegrasApontamento", 17, true}, {"MnuEventosApontamento", 22, true},
    {"MnuJustificativasAbonos", 27, true}, {"MnuEstados", 32, true},
    {"MnuCargoFuncao", 37, true},       {"MnuSituacaoRAIS", 42, true},
    {"MnuCausasRescisao", 47, true},    {"MnuDescricaoEventos", 106, true},
    {"MnuEmpresas", 52, true},          {"MnuTransferencias", 64, false},
    {"MnuFeriadosRegionais", 57, false}, {"MnuEstruturaOrganizacional", 58, true},
    {"MnuEmpregados", 63, true},        {"MnuAfastamentos", 68, true},
    {"MnuUsuarios", 73, true},          {"MnuEscalaFolga", 78, false},
    {"MnuImportacaoRelogio", 79, false}, {"MnuManutencaoHorarios", 80, false},
    {"MnuCalculoApontamento", 81, false}, {"MnuLancamentoAbonos", 82, false},
    {"MnuAbonoColetivo", 83, false},    {"MnuImportacaoEmpreita", 84, false},
    {"MnuGerarMovimentoMensal", 85, false}, {"MnuGerarHorarioTrabalho", 86, false},
    {"MnuGerarDiasTrabalhados", 87, false}, {"mnuLimparApontamentos", 81, false},
    {"MnuGerarArquivoAFDT", 88, false}, {"MnuGerarArquivoACJEF", 89, false},
    {"MnuCalculoOriginal", 81, false},   {"MnuListagemApontamentos", 90, false},
    {"mnuCartaoPonto", 91, false},      {"MnuListagemInconsistencias", 92, false},
    {"MnuQuestionarioFaltas", 93, false}, {"MnuListagemHorariosTratados", 94, false},
    {"MnuEspelhoPonto", 95, false},     {"MnuAbsenteismo", 0, false},
    {"mnuCartaoPontoOriginal", 0, false}, {"MnuImportacaoControleAcessos", 96, false},
    {"MnuListagemAcessos", 97, false},  {"MnuComparaApontamento", 98, false},
    {"MnuLancamentosBancoHoras", 99, false}, {"MnuExtratoResumo", 100, false},
    {"MnuConfigurarImpressora", 101, false}, {"MnuCalculadora", 102, false},
    {"MnuEmissaoCrachas", 103, false},  {"MnuVerificaEstruturaBD", 104, false},
    {"MnuComandosSQL", 105, false},
};

class DbPrincipal : public ::testing::Test {
protected:
    void SetUp() override {
        LimpaRegistroJanelas();
        m_db = std::make_unique<testdb::BancoDoPrograma>();
        // This name goes into the structure filter, where a later test expects it back as
        // "Substr(EstruturaOrganizacional,1,4)".
        gSqlSubstring = "Substr";
        for (const char* j :
             {"FrmHorarios", "FrmFeriadosNacionais", "FrmRelogiosPonto", "FrmLayOutRelogio",
              "FrmRegrasApontamento", "FrmEventosApontamento", "FrmJustificativas",
              "FrmEstados", "FrmCargos", "FrmSituacaoRAIS", "FrmCausaRescisao",
              "FrmEventosFiscal", "FrmEmpresasApontamento", "FrmTransferenciaApontamento",
              "FrmFeriadosRegionais", "FrmEstruturaOrganizacional", "FrmEmpregadosApontamento",
              "FrmAfastamentos", "FrmUsuariosApontamento", "FrmEscalaFolga",
              "FrmImportarArquivoRelogio", "FrmHorariosTrabalhados", "FrmJustificarApontamento",
              "FrmJustificarColetiva", "FrmCartaoPonto", "FrmRelAbsenteismo",
              "FrmBancoHorasLancamentos", "FrmImpressora", "FrmCalculadora", "FrmCracha",
              "FrmComandosSQL"}) {
            const QString nome = QString::fromLatin1(j);
            // The factory runs later, when a test opens the window, so it captures its own copy of
            // the name; a reference to the loop's variable would be dangling by then.
            RegistraJanela(nome, [nome] { return new JanelaVazia(nome); });
        }
        // The three companies differ in what they bring: 1 has both folders, 3 has no folder and a
        // quick-print target of blanks, 7 has neither. A blank target must count as missing, just
        // like an empty one.
        Empresa(1, "Um", "/pasta/um", "/imp/um");
        Empresa(3, "Tres", "", "   ");
        Empresa(7, "Sete", "", "");
        gPastaTrabalho = "/programa";
        gPermissoes = QString(320, 'S');
    }
    void TearDown() override {
        // The window goes while the registry and the database it was loaded from still exist; the
        // database is released last.
        principal.reset();
        LimpaRegistroJanelas();
        m_db.reset();
    }
    void Empresa(int codigo, const QString& nome, const QString& pasta, const QString& impressao) {
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, DiretorioApontamento, "
                      "DiretorioImpressaoRapida) values (?, ?, ?, ?)",
                      {codigo, nome, pasta, impressao});
    }
    // The company is a QVariant so that a test can store a null as well as a code.
    void Parametro(const QVariant& empresa, const QString& impressao) {
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                      "MesCorrente) values (?, ?, ?)",
                      {empresa, impressao, " "});
    }
    // A second call in the same test builds a new window. The old one is destroyed when the new
    // one is assigned, after the new one's constructor has run, so pointers taken from the earlier
    // window, such as its actions, must not be used after this call.
    MDIPrincipalPonto& Carrega() {
        principal = std::make_unique<MDIPrincipalPonto>();
        principal->Carrega();
        return *principal;
    }
    // Every audit row as "Usuario|Chave|Rotina|Opcao|Acao".
    QStringList Auditoria() {
        db::Recordset rs(gConexao);
        // The query has no order, so rows come as the database gives them. That is enough while
        // the tests compare at most one row; a test with several rows would need an Order By.
        rs.open("Select * from dnvLOG");
        QStringList r;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList campos;
            for (const char* c : {"Usuario", "Chave", "Rotina", "Opcao", "Acao"})
                campos << rs.text(c).trimmed();
            r << campos.join('|');
        }
        return r;
    }
    // Gives the stored company codes joined by commas, and an empty string when there is no row.
    // Comparing with "7" therefore also proves that the exit did not add a second row, which would
    // read "1,7".
    QString Parametros() {
        db::Recordset rs(gConexao);
        rs.open("Select EmpresaCorrente from dnvParametroGeral");
        QStringList r;
        for (; !rs.eof(); rs.moveNext())
            r << rs.text("EmpresaCorrente");
        return r.join(',');
    }
    std::unique_ptr<testdb::BancoDoPrograma> m_db;
    std::unique_ptr<MDIPrincipalPonto> principal;
};

// The stored company is kept if it exists and the user's list allows it; otherwise the first
// allowed one is taken. With the list "2-10" and 12 stored, company 3 is the lowest existing code
// in the range. With "20-30" nothing fits, so the company is 0 and the work folder stays
// "/programa" even though a default folder is set.
TEST_F(DbPrincipal, LoadChoosesTheCurrentCompanyAndItsFolders) {
    struct Caso {
        // Codes are separated by commas and a dash makes a range. An empty list allows any
        // company, and a comma at the end does no harm.
        const char* lista;
        QVariant armazenada;  // invalid: no dnvParametroGeral row
        const char* padrao;   // the user's default folder
        int empresa;
        const char* painel;
        const char* impressao;
        const char* pasta;
    };
    const QVariant semLinha;
    // A null with a type is still a valid QVariant, so isValid() below lets it through and a row
    // with a null company is written. The default-constructed semLinha is invalid and leaves the
    // table empty.
    const QVariant nula(QMetaType(QMetaType::Int));
    const Caso casos[] = {
        {"", semLinha, "", 1, "Empresa: 1 - Um", "/imp/um", "/pasta/um"},
        {"", nula, "", 1, "Empresa: 1 - Um", "/imp/um", "/pasta/um"},
        {"7", 1, "", 7, "Empresa: 7 - Sete", "/imp/geral", "/programa"},
        {"2-10", 12, "", 3, "Empresa: 3 - Tres", "/imp/geral", "/programa"},  // blanks keep
        {"1,3,", 3, "", 3, "Empresa: 3 - Tres", "/imp/geral", "/programa"},
        {"", 7, "/padrao", 7, "Empresa: 7 - Sete", "/imp/geral", "/padrao"},
        {"", 1, " ", 1, "Empresa: 1 - Um", "/imp/um", "/pasta/um"},
        {"", 1, "/padrao", 1, "Empresa: 1 - Um", "/imp/um", "/padrao"},  // default wins
        {"20-30", 1, "/padrao", 0, "Empresa: ", "/imp/geral", "/programa"},  // no company
    };
    for (const Caso& c : casos) {
        gConexao.exec("Delete from dnvParametroGeral");
        if (c.armazenada.isValid())
            Parametro(c.armazenada, "/imp/geral");
        gEmpresasPermitidas = c.lista;
        gPastaPadrao = c.padrao;
        // The load replaces this folder, so it has to be set again in each round. Otherwise
        // "/pasta/um" from the second case would still be there in the third, where company 7 has
        // no folder and "/programa" is expected.
        gPastaTrabalho = "/programa";
        // A value that no case expects, so a load that left the target untouched would fail the
        // comparison.
        gDiretorioImpressaoRapida = "antes";
        Carrega();
        EXPECT_EQ(gEmpresa, c.empresa) << c.lista;
        EXPECT_EQ(principal->Painel(1), c.painel) << c.lista;
        EXPECT_EQ(gDiretorioImpressaoRapida, c.impressao) << c.lista;
        EXPECT_EQ(gPastaTrabalho, c.pasta) << c.lista;
    }
    EXPECT_EQ(Auditoria(), QStringList{});  // the load writes nothing
    // The last case stored company 1 and loaded with none, so a load that wrote its choice back
    // would show 0 here.
    EXPECT_EQ(Parametros(), "1");
}

TEST_F(DbPrincipal, LoadSetsToolbarCaptionPrinterPanelAndStructureFilter) {
    gUsuario = "JOAO";
    gEstruturasPermitidas = "0102";
    Carrega();
    for (int i = 1; i <= 23; ++i) {
        const QString chave = principal->Botao(i)->objectName();
        if (chave.startsWith("BtnSeparador"))
            continue;
        // With no window open there is nothing for the other buttons to act on; printing and exit
        // are the two that the load leaves enabled.
        EXPECT_EQ(principal->BotaoHabilitado(i), chave == "BtnImprimir" || chave == "BtnFinalizar")
            << chave.toStdString();
    }
    EXPECT_EQ(principal->windowTitle(), QString("Tavrino - versão: %1.%2.%3 - Usuário: JOAO")
                                            .arg(TAVRINO_VERSION_MAJOR)
                                            .arg(TAVRINO_VERSION_MINOR)
                                            .arg(TAVRINO_VERSION_PATCH));
    EXPECT_TRUE(principal->Painel(2).startsWith("Impressora:  "));
    EXPECT_TRUE(gFiltroEstruturas.startsWith(" And (")) << gFiltroEstruturas.toStdString();
    // The length comes from the permitted code: "0102" has four characters, so the first four of
    // the structure are compared. The code itself is not in the text but is kept beside it in
    // gFiltroEstruturasValores, to be bound as a parameter, and the two must stay in step.
    EXPECT_TRUE(gFiltroEstruturas.contains("Substr(EstruturaOrganizacional,1,4)"));
    EXPECT_EQ(gFiltroEstruturasValores, QVariantList{"0102"});
}

TEST_F(DbPrincipal, EachMenuEntryFollowsItsPermissionPositions) {
    // Reads the window at the moment of the call, so it stays usable after Carrega has replaced
    // it. The names come in the order of kPermissoes, and the expected lists must be in that order
    // too.
    auto habilitadas = [&] {
        QStringList r;
        for (const Permissao& p : kPermissoes)
            if (principal->Menu(p.entrada)->isEnabled())
                r << p.entrada;
        return r;
    };
    QStringList todas;
    for (const Permissao& p : kPermissoes)
        todas << p.entrada;

    gPermissoes = QString(320, 'S');
    Carrega();
    EXPECT_EQ(habilitadas(), todas);
    EXPECT_TRUE(principal->Botao("BtnFinalizar")->isEnabled());

    // Denies one entry at a time while the rest stays granted, which shows both that the entry
    // closes and that no other entry depends on its positions.
    for (const Permissao& p : kPermissoes) {
        if (!p.posicao)
            continue;
        const int n = p.grupo ? 5 : 1;
        gPermissoes = QString(320, 'S');
        // For MnuEmpregados at 63 this writes "N" over indexes 62 to 66. A single entry loses one
        // character; denying 64 alone closes MnuTransferencias but leaves MnuEmpregados open,
        // since its group still has four "S".
        gPermissoes.replace(p.posicao - 1, n, QString(n, 'N'));
        Carrega();
        // A flag inside a denied group goes with it: the employee register's insert flag
        // also gates the transfer.
        QStringList esperadas = todas;
        // A group entry goes just when its own group is denied, a single one when its position
        // falls within the denied stretch. Denying 81 takes away three entries at once, and
        // denying the group at 63 also takes the transfer at 64.
        for (const Permissao& q : kPermissoes)
            if (q.posicao && (q.grupo ? q.posicao == p.posicao
                                      : q.posicao >= p.posicao && q.posicao < p.posicao + n))
                esperadas.removeOne(q.entrada);
        EXPECT_EQ(habilitadas(), esperadas) << p.entrada;
        // The printer button shares position 101 with MnuConfigurarImpressora, while the company
        // button asks for no permission.
        EXPECT_EQ(principal->findChild<QAction*>("BtnSelImpressora")->isEnabled(), p.posicao != 101)
            << p.entrada;
        EXPECT_TRUE(principal->findChild<QAction*>("BtnSelEmpresa")->isEnabled());
    }

    // Only an "S" grants: a group needs one "S" among its five positions; blanks (what a
    // fixed-width column leaves), lower case, another letter and a position past the string's
    // end grant nothing.
    const QStringList semPermissao{"MnuAbsenteismo", "mnuCartaoPontoOriginal"};
    // In "NNNNS" the fifth character alone opens the group of MnuHorarios. In "NNNNNS" the sixth
    // opens MnuFeriadosNacionais, and the five "N" before it keep MnuHorarios closed. Both strings
    // end there, so the later positions count as not granted.
    const struct {
        QString permissoes;
        QStringList habilitadas;
    } casos[] = {
        {"", semPermissao},
        {"NNNN" + QString(316, ' '), semPermissao},
        {QString(320, 'n'), semPermissao},
        {QString(320, 's'), semPermissao},
        {QString(320, 'X'), semPermissao},
        {QString(320, ' '), semPermissao},
        {"NNNNS", QStringList{"MnuHorarios"} + semPermissao},
        {"NNNNNS", QStringList{"MnuFeriadosNacionais"} + semPermissao},
    };
    for (const auto& c : casos) {
        gPermissoes = c.permissoes;
        Carrega();
        QStringList esperadas;
        for (const Permissao& p : kPermissoes)
            if (c.habilitadas.contains(QString::fromLatin1(p.entrada)))
                esperadas << p.entrada;
        EXPECT_EQ(habilitadas(), esperadas) << c.permissoes.toStdString();
        EXPECT_FALSE(principal->findChild<QAction*>("BtnSelImpressora")->isEnabled());
    }
    // One "X" where an "S" stood takes that flag away, and a whole group's "X" its entry.
    gPermissoes = QString(320, 'S');
    // Index 104 is position 105, MnuComandosSQL. The replacement below starts at index 72 and
    // covers positions 73 to 77, the group of MnuUsuarios, without changing the string's length.
    gPermissoes[104] = u'X';
    gPermissoes.replace(72, 5, "XXXXX");
    Carrega();
    QStringList semDuas = todas;
    semDuas.removeOne("MnuComandosSQL");
    semDuas.removeOne("MnuUsuarios");
    EXPECT_EQ(habilitadas(), semDuas);
    // Entries without a permission ignore even a string of every "N".
    gPermissoes = QString(320, 'N');
    Carrega();
    EXPECT_EQ(habilitadas(), (QStringList{"MnuAbsenteismo", "mnuCartaoPontoOriginal"}));
    EXPECT_FALSE(principal->findChild<QAction*>("BtnSelImpressora")->isEnabled());
}

TEST_F(DbPrincipal, OnlyTheExactVariantKolvaShowsTheOriginalReimport) {
    // "KOLVA" has to stay last in this list: the loop leaves gEspecial set to it, and the rest of
    // the test needs the entry to be visible.
    for (const char* especial : {"", "kolva", "KOLVA2", "KOLVA"}) {
        gEspecial = Variante::de(especial);
        Carrega();
        QAction* a = principal->Menu("MnuImportarRelogioOriginal");
        const bool kolva = QLatin1String(especial) == QLatin1String("KOLVA");
        EXPECT_EQ(a->isVisible(), kolva) << especial;
        EXPECT_EQ(a->isEnabled(), kolva) << especial;
    }
    // It takes the import's position: shown but closed to a user without the import.
    gPermissoes = QString(320, 'S');
    // Index 78 is position 79, the one of MnuImportacaoRelogio. Index 80 further down is position
    // 81, which gates the calculation entries and must have no effect on this one.
    gPermissoes[78] = u'N';
    Carrega();
    EXPECT_TRUE(principal->Menu("MnuImportarRelogioOriginal")->isVisible());
    EXPECT_FALSE(principal->Menu("MnuImportarRelogioOriginal")->isEnabled());
    gPermissoes[78] = u'S';
    gPermissoes[80] = u'N';
    Carrega();
    EXPECT_TRUE(principal->Menu("MnuImportarRelogioOriginal")->isEnabled());
    gPermissoes = QString(320, 'S');
    Carrega();

    // Cleared first, so that the "5" below can come from the click alone.
    gModo.clear();
    principal->ClicaMenu("MnuImportarRelogioOriginal");
    EXPECT_EQ(gModo, "5");
    EXPECT_TRUE(JanelaAberta("FrmImportarArquivoRelogio"));
    principal->AreaMdi()->closeAllSubWindows();
}

TEST_F(DbPrincipal, ExitStoresTheCompanyAndLogsSaiu) {
    Parametro(1, "/imp/geral");
    gUsuario = "ana";
    Carrega();
    // Set after the load, which would have put company 1 back. The exit must store the company in
    // use at that moment, not the one it loaded.
    gEmpresa = 7;
    principal->show();
    {
        // The block ends this script before the next part, so the refused answer cannot mix with
        // the accepted one further down.
        ui::ScriptedDialogs s;
        s.answer(false, "Confirma saída do Tavrino ?");
        principal->ClicaBarraFer("BtnFinalizar");
        EXPECT_EQ(s.expectNoMore(), "");
    }
    EXPECT_TRUE(principal->isVisible());
    EXPECT_EQ(Parametros(), "1");
    EXPECT_EQ(Auditoria(), QStringList{});

    // "Fim" with a window of the table open closes that window only.
    AbreJanela("FrmCalculadora");
    principal->ClicaBarraFer("BtnFinalizar");
    // Qt destroys an object given to deleteLater when its deferred-delete event is handled. No
    // event loop runs here, so the event is sent by hand before asking whether the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(JanelaAberta("FrmCalculadora"));
    EXPECT_TRUE(principal->isVisible());

    ui::ScriptedDialogs s;
    s.answer(true, "Confirma saída do Tavrino ?");
    principal->ClicaBarraFer("BtnFinalizar");
    EXPECT_EQ(s.expectNoMore(), "");
    EXPECT_FALSE(principal->isVisible());
    EXPECT_EQ(Parametros(), "7");
    // Just one row after three clicks: neither the refused exit nor the one that closed
    // FrmCalculadora has logged anything.
    EXPECT_EQ(Auditoria(), QStringList{"ana|SAIU|00|000|00"});
}

TEST_F(DbPrincipal, AFreshDatabaseKeepsTheCurrentCompanyAcrossAnExit) {
    Carrega();
    EXPECT_EQ(gEmpresa, 1);
    // Company 7 is not the one the load falls back to, so finding it after the restart proves that
    // it was read from the row the exit created.
    gEmpresa = 7;
    principal->show();
    {
        ui::ScriptedDialogs s;
        s.answer(true, "Confirma saída do Tavrino ?");
        principal->ClicaBarraFer("BtnFinalizar");
        EXPECT_EQ(s.expectNoMore(), "");
    }
    EXPECT_EQ(Parametros(), "7");
    EXPECT_EQ(gConexao.scalar("Select MesCorrente from dnvParametroGeral").toString(), " ");
    // Cleared so that the value cannot simply survive from before the exit.
    gEmpresa = 0;
    Carrega();  // the next start
    EXPECT_EQ(gEmpresa, 7);
}

TEST_F(DbPrincipal, ExitWithoutCompanyStoresNothingButLogs) {
    // The first round has no row and no limit, so company 1 is loaded and the exit creates its
    // row. The second stores 3 but allows just "99", so there is no company and the stored 3 must
    // survive the exit.
    for (bool comLinha : {false, true}) {
        // Emptied in each round, since the count at the end expects the single row of this exit.
        gConexao.exec("Delete from dnvLOG");
        gConexao.exec("Delete from dnvParametroGeral");
        gEmpresasPermitidas = comLinha ? "99" : "";  // with the row: no company at all
        if (comLinha)
            Parametro(3, "");
        Carrega();
        EXPECT_EQ(gEmpresa, comLinha ? 0 : 1);
        principal->show();
        ui::ScriptedDialogs s;
        s.answer(true);
        principal->ClicaBarraFer("BtnFinalizar");
        EXPECT_FALSE(principal->isVisible());
        // Without a company nothing is written; with one the missing row is created.
        EXPECT_EQ(Parametros(), comLinha ? "3" : "1");
        EXPECT_EQ(Auditoria().size(), 1);
    }
}

// A window whose actions fail half way with any kind of error: the failure is shown, what
// the action wrote is rolled back, and the program goes on.
TEST_F(DbPrincipal, AFailingActionIsShownAndRolledBackAndTheProgramGoesOn) {
    // Fails on request in two places: "excluir" throws inside an open transaction, and Ativacao
    // throws once the flag is set. The flag starts out false so that the first opening succeeds.
    struct JanelaFalha : QWidget, JanelaBarraFer, JanelaAtivavel {
        JanelaFalha() { setObjectName("FrmEstados"); }
        void BarraFer(const QString& acao) override {
            if (acao == "excluir") {
                // The throw leaves this scope without a commit, so the transaction's destructor
                // must undo the insert; the count of 'metade' rows checks it.
                db::Transaction t(gConexao);
                gConexao.exec("Insert into dnvLOG (Usuario) values ('metade')");
                throw std::out_of_range("posição fora da lista");
            }
        }
        void Ativacao() override {
            if (falhaNaAtivacao)
                throw std::logic_error("ativação recusada");
        }
        bool falhaNaAtivacao = false;
    };
    Carrega();
    principal->show();
    // Registering a name again replaces the factory that SetUp gave it.
    RegistraJanela("FrmEstados", [] { return new JanelaFalha; });
    // The return type is written out because a body that just throws would be deduced as void and
    // would not fit a factory of windows.
    RegistraJanela("FrmCargos", []() -> QWidget* { throw std::bad_alloc(); });
    ui::ScriptedDialogs s;
    auto* janela = dynamic_cast<JanelaFalha*>(AbreJanela("FrmEstados"));
    ASSERT_NE(janela, nullptr);
    // The load leaves BtnExcluir disabled, and a click has an effect once the button is enabled.
    principal->SetBarraFer(QString(16, 'S'));
    principal->ClicaBarraFer("BtnExcluir");
    EXPECT_EQ(s.messages(), QStringList{"Erro inesperado - posição fora da lista"});
    EXPECT_EQ(gConexao.scalar("Select count(*) from dnvLOG where Usuario = 'metade'").toInt(), 0);

    EXPECT_EQ(AbreJanela("FrmCargos"), nullptr);  // its load failed: nothing opens
    // Opened on top so that FrmEstados is no longer the active window; calling it again then
    // activates it and runs Ativacao. The factory hands out this one instance, so it is good for a
    // single opening.
    JanelaVazia* outra = new JanelaVazia("FrmHorarios");
    RegistraJanela("FrmHorarios", [outra] { return outra; });
    AbreJanela("FrmHorarios");
    janela->falhaNaAtivacao = true;
    AbreJanela("FrmEstados");
    EXPECT_EQ(s.messages().mid(1),
              (QStringList{"Erro inesperado - std::bad_alloc", "Erro inesperado - ativação recusada"}));
    EXPECT_TRUE(principal->isVisible());
    // The failed activation is reported, yet the window still comes to the front.
    EXPECT_EQ(principal->JanelaAtiva(), "FrmEstados");
    principal->AreaMdi()->closeAllSubWindows();
}

TEST_F(DbPrincipal, CloseBoxWritesNothing) {
    Parametro(1, "");
    Carrega();
    // Differs from the stored 1, so a write on closing would be seen.
    gEmpresa = 3;
    principal->show();
    ui::ScriptedDialogs s;
    principal->close();
    EXPECT_FALSE(principal->isVisible());
    EXPECT_TRUE(s.shown().isEmpty());
    EXPECT_EQ(Parametros(), "1");
    EXPECT_EQ(Auditoria(), QStringList{});
}

TEST_F(DbPrincipal, StructureCheckEntryRunsOnlyUnderSql) {
    Carrega();
    ui::ScriptedDialogs s;
    // The lower-case name goes first because the check leaves its column behind: once it has run,
    // the column could no longer show that "sql" does nothing.
    gBancoDados = "sql";
    principal->ClicaMenu("MnuVerificaEstruturaBD");
    EXPECT_FALSE(gConexao.columnExists("dnvEmpresas", "TipoProcessoDominio"));
    gBancoDados = "SQL";
    principal->ClicaMenu("MnuVerificaEstruturaBD");
    EXPECT_TRUE(gConexao.columnExists("dnvEmpresas", "TipoProcessoDominio"));
    EXPECT_TRUE(s.messages().isEmpty()) << s.shown().join("\n").toStdString();
}

} // namespace

namespace {

// The company cannot be stored (the table is gone): the operator is told, and the exit still
// logs and ends.
TEST_F(DbPrincipal, ExitEndsEvenWhenTheCompanyCannotBeStored) {
    Parametro(1, "");
    Carrega();
    principal->show();
    // Dropped after the load, so that the exit is the first to meet the missing table.
    gConexao.exec("Drop table dnvParametroGeral");
    ui::ScriptedDialogs s;
    s.answer(true, "Confirma saída do Tavrino ?");
    principal->ClicaBarraFer("BtnFinalizar");
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_TRUE(s.messages()[0].startsWith("A empresa corrente não pôde ser gravada: "));
    EXPECT_FALSE(principal->isVisible());
    EXPECT_EQ(Auditoria().size(), 1);
}

} // namespace

// While another workstation's run holds the embedded database, the main window's status bar
// says the write is waiting; an audit row lost to a run that outlasts the wait is told in a
// message box.
TEST_F(DbPrincipal, AWriteThatWaitsSaysSoAndALostAuditRowIsTold) {
    if (gConexao.engine() != db::Engine::SQLite)
        GTEST_SKIP() << "the whole-database write lock is SQLite's";
    ui::ScriptedDialogs s;
    Carrega();
    db::Connection outra;
    m_db->banco().openAnother(outra);
    // A short wait keeps the test quick. The setting is static and not tied to one connection, so
    // it is raised again below, or later tests would give up too early.
    db::Connection::setLockWait(1);
    {
        db::Transaction corrida(outra);
        // Sets the column to itself: no data changes, but in SQLite the statement takes the write
        // lock and the open transaction holds it, so the audit insert cannot get through.
        outra.exec("UPDATE dnvLOG SET Chave = Chave");
        // Captured and dropped, to keep the failed write's output out of the test's own.
        testing::internal::CaptureStderr();
        RegistraLog(AcaoImportacao, "PERDIDA");
        testing::internal::GetCapturedStderr();
    }
    db::Connection::setLockWait(300);
    EXPECT_TRUE(principal->findChild<QStatusBar*>("StatusBar1")->currentMessage().startsWith(
        "Aguardando outra estação liberar o banco de dados"));
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_TRUE(s.messages()[0].startsWith("O registro de auditoria desta operação não foi gravado"));
    principal.reset();
}
