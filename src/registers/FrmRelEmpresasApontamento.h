#pragma once
// The options of the company listing: the summary or the complete layout, then go ahead or
// give up. Shown modally; it starts from gTipoRelatorio and, on going ahead, sets
// gTipoRelatorio ("R" or "C") and gRelatorioConfirmado ("S"); giving up leaves
// gRelatorioConfirmado as it was.
#include <QDialog>

class QRadioButton;

class FrmRelEmpresasApontamento : public QDialog {
    Q_OBJECT
public:
    explicit FrmRelEmpresasApontamento(QWidget* parent = nullptr);

private:
    void confirma();
    QRadioButton* OptResumido;
    QRadioButton* OptCompleto;
};

// Shows the options dialog and waits for it.
void OpcoesRelatorioEmpresas();
