/*
 * Enters, browses and deletes a company's collective excuses in mode "1", imports an Empreita file
 * in mode "2" and clears a period's entries in mode "3". The constructor lays the window out for
 * its mode, and the first Ativacao loads the lists. Toolbar actions then reach BarraFer, which
 * runs them under Protegido. A new entry goes from Inclui through the boxes to GravaAbonoColetivo,
 * which checks, saves, reloads and returns to browsing by Cancela. mLancamentos and mAtual hold
 * the entries and the one shown, so a reload must be followed by setting mAtual again.
 */
#include "FrmJustificarColetiva.h"
#include "core/RegistroBloqueado.h"
#include "core/Auditoria.h"
#include "core/EmpregadosPeriodo.h"
#include "core/Globals.h"
#include "core/PeriodoEmpresa.h"
#include "core/Usuarios.h"
#include "core/Horas.h"
#include "core/ListasPermitidas.h"
#include "core/Numeros.h"
#include "core/Relogio.h"
#include "maintenance/AbonoIndividual.h"
#include "maintenance/Empreita.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ListaEditavel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Ocupado.h"
#include "platform/ui/PainelAguarde.h"
#include "shell/AjusteTexto.h"
#include "shell/MDIPrincipalPonto.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace manutencao;
using calculo::LancamentoJustificativa;

namespace {

const QString kTitulo = QStringLiteral("Tavrino");
const QString kNome = QStringLiteral("FrmJustificarColetiva");
const QString kTituloColetivo = QStringLiteral("Pré-Abono / Abono Coletivo");
// Each toolbar state is a string of 18 letters, S or N, handed whole to SetBarraFer. A new state
// must keep that length, as BotoesNavegacao also does.
const QString kNenhum = QStringLiteral("NNNNNNNNNNNNNNNNNN");
const QString kInclusao = QStringLiteral("NNNNNNNNNNNNSNSNNN");
const QString kGrade = QStringLiteral("NNNNNNNNSNNNNNNNNN");
const QString kConfirmaCancela = QStringLiteral("NNNNNNNNNNNNNSSNNN");

// "yyyyMMdd" as a date, by its characters.
QDate DataDoTexto(const QString& ymd) {
    // Blank or short text gives an invalid QDate instead of a parse attempt, and the callers rely
    // on testing isValid(). "20240305" gives 5 March 2024, while "202403" gives no date.
    const QString t = ymd.trimmed();
    return t.size() == 8 ? text::dateFromYmd(t) : QDate();
}

// Zero and negative minutes become the blank "99:99" mask, so an entry without a quantity shows an
// empty box and not "00:00". Otherwise 90 minutes give 90 / 60 = 1 and 90 % 60 = 30, padded to
// "01:30".
QString TextoHoras(std::int64_t minutos) {
    if (minutos <= 0) return QStringLiteral("  :  ");
    return QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// Tells a real departure from a box apart from a focus loss caused by switching windows or by a
// list dropping down. Without this the checks would raise their messages while the operator is
// still choosing from the open list. The cast is valid for focus events alone, so the caller has
// to test the event type first.
bool SaidaDoOperador(QEvent* e) {
    const auto r = static_cast<QFocusEvent*>(e)->reason();
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return false;
    return !QApplication::activePopupWidget();
}

// The justification picker widens while its list drops down, so that the descriptions can be
// read; the list closing narrows it back, as leaving it does (lstJustificativa_LostFocus): a
// box left wide would lie over "Observação" and take the click meant for it.
constexpr int kLarguraJustificativa = 1815, kLarguraJustificativaAberta = 4995;

class ListaJustificativas : public ui::ListaEditavel {
public:
    using ui::ListaEditavel::ListaEditavel;
    // The box grows before the base class opens the list, so the list opens from the wide box.
    // Opened, it spans 120 to 120 + 4995 = 5115 twips and crosses "Observação", which starts at
    // 2100; raise() puts it above that sibling. Closed, it ends at 1935 and clears it.
    void showPopup() override {
        resize(ui::twips(kLarguraJustificativaAberta), height());
        raise();
        ui::ListaEditavel::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        resize(ui::twips(kLarguraJustificativa), height());
    }
};

// Table items are editable by default in Qt, so the flag is removed unless the caller asks to keep
// it. Only the state column of the release grid asks. The item belongs to the table once setItem
// has taken it.
QTableWidgetItem* Celula(const QString& t, bool editavel = false) {
    auto* i = new QTableWidgetItem(t);
    if (!editavel) i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

} // namespace

// Builds the controls of all three modes, then moves or hides what the mode does not use, fits the
// captions and finally sizes the window; each step reads what the previous one left. The mode and
// company are copied from the globals, so the window keeps the ones it was opened with even if the
// globals change later. No table is read here; that waits for Ativacao.
FrmJustificarColetiva::FrmJustificarColetiva() {
    setObjectName(kNome);
    setWindowTitle(QStringLiteral("Abono Coletivo / Pré-Abono"));
    mModoJanela = gModo;
    mEmpresa = gEmpresa;

    Frame8 = ui::groupBox(this, QStringLiteral("Frame8"), QStringLiteral("Seleção de Período"), {180, 120, 5235, 855});
    ui::label(Frame8, QStringLiteral("Label1"), QStringLiteral("De:"), {180, 400, 400, 255});
    dtpDataInicial = ui::datePicker(Frame8, QStringLiteral("dtpDataInicial"), {600, 360, 1575, 330});
    ui::label(Frame8, QStringLiteral("Label2"), QStringLiteral("Até:"), {2520, 400, 400, 255});
    dtpDataFinal = ui::datePicker(Frame8, QStringLiteral("dtpDataFinal"), {3000, 360, 1575, 330});

    Frame7 = ui::groupBox(this, QStringLiteral("Frame7"), QStringLiteral("Seleção de Filtros para Abono"),
                          {180, 1080, 5235, 1575});
    ui::label(Frame7, QStringLiteral("Label3"), QStringLiteral("Empregado:"), {120, 300, 1200, 255});
    lstCodigoEmpregado = ui::editableList(Frame7, QStringLiteral("lstCodigoEmpregado"), {1380, 240, 3735, 315});
    auto* lblEstrutura = ui::label(Frame7, QStringLiteral("Label4"), QStringLiteral("Estrutura Org.:"), {120, 690, 1200, 255});
    lstEstruturaOrganizacional =
        ui::editableList(Frame7, QStringLiteral("lstEstruturaOrganizacional"), {1380, 630, 3735, 315});
    auto* lblFaixa = ui::label(Frame7, QStringLiteral("Label5"), QStringLiteral("Faixa de Horário de Entrada:"),
                               {120, 1110, 2200, 255});
    txtEntradaInicio = ui::maskedEdit(Frame7, QStringLiteral("txtEntradaInicio"), QStringLiteral("99:99"),
                                      {2400, 1050, 735, 315});
    auto* lblA = ui::label(Frame7, QStringLiteral("Label6"), QStringLiteral("a"), {3240, 1110, 135, 255});
    txtEntradaFim = ui::maskedEdit(Frame7, QStringLiteral("txtEntradaFim"), QStringLiteral("99:99"),
                                   {3480, 1050, 735, 315});

    Frame1 = ui::groupBox(this, QStringLiteral("Frame1"), QStringLiteral("Seleção de Abono"), {180, 2760, 5235, 2895});
    // Gathers the controls of Frame1 that the import does without, so that mode "2" can hide them
    // in one loop. A control added to this frame for collective excuses alone belongs in the list
    // too.
    QList<QWidget*> ocorrencias;
    ocorrencias << ui::label(Frame1, QStringLiteral("Label7"), QStringLiteral("Ocorrência a Abonar:"),
                             {120, 300, 2000, 255});
    chkHorasExtras = ui::checkBox(Frame1, QStringLiteral("chkHorasExtras"), QStringLiteral("Horas Extras"), {120, 600, 1500, 255});
    chkAdicNoturno = ui::checkBox(Frame1, QStringLiteral("chkAdicNoturno"), QStringLiteral("Adic. Noturno"), {120, 900, 1500, 255});
    chkFaltas = ui::checkBox(Frame1, QStringLiteral("chkFaltas"), QStringLiteral("Faltas"), {120, 1200, 1500, 255});
    chkAtrasos = ui::checkBox(Frame1, QStringLiteral("chkAtrasos"), QStringLiteral("Atrasos"), {120, 1500, 1500, 255});
    chkDSR = ui::checkBox(Frame1, QStringLiteral("chkDSR"), QStringLiteral("DSR's"), {120, 1800, 1500, 255});
    ocorrencias << chkHorasExtras << chkAdicNoturno << chkFaltas << chkAtrasos << chkDSR;
    ocorrencias << ui::label(Frame1, QStringLiteral("Label8"), QStringLiteral("Tipo Abono:"), {1800, 300, 1200, 255});
    optIntegral = ui::radioButton(Frame1, QStringLiteral("optIntegral"), QStringLiteral("Integral"), {1800, 600, 1200, 255});
    optParcial = ui::radioButton(Frame1, QStringLiteral("optParcial"), QStringLiteral("Parcial"), {1800, 900, 1200, 255});
    ocorrencias << optIntegral << optParcial;
    chkCompensacao = ui::checkBox(Frame1, QStringLiteral("chkCompensacao"), QStringLiteral("Compensação"), {1800, 1200, 1500, 255});
    chkTransfereBH = ui::checkBox(Frame1, QStringLiteral("chkTransfereBH"), QStringLiteral("Transf. p/ Banco de Horas"),
                                  {1800, 1500, 2700, 255});
    ocorrencias << ui::label(Frame1, QStringLiteral("Label9"), QStringLiteral("Se tipo Parcial ou Compensação quantidade"),
                             {3240, 300, 1900, 420});
    ocorrencias << ui::label(Frame1, QStringLiteral("Label10"), QStringLiteral("quant. de horas a Abonar:"),
                             {3240, 720, 1900, 255});
    txtHorasAbono = ui::maskedEdit(Frame1, QStringLiteral("txtHorasAbono"), QStringLiteral("99:99"), {3240, 1020, 735, 315});
    ocorrencias << txtHorasAbono;
    auto* lblJust = ui::label(Frame1, QStringLiteral("Label11"), QStringLiteral("Justificativa:"), {120, 2100, 1500, 255});
    // Created by hand because the picker needs the subclass that widens, so the name, geometry and
    // editing set-up are given here as well. NoInsert keeps a typed code from becoming a new item
    // of the list.
    lstJustificativa = new ListaJustificativas(Frame1);
    lstJustificativa->setObjectName(QStringLiteral("lstJustificativa"));
    lstJustificativa->setGeometry(ui::twipsRect(120, 2340, kLarguraJustificativa, 315));
    lstJustificativa->setEditable(true);
    lstJustificativa->setInsertPolicy(QComboBox::NoInsert);
    auto* lblObs = ui::label(Frame1, QStringLiteral("Label12"), QStringLiteral("Observação:"), {2100, 2100, 1500, 255});
    txtObservacao = ui::lineEdit(Frame1, QStringLiteral("txtObservacao"), {2100, 2340, 3000, 315}, kTamanhoObservacao);
    ui::declareStackedOver(lstJustificativa, {txtObservacao->objectName()});

    Frame2 = ui::groupBox(this, QStringLiteral("Frame2"), QStringLiteral("Arquivo de Empreita a Importar"),
                          {180, 120, 5235, 855});
    txtArquivo = ui::lineEdit(Frame2, QStringLiteral("txtArquivo"), {120, 360, 3800, 315});
    cmdProcurar = ui::button(Frame2, QStringLiteral("cmdProcurar"), QStringLiteral("Procurar"), {4000, 330, 1100, 375});
    cmdLiberarAbonos = ui::button(this, QStringLiteral("cmdLiberarAbonos"),
                                  QStringLiteral("L i b e r a r   A b o n o s"), {180, 5760, 5235, 615});
    Frame17 = ui::groupBox(this, QStringLiteral("Frame17"), QStringLiteral("Aguarde ..."), {180, 6600, 5235, 1335});
    Frame17->setAutoFillBackground(true);  // shown over the frames it covers
    Label34 = ui::label(Frame17, QStringLiteral("Label34"), QString(), {120, 360, 4995, 500});
    ProgressBar1 = new QProgressBar(Frame17);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(ui::twipsRect(120, 900, 4995, 300));

    DataGrid1 = new QTableWidget(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setGeometry(ui::twips(180), ui::twips(6660), ui::twips(5235), ui::twips(4995));
    DataGrid1->setColumnCount(11);
    DataGrid1->setHorizontalHeaderLabels({"CodigoEmpresa", "Empregado", "Data Início", "Ocorrencia", "Tipo",
                                          "Horas Abonadas", "Obs", "Justificativa", "Estado",
                                          "Estrutura Organizacional", "Data Final"});
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);

    Frame3 = ui::groupBox(this, QStringLiteral("Frame3"), QString(), {180, 120, 5235, 2400});
    Frame3->setAutoFillBackground(true);
    ui::label(Frame3, QStringLiteral("Label13"), QStringLiteral("Senha:"), {120, 300, 1200, 255});
    txtSenha = ui::lineEdit(Frame3, QStringLiteral("txtSenha"), {1400, 240, 2000, 315}, 15);
    auto* frameNova = ui::groupBox(Frame3, QStringLiteral("Frame4"), QStringLiteral("Para alterar a Senha"),
                                   {120, 700, 4995, 1095});
    ui::label(frameNova, QStringLiteral("Label14"), QStringLiteral("Nova Senha:"), {120, 300, 1200, 255});
    txtNovaSenha = ui::lineEdit(frameNova, QStringLiteral("txtNovaSenha"), {1400, 240, 2000, 315}, 15);
    ui::label(frameNova, QStringLiteral("Label15"), QStringLiteral("Confirmação:"), {120, 680, 1200, 255});
    txtConfirmaNovaSenha = ui::lineEdit(frameNova, QStringLiteral("txtConfirmaNovaSenha"), {1400, 620, 2000, 315}, 15);
    for (QLineEdit* e : {txtSenha, txtNovaSenha, txtConfirmaNovaSenha}) e->setEchoMode(QLineEdit::Password);
    cmdOK = ui::button(Frame3, QStringLiteral("cmdOK"), QStringLiteral("OK"), {1400, 1900, 1100, 375});
    cmdCancela = ui::button(Frame3, QStringLiteral("cmdCancela"), QStringLiteral("Cancelar"), {2700, 1900, 1100, 375});
    cmdOK->setDefault(true);

    lblDataGrid2 = ui::label(this, QStringLiteral("lblDataGrid2"), QStringLiteral("Liberar Abonos"),
                             {5600, 120, 5700, 255});
    lblDataGrid2->setAlignment(Qt::AlignCenter);
    lblDataGrid2->setFrameShape(QFrame::Panel);
    DataGrid2 = new QTableWidget(this);
    DataGrid2->setObjectName(QStringLiteral("DataGrid2"));
    DataGrid2->setGeometry(ui::twips(5600), ui::twips(375), ui::twips(5700), ui::twips(5245));
    DataGrid2->setColumnCount(11);
    DataGrid2->setHorizontalHeaderLabels({"Código", "Nome", "Data Início", "Data Fim", "Ocorrencia", "Horas Abonadas",
                                          "Just.", "Obs", "Tipo", "Estrut. Organiz.", "Liberado?"});
    cmdFecharLiberacao = ui::button(this, QStringLiteral("cmdFecharLiberacao"),
                                    QStringLiteral("G r a v a r   e   F e c h a r   L i b e r a ç ã o   d e   A b o n o s"),
                                    {5600, 5760, 5700, 615});
    // Window height in twips, of which 405 are taken off when the size is fixed. With 6330 the
    // inside is 5925, and Frame1 ends at 2760 + 2895 = 5655. The taller 7020 gives 6615, which
    // makes room for the release button ending at 5760 + 615 = 6375.
    int altura = 6330;
    // The file frame takes the place at 120 where the period frame stood, so the period moves down
    // to 1080 and ends at 1935, and the justification frame follows at 2040. The remaining labels
    // and boxes of Frame1 move up into the space the hidden occurrence controls leave.
    if (mModoJanela == QLatin1String("2")) {
        setWindowTitle(QStringLiteral("Lançamento de Abonos - Empreita"));
        altura = 3780;
        Frame7->hide();
        for (QWidget* w : ocorrencias) w->hide();
        // The import reads neither; in a frame cut to the justification row they would only
        // stand half hidden.
        chkCompensacao->hide();
        chkTransfereBH->hide();
        lblJust->move(ui::twips(120), ui::twips(240));
        lblObs->move(ui::twips(2100), ui::twips(240));
        lstJustificativa->move(ui::twips(120), ui::twips(540));
        txtObservacao->move(ui::twips(2100), ui::twips(540));
        Frame1->setGeometry(ui::twipsRect(180, 2040, 5235, 1095));
        Frame8->move(ui::twips(180), ui::twips(1080));
        // The file comes first, as the frames stand.
        setTabOrder(txtArquivo, cmdProcurar);
        setTabOrder(cmdProcurar, dtpDataInicial);
        setTabOrder(dtpDataFinal, lstJustificativa);
        mBotoes = kConfirmaCancela;
    } else if (mModoJanela == QLatin1String("3")) {
        setWindowTitle(QStringLiteral("Limpar Apontamentos"));
        altura = 2940;
        Frame1->hide();
        Frame7->setTitle(QStringLiteral("Seleção de Filtros para Limpar Apontamentos"));
        Frame7->resize(Frame7->width(), ui::twips(735));  // the employee box alone
        for (QWidget* w : std::initializer_list<QWidget*>{lblEstrutura, lstEstruturaOrganizacional, lblFaixa,
                                                          txtEntradaInicio, lblA, txtEntradaFim})
            w->hide();
        mBotoes = kConfirmaCancela;
    } else {
        // Only this branch reads the permission, which BotoesNavegacao later repeats in the
        // toolbar string. The two dates start as today and are replaced in CarregaFormulario by
        // the company's period where it has valid dates; cmdOK_Click then proposes them for the
        // release.
        mPermissao = FlagPermissao(gPermissoes, 83);
        mDataInicial = mDataFinal = Agora().date();
        if (gEspecial.zunt) altura = 7020;
        mBotoes = BotoesNavegacao();
    }
    // Captions are fitted after the mode has hidden what it does not use, so that a hidden
    // caption widens nothing; the controls shown only later are fitted with the rest.
    AjustaAoTexto(this);
    // These start hidden in every mode and are shown later by the step that needs them. The
    // import's file frame and the release button are the two brought back straight away, below.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, cmdLiberarAbonos, Frame17, DataGrid1, Frame3,
                                                      lblDataGrid2, DataGrid2, cmdFecharLiberacao})
        w->hide();
    if (mModoJanela == QLatin1String("2")) {
        Frame2->show();
        txtArquivo->setFocus();
    }
    if (mModoJanela == QLatin1String("1") && gEspecial.zunt) cmdLiberarAbonos->show();
    // Frames grow to hold their captions as this workstation's font draws them; the window
    // follows its widest frame, keeping the design's margins (the frames 5235 of 5730).
    int largura = ui::twips(5730);
    for (QGroupBox* f : {Frame8, Frame7, Frame1, Frame2}) {
        // isHidden() is used and not isVisible(), because before the window itself is shown no
        // child counts as visible, whereas isHidden() is true just for those hidden on purpose.
        // Frames the mode does not use therefore do not widen the window.
        if (f->isHidden()) continue;
        int direita = f->width();
        // A frame must reach 120 twips past its rightmost shown control. It starts from its own
        // width, so this step can only widen it. The window then keeps 5730 - 180 - 5235 = 315
        // twips to the right of the widest frame.
        for (QWidget* w : f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden()) direita = std::max(direita, w->geometry().right() + ui::twips(120));
        f->resize(direita, f->height());
        largura = std::max(largura, f->geometry().right() + ui::twips(5730 - 180 - 5235));
    }
    // All frames get the same width so that their right edges line up: the window's width less
    // 5730 - 5235 = 495 twips. At the design width that gives back 5235. The release button and
    // the waiting panel follow along.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame8, Frame7, Frame1, Frame2, cmdLiberarAbonos, Frame17})
        w->resize(largura - ui::twips(5730 - 5235), w->height());
    setFixedSize(largura, ui::twips(altura - 405));
    SetBarraFer(mBotoes);

    // Handlers that reach the database are wrapped in Protegido, so that a refused statement ends
    // in a message instead of an exception leaving the slot. A new button that reads or writes
    // tables needs the same wrapping.
    connect(cmdLiberarAbonos, &QPushButton::clicked, this, [this] { Protegido([this] { cmdLiberarAbonos_Click(); }); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Protegido([this] { cmdOK_Click(); }); });
    connect(cmdCancela, &QPushButton::clicked, this, [this] { cmdCancela_Click(); });
    connect(cmdFecharLiberacao, &QPushButton::clicked, this, [this] { Protegido([this] { cmdFecharLiberacao_Click(); }); });
    connect(cmdProcurar, &QPushButton::clicked, this, [this] {
        txtArquivo->setText(ui::Dialogs::current().openFileName(QStringLiteral("Arquivo de Empreita"), QString(),
                                                                QStringLiteral("*.*")));
    });
    // A click only moves mAtual; the boxes are not refilled until MostraFicha leaves the grid. The
    // row number can serve as the index because CarregaLancamentos fills the rows in the order of
    // mLancamentos.
    connect(DataGrid1, &QTableWidget::cellClicked, this, [this](int linha) {
        if (linha >= 0 && linha < mLancamentos.size()) mAtual = linha;
    });
    // The checks on leaving a box run from eventFilter, which sees just the controls registered
    // here. A new check needs both its box in this list and its branch in the filter.
    for (QWidget* w : std::initializer_list<QWidget*>{lstJustificativa, txtHorasAbono, dtpDataFinal, txtArquivo})
        w->installEventFilter(this);
}

// Builds the browsing state from the one permission flag, repeated at the places that depend on
// it. With "S" the result is "SSSSNNNSNSNSNNNNNN"; with "N" it equals kNenhum, so a user without
// the permission gets no button. The flag has to be a single letter for the places to stay
// aligned.
QString FrmJustificarColetiva::BotoesNavegacao() const {
    const QString p = mPermissao;
    return p + p + p + p + QStringLiteral("NNN") + p + QStringLiteral("N") + p + QStringLiteral("N") + p +
           QStringLiteral("NNNNNN");
}

void FrmJustificarColetiva::DefineBotoes(const QString& botoes) {
    mBotoes = botoes;
    SetBarraFer(mBotoes);
}

// Puts this window's buttons back on the toolbar at each activation, since the toolbar is shared
// with other windows. The load goes through the same call but happens once, as CarregaFormulario
// returns at once when mCarregado is set.
void FrmJustificarColetiva::Ativacao() {
    SetBarraFer(mBotoes);
    Protegido([this] { CarregaFormulario(); });
    AtribuiCodigosAuditoria(kNome, mModoJanela);
}

void FrmJustificarColetiva::Avanca(qint64 feitos, qint64 total) {
    // The upper end is at least 1 because a QProgressBar with the range 0 to 0 shows an endless
    // busy animation. With a total of 0 the bar thus stays empty at 0. Both figures are cast to
    // int, so a caller with large counts has to scale them down first, as the import does.
    ProgressBar1->setRange(0, int(std::max<qint64>(total, 1)));
    ProgressBar1->setValue(int(std::clamp<qint64>(feitos, 0, total)));
}

void FrmJustificarColetiva::Progresso(const QString& legenda) {
    // The panel is built low down, at 6600 twips, and is brought over the frames when first
    // needed. repaint() draws the caption at once, whereas update() would wait for the event loop,
    // which does not run while a query or import is working. Nothing here hides the panel again;
    // Protegido does, or the action itself.
    Frame17->move(Frame17->x(), ui::twips(960));
    Frame17->show();
    Frame17->raise();
    Label34->setText(legenda);
    Label34->repaint();
}

// Pairs the session's SQL condition with the values for its placeholders. The two must travel
// together and in the same order, or the values would bind to the wrong markers. The save, the
// clearing and the import receive it to keep to the structures the user may reach.
FiltroEmpregados FrmJustificarColetiva::Filtro() const {
    FiltroEmpregados f;
    f.estruturas = gFiltroEstruturas;
    f.valores = gFiltroEstruturasValores;
    return f;
}

// Loads as much as the mode needs: mode "3" skips the justifications and stops after the
// employees, mode "2" stops after the justifications, and mode "1" goes on to the structures and
// the entries. The flag is set before the work, so an activation arriving while a message box is
// open here does not start a second load.
void FrmJustificarColetiva::CarregaFormulario() {
    if (mCarregado) return;
    mCarregado = true;
    if (mModoJanela != QLatin1String("3")) {
        Progresso(QStringLiteral("Carregando tabela de Justificativas"));
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT CodigoJustificativa, Descricao FROM dnvJustificativas ORDER BY CodigoJustificativa"));
        lstJustificativa->clear();
        for (; !rs.eof(); rs.moveNext()) {
            const int codigo = rs.integer(QStringLiteral("CodigoJustificativa"));
            const QString d = text::trimRight(rs.text(QStringLiteral("Descricao")));
            mJustificativas.insert(codigo, d);
            // The item shows the description's first 30 characters, as the observation takes them.
            lstJustificativa->addItem(ItemJustificativa(codigo, d.left(kTamanhoObservacao)));
        }
        // The first item added to an empty combo box becomes its current one and fills the edit
        // line. Clearing the text keeps that first justification from being taken as the
        // operator's choice.
        lstJustificativa->setEditText(QString());
    }
    if (mModoJanela == QLatin1String("2")) {
        // The period the import reads starts on the current day.
        dtpDataInicial->setDate(Agora().date());
        dtpDataFinal->setDate(Agora().date());
        return;
    }
    Progresso(QStringLiteral("Carregando tabela de Empregados..."));
    {
        // The employees the user may see: not dismissed, not exempt, within the user's structures.
        db::Recordset rs(gConexao);
        // The placeholders are filled by position: the company first, then the values of the
        // structure filter, whose condition is appended after it. A further condition with a
        // placeholder has to put its value at the matching place in the list.
        rs.open(QStringLiteral("SELECT CodigoEmpregado, Nome FROM dnvEmpregados WHERE CodigoEmpresa = ? AND ") +
                    db::blankTest(gConexao.engine(), false, QStringLiteral("RescisaoDataSaida")) +
                    QStringLiteral(" AND ") + CondicaoNaoDispensado() + gFiltroEstruturas +
                    QStringLiteral(" ORDER BY CodigoEmpregado"),
                QVariantList{mEmpresa} + gFiltroEstruturasValores);
        lstCodigoEmpregado->clear();
        // This text stands for the whole company. GravaAbonoColetivo compares the box with it
        // letter by letter before asking for the extra confirmation, so the item and the
        // comparison have to use the same constant.
        lstCodigoEmpregado->addItem(kTodosEmpregados);
        for (; !rs.eof(); rs.moveNext()) {
            const int codigo = rs.integer(QStringLiteral("CodigoEmpregado"));
            const QString nome = text::trimRight(rs.text(QStringLiteral("Nome")));
            mEmpregados.insert(codigo);
            mNomes.insert(codigo, nome);
            lstCodigoEmpregado->addItem(ItemEmpregado(codigo, nome));
        }
        lstCodigoEmpregado->setEditText(kTodosEmpregados);
    }
    dtpDataInicial->setDate(Agora().date());
    dtpDataFinal->setDate(Agora().date());
    if (mModoJanela == QLatin1String("3"))
        return;
    Progresso(QStringLiteral("Carregando tabela de Estrutura Organizacional"));
    {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT * FROM dnvEmpresas WHERE Codigo = ?"), {mEmpresa});
        if (rs.eof()) {
            ui::MsgBox(QStringLiteral("Empresa atual não cadastrada no Dunavel!"), kTitulo);
        } else {
            // The length of a full structure code is the sum of the sizes of its levels, counting
            // only levels that have a description. With two described levels of 2 and 3 characters
            // the length is 5, whatever size the four undescribed ones carry. It is used to pad
            // the list and is passed on to the checks of a new entry.
            for (int n = 1; n <= 6; ++n)
                if (!rs.text(QStringLiteral("EODescricao%1").arg(n)).trimmed().isEmpty())
                    mTamanhoEstrutura += rs.integer(QStringLiteral("EOTam%1").arg(n));
            const QDate ini = DataDoTexto(rs.text(QStringLiteral("ApontamentoInicio")));
            const QDate fim = DataDoTexto(rs.text(QStringLiteral("ApontamentoFim")));
            if (ini.isValid()) mDataInicial = ini;
            if (fim.isValid()) mDataFinal = fim;
            // The period is kept as read, invalid dates included, and passed on to DataProposta.
            // The release dates above take only the valid ones and otherwise stay on today.
            mPeriodoEmpresa = {ini, fim};
            if (gEspecial.zunt) mSenhaLiberacao = rs.text(QStringLiteral("SenhaLiberaAbono"));
        }
    }
    lstEstruturaOrganizacional->clear();
    if (mTamanhoEstrutura == 0) {
        ui::MsgBox(QStringLiteral("Não foi encontrado a definição da Estrutura Organizacional na tabela de Empresas !"),
                   kTitulo);
    } else {
        // Only the nodes the user may see.
        const Condicao nos = CondicaoNosPermitidos();
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT CodigoEstrutura, Nome FROM dnvEstruturaOrganizacional WHERE CodigoEmpresa = ?") +
                    nos.sql + QStringLiteral(" ORDER BY CodigoEstrutura"),
                QVariantList{mEmpresa} + nos.valores);
        lstEstruturaOrganizacional->addItem(kTodasEstruturas);
        for (; !rs.eof(); rs.moveNext()) {
            const QString codigo = rs.text(QStringLiteral("CodigoEstrutura")).trimmed();
            const QString nome = text::trimRight(rs.text(QStringLiteral("Nome")));
            mEstruturas.insert(codigo, nome);
            // A code shorter than the full length is padded with two spaces for each missing
            // character and one more. With a length of 6, "0102" lacks 2 and gets 5 spaces before
            // the dash, while a complete "010203" gets none. The max() covers codes longer than
            // the defined length, which would otherwise ask for a negative count.
            const int falta = std::max<int>(0, mTamanhoEstrutura - int(codigo.size()));
            lstEstruturaOrganizacional->addItem(codigo + QString(falta ? falta * 2 + 1 : 0, QLatin1Char(' ')) +
                                                u'-' + nome);
        }
        lstEstruturaOrganizacional->setEditText(kTodasEstruturas);
    }
    txtEntradaInicio->setText(QStringLiteral("00:00"));
    txtEntradaFim->setText(QStringLiteral("23:59"));
    Progresso(QStringLiteral("Carregando tabela de LancamentosApontamentos"));
    CarregaLancamentos();
    // Browsing opens on the last entry. With no entries this gives -1, which MostraRegistro never
    // uses as an index because it tests for the empty list first.
    mAtual = int(mLancamentos.size()) - 1;
    MostraRegistro();
}

// Reads the entries again and refills the grid in the same order, so that row i is
// mLancamentos[i]. Turning on sorting in the grid would break that link, on which the click
// handler and selectRow depend. Positions can shift with each reload, which is why Exclui and
// GravaAbonoColetivo choose mAtual anew afterwards.
void FrmJustificarColetiva::CarregaLancamentos() {
    mLancamentos = LancamentosDaEmpresa(gConexao, mEmpresa);
    DataGrid1->setRowCount(int(mLancamentos.size()));
    for (int i = 0; i < mLancamentos.size(); ++i) {
        const LancamentoJustificativa& l = mLancamentos[i];
        const QStringList v = {QString::number(l.CodigoEmpresa), QString::number(l.CodigoEmpregado), l.DataApontamento,
                               l.Ocorrencia, l.Tipo, FormataNumero(Horas::deMinutos(l.HorasAbonadas), QStringLiteral("0.00")),
                               l.Obs, QString::number(l.CodigoJustificativa), l.Estado, l.EstruturaOrganizacional,
                               l.DataFinal};
        for (int c = 0; c < v.size(); ++c) DataGrid1->setItem(i, c, Celula(v[c]));
    }
}

// Switches all the entry boxes together: they are open only while a new entry is being typed,
// since a stored one can be viewed or deleted but not edited here. The cursor goes to the start of
// each list box so that a long text shows its beginning, where the code stands.
void FrmJustificarColetiva::HabilitaCampos(bool sim) {
    for (QComboBox* c : {lstCodigoEmpregado, lstEstruturaOrganizacional, lstJustificativa})
        if (c->lineEdit()) c->lineEdit()->setCursorPosition(0);
    for (QWidget* w : std::initializer_list<QWidget*>{dtpDataInicial, dtpDataFinal, lstCodigoEmpregado,
                                                      lstEstruturaOrganizacional, txtEntradaInicio, txtEntradaFim,
                                                      chkHorasExtras, chkAdicNoturno, chkFaltas, chkAtrasos, chkDSR,
                                                      optParcial, optIntegral, txtHorasAbono, lstJustificativa,
                                                      txtObservacao, chkCompensacao, chkTransfereBH})
        w->setEnabled(sim);
}

// Sets the starting values of a new entry and also serves as the display when there are no
// entries. It leaves the boxes disabled, so Inclui has to enable them after this call and not
// before.
void FrmJustificarColetiva::LimpaCampos() {
    // A new entry is proposed in the period in use, not on today's date: a clerk correcting a
    // past month would otherwise excuse the current one.
    const QDate ultima = mLancamentos.isEmpty() ? QDate() : DataDoTexto(mLancamentos.last().DataApontamento);
    dtpDataInicial->setDate(DataProposta(mPeriodoEmpresa, ultima, Agora().date()));
    dtpDataFinal->setDate(dtpDataInicial->date());
    lstCodigoEmpregado->setEditText(kTodosEmpregados);
    lstEstruturaOrganizacional->setEditText(kTodasEstruturas);
    txtEntradaInicio->setText(QStringLiteral("00:00"));
    txtEntradaFim->setText(QStringLiteral("23:59"));
    for (QCheckBox* c : {chkHorasExtras, chkAdicNoturno, chkFaltas, chkAtrasos, chkDSR, chkCompensacao, chkTransfereBH})
        c->setChecked(false);
    optIntegral->setChecked(true);
    txtHorasAbono->setText(QStringLiteral("  :  "));
    lstJustificativa->setEditText(QString());
    // Remembers the blank text as already looked up. GravaAbonoColetivo compares against this, so
    // that a justification typed afterwards counts as changed and gets its look-up.
    mJustificativaConferida = lstJustificativa->currentText();
    txtObservacao->clear();
    HabilitaCampos(false);
}

// Shows the entry at mAtual, or the blank form when there is none. An index outside the list falls
// back to the last entry, so callers may leave mAtual stale after the list has shrunk.
void FrmJustificarColetiva::MostraRegistro() {
    if (mLancamentos.isEmpty()) {
        LimpaCampos();
        return;
    }
    if (mAtual < 0 || mAtual >= mLancamentos.size()) mAtual = int(mLancamentos.size()) - 1;
    const LancamentoJustificativa& l = mLancamentos[mAtual];
    const QDate ini = DataDoTexto(l.DataApontamento), fim = DataDoTexto(l.DataFinal);
    dtpDataInicial->setDate(ini);
    // An entry without a readable final date is shown as a single day, its start date repeated.
    dtpDataFinal->setDate(fim.isValid() ? fim : ini);
    if (l.CodigoEmpregado > 0)
        lstCodigoEmpregado->setEditText(mNomes.contains(l.CodigoEmpregado)
                                            ? ItemEmpregado(l.CodigoEmpregado, mNomes.value(l.CodigoEmpregado))
                                            : QString::number(l.CodigoEmpregado));
    else
        lstCodigoEmpregado->setEditText(kTodosEmpregados);
    const QString e = l.EstruturaOrganizacional.trimmed();
    // Three cases: a text that names no node shows as all structures; a known node shows with its
    // name; a node absent from the user's list shows as stored. The code therefore remains visible
    // even where the name was not loaded.
    lstEstruturaOrganizacional->setEditText(!calculo::EstruturaDeNo(e) ? kTodasEstruturas
                                            : mEstruturas.contains(e) ? e + u'-' + mEstruturas.value(e)
                                                                      : l.EstruturaOrganizacional);
    txtEntradaInicio->setText(l.EntradaInicio.trimmed().size() == 5 ? l.EntradaInicio : QStringLiteral("  :  "));
    txtEntradaFim->setText(l.EntradaFim.trimmed().size() == 5 ? l.EntradaFim : QStringLiteral("  :  "));
    const std::pair<QCheckBox*, const char*> caixas[] = {
        {chkHorasExtras, "HE"}, {chkAdicNoturno, "AN"}, {chkFaltas, "FA"}, {chkAtrasos, "AT"}, {chkDSR, "DS"}};
    // The entry holds its occurrences as two-letter codes in one text, and each box looks for its
    // own. "HEFA" checks Horas Extras and Faltas and clears the other three, which matters because
    // the boxes still hold the previous entry's marks.
    for (const auto& [c, k] : caixas) c->setChecked(l.Ocorrencia.contains(QLatin1String(k)));
    (l.Tipo == QLatin1String("P") ? optParcial : optIntegral)->setChecked(true);
    // Where the entry sent the excused quantity, as it was stored.
    chkTransfereBH->setChecked(l.Destino == QLatin1String("B"));
    chkCompensacao->setChecked(l.Destino == QLatin1String("C"));
    txtHorasAbono->setText(TextoHoras(l.HorasAbonadas));
    lstJustificativa->setEditText(l.CodigoJustificativa > 0 ? QString::number(l.CodigoJustificativa) : QString());
    mJustificativaConferida = lstJustificativa->currentText();
    txtObservacao->setText(l.Obs);
    HabilitaCampos(false);
    DataGrid1->selectRow(mAtual);
}

// Every action of the window: the waiting panel it shows is hidden however the action ends.
void FrmJustificarColetiva::Protegido(const std::function<void()>& acao) {
    // The guard hides the panel when it goes out of scope, but on a refusal it has to go earlier,
    // or the message would open over "Aguarde ...". An exception also skips the rest of the
    // action, Termina and Cancela included, so the window stays open with what was typed. Errors
    // other than db::DbError pass through.
    ui::PainelAguarde aguarde(Frame17);
    try {
        acao();
    } catch (const db::DbError& e) {
        aguarde.esconde();
        ui::MsgBox(MensagemFalhaGravacao(e, mEmpresa,
                                         QStringLiteral("O banco de dados recusou a gravação; nada foi gravado.\n") +
                                             e.description),
                   kTitulo);
    }
}

bool FrmJustificarColetiva::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn && o == txtHorasAbono) txtHorasAbono_GotFocus();
    // The checks open message boxes and move the focus themselves, which produces new focus-out
    // events. mEmVerificacao makes the filter ignore those, otherwise one wrong value could raise
    // its message repeatedly. The event type is tested first because SaidaDoOperador casts the
    // event.
    if (e->type() == QEvent::FocusOut && SaidaDoOperador(e) && !mEmVerificacao) {
        mEmVerificacao = true;
        Protegido([&] {
            if (o == lstJustificativa) lstJustificativa_LostFocus();
            else if (o == txtHorasAbono) txtHorasAbono_LostFocus();
            else if (o == dtpDataFinal) dtpDataFinal_LostFocus();
            else if (o == txtArquivo) txtArquivo_LostFocus();
        });
        mEmVerificacao = false;
    }
    // The event is passed on in every case, so the box still does its own focus handling, such as
    // hiding the cursor.
    return QWidget::eventFilter(o, e);
}

void FrmJustificarColetiva::closeEvent(QCloseEvent* e) {
    // Switches the buttons off here as well as in Termina, because closing by the window's own
    // frame does not go through Termina.
    DefineBotoes(kNenhum);
    QWidget::closeEvent(e);
}

void FrmJustificarColetiva::BarraFer(const QString& acao) {
    // One guard surrounds the whole dispatch, so the individual actions need no error handling of
    // their own. An action name that is not listed does nothing. Cancelling from the toolbar
    // passes "1", which makes Cancela ask before dropping a new entry.
    Protegido([&] {
        if (acao == QLatin1String("primeiro")) Navega(0);
        else if (acao == QLatin1String("anterior")) Navega(1);
        else if (acao == QLatin1String("proximo")) Navega(2);
        else if (acao == QLatin1String("ultimo")) Navega(3);
        else if (acao == QLatin1String("incluir")) Inclui();
        else if (acao == QLatin1String("excluir")) Exclui();
        else if (acao == QLatin1String("gravar")) GravaAbonoColetivo();
        else if (acao == QLatin1String("confirmar")) ConfirmaProcessamento();
        else if (acao == QLatin1String("cancelar")) Cancela(QStringLiteral("1"));
        else if (acao == QLatin1String("grade")) MostraGrade();
        else if (acao == QLatin1String("ficha")) MostraFicha();
        else if (acao == QLatin1String("terminar")) Termina();
    });
}

void FrmJustificarColetiva::Navega(int destino) {
    if (mModoJanela != QLatin1String("1") || mLancamentos.isEmpty()) return;
    const int ultimo = int(mLancamentos.size()) - 1;
    // The destinations are 0 first, 1 previous, 2 next and 3 last. Previous and next stop at the
    // ends and do not wrap: with five entries and mAtual at 4, next gives min(4, 5) = 4.
    mAtual = destino == 0 ? 0 : destino == 3 ? ultimo : destino == 1 ? std::max(0, mAtual - 1) : std::min(ultimo, mAtual + 1);
    MostraRegistro();
}

void FrmJustificarColetiva::Inclui() {
    if (mModoJanela != QLatin1String("1")) return;
    // "I" marks that a new entry is being typed; GravaAbonoColetivo does nothing without it, and
    // Cancela asks its question only with it. Cancela sets it back to a blank.
    mModo = QStringLiteral("I");
    LimpaCampos();
    DefineBotoes(kInclusao);
    HabilitaCampos(true);
    dtpDataInicial->setFocus();
}

// Leaves a new entry and returns to browsing. The flag "1" comes from the operator and asks first;
// "2" comes from a finished save, where there is nothing to lose. What was typed is dropped simply
// by showing the entry at mAtual again. In the other two modes there is no entry to go back to, so
// cancelling closes the window.
void FrmJustificarColetiva::Cancela(const QString& flag) {
    if (mModoJanela != QLatin1String("1")) {
        Termina();
        return;
    }
    if (flag == QLatin1String("1") && mModo == QLatin1String("I") &&
        !ui::Pergunta(QStringLiteral("Confirma o cancelamento da Inclusão, sem gravar ?"), kTitulo))
        return;
    MostraRegistro();
    DefineBotoes(BotoesNavegacao());
    mModo = QStringLiteral(" ");
}

// Lays the grid over the boxes and narrows the toolbar to kGrade, so that no entry is added or
// deleted while the boxes are covered. MostraFicha undoes both and shows the row last clicked.
void FrmJustificarColetiva::MostraGrade() {
    DefineBotoes(kGrade);
    DataGrid1->move(DataGrid1->x(), ui::twips(180));
    DataGrid1->show();
    DataGrid1->raise();
    DataGrid1->setFocus();
}

void FrmJustificarColetiva::MostraFicha() {
    DefineBotoes(BotoesNavegacao());
    DataGrid1->hide();
    MostraRegistro();
}

void FrmJustificarColetiva::Exclui() {
    if (mModoJanela != QLatin1String("1") || mLancamentos.isEmpty() || mAtual < 0) return;
    if (!ui::Pergunta(QStringLiteral("Caso o período / empregados do Abono que está sendo excluído já tenha sido "
                                     "calculado, será necessário calcular novamente para que o sistema desconsidere "
                                     "este abono. Confirma Exclusão ?"),
                      kTituloColetivo))
        return;
    // The entry is deleted first and the list read again afterwards, since the reload replaces the
    // very element passed here. Browsing then restarts at the first entry, an index that
    // MostraRegistro also accepts when the list has become empty.
    ExcluiLancamento(gConexao, mLancamentos[mAtual]);
    CarregaLancamentos();
    mAtual = 0;
    MostraRegistro();
}

// Takes a snapshot of the boxes as they stand, with the codes and hours still as text.
// GravaAbonoColetivo uses the same snapshot for the checks, the save and finding the new entry, so
// all three see the same values.
PedidoColetivo FrmJustificarColetiva::Pedido() const {
    PedidoColetivo p;
    p.inicio = dtpDataInicial->date();
    p.fim = dtpDataFinal->date();
    p.horasExtras = chkHorasExtras->isChecked();
    p.adicNoturno = chkAdicNoturno->isChecked();
    p.faltas = chkFaltas->isChecked();
    p.atrasos = chkAtrasos->isChecked();
    p.dsr = chkDSR->isChecked();
    p.parcial = optParcial->isChecked();
    p.compensacao = chkCompensacao->isChecked();
    p.transfereBH = chkTransfereBH->isChecked();
    p.horas = txtHorasAbono->text();
    p.justificativa = lstJustificativa->currentText();
    p.observacao = txtObservacao->text();
    p.empregado = lstCodigoEmpregado->currentText();
    p.estrutura = lstEstruturaOrganizacional->currentText();
    p.entradaInicio = txtEntradaInicio->text();
    p.entradaFim = txtEntradaFim->text();
    return p;
}

// Runs from the cheapest check to the write: the hours, the justification, the rules in
// VerificaColetivo, the question for a whole-company excuse, then the save. Each early return
// leaves mModo at "I" and the boxes open, so the operator can correct the value and save again.
void FrmJustificarColetiva::GravaAbonoColetivo() {
    if (mModoJanela != QLatin1String("1") || mModo != QLatin1String("I")) return;
    // The boxes' own checks run again before the save.
    if (!MinutosAbono(txtHorasAbono->text())) {
        txtHorasAbono_LostFocus();
        return;
    }
    // A justification chosen since its last look-up gives the observation its description, as
    // leaving the box does; one that is not registered stops the save there.
    const int justificativa = CodigoJustificativa(lstJustificativa->currentText());
    if (lstJustificativa->currentText() != mJustificativaConferida ||
        (justificativa > 0 && !mJustificativas.contains(justificativa))) {
        lstJustificativa_LostFocus();
        // The look-up may have cut the box to its first four characters, so the code is read again
        // and the one taken before the call is not reused.
        const int conferida = CodigoJustificativa(lstJustificativa->currentText());
        if (conferida > 0 && !mJustificativas.contains(conferida)) return;
    }
    const PedidoColetivo p = Pedido();
    ContextoColetivo ctx;
    ctx.empresa = mEmpresa;
    ctx.tamanhoEstrutura = mTamanhoEstrutura;
    ctx.empregados = mEmpregados;
    // Hands over the codes of the nodes loaded for this user. estruturasRestritas tells the checks
    // whether the session has a structure filter, that is, whether this set may be only a part of
    // the company's structure.
    for (auto n = mEstruturas.cbegin(); n != mEstruturas.cend(); ++n) ctx.estruturas.insert(n.key());
    ctx.estruturasRestritas = !gFiltroEstruturas.trimmed().isEmpty();
    ctx.aguardaLiberacao = gEspecial.zunt;
    const QVector<RecusaColetiva> recusas = VerificaColetivo(p, ctx);
    if (!recusas.isEmpty()) {
        QWidget* foco = nullptr;
        for (const RecusaColetiva& r : recusas) {
            ui::MsgBox(r.mensagem, kTitulo);
            using C = RecusaColetiva::Campo;
            // Every refusal is shown, and each one overwrites the target, so the focus ends on the
            // box of the last message read. The final branch takes any field not named before it,
            // which keeps foco from being null; a new field in RecusaColetiva needs its own branch
            // to reach its box.
            foco = r.campo == C::DataFinal      ? static_cast<QWidget*>(dtpDataFinal)
                   : r.campo == C::HorasExtras  ? static_cast<QWidget*>(chkHorasExtras)
                   : r.campo == C::HorasAbono   ? static_cast<QWidget*>(txtHorasAbono)
                   : r.campo == C::Justificativa ? static_cast<QWidget*>(lstJustificativa)
                   : r.campo == C::Empregado    ? static_cast<QWidget*>(lstCodigoEmpregado)
                   : r.campo == C::Estrutura    ? static_cast<QWidget*>(lstEstruturaOrganizacional)
                   : r.campo == C::EntradaInicio ? static_cast<QWidget*>(txtEntradaInicio)
                                                : static_cast<QWidget*>(txtEntradaFim);
        }
        foco->setFocus();
        return;
    }
    if (p.empregado == kTodosEmpregados &&
        !ui::Pergunta(QStringLiteral("ATENÇÃO! Você está incluindo uma justificativa para TODOS os empregados da "
                                     "empresa. Confirma Inclusão ?"),
                      kTituloColetivo))
        return;
    Progresso(QStringLiteral("Aplicando o abono..."));
    ProgressBar1->reset();
    // The lambda is called on the spot so that the busy pointer lives only as long as the save. It
    // is gone before the message about a duplicate opens, and also when the save throws.
    const ResultadoColetivo r = [&] {
        // The busy pointer while the excuse is applied to every day it takes.
        const ui::Ocupado ocupado;
        // The namespace has to be written out: inside the class the plain name finds the member
        // function, which takes no arguments and hides the one that does the work.
        return manutencao::GravaAbonoColetivo(gConexao, p, ctx, Filtro(),
                                              [this](qint64 f, qint64 t) { Avanca(f, t); });
    }();
    Frame17->hide();
    if (!r.duplicado.isEmpty()) ui::MsgBox(r.duplicado, kTitulo);
    CarregaLancamentos();
    // Finds the saved entry in the reloaded list by start date, employee and occurrences, so that
    // browsing continues on it. Where several match, the last one wins. If nothing was saved,
    // because of a duplicate for example, the last entry of the list is shown.
    const LancamentoJustificativa novo = LancamentoColetivo(p, ctx);
    mAtual = int(mLancamentos.size()) - 1;
    for (int i = 0; i < mLancamentos.size(); ++i)
        if (r.gravado && mLancamentos[i].DataApontamento == novo.DataApontamento &&
            mLancamentos[i].CodigoEmpregado == novo.CodigoEmpregado && mLancamentos[i].Ocorrencia == novo.Ocorrencia)
            mAtual = i;
    Cancela(QStringLiteral("2"));
}

// The toolbar's confirm: mode "3" clears the chosen period and closes in either case, whether or
// not the question is accepted. Past that block comes the import, which checks the file, then the
// justification, then opens the file, so that a refusal happens before anything is written.
void FrmJustificarColetiva::ConfirmaProcessamento() {
    if (mModoJanela == QLatin1String("3")) {
        // The picker's employees, or any of the company typed by code: a dismissed one too.
        const int empregado = EmpregadoEscolhido(lstCodigoEmpregado->currentText());
        const auto daEmpresa = [this](int e) {
            return e > 0 && gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvEmpregados WHERE CodigoEmpresa = ? "
                                                           "AND CodigoEmpregado = ?"),
                                            {mEmpresa, e}).toInt() > 0;
        };
        // The value -1 stands for all employees and needs no look-up. For the rest the loaded set
        // is tried first, and the database is asked only for a code missing there. Codes of zero
        // or less are refused without a query.
        if (empregado != -1 && !mEmpregados.contains(empregado) && !daEmpresa(empregado)) {
            ui::MsgBox(QStringLiteral("Empregado não Cadastrado!"), kTitulo);
            lstCodigoEmpregado->setFocus();
            return;
        }
        if (ui::Pergunta(QStringLiteral("Confirma limpar os apontamentos do período / empregados selecionados ?"),
                         QStringLiteral("Limpar Apontamentos"))) {
            Progresso(QStringLiteral("Limpando Apontamentos..."));
            LimpaApontamentos(gConexao, mEmpresa, dtpDataInicial->date(), dtpDataFinal->date(), empregado, Filtro());
        } else {
            RegistraLog(AcaoExclusao, ChaveLog({mEmpresa, dtpDataInicial->date(), dtpDataFinal->date()}));
        }
        Termina();
        return;
    }
    const QString caminho = txtArquivo->text().trimmed();
    // Shows a refusal and puts the focus on the box to correct. It returns nothing, so "return
    // recusa(...)" both reports and leaves the method, with the window still open.
    const auto recusa = [&](const QString& m, QWidget* foco) {
        ui::MsgBox(m, kTitulo);
        foco->setFocus();
    };
    if (caminho.isEmpty()) return recusa(QStringLiteral("É necessário informar o arquivo a importar da Empreita !"), txtArquivo);
    if (!QFileInfo(caminho).isFile())
        return recusa(QStringLiteral("Arquivo para importação da Empreita não encontrado !"), txtArquivo);
    QString just = lstJustificativa->currentText();
    const QString semCodigo = QStringLiteral("É necessário informar o código de Justificativa da Empreita !");
    if (just.trimmed().isEmpty()) return recusa(semCodigo, lstJustificativa);
    // Shortens the box and the local copy in one step, so that the code checked below is the one
    // the operator sees: "0012 Falta" becomes "0012" in both.
    if (just.trimmed().size() > 4) lstJustificativa->setEditText(just = just.left(4));
    const int codigo = CodigoJustificativa(just);
    if (codigo <= 0) return recusa(semCodigo, lstJustificativa);
    if (mJustificativas.isEmpty()) return recusa(QStringLiteral("Nenhuma justificativa cadastrada!"), lstJustificativa);
    if (!mJustificativas.contains(codigo)) return recusa(kMensagemJustificativaNaoCadastrada, lstJustificativa);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return recusa(QStringLiteral("Não foi possível ler o arquivo da Empreita: ") + arquivo.errorString(), txtArquivo);
    const PedidoEmpreita p{mEmpresa, dtpDataInicial->date(), dtpDataFinal->date(), codigo, txtObservacao->text()};
    QElapsedTimer relogio;
    relogio.start();
    ProgressBar1->reset();
    // The file is read in pieces as the import goes: never held whole.
    const ResultadoEmpreita r = ImportaEmpreita(
        gConexao, p, arquivo, Filtro(),
        [&](const QString& t) {
            // A few repaints a second are enough to show the run moving.
            if (t.startsWith(QLatin1String("Lendo")) && relogio.elapsed() < 200) return;
            // Restarted for each caption that is shown, including those that do not begin with
            // "Lendo". A reading caption therefore appears only when at least 200 ms have passed
            // since the last change.
            relogio.restart();
            Progresso(t);
        },
        [this](qint64 f, qint64 t) {
            // The bar counts kilobytes: a file past 2 GB still fits its range.
            Avanca(f / 1024, t / 1024);
        });
    Frame17->hide();
    // The two failures are handled before the closing message and keep the window open, so another
    // file can be named. Only a completed import goes on to its summary and closes.
    if (!r.falhaLeitura.isEmpty()) return recusa(r.falhaLeitura, txtArquivo);
    if (r.vazio) return recusa(kEmpreitaVazia, txtArquivo);
    ui::MsgBox(r.conclusao(), kTitulo);
    Termina();
}

void FrmJustificarColetiva::Termina() {
    DefineBotoes(kNenhum);
    close();
}

// Looks up the typed code and copies its description to the observation, replacing what stood
// there. A blank box or a code of zero or less is let through in silence, since the save and the
// import make their own demands.
void FrmJustificarColetiva::lstJustificativa_LostFocus() {
    lstJustificativa->resize(ui::twips(kLarguraJustificativa), lstJustificativa->height());
    QString t = lstJustificativa->currentText();
    if (t.trimmed().size() > 4) lstJustificativa->setEditText(t = t.left(4));
    // Recorded before the look-up, so a code that turns out to be unregistered is also remembered.
    // That is why GravaAbonoColetivo tests the registered codes as well as a change of text.
    mJustificativaConferida = t;
    const int codigo = CodigoJustificativa(t);
    if (codigo <= 0) return;
    if (mJustificativas.isEmpty()) {
        ui::MsgBox(QStringLiteral("Nenhuma justificativa cadastrada!"), kTitulo);
    } else if (!mJustificativas.contains(codigo)) {
        ui::MsgBox(kMensagemJustificativaNaoCadastrada, kTitulo);
    } else {
        txtObservacao->setText(mJustificativas.value(codigo).left(kTamanhoObservacao).trimmed());
        return;
    }
    // Reached only after one of the two messages; the successful look-up has already returned. The
    // operator is brought back to the box to choose again.
    lstJustificativa->setFocus();
}

void FrmJustificarColetiva::txtArquivo_LostFocus() {
    const QString t = txtArquivo->text().trimmed();
    // An empty path is accepted here, so the operator can leave the box and use "Procurar".
    // ConfirmaProcessamento refuses it when the import starts.
    if (t.isEmpty() || QFileInfo(t).isFile()) return;
    ui::MsgBox(QStringLiteral("Arquivo não encontrado!"), kTitulo);
    txtArquivo->setFocus();
}

void FrmJustificarColetiva::txtHorasAbono_GotFocus() {
    // A whole excuse takes no hours: the box is emptied and passed by.
    if (!optIntegral->isChecked()) return;
    txtHorasAbono->setText(QStringLiteral("  :  "));
    // While a stored entry is being viewed the justification box is disabled and cannot take the
    // focus, so the focus is moved on only when it is enabled.
    if (lstJustificativa->isEnabled()) lstJustificativa->setFocus();
}

void FrmJustificarColetiva::txtHorasAbono_LostFocus() {
    // Uses the same MinutosAbono test that GravaAbonoColetivo repeats before saving, so both
    // places accept the same texts.
    if (MinutosAbono(txtHorasAbono->text())) return;
    ui::MsgBox(QStringLiteral("Horas para Abonar parcialmente inválido !"), kTitulo);
    txtHorasAbono->setFocus();
}

// First step of the release: password, then period, then grid. cmdOK_Click opens the period,
// leaving the final date loads the grid, and cmdFecharLiberacao_Click writes the marks.
void FrmJustificarColetiva::cmdLiberarAbonos_Click() {
    Frame3->move(Frame3->x(), ui::twips(120));
    Frame3->show();
    Frame3->raise();
    txtSenha->setFocus();
}

void FrmJustificarColetiva::cmdOK_Click() {
    const SenhaConfirmada r = ConfirmaSenhaLiberacao(gConexao, mEmpresa, mSenhaLiberacao, txtSenha->text(),
                                                     txtNovaSenha->text(), txtConfirmaNovaSenha->text());
    // The three boxes are emptied as soon as their texts have been used, whatever the answer, so
    // no password remains in a hidden frame. A refusal then closes the whole window, not just the
    // password frame.
    for (QLineEdit* e : {txtSenha, txtNovaSenha, txtConfirmaNovaSenha}) e->clear();
    if (!r.aceita) {
        ui::MsgBox(r.danificada ? kSenhaLiberacaoDanificada : kSenhaInvalida, kTitulo);
        Termina();
        return;
    }
    Frame3->hide();
    // Browsing had disabled the dates through HabilitaCampos(false), so they are opened here for
    // the release alone while the other boxes stay closed.
    dtpDataInicial->setEnabled(true);
    dtpDataFinal->setEnabled(true);
    dtpDataInicial->setDate(mDataInicial);
    dtpDataFinal->setDate(mDataFinal);
    dtpDataInicial->setFocus();
    // From here on, leaving the final date loads the release grid. Before this,
    // dtpDataFinal_LostFocus returns at once, so the same box works normally for a new entry.
    mLiberacaoAberta = true;
}

void FrmJustificarColetiva::cmdCancela_Click() {
    // The release stays locked.
    for (QLineEdit* e : {txtSenha, txtNovaSenha, txtConfirmaNovaSenha}) e->clear();
    Frame3->hide();
}

// Widens the window and fills the release grid for the dates in the boxes. Each later departure
// from the box builds the list again for the dates then entered, replacing the rows on screen.
void FrmJustificarColetiva::dtpDataFinal_LostFocus() {
    if (!mLiberacaoAberta) return;
    // The position is taken from the period frame because the constructor may have widened it for
    // a larger font. At the design width x is about 5415 + 180 = 5595, and 5595 + 5700 + 180 =
    // 11475 stays under the minimum of 11550, so the minimum applies; wider frames push the window
    // further out.
    const int x = Frame8->geometry().right() + ui::twips(180);
    DataGrid2->move(x, DataGrid2->y());
    lblDataGrid2->move(x, lblDataGrid2->y());
    lblDataGrid2->show();
    cmdFecharLiberacao->move(x, cmdFecharLiberacao->y());
    setFixedSize(std::max(ui::twips(11550), x + DataGrid2->width() + ui::twips(180)), height());
    DataGrid2->show();
    cmdLiberarAbonos->setEnabled(false);
    cmdFecharLiberacao->show();
    Progresso(QStringLiteral("Carregando tabela de Abonos"));
    mListaLiberacao = MontaListaLiberacao(gConexao, gNumeroUsuario, mEmpresa, dtpDataInicial->date(),
                                          dtpDataFinal->date(), gEstruturasPermitidas, gSqlSubstring);
    DataGrid2->setRowCount(int(mListaLiberacao.size()));
    for (int i = 0; i < mListaLiberacao.size(); ++i) {
        const LinhaLiberacao& l = mListaLiberacao[i];
        const QStringList v = {QString::number(l.CodigoEmpregado), l.Nome, l.DataApontamento, l.DataFinal, l.Ocorrencia,
                               FormataNumero(Horas::deMinutos(l.HorasAbonadas), QStringLiteral("0.00")),
                               QString::number(l.CodigoJustificativa), l.Obs, l.Tipo, l.EstruturaOrganizacional};
        for (int c = 0; c < v.size(); ++c) DataGrid2->setItem(i, c, Celula(v[c]));
        // The state is the one column the operator may type in. Its position, 10, is the same one
        // cmdFecharLiberacao_Click reads back, so moving the column means changing both places.
        DataGrid2->setItem(i, 10, Celula(l.Estado, true));
    }
}

void FrmJustificarColetiva::cmdFecharLiberacao_Click() {
    // Copies the typed states back by row number, which holds because the grid was filled in the
    // order of mListaLiberacao. Only the first character is kept, so "Sim" is stored as "S", and
    // an emptied cell gives an empty state. No other action writes these marks; closing the window
    // by other means drops them.
    for (int i = 0; i < mListaLiberacao.size(); ++i)
        if (QTableWidgetItem* m = DataGrid2->item(i, 10)) mListaLiberacao[i].Estado = m->text().left(1);
    LiberaAbonos(gConexao, mEmpresa, mListaLiberacao);
    Termina();
}
