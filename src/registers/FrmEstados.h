#pragma once
// "Unidades da Federação": the states (dnvEstados) with their postcode prefix ranges.
#include "JanelaReferencia.h"

class FrmEstados : public JanelaReferencia {
    Q_OBJECT
public:
    explicit FrmEstados(QWidget* parent = nullptr);
};
