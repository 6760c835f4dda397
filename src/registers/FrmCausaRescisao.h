#pragma once
// "Causas de Rescisão": the termination causes (dnvCausaRescisao); no grid view.
#include "JanelaReferencia.h"

class FrmCausaRescisao : public JanelaReferencia {
    Q_OBJECT
public:
    explicit FrmCausaRescisao(QWidget* parent = nullptr);
};
