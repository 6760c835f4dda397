// The excuse window through the main window's menu, on a week the calculation has just
// calculated, and what stays of its excuses through two recalculations.
#include "calculation/CalculoApontamento.h"
#include "import/ExecucaoTeste.h"
#include "import/ui/FrmImportarArquivoRelogio.h"
#include "import/ui/RegistraImportacao.h"
#include "maintenance/AbonoIndividual.h"
#include "maintenance/ui/FrmJustificarApontamento.h"
#include "maintenance/ui/RegistraManutencao.h"
#include "ManutencaoTeste.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace execucaoteste;

namespace {

// Sunday 3 to Saturday 9 March 2024; the period is the whole week.
const QDate kDom(2024, 3, 3), kSeg(2024, 3, 4), kTer(2024, 3, 5), kQui(2024, 3, 7), kSab(2024, 3, 9);

class DbJustificarApontamento : public ExecucaoBase {
protected:
    void SetUp() override {
        ExecucaoBase::SetUp();
        const db::DialectWords w = db::dialectWords(gConexao.engine(), QString());
        gSqlSubstring = w.substring;
        gSqlSemRescisao = w.semRescisao;
        gPermissoes = QString(320, QLatin1Char('S'));
        gUsuario = QStringLiteral("TESTE");
        gIdEmpregadoPadrao = QStringLiteral("CODIGO");
        gSeparadorDecimal = QStringLiteral(",");
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                      "MesCorrente) values (1, '', ' ')");
        gConexao.exec("Insert into dnvRegrasApontamento (CodigoRegra, Descricao, DescontaDomFalta) "
                      "values (1, 'Regra', 'S')");
        gConexao.exec("Insert into dnvJustificativas (CodigoJustificativa, Descricao) values (12, 'ATESTADO')");
        empregado({123, "Ana"});
        gConexao.exec("Update dnvEmpregados set RegraApontamento = 1");
        // Monday and Wednesday to Friday worked, absent on Tuesday, 20 minutes late on Thursday.
        QByteArray ponto;
        for (const QDate d : {kSeg, kTer.addDays(1), kQui, kQui.addDays(1)})
            for (const char* h : {d == kQui ? "08.20" : "08.00", "12.00", "13.00", "17.00"})
                ponto += linha(123, d, h);
        arquivo(ponto);
        ctx.opcoes.dataInicial = kDom;
        ctx.opcoes.dataFinal = kSab;
        calcula();
        LimpaRegistroJanelas();
        RegistraImportacao();
        RegistraManutencao();
        principal = std::make_unique<MDIPrincipalPonto>();
        principal->show();
        principal->Carrega();
    }
    void TearDown() override {
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principal.reset();
        LimpaRegistroJanelas();
    }

    // The import of the week and its calculation, then the recalculations of the week.
    void calcula() {
        ComCalculo instalado(&m_calculo);
        const auto r = confirma();
        EXPECT_EQ(r.fim, importacao::ResultadoExecucao::Fim::Concluido) << ui.mensagens.join(u'|').toStdString();
        ctx.opcoes.modo = QStringLiteral("2");
        ctx.opcoes.importaSemHorario = false;
    }

    // "&Cálculo do Apontamento" of the week, every group.
    void recalculaPeloMenu() {
        ComCalculo instalado(&m_calculo);
        principal->ClicaMenu(QStringLiteral("MnuCalculoApontamento"));
        auto* c = qobject_cast<FrmImportarArquivoRelogio*>(JanelaAberta(QStringLiteral("FrmImportarArquivoRelogio")));
        ASSERT_NE(c, nullptr);
        c->dtpDataInicial->setDate(kDom);
        c->dtpDataFinal->setDate(kSab);
        for (QCheckBox* g : {c->chkCalculaHT, c->chkCalculaHE, c->chkCalculaAN, c->chkCalculaFA, c->chkCalculaAT,
                             c->chkCalculaDS})
            g->setChecked(true);
        principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window, its period confirmed and employee 123 loaded.
    FrmJustificarApontamento* abre() {
        principal->ClicaMenu(QStringLiteral("MnuLancamentoAbonos"));
        auto* j = qobject_cast<FrmJustificarApontamento*>(JanelaAberta(QStringLiteral("FrmJustificarApontamento")));
        EXPECT_NE(j, nullptr);
        if (!j) return nullptr;
        j->dtpDataInicial->setDate(kDom);
        j->dtpDataFinal->setDate(kSab);
        j->cmdEntrar->click();
        j->txtCodigo->setEditText(QStringLiteral("123"));
        j->txtCodigo_LostFocus();
        return j;
    }
    // The day panel of a day, an occurrence chosen and "Sim".
    static void escolhe(FrmJustificarApontamento* j, const QDate& d, QRadioButton* FrmJustificarApontamento::*opcao) {
        j->dtpDataApontamento->setDate(d);
        j->dtpDataApontamento_LostFocus();
        (j->*opcao)->click();
        j->optAbonaSim->click();
    }

    QStringList despejo(const char* sql) { return manutencaoteste::Linhas(sql); }
    QStringList dias() { return despejo("SELECT * FROM dnvApontamentos ORDER BY DataApontamento"); }
    QStringList entradas() {
        return despejo("SELECT DataApontamento, Ocorrencia, Tipo, CAST(ROUND(HorasAbonadas * 100) AS INTEGER), "
                       "CodigoJustificativa, Estado "
                       "FROM dnvLancamentosJustificativas ORDER BY DataApontamento, Ocorrencia");
    }
    QStringList movimentosBH() {
        return despejo("SELECT Data, Historico, CAST(ROUND(HorasDebito * 100) AS INTEGER), "
                       "CAST(ROUND(HorasCredito * 100) AS INTEGER), Tipo FROM dnvBancoHoras ORDER BY Data, Sequencia");
    }
    qint64 centavos(const char* coluna, const QDate& d) {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT %1 FROM dnvApontamentos WHERE DataApontamento = ?").arg(QString::fromLatin1(coluna)),
                {d.toString(QStringLiteral("yyyyMMdd"))});
        return rs.eof() ? -1 : rs.cents(QString::fromLatin1(coluna));
    }

    calculo::CalculoApontamento m_calculo;
    std::unique_ptr<MDIPrincipalPonto> principal;
};

// The absence excused integrally without a justification code (its week's paid rest with
// it), part of the lateness moved to the bank; two recalculations leave the days, the
// entries and the balance as the window left them.
TEST_F(DbJustificarApontamento, ExcusesLastThroughTwoRecalculations) {
    ui::ScriptedDialogs s;
    ASSERT_GT(centavos("Faltas", kTer), 0);
    ASSERT_GT(centavos("Atrasos", kQui), 0);
    FrmJustificarApontamento* j = abre();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->modo(), QStringLiteral("A"));
    EXPECT_EQ(j->txtSituacao->text(), QStringLiteral("Ativo"));
    ASSERT_EQ(j->copia().dias().size(), 7);

    escolhe(j, kTer, &FrmJustificarApontamento::optFaltas);
    EXPECT_EQ(j->frameAbono->title(), QStringLiteral("Faltas"));
    EXPECT_TRUE(j->chkAbonaIntegral->isChecked());
    j->cmdConfirmaAbono->click();
    EXPECT_EQ(centavos("Faltas", kTer), 0);
    EXPECT_EQ(centavos("FaltasAbonadas", kTer), 100);
    EXPECT_EQ(centavos("DSR", kTer), 0);  // the week's paid rest went with the absence
    EXPECT_EQ(centavos("DSRAbonado", kTer), 100);

    escolhe(j, kQui, &FrmJustificarApontamento::optAtrasos);
    EXPECT_EQ(j->lblAtrasos->text(), QStringLiteral("0,20"));
    j->chkAbonaParcial->click();
    j->chkTransfereBH->click();
    EXPECT_EQ(j->txtAbonaHoras->text(), QStringLiteral("00:20"));
    j->txtAbonaHoras->setText(QStringLiteral("00:15"));
    j->cmdConfirmaAbono->click();
    EXPECT_EQ(s.shown(), QStringList());
    EXPECT_EQ(centavos("Atrasos", kQui), 5);
    EXPECT_EQ(centavos("AtrasosBH", kQui), 15);

    QStringList esperadas = entradas();
    ASSERT_EQ(esperadas.size(), 3) << esperadas.join(u' ').toStdString();
    EXPECT_TRUE(esperadas[0].startsWith(QStringLiteral("20240305|DS|I|")));
    EXPECT_TRUE(esperadas[1].startsWith(QStringLiteral("20240305|FA|I|")));
    EXPECT_TRUE(esperadas[2].startsWith(QStringLiteral("20240307|AT|H|15|0|")));
    for (const QString& e : esperadas) EXPECT_TRUE(e.endsWith(QStringLiteral("|0|"))) << e.toStdString();
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLancamentosJustificativas WHERE Estado = ' '")).toInt(), 3);
    const QString periodo = QStringLiteral("1-123-20240303-20240309|08|608|06");
    EXPECT_EQ(despejo("SELECT Chave, Rotina, Opcao, Acao FROM dnvLOG ORDER BY Chave"),
              (QStringList{QStringLiteral("1-123-05/03/2024|08|608|06"), QStringLiteral("1-123-05/03/2024|08|608|06"),
                           QStringLiteral("1-123-07/03/2024|08|608|06"), periodo, periodo, periodo}));
    const QStringList diasJanela = dias(), bancoJanela = movimentosBH();
    EXPECT_EQ(bancoJanela, QStringList{QStringLiteral("20240307|ATRASOS|15|0|J")});

    j->close();
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        recalculaPeloMenu();
        EXPECT_EQ(s.shown(), QStringList());
        EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLOG WHERE Opcao = '607'")).toInt(), 2 * (vez + 1));  // the run's and the excuses' records
        EXPECT_EQ(dias(), diasJanela);
        EXPECT_EQ(entradas(), esperadas);
        EXPECT_EQ(movimentosBH(), bancoJanela);
    }
}

// Another workstation excuses the day first: the window's excuse is refused with the
// optimistic-lock message and writes nothing.
TEST_F(DbJustificarApontamento, ASecondExcuseOfTheDayFromAnotherConnectionIsRefused) {
    ui::ScriptedDialogs s;
    FrmJustificarApontamento* j = abre();
    ASSERT_NE(j, nullptr);
    db::Connection outra;
    banco.banco().openAnother(outra);
    manutencao::CopiaTrabalho copia;
    copia.carrega(outra, {1, 123, kDom, kSab});
    manutencao::PedidoAbono p;
    p.dia = kQui;
    p.sim = true;
    p.ocorrencia = QStringLiteral("AT");
    ASSERT_TRUE(manutencao::ConfirmaAbono(outra, copia, {1, 123, {}}, p).alterou());
    const QStringList antes = dias(), entradasAntes = entradas(), bancoAntes = movimentosBH();

    escolhe(j, kQui, &FrmJustificarApontamento::optAtrasos);
    j->cmdConfirmaAbono->click();
    EXPECT_EQ(s.shown(), QStringList{manutencao::MensagemConcorrencia()});
    EXPECT_EQ(dias(), antes);
    EXPECT_EQ(entradas(), entradasAntes);
    EXPECT_EQ(movimentosBH(), bancoAntes);
}

// The window's steps: the period frame alone, then the confirmed period stored; the day
// panel offers what stands; the views list the days of their occurrence; "&Confirma" checks
// the frame again; a name search ignores case; the toolbar's confirm ends the employee.
TEST_F(DbJustificarApontamento, TheWindowsSteps) {
    ui::ScriptedDialogs s;
    principal->ClicaMenu(QStringLiteral("MnuLancamentoAbonos"));
    auto* j = qobject_cast<FrmJustificarApontamento*>(JanelaAberta(QStringLiteral("FrmJustificarApontamento")));
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->botoes(), QStringLiteral("NNNNNNNNNNNNNNNNNN"));
    EXPECT_FALSE(j->txtCodigo->isVisible());
    j->dtpDataInicial->setDate(kDom);
    j->dtpDataFinal->setDate(kSab);
    j->cmdEntrar->click();
    EXPECT_EQ(j->botoes(), QStringLiteral("SSSSSNNNNNNNNNNNNN"));
    EXPECT_TRUE(j->windowTitle().endsWith(QStringLiteral(" - Período: 03/03/2024 a 09/03/2024")));
    EXPECT_EQ(periodo(), QStringLiteral("20240303-20240309"));
    EXPECT_EQ(j->txtCodigo->itemText(0), QStringLiteral("   123-Ana"));

    principal->ClicaBarraFer(QStringLiteral("BtnProcurar"));
    EXPECT_EQ(j->modo(), QStringLiteral("P"));
    j->txtNome->setText(QStringLiteral("an"));
    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    EXPECT_EQ(j->txtCodigo->currentText(), QStringLiteral("123"));
    j->txtCodigo_LostFocus();
    EXPECT_EQ(j->modo(), QStringLiteral("A"));
    EXPECT_EQ(j->botoes(), QStringLiteral("NNNNNNNNNNNNNSSNNN"));

    j->cmdFaltas->click();
    ASSERT_EQ(j->DataGrid1->rowCount(), 1);
    EXPECT_EQ(j->DataGrid1->item(0, 2)->text(), QStringLiteral("05/03/2024"));
    EXPECT_FALSE(j->DataGrid1->isColumnHidden(24));
    EXPECT_TRUE(j->DataGrid1->isColumnHidden(29));  // the total stays hidden
    j->DataGrid1->setCurrentCell(0, 2);
    j->DataGrid1_RowClick();
    EXPECT_EQ(j->dtpDataApontamento->date(), kTer);
    j->dtpDataApontamento_LostFocus();
    EXPECT_EQ(j->DataGrid1->rowCount(), 7);  // the panel lists every day again
    EXPECT_TRUE(j->optFaltas->isEnabled());
    EXPECT_FALSE(j->optAtrasos->isEnabled());
    EXPECT_EQ(j->lblFaltas->text(), QStringLiteral("1,00"));
    j->optAbonaSim->click();
    EXPECT_EQ(s.shown(), QStringList{manutencao::kMensagemMarqueItem});
    EXPECT_TRUE(j->optAbonaNao->isChecked());
    j->optFaltas->click();
    EXPECT_EQ(j->txtAbonaHoras->text(), QStringLiteral("08:00"));
    j->optAbonaSim->click();
    j->chkAbonaParcial->click();
    j->txtAbonaHoras->setText(QStringLiteral("24:00"));
    j->txtAbonaHoras_LostFocus();
    j->cmdConfirmaAbono->click();
    j->txtAbonaHoras->setText(QStringLiteral("02:00"));
    j->lstJustificativa->setEditText(QStringLiteral("13"));
    j->cmdConfirmaAbono->click();
    EXPECT_EQ(s.shown().mid(1), (QStringList{manutencao::kMensagemHorasAbonarInvalido,
                                             manutencao::kMensagemHorasAbonarInvalido,
                                             manutencao::kMensagemJustificativaNaoCadastrada}));
    EXPECT_EQ(centavos("Faltas", kTer), 100);
    j->lstJustificativa->setEditText(QStringLiteral("  12-ATESTADO"));
    j->lstJustificativa_LostFocus();
    EXPECT_EQ(j->lstJustificativa->currentText(), QStringLiteral("  12"));
    EXPECT_EQ(j->txtObservacao->text(), QStringLiteral("ATESTADO"));
    j->cmdConfirmaAbono->click();
    EXPECT_EQ(centavos("FaltasEmHorasAbonadas", kTer), 200);
    EXPECT_EQ(centavos("Atrasos", kTer), 600);
    EXPECT_EQ(centavos("Justificativa", kTer), 1200);
    j->cmdFaltas->click();
    EXPECT_EQ(j->DataGrid1->rowCount(), 0);  // no absence stands any more

    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    EXPECT_EQ(s.shown().last(), QStringLiteral("Fim da tabela de empregados !"));
    EXPECT_EQ(j->botoes(), QStringLiteral("SSSSSNNNNNNNNNNNNN"));
    EXPECT_EQ(j->DataGrid1->rowCount(), 0);
    EXPECT_TRUE(j->txtCodigo->isEnabled());
}

// The excuse's last write refused by the database: nothing of the excuse is written, the
// database's message is shown and the panel offers the day as it stands.
TEST_F(DbJustificarApontamento, AFailedLastWriteLeavesTheDatabaseAsBefore) {
    ui::ScriptedDialogs s;
    FrmJustificarApontamento* j = abre();
    ASSERT_NE(j, nullptr);
    const QStringList antes = dias(), bancoAntes = movimentosBH();
    gConexao.exec(QStringLiteral("DROP TABLE dnvLancamentosJustificativas"));
    escolhe(j, kQui, &FrmJustificarApontamento::optAtrasos);
    j->chkAbonaParcial->click();
    j->chkTransfereBH->click();
    j->cmdConfirmaAbono->click();
    ASSERT_EQ(s.shown().size(), 1);
    EXPECT_TRUE(s.shown()[0].startsWith(QStringLiteral("O banco de dados recusou a gravação; nada foi gravado.")));
    EXPECT_EQ(dias(), antes);
    EXPECT_EQ(movimentosBH(), bancoAntes);
    EXPECT_FALSE(j->copia().alterada());
    EXPECT_EQ(j->lblAtrasos->text(), QStringLiteral("0,20"));
}

} // namespace
