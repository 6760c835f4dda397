#pragma once
// "Eventos (Rendimentos/Descontos)": the payroll events (dnvEventos) with their type, the
// overtime percentage and whether an overtime event's hours take part in the monthly
// compensation.
#include "JanelaReferencia.h"

class QCheckBox;
class QRadioButton;

class FrmEventosFiscal : public JanelaReferencia {
    Q_OBJECT
public:
    explicit FrmEventosFiscal(QWidget* parent = nullptr);

    // The percentage box's GotFocus and LostFocus (tests call them as the focus would).
    void txtFormula1Percentual_GotFocus();
    void txtFormula1Percentual_LostFocus();

protected:
    bool ValidaCampos() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The percentage box's text in its two-decimal form; false (the message shown, the focus
    // back in the box) when it is not a number.
    bool FormataPercentual();

    QLineEdit* txtFormula1Percentual = nullptr;
};
