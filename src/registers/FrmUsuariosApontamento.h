#pragma once
// "Usuários": the users of the system (DNVUSUARIOS), each with a password kept only as a
// hash, the company and structure lists that limit what the user sees, and the permission
// string shown on the grid of check boxes. The login reads the rows written here.
#include "JanelaCadastro.h"

class GradePermissoes;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class FrmUsuariosApontamento : public JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmUsuariosApontamento(QWidget* parent = nullptr);
    ~FrmUsuariosApontamento() override;

    // The permission string of the user shown or edited.
    QString mPermissoes;
    // The look-up key: the typed code blank-padded to 15 characters.
    QString mCodigoUsuario;
    // Consecutive failed confirmations of the password.
    short mTentativasSenha = 0;
    db::Recordset mRsEmpresas;
    db::Recordset mRsEstruturas;
    QTableView* DataGrid2 = nullptr;
    QTableView* DataGrid3 = nullptr;

    // The grid shown from mPermissoes, and mPermissoes built from the grid.
    void CarregaPermissoes();
    void MontaPermissoes();

    // Field events (tests call them as the focus and the clicks would).
    void txtCodigo_LostFocus();
    void txtSenha_LostFocus();
    void txtConfirmaSenha_LostFocus();
    void txtEmpresas_LostFocus();
    void txtEstruturas_GotFocus();
    void txtEstruturas_LostFocus();
    void cmdEmpresas_Click();
    void cmdEstruturas_Click();
    void DataGrid2_DblClick(int linha);
    void DataGrid3_DblClick(int linha);
    void cmdMarcar_Click(bool marcar);

protected:
    void Carrega() override;
    QString SqlPrincipal(QVariantList& valores) const override;
    void ZeraCampos() override;
    void HabilitaCampos(bool habilitado) override;
    void MostraChave() override;
    void MostraCampos() override;
    void GravaCampos() override;
    QVariant ChaveDigitada() const override;
    void PreparaProcura() override;
    bool VerificaObrigatorios() override;
    bool ValidaCampos() override;
    QString ChaveAuditoria() const override;
    bool LocalizaChave(const QVariant& chave) override;
    bool VerificaDuplicidade() override;
    QWidget* CampoChave() const override;
    QWidget* PrimeiroCampoAlteracao() const override;
    void GravaVinculados() override;
    QString ImpedimentoExclusao() override;
    void PrimeiraAba() override;
    void ListaRegistros() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montaTela();
    void declaraCampos();
    bool achaUsuario(const QString& digitado);
    // The company list's one code when it names an existing company; empty otherwise.
    QString empresaDasEstruturas();
    void abreEstruturas(const QString& empresa);
    void mostraGradeEscolha(QTableView* grade);
    bool confereEmpresas();
    bool confereEstruturas(bool aoGravar);
    bool senhaMantida() const;

    QGroupBox* Frame1;
    QLineEdit* txtCodigo;
    QLineEdit* txtSenha;
    QLineEdit* txtConfirmaSenha;
    QGroupBox* Frame2;
    QLineEdit* txtEmpresas;
    QPushButton* cmdEmpresas;
    QLineEdit* txtEstruturas;
    QPushButton* cmdEstruturas;
    GradePermissoes* SSTab1;
    QGroupBox* Frame9;
    QCheckBox* chkAutomatico[6];
    QPushButton* cmdMarcar;
    QPushButton* cmdDesmarcar;
    class GradeRecordset* m_modeloEmpresas = nullptr;
    class GradeRecordset* m_modeloEstruturas = nullptr;
    bool m_estruturasEntradas = false;   // the structure list was entered: its leave checks
    QString m_senhaGravar;               // the hash the save writes; empty keeps Senha
    bool m_retiraAdministracao = false;  // the change takes the users register from its user
};
