/*
 * Asks for the layout of the company listing and hands the answer over in globals.
 * OpcoesRelatorioEmpresas drops the result of exec(), so the caller learns of a confirmation only
 * from gRelatorioConfirmado and has to preset it before the call.
 */
#include "FrmRelEmpresasApontamento.h"
#include "platform/ui/Twips.h"
#include "core/Globals.h"
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

// Only "R" in gTipoRelatorio starts on Resumido; another value, an empty one included, starts on
// Completo.
FrmRelEmpresasApontamento::FrmRelEmpresasApontamento(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmRelEmpresasApontamento"));
    setWindowTitle(QStringLiteral("Relatório de Empresas"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ui::twipsSize(3900, 1710));
    auto* tipo = new QGroupBox(QStringLiteral("Tipo de Relatório"), this);
    tipo->setGeometry(ui::twipsRect(120, 60, 2280, 1440));
    OptResumido = new QRadioButton(QStringLiteral("Resumido "), tipo);
    OptResumido->setObjectName(QStringLiteral("OptResumido"));
    OptResumido->setGeometry(ui::twipsRect(240, 360, 1800, 300));
    OptCompleto = new QRadioButton(QStringLiteral("Completo"), tipo);
    OptCompleto->setObjectName(QStringLiteral("OptCompleto"));
    OptCompleto->setGeometry(ui::twipsRect(240, 840, 1800, 300));
    (gTipoRelatorio == QLatin1String("R") ? OptResumido : OptCompleto)->setChecked(true);

    auto* confirma = new QPushButton(QStringLiteral("&Confirma"), this);
    confirma->setObjectName(QStringLiteral("BtnConfirma"));
    confirma->setGeometry(ui::twipsRect(2580, 180, 1200, 375));
    confirma->setDefault(true);
    auto* cancela = new QPushButton(QStringLiteral("C&ancela"), this);
    cancela->setObjectName(QStringLiteral("BtnCancela"));
    cancela->setGeometry(ui::twipsRect(2580, 720, 1200, 375));
    connect(confirma, &QPushButton::clicked, this, [this] { this->confirma(); });
    // Goes straight to reject(), the same way out as Esc, so neither global is written.
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
}

// The type is stored together with the "S", so a caller that finds the confirmation also finds the
// layout that goes with it.
void FrmRelEmpresasApontamento::confirma() {
    gTipoRelatorio = OptCompleto->isChecked() ? QStringLiteral("C") : QStringLiteral("R");
    gRelatorioConfirmado = QStringLiteral("S");
    accept();
}

void OpcoesRelatorioEmpresas() {
    FrmRelEmpresasApontamento d(QApplication::activeWindow());
    d.exec();
}
