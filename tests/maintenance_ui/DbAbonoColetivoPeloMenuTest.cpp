// A collective excuse through the menu over three employees on two structure nodes and a
// calculated week: the node's employees get their days excused, the other node keeps its
// figures; a recalculation, and the days imported again and calculated, leave every day row and
// movement as the save left them, the entry's destination included.
#include "ManutencaoTeste.h"
#include "core/ListasPermitidas.h"
#include "maintenance/ui/FrmJustificarColetiva.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Twips.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace manutencaoteste;

namespace {

const QString kTodos = QStringLiteral("ATENÇÃO! Você está incluindo uma justificativa para TODOS os empregados da "
                                      "empresa. Confirma Inclusão ?");
const QString kObs = QStringLiteral("ACORDO COLETIVO DA CATEGORIA P");

class DbAbonoColetivoPeloMenu : public SemanaCalculada {
protected:
    void SetUp() override {
        SemanaCalculada::SetUp();
        // An absence also costs the week's paid rest (7.20 of a 220-hour month).
        gConexao.exec("UPDATE dnvRegrasApontamento SET DescontaDomFalta = 'S' WHERE CodigoRegra = 1");
        gConexao.exec("UPDATE dnvEmpresas SET EOTam1 = 2, EODescricao1 = 'AREA', EOTam2 = 2, EODescricao2 = 'SETOR' "
                      "WHERE Codigo = 1");
        gConexao.exec("INSERT INTO dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome) VALUES "
                      "(1, '01', 'PRODUCAO'), (1, '0101', 'MONTAGEM'), (1, '02', 'ESCRITORIO')");
        gConexao.exec("INSERT INTO dnvJustificativas (CodigoJustificativa, Descricao) VALUES "
                      "(12, 'ACORDO COLETIVO DA CATEGORIA PROFISSIONAL DE 2024')");
        // 123 is on node 0101 (under 01), 124 on 01, 125 on 02.
        empregado({124, "BRUNO", "20200101", "", "N", "01"});
        empregado({125, "CARLA", "20200101", "", "N", "02"});
        recomeca();
    }
    void TearDown() override {
        gEstruturasPermitidas.clear();
        MontaFiltroEstruturas();
        SemanaCalculada::TearDown();
    }
    // No entry; the week imported and calculated; two manual movements of 124 on Tuesday.
    void recomeca() {
        gConexao.exec("DELETE FROM dnvLancamentosJustificativas");
        importa();
        calcula();
        gConexao.exec("DELETE FROM dnvBancoHoras");
        for (const char* s : {"000001", "000002"})
            gConexao.exec(QStringLiteral("INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, "
                                         "Historico, HorasDebito, HorasCredito, Tipo) VALUES (1, 124, '20240305', ?, "
                                         "'MANUAL', 0, 1, 'M')"),
                          {QString::fromLatin1(s)});
        gConexao.exec("DELETE FROM dnvLOG");
    }
    // The week's day rows as the punch import writes them: everyone absent on Tuesday and
    // late on Thursday (123 by 0.10, the others by 0.40), 124 and 125 with 1.30 overtime on
    // Monday.
    void importa() {
        gConexao.exec("DELETE FROM dnvApontamentos");
        for (int e : {123, 124, 125})
            for (const QDate& d : {kSeg, kTer, QDate(2024, 3, 6), kQui, kSex})
                dia(e, d,
                    d == kTer   ? ""
                    : d == kQui ? (e == 123 ? "08.10 12.00 13.00 17.00" : "08.40 12.00 13.00 17.00")
                    : d == kSeg && e != 123 ? "08.00 12.00 13.00 18.30"
                                            : "08.00 12.00 13.00 17.00");
    }
    static QStringList linhas(const char* sql) { return Linhas(sql, u' '); }
    // The days with something to excuse or excused, in hundredths: overtime (standing, excused,
    // bank), absence (days, hours, excused days, excused hours, bank), lateness (standing,
    // excused, bank), paid rest (days, hours, excused days, excused hours, bank), then the
    // justification and the observation.
    QStringList dias() {
        return linhas("SELECT CodigoEmpregado, DataApontamento, ROUND(HorasExtras * 100), ROUND(HorasExtrasAbonadas * 100), "
                      "ROUND(HorasExtrasBH * 100), ROUND(Faltas * 100), ROUND(FaltasEmHoras * 100), "
                      "ROUND(FaltasAbonadas * 100), ROUND(FaltasEmHorasAbonadas * 100), ROUND(FaltasBH * 100), "
                      "ROUND(Atrasos * 100), ROUND(AtrasosAbonados * 100), ROUND(AtrasosBH * 100), ROUND(DSR * 100), "
                      "ROUND(DSREmHoras * 100), ROUND(DSRAbonado * 100), ROUND(DSREmHorasAbonado * 100), "
                      "ROUND(DSRBH * 100), Justificativa, Observacoes FROM dnvApontamentos "
                      "WHERE HorasExtras + HorasExtrasAbonadas + HorasExtrasBH + Faltas + FaltasAbonadas + Atrasos + "
                      "AtrasosAbonados + AtrasosBH + DSR + DSRAbonado > 0 ORDER BY CodigoEmpregado, DataApontamento");
    }
    QStringList movimentos() {
        return linhas("SELECT CodigoEmpregado, Data, Sequencia, Historico, ROUND(HorasCredito * 100), "
                      "ROUND(HorasDebito * 100), Tipo FROM dnvBancoHoras ORDER BY CodigoEmpregado, Data, Sequencia");
    }
    // Every column of every day row, then every movement: what two runs must leave alike.
    QStringList tudo() {
        return linhas("SELECT * FROM dnvApontamentos ORDER BY CodigoEmpregado, DataApontamento") + movimentos();
    }
    QStringList lancamentos() {
        return linhas("SELECT CodigoEmpregado, DataApontamento, DataFinal, Ocorrencia, Tipo, ROUND(HorasAbonadas * 100), "
                      "CodigoJustificativa, Obs, Estado, EstruturaOrganizacional FROM dnvLancamentosJustificativas");
    }
    FrmJustificarColetiva* abre(const char* menu) {
        principal->ClicaMenu(QString::fromLatin1(menu));
        return qobject_cast<FrmJustificarColetiva*>(JanelaAberta(QStringLiteral("FrmJustificarColetiva")));
    }
    void clica(const char* botao) { principal->ClicaBarraFer(QString::fromLatin1(botao)); }
    // All employees of node 01, overtime, absences, lateness and paid rest, partial 01:00.
    void preenche(FrmJustificarColetiva* j, bool banco) {
        clica("BtnIncluir");
        j->dtpDataInicial->setDate(kSeg);
        j->dtpDataFinal->setDate(kSex);
        const int no = j->lstEstruturaOrganizacional->findText(QStringLiteral("01     -PRODUCAO"));
        ASSERT_GT(no, 0);
        j->lstEstruturaOrganizacional->setCurrentIndex(no);
        for (QCheckBox* c : {j->chkHorasExtras, j->chkFaltas, j->chkAtrasos, j->chkDSR}) c->setChecked(true);
        j->optParcial->setChecked(true);
        j->txtHorasAbono->setText(QStringLiteral("01:00"));
        j->chkTransfereBH->setChecked(banco);
        j->lstJustificativa->setEditText(QStringLiteral("12"));
        j->lstJustificativa_LostFocus();
        EXPECT_EQ(j->txtObservacao->text(), kObs);
    }
};

// The bank: each excused hour leaves the day's figure and posts a "J" movement after the
// date's own; node 02 (125) keeps its week. The stored entry carries the bank as its
// destination, so the days imported again get the same figures and postings.
TEST_F(DbAbonoColetivoPeloMenu, ExcusesTheNodeIntoTheBankAndTheNextCalculationAppliesTheEntry) {
    ui::ScriptedDialogs s;
    FrmJustificarColetiva* j = abre("MnuAbonoColetivo");
    ASSERT_NE(j, nullptr);
    const QStringList antes = dias();
    preenche(j, true);
    s.answer(true, kTodos);
    clica("BtnGravar");
    EXPECT_EQ(s.messages(), QStringList());
    EXPECT_EQ(lancamentos(), QStringList{"-1 20240304 20240308 HEFAATDS P 100 12 " + kObs + " C 01"});
    EXPECT_EQ(linhas("SELECT Destino FROM dnvLancamentosJustificativas"), QStringList{"B"});
    const QString j12 = QStringLiteral(" 12 ") + kObs;
    const QStringList excusados = {
        "123 20240305 0 0 0 87 700 0 0 100 0 0 0 86 620 0 0 100" + j12,
        "123 20240307 0 0 0 0 0 0 0 0 0 0 10 0 0 0 0 0" + j12,
        "124 20240304 30 0 100 0 0 0 0 0 0 0 0 0 0 0 0 0" + j12,
        "124 20240305 0 0 0 87 700 0 0 100 0 0 0 86 620 0 0 100" + j12,
        "124 20240307 0 0 0 0 0 0 0 0 0 0 40 0 0 0 0 0" + j12,
    };
    EXPECT_EQ(dias(), excusados + antes.mid(5));
    EXPECT_EQ(antes.mid(5), (QStringList{"125 20240304 130 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ",
                                         "125 20240305 0 0 0 100 800 0 0 0 0 0 0 100 720 0 0 0 0 ",
                                         "125 20240307 0 0 0 0 0 0 0 0 40 0 0 0 0 0 0 0 0 "}));
    const QStringList postados = {
        "123 20240305 000001 FALTA 0 100 J",        "123 20240305 000002 DSR 0 100 J",
        "123 20240307 000001 ATRASOS 0 10 J",       "124 20240304 000001 HORAS EXTRAS 100 0 J",
        "124 20240305 000001 MANUAL 100 0 M",       "124 20240305 000002 MANUAL 100 0 M",
        "124 20240305 000003 FALTA 0 100 J",        "124 20240305 000004 DSR 0 100 J",
        "124 20240307 000001 ATRASOS 0 40 J",
    };
    EXPECT_EQ(movimentos(), postados);
    EXPECT_EQ(auditoria(), QStringList{"1-20240304-20240308|08|609|06"});
    // The bar followed the run to its end: the three employees with days in the period.
    EXPECT_EQ(j->ProgressBar1->maximum(), 3);
    EXPECT_EQ(j->ProgressBar1->value(), 3);

    // A recalculation keeps what the excuse gave the days.
    calcula();
    EXPECT_EQ(dias(), excusados + antes.mid(5));
    EXPECT_EQ(movimentos(), postados);

    // Imported again, the days get the stored entry to the bank again.
    importa();
    calcula();
    EXPECT_EQ(dias(), excusados + antes.mid(5));
    EXPECT_EQ(movimentos(), postados);

    s.answer(true);
    clica("BtnExcluir");
    EXPECT_EQ(lancamentos(), QStringList());
    EXPECT_EQ(auditoria(), (QStringList{"1--1-20240304-HEFAATDS|08|609|03", "1-20240304-20240308|08|609|06"}));
    EXPECT_EQ(s.unexpected(), QStringList());
}

// A plain excuse: the save excuses the absence by the calculation's rule (the day no longer
// counts as an absence, its unexcused hours are lateness, which the lateness block excuses in
// turn); with no absence left the week keeps its paid rest, so Tuesday's charge goes before
// the rest's block, which then finds nothing to excuse. That is what a recalculation leaves and
// what the calculation gives the same days imported again.
TEST_F(DbAbonoColetivoPeloMenu, TheCalculationAppliesAPlainEntryAsTheSaveDid) {
    ui::ScriptedDialogs s;
    FrmJustificarColetiva* j = abre("MnuAbonoColetivo");
    ASSERT_NE(j, nullptr);
    preenche(j, false);
    s.answer(true, kTodos);
    clica("BtnGravar");
    const QStringList excusados = dias();
    const QString j12 = QStringLiteral(" 12 ") + kObs;
    EXPECT_EQ(excusados.mid(0, 5), (QStringList{"123 20240305 0 0 0 0 0 100 100 0 600 100 0 0 0 0 0 0" + j12,
                                                "123 20240307 0 0 0 0 0 0 0 0 0 10 0 0 0 0 0 0" + j12,
                                                "124 20240304 30 100 0 0 0 0 0 0 0 0 0 0 0 0 0 0" + j12,
                                                "124 20240305 0 0 0 0 0 100 100 0 600 100 0 0 0 0 0 0" + j12,
                                                "124 20240307 0 0 0 0 0 0 0 0 0 40 0 0 0 0 0 0" + j12}));
    EXPECT_EQ(movimentos().size(), 2);

    calcula();
    EXPECT_EQ(dias(), excusados);

    importa();
    calcula();
    EXPECT_EQ(dias(), excusados);
    EXPECT_EQ(s.unexpected(), QStringList());
}

// Each destination of a partial 01:00 excuse of node 01's absences, lateness and paid rest:
// the save leaves the clerk's figures on 123's absent Tuesday (the compensated hours of the
// absence and of the rest in AtrasosCompensado), and a recalculation, and the week imported
// again and calculated, leave every column of every day row and every movement as the save did.
TEST_F(DbAbonoColetivoPeloMenu, TheNextCalculationsLeaveWhatTheSaveLeft) {
    const struct {
        const char* nome;
        bool banco, compensacao;
        const char* terca;  // 123's Tuesday as dias() shows it, before the justification
        const char* compensado;
    } casos[] = {
        {"excused: the absence is lateness, excused in turn; the week keeps its rest", false, false,
         "123 20240305 0 0 0 0 0 100 100 0 600 100 0 0 0 0 0 0", "0"},
        {"to the hours bank", true, false, "123 20240305 0 0 0 87 700 0 0 100 0 0 0 86 620 0 0 100", "0"},
        {"compensated", false, true, "123 20240305 0 0 0 87 700 0 0 0 0 0 0 86 620 0 0 0", "200"},
        {"the bank over compensation", true, true, "123 20240305 0 0 0 87 700 0 0 100 0 0 0 86 620 0 0 100", "0"},
    };
    ui::ScriptedDialogs s;
    FrmJustificarColetiva* j = abre("MnuAbonoColetivo");
    ASSERT_NE(j, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        preenche(j, c.banco);
        j->chkCompensacao->setChecked(c.compensacao);
        s.answer(true, kTodos);
        clica("BtnGravar");
        ASSERT_EQ(lancamentos().size(), 1);
        EXPECT_EQ(dias().value(0), QString::fromLatin1(c.terca) + QStringLiteral(" 12 ") + kObs);
        EXPECT_EQ(linhas("SELECT ROUND(AtrasosCompensado * 100) FROM dnvApontamentos WHERE CodigoEmpregado = 123 "
                         "AND DataApontamento = '20240305'"),
                  QStringList{QString::fromLatin1(c.compensado)});
        const QStringList salvo = tudo();
        calcula();
        EXPECT_EQ(tudo(), salvo);
        importa();
        calcula();
        EXPECT_EQ(tudo(), salvo);
        recomeca();
    }
    EXPECT_EQ(s.unexpected(), QStringList());
}

// Node 01's lost rest to the bank, then its absences excused: the week no longer loses its
// rest, so the second save takes the rest's bank figure and its "DSR" movements away, as the
// calculation posts none; a recalculation, and the week imported again and calculated, leave
// every day row and movement as the second save did.
TEST_F(DbAbonoColetivoPeloMenu, ARestNoLongerLostTakesItsMovementsWithIt) {
    ui::ScriptedDialogs s;
    FrmJustificarColetiva* j = abre("MnuAbonoColetivo");
    ASSERT_NE(j, nullptr);
    const auto salva = [&](QCheckBox* ocorrencia, bool banco) {
        preenche(j, banco);
        for (QCheckBox* c : {j->chkHorasExtras, j->chkFaltas, j->chkAtrasos, j->chkDSR}) c->setChecked(c == ocorrencia);
        j->optIntegral->setChecked(true);
        s.answer(true, kTodos);
        clica("BtnGravar");
    };
    const auto terca = [this] {
        return linhas("SELECT CodigoEmpregado, ROUND(Faltas * 100), ROUND(FaltasAbonadas * 100), ROUND(DSR * 100), "
                      "ROUND(DSREmHoras * 100), ROUND(DSRBH * 100) FROM dnvApontamentos "
                      "WHERE DataApontamento = '20240305' ORDER BY CodigoEmpregado");
    };
    salva(j->chkDSR, true);
    EXPECT_EQ(terca(), (QStringList{"123 100 0 0 0 720", "124 100 0 0 0 720", "125 100 0 100 720 0"}));
    EXPECT_EQ(movimentos(), (QStringList{"123 20240305 000001 DSR 0 720 J", "124 20240305 000001 MANUAL 100 0 M",
                                         "124 20240305 000002 MANUAL 100 0 M", "124 20240305 000003 DSR 0 720 J"}));
    salva(j->chkFaltas, false);
    EXPECT_EQ(lancamentos().size(), 2);
    EXPECT_EQ(terca(), (QStringList{"123 0 100 0 0 0", "124 0 100 0 0 0", "125 100 0 100 720 0"}));
    const QStringList manuais = {"124 20240305 000001 MANUAL 100 0 M", "124 20240305 000002 MANUAL 100 0 M"};
    EXPECT_EQ(movimentos(), manuais);
    const QStringList salvo = tudo();
    calcula();
    EXPECT_EQ(tudo(), salvo);
    importa();
    calcula();
    EXPECT_EQ(tudo(), salvo);
    EXPECT_EQ(s.unexpected(), QStringList());
}

// What no picker offers is refused at the save with the box's message, the window stays in
// its insert and nothing is stored: a typed "-1" or "-0.6" (only the list's first item means
// every employee, and asks its question), a structure that is not one of the user's nodes ("T",
// "0", "02", or all of them for all employees, for a user limited to 01), a blank or partly
// typed entry-time bound. The user's own node typed by its code is taken and excuses its
// employees only.
TEST_F(DbAbonoColetivoPeloMenu, RefusesWhatNoPickerOffers) {
    gEstruturasPermitidas = QStringLiteral("01");
    MontaFiltroEstruturas();
    const QString empregado = QStringLiteral("Empregado não Cadastrado!");
    const QString estrutura = QStringLiteral("Estrutura Organizacional é um campo obrigatório !");
    const struct {
        const char* empregado;
        const char* estrutura;
        const char* inicio;
        const char* fim;
        QString mensagem;
    } casos[] = {
        {"-1", "01     -PRODUCAO", "00:00", "23:59", empregado},
        {"-0.6", "01     -PRODUCAO", "00:00", "23:59", empregado},
        {"   125-CARLA", "01     -PRODUCAO", "00:00", "23:59", empregado},  // outside the user's nodes
        {"Todos os Empregados...", "T", "00:00", "23:59", estrutura},
        {"Todos os Empregados...", "0", "00:00", "23:59", estrutura},
        {"Todos os Empregados...", "02", "00:00", "23:59", estrutura},
        {"Todos os Empregados...", "Todas as Estruturas Organizacionais...", "00:00", "23:59", estrutura},
        {"Todos os Empregados...", "01     -PRODUCAO", "  :  ", "23:59",
         QStringLiteral("Horário de Entrada Inicial inválido !")},
        {"Todos os Empregados...", "01     -PRODUCAO", "00:00", "2 :59",
         QStringLiteral("Horário de Entrada Final inválido !")},
    };
    ui::ScriptedDialogs s;
    FrmJustificarColetiva* j = abre("MnuAbonoColetivo");
    ASSERT_NE(j, nullptr);
    const QStringList antes = tudo();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.empregado) + " / " + c.estrutura + " / " + c.inicio + "-" + c.fim);
        preenche(j, false);
        j->lstCodigoEmpregado->setEditText(QString::fromLatin1(c.empregado));
        j->lstEstruturaOrganizacional->setEditText(QString::fromLatin1(c.estrutura));
        j->txtEntradaInicio->setText(QString::fromLatin1(c.inicio));
        j->txtEntradaFim->setText(QString::fromLatin1(c.fim));
        const qsizetype vistas = s.messages().size();
        clica("BtnGravar");
        EXPECT_EQ(s.messages().mid(vistas), QStringList{c.mensagem});
        EXPECT_EQ(j->modo(), QStringLiteral("I"));
        s.answer(true, QStringLiteral("Confirma o cancelamento da Inclusão, sem gravar ?"));
        clica("BtnCancelar");
    }
    EXPECT_EQ(lancamentos(), QStringList());
    EXPECT_EQ(tudo(), antes);

    // The user's node typed by its code: 123 (0101) and 124 (01) excused, 125 (02) not.
    preenche(j, false);
    j->lstEstruturaOrganizacional->setEditText(QStringLiteral("01"));
    s.answer(true, kTodos);
    clica("BtnGravar");
    EXPECT_EQ(lancamentos(), QStringList{"-1 20240304 20240308 HEFAATDS P 100 12 " + kObs + " C 01"});
    EXPECT_EQ(linhas("SELECT DISTINCT CodigoEmpregado FROM dnvApontamentos WHERE Justificativa = 12 "
                     "ORDER BY CodigoEmpregado"),
              (QStringList{"123", "124"}));
    EXPECT_EQ(s.unexpected(), QStringList());
}

// A level one character wide: an excuse for node "1" reaches the employees of node "1" only,
// at the save and at the next calculations; node "2" keeps its absent Tuesday.
TEST_F(DbAbonoColetivoPeloMenu, AOneCharacterNodeIsANodeLikeAnyOther) {
    gConexao.exec("UPDATE dnvEmpresas SET EOTam1 = 1, EOTam2 = 0, EODescricao2 = ' ' WHERE Codigo = 1");
    gConexao.exec("DELETE FROM dnvEstruturaOrganizacional");
    gConexao.exec("INSERT INTO dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome) VALUES "
                  "(1, '1', 'PRODUCAO'), (1, '2', 'ESCRITORIO')");
    gConexao.exec("UPDATE dnvEmpregados SET EstruturaOrganizacional = '1' WHERE CodigoEmpregado IN (123, 124)");
    gConexao.exec("UPDATE dnvEmpregados SET EstruturaOrganizacional = '2' WHERE CodigoEmpregado = 125");
    ui::ScriptedDialogs s;
    FrmJustificarColetiva* j = abre("MnuAbonoColetivo");
    ASSERT_NE(j, nullptr);
    clica("BtnIncluir");
    j->dtpDataInicial->setDate(kSeg);
    j->dtpDataFinal->setDate(kSex);
    const int no = j->lstEstruturaOrganizacional->findText(QStringLiteral("1-PRODUCAO"));
    ASSERT_GT(no, 0);
    j->lstEstruturaOrganizacional->setCurrentIndex(no);
    j->chkFaltas->setChecked(true);
    j->lstJustificativa->setEditText(QStringLiteral("12"));
    s.answer(true, kTodos);
    clica("BtnGravar");
    EXPECT_EQ(linhas("SELECT EstruturaOrganizacional, Tipo FROM dnvLancamentosJustificativas"), QStringList{"1 I"});
    const auto terca = [] {
        return linhas("SELECT CodigoEmpregado, ROUND(Faltas * 100), ROUND(FaltasAbonadas * 100), Justificativa "
                      "FROM dnvApontamentos WHERE DataApontamento = '20240305' ORDER BY CodigoEmpregado");
    };
    const QStringList excusados = {"123 0 100 12", "124 0 100 12", "125 100 0 0"};
    EXPECT_EQ(terca(), excusados);
    calcula();
    EXPECT_EQ(terca(), excusados);
    importa();
    calcula();
    EXPECT_EQ(terca(), excusados);
    // The entry shows its node, not all structures.
    EXPECT_EQ(j->lstEstruturaOrganizacional->currentText(), QStringLiteral("1-PRODUCAO"));
    EXPECT_EQ(s.unexpected(), QStringList());
}

// The piece-work and clearing layouts: the frames at their tops, everything shown inside its
// frame and the window; the file box first in the Tab order. The justification picker widens
// while its list is open and narrows back when left; its items show 30 characters of the
// description.
TEST_F(DbAbonoColetivoPeloMenu, LayoutsOfTheOtherModesAndTheJustificationPicker) {
    ui::ScriptedDialogs s;
    const auto dentro = [](QWidget* janela) {
        QStringList fora;
        for (QWidget* f : janela->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
            if (f->isHidden()) continue;
            if (!janela->rect().contains(f->geometry())) fora << f->objectName();
            for (QWidget* w : f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!w->isHidden() && !f->rect().contains(w->geometry())) fora << w->objectName();
        }
        return fora;
    };
    FrmJustificarColetiva* j = abre("MnuImportacaoEmpreita");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->Frame2->y(), ui::twips(120));
    EXPECT_EQ(j->Frame8->y(), ui::twips(1080));
    EXPECT_EQ(j->Frame1->geometry().top(), ui::twips(2040));
    EXPECT_EQ(j->Frame1->height(), ui::twips(1095));
    EXPECT_EQ(j->lstJustificativa->pos(), QPoint(ui::twips(120), ui::twips(540)));
    EXPECT_EQ(j->txtObservacao->pos(), QPoint(ui::twips(2100), ui::twips(540)));
    EXPECT_FALSE(j->chkCompensacao->isVisibleTo(j));
    EXPECT_EQ(dentro(j), QStringList());
    EXPECT_EQ(j->txtArquivo->nextInFocusChain(), j->cmdProcurar);
    EXPECT_EQ(j->cmdProcurar->nextInFocusChain(), j->dtpDataInicial);

    EXPECT_EQ(j->lstJustificativa->itemText(0), QStringLiteral("  12-") + kObs);
    j->lstJustificativa->showPopup();
    EXPECT_EQ(j->lstJustificativa->width(), ui::twips(4995));
    j->lstJustificativa->hidePopup();
    // The list closed, the box no longer lies over "Observação": a click there reaches it.
    EXPECT_EQ(j->lstJustificativa->width(), ui::twips(1815));
    EXPECT_EQ(j->Frame1->childAt(j->txtObservacao->geometry().center()), j->txtObservacao);
    j->lstJustificativa->setCurrentIndex(0);
    j->lstJustificativa_LostFocus();
    EXPECT_EQ(j->lstJustificativa->width(), ui::twips(1815));
    EXPECT_EQ(j->lstJustificativa->currentText(), QStringLiteral("  12"));
    EXPECT_EQ(j->txtObservacao->text(), kObs);
    clica("BtnCancelar");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    j = abre("mnuLimparApontamentos");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->Frame8->y(), ui::twips(120));
    EXPECT_EQ(j->Frame7->y(), ui::twips(1080));
    EXPECT_FALSE(j->Frame1->isVisibleTo(j));
    EXPECT_EQ(dentro(j), QStringList());
    EXPECT_EQ(s.unexpected(), QStringList());
}

} // namespace
