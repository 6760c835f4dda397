/*
 * Builds the frame's controls from the measurements a window passes in, and wires them so that a
 * change in one adjusts the others. The constructor creates and places the controls, then connects
 * the quick and graphic boxes, the file option and the chooser button. Padroes puts the choices
 * back to their starting state, partly through those same connections, and Le copies the controls'
 * current state into a plain Escolha that no longer depends on the widgets.
 */
#include "QuadroSaida.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ui {

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

// The controls in the order the operator tabs through them.
QuadroSaida::QuadroSaida(QWidget* janela, const Desenho& d) : QGroupBox(U("Saída"), janela) {
    setObjectName(QStringLiteral("Frame1"));
    setGeometry(d.quadro.pixels());
    // Right edge shared by the stretched controls. With a frame 7000 twips wide it is 6880, so the
    // graphic box, starting at 3720, gets 3160.
    const int direita = d.quadro.width - 120;
    optSaidaImpressora = radioButton(this, QStringLiteral("optSaidaImpressora"), U("Impressora =>"), {120, 360, 1560, 255});
    chkMatricial = checkBox(this, QStringLiteral("chkMatricial"), U("Rápida (matricial)"), {1740, 360, 1920, 255});
    chkDeskJetLaser = checkBox(this, QStringLiteral("chkDeskJetLaser"), U("Gráfica"), {3720, 360, direita - 3720, 255});
    Frame6 = new QFrame(this);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    Frame6->setGeometry(twipsRect(1740, 660, direita - 1740, 315));
    // Positions here count from Frame6's own left edge, which is why 1740 comes off the width
    // again.
    OptRetrato = radioButton(Frame6, QStringLiteral("OptRetrato"), U("Retrato"), {0, 30, 1500, 255});
    OptPaisagem = radioButton(Frame6, QStringLiteral("OptPaisagem"), U("Paisagem"), {1980, 30, direita - 1740 - 1980, 255});
    optSaidaArquivo = radioButton(this, QStringLiteral("optSaidaArquivo"), U("Arquivo        =>"),
                                  {120, d.topoArquivo + 45, 1560, 255});
    txtArquivo = lineEdit(this, QStringLiteral("txtArquivo"), {1740, d.topoArquivo, d.larguraArquivo, 315});
    cmdProcurarArquivo = button(this, QStringLiteral("cmdProcurarArquivo"), U("..."),
                                {1740 + d.larguraArquivo + 60, d.topoArquivo, 420, 315});
    chkVisualisaAntes = checkBox(this, QStringLiteral("chkVisualisaAntes"), d.legendaVisualisa,
                                 {120, d.topoVisualisa, d.larguraVisualisa, 255});
    // Without this box chkPDF stays null, so any use of it needs a null test, as in Le.
    if (d.formatoPdf)
        chkPDF = checkBox(this, QStringLiteral("chkPDF"), U("Formato PDF"), {direita - 1800, d.topoVisualisa, 1800, 255});

    // The printer and the file are one choice. Left to themselves the two would count the
    // orientation's pair below them as theirs: going back to the printer would uncheck
    // neither the file nor the orientation, and the run would still write the file.
    auto* destino = new QButtonGroup(this);
    destino->addButton(optSaidaImpressora);
    destino->addButton(optSaidaArquivo);

    // Each box sets the other to its opposite. The echo ends by itself, because toggled is emitted
    // only when the state really changes.
    connect(chkMatricial, &QCheckBox::toggled, this, [this](bool v) { chkDeskJetLaser->setChecked(!v); });
    connect(chkDeskJetLaser, &QCheckBox::toggled, this, [this](bool v) { chkMatricial->setChecked(!v); });
    // Focus moves only in a visible window, so choosing the file while the window is still hidden
    // leaves the focus alone.
    connect(optSaidaArquivo, &QRadioButton::toggled, this, [this, janela](bool v) {
        txtArquivo->setEnabled(v);
        cmdProcurarArquivo->setEnabled(v);
        if (v && janela->isVisible())
            txtArquivo->setFocus();
    });
    // The measurements are captured by copy, since the caller's Desenho may be gone by the time of
    // a click.
    connect(cmdProcurarArquivo, &QPushButton::clicked, this, [this, d] {
        const QString nome =
            d.escolheGravacao
                ? Dialogs::current().saveFileName(d.tituloEscolha, txtArquivo->text(), d.filtroEscolha)
                : Dialogs::current().openFileName(d.tituloEscolha, QString(), d.filtroEscolha);
        // An empty result keeps the name already typed.
        if (!nome.isEmpty())
            txtArquivo->setText(nome);
        if (d.escolheGravacao)
            txtArquivo->setFocus();
    });
}

void QuadroSaida::Padroes(bool grafica) {
    optSaidaImpressora->setChecked(true);
    // Both boxes are set explicitly: when both start unchecked, unchecking this one emits nothing
    // and would not check the other.
    chkDeskJetLaser->setChecked(grafica);
    chkMatricial->setChecked(!grafica);
    OptPaisagem->setChecked(true);
    chkVisualisaAntes->setChecked(true);
    // Disabled directly, because the file option emits no toggled when it was already off, as on
    // the first activation.
    txtArquivo->setEnabled(false);
    cmdProcurarArquivo->setEnabled(false);
}

QuadroSaida::Escolha QuadroSaida::Le() const {
    Escolha e;
    e.arquivo = optSaidaArquivo->isChecked();
    // The name is copied even when the printer is chosen, so arquivo decides whether it counts.
    e.nomeArquivo = txtArquivo->text();
    e.matricial = chkMatricial->isChecked();
    e.retrato = OptRetrato->isChecked();
    e.paisagem = OptPaisagem->isChecked();
    e.visualisaAntes = chkVisualisaAntes->isChecked();
    e.pdf = chkPDF && chkPDF->isChecked();
    return e;
}

}  // namespace ui
