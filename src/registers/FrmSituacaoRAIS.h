#pragma once
// "Situação do Empregado": the employee situations (dnvSituacaoRAIS); the payroll system
// keeps their movement codes.
#include "JanelaReferencia.h"

class FrmSituacaoRAIS : public JanelaReferencia {
    Q_OBJECT
public:
    explicit FrmSituacaoRAIS(QWidget* parent = nullptr);
};
