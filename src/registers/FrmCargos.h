#pragma once
// "Cargos / Funções": the job titles (dnvCargo) with their occupation code of the 2002
// classification, picked from dnvCBO2002, which the window reads once per opening.
#include "JanelaReferencia.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;

class FrmCargos : public JanelaReferencia {
    Q_OBJECT
public:
    explicit FrmCargos(QWidget* parent = nullptr);

    void Ativacao() override;
    // The pick list's LostFocus (tests call it as the focus would).
    void lstNovoCBO_LostFocus();

    // Filled from dnvCBO2002 at load, kept open for the pick list's check.
    db::Recordset mRsCBO2002;

protected:
    void Carrega() override;
    void Procura() override;
    bool ValidaCampos() override;
    QString BotoesDaJanela(const QString& botoes) const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CarregaTabelaCBO();
    // The occupation code of the list's text: blank, or one of dnvCBO2002; otherwise the
    // message and the focus back on the list.
    bool ConfereCBO();

    QComboBox* lstNovoCBO = nullptr;
    QGroupBox* fraAguarde = nullptr;
    QLabel* lblAguarde = nullptr;
    QProgressBar* prgAguarde = nullptr;
};
