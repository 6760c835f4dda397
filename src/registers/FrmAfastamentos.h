#pragma once
// "Afastamentos (Empregados)": the leaves of absence of the current company's employees
// (dnvAfastamentos, key CodigoEmpresa, CodigoEmpregado, DataSaida) with their eSocial
// accident and medical-certificate data, on four pages. Only leaves of employees within the
// user's structures are shown; a save writes the leave and the leave columns of the
// employee's row together.
#include "JanelaCadastro.h"
#include "platform/ui/Controles.h"
#include "RegrasAfastamento.h"
#include <QHash>
#include <array>
#include <map>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QTabWidget;
namespace ui { class DataOpcional; class MaskedEdit; }

class FrmAfastamentos : public JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmAfastamentos(QWidget* parent = nullptr);
    ~FrmAfastamentos() override;

    // What the load read: the reasons, the structure nodes and length, the employees that
    // may be shown (read again after each save and delete).
    TabelasCarregadas mTabelas;
    db::Recordset mRsEmpregado;  // the employee typed in insert mode
    int mTamanhoEstrutura = 0;
    // The record view shows no leave although the selection stands on a row (only hidden
    // leaves lay ahead).
    bool mSemRegistro = false;

    // Field events (the window's own handlers; tests call them as the focus would).
    void txtCodigo_LostFocus();
    void dtpDataSaida_LostFocus();
    void lstMotivoAfastamento_LostFocus();
    void lstTipoAfastamento_LostFocus();
    void lstEstruturaOrganizacional_LostFocus();
    // The combo's text cut to the characters it keeps.
    void Lista_LostFocus(QComboBox* lista);
    // Pages that follow the focus.
    void Campo_GotFocus(QWidget* campo);

protected:
    QString SqlPrincipal(QVariantList& valores) const override;
    void ZeraCampos() override;
    void HabilitaCampos(bool habilitado) override;
    void MostraCampos() override;
    void MostraCamposConsulta() override;
    void AjustaCamposAlteracao() override {}
    QVariant ChaveDigitada() const override;
    QString ChaveAuditoria() const override;
    bool LocalizaChave(const QVariant& chave) override;
    QWidget* CampoChave() const override;
    void PreparaProcura() override;
    QString BotoesDaJanela(const QString& botoes) const override;
    void MostraRegistro() override;
    void Altera() override;
    void Exclui() override;
    void Confirma() override;
    bool VerificaObrigatorios() override;
    bool ValidaCampos() override;
    bool ChaveExiste(const QVariant& chave) override;
    void GravaChave() override;
    void GravaVinculados() override;
    void AposGravar() override;
    void ExcluiVinculados(const QVariant& chaveExcluida) override;
    void AposExclusao(const QVariant& chaveExcluida) override;
    void ListaRegistros() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montaTela();
    void montaPagina0(QWidget* p);
    void montaPagina1(QWidget* p);
    void montaPagina2(QWidget* p);
    void montaPagina3(QWidget* p);
    void declaraCampos();
    void marcaESocial();
    void CarregaTabelasAfastamento();
    void mostraLinha(const db::Recordset& rs, bool comDescricao);
    bool verificaEmpregado(bool mensagem);
    bool verificaInclusao();
    QString dataSaidaDigitada() const;  // "yyyyMMdd"
    // What the save writes as the employee's structure (none: as stored).
    std::optional<QString> mEstruturaGravar;
    // The leave date the next look-up of an employee's leaves stands on (a change's row).
    QString mDataLocalizada;
    void focaCampo(QWidget* campo);
    QComboBox* lista(QWidget* pai, const QString& nome, const ui::Twips& at);
    QLineEdit* caixa(QWidget* pai, const QString& nome, const ui::Twips& at, int tamanho);
    QPlainTextEdit* texto(QWidget* pai, const QString& nome, const ui::Twips& at, int tamanho);
    ui::DataOpcional* dataOpcional(QWidget* pai, const QString& nome, const ui::Twips& at);

    QTabWidget* SSTab1 = nullptr;
    QComboBox* txtCodigo = nullptr;
    QPlainTextEdit* txtNome = nullptr;
    QComboBox* lstEstruturaOrganizacional = nullptr;
    QDateEdit* dtpDataSaida = nullptr;
    ui::DataOpcional* dtpDataAcidente = nullptr;
    ui::DataOpcional* dtpDataRetorno = nullptr;
    QComboBox* lstMotivoAfastamento = nullptr;
    QComboBox* lstTipoAfastamento = nullptr;
    QLineEdit* txtNumeroBeneficio = nullptr;
    QRadioButton* optSim = nullptr;
    QRadioButton* optNao = nullptr;
    QLineEdit* txtCodCNESAtestado = nullptr;
    std::array<QComboBox*, 10> lstCodParteAtingidaAcidente{};
    QGroupBox* Frame17 = nullptr;
    QLabel* Label34 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    std::map<QString, ui::DataOpcional*> m_datas;  // the optional dates by name
    QList<QComboBox*> m_listasCortadas;     // combos cut on leaving
};
