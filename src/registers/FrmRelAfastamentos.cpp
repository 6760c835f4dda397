/*
 * Asks which employees an absence report should cover: a range of codes, leave and return dates, a
 * reason, employment status and order. The lists are loaded from the database when the dialog is
 * shown, not when it is built. Confirming reduces the typed codes to numbers, copies each choice
 * into the application globals and then checks that combined filters have an E or OU chosen
 * between them. The outcome is left in gRelatorioConfirmado, so code that runs after the dialog
 * reads globals rather than a return value.
 */
#include "FrmRelAfastamentos.h"
#include "ControlesCadastro.h"
#include "JanelaCadastro.h"
#include "RegrasAfastamento.h"
#include "core/Globals.h"
#include "platform/db/Recordset.h"
#include "core/Relogio.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DataOpcional.h"
#include "platform/ui/Twips.h"
#include "platform/ui/PainelAguarde.h"
#include "shell/AjusteTexto.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

FrmRelAfastamentos::FrmRelAfastamentos(QWidget* parent) : QDialog(parent) {
    using ui::label;
    setObjectName(QStringLiteral("FrmRelAfastamentos"));
    setWindowTitle(QStringLiteral("Relatório de Afastamentos (Empregados)"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    move(ui::twips(1), ui::twips(1));

    QGroupBox* codigos = ui::groupBox(this, QStringLiteral("FrameCodigos"),
                                      QStringLiteral("Imprimir Empregados na seguinte faixa de Códigos: "),
                                      {120, 60, 6960, 1020});
    label(codigos, {}, QStringLiteral("Código Inicial: "), {120, 300, 1500, 255});
    txtCodigoI = ui::editableList(codigos, QStringLiteral("txtCodigoI"), {120, 540, 3300, 315});
    label(codigos, {}, QStringLiteral("Código Final:"), {3540, 300, 1500, 255});
    txtCodigoF = ui::editableList(codigos, QStringLiteral("txtCodigoF"), {3540, 540, 3300, 315});

    // Radio buttons exclude each other among the children of one parent, so each E/OU pair sits in
    // a frame of its own. With neither button checked, BtnConfirma_Click takes it that no choice
    // was made.
    QFrame* par = ui::boxFrame(this, QStringLiteral("FrameCondicao"), {120, 1140, 6960, 480});
    label(par, {}, QStringLiteral("Condição: "), {120, 120, 1200, 255});
    OptCondicaoE = ui::radioButton(par, QStringLiteral("OptCondicaoE"), QStringLiteral("E"), {1440, 90, 700, 300});
    OptCondicaoOu = ui::radioButton(par, QStringLiteral("OptCondicaoOu"), QStringLiteral("OU"), {2280, 90, 800, 300});

    QGroupBox* datas = ui::groupBox(this, QStringLiteral("FrameDatas"),
                                    QStringLiteral("Imprimir Empregados na seguinte faixa de data de Afastamento:"),
                                    {120, 1680, 6960, 1500});
    label(datas, {}, QStringLiteral("Saída p/ Afastamento "), {1680, 300, 2200, 255});
    label(datas, {}, QStringLiteral("Retorno do Afastamento"), {4200, 300, 2400, 255});
    label(datas, {}, QStringLiteral("Data Inicial: "), {120, 600, 1400, 255});
    label(datas, {}, QStringLiteral("Data Final: "), {120, 1020, 1400, 255});
    dtpDataI = ui::optionalDate(datas, QStringLiteral("dtpDataI"), {1680, 570, 2000, 315});
    dtpDataF = ui::optionalDate(datas, QStringLiteral("dtpDataF"), {1680, 990, 2000, 315});
    dtpDataRI = ui::optionalDate(datas, QStringLiteral("dtpDataRI"), {4200, 570, 2000, 315});
    dtpDataRF = ui::optionalDate(datas, QStringLiteral("dtpDataRF"), {4200, 990, 2000, 315});

    QFrame* par1 = ui::boxFrame(this, QStringLiteral("FrameCondicao1"), {120, 3240, 6960, 480});
    label(par1, {}, QStringLiteral("Condição: "), {120, 120, 1200, 255});
    optCondicaoE1 = ui::radioButton(par1, QStringLiteral("optCondicaoE1"), QStringLiteral("E"), {1440, 90, 700, 300});
    optCondicaoOu1 = ui::radioButton(par1, QStringLiteral("optCondicaoOu1"), QStringLiteral("OU"), {2280, 90, 800, 300});

    QGroupBox* motivo = ui::groupBox(this, QStringLiteral("FrameMotivo"),
                                     QStringLiteral("Imprimir Empregados com o seguinte Motivo de Afastamento: "),
                                     {120, 3780, 6960, 780});
    label(motivo, {}, QStringLiteral("Motivo: "), {120, 360, 900, 255});
    txtMotivo = ui::editableList(motivo, QStringLiteral("txtMotivo"), {1080, 330, 5700, 315});

    QFrame* imprime = ui::boxFrame(this, QStringLiteral("FrameImprime"), {120, 4620, 6960, 1260});
    OptImpTodos = ui::radioButton(imprime, QStringLiteral("OptImpTodos"), QStringLiteral("Imprime Todos"), {120, 120, 2200, 300});
    OptImpAtivos = ui::radioButton(imprime, QStringLiteral("OptImpAtivos"), QStringLiteral("Somente Ativos"), {120, 480, 2200, 300});
    OptImpDesligados = ui::radioButton(imprime, QStringLiteral("OptImpDesligados"), QStringLiteral("Somente Desligados"), {120, 840, 2200, 300});
    chkOrdemCodigo = ui::checkBox(imprime, QStringLiteral("chkOrdemCodigo"), QStringLiteral("Ordem de Código"), {3600, 300, 2400, 300});
    chkOrdemNome = ui::checkBox(imprime, QStringLiteral("chkOrdemNome"), QStringLiteral("Ordem de Nome"), {3600, 720, 2400, 300});

    auto* confirma = ui::button(this, QStringLiteral("BtnConfirma"), QStringLiteral("&Confirma"), {1800, 6060, 1500, 435});
    confirma->setDefault(true);
    auto* cancela = ui::button(this, QStringLiteral("BtnCancela"), QStringLiteral("C&ancela"), {3900, 6060, 1500, 435});

    // The waiting panel covers part of the code range and the first condition. It is created after
    // those frames because a later sibling is drawn on top, and it stays hidden outside loading.
    Frame17 = ui::groupBox(this, QStringLiteral("Frame17"), QStringLiteral("Aguarde ..."), {360, 180, 6480, 1200});
    Label34 = label(Frame17, QStringLiteral("Label34"), QStringLiteral("Carregando tabela de Empregados"), {120, 300, 6200, 255});
    ProgressBar1 = new QProgressBar(Frame17);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(ui::twipsRect(120, 660, 6200, 300));
    ui::declareStackedOver(Frame17, {codigos->objectName(), par->objectName(), datas->objectName()});
    Frame17->hide();

    // Must run before the window is sized, because the width follows the right edge of the
    // children. With the frames as placed, 120 + 6960 + 120 gives 7200 twips, the minimum; wider
    // children push it further.
    AjustaAoTexto(this);
    // 7305 twips high with its title bar.
    setFixedSize(std::max(childrenRect().right() + ui::twips(120), ui::twips(7200)), ui::twips(6705));

    // The dialog has not been shown yet, so Qt may not have run these inner layouts; each is
    // fitted by hand to the present size of its date box.
    for (ui::DataOpcional* d : {dtpDataI, dtpDataF, dtpDataRI, dtpDataRF})
        if (d->layout()) d->layout()->setGeometry(QRect(QPoint(0, 0), d->size()));
    // Defaults: every date offers today unticked, active employees in code order, no E/OU.
    for (ui::DataOpcional* d : {dtpDataI, dtpDataF, dtpDataRI, dtpDataRF}) d->clear(Agora().date());
    OptImpAtivos->setChecked(true);
    chkOrdemCodigo->setChecked(true);

    connect(confirma, &QPushButton::clicked, this, [this] { BtnConfirma_Click(); });
    connect(cancela, &QPushButton::clicked, this, [this] { BtnCancela_Click(); });
    // Connected to clicked, which setChecked does not emit, so when chkOrdem_Click changes the
    // other box the handler is not called again.
    connect(chkOrdemCodigo, &QCheckBox::clicked, this, [this] { chkOrdem_Click(chkOrdemCodigo); });
    connect(chkOrdemNome, &QCheckBox::clicked, this, [this] { chkOrdem_Click(chkOrdemNome); });
    txtCodigoI->installEventFilter(this);
    txtCodigoF->installEventFilter(this);
}

// Only watches the two code boxes: the event still goes on to the base class, so they finish their
// own focus handling. FocoDoOperador decides which focus losses count.
bool FrmRelAfastamentos::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && FocoDoOperador(e)) {
        if (o == txtCodigoI) txtCodigo_LostFocus(txtCodigoI);
        else if (o == txtCodigoF) txtCodigo_LostFocus(txtCodigoF);
    }
    return QDialog::eventFilter(o, e);
}

void FrmRelAfastamentos::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // An empty list stands for not loaded yet. Showing the dialog again keeps the filled lists,
    // but if no employee matched, the load is repeated.
    if (txtCodigoI->count() == 0) carregaListas();
}

void FrmRelAfastamentos::carregaListas() {
    ui::PainelAguarde aguarde(Frame17);
    aguarde.mostra();
    // Shared loader: the count and the read use the same table, condition and values, so the
    // progress bar's maximum fits the rows that item receives one by one.
    auto le = [this](const QString& legenda, const QString& de, const QVariantList& valores,
                     const QString& ordem, const std::function<void(const db::Recordset&)>& item) {
        Label34->setText(legenda);
        // Lets the caption and panel repaint during the load. User input is held back, so nobody
        // can confirm or close the dialog while the lists are half filled.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const int qtd = gConexao.scalar(QStringLiteral("Select count(*) from ") + de, valores).toInt();
        // A range of 0 to 0 would turn the bar into an endless busy indicator, so an empty table
        // gets a maximum of 1.
        ProgressBar1->setRange(0, qtd > 0 ? qtd : 1);
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("Select * from ") + de + QStringLiteral(" Order by ") + ordem, valores);
        int i = 0;
        for (; !rs.eof(); rs.moveNext()) {
            // The table may grow between the count and the read. With a count of 10 and 11 rows,
            // the eleventh still reaches the list while the bar stays at 10.
            if (++i <= ProgressBar1->maximum()) ProgressBar1->setValue(i);
            item(rs);
        }
    };
    // The values must follow the order of the placeholders: the company first, then those of
    // gFiltroEstruturas, whose text is joined on straight after the company condition.
    QVariantList filtro{static_cast<int>(gEmpresa)};
    filtro << gFiltroEstruturasValores;
    txtCodigoI->clear();
    txtCodigoF->clear();
    le(QStringLiteral("Carregando tabela de Empregados"),
       QStringLiteral("dnvEmpregados Where CodigoEmpresa = ?") + gFiltroEstruturas, filtro,
       QStringLiteral("Nome"), [this](const db::Recordset& rs) {
           const QString item = ItemEmpregado(rs.integer(QStringLiteral("CodigoEmpregado")),
                                              rs.text(QStringLiteral("Nome")));
           txtCodigoI->addItem(item);
           txtCodigoF->addItem(item);
       });
    // In mode 2 the reasons are not read, so the list gets no items here.
    if (gModo != QLatin1String("2")) {
        txtMotivo->clear();
        le(QStringLiteral("Carregando tabela de Situações do Empregado"),
           QStringLiteral("dnvSituacaoRAIS"), {}, QStringLiteral("Codigo"),
           [this](const db::Recordset& rs) {
               txtMotivo->addItem(ItemCodigo(rs.text(QStringLiteral("Codigo")),
                                             rs.text(QStringLiteral("Descricao"))));
           });
    }
    // Has to come after the filling: Qt makes the first item added to an empty combo box current,
    // so a box cleared earlier would show a choice again.
    for (QComboBox* c : {txtCodigoI, txtCodigoF, txtMotivo}) LimpaLista(c);
}

// Cuts a picked item or typed text down to its code: 57 stays as "57", while zero or less empties
// the box, meaning no limit. The text is read first because dropping the current index also clears
// it.
void FrmRelAfastamentos::txtCodigo_LostFocus(QComboBox* caixa) {
    const int codigo = NumeroDoTexto(caixa->currentText());
    caixa->setCurrentIndex(-1);
    caixa->setEditText(codigo > 0 ? QString::number(codigo) : QString());
}

// The clicked box has already changed when this runs, so giving the other one the opposite state
// keeps exactly one order ticked. Unticking code order therefore ticks name order.
void FrmRelAfastamentos::chkOrdem_Click(QCheckBox* clicada) {
    QCheckBox* outra = clicada == chkOrdemCodigo ? chkOrdemNome : chkOrdemCodigo;
    outra->setChecked(!clicada->isChecked());
}

void FrmRelAfastamentos::BtnConfirma_Click() {
    // Enter can trigger the default button while the focus is still in a code box, so the
    // reduction done on focus loss is repeated here before the texts are read.
    txtCodigo_LostFocus(txtCodigoI);
    txtCodigo_LostFocus(txtCodigoF);
    // Two letters, first who and then the order: the defaults give "AC", and everyone by name
    // gives "TN".
    gTipoRelatorio = QString(OptImpTodos->isChecked()        ? QLatin1Char('T')
                             : OptImpDesligados->isChecked() ? QLatin1Char('D')
                                                             : QLatin1Char('A')) +
                     (chkOrdemCodigo->isChecked() ? QLatin1Char('C') : QLatin1Char('N'));
    gEmpregadoInicial = txtCodigoI->currentText();
    gEmpregadoFinal = txtCodigoF->currentText();
    gCondicaoE = OptCondicaoE->isChecked();
    gCondicaoOu = OptCondicaoOu->isChecked();
    gCondicaoE1 = optCondicaoE1->isChecked();
    gCondicaoOu1 = optCondicaoOu1->isChecked();
    const QString motivo = txtMotivo->currentText();
    // Keeps the first two characters of the item or typed text, so ItemCodigo has to put the code
    // at the front. Blank text means no reason filter.
    gMotivoAfastamento = motivo.trimmed().isEmpty() ? QString() : motivo.left(2);
    gDataInicial = dtpDataI->text();
    gDataFinal = dtpDataF->text();
    gRetornoInicial = dtpDataRI->text();
    gRetornoFinal = dtpDataRF->text();

    // One end of a range is enough to make it a filter; the same goes for any one of the four
    // dates.
    const bool comCodigo = !gEmpregadoInicial.trimmed().isEmpty() || !gEmpregadoFinal.trimmed().isEmpty();
    const bool comData = !gDataInicial.isEmpty() || !gDataFinal.isEmpty() ||
                         !gRetornoInicial.isEmpty() || !gRetornoFinal.isEmpty();
    // Both checks show the same message, so the focus tells the operator which pair is missing.
    // With codes, dates and a reason all given and nothing chosen, the reason's pair is asked for
    // first.
    const QString mensagem = QStringLiteral("Escolha uma condição para os dois filtros (E/OU)!");
    // A reason alone needs no choice.
    if (!gMotivoAfastamento.isEmpty() && (comCodigo || comData) && !gCondicaoE1 && !gCondicaoOu1) {
        JanelaCadastro::Mensagem(mensagem);
        optCondicaoE1->setFocus();
        return;
    }
    if (comCodigo && comData && !gCondicaoE && !gCondicaoOu) {
        JanelaCadastro::Mensagem(mensagem);
        OptCondicaoE->setFocus();
        return;
    }
    // Set only once both checks have passed, although the filter globals were already written
    // above. A refused confirmation leaves this flag as it was and the dialog open.
    gRelatorioConfirmado = QStringLiteral("S");
    accept();
}

// Does not restore the filter globals, which may hold values from a refused confirmation; the flag
// carries the answer.
void FrmRelAfastamentos::BtnCancela_Click() {
    gRelatorioConfirmado = QStringLiteral("N");
    reject();
}

// Blocks until the dialog closes. The dialog lives on the stack and is destroyed on return, so its
// choices survive only in the globals.
void OpcoesRelatorioAfastamentos() {
    FrmRelAfastamentos d(QApplication::activeWindow());
    d.exec();
}
