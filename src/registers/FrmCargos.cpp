/*
 * Edits job titles, each with a code, a description and a CBO occupation code, by giving
 * JanelaReferencia a configuration, the controls and a few overrides. The constructor builds the
 * controls, declares them to the base and only then loads. Loading fills mRsCBO2002 and the combo
 * together, and that recordset is what a typed occupation code is later checked against, both when
 * the focus leaves the combo and through ValidaCampos.
 */
#include "FrmCargos.h"
#include "ControlesCadastro.h"
#include "platform/ui/Controles.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/PainelAguarde.h"
#include "shell/AjusteTexto.h"
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace {

const QString kTitulo = QStringLiteral("Cargos / Funções");
const QString kTituloRegistro = QStringLiteral("Cargo/Função");

JanelaCadastro::Configuracao configuracaoCargos() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmCargos");
    c.titulo = kTitulo;
    c.tabela = QStringLiteral("dnvCargo");
    c.chave = QStringLiteral("Codigo");
    c.colunaBusca = QStringLiteral("Descricao");
    c.mensagemDuplicada = QStringLiteral("Cargo/Função já Cadastrado!");
    c.tituloExclusao = kTituloRegistro;
    c.tituloGrade = kTitulo;
    c.colunasGrade = {{QStringLiteral("Codigo"), QStringLiteral("Codigo")},
                      {QStringLiteral("Descricao"), QStringLiteral("Descricao")},
                      {QStringLiteral("CBO"), QStringLiteral("CBO")},
                      {QStringLiteral("NovoCBO"), QStringLiteral("NovoCBO")}};
    // The width has to hold the rightmost control: lstNovoCBO ends at 6720 + 3495 = 10215.
    // Ativacao applies largura and alturaFicha again.
    c.largura = 10485;
    c.alturaFicha = 1350;
    c.alturaGrade = 6630;
    return c;
}

} // namespace

FrmCargos::FrmCargos(QWidget* parent)
    : JanelaReferencia(configuracaoCargos(), Referencia::Cargos, kTituloRegistro, parent) {
    using ui::label;
    label(this, QStringLiteral("Label1"), QStringLiteral("Código"), {120, 120, 555, 195});
    auto* txtCodigo =
        ui::maskedEdit(this, QStringLiteral("txtCodigo"), QStringLiteral("9999"), {120, 360, 795, 360});
    label(this, QStringLiteral("Label2"), QStringLiteral("Descrição"), {1080, 120, 795, 195});
    auto* descricao =
        ui::lineEdit(this, QStringLiteral("txtDescricao"), {1080, 360, 5490, 360}, 30);
    label(this, QStringLiteral("Label3"), QStringLiteral("CBO"), {6720, 120, 1275, 195});
    lstNovoCBO = ui::editableList(this, QStringLiteral("lstNovoCBO"), {6720, 360, 3495, 360});
    lstNovoCBO->installEventFilter(this);

    // Lies over the fields, ending at the same 10215 as lstNovoCBO. Being created after them, it
    // is stacked above them when shown.
    fraAguarde = ui::groupBox(this, QStringLiteral("fraAguarde"), QStringLiteral("Aguarde ..."),
                              {120, 180, 10095, 1335});
    lblAguarde = label(fraAguarde, QStringLiteral("lblAguarde"), kTextoCarregaCBO,
                       {180, 300, 9675, 315});
    prgAguarde = new QProgressBar(fraAguarde);
    prgAguarde->setObjectName(QStringLiteral("prgAguarde"));
    prgAguarde->setGeometry(ui::Twips{180, 720, 9735, 375}.pixels());
    fraAguarde->hide();

    DeclaraChave(txtCodigo, false);
    DeclaraDescricao(descricao);
    campos().listaSiglas(QStringLiteral("NovoCBO"), lstNovoCBO, 6);
    // The former classification's code belongs to the payroll system; a new row starts it
    // blank.
    campos().naInclusao(QStringLiteral("CBO"), QStringLiteral(" "));
    Obrigatorio(descricao, QStringLiteral("Descrição é um campo obrigatório!"));
    Obrigatorio(txtCodigo, QStringLiteral("Código é um campo obrigatório!"));
    AjustaAoTexto(this);
    // Must stay last: loading uses the combo and the progress bar created above.
    Carrega();
}

void FrmCargos::Carrega() {
    CarregaTabelaCBO();
    JanelaReferencia::Carrega();
}

void FrmCargos::CarregaTabelaCBO() {
    ui::PainelAguarde aguarde(fraAguarde);
    aguarde.mostra();
    // A maximum of 1 stands in until the first callback; a range of 0 to 0 would show Qt's busy
    // animation instead.
    prgAguarde->setRange(0, 1);
    prgAguarde->setValue(0);
    lstNovoCBO->clear();
    const QStringList itens = ::CarregaTabelaCBO(mRsCBO2002, [this](int lidas, int maximo) {
        // The maximum goes first because QProgressBar ignores a value outside its range: 50 would
        // be dropped while the range is still 0 to 1.
        prgAguarde->setMaximum(maximo);
        prgAguarde->setValue(lidas);
    });
    lstNovoCBO->addItems(itens);
    // Qt selects the first item added to an empty combo, so the selection is cleared afterwards.
    LimpaLista(lstNovoCBO);
}

// The record view's height whatever the view; back on the row shown when the selection
// stands off its rows.
void FrmCargos::Ativacao() {
    JanelaReferencia::Ativacao();
    DefineTamanho(configuracao().largura, configuracao().alturaFicha);
}

// The search clears the occupation code too; the list stays disabled.
void FrmCargos::Procura() {
    JanelaReferencia::Procura();
    LimpaLista(lstNovoCBO);
}

bool FrmCargos::eventFilter(QObject* o, QEvent* e) {
    if (o == lstNovoCBO) VerificaAoSair(e, [this] { lstNovoCBO_LostFocus(); });
    return JanelaReferencia::eventFilter(o, e);
}

void FrmCargos::lstNovoCBO_LostFocus() {
    const QString codigo = CodigoCBO(lstNovoCBO->currentText());
    // Deselecting also empties the edit text, so the code is read before this and written back
    // after it.
    lstNovoCBO->setCurrentIndex(-1);
    lstNovoCBO->setEditText(codigo);
    ConfereCBO();
}

bool FrmCargos::ConfereCBO() {
    // The text may already be cut to the code by lstNovoCBO_LostFocus, so CodigoCBO must accept a
    // bare code too. A blank code passes.
    const QString codigo = CodigoCBO(lstNovoCBO->currentText());
    if (codigo.trimmed().isEmpty()) return true;
    // With an empty table the search is skipped and any code that isn't blank is refused.
    if (mRsCBO2002.recordCount() > 0) {
        mRsCBO2002.moveFirst();
        if (mRsCBO2002.find(QStringLiteral("Codigo"), codigo)) return true;
    }
    Mensagem(QStringLiteral("Novo CBO não encontrado!"));
    if (lstNovoCBO->isEnabled()) lstNovoCBO->setFocus();
    return false;
}

bool FrmCargos::ValidaCampos() { return ConfereCBO(); }

// Positions 19 to 23 have no button; the last is set in browse and in change mode.
QString FrmCargos::BotoesDaJanela(const QString& botoes) const {
    // The edit buttons count only while mModo is "A"; in another mode they get NNNNN.
    const bool marca = !descarregada() && (botoes == BotoesNavegacao() ||
                                           (botoes == kBotoesEdicao && mModo == QLatin1String("A")));
    return botoes + (marca ? QStringLiteral("NNNNS") : QStringLiteral("NNNNN"));
}
