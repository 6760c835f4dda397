// The company register: its fields and their checks, the saved row's columns, the company
// list, the delete and the current company, and the two layouts of its listing.
#include "database/EstruturaBD.h"
#include "core/Relogio.h"
#include "CadastroTeste.h"
#include "registers/FrmEmpresasApontamento.h"
#include "registers/RegrasEmpresa.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/Spool.h"
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// ---- rules without a window ----------------------------------------------------------

TEST(RegrasEmpresa, CheckDigitsOfTheInscriptionAndOfTheCpf) {
    // An empty mensagem means the number is accepted. The numbers are plain ASCII, but the
    // messages carry accents, so the loops below read them as UTF-8.
    struct Caso {
        const char* numero;
        const char* mensagem;
    };
    // By the CNPJ rule the twelve digits 11.222.333/0001 give a weighted sum of 102, remainder 3,
    // so the first digit is 11 - 3 = 8; with the 8 appended the sum is 120, remainder 10, so the
    // second is 1. That makes 81, with or without the 9 in front. When check digits are typed over
    // a blank number, the calculated pair comes out as two blanks, which is why that message ends
    // in three spaces.
    const Caso cnpj[] = {
        {"011.222.333/0001-81", ""},
        {"911.222.333/0001-81", ""},  // the first digit place is not part of the number
        {"011.222.333/0001-80", "CNPJ inválido ! Dígito calculado = 81"},
        {"   .   .   /    -  ", ""},  // blank passes
        {"   .   .   /    -12", "CNPJ inválido ! Dígito calculado =   "},
    };
    for (const Caso& c : cnpj)
        EXPECT_EQ(MensagemCNPJ(QString::fromLatin1(c.numero)), QString::fromUtf8(c.mensagem))
            << c.numero;
    // For 111.444.777 the first sum is 162, remainder 8, giving 11 - 8 = 3; the second is 204,
    // remainder 6, giving 5. So 35 passes and the swapped 53 is refused. An empty mask and an
    // empty string both count as not filled in.
    const Caso cpf[] = {
        {"111.444.777-35", ""},
        {"111.444.777-53", "CPF inválido ! Dígito calculado = 35"},
        {"   .   .   -  ", ""},
        {"", ""},
    };
    for (const Caso& c : cpf)
        EXPECT_EQ(MensagemCPF(QString::fromLatin1(c.numero)), QString::fromUtf8(c.mensagem))
            << c.numero;
}

TEST(RegrasEmpresa, LevelSizeAndPairChecks) {
    // Text that is not a whole number gets the short message; a whole number outside 1 to 10 gets
    // the same text with the permitted range added.
    const QString invalido = "Tamanho do nível na Estrutura Organizacional inválido!";
    const QString faixa = invalido + " (Permitido de 1 a 10)";
    // A blank size passes because a level may be unused, and " 5" passes because the window shows
    // sizes behind a blank. "-1" is a whole number and so is told the range, while "1.5" is not
    // one and gets the short message.
    const std::pair<const char*, QString> tamanhos[] = {
        {"", ""},     {" ", ""},       {"1", ""},     {"10", ""},     {" 5", ""},
        {"0", faixa}, {"11", faixa},   {"-1", faixa}, {"a", invalido}, {"1.5", invalido},
    };
    for (const auto& [t, m] : tamanhos) EXPECT_EQ(MensagemTamanhoNivel(t), m) << t;

    // The flag reports which half of the pair is missing: true for the size, false for the
    // description. It starts as true and the description case comes first, so the false, and then
    // the true after it, prove that the function wrote the flag both times.
    bool foco = true;
    EXPECT_EQ(MensagemParNivel("", "", &foco), "");
    EXPECT_EQ(MensagemParNivel(" 2", "Depto", &foco), "");
    EXPECT_EQ(MensagemParNivel("2", " ", &foco),
              "Informe a descrição do nível na Estrutura Organizacional");
    EXPECT_FALSE(foco);
    EXPECT_EQ(MensagemParNivel("", "D", &foco), "Informe o tamanho do nível na Estrutura Organizacional");
    EXPECT_TRUE(foco);
}

TEST(RegrasEmpresa, CodeAtTheStartOfAPickListText) {
    // The second value is how many leading characters belong to the code: "123456" cut to 3 gives
    // 123, and "   7-Turno A" cut to 4 gives 7. Blanks inside the cut are skipped, so "1 2 " reads
    // as 12. A text with no leading number gives 0, the value saved when no item is chosen.
    const std::tuple<const char*, int, int> casos[] = {
        {"   7-Turno A", 4, 7}, {"7", 4, 7},     {" 12-Regra", 3, 12}, {"1 2 ", 4, 12},
        {"", 4, 0},             {"abc", 3, 0},   {"9999-X", 4, 9999},  {"123456", 3, 123},
    };
    for (const auto& [texto, n, codigo] : casos) EXPECT_EQ(CodigoDaLista(texto, n), codigo) << texto;
}

// ---- the window ----------------------------------------------------------------------

class DbEmpresas : public DbCadastroBase {
protected:
    // The lookup rows are what the list checks accept: states SP and RJ, schedule 7, rule 3 and
    // event group 2. Tests rely on the other codes being absent, such as schedule 8 or state XX,
    // so adding rows here can turn an expected refusal into a save.
    void SetUp() override {
        DbCadastroBase::SetUp();
        gConexao.exec("Insert into dnvEstados (Sigla, Descricao) values ('SP', 'São Paulo')");
        gConexao.exec("Insert into dnvEstados (Sigla, Descricao) values ('RJ', 'Rio')");
        // The blanks around the description are deliberate: the list is expected to show "
        // 7-Turno A", with the name trimmed and the code right-aligned in four places.
        gConexao.exec("Insert into dnvHorarios (Codigo, Descricao) values (7, ' Turno A ')");
        gConexao.exec("Insert into dnvRegrasApontamento (CodigoRegra, Descricao) values (3, 'Regra')");
        gConexao.exec("Insert into dnvEventosApontamento (Codigo, Descricao) values (2, 'Eventos')");
    }
    // Writes the row straight to the table, past the window's checks and audit record, so a test
    // can set up states the window would refuse, such as a NULL kind. Kind "1" is a CNPJ and "2" a
    // CEI. Levels 1 and 2 get sizes 2 and 5; the columns not named are left to the table.
    static void Empresa(int codigo, const QString& nome, const QVariant& tipo = "1",
                        const QString& inscricao = "011.222.333/0001-81") {
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, TipoInscricao, NumInscricao, "
                      "EOTam1, EODescricao1, EOTam2, EODescricao2) values (?, ?, ?, ?, 2, 'Depto', "
                      "5, 'Setor')",
                      {codigo, nome, tipo, inscricao});
    }
    // A complete, valid company typed into an open insert.
    static void Preenche(QWidget* w, const QString& codigo) {
        // These six entries are the ones a save demands: code, name, kind, number, and the first
        // level's size and description. Tests change one field after this call, so whatever the
        // save then reports comes from that field.
        Digita(w, "txtCodigo", codigo);
        Digita(w, "txtRazaoSocial", "Alfa Ltda");
        Controle<QCheckBox>(w, "OptCNPJ")->click();
        Digita(w, "txtInscricao", "011.222.333/0001-81");
        Digita(w, "txtEOTamanho(0)", "2");
        Digita(w, "txtEODescricao(0)", "Depto");
    }
    // The column name is spliced into the SQL because a bound parameter cannot stand for a column;
    // pass only literal names. The code is bound as usual.
    static QString Coluna(const QString& coluna, int codigo) {
        return gConexao.scalar("Select " + coluna + " from dnvEmpresas where Codigo = ?", {codigo})
            .toString();
    }
    // Walks the window's own selection rather than a copy and leaves it past its last row, so the
    // window has no current company afterwards. Call it last, or on a window about to be dropped.
    static QStringList Codigos(FrmEmpresasApontamento& w) {
        QStringList r;
        for (w.mRsPrincipal.moveFirst(); !w.mRsPrincipal.eof(); w.mRsPrincipal.moveNext())
            r << w.mRsPrincipal.text("Codigo");
        return r;
    }
    // Answers the listing options dialog when it opens.
    static void Opcoes(bool completo, bool confirma) {
        // The options dialog is modal, so the call that opens it does not return until it is
        // answered. This must therefore be queued before that call: the zero timer fires inside
        // the dialog's own event loop. The arguments are captured by value because this function
        // has returned by then.
        QTimer::singleShot(0, [=] {
            QWidget* d = QApplication::activeModalWidget();
            ASSERT_NE(d, nullptr);
            // The summary is the dialog's initial choice, so it needs no click.
            if (completo) d->findChild<QRadioButton*>("OptCompleto")->click();
            d->findChild<QPushButton*>(confirma ? "BtnConfirma" : "BtnCancela")->click();
        });
    }
};

TEST_F(DbEmpresas, SavedRowHoldsTheMaskedTextsAndTheCodesOfTheLists) {
    // Declared before the window so that the scripted answers are in place while the window is
    // built and, as locals die in reverse order, are still there when it is destroyed.
    ui::ScriptedDialogs s;
    FrmEmpresasApontamento w;
    w.Ativacao();
    w.BarraFer("incluir");
    EXPECT_EQ(Texto(&w, "txtInscricao"), "   .   .   /    -  ");
    Preenche(&w, "12");
    // Typed as bare digits, the texts must reach the row with the mask's literals: 01310100 as
    // 01310-100 and 1133334444 as 11-3333.4444. The state typed in lower case is stored as SP.
    Digita(&w, "txtCEP", "01310100");
    Digita(&w, "txtFone", "1133334444");
    Digita(&w, "txtCPFResponsavel", "111.444.777-35");
    Digita(&w, "lstEstado", "sp");
    Digita(&w, "txtEOTamanho(1)", "10");
    Digita(&w, "txtEODescricao(1)", "Setor");
    Controle<QComboBox>(&w, "lstHorariosApontamento")->setCurrentIndex(0);  // "   7-Turno A"
    EXPECT_EQ(Texto(&w, "lstHorariosApontamento"), "   7-Turno A");
    // Only the code is typed here, while the schedule above is chosen as a full list item; both
    // ways must store the bare number.
    Digita(&w, "lstRegrasApontamento", "3");
    Digita(&w, "txtDiretorio(2)", "/imp/alfa");
    w.BarraFer("gravar");
    EXPECT_EQ(s.expectNoMore(), "");
    ASSERT_EQ(Conta("dnvEmpresas"), 1);

    const std::pair<const char*, QString> colunas[] = {
        {"RazaoSocial", "Alfa Ltda"},
        {"TipoInscricao", "1"},
        {"NumInscricao", "011.222.333/0001-81"},
        {"CEP", "01310-100"},
        {"Fone", "11-3333.4444"},
        {"Fax", "  -    .    "},  // an empty masked box: its literals and blanks
        {"CPFResponsavel", "111.444.777-35"},
        {"Estado", "SP"},
        {"EOTam1", "2"},
        {"EODescricao1", "Depto"},
        {"EOTam2", "10"},
        {"EOTam3", "0"},  // a blank size box
        {"HorarioApontamento", "7"},
        {"RegraApontamento", "3"},
        {"EventoApontamento", "0"},
        {"DiretorioImpressaoRapida", "/imp/alfa"},
    };
    // Both sides are trimmed so that padding a column may return does not matter. That would also
    // hide the blanks of an empty mask, which is why Fax is compared again untrimmed below.
    for (const auto& [c, v] : colunas)
        EXPECT_EQ(Coluna(c, 12).trimmed(), v.trimmed()) << c;
    EXPECT_EQ(Coluna("Fax", 12), "  -    .    ");
    EXPECT_EQ(gDiretorioImpressaoRapida, "/imp/alfa");
    // The record starts with the company code and ends with the action: 01 for an insert here, 03
    // for a delete and 04 for a listing in the tests below.
    EXPECT_EQ(Auditoria(), QStringList{"12|01|031|01"});
    // Shown back: the code left-aligned, the size behind a blank, a list as the operator left it.
    EXPECT_EQ(Texto(&w, "txtCodigo"), "12  ");
    EXPECT_EQ(Texto(&w, "txtEOTamanho(0)"), " 2");
    EXPECT_EQ(Texto(&w, "lstHorariosApontamento"), "   7-Turno A");  // as chosen
    EXPECT_EQ(Texto(&w, "lstRegrasApontamento"), "3");  // typed as a code: as typed
    // After a successful save the window is back to browsing, with its fields locked until the
    // next insert or change.
    EXPECT_FALSE(Habilitado(&w, "txtRazaoSocial"));
}

TEST_F(DbEmpresas, RequiredFieldsAreAllCheckedInTheirOrder) {
    ui::ScriptedDialogs s;
    FrmEmpresasApontamento w;
    w.show();  // the save's own focus moves run no field's focus events
    // A widget reports having the focus only while its window is the active one, so the focus
    // check at the end depends on this.
    QApplication::setActiveWindow(&w);
    w.BarraFer("incluir");
    w.BarraFer("gravar");
    // The save does not stop at the first failure: it reports every missing field in one go and
    // gives the focus to each in turn. It works back towards the code, so the operator ends at the
    // top of the form. The structure message is expected twice.
    EXPECT_EQ(s.messages(), (QStringList{"A definição da Estrutura Organizacional é obrigatória!",
                                         "A definição da Estrutura Organizacional é obrigatória!",
                                         "Número de Inscrição é um campo obrigatório!",
                                         "Tipo de Inscrição é um campo obrigatório!",
                                         "Razão Social é um campo obrigatório!",
                                         "Código é um campo obrigatório!"}));
    EXPECT_TRUE(Controle(&w, "txtCodigo")->hasFocus());  // the last failing field
    // "I" is an open insert and " " is browsing; a refused save keeps the insert open so that the
    // entries can be corrected.
    EXPECT_EQ(w.mModo, "I");
    EXPECT_EQ(Conta("dnvEmpresas"), 0);
}

TEST_F(DbEmpresas, FieldChecksRunAgainAtSaving) {
    // One field's override and its outcome. A null coluna marks a refused save, in which case
    // gravado is not looked at.
    struct Caso {
        const char* campo;
        const char* valor;
        QStringList mensagens;
        const char* coluna;  // nullptr: nothing saved
        const char* gravado;
    };
    // A state must be given by its abbreviation, so the full name "São Paulo" is refused although
    // the table holds it. For the schedule, 0 and the unregistered 8 are refused alike; code 7 is
    // accepted typed alone, and event group 2 with its list text.
    const Caso casos[] = {
        {"txtCPFResponsavel", "111.444.777-00", {"CPF inválido ! Dígito calculado = 35"}, nullptr, ""},
        {"txtInscricao", "011.222.333/0001-18", {"CNPJ inválido ! Dígito calculado = 81"}, nullptr, ""},
        {"lstEstado", "rj", {}, "Estado", "RJ"},
        {"lstEstado", "São Paulo", {"Sigla do Estado inválida!"}, nullptr, ""},
        {"lstHorariosApontamento", "7", {}, "HorarioApontamento", "7"},
        {"lstHorariosApontamento", "   0-x", {"Horário inválido !"}, nullptr, ""},
        {"lstHorariosApontamento", "8", {"Horário inválido !"}, nullptr, ""},
        {"lstEventosApontamento", "  2-Eventos", {}, "EventoApontamento", "2"},
        {"txtEOTamanho(1)", "11",
         {"Tamanho do nível na Estrutura Organizacional inválido! (Permitido de 1 a 10)"}, nullptr, ""},
    };
    // Raised for refused cases too, so the row count for a code speaks of its own case and no case
    // meets the duplicate check.
    int codigo = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.valor);
        // A new script and window per case start with no messages, and an insert left open by a
        // refusal goes away with its window.
        ui::ScriptedDialogs s;
        FrmEmpresasApontamento w;
        w.BarraFer("incluir");
        Preenche(&w, QString::number(++codigo));
        // Written after Preenche so that it replaces the valid value, as with the inscription.
        Digita(&w, QString::fromLatin1(c.campo), QString::fromUtf8(c.valor));
        w.BarraFer("gravar");
        EXPECT_EQ(s.messages(), c.mensagens);
        EXPECT_EQ(Conta("dnvEmpresas", "Codigo = ?", {codigo}), c.coluna ? 1 : 0);
        EXPECT_EQ(w.mModo, c.coluna ? " " : "I");
        if (c.coluna) EXPECT_EQ(Coluna(QString::fromLatin1(c.coluna), codigo).trimmed(), c.gravado);
    }

    // With an empty rules table any text is cleared with a message and the rule saved as 0.
    gConexao.exec("Delete from dnvRegrasApontamento");
    ui::ScriptedDialogs s;
    // Created after the rules are deleted, so the window meets the empty table however early it
    // reads it.
    FrmEmpresasApontamento w;
    w.BarraFer("incluir");
    Preenche(&w, "50");
    Digita(&w, "lstRegrasApontamento", "3");
    w.BarraFer("gravar");
    // Unlike the bad codes above, this message does not stop the save: company 50 is written, with
    // rule 0.
    EXPECT_EQ(s.messages(), QStringList{"Nenhuma Regra Apontamento cadastrada!"});
    EXPECT_EQ(Coluna("RegraApontamento", 50), "0");
}

TEST_F(DbEmpresas, LevelBoxesAnswerEachKeystroke) {
    ui::ScriptedDialogs s;
    FrmEmpresasApontamento w;
    w.BarraFer("incluir");
    // The last case moves to the fourth level, whose size box is still empty. The third level
    // would not do: its size is 3 by then, so a description there would complete the pair and give
    // no message.
    const std::tuple<const char*, const char*, QStringList> casos[] = {
        {"txtEOTamanho(2)", "a", {"Tamanho do nível na Estrutura Organizacional inválido!"}},
        {"txtEOTamanho(2)", "0",
         {"Tamanho do nível na Estrutura Organizacional inválido! (Permitido de 1 a 10)"}},
        {"txtEOTamanho(2)", "3", {}},
        {"txtEODescricao(3)", "N", {"Informe o tamanho do nível na Estrutura Organizacional"}},
    };
    for (const auto& [campo, texto, mensagens] : casos) {
        auto* e = Controle<QLineEdit>(&w, campo);
        // The script keeps its messages for the whole test, so each case compares only those that
        // came after this count.
        const int antes = static_cast<int>(s.messages().size());
        // Emptied first so that the inserted character becomes the box's whole text and not an
        // addition to the previous case's.
        e->clear();
        e->insert(QString::fromLatin1(texto));  // as typed: the box's edit signal
        EXPECT_EQ(s.messages().mid(antes), mensagens) << campo << " " << texto;
    }
}

TEST_F(DbEmpresas, LeavingABoxRunsItsCheck) {
    // Serves twice: as the one row that must remain after the refused save, and as the duplicate
    // code typed later on.
    Empresa(4, "Quatro");
    ui::ScriptedDialogs s;
    FrmEmpresasApontamento w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.BarraFer("incluir");
    auto* cpf = Controle<QWidget>(&w, "txtCPFResponsavel");
    // The check runs on leaving the box, so the box must really have the focus before it is handed
    // to txtInternet.
    cpf->setFocus();
    Digita(&w, "txtCPFResponsavel", "111.444.777-00");
    Controle<QWidget>(&w, "txtInternet")->setFocus();
    EXPECT_EQ(s.messages(), QStringList{"CPF inválido ! Dígito calculado = 35"});
    // The refusal is remembered in the window as well as shown, and the focus goes back to the
    // box.
    EXPECT_TRUE(w.mCampoInvalido);

    EXPECT_TRUE(cpf->hasFocus());  // back on the box

    // Saving with the focus still in the box: each rejected field's message once, even
    // though the save moves the focus out of the box.
    Digita(&w, "txtCodigo", "5");
    Digita(&w, "txtRazaoSocial", "Alfa");
    Controle<QCheckBox>(&w, "OptCNPJ")->click();
    Digita(&w, "txtInscricao", "011.222.333/0001-81");
    Digita(&w, "txtEOTamanho(0)", "2");
    Digita(&w, "txtEODescricao(0)", "Depto");
    // A second bad value, in a box without the focus, so that the save has two fields to refuse.
    Digita(&w, "lstEstado", "XX");
    cpf->setFocus();
    // The CPF message was already shown once with the same text, so only a count taken here can
    // tell whether the save repeats it.
    const int antes = static_cast<int>(s.messages().size());
    w.BarraFer("gravar");
    EXPECT_EQ(s.messages().mid(antes), (QStringList{"Sigla do Estado inválida!",
                                                    "CPF inválido ! Dígito calculado = 35"}));
    // The one row is company 4; company 5 was not written.
    EXPECT_EQ(Conta("dnvEmpresas"), 1);
    // Both values are put right before the focus moves: with the bad CPF still there, leaving the
    // box would be refused again and the code box could not be reached.
    Digita(&w, "lstEstado", "SP");
    Digita(&w, "txtCPFResponsavel", "111.444.777-35");
    Controle<QWidget>(&w, "txtCodigo")->setFocus();  // a code that exists: the insert ends
    Digita(&w, "txtCodigo", "4");
    Controle<QWidget>(&w, "txtRazaoSocial")->setFocus();
    EXPECT_EQ(s.messages().last(), "Empresa já Cadastrada!");
    EXPECT_EQ(w.mModo, " ");
    // The window now shows the stored company 4, and what was typed for company 5 is gone.
    EXPECT_EQ(Texto(&w, "txtRazaoSocial"), "Quatro");

    // A save refusing a field of the tab not shown brings that tab forward with the focus.
    w.BarraFer("incluir");
    Preenche(&w, "6");
    Digita(&w, "txtCPFResponsavel", "111.444.777-00");
    // The focus starts on the name box, so finding the second tab in front and the focus on the
    // CPF box afterwards is the save's doing.
    Controle(&w, "txtRazaoSocial")->setFocus();
    w.BarraFer("gravar");
    EXPECT_EQ(s.messages().last(), "CPF inválido ! Dígito calculado = 35");
    EXPECT_EQ(Controle<QTabWidget>(&w, "SSTab1")->currentIndex(), 1);
    EXPECT_TRUE(cpf->hasFocus());
}

// A CNPJ typed as its 14 digits, key by key from the box's first place, is the CNPJ itself:
// taken into the layout's last 14 places, checked and stored so.
TEST_F(DbEmpresas, ACnpjTypedAsFourteenDigitsIsTakenRightAligned) {
    // digitado is the sequence of keys; mostrado is both what the box shows after it is left and,
    // for an accepted number, the exact text stored.
    struct Caso {
        const char* digitado;
        const char* mostrado;
        const char* mensagem;
    };
    // The layout has 15 digit places. Fourteen digits typed from the first place first read
    // 123.456.780/0019-5 and must become " 12.345.678/0001-95" once the box is left. Thirteen
    // digits are not moved: without the first place the number reads 12.223.330/0018, whose sums
    // 114 and 129 leave remainders 4 and 8, hence the digits 7 and 3.
    const Caso casos[] = {
        {"12345678000195", " 12.345.678/0001-95", ""},
        {"11222333000181", " 11.222.333/0001-81", ""},
        {"011222333000181", "011.222.333/0001-81", ""},  // with its leading place: as typed
        {"11222333000180", " 11.222.333/0001-80", "CNPJ inválido ! Dígito calculado = 81"},
        {"1122233300018", "112.223.330/0018-  ", "CNPJ inválido ! Dígito calculado = 73"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        ui::ScriptedDialogs s;
        FrmEmpresasApontamento w;
        w.show();
        QApplication::setActiveWindow(&w);
        w.BarraFer("incluir");
        Controle<QCheckBox>(&w, "OptCNPJ")->click();
        auto* caixa = Controle<QWidget>(&w, "txtInscricao");
        // Real mouse and key events are used, since the outcome depends on where each digit lands
        // in the mask. The Tab then takes the focus away, which is what moves the digits and runs
        // the check.
        QTest::mouseClick(caixa, Qt::LeftButton);
        QTest::keyClicks(caixa, c.digitado);
        QTest::keyClick(caixa, Qt::Key_Tab);
        EXPECT_EQ(Texto(&w, "txtInscricao"), c.mostrado);
        EXPECT_EQ(s.messages().join('|'), QString::fromUtf8(c.mensagem));
        // A refused number ends its case here; the rest checks that an accepted one is stored as
        // shown.
        if (*c.mensagem) continue;
        Digita(&w, "txtCodigo", "8");
        Digita(&w, "txtRazaoSocial", "Alfa");
        Digita(&w, "txtEOTamanho(0)", "2");
        Digita(&w, "txtEODescricao(0)", "Depto");
        w.BarraFer("gravar");
        EXPECT_EQ(s.messages(), QStringList{});
        EXPECT_EQ(Coluna("NumInscricao", 8), c.mostrado);
        // Code 8 is used again by the next accepted case, which would otherwise meet the duplicate
        // check.
        gConexao.exec("Delete from dnvEmpresas");
    }
}

TEST_F(DbEmpresas, RowsAreShownWithTheirKindAndSizes) {
    // A NULL kind and an empty number, in place of the helper's valid defaults; the next line adds
    // a CEI to compare with.
    Empresa(1, "Um", QVariant(), "");
    Empresa(2, "Dois", "2", "12.345.67890/12");
    // NULL texts must show as empty masks, not as empty boxes.
    gConexao.exec("Update dnvEmpresas set Fone = NULL, CEP = NULL where Codigo = 1");
    ui::ScriptedDialogs s;
    FrmEmpresasApontamento w;
    EXPECT_TRUE(Controle<QCheckBox>(&w, "OptCNPJ")->isChecked());  // a NULL kind is a CNPJ
    EXPECT_EQ(Texto(&w, "txtInscricao"), "   .   .   /    -  ");
    EXPECT_EQ(Texto(&w, "txtFone"), "  -    .    ");
    EXPECT_EQ(Texto(&w, "txtCodigo"), "1   ");
    // The box index starts at 0 and the columns at 1, so box 1 shows EOTam2, the 5 written by the
    // helper; EOTam3 was not given and shows as blank.
    EXPECT_EQ(Texto(&w, "txtEOTamanho(1)"), " 5");
    EXPECT_EQ(Texto(&w, "txtEOTamanho(2)"), "");
    w.BarraFer("proximo");
    EXPECT_TRUE(Controle<QCheckBox>(&w, "OptCEI")->isChecked());
    EXPECT_FALSE(Controle<QCheckBox>(&w, "OptCNPJ")->isChecked());
    EXPECT_EQ(Texto(&w, "txtInscricao").trimmed(), "12.345.67890/12");  // a CEI as stored

    // Changed and saved: the kind written, the sizes read back without the blank, the code kept.
    w.BarraFer("primeiro");
    w.BarraFer("alterar");
    EXPECT_FALSE(Habilitado(&w, "txtCodigo"));
    EXPECT_EQ(Texto(&w, "txtEOTamanho(1)"), "5");
    // Company 1 was stored without a number, and a save requires one.
    Digita(&w, "txtInscricao", "011.222.333/0001-81");
    w.BarraFer("gravar");
    EXPECT_EQ(s.expectNoMore(), "");
    EXPECT_EQ(Coluna("TipoInscricao", 1), "1");
    EXPECT_EQ(Coluna("EOTam2", 1), "5");
    // The NULL postal code was loaded as an empty mask and is written back as that mask, so a
    // change can turn a NULL into literals and blanks.
    EXPECT_EQ(Coluna("CEP", 1), "     -   ");
    EXPECT_EQ(Conta("dnvEmpresas"), 2);
}

TEST_F(DbEmpresas, TheUsersCompanyListChoosesTheRows) {
    // The codes have gaps on purpose: the range 5-9 must yield the 5, 7 and 9 that exist and
    // neither invent 6 and 8 nor stop at a gap.
    for (int c : {1, 2, 3, 5, 7, 9, 10, 11}) Empresa(c, QStringLiteral("E%1").arg(c));
    // Single codes and ranges may be mixed, and a blank list means no restriction. The faulty list
    // is the opposite of blank: it shows no company at all.
    const std::pair<const char*, QStringList> casos[] = {
        {"1,3,5-9", {"1", "3", "5", "7", "9"}},
        {"5-9,11", {"5", "7", "9", "11"}},
        {"  ", {"1", "2", "3", "5", "7", "9", "10", "11"}},
        {"1,,3", {}},  // a list that does not parse shows nothing
    };
    for (const auto& [lista, codigos] : casos) {
        // Set before the window is built, so each case's selection is made under its own list.
        gEmpresasPermitidas = lista;
        FrmEmpresasApontamento w;
        EXPECT_EQ(Codigos(w), codigos) << lista;
    }

    // A company outside the list: saved, then the window shows its last company; typed again,
    // it is a duplicate whose fields are not shown.
    gEmpresasPermitidas = "1,3";
    ui::ScriptedDialogs s;
    FrmEmpresasApontamento w;
    w.BarraFer("incluir");
    Preenche(&w, "20");
    w.BarraFer("gravar");
    // The list limits what is shown, not what can be written.
    EXPECT_EQ(Conta("dnvEmpresas", "Codigo = 20"), 1);
    EXPECT_EQ(Texto(&w, "txtCodigo"), "3   ");
    w.BarraFer("incluir");
    Preenche(&w, "9");
    w.BarraFer("gravar");
    // Company 9 exists but is outside "1,3", so the window's own rows cannot reveal it; the
    // duplicate is still found at saving.
    EXPECT_EQ(s.messages(), QStringList{"Empresa já Cadastrada!"});
    EXPECT_EQ(w.mModo, " ");
    // Still the original name and not the "Alfa Ltda" typed by Preenche: the refused insert did
    // not overwrite the row.
    EXPECT_EQ(Coluna("RazaoSocial", 9), "E9");
}

TEST_F(DbEmpresas, DeletingTheCurrentCompanyMovesTheCurrentCompanyAndItsFolders) {
    // Created before SetPainelStatus is called below, as panel 1, where the current company is
    // shown, is read from this window.
    MDIPrincipalPonto principal;
    Empresa(3, "Tres");
    Empresa(5, "Cinco");
    Empresa(8, "Oito");
    // Only company 3 gets folders of its own, so finding them in the globals later proves that
    // they were taken from the company that took over.
    gConexao.exec("Update dnvEmpresas set DiretorioApontamento = '/pasta/tres', "
                  "DiretorioImpressaoRapida = '/imp/tres' where Codigo = 3");
    gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida) "
                  "values (5, '/imp/geral')");
    // The globals are set by hand to agree with company 5 as the current one; the deletes below
    // must keep the company, panel and folders in step.
    gEmpresa = 5;
    gPastaTrabalho = "/programa";
    SetPainelStatus(1, "Empresa: 5 - Cinco");
    ui::ScriptedDialogs s;
    FrmEmpresasApontamento w;
    w.Ativacao();

    w.BarraFer("ultimo");  // another company: nothing moves
    // The answer is queued before the action that asks, since the question comes up inside the
    // call.
    s.answer(true, "Confirma Exclusão ?");
    w.BarraFer("excluir");
    EXPECT_EQ(gEmpresa, 5);
    EXPECT_EQ(principal.Painel(1), "Empresa: 5 - Cinco");

    w.BarraFer("ultimo");  // the current one: the first company takes its place
    s.answer(true, "Confirma Exclusão ?");
    w.BarraFer("excluir");
    EXPECT_EQ(gEmpresa, 3);
    EXPECT_EQ(principal.Painel(1), "Empresa: 3 - Tres");
    EXPECT_EQ(gPastaTrabalho, "/pasta/tres");
    EXPECT_EQ(gDiretorioImpressaoRapida, "/imp/tres");
    EXPECT_EQ(Texto(&w, "txtCodigo"), "3   ");

    s.answer(true, "Confirma Exclusão ?");  // the last one: no current company
    w.BarraFer("excluir");
    EXPECT_EQ(gEmpresa, 0);
    EXPECT_EQ(principal.Painel(1), "Empresa: ");
    // With no company left, the target falls back to the one in dnvParametroGeral and does not
    // stay on company 3's.
    EXPECT_EQ(gDiretorioImpressaoRapida, "/imp/geral");
    // One record per confirmed delete, in the order they were made.
    EXPECT_EQ(Auditoria(), (QStringList{"8|01|031|03", "5|01|031|03", "3|01|031|03"}));
    EXPECT_EQ(s.titles(), (QStringList{"Empresas", "Empresas", "Empresas"}));
    EXPECT_EQ(s.expectNoMore(), "");
}

// Raw printing follows the current company only: a save of another company keeps its path
// for when it becomes current, and deleting the last company leaves the program's own folder
// and the general target, not the deleted company's.
TEST_F(DbEmpresas, TheFoldersInUseFollowTheCurrentCompanyOnly) {
    MDIPrincipalPonto principal;
    Empresa(3, "Tres");
    Empresa(5, "Cinco");
    gConexao.exec("Update dnvEmpresas set DiretorioApontamento = '/pasta/tres', "
                  "DiretorioImpressaoRapida = '/imp/tres' where Codigo = 3");
    gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida) "
                  "values (3, '/imp/geral')");
    // Company 3 is current and its folders are in use; gPastaPrograma is where the working folder
    // must return once no company is left.
    gEmpresa = 3;
    gPastaPrograma = "/programa";
    gPastaTrabalho = "/pasta/tres";
    gDiretorioImpressaoRapida = "/imp/tres";
    ui::ScriptedDialogs s;
    FrmEmpresasApontamento w;
    // Each entry holds the toolbar word that picks the company, the path typed, and the target
    // expected in use after the save. The company that is not current goes first, so the old
    // target is still there to be kept.
    const std::tuple<const char*, const char*, const char*> gravacoes[] = {
        {"ultimo", "/imp/cinco", "/imp/tres"},  // another company: the target in use stays
        {"primeiro", "/imp/nova", "/imp/nova"},  // the current one: its new path is in use
    };
    for (const auto& [palavra, caminho, emUso] : gravacoes) {
        w.BarraFer(palavra);
        w.BarraFer("alterar");
        Digita(&w, "txtDiretorio(2)", caminho);
        w.BarraFer("gravar");
        EXPECT_EQ(gDiretorioImpressaoRapida, emUso) << caminho;
    }
    // The path is stored with company 5 even though it did not come into use.
    EXPECT_EQ(Coluna("DiretorioImpressaoRapida", 5), "/imp/cinco");

    // Company 5 goes first and is not the current one; company 3 is then both the current and the
    // last, which is the case that empties the globals.
    for (const char* palavra : {"ultimo", "primeiro"}) {
        w.BarraFer(palavra);
        s.answer(true, "Confirma Exclusão ?");
        w.BarraFer("excluir");
    }
    EXPECT_EQ(Conta("dnvEmpresas"), 0);
    EXPECT_EQ(gEmpresa, 0);
    EXPECT_EQ(principal.Painel(1), "Empresa: ");
    EXPECT_EQ(gPastaTrabalho, "/programa");
    EXPECT_EQ(gDiretorioImpressaoRapida, "/imp/geral");
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbEmpresas, ACompanyThatOtherRowsReferToIsNotDeleted) {
    Empresa(1, "Um");
    // The cases add up: the row from the first is still there in the second, so the second message
    // must name both tables, joined by a comma.
    const std::pair<const char*, const char*> casos[] = {
        {"Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome) values "
         "(1, '01', 'Adm')",
         "Estrutura Organizacional"},
        {"Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome) values (1, 10, 'Ana')",
         "Estrutura Organizacional, Empregados"},
    };
    ui::ScriptedDialogs s;
    FrmEmpresasApontamento w;
    for (const auto& [sql, vinculos] : casos) {
        gConexao.exec(sql);
        // No answer is queued, because the refusal comes before the confirmation question; the
        // check on questions at the end confirms it.
        w.BarraFer("excluir");
        EXPECT_EQ(s.messages().last(),
                  QString("Não é possível excluir esta Empresa pois existem registros vinculados "
                          "a ela: %1.")
                      .arg(vinculos));
        EXPECT_EQ(Conta("dnvEmpresas"), 1);
    }
    gConexao.exec("Delete from dnvEmpregados");
    gConexao.exec("Delete from dnvEstruturaOrganizacional");
    // The employee row is gone by now, so the time record refers to the company by its code alone,
    // and that is enough to refuse the delete.
    gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento) "
                  "values (1, 10, '20090305')");
    w.BarraFer("excluir");
    EXPECT_EQ(s.messages().last(),
              "Não é possível excluir esta Empresa pois existem registros vinculados a ela: "
              "Apontamentos.");
    EXPECT_TRUE(s.questions().isEmpty());
    EXPECT_TRUE(Auditoria().isEmpty());
}

// A company once imported or calculated keeps its import lock row, which refers to nothing:
// the delete takes the row with the company, and a refused delete keeps it.
TEST_F(DbEmpresas, TheImportLockRowGoesWithTheCompany) {
    Empresa(1, "Um");
    Empresa(2, "Dois");
    VerificaEstruturaBD(gConexao);  // the lock table
    gConexao.exec("Insert into dnvBloqueioImportacao (CodigoEmpresa) values (1), (2)");
    // Makes company 2 undeletable, while company 1 has nothing but its lock row.
    gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome) values (2, 10, 'Ana')");
    ui::ScriptedDialogs s;
    FrmEmpresasApontamento w;
    w.BarraFer("ultimo");
    w.BarraFer("excluir");
    // Only the employees are named: the lock row does not count as a reference.
    EXPECT_EQ(s.messages().last(),
              "Não é possível excluir esta Empresa pois existem registros vinculados a ela: "
              "Empregados.");
    w.BarraFer("primeiro");
    s.answer(true, "Confirma Exclusão ?");
    w.BarraFer("excluir");
    EXPECT_EQ(Conta("dnvEmpresas"), 1);
    // Both sides are checked: the deleted company's lock row is gone, and the refused company's is
    // still there.
    EXPECT_EQ(gConexao.scalar("Select count(*) from dnvBloqueioImportacao where CodigoEmpresa = 1").toInt(), 0);
    EXPECT_EQ(gConexao.scalar("Select count(*) from dnvBloqueioImportacao where CodigoEmpresa = 2").toInt(), 1);
    EXPECT_EQ(s.expectNoMore(), "");
}

// On the server, a company whose run is under way (its lock row held) is not deleted: what
// the run writes is not yet seen by the reference check.
TEST_F(DbEmpresas, ACompanyBeingProcessedIsNotDeleted) {
    if (gConexao.engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "on SQLite the delete waits for the run's write lock";
    Empresa(1, "Um");
    VerificaEstruturaBD(gConexao);
    gConexao.exec("Insert into dnvBloqueioImportacao (CodigoEmpresa) values (1)");
    // A second connection plays the other station, since a lock taken on gConexao itself would not
    // hold back its own delete.
    db::Connection outra;
    m_db->banco().openAnother(outra);
    // Must stay open until the delete has been tried, as a row lock lasts until its transaction
    // ends. Declared after the connection, it also ends before the connection closes.
    db::Transaction corrida(outra);
    outra.scalar("Select CodigoEmpresa from dnvBloqueioImportacao where CodigoEmpresa = 1 For Update");
    ui::ScriptedDialogs s;
    FrmEmpresasApontamento w;
    w.BarraFer("excluir");
    EXPECT_EQ(s.messages().last(),
              "Não é possível excluir esta Empresa agora: outra estação está processando a empresa "
              "(importação ou cálculo do apontamento).");
    EXPECT_EQ(Conta("dnvEmpresas"), 1);
    // The refusal comes before the question, so the operator is not asked to confirm a delete that
    // cannot be made.
    EXPECT_TRUE(s.questions().isEmpty());
}

// Adds what the listing needs to be repeatable: a clock fixed at 5 March 2009, 14:07:09, so that
// dates and times cannot differ from the golden files, and a working folder of its own, because
// the spool file is looked up by a relative name.
class DbEmpresasListagem : public DbEmpresas {
protected:
    void SetUp() override {
        DbEmpresas::SetUp();
        DefineRelogio([] { return QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)); });
    }
    void TearDown() override {
        // The clock is global, so the fixed one is taken away here; otherwise it would stay in
        // force for the tests that run next.
        DefineRelogio({});
        DbEmpresas::TearDown();
    }
    testdb::TempCwd cwd;
};

TEST_F(DbEmpresasListagem, SummaryAndCompleteLayoutsMatchTheGoldenFiles) {
    // One company of each kind: a CNPJ, a CEI, and one with neither kind nor number. Three are
    // also the fewest that take the complete layout, at two a page, to a second page.
    Empresa(1, "Alfa Comercio Ltda");
    Empresa(2, "Beta", "2", "12.345.67890/12");
    Empresa(10, "Gama", QVariant(), QString());
    gConexao.exec("Update dnvEmpresas set Endereco = 'Rua A', Numero = '100', Complemento = 'Sala 1',"
                  " Bairro = 'Centro Historico', CEP = '01310-100', Municipio = 'Sao Paulo', "
                  "Estado = 'SP', Fone = '11-3333.4444', Fax = '  -    .    ', "
                  "Responsavel = ?, CPFResponsavel = '111.444.777-35', "
                  "Internet = 'alfa@alfa.com.br', AtividadeEconomica = '4711302', EOTam6 = 10, "
                  "EODescricao6 = 'Equipe' where Codigo = 1",
                  {QString("Responsavel Com Um Nome Bem Comprido Para") + "X"});
    ui::ScriptedDialogs s;
    FrmEmpresasApontamento w;
    w.Ativacao();
    // The complete layout must stay last, because the page figures checked after the loop are
    // those of the latest listing.
    const std::tuple<bool, const char*, const char*> casos[] = {
        {false, "EmpresasResumo.txt", "RESUMO-TODOS|01|031|04"},
        {true, "EmpresasCompleto.txt", "COMPLETO-TODOS|01|031|04"},
    };
    for (const auto& [completo, golden, auditoria] : casos) {
        SCOPED_TRACE(golden);
        // Queued just before the print command, which does not return until the dialog is closed.
        Opcoes(completo, true);
        w.BarraFer("imprimir");
        EXPECT_EQ(LinhasSpool(), LinhasGolden(golden));
        EXPECT_EQ(Auditoria().last(), auditoria);
        // The second listing starts from this state, so its golden file also shows that a listing
        // goes back to the first company by itself.
        EXPECT_TRUE(w.mRsPrincipal.eof());  // the listing leaves the selection past its end
    }
    EXPECT_EQ(gTotalPaginas, 2);  // the complete layout: two companies a page
    EXPECT_EQ(gInicioPagina[1], 1);
    EXPECT_EQ(gInicioPagina[2], 48);
    EXPECT_EQ(gInicioPagina[3], 73);
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbEmpresasListagem, NoCompanyOrOptionsGivenUpWriteNothing) {
    ui::ScriptedDialogs s;
    {
        // No dialog answer is queued: with an empty table the message must come instead of the
        // options. The block closes this window before a company is inserted for the second half.
        FrmEmpresasApontamento w;
        w.BarraFer("imprimir");
        EXPECT_EQ(s.messages(), QStringList{"Nenhuma Empresa a Listar"});
        EXPECT_EQ(s.titles(), QStringList{"Empresas"});
    }
    Empresa(1, "Um");
    FrmEmpresasApontamento w;
    // Cancelled, so no spool file, no audit record, and the confirmation flag stays "N".
    Opcoes(false, false);
    w.BarraFer("imprimir");
    EXPECT_FALSE(QFile::exists("Reltxt.dat"));
    EXPECT_TRUE(Auditoria().isEmpty());
    EXPECT_EQ(gRelatorioConfirmado, "N");
}

} // namespace
