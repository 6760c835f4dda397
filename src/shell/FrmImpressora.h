#pragma once
// Printer selection "Configurar Impressora": the current printer among the installed ones,
// and the general quick-print target (dnvParametroGeral.DiretorioImpressaoRapida).
#include "shell/JanelaBarraFer.h"
#include "platform/db/Recordset.h"
#include <QString>
#include <QWidget>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmImpressora : public QWidget, public JanelaBarraFer, public JanelaAtivavel {
    Q_OBJECT
public:
    explicit FrmImpressora(QWidget* parent = nullptr);
    ~FrmImpressora() override;

    // Only "terminar" acts: the selection is closed and the window unloads.
    void BarraFer(const QString& acao) override;
    // Flag string, normal size; on the first activation the printer list, the current
    // printer and the stored target; every time the audit codes.
    void Ativacao() override;

    // The buttons' clicks.
    void cmdOK_Click();
    void cmdCancela_Click();

    QString mBotoes;
    db::Recordset mRsParametro;

protected:
    // Enter presses cmdOK, the window's default button, from any of its boxes.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* Label1;
    QLineEdit* txtImpressoraAtual;
    QLabel* Label2;
    QComboBox* lstImpressoras;
    QLabel* Label3;
    QLineEdit* txtDiretorioImpressaoRapida;
    QPushButton* cmdOK;
    QPushButton* cmdCancela;
};

// Registers FrmImpressora (menu "Configurar &Impressora" and the printer button of the
// second toolbar) and FrmCracha (menu "&Emissão de Crachás") with the window registry. The
// report preview registers itself when a listing first opens it.
void RegistraJanelasImpressao();
