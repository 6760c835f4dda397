#pragma once
// "Banco de Horas - Lançamentos": the manual movements (Tipo "M") of the hours bank of the
// company the window opened with, one employee at a time. The navigation walks the employee
// list; the entries inserted, changed and deleted are the shown employee's movements, each
// action one transaction. Automatic and excuse movements are shown and counted in the
// balance, never written here.
#include "core/PeriodoEmpresa.h"
#include "registers/JanelaCadastro.h"
#include <QHash>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

class FrmBancoHorasLancamentos : public JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmBancoHorasLancamentos(QWidget* parent = nullptr);
    ~FrmBancoHorasLancamentos() override;

    // Events, as the focus and the clicks run them (tests call them the same way).
    void txtCodigo_LostFocus();
    void txtHoras_GotFocus();
    void txtHoras_LostFocus();
    void DataGrid1_RowClick(int linha);

    // The grid's caption ("Lançamentos Banco de Horas - Saldo Atual: -0,45").
    QString legendaGrade() const;
    int empresa() const { return mEmpresa; }

    db::Recordset& mRsBancoHoras = mRsPrincipal;
    db::Recordset mRsEmpregados, mRsLancamentos;
    int m_empregadoBanco = -1;  // whose movements mRsBancoHoras holds
    std::int64_t mSaldoBH = 0;  // minutes

    QComboBox* txtCodigo = nullptr;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtEstrutura = nullptr;
    QLineEdit* txtAdmissao = nullptr;
    QLineEdit* txtFuncao = nullptr;
    QDateEdit* dtpDataLancamento = nullptr;
    QRadioButton* optDebito = nullptr;
    QRadioButton* optCredito = nullptr;
    QLineEdit* txtHoras = nullptr;
    QLineEdit* txtHistorico = nullptr;
    QGroupBox* Frame17 = nullptr;
    QLabel* Label34 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void Carrega() override;
    QString SqlPrincipal(QVariantList& valores) const override;
    db::Recordset& SelecaoNavegacao() override { return mRsEmpregados; }
    void ZeraCampos() override;
    void HabilitaCampos(bool habilitado) override;
    void MostraRegistro() override;
    void Inclui() override;
    void Altera() override;
    void Exclui() override;
    void Procura() override;
    void Confirma() override;
    void Grava() override;
    void Cancela(const QString& pergunta) override;
    QWidget* CampoChave() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QDate DataPropostaLancamento() const;
    void montaTela();
    void CarregaEmpregados();
    void MostraEmpregado();
    void MostraLancamento();
    void AbreLancamentos(int empregado);
    void AbreBanco(int empregado);  // mRsBancoHoras on the employee's movements
    void GravaCampos() override;
    bool LancamentoNaMao() const;
    bool LocalizaLancamento(int empregado, const QString& data, const QString& sequencia);
    void UltimoLancamento(int empregado);
    int CodigoDaCaixa() const;
    QString ChaveDaLinha() const;

    int mEmpresa = 0;
    QHash<QString, QString> m_estruturas;
    PeriodoEmpresa m_periodo;  // the company's period in use, read at the load
    QLabel* lblDataGrid1 = nullptr;
    GradeRecordset* m_grade = nullptr;
    bool m_mostraLancamento = false;  // the entry boxes show the entry at hand
};
