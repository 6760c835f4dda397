#pragma once
// The time-clock register: each clock's number, description and manufacturing number.
#include "JanelaCodigoNumerico.h"

class FrmRelogiosPonto : public JanelaCodigoNumerico {
    Q_OBJECT
public:
    explicit FrmRelogiosPonto(QWidget* parent = nullptr);
};
