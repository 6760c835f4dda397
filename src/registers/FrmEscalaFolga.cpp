/*
 * Maintains the days off of one company's employees: a calendar shows the dates of one employee in
 * bold and lets single days be switched on or off, and a period can be filled from a cycle of
 * worked and free days or emptied. The cursor of mRsEmpregados decides whose data is shown,
 * through MostraEmpregado, while mRsEscalaFolga holds the company's rows that ListaFolgas filters
 * for the visible range. Period work runs as a small state machine in m_estado: a button opens the
 * input, focus leaving each field checks it and moves on, and VoltaNavegacao ends it. After a
 * period is written, the rows are reopened before the employee is shown again.
 */
#include "FrmEscalaFolga.h"
#include "ControlesCadastro.h"
#include "JanelaFeriados.h"
#include "platform/text/Datas.h"
#include "RegrasEscalaFolga.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "core/Numeros.h"
#include "platform/ui/BoldDayCalendar.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/PainelAguarde.h"
#include "shell/AjusteTexto.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/Startup.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

const QString kTitulo = QStringLiteral("Tavrino");
// The S flags are as many as the actions BarraFer answers: four moves and closing. SetBarraFer
// receives this string while navigating and kBotoesDesligados during an input.
const QString kBotoesNavegacao = QStringLiteral("SSSSNNNNNNNNNNNNNS");
const QString kBotoesDesligados = QString(18, QLatin1Char('N'));
// Besides being a caption, this text is what modoAlteracao compares with, so the button has to
// start with exactly this string for the window to open in consultation mode.
const QString kAlterar = QStringLiteral("&Alterar");
const QString kConsultar = QStringLiteral("C&onsultar");
const QString kPeriodoCalculo = QStringLiteral("Período p/ Cálculo - De:");
const QString kPeriodoExclusao = QStringLiteral("Período p/ Excluir - De:");
// No range loaded: the next load runs whatever the calendar shows.
const QDate kSemFaixa(1900, 1, 1);

} // namespace

// Gives null, after a message, when no company is selected, so the caller has to test the result.
// The company is handed over as a number and kept in mEmpresa; the queries here use that, not
// gEmpresa.
FrmEscalaFolga* FrmEscalaFolga::Abre() {
    if (gEmpresa <= 0) {
        ui::MsgBox(QStringLiteral("Selecione uma empresa para manter a Escala de Folga!"), kTitulo);
        return nullptr;
    }
    return new FrmEscalaFolga(gEmpresa);
}

FrmEscalaFolga::FrmEscalaFolga(int empresa, QWidget* parent)
    : QWidget(parent), mEmpresa(empresa), mRsEmpregados(gConexao), mRsEscalaFolga(gConexao),
      mRsEstruturas(gConexao) {
    // Ativacao passes this object name to AtribuiCodigosAuditoria, so changing it also changes
    // what the audit codes are chosen by.
    setObjectName(QStringLiteral("FrmEscalaFolga"));
    setWindowTitle(QStringLiteral("Escala de Folga"));
    // The controls must exist before Carrega, which fills them and sets their enabled state.
    montaTela();
    resize(ui::twipsSize(9825, 6675));
    AjustaAoTexto(this);
    Carrega();
}

FrmEscalaFolga::~FrmEscalaFolga() = default;

void FrmEscalaFolga::montaTela() {
    // Made in the tab order: the code first, so that the focus starts there.
    ui::label(this, QStringLiteral("Label1"), QStringLiteral("Código do Empregado:"),
              {120, 150, 1620, 255});
    txtCodigo = ui::editableList(this, QStringLiteral("txtCodigo"), {1800, 120, 3300, 315});
    txtNome = ui::lineEdit(this, QStringLiteral("txtNome"), {5160, 120, 4440, 315});
    ui::label(this, QStringLiteral("Label3"), QStringLiteral("Estrutura Organizacional:"),
              {120, 570, 1620, 255});
    txtEstruturaOrganizacional =
        ui::lineEdit(this, QStringLiteral("txtEstruturaOrganizacional"), {1800, 540, 7800, 315});
    ui::label(this, QStringLiteral("Label4"), QStringLiteral("Função:"), {120, 990, 1620, 255});
    txtFuncao = ui::lineEdit(this, QStringLiteral("txtFuncao"), {1800, 960, 4200, 315});
    // These three only display data of the employee found; they are filled by MostraEmpregado.
    for (QLineEdit* e : {txtNome, txtEstruturaOrganizacional, txtFuncao}) e->setEnabled(false);

    lblPeriodo = ui::label(this, QStringLiteral("Label2"), kPeriodoCalculo, {120, 1410, 1800, 255});
    dtpDataInicio = ui::datePicker(this, QStringLiteral("dtpDataInicio"), {1980, 1380, 1380, 315});
    ui::label(this, QStringLiteral("Label5"), QStringLiteral("Até:"), {3420, 1410, 375, 255});
    dtpDataFim = ui::datePicker(this, QStringLiteral("dtpDataFim"), {3840, 1380, 1380, 315});
    ui::label(this, QStringLiteral("Label6"), QStringLiteral("Dias Trabalhados: "),
              {5340, 1410, 1350, 255});
    txtDiasTrabalhados = ui::maskedEdit(this, QStringLiteral("txtDiasTrabalhados"),
                                        QStringLiteral("99"), {6720, 1380, 375, 315});
    ui::label(this, QStringLiteral("Label7"), QStringLiteral("por Dias Livres:"),
              {7200, 1410, 1230, 255});
    txtDiasFolga = ui::maskedEdit(this, QStringLiteral("txtDiasFolga"), QStringLiteral("99"),
                                  {8460, 1380, 375, 315});

    MonthView1 = new ui::BoldDayCalendar(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setGeometry(ui::twipsRect(120, 1800, 7530, 4200));
    auto* legenda = ui::label(this, QStringLiteral("Label8"), QStringLiteral("F O L G A S"),
                              {7800, 1800, 1800, 255});
    legenda->setAlignment(Qt::AlignCenter);
    txtFolgas = new QPlainTextEdit(this);
    txtFolgas->setObjectName(QStringLiteral("txtFolgas"));
    txtFolgas->setGeometry(ui::twipsRect(7800, 2070, 1800, 2800));
    txtFolgas->setReadOnly(true);
    txtFolgas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    cmdCalcular = ui::button(this, QStringLiteral("cmdCalcular"), QStringLiteral("&Calcular"),
                             {7800, 4980, 870, 345});
    cmdAlterar = ui::button(this, QStringLiteral("cmdAlterar"), kAlterar, {8730, 4980, 870, 345});
    cmdExcluir = ui::button(this, QStringLiteral("cmdExcluir"), QStringLiteral("&Excluir"),
                            {7800, 5400, 870, 345});
    cmdListar = ui::button(this, QStringLiteral("cmdListar"), QStringLiteral("&Listar"),
                           {8730, 5400, 870, 345});

    // Lies over the period fields. As the last child made it is stacked above them, and it stays
    // hidden until a PainelAguarde uses it during a load.
    Frame17 = ui::groupBox(this, QStringLiteral("Frame17"), QStringLiteral("Aguarde ..."),
                           {1800, 1380, 6000, 900});
    Label34 = ui::label(Frame17, QStringLiteral("Label34"), QString(), {120, 270, 5760, 255});
    ProgressBar1 = new QProgressBar(Frame17);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(ui::twipsRect(120, 540, 5760, 255));
    Frame17->hide();

    // The start date is not watched: it is checked together with the end date when the focus
    // leaves the latter. These four fields are the ones eventFilter has a handler for.
    for (QWidget* w : std::initializer_list<QWidget*>{txtCodigo, dtpDataFim, txtDiasTrabalhados,
                                                      txtDiasFolga})
        w->installEventFilter(this);
    connect(cmdAlterar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { cmdAlterar_Click(); }); });
    connect(cmdCalcular, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { cmdCalcular_Click(); }); });
    connect(cmdExcluir, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { cmdExcluir_Click(); }); });
    // Moving the calendar to other months loads their days off through this signal. Before an
    // employee is chosen VisibleRangeChange returns without doing anything.
    connect(MonthView1, &ui::BoldDayCalendar::firstVisibleDayChanged, this,
            [this] { ExecutaAcao([this] { VisibleRangeChange(); }); });
    connect(MonthView1, &ui::BoldDayCalendar::dateClicked, this,
            [this](const QDate& d) { ExecutaAcao([this, d] { DateClick(d); }); });
}

void FrmEscalaFolga::Carrega() {
    dtpDataInicio->setDate(QDate::currentDate());
    dtpDataFim->setDate(QDate::currentDate());
    // Entry 0 is empty so that the names run from 1 for Sunday to 7 for Saturday, the numbering
    // ListaFolgas calculates.
    mDiasSemana = {QString(), QStringLiteral("Dom"), QStringLiteral("Seg"), QStringLiteral("Ter"),
                   QStringLiteral("Qua"), QStringLiteral("Qui"), QStringLiteral("Sex"),
                   QStringLiteral("Sab")};
    CarregaEmpregados();
    mPrimeiroDiaVisivel = kSemFaixa;
    MonthView1->setDate(QDate::currentDate());
    VoltaNavegacao();
}

void FrmEscalaFolga::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!m_colocada)
        // The frame takes its size from the window only when told.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            // Never smaller than its controls as their captions were fitted.
            const QRect filhos = childrenRect();
            // The extent of the visible children plus 9 pixels, but at least the design size.
            // m_colocada is set only once the window sits in an MDI subwindow, so a show before
            // that does not use up the placement, and later shows leave the operator's size and
            // position alone.
            ui::resizeWithFrame(this, QSize(filhos.right() + 9, filhos.bottom() + 9)
                                          .expandedTo(ui::twipsSize(9825, 6675)));
            sub->move(0, 0);
            m_colocada = true;
        }
}

// ---- Employees -----------------------------------------------------------------------------

void FrmEscalaFolga::CarregaEmpregados() {
    // A list that is already filled is kept. The recordset, the list and the structures are loaded
    // together, so they stay in step.
    if (txtCodigo->count() > 0) return;
    Label34->setText(QStringLiteral("Carregando tabela de Empregados"));
    ui::PainelAguarde aguarde(Frame17);
    aguarde.mostra();

    QString condicao = QStringLiteral(" from dnvEmpregados where CodigoEmpresa = ?");
    QVariantList valores{mEmpresa};
    // The competence month (yyyyMM from "MM/yyyy") keeps employees dismissed in it or later.
    // This system never sets it: with no month every employee passes, dismissed or not.
    const QString mes = gDataBase.mid(3, 4) + gDataBase.left(2);
    // The last parenthesis added here closes one that gSqlSemRescisao has to open, so that the
    // "or" stays inside its own group and does not loosen the company condition. Example:
    // "03/2024" becomes "202403"; a dismissal on 20240310 yields "202403" and passes, one on
    // 20240229 yields "202402" and does not.
    if (!mes.isEmpty()) {
        condicao += QStringLiteral(" and ") + gSqlSemRescisao + QStringLiteral(" or ") +
                    gSqlSubstring + QStringLiteral("(RescisaoDataSaida,1,6) >= ?)");
        valores << mes;
    }
    // Exempt from time keeping: "S"; an unset mark is not an exemption.
    condicao += QStringLiteral(" and COALESCE(DispensaPonto,' ') <> 'S'") + gFiltroEstruturas;
    // Values are bound by position: company, then the month if there is one, then those of the
    // structure filter. A condition added to the text needs its value at the same place in this
    // list.
    valores += gFiltroEstruturasValores;

    // The same condition and values are used for the count and for the rows, so that the count can
    // serve as the length of the progress bar.
    db::Recordset contagem(gConexao);
    contagem.open(QStringLiteral("Select ") + gSqlContagem + condicao, valores);
    const int total = contagem.eof() ? 0 : contagem.integer(QStringLiteral("Qtd"));
    mRsEmpregados.open(QStringLiteral("Select CodigoEmpregado, Nome, EstruturaOrganizacional, "
                                      "Funcao") + condicao + QStringLiteral(" Order by Nome"),
                       valores);
    // A range of 0 to 0 would turn the bar into a busy indicator, hence at least 1. The test in
    // the loop covers rows that appeared between the count and the reading.
    ProgressBar1->setRange(0, std::max(total, 1));
    txtCodigo->clear();
    int n = 0;
    for (mRsEmpregados.moveFirst(); !mRsEmpregados.eof(); mRsEmpregados.moveNext()) {
        if (++n <= ProgressBar1->maximum()) ProgressBar1->setValue(n);
        // The code must fill the first six characters of the item, because txtCodigo_LostFocus
        // cuts the text there to get it back. The loop leaves the cursor at the end, which the
        // navigation methods have to allow for.
        txtCodigo->addItem(FormataNumero(mRsEmpregados.value(QStringLiteral("CodigoEmpregado")),
                                         QStringLiteral("######")) +
                           QLatin1Char('-') + mRsEmpregados.text(QStringLiteral("Nome")));
    }
    LimpaLista(txtCodigo);
    AbreEscala();
    mRsEstruturas.open(QStringLiteral("Select CodigoEstrutura, Nome from dnvEstruturaOrganizacional "
                                      "where CodigoEmpresa = ? Order by CodigoEstrutura"),
                       {mEmpresa});
}

void FrmEscalaFolga::AbreEscala() {
    // Loads the rows of all employees of the company; readers filter by m_empregado. The date
    // order within an employee is what makes the side list chronological. It has to run again
    // after SQL sent straight through gConexao, which this recordset would not show.
    mRsEscalaFolga.open(QStringLiteral("Select * from dnvEscalaFolga where CodigoEmpresa = ? "
                                       "Order by CodigoEmpregado, DataFolga"),
                        {mEmpresa}, QStringLiteral("dnvEscalaFolga"));
}

void FrmEscalaFolga::txtCodigo_LostFocus() {
    // A message box or setFocus moves the focus and can start another field's check from within
    // this one. The flag blocks such nested checks and the rollback resets it on every return.
    // After closing, the recordsets are closed, so nothing may be searched.
    if (m_emVerificacao || m_descarregada) return;
    const QScopedValueRollback emVerificacao(m_emVerificacao, true);
    QString texto = txtCodigo->currentText();
    // Example: the item "    12-Ana" is longer than six characters and is cut to "    12", which
    // reads as 12. A typed "12" is short enough to be used as it stands.
    if (texto.trimmed().size() > 6) {
        // An item chosen from the list: its right-aligned code.
        texto = texto.left(6);
        txtCodigo->setEditText(texto);
    }
    const int codigo = InteiroInicial(texto, Brancos::Iniciais);
    // Text that gives no positive number leaves the employee shown before in place.
    if (codigo <= 0) return;
    if (mRsEmpregados.recordCount() == 0) {
        // With 0 as employee, calendar clicks, range loads and the two period buttons do nothing
        // or refuse until a valid code is entered.
        m_empregado = 0;
        ui::MsgBox(QStringLiteral("Nenhum empregado cadastrado!"), kTitulo);
        txtCodigo->setFocus();
        return;
    }
    mRsEmpregados.moveFirst();
    if (!mRsEmpregados.find(QStringLiteral("CodigoEmpregado"), codigo)) {
        m_empregado = 0;
        ui::MsgBox(QStringLiteral("Empregado não Cadastrado!"), kTitulo);
        txtCodigo->setFocus();
        return;
    }
    MostraEmpregado();
}

// The current row of mRsEmpregados becomes the shown employee, and its range is loaded.
void FrmEscalaFolga::MostraEmpregado() {
    // Depends on the cursor standing on a valid row, so callers position it first. The methods
    // that write use m_empregado, which is why it is set here and not taken from the text in the
    // code field.
    m_empregado = mRsEmpregados.integer(QStringLiteral("CodigoEmpregado"));
    txtNome->setText(mRsEmpregados.text(QStringLiteral("Nome")));
    txtFuncao->setText(mRsEmpregados.text(QStringLiteral("Funcao")));
    txtFolgas->clear();
    const QString estrutura = mRsEmpregados.text(QStringLiteral("EstruturaOrganizacional"));
    txtEstruturaOrganizacional->setText(estrutura);
    const QString codigo = estrutura.trimmed();
    // The bare code stays in the field when the structure is not found. Both sides are trimmed, so
    // padding in either table does not prevent a match.
    if (!codigo.isEmpty() && mRsEstruturas.recordCount() > 0) {
        mRsEstruturas.moveFirst();
        if (mRsEstruturas.find([&codigo](const db::Recordset& r) {
                return r.text(QStringLiteral("CodigoEstrutura")).trimmed() == codigo;
            }))
            txtEstruturaOrganizacional->setText(codigo + QLatin1Char('-') +
                                                mRsEstruturas.text(QStringLiteral("Nome")));
    }
    // Forgetting the range forces a load even if the calendar does not move, as it still shows the
    // previous employee's days. If setDate already triggered the load through the signal, the
    // direct call finds the same first day and returns.
    mPrimeiroDiaVisivel = kSemFaixa;
    MonthView1->setDate(QDate::currentDate());
    VisibleRangeChange();
}

void FrmEscalaFolga::MostraDoRegistro() {
    // Setting the text does not start the focus check, so the employee is shown directly from the
    // row the cursor is on.
    txtCodigo->setEditText(QString::number(mRsEmpregados.integer(QStringLiteral("CodigoEmpregado"))));
    MostraEmpregado();
}

void FrmEscalaFolga::PrimeiroRegistro() {
    if (mRsEmpregados.recordCount() == 0) return;
    mRsEmpregados.moveFirst();
    MostraDoRegistro();
}

void FrmEscalaFolga::RegistroAnterior() {
    if (mRsEmpregados.recordCount() == 0) return;
    // Off the rows, as after the initial load, there is no previous one, so the first is taken. On
    // the first row the cursor stays and the employee is simply shown again.
    if (mRsEmpregados.bof() || mRsEmpregados.eof()) mRsEmpregados.moveFirst();
    else if (mRsEmpregados.position() > 0) mRsEmpregados.movePrevious();
    MostraDoRegistro();
}

void FrmEscalaFolga::ProximoRegistro() {
    if (mRsEmpregados.recordCount() == 0) return;
    // Positions count from 0, so with 10 rows the cursor advances up to 9 and stops there. Off the
    // rows the last one is taken.
    if (mRsEmpregados.bof() || mRsEmpregados.eof()) mRsEmpregados.moveLast();
    else if (mRsEmpregados.position() < mRsEmpregados.recordCount() - 1) mRsEmpregados.moveNext();
    MostraDoRegistro();
}

void FrmEscalaFolga::UltimoRegistro() {
    if (mRsEmpregados.recordCount() == 0) return;
    mRsEmpregados.moveLast();
    MostraDoRegistro();
}

// ---- Calendar ------------------------------------------------------------------------------

void FrmEscalaFolga::VisibleRangeChange() {
    if (m_empregado <= 0) return;
    const QDate f = MonthView1->firstVisibleDay();
    // The signal and the direct call can both arrive for one change; an unchanged first day means
    // the range is already loaded. Code that needs a reload sets mPrimeiroDiaVisivel to kSemFaixa
    // beforehand.
    if (f == mPrimeiroDiaVisivel) return;
    mPrimeiroDiaVisivel = f;
    mUltimoDiaFaixa = FimFaixaCalendario(f);
    // Old marks are removed first because ListaFolgas only adds bold and never takes it away.
    MonthView1->clearBold(mPrimeiroDiaVisivel, mUltimoDiaFaixa);
    m_linhas.clear();
    txtFolgas->clear();
    ListaFolgas();
}

// The shown employee's days off of the loaded range: bold, and in the side list.
void FrmEscalaFolga::ListaFolgas() {
    m_linhas.clear();
    for (mRsEscalaFolga.moveFirst(); !mRsEscalaFolga.eof(); mRsEscalaFolga.moveNext()) {
        if (mRsEscalaFolga.integer(QStringLiteral("CodigoEmpregado")) != m_empregado) continue;
        const QString t = mRsEscalaFolga.text(QStringLiteral("DataFolga")).trimmed();
        const QDate d = text::dateFromYmd(t);
        // Rows whose date cannot be read are passed over, as are those outside the loaded range,
        // whose first and last days both count.
        if (!d.isValid() || d < mPrimeiroDiaVisivel || d > mUltimoDiaFaixa) continue;
        MonthView1->setBold(d, true);
        // Qt numbers Monday 1 to Sunday 7, the names start at Sunday. Sunday gives 7 % 7 + 1 = 1,
        // Monday 1 % 7 + 1 = 2, Saturday 6 % 7 + 1 = 7.
        m_linhas << DataDaLista(t) + QLatin1Char('-') + mDiasSemana[d.dayOfWeek() % 7 + 1];
    }
    txtFolgas->setPlainText(m_linhas.join(QLatin1Char('\n')));
}

// There is no separate flag: the button shows the mode it would switch to, so any caption other
// than kAlterar means that clicks on days change data.
bool FrmEscalaFolga::modoAlteracao() const { return cmdAlterar->text() != kAlterar; }

void FrmEscalaFolga::cmdAlterar_Click() {
    cmdAlterar->setText(modoAlteracao() ? kAlterar : kConsultar);
}

// On success the cursor of mRsEscalaFolga stays on the row found, and DateClick relies on that
// when it deletes. The text t must be in the form text::ymd gives.
bool FrmEscalaFolga::LocalizaFolga(const QString& t) {
    if (mRsEscalaFolga.recordCount() == 0) return false;
    mRsEscalaFolga.moveFirst();
    return mRsEscalaFolga.find([this, &t](const db::Recordset& r) {
        return r.integer(QStringLiteral("CodigoEmpregado")) == m_empregado &&
               r.text(QStringLiteral("DataFolga")).trimmed() == t;
    });
}

void FrmEscalaFolga::DateClick(const QDate& d) {
    if (!modoAlteracao() || m_empregado <= 0) return;
    // Only the loaded range has rows to compare with: elsewhere nothing is written.
    if (!faixa().contem(d)) return;
    const QString t = text::ymd(d);
    const QString chave = ChaveLog({mEmpresa, m_empregado, t});
    // The bold mark decides whether the click removes or adds, and the recordset decides whether
    // there is a row to delete or one still to insert. The log is written only for a change that
    // was made.
    if (MonthView1->isBold(d)) {
        MonthView1->setBold(d, false);
        if (LocalizaFolga(t)) {
            ExcluiDia(mRsEscalaFolga);
            RegistraLog(AcaoExclusao, chave);
        }
    } else {
        MonthView1->setBold(d, true);
        if (!LocalizaFolga(t)) {
            const bool gravou = InsereDiaUnico(
                QStringLiteral("dnvEscalaFolga"),
                {QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpregado"),
                 QStringLiteral("DataFolga")},
                {mEmpresa, m_empregado, t});
            // Requeried even when nothing was inserted, so that the list built below comes from
            // the table's present rows.
            mRsEscalaFolga.requery();
            if (gravou) RegistraLog(AcaoInclusao, chave);
        }
    }
    ListaFolgas();
}

// ---- Generation and period deletion --------------------------------------------------------

QDate FrmEscalaFolga::inicio() const { return dtpDataInicio->date(); }
QDate FrmEscalaFolga::fim() const { return dtpDataFim->date(); }

// The code list and the toolbar are shut off so that the employee cannot change between this point
// and the writing. Only generation opens the two day counts; deletion needs just the dates.
void FrmEscalaFolga::EntraEmEntrada(Estado estado) {
    m_estado = estado;
    // Kept in the member as well as sent, because Ativacao sends it again when the window is
    // activated.
    mBotoes = kBotoesDesligados;
    SetBarraFer(mBotoes);
    for (QWidget* w : std::initializer_list<QWidget*>{txtCodigo, cmdAlterar, cmdCalcular,
                                                      cmdExcluir, cmdListar})
        w->setEnabled(false);
    dtpDataInicio->setEnabled(true);
    dtpDataFim->setEnabled(true);
    const bool geracao = estado == Estado::Geracao;
    txtDiasTrabalhados->setEnabled(geracao);
    txtDiasFolga->setEnabled(geracao);
    lblPeriodo->setText(geracao ? kPeriodoCalculo : kPeriodoExclusao);
    dtpDataInicio->setFocus();
}

void FrmEscalaFolga::VoltaNavegacao() {
    // The state changes before the fields are disabled: a focus loss caused by disabling one then
    // finds Navegacao, and its handler returns without checking.
    m_estado = Estado::Navegacao;
    mBotoes = kBotoesNavegacao;
    SetBarraFer(mBotoes);
    for (QWidget* w : std::initializer_list<QWidget*>{txtCodigo, cmdAlterar, cmdCalcular,
                                                      cmdExcluir, cmdListar})
        w->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{dtpDataInicio, dtpDataFim,
                                                      txtDiasTrabalhados, txtDiasFolga})
        w->setEnabled(false);
    lblPeriodo->setText(kPeriodoCalculo);
}

void FrmEscalaFolga::cmdCalcular_Click() {
    if (m_empregado <= 0) {
        ui::MsgBox(QStringLiteral("Selecione um empregado para calcular a Escala de Folga"), kTitulo);
        return;
    }
    EntraEmEntrada(Estado::Geracao);
}

void FrmEscalaFolga::cmdExcluir_Click() {
    if (m_empregado <= 0) {
        ui::MsgBox(QStringLiteral("Selecione um empregado para excluir a Escala de Folga"), kTitulo);
        return;
    }
    EntraEmEntrada(Estado::Exclusao);
}

// This is the fork of the two period inputs. Invalid dates bring the focus back and keep the input
// open; a generation goes on to the worked days; a deletion asks for confirmation and is carried
// out from here.
void FrmEscalaFolga::dtpDataFim_LostFocus() {
    if (m_emVerificacao || m_descarregada) return;
    const QScopedValueRollback emVerificacao(m_emVerificacao, true);
    if (m_estado == Estado::Navegacao) return;
    if (const FalhaEscala f = VerificaDatasEscala(inicio(), fim()); f != FalhaEscala::Nenhuma) {
        ui::MsgBox(MensagemEscala(f), kTitulo);
        dtpDataFim->setFocus();
        return;
    }
    if (m_estado == Estado::Geracao) {
        txtDiasTrabalhados->setFocus();
        return;
    }
    const bool sim = ui::Pergunta(QStringLiteral("Confirma a exclusão da Escala de Folga de ") +
                                      text::dmy(inicio()) + QStringLiteral(" a ") +
                                      text::dmy(fim()) + QStringLiteral(" ?"),
                                  kTitulo);
    // Refusing ends the input with nothing deleted.
    if (!sim) {
        VoltaNavegacao();
        return;
    }
    ExcluiPeriodo();
}

// The shown employee's days off from the start to the end, both included.
void FrmEscalaFolga::ApagaPeriodo() {
    // The dates are compared in the text form year, month, day, whose alphabetical order is also
    // the order of time. It opens no transaction itself; both callers do so around it and commit.
    gConexao.exec(QStringLiteral("Delete from dnvEscalaFolga where CodigoEmpresa = ? and "
                                 "CodigoEmpregado = ? and DataFolga >= ? and DataFolga <= ?"),
                  {mEmpresa, m_empregado, text::ymd(inicio()), text::ymd(fim())});
}

void FrmEscalaFolga::ExcluiPeriodo() {
    {
        db::Transaction tr(gConexao);
        ApagaPeriodo();
        tr.commit();
    }
    // The reopening follows the commit and comes before MostraEmpregado, which lists from this
    // recordset. The employee's row is still current because navigation was off during the input.
    AbreEscala();
    VoltaNavegacao();
    MostraEmpregado();
}

void FrmEscalaFolga::txtDiasTrabalhados_LostFocus() {
    if (m_emVerificacao || m_descarregada) return;
    const QScopedValueRollback emVerificacao(m_emVerificacao, true);
    if (m_estado != Estado::Geracao) return;
    // A rejected count returns the focus here. A valid one needs no further step, as
    // txtDiasFolga_LostFocus reads the box again.
    const FalhaEscala f =
        VerificaDiasTrabalhados(InteiroInicial(txtDiasTrabalhados->text(), Brancos::Iniciais));
    if (f != FalhaEscala::Nenhuma) {
        ui::MsgBox(MensagemEscala(f), kTitulo);
        txtDiasTrabalhados->setFocus();
    }
}

void FrmEscalaFolga::txtDiasFolga_LostFocus() {
    if (m_emVerificacao || m_descarregada) return;
    const QScopedValueRollback emVerificacao(m_emVerificacao, true);
    if (m_estado != Estado::Geracao) return;
    const int m = InteiroInicial(txtDiasFolga->text(), Brancos::Iniciais);
    const int n = InteiroInicial(txtDiasTrabalhados->text(), Brancos::Iniciais);
    // Dates and both counts go in together, since each could have been altered after its own
    // check. The days are calculated before the question is asked, so the operator confirms only
    // an input that produced a result, and that same list is written.
    const EscalaCalculada escala = CalculaEscalaFolga(inicio(), fim(), n, m);
    if (escala.falha != FalhaEscala::Nenhuma) {
        ui::MsgBox(MensagemEscala(escala.falha), kTitulo);
        // Back to the box at fault; a period too short is corrected at its end.
        QWidget* foco = escala.falha == FalhaEscala::DiasFolga        ? txtDiasFolga
                        : escala.falha == FalhaEscala::DiasTrabalhados ? txtDiasTrabalhados
                                                                       : static_cast<QWidget*>(dtpDataFim);
        foco->setFocus();
        return;
    }
    const bool sim = ui::Pergunta(
        QStringLiteral("Confirma o cálculo de ") + FormataNumero(m, QStringLiteral("##")) +
            QStringLiteral(" de Folga para cada ") + FormataNumero(n, QStringLiteral("##")) +
            QStringLiteral(" Trabalhados de ") + text::dmy(inicio()) + QStringLiteral(" a ") +
            text::dmy(fim()) + QStringLiteral(" ?"),
        kTitulo);
    // Refusing leaves the stored days off as they were and closes the input.
    if (!sim) {
        VoltaNavegacao();
        return;
    }
    GeraEscala(escala.folgas);
}

// The employee's days off of the period are replaced by the cycle's, in one transaction;
// the audit record follows the commit.
void FrmEscalaFolga::GeraEscala(const QList<QDate>& folgas) {
    {
        db::Transaction tr(gConexao);
        // Deleting first keeps earlier days off in the period from mixing with the new cycle or
        // being inserted twice. Sharing the transaction means the period is not committed empty
        // between the two steps.
        ApagaPeriodo();
        const QString insere = QStringLiteral("Insert into dnvEscalaFolga (CodigoEmpresa, "
                                              "CodigoEmpregado, DataFolga) values (?, ?, ?)");
        for (const QDate& d : folgas) gConexao.exec(insere, {mEmpresa, m_empregado, text::ymd(d)});
        tr.commit();
    }
    // The period is read from the date fields, so they must still hold the values used for the
    // deletion above.
    RegistraLog(AcaoProcessamento, ChaveLog({mEmpresa, m_empregado, inicio(), fim()}));
    AbreEscala();
    VoltaNavegacao();
    // The calendar returns to today, so a period generated for other months appears only after
    // moving there.
    MostraEmpregado();
}

// ---- Window --------------------------------------------------------------------------------

bool FrmEscalaFolga::eventFilter(QObject* o, QEvent* e) {
    // Only focus losses that FocoDoOperador accepts start a check. The event is passed on in any
    // case, so the field completes its own handling of it.
    if (e->type() == QEvent::FocusOut && FocoDoOperador(e)) {
        if (o == txtCodigo) ExecutaAcao([this] { txtCodigo_LostFocus(); });
        else if (o == dtpDataFim) ExecutaAcao([this] { dtpDataFim_LostFocus(); });
        else if (o == txtDiasTrabalhados) ExecutaAcao([this] { txtDiasTrabalhados_LostFocus(); });
        else if (o == txtDiasFolga) ExecutaAcao([this] { txtDiasFolga_LostFocus(); });
    }
    return QWidget::eventFilter(o, e);
}

void FrmEscalaFolga::BarraFer(const QString& acao) {
    // An action name not listed here has no effect. Closing goes through closeEvent like any other
    // way of closing the window.
    ExecutaAcao([&] {
        if (acao == QLatin1String("primeiro")) PrimeiroRegistro();
        else if (acao == QLatin1String("anterior")) RegistroAnterior();
        else if (acao == QLatin1String("proximo")) ProximoRegistro();
        else if (acao == QLatin1String("ultimo")) UltimoRegistro();
        else if (acao == QLatin1String("terminar")) close();
    });
}

// The flag string goes to the toolbar on every activation: another window's buttons would
// otherwise stay live here (navigation during an input would change whose scale is written).
void FrmEscalaFolga::Ativacao() {
    AtribuiCodigosAuditoria(objectName());
    SetBarraFer(mBotoes);
}

void FrmEscalaFolga::closeEvent(QCloseEvent* e) {
    if (!m_descarregada) {
        // Set before anything is released, so that focus losses during closing do not search
        // closed recordsets; it also keeps a second close event from repeating the work.
        m_descarregada = true;
        mBotoes = kBotoesDesligados;
        SetBarraFer(mBotoes);
        for (db::Recordset* rs : {&mRsEscalaFolga, &mRsEmpregados, &mRsEstruturas})
            if (rs->isOpen()) rs->close();
    }
    QWidget::closeEvent(e);
}
