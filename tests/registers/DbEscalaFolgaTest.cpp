// The days-off scale through the main window's menu: which employees it lists, the toggles
// of change mode, the generation of a cycle that replaces only its employee's period, the
// period deletion, and the toolbar flags handed again on activation.
#include "CadastroTeste.h"
#include "core/Globals.h"
#include "core/ListasPermitidas.h"
#include "platform/ui/BoldDayCalendar.h"
#include "platform/ui/MaskedEdit.h"
#include "registers/FrmEscalaFolga.h"
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>
#include "support/DatasTeste.h"

namespace {

// Sets up two companies and their employees, then opens the main window, so the tests reach the
// scale through the menu and toolbar as an operator does. Rows are added straight to the tables,
// and the protected handlers of leaving a field are called where a real focus change would run
// them.
class DbEscalaFolga : public DbCadastroBase {
protected:
    void SetUp() override {
        DbCadastroBase::SetUp();
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial) values (1, 'Um')");
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial) values (2, 'Dois')");
        // Company 1 is the current one, so employee 25 of company 2 must stay out of sight. The
        // blank month leaves no competence month set, on which the listing of the dismissed
        // employee depends.
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                      "MesCorrente) values (1, '', ' ')");
        gConexao.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, "
                      "Nome) values (1, '0101', 'Produção')");
        // The names run in the opposite order to some of the codes, so name order and code order
        // can be told apart. Bruno's structure 0102 has no row in the structure table, which
        // leaves only its code to show. A nullptr is stored as NULL: Bruno's NULL exemption must
        // count as not exempt.
        struct {
            int empresa, codigo;
            const char *nome, *estrutura, *dispensa, *saida;
        } empregados[] = {
            {1, 25, "Ana", "0101", "N", nullptr},
            {1, 12, "Bruno", "0102", nullptr, nullptr},
            {1, 30, "Carla", "0101", "S", nullptr},          // exempt
            {1, 31, "Davi", "0101", "N", "20230115"},        // dismissed
            {1, 32, "Eva", "0201", "N", nullptr},            // outside the user's structures
            {2, 25, "Outra", "0101", "N", nullptr},
        };
        for (const auto& e : empregados)
            gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, "
                          "EstruturaOrganizacional, Funcao, DispensaPonto, RescisaoDataSaida) "
                          "values (?, ?, ?, ?, ?, ?, ?)",
                          {e.empresa, e.codigo, QString::fromUtf8(e.nome), e.estrutura,
                           "Operador", e.dispensa ? QVariant(e.dispensa) : QVariant(),
                           e.saida ? QVariant(e.saida) : QVariant()});
        // Works as a prefix: 0101 and 0102 fall under "01", and 0201 does not. It has to be set
        // before MontaFiltroEstruturas builds the filter from it.
        gEstruturasPermitidas = "01";
        principal = AbrePrincipalComCadastros();
        MontaFiltroEstruturas();
    }
    void TearDown() override {
        // Closed before the base is torn down, the reverse of the order in SetUp.
        FechaPrincipal(principal);
        DbCadastroBase::TearDown();
    }
    // Gives null when the window did not open or is of another type, so callers assert on the
    // result before using it.
    FrmEscalaFolga* Abre() {
        principal->ClicaMenu("MnuEscalaFolga");
        return qobject_cast<FrmEscalaFolga*>(JanelaAberta("FrmEscalaFolga"));
    }
    // Shows the employee as the operator does, on the months from March 2024.
    static void Mostra(FrmEscalaFolga* w, const QString& codigo) {
        // Setting the text does not move the focus, so the handler that looks the employee up is
        // called directly. The month is set last because showing an employee starts the calendar
        // from today.
        w->txtCodigo->setEditText(codigo);
        w->txtCodigo_LostFocus();
        w->MonthView1->setDate(QDate(2024, 3, 1));
    }
    static void Clica(FrmEscalaFolga* w, const QDate& d) {
        const QRect r = w->MonthView1->dayRect(d);
        // A day outside the months on display has no rectangle. The assertion ends only this
        // helper, not the test that called it, but the failure is recorded.
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(w->MonthView1, Qt::LeftButton, {}, r.center());
    }
    // Leaves no audit record, so the audit checks see just what the window did.
    static void Folga(int empresa, int empregado, const char* data) {
        gConexao.exec("Insert into dnvEscalaFolga (CodigoEmpresa, CodigoEmpregado, DataFolga) "
                      "values (?, ?, ?)", {empresa, empregado, data});
    }
    // Every row as "company-employee-date", in that order.
    static QStringList Folgas() {
        db::Recordset rs(gConexao);
        rs.open("Select * from dnvEscalaFolga Order by CodigoEmpresa, CodigoEmpregado, DataFolga");
        QStringList r;
        for (; !rs.eof(); rs.moveNext())
            r << QStringLiteral("%1-%2-%3").arg(rs.integer("CodigoEmpresa"))
                     .arg(rs.integer("CodigoEmpregado")).arg(rs.text("DataFolga").trimmed());
        return r;
    }
    std::unique_ptr<MDIPrincipalPonto> principal;
};

} // namespace

TEST_F(DbEscalaFolga, ListsTheCompanysEmployeesButExemptAndOutsideTheStructures) {
    ui::ScriptedDialogs s;
    auto* w = Abre();
    ASSERT_NE(w, nullptr);
    QStringList itens;
    for (int i = 0; i < w->txtCodigo->count(); ++i) itens << w->txtCodigo->itemText(i);
    // In name order; the dismissed employee is listed, as no competence month is set.
    EXPECT_EQ(itens, (QStringList{"    25-Ana", "    12-Bruno", "    31-Davi"}));

    // The exempt employee and the one outside the structures get the same message as a code that
    // does not exist, and nobody is shown.
    for (const char* codigo : {"30", "32"}) {
        Mostra(w, codigo);
        EXPECT_EQ(w->EmpregadoMostrado(), 0) << codigo;
    }
    EXPECT_EQ(s.messages(), (QStringList{"Empregado não Cadastrado!", "Empregado não Cadastrado!"}));

    // An item chosen from the list keeps its right-aligned code.
    w->txtCodigo->setCurrentIndex(1);
    w->txtCodigo_LostFocus();
    // Leaving the box cuts "    12-Bruno" down to the code, still right-aligned in six places.
    EXPECT_EQ(w->txtCodigo->currentText(), "    12");
    EXPECT_EQ(w->EmpregadoMostrado(), 12);
    EXPECT_EQ(Texto(w, "txtNome"), "Bruno");
    EXPECT_EQ(Texto(w, "txtEstruturaOrganizacional"), "0102");
    Mostra(w, "25");
    EXPECT_EQ(Texto(w, "txtEstruturaOrganizacional"), "0101-Produção");

    // Navigation follows the name order.
    principal->ClicaBarraFer("BtnProximo");
    // From Ana, 25, the next is Bruno, 12: a lower code but a later name.
    EXPECT_EQ(w->EmpregadoMostrado(), 12);
    principal->ClicaBarraFer("BtnUltimo");
    EXPECT_EQ(w->EmpregadoMostrado(), 31);
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbEscalaFolga, TogglesOnlyInChangeMode) {
    // Two employees with neighbouring days, so a calendar or a toggle that ignored the employee
    // would show it.
    Folga(1, 25, "20240305");
    Folga(1, 12, "20240306");
    ui::ScriptedDialogs s;
    auto* w = Abre();
    ASSERT_NE(w, nullptr);
    Mostra(w, "25");
    EXPECT_EQ(w->LinhasFolgas(), QStringList{"05/03/2024-Ter"});
    EXPECT_FALSE(w->MonthView1->isBold(D("20240306")));  // another employee's

    // In consultation, clicking a free day and a marked one must change nothing.
    Clica(w, D("20240306"));
    Clica(w, D("20240305"));
    EXPECT_EQ(Folgas(), (QStringList{"1-12-20240306", "1-25-20240305"}));

    w->cmdAlterar->click();
    EXPECT_EQ(w->cmdAlterar->text(), "C&onsultar");
    // In change mode the same two clicks add the free day and remove the marked one, so the rows
    // swap from the 5th to the 6th.
    Clica(w, D("20240306"));
    Clica(w, D("20240305"));
    EXPECT_EQ(Folgas(), (QStringList{"1-12-20240306", "1-25-20240306"}));
    EXPECT_EQ(w->LinhasFolgas(), QStringList{"06/03/2024-Qua"});
    // Key of company, employee and day, ending in 01 for a day added and 03 for one removed. The
    // clicks made in consultation left no record.
    EXPECT_EQ(Auditoria(), (QStringList{"1-25-20240306|08|604|01", "1-25-20240305|08|604|03"}));

    // The mode outlasts a change of employee.
    Mostra(w, "12");
    Clica(w, D("20240306"));
    EXPECT_EQ(Folgas(), QStringList{"1-25-20240306"});
    // A second press ends change mode, so the click on the 7th writes nothing.
    w->cmdAlterar->click();
    Clica(w, D("20240307"));
    EXPECT_EQ(Folgas(), QStringList{"1-25-20240306"});
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbEscalaFolga, GenerationReplacesOnlyItsEmployeesPeriod) {
    // 29 February and 1 April lie one day outside the period on either side, and the 10 March rows
    // belong to another employee and another company. These must survive; the 15th must not.
    Folga(1, 25, "20240229");
    Folga(1, 25, "20240315");  // a worked day of the new cycle
    Folga(1, 25, "20240401");
    Folga(1, 12, "20240310");
    Folga(2, 25, "20240310");
    // Fixes today before the window opens, as the calendar starts from it.
    testdb::RelogioFixo relogio;
    ui::ScriptedDialogs s;
    auto* w = Abre();
    ASSERT_NE(w, nullptr);
    Mostra(w, "25");
    w->cmdCalcular->click();
    // While the period is being typed, the code box and the navigation are locked, so the employee
    // cannot change under the calculation.
    EXPECT_FALSE(w->txtCodigo->isEnabled());
    EXPECT_FALSE(principal->BotaoHabilitado("BtnProximo"));
    w->dtpDataInicio->setDate(QDate(2024, 3, 1));
    w->dtpDataFim->setDate(QDate(2024, 3, 31));
    w->dtpDataFim_LostFocus();
    w->txtDiasTrabalhados->setText("5");
    w->txtDiasTrabalhados_LostFocus();
    w->txtDiasFolga->setText("2");
    // Queued before the last field is left, since leaving it asks the question and, once
    // confirmed, writes the scale.
    s.answer(true, "Confirma o cálculo de  2 de Folga para cada  5 Trabalhados de 01/03/2024 a "
                   "31/03/2024 ?");
    w->txtDiasFolga_LostFocus();

    // From 1 March, five days worked and two off give 6-7, 13-14, 20-21 and 27-28; the 29th to the
    // 31st are worked days of an unfinished cycle. The old 15th is gone because the period is
    // cleared before it is filled.
    EXPECT_EQ(Folgas(),
              (QStringList{"1-12-20240310", "1-25-20240229", "1-25-20240306", "1-25-20240307",
                           "1-25-20240313", "1-25-20240314", "1-25-20240320", "1-25-20240321",
                           "1-25-20240327", "1-25-20240328", "1-25-20240401", "2-25-20240310"}));
    // One record covers the whole generation, with the period in its key, and not one per day.
    EXPECT_EQ(Auditoria(), QStringList{"1-25-20240301-20240331|08|604|06"});
    EXPECT_TRUE(w->txtCodigo->isEnabled());
    EXPECT_TRUE(principal->BotaoHabilitado("BtnProximo"));
    // The display that follows starts from today; back on March 2024 it lists the range.
    w->MonthView1->setDate(QDate(2024, 3, 1));
    EXPECT_EQ(w->LinhasFolgas(),
              (QStringList{"29/02/2024-Qui", "06/03/2024-Qua", "07/03/2024-Qui", "13/03/2024-Qua",
                           "14/03/2024-Qui", "20/03/2024-Qua", "21/03/2024-Qui", "27/03/2024-Qua",
                           "28/03/2024-Qui", "01/04/2024-Seg"}));

    // The period deletion: the employee's rows of the period only, no audit record.
    w->cmdExcluir->click();
    EXPECT_EQ(w->lblPeriodo->text(), "Período p/ Excluir - De:");
    // Both ends are included: the 14th and the 20th go, while the 13th and the 21st stay.
    w->dtpDataInicio->setDate(QDate(2024, 3, 14));
    w->dtpDataFim->setDate(QDate(2024, 3, 20));
    s.answer(true, "Confirma a exclusão da Escala de Folga de 14/03/2024 a 20/03/2024 ?");
    // A deletion needs no day counts, so leaving the end date already asks for confirmation.
    w->dtpDataFim_LostFocus();
    EXPECT_EQ(Folgas(),
              (QStringList{"1-12-20240310", "1-25-20240229", "1-25-20240306", "1-25-20240307",
                           "1-25-20240313", "1-25-20240321", "1-25-20240327", "1-25-20240328",
                           "1-25-20240401", "2-25-20240310"}));
    // Still the generation's single record.
    EXPECT_EQ(Auditoria().size(), 1);
    EXPECT_EQ(w->lblPeriodo->text(), "Período p/ Cálculo - De:");
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbEscalaFolga, RefusedInputWritesNothing) {
    ui::ScriptedDialogs s;
    auto* w = Abre();
    ASSERT_NE(w, nullptr);
    // Pressed before an employee is shown, which gives the first message; the press after Mostra
    // is the one that opens the input.
    w->cmdCalcular->click();
    Mostra(w, "25");
    w->cmdCalcular->click();
    w->dtpDataInicio->setDate(QDate(2024, 3, 1));
    // An end equal to the start is refused; it has to be later.
    w->dtpDataFim->setDate(QDate(2024, 3, 1));
    w->dtpDataFim_LostFocus();
    w->dtpDataFim->setDate(QDate(2024, 3, 7));
    // Left while still empty, for the message about its own count; the days-off box is then
    // treated the same way.
    w->txtDiasTrabalhados_LostFocus();
    w->txtDiasTrabalhados->setText("5");
    w->txtDiasFolga_LostFocus();
    w->txtDiasFolga->setText("2");
    // Both counts are valid now, but 1 to 7 March is no longer than one cycle of 5 + 2 = 7 days
    // and is refused, with no question asked.
    w->txtDiasFolga_LostFocus();
    EXPECT_EQ(s.messages(),
              (QStringList{"Selecione um empregado para calcular a Escala de Folga",
                           "Data final do cálculo da Escala de Folga deve ser maior que a Data "
                           "Inicial !",
                           "Quantidade de dias Trabalhados inválido !",
                           "Quantidade de dias de Folga inválido !",
                           "Período para cálculo inválido !"}));
    EXPECT_TRUE(w->txtDiasFolga->isEnabled());  // still in generation input
    EXPECT_EQ(Folgas(), QStringList{});
    EXPECT_EQ(Auditoria(), QStringList{});
    EXPECT_EQ(s.expectNoMore(), "");
}

// Coming back from another window hands the window's own flags to the toolbar again: during
// an input no navigation can change whose scale is written.
TEST_F(DbEscalaFolga, ActivationHandsItsFlagsAgain) {
    ui::ScriptedDialogs s;
    auto* w = Abre();
    ASSERT_NE(w, nullptr);
    Mostra(w, "25");
    // Opens the generation input, so the scale's flags differ from those the states window will
    // set.
    w->cmdCalcular->click();
    principal->ClicaMenu("MnuEstados");
    EXPECT_TRUE(principal->BotaoHabilitado("BtnIncluir"));
    // The scale is already open, so this brings it back to the front with its input still under
    // way.
    AbreJanela("FrmEscalaFolga");
    EXPECT_EQ(principal->JanelaAtiva(), "FrmEscalaFolga");
    EXPECT_FALSE(principal->BotaoHabilitado("BtnProximo"));
    EXPECT_FALSE(principal->BotaoHabilitado("BtnIncluir"));
    // The option code also returns to the scale's own, the 604 seen in its audit records.
    EXPECT_EQ(gOpcao, "604");
}
