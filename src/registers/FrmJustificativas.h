#pragma once
// The justification-code register: each code's description and clock function.
#include "JanelaCodigoNumerico.h"

class FrmJustificativas : public JanelaCodigoNumerico {
    Q_OBJECT
public:
    explicit FrmJustificativas(QWidget* parent = nullptr);
};
