/*
 * Builds the event register on JanelaReferencia: a configuration names the table, key and grid
 * columns, and the constructor lays out the boxes and binds them to their columns for the
 * inherited loading and saving. The percentage box has two forms, plain while it is edited and
 * two-decimal otherwise, and the event filter switches between them as the focus comes and goes.
 * FormataPercentual is the one check behind both leaving the box and saving, so the two cannot
 * disagree on what is a valid number.
 */
#include "FrmEventosFiscal.h"
#include "ControlesCadastro.h"
#include "platform/ui/Controles.h"
#include "shell/AjusteTexto.h"
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace {

const QString kTitulo = QStringLiteral("Eventos (Rendimentos/Descontos)");
const QString kTituloRegistro = QStringLiteral("Eventos");

// The result is an argument of the base constructor, evaluated before any part of the window
// exists, so this is a free function that uses no member.
JanelaCadastro::Configuracao configuracaoEventos() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmEventosFiscal");
    c.titulo = kTitulo;
    c.tabela = QStringLiteral("dnvEventos");
    c.chave = QStringLiteral("Codigo");
    c.colunaBusca = QStringLiteral("Descricao");
    c.mensagemDuplicada = QStringLiteral("Evento já Cadastrado !");
    c.tituloExclusao = kTituloRegistro;
    c.tituloGrade = kTituloRegistro;
    c.colunasGrade = {{QStringLiteral("Código"), QStringLiteral("Codigo")},
                      {QStringLiteral("Descrição"), QStringLiteral("Descricao")},
                      {QStringLiteral("Tipo"), QStringLiteral("Tipo")},
                      {QStringLiteral("% HE"), QStringLiteral("Formula1Percentual")}};
    c.largura = 4605;
    c.alturaFicha = 3600;
    c.alturaGrade = 3810;
    return c;
}

} // namespace

FrmEventosFiscal::FrmEventosFiscal(QWidget* parent)
    : JanelaReferencia(configuracaoEventos(), Referencia::EventosFiscal, kTituloRegistro, parent) {
    using ui::label;
    using ui::lineEdit;
    label(this, QStringLiteral("Label1"), QStringLiteral("Código"), {180, 180, 555, 195});
    auto* txtCodigo = lineEdit(this, QStringLiteral("txtCodigo"), {180, 420, 690, 360}, 4);
    label(this, QStringLiteral("Label2"), QStringLiteral("Descrição"), {180, 900, 795, 195});
    auto* descricao = lineEdit(this, QStringLiteral("txtDescricao"), {180, 1140, 4050, 360}, 30);
    QGroupBox* fraTipo =
        ui::groupBox(this, QStringLiteral("Frame1"), QStringLiteral("Tipo"), {180, 1620, 2475, 615});
    QRadioButton* optRendimento = ui::radioButton(fraTipo, QStringLiteral("optRendimento"),
                                                  QStringLiteral("Rendimento"), {60, 240, 1215, 255});
    QRadioButton* optDesconto = ui::radioButton(fraTipo, QStringLiteral("optDesconto"),
                                                QStringLiteral("Desconto"), {1320, 240, 1095, 255});
    label(this, QStringLiteral("Label3"), QStringLiteral("Percentula p/ H.E."),
          {2820, 1620, 1410, 195});
    // No maximum length is passed, unlike for the code and description boxes. A QLineEdit limit
    // also cuts text set by the program, so with a limit of six a formatted 1234,56 would lose its
    // last digit; a validator restrains typing only.
    txtFormula1Percentual =
        lineEdit(this, QStringLiteral("txtFormula1Percentual"), {2820, 1860, 1410, 360});
    // Six characters typed; the two-decimal form of a larger number is shown whole.
    txtFormula1Percentual->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,6}")), this));
    txtFormula1Percentual->installEventFilter(this);
    QCheckBox* chkFormulaSempre =
        ui::checkBox(this, QStringLiteral("chkFormulaSempre"),
                     QStringLiteral("Se evento Hora Extra, faz parte da compensação"),
                     {180, 2400, 4035, 495});
    DataGrid1->setGeometry(ui::Twips{180, 3120, 4095, 2955}.pixels());

    DeclaraChave(txtCodigo, false);
    DeclaraDescricao(descricao);
    // A type the table does not know, or none, shows and saves as a deduction.
    campos()
        .opcoes(QStringLiteral("Tipo"), {{optRendimento, QStringLiteral("R")},
                                         {optDesconto, QStringLiteral("D")}})
        .paraVazio(optDesconto)
        .paraOutros(optDesconto);
    campos().decimal(QStringLiteral("Formula1Percentual"), txtFormula1Percentual,
                     kMascaraPercentual);
    campos().marca(QStringLiteral("FormulaSempre"), chkFormulaSempre);
    Obrigatorio(txtCodigo, QStringLiteral("Código é um campo obrigatório!"));
    AjustaAoTexto(this);
    // Loading comes last because the fields it fills must already be created and bound to their
    // columns.
    Carrega();
}

// FocusIn brings the plain form; every other event of the box goes to VerificaAoSair, which is
// given the event along with the check to run. Nothing is swallowed here: the base filter still
// receives each event and decides the result.
bool FrmEventosFiscal::eventFilter(QObject* o, QEvent* e) {
    if (o == txtFormula1Percentual) {
        if (e->type() == QEvent::FocusIn) {
            if (FocoDoOperador(e) && !emAcao() && !descarregada())
                Protegido([this] { txtFormula1Percentual_GotFocus(); });
        } else {
            VerificaAoSair(e, [this] { txtFormula1Percentual_LostFocus(); });
        }
    }
    return JanelaReferencia::eventFilter(o, e);
}

// While it has the focus the box holds the plain number, to be edited as typed.
void FrmEventosFiscal::txtFormula1Percentual_GotFocus() {
    // A disabled box cannot be edited, so it keeps its formatted text.
    if (!txtFormula1Percentual->isEnabled()) return;
    txtFormula1Percentual->setText(PercentualAoEntrar(txtFormula1Percentual->text()));
}

void FrmEventosFiscal::txtFormula1Percentual_LostFocus() { FormataPercentual(); }

// PercentualAoSair gives either the formatted text or no value. Without a value the text stays as
// typed for correction, and the false result makes ValidaCampos refuse the save.
bool FrmEventosFiscal::FormataPercentual() {
    const std::optional<QString> formatado = PercentualAoSair(txtFormula1Percentual->text());
    if (formatado) {
        txtFormula1Percentual->setText(*formatado);
        return true;
    }
    Mensagem(kMensagemPercentualInvalido);
    if (txtFormula1Percentual->isEnabled()) {
        txtFormula1Percentual->setFocus();
        // Qt sends no FocusIn to a box that already has the focus, as can happen on a save from
        // the toolbar, so the plain form is put back by a direct call.
        txtFormula1Percentual_GotFocus();
    }
    return false;
}

// The save checks the percentage again: the toolbar takes no focus, so the box may never
// have been left.
bool FrmEventosFiscal::ValidaCampos() { return FormataPercentual(); }
