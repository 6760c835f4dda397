// The national and the regional holiday calendars through the main window's menu: a click on
// a day stores or deletes its row with its audit record, the side list follows the loaded
// rows in date order, and a national holiday cannot be changed in the regional calendar.
#include "CadastroTeste.h"
#include "core/Globals.h"
#include "platform/ui/BoldDayCalendar.h"
#include "registers/FrmFeriadosNacionais.h"
#include "registers/FrmFeriadosRegionais.h"
#include <QtTest/QTest>
#include "support/DatasTeste.h"

namespace {

class DbCalendarios : public DbCadastroBase {
protected:
    void SetUp() override {
        DbCadastroBase::SetUp();
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial) values (1, 'Um')");
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial) values (2, 'Dois')");
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                      "MesCorrente) values (1, '', ' ')");
        principal = AbrePrincipalComCadastros();
    }
    void TearDown() override {
        FechaPrincipal(principal);
        DbCadastroBase::TearDown();
    }
    // Opens the window from its menu entry on the months from March 2024.
    template <class Janela>
    Janela* Abre(const char* menu, const char* nome) {
        principal->ClicaMenu(menu);
        auto* w = qobject_cast<Janela*>(JanelaAberta(nome));
        if (w) w->MonthView1->setDate(QDate(2024, 3, 1));
        return w;
    }
    // A click on the day, where the calendar draws it.
    static void Clica(JanelaFeriados* w, const QDate& d) {
        const QRect r = w->MonthView1->dayRect(d);
        ASSERT_FALSE(r.isEmpty()) << d.toString().toStdString();
        QTest::mouseClick(w->MonthView1, Qt::LeftButton, {}, r.center());
    }
    static QStringList Datas(const QString& sql, const QVariantList& v = {}) {
        db::Recordset rs(gConexao);
        rs.open(sql, v);
        QStringList r;
        for (; !rs.eof(); rs.moveNext()) r << rs.value(0).toString().trimmed();
        return r;
    }
    static QStringList Nacionais() {
        return Datas("Select DataFeriado from dnvFeriadosNacionais Order by DataFeriado");
    }
    static QStringList Regionais(int empresa) {
        return Datas("Select DataFeriado from dnvFeriadosRegionais where CodigoEmpresa = ? "
                     "Order by DataFeriado", {empresa});
    }
    std::unique_ptr<MDIPrincipalPonto> principal;
};

} // namespace

TEST_F(DbCalendarios, NationalClickStoresThenDeletesWithAudit) {
    ui::ScriptedDialogs s;
    auto* w = Abre<FrmFeriadosNacionais>("MnuFeriadosNacionais", "FrmFeriadosNacionais");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->faixa().inicio, D("20240225"));
    EXPECT_EQ(w->faixa().fim, D("20240831"));
    EXPECT_EQ(gDataInicial, "20240225");
    EXPECT_EQ(gDataFinal, "20240831");

    Clica(w, D("20240305"));
    EXPECT_EQ(Nacionais(), QStringList{"20240305"});
    EXPECT_TRUE(w->MonthView1->isBold(D("20240305")));
    EXPECT_EQ(w->LinhasLista(), QStringList{"05/03/2024"});
    EXPECT_EQ(Auditoria(), QStringList{"20240305|01|010|01"});

    Clica(w, D("20240305"));
    EXPECT_EQ(Nacionais(), QStringList{});
    EXPECT_FALSE(w->MonthView1->isBold(D("20240305")));
    EXPECT_EQ(w->LinhasLista(), QStringList{});
    EXPECT_EQ(Auditoria(), (QStringList{"20240305|01|010|01", "20240305|01|010|03"}));

    // The days drawn before the first month and after the sixth belong to the range.
    Clica(w, D("20240226"));
    Clica(w, D("20240831"));
    EXPECT_EQ(Nacionais(), (QStringList{"20240226", "20240831"}));
    // Outside the loaded range nothing is written.
    w->DateClick(D("20240901"));
    w->DateClick(D("20240224"));
    EXPECT_EQ(Nacionais(), (QStringList{"20240226", "20240831"}));
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbCalendarios, ReloadOnlyWhenTheMonthsMoveAndInDateOrder) {
    for (const char* d : {"20240320", "20240302", "20240901"})
        gConexao.exec("Insert into dnvFeriadosNacionais (DataFeriado) values (?)", {d});
    auto* w = Abre<FrmFeriadosNacionais>("MnuFeriadosNacionais", "FrmFeriadosNacionais");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->LinhasLista(), (QStringList{"02/03/2024", "20/03/2024"}));
    EXPECT_FALSE(w->MonthView1->isBold(D("20240901")));

    // Another workstation's row is seen only when the months move.
    gConexao.exec("Insert into dnvFeriadosNacionais (DataFeriado) values ('20240310')");
    w->VisibleRangeChange();
    EXPECT_EQ(w->LinhasLista(), (QStringList{"02/03/2024", "20/03/2024"}));
    w->MonthView1->showNextMonth();  // from 31 March 2024 to 5 October 2024
    EXPECT_EQ(w->LinhasLista(), QStringList{"01/09/2024"});
    EXPECT_TRUE(w->MonthView1->isBold(D("20240901")));
    w->MonthView1->showPreviousMonth();
    w->MonthView1->showPreviousMonth();  // from 28 January 2024
    EXPECT_EQ(w->LinhasLista(), (QStringList{"02/03/2024", "10/03/2024", "20/03/2024"}));
}

// A day drawn bold whose row another workstation deleted: the click clears the mark and
// writes nothing.
TEST_F(DbCalendarios, BoldDayWithoutARowWritesNothing) {
    gConexao.exec("Insert into dnvFeriadosNacionais (DataFeriado) values ('20240310')");
    auto* w = Abre<FrmFeriadosNacionais>("MnuFeriadosNacionais", "FrmFeriadosNacionais");
    ASSERT_NE(w, nullptr);
    gConexao.exec("Delete from dnvFeriadosNacionais");
    Clica(w, D("20240312"));  // stores the 12th; the requery no longer holds the 10th
    EXPECT_TRUE(w->MonthView1->isBold(D("20240310")));
    EXPECT_EQ(w->LinhasLista(), QStringList{"12/03/2024"});

    Clica(w, D("20240310"));
    EXPECT_FALSE(w->MonthView1->isBold(D("20240310")));
    EXPECT_EQ(Nacionais(), QStringList{"20240312"});
    EXPECT_EQ(Auditoria(), QStringList{"20240312|01|010|01"});

    // A day another workstation stored since the load: no second row, no audit.
    gConexao.exec("Insert into dnvFeriadosNacionais (DataFeriado) values ('20240314')");
    Clica(w, D("20240314"));
    EXPECT_EQ(Nacionais(), (QStringList{"20240312", "20240314"}));
    EXPECT_EQ(Auditoria(), QStringList{"20240312|01|010|01"});
    EXPECT_EQ(w->LinhasLista(), (QStringList{"12/03/2024", "14/03/2024"}));
}

TEST_F(DbCalendarios, RegionalKeepsTheCompanysRowsAndRefusesNationalDates) {
    gConexao.exec("Insert into dnvFeriadosNacionais (DataFeriado) values ('20240305')");
    using Regional = std::pair<int, const char*>;
    for (auto [e, d] : std::initializer_list<Regional>{{1, "20240320"}, {1, "20240302"},
                                                       {1, "20240305"}, {2, "20240304"}})
        gConexao.exec("Insert into dnvFeriadosRegionais (CodigoEmpresa, DataFeriado) values (?, ?)",
                      {e, d});
    ui::ScriptedDialogs s;
    auto* w = Abre<FrmFeriadosRegionais>("MnuFeriadosRegionais", "FrmFeriadosRegionais");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->mEmpresa, 1);
    EXPECT_EQ(w->LinhasLista(),
              (QStringList{"05/03/2024 (N)", "02/03/2024", "05/03/2024", "20/03/2024"}));
    EXPECT_FALSE(w->MonthView1->isBold(D("20240304")));  // another company's

    // A national holiday, bold: refused, and drawn bold again.
    Clica(w, D("20240305"));
    EXPECT_EQ(s.messages(), QStringList{"05/03/2024 é um Feriado Nacional!"});
    EXPECT_TRUE(w->MonthView1->isBold(D("20240305")));
    EXPECT_EQ(Regionais(1), (QStringList{"20240302", "20240305", "20240320"}));

    Clica(w, D("20240304"));
    Clica(w, D("20240320"));
    EXPECT_EQ(Regionais(1), (QStringList{"20240302", "20240304", "20240305"}));
    EXPECT_EQ(Regionais(2), QStringList{"20240304"});
    EXPECT_EQ(Nacionais(), QStringList{"20240305"});
    EXPECT_EQ(Auditoria(), (QStringList{"1-20240304|01|033|01", "1-20240320|01|033|03"}));
    EXPECT_EQ(w->LinhasLista(),
              (QStringList{"05/03/2024 (N)", "02/03/2024", "04/03/2024", "05/03/2024"}));

    // The company it opened with, whatever becomes current later.
    gEmpresa = 2;
    Clica(w, D("20240306"));
    EXPECT_EQ(Regionais(1), (QStringList{"20240302", "20240304", "20240305", "20240306"}));
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbCalendarios, WithoutCurrentCompanyRegionalAndDaysOffRefuseToOpen) {
    gEmpresa = 0;
    ui::ScriptedDialogs s;
    principal->ClicaMenu("MnuFeriadosRegionais");
    principal->ClicaMenu("MnuEscalaFolga");
    EXPECT_EQ(JanelaAberta("FrmFeriadosRegionais"), nullptr);
    EXPECT_EQ(JanelaAberta("FrmEscalaFolga"), nullptr);
    EXPECT_EQ(s.messages(),
              (QStringList{"Selecione uma empresa para manter os Feriados Regionais!",
                           "Selecione uma empresa para manter a Escala de Folga!"}));
    // The national calendar needs no company.
    principal->ClicaMenu("MnuFeriadosNacionais");
    EXPECT_NE(JanelaAberta("FrmFeriadosNacionais"), nullptr);
}
