#pragma once
// "Estrutura Organizacional": the tree of organisational-structure nodes of the company that
// was current when the window opened (dnvEstruturaOrganizacional, key CodigoEmpresa +
// CodigoEstrutura). The window lays its code boxes out from the company's level definition,
// takes a new node's code level by level under an existing parent, and keeps each node's
// name and time-keeping defaults. For the "OVU" variant it also clones a first-level branch.
#include "JanelaCadastro.h"
#include "RegrasEstrutura.h"
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmEstruturaOrganizacional : public JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmEstruturaOrganizacional(QWidget* parent = nullptr);
    ~FrmEstruturaOrganizacional() override;

    // The company the window works on, fixed when it opens.
    int mEmpresa = 0;
    std::array<int, 6> mTamanhoNivel{};
    std::array<QString, 6> mDescricaoNivel;
    int mTamanhoEstrutura = 0;
    int mAltura = 6660;
    int mLargura = 5970;
    db::Recordset mRsHorarios, mRsRegras, mRsEventosApontamento;

    // Field events (tests call them as the focus would).
    void txtEOCodigo_LostFocus(int k);
    void lstApontamento_LostFocus(int k);   // 0 schedules, 1 rules, 2 event tables
    void txtEODe_LostFocus();
    void txtEOPara_LostFocus();
    void cmdEOConfirma_Click();

    bool cloneVisivel() const;

protected:
    void Carrega() override;
    void Inclui() override;
    QString SqlPrincipal(QVariantList& valores) const override;
    void ZeraCampos() override;
    void HabilitaCampos(bool habilitado) override;
    void MostraChave() override;
    QVariant ChaveDigitada() const override;
    void PreparaProcura() override;
    bool VerificaObrigatorios() override;
    bool ValidaCampos() override;
    void GravaChave() override;
    QString ChaveAuditoria() const override;
    bool ChaveExiste(const QVariant& chave) override;
    bool VerificaDuplicidade() override;
    QWidget* CampoChave() const override;
    QWidget* PrimeiroCampoAlteracao() const override;
    QString ImpedimentoExclusao() override;
    void ListaRegistros() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montaTela();
    void declaraCampos();
    void leDefinicaoEmpresa();
    void carregaListas();
    void aplicaNiveis();
    void preparaClone();
    void limpaClone();
    QString nomeDoNo(const QString& codigo);
    bool verificaLista(int k);
    QString codigoDigitado() const;

    std::array<QLineEdit*, 6> txtEOCodigo{};
    std::array<QLabel*, 6> lblEODescricao{};
    std::array<QLabel*, 6> lblEONome{};
    QLabel* Label3;
    QLineEdit* txtNome;
    QLabel* Label2;
    QLineEdit* txtCodigoContabil;
    QGroupBox* Frame1;
    std::array<QComboBox*, 3> lstApontamento{};
    QGroupBox* Frame2;
    QLabel* lblEODe;
    QLineEdit* txtEODe;
    QLabel* lblEONomeDe;
    QLabel* lblEOPara;
    QLineEdit* txtEOPara;
    QLineEdit* txtEONomePara;
    QPushButton* cmdEOConfirma;
    QString m_origemAceita;    // the clone's accepted source code
    QString m_destinoAceito;   // the clone's accepted target code
};
