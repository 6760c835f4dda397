// The time card's and the hours bank's entries through the main window: offered once their
// bodies are installed, and the statement's preview of a run equal to its golden text.
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "platform/print/PagePrinter.h"
#include "platform/print/PrinterList.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ScriptedDialogs.h"
#include "reports/ArquivoDominio.h"
#include "reports/ConsoleTeste.h"
#include "reports/cartao/CorpoCartao.h"
#include "reports/ui/FrmCartaoPonto.h"
#include "reports/ui/RegistraConsole.h"
#include "shell/ImpressaoConsole.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include "support/BancoDoPrograma.h"
#include "support/LeituraPdf.h"
#include "CaminhosTeste.h"
#include "support/GoldenTeste.h"
#include "support/DigitacaoData.h"
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QKeyEvent>
#include <QTextBlock>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class DbCartaoPeloMenu : public ::testing::Test {
protected:
    void SetUp() override {
        VerificaEstruturaBD(gConexao);
        consoleteste::CriaEmpresa(gConexao);
        consoleteste::Parametros(gConexao);
        gPermissoes = QString(320, QLatin1Char('S'));
        gUsuario = QStringLiteral("TESTE");
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                      "MesCorrente) values (1, '', ' ')");
        LimpaCorposConsole();
        LimpaRegistroJanelas();
        RegistraConsole();
        cartao::InstalaCorposCartao();
        principal = std::make_unique<MDIPrincipalPonto>();
        principal->show();
        principal->Carrega();
    }
    void TearDown() override {
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principal.reset();
        LimpaRegistroJanelas();
        LimpaCorposConsole();
    }
    FrmCartaoPonto* Console() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return qobject_cast<FrmCartaoPonto*>(JanelaAberta(QStringLiteral("FrmCartaoPonto")));
    }

    // A run from the menu entry over the period, the window set up by `ajusta`; the preview
    // text it leaves (empty when the window is gone).
    QByteArray Roda(const char* menu, const QDate& ate, const std::function<void(FrmCartaoPonto&)>& ajusta) {
        principal->ClicaMenu(QString::fromLatin1(menu));
        FrmCartaoPonto* j = Console();
        if (!j)
            return {};
        j->dtpDataInicial->setDate(QDate(2024, 1, 1));
        j->dtpDataFinal->setDate(ate);
        ajusta(*j);
        j->cmdConfirma->click();
        return Console() && Console()->Contexto().saida && Console()->Contexto().saida->previa()
                   ? Console()->Contexto().saida->previa()->texto().toLatin1()
                   : QByteArray();
    }
    // ANA alone, the card with its reference month and the bank column.
    static void Ana(FrmCartaoPonto& j) {
        j.txtCompetencia->setText(QStringLiteral("01/2024"));
        j.lstCodigoFinal->setCurrentText(QStringLiteral("    10-ANA"));
        j.chkColBH->setChecked(true);
    }
    // ANA and BRUNO.
    static void AnaEBruno(FrmCartaoPonto& j) {
        Ana(j);
        j.lstCodigoFinal->setCurrentText(QStringLiteral("    20-BRUNO"));
    }

    testdb::BancoDoPrograma banco;
    testdb::RelogioFixo relogio;
    std::unique_ptr<MDIPrincipalPonto> principal;
};

QString RegraCartaoLinha() { return cartao::RegraCartao() + QStringLiteral("\r\n"); }

} // namespace

TEST_F(DbCartaoPeloMenu, EntriesAreOfferedWithTheirBodies) {
    for (const char* menu : {"mnuCartaoPonto", "mnuCartaoPontoOriginal", "MnuExtratoResumo"}) {
        principal->ClicaMenu(QString::fromLatin1(menu));
        ASSERT_NE(principal->Menu(QString::fromLatin1(menu)), nullptr) << menu;
        EXPECT_TRUE(principal->Menu(QString::fromLatin1(menu))->isEnabled()) << menu;
        EXPECT_NE(Console(), nullptr) << menu;
    }
}

// The cards' reference month is told by its caption "Mês Ref.:", shown whole at the box's
// left on its row and under no other control; the statement, which has no reference month,
// shows neither.
TEST_F(DbCartaoPeloMenu, TheReferenceMonthHasItsCaptionAtItsLeft) {
    const struct {
        const char* menu;
        bool mostra;
    } casos[] = {{"mnuCartaoPonto", true}, {"mnuCartaoPontoOriginal", true}, {"MnuExtratoResumo", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.menu);
        principal->ClicaMenu(QString::fromLatin1(c.menu));
        FrmCartaoPonto* j = Console();
        ASSERT_NE(j, nullptr);
        QLabel* legenda = j->lblCompetencia;
        EXPECT_EQ(legenda->text(), QStringLiteral("Mês Ref.:"));
        EXPECT_EQ(j->txtCompetencia->isVisible(), c.mostra);
        EXPECT_EQ(legenda->isVisible(), c.mostra);
        if (c.mostra) {
            ASSERT_EQ(legenda->parentWidget(), j->txtCompetencia->parentWidget());
            const QRect r = legenda->geometry(), caixa = j->txtCompetencia->geometry();
            EXPECT_LT(r.right(), caixa.left());
            EXPECT_LT(caixa.left() - r.right(), ui::twips(240));  // beside the box, not across the frame
            EXPECT_TRUE(r.top() <= caixa.bottom() && caixa.top() <= r.bottom());
            EXPECT_GE(r.width(), legenda->fontMetrics().horizontalAdvance(legenda->text()));
            for (QWidget* w : legenda->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (w != legenda && w->isVisible()) EXPECT_FALSE(w->geometry().intersects(r)) << qPrintable(w->objectName());
        }
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

// ANA (10): a credit before the period, a debit and a manual credit in it, one after it;
// CARLA (30): one credit in the period.
void Movimentos() {
    struct B {
        int empregado;
        const char* data;
        const char* historico;
        double debito, credito;
        const char* tipo;
    };
    const B entradas[] = {{10, "20231215", "HORAS EXTRAS", 0, 2.30, "A"}, {10, "20240110", "ATRASOS", 0.45, 0, "A"},
                          {10, "20240111", "HORAS EXTRAS", 0, 1.00, "M"}, {30, "20240105", "HORAS EXTRAS", 0, 0.30, "A"},
                          {10, "20240201", "HORAS EXTRAS", 0, 9.00, "A"}};
    for (const B& b : entradas)
        gConexao.exec("Insert into dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, "
                      "HorasDebito, HorasCredito, Tipo) values (1, ?, ?, '000001', ?, ?, ?, ?)",
                      {b.empregado, b.data, b.historico, b.debito, b.credito, b.tipo});
}

} // namespace

TEST_F(DbCartaoPeloMenu, StatementPreviewEqualsItsGolden) {
    ui::ScriptedDialogs s;
    Movimentos();
    EXPECT_EQ(Roda("MnuExtratoResumo", QDate(2024, 1, 31), [](FrmCartaoPonto& j) { j.optRelCompleto->setChecked(true); }),
              Golden("extrato_banco_horas_previa.txt"));
    ASSERT_NE(Console(), nullptr);
    const ContextoConsole& ctx = Console()->Contexto();
    const std::vector<qint64>& inicio = ctx.saida->previa()->inicioPagina();
    ASSERT_EQ(inicio.size(), 4u);  // pages 1 and 2, and one past the end
    EXPECT_EQ(inicio[1], 1);
    EXPECT_EQ(ctx.saida->previa()->texto().mid(int(inicio[2] - 1), 82), QString(80, QLatin1Char('-')) + "\r\n");
    EXPECT_EQ(s.shown(), QStringList());
}

namespace {

// One week of ANA (10): a holiday, a day with overtime and night premium past the fourth
// punch, an absence, lateness into the bank, overtime with a bank credit, a day off and a
// Sunday; the lowest event table classifies (neither she, her structure nor the company has one).
void SemanaDeAna() {
    gConexao.exec("Insert into dnvEventosApontamento (Codigo, Descricao, CriterioHE, HESemLim1, HESemLim2, "
                  "EvHESem1, EvHESem2) values (1, 'PADRAO', 'D', 2, 10, 101, 102)");
    gConexao.exec("Insert into dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, "
                  "HorasDebito, HorasCredito, Tipo) values (1, 10, '20231220', '000001', 'HORAS EXTRAS', 0, 1.00, 'A')");
    struct D {
        int dia;
        const char* semana;
        const char* feriado;
        const char* folga;
        bool horario;
        std::vector<const char*> batidas;
        double trabalhadas, ausentes, extras, adicional, faltas, faltasHoras, atrasos, atrasosBH, extrasBH;
        const char* obs;
    };
    const std::vector<D> dias = {
        {1, "Seg", "S", "N", true, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0, "FERIADO"},
        {2, "Ter", "N", "N", true, {"08.00", "12.00", "13.00", "18.00", "22.30", "23.30"}, 9.00, 0, 1.00, 0.30, 0, 0, 0, 0, 0, ""},
        {3, "Qua", "N", "N", true, {}, 0, 8.00, 0, 0, 1, 8.00, 0, 0, 0, "FALTA"},
        {4, "Qui", "N", "N", true, {"08.15", "12.00", "13.00", "17.00"}, 7.45, 0, 0, 0, 0, 0, 0.15, 0.15, 0, ""},
        {5, "Sex", "N", "N", true, {"08.00", "12.00", "13.00", "19.30"}, 10.30, 0, 2.30, 0, 0, 0, 0, 0, 0.30, ""},
        {6, "Sab", "N", "S", false, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},
        {7, "Dom", "N", "N", false, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},
    };
    for (const D& d : dias) {
        QStringList b;
        for (int i = 0; i < 6; ++i)
            b << (i < int(d.batidas.size()) ? QString::fromLatin1(d.batidas[size_t(i)]) : QString(5, QLatin1Char(' ')));
        const QString h = d.horario ? QStringLiteral("08:00,12:00,13:00,17:00") : QStringLiteral(",,,");
        const QStringList hs = h.split(QLatin1Char(','));
        gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, DiaSemana, "
                      "Feriado, Folga, Ferias, FuncaoRelogio, Justificativa, Observacoes, Horario1, Horario2, "
                      "Horario3, Horario4, Apont01, Apont02, Apont03, Apont04, Apont05, Apont06, HorasTrabalhadas, "
                      "HorasAusentes, HorasExtras, AdicNoturno, Faltas, FaltasEmHoras, Atrasos, AtrasosBH, "
                      "HorasExtrasBH) values (1, 10, ?, ?, ?, ?, 'N', '', 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                      "?, ?, ?, ?, ?, ?, ?)",
                      {QStringLiteral("202401%1").arg(d.dia, 2, 10, QLatin1Char('0')), d.semana, d.feriado, d.folga,
                       d.obs, hs[0], hs[1], hs[2], hs[3], b[0], b[1], b[2], b[3], b[4], b[5], d.trabalhadas,
                       d.ausentes, d.extras, d.adicional, d.faltas, d.faltasHoras, d.atrasos, d.atrasosBH,
                       d.extrasBH});
    }
}

// BRUNO (20), paid by the hour from a month of 220 hours: a holiday, an hour's absence, overtime.
void SemanaDeBruno() {
    gConexao.exec("Update dnvEmpregados Set RemuneracaoFormaPagamento = '5', BaseMensalHoras = 220 "
                  "Where CodigoEmpregado = 20");
    struct D {
        int dia;
        const char* semana;
        const char* feriado;
        const char* saida;
        double trabalhadas, ausentes, extras, faltasHoras;
        const char* obs;
    };
    for (const D& d : {D{1, "Seg", "S", "     ", 0, 0, 0, 0, "FERIADO"}, D{2, "Ter", "N", "16.00", 7.00, 1.00, 0, 1.00, ""},
                       D{3, "Qua", "N", "17.45", 8.45, 0, 0.45, 0, ""}})
        gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, DiaSemana, "
                      "Feriado, Folga, Ferias, FuncaoRelogio, Justificativa, Observacoes, Horario1, Horario2, "
                      "Horario3, Horario4, Apont01, Apont02, Apont03, Apont04, HorasTrabalhadas, HorasAusentes, "
                      "HorasExtras, FaltasEmHoras) values (1, 20, ?, ?, ?, 'N', 'N', '', 0, ?, '08:00', '12:00', "
                      "'13:00', '17:00', ?, ?, ?, ?, ?, ?, ?, ?)",
                      {QStringLiteral("202401%1").arg(d.dia, 2, 10, QLatin1Char('0')), d.semana, d.feriado, d.obs,
                       d.dia == 1 ? "     " : "08.00", d.dia == 1 ? "     " : "12.00", d.dia == 1 ? "     " : "13.00",
                       d.saida, d.trabalhadas, d.ausentes, d.extras, d.faltasHoras});
}

} // namespace

TEST_F(DbCartaoPeloMenu, CompleteCardPreviewEqualsItsGolden) {
    ui::ScriptedDialogs s;
    SemanaDeAna();
    SemanaDeBruno();
    EXPECT_EQ(Roda("mnuCartaoPonto", QDate(2024, 1, 7), AnaEBruno), Golden("cartao_ponto_completo_previa.txt"));
    ASSERT_NE(Console(), nullptr);
    const ContextoConsole& ctx = Console()->Contexto();
    const std::vector<qint64>& inicio = ctx.saida->previa()->inicioPagina();
    ASSERT_EQ(inicio.size(), 4u);
    EXPECT_EQ(inicio[1], 1);
    EXPECT_EQ(ctx.saida->previa()->texto().mid(int(inicio[2] - 1), 133), RegraCartaoLinha());
    EXPECT_EQ(s.shown(), QStringList());
    EXPECT_EQ(gConexao.scalar("Select HorasExtrasEve1 from dnvApontamentos Where CodigoEmpregado = 20 And "
                              "DataApontamento = '20240103'").toInt(), 101);
    // The band columns of the two days with overtime.
    EXPECT_EQ(gConexao.scalar("Select HorasExtrasEve1 from dnvApontamentos Where DataApontamento = '20240105'").toInt(), 101);
    EXPECT_EQ(gConexao.scalar("Select HorasExtrasEve2 from dnvApontamentos Where DataApontamento = '20240105'").toInt(), 102);
}

// The period typed by the operator's keys gives the same card as the period set: a date
// that does not exist is refused aloud and leaves the box as it was; eight digits typed from
// any section, or after Ctrl+A, are the whole date.
TEST_F(DbCartaoPeloMenu, ThePeriodTypedByKeysIsThePeriodRun) {
    ui::ScriptedDialogs s;
    SemanaDeAna();
    SemanaDeBruno();
    const QByteArray previa = Roda("mnuCartaoPonto", QDate(2024, 2, 15), [](FrmCartaoPonto& j) {
        AnaEBruno(j);
        testdata::DigitaNaData(j.dtpDataInicial, 0, "30022024");
        EXPECT_EQ(j.dtpDataInicial->date(), QDate(2024, 1, 1));
        testdata::DigitaNaData(j.dtpDataInicial, 1, "31122023");
        EXPECT_EQ(j.dtpDataInicial->date(), QDate(2023, 12, 31));
        testdata::ClicaSecao(j.dtpDataInicial, 0);
        QTest::keyClick(j.dtpDataInicial, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(j.dtpDataInicial, "01012024");
        testdata::DigitaNaData(j.dtpDataFinal, 2, "07012024");
        EXPECT_EQ(j.dtpDataFinal->date(), QDate(2024, 1, 7));
    });
    EXPECT_EQ(s.messages(), QStringList{"Data inválida: 30/02/2024."});
    EXPECT_EQ(previa, Golden("cartao_ponto_completo_previa.txt"));
}

// The same week as the totals-only card: ANA's line with her two events, the general totals.
TEST_F(DbCartaoPeloMenu, TotalsOnlyPreviewEqualsItsGolden) {
    ui::ScriptedDialogs s;
    SemanaDeAna();
    SemanaDeBruno();
    EXPECT_EQ(Roda("mnuCartaoPonto", QDate(2024, 1, 7),
                   [](FrmCartaoPonto& j) {
                       AnaEBruno(j);
                       j.optRelResumos->setChecked(true);
                   }),
              Golden("cartao_ponto_resumo_previa.txt"));
    EXPECT_EQ(gConexao.scalar("Select HorasExtrasEve2 from dnvApontamentos Where DataApontamento = '20240105'").toInt(), 102);
    EXPECT_EQ(s.shown(), QStringList());
}

// The same week as the original card: the imported punches and the original figures, no
// bank; its overtime is split for the event lines only, and no band column changes.
TEST_F(DbCartaoPeloMenu, OriginalCardPreviewEqualsItsGolden) {
    ui::ScriptedDialogs s;
    SemanaDeAna();
    gConexao.exec("Update dnvApontamentos Set Observacoes_O = 'ORIGINAL' Where DataApontamento = '20240101'");
    gConexao.exec("Update dnvApontamentos Set ApontOrig01 = '08.00', ApontOrig02 = '12.00', ApontOrig03 = '13.00', "
                  "ApontOrig04 = '17.00' Where DataApontamento = '20240102'");
    gConexao.exec("Update dnvApontamentos Set HorasExtras_O = 2.00 Where DataApontamento = '20240105'");
    EXPECT_EQ(Roda("mnuCartaoPontoOriginal", QDate(2024, 1, 7), Ana), Golden("cartao_ponto_original_previa.txt"));
    EXPECT_EQ(gConexao.scalar("Select count(*) from dnvApontamentos Where HorasExtrasEve1 <> 0").toInt(), 0);
    EXPECT_EQ(gConexao.scalar("Select Opcao from dnvLOG").toString().trimmed(), QStringLiteral("632"));
    EXPECT_EQ(s.shown(), QStringList());
}

// Without an original calculation over the period the original card would be a card of
// blanks: the window says so, prints nothing, records no run and stays open on its period.
TEST_F(DbCartaoPeloMenu, OriginalCardWithoutTheOriginalCalculationSaysSo) {
    SemanaDeAna();
    for (bool completo : {true, false}) {
        SCOPED_TRACE(completo);
        ui::ScriptedDialogs s;
        EXPECT_EQ(Roda("mnuCartaoPontoOriginal", QDate(2024, 1, 7),
                       [&](FrmCartaoPonto& j) {
                           Ana(j);
                           (completo ? j.optRelCompleto : j.optRelResumos)->setChecked(true);
                       }),
                  QByteArray());
        EXPECT_EQ(s.shown(), QStringList{"O Cálculo do Apontamento (ORIGINAL) não foi executado no período de "
                                         "01/01/2024 a 07/01/2024: o Cartão de Ponto (ORIGINAL) sairia sem figuras. "
                                         "Execute antes o \"Cálculo do Apont. Original\" do período."});
        ASSERT_NE(Console(), nullptr);
        EXPECT_EQ(Console()->Contexto().saida, nullptr);
        EXPECT_EQ(gConexao.scalar("Select count(*) from dnvLOG").toInt(), 0);
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // One day calculated in the original mode (its absences written as 0) is enough; a period
    // the calculation did not reach is not.
    gConexao.exec("Update dnvApontamentos Set Faltas_O = 0 Where DataApontamento = '20240104'");
    ui::ScriptedDialogs s;
    EXPECT_FALSE(Roda("mnuCartaoPontoOriginal", QDate(2024, 1, 7), Ana).isEmpty());
    EXPECT_EQ(s.shown(), QStringList());
    principal->AreaMdi()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Roda("mnuCartaoPontoOriginal", QDate(2024, 1, 3), Ana), QByteArray());
    EXPECT_EQ(s.shown().size(), 1);
}

// The same movements as the printed summary, ordered by code: one line each, the totals.
TEST_F(DbCartaoPeloMenu, BankSummaryPreviewEqualsItsGolden) {
    ui::ScriptedDialogs s;
    Movimentos();
    EXPECT_EQ(Roda("MnuExtratoResumo", QDate(2024, 1, 31), [](FrmCartaoPonto& j) { j.optRelResumos->setChecked(true); }),
              Golden("banco_horas_resumo_previa.txt"));
    EXPECT_EQ(gConexao.scalar("Select Opcao from dnvLOG").toString().trimmed(), QStringLiteral("624"));
    EXPECT_EQ(s.shown(), QStringList());
}

// The same card on the raw output: a form feed line before each page, the blank line one blank.
TEST_F(DbCartaoPeloMenu, CompleteCardRawFileEqualsItsGolden) {
    ui::ScriptedDialogs s;
    SemanaDeAna();
    SemanaDeBruno();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("CARTAO.TXT"));
    Roda("mnuCartaoPonto", QDate(2024, 1, 7), [&](FrmCartaoPonto& j) {
        AnaEBruno(j);
        j.Frame1->chkMatricial->setChecked(true);
        j.Frame1->chkVisualisaAntes->setChecked(false);
        j.Frame1->optSaidaArquivo->setChecked(true);
        j.Frame1->txtArquivo->setText(arquivo);
    });
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Golden("cartao_ponto_completo_matricial.txt"));
}

namespace {

// The original card's week: ANA's week with an original observation, punches and overtime.
void SemanaOriginalDeAna() {
    SemanaDeAna();
    gConexao.exec("Update dnvApontamentos Set Observacoes_O = 'ORIGINAL' Where DataApontamento = '20240101'");
    gConexao.exec("Update dnvApontamentos Set ApontOrig01 = '08.00', ApontOrig02 = '12.00', ApontOrig03 = '13.00', "
                  "ApontOrig04 = '17.00' Where DataApontamento = '20240102'");
    gConexao.exec("Update dnvApontamentos Set HorasExtras_O = 2.00 Where DataApontamento = '20240105'");
}

// The same movements, CARLA renamed with letters outside ASCII.
void MovimentosDeConceicao() {
    Movimentos();
    gConexao.exec("Update dnvEmpregados Set Nome = ? Where CodigoEmpregado = 30", {QStringLiteral("CONCEIÇÃO")});
}

void SemanaDeAnaEBruno() {
    SemanaDeAna();
    SemanaDeBruno();
}

} // namespace

// The other reports as raw text to a named file: the preview's pages with their control
// lines (an empty line one blank), and the bank summary as its tab-separated export.
TEST_F(DbCartaoPeloMenu, RawFilesEqualTheirGoldens) {
    struct Caso {
        const char* menu;
        QDate ate;
        void (*fixture)();
        std::function<void(FrmCartaoPonto&)> ajusta;
        const char* golden;
        const char* opcao;  // the audit record's option
    };
    const Caso casos[] = {
        {"mnuCartaoPonto", QDate(2024, 1, 7), SemanaDeAnaEBruno,
         [](FrmCartaoPonto& j) {
             AnaEBruno(j);
             j.optRelResumos->setChecked(true);
         },
         "cartao_ponto_resumo_matricial.txt", "612"},
        {"mnuCartaoPontoOriginal", QDate(2024, 1, 7), SemanaOriginalDeAna, Ana, "cartao_ponto_original_matricial.txt", "632"},
        {"MnuExtratoResumo", QDate(2024, 1, 31), Movimentos,
         [](FrmCartaoPonto& j) { j.optRelCompleto->setChecked(true); }, "extrato_banco_horas_matricial.txt", "624"},
        {"MnuExtratoResumo", QDate(2024, 1, 31), MovimentosDeConceicao,
         [](FrmCartaoPonto& j) { j.optRelResumos->setChecked(true); }, "banco_horas_exporta.txt", "624"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.golden);
        ui::ScriptedDialogs s;
        gConexao.exec("Delete from dnvApontamentos");
        gConexao.exec("Delete from dnvBancoHoras");
        gConexao.exec("Delete from dnvEventosApontamento");
        gConexao.exec("Delete from dnvLOG");
        c.fixture();
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("SAIDA.TXT"));
        Roda(c.menu, c.ate, [&](FrmCartaoPonto& j) {
            c.ajusta(j);
            j.Frame1->chkMatricial->setChecked(true);
            j.Frame1->chkVisualisaAntes->setChecked(false);
            j.Frame1->optSaidaArquivo->setChecked(true);
            j.Frame1->txtArquivo->setText(arquivo);
        });
        principal->AreaMdi()->closeAllSubWindows();
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), Golden(c.golden));
        EXPECT_EQ(s.shown(), QStringList{"Arquivo: " + QDir::toNativeSeparators(arquivo) + " gerado com sucesso !"});
        db::Recordset log(gConexao);
        log.open(QStringLiteral("Select Rotina, Opcao, Acao, Chave from dnvLOG"));
        QStringList auditoria;
        for (; !log.eof(); log.moveNext())
            auditoria << log.text("Rotina").trimmed() + ' ' + log.text("Opcao").trimmed() + ' ' +
                             log.text("Acao").trimmed() + ' ' + log.text("Chave").trimmed();
        EXPECT_EQ(auditoria, QStringList(QStringLiteral("08 %1 04 1-20240101-%2")
                                             .arg(QLatin1String(c.opcao), c.ate.toString(QStringLiteral("yyyyMMdd")))));
    }
}

namespace {

// Records each graphic document's pages.
struct ImpressoraGravada : relatorios::ImpressoraGrafica {
    std::vector<QList<QStringList>> documentos;
    bool imprime(const QList<QStringList>& paginas, const relatorios::FormatoGrafico&, QString*) override {
        documentos.push_back(paginas);
        return true;
    }
};

} // namespace

// A graphic run prints each page as the next one starts and the last at the close, the lines
// of the preview; with "Formato PDF" the whole text is one document, the card's page before
// filled with empty lines to 56 (the statement's is not filled).
TEST_F(DbCartaoPeloMenu, GraphicRunPrintsThePreviewPages) {
    struct Caso {
        const char* menu;
        QDate ate;
        void (*fixture)();
        std::function<void(FrmCartaoPonto&)> ajusta;
        const char* golden;
        int linhasPagina1;  // the first page's lines in the preview
        int preenchimento;  // the empty lines after it with "Formato PDF"
    };
    const Caso casos[] = {
        {"mnuCartaoPonto", QDate(2024, 1, 7), SemanaDeAnaEBruno, AnaEBruno, "cartao_ponto_completo_previa.txt", 29, 27},
        {"MnuExtratoResumo", QDate(2024, 1, 31), Movimentos,
         [](FrmCartaoPonto& j) { j.optRelCompleto->setChecked(true); }, "extrato_banco_horas_previa.txt", 18, 0},
    };
    for (const Caso& c : casos) {
        gConexao.exec("Delete from dnvApontamentos");
        gConexao.exec("Delete from dnvBancoHoras");
        gConexao.exec("Delete from dnvEventosApontamento");
        c.fixture();
        const QStringList previa = relatorios::LinhasDoTexto(QString::fromLatin1(Golden(c.golden)));
        for (bool pdf : {false, true}) {
            SCOPED_TRACE(std::string(c.golden) + (pdf ? " PDF" : ""));
            ui::ScriptedDialogs s;
            ImpressoraGravada impressora;
            Roda(c.menu, c.ate, [&](FrmCartaoPonto& j) {
                c.ajusta(j);
                j.DefineSaidas({}, &impressora, nullptr);
                j.Frame1->chkMatricial->setChecked(false);
                j.Frame1->chkVisualisaAntes->setChecked(false);
                j.Frame1->chkPDF->setChecked(pdf);
            });
            principal->AreaMdi()->closeAllSubWindows();
            EXPECT_EQ(s.shown(), QStringList());
            const QStringList pagina1 = previa.mid(0, c.linhasPagina1), pagina2 = previa.mid(c.linhasPagina1);
            QList<QList<QStringList>> esperado;
            if (pdf)
                esperado = {{pagina1 + QStringList(c.preenchimento, QString()) + pagina2}};
            else
                esperado = {{pagina1}, {pagina2}};
            EXPECT_EQ(QList<QList<QStringList>>(impressora.documentos.begin(), impressora.documentos.end()), esperado);
        }
    }
}

namespace {

} // namespace

// "PDF" chosen in "Configurar Impressora" and no printer installed: the preview's "Imprimir"
// asks for the file's name and prints the chosen pages into it, a sheet for each page of the
// report with the page's lines in order, none cut at the right edge (the card's 131 columns);
// a cancelled choice prints nothing and keeps the form; a graphic run names its file before
// it runs and puts every page into it.
TEST_F(DbCartaoPeloMenu, PrintingToPdfAsksForTheFileAndPrintsThePages) {
    SemanaDeAna();
    SemanaDeBruno();
    print::FixedPrinterList nenhuma({});
    print::PrinterList::install(&nenhuma);
    print::setCurrentPrinterName(print::kPdfPrinter);
    QTemporaryDir pasta;
    ui::ScriptedDialogs s;
    Roda("mnuCartaoPonto", QDate(2024, 1, 7), AnaEBruno);
    FrmCartaoPonto* j = Console();
    ASSERT_NE(j, nullptr);
    ASSERT_EQ(j->Contexto().saida->paginador().pagina(), 2);
    struct Caso {
        const char *de, *ate, *arquivo;
        int paginas;
    };
    for (const Caso& c : {Caso{"1", "2", "todas.pdf", 2}, Caso{"2", "2", "segunda.pdf", 1}}) {
        const QString pdf = pasta.filePath(QString::fromLatin1(c.arquivo));
        s.file(pdf);
        j->cmdImprimir->click();
        j->txtPagDe->setText(QString::fromLatin1(c.de));
        j->txtPagAte->setText(QString::fromLatin1(c.ate));
        j->cmdConfirmar->click();
        EXPECT_EQ(testpdf::Folhas(pdf), c.paginas) << c.arquivo;
        QList<QStringList> paginas;
        for (int p = QByteArray(c.de).toInt(); p <= QByteArray(c.ate).toInt(); ++p)
            paginas << testpdf::Comparaveis(
                relatorios::LinhasDoTexto(j->Contexto().saida->previa()->textoPagina(p)));
        EXPECT_EQ(testpdf::Texto(testpdf::LinhasDasFolhas({pdf})), testpdf::Texto(paginas)) << c.arquivo;
        EXPECT_FALSE(j->txtPagDe->isVisible());  // back to browsing
    }
    s.file(QString());
    j->cmdImprimir->click();
    j->cmdConfirmar->click();
    EXPECT_TRUE(j->txtPagDe->isVisible());  // cancelled: the form waits
    j->cmdCancelar->click();
    EXPECT_NE(Console(), nullptr);  // "&Cancelar" closes the form only
    EXPECT_TRUE(j->rtbPreview->isVisible());
    principal->AreaMdi()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QString direto = pasta.filePath(QStringLiteral("direto.pdf"));
    s.file(direto);
    Roda("mnuCartaoPonto", QDate(2024, 1, 7), [](FrmCartaoPonto& c) {
        AnaEBruno(c);
        c.Frame1->chkVisualisaAntes->setChecked(false);
    });
    EXPECT_EQ(testpdf::Folhas(direto), 2);
    // Each file printed into says where it went, as a run written to a file does.
    const auto gerado = [&](const char* nome) {
        return relatorios::MensagemArquivoGerado(pasta.filePath(QString::fromLatin1(nome)));
    };
    EXPECT_EQ(s.messages(), (QStringList{gerado("todas.pdf"), gerado("segunda.pdf"), gerado("direto.pdf")}));
    EXPECT_EQ(s.expectNoMore(), "");

    // No printer chosen and none installed: the message says so, naming no printer.
    print::setCurrentPrinterName({});
    ImpressoraConsole semImpressora(QString(), QStringLiteral("Cartão"));
    QString erro;
    print::RecordingPagePrinter recusa;
    recusa.refused << QString();
    EXPECT_FALSE(semImpressora.imprime({{"a"}}, {}, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("nenhuma impressora foi escolhida"))) << erro.toStdString();
    EXPECT_FALSE(erro.contains(QStringLiteral("\"\""))) << erro.toStdString();
    print::PrinterList::install(nullptr);
}

namespace {

void Tecla(QWidget* w, int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    QKeyEvent aperta(QEvent::KeyPress, tecla, modificadores);
    QCoreApplication::sendEvent(w, &aperta);
    QKeyEvent solta(QEvent::KeyRelease, tecla, modificadores);
    QCoreApplication::sendEvent(w, &solta);
}

} // namespace

// The preview is a viewer: the window the screen less 950 twips wide and 2310 high (inside
// the main window's work area), the text over it and the buttons at its foot as the operator
// resizes it; a fixed-pitch font in which a 131-column line shows whole on a 1366 pixels
// wide screen, and a horizontal scroll bar where it cannot. Home and End keep to the page,
// with Ctrl to the report's ends; "&Gravar" saves the text.
TEST_F(DbCartaoPeloMenu, PreviewFollowsTheWindowAndTheScreen) {
    SemanaDeAna();
    SemanaDeBruno();
    ui::ScriptedDialogs s;
    Roda("mnuCartaoPonto", QDate(2024, 1, 7), AnaEBruno);
    FrmCartaoPonto* j = Console();
    ASSERT_NE(j, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(j->parentWidget());
    ASSERT_NE(sub, nullptr);
    const QSize tela = j->screen()->size() - ui::twipsSize(950, 2310);
    EXPECT_EQ(sub->size(), tela.boundedTo(principal->AreaMdi()->viewport()->size()));
    const auto ocupaJanela = [&] {
        EXPECT_EQ(j->rtbPreview->width(), j->width() - ui::twips(2));
        EXPECT_LE(j->rtbPreview->geometry().bottom(), j->cmdFechar->y());
        EXPECT_LE(j->cmdFechar->geometry().bottom(), j->height());
        EXPECT_GE(j->cmdFechar->y(), j->height() - ui::twips(600));
        for (QWidget* b : std::initializer_list<QWidget*>{j->cmdImprimir, j->cmdProcurar, j->cmdGravar})
            EXPECT_LE(b->geometry().right(), j->cmdFechar->x()) << b->objectName().toStdString();
    };
    ocupaJanela();
    sub->resize(sub->size() + QSize(120, 90));
    ocupaJanela();
    sub->resize(sub->size() - QSize(300, 200));
    ocupaJanela();

    const QFontMetrics letras(j->rtbPreview->font());
    EXPECT_EQ(letras.horizontalAdvance(QStringLiteral("iiiii")), letras.horizontalAdvance(QStringLiteral("MMMMM")));
    EXPECT_NE(j->rtbPreview->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // On 1366 pixels: the frame's borders, the text box's own and its vertical bar taken off.
    const int margens = (sub->width() - j->width()) + (j->rtbPreview->width() - j->rtbPreview->viewport()->width()) +
                        2 * int(j->rtbPreview->document()->documentMargin()) + ui::twips(2);
    const int largura131 = QFontMetrics(j->rtbPreview->font()).horizontalAdvance(QString(131, QLatin1Char('M')));
    EXPECT_LE(largura131 + margens, 1366 - ui::twips(950));

    // Home and End within the page the cursor is on.
    const int inicio2 = j->rtbPreview->document()->findBlockByNumber(29).position();  // page 2's first line
    QTextCursor c = j->rtbPreview->textCursor();
    c.setPosition(j->rtbPreview->document()->findBlockByNumber(3).position() + 2);
    j->rtbPreview->setTextCursor(c);
    Tecla(j->rtbPreview, Qt::Key_End);
    EXPECT_EQ(j->rtbPreview->textCursor().blockNumber(), 28);
    Tecla(j->rtbPreview, Qt::Key_Down);
    EXPECT_EQ(j->rtbPreview->textCursor().position(), inicio2);
    Tecla(j->rtbPreview, Qt::Key_End);
    EXPECT_EQ(j->rtbPreview->textCursor().blockNumber(), j->rtbPreview->blockCount() - 1);
    Tecla(j->rtbPreview, Qt::Key_Home);
    EXPECT_EQ(j->rtbPreview->textCursor().position(), inicio2);
    Tecla(j->rtbPreview, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(j->rtbPreview->textCursor().position(), 0);

    // "&Gravar": the report's text as the run made it; an existing file only when confirmed.
    QTemporaryDir pasta;
    const QString txt = pasta.filePath(QStringLiteral("cartao.txt"));
    s.file(txt);
    j->cmdGravar->click();
    QFile salvo(txt);
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    EXPECT_EQ(salvo.readAll(), Golden("cartao_ponto_completo_previa.txt"));
    salvo.close();
    s.file(txt).answer(false, QStringLiteral("Arquivo já existe. Sobrescreve ?"));
    QFile::resize(txt, 3);
    j->cmdGravar->click();
    EXPECT_EQ(QFileInfo(txt).size(), 3);
    EXPECT_EQ(s.expectNoMore(), "");
    EXPECT_NE(Console(), nullptr);  // the preview stays
}
