#pragma once
// "Feriados Nacionais": the national holidays (dnvFeriadosNacionais, one row per date) on a
// six-month calendar; a click on a day of the loaded range stores it or deletes its row.
#include "JanelaFeriados.h"

class FrmFeriadosNacionais : public JanelaFeriados {
    Q_OBJECT
public:
    explicit FrmFeriadosNacionais(QWidget* parent = nullptr);

protected:
    void AbreSelecoes() override;
    void Alterna(const QDate& d, const QString& t) override;
    void Desenha() override;
};
