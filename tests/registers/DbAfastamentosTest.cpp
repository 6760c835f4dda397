// The leave register through the main window's menu and toolbar: a leave with data on every
// page saved with its employee's row, a second one changed to get its return date, a delete,
// the audit; reason 37 on the first opening only; the moves over leaves of employees outside
// the user's structures; saves from the toolbar whose field checks never ran; the display of
// a stored row; the listing options dialog.
#include "AfastamentoTeste.h"
#include "registers/FrmAfastamentos.h"
#include "registers/FrmRelAfastamentos.h"
#include "registers/RegrasAfastamento.h"
#include "support/TestDb.h"
#include "platform/ui/DataOpcional.h"
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

namespace {

// Cuts blanks from the end only; leading ones stay. A fixed-width column comes back padded on one
// engine and not on another, so stored and displayed texts go through here before they are
// compared.
QString SemBrancosFinais(QString s) {
    while (s.endsWith(' ')) s.chop(1);
    return s;
}

// Drives the leave register as an operator would, through menu entries and toolbar buttons, over
// the database of the base fixture. Rows and the user's structures are put in by each test before
// Abre, because the window loads its lists and its selection when it opens. Setting a control from
// code moves no focus, so a test that wants a field's check to run calls its LostFocus handler
// itself.
class DbAfastamentos : public DbAfastamentoBase {
protected:
    // The base goes first: the main window is loaded over the database and the shared variables
    // that must already be in place.
    void SetUp() override {
        DbAfastamentoBase::SetUp();
        principal = AbrePrincipalComCadastros();
    }
    // The reverse order of SetUp: FechaPrincipal also delivers the deferred deletes, so the
    // register windows are gone before the base takes its database away.
    void TearDown() override {
        FechaPrincipal(principal);
        DbAfastamentoBase::TearDown();
    }
    // Returns nullptr when the window did not open or is of another class, which is why most tests
    // assert the result. The pointer is good until the window is closed, by BtnFinalizar or by
    // FechaPrincipal.
    FrmAfastamentos* Abre() {
        principal->ClicaMenu("MnuAfastamentos");
        return qobject_cast<FrmAfastamentos*>(JanelaAberta("FrmAfastamentos"));
    }
    void Clica(const char* botao) { principal->ClicaBarraFer(QString::fromLatin1(botao)); }
    // The search for a multi-line box is silent when there is none; any other control goes through
    // Texto, whose lookup fails the test if the name does not exist.
    static QString TextoDe(QWidget* w, const QString& nome) {
        if (auto* p = w->findChild<QPlainTextEdit*>(nome)) return p->toPlainText();
        return Texto(w, nome);
    }
    // `item` counts from 0, so it is usually one less than the code at the start of the chosen
    // text: item 1 of lstTipoAcidenteTransito is stored as "2".
    static void Escolhe(QWidget* w, const QString& nome, int item) {
        Controle<QComboBox>(w, nome)->setCurrentIndex(item);
    }
    // A valid date also ticks the control, so an unset date needs no separate tick; an invalid
    // QDate would unset it.
    static void Data(QWidget* w, const QString& nome, const QDate& d) {
        Controle<ui::DataOpcional>(w, nome)->setDate(d);
    }
    static ui::DataOpcional* Opcional(QWidget* w, const QString& nome) {
        return Controle<ui::DataOpcional>(w, nome);
    }
    static void Marca(QWidget* w, const QString& nome) { Controle<QCheckBox>(w, nome)->setChecked(true); }
    // Sets the whole content and runs no check of the field.
    static void Escreve(QWidget* w, const QString& nome, const QString& t) {
        if (auto* p = w->findChild<QPlainTextEdit*>(nome)) p->setPlainText(t);
        else Digita(w, nome, t);
    }
    // A new leave of `codigo` on `saida` with `motivo` and `tipo`, its checks run as the focus
    // leaves each box.
    static void NovoAfastamento(FrmAfastamentos* w, const QString& codigo, const QDate& saida,
                                const QString& motivo, const QString& tipo) {
        // The handlers run in the order in which an operator passes the boxes: the employee, the
        // date, the reason, the type. The structure is left as the employee's code brought it, and
        // the return date as the handlers leave it. Reason and type may be given as a bare code or
        // as the list's full text.
        Digita(w, "txtCodigo", codigo);
        w->txtCodigo_LostFocus();
        Controle<QDateEdit>(w, "dtpDataSaida")->setDate(saida);
        w->dtpDataSaida_LostFocus();
        Digita(w, "lstMotivoAfastamento", motivo);
        w->lstMotivoAfastamento_LostFocus();
        Digita(w, "lstTipoAfastamento", tipo);
        w->lstTipoAfastamento_LostFocus();
    }
    // Company 1 and employee 123 are fixed in the condition, so this reads leaves of that employee
    // alone; `saida` is the stored form, yyyyMMdd.
    static QString ColunaAfastamento(const QString& coluna, const QString& saida) {
        return SemBrancosFinais(Coluna("dnvAfastamentos", coluna,
                                       "CodigoEmpresa = 1 and CodigoEmpregado = 123 and DataSaida = ?",
                                       {saida}));
    }
    // Owned here and released in TearDown; NavigationPassesOverHiddenEmployees also replaces it
    // halfway, which makes earlier window pointers invalid.
    std::unique_ptr<MDIPrincipalPonto> principal;
    testdb::TempCwd cwd;
};

// One leave of employee 123 is inserted with values on all four pages and compared column by
// column with its row. A second leave is then inserted without a return date, changed to get one,
// and deleted. The employee's row and the audit are checked along the way.
TEST_F(DbAfastamentos, LeaveWithEveryPageSavedWithItsEmployeeThenChangedAndDeleted) {
    Empregado(123, "ANA", "0201001");
    ui::ScriptedDialogs s;
    FrmAfastamentos* w = Abre();
    ASSERT_NE(w, nullptr);
    // A string of 23 marks, S or N. Compared with the one expected during the change further down,
    // the 13th and 15th go from N to S, and the 23rd is S in both.
    EXPECT_EQ(w->mBotoes, "SSSSSNNSNSSSNNNSNNNNNNS");

    Clica("BtnIncluir");
    // An empty code box holds six blanks, not an empty text.
    EXPECT_EQ(Texto(w, "txtCodigo"), "      ");
    // The list item has the code right-aligned in six positions, then a hyphen and the name. The
    // check reduces it to "123" and fills in the name and the structure from the employee's row.
    Escolhe(w, "txtCodigo", 0);  // "   123-ANA"
    w->txtCodigo_LostFocus();
    EXPECT_EQ(Texto(w, "txtCodigo"), "123");
    EXPECT_EQ(TextoDe(w, "txtNome"), "ANA");
    EXPECT_EQ(Texto(w, "lstEstruturaOrganizacional"), "0201001");
    Controle<QDateEdit>(w, "dtpDataSaida")->setDate(QDate(2024, 3, 1));
    w->dtpDataSaida_LostFocus();
    // The type list is counted after the reason's check has run, so the reason has to come before
    // the type.
    Escolhe(w, "lstMotivoAfastamento", 2);  // "04-Licença Maternidade"
    w->lstMotivoAfastamento_LostFocus();
    EXPECT_EQ(Controle<QComboBox>(w, "lstTipoAfastamento")->count(), 6);
    Escolhe(w, "lstTipoAfastamento", 0);
    w->lstTipoAfastamento_LostFocus();
    // Nothing in the test has typed this date: the handlers filled it in. From 1 March to 28 June
    // 2024, both counted, there are 31 + 30 + 31 + 28 = 120 days.
    EXPECT_EQ(Opcional(w, "dtpDataRetorno")->date(), QDate(2024, 6, 28));

    // Page 0.
    Escreve(w, "txtNumeroBeneficio", "NB123");
    Data(w, "dtpPrevisaoRetorno", QDate(2024, 6, 20));
    Controle<QRadioButton>(w, "optSim")->setChecked(true);
    Escreve(w, "txtObservacoes", "Obs afast");
    Escolhe(w, "lstCodMotivoAfastamento", 0);
    Marca(w, "chkIndMesmoAfastAnterior");
    Escolhe(w, "lstTipoAcidenteTransito", 1);
    Data(w, "dtpDataCATOrigemAcidente", QDate(2024, 2, 1));
    Escreve(w, "txtNrCATOrigemAcidente", "CAT1");
    Escolhe(w, "lstCodOrigRetificacao", 0);
    // The check is run by hand on this box and leaves nine characters of the chosen item in it;
    // the row still gets just the code, "2".
    Escolhe(w, "lstTipoProcRetificacao", 1);
    w->Lista_LostFocus(Controle<QComboBox>(w, "lstTipoProcRetificacao"));
    EXPECT_EQ(Texto(w, "lstTipoProcRetificacao"), "2-Judicia");
    Escreve(w, "txtNrProcRetificacao", "PROC1");
    // Page 1.
    Data(w, "dtpDataAcidente", QDate(2024, 2, 28));
    Escolhe(w, "lstTipoAcidente", 0);
    // Typed without separators; the row must hold "08:30" and "04:00", so the colon comes from the
    // field and not from the typing.
    Digita(w, "txtHoraAcidente", "0830");
    Digita(w, "txtHsTrabAcidente", "0400");
    Escolhe(w, "lstTipoCATAcidente", 0);
    Marca(w, "chkIndObitoAcidente");
    Data(w, "dtpDataObitoAcidente", QDate(2024, 3, 2));
    Escolhe(w, "lstCodSitGeradoraAcidente", 0);
    Marca(w, "chkIndComunPoliciaAcidente");
    // The control and its column are spelled differently: lstTipoInicCATAcidente is saved in
    // TipoIncCATAcidente.
    Escolhe(w, "lstTipoInicCATAcidente", 1);
    Escreve(w, "txtObsAcidente", "obs ac");
    Escolhe(w, "lstTipoLocalAcidente", 3);
    Escreve(w, "txtDescLocalAcidente", "Rua");
    Escreve(w, "txtEnderecoAcidente", "Av X");
    Escreve(w, "txtNrEndAcidente", "10");
    // Bare codes typed instead of chosen items: the row must hold them exactly as typed.
    Digita(w, "lstCodMunicAcidente", "3550308");
    Digita(w, "lstUFEndAcidente", "SP");
    // Fifteen digits, since the field's first group has three: they are stored as
    // "011.222.333/0001-81".
    Digita(w, "txtCNPJLocalAcidente", "011222333000181");
    Digita(w, "lstCodPaisAcidente", "105");
    Escreve(w, "txtCodPostalAcidente", "12345");
    // Page 2.
    Escolhe(w, "lstCodParteAtingidaAcidente(0)", 0);
    // Item 2 is stored as "2" here, unlike the lists whose codes begin at 1, because this list's
    // codes begin at 0.
    Escolhe(w, "lstLaterialidadeAcidente(0)", 2);
    Escolhe(w, "lstCodAgntCausadorAcidente(0)", 0);
    // The ten boxes are numbered 0 to 9 and their columns 01 to 10, so box 9 is saved in
    // CodParteAtingidaAcidente10. Filling the first and the last while the others stay empty
    // catches a shift by one.
    Digita(w, "lstCodParteAtingidaAcidente(9)", "1");
    // Page 3.
    Escreve(w, "txtCodCNESAtestado", "1234567");
    Data(w, "dtpDataAtendimentoAtestado", QDate(2024, 3, 1));
    Digita(w, "txtHoraAtendimentoAtestado", "0915");
    Marca(w, "chkIndInternacaoAtestado");
    // The text after the number is dropped: the row and, after the save, the box hold "12".
    Escreve(w, "txtDurTratamentoAtestado", "12 d");
    Marca(w, "chkIndAfastamentoAtestado");
    Escolhe(w, "lstCodLesaoAtestado", 0);
    Escreve(w, "txtDescComplemLesaoAtestado", "compl");
    Escreve(w, "txtDiagnProvavelAtestado", "diag");
    Escreve(w, "txtCodCIDAtestado", "S000");
    Escreve(w, "txtObsAtestado", "obs at");
    Escreve(w, "txtMedicoAtestado", "DR");
    Escolhe(w, "lstOCMedicoAtestado", 0);
    Escreve(w, "txtInscOCMedicoAtestado", "12345");
    Digita(w, "lstUFOCMedicoAtestado", "SP");
    // These codes come from the reference tables, so the expected values are taken from the lists
    // themselves: the first nine characters of item 0, the same item that was chosen above. They
    // are read before the save, while the lists are as the operator saw them.
    const QString item9 = [&](const char* n) { return Controle<QComboBox>(w, n)->itemText(0).left(9); }
                              ("lstCodSitGeradoraAcidente");
    const QString parte = Controle<QComboBox>(w, "lstCodParteAtingidaAcidente(0)")->itemText(0).left(9);
    const QString agente = Controle<QComboBox>(w, "lstCodAgntCausadorAcidente(0)")->itemText(0).left(9);
    const QString lesao = Controle<QComboBox>(w, "lstCodLesaoAtestado")->itemText(0).left(9);
    // The employee was inserted in "0201001"; choosing another node shows that saving the leave
    // also moves the employee's own row.
    Escolhe(w, "lstEstruturaOrganizacional", 2);  // "0101001 PESSOAL"
    Clica("BtnGravar");
    EXPECT_EQ(s.expectNoMore(), "");
    // A blank mode means that no edit is open; during an insert it is "I".
    EXPECT_EQ(w->mModo, " ");

    // Column names with the value each must hold: dates as yyyyMMdd, ticked boxes as "S", list
    // choices as the code without its description.
    QMap<QString, QString> esperado{
        {"DataRetorno", "20240628"}, {"PrevisaoRetorno", "20240620"},
        {"MotivoAfastamento", "04"}, {"TipoAfastamento", "1"}, {"VTAntecipado", "S"},
        {"Observacoes", "Obs afast"}, {"NumeroBeneficio", "NB123"},
        {"CodMotivoAfastamento", "01"}, {"IndMesmoAfastAnterior", "S"},
        {"TipoAcidenteTransito", "2"}, {"CodCIDAtestado", "S000"},
        {"DurTratamentoAtestado", "12"}, {"MedicoAtestado", "DR"}, {"OCMedicoAtestado", "1"},
        {"InscOCMedicoAtestado", "12345"}, {"UFOCMedicoAtestado", "SP"},
        {"CodOrigRetificacao", "1"}, {"TipoProcRetificacao", "2"}, {"NrProcRetificacao", "PROC1"},
        {"DataAcidente", "20240228"}, {"TipoAcidente", "1"}, {"HoraAcidente", "08:30"},
        {"HsTrabAcidente", "04:00"}, {"TipoCATAcidente", "1"}, {"IndObitoAcidente", "S"},
        {"DataObitoAcidente", "20240302"}, {"IndComunPoliciaAcidente", "S"},
        {"CodSitGeradoraAcidente", item9}, {"TipoIncCATAcidente", "2"},
        {"ObsAcidente", "obs ac"}, {"TipoLocalAcidente", "4"}, {"DescLocalAcidente", "Rua"},
        {"EnderecoAcidente", "Av X"}, {"NrEndAcidente", "10"}, {"CodMunicAcidente", "3550308"},
        {"UFEndAcidente", "SP"}, {"CNPJLocalAcidente", "011.222.333/0001-81"},
        {"CodPaisAcidente", "105"}, {"CodPostalAcidente", "12345"},
        {"CodCNESAtestado", "1234567"}, {"DataAtendimentoAtestado", "20240301"},
        {"HoraAtendimentoAtestado", "09:15"}, {"IndInternacaoAtestado", "S"},
        {"IndAfastamentoAtestado", "S"}, {"CodLesaoAtestado", lesao},
        {"DescComplemLesaoAtestado", "compl"}, {"DiagnProvavelAtestado", "diag"},
        {"ObsAtestado", "obs at"}, {"DataCATOrigemAcidente", "20240201"},
        {"NrCATOrigemAcidente", "CAT1"}};
    // Adds the thirty numbered columns, 01 to 10 of three groups; those of the boxes left alone
    // must be empty texts.
    for (int i = 1; i <= 10; ++i) {
        const QString n = QString("%1").arg(i, 2, 10, QChar('0'));
        esperado["CodParteAtingidaAcidente" + n] = i == 1 ? parte : i == 10 ? "1" : "";
        esperado["LaterialidadeAcidente" + n] = i == 1 ? "2" : "";
        esperado["CodAgntCausadorAcidente" + n] = i == 1 ? agente : "";
    }
    // Ties the map to the register's own column list: a column added there without an expected
    // value here fails the test instead of passing unnoticed.
    EXPECT_EQ(esperado.size(), ColunasAfastamento().size());
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
        EXPECT_EQ(ColunaAfastamento(it.key(), "20240301"), it.value()) << it.key().toStdString();
    // The same save must have copied the leave into the employee's row: its dates, its reason as
    // the situation, and the structure chosen.
    EXPECT_EQ(ColunaEmpregado(123, "DataSaidaAfastamento"), "20240301");
    EXPECT_EQ(ColunaEmpregado(123, "DataRetornoAfastamento"), "20240628");
    EXPECT_EQ(ColunaEmpregado(123, "SituacaoEmpregado"), "04");
    EXPECT_EQ(ColunaEmpregado(123, "EstruturaOrganizacional"), "0101001");
    // The key is company, employee and leave date joined by hyphens. The last part tells the
    // action: 01 for the insert here, then 02 for the change and 03 for the delete at the end of
    // this test.
    EXPECT_EQ(Auditoria(), QStringList{"1-123-20240301|01|041|01"});
    // After the save the lists show what was chosen, code and description.
    EXPECT_EQ(Texto(w, "lstMotivoAfastamento"), "04-Licença Maternidade");
    EXPECT_EQ(Texto(w, "lstTipoAcidente"), "1-Típico");
    EXPECT_EQ(Texto(w, "txtDurTratamentoAtestado"), "12");

    // A second leave without return date, then changed to get one.
    Clica("BtnIncluir");
    // With this reason the handlers fill in no return date, unlike the leave above, so the column
    // must stay empty.
    NovoAfastamento(w, "123", QDate(2024, 5, 1), "05-Doença", "1");
    Clica("BtnGravar");
    EXPECT_EQ(s.expectNoMore(), "");
    EXPECT_EQ(ColunaAfastamento("DataRetorno", "20240501"), "");
    EXPECT_EQ(ColunaEmpregado(123, "DataSaidaAfastamento"), "20240501");
    EXPECT_EQ(ColunaEmpregado(123, "DataRetornoAfastamento"), "");
    EXPECT_EQ(ColunaEmpregado(123, "SituacaoEmpregado"), "05");
    // After the save the window stands on the leave just written, which is what the change below
    // relies on.
    EXPECT_EQ(Controle<QDateEdit>(w, "dtpDataSaida")->date(), QDate(2024, 5, 1));

    Clica("BtnAlterar");
    EXPECT_EQ(w->mBotoes, "NNNNNNNNNNNNSNSNNNNNNNS");
    // A leave stored without a return date can still receive it, while its reason can no longer be
    // changed.
    EXPECT_TRUE(Habilitado(w, "dtpDataRetorno"));
    EXPECT_FALSE(Habilitado(w, "lstMotivoAfastamento"));
    EXPECT_FALSE(Habilitado(w, "txtNome"));
    Data(w, "dtpDataRetorno", QDate(2024, 5, 20));
    Clica("BtnGravar");
    EXPECT_EQ(s.expectNoMore(), "");
    EXPECT_EQ(ColunaAfastamento("DataRetorno", "20240501"), "20240520");
    EXPECT_EQ(ColunaEmpregado(123, "DataRetornoAfastamento"), "20240520");
    EXPECT_EQ(ColunaEmpregado(123, "SituacaoEmpregado"), "05");
    // Once the return date is stored, a further change finds its box disabled.
    Clica("BtnAlterar");
    EXPECT_FALSE(Habilitado(w, "dtpDataRetorno"));
    // The answer is queued before the click, because the question is asked and answered while the
    // click is still being handled.
    s.answer(true, "Confirma o cancelamento da Alteração, sem gravar ?");
    Clica("BtnCancelar");

    s.answer(true, "Confirma Exclusão ?");
    Clica("BtnExcluir");
    EXPECT_EQ(Conta("dnvAfastamentos"), 1);
    // Four entries for two inserts, one change and one delete: the cancelled change leaves none.
    EXPECT_EQ(Auditoria(), (QStringList{"1-123-20240301|01|041|01", "1-123-20240501|01|041|01",
                                        "1-123-20240501|01|041|02", "1-123-20240501|01|041|03"}));
}

// The employee's leave columns always come from the most recent leave: inserting, changing
// or deleting an older one leaves the current leave in place; deleting the last clears them.
TEST_F(DbAfastamentos, OlderLeaveNeverRewritesTheCurrentOne) {
    // The helper that inserts a leave does not touch the employee's row, so the update below puts
    // it in the state that a save of that leave would have left.
    Empregado(123, "ANA", "0201001");
    Afastamento(123, "20240501", "04");
    gConexao.exec("Update dnvEmpregados set DataSaidaAfastamento = '20240501', "
                  "DataRetornoAfastamento = '', SituacaoEmpregado = '04' where CodigoEmpregado = 123");
    auto colunas = [] {
        return QStringList{ColunaEmpregado(123, "DataSaidaAfastamento"),
                           ColunaEmpregado(123, "DataRetornoAfastamento"),
                           ColunaEmpregado(123, "SituacaoEmpregado")};
    };
    const QStringList atual{"20240501", "", "04"};
    ui::ScriptedDialogs s;
    FrmAfastamentos* w = Abre();
    ASSERT_NE(w, nullptr);

    Clica("BtnIncluir");
    // Dated more than a year before the stored leave, so the row is added but the employee must
    // keep the 2024 dates and situation "04".
    NovoAfastamento(w, "123", QDate(2023, 3, 1), "05-Doença", "1");
    Clica("BtnGravar");
    EXPECT_EQ(s.expectNoMore(), "");
    EXPECT_EQ(Conta("dnvAfastamentos"), 2);
    EXPECT_EQ(colunas(), atual);

    Clica("BtnPrimeiro");
    // The employee's leaves stand in date order, so the first is the older one. The assertion
    // stops the test before the change could reach the wrong leave.
    ASSERT_EQ(Controle<QDateEdit>(w, "dtpDataSaida")->date(), QDate(2023, 3, 1));
    Clica("BtnAlterar");
    Data(w, "dtpDataRetorno", QDate(2023, 6, 30));
    Clica("BtnGravar");
    EXPECT_EQ(s.expectNoMore(), "");
    EXPECT_EQ(ColunaAfastamento("DataRetorno", "20230301"), "20230630");
    EXPECT_EQ(colunas(), atual);

    // The current leave deleted: the older one becomes the employee's leave.
    Clica("BtnUltimo");
    ASSERT_EQ(Controle<QDateEdit>(w, "dtpDataSaida")->date(), QDate(2024, 5, 1));
    s.answer(true, "Confirma Exclusão ?");
    Clica("BtnExcluir");
    EXPECT_EQ(s.expectNoMore(), "");
    // All three columns now come from the older leave, including the return date it got by the
    // change above.
    EXPECT_EQ(colunas(), (QStringList{"20230301", "20230630", "05"}));
    // No leave left: the dates are cleared, the situation stays.
    Clica("BtnPrimeiro");
    s.answer(true, "Confirma Exclusão ?");
    Clica("BtnExcluir");
    EXPECT_EQ(s.expectNoMore(), "");
    EXPECT_EQ(Conta("dnvAfastamentos"), 0);
    EXPECT_EQ(colunas(), (QStringList{"", "", "05"}));
}

// The employee row refused after the leave row was written: neither stays, no audit, the
// edit stays open with what was typed.
TEST_F(DbAfastamentos, EmployeeRowRefusedLeavesNoLeave) {
    Empregado(123, "ANA", "0101001");
    // Makes each update of the employee's row fail, whatever the values, while inserts still work.
    // PostgreSQL needs a function for the trigger to call; the other branch does it inside the
    // trigger. RAISE(ABORT) undoes just the failing statement and leaves the transaction open, so
    // the leave row disappears only if the save itself rolls back.
    if (testdb::onPostgres()) {
        gConexao.exec("CREATE FUNCTION recusa() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                      "'recusado'; END $$ LANGUAGE plpgsql");
        gConexao.exec("CREATE TRIGGER recusa BEFORE UPDATE ON dnvEmpregados FOR EACH ROW "
                      "EXECUTE FUNCTION recusa()");
    } else {
        gConexao.exec("CREATE TRIGGER recusa BEFORE UPDATE ON dnvEmpregados BEGIN "
                      "SELECT RAISE(ABORT, 'recusado'); END");
    }
    ui::ScriptedDialogs s;
    FrmAfastamentos* w = Abre();
    ASSERT_NE(w, nullptr);
    Clica("BtnIncluir");
    NovoAfastamento(w, "123", QDate(2024, 3, 1), "05-Doença", "1");
    Clica("BtnGravar");
    // Asserted rather than expected, because the next check reads the first message. Just its
    // opening sentence is compared.
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_TRUE(s.messages().first().startsWith(
        "O banco de dados recusou a gravação; nada foi gravado."))
        << s.messages().first().toStdString();
    EXPECT_EQ(Conta("dnvAfastamentos"), 0);
    // The window's own selection must be without the leave as well, not just the table; otherwise
    // the screen would show a row that was never stored.
    EXPECT_EQ(w->mRsPrincipal.recordCount(), 0);
    EXPECT_EQ(w->mModo, "I");
    EXPECT_TRUE(Auditoria().isEmpty());
}

TEST_F(DbAfastamentos, Reason37InsertedOnTheFirstOpeningOnly) {
    ui::ScriptedDialogs s;
    // The starting tables do not have reason 37; without this check the count of 1 after opening
    // would prove nothing.
    EXPECT_EQ(Conta("dnvMotivoAfastamentoeSocial", "Codigo = 37"), 0);
    FrmAfastamentos* w = Abre();
    auto* lista = Controle<QComboBox>(w, "lstCodMotivoAfastamento");
    // On the opening that inserts it, the reason is appended to the end of the list, out of code
    // order if higher codes exist.
    EXPECT_EQ(lista->itemText(lista->count() - 1), "37-" + kDescricaoSuspensao);
    EXPECT_EQ(Conta("dnvMotivoAfastamentoeSocial", "Codigo = 37"), 1);
    const int itens = lista->count();
    Clica("BtnFinalizar");
    // No event loop runs between the two clicks, so the pending deletion is delivered by hand; the
    // second opening then loads the lists anew. The old `w` must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = Abre();
    EXPECT_EQ(Controle<QComboBox>(w, "lstCodMotivoAfastamento")->count(), itens);
    EXPECT_EQ(Conta("dnvMotivoAfastamentoeSocial", "Codigo = 37"), 1);
    EXPECT_EQ(s.expectNoMore(), "");
}

// A user limited to some structures picks only their nodes, and a leave's save puts no
// employee into another.
TEST_F(DbAfastamentos, StructureListHoldsOnlyTheUsersNodes) {
    Empregado(123, "ANA", "0101001");
    // Set before the window opens, since the list of nodes is loaded then.
    Estruturas("01");
    ui::ScriptedDialogs s;
    FrmAfastamentos* w = Abre();
    ASSERT_NE(w, nullptr);
    QStringList nos;
    auto* lista = Controle<QComboBox>(w, "lstEstruturaOrganizacional");
    // Seven is the full width of a structure code. Shorter codes are padded in the item, so the
    // cut and the trim give "01" for the top node.
    for (int i = 0; i < lista->count(); ++i) nos << lista->itemText(i).left(7).trimmed();
    EXPECT_EQ(nos, (QStringList{"01", "0101", "0101001"}));

    Clica("BtnIncluir");
    NovoAfastamento(w, "123", QDate(2024, 3, 1), "05-Doença", "1");
    // A node that exists but lies outside the user's structures is refused with the message for an
    // invalid one. The insert stays open, so correcting this one box is enough for the second
    // save.
    Digita(w, "lstEstruturaOrganizacional", "0201001");
    Clica("BtnGravar");
    EXPECT_EQ(s.messages(), QStringList{kMsgEstruturaInvalida});
    EXPECT_EQ(Conta("dnvAfastamentos"), 0);
    EXPECT_EQ(ColunaEmpregado(123, "EstruturaOrganizacional"), "0101001");
    Digita(w, "lstEstruturaOrganizacional", "0101001");
    Clica("BtnGravar");
    EXPECT_EQ(Conta("dnvAfastamentos"), 1);
    EXPECT_EQ(s.expectNoMore(), "");
}

// Leaves of A (shown), B (outside the user's structures) and C (shown).
TEST_F(DbAfastamentos, NavigationPassesOverHiddenEmployees) {
    // The selection holds four leaves in the order A, B, C, C, at positions 0 to 3; position 1 is
    // hidden from the user.
    Empregado(1, "A", "0101001");
    Empregado(2, "B", "0201001");
    Empregado(3, "C", "0101001");
    Afastamento(1, "20240101");
    Afastamento(2, "20240101");
    Afastamento(3, "20240101");
    Afastamento(3, "20240301");
    Estruturas("01");
    ui::ScriptedDialogs s;
    FrmAfastamentos* w = Abre();
    EXPECT_EQ(Texto(w, "txtCodigo"), "1     ");
    // From 0 the move lands on 1, which is hidden, and goes on to 2, the first leave of C.
    Clica("BtnProximo");
    EXPECT_EQ(Texto(w, "txtCodigo"), "3     ");
    // From 2 the move lands on 1 and is pushed forward to 2 again, so A's leave is reached by
    // BtnPrimeiro and not from here.
    Clica("BtnAnterior");  // onto B's leave: shows the next visible one
    EXPECT_EQ(Texto(w, "txtCodigo"), "3     ");
    Clica("BtnUltimo");
    EXPECT_EQ(Controle<QDateEdit>(w, "dtpDataSaida")->date(), QDate(2024, 3, 1));
    Clica("BtnPrimeiro");
    EXPECT_EQ(Texto(w, "txtCodigo"), "1     ");
    Clica("BtnGrade");
    // The grid leaves out the hidden leave: three rows out of four.
    EXPECT_EQ(w->DataGrid1->model()->rowCount(), 3);
    Clica("BtnFicha");
    // The search ends on the employee's first leave.
    Clica("BtnProcurar");
    Digita(w, "txtCodigo", "3");
    Clica("BtnConfirmar");
    // Employee 3 has leaves in January and March; the search stops at the January one.
    EXPECT_EQ(Controle<QDateEdit>(w, "dtpDataSaida")->date(), QDate(2024, 1, 1));
    EXPECT_EQ(Texto(w, "txtCodigo"), "3     ");
    EXPECT_EQ(s.expectNoMore(), "");

    // Only hidden leaves ahead: the record view shows none, change and delete do nothing.
    Estruturas("03");
    // The main window is closed and opened again so that the register loads with the new
    // structures; `w` is stale until Abre returns.
    FechaPrincipal(principal);
    principal = AbrePrincipalComCadastros();
    w = Abre();
    EXPECT_EQ(Texto(w, "txtCodigo"), "");
    // With no leave to show, the window marks that it has no current record. The delete then asks
    // nothing, which is why no answer is queued for it, and the four rows remain.
    EXPECT_TRUE(w->mSemRegistro);
    Clica("BtnExcluir");
    EXPECT_EQ(Conta("dnvAfastamentos"), 4);
    EXPECT_EQ(s.expectNoMore(), "");
}

// Saved from the toolbar with the focus still in the last field typed: the checks that never
// ran refuse the save with their message, nothing is written, the insert stays open.
TEST_F(DbAfastamentos, ToolbarSaveRunsTheChecksThatNeverRan) {
    Empregado(123, "ANA", "0101001");
    Empregado(124, "BETO", "0201001");
    // The stored leave that the first case collides with; it also explains the count of 1 expected
    // after each refusal.
    Afastamento(123, "20240301");
    Estruturas("01");
    // Each case has a single wrong value, so its message can come from one check alone. An
    // employee outside the user's structures gets the same message as one that does not exist.
    // "0101" exists but is not at the lowest level, which has its own message, unlike "0109009".
    // The reason "4" is refused because the code is "04".
    const struct {
        const char* nome;
        const char* codigo;
        QDate saida;
        const char* motivo;
        const char* tipo;
        const char* estrutura;
        QString mensagem;
    } casos[] = {
        {"duplicate date", "123", QDate(2024, 3, 1), "05", "1", "0101001", kMsgAfastamentoCadastrado},
        {"hidden employee", "124", QDate(2024, 4, 1), "05", "1", "0101001", kMsgEmpregadoNaoCadastrado},
        {"unknown employee", "999", QDate(2024, 4, 1), "05", "1", "0101001", kMsgEmpregadoNaoCadastrado},
        {"higher-level structure", "123", QDate(2024, 4, 1), "05", "1", "0101", kMsgEstruturaNivel},
        {"unknown structure", "123", QDate(2024, 4, 1), "05", "1", "0109009", kMsgEstruturaInvalida},
        {"reason", "123", QDate(2024, 4, 1), "4", "1", "0101001", kMsgMotivoInvalido},
        {"type", "123", QDate(2024, 4, 1), "04", "", "0101001", kMsgTipoInvalido},
    };
    ui::ScriptedDialogs s;
    FrmAfastamentos* w = Abre();
    for (const auto& c : casos) {
        // Messages pile up over the cases; remembering how many there were isolates those of this
        // save.
        const auto antes = s.messages().size();
        Clica("BtnIncluir");
        // The values are set without calling any LostFocus handler, so the save itself has to run
        // the checks.
        Digita(w, "txtCodigo", c.codigo);
        Controle<QDateEdit>(w, "dtpDataSaida")->setDate(c.saida);
        Digita(w, "lstMotivoAfastamento", c.motivo);
        Digita(w, "lstTipoAfastamento", c.tipo);
        Digita(w, "lstEstruturaOrganizacional", c.estrutura);
        Clica("BtnGravar");
        EXPECT_EQ(s.messages().mid(antes), QStringList{c.mensagem}) << c.nome;
        EXPECT_EQ(w->mModo, "I") << c.nome;
        EXPECT_EQ(Conta("dnvAfastamentos"), 1) << c.nome;
        // Both employees must still have the situation they were inserted with, whichever of them
        // the case names.
        EXPECT_EQ(ColunaEmpregado(123, "SituacaoEmpregado"), "01") << c.nome;
        EXPECT_EQ(ColunaEmpregado(124, "SituacaoEmpregado"), "01") << c.nome;
        // The refused insert is still open; cancelling it lets the next case begin with a new one.
        s.answer(true, "Confirma o cancelamento da Inclusão, sem gravar ?");
        Clica("BtnCancelar");
    }
    EXPECT_TRUE(Auditoria().isEmpty());
    EXPECT_EQ(s.expectNoMore(), "");
}

// How a stored row shows: blanks, a null, marks and codes as stored.
TEST_F(DbAfastamentos, StoredRowShownByTheDisplayRules) {
    Empregado(123, "ANA", "0101001");
    // Written by SQL, past the form's own checks, to hold blanks, a lower-case mark and a reason
    // that is not in the table. HsTrabAcidente is not among the columns given, so it is null.
    gConexao.exec("Insert into dnvAfastamentos (CodigoEmpresa, CodigoEmpregado, DataSaida, "
                  "DataRetorno, PrevisaoRetorno, MotivoAfastamento, TipoAfastamento, VTAntecipado, "
                  "HoraAcidente, CNPJLocalAcidente, DurTratamentoAtestado, IndObitoAcidente, "
                  "IndInternacaoAtestado, TipoCATAcidente, HoraAtendimentoAtestado, ObsAtestado) "
                  "values (1, 123, '20240315', ' ', '20240401', '09', '2', ' ', ' ', ' ', 0, 's', "
                  "'S', '1', '08:30', 'x  ')");
    ui::ScriptedDialogs s;
    FrmAfastamentos* w = Abre();
    EXPECT_EQ(Controle<QDateEdit>(w, "dtpDataSaida")->date(), QDate(2024, 3, 15));
    // A stored blank counts as no date, the same as an empty text.
    EXPECT_TRUE(Opcional(w, "dtpDataRetorno")->isNull());
    EXPECT_EQ(Opcional(w, "dtpPrevisaoRetorno")->date(), QDate(2024, 4, 1));
    EXPECT_EQ(SemBrancosFinais(Texto(w, "lstMotivoAfastamento")), "09");  // no such reason: the code alone
    EXPECT_EQ(SemBrancosFinais(Texto(w, "lstTipoAfastamento")), "2");
    EXPECT_TRUE(Controle<QRadioButton>(w, "optNao")->isChecked());
    EXPECT_EQ(Texto(w, "txtHoraAcidente"), kHoraVazia);
    EXPECT_EQ(Texto(w, "txtHsTrabAcidente"), kHoraVazia);  // null
    EXPECT_EQ(Texto(w, "txtHoraAtendimentoAtestado"), "08:30");
    EXPECT_EQ(Texto(w, "txtCNPJLocalAcidente"), kCNPJVazio);
    // A duration of 0 shows as an empty box, not as "0".
    EXPECT_EQ(Texto(w, "txtDurTratamentoAtestado"), "");
    // A mark ticks its box only as a capital "S": the stored 's' leaves this one unticked.
    EXPECT_FALSE(Controle<QCheckBox>(w, "chkIndObitoAcidente")->isChecked());
    EXPECT_TRUE(Controle<QCheckBox>(w, "chkIndInternacaoAtestado")->isChecked());
    EXPECT_EQ(SemBrancosFinais(Texto(w, "lstTipoCATAcidente")), "1");
    // Just the start is compared, since the blanks stored after it may or may not be shown.
    EXPECT_TRUE(Texto(w, "txtObsAtestado").startsWith("x"));
    EXPECT_FALSE(Habilitado(w, "txtCodigo"));
    EXPECT_EQ(s.expectNoMore(), "");
}

// The pages go 3, 2, 1, 0, each different from the one before, so a handler that left the page
// alone would be caught.
TEST_F(DbAfastamentos, PagesFollowTheFocusAndESocialFieldsAreMarked) {
    ui::ScriptedDialogs s;
    FrmAfastamentos* w = Abre();
    auto* tab = Controle<QTabWidget>(w, "SSTab1");
    const struct {
        const char* campo;
        int pagina;
    } casos[] = {{"txtCodCNESAtestado", 3}, {"lstCodParteAtingidaAcidente(4)", 2},
                 {"dtpDataAcidente", 1}, {"dtpDataSaida", 0}};
    for (const auto& c : casos) {
        w->Campo_GotFocus(Controle(w, c.campo));
        EXPECT_EQ(tab->currentIndex(), c.pagina) << c.campo;
    }
    for (const char* n : {"lstCodParteAtingidaAcidente(9)", "txtObservacoes", "txtCodCNESAtestado",
                          "lstCodMotivoAfastamento", "chkIndObitoAcidente"})
        EXPECT_TRUE(Controle(w, n)->property("eSocial").toBool()) << n;
    // A property that was never set also reads as false, so unmarked fields need nothing of their
    // own. lstMotivoAfastamento and lstCodMotivoAfastamento are two boxes, and just the second is
    // marked.
    for (const char* n : {"lstMotivoAfastamento", "txtNumeroBeneficio", "optSim", "txtCodigo"})
        EXPECT_FALSE(Controle(w, n)->property("eSocial").toBool()) << n;
    EXPECT_EQ(s.expectNoMore(), "");
}

// ---- the listing options dialog -----------------------------------------------------------

class DbRelAfastamentos : public DbAfastamentoBase {};

// The dialog hands its choices over in shared variables, so each check reads those after calling
// the confirm handler directly.
TEST_F(DbRelAfastamentos, DefaultsConditionsAndCodeBoxes) {
    ui::ScriptedDialogs s;
    {
        FrmRelAfastamentos d;
        // Confirmed untouched: no limits, no condition, and the report type "AC".
        d.BtnConfirma_Click();
        EXPECT_EQ(gTipoRelatorio, "AC");
        EXPECT_EQ(gEmpregadoInicial, "");
        EXPECT_EQ(gDataInicial, "");
        EXPECT_EQ(gRetornoFinal, "");
        EXPECT_EQ(gMotivoAfastamento, "");
        EXPECT_FALSE(gCondicaoE || gCondicaoOu || gCondicaoE1 || gCondicaoOu1);
        EXPECT_EQ(gRelatorioConfirmado, "S");
    }
    // One filter alone is accepted; two need a condition button ticked to say how they combine.
    // Reason with leave start is joined by E1, code with return date by OU. Control names are
    // matched with their exact capitals, hence optCondicaoE1 beside OptCondicaoOu.
    const struct {
        const char* nome;
        const char* codigo;
        bool data;
        bool retorno;
        const char* motivo;
        const char* opcao;  // button ticked, or ""
        bool aceito;
    } casos[] = {
        {"reason alone", "", false, false, "05-Doença", "", true},
        {"reason and leave start", "", true, false, "05", "", false},
        {"reason and leave start, E1", "", true, false, "05", "optCondicaoE1", true},
        {"code and reason", "   123-ANA", false, false, "05", "", false},
        {"code range alone", "   123-ANA", false, false, "", "", true},
        {"code and return date", "10", false, true, "", "", false},
        {"code and return date, OU", "10", false, true, "", "OptCondicaoOu", true},
    };
    for (const auto& c : casos) {
        const auto antes = s.messages().size();
        // Reset for each case, because an accepted one leaves "S" behind and a later refusal could
        // not be told from it.
        gRelatorioConfirmado = "N";
        // A new dialog for each case, so no date or button ticked earlier carries over.
        FrmRelAfastamentos d;
        Digita(&d, "txtCodigoI", c.codigo);
        // Ticks the date with whatever day it was showing: that the filter is set matters here,
        // not its value.
        if (c.data) Controle<ui::DataOpcional>(&d, "dtpDataI")->setNull(false);
        if (c.retorno) Controle<ui::DataOpcional>(&d, "dtpDataRF")->setNull(false);
        Digita(&d, "txtMotivo", c.motivo);
        if (*c.opcao) Controle<QRadioButton>(&d, c.opcao)->setChecked(true);
        d.BtnConfirma_Click();
        EXPECT_EQ(gRelatorioConfirmado, c.aceito ? "S" : "N") << c.nome;
        EXPECT_EQ(s.messages().mid(antes),
                  c.aceito ? QStringList{}
                           : QStringList{"Escolha uma condição para os dois filtros (E/OU)!"})
            << c.nome;
        // Codes given as a list item lose their blanks and the name: "   123-ANA" is handed over
        // as "123".
        if (c.aceito && QString(c.codigo).startsWith(' ')) EXPECT_EQ(gEmpregadoInicial, "123");
    }
    FrmRelAfastamentos d;
    Controle<QRadioButton>(&d, "OptImpDesligados")->setChecked(true);
    // A real click, so that the box's click handling runs as for an operator; ticking one order
    // must untick the other.
    Controle<QCheckBox>(&d, "chkOrdemNome")->click();
    EXPECT_FALSE(Controle<QCheckBox>(&d, "chkOrdemCodigo")->isChecked());
    d.BtnConfirma_Click();
    // Both letters differ from the default "AC" after the two choices above.
    EXPECT_EQ(gTipoRelatorio, "DN");
    EXPECT_EQ(s.expectNoMore(), "");
}

} // namespace
