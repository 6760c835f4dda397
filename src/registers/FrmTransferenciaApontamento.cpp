/*
 * Moves an employee from one company to another through a form whose entries are checked as the
 * operator leaves them. Abre builds the window and Carrega fills it; from then on the event filter
 * sends each lost focus to the matching handler, which validates the code, rewrites the entry in
 * its listed form and moves the focus on. The origin handler also loads the employees that the
 * later handlers search. Confirming collects the entries as they stand and leaves the transfer
 * itself to m_transferencia. Database errors from the handlers and the confirmation end in
 * Protegido.
 */
#include "FrmTransferenciaApontamento.h"
#include "ControlesCadastro.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "core/Relogio.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DataOpcional.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "shell/AjusteTexto.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

const QString kTitulo = QStringLiteral("Tavrino");
const QString kPromptOrigem = QStringLiteral("Selecione a Empresa de Origem");
const QString kPromptDestino = QStringLiteral("Selecione a Empresa de Destino");
const QString kPromptEmpregado = QStringLiteral("Selecione a Empregado a Transferir");
const QString kCarregando = QStringLiteral("Aguarde, carregando tabela de Empregados da empresa...");

// The prompt takes row 0, so the rows are one off from the positions in itens: the first item is
// row 1. The handlers therefore look items up by the code in the text, not by row.
void Preenche(QComboBox* lista, const QString& prompt, const QList<ItemTransferencia>& itens,
              int largura) {
    lista->clear();
    lista->addItem(prompt);
    for (const ItemTransferencia& i : itens) lista->addItem(i.texto(largura));
    lista->setCurrentIndex(0);
    lista->setEditText(prompt);
}

// Blank after trimming, or the list's prompt: the entry is left alone.
bool SemEscolha(const QComboBox* lista, const QString& prompt) {
    const QString t = lista->currentText().trimmed();
    return t.isEmpty() || lista->currentText() == prompt;
}

// The pointer leads into the list passed in, so it holds only until that list is reloaded; nullptr
// means that no item has the code.
const ItemTransferencia* Procura(const QList<ItemTransferencia>& itens, int codigo) {
    for (const ItemTransferencia& i : itens)
        if (i.codigo == codigo) return &i;
    return nullptr;
}

} // namespace

FrmTransferenciaApontamento::FrmTransferenciaApontamento() : m_transferencia(gConexao) {
    setObjectName(QStringLiteral("FrmTransferenciaApontamento"));
    setWindowTitle(QStringLiteral("Transferência de Empregados entre Empresas"));
    setFixedSize(ui::twipsSize(7485, 4755 - 405));  // without the caption bar

    QGroupBox* origem = ui::groupBox(this, QStringLiteral("Frame1"),
                                     QStringLiteral("Origem (Transferir De:)"), {120, 60, 7200, 1860});
    ui::label(origem, QStringLiteral("Label1"), QStringLiteral("Empresa: "), {120, 345, 1140, 255});
    txtEmpresaOrigem = ui::editableList(origem, QStringLiteral("txtEmpresaOrigem"), {1320, 300, 5700, 315});
    ui::label(origem, QStringLiteral("Label2"), QStringLiteral("Empregado: "), {120, 735, 1140, 255});
    txtEmpregadoOrigem =
        ui::editableList(origem, QStringLiteral("txtEmpregadoOrigem"), {1320, 690, 5700, 315});
    ui::label(origem, QStringLiteral("Label3"), QStringLiteral("Data Transferência (Rescisão): "),
              {120, 1125, 2640, 255});
    dtpDataRescisao = ui::datePicker(origem, QStringLiteral("dtpDataRescisao"), {2820, 1080, 1455, 315});
    ui::label(origem, QStringLiteral("Label4"), QStringLiteral("Data Aviso:"), {4440, 1125, 960, 255});
    dtpDataAviso = ui::optionalDate(origem, QStringLiteral("dtpDataAviso"), {5460, 1080, 1560, 315});
    ui::label(origem, QStringLiteral("Label5"), QStringLiteral("Causa Rescisão:"), {120, 1515, 1380, 255});
    txtCausaRescisao = ui::lineEdit(origem, QStringLiteral("txtCausaRescisao"), {1560, 1470, 5460, 315});
    // Shown for information only; Carrega fills it with the one cause used for transfers.
    txtCausaRescisao->setEnabled(false);

    QGroupBox* destino = ui::groupBox(this, QStringLiteral("Frame2"),
                                      QStringLiteral("Destino (Transferir Para:)"), {120, 2040, 7200, 1140});
    ui::label(destino, QStringLiteral("Label6"), QStringLiteral("Empresa: "), {120, 345, 1140, 255});
    txtEmpresaDestino = ui::editableList(destino, QStringLiteral("txtEmpresaDestino"), {1320, 300, 5700, 315});
    ui::label(destino, QStringLiteral("Label7"), QStringLiteral("Novo Código Empregado: "),
              {120, 735, 2040, 255});
    txtEmpregadoDestino =
        ui::lineEdit(destino, QStringLiteral("txtEmpregadoDestino"), {2220, 690, 900, 315}, 6);
    ui::label(destino, QStringLiteral("Label8"), QStringLiteral("Data Transf. (Admissão): "),
              {3300, 735, 2280, 255});
    dtpDataAdmissao = ui::datePicker(destino, QStringLiteral("dtpDataAdmissao"), {5640, 690, 1380, 315});

    cmdConfirma = ui::button(this, QStringLiteral("cmdConfirma"), QStringLiteral("&Confirma"),
                             {1560, 3300, 1215, 375});
    cmdCancela = ui::button(this, QStringLiteral("cmdCancela"), QStringLiteral("C&ancela"),
                            {3135, 3300, 1215, 375});
    cmdFinaliza = ui::button(this, QStringLiteral("cmdFinaliza"), QStringLiteral("&Finaliza"),
                             {4710, 3300, 1215, 375});

    // Shown over the entries while a company's employees load and while the transfer runs.
    m_aguarde = ui::boxFrame(this, QStringLiteral("fraAguarde"), {1200, 540, 5085, 735});
    m_legendaAguarde = ui::label(m_aguarde, QStringLiteral("lblAguarde"), kCarregando, {120, 240, 4845, 255});
    m_legendaAguarde->setAlignment(Qt::AlignCenter);
    m_aguarde->hide();
    ui::declareStackedOver(m_aguarde, {QStringLiteral("Frame1"), QStringLiteral("Frame2")});

    // Confirming goes through Protegido because it works on the database; the other two buttons
    // only touch the window.
    connect(cmdConfirma, &QPushButton::clicked, this, [this] { Protegido([this] { cmdConfirma_Click(); }); });
    connect(cmdCancela, &QPushButton::clicked, this, [this] { cmdCancela_Click(); });
    connect(cmdFinaliza, &QPushButton::clicked, this, [this] { close(); });
    for (QWidget* w : {static_cast<QWidget*>(txtEmpresaOrigem), static_cast<QWidget*>(txtEmpregadoOrigem),
                       static_cast<QWidget*>(txtEmpresaDestino), static_cast<QWidget*>(txtEmpregadoDestino)})
        w->installEventFilter(this);
}

// The caller receives a window that is ready to use, or nullptr once Carrega has told the operator
// why not. In that case, and when an exception passes through, the window is deleted here, so
// nothing half-built is left behind.
FrmTransferenciaApontamento* FrmTransferenciaApontamento::Abre() {
    auto* janela = new FrmTransferenciaApontamento;
    try {
        AjustaAoTexto(janela);
        if (janela->Carrega()) return janela;
    } catch (...) {
        delete janela;
        throw;
    }
    delete janela;
    return nullptr;
}

// Returns false after its own message when there is no company or the termination cause is not
// found. The companies are read once and serve both the origin and the destination list.
bool FrmTransferenciaApontamento::Carrega() {
    m_empresas = m_transferencia.Empresas();
    if (m_empresas.isEmpty()) {
        ui::MsgBox(QStringLiteral("Não existe nenhuma empresa cadastrada no Sistema !"), kTitulo);
        return false;
    }
    Preenche(txtEmpresaOrigem, kPromptOrigem, m_empresas, 4);
    Preenche(txtEmpresaDestino, kPromptDestino, m_empresas, 4);
    const std::optional<QString> causa = m_transferencia.CausaRescisao();
    if (!causa) {
        ui::MsgBox(QStringLiteral("Não foi encontrado o código 31 de Causa de Rescisão !"), kTitulo);
        return false;
    }
    txtCausaRescisao->setText(*causa);
    const QDate hoje = Agora().date();
    dtpDataRescisao->setDate(hoje);
    // The notice date is optional and starts empty, unlike the other two; cmdConfirma_Click passes
    // it on only once it is filled.
    dtpDataAviso->clear(hoje);
    dtpDataAdmissao->setDate(hoje);
    return true;
}

// The subwindow goes to the corner on the first show only; m_colocada keeps later shows from
// undoing a move by the operator.
void FrmTransferenciaApontamento::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !m_colocada) {
        sub->move(0, 0);
        m_colocada = true;
    }
}

void FrmTransferenciaApontamento::Ativacao() {
    AtribuiCodigosAuditoria(QStringLiteral("FrmTransferenciaApontamento"));
}

bool FrmTransferenciaApontamento::eventFilter(QObject* o, QEvent* e) {
    // The handlers open message boxes and call setFocus, which cause further focus losses;
    // m_emVerificacao keeps those from starting a second check inside the first.
    if (e->type() == QEvent::FocusOut && FocoDoOperador(e) && !m_emVerificacao) {
        m_emVerificacao = true;
        Protegido([&] {
            if (o == txtEmpresaOrigem) txtEmpresaOrigem_LostFocus();
            else if (o == txtEmpregadoOrigem) txtEmpregadoOrigem_LostFocus();
            else if (o == txtEmpresaDestino) txtEmpresaDestino_LostFocus();
            else if (o == txtEmpregadoDestino) txtEmpregadoDestino_LostFocus();
        });
        m_emVerificacao = false;
    }
    // The event is passed on in either case, so the entry still does its own focus handling.
    return QWidget::eventFilter(o, e);
}

// A DbError may leave the action between Aguarde and FimAguarde, so the panel is hidden here
// before the message. Other exceptions pass through.
void FrmTransferenciaApontamento::Protegido(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const db::DbError& e) {
        FimAguarde();
        ui::MsgBox(QStringLiteral("Erro no banco de dados:\n") + e.description, kTitulo);
    }
}

// The message comes first, and the focus returns to the refused entry once it is closed. A null
// foco leaves the focus where it is.
void FrmTransferenciaApontamento::Recusa(const QString& mensagem, QWidget* foco) {
    ui::MsgBox(mensagem, kTitulo);
    if (foco) foco->setFocus();
}

void FrmTransferenciaApontamento::Aguarde(const QString& legenda) {
    m_legendaAguarde->setText(legenda);
    m_aguarde->raise();
    m_aguarde->show();
    // Painted at once, because the database work that follows keeps the event loop from running
    // and a normal update would come only after it.
    m_aguarde->repaint();
}

void FrmTransferenciaApontamento::FimAguarde() { m_aguarde->hide(); }

// Accepts the origin company and loads its active employees. A blank entry or the prompt is no
// error, so the operator can leave the field without choosing.
void FrmTransferenciaApontamento::txtEmpresaOrigem_LostFocus() {
    if (SemEscolha(txtEmpresaOrigem, kPromptOrigem)) return;
    const auto codigo = TransferenciaEmpregado::CodigoDaEntrada(txtEmpresaOrigem->currentText(), 4);
    if (!codigo) return Recusa(QStringLiteral("Empresa de Origem inválida !"), txtEmpresaOrigem);
    const ItemTransferencia* empresa = Procura(m_empresas, *codigo);
    if (!empresa) return Recusa(QStringLiteral("Empresa de Origem não Encontrada !"), txtEmpresaOrigem);
    txtEmpresaOrigem->setEditText(empresa->texto(4));
    Aguarde(kCarregando);
    m_empregados = m_transferencia.EmpregadosAtivos(empresa->codigo);
    FimAguarde();
    if (m_empregados.isEmpty()) {
        // Zero means that no origin company is accepted; the employee and destination handlers
        // test it before searching m_empregados.
        m_empresaOrigem = 0;
        return Recusa(QStringLiteral("Não existe nenhuma empregado ativo na empresa de origem !"),
                      txtEmpresaOrigem);
    }
    m_empresaOrigem = empresa->codigo;
    Preenche(txtEmpregadoOrigem, kPromptEmpregado, m_empregados, 6);
    txtEmpregadoOrigem->setFocus();
}

void FrmTransferenciaApontamento::txtEmpregadoOrigem_LostFocus() {
    if (SemEscolha(txtEmpregadoOrigem, kPromptEmpregado)) return;
    const auto codigo = TransferenciaEmpregado::CodigoDaEntrada(txtEmpregadoOrigem->currentText(), 6);
    if (!codigo) return Recusa(QStringLiteral("Empregado a Transferir inválido !"), txtEmpregadoOrigem);
    // Without an accepted origin company the list is not searched, and the code is refused as not
    // found.
    const ItemTransferencia* e = m_empresaOrigem ? Procura(m_empregados, *codigo) : nullptr;
    if (!e) return Recusa(QStringLiteral("Empregado a Transferir não Encontrado !"), txtEmpregadoOrigem);
    txtEmpregadoOrigem->setEditText(e->texto(6));
    dtpDataRescisao->setFocus();
}

void FrmTransferenciaApontamento::txtEmpresaDestino_LostFocus() {
    if (SemEscolha(txtEmpresaDestino, kPromptDestino)) return;
    const auto codigo = TransferenciaEmpregado::CodigoDaEntrada(txtEmpresaDestino->currentText(), 4);
    if (!codigo) return Recusa(QStringLiteral("Empresa de Destino inválida !"), txtEmpresaDestino);
    const ItemTransferencia* empresa = Procura(m_empresas, *codigo);
    if (!empresa) return Recusa(QStringLiteral("Empresa de Destino não Encontrada !"), txtEmpresaDestino);
    txtEmpresaDestino->setEditText(empresa->texto(4));
    // Compares the first four characters, where the code stands. The destination has just been
    // rewritten by texto(4), as the origin was when it was accepted, so the same company reads
    // alike in both.
    if (txtEmpresaOrigem->currentText().left(4) == txtEmpresaDestino->currentText().left(4))
        return Recusa(QStringLiteral("Empresa de Destino não pode ser igual à Empresa de Origem !"),
                      txtEmpresaDestino);
    // The origin code is proposed when the employee entry holds one of the listed employees.
    const auto empregado = TransferenciaEmpregado::CodigoDaEntrada(txtEmpregadoOrigem->currentText(), 6);
    const bool escolhido = m_empresaOrigem && empregado && Procura(m_empregados, *empregado);
    // An employee with code 123 proposes "123", without padding; with no listed employee the entry
    // is emptied, so a code proposed earlier does not linger.
    txtEmpregadoDestino->setText(escolhido ? QString::number(*empregado) : QString());
    // Proposes the termination date as admission date each time a destination is accepted,
    // replacing a date typed before.
    dtpDataAdmissao->setDate(dtpDataRescisao->date());
    txtEmpregadoDestino->setFocus();
}

// Checks the new code against the destination company. It can run before a destination is chosen;
// it then returns silently, as there is nothing to compare with.
void FrmTransferenciaApontamento::txtEmpregadoDestino_LostFocus() {
    const QString t = txtEmpregadoDestino->text();
    if (t.trimmed().isEmpty()) return;
    const auto codigo = TransferenciaEmpregado::CodigoDaEntrada(t, 6);
    if (!codigo) return Recusa(QStringLiteral("Novo Código do Empregado inválido !"), txtEmpregadoDestino);
    const auto empresa = TransferenciaEmpregado::CodigoDaEntrada(txtEmpresaDestino->currentText(), 4);
    if (!empresa || !Procura(m_empresas, *empresa)) return;  // no destination accepted yet
    if (!m_transferencia.CodigoLivre(*empresa, *codigo))
        return Recusa(QStringLiteral("Já existe um empregado com este código da empresa de destino !"),
                      txtEmpregadoDestino);
    dtpDataAdmissao->setFocus();
}

// Sends the texts as they stand on the form rather than the results of the focus handlers, so
// Transfere receives whatever was typed last. An empty return means success; otherwise it is the
// message to show.
void FrmTransferenciaApontamento::cmdConfirma_Click() {
    PedidoTransferencia p;
    p.empresaOrigem = txtEmpresaOrigem->currentText();
    p.empregadoOrigem = txtEmpregadoOrigem->currentText();
    p.empresaDestino = txtEmpresaDestino->currentText();
    p.empregadoDestino = txtEmpregadoDestino->text();
    p.dataRescisao = dtpDataRescisao->date();
    p.dataAdmissao = dtpDataAdmissao->date();
    if (!dtpDataAviso->isNull()) p.dataAviso = dtpDataAviso->date();
    Aguarde(QStringLiteral("Aguarde ! Transferindo o Empregado ..."));
    QString foco;
    const QString erro = m_transferencia.Transfere(p, &foco);
    FimAguarde();
    if (!erro.isEmpty()) {
        // foco carries an object name, so the names set in the constructor must match those
        // Transfere gives back. If none matches, findChild returns nullptr and only the message
        // appears.
        QWidget* alvo = foco.isEmpty() ? nullptr : findChild<QWidget*>(foco);
        return Recusa(erro, alvo);
    }
    ui::MsgBox(QStringLiteral("Empregado transferido com sucesso !"), kTitulo);
    // Clears the entries after a success, leaving the window ready for the next employee.
    cmdCancela_Click();
}

// Resets only the entries' texts: the prompts make the focus handlers skip them, while the loaded
// lists and the three dates stay as they were.
void FrmTransferenciaApontamento::cmdCancela_Click() {
    txtEmpresaOrigem->setEditText(kPromptOrigem);
    txtEmpresaDestino->setEditText(kPromptDestino);
    txtEmpregadoOrigem->setEditText(QString());
    txtEmpregadoDestino->clear();
    txtEmpresaOrigem->setFocus();
}
