#pragma once
// "Feriados Regionais (por Empresa)": the regional holidays of the company that was current
// when the window opened (dnvFeriadosRegionais), drawn with the national ones; a national
// holiday can be neither marked nor unmarked here.
#include "JanelaFeriados.h"

class FrmFeriadosRegionais : public JanelaFeriados {
    Q_OBJECT
public:
    // Opens on the current company; with none it says so and gives nullptr.
    static FrmFeriadosRegionais* Abre();

    int mEmpresa = 0;
    db::Recordset mRsFeriadosRegionais;

protected:
    explicit FrmFeriadosRegionais(int empresa, QWidget* parent = nullptr);
    void AbreSelecoes() override;
    void Alterna(const QDate& d, const QString& t) override;
    void Desenha() override;
    void FechaSelecoes() override;
};
