/*
 * Runs a window in which the operator confirms a period, loads one employee's days into the
 * working copy m_copia, and excuses occurrences of a day such as extra hours, absences or delays.
 * Leaving the code box loads the employee, leaving the date box fills the result panel from the
 * copy, and cmdConfirmaAbono_Click hands the panel's choices to ConfirmaAbono. Toolbar actions
 * arrive through BarraFer; GravaAbonos and CancelaAbonos finish an employee and move on. The
 * handlers share m_atual, the position in the employee list, mModo, and m_emVerificacao, which
 * keeps a focus change made by one handler from starting another.
 */
#include "FrmJustificarApontamento.h"
#include "core/RegistroBloqueado.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "core/Horas.h"
#include "core/Numeros.h"
#include "core/Relogio.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/text/Datas.h"
#include "platform/text/NumeroInicial.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/Ocupado.h"
#include "platform/ui/Twips.h"
#include "platform/ui/PainelAguarde.h"
#include "shell/AjusteTexto.h"
#include "shell/MDIPrincipalPonto.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace manutencao;

namespace {

const QString kTitulo = QStringLiteral("Tavrino");
const QString kNome = QStringLiteral("FrmJustificarApontamento");
const QString kLegenda = QStringLiteral("Justificar Apontamento (Abonos)");
// The three masks go to SetBarraFer through DefineBotoes or directly, and must keep the same
// length of 18 letters. kNavegacao goes with mModo " ", kConfirmaCancela with the modes "P" and
// "A".
const QString kNenhum = QStringLiteral("NNNNNNNNNNNNNNNNNN");
const QString kNavegacao = QStringLiteral("SSSSSNNNNNNNNNNNNN");
const QString kConfirmaCancela = QStringLiteral("NNNNNNNNNNNNNSSNNN");

// The working copy's columns as the grid shows them: the alias, and the day-row column it
// shows (a total shows its base column); the first seven are the key, date and marks.
struct ColunaGrade {
    const char* alias;
    // Looked up by ColunaPorNome in ValorGrade, whose result is dereferenced unchecked, so a name
    // here must be one that lookup knows. A nullptr entry needs its own case in ValorGrade's
    // switch.
    const char* coluna;
};
// The position in this table is the grid's column number. ValorGrade's switch, kVisoes and the
// 7..43 range hidden by Visao all count on it, so an entry inserted in the middle shifts them:
// Hs_Trab is 7, Atrasos_Total is 43 and Just is 44.
constexpr ColunaGrade kGrade[] = {
    {"CodigoEmpresa", nullptr}, {"CodigoEmpregado", nullptr}, {"Data", nullptr}, {"Dia", nullptr},
    {"Feriado", nullptr}, {"Folga", nullptr}, {"Ferias", nullptr},
    {"Hs_Trab", "HorasTrabalhadas"}, {"Hs_Ausentes", "HorasAusentes"}, {"Hs_Totais", "HorasTotais"},
    {"Hs_Extras", "HorasExtras"}, {"Hs_Ext_Ent", "HorasExtrasEnt"}, {"Hs_Ext_Int", "HorasExtrasInt"},
    {"Hs_Ext_Sai", "HorasExtrasSai"}, {"Hs_Ext_Comp", "HorasExtrasCompensado"}, {"Hs_Ext_BH", "HorasExtrasBH"},
    {"Hs_Ext_Dia_Seg", "HorasExtrasDiaSeg"}, {"Hs_Ext_Exc", "HorasExtrasExc"},
    {"Hs_Ext_Abon", "HorasExtrasAbonadas"}, {"Hs_Ext_Total", "HorasExtras"},
    {"Adic_Not", "AdicNoturno"}, {"Adic_Not_Exc", "AdicNoturnoExc"}, {"Adic_Not_Abon", "AdicNoturnoAbonados"},
    {"Adic_Not_Total", "AdicNoturno"},
    {"Faltas", "Faltas"}, {"Faltas_Hs", "FaltasEmHoras"}, {"Faltas_BH", "FaltasBH"},
    {"Faltas_Abon", "FaltasAbonadas"}, {"Faltas_Hs_Abon", "FaltasEmHorasAbonadas"}, {"Faltas_Total", "Faltas"},
    {"DSR", "DSR"}, {"DSR_Hs", "DSREmHoras"}, {"DSR_BH", "DSRBH"}, {"DSR_Abon", "DSRAbonado"},
    {"DSR_Hs_Abon", "DSREmHorasAbonado"}, {"DSR_Total", "DSR"},
    {"Atrasos", "Atrasos"}, {"Atrasos_Ent", "AtrasosEnt"}, {"Atrasos_Int", "AtrasosInt"},
    {"Atrasos_Sai", "AtrasosSai"}, {"Atrasos_Comp", "AtrasosCompensado"}, {"Atrasos_BH", "AtrasosBH"},
    {"Atrasos_Abon", "AtrasosAbonados"}, {"Atrasos_Total", "Atrasos"},
    {"Just", nullptr}, {"Obs", nullptr}, {"Funcao", nullptr},
};
// With the 47 entries above, Apont01 falls on column 47, Apont24 on 70 and Hor_1..Hor_4 on 71..74,
// which makes 75 columns in the grid.
constexpr int kColunasResultado = int(std::size(kGrade));  // then Apont01..24 and Hor_1..4

// The six views: the columns they show and the figure that lists a day.
struct Visao {
    // Both ends are included and index kGrade. The *_Total columns 19, 23, 29, 35 and 43 lie
    // outside the ranges, so no view shows them.
    int de, ate;
    // The day is listed under "only days with the occurrence" when this figure is above zero.
    const char* coluna;
};
// m_visao indexes this table, so its order is tied to visaoDe in the constructor: 4 is DSR and 5
// is Atrasos, the reverse of the two buttons.
constexpr Visao kVisoes[] = {{7, 9, "HorasTrabalhadas"}, {10, 18, "HorasExtras"}, {20, 22, "AdicNoturno"},
                             {24, 28, "Faltas"},         {30, 34, "DSR"},         {36, 42, "Atrasos"}};

// Anything but a trimmed capital "S", an empty text included, gives a blank mark.
QString Marca(const QString& sn) { return sn.trimmed() == QLatin1String("S") ? QStringLiteral("X") : QStringLiteral(" "); }

// A value label: at least one digit, two decimals, the workstation's separator.
QString TextoValor(const Apontamento& a, apontamento::Coluna c) {
    // Counts and times are both integers but in different units: a count goes through the
    // hundredths formatter, a time is taken as minutes and turned into hours first. Mixing the two
    // branches would give a plausible but wrong label. HorasDoRotulo later cuts this text by
    // position, so it relies on the two decimals.
    const std::int64_t v = apontamento::Valor(a, c);
    return apontamento::EhContagem(c) ? FormataNumeroCentavos(v, QStringLiteral("###0.00")).trimmed()
                                      : FormataNumero(Horas::deMinutos(v), QStringLiteral("###0.00")).trimmed();
}

// Turns a column number into the cell text in three bands: fixed cases for the key, marks,
// justification, note and function; the kGrade names for the figures; then the punches and
// schedule times by offset. Column 50, for example, is 50 - 47 = 3, so Apont[3], shown under the
// header Apont04.
QString ValorGrade(const Apontamento& a, int coluna) {
    switch (coluna) {
    case 0: return QString::number(a.CodigoEmpresa);
    case 1: return QString::number(a.CodigoEmpregado);
    // DataGrid1_RowClick reads this text back with dateFromDmy, so the format must stay day,
    // month, year.
    case 2: return a.DataApontamento.toString(QStringLiteral("dd/MM/yyyy"));
    case 3: return a.DiaSemana;
    case 4: return Marca(a.Feriado);
    case 5: return Marca(a.Folga);
    case 6: return Marca(a.Ferias);
    case kColunasResultado - 3: return QString::number(a.Justificativa);
    case kColunasResultado - 2: return a.Observacoes;
    case kColunasResultado - 1: return a.FuncaoRelogio;
    default: break;
    }
    // The switch has already returned for the nullptr entries of kGrade, so the name used here is
    // a real one.
    if (coluna < kColunasResultado)
        return TextoValor(a, *apontamento::ColunaPorNome(QString::fromLatin1(kGrade[coluna].coluna)));
    if (coluna < kColunasResultado + 24) return a.Apont[size_t(coluna - kColunasResultado)].toString();
    return a.Horario[size_t(coluna - kColunasResultado - 24)];
}

// The hours box from a value label "h,mm": "  :  " when it is empty.
QString HorasDoRotulo(const QLabel* l) {
    // The separator is skipped by position, not searched for, so a comma or a point works alike.
    // "8,30" gives "8" before the last three characters and "30" at the end, hence "08:30";
    // "12,05" gives "12:05". The two decimals are copied as minutes without any conversion.
    const QString t = l->text().trimmed();
    if (t.isEmpty()) return QStringLiteral("  :  ");
    return QStringLiteral("%1:%2").arg(t.left(t.size() - 3).toInt(), 2, 10, QLatin1Char('0')).arg(t.right(2));
}

// Unchecks an option of an exclusive group, which Qt does not do by itself.
void Desmarca(QRadioButton* r) {
    // While auto-exclusive, a checked button refuses setChecked(false), so the property is lifted
    // for that one call and put back at once.
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
}

// The operator left the box (not a window switch, nor its own list opening).
bool SaidaDoOperador(QEvent* e) {
    // The cast holds only for a focus event; eventFilter tests for FocusOut before it calls this,
    // and that order must stay.
    const auto r = static_cast<QFocusEvent*>(e)->reason();
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return false;
    return !QApplication::activePopupWidget();
}

} // namespace

// Builds both layouts at once, the period frame and the full window, and hides the second until
// cmdEntrar_Click. The signals are connected last, so the initial values set here start no
// handler.
FrmJustificarApontamento::FrmJustificarApontamento() {
    setObjectName(kNome);
    setWindowTitle(kLegenda);

    Frame1 = ui::groupBox(this, QStringLiteral("Frame1"), QStringLiteral("Período do Apontamento"), {180, 180, 3735, 1815});
    dtpDataInicial = ui::datePicker(Frame1, QStringLiteral("dtpDataInicial"), {180, 360, 1515, 360});
    ui::label(Frame1, QStringLiteral("Label(1)"), QStringLiteral("a"), {1800, 420, 135, 315});
    dtpDataFinal = ui::datePicker(Frame1, QStringLiteral("dtpDataFinal"), {2040, 360, 1515, 360});
    cmdEntrar = ui::button(Frame1, QStringLiteral("cmdEntrar"), QStringLiteral("&Confirmar"), {780, 960, 2175, 555});

    // Whatever is added here is hidden at the end of the construction, shown by cmdEntrar_Click
    // and measured there for the window's size. A new control of the full layout that is left out
    // would show beside the period frame.
    QList<QWidget*> completa;  // shown once the period is confirmed
    completa << ui::label(this, QStringLiteral("Label(2)"), QStringLiteral("Empregado"), {180, 180, 1035, 315});
    txtCodigo = ui::editableList(this, QStringLiteral("txtCodigo"), {180, 420, 1095, 360});
    txtNome = ui::lineEdit(this, QStringLiteral("txtNome"), {1380, 420, 4770, 360});
    completa << txtCodigo << txtNome;
    completa << ui::label(this, QStringLiteral("Label(4)"), QStringLiteral("Data de Admissão"), {6240, 180, 1350, 255});
    txtAdmissao = ui::lineEdit(this, QStringLiteral("txtAdmissao"), {6240, 420, 1350, 360});
    completa << ui::label(this, QStringLiteral("Label(3)"), QStringLiteral("Função"), {7680, 180, 2790, 255});
    txtFuncao = ui::lineEdit(this, QStringLiteral("txtFuncao"), {7680, 420, 2790, 360});
    completa << ui::label(this, QStringLiteral("Label(5)"), QStringLiteral("Estrutura Organizacional"), {180, 840, 3570, 255});
    txtEstrutura = ui::lineEdit(this, QStringLiteral("txtEstrutura"), {180, 1080, 3570, 360});
    completa << ui::label(this, QStringLiteral("Label(8)"), QStringLiteral("Situação"), {6720, 840, 2430, 255});
    txtSituacao = ui::lineEdit(this, QStringLiteral("txtSituacao"), {6720, 1080, 2430, 360});
    completa << ui::label(this, QStringLiteral("Label(9)"), QStringLiteral("Saldo Atual BH"), {9300, 840, 1230, 255});
    txtSaldoBH = ui::lineEdit(this, QStringLiteral("txtSaldoBH"), {9240, 1080, 1230, 360});
    // These boxes are filled from the tables and the copy and stay disabled; txtNome is left out
    // because the name search needs it enabled.
    for (QLineEdit* e : {txtAdmissao, txtFuncao, txtEstrutura, txtSituacao, txtSaldoBH}) {
        e->setEnabled(false);
        completa << e;
    }
    completa << ui::label(this, QStringLiteral("Label(0)"), QStringLiteral("Data Apontamento"), {180, 1620, 1455, 255});
    dtpDataApontamento = ui::datePicker(this, QStringLiteral("dtpDataApontamento"), {180, 1860, 1455, 360});
    completa << ui::label(this, QStringLiteral("Label(6)"), QStringLiteral("Justificativa"), {1800, 1620, 1995, 255});
    lstJustificativa = ui::editableList(this, QStringLiteral("lstJustificativa"), {1800, 1860, 1995, 360});
    completa << ui::label(this, QStringLiteral("Label(7)"), QStringLiteral("Observação"), {180, 2280, 3630, 255});
    txtObservacao = ui::lineEdit(this, QStringLiteral("txtObservacao"), {180, 2520, 3630, 360}, kTamanhoObservacao);
    completa << dtpDataApontamento << lstJustificativa << txtObservacao;

    Frame2 = ui::groupBox(this, QStringLiteral("Frame2"), QStringLiteral("Resultados"), {3960, 1020, 2535, 1875});
    const auto opcao = [&](const char* nome, const char* legenda, int topo) {
        return ui::radioButton(Frame2, QString::fromLatin1(nome), QString::fromUtf8(legenda), {120, topo, 1335, 255});
    };
    optHorasExtras = opcao("optHorasExtras", "Horas Extras:", 300);
    optAdicNoturno = opcao("optAdicNoturno", "Adic. Noturno:", 600);
    optFaltas = opcao("optFaltas", "Faltas:", 900);
    optAtrasos = opcao("optAtrasos", "Atrasos:", 1200);
    optDSR = opcao("optDSR", "Desc. DSR:", 1500);
    // The two hidden labels share the place of the visible ones, lblFaltas and lblDSR, so showing
    // them would print one figure over the other.
    const auto rotulo = [&](const char* nome, int topo, const char* cor) {
        QLabel* l = ui::label(Frame2, QString::fromLatin1(nome), QString(), {1500, topo, 735, 255});
        l->setStyleSheet(QStringLiteral("color: %1").arg(QString::fromLatin1(cor)));
        return l;
    };
    lblHorasExtras = rotulo("lblHorasExtras", 300, "blue");
    lblAdicNoturno = rotulo("lblAdicNoturno", 600, "blue");
    lblFaltas = rotulo("lblFaltas", 900, "red");
    lblAtrasos = rotulo("lblAtrasos", 1200, "red");
    lblDSR = rotulo("lblDSR", 1500, "red");
    lblFaltasHoras = rotulo("lblFaltasHoras", 900, "red");
    lblDSRHoras = rotulo("lblDSRHoras", 1500, "red");
    lblFaltasHoras->hide();  // they only carry the day's hours for the hours box
    lblDSRHoras->hide();
    completa << Frame2;

    frameAbono = ui::groupBox(this, QStringLiteral("frameAbono"), QString(), {6660, 1560, 3795, 1395});
    ui::label(frameAbono, QStringLiteral("Label(12)"), QStringLiteral("Abona ? "), {180, 240, 660, 255});
    optAbonaSim = ui::radioButton(frameAbono, QStringLiteral("optAbonaSim"), QStringLiteral("Sim"), {840, 240, 600, 255});
    optAbonaNao = ui::radioButton(frameAbono, QStringLiteral("optAbonaNao"), QStringLiteral("Não"), {1440, 240, 660, 255});
    chkAbonaIntegral = ui::checkBox(frameAbono, QStringLiteral("chkAbonaIntegral"), QStringLiteral("Integral"), {2160, 240, 900, 255});
    chkAbonaParcial = ui::checkBox(frameAbono, QStringLiteral("chkAbonaParcial"), QStringLiteral("Parcial"), {2160, 540, 900, 255});
    chkTransfereBH = ui::checkBox(frameAbono, QStringLiteral("chkTransfereBH"), QStringLiteral("Transf.p/B.Horas"), {180, 540, 1860, 255});
    chkCompensacao = ui::checkBox(frameAbono, QStringLiteral("chkCompensacao"), QStringLiteral("Compensação"), {180, 780, 1860, 255});
    txtAbonaHoras = ui::maskedEdit(frameAbono, QStringLiteral("txtAbonaHoras"), QStringLiteral("99:99"), {3060, 420, 630, 360});
    cmdConfirmaAbono = ui::button(frameAbono, QStringLiteral("cmdConfirmaAbono"), QStringLiteral("&Confirma"), {1920, 840, 1635, 435});
    cmdConfirmaAbono->setStyleSheet(QStringLiteral("background-color: #c0ffc0"));
    // Under this variant no excuse is applied here: nothing enables the button again.
    cmdConfirmaAbono->setEnabled(!gEspecial.zunt);
    completa << frameAbono;

    const char* visoes[][2] = {{"cmdHorasTrabalhadas", "Horas &Trabalhadas"}, {"cmdHorasExtras", "Horas &Extras"},
                               {"cmdAdicionalNoturno", "Adicional &Noturno"}, {"cmdFaltas", "&Faltas"},
                               {"cmdAtrasos", "&Atrasos"},                   {"cmdDSRs", "&DSR's"}};
    QPushButton* botoes[6];
    for (int i = 0; i < 6; ++i) {
        botoes[i] = ui::button(this, QString::fromLatin1(visoes[i][0]), QString::fromUtf8(visoes[i][1]),
                               {180 + i * 1740, 3120, 1635, 375});
        completa << botoes[i];
    }
    cmdHorasTrabalhadas = botoes[0];
    cmdHorasExtras = botoes[1];
    cmdAdicionalNoturno = botoes[2];
    cmdFaltas = botoes[3];
    cmdAtrasos = botoes[4];
    cmdDSRs = botoes[5];
    // The views in the order of their occurrences; the buttons stand in the window's order.
    const int visaoDe[6] = {0, 1, 2, 3, 5, 4};

    lblDataGrid1 = ui::label(this, QStringLiteral("lblDataGrid1"), QStringLiteral("Justificativas (Abonos)"),
                             {180, 3600, 10320, 255});
    lblDataGrid1->setAlignment(Qt::AlignCenter);
    lblDataGrid1->setFrameShape(QFrame::Panel);
    DataGrid1 = new QTableWidget(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setGeometry(ui::Twips{180, 3855, 10320, 2040}.pixels());
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList cabecalhos;
    for (const ColunaGrade& c : kGrade) cabecalhos << QString::fromLatin1(c.alias);
    for (int i = 1; i <= 24; ++i) cabecalhos << QStringLiteral("Apont%1").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 1; i <= 4; ++i) cabecalhos << QStringLiteral("Hor_%1").arg(i);
    DataGrid1->setColumnCount(int(cabecalhos.size()));
    DataGrid1->setHorizontalHeaderLabels(cabecalhos);
    DataGrid1->verticalHeader()->hide();
    DataGrid1->verticalHeader()->setDefaultSectionSize(DataGrid1->fontMetrics().height() + 6);
    // Columns 2 to 6, the date and the day marks, are left visible under each of the views. Visao
    // opens a range within 7..43; from 44 on, the columns stay hidden but are still filled.
    for (int c : {0, 1}) DataGrid1->setColumnHidden(c, true);
    for (int c = 7; c < int(cabecalhos.size()); ++c) DataGrid1->setColumnHidden(c, true);
    optSoOcorrencias = ui::radioButton(this, QStringLiteral("optSoOcorrencias"),
                                       QStringLiteral("Mostra somente os dias que tenham a ocorrência selecionada."),
                                       {840, 6000, 5280, 255});
    optTudo = ui::radioButton(this, QStringLiteral("optTudo"), QStringLiteral("Mostra todos os dias do período selecionado."),
                              {6240, 6000, 4200, 255});
    // Left to themselves the pair would take the window's other options (the frames' "Abona ?"
    // and "Resultados") for theirs: a click would uncheck "Não" and leave both views ticked.
    auto* visao = new QButtonGroup(this);
    visao->addButton(optSoOcorrencias);
    visao->addButton(optTudo);
    completa << lblDataGrid1 << DataGrid1 << optSoOcorrencias << optTudo;
    m_completa = completa;
    // The names of the employees and of the justifications show in the open lists.
    txtCodigo->view()->setMinimumWidth(ui::twips(8355));
    lstJustificativa->view()->setMinimumWidth(ui::twips(6255));
    Frame17 = ui::groupBox(this, QStringLiteral("Frame17"), QStringLiteral("Aguarde ..."), {1680, 960, 7335, 1335});
    Label34 = ui::label(Frame17, QStringLiteral("Label34"), QStringLiteral("Carregando tabela de Empregados"),
                        {180, 300, 6855, 315});
    ProgressBar1 = new QProgressBar(Frame17);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(ui::twipsRect(180, 720, 6915, 375));
    Frame17->hide();
    AjustaAoTexto(this);
    for (QWidget* w : completa) w->hide();

    // Opening: the period frame alone, preset to the company's processing period.
    mBotoes = kNenhum;
    SetBarraFer(mBotoes);
    // Measured after AjustaAoTexto, because that call may change the geometry the size is computed
    // from. The size is fixed only while the period frame stands alone.
    const QRect periodo = Frame1->geometry();
    setFixedSize(std::max(ui::twips(4230), periodo.right() + ui::twips(300)),
                 std::max(ui::twips(2745 - 405), periodo.bottom() + ui::twips(180)));
    // The company is copied once, so the window's queries and saves keep to it even if gEmpresa
    // changes while the window is open.
    m_empresa = gEmpresa;
    // Today stands in both boxes as the fallback. A stored bound replaces it only when it has
    // eight characters and forms a valid date; a null, a missing row or a malformed text leaves
    // today.
    const QDate hoje = Agora().date();
    dtpDataInicial->setDate(hoje);
    dtpDataFinal->setDate(hoje);
    const QVariant ini = gConexao.scalar(QStringLiteral("SELECT ApontamentoInicio FROM dnvEmpresas WHERE Codigo = ?"), {m_empresa});
    const QVariant fim = gConexao.scalar(QStringLiteral("SELECT ApontamentoFim FROM dnvEmpresas WHERE Codigo = ?"), {m_empresa});
    for (const auto& [valor, picker] : {std::pair{ini, dtpDataInicial}, std::pair{fim, dtpDataFinal}}) {
        const QString t = valor.toString().trimmed();
        const QDate d = t.size() == 8 ? text::dateFromYmd(t) : QDate();
        if (d.isValid()) picker->setDate(d);
    }

    // Handlers that reach the database are wrapped in Protegido, since an exception must not
    // travel through Qt's event loop. The view and option handlers below work on the widgets and
    // the loaded copy alone and are connected bare.
    connect(cmdEntrar, &QPushButton::clicked, this, [this] { Protegido([this] { cmdEntrar_Click(); }); });
    connect(cmdConfirmaAbono, &QPushButton::clicked, this, [this] { Protegido([this] { cmdConfirmaAbono_Click(); }); });
    for (int i = 0; i < 6; ++i)
        connect(botoes[i], &QPushButton::clicked, this, [this, v = visaoDe[i]] { Visao(v); });
    // The clicked signal fires for the operator's click and not for setChecked, so code that ticks
    // an option or a box must call the matching handler itself, as dtpDataApontamento_LostFocus
    // does with AbonaNao.
    for (QRadioButton* r : {optHorasExtras, optAdicNoturno, optFaltas, optAtrasos, optDSR})
        connect(r, &QRadioButton::clicked, this, [this, r] { EscolheOcorrencia(r); });
    connect(optAbonaSim, &QRadioButton::clicked, this, [this] { AbonaSim(); });
    connect(optAbonaNao, &QRadioButton::clicked, this, [this] { AbonaNao(); });
    // Unticking a box does nothing by itself; MarcaCaixa runs only when a box becomes ticked.
    for (QCheckBox* c : {chkAbonaIntegral, chkAbonaParcial, chkTransfereBH, chkCompensacao})
        connect(c, &QCheckBox::clicked, this, [this, c](bool marcada) { if (marcada) MarcaCaixa(c); });
    connect(DataGrid1, &QTableWidget::cellClicked, this, [this] { DataGrid1_RowClick(); });
    for (QWidget* w : std::initializer_list<QWidget*>{txtCodigo, dtpDataApontamento, lstJustificativa, txtAbonaHoras})
        w->installEventFilter(this);
    // An employee chosen from the list loads at once, as one typed does when the box is left.
    connect(txtCodigo, &QComboBox::activated, this, [this] {
        // A successful load disables the code box and moves the focus, which sends a FocusOut to
        // the box. The flag set around the call makes eventFilter ignore it; without it the same
        // employee would be loaded twice.
        if (m_emVerificacao || !txtCodigo->isEnabled()) return;
        m_emVerificacao = true;
        Protegido([this] { txtCodigo_LostFocus(); });
        m_emVerificacao = false;
    });
}

// Sends the last mask again, since mBotoes keeps this window's button state while it is not the
// active one.
void FrmJustificarApontamento::Ativacao() {
    AtribuiCodigosAuditoria(kNome);
    SetBarraFer(mBotoes);
}

// Changes of the button state after the construction go through here, so that mBotoes and the
// toolbar agree and Ativacao can restore what was last set.
void FrmJustificarApontamento::DefineBotoes(const QString& botoes) {
    mBotoes = botoes;
    SetBarraFer(mBotoes);
}

// Stands in for a lost-focus event on the four watched controls. The handler runs before the
// control itself gets the event, and the event is then passed on, so the control still finishes
// its own focus handling.
bool FrmJustificarApontamento::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && SaidaDoOperador(e) && !m_emVerificacao) {
        // Message boxes and setFocus calls inside a handler cause more focus changes. The flag
        // drops those, so an invalid entry is reported once instead of in a loop between two
        // boxes.
        m_emVerificacao = true;
        Protegido([&] {
            if (o == txtCodigo) txtCodigo_LostFocus();
            else if (o == dtpDataApontamento) dtpDataApontamento_LostFocus();
            else if (o == lstJustificativa) lstJustificativa_LostFocus();
            else if (o == txtAbonaHoras) txtAbonaHoras_LostFocus();
        });
        m_emVerificacao = false;
    }
    return QWidget::eventFilter(o, e);
}

// Runs an action and turns a database exception into a message. A ConcurrencyError is tried first
// and shows its own description alone; another DbError goes through MensagemFalhaGravacao with the
// loaded copy's company, or gEmpresa when nothing is loaded. Exceptions of other types pass
// through.
void FrmJustificarApontamento::Protegido(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const db::ConcurrencyError& e) {
        ui::MsgBox(e.description, kTitulo);
    } catch (const db::DbError& e) {
        ui::MsgBox(MensagemFalhaGravacao(e, m_copia.carregada() ? m_copia.chave().empresa : int(gEmpresa),
                                         QStringLiteral("O banco de dados recusou a gravação; nada foi gravado.\n") +
                                             e.description),
                   kTitulo);
    }
}

// Covers a close by the window's own button as well as Termina, so the toolbar does not keep
// buttons enabled for a window that is gone.
void FrmJustificarApontamento::closeEvent(QCloseEvent* e) {
    DefineBotoes(kNenhum);
    QWidget::closeEvent(e);
}

void FrmJustificarApontamento::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The parent is a QMdiSubWindow only when the window sits in the MDI area; otherwise the cast
    // gives null and the narrow width applies. Only the width follows the maximized state, and the
    // title label is kept as wide as the grid.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    DataGrid1->resize(ui::twips(sub && sub->isMaximized() ? 15480 : 10320), DataGrid1->height());
    lblDataGrid1->resize(DataGrid1->width(), lblDataGrid1->height());
}

// Maps the toolbar's action names to methods and ignores unknown ones. Cancel passes "1", which
// also deletes pending rows, while GravaAbonos calls the same CancelaAbonos with "2" to move on
// without deleting.
void FrmJustificarApontamento::BarraFer(const QString& acao) {
    Protegido([&] {
        if (acao == QLatin1String("primeiro")) Navega(0);
        else if (acao == QLatin1String("anterior")) Navega(1);
        else if (acao == QLatin1String("proximo")) Navega(2);
        else if (acao == QLatin1String("ultimo")) Navega(3);
        else if (acao == QLatin1String("procurar")) ProcuraEmpregado();
        else if (acao == QLatin1String("confirmar")) GravaAbonos();
        else if (acao == QLatin1String("cancelar")) CancelaAbonos(QStringLiteral("1"));
        else if (acao == QLatin1String("terminar")) Termina();
    });
}

// Switches from the period frame to the full layout, stores the period as the company's processing
// period and then loads the tables. The tables come last because they are read for the dates just
// confirmed.
void FrmJustificarApontamento::cmdEntrar_Click() {
    DefineBotoes(kNavegacao);
    mModo = QStringLiteral(" ");
    // Undoes the setFixedSize of the constructor; with those limits still in force the resize
    // below would be held to the small size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // An empty rectangle united with another gives the other, so the loop ends with the smallest
    // rectangle around the whole layout. The widgets are still hidden here, but their geometry is
    // already set.
    QRect ocupado;
    for (QWidget* w : m_completa) ocupado |= w->geometry();
    ui::resizeWithFrame(this, QSize(std::max(ui::twips(10800), ocupado.right() + ui::twips(180)),
                                    std::max(ui::twips(6885 - 405), ocupado.bottom() + ui::twips(180))));
    const QDate ini = dtpDataInicial->date(), fim = dtpDataFinal->date();
    setWindowTitle(kLegenda + QStringLiteral(" - Período: ") + ini.toString(QStringLiteral("dd/MM/yyyy")) +
                   QStringLiteral(" a ") + fim.toString(QStringLiteral("dd/MM/yyyy")));
    Frame1->hide();
    for (QWidget* w : m_completa) w->show();
    // Set before an employee is loaded, because the Visao(0) call of the load reads it to decide
    // which days to list.
    optSoOcorrencias->setChecked(true);
    dtpDataApontamento->setDate(ini);
    {
        // Both bounds are written by one statement and committed before the tables are read;
        // leaving the block by an exception skips the commit and goes to Protegido.
        db::Transaction t(gConexao);
        gConexao.exec(QStringLiteral("UPDATE dnvEmpresas SET ApontamentoInicio = ?, ApontamentoFim = ? WHERE Codigo = ?"),
                      {text::ymd(ini), text::ymd(fim), m_empresa});
        t.commit();
    }
    CarregaTabelasAbono();
    LimpaPainel(false);
    txtCodigo->setFocus();
}

void FrmJustificarApontamento::CarregaTabelasAbono() {
    // The tables are loaded once in the window's life. The flag is set only after the query has
    // returned, so a failed load can be tried again.
    if (m_tabelasCarregadas) return;
    const ui::Ocupado ocupado;
    Label34->setText(QStringLiteral("Carregando tabela de Empregados"));
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ui::PainelAguarde aguarde(Frame17);
    aguarde.mostra();
    FiltroEmpregados f;
    f.bancoDados = gBancoDados;
    f.porNome = gOrdemEmpregados == QLatin1String("N");
    f.estruturas = gFiltroEstruturas;
    f.valores = gFiltroEstruturasValores;
    // The qualifier is needed: this method has the same name and would hide the function of the
    // namespace.
    m_tabelas = manutencao::CarregaTabelasAbono(gConexao, m_empresa, dtpDataInicial->date(), dtpDataFinal->date(), f);
    m_tabelasCarregadas = true;
    txtCodigo->clear();
    // The bar runs over the employees as the list fills (a count of 0 counts as 1).
    ProgressBar1->setRange(0, std::max(1, int(m_tabelas.empregados.size())));
    int n = 0;
    for (const EmpregadoManutencao& e : m_tabelas.empregados) {
        txtCodigo->addItem(ItemEmpregado(e.CodigoEmpregado, e.Nome));
        ProgressBar1->setValue(++n);
    }
    aguarde.esconde();
    lstJustificativa->clear();
    for (const JustificativaAbono& j : m_tabelas.justificativas)
        lstJustificativa->addItem(ItemJustificativa(j.codigo, j.descricao.left(30)));
    // Adding the first item to an empty combo box makes it current, so the selection and the text
    // are cleared. Otherwise the box would open with the first employee, and leaving it would load
    // him.
    txtCodigo->setCurrentIndex(-1);
    txtCodigo->setEditText(QString());
    lstJustificativa->setCurrentIndex(-1);
    lstJustificativa->setEditText(QString());
    // From this position "anterior" goes to the last employee and "proximo" stays put, as Navega
    // shows.
    m_atual = int(m_tabelas.empregados.size());  // past the last row
}

// Gives null when m_atual is before the first or past the last employee, and for an empty table.
// The pointer looks into m_tabelas, so it must not be kept across a reload of the tables.
const EmpregadoManutencao* FrmJustificarApontamento::EmpregadoAtual() const {
    if (m_atual < 0 || m_atual >= m_tabelas.empregados.size()) return nullptr;
    return &m_tabelas.empregados[m_atual];
}

// Shows the code and the name without reading the days; the load happens when the operator leaves
// the code box. With no current employee the code is emptied and the name stays as it was.
void FrmJustificarApontamento::PoeCodigoAtual() {
    const EmpregadoManutencao* e = EmpregadoAtual();
    txtCodigo->setEditText(e ? QString::number(e->CodigoEmpregado) : QString());
    if (e) txtNome->setText(e->Nome);
}

// Moves m_atual within the list: 0 is the first, 1 the previous, 2 the next, 3 the last. With 5
// employees and m_atual at 5, past the end, next changes nothing and previous gives 4; from 4 next
// stays at 4, and from 0 previous stays at 0. An empty list leaves the position alone.
void FrmJustificarApontamento::Navega(int destino) {
    txtCodigo->setEditText(QString());
    const int n = int(m_tabelas.empregados.size());
    if (n > 0) {
        switch (destino) {
        case 0: m_atual = 0; break;
        case 3: m_atual = n - 1; break;
        case 2:
            if (m_atual >= n) break;
            m_atual = std::min(m_atual + 1, n - 1);
            break;
        default:
            if (m_atual < 0) break;
            m_atual = m_atual >= n ? n - 1 : std::max(m_atual - 1, 0);
            break;
        }
        if (EmpregadoAtual()) PoeCodigoAtual();
    }
    // The focus ends in the code box on purpose: leaving it is what loads the employee just shown.
    txtCodigo->setEnabled(true);
    txtCodigo->setFocus();
}

// Enters mode "P", in which the toolbar's confirm makes GravaAbonos search by the typed name
// instead of saving. The code box is disabled meanwhile so that it cannot load an employee.
void FrmJustificarApontamento::ProcuraEmpregado() {
    txtCodigo->setEditText(QString());
    txtNome->clear();
    txtCodigo->setEnabled(false);
    txtNome->setEnabled(true);
    DefineBotoes(kConfirmaCancela);
    mModo = QStringLiteral("P");
    txtNome->setFocus();
}

// Reads a code from the box and, if it is registered, loads that employee's period into m_copia
// and enters mode "A". A code of zero or less just empties the box, with no message, so the
// operator can pass through it. An unknown code leaves m_atual where it was and brings the focus
// back.
void FrmJustificarApontamento::txtCodigo_LostFocus() {
    QString texto = txtCodigo->currentText();
    // A text chosen from the list carries the name too; the first six characters are enough for
    // the code, which is read from the start of the text.
    if (texto.trimmed().size() > 6) texto = texto.left(6);
    const int codigo = InteiroInicial(texto, Brancos::Iniciais);
    // Rewrites the box with the bare code and disables the options of the panel, which stay
    // disabled until a day is chosen and dtpDataApontamento_LostFocus runs.
    const auto fim = [&](int c) {
        txtCodigo->setEditText(c > 0 ? QString::number(c) : QString());
        LimpaPainel(false);
    };
    if (codigo <= 0) return fim(0);
    if (m_tabelas.empregados.isEmpty()) {
        ui::MsgBox(QStringLiteral("Nenhum empregado cadastrado!"), kTitulo);
        txtCodigo->setFocus();
        return;
    }
    const auto it = std::find_if(m_tabelas.empregados.cbegin(), m_tabelas.empregados.cend(),
                                 [&](const EmpregadoManutencao& e) { return e.CodigoEmpregado == codigo; });
    if (it == m_tabelas.empregados.cend()) {
        ui::MsgBox(QStringLiteral("Empregado não Cadastrado!"), kTitulo);
        txtCodigo->setFocus();
        return fim(codigo);
    }
    m_atual = int(it - m_tabelas.empregados.cbegin());
    const EmpregadoManutencao& e = *it;
    txtNome->setText(e.Nome);
    txtAdmissao->setText(e.DataAdmissao.isEmpty() ? QString() : DataDosCaracteres(e.DataAdmissao));
    txtFuncao->setText(e.Funcao);
    txtEstrutura->setText(EstruturaComNome(e.EstruturaOrganizacional, m_tabelas.estruturas));
    txtSituacao->setText(Situacao(e.CodigoEmpregado, m_tabelas.afastamentos));

    // A read failure is caught here and not in Protegido, whose message speaks of a refused write.
    // The copy is emptied so that no half-read days remain, and the method leaves before the
    // buttons and the mode change.
    try {
        m_copia.carrega(gConexao, {m_empresa, e.CodigoEmpregado, dtpDataInicial->date(), dtpDataFinal->date()});
    } catch (const db::DbError& erro) {
        m_copia.limpa();
        ui::MsgBox(QStringLiteral("Não foi possível ler os dias do empregado; nada foi alterado.\n") + erro.description,
                   kTitulo);
        txtCodigo->setFocus();
        return;
    }
    // m_origens goes to ConfirmaAbono together with the copy, so it has to be emptied whenever the
    // copy is replaced; CancelaAbonos does the same.
    m_origens.clear();
    txtSaldoBH->setText(FormataNumero(Horas::deMinutos(SaldoBancoHoras(m_copia.movimentos())), QStringLiteral("###,###.##")));
    // Every row of the period is the copy, whether or not the first day has one.
    if (!m_copia.dias().isEmpty())
        RegistraLog(AcaoProcessamento, ChaveLog({m_empresa, e.CodigoEmpregado, dtpDataInicial->date(), dtpDataFinal->date()}));
    DefineBotoes(kConfirmaCancela);
    mModo = QStringLiteral("A");
    Visao(0);
    // While an employee is loaded, his code and name are locked. CancelaAbonos unlocks them when
    // the employee is finished, so another one cannot be loaded over the current copy.
    txtCodigo->setEnabled(false);
    txtNome->setEnabled(false);
    cmdHorasTrabalhadas->setFocus();
    fim(codigo);
}

// Shows one group of figures. The filter option is read at this moment, and m_filtroEmpregado true
// means that the employee's days are listed whatever their figures. The group's columns are opened
// only after 7..43 are hidden, so two groups do not show together.
void FrmJustificarApontamento::Visao(int visao) {
    m_visao = visao;
    m_filtroEmpregado = !optSoOcorrencias->isChecked();
    for (int c = 7; c <= 43; ++c) DataGrid1->setColumnHidden(c, true);
    for (int c = kVisoes[visao].de; c <= kVisoes[visao].ate; ++c) DataGrid1->setColumnHidden(c, false);
    PreencheGrade();
}

// Rebuilds the grid from the copy; the grid is read-only and holds no data of its own. With the
// filter on, a day appears only if the view's main figure is above zero: in view 3 a day with
// Faltas at 0 is skipped, even if it has delays.
void FrmJustificarApontamento::PreencheGrade() {
    DataGrid1->setRowCount(0);
    if (!m_copia.carregada()) return;
    const auto coluna = apontamento::ColunaPorNome(QString::fromLatin1(kVisoes[m_visao].coluna));
    for (const Apontamento& a : m_copia.dias()) {
        if (!m_filtroEmpregado && apontamento::Valor(a, *coluna) <= 0) continue;
        const int linha = DataGrid1->rowCount();
        DataGrid1->insertRow(linha);
        // Hidden columns get an item too, so the cells of a listed row exist whichever view is
        // open.
        for (int c = 0; c < DataGrid1->columnCount(); ++c)
            DataGrid1->setItem(linha, c, new QTableWidgetItem(ValorGrade(a, c)));
    }
}

void FrmJustificarApontamento::DataGrid1_RowClick() {
    const int linha = DataGrid1->currentRow();
    // No row is current in an empty grid, and item() would then return null below.
    if (linha < 0 || DataGrid1->rowCount() == 0) return;
    dtpDataApontamento->setDate(text::dateFromDmy(DataGrid1->item(linha, 2)->text()));
    // A click only carries the date over. The panel is filled when the focus leaves the date box,
    // by the same path as a typed date.
    dtpDataApontamento->setFocus();
}

// Empties the figures and switches the options on or off. It does not change which option is
// ticked; CancelaAbonos uses Desmarca for that.
void FrmJustificarApontamento::LimpaPainel(bool habilita) {
    for (QLabel* l : {lblHorasExtras, lblAdicNoturno, lblFaltas, lblFaltasHoras, lblAtrasos, lblDSR, lblDSRHoras}) l->clear();
    for (QRadioButton* r : {optHorasExtras, optAdicNoturno, optFaltas, optAtrasos, optDSR, optAbonaSim, optAbonaNao})
        r->setEnabled(habilita);
}

// Brings the panel to the chosen day: the grid is widened to the days of the whole period, the
// answer goes back to "Não" with "Integral" ticked, and the day's figures are read from the copy.
// cmdConfirmaAbono_Click calls it too, to show what an excuse has changed. For a day without a row
// the labels stay blank.
void FrmJustificarApontamento::dtpDataApontamento_LostFocus() {
    if (!m_copia.carregada()) return;
    m_filtroEmpregado = true;
    PreencheGrade();
    LimpaPainel(true);
    optAbonaNao->setChecked(true);
    AbonaNao();
    chkAbonaIntegral->setChecked(true);
    chkAbonaParcial->setChecked(false);
    txtAbonaHoras->clear();
    const int i = m_copia.indiceDia(dtpDataApontamento->date());
    if (i >= 0) {
        const Apontamento& a = m_copia.dias()[i];
        using enum apontamento::Coluna;
        // Faltas and DSR have a second figure in hours, which goes to a hidden label; for the
        // other three the shown figure is already a time, so horas is null.
        const struct {
            QRadioButton* opcao;
            QLabel* rotulo;
            QLabel* horas;
            apontamento::Coluna total, emHoras;
        } ocorrencias[] = {{optHorasExtras, lblHorasExtras, nullptr, ColHorasExtras, ColHorasExtras},
                           {optAdicNoturno, lblAdicNoturno, nullptr, ColAdicNoturno, ColAdicNoturno},
                           {optFaltas, lblFaltas, lblFaltasHoras, ColFaltas, ColFaltasEmHoras},
                           {optAtrasos, lblAtrasos, nullptr, ColAtrasos, ColAtrasos},
                           {optDSR, lblDSR, lblDSRHoras, ColDSR, ColDSREmHoras}};
        for (const auto& o : ocorrencias) {
            // An occurrence can be chosen only while its figure is above zero. With 15 minutes of
            // delay, optAtrasos is enabled and its label reads 0,15; with none it is disabled and
            // the label stays empty.
            const bool pendente = apontamento::Valor(a, o.total) > 0;
            o.opcao->setEnabled(pendente);
            if (!pendente) continue;
            o.rotulo->setText(TextoValor(a, o.total));
            if (o.horas) o.horas->setText(TextoValor(a, o.emHoras));
        }
    }
    optAbonaSim->setEnabled(true);
    optAbonaNao->setEnabled(true);
}

// Titles the excuse frame after the occurrence and proposes the day's hours for it. Faltas and DSR
// take the hidden hours labels, because the visible ones show the other figure: a label of "8,48"
// puts "08:48" in the box, and an empty label leaves the mask blank.
void FrmJustificarApontamento::EscolheOcorrencia(QRadioButton* opcao) {
    const struct {
        QRadioButton* opcao;
        const char* legenda;
        QLabel* rotulo;
    } tabela[] = {{optHorasExtras, "Horas Extras", lblHorasExtras},
                  {optAdicNoturno, "Adicional Noturno", lblAdicNoturno},
                  {optFaltas, "Faltas", lblFaltasHoras},
                  {optAtrasos, "Atrasos", lblAtrasos},
                  {optDSR, "DSR's", lblDSRHoras}};
    for (const auto& t : tabela) {
        if (t.opcao != opcao) continue;
        frameAbono->setTitle(QString::fromLatin1(t.legenda));
        txtAbonaHoras->setText(HorasDoRotulo(t.rotulo));
    }
}

// The code goes into PedidoAbono and also steers MarcaCaixa; an empty text means that no option is
// ticked, which AbonaSim refuses.
QString FrmJustificarApontamento::OcorrenciaEscolhida() const {
    if (optHorasExtras->isChecked()) return QStringLiteral("HE");
    if (optAdicNoturno->isChecked()) return QStringLiteral("AN");
    if (optFaltas->isChecked()) return QStringLiteral("FA");
    if (optAtrasos->isChecked()) return QStringLiteral("AT");
    if (optDSR->isChecked()) return QStringLiteral("DS");
    return {};
}

// Only disables the controls. Their ticks and hours are kept, so answering "Sim" again brings back
// the same choices.
void FrmJustificarApontamento::AbonaNao() {
    for (QWidget* w : std::initializer_list<QWidget*>{chkAbonaIntegral, chkAbonaParcial, chkTransfereBH, txtAbonaHoras,
                                                       chkCompensacao})
        w->setEnabled(false);
}

// Requires an occurrence first. Without one, "Não" is ticked again, which unticks "Sim" in the
// same frame, and AbonaNao is called directly because setChecked starts no click handler.
void FrmJustificarApontamento::AbonaSim() {
    if (OcorrenciaEscolhida().isEmpty()) {
        ui::MsgBox(kMensagemMarqueItem, kTitulo);
        optAbonaNao->setChecked(true);
        AbonaNao();
        return;
    }
    for (QCheckBox* c : {chkAbonaIntegral, chkAbonaParcial, chkTransfereBH, chkCompensacao}) c->setEnabled(true);
    // Hours are typed for a partial excuse; with "Integral" ticked the box stays disabled until
    // MarcaCaixa opens it.
    if (chkAbonaParcial->isChecked()) txtAbonaHoras->setEnabled(true);
}

// Keeps the boxes consistent after one is ticked: Integral and Parcial exclude each other, and so
// do Compensação and the transfer. The source of the hours depends on both the box and the
// occurrence.
void FrmJustificarApontamento::MarcaCaixa(QCheckBox* caixa) {
    const QString o = OcorrenciaEscolhida();
    QLabel* fonte = nullptr;
    // Faltas and DSR offer their hours for any box but Integral. Extra hours and delays do so only
    // for the transfer and the compensation; with Parcial the hours already in the box are kept.
    // Night hours have no source here.
    if (o == QLatin1String("FA")) fonte = lblFaltasHoras;
    else if (o == QLatin1String("DS")) fonte = lblDSRHoras;
    else if (caixa != chkAbonaParcial && o == QLatin1String("HE")) fonte = lblHorasExtras;
    else if (caixa != chkAbonaParcial && o == QLatin1String("AT")) fonte = lblAtrasos;
    // A whole excuse needs no typed hours, so it leaves before the code below that would fill and
    // enable the box.
    if (caixa == chkAbonaIntegral) {
        chkAbonaParcial->setChecked(false);
        txtAbonaHoras->setEnabled(false);
        return;
    }
    if (caixa == chkAbonaParcial) chkAbonaIntegral->setChecked(false);
    else if (caixa == chkCompensacao) chkTransfereBH->setChecked(false);
    else chkCompensacao->setChecked(false);
    // An empty source must not overwrite the hours. With absence hours of "8,00", ticking Parcial
    // puts "08:00" in the box as a starting value to be lowered.
    if (fonte && !fonte->text().trimmed().isEmpty()) txtAbonaHoras->setText(HorasDoRotulo(fonte));
    txtAbonaHoras->setEnabled(true);
}

// The check is left to MinutosAbono. A refused text stays in the box, and the focus comes back for
// correction.
void FrmJustificarApontamento::txtAbonaHoras_LostFocus() {
    if (MinutosAbono(txtAbonaHoras->text())) return;
    ui::MsgBox(kMensagemHorasAbonarInvalido, kTitulo);
    txtAbonaHoras->setFocus();
}

// Checks the typed or chosen justification and copies its description into the note, replacing
// what was there each time the box is left with a registered code. A code of zero or less is
// accepted silently here.
void FrmJustificarApontamento::lstJustificativa_LostFocus() {
    QString t = lstJustificativa->currentText();
    // The cut goes to the box and to t in one step, so the code is read from the same four
    // characters the operator sees.
    if (t.trimmed().size() > 4) lstJustificativa->setEditText(t = t.left(4));
    const int codigo = CodigoJustificativa(t);
    if (codigo <= 0) return;
    if (m_tabelas.justificativas.isEmpty()) {
        ui::MsgBox(QStringLiteral("Nenhuma justificativa cadastrada!"), kTitulo);
        lstJustificativa->setFocus();
        return;
    }
    for (const JustificativaAbono& j : m_tabelas.justificativas) {
        if (j.codigo != codigo) continue;
        txtObservacao->setText(j.descricao.left(kTamanhoObservacao));
        return;
    }
    ui::MsgBox(kMensagemJustificativaNaoCadastrada, kTitulo);
    lstJustificativa->setFocus();
}

// Collects the panel into a request and lets ConfirmaAbono judge and apply it; the window does no
// checking of its own beyond requiring a loaded copy. A returned message means a refusal: it is
// shown and the panel is left as it is for correction.
void FrmJustificarApontamento::cmdConfirmaAbono_Click() {
    if (!m_copia.carregada()) return;
    PedidoAbono p;
    p.dia = dtpDataApontamento->date();
    p.sim = optAbonaSim->isChecked();
    p.ocorrencia = OcorrenciaEscolhida();
    p.integral = chkAbonaIntegral->isChecked();
    p.parcial = chkAbonaParcial->isChecked();
    p.transfereBH = chkTransfereBH->isChecked();
    p.compensacao = chkCompensacao->isChecked();
    p.horas = txtAbonaHoras->text();
    p.justificativa = lstJustificativa->currentText();
    p.observacao = txtObservacao->text();
    ContextoAbono ctx{m_empresa, m_copia.chave().empregado, {}};
    // Passed by address, so what is recorded for one excuse is still there for the next one of the
    // same employee. It must outlive the call, hence a member and not a local.
    ctx.origens = &m_origens;
    for (const JustificativaAbono& j : m_tabelas.justificativas) ctx.justificativas.insert(j.codigo);
    const AbonoConfirmado r = ConfirmaAbono(gConexao, m_copia, ctx, p);
    if (!r.mensagem.isEmpty()) {
        ui::MsgBox(r.mensagem, kTitulo);
        return;
    }
    // Audit once the excuse and its save have committed: each excuse, then the save.
    for (const RegistroAuditoria& a : r.auditoria) RegistraLog(a.acao, a.chave);
    if (r.alterou())
        RegistraLog(AcaoProcessamento, ChaveLog({m_empresa, m_copia.chave().empregado, dtpDataInicial->date(),
                                                 dtpDataFinal->date()}));
    if (r.alterou()) mModo = QStringLiteral(" ");
    // Rereads the day from the copy, so an occurrence with nothing left is disabled, and the
    // answer returns to "Não" before another excuse.
    dtpDataApontamento_LostFocus();
}

// Serves the toolbar's confirm in two ways: in mode "P" it ends a name search, otherwise it writes
// what is still pending and finishes the employee. Both paths end in CancelaAbonos with "2", which
// clears the window without deleting rows.
void FrmJustificarApontamento::GravaAbonos() {
    if (mModo == QLatin1String("P")) {
        const int achado = ProcuraNome(m_tabelas.empregados, txtNome->text());
        if (achado < 0) ui::MsgBox(QStringLiteral("Empregado não encontrado !"), kTitulo);
        // A failed search returns a negative index, which becomes the first employee after the
        // message.
        m_atual = std::max(achado, 0);
        // Tells CancelaAbonos to stay on the employee just found; otherwise it would step to the
        // one after him.
        m_buscaFeita = true;
        CancelaAbonos(QStringLiteral("2"));
        return;
    }
    if (m_copia.carregada()) {
        // Each excuse was saved as it was applied: what is left is written now.
        if (m_copia.alterada()) {
            try {
                m_copia.grava(gConexao);
            } catch (...) {
                // The error goes on to Protegido for the message. CancelaAbonos is not reached, so
                // the window stays on the same employee.
                m_copia.descarta();
                throw;
            }
        }
        if (!m_copia.dias().isEmpty())
            RegistraLog(AcaoProcessamento, ChaveLog({m_empresa, m_copia.chave().empregado, dtpDataInicial->date(),
                                                     dtpDataFinal->date()}));
    }
    CancelaAbonos(QStringLiteral("2"));
}

// Closes the current employee and prepares the next. Flag "1", from the toolbar's cancel, first
// deletes the employee's rows in state 'T' within the period; a failure there throws before
// anything on the screen is cleared.
void FrmJustificarApontamento::CancelaAbonos(const QString& flag) {
    // Read and reset before the database call, so a failed delete cannot leave the mark set for a
    // later cancel.
    const bool busca = m_buscaFeita;
    m_buscaFeita = false;
    if (flag == QLatin1String("1")) {
        if (const EmpregadoManutencao* e = EmpregadoAtual())
            gConexao.exec(QStringLiteral("DELETE FROM dnvLancamentosJustificativas WHERE CodigoEmpresa = ? AND "
                                         "DataApontamento >= ? AND DataApontamento <= ? AND CodigoEmpregado = ? "
                                         "AND Estado = 'T'"),
                          {m_empresa, text::ymd(dtpDataInicial->date()), text::ymd(dtpDataFinal->date()),
                           e->CodigoEmpregado});
    }
    const int n = int(m_tabelas.empregados.size());
    // With 5 employees, finishing the one at 3 moves to 4 and shows his code; finishing 4 moves to
    // 5, past the end, and gives the closing message. At 5 the position stays, so repeated cancels
    // do not run further.
    if (!busca && m_atual < n) ++m_atual;
    if (m_atual < n) PoeCodigoAtual();
    else if (!busca) ui::MsgBox(QStringLiteral("Fim da tabela de empregados !"), kTitulo);
    m_copia.limpa();
    m_origens.clear();
    DataGrid1->setRowCount(0);
    // This also wipes the name PoeCodigoAtual has just written; only the code is left in view
    // until the employee is loaded. After a search the name found is put back on the next line.
    for (QLineEdit* e : {txtNome, txtAdmissao, txtFuncao, txtEstrutura, txtSituacao, txtSaldoBH}) e->clear();
    if (busca && EmpregadoAtual()) txtNome->setText(EmpregadoAtual()->Nome);
    DefineBotoes(kNavegacao);
    mModo = QStringLiteral(" ");
    LimpaPainel(true);
    // Unticks the occurrence as well, so that the next employee does not start with the choice
    // made for this one.
    for (QRadioButton* r : {optHorasExtras, optAdicNoturno, optFaltas, optAtrasos, optDSR}) Desmarca(r);
    txtAbonaHoras->clear();
    dtpDataApontamento->setDate(dtpDataInicial->date());
    lstJustificativa->setEditText(QString());
    txtObservacao->clear();
    txtCodigo->setEnabled(true);
    txtNome->setEnabled(true);
    // Leaving the code box now loads the employee whose code was placed there, so the operator can
    // go through the list without the navigation buttons.
    txtCodigo->setFocus();
}

void FrmJustificarApontamento::Termina() {
    DefineBotoes(kNenhum);
    close();
}
