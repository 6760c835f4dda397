#pragma once
// "Empresas": the register of companies (dnvEmpresas, key Codigo): identity, address, the
// definition of the six organisational-structure levels, three folders and the three
// time-keeping defaults. The selection holds the companies of the user's company list.
#include "JanelaCadastro.h"
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
namespace ui { class MaskedEdit; }

class FrmEmpresasApontamento : public JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmEmpresasApontamento(QWidget* parent = nullptr);
    ~FrmEmpresasApontamento() override;

    // Set by a field check that rejects its value; cleared by Grava before it checks.
    bool mCampoInvalido = false;
    db::Recordset mRsListaEstados, mRsListaHorarios, mRsListaRegras, mRsListaEventos;

    // Field events (the window's own handlers; tests call them as the focus would).
    void txtCodigo_GotFocus();
    void txtCodigo_LostFocus();
    void txtInscricao_GotFocus();
    void txtInscricao_LostFocus();
    void txtCPFResponsavel_LostFocus();
    void lstEstado_LostFocus();
    // k: 0 schedules, 1 rules, 2 event tables.
    void lstApontamento_LostFocus(int k);
    void lstApontamento_DropDown(int k);
    void txtEOTamanho_Change(int k);
    void txtEODescricao_Change(int k);
    void txtInternet_LostFocus();
    void OptDiretorio_Click(int i);
    void cmdProcurarArquivo_Click();

protected:
    void ZeraCampos() override;
    void MostraCampos() override;
    void MostraCamposConsulta() override;
    void CarregaListas() override;
    void RecarregaListas() override;
    bool VerificaObrigatorios() override;
    bool ValidaCampos() override;
    QWidget* PrimeiroCampoAlteracao() const override;
    QString SqlPrincipal(QVariantList& valores) const override;
    QString ImpedimentoExclusao() override;
    void ExcluiVinculados(const QVariant& chaveExcluida) override;
    void AposExclusao(const QVariant& chaveExcluida) override;
    void AposGravar() override;
    void PrimeiraAba() override;
    void ListaRegistros() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void leListas();
    bool m_listasLidas = false;
    void montaTela();
    void declaraCampos();
    bool verificaLista(int k, bool aoSair);
    void estreitaLista(int k);
    void ajustaMascaraInscricao();
    void tornaCorrente(const db::Recordset& rs);
    void focaCampo(QWidget* campo);

    QTabWidget* SSTab1;
    ui::MaskedEdit* txtCodigo;
    QLineEdit* txtRazaoSocial;
    QCheckBox* OptCNPJ;
    QCheckBox* OptCEI;
    ui::MaskedEdit* txtInscricao;
    QLineEdit* txtAtividadeEconomica;
    std::array<QLineEdit*, 6> txtEOTamanho{};
    std::array<QLineEdit*, 6> txtEODescricao{};
    std::array<QComboBox*, 3> lstApontamento{};   // schedules, rules, event tables
    std::array<QLabel*, 3> lblApontamento{};
    QLineEdit* txtEndereco;
    QLineEdit* txtNumero;
    QLineEdit* txtComplemento;
    QLineEdit* txtBairro;
    ui::MaskedEdit* txtCEP;
    QLineEdit* txtCidade;
    QComboBox* lstEstado;
    ui::MaskedEdit* txtFone;
    ui::MaskedEdit* txtFax;
    QLineEdit* txtResponsavel;
    ui::MaskedEdit* txtCPFResponsavel;
    QLineEdit* txtInternet;
    std::array<QRadioButton*, 3> OptDiretorio{};
    std::array<QLineEdit*, 3> txtDiretorio{};
    QPushButton* cmdProcurarArquivo;
    QGroupBox* Frame17;
    QLabel* Label34;
    QProgressBar* ProgressBar1;
};
