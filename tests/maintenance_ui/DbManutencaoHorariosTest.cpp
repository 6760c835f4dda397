// The punch maintenance window through the main window: a calculated week of employee 123,
// its punches and a schedule time corrected, the save, and the recalculation after it.
#include "calculation/CalculoApontamento.h"
#include "core/Apontamento.h"
#include "import/ExecucaoTeste.h"
#include "maintenance/ui/FrmHorariosTrabalhados.h"
#include "maintenance/ui/RegistraManutencao.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace execucaoteste;

namespace {

const QDate kSeg(2024, 3, 4), kTer(2024, 3, 5), kQui(2024, 3, 7), kSex(2024, 3, 8);

class DbManutencaoHorarios : public ExecucaoBase {
protected:
    void SetUp() override {
        ExecucaoBase::SetUp();
        const db::DialectWords w = db::dialectWords(gConexao.engine(), QString());
        gSqlSubstring = w.substring;
        gSqlSemRescisao = w.semRescisao;
        gSqlContagem = w.contagem;
        gPermissoes = QString(320, QLatin1Char('S'));
        gUsuario = QStringLiteral("TESTE");
        gNumeroUsuario = 1;
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                      "MesCorrente) values (1, '', ' ')");
        gConexao.exec("INSERT INTO dnvRegrasApontamento (CodigoRegra, Descricao) VALUES (1, 'Regra')");
        gConexao.exec("UPDATE dnvEmpresas SET RegraApontamento = 1 WHERE Codigo = 1");
        empregado({123, "ANA"});
        // The week: absent on Tuesday, late on Thursday; then calculated.
        for (const QDate& d : {kSeg, kTer, QDate(2024, 3, 6), kQui, kSex}) {
            const char* p = d == kTer ? "" : d == kQui ? "08.10 12.00 13.00 17.00" : "08.00 12.00 13.00 17.00";
            dia(123, d, p);
        }
        calcula();
        principal = std::make_unique<MDIPrincipalPonto>();
        principal->show();
        principal->Carrega();
        LimpaRegistroJanelas();
        RegistraManutencao();
    }
    void TearDown() override {
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principal.reset();
        LimpaRegistroJanelas();
    }

    void dia(int empregado, const QDate& d, const char* apont) {
        static const char* const nomes[] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom"};
        QString colunas = QStringLiteral("CodigoEmpresa, CodigoEmpregado, DataApontamento, DiaSemana, Feriado, "
                                         "Folga, Ferias, Horario1, Horario2, Horario3, Horario4, "
                                         "Justificativa, Observacoes, FuncaoRelogio");
        QVariantList v{1, empregado, d.toString("yyyyMMdd"), QString::fromLatin1(nomes[d.dayOfWeek() - 1]),
                       "N", "N", "N", "08:00", "12:00", "13:00", "17:00", 0, " ", " "};
        const QStringList p = QString::fromLatin1(apont).split(u' ', Qt::SkipEmptyParts);
        for (int i = 0; i < p.size(); ++i) {
            colunas += QStringLiteral(", Apont%1, ApontOrig%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            v << p[i] << p[i];
        }
        QString marcas = QStringLiteral("?");
        for (int i = 1; i < v.size(); ++i) marcas += QStringLiteral(", ?");
        gConexao.exec(QStringLiteral("INSERT INTO dnvApontamentos (%1) VALUES (%2)").arg(colunas, marcas), v);
    }
    void calcula() {
        ComCalculo instalado(&calculo);
        ctx.opcoes.modo = QStringLiteral("2");
        ctx.opcoes.dataInicial = kSeg;
        ctx.opcoes.dataFinal = kSex;
        ctx.opcoes.importaSemHorario = false;
        const auto r = confirma();
        ASSERT_EQ(r.fim, importacao::ResultadoExecucao::Fim::Concluido) << ui.mensagens.join(u'|').toStdString();
    }
    QVector<Apontamento> semana() {
        apontamento::Leitor l(gConexao, {1, kSeg, kSex, 123});
        return l.todas();
    }
    QStringList auditoria() {
        db::Recordset rs(gConexao);
        rs.open("Select Chave, Rotina, Opcao, Acao from dnvLOG order by Data, Hora");
        QStringList r;
        for (; !rs.eof(); rs.moveNext())
            r << QStringList{rs.text("Chave").trimmed(), rs.text("Rotina"), rs.text("Opcao"), rs.text("Acao")}.join('|');
        return r;
    }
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

    calculo::CalculoApontamento calculo;
    std::unique_ptr<MDIPrincipalPonto> principal;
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

    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    EXPECT_EQ(s.shown(), QStringList{"Fim da tabela de empregados !"});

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
    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    EXPECT_EQ(s.shown(), QStringList{manutencao::MensagemConcorrencia()});
    const QVector<Apontamento> d = semana();
    EXPECT_EQ(d[1].Apont[0], QStringLiteral("09.00"));
    EXPECT_EQ(d[4].Apont[1], QStringLiteral("12.00"));

    s.answer(true, QStringLiteral("Confirma o cancelamento da Manutenção nos Horários, sem gravar ?"));
    principal->ClicaBarraFer(QStringLiteral("BtnCancelar"));
    carrega(j, QStringLiteral("123"));
    j->DataGrid1->item(2, 13)->setText(QStringLiteral("1230"));
    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    const QString recusa = s.shown().last();
    EXPECT_TRUE(recusa.contains(QStringLiteral("06/03/2024"))) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(QStringLiteral("Apont03")));
    EXPECT_EQ(s.expectNoMore(), std::string());
    EXPECT_EQ(semana()[2].Apont[2], QStringLiteral("13.00"));
}

}  // namespace
