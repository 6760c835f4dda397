// The punch maintenance window through the main window: a calculated week of employee 123,
// its punches and a schedule time corrected, the save, and the recalculation after it.
#include "ManutencaoTeste.h"
#include "maintenance/ui/FrmHorariosTrabalhados.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/ScriptedDialogs.h"
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace manutencaoteste;

namespace {

const QString kGravadas = QStringLiteral("Marcações gravadas: os valores do dia mudam no próximo cálculo do período.");

class DbManutencaoHorarios : public SemanaCalculada {
protected:
    FrmHorariosTrabalhados* abre() {
        principal->ClicaMenu(QStringLiteral("MnuManutencaoHorarios"));
        auto* j = qobject_cast<FrmHorariosTrabalhados*>(JanelaAberta("FrmHorariosTrabalhados"));
        if (!j) return nullptr;
        j->dtpDataInicial->setDate(kSeg);
        j->dtpDataFinal->setDate(kSex);
        j->cmdEntrar->click();
        return j;
    }
    void carrega(FrmHorariosTrabalhados* j, const QString& codigo) {
        j->txtCodigo->setEditText(codigo);
        j->txtCodigo_LostFocus();
    }

};

// Confirm the period (stored as the company's), load 123, correct Thursday's entry in the
// panel and Monday's exit time in the grid, save: only those columns change, the audit has
// the load and the save; the next calculation follows the new punch.
TEST_F(DbManutencaoHorarios, CorrectedPunchesAreSavedAndTheCalculationFollowsThem) {
    const QVector<Apontamento> antes = semana();
    ASSERT_EQ(antes.size(), 5);
    ASSERT_GT(antes[3].atual.Atrasos, 0);  // late on Thursday
    ASSERT_GT(antes[1].atual.Faltas, 0);   // absent on Tuesday
    gConexao.exec("DELETE FROM dnvLOG");
    // The corrected punch's justification is registered: the save asks nothing.
    gConexao.exec("INSERT INTO dnvJustificativas (CodigoJustificativa, Descricao) VALUES (5, 'MEDICO')");

    ui::ScriptedDialogs s;
    FrmHorariosTrabalhados* j = abre();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(gConexao.scalar("SELECT ApontamentoInicio FROM dnvEmpresas WHERE Codigo = 1").toString().trimmed(),
              QStringLiteral("20240304"));
    EXPECT_EQ(j->txtCodigo->count(), 1);
    carrega(j, QStringLiteral("   123-ANA"));
    EXPECT_EQ(j->txtCodigo->currentText(), QStringLiteral("123"));
    EXPECT_EQ(j->txtSituacao->text(), QStringLiteral("Ativo"));
    ASSERT_EQ(j->DataGrid1->rowCount(), 5);
    EXPECT_EQ(j->DataGrid1->item(0, 2)->text(), QStringLiteral("04/03/2024"));

    // A blank panel writes nothing.
    j->cmdGravaAlteracao->click();
    EXPECT_EQ(j->linhas()[0].Apont[0], QStringLiteral("08.00"));

    j->DataGrid1_RowClick(3);
    EXPECT_EQ(j->txtApontTrat[0]->text(), QStringLiteral("08:10"));
    j->txtApontTrat[0]->setText(QStringLiteral("08:00"));
    j->lstJustif01[0]->setEditText(QStringLiteral("   5-MEDICO"));
    j->lstJustif01_LostFocus(0);
    EXPECT_EQ(j->lstJustif01[0]->currentText(), QStringLiteral("5"));
    j->cmdGravaAlteracao->click();
    j->DataGrid1->item(0, 10)->setText(QStringLiteral("17:30"));  // Hor.4 of Monday
    // A recalculation meanwhile writes no column of these edits: the save goes through.
    calcula();

    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    EXPECT_EQ(s.shown(), (QStringList{kGravadas, "Fim da tabela de empregados !"}));

    QVector<Apontamento> esperado = antes;
    esperado[3].Apont[0] = QStringLiteral("08.00");
    esperado[3].ApontJus[0] = 5;
    esperado[0].Horario[3] = QStringLiteral("17:30");
    EXPECT_EQ(semana(), esperado);
    EXPECT_EQ(auditoria(), (QStringList{"1-123-20240304-20240308|08|606|02", "1-123-20240304-20240308|08|606|02"}));

    calcula();
    const QVector<Apontamento> depois = semana();
    EXPECT_EQ(depois[3].atual.Atrasos, 0);
    EXPECT_EQ(depois[1].atual.Faltas, antes[1].atual.Faltas);
}

// Users on two connections change the same day: the first saves, the second is refused with
// the message and nothing of its work is written; a text VerHHora refuses names its day
// and column and writes nothing.
TEST_F(DbManutencaoHorarios, TheSecondOfTwoChangesToOneDayIsRefused) {
    ui::ScriptedDialogs s;
    FrmHorariosTrabalhados* j = abre();
    ASSERT_NE(j, nullptr);
    carrega(j, QStringLiteral("123"));
    // Another workstation changes Tuesday's first punch meanwhile.
    gConexao.exec("UPDATE dnvApontamentos SET Apont01 = '09.00' WHERE DataApontamento = '20240305'");
    j->DataGrid1->item(1, 11)->setText(QStringLiteral("07.00"));
    j->DataGrid1->item(4, 12)->setText(QStringLiteral("11.00"));
    s.answer(true);  // the two punches, included without justification, saved all the same
    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    EXPECT_EQ(s.messages(), QStringList{manutencao::MensagemConcorrencia()});
    const QVector<Apontamento> d = semana();
    EXPECT_EQ(d[1].Apont[0], QStringLiteral("09.00"));
    EXPECT_EQ(d[4].Apont[1], QStringLiteral("12.00"));

    s.answer(true, QStringLiteral("Confirma o cancelamento da Manutenção nos Horários, sem gravar ?"));
    principal->ClicaBarraFer(QStringLiteral("BtnCancelar"));
    carrega(j, QStringLiteral("123"));
    j->DataGrid1->item(2, 13)->setText(QStringLiteral("1230"));
    s.answer(true);  // the other workstation's 09.00 has no justification either
    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    const QString recusa = s.shown().last();
    EXPECT_TRUE(recusa.contains(QStringLiteral("06/03/2024"))) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(QStringLiteral("Apont03")));
    EXPECT_EQ(s.expectNoMore(), std::string());
    EXPECT_EQ(semana()[2].Apont[2], QStringLiteral("13.00"));
}

// The save refuses, naming the day and the column, any punch or schedule time that the
// calculation would not read as a time of day, and writes nothing; what it writes, a
// recalculation reads (a day marked by "N" is no holiday). A cell the column guard forbids is
// never edited, whichever way the edit begins.
TEST_F(DbManutencaoHorarios, TheSaveWritesOnlyWhatTheCalculationReads) {
    const struct {
        const char* nome;
        int linha, coluna;
        const char* texto;
        const char* recusada;  // the column named in the refusal; nullptr: saved
        const char* data;
    } casos[] = {
        {"a blank inside the hour", 0, 7, "8 :00", "Horario1", "04/03/2024"},
        {"minutes above 59", 0, 10, "17:75", "Horario4", "04/03/2024"},
        {"letters", 4, 12, "ab:12", "Apont02", "08/03/2024"},
        {"a blank inside the minutes", 4, 13, "12. 5", "Apont03", "08/03/2024"},
        {"no digit at all", 4, 11, "xx.xx", "Apont01", "08/03/2024"},
        {"hours above 23", 3, 14, "24.00", "Apont04", "07/03/2024"},
        {"a mark typed N clears the holiday", 2, 4, "N", nullptr, nullptr},
        {"a valid exit", 4, 14, "17.30", nullptr, nullptr},
    };
    gConexao.exec("UPDATE dnvApontamentos SET Feriado = 'S' WHERE DataApontamento = '20240306'");
    ui::ScriptedDialogs s;
    FrmHorariosTrabalhados* j = abre();
    ASSERT_NE(j, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        carrega(j, QStringLiteral("123"));
        const QVector<Apontamento> antes = semana();
        const qsizetype vistas = s.messages().size();
        j->DataGrid1->item(c.linha, c.coluna)->setText(QString::fromLatin1(c.texto));
        // A valid punch moved is included without justification: saved all the same.
        if (!c.recusada && c.coluna != 4) s.answer(true);
        principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
        const QStringList novas = s.messages().mid(vistas);
        if (c.recusada) {
            ASSERT_EQ(novas.size(), 1);
            EXPECT_TRUE(novas[0].contains(QString::fromLatin1(c.recusada))) << novas[0].toStdString();
            EXPECT_TRUE(novas[0].contains(QString::fromLatin1(c.data))) << novas[0].toStdString();
            EXPECT_EQ(semana(), antes);
            s.answer(true);
            principal->ClicaBarraFer(QStringLiteral("BtnCancelar"));
            continue;
        }
        EXPECT_EQ(novas, (QStringList{kGravadas, "Fim da tabela de empregados !"}));
        calcula();
        const Apontamento dia = semana()[c.linha];
        EXPECT_GT(dia.atual.HorasTrabalhadas, 0);
        if (c.coluna == 4) EXPECT_EQ(dia.Feriado, QStringLiteral("N"));
        else EXPECT_EQ(dia.Apont[3], QString::fromLatin1(c.texto));
    }

    // Clock kind other than "M": the punches are the guard's, the schedule times are not.
    carrega(j, QStringLiteral("123"));
    QTableWidget* g = j->DataGrid1;
    for (const auto& [coluna, editavel] : {std::pair{11, false}, {20, false}, {3, false}, {10, true}}) {
        SCOPED_TRACE(coluna);
        EXPECT_EQ(bool(g->item(0, coluna)->flags() & Qt::ItemIsEditable), editavel);
        const QModelIndex i = g->model()->index(0, coluna);
        g->edit(i);  // as a double click, F2 or a key begin it
        EXPECT_EQ(g->indexWidget(i) != nullptr, editavel);  // the cell's editor
    }
}

}  // namespace

namespace {

// The last day's write forced to fail: no day written, the message shown, the edits kept
// in the window.
TEST_F(DbManutencaoHorarios, AFailedLastWriteLeavesEveryDayAsItWas) {
    if (gConexao.engine() == db::Engine::PostgreSQL) {
        gConexao.exec("CREATE FUNCTION falha_forcada() RETURNS trigger AS $$ BEGIN IF NEW.DataApontamento = '20240308' "
                      "THEN RAISE EXCEPTION 'falha forçada'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        gConexao.exec("CREATE TRIGGER falha BEFORE UPDATE ON dnvApontamentos FOR EACH ROW EXECUTE FUNCTION falha_forcada()");
    } else {
        gConexao.exec("CREATE TRIGGER falha BEFORE UPDATE ON dnvApontamentos WHEN NEW.DataApontamento = '20240308' "
                      "BEGIN SELECT RAISE(ABORT, 'falha forçada'); END");
    }
    const QVector<Apontamento> antes = semana();
    gConexao.exec("DELETE FROM dnvLOG");
    ui::ScriptedDialogs s;
    FrmHorariosTrabalhados* j = abre();
    ASSERT_NE(j, nullptr);
    carrega(j, QStringLiteral("123"));
    j->DataGrid1->item(0, 11)->setText(QStringLiteral("07.50"));
    j->DataGrid1->item(4, 11)->setText(QStringLiteral("07.55"));
    s.answer(true);  // included without justification, saved all the same
    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_TRUE(s.messages()[0].contains(QStringLiteral("falha forçada"))) << s.messages()[0].toStdString();
    EXPECT_EQ(semana(), antes);
    EXPECT_EQ(j->linhas()[0].Apont[0], QStringLiteral("07.50"));
    EXPECT_EQ(auditoria().size(), 1);  // the load's only
}

}  // namespace

namespace {

// The save says the day's figures wait for the period's calculation; the next employee is
// proposed with his name, the grid empty until he is confirmed.
TEST_F(DbManutencaoHorarios, TheSaveSaysWhenTheFiguresChangeAndProposesTheNextByName) {
    empregado({124, "BRUNO"});
    ui::ScriptedDialogs s;
    FrmHorariosTrabalhados* j = abre();
    ASSERT_NE(j, nullptr);
    carrega(j, QStringLiteral("123"));
    j->DataGrid1->item(0, 10)->setText(QStringLiteral("17:30"));
    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    EXPECT_EQ(s.shown(), QStringList{kGravadas});
    EXPECT_EQ(j->txtCodigo->currentText(), QStringLiteral("124"));
    EXPECT_EQ(j->txtNome->text(), QStringLiteral("BRUNO"));
    EXPECT_EQ(j->DataGrid1->rowCount(), 0);
    // Nothing changed: no word of a save.
    carrega(j, QStringLiteral("123"));
    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    EXPECT_EQ(s.shown(), QStringList{kGravadas});
    EXPECT_EQ(j->txtNome->text(), QStringLiteral("BRUNO"));
}

// The employee list after the period: past its last row at first, the four moves, the name
// search (letter case ignored), its miss, and the cancel that moves on to the next employee.
TEST_F(DbManutencaoHorarios, NavigationSearchAndCancel) {
    empregado({124, "BRUNO"});
    empregado({125, "CARLA"});
    ui::ScriptedDialogs s;
    FrmHorariosTrabalhados* j = abre();
    ASSERT_NE(j, nullptr);
    auto codigo = [&] { return j->txtCodigo->currentText(); };
    principal->ClicaBarraFer(QStringLiteral("BtnProximo"));
    EXPECT_EQ(codigo(), QString());
    principal->ClicaBarraFer(QStringLiteral("BtnAnterior"));
    EXPECT_EQ(codigo(), QStringLiteral("125"));
    principal->ClicaBarraFer(QStringLiteral("BtnPrimeiro"));
    EXPECT_EQ(codigo(), QStringLiteral("123"));
    EXPECT_EQ(j->txtNome->text(), QStringLiteral("ANA"));
    principal->ClicaBarraFer(QStringLiteral("BtnUltimo"));
    EXPECT_EQ(codigo(), QStringLiteral("125"));

    principal->ClicaBarraFer(QStringLiteral("BtnProcurar"));
    EXPECT_FALSE(j->txtCodigo->isEnabled());
    j->txtNome->setText(QStringLiteral("br"));
    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    EXPECT_EQ(codigo(), QStringLiteral("124"));
    EXPECT_TRUE(j->txtCodigo->isEnabled());
    principal->ClicaBarraFer(QStringLiteral("BtnProcurar"));
    j->txtNome->setText(QStringLiteral("ZE"));
    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    EXPECT_EQ(codigo(), QStringLiteral("123"));

    // An employee without days: the message, and the cancel asked and answered.
    carrega(j, QStringLiteral("125"));
    EXPECT_EQ(j->DataGrid1->rowCount(), 0);
    s.answer(true, QStringLiteral("Confirma o cancelamento da Manutenção nos Horários, sem gravar ?"));
    principal->ClicaBarraFer(QStringLiteral("BtnCancelar"));
    carrega(j, QStringLiteral("999"));
    EXPECT_EQ(codigo(), QStringLiteral("999"));
    EXPECT_TRUE(j->txtCodigo->isEnabled());
    EXPECT_EQ(s.shown(), (QStringList{"Empregado não encontrado !",
                                      "Não foi encontrado Apontamentos neste Período para o Empregado !",
                                      "Confirma o cancelamento da Manutenção nos Horários, sem gravar ?",
                                      "Fim da tabela de empregados !", "Empregado não Cadastrado!"}));
    EXPECT_EQ(s.expectNoMore(), std::string());
}

// The grid's heads are whole from the start, before a row is loaded; an employee chosen from
// the list loads at once, as one typed does when the box is left.
TEST_F(DbManutencaoHorarios, HeadsAreWholeAndAnEmployeeChosenFromTheListLoads) {
    ui::ScriptedDialogs s;
    FrmHorariosTrabalhados* j = abre();
    ASSERT_NE(j, nullptr);
    ASSERT_EQ(j->DataGrid1->rowCount(), 0);
    QHeaderView* cabecalho = j->DataGrid1->horizontalHeader();
    for (int c = 2; c < cabecalho->count(); ++c)
        EXPECT_GE(cabecalho->sectionSize(c), cabecalho->sectionSizeHint(c))
            << j->DataGrid1->horizontalHeaderItem(c)->text().toStdString();
    ASSERT_EQ(j->txtCodigo->count(), 1);
    j->txtCodigo->setCurrentIndex(0);
    emit j->txtCodigo->activated(0);
    EXPECT_EQ(j->txtCodigo->currentText(), QStringLiteral("123"));
    EXPECT_EQ(j->txtNome->text(), QStringLiteral("ANA"));
    EXPECT_EQ(j->DataGrid1->rowCount(), 5);
    EXPECT_FALSE(j->txtCodigo->isEnabled());
    EXPECT_EQ(s.expectNoMore(), std::string());
}

}  // namespace

namespace {

// A punch included by hand without a registered justification (the AFDT of the month would
// refuse it): "Grava Alteração" and OK name the day and the punch and ask; No leaves it to be
// justified, Yes goes on, and a punch let go once is not asked about again. A registered
// justification, or a punch the clock recorded, asks nothing.
TEST_F(DbManutencaoHorarios, AnIncludedPunchWithoutJustificationIsNamedAtTheSave) {
    gConexao.exec("INSERT INTO dnvJustificativas (CodigoJustificativa, Descricao) VALUES (3, 'ESQUECIMENTO')");
    ui::ScriptedDialogs s;
    FrmHorariosTrabalhados* j = abre();
    ASSERT_NE(j, nullptr);
    carrega(j, QStringLiteral("123"));
    const QString pergunta = QStringLiteral(
        "Dia 05/03/2024: a marcação 08.00 incluída não tem justificativa.\n"
        "Dia 05/03/2024: a marcação 12.00 incluída não tem justificativa.\n"
        "Sem justificativa o arquivo AFDT do período não é gerado.\nGrava assim mesmo ?");
    // Tuesday had no punch: two typed in the panel, the second with a code not registered.
    j->DataGrid1_RowClick(1);
    j->txtApontTrat[0]->setText(QStringLiteral("08:00"));
    j->txtApontTrat[1]->setText(QStringLiteral("12:00"));
    j->lstJustif01[1]->setEditText(QStringLiteral("77"));
    s.answer(false, pergunta);
    j->cmdGravaAlteracao->click();
    EXPECT_EQ(j->linhas()[1].Apont[0].trimmed(), QString());  // not taken: still to be justified
    EXPECT_EQ(j->txtApontTrat[0]->text(), QStringLiteral("08:00"));
    // The second justified: only the first is asked about, and let go.
    j->lstJustif01[1]->setEditText(QStringLiteral("3"));
    s.answer(true, QStringLiteral("Dia 05/03/2024: a marcação 08.00 incluída não tem justificativa.\n"
                                  "Sem justificativa o arquivo AFDT do período não é gerado.\nGrava assim mesmo ?"));
    j->cmdGravaAlteracao->click();
    EXPECT_EQ(j->linhas()[1].Apont[0], QStringLiteral("08.00"));
    EXPECT_EQ(j->linhas()[1].ApontJus[1], 3);
    // Friday's exit moved in the grid: at OK only that one is new; No keeps the window as it is.
    j->DataGrid1->item(4, 14)->setText(QStringLiteral("18.00"));
    s.answer(false, QStringLiteral("Dia 08/03/2024: a marcação 18.00 incluída não tem justificativa.\n"
                                   "Sem justificativa o arquivo AFDT do período não é gerado.\nGrava assim mesmo ?"));
    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    EXPECT_EQ(semana()[1].Apont[0].toString().trimmed(), QString());
    EXPECT_EQ(j->linhas()[4].Apont[3], QStringLiteral("18.00"));
    s.answer(true);
    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    EXPECT_EQ(s.expectNoMore(), std::string());
    const QVector<Apontamento> d = semana();
    EXPECT_EQ(d[1].Apont[0], QStringLiteral("08.00"));
    EXPECT_EQ(d[1].Apont[1], QStringLiteral("12.00"));
    EXPECT_EQ(d[4].Apont[3], QStringLiteral("18.00"));
}

}  // namespace
