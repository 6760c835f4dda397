// The excuse window through the main window's menu, on a week the calculation has just
// calculated, and what stays of its excuses through two recalculations.
#include "calculation/CalculoApontamento.h"
#include "import/ExecucaoTeste.h"
#include "import/ui/FrmImportarArquivoRelogio.h"
#include "import/ui/RegistraImportacao.h"
#include "core/RegistroBloqueado.h"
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
#include "support/DigitacaoData.h"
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
#include <QTest>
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
    // How many of the boxes are a calculation's closing message; -1 when another box is among them.
    static int Conclusoes(const QStringList& mostradas) {
        for (const QString& m : mostradas)
            if (!m.startsWith(QStringLiteral("Cálculo concluído. Dias calculados: "))) return -1;
        return int(mostradas.size());
    }
    void recalculaPeloMenu(const QDate& inicio = kDom) {
        ComCalculo instalado(&m_calculo);
        principal->ClicaMenu(QStringLiteral("MnuCalculoApontamento"));
        auto* c = qobject_cast<FrmImportarArquivoRelogio*>(JanelaAberta(QStringLiteral("FrmImportarArquivoRelogio")));
        ASSERT_NE(c, nullptr);
        c->dtpDataInicial->setDate(inicio);
        c->dtpDataFinal->setDate(kSab);
        for (QCheckBox* g : {c->chkCalculaHT, c->chkCalculaHE, c->chkCalculaAN, c->chkCalculaFA, c->chkCalculaAT,
                             c->chkCalculaDS})
            g->setChecked(true);
        principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window, its period confirmed and employee 123 loaded.
    FrmJustificarApontamento* abre(const QDate& inicio = kDom) {
        principal->ClicaMenu(QStringLiteral("MnuLancamentoAbonos"));
        auto* j = qobject_cast<FrmJustificarApontamento*>(JanelaAberta(QStringLiteral("FrmJustificarApontamento")));
        EXPECT_NE(j, nullptr);
        if (!j) return nullptr;
        j->dtpDataInicial->setDate(inicio);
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

// The absence excused integrally without a justification code (its week no longer loses its
// paid rest), part of the lateness moved to the bank; two recalculations leave the days, the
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
    EXPECT_EQ(centavos("DSR", kTer), 0);  // the week's paid rest is no longer lost
    EXPECT_EQ(centavos("DSRAbonado", kTer), 0);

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
    ASSERT_EQ(esperadas.size(), 2) << esperadas.join(u' ').toStdString();
    EXPECT_TRUE(esperadas[0].startsWith(QStringLiteral("20240305|FA|I|")));
    EXPECT_TRUE(esperadas[1].startsWith(QStringLiteral("20240307|AT|H|15|0|")));
    for (const QString& e : esperadas) EXPECT_TRUE(e.endsWith(QStringLiteral("|0|"))) << e.toStdString();
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLancamentosJustificativas WHERE Estado = ' '")).toInt(), 2);
    const QString periodo = QStringLiteral("1-123-20240303-20240309|08|608|06");
    EXPECT_EQ(despejo("SELECT Chave, Rotina, Opcao, Acao FROM dnvLOG ORDER BY Chave"),
              (QStringList{QStringLiteral("1-123-05/03/2024|08|608|06"),
                           QStringLiteral("1-123-07/03/2024|08|608|06"), periodo, periodo, periodo}));
    const QStringList diasJanela = dias(), bancoJanela = movimentosBH();
    EXPECT_EQ(bancoJanela, QStringList{QStringLiteral("20240307|ATRASOS|15|0|J")});

    j->close();
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        recalculaPeloMenu();
        // Each run says only that it is done.
        EXPECT_EQ(Conclusoes(s.shown()), vez + 1);
        EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLOG WHERE Opcao = '607'")).toInt(), 2 * (vez + 1));  // the run's and the excuses' records
        EXPECT_EQ(dias(), diasJanela);
        EXPECT_EQ(entradas(), esperadas);
        EXPECT_EQ(movimentosBH(), bancoJanela);
    }
}

// What the window leaves is what a recalculation of the same period leaves: every column of
// every day row, the entries and the bank movements. The week 3 to 9 March 2024, schedule
// 08-12/13-17, rule DescontaDomFalta "S", excuses without a justification code; the figures
// are those a clerk works out from the day rows.
TEST_F(DbJustificarApontamento, TheWindowLeavesWhatARecalculationOfThePeriodLeaves) {
    const QDate kQua = kTer.addDays(1), kSex = kQui.addDays(1);
    using Opcao = QRadioButton* FrmJustificarApontamento::*;
    struct Abono {
        QDate dia;
        Opcao opcao;
        const char* horas;  // nullptr: integral
        bool banco = false;
    };
    struct Esperado {
        const char* coluna;
        QDate dia;
        qint64 centavos;
    };
    struct Caso {
        const char* nome;
        QDate inicio;                                   // of the window's period and the recalculation's
        std::vector<QDate> ausentes;
        QDate feriado;                                  // invalid: none
        std::vector<std::pair<QDate, const char*>> ponto;  // a worked day's own punches
        std::vector<Abono> abonos;
        std::vector<Esperado> esperados;
        QStringList banco;
    };
    const Opcao FA = &FrmJustificarApontamento::optFaltas, AT = &FrmJustificarApontamento::optAtrasos,
                HE = &FrmJustificarApontamento::optHorasExtras, DS = &FrmJustificarApontamento::optDSR;
    const std::vector<Caso> casos = {
        {"absent Tuesday, holiday Wednesday", kDom, {kTer}, kQua, {}, {{kTer, FA, nullptr}},
         {{"Faltas", kTer, 0}, {"FaltasAbonadas", kTer, 100}, {"DSR", kTer, 0}, {"DSREmHoras", kTer, 0},
          {"Faltas", kQua, 0}, {"FaltasEmHoras", kQua, 0}},
         {}},
        {"absent Monday and Tuesday, excused Monday then Tuesday", kDom, {kSeg, kTer}, {}, {},
         {{kSeg, FA, nullptr}, {kTer, FA, nullptr}},
         {{"DSR", kSeg, 0}, {"DSREmHoras", kSeg, 0}, {"DSR", kTer, 0}, {"Faltas", kSeg, 0}, {"Faltas", kTer, 0}},
         {}},
        {"period Monday to Saturday, absent Tuesday", kSeg, {kTer}, {}, {}, {{kTer, FA, nullptr}},
         {{"DSR", kTer, 0}, {"DSREmHoras", kTer, 0}, {"Faltas", kTer, 0}},
         {}},
        // A rest no longer lost takes its bank posting with it.
        {"absent Tuesday, its lost rest to the bank, then the absence to the bank", kDom, {kTer}, {}, {},
         {{kTer, DS, nullptr, true}, {kTer, FA, nullptr, true}},
         {{"Faltas", kTer, 0}, {"FaltasBH", kTer, 800}, {"DSR", kTer, 0}, {"DSREmHoras", kTer, 0},
          {"DSRBH", kTer, 0}},
         {QStringLiteral("20240305|FALTA|800|0|J")}},
        {"absent Tuesday, 10:00 of its 8.00 to the bank", kDom, {kTer}, {}, {}, {{kTer, FA, "10:00", true}},
         {{"Faltas", kTer, 0}, {"FaltasBH", kTer, 800}, {"DSR", kTer, 0}},
         {QStringLiteral("20240305|FALTA|800|0|J")}},
        {"lateness 0.20 at the entry and 0.10 at the exit excused 00:10, then 00:10", kDom, {}, {},
         {{kQui, "08.20 12.00 13.00 16.50"}}, {{kQui, AT, "00:10"}, {kQui, AT, "00:10"}},
         {{"Atrasos", kQui, 10}, {"AtrasosEnt", kQui, 0}, {"AtrasosInt", kQui, 0}, {"AtrasosSai", kQui, 10},
          {"AtrasosAbonados", kQui, 20}},
         {}},
        {"lateness 0.30, 01:00 to the bank", kDom, {}, {}, {{kQui, "08.30 12.00 13.00 17.00"}},
         {{kQui, AT, "01:00", true}},
         {{"Atrasos", kQui, 0}, {"AtrasosBH", kQui, 30}},
         {QStringLiteral("20240307|ATRASOS|30|0|J")}},
        {"overtime 0.30, 02:00 to the bank", kDom, {}, {}, {{kSex, "08.00 12.00 13.00 17.30"}},
         {{kSex, HE, "02:00", true}},
         {{"HorasExtras", kSex, 0}, {"HorasExtrasBH", kSex, 30}},
         {QStringLiteral("20240308|HORAS EXTRAS|0|30|J")}},
    };
    ui::ScriptedDialogs s;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        for (const char* t : {"dnvApontamentos", "dnvBancoHoras", "dnvLancamentosJustificativas", "dnvFeriadosNacionais",
                              "dnvAuxiliarPISApontamentos"})
            gConexao.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        if (k.feriado.isValid())
            gConexao.exec(QStringLiteral("INSERT INTO dnvFeriadosNacionais (DataFeriado) VALUES (?)"),
                          {k.feriado.toString(QStringLiteral("yyyyMMdd"))});
        QByteArray ponto;
        for (QDate d = kSeg; d <= kSex; d = d.addDays(1)) {
            if (d == k.feriado || std::find(k.ausentes.cbegin(), k.ausentes.cend(), d) != k.ausentes.cend()) continue;
            const char* proprio = "08.00 12.00 13.00 17.00";
            for (const auto& [dia, p] : k.ponto)
                if (dia == d) proprio = p;
            for (const QString& h : QString::fromLatin1(proprio).split(u' '))
                ponto += linha(123, d, h.toLatin1().constData());
        }
        arquivo(ponto);
        ctx.opcoes.modo = QStringLiteral("1");
        ui.respostas = {true, true};
        calcula();

        const qsizetype vistas = s.shown().size();
        FrmJustificarApontamento* j = abre(k.inicio);
        ASSERT_NE(j, nullptr);
        for (const Abono& a : k.abonos) {
            escolhe(j, a.dia, a.opcao);
            if (a.horas) {
                j->chkAbonaParcial->click();
                if (j->chkTransfereBH->isChecked() != a.banco) j->chkTransfereBH->click();
                j->txtAbonaHoras->setText(QString::fromLatin1(a.horas));
            } else if (j->chkTransfereBH->isChecked() != a.banco) {
                j->chkTransfereBH->click();  // the box keeps its state from one excuse to the next
            }
            j->cmdConfirmaAbono->click();
        }
        EXPECT_EQ(s.shown().mid(vistas), QStringList());
        for (const Esperado& e : k.esperados)
            EXPECT_EQ(centavos(e.coluna, e.dia), e.centavos) << e.coluna << ' ' << e.dia.toString().toStdString();
        EXPECT_EQ(movimentosBH(), k.banco);
        const QStringList diasJanela = dias(), entradasJanela = entradas(), bancoJanela = movimentosBH();
        j->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        recalculaPeloMenu(k.inicio);
        EXPECT_EQ(Conclusoes(s.shown().mid(vistas)), 1);
        EXPECT_EQ(dias(), diasJanela);
        EXPECT_EQ(entradas(), entradasJanela);
        EXPECT_EQ(movimentosBH(), bancoJanela);
    }
}

// The code box reads the number its text begins with; with an empty justification register a
// typed code is refused at the confirm with the register's message, and nothing is written;
// under the variant ZUNT no excuse is applied here.
TEST_F(DbJustificarApontamento, CodeBoxEmptyRegisterAndZunt) {
    ui::ScriptedDialogs s;
    gConexao.exec("DELETE FROM dnvJustificativas");
    for (const char* texto : {"123-Ana", "   123-Ana", "123"}) {
        SCOPED_TRACE(texto);
        FrmJustificarApontamento* j = abre();
        ASSERT_NE(j, nullptr);
        j->txtCodigo->setEditText(QString::fromLatin1(texto));
        j->txtCodigo_LostFocus();
        EXPECT_EQ(j->copia().dias().size(), 7);
        EXPECT_EQ(j->txtCodigo->currentText(), QStringLiteral("123"));
        j->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(s.shown(), QStringList());

    FrmJustificarApontamento* j = abre();
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->cmdConfirmaAbono->isEnabled());
    const QStringList antes = dias();
    escolhe(j, kTer, &FrmJustificarApontamento::optFaltas);
    j->lstJustificativa->setEditText(QStringLiteral("12"));
    j->cmdConfirmaAbono->click();
    EXPECT_EQ(s.shown(), QStringList{manutencao::kMensagemNenhumaJustificativa});
    EXPECT_EQ(dias(), antes);
    EXPECT_EQ(entradas(), QStringList());
    j->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    gEspecial.zunt = true;
    j = abre();
    gEspecial = Variante{};
    ASSERT_NE(j, nullptr);
    EXPECT_FALSE(j->cmdConfirmaAbono->isEnabled());
    escolhe(j, kTer, &FrmJustificarApontamento::optFaltas);
    EXPECT_FALSE(j->cmdConfirmaAbono->isEnabled());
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

// The two view options under the grid exclude each other whatever the day panel's options
// hold, and a click on them leaves "Abona ?" as it was: each click of the table, by the mouse,
// leaves the options checked as it says.
TEST_F(DbJustificarApontamento, TheViewOptionsExcludeEachOtherBesideTheDayPanel) {
    ui::ScriptedDialogs s;
    FrmJustificarApontamento* j = abre();
    ASSERT_NE(j, nullptr);
    j->dtpDataApontamento->setDate(kTer);
    j->dtpDataApontamento_LostFocus();
    ASSERT_TRUE(j->optAbonaNao->isChecked());
    ASSERT_TRUE(j->optSoOcorrencias->isChecked());
    struct Clique {
        QRadioButton* FrmJustificarApontamento::*opcao;
        bool so, tudo, sim, nao;
    };
    const Clique cliques[] = {
        {&FrmJustificarApontamento::optTudo, false, true, false, true},
        {&FrmJustificarApontamento::optTudo, false, true, false, true},  // a second click keeps it
        {&FrmJustificarApontamento::optSoOcorrencias, true, false, false, true},
        {&FrmJustificarApontamento::optFaltas, true, false, false, true},
        {&FrmJustificarApontamento::optAbonaSim, true, false, true, false},
        {&FrmJustificarApontamento::optTudo, false, true, true, false},
        {&FrmJustificarApontamento::optAbonaNao, false, true, false, true},
        {&FrmJustificarApontamento::optSoOcorrencias, true, false, false, true},
    };
    int passo = 0;
    for (const Clique& c : cliques) {
        SCOPED_TRACE(passo++);
        QRadioButton* r = j->*c.opcao;
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
        EXPECT_EQ(j->optSoOcorrencias->isChecked(), c.so);
        EXPECT_EQ(j->optTudo->isChecked(), c.tudo);
        EXPECT_EQ(j->optAbonaSim->isChecked(), c.sim);
        EXPECT_EQ(j->optAbonaNao->isChecked(), c.nao);
    }
    EXPECT_TRUE(j->optFaltas->isChecked());  // the occurrence chosen stays chosen
}

// The period and the day typed by keys: each period box takes a date typed whole or refuses
// it aloud; the period typed is the one stored and loaded, its days the grid's rows, and the
// day typed the one whose occurrences the panel offers.
TEST_F(DbJustificarApontamento, ThePeriodAndTheDayTypedByKeysAreTheOnesUsed) {
    ui::ScriptedDialogs s;
    principal->ClicaMenu(QStringLiteral("MnuLancamentoAbonos"));
    auto* j = qobject_cast<FrmJustificarApontamento*>(JanelaAberta(QStringLiteral("FrmJustificarApontamento")));
    ASSERT_NE(j, nullptr);
    testdata::VerificaDigitacao(j->dtpDataInicial, j->dtpDataFinal);
    testdata::VerificaDigitacao(j->dtpDataFinal, j->dtpDataInicial);
    testdata::DigitaNaData(j->dtpDataInicial, 1, "04032024");
    testdata::DigitaNaData(j->dtpDataFinal, 2, "07032024");
    j->cmdEntrar->click();
    EXPECT_TRUE(j->windowTitle().endsWith(QStringLiteral(" - Período: 04/03/2024 a 07/03/2024")));
    EXPECT_EQ(periodo(), QStringLiteral("20240304-20240307"));
    j->txtCodigo->setEditText(QStringLiteral("123"));
    j->txtCodigo_LostFocus();
    EXPECT_EQ(j->copia().dias().size(), 4);
    EXPECT_EQ(j->dtpDataApontamento->date(), kSeg);

    const struct {
        int secao;
        const char* digitado;
        QDate dia;
        QRadioButton* FrmJustificarApontamento::*pendente;
    } dias[] = {{0, "05032024", kTer, &FrmJustificarApontamento::optFaltas},
                {2, "07032024", kQui, &FrmJustificarApontamento::optAtrasos}};
    for (const auto& d : dias) {
        SCOPED_TRACE(d.digitado);
        testdata::DigitaNaData(j->dtpDataApontamento, d.secao, d.digitado);
        j->txtObservacao->setFocus();  // leaving the box shows its day
        EXPECT_EQ(j->dtpDataApontamento->date(), d.dia);
        EXPECT_EQ(j->DataGrid1->rowCount(), 4);
        for (auto opcao : {&FrmJustificarApontamento::optFaltas, &FrmJustificarApontamento::optAtrasos})
            EXPECT_EQ((j->*opcao)->isEnabled(), opcao == d.pendente);
    }
    EXPECT_EQ(s.shown(), QStringList());
}

// The excuse's last write refused by the database: nothing of the excuse is written, the
// database's message is shown and the panel offers the day as it stands.
// An employee chosen from the list loads at once, as in the punch window, without Tab.
TEST_F(DbJustificarApontamento, AnEmployeeChosenFromTheListLoadsAtOnce) {
    ui::ScriptedDialogs s;
    principal->ClicaMenu(QStringLiteral("MnuLancamentoAbonos"));
    auto* j = qobject_cast<FrmJustificarApontamento*>(JanelaAberta(QStringLiteral("FrmJustificarApontamento")));
    ASSERT_NE(j, nullptr);
    j->dtpDataInicial->setDate(kDom);
    j->dtpDataFinal->setDate(kSab);
    j->cmdEntrar->click();
    ASSERT_EQ(j->txtCodigo->itemText(0), QStringLiteral("   123-Ana"));
    j->txtCodigo->setCurrentIndex(0);
    emit j->txtCodigo->activated(0);
    EXPECT_EQ(j->txtCodigo->currentText(), QStringLiteral("123"));
    EXPECT_EQ(j->txtNome->text(), QStringLiteral("Ana"));
    EXPECT_EQ(j->modo(), QStringLiteral("A"));
    EXPECT_EQ(j->botoes(), QStringLiteral("NNNNNNNNNNNNNSSNNN"));
    EXPECT_FALSE(j->txtCodigo->isEnabled());
    EXPECT_EQ(s.expectNoMore(), std::string());
}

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

// On the server a day row another workstation holds stops the excuse after the row-lock wait
// with the message naming the company and the table; nothing is written.
TEST_F(DbJustificarApontamento, ADayRowHeldElsewhereIsToldByItsTable) {
    if (gConexao.engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "the server's row-lock wait (the embedded database waits ESPERABD)";
    db::Connection::setRowLockWait(1);
    ui::ScriptedDialogs s;
    FrmJustificarApontamento* j = abre();
    ASSERT_NE(j, nullptr);
    const QStringList antes = dias();
    db::Connection outra;
    banco.banco().openAnother(outra);
    {
        db::Transaction segura(outra);
        outra.scalar(QStringLiteral("SELECT CodigoEmpregado FROM dnvApontamentos FOR UPDATE"));
        escolhe(j, kQui, &FrmJustificarApontamento::optAtrasos);
        j->chkAbonaParcial->click();
        j->cmdConfirmaAbono->click();
    }
    db::Connection::setRowLockWait(5);
    EXPECT_EQ(s.shown(), QStringList{MensagemRegistroBloqueado(1, QStringLiteral("dnvapontamentos"))});
    EXPECT_TRUE(s.shown().value(0).contains(QStringLiteral("A tabela dnvApontamentos da empresa 1 ")));
    EXPECT_EQ(dias(), antes);
}

} // namespace
