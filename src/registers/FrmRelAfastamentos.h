#pragma once
// "Relatório de Afastamentos (Empregados)": the options of the leave listing. Shown modally;
// on confirmation it sets the listing's shared variables (gTipoRelatorio, the code, date and
// reason filters, the E/OU choices) and gRelatorioConfirmado "S"; cancelling sets "N",
// closing by its close box leaves it as the listing preset it.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QRadioButton;
namespace ui { class DataOpcional; }

class FrmRelAfastamentos : public QDialog {
    Q_OBJECT
public:
    explicit FrmRelAfastamentos(QWidget* parent = nullptr);

    // Handlers (tests call them as the events would).
    void BtnConfirma_Click();
    void BtnCancela_Click();
    void txtCodigo_LostFocus(QComboBox* caixa);
    void chkOrdem_Click(QCheckBox* clicada);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void carregaListas();

    QComboBox* txtCodigoI;
    QComboBox* txtCodigoF;
    QRadioButton* OptCondicaoE;
    QRadioButton* OptCondicaoOu;
    QRadioButton* optCondicaoE1;
    QRadioButton* optCondicaoOu1;
    ui::DataOpcional *dtpDataI, *dtpDataF, *dtpDataRI, *dtpDataRF;
    QComboBox* txtMotivo;
    QRadioButton* OptImpTodos;
    QRadioButton* OptImpAtivos;
    QRadioButton* OptImpDesligados;
    QCheckBox* chkOrdemCodigo;
    QCheckBox* chkOrdemNome;
    QGroupBox* Frame17;
    QLabel* Label34;
    QProgressBar* ProgressBar1;
};

// Shows the options dialog and waits for it.
void OpcoesRelatorioAfastamentos();
