#pragma once
// "Transferência de Empregados entre Empresas": moves one active employee to another company
// through its own three buttons; it takes no toolbar action. Each entry is checked when it
// loses the focus, and every check runs again at "Confirma" (TransferenciaEmpregado.h).
#include "TransferenciaEmpregado.h"
#include "shell/JanelaBarraFer.h"
#include <QWidget>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui { class DataOpcional; }

class FrmTransferenciaApontamento : public QWidget, public JanelaAtivavel {
    Q_OBJECT
public:
    // The window, loaded; nullptr (with the message shown) when there is no company or no
    // termination cause "31".
    static FrmTransferenciaApontamento* Abre();

    void Ativacao() override;

    QComboBox* txtEmpresaOrigem;
    QComboBox* txtEmpregadoOrigem;
    QDateEdit* dtpDataRescisao;
    ui::DataOpcional* dtpDataAviso;  // unticked keeps the origin row's notice date
    QLineEdit* txtCausaRescisao;
    QComboBox* txtEmpresaDestino;
    QLineEdit* txtEmpregadoDestino;
    QDateEdit* dtpDataAdmissao;
    QPushButton* cmdConfirma;
    QPushButton* cmdCancela;
    QPushButton* cmdFinaliza;

    void cmdConfirma_Click();
    void cmdCancela_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;  // at the top-left corner of the main window

private:
    FrmTransferenciaApontamento();
    bool Carrega();
    void txtEmpresaOrigem_LostFocus();
    void txtEmpregadoOrigem_LostFocus();
    void txtEmpresaDestino_LostFocus();
    void txtEmpregadoDestino_LostFocus();
    void Recusa(const QString& mensagem, QWidget* foco);
    void Aguarde(const QString& legenda);
    void FimAguarde();
    void Protegido(const std::function<void()>& acao);

    TransferenciaEmpregado m_transferencia;
    QList<ItemTransferencia> m_empresas;
    QList<ItemTransferencia> m_empregados;
    int m_empresaOrigem = 0;  // the accepted origin company whose employees are listed
    QFrame* m_aguarde;
    QLabel* m_legendaAguarde;
    bool m_emVerificacao = false;
    bool m_colocada = false;
};
