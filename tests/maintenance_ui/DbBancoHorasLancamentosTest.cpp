// The manual hours-bank entries through the main window: the balance over every movement,
// the refusals on automatic and excuse movements, a manual credit inserted, changed and
// deleted with its audit, and the credit kept by a recalculation.
#include "ManutencaoTeste.h"
#include "maintenance/ui/FrmBancoHorasLancamentos.h"
#include "core/Relogio.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/DigitacaoData.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

using namespace manutencaoteste;

namespace {

class DbBancoHorasLancamentos : public SemanaCalculada {
protected:
    void SetUp() override {
        SemanaCalculada::SetUp();
        gSeparadorDecimal = QStringLiteral(",");
        gConexao.exec("DELETE FROM dnvBancoHoras");
        movimento("20240305", "000001", 0, 1.30, "A", "HORAS EXTRAS");
        movimento("20240305", "000003", 0, 0.45, "J", "HORAS EXTRAS");
        movimento("20240306", "000001", 3.00, 0, "A", "FALTA");
        gConexao.exec("DELETE FROM dnvLOG");
    }
    void movimento(const char* data, const char* seq, double debito, double credito, const char* tipo,
                   const char* historico) {
        gConexao.exec("INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, "
                      "HorasDebito, HorasCredito, Tipo) VALUES (1, 123, ?, ?, ?, ?, ?, ?)",
                      {QString::fromLatin1(data), QString::fromLatin1(seq), QString::fromLatin1(historico), debito,
                       credito, QString::fromLatin1(tipo)});
    }
    QStringList movimentos() {
        db::Recordset rs(gConexao);
        rs.open("Select Data, Sequencia, HorasDebito, HorasCredito, Tipo, Historico from dnvBancoHoras "
                "order by Data, Sequencia");
        QStringList r;
        for (; !rs.eof(); rs.moveNext())
            r << QStringList{rs.text("Data").trimmed(), rs.text("Sequencia").trimmed(),
                             QString::number(rs.cents("HorasDebito")), QString::number(rs.cents("HorasCredito")),
                             rs.text("Tipo").trimmed(), rs.text("Historico").trimmed()}
                     .join('/');
        return r;
    }
    FrmBancoHorasLancamentos* abre() {
        principal->ClicaMenu(QStringLiteral("MnuLancamentosBancoHoras"));
        return qobject_cast<FrmBancoHorasLancamentos*>(JanelaAberta("FrmBancoHorasLancamentos"));
    }
    void clica(const char* botao) { principal->ClicaBarraFer(QString::fromLatin1(botao)); }
    // The grid row of a movement (latest date first).
    int linha(FrmBancoHorasLancamentos* j, const char* data, const char* seq) {
        for (int r = 0; r < j->mRsLancamentos.recordCount(); ++r)
            if (j->mRsLancamentos.valueAt(r, "Data").toString().trimmed() == QLatin1String(data) &&
                j->mRsLancamentos.valueAt(r, "Sequencia").toString().trimmed() == QLatin1String(seq))
                return r;
        return -1;
    }
};

TEST_F(DbBancoHorasLancamentos, ManualCreditInsertedChangedDeletedAndKeptByTheCalculation) {
    ui::ScriptedDialogs s;
    FrmBancoHorasLancamentos* j = abre();
    ASSERT_NE(j, nullptr);
    EXPECT_FALSE(j->txtHoras->isEnabled());
    EXPECT_EQ(j->legendaGrade(), QStringLiteral("Lançamentos Banco de Horas"));
    clica("BtnPrimeiro");
    EXPECT_EQ(j->txtNome->text(), QStringLiteral("ANA"));
    EXPECT_EQ(j->legendaGrade(), QStringLiteral("Lançamentos Banco de Horas - Saldo Atual: -0,45"));
    EXPECT_EQ(j->mRsLancamentos.valueAt(0, "Data").toString().trimmed(), QStringLiteral("20240306"));

    // The latest movement is automatic: refused both ways.
    clica("BtnAlterar");
    clica("BtnExcluir");
    EXPECT_EQ(s.shown(), (QStringList{"Somente lançamentos manuais podem ser alterados.",
                                      "Somente lançamentos manuais podem ser excluídos."}));

    // Insert: every check again at the save, then the next sequence of the date.
    clica("BtnIncluir");
    j->txtCodigo->setEditText(QStringLiteral("   123-ANA"));
    j->txtCodigo_LostFocus();
    EXPECT_EQ(j->txtCodigo->currentText(), QStringLiteral("123"));
    j->dtpDataLancamento->setDate(kTer);
    j->optCredito->setChecked(true);
    j->txtHoras->setText(QStringLiteral("1,60"));
    clica("BtnGravar");
    EXPECT_EQ(s.shown().mid(2), (QStringList{"Histórico é um campo obrigatório!",
                                             "Quantidade de Horas com 60 minutos ou mais: os minutos vão de 00 a 59 (formato HHH,MM)"}));
    EXPECT_EQ(j->mModo, QStringLiteral("I"));
    j->txtHistorico->setText(QStringLiteral("CREDITO MANUAL"));
    j->txtHoras->setText(QStringLiteral("12"));
    j->txtHoras_LostFocus();
    EXPECT_EQ(j->txtHoras->text(), QStringLiteral(" 12,00"));
    clica("BtnGravar");
    EXPECT_EQ(j->mModo, QStringLiteral(" "));
    EXPECT_EQ(movimentos(), (QStringList{"20240305/000001/0/130/A/HORAS EXTRAS", "20240305/000003/0/45/J/HORAS EXTRAS",
                                         "20240305/000004/0/1200/M/CREDITO MANUAL", "20240306/000001/300/0/A/FALTA"}));
    EXPECT_EQ(j->legendaGrade(), QStringLiteral("Lançamentos Banco de Horas - Saldo Atual: 11,15"));

    // Change it from its grid row, then delete it.
    j->DataGrid1_RowClick(linha(j, "20240305", "000004"));
    clica("BtnAlterar");
    EXPECT_FALSE(j->dtpDataLancamento->isEnabled());
    j->DataGrid1_RowClick(linha(j, "20240306", "000001"));  // ignored while editing
    j->txtHoras->setText(QStringLiteral("1,00"));
    clica("BtnGravar");
    EXPECT_EQ(movimentos()[2], QStringLiteral("20240305/000004/0/100/M/CREDITO MANUAL"));

    // The recalculation keeps a manual movement.
    calcula();
    EXPECT_TRUE(movimentos().contains(QStringLiteral("20240305/000004/0/100/M/CREDITO MANUAL")));

    j->DataGrid1_RowClick(linha(j, "20240305", "000004"));
    s.answer(true, QStringLiteral("Confirma Exclusão ?"));
    clica("BtnExcluir");
    EXPECT_FALSE(movimentos().join(' ').contains(QStringLiteral("/M/")));
    EXPECT_EQ(auditoria(), (QStringList{"1-123-20240305|08|623|01", "1-123-20240305|08|623|02",
                                        "1-123-20240305|08|623|03"}));
    EXPECT_EQ(s.expectNoMore(), std::string());
}

// After "Incl" the code box is empty, so that a code typed into it is the code; the hours
// may be typed as a clock shows them.
TEST_F(DbBancoHorasLancamentos, NewEntryTakesATypedCodeAndClockHours) {
    ui::ScriptedDialogs s;
    FrmBancoHorasLancamentos* j = abre();
    ASSERT_NE(j, nullptr);
    clica("BtnIncluir");
    EXPECT_EQ(j->txtCodigo->currentText(), QString());
    j->txtCodigo->lineEdit()->insert(QStringLiteral("123"));
    j->txtCodigo_LostFocus();
    EXPECT_EQ(j->txtNome->text(), QStringLiteral("ANA"));
    EXPECT_EQ(j->txtCodigo->currentText(), QStringLiteral("123"));
    j->txtHoras->setText(QStringLiteral("04:00"));
    j->txtHoras_LostFocus();
    EXPECT_EQ(j->txtHoras->text(), QStringLiteral("  4,00"));
    EXPECT_EQ(s.shown(), QStringList());
}

}  // namespace

namespace {

// The entry's date typed by keys: taken whole or refused aloud, and the entry filed on the
// date typed.
TEST_F(DbBancoHorasLancamentos, TheDateTypedByKeysIsTheEntrysDate) {
    ui::ScriptedDialogs s;
    FrmBancoHorasLancamentos* j = abre();
    ASSERT_NE(j, nullptr);
    clica("BtnIncluir");
    j->txtCodigo->setEditText(QStringLiteral("123"));
    j->txtCodigo_LostFocus();
    testdata::VerificaDigitacao(j->dtpDataLancamento, j->txtHistorico);
    testdata::DigitaNaData(j->dtpDataLancamento, 1, "07032024");
    j->optCredito->setChecked(true);
    j->txtHoras->setText(QStringLiteral("1,00"));
    j->txtHistorico->setText(QStringLiteral("CREDITO MANUAL"));
    clica("BtnGravar");
    EXPECT_EQ(j->mModo, QStringLiteral(" "));
    EXPECT_EQ(movimentos(), (QStringList{"20240305/000001/0/130/A/HORAS EXTRAS", "20240305/000003/0/45/J/HORAS EXTRAS",
                                         "20240306/000001/300/0/A/FALTA", "20240307/000001/0/100/M/CREDITO MANUAL"}));
    EXPECT_EQ(s.shown(), QStringList());
}

// The write of a new entry forced to fail: nothing written, the database's message shown,
// the insert kept with what was typed.
TEST_F(DbBancoHorasLancamentos, AFailedWriteKeepsTheDatabaseAsItWas) {
    if (gConexao.engine() == db::Engine::PostgreSQL) {
        gConexao.exec("CREATE FUNCTION falha_forcada() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'falha forçada'; "
                      "END $$ LANGUAGE plpgsql");
        gConexao.exec("CREATE TRIGGER falha BEFORE INSERT ON dnvBancoHoras FOR EACH ROW EXECUTE FUNCTION falha_forcada()");
    } else {
        gConexao.exec("CREATE TRIGGER falha BEFORE INSERT ON dnvBancoHoras BEGIN SELECT RAISE(ABORT, 'falha forçada'); END");
    }
    const QStringList antes = movimentos();
    ui::ScriptedDialogs s;
    FrmBancoHorasLancamentos* j = abre();
    ASSERT_NE(j, nullptr);
    clica("BtnIncluir");
    j->txtCodigo->setEditText(QStringLiteral("123"));
    j->txtHistorico->setText(QStringLiteral("CREDITO"));
    j->txtHoras->setText(QStringLiteral("1,00"));
    clica("BtnGravar");
    ASSERT_EQ(s.shown().size(), 1);
    EXPECT_TRUE(s.shown()[0].contains(QStringLiteral("falha forçada"))) << s.shown()[0].toStdString();
    EXPECT_EQ(movimentos(), antes);
    EXPECT_EQ(j->mModo, QStringLiteral("I"));
    EXPECT_EQ(j->txtHistorico->text(), QStringLiteral("CREDITO"));
    EXPECT_EQ(auditoria(), QStringList());
}

}  // namespace

namespace {

// A search for a code not in the list leaves a blank, disabled window with no message; an
// empty code box shows the first employee; an employee without movements shows today, the
// debit option and the caption without a balance.
TEST_F(DbBancoHorasLancamentos, SearchAndAnEmployeeWithoutMovements) {
    empregado({124, "BRUNO"});
    ui::ScriptedDialogs s;
    FrmBancoHorasLancamentos* j = abre();
    ASSERT_NE(j, nullptr);
    clica("BtnProcurar");
    j->txtCodigo->setEditText(QStringLiteral("999"));
    clica("BtnConfirmar");
    EXPECT_EQ(j->txtNome->text(), QString());
    EXPECT_EQ(j->mModo, QStringLiteral(" "));
    clica("BtnProcurar");
    clica("BtnConfirmar");
    EXPECT_EQ(j->txtNome->text(), QStringLiteral("ANA"));
    clica("BtnProximo");
    EXPECT_EQ(j->txtNome->text(), QStringLiteral("BRUNO"));
    EXPECT_EQ(j->legendaGrade(), QStringLiteral("Lançamentos Banco de Horas"));
    EXPECT_TRUE(j->optDebito->isChecked());
    // No movement: the date a new one would take, the first day of the company's period.
    EXPECT_EQ(gConexao.scalar("SELECT ApontamentoInicio FROM dnvEmpresas WHERE Codigo = 1").toString(), "20240304");
    EXPECT_EQ(j->dtpDataLancamento->date(), kSeg);
    clica("BtnAlterar");  // no movement shown: nothing to change
    EXPECT_EQ(j->mModo, QStringLiteral(" "));
    EXPECT_EQ(s.shown(), QStringList());
}

}  // namespace

namespace {

// A change is checked as an insert is: without history or hours it is refused with the
// insert's messages and nothing is written. The window reads the shown employee's movements
// only, and a new entry takes the next sequence of that employee's date.
TEST_F(DbBancoHorasLancamentos, AChangeIsCheckedAsAnInsertAndOnlyTheEmployeesMovementsAreRead) {
    empregado({124, "BRUNO"});
    gConexao.exec("INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, "
                  "HorasDebito, HorasCredito, Tipo) VALUES (1, 124, '20240305', '000007', 'OUTRO', 0, 1, 'M')");
    movimento("20240307", "000001", 0, 2.00, "M", "CREDITO");
    const QStringList antes = movimentos();
    ui::ScriptedDialogs s;
    FrmBancoHorasLancamentos* j = abre();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->mRsBancoHoras.recordCount(), 0);  // no employee shown yet
    clica("BtnPrimeiro");
    EXPECT_EQ(j->mRsBancoHoras.recordCount(), 4);  // Ana's, not Bruno's
    const struct {
        const char* historico;
        const char* horas;
        QStringList mensagens;
    } casos[] = {
        {"", "1,00", {"Histórico é um campo obrigatório!"}},
        {"CREDITO", "", {"Quantidade de Horas é um campo obrigatório!"}},
        {"  ", "0", {"Histórico é um campo obrigatório!", "Quantidade de Horas é um campo obrigatório!"}},
        {"CREDITO", "1,75", {"Quantidade de Horas com 60 minutos ou mais: os minutos vão de 00 a 59 (formato HHH,MM)"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.historico + std::string("/") + c.horas);
        const qsizetype vistas = s.shown().size();
        j->DataGrid1_RowClick(linha(j, "20240307", "000001"));
        clica("BtnAlterar");
        ASSERT_EQ(j->mModo, QStringLiteral("A"));
        j->txtHistorico->setText(QString::fromUtf8(c.historico));
        j->txtHoras->setText(QString::fromLatin1(c.horas));
        clica("BtnGravar");
        EXPECT_EQ(s.shown().mid(vistas), c.mensagens);
        EXPECT_EQ(j->mModo, QStringLiteral("A"));
        EXPECT_EQ(movimentos(), antes);
        s.answer(true);
        clica("BtnCancelar");
    }

    // A new entry of Ana's on Bruno's date: Bruno's sequence is not hers.
    clica("BtnIncluir");
    j->txtCodigo->setEditText(QStringLiteral("123"));
    j->txtCodigo_LostFocus();
    j->dtpDataLancamento->setDate(kTer);
    j->txtHistorico->setText(QStringLiteral("DEBITO"));
    j->txtHoras->setText(QStringLiteral("0,30"));
    clica("BtnGravar");
    EXPECT_EQ(j->mModo, QStringLiteral(" "));
    EXPECT_TRUE(movimentos().contains(QStringLiteral("20240305/000004/30/0/M/DEBITO"))) << movimentos().join(' ').toStdString();
    EXPECT_EQ(j->mRsBancoHoras.recordCount(), 5);
    EXPECT_EQ(j->txtNome->text(), QStringLiteral("ANA"));
}

}  // namespace

namespace {

// A new entry, and the empty window, propose the first day of the company's period; with no
// period on the company, the date of its latest entry; with no entry either, today.
TEST_F(DbBancoHorasLancamentos, ANewEntryProposesThePeriodInUse) {
    ui::ScriptedDialogs s;
    const struct {
        const char* nome;
        const char* inicio;
        bool movimentos;
        QDate proposta;
    } casos[] = {
        {"the company's period", "20240601", true, QDate(2024, 6, 1)},
        {"the latest entry", "", true, QDate(2024, 3, 6)},
        {"today", "", false, Agora().date()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        gConexao.exec("UPDATE dnvEmpresas SET ApontamentoInicio = ? WHERE Codigo = 1", {QString::fromLatin1(c.inicio)});
        if (!c.movimentos) gConexao.exec("DELETE FROM dnvBancoHoras");
        FrmBancoHorasLancamentos* j = abre();
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->dtpDataLancamento->date(), c.proposta);
        clica("BtnIncluir");
        EXPECT_EQ(j->dtpDataLancamento->date(), c.proposta);
        s.answer(true);
        clica("BtnCancelar");
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
