/*
 * Lets an operator correct the clock punches of one company's employees, day by day, over a chosen
 * period. Confirming the period stores it in the company's row, loads the employee, structure and
 * justification tables and opens the full layout. Leaving the code box then reads one employee's
 * days into m_copia, kept as read, and m_linhas, the rows being edited. Grid cells write straight
 * into m_linhas, while the day panel copies its boxes there on request; nothing reaches the
 * punches in the database before Confirma. Confirma and Cancela both end in the same reset, which
 * proposes an employee and gives the code box back. The flags m_preenchendo, m_emVerificacao and
 * m_descarregada keep signals and focus changes raised by the code itself from running the
 * handlers again.
 */
#include "FrmHorariosTrabalhados.h"
#include "core/RegistroBloqueado.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "core/MarcacoesIncluidas.h"
#include "core/Numeros.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"
#include "platform/text/NumeroInicial.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Foco.h"
#include "platform/ui/Grade.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/PainelAguarde.h"
#include "shell/AjusteTexto.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/Startup.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>

using namespace manutencao;

namespace {

const QString kTitulo = QStringLiteral("Tavrino");
// These strings go to SetBarraFer and hold 18 characters each, one per toolbar position. A new
// state has to keep that length: kNavegacao is 5 S and 13 N, kConfirmaCancela 13 N, 2 S and 3 N.
const QString kDesligados = QString(18, QLatin1Char('N'));
const QString kNavegacao = QStringLiteral("SSSSSNNNNNNNNNNNNN");
const QString kConfirmaCancela = QStringLiteral("NNNNNNNNNNNNNSSNNN");

// The grid's 36 columns: caption, width in twips, locked.
struct ColunaGrade {
    QString titulo;
    int largura;
    // Locked for good. A column left unlocked here can still be closed to editing by the guard
    // applied in PreencheLinhaGrade.
    bool travada;
};
// The position in this list is the column number used by the rest of the window: 0 to 6 are the
// fixed columns, 7 to 10 the four Hor. columns, 11 to 34 the 24 punches and 35 Função.
// PreencheLinhaGrade builds its values in the same order and CelulaEditada tests 4, 5 and 6 by
// number, so moving a column means changing all three.
QVector<ColunaGrade> ColunasGrade() {
    QVector<ColunaGrade> c = {{QStringLiteral("CodigoEmpresa"), 795, false},
                              {QStringLiteral("CodigoEmpregado"), 1515, false},
                              {QStringLiteral("Data"), 1005, true},
                              {QStringLiteral("Dia"), 495, true},
                              {QStringLiteral("Feriado"), 600, false},
                              {QStringLiteral("Folga"), 495, false},
                              {QStringLiteral("Férias"), 495, false}};
    for (int k = 1; k <= 4; ++k) c.push_back({QStringLiteral("Hor.%1").arg(k), 495, false});
    for (int k = 1; k <= 24; ++k) c.push_back({QStringLiteral("Apont%1").arg(k, 2, 10, QLatin1Char('0')), 705, false});
    c.push_back({QStringLiteral("Função"), 1005, true});
    return c;
}

} // namespace

// The company is copied from gEmpresa at opening, and the later queries use mEmpresa, so the
// window stays on that company.
FrmHorariosTrabalhados::FrmHorariosTrabalhados(QWidget* parent) : QWidget(parent), mEmpresa(gEmpresa) {
    setObjectName(QStringLiteral("FrmHorariosTrabalhados"));
    setWindowTitle(QStringLiteral("Horários Trabalhados"));
    montaTela();
    DefineBotoes(kDesligados);
    mModo = QStringLiteral(" ");
    // Opens small, on the period entry.
    for (QWidget* w : std::initializer_list<QWidget*>{txtCodigo, txtNome, txtEstrutura, txtAdmissao, txtFuncao,
                                                      txtSituacao, DataGrid1, Frame2})
        w->hide();
    // The labels are found by object name, since no member holds them. cmdEntrar_Click uses the
    // same five numbers to show them again, so both patterns must change together.
    for (QLabel* l : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Label\\((2|3|4|5|21)\\)$"))))
        l->hide();
    Frame1->move(Frame1->x(), ui::twips(180));
    dtpDataInicial->setDate(QDate::currentDate());
    dtpDataFinal->setDate(QDate::currentDate());
    db::Recordset rs(gConexao);
    rs.open(QStringLiteral("Select Codigo, ApontamentoInicio, ApontamentoFim from dnvEmpresas Where Codigo = ?"),
            {mEmpresa});
    // Each end of the period is proposed on its own: a stored text that is not 8 characters or not
    // a real date leaves today's date in that box.
    if (!rs.eof()) {
        const QString ini = rs.text(QStringLiteral("ApontamentoInicio")).trimmed();
        const QString fim = rs.text(QStringLiteral("ApontamentoFim")).trimmed();
        if (ini.size() == 8 && text::dateFromYmd(ini).isValid()) dtpDataInicial->setDate(text::dateFromYmd(ini));
        if (fim.size() == 8 && text::dateFromYmd(fim).isValid()) dtpDataFinal->setDate(text::dateFromYmd(fim));
    }
    // The size is kept in m_tamanho because the window may not be inside its MDI frame yet;
    // showEvent applies it again once it is.
    m_tamanho = ui::twipsSize(4230, 2745).expandedTo(QSize(Frame1->geometry().right() + 9, Frame1->geometry().bottom() + 9));
    resize(m_tamanho);
}

FrmHorariosTrabalhados::~FrmHorariosTrabalhados() = default;

// The signals are connected at the end, after the grid and the panel have been set up, so building
// them runs none of the handlers.
void FrmHorariosTrabalhados::montaTela() {
    Frame1 = ui::groupBox(this, QStringLiteral("Frame1"), QStringLiteral("Período do Apontamento"),
                          {120, 120, 3900, 1200});
    dtpDataInicial = ui::datePicker(Frame1, QStringLiteral("dtpDataInicial"), {120, 330, 1500, 315});
    ui::label(Frame1, QStringLiteral("Label1"), QStringLiteral("a"), {1710, 360, 240, 255});
    dtpDataFinal = ui::datePicker(Frame1, QStringLiteral("dtpDataFinal"), {2040, 330, 1500, 315});
    cmdEntrar = ui::button(Frame1, QStringLiteral("cmdEntrar"), QStringLiteral("&Confirmar"), {1200, 750, 1500, 345});

    // Made in the tab order: the employee, then the panel, then the grid.
    ui::label(this, QStringLiteral("Label(2)"), QStringLiteral("Empregado"), {120, 150, 2200, 255});
    txtCodigo = ui::editableList(this, QStringLiteral("txtCodigo"), {2400, 120, 1575, 315});
    // The open list shows the names beside the codes.
    txtCodigo->view()->setMinimumWidth(ui::twips(8355));
    txtNome = ui::lineEdit(this, QStringLiteral("txtNome"), {4035, 120, 3500, 315});
    ui::label(this, QStringLiteral("Label(4)"), QStringLiteral("Data de Admissão"), {7620, 150, 1700, 255});
    txtAdmissao = ui::lineEdit(this, QStringLiteral("txtAdmissao"), {9360, 120, 1200, 315});
    ui::label(this, QStringLiteral("Label(5)"), QStringLiteral("Estrutura Organizacional"), {120, 530, 2200, 255});
    txtEstrutura = ui::lineEdit(this, QStringLiteral("txtEstrutura"), {2400, 500, 3900, 315});
    ui::label(this, QStringLiteral("Label(3)"), QStringLiteral("Função"), {6420, 530, 800, 255});
    txtFuncao = ui::lineEdit(this, QStringLiteral("txtFuncao"), {7260, 500, 3300, 315});
    ui::label(this, QStringLiteral("Label(21)"), QStringLiteral("Situação"), {120, 910, 2200, 255});
    txtSituacao = ui::lineEdit(this, QStringLiteral("txtSituacao"), {2400, 880, 8160, 315});
    for (QLineEdit* e : {txtEstrutura, txtAdmissao, txtFuncao, txtSituacao}) e->setEnabled(false);

    Frame2 = ui::groupBox(this, QStringLiteral("Frame2"), QStringLiteral("Manutenção dos Horários"),
                          {120, 1260, 10440, 2520});
    lblDia = ui::label(Frame2, QStringLiteral("Label(20)"), QString(), {120, 300, 1400, 255});
    QFont negrito = lblDia->font();
    negrito.setBold(true);
    lblDia->setFont(negrito);
    // Twelve captions serve both halves of the 24 punches; MostraPagina rewrites them as 01 to 12
    // or 13 to 24.
    for (int c = 0; c < 12; ++c)
        lblSlot[size_t(c)] = ui::label(Frame2, QStringLiteral("Label(%1)").arg(c + 8), QString(),
                                       {1560 + 720 * c, 300, 630, 255});
    ui::label(Frame2, QStringLiteral("Label(6)"), QStringLiteral("Hor.Originais:"), {120, 600, 1400, 255});
    ui::label(Frame2, QStringLiteral("Label(7)"), QStringLiteral("Hor.Tratados:"), {120, 960, 1400, 255});
    ui::label(Frame2, QStringLiteral("Label(22)"), QStringLiteral("Justificativa:"), {120, 1320, 1400, 255});
    for (int i = 0; i < 24; ++i) {
        // Boxes i and i + 12 share one place: box 2 and box 14 both land at 1560 + 720 * 2 = 3000
        // twips. MostraPagina must therefore keep one half hidden.
        const int x = 1560 + 720 * (i % 12);
        txtApontOrig[size_t(i)] = ui::maskedEdit(Frame2, QStringLiteral("txtApontOrig(%1)").arg(i),
                                                 QStringLiteral("99:99"), {x, 570, 630, 315});
        txtApontOrig[size_t(i)]->setEnabled(false);
    }
    for (int i = 0; i < 24; ++i)
        txtApontTrat[size_t(i)] = ui::maskedEdit(Frame2, QStringLiteral("txtApontTrat(%1)").arg(i),
                                                 QStringLiteral("99:99"), {1560 + 720 * (i % 12), 930, 630, 315});
    for (int i = 0; i < 24; ++i) {
        QComboBox* l = ui::editableList(Frame2, QStringLiteral("lstJustif01(%1)").arg(i),
                                        {1560 + 720 * (i % 12), 1290, 615, 315});
        // The open list spreads over the row, as wide as the twelve columns.
        l->view()->setMinimumWidth(ui::twips(8535));
        // The filter is what turns leaving the box into lstJustif01_LostFocus; it finds the box's
        // number by comparing pointers with the array filled on the next line.
        l->installEventFilter(this);
        lstJustif01[size_t(i)] = l;
    }
    chkFuncaoRelogio = ui::checkBox(Frame2, QStringLiteral("chkFuncaoRelogio"), QStringLiteral("c/Pericul."),
                                    {120, 1740, 1300, 315});
    cmdMarcacao01 = ui::button(Frame2, QStringLiteral("cmdMarcacao01"), QStringLiteral("Marcações &01 a 12"),
                               {1560, 1980, 1700, 375});
    cmdMarcacao13 = ui::button(Frame2, QStringLiteral("cmdMarcacao13"), QStringLiteral("Marcações &13 a 24"),
                               {3360, 1980, 1700, 375});
    cmdDiaAnterior = ui::button(Frame2, QStringLiteral("cmdDiaAnterior"), QStringLiteral("Dia &Anterior"),
                                {5400, 1980, 1400, 375});
    cmdProximoDia = ui::button(Frame2, QStringLiteral("cmdProximoDia"), QStringLiteral("&Próximo Dia"),
                               {6900, 1980, 1400, 375});
    cmdGravaAlteracao = ui::button(Frame2, QStringLiteral("cmdGravaAlteracao"), QStringLiteral("&Grava Alteração"),
                                   {8640, 1980, 1680, 375});

    DataGrid1 = new QTableWidget(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setAccessibleName(QStringLiteral("Horários Trabalhados"));
    DataGrid1->setGeometry(ui::twipsRect(180, 3900, 10320, 2355));
    const QVector<ColunaGrade> colunas = ColunasGrade();
    DataGrid1->setColumnCount(int(colunas.size()));
    for (int c = 0; c < colunas.size(); ++c) {
        DataGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem(colunas[c].titulo));
        DataGrid1->setColumnWidth(c, ui::twips(colunas[c].largura));
    }
    // The two code columns are hidden rather than left out, so the column numbers still match
    // ColunasGrade.
    DataGrid1->setColumnHidden(0, true);
    DataGrid1->setColumnHidden(1, true);
    ui::fitColumnsToCaptions(DataGrid1);
    DataGrid1->verticalHeader()->setDefaultSectionSize(ui::twips(255));
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);

    Frame17 = ui::groupBox(this, QStringLiteral("Frame17"), QStringLiteral("Aguarde ..."), {1680, 960, 6000, 900});
    Label34 = ui::label(Frame17, QStringLiteral("Label34"), QString(), {120, 270, 5760, 255});
    ProgressBar1 = new QProgressBar(Frame17);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(ui::twipsRect(120, 540, 5760, 255));
    Frame17->hide();
    MostraPagina(1);
    LimpaDia();

    txtCodigo->installEventFilter(this);
    // An employee chosen from the list loads as one typed does when the box is left.
    connect(txtCodigo, &QComboBox::activated, this, [this] { ExecutaAcao([this] { txtCodigo_LostFocus(); }); });
    connect(cmdEntrar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { cmdEntrar_Click(); }); });
    connect(cmdMarcacao01, &QPushButton::clicked, this, [this] { cmdMarcacao01_Click(); });
    connect(cmdMarcacao13, &QPushButton::clicked, this, [this] { cmdMarcacao13_Click(); });
    connect(cmdGravaAlteracao, &QPushButton::clicked, this, [this] { cmdGravaAlteracao_Click(); });
    connect(cmdDiaAnterior, &QPushButton::clicked, this, [this] { cmdDiaAnterior_Click(); });
    connect(cmdProximoDia, &QPushButton::clicked, this, [this] { cmdProximoDia_Click(); });
    connect(DataGrid1, &QTableWidget::cellClicked, this, [this](int r, int) { DataGrid1_RowClick(r); });
    // This also fires for the arrow keys and for setCurrentCell, and moves the current day without
    // touching the panel. The panel follows a click on a row or the previous and next day buttons.
    connect(DataGrid1, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int, int) { DataGrid1_CellChange(r, c); });
    // The table raises cellChanged for items set by the program as well as for typed ones;
    // m_preenchendo tells them apart.
    connect(DataGrid1, &QTableWidget::cellChanged, this, [this](int r, int c) { CelulaEditada(r, c); });
    AjustaAoTexto(this);
}

// The placing is done once, on the first show that finds an MDI frame around the window. Shown
// without a frame, m_colocada stays false and a later show tries again.
void FrmHorariosTrabalhados::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_colocada) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        ui::resizeWithFrame(this, m_tamanho);
        sub->move(0, 0);
        m_colocada = true;
    }
}

// The flags are remembered as well as sent, because Ativacao has to put this window's buttons back
// on the bar.
void FrmHorariosTrabalhados::DefineBotoes(const QString& botoes) {
    mBotoes = botoes;
    SetBarraFer(mBotoes);
}

void FrmHorariosTrabalhados::Ativacao() {
    AtribuiCodigosAuditoria(objectName());
    SetBarraFer(mBotoes);
}

// ---- Period and tables ---------------------------------------------------------------------

void FrmHorariosTrabalhados::cmdEntrar_Click() {
    // The period is confirmed once per window. The employees and absences are loaded for these
    // dates, so a second confirmation would leave them out of step with the boxes.
    if (m_periodoConfirmado) return;
    const QDate de = dtpDataInicial->date(), ate = dtpDataFinal->date();
    {
        db::Transaction t(gConexao);
        // The dates are saved as the company's period, the same two columns the constructor reads
        // to propose the period at the next opening.
        gConexao.exec(QStringLiteral("UPDATE dnvEmpresas SET ApontamentoInicio = ?, ApontamentoFim = ? "
                                     "WHERE Codigo = ?"),
                      {text::ymd(de), text::ymd(ate), mEmpresa});
        t.commit();
    }
    // Set after the commit, so an update that throws leaves the window on the period entry, ready
    // for another try.
    m_periodoConfirmado = true;
    DefineBotoes(kNavegacao);
    mModo = QStringLiteral(" ");
    const bool alto = LayoutAlto(gEspecial, mEmpresa, gTipoRelogio);
    if (alto) DataGrid1->resize(DataGrid1->width(), ui::twips(4300));
    setWindowTitle(windowTitle() + QStringLiteral(" - Período: ") + text::dmy(de) + QStringLiteral(" a ") +
                   text::dmy(ate));
    Frame1->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, txtCodigo, txtNome, txtEstrutura, txtAdmissao,
                                                      txtFuncao, txtSituacao, DataGrid1})
        w->show();
    for (QLabel* l : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Label\\((2|3|4|5|21)\\)$"))))
        l->show();
    // Never smaller than the controls as their captions were fitted.
    QRect filhos;
    // isHidden tells what was explicitly hidden, so the sum is right even if the window itself is
    // not on screen. It has to run after the hide and show calls above, or Frame1 would count and
    // the grid would not.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && w != Frame17) filhos |= w->geometry();
    m_tamanho = ui::twipsSize(10800, alto ? 8820 : 6885).expandedTo(QSize(filhos.right() + 9, filhos.bottom() + 9));
    if (qobject_cast<QMdiSubWindow*>(parentWidget())) ui::resizeWithFrame(this, m_tamanho);
    else resize(m_tamanho);
    CarregaTabelas();
    txtCodigo->setFocus();
}

void FrmHorariosTrabalhados::CarregaTabelas() {
    // A filled list means the tables are already loaded.
    if (txtCodigo->count() > 0) return;
    const QDate de = dtpDataInicial->date(), ate = dtpDataFinal->date();
    Label34->setText(QStringLiteral("Carregando tabela de Empregados"));
    ui::PainelAguarde aguarde(Frame17);
    aguarde.mostra();
    FiltroEmpregados f{gFiltroEstruturas, gFiltroEstruturasValores, gOrdemEmpregados == u"N", gBancoDados};
    m_empregados = CarregaEmpregadosPeriodo(gConexao, mEmpresa, de, ate, f);
    // The maximum is at least 1 because a progress bar with the range 0 to 0 turns into a busy
    // indicator.
    ProgressBar1->setRange(0, std::max<int>(int(m_empregados.size()), 1));
    txtCodigo->clear();
    for (int i = 0; i < m_empregados.size(); ++i) {
        if (i + 1 <= ProgressBar1->maximum()) ProgressBar1->setValue(i + 1);
        txtCodigo->addItem(ItemEmpregado(m_empregados[i].CodigoEmpregado, m_empregados[i].Nome));
    }
    ui::clearChoice(txtCodigo);
    // An index equal to the list size means that no employee is at hand. With 40 employees m_atual
    // is 40: Previous goes to 39, the last one, while Next finds nothing further and leaves the
    // code box empty.
    m_atual = int(m_empregados.size());  // past the last

    Label34->setText(QStringLiteral("Carregando tabela de Estrutura Organizacional"));
    Frame17->repaint();
    m_estruturas = CarregaEstruturas(gConexao, mEmpresa);
    db::Recordset rs(gConexao);

    Label34->setText(QStringLiteral("Carregando tabela de Justificativas"));
    Frame17->repaint();
    // The blank first item lets the operator choose no justification from the list.
    QStringList itens{QStringLiteral(" ")};
    rs.open(QStringLiteral("select CodigoJustificativa, Descricao from dnvJustificativas order by CodigoJustificativa"));
    m_justificativas.clear();
    for (; !rs.eof(); rs.moveNext()) {
        // The codes are kept apart from the list texts: AceitaIncluidasSemJustificativa needs them
        // to tell a registered justification from a number merely typed.
        m_justificativas.insert(rs.integer(QStringLiteral("CodigoJustificativa")));
        itens << ItemJustificativa(rs.integer(QStringLiteral("CodigoJustificativa")),
                                   rs.text(QStringLiteral("Descricao")));
    }
    for (QComboBox* l : lstJustif01) {
        l->clear();
        l->addItems(itens);
        ui::clearChoice(l);
    }
    // Read once for the whole period and company; txtCodigo_LostFocus picks the employee's
    // situation out of it without another query.
    m_afastamentos = CarregaAfastamentosPeriodo(gConexao, mEmpresa, de, ate);
}

// ---- Employees -----------------------------------------------------------------------------

void FrmHorariosTrabalhados::MostraEmpregadoAtual() {
    // Proposes the code and the name and nothing more. The other boxes and the days are filled by
    // txtCodigo_LostFocus, when the code box is left.
    if (emEmpregado()) {
        txtCodigo->setEditText(QString::number(m_empregados[m_atual].CodigoEmpregado));
        txtNome->setText(m_empregados[m_atual].Nome);
    }
}

// Like the other three moves, this changes m_atual and puts the focus in the code box without
// reading any punches, so the operator can step through the list quickly and load by leaving the
// box.
void FrmHorariosTrabalhados::PrimeiroEmpregado() {
    txtCodigo->setEditText(QString());
    if (!m_empregados.isEmpty()) {
        m_atual = 0;
        MostraEmpregadoAtual();
    }
    txtCodigo->setEnabled(true);
    txtCodigo->setFocus();
}

void FrmHorariosTrabalhados::EmpregadoAnterior() {
    txtCodigo->setEditText(QString());
    if (!m_empregados.isEmpty() && m_atual >= 0) {
        // Stops at the first employee: from index 0, max(-1, 0) stays at 0.
        m_atual = std::max(m_atual - 1, 0);
        MostraEmpregadoAtual();
    }
    txtCodigo->setEnabled(true);
    txtCodigo->setFocus();
}

void FrmHorariosTrabalhados::ProximoEmpregado() {
    txtCodigo->setEditText(QString());
    if (!m_empregados.isEmpty() && m_atual < m_empregados.size()) {
        // Stops at the last employee: with 3 in the list, index 2 gives min(3, 2) = 2. The test
        // above leaves out the index past the end, which would otherwise step back to the last
        // one.
        m_atual = std::min<int>(m_atual + 1, int(m_empregados.size()) - 1);
        MostraEmpregadoAtual();
    }
    txtCodigo->setEnabled(true);
    txtCodigo->setFocus();
}

void FrmHorariosTrabalhados::UltimoEmpregado() {
    txtCodigo->setEditText(QString());
    if (!m_empregados.isEmpty()) {
        m_atual = int(m_empregados.size()) - 1;
        MostraEmpregadoAtual();
    }
    txtCodigo->setEnabled(true);
    txtCodigo->setFocus();
}

// Mode P swaps the boxes: the name is typed and the code box is disabled, which also makes
// txtCodigo_LostFocus return at once. The search itself runs in Confirma.
void FrmHorariosTrabalhados::Procura() {
    txtCodigo->setEditText(QString());
    txtNome->clear();
    txtCodigo->setEnabled(false);
    txtNome->setEnabled(true);
    DefineBotoes(kConfirmaCancela);
    mModo = QStringLiteral("P");
    txtNome->setFocus();
}

void FrmHorariosTrabalhados::txtCodigo_LostFocus() {
    if (m_emVerificacao || m_descarregada || !m_periodoConfirmado || !txtCodigo->isEnabled()) return;
    // The message boxes, setFocus and disabling the code box below all move the focus and can
    // bring this method back in. The flag stops that second run and is reset on every return path.
    const QScopedValueRollback emVerificacao(m_emVerificacao, true);
    QString texto = txtCodigo->currentText();
    // The text may be a whole list item, code and name together, so a long one is cut to its first
    // six characters before the number is read: 1234567 is looked up as 123456.
    if (texto.trimmed().size() > 6) texto = texto.left(6);
    const int codigo = InteiroInicial(texto, Brancos::Iniciais);
    // Writes the bare number back in place of what was typed or chosen; zero, a negative number or
    // no number empties the box.
    const auto termina = [&] { txtCodigo->setEditText(codigo > 0 ? QString::number(codigo) : QString()); };
    if (codigo <= 0) return termina();
    if (m_empregados.isEmpty()) {
        txtCodigo->setEditText(texto);
        ui::MsgBox(QStringLiteral("Nenhum empregado cadastrado!"), kTitulo);
        txtCodigo->setFocus();
        return;
    }
    const auto it = std::find_if(m_empregados.begin(), m_empregados.end(),
                                 [codigo](const auto& e) { return e.CodigoEmpregado == codigo; });
    if (it == m_empregados.end()) {
        // The index goes past the end so that no earlier employee stays at hand under a code that
        // was not found.
        m_atual = int(m_empregados.size());
        termina();
        ui::MsgBox(QStringLiteral("Empregado não Cadastrado!"), kTitulo);
        txtCodigo->setFocus();
        return;
    }
    // The list position follows the typed code, so Next and Previous continue from this employee.
    m_atual = int(it - m_empregados.begin());
    const EmpregadoManutencao& e = *it;
    txtNome->setText(e.Nome.trimmed().isEmpty() ? QString() : e.Nome);
    txtAdmissao->setText(DataDosCaracteres(e.DataAdmissao));
    txtFuncao->setText(e.Funcao);
    txtEstrutura->setText(EstruturaComNome(e.EstruturaOrganizacional, m_estruturas));
    txtSituacao->setText(Situacao(codigo, m_afastamentos));

    const QDate de = dtpDataInicial->date(), ate = dtpDataFinal->date();
    // m_copia keeps the days as read together with their key, and m_linhas gets the rows that will
    // be edited. GravaHorarios needs both, so an edit must not go into m_copia.
    m_copia.carrega(gConexao, {mEmpresa, codigo, de, ate});
    m_linhas.clear();
    for (const Apontamento& d : m_copia.dias()) m_linhas.push_back(LinhaDoDia(d));
    PreencheGrade();
    // A period without days is not logged, but the window still enters the editing state with an
    // empty grid and m_diaAtual at -1; Confirma or Cancela leads out of it.
    if (!m_linhas.isEmpty())
        RegistraLog(AcaoAlteracao, ChaveLog({mEmpresa, codigo, de, ate}));
    else
        ui::MsgBox(QStringLiteral("Não foi encontrado Apontamentos neste Período para o Empregado !"), kTitulo);
    DefineBotoes(kConfirmaCancela);
    m_diaAtual = m_linhas.isEmpty() ? -1 : 0;
    DataGrid1->setEnabled(true);
    // The employee is locked while his rows are being edited. Cancela enables the box again, and
    // Confirma gets there through it.
    txtCodigo->setEnabled(false);
    txtNome->setEnabled(false);
    termina();
    DataGrid1->setFocus();
}

void FrmHorariosTrabalhados::LimpaEmpregado() {
    // The accepted keys hold the day and the punch but not the employee, so they must be dropped
    // here. Kept, a punch accepted for one employee would pass unasked for the next one with the
    // same day and punch.
    m_semJustificativaAceitas.clear();
    m_copia.limpa();
    m_linhas.clear();
    m_diaAtual = -1;
    // With m_linhas already empty this sets the grid to zero rows, so the order of these lines
    // matters.
    PreencheGrade();
    for (QLineEdit* e : {txtNome, txtAdmissao, txtFuncao, txtEstrutura, txtSituacao}) e->clear();
}

// The value "1" asks before dropping the edits; Confirma passes "2", having saved or having
// nothing to lose.
void FrmHorariosTrabalhados::Cancela(const QString& pergunta) {
    if (pergunta == u"1" &&
        !ui::Pergunta(QStringLiteral("Confirma o cancelamento da Manutenção nos Horários, sem gravar ?"), kTitulo))
        return;
    // In the normal mode the next employee is proposed. With 3 employees, leaving index 2 makes it
    // 3, past the end, and the end of table message appears. After a name search m_atual stays
    // where the search put it, so the employee found is the one proposed.
    if (mModo == u" ") {
        txtCodigo->setEditText(QString());
        if (!m_empregados.isEmpty() && m_atual < m_empregados.size()) ++m_atual;
    }
    // The day panel and grid emptied first: the employee proposed next keeps his name.
    LimpaEmpregado();
    LimpaDia();
    if (!emEmpregado())
        ui::MsgBox(QStringLiteral("Fim da tabela de empregados !"), kTitulo);
    else
        MostraEmpregadoAtual();
    DefineBotoes(kNavegacao);
    // The mode is reset after the test above has used it; reset earlier, a search would skip past
    // the employee it found.
    mModo = QStringLiteral(" ");
    txtCodigo->setEnabled(true);
    txtCodigo->setFocus();
}

void FrmHorariosTrabalhados::Confirma() {
    if (mModo == u"P") {
        const QString texto = txtNome->text().trimmed();
        // A negative result means that no name matched. The index then returns to 0, so Cancela
        // proposes the first employee of a list that has any.
        m_atual = m_empregados.isEmpty() ? 0 : ProcuraNome(m_empregados, texto);
        if (m_empregados.isEmpty() || m_atual < 0) {
            ui::MsgBox(QStringLiteral("Empregado não encontrado !"), kTitulo);
            m_atual = 0;
        } else {
            txtNome->setText(m_empregados[m_atual].Nome);
            txtCodigo->setEditText(QString::number(m_empregados[m_atual].CodigoEmpregado));
        }
        // The mode is still P here, so Cancela does not advance. It clears the name box and then
        // MostraEmpregadoAtual fills it again from m_atual.
        Cancela(QStringLiteral("2"));
        return;
    }
    // With no employee loaded there is nothing to write, and confirming simply moves on as Cancela
    // does.
    if (!m_copia.carregada()) return Cancela(QStringLiteral("2"));
    // All the rows are checked before the save, since punches typed directly in the grid never
    // passed through the panel's own check.
    if (!AceitaIncluidasSemJustificativa(m_linhas)) return;
    const auto chave = m_copia.chave();
    if (!m_copia.dias().isEmpty()) {
        int gravados = 0;
        try {
            // A refusal or a database error returns before Cancela, so the rows, the employee and
            // the buttons stay as they were and the operator can correct and confirm again.
            const ResultadoGravacaoHorarios r = GravaHorarios(gConexao, m_copia, m_linhas);
            gravados = r.dias;
            if (r.recusado) {
                ui::MsgBox(r.recusado->mensagem(), kTitulo);
                return;
            }
        } catch (const db::ConcurrencyError& e) {
            ui::MsgBox(e.description, kTitulo);
            return;
        } catch (const db::DbError& e) {
            if (e.lockNotAvailable())
                ui::MsgBox(MensagemRegistroBloqueado(chave.empresa, e.lockedTable()), kTitulo);
            else
                MostraErroBanco(e);
            return;
        }
        RegistraLog(AcaoAlteracao, ChaveLog({chave.empresa, chave.empregado, chave.de, chave.ate}));
        // The save writes the punches only; the day's figures wait for the period's calculation,
        // and a card printed meanwhile would show the old ones.
        if (gravados > 0)
            ui::MsgBox(QStringLiteral("Marcações gravadas: os valores do dia mudam no próximo cálculo do período."),
                       kTitulo);
    }
    // Shares the exit of a cancellation, without the question: the rows are cleared and the next
    // employee is proposed.
    Cancela(QStringLiteral("2"));
}

void FrmHorariosTrabalhados::Termina() {
    close();
}

// ---- Grid ----------------------------------------------------------------------------------

void FrmHorariosTrabalhados::PreencheGrade() {
    // Filling the cells raises cellChanged; without the flag CelulaEditada would take each value
    // for something the operator typed.
    const QScopedValueRollback preenchendo(m_preenchendo, true);
    DataGrid1->setRowCount(int(m_linhas.size()));
    for (int r = 0; r < m_linhas.size(); ++r) PreencheLinhaGrade(r);
    // The designed widths, or what the captions and the dates need at the font in force.
    static const QVector<ColunaGrade> colunas = ColunasGrade();
    for (int c = 2; c < colunas.size(); ++c) {
        DataGrid1->resizeColumnToContents(c);
        // The column is fitted to its contents first and then raised to the designed width if it
        // came out narrower.
        DataGrid1->setColumnWidth(c, std::max(DataGrid1->columnWidth(c), ui::twips(colunas[c].largura)));
    }
}

void FrmHorariosTrabalhados::PreencheLinhaGrade(int r) {
    // cmdGravaAlteracao_Click calls this for a single row, so it sets the flag itself. Inside
    // PreencheGrade the rollback restores true, not false, and the guard lasts until the whole
    // grid is filled.
    const QScopedValueRollback preenchendo(m_preenchendo, true);
    const LinhaTrabalho& l = m_linhas[r];
    // One value per column, 7 + 4 + 24 + 1 = 36, in the order of ColunasGrade; the loop below uses
    // one index for both lists.
    QStringList v{QString::number(m_copia.chave().empresa), QString::number(m_copia.chave().empregado),
                  text::dmy(l.data), l.DiaSemana, l.Feriado, l.Folga, l.Ferias};
    for (const QString& h : l.Horario) v << h;
    for (const QString& a : l.Apont) v << a;
    v << l.FuncaoRelogio;
    static const QVector<ColunaGrade> colunas = ColunasGrade();
    const CasoGuarda caso = CasoDaGuarda(gEspecial, mEmpresa, gTipoRelogio);
    for (int c = 0; c < v.size(); ++c) {
        auto* item = new QTableWidgetItem(v[c]);
        // A cell the guard moves away from is never edited, whichever way the edit begins.
        if (colunas[c].travada || ColunaGuardada(caso, c) != c) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        if (c >= 4 && c <= 6) item->setTextAlignment(Qt::AlignCenter);
        // The table takes ownership of the new item and deletes the one it replaces, so no pointer
        // to a cell's item should be kept across a refill.
        DataGrid1->setItem(r, c, item);
    }
}

void FrmHorariosTrabalhados::CelulaEditada(int r, int c) {
    // A change made by the filling code, or for a row outside m_linhas, is not an edit.
    if (m_preenchendo || r < 0 || r >= m_linhas.size()) return;
    LinhaTrabalho& l = m_linhas[r];
    // The text enters the row as typed, with no check of the hour here; an unreadable punch comes
    // to light when the rows are confirmed.
    QString t = DataGrid1->item(r, c)->text();
    if (c >= 4 && c <= 6) t = t.toUpper();  // the marks show in capitals
    if (c == 4) l.Feriado = t;
    else if (c == 5) l.Folga = t;
    else if (c == 6) l.Ferias = t;
    else if (c >= kColunaHorario1 && c < kColunaApont01) l.Horario[size_t(c - kColunaHorario1)] = t;
    else if (c >= kColunaApont01 && c < kColunaFuncao) l.Apont[size_t(c - kColunaApont01)] = t;
    if (c >= 4 && c <= 6) {
        // Writing the capitals back raises cellChanged for the same cell, and the flag stops it
        // from entering again.
        const QScopedValueRollback preenchendo(m_preenchendo, true);
        DataGrid1->item(r, c)->setText(t);
    }
}

void FrmHorariosTrabalhados::DataGrid1_CellChange(int r, int c) {
    // The row is -1 when the table has no current cell, as after being emptied; the current day is
    // then left alone.
    if (r >= 0) m_diaAtual = r;
    if (c < 0) return;
    const int destino = ColunaGuardada(CasoDaGuarda(gEspecial, mEmpresa, gTipoRelogio), c);
    // This raises the signal again with the new column. It settles because the guard is expected
    // to map its destination to itself; a new case that sent two columns to each other would loop.
    if (destino != c) DataGrid1->setCurrentCell(r, destino);
}

void FrmHorariosTrabalhados::DataGrid1_RowClick(int r) {
    // A click can bring a row that m_linhas does not have, and MostraDia indexes the list without
    // checking.
    if (m_linhas.isEmpty() || r < 0 || r >= m_linhas.size()) return;
    m_diaAtual = r;
    MostraDia();
}

// ---- Day panel -----------------------------------------------------------------------------

void FrmHorariosTrabalhados::MostraDia() {
    const LinhaTrabalho& l = m_linhas[m_diaAtual];
    // The panel remembers its day by date and not by row, because m_diaAtual can move on with the
    // arrow keys while these boxes still show the earlier day.
    m_diaMostrado = l.data;
    lblDia->setText(text::dmy(l.data));
    for (size_t i = 0; i < 24; ++i) {
        txtApontOrig[i]->setText(CaixaDoPunch(l.ApontOrig[i]));
        txtApontTrat[i]->setText(CaixaDoPunch(l.Apont[i]));
        lstJustif01[i]->setEditText(FormataNumero(l.ApontJus[i], QStringLiteral("####")).trimmed());
    }
    chkFuncaoRelogio->setChecked(l.FuncaoRelogio.startsWith(QLatin1Char('*')));
    // The first caption tells which half is showing, as no member holds the page: 01 means that
    // box 0 is visible, otherwise box 12 is.
    txtApontTrat[lblSlot[0]->text() == u"01" ? 0 : 12]->setFocus();
}

void FrmHorariosTrabalhados::LimpaDia() {
    // The invalid date marks the panel as blank, and cmdGravaAlteracao_Click returns on it.
    // Without this the empty boxes could be written over the last day shown.
    m_diaMostrado = QDate();
    lblDia->clear();
    for (size_t i = 0; i < 24; ++i) {
        // Blanks around the colon are the empty form of the 99:99 mask.
        txtApontOrig[i]->setText(QStringLiteral("  :  "));
        txtApontTrat[i]->setText(QStringLiteral("  :  "));
        lstJustif01[i]->setEditText(QString());
    }
    chkFuncaoRelogio->setChecked(false);
}

void FrmHorariosTrabalhados::MostraPagina(int pagina) {
    // Page 1 covers boxes 0 to 11 and any other value boxes 12 to 23, so page 2 is captioned from
    // 12 + 0 + 1 = 13 up to 24.
    const int primeiro = pagina == 1 ? 0 : 12;
    for (int c = 0; c < 12; ++c) lblSlot[size_t(c)]->setText(QStringLiteral("%1").arg(primeiro + c + 1, 2, 10, QLatin1Char('0')));
    for (int i = 0; i < 24; ++i) {
        const bool visivel = (i >= primeiro && i < primeiro + 12);
        txtApontOrig[size_t(i)]->setVisible(visivel);
        txtApontTrat[size_t(i)]->setVisible(visivel);
        lstJustif01[size_t(i)]->setVisible(visivel);
    }
    // The focus comes last, when the box is already on the visible half; the box that had it may
    // just have been hidden.
    txtApontTrat[size_t(primeiro)]->setFocus();
}

void FrmHorariosTrabalhados::cmdMarcacao01_Click() { MostraPagina(1); }
void FrmHorariosTrabalhados::cmdMarcacao13_Click() { MostraPagina(2); }

void FrmHorariosTrabalhados::lstJustif01_LostFocus(int k) {
    QComboBox* l = lstJustif01[size_t(k)];
    const int codigo = CodigoInicial(l->currentText(), 4);
    // The code is read before this line, because clearing the index of an editable list also
    // clears its text. The bare code is then written as free text, with no item selected.
    l->setCurrentIndex(-1);
    l->setEditText(codigo == 0 ? QString() : QString::number(codigo));
}

// Moves the panel into the row in memory and repaints the grid line; the database is not touched
// until Confirma.
void FrmHorariosTrabalhados::cmdGravaAlteracao_Click() {
    // Only into the day the panel names: a blank panel writes nothing.
    if (!m_diaMostrado.isValid()) return;
    int r = -1;
    // The row is found by the panel's date, since the current row may have changed after the day
    // was shown.
    for (int i = 0; i < m_linhas.size(); ++i)
        if (m_linhas[i].data == m_diaMostrado) r = i;
    if (r < 0) return;
    // The edit is made on a copy, so a No to the question below leaves the row and the grid
    // unchanged.
    LinhaTrabalho l = m_linhas[r];
    for (size_t i = 0; i < 24; ++i) {
        l.Apont[i] = PunchDaCaixa(txtApontTrat[i]->text());
        // The code is extracted here again, so the result is the same whether or not the box had
        // already been reduced to its code on losing the focus.
        l.ApontJus[i] = CodigoInicial(lstJustif01[i]->currentText(), 4);
    }
    l.FuncaoRelogio = chkFuncaoRelogio->isChecked() ? QStringLiteral("*") : QStringLiteral(" ");
    // Answered No, the panel keeps what was typed for the justifications to be given.
    if (!AceitaIncluidasSemJustificativa({l})) return;
    m_linhas[r] = l;
    PreencheLinhaGrade(r);
}

// A punch included by hand needs a registered justification, or the AFDT refuses the month:
// the operator is told the day and the punch and may go on all the same. A punch let go once
// is not asked about again for the same employee.
bool FrmHorariosTrabalhados::AceitaIncluidasSemJustificativa(const QVector<LinhaTrabalho>& dias) {
    QStringList faltam;
    QStringList chaves;
    for (const LinhaTrabalho& d : dias) {
        // The punches as the save writes them; a text it refuses is left to its own message.
        std::array<QString, 24> tratadas;
        for (size_t k = 0; k < 24; ++k) {
            const std::optional<QString> h = VerHHora(d.Apont[k]);
            // A text that gives no hour leaves this entry empty, so the search for missing
            // justifications does not see it as a punch.
            if (h) tratadas[k] = *h;
        }
        for (int k : marcacoes::IncluidasSemJustificativa(tratadas, d.ApontOrig, d.ApontJus, m_justificativas)) {
            const QString marcacao = tratadas[size_t(k)].trimmed();
            const QString chave = text::ymd(d.data) + QLatin1Char('|') + marcacao;
            // The key joins day and punch, so a Yes given in the panel also covers the check in
            // Confirma. Changing the punch makes a new key and the question returns.
            if (m_semJustificativaAceitas.contains(chave)) continue;
            chaves << chave;
            faltam << QStringLiteral("Dia %1: a marcação %2 incluída não tem justificativa.")
                          .arg(text::dmy(d.data), marcacao);
        }
    }
    if (faltam.isEmpty()) return true;
    if (!ui::Pergunta(faltam.join(QLatin1Char('\n')) +
                          QStringLiteral("\nSem justificativa o arquivo AFDT do período não é gerado.\n"
                                         "Grava assim mesmo ?"),
                      kTitulo, true))
        return false;
    // The keys are recorded after a Yes; a No leaves the set as it was, and the same punches are
    // asked about next time.
    for (const QString& c : chaves) m_semJustificativaAceitas.insert(c);
    return true;
}

void FrmHorariosTrabalhados::cmdDiaAnterior_Click() {
    if (m_linhas.isEmpty()) return LimpaDia();
    // The clamp holds the first day: from row 0, -1 becomes 0, and from no current day, -2 also
    // becomes 0.
    m_diaAtual = std::clamp(m_diaAtual - 1, 0, int(m_linhas.size()) - 1);
    // Moving the grid's cell runs DataGrid1_CellChange, which sets m_diaAtual to this same row.
    // MostraDia comes afterwards so that its focus on the punch box is the one that stays.
    DataGrid1->setCurrentCell(m_diaAtual, kColunaFeriado);
    MostraDia();
}

void FrmHorariosTrabalhados::cmdProximoDia_Click() {
    if (m_linhas.isEmpty()) return LimpaDia();
    // With no current day this goes to the last one. Otherwise it advances and stops at the end:
    // with 30 rows, 28 gives 29 and 29 stays at 29.
    m_diaAtual = m_diaAtual < 0 ? int(m_linhas.size()) - 1 : std::clamp(m_diaAtual + 1, 0, int(m_linhas.size()) - 1);
    DataGrid1->setCurrentCell(m_diaAtual, kColunaFeriado);
    MostraDia();
}

// ---- Window --------------------------------------------------------------------------------

bool FrmHorariosTrabalhados::eventFilter(QObject* o, QEvent* e) {
    // Focus changes that ui::operatorFocus does not accept are passed over, so they neither load
    // an employee nor rewrite a justification.
    if (e->type() == QEvent::FocusOut && ui::operatorFocus(e)) {
        if (o == txtCodigo) ExecutaAcao([this] { txtCodigo_LostFocus(); });
        for (int k = 0; k < 24; ++k)
            if (o == lstJustif01[size_t(k)]) lstJustif01_LostFocus(k);
    }
    // The event is handed on rather than consumed, so the box still does its own work on losing
    // the focus, after the handlers above have run.
    return QWidget::eventFilter(o, e);
}

void FrmHorariosTrabalhados::BarraFer(const QString& acao) {
    // The toolbar's actions go through ExecutaAcao, like loading an employee and confirming the
    // period. An unknown name does nothing, and cancelling from the bar passes "1" so that the
    // operator is asked.
    ExecutaAcao([&] {
        if (acao == u"primeiro") PrimeiroEmpregado();
        else if (acao == u"anterior") EmpregadoAnterior();
        else if (acao == u"proximo") ProximoEmpregado();
        else if (acao == u"ultimo") UltimoEmpregado();
        else if (acao == u"procurar") Procura();
        else if (acao == u"confirmar") Confirma();
        else if (acao == u"cancelar") Cancela(QStringLiteral("1"));
        else if (acao == u"terminar") Termina();
    });
}

void FrmHorariosTrabalhados::closeEvent(QCloseEvent* e) {
    if (!m_descarregada) {
        // Set before anything else, so a code box that loses the focus while the window closes
        // does not load an employee. It also keeps a second close event from switching the buttons
        // off again.
        m_descarregada = true;
        DefineBotoes(kDesligados);
    }
    QWidget::closeEvent(e);
}
