// The collective window through the main window's menu, in its three modes, over a
// calculated week of employee 123 (absent on Tuesday, late on Thursday).
#include "ManutencaoTeste.h"
#include "maintenance/ui/FrmJustificarColetiva.h"
#include "platform/security/Senha.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/ScriptedDialogs.h"
#include "core/Relogio.h"
#include "support/DigitacaoData.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QDateEdit>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace manutencaoteste;

namespace {

class DbJustificarColetiva : public SemanaCalculada {
protected:
    void SetUp() override {
        SemanaCalculada::SetUp();
        gConexao.exec("INSERT INTO dnvJustificativas (CodigoJustificativa, Descricao) VALUES (12, 'ATESTADO MEDICO')");
        gConexao.exec("UPDATE dnvEmpresas SET EOTam1 = 2, EODescricao1 = 'SETOR', SenhaLiberaAbono = 'antiga' "
                      "WHERE Codigo = 1");
        gConexao.exec("DELETE FROM dnvBancoHoras");
        gConexao.exec("DELETE FROM dnvLOG");
    }
    void TearDown() override {
        gEspecial = {};
        SemanaCalculada::TearDown();
    }
    FrmJustificarColetiva* abre(const char* menu) {
        principal->ClicaMenu(QString::fromLatin1(menu));
        return qobject_cast<FrmJustificarColetiva*>(JanelaAberta(QStringLiteral("FrmJustificarColetiva")));
    }
    void clica(const char* botao) { principal->ClicaBarraFer(QString::fromLatin1(botao)); }
    QStringList linhas(const char* sql) { return Linhas(sql); }
    QStringList faltasEAtrasos() {
        return linhas("SELECT DataApontamento, ROUND(Faltas * 100), ROUND(FaltasEmHoras * 100), ROUND(FaltasBH * 100), "
                      "ROUND(Atrasos * 100), ROUND(AtrasosBH * 100), Justificativa, Observacoes FROM dnvApontamentos "
                      "WHERE DataApontamento IN ('20240305', '20240307') ORDER BY DataApontamento");
    }
    // A new excuse for all employees: absences and lateness, partial 01:00 to the bank.
    void preenche(FrmJustificarColetiva* j) {
        clica("BtnIncluir");
        j->dtpDataInicial->setDate(kSeg);
        j->dtpDataFinal->setDate(kSex);
        j->chkFaltas->setChecked(true);
        j->chkAtrasos->setChecked(true);
        j->optParcial->setChecked(true);
        j->txtHorasAbono->setText(QStringLiteral("01:00"));
        j->chkTransfereBH->setChecked(true);
        j->lstJustificativa->setEditText(QStringLiteral("12"));
        j->lstJustificativa_LostFocus();
        j->txtObservacao->setText(QStringLiteral("ABONO DA SEMANA"));
    }
};

TEST_F(DbJustificarColetiva, SavesAppliesAndDeletesAnExcuseForAllEmployees) {
    ui::ScriptedDialogs s;
    FrmJustificarColetiva* j = abre("MnuAbonoColetivo");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->botoes(), QStringLiteral("SSSSNNNSNSNSNNNNNN"));
    EXPECT_FALSE(j->chkFaltas->isEnabled());
    preenche(j);
    EXPECT_EQ(j->botoes(), QStringLiteral("NNNNNNNNNNNNSNSNNN"));
    s.answer(true, QStringLiteral("ATENÇÃO! Você está incluindo uma justificativa para TODOS os empregados da "
                                  "empresa. Confirma Inclusão ?"));
    clica("BtnGravar");
    EXPECT_EQ(s.messages(), QStringList());
    EXPECT_EQ(j->modo(), QStringLiteral(" "));
    EXPECT_EQ(linhas("SELECT CodigoEmpregado, DataApontamento, DataFinal, Ocorrencia, Tipo, ROUND(HorasAbonadas * 100), "
                     "CodigoJustificativa, Estado, EstruturaOrganizacional FROM dnvLancamentosJustificativas"),
              QStringList{"-1|20240304|20240308|FAAT|P|100|12|C|T"});
    EXPECT_EQ(faltasEAtrasos(), (QStringList{"20240305|87|700|100|0|0|12|ABONO DA SEMANA",
                                             "20240307|0|0|0|0|10|12|ABONO DA SEMANA"}));
    EXPECT_EQ(linhas("SELECT Data, Sequencia, Historico, ROUND(HorasDebito * 100), Tipo FROM dnvBancoHoras "
                     "ORDER BY Data"),
              (QStringList{"20240305|000001|FALTA|100|J", "20240307|000001|ATRASOS|10|J"}));
    EXPECT_EQ(auditoria(), QStringList{"1-20240304-20240308|08|609|06"});

    // A second save of the same first day and occurrence is refused, nothing written.
    preenche(j);
    s.answer(true);
    clica("BtnGravar");
    EXPECT_EQ(s.messages().size(), 1);
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM dnvLancamentosJustificativas"), QStringList{"1"});

    s.answer(true);
    clica("BtnExcluir");
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM dnvLancamentosJustificativas"), QStringList{"0"});
    EXPECT_EQ(auditoria(), (QStringList{"1--1-20240304-FAAT|08|609|03", "1-20240304-20240308|08|609|06"}));
    EXPECT_EQ(s.unexpected(), QStringList());
}

// "Incl" proposes the period in use: the first day of the company's period, else the first
// day of the last entry, else today. The period is then typed by keys: a date that does not
// exist is refused aloud, eight digits from any section are the whole date, and the entry
// saved is the one typed.
TEST_F(DbJustificarColetiva, IncludeProposesThePeriodInUseAndTakesThePeriodTyped) {
    ui::ScriptedDialogs s;
    gConexao.exec("UPDATE dnvEmpresas SET ApontamentoInicio = '20240301', ApontamentoFim = '20240331' WHERE Codigo = 1");
    FrmJustificarColetiva* j = abre("MnuAbonoColetivo");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->dtpDataInicial->date(), QDate(2024, 3, 1));  // the empty window too
    clica("BtnIncluir");
    EXPECT_EQ(j->dtpDataInicial->date(), QDate(2024, 3, 1));
    EXPECT_EQ(j->dtpDataFinal->date(), QDate(2024, 3, 1));
    testdata::DigitaNaData(j->dtpDataInicial, 1, "30022024");
    EXPECT_EQ(s.messages(), QStringList{"Data inválida: 30/02/2024."});
    EXPECT_EQ(j->dtpDataInicial->date(), QDate(2024, 3, 1));
    testdata::DigitaNaData(j->dtpDataInicial, 2, "04032024");
    testdata::DigitaNaData(j->dtpDataFinal, 0, "08032024");
    j->chkFaltas->setChecked(true);
    j->lstJustificativa->setEditText(QStringLiteral("12"));
    j->lstJustificativa_LostFocus();
    s.answer(true);
    clica("BtnGravar");
    EXPECT_EQ(linhas("SELECT DataApontamento, DataFinal FROM dnvLancamentosJustificativas"),
              QStringList{"20240304|20240308"});
    principal->AreaMdi()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // No period on the company: the last entry's first day; no entry either: today.
    gConexao.exec("UPDATE dnvEmpresas SET ApontamentoInicio = '', ApontamentoFim = '' WHERE Codigo = 1");
    j = abre("MnuAbonoColetivo");
    ASSERT_NE(j, nullptr);
    clica("BtnIncluir");
    EXPECT_EQ(j->dtpDataInicial->date(), kSeg);
    EXPECT_EQ(j->dtpDataFinal->date(), kSeg);
    s.answer(true);
    clica("BtnCancelar");
    s.answer(true);
    clica("BtnExcluir");
    clica("BtnIncluir");
    EXPECT_EQ(j->dtpDataInicial->date(), Agora().date());
}

// "Compensação" and "Transf. p/ Banco de Horas" show where each stored entry sent its
// quantity and can be ticked only while an entry is made; a tick shown for one entry never
// goes unseen into the next.
TEST_F(DbJustificarColetiva, DestinationBoxesShowTheEntryAndAreLiveOnlyWhileIncluding) {
    ui::ScriptedDialogs s;
    FrmJustificarColetiva* j = abre("MnuAbonoColetivo");
    ASSERT_NE(j, nullptr);
    EXPECT_FALSE(j->chkCompensacao->isEnabled());
    EXPECT_FALSE(j->chkTransfereBH->isEnabled());
    preenche(j);  // to the bank
    EXPECT_TRUE(j->chkCompensacao->isEnabled());
    EXPECT_TRUE(j->chkTransfereBH->isEnabled());
    s.answer(true);
    clica("BtnGravar");
    ASSERT_EQ(j->modo(), QStringLiteral(" "));
    EXPECT_TRUE(j->chkTransfereBH->isChecked());
    EXPECT_FALSE(j->chkCompensacao->isChecked());
    EXPECT_FALSE(j->chkTransfereBH->isEnabled());
    EXPECT_FALSE(j->chkCompensacao->isEnabled());

    // The next entry starts with neither ticked: made as compensation only, it is stored so.
    clica("BtnIncluir");
    EXPECT_FALSE(j->chkTransfereBH->isChecked());
    EXPECT_FALSE(j->chkCompensacao->isChecked());
    j->dtpDataInicial->setDate(kSeg);
    j->dtpDataFinal->setDate(kSex);
    j->chkHorasExtras->setChecked(true);
    j->chkCompensacao->setChecked(true);
    j->lstJustificativa->setEditText(QStringLiteral("12"));
    j->lstJustificativa_LostFocus();
    s.answer(true);
    clica("BtnGravar");
    ASSERT_EQ(j->modo(), QStringLiteral(" "));
    EXPECT_EQ(linhas("SELECT Ocorrencia, Destino FROM dnvLancamentosJustificativas ORDER BY Ocorrencia"),
              (QStringList{"FAAT|B", "HE|C"}));

    // Browsing shows each entry's own destination.
    for (const char* botao : {"BtnPrimeiro", "BtnProximo", "BtnAnterior", "BtnUltimo"}) {
        SCOPED_TRACE(botao);
        clica(botao);
        const QString ocorrencia = j->chkFaltas->isChecked() ? "FAAT" : "HE";
        EXPECT_EQ(j->chkTransfereBH->isChecked(), ocorrencia == "FAAT");
        EXPECT_EQ(j->chkCompensacao->isChecked(), ocorrencia == "HE");
        EXPECT_FALSE(j->chkTransfereBH->isEnabled());
    }
    EXPECT_EQ(s.unexpected(), QStringList());
}

// Wrong dates and no occurrence: both messages, the focus on the last; nothing written.
TEST_F(DbJustificarColetiva, ChecksKeepTheInsert) {
    ui::ScriptedDialogs s;
    FrmJustificarColetiva* j = abre("MnuAbonoColetivo");
    ASSERT_NE(j, nullptr);
    clica("BtnIncluir");
    j->dtpDataInicial->setDate(kSex);
    j->dtpDataFinal->setDate(kSeg);
    j->lstJustificativa->setEditText(QStringLiteral("12"));
    clica("BtnGravar");
    EXPECT_EQ(s.messages().size(), 2);
    EXPECT_EQ(j->modo(), QStringLiteral("I"));
    // The boxes' checks again at the save: an hour above 23, an unknown justification.
    j->chkFaltas->setChecked(true);
    j->dtpDataFinal->setDate(kSex);
    j->dtpDataInicial->setDate(kSeg);
    j->optParcial->setChecked(true);
    j->txtHorasAbono->setText(QStringLiteral("24:00"));
    clica("BtnGravar");
    EXPECT_EQ(s.messages().value(2), QStringLiteral("Horas para Abonar parcialmente inválido !"));
    j->txtHorasAbono->setText(QStringLiteral("01:00"));
    j->lstJustificativa->setEditText(QStringLiteral("13"));
    clica("BtnGravar");
    EXPECT_EQ(s.messages().value(3), QStringLiteral("Justificativa não Cadastrada !"));
    EXPECT_EQ(j->modo(), QStringLiteral("I"));
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM dnvLancamentosJustificativas"), QStringList{"0"});
}

TEST_F(DbJustificarColetiva, ClearingAndPieceWork) {
    ui::ScriptedDialogs s;
    FrmJustificarColetiva* j = abre("mnuLimparApontamentos");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->botoes(), QStringLiteral("NNNNNNNNNNNNNSSNNN"));
    j->dtpDataInicial->setDate(kTer);
    j->dtpDataFinal->setDate(kTer);
    j->lstCodigoEmpregado->setEditText(QStringLiteral("   123-ANA"));
    s.answer(true, QStringLiteral("Confirma limpar os apontamentos do período / empregados selecionados ?"));
    clica("BtnConfirmar");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(JanelaAberta(QStringLiteral("FrmJustificarColetiva")), nullptr);
    EXPECT_EQ(linhas("SELECT DataApontamento FROM dnvApontamentos ORDER BY DataApontamento"),
              (QStringList{"20240304", "20240306", "20240307", "20240308"}));

    gConexao.exec("UPDATE dnvEmpregados SET NumeroChapa = 42 WHERE CodigoEmpregado = 123");
    gConexao.exec("UPDATE dnvApontamentos SET Atrasos = 0.30, AtrasosSai = 0.20 WHERE DataApontamento = '20240307'");
    QTemporaryDir pasta;
    QFile f(pasta.filePath(QStringLiteral("empreita.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0004220240307\r\n");
    f.close();
    j = abre("MnuImportacaoEmpreita");
    ASSERT_NE(j, nullptr);
    j->txtArquivo->setText(f.fileName());
    j->dtpDataInicial->setDate(kSeg);
    j->dtpDataFinal->setDate(kSex);
    j->lstJustificativa->setEditText(QStringLiteral("  12-ATESTADO MEDICO"));
    j->txtObservacao->setText(QStringLiteral("EMPREITA"));
    clica("BtnConfirmar");
    EXPECT_EQ(linhas("SELECT ROUND(Atrasos * 100), ROUND(AtrasosSai * 100), ROUND(AtrasosAbonados * 100), "
                     "Justificativa, Observacoes FROM dnvApontamentos WHERE DataApontamento = '20240307'"),
              QStringList{"10|0|20|12|EMPREITA"});
    EXPECT_EQ(s.messages().value(s.messages().size() - 1),
              QStringLiteral("Importação da Empreita concluída. Linhas lidas: 1; dias abonados: 1; linhas recusadas: 0."));
    EXPECT_EQ(auditoria(), (QStringList{"1-20240304-20240308|08|610|08", "1-20240305-20240305|08|629|03"}));
    EXPECT_EQ(s.unexpected(), QStringList());
}

// The clearing's employee box: a typed "-1" names nobody (only the list's first item clears
// everyone); a dismissed employee, whom the picker does not offer, is one of the company's and
// is cleared alone.
TEST_F(DbJustificarColetiva, ClearingNamesOneEmployeeOfTheCompany) {
    empregado({126, "DIEGO", "20200101", "20240301"});
    dia(126, kTer, "");
    ui::ScriptedDialogs s;
    FrmJustificarColetiva* j = abre("mnuLimparApontamentos");
    ASSERT_NE(j, nullptr);
    j->dtpDataInicial->setDate(kTer);
    j->dtpDataFinal->setDate(kTer);
    const auto terca = [this] {
        return linhas("SELECT CodigoEmpregado FROM dnvApontamentos WHERE DataApontamento = '20240305' "
                      "ORDER BY CodigoEmpregado");
    };
    for (const char* texto : {"-1", "-0.6", "127"}) {
        j->lstCodigoEmpregado->setEditText(QString::fromLatin1(texto));
        clica("BtnConfirmar");
    }
    EXPECT_EQ(s.messages(), QStringList(3, QStringLiteral("Empregado não Cadastrado!")));
    EXPECT_EQ(terca(), (QStringList{"123", "126"}));
    j->lstCodigoEmpregado->setEditText(QStringLiteral("126"));
    s.answer(true, QStringLiteral("Confirma limpar os apontamentos do período / empregados selecionados ?"));
    clica("BtnConfirmar");
    EXPECT_EQ(terca(), QStringList{"123"});
    EXPECT_EQ(s.unexpected(), QStringList());
}

// With Integral the hours box takes no hours: entering it empties it and passes on to the
// justification. A justification chosen and then saved from the toolbar, without leaving its
// box, gives the observation its description as leaving the box does; one looked up already
// keeps the observation typed after it.
TEST_F(DbJustificarColetiva, HoursBoxAndJustificationAtTheSave) {
    ui::ScriptedDialogs s;
    FrmJustificarColetiva* j = abre("MnuAbonoColetivo");
    ASSERT_NE(j, nullptr);
    clica("BtnIncluir");
    j->txtHorasAbono->setText(QStringLiteral("01:00"));
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(j->txtHorasAbono, &entra);
    EXPECT_EQ(j->txtHorasAbono->text(), QStringLiteral("  :  "));
    j->optParcial->setChecked(true);
    j->txtHorasAbono->setText(QStringLiteral("01:00"));
    QCoreApplication::sendEvent(j->txtHorasAbono, &entra);
    EXPECT_EQ(j->txtHorasAbono->text(), QStringLiteral("01:00"));
    j->optIntegral->setChecked(true);

    j->dtpDataInicial->setDate(kTer);
    j->dtpDataFinal->setDate(kTer);
    j->chkFaltas->setChecked(true);
    j->lstCodigoEmpregado->setEditText(QStringLiteral("   123-ANA"));
    j->lstJustificativa->setCurrentIndex(j->lstJustificativa->findText(QStringLiteral("  12-ATESTADO MEDICO")));
    clica("BtnGravar");
    EXPECT_EQ(linhas("SELECT Obs FROM dnvLancamentosJustificativas"), QStringList{"ATESTADO MEDICO"});
    EXPECT_EQ(linhas("SELECT Observacoes FROM dnvApontamentos WHERE DataApontamento = '20240305'"),
              QStringList{"ATESTADO MEDICO"});

    clica("BtnIncluir");
    j->dtpDataInicial->setDate(kQui);
    j->dtpDataFinal->setDate(kQui);
    j->chkAtrasos->setChecked(true);
    j->lstCodigoEmpregado->setEditText(QStringLiteral("   123-ANA"));
    j->lstJustificativa->setEditText(QStringLiteral("12"));
    j->lstJustificativa_LostFocus();
    j->txtObservacao->setText(QStringLiteral("CONSULTA"));
    clica("BtnGravar");
    EXPECT_EQ(linhas("SELECT Obs FROM dnvLancamentosJustificativas ORDER BY DataApontamento"),
              (QStringList{"ATESTADO MEDICO", "CONSULTA"}));
    EXPECT_EQ(s.messages(), QStringList());
    EXPECT_EQ(s.unexpected(), QStringList());
}

// Where entries wait for a release: the save changes no day; a wrong password closes the
// window; the right one (in clear) is replaced by its hash and the marked entry released.
TEST_F(DbJustificarColetiva, ReleaseOfWaitingEntries) {
    gEspecial.zunt = true;
    ui::ScriptedDialogs s;
    FrmJustificarColetiva* j = abre("MnuAbonoColetivo");
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->cmdLiberarAbonos->isVisibleTo(j));
    const QStringList antes = faltasEAtrasos();
    preenche(j);
    s.answer(true);
    clica("BtnGravar");
    EXPECT_EQ(faltasEAtrasos(), antes);
    EXPECT_EQ(linhas("SELECT Estado FROM dnvLancamentosJustificativas"), QStringList{"V"});

    j->cmdLiberarAbonos->click();
    j->txtSenha->setText(QStringLiteral("errada"));
    j->cmdOK->click();
    EXPECT_EQ(s.messages().value(0), QStringLiteral("Senha Inválida!"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(JanelaAberta(QStringLiteral("FrmJustificarColetiva")), nullptr);

    j = abre("MnuAbonoColetivo");
    ASSERT_NE(j, nullptr);
    j->cmdLiberarAbonos->click();
    j->txtSenha->setText(QStringLiteral(" antiga "));
    j->cmdOK->click();
    const QString hash = linhas("SELECT SenhaLiberaAbono FROM dnvEmpresas WHERE Codigo = 1").value(0);
    EXPECT_TRUE(security::verify(hash, QStringLiteral("antiga")));
    j->dtpDataInicial->setDate(kSeg);
    j->dtpDataFinal->setDate(kSex);
    j->dtpDataFinal_LostFocus();
    ASSERT_EQ(j->DataGrid2->rowCount(), 1);
    EXPECT_EQ(j->DataGrid2->item(0, 1)->text(), QStringLiteral("Todos os Empregados..."));
    const QLabel* legenda = j->findChild<QLabel*>(QStringLiteral("lblDataGrid2"));
    ASSERT_NE(legenda, nullptr);
    EXPECT_EQ(legenda->text(), QStringLiteral("Liberar Abonos"));
    EXPECT_TRUE(legenda->isVisibleTo(j));
    EXPECT_EQ(legenda->geometry().bottom() + 1, j->DataGrid2->geometry().top());
    j->DataGrid2->item(0, 10)->setText(QStringLiteral("S"));
    j->cmdFecharLiberacao->click();
    EXPECT_EQ(linhas("SELECT Estado FROM dnvLancamentosJustificativas"), QStringList{"C"});
    EXPECT_EQ(s.messages().size(), 1);
}

// A release password stored as a damaged hash opens with nothing, its own text included: the
// window says to have it set again and closes, and the stored value stays.
TEST_F(DbJustificarColetiva, ADamagedReleaseHashIsSaidAndOpensNothing) {
    gEspecial.zunt = true;
    const QString cortada = security::hash(QStringLiteral("antiga")).left(60);
    gConexao.exec("UPDATE dnvEmpresas SET SenhaLiberaAbono = ? WHERE Codigo = 1", {cortada});
    ui::ScriptedDialogs s;
    for (const QString& digitada : {cortada, QStringLiteral("antiga")}) {
        FrmJustificarColetiva* j = abre("MnuAbonoColetivo");
        ASSERT_NE(j, nullptr);
        j->cmdLiberarAbonos->click();
        j->txtSenha->setText(digitada);
        j->cmdOK->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(JanelaAberta(QStringLiteral("FrmJustificarColetiva")), nullptr);
    }
    EXPECT_EQ(s.messages(), QStringList(2, manutencao::kSenhaLiberacaoDanificada));
    EXPECT_EQ(linhas("SELECT SenhaLiberaAbono FROM dnvEmpresas WHERE Codigo = 1").value(0), cortada);
}

} // namespace
