/*
 * Runs SQL typed or loaded by the operator and hands its rows to a grid, a text export, a workbook
 * or a printed listing. cmdExecuta_Click sends a command that needs no confirmation to
 * ExecutaImediato; the others wait behind the password panel until cmdConfirmarSenha_Click starts
 * ExecutaConfirmado. Immediate queries and confirmed runs can be stopped through mParada, which
 * points to a local object of the running method. mRsComando holds the current result, shared by
 * the grid model, the exports and the listings; AbreParametros refills it when a run fails or
 * brings no rows.
 */
#include "FrmComandosSQL.h"
#include "AtivacaoFerramenta.h"
#include "ImpressaoFerramenta.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "core/Relogio.h"
#include "platform/db/DbError.h"
#include "platform/print/PagePrinter.h"
#include "platform/text/Text.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EsperaLivre.h"
#include "platform/ui/Ocupado.h"
#include "platform/ui/Twips.h"
#include "shell/ImpressaoDireta.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/Startup.h"
#include "tools/ComandosSQL.h"
#include "tools/ExportacaoResultado.h"
#include "tools/ListagemResultado.h"
#include "tools/RecuperacaoFolha.h"
#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace ferramentas;

namespace {

const QString kTitulo = QStringLiteral("Tavrino");
// Both the window's object name and the name given to AtribuiCodigosAuditoria at each activation.
const QString kNome = QStringLiteral("FrmComandosSQL");
const QString kSucesso = QStringLiteral("Comando executado com sucesso!");
const QString kErroComando =
    QStringLiteral("Houve algum erro na digitação do comando. Comando não executado!");
// Asked alone after a run that went well, and below the error text after one that failed partway.
const QString kMantem = QStringLiteral("Confirma as alterações feitas pelo comando ?");
// The name is fixed, so each workbook goes to the same path as long as the working folder stays
// the same.
const QString kArquivoPlanilha = QStringLiteral("teste.xlsx");
const QString kNaoExecutado = QStringLiteral("Comando não executado!");
const QString kSemLeitura = QStringLiteral(
    "O usuário de leitura dos Comandos SQL não está configurado (chaves ILEITURA e SLEITURA do "
    "Tavrino.INI): neste servidor a consulta só é executada com a senha.");
// The controls the grid takes the place of while it shows.
const char* const kSobGrade[] = {"Label1", "Label2", "txtComando", "Label4", "txtArquivoComando",
                                 "cmdProcurarArquivoComando"};

const QString kAviso = QStringLiteral(
    "Esta rotina tem a função de executar consultas e  manutenções  no Banco de Dados do "
    "DUNAVEL. Alguns comandos, se utilizados de maneira  incorreta  podem  acarretar  em  perda "
    "  de   informações. Portanto  é  importante  que  sempre  que  for  utilizar  esta  "
    "função, exceto para consultas, solicitar a ajuda do suporte técnico.");

} // namespace

// The rows of the result, read-only: NULL shows empty.
class ModeloResultado : public QAbstractTableModel {
public:
    explicit ModeloResultado(QObject* pai) : QAbstractTableModel(pai) {}
    // Points the grid at a result, or at none with nullptr. Only the address is kept, so the
    // result must stay alive while the model holds it. After its rows are replaced define has to
    // be called again, even with the same address, for the view to drop its old counts.
    void define(const ResultadoComando* r) {
        beginResetModel();
        m_r = r;
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override {
        // A valid parent is a cell, and the cells of a flat table have no children; without that
        // test a cell would report rows of its own.
        return p.isValid() || !m_r ? 0 : int(m_r->linhas.size());
    }
    int columnCount(const QModelIndex& p = {}) const override {
        return p.isValid() || !m_r ? 0 : int(m_r->campos.size());
    }
    QVariant data(const QModelIndex& i, int papel) const override {
        if (!m_r || !i.isValid() || papel != Qt::DisplayRole)
            return {};
        // No range check here: the view asks within the counts above, which match the rows only if
        // define followed the last change of the result.
        const QVariant& v = m_r->linhas[i.row()][i.column()];
        // Values go out as text, so the view shows the variant's own conversion and does not
        // format numbers by locale. A NULL and an empty text look alike.
        return v.isNull() ? QVariant(QString()) : QVariant(v.toString());
    }
    QVariant headerData(int s, Qt::Orientation o, int papel) const override {
        if (papel != Qt::DisplayRole || !m_r)
            return {};
        if (o == Qt::Horizontal)
            return s < m_r->campos.size() ? QVariant(m_r->campos[s].nome) : QVariant();
        // Row heads count from 1: section 0 shows 1.
        return s + 1;
    }

private:
    const ResultadoComando* m_r = nullptr;
};

// Builds the command area, the grid and the four panels over the same space, with grid and panels
// hidden, then connects the buttons. The parameter row is loaded last, so exports and listings
// have a result to read before the first command.
FrmComandosSQL::FrmComandosSQL(QWidget* parent) : QWidget(parent) {
    setObjectName(kNome);
    setWindowTitle(QStringLiteral("Comandos SQL"));

    Label1 = ui::label(this, QStringLiteral("Label1"), kAviso, {120, 60, 7380, 1140});
    Label1->setWordWrap(true);
    QFont negrito = Label1->font();
    negrito.setBold(true);
    Label1->setFont(negrito);
    Label2 = ui::label(this, QStringLiteral("Label2"), QStringLiteral("Comando SQL"), {120, 1260, 2000, 240});
    txtComando = new QPlainTextEdit(this);
    txtComando->setObjectName(QStringLiteral("txtComando"));
    txtComando->setGeometry(ui::twipsRect(120, 1500, 7380, 1620));
    txtComando->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the command box and does not type a tab character, which the tab order set below
    // depends on.
    txtComando->setTabChangesFocus(true);
    Label4 = ui::label(this, QStringLiteral("Label4"), QStringLiteral("Arquivo:"), {120, 3240, 780, 240});
    txtArquivoComando = ui::lineEdit(this, QStringLiteral("txtArquivoComando"), {960, 3200, 5820, 315});
    // eventFilter sees the focus leave this box and then loads the named file into the command
    // box.
    txtArquivoComando->installEventFilter(this);
    cmdProcurarArquivoComando =
        ui::button(this, QStringLiteral("cmdProcurarArquivoComando"), QStringLiteral("..."), {6900, 3200, 600, 315});

    cmdExecuta = ui::button(this, QStringLiteral("cmdExecuta"), QStringLiteral("&Executar"), {120, 3720, 1440, 420});
    cmdNovaConsulta = ui::button(this, QStringLiteral("cmdNovaConsulta"), QStringLiteral("&Nova Consulta"), {1605, 3720, 1440, 420});
    cmdImprimir = ui::button(this, QStringLiteral("cmdImprimir"), QStringLiteral("&Imprimir"), {3090, 3720, 1440, 420});
    cmdExportar = ui::button(this, QStringLiteral("cmdExportar"), QStringLiteral("E&xportar"), {4575, 3720, 1440, 420});
    cmdTermina = ui::button(this, QStringLiteral("cmdTermina"), QStringLiteral("&Terminar"), {6060, 3720, 1440, 420});
    Command1 = ui::button(this, QStringLiteral("Command1"), QStringLiteral("Gera Arquivo Excel"), {120, 4320, 2220, 420});
    cmdQuarim = ui::button(this, QStringLiteral("cmdQuarim"), QStringLiteral("Quarim"), {2460, 4320, 1380, 420});

    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setGeometry(ui::twipsRect(120, 180, 7380, 3420));
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A head is read from its start, and its column is at least as wide as it.
    DataGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_modelo = new ModeloResultado(this);
    // The model stays attached for the window's whole life; define changes what it shows.
    DataGrid1->setModel(m_modelo);
    DataGrid1->hide();

    Frame3 = ui::boxFrame(this, QStringLiteral("Frame3"), {1500, 360, 4620, 1380});
    ui::label(Frame3, QStringLiteral("Label5"), QStringLiteral("Aguarde, processando o comando informado ..."),
              {240, 180, 4140, 240});
    Animation1 = new QProgressBar(Frame3);
    Animation1->setObjectName(QStringLiteral("Animation1"));
    Animation1->setRange(0, 0);  // busy, no figure
    Animation1->setTextVisible(false);
    Animation1->setGeometry(ui::twipsRect(240, 480, 4140, 240));
    Animation1->hide();
    // Reachable while a query or a confirmed command runs: the only thing the operator can do
    // then.
    cmdParar = ui::button(Frame3, QStringLiteral("cmdParar"), QStringLiteral("&Parar"), {1680, 840, 1260, 390});
    cmdParar->hide();
    // Connected directly and not through liga like the other buttons: its click has to be handled
    // while the action that started the run is still going on.
    connect(cmdParar, &QAbstractButton::clicked, this, &FrmComandosSQL::cmdParar_Click);
    Frame3->hide();
    ui::declareStackedOver(Frame3, {"Label1", "Label2", "txtComando", "DataGrid1"});

    // Below the warning, which stays readable, and opaque over the command it covers, with a
    // frame of its own.
    FrameConfirmacao = ui::groupBox(this, QStringLiteral("FrameConfirmacao"), QStringLiteral("Confirmação"),
                                    {1200, 1260, 5220, 1860});
    FrameConfirmacao->setAutoFillBackground(true);
    FrameConfirmacao->setStyleSheet(QStringLiteral("QGroupBox#FrameConfirmacao { border: 1px solid palette(dark); background-color: palette(window); "
                                                   "margin-top: 1.2em; padding: 2px; }"
                                                   "QGroupBox#FrameConfirmacao::title { subcontrol-origin: margin; "
                                                   "left: 6px; padding: 0 3px; }"));
    auto* aviso = ui::label(FrameConfirmacao, QStringLiteral("Label6"),
                            QStringLiteral("O comando digitado não é uma consulta, exige uma senha para ser executado."),
                            {120, 300, 4980, 480});
    aviso->setWordWrap(true);
    ui::label(FrameConfirmacao, QStringLiteral("Label7"), QStringLiteral("Senha:"), {120, 1020, 720, 240});
    txtSenhaConfirmacao = ui::lineEdit(FrameConfirmacao, QStringLiteral("txtSenhaConfirmacao"), {900, 960, 2400, 315});
    txtSenhaConfirmacao->setEchoMode(QLineEdit::Password);
    cmdConfirmarSenha = ui::button(FrameConfirmacao, QStringLiteral("cmdConfirmarSenha"), QStringLiteral("&OK"),
                                   {3600, 900, 1380, 390});
    cmdCancelarSenha = ui::button(FrameConfirmacao, QStringLiteral("cmdCancelarSenha"), QStringLiteral("&Cancelar"),
                                  {3600, 1380, 1380, 390});
    FrameConfirmacao->hide();
    ui::declareStackedOver(FrameConfirmacao, {"Label1", "Label2", "txtComando", "DataGrid1", "Frame3"});

    FrameExportar = ui::groupBox(this, QStringLiteral("FrameExportar"), QStringLiteral("Exportar"),
                                 {120, 240, 7380, 3360});
    ui::label(FrameExportar, QStringLiteral("Label3"), QStringLiteral("Arquivo:"), {120, 400, 780, 240});
    txtArquivo = ui::lineEdit(FrameExportar, QStringLiteral("txtArquivo"), {960, 360, 5460, 315});
    // The same filter asks about overwriting when the focus leaves the export file name.
    txtArquivo->installEventFilter(this);
    cmdProcurarArquivo = ui::button(FrameExportar, QStringLiteral("cmdProcurarArquivo"), QStringLiteral("..."),
                                    {6540, 360, 600, 315});
    // Qt makes radio buttons exclusive among those with the same parent, so each choice needs a
    // box of its own. In a single box, picking a delimiter would clear the choice of field width.
    auto* Frame2 = ui::groupBox(FrameExportar, QStringLiteral("Frame2"), QStringLiteral("Gerar Campos com"),
                                {120, 840, 2160, 960});
    optDelimitado = ui::radioButton(Frame2, QStringLiteral("optDelimitado"), QStringLiteral("Delimitado"), {120, 300, 1900, 255});
    optTamanhoFixo = ui::radioButton(Frame2, QStringLiteral("optTamanhoFixo"), QStringLiteral("Tamanho Fixo"), {120, 600, 1900, 255});
    optDelimitado->setChecked(true);
    FrameDelimitador = ui::groupBox(FrameExportar, QStringLiteral("FrameDelimitador"), QStringLiteral("Delimitador"),
                                    {2400, 840, 2280, 1560});
    optTAB = ui::radioButton(FrameDelimitador, QStringLiteral("optTAB"), QStringLiteral("<TAB>"), {120, 300, 2000, 255});
    optPontoeVirgula = ui::radioButton(FrameDelimitador, QStringLiteral("optPontoeVirgula"), QStringLiteral("Ponto e vírgula"), {120, 600, 2000, 255});
    optVirgula = ui::radioButton(FrameDelimitador, QStringLiteral("optVirgula"), QStringLiteral("Vírgula"), {120, 900, 2000, 255});
    optEspaco = ui::radioButton(FrameDelimitador, QStringLiteral("optEspaco"), QStringLiteral("Espaço"), {120, 1200, 2000, 255});
    // TAB here and double quotes below are also what cmdOKExp_Click falls back to when no other
    // button of the group is checked.
    optTAB->setChecked(true);
    FrameQualificador = ui::groupBox(FrameExportar, QStringLiteral("FrameQualificador"),
                                     QStringLiteral("Qualificador de Texto"), {4800, 840, 2460, 1260});
    optAspasDuplas = ui::radioButton(FrameQualificador, QStringLiteral("optAspasDuplas"), QStringLiteral("Aspas duplas"), {120, 300, 2200, 255});
    optAspasSimples = ui::radioButton(FrameQualificador, QStringLiteral("optAspasSimples"), QStringLiteral("Aspas simples"), {120, 600, 2200, 255});
    optNenhum = ui::radioButton(FrameQualificador, QStringLiteral("optNenhum"), QStringLiteral("Nenhum"), {120, 900, 2200, 255});
    optAspasDuplas->setChecked(true);
    chkCabecalho = ui::checkBox(FrameExportar, QStringLiteral("chkCabecalho"),
                                QStringLiteral("Gera primeira linha com nome dos campos"), {120, 2520, 4560, 255});
    cmdOKExp = ui::button(FrameExportar, QStringLiteral("cmdOKExp"), QStringLiteral("&OK"), {4800, 2820, 1140, 390});
    cmdCancelaExp = ui::button(FrameExportar, QStringLiteral("cmdCancelaExp"), QStringLiteral("&Cancelar"), {6060, 2820, 1200, 390});
    FrameExportar->hide();
    ui::declareStackedOver(FrameExportar, {"Label1", "Label2", "txtComando", "Label4", "txtArquivoComando",
                                           "cmdProcurarArquivoComando", "DataGrid1", "Frame3", "FrameConfirmacao"});

    FrameImprimir = ui::groupBox(this, QStringLiteral("FrameImprimir"), QStringLiteral("Selecione o tipo de Impressora"),
                                 {1800, 2460, 4200, 1200});
    chkDeskJetLaser = ui::checkBox(FrameImprimir, QStringLiteral("chkDeskJetLaser"), QStringLiteral("Gráfica"), {240, 360, 2160, 255});
    chkMatricial = ui::checkBox(FrameImprimir, QStringLiteral("chkMatricial"), QStringLiteral("Rápida (matricial)"), {240, 720, 2160, 255});
    cmdConfirmar = ui::button(FrameImprimir, QStringLiteral("cmdConfirmar"), QStringLiteral("&OK"), {2640, 270, 1380, 390});
    cmdCancelar = ui::button(FrameImprimir, QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"), {2640, 720, 1380, 390});
    FrameImprimir->hide();
    // The frames cover what lies under them while they are shown.
    for (QWidget* moldura : {static_cast<QWidget*>(Frame3), static_cast<QWidget*>(FrameConfirmacao),
                             static_cast<QWidget*>(FrameExportar), static_cast<QWidget*>(FrameImprimir)})
        moldura->setAutoFillBackground(true);
    ui::declareStackedOver(FrameImprimir, {"txtComando", "Label4", "txtArquivoComando", "cmdProcurarArquivoComando",
                                           "DataGrid1", "FrameExportar"});

    // Connects a button to a handler that runs inside ExecutaAcao. The inner function captures
    // this and f by value, because the connection outlives both this lambda and the constructor.
    const auto liga = [this](QAbstractButton* b, void (FrmComandosSQL::*f)()) {
        connect(b, &QAbstractButton::clicked, this, [this, f] { ExecutaAcao([this, f] { (this->*f)(); }); });
    };
    liga(cmdExecuta, &FrmComandosSQL::cmdExecuta_Click);
    liga(cmdConfirmarSenha, &FrmComandosSQL::cmdConfirmarSenha_Click);
    liga(cmdCancelarSenha, &FrmComandosSQL::cmdCancelarSenha_Click);
    liga(cmdNovaConsulta, &FrmComandosSQL::cmdNovaConsulta_Click);
    liga(cmdProcurarArquivoComando, &FrmComandosSQL::cmdProcurarArquivoComando_Click);
    liga(cmdTermina, &FrmComandosSQL::Termina);
    liga(cmdCancelar, &FrmComandosSQL::cmdCancelar_Click);
    // Shares its handler with the printer panel's cancel button; the handler hides both panels.
    liga(cmdCancelaExp, &FrmComandosSQL::cmdCancelar_Click);
    liga(cmdExportar, &FrmComandosSQL::cmdExportar_Click);
    liga(cmdProcurarArquivo, &FrmComandosSQL::cmdProcurarArquivo_Click);
    liga(cmdOKExp, &FrmComandosSQL::cmdOKExp_Click);
    liga(Command1, &FrmComandosSQL::Command1_Click);
    liga(cmdImprimir, &FrmComandosSQL::cmdImprimir_Click);
    liga(cmdConfirmar, &FrmComandosSQL::cmdConfirmar_Click);
    liga(cmdQuarim, &FrmComandosSQL::cmdQuarim_Click);
    connect(optDelimitado, &QRadioButton::clicked, this, [this] {
        FrameDelimitador->setEnabled(true);
        FrameQualificador->setEnabled(true);
    });
    connect(optTamanhoFixo, &QRadioButton::clicked, this, [this] {
        // Delimiter and qualifier are only greyed out for fixed width: their choices are kept and
        // come back with "Delimitado".
        FrameDelimitador->setEnabled(false);
        FrameQualificador->setEnabled(false);
    });
    // Exactly one of the two printer kinds is ticked.
    connect(chkDeskJetLaser, &QCheckBox::clicked, this, [this] { chkMatricial->setChecked(!chkDeskJetLaser->isChecked()); });
    // setChecked does not emit clicked, so the two handlers do not set each other off. Clicking
    // the box that is already ticked clears it and ticks the other.
    connect(chkMatricial, &QCheckBox::clicked, this, [this] { chkDeskJetLaser->setChecked(!chkMatricial->isChecked()); });
    // Enter in the password box is "&OK".
    connect(txtSenhaConfirmacao, &QLineEdit::returnPressed, cmdConfirmarSenha, &QPushButton::click);

    // Each call puts the second widget after the first, so the pairs form one chain and have to
    // stay in this sequence.
    setTabOrder(txtComando, txtArquivoComando);
    setTabOrder(txtArquivoComando, cmdProcurarArquivoComando);
    setTabOrder(cmdProcurarArquivoComando, cmdExecuta);
    setTabOrder(cmdExecuta, cmdNovaConsulta);
    setTabOrder(cmdNovaConsulta, cmdImprimir);
    setTabOrder(cmdImprimir, cmdExportar);
    setTabOrder(cmdExportar, cmdTermina);
    setTabOrder(cmdTermina, Command1);
    setTabOrder(Command1, cmdQuarim);

    // Ativacao gives the same 7620 by 5310 at the first placing; a change here has to be made
    // there too.
    resize(ui::twipsSize(7620, 5310));
    // The string is kept because each activation sends it to the toolbar again.
    mBotoes = QString(18, QLatin1Char('N'));
    ::SetBarraFer(mBotoes);
    // Comes after all controls exist, since a failed read shows an error box while the constructor
    // is still running.
    AbreParametros();
}

FrmComandosSQL::~FrmComandosSQL() = default;

void FrmComandosSQL::BarraFer(const QString& acao) {
    if (acao == QLatin1String("terminar"))
        Termina();
}

void FrmComandosSQL::Termina() { close(); }

void FrmComandosSQL::Ativacao() {
    // The command box takes the focus only at the first placing; later activations leave it where
    // the operator had it.
    if (AtivaFerramenta(this, mBotoes, 7620, 5310))
        txtComando->setFocus(Qt::OtherFocusReason);
    AtribuiCodigosAuditoria(kNome);
}

// Back on the general parameter row: what the listing and the exports see after anything
// that was not a query.
void FrmComandosSQL::AbreParametros() {
    // The model lets go of mRsComando before it is replaced, so that the grid cannot read rows
    // that are being swapped.
    m_modelo->define(nullptr);
    try {
        mRsComando = ConsultaSomenteLeitura(gConexao, kSelecaoParametros);
    } catch (const db::DbError& e) {
        // An empty result takes the place of the previous one, so rows of an earlier command
        // cannot be exported or printed as if they were current.
        mRsComando = ResultadoComando{};
        MostraErroBanco(e);
    }
}

// The grid lies where the warning and the command box are: they are hidden while it shows,
// so that nothing is drawn over them.
void FrmComandosSQL::MostraComando(bool visivel) {
    // The controls are looked up by object name, so kSobGrade must match the names set in the
    // constructor; a name that is not found is passed over silently. The grid always gets the
    // opposite visibility.
    for (const char* nome : kSobGrade)
        if (QWidget* w = findChild<QWidget*>(QLatin1String(nome)))
            w->setVisible(visivel);
    DataGrid1->setVisible(!visivel);
}

void FrmComandosSQL::MostraGrade() {
    // mRsComando must already hold the new rows. The model is reset before the columns are
    // measured, or the widths would come from the previous result.
    m_modelo->define(&mRsComando);
    DataGrid1->resizeColumnsToContents();
    MostraComando(false);
    DataGrid1->raise();
    DataGrid1->setFocus(Qt::OtherFocusReason);
}

void FrmComandosSQL::VoltaAoComando() {
    MostraComando(true);
    txtComando->setFocus(Qt::OtherFocusReason);
}

void FrmComandosSQL::Progresso(bool visivel) {
    // Shows or hides the waiting panel alone. "Parar" is shown and hidden by the methods that can
    // be stopped, so in other runs the panel appears without it.
    Frame3->setVisible(visivel);
    Animation1->setVisible(visivel);
    if (visivel) {
        Frame3->raise();
        // Painted at once and not at the next turn of the event loop, because the caller may go
        // straight into a call that blocks it.
        Frame3->repaint();
    }
}

// Opens the panel and returns without waiting for an answer. The caller has to stop there;
// cmdConfirmarSenha_Click later picks the work by the value kept in mPendente.
void FrmComandosSQL::PedeSenha(Pendente pendente) {
    mPendente = pendente;
    txtSenhaConfirmacao->clear();
    FrameConfirmacao->show();
    FrameConfirmacao->raise();
    txtSenhaConfirmacao->setFocus(Qt::OtherFocusReason);
}

void FrmComandosSQL::cmdExecuta_Click() {
    const QString comando = txtComando->toPlainText();
    // Refused before the password is asked: no run would be the whole text's.
    if (TemCaractereNulo(comando)) {
        ui::MsgBox(kErroComando + QStringLiteral("\r\n") + kMsgCaractereNulo, kTitulo);
        VoltaAoComando();
        return;
    }
    // Nothing has run yet when the password is asked: the command starts only after
    // cmdConfirmarSenha_Click accepts it.
    if (!ExecutaSemConfirmacao(comando)) {
        PedeSenha(Pendente::Comando);
        return;
    }
    ExecutaImediato(comando);
}

// Where a command runs at once: the program's connection, or on PostgreSQL the reading
// role's, which the server keeps to reading. False, with the password asked, when there is
// none to run on.
bool FrmComandosSQL::ConexaoImediata(db::Connection*& conexao) {
    // Set before the checks, so the pointer is filled even when the result is false. It may be
    // used only after true; after false the password panel is already open and the caller just
    // returns.
    conexao = &gConexao;
    if (gConexao.engine() != db::Engine::PostgreSQL)
        return true;
    if (gUsuarioLeitura.trimmed().isEmpty()) {
        ui::MsgBox(kSemLeitura, kTitulo);
        PedeSenha(Pendente::Comando);
        return false;
    }
    // The reading connection is opened at its first use and kept for later commands. A failed run
    // closes it, which brings the next one through here again.
    if (!mConexaoLeitura.isOpen()) {
        try {
            AbreConexaoLeitura(mConexaoLeitura, gConexao, gUsuarioLeitura, gSenhaLeitura);
        } catch (const db::DbError& e) {
            ui::MsgBox(QStringLiteral("O usuário de leitura dos Comandos SQL não pôde ser usado: ") +
                           e.description + QStringLiteral("\r\nA consulta só é executada com a senha."),
                       kTitulo);
            // A reading role that cannot connect does not end the matter: the same command may
            // still run with the password, on the program's own connection.
            PedeSenha(Pendente::Comando);
            return false;
        }
    }
    conexao = &mConexaoLeitura;
    return true;
}

// A query at once, within its time limit (TEMPOSQL), on a thread of its own while the window
// shows it runs and offers its stop. False, with the failure told and the command shown
// again, when it failed or was stopped.
bool FrmComandosSQL::ConsultaImediata(db::Connection& conexao, const QString& comando) {
    // Lives on this method's stack while mParada lends its address to cmdParar_Click. Both ways
    // out clear the pointer before returning, or a later click would reach a dead object.
    ParadaConsulta parada(gLimiteConsultaSQL);
    // The query is handed to EsperaLivre, which receives cmdParar as the control that stays live.
    parada.aguarda = [this](const std::function<void()>& consulta) { ui::EsperaLivre(consulta, this, cmdParar); };
    mParada = &parada;
    Progresso(true);
    cmdParar->setEnabled(true);
    cmdParar->show();
    try {
        // Declared inside the try, so it is gone before the handler below opens a message box.
        ui::Ocupado ocupado;
        mRsComando = ConsultaSomenteLeitura(conexao, comando, &parada);
    } catch (const db::DbError&) {
        // Cleared before the message box, whose own event loop would otherwise let a click reach a
        // run that is over.
        mParada = nullptr;
        cmdParar->hide();
        // A reading session that failed is opened afresh by the next run.
        if (&conexao == &mConexaoLeitura)
            mConexaoLeitura.close();
        Progresso(false);
        // With no stop reason recorded the failure is the command's own. Otherwise parada tells
        // whether the limit or the operator ended it.
        ui::MsgBox(parada.motivo() == ParadaConsulta::Motivo::Nenhum ? kErroComando : parada.mensagem(), kTitulo);
        AbreParametros();
        VoltaAoComando();
        return false;
    }
    mParada = nullptr;
    cmdParar->hide();
    Progresso(false);
    return true;
}

void FrmComandosSQL::cmdParar_Click() {
    // Each click asks again: a stop that reached the server before the query is taken again.
    if (mParada)
        mParada->para();
}

// Takes commands that need no confirmation. Queries go through ConsultaImediata and end in the
// grid; anything else runs outside a transaction, with no ParadaConsulta and therefore without
// "Parar".
void FrmComandosSQL::ExecutaImediato(const QString& comando) {
    db::Connection* conexao = nullptr;
    if (!ConexaoImediata(conexao))
        return;
    if (EhConsulta(comando)) {
        if (!ConsultaImediata(*conexao, comando))
            return;
        MostraGrade();
        return;
    }
    Progresso(true);
    try {
        ui::Ocupado ocupado;
        // Executed directly in this call, so the window does not answer until it returns. That is
        // why Progresso paints the panel beforehand.
        ExecutaForaDeTransacao(*conexao, comando);
    } catch (const db::DbError&) {
        // A reading session that failed is opened afresh by the next run.
        if (conexao == &mConexaoLeitura)
            mConexaoLeitura.close();
        // The panel goes before the message box, so the window no longer says it is processing
        // while the error is read.
        Progresso(false);
        ui::MsgBox(kErroComando, kTitulo);
        AbreParametros();
        VoltaAoComando();
        return;
    }
    Progresso(false);
    if (!EhConsulta(comando)) {
        AbreParametros();
        ui::MsgBox(kSucesso, kTitulo);
        VoltaAoComando();
        return;
    }
    MostraGrade();
}

void FrmComandosSQL::cmdConfirmarSenha_Click() {
    // The typed text goes at once: it is checked, never kept.
    const QString digitada = txtSenhaConfirmacao->text();
    txtSenhaConfirmacao->clear();
    const bool aceita = SenhaConfirmacaoAceita(digitada);
    // The panel is hidden whether or not the password was right; after a wrong one the operator
    // has to start the command again.
    FrameConfirmacao->hide();
    if (!aceita) {
        ui::MsgBox(QStringLiteral("Senha de Confirmação Incorreta! Comando não executado!"), kTitulo);
        VoltaAoComando();
        return;
    }
    // Logged once the password is accepted and before the work starts, so the entry does not
    // depend on how the run ends. A refused password never gets here.
    RegistraLog(AcaoComandoSQL, QString());
    // The same panel serves two jobs, and mPendente, set by PedeSenha, tells which one was
    // waiting.
    if (mPendente == Pendente::Recuperacao)
        Recupera();
    else
        ExecutaConfirmado(txtComando->toPlainText());
}

// A confirmed run goes on a thread of its own, as a query at once does, with "Parar" live;
// it has no time limit: a maintenance command may run long by design, and only the operator
// stops it. A stopped run keeps nothing, and no question is asked.
void FrmComandosSQL::ExecutaConfirmado(const QString& comando) {
    // The 0 stands where ConsultaImediata passes gLimiteConsultaSQL.
    ParadaConsulta parada(0, ParadaConsulta::Alvo::Comando);
    parada.aguarda = [this](const std::function<void()>& trecho) { ui::EsperaLivre(trecho, this, cmdParar); };
    Progresso(true);
    // Held by pointer so that the run can be ended at a chosen point, before message boxes, and
    // not only on return. It is declared after parada, whose address it receives, and so is
    // destroyed first.
    std::unique_ptr<ExecucaoConfirmada> execucao;
    bool ok = false;
    // Used by both the failure path and the normal one, in each case before any box is shown, so
    // "Parar" cannot act on a finished run.
    const auto termina = [&] {
        mParada = nullptr;
        cmdParar->hide();
        Progresso(false);
    };
    try {
        ui::Ocupado ocupado;
        execucao = std::make_unique<ExecucaoConfirmada>(gConexao, &parada);
        // Published only once the execution object exists; if its constructor throws, the pointer
        // was never set.
        mParada = &parada;
        cmdParar->setEnabled(true);
        cmdParar->show();
        ok = execucao->executa(comando);
    } catch (const std::exception& e) {
        termina();
        // The run is ended before the box opens, so nothing stays held in the database while the
        // operator reads the error.
        execucao.reset();
        ui::MsgBox(kErroComando + QStringLiteral("\r\n") + QString::fromStdString(e.what()), kTitulo);
        AbreParametros();
        VoltaAoComando();
        return;
    }
    termina();
    // Looked at before ok, because a stopped run is reported with the stop's own message and not
    // as a typing error in the command.
    if (execucao->interrompida()) {
        execucao.reset();  // rolled back whole
        ui::MsgBox(parada.mensagem(), kTitulo);
        AbreParametros();
        VoltaAoComando();
        return;
    }
    const QString falha = ok ? QString() : kErroComando + QStringLiteral("\r\n") + execucao->erro();
    // The rows are read and the run is over: the only box shown with the transaction open is
    // the question whether to keep what ran, and it has a limit (OCIOSOEX on the server,
    // ESPERABD on the embedded database). Every other message comes after the transaction.
    bool mantido = false;
    // Remembers that the question was shown. After a failure the question already carried the
    // error text, and the flag keeps it from being shown a second time below.
    bool perguntou = false;
    QString depois;
    // A run that failed partway may still have changed data, so the question depends on something
    // having run and not on ok.
    if (execucao->executouAlgo()) {
        perguntou = true;
        try {
            // Taken just before the question, so that only the time the box stays open is measured
            // and not the run itself.
            const QDateTime inicio = Agora();
            const bool sim =
                ui::Pergunta(ok ? kMantem : falha + QStringLiteral("\r\n\r\n") + kMantem, kTitulo, true);
            // Counted in whole seconds, and the limit itself still passes: with a wait of 30, an
            // answer after 30 seconds is followed, while one after 31 undoes the changes even if
            // it was yes. On other engines no time is measured here.
            if (gConexao.engine() == db::Engine::SQLite &&
                inicio.secsTo(Agora()) > db::Connection::lockWait()) {
                execucao->desfaz();
                depois = QStringLiteral("A pergunta ficou aberta mais de %1 segundos, com as outras "
                                        "estações esperando: as alterações foram desfeitas. %2")
                             .arg(db::Connection::lockWait())
                             .arg(kNaoExecutado);
            } else if (sim) {
                // mantido is set only after confirma returns. If it throws, the flag stays false
                // and the handler below undoes the run and keeps the reason for later.
                execucao->confirma();
                mantido = true;
            } else {
                execucao->desfaz();
            }
        } catch (const db::DbError& e) {
            execucao->desfaz();
            depois = QStringLiteral("As alterações não foram gravadas: ") + e.description;
        }
    } else {
        // Nothing ran that could be kept, so the transaction is closed without asking.
        execucao->desfaz();
    }
    // The grid needs all three: a run without error, a command that is a query, and a result that
    // was really brought back.
    const bool grade = ok && EhConsulta(comando) && execucao->resultado().has_value();
    // Copied out now, because the result belongs to execucao, which is destroyed next.
    if (grade)
        mRsComando = *execucao->resultado();
    // Ends the run before the boxes below, which may stay open for as long as the operator likes.
    execucao.reset();
    // At most one box appears. An undone or failed confirmation comes first, then an error not yet
    // shown with the question. A good run without a grid reports success if it was kept or had
    // nothing to ask about, and "not executed" if the operator said no.
    if (!depois.isEmpty())
        ui::MsgBox(depois, kTitulo);
    else if (!ok && !perguntou)
        ui::MsgBox(falha, kTitulo);
    else if (ok && !grade)
        ui::MsgBox(mantido || !perguntou ? kSucesso : kNaoExecutado, kTitulo);
    if (grade) {
        MostraGrade();
        return;
    }
    AbreParametros();
    VoltaAoComando();
}

void FrmComandosSQL::cmdCancelarSenha_Click() {
    // The typed text is wiped here as well, so it does not stay in the hidden box.
    txtSenhaConfirmacao->clear();
    ui::MsgBox(kNaoExecutado, kTitulo);
    FrameConfirmacao->hide();
    VoltaAoComando();
}

// A new query starts from an empty command box.
void FrmComandosSQL::cmdNovaConsulta_Click() {
    // Brings the command box back from under the grid. mRsComando is left as it is, so the last
    // result can still be exported or printed.
    MostraComando(true);
    txtComando->clear();
    VoltaAoComando();
}

void FrmComandosSQL::cmdProcurarArquivoComando_Click() {
    const QString nome = ui::Dialogs::current().openFileName(QString(), QString(), QString());
    if (!nome.isEmpty())
        txtArquivoComando->setText(nome);
    // Picking a file only fills in its name. The focus is put in the box so that leaving it makes
    // eventFilter load the file.
    txtArquivoComando->setFocus(Qt::OtherFocusReason);
}

void FrmComandosSQL::txtArquivoComando_LostFocus() {
    const QString nome = txtArquivoComando->text().trimmed();
    // An empty name is no error: the command box keeps what it has.
    if (nome.isEmpty())
        return;
    // isFile also turns down folders, which merely exist. The focus goes back to the box so the
    // name can be corrected.
    if (!QFileInfo(nome).isFile()) {
        ui::MsgBox(QStringLiteral("Arquivo não encontrado !"), kTitulo);
        txtArquivoComando->setFocus(Qt::OtherFocusReason);
        return;
    }
    QString erro;
    // No value means the file could not be taken, and erro then holds the text to show; the
    // command box is left untouched.
    const std::optional<QString> texto = LeArquivoComandos(nome, &erro);
    if (!texto) {
        ui::MsgBox(erro, kTitulo);
        txtArquivoComando->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The file's lines keep their breaks: a statement over several lines stays readable.
    txtComando->setPlainText(LinhasDoTexto(*texto).join(QLatin1Char('\n')));
}

void FrmComandosSQL::cmdCancelar_Click() {
    // Hides both panels, whichever was open, since both cancel buttons come here. The export
    // choices stay set for the next time.
    FrameImprimir->hide();
    FrameExportar->hide();
}

bool FrmComandosSQL::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        // A dialog of the check itself takes the focus too: that is no leaving. Nor is a box
        // whose panel goes away (the export done, the grid shown) handing the focus on.
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason &&
            objeto->isWidgetType() && static_cast<QWidget*>(objeto)->isVisible()) {
            // The answer of txtArquivo_LostFocus is not needed here, as a refusal has already sent
            // the focus back. cmdOKExp_Click is the caller that depends on it.
            if (objeto == txtArquivoComando)
                txtArquivoComando_LostFocus();
            else if (objeto == txtArquivo)
                txtArquivo_LostFocus();
        }
    }
    // The event is only watched, never swallowed, so the line edits still do their own work when
    // they lose the focus.
    return QWidget::eventFilter(objeto, evento);
}

// ---- export ----------------------------------------------------------------------------

void FrmComandosSQL::cmdExportar_Click() {
    FrameExportar->show();
    FrameExportar->raise();
    // The export and printer panels are never open together; each one hides the other as it opens.
    FrameImprimir->hide();
    txtArquivo->setFocus(Qt::OtherFocusReason);
}

void FrmComandosSQL::cmdProcurarArquivo_Click() {
    const QString nome = ui::Dialogs::current().openFileName(QString(), QString(), QString());
    if (!nome.isEmpty())
        txtArquivo->setText(nome);
    txtArquivo->setFocus(Qt::OtherFocusReason);
}

// False when the file exists and the operator would not overwrite it.
bool FrmComandosSQL::txtArquivo_LostFocus() {
    const QString nome = txtArquivo->text().trimmed();
    // A name already agreed to is not asked about twice. Leaving the box for "&OK" asks about an
    // existing saida.txt and a yes stores the name; cmdOKExp_Click then calls this again, finds
    // the same name and goes on.
    if (nome.isEmpty() || nome == mArquivoConfirmado || !QFileInfo::exists(nome))
        return true;
    if (!ui::Pergunta(QStringLiteral("Arquivo já existe ! Sobrescreve ?"), kTitulo)) {
        txtArquivo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    mArquivoConfirmado = nome;
    return true;
}

void FrmComandosSQL::cmdOKExp_Click() {
    const QString nome = txtArquivo->text().trimmed();
    if (nome.isEmpty()) {
        ui::MsgBox(QStringLiteral("Não foi definido o arquivo a gravar !"), kTitulo);
        txtArquivo->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Checked before the overwrite question, so the operator is not asked to give up a file when
    // there is nothing to write.
    if (mRsComando.quantidade() <= 0) {
        ui::MsgBox(QStringLiteral("Nenhum registro a exportar !"), kTitulo);
        return;
    }
    // A file picked with "..." never left the box: it is asked about here.
    if (!txtArquivo_LostFocus())
        return;
    OpcoesExportacao o;
    o.tamanhoFixo = optTamanhoFixo->isChecked();
    // The last alternative is the TAB, which the form also has checked at the start.
    o.delimitador = optVirgula->isChecked()         ? QStringLiteral(",")
                    : optPontoeVirgula->isChecked() ? QStringLiteral(";")
                    : optEspaco->isChecked()        ? QStringLiteral(" ")
                                                    : QStringLiteral("\t");
    // "Nenhum" gives an empty qualifier; double quotes are the fallback.
    o.qualificador = optAspasSimples->isChecked() ? QStringLiteral("'")
                     : optNenhum->isChecked()     ? QString()
                                                  : QStringLiteral("\"");
    o.cabecalho = chkCabecalho->isChecked();
    QString erro;
    bool gravou;
    {
        // The inner block ends the busy state before any message box opens.
        ui::Ocupado ocupado;
        gravou = GravaTexto(nome, mRsComando, o, &erro);
    }
    // The panel stays open with its choices, and an agreed name stays agreed, so a second try does
    // not ask again.
    if (!gravou) {
        ui::MsgBox(erro, kTitulo);
        return;
    }
    // The agreement holds for one export. The file now exists, and writing to it again has to be
    // asked about again.
    mArquivoConfirmado.clear();
    FrameExportar->hide();
    ui::MsgBox(QStringLiteral("Arquivo: ") + nome + QStringLiteral(" gerado com sucesso !"), kTitulo);
}

// Runs the query again for the workbook and does not use the rows already on screen. The new rows
// replace mRsComando, so later exports and listings use them too.
void FrmComandosSQL::Command1_Click() {
    const QString comando = txtComando->toPlainText();
    if (!ExecutaSemConfirmacao(comando) || !EhConsulta(comando)) {
        cmdExecuta_Click();  // the confirmation, or the backup at once: no workbook
        return;
    }
    db::Connection* conexao = nullptr;
    // On false the password panel is open for the command itself; confirming it runs the command
    // without producing a workbook.
    if (!ConexaoImediata(conexao))
        return;
    // Stopped as a query at once is: at its limit or at "Parar", and told which.
    if (!ConsultaImediata(*conexao, comando))
        return;
    // The visible grid reads mRsComando, which has just been replaced, so the model is reset to
    // take the new row and column counts.
    if (DataGrid1->isVisible())
        m_modelo->define(&mRsComando);
    // Without a configured working folder the process's current directory is used.
    const QString caminho = QDir(gPastaTrabalho.isEmpty() ? QDir::currentPath() : gPastaTrabalho)
                                .filePath(kArquivoPlanilha);
    QString erro;
    bool gravou;
    {
        ui::Ocupado ocupado;
        gravou = GravaPlanilha(caminho, mRsComando, &erro);
    }
    if (!gravou) {
        ui::MsgBox(erro, kTitulo);
        return;
    }
    ui::MsgBox(QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(caminho) +
                   QStringLiteral(" gerado com sucesso !"),
               kTitulo);
}

// ---- listing ---------------------------------------------------------------------------

void FrmComandosSQL::cmdImprimir_Click() {
    FrameImprimir->show();
    FrameImprimir->raise();
    FrameExportar->hide();
    // "L" ticks the graphic printer, any other value the fast one. The ticks are set anew at each
    // opening, so an earlier choice is not remembered.
    const bool grafica = gTipoImpressora == QLatin1String("L");
    chkDeskJetLaser->setChecked(grafica);
    chkMatricial->setChecked(!grafica);
    cmdConfirmar->setFocus(Qt::OtherFocusReason);
}

void FrmComandosSQL::cmdConfirmar_Click() {
    if (mRsComando.quantidade() <= 0) {
        ui::MsgBox(QStringLiteral("Nenhum registro a imprimir !"), kTitulo);
        return;
    }
    // One box decides, since the other is kept as its opposite. When printing returns false the
    // panel stays open for another try.
    const bool feito = chkDeskJetLaser->isChecked() ? ImprimeGrafico() : ImprimeRapido();
    if (feito)
        FrameImprimir->hide();
}

bool FrmComandosSQL::ImprimeGrafico() {
    const std::optional<QString> pdf = ArquivoPdfDaImpressao();
    // No target means nothing is printed, and this is settled before the listing is composed.
    if (!pdf)
        return false;
    ui::Ocupado ocupado;
    relatorios::SaidaPrevia previa;
    // The listing is composed in memory before the document begins, because its width decides the
    // paper orientation, known only from feita.
    const ListagemFeita feita = EscreveListagem(mRsComando, previa, false);
    previa.termina();
    // Font and page are set before IniciaDocumento, so they are already in force when the document
    // starts.
    print::setPrinterFont(print::fixedFont(QStringLiteral("Courier New"), 8.25));
    // A4, landscape for a listing wider than 100 characters; for this document only.
    const print::PrinterPageScope pagina({QPageSize::A4, feita.paisagem});
    auto documento = IniciaDocumento(windowTitle(), *pdf);
    if (!documento)
        return false;
    // A wide listing has no page breaks of its own: its whole text goes at once.
    for (int p = 1; p <= previa.paginas(); ++p) {
        // Each page is cut into lines without its final line break: "a\r\nb\r\n" prints two lines
        // and not a third, empty one.
        QString texto = previa.textoPagina(p).toString();
        if (texto.endsWith(QLatin1String("\r\n")))
            texto.chop(2);
        for (const QString& linha : texto.split(QStringLiteral("\r\n")))
            documento->printLine(linha);
        // Breaks go between pages only: three pages take two, and no blank sheet follows the last.
        if (p < previa.paginas())
            documento->newPage();
    }
    if (!documento->end()) {
        ui::MsgBox(QStringLiteral("A impressão não pôde ser concluída."), kTitulo);
        return false;
    }
    return true;
}

bool FrmComandosSQL::ImprimeRapido() {
    // The whole listing is built in memory first, so the output is opened only once there is a
    // complete text to send.
    relatorios::DestinoMemoria bytes;
    {
        ui::Ocupado ocupado;
        SaidaListagemRapida saida(bytes);
        EscreveListagem(mRsComando, saida, true);
        // Finished inside the block, before bytes is read below.
        saida.termina();
    }
    SaidaImpressaoRapida alvo;
    if (!alvo.abre(gDiretorioImpressaoRapida))
        return false;  // the output said why
    // The bytes are in Windows-1252 and are turned back into text for the output.
    alvo.escreve(text::fromCp1252(bytes.bytes()));
    // The result comes from closing the output, so a failure at that last step also keeps the
    // printer panel open.
    return alvo.fecha();
}

// ---- recovery --------------------------------------------------------------------------

void FrmComandosSQL::cmdQuarim_Click() { PedeSenha(Pendente::Recuperacao); }

// Reached only through the password panel. It works on the program's own connection, without
// "Parar", and says nothing when it goes well; only an error text is shown.
void FrmComandosSQL::Recupera() {
    RecuperacaoFeita feita;
    {
        ui::Ocupado ocupado;
        // feita is declared outside the block so that its error text is still there once the busy
        // state has ended.
        feita = RecuperaFolha(gConexao, gRaizInscricao);
    }
    if (!feita.erro.isEmpty())
        ui::MsgBox(kErroComando + QStringLiteral("\r\n") + feita.erro, kTitulo);
    VoltaAoComando();
}
