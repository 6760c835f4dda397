#pragma once
// "Empregados": the register of the employees of the current company (dnvEmpregados, key
// CodigoEmpresa and CodigoEmpregado) within the user's structures, on two tabs, with the
// photo, the colour of a dismissed employee, the filter frame and the reclassification, the
// sortable grid, and the pick lists loaded once per opening. The checks, the filter and the
// reference rows are RegrasEmpregado's and FiltroEmpregados' work; this window feeds and
// shows them.
#include "JanelaCadastro.h"
#include "RegrasEmpregado.h"
#include <array>

class QButtonGroup;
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
namespace ui {
class DataOpcional;
class MaskedEdit;
}

class FrmEmpregadosApontamento : public JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmEmpregadosApontamento(QWidget* parent = nullptr);
    ~FrmEmpregadosApontamento() override;

    // Set by a field check that rejects its value; cleared by Grava before it checks.
    bool mCampoInvalido = false;
    // The folder of the photo files, read at load.
    QString mPastaFotos;
    // The rows behind the pick lists (the job titles, schedules and nodes the listing looks
    // up too) and the length of a last-level structure code.
    ReferenciasEmpregado mReferencias;

    // The leave check of a field by its control's name, as the focus leaving it runs it.
    void CampoAoSair(const QString& nome);
    // The grid's header click on column `indice`.
    void DataGrid1_HeaderClick(int indice);
    // The photo file of the employee shown ("" when none).
    QString ArquivoFoto() const { return m_arquivoFoto; }

    // The current order of the main selection (a column of the filter's list).
    const QString& ordemColuna() const { return m_ordemColuna; }
    bool ordemDescendente() const { return m_ordemDesc; }

protected:
    void ZeraCampos() override;
    void GravaCampos() override;
    void MostraRegistro() override;
    void MostraChave() override;
    void CarregaListas() override;
    void RecarregaListas() override;
    bool VerificaObrigatorios() override;
    bool ValidaCampos() override;
    void GravaChave() override;
    QString ChaveAuditoria() const override;
    bool ChaveExiste(const QVariant& chave) override;
    QString SqlPrincipal(QVariantList& valores) const override;
    QString ImpedimentoExclusao() override;
    void PrimeiraAba() override;
    void Inclui() override;
    void Confirma() override;
    void Cancela(const QString& pergunta) override;
    void Filtra() override;
    void Reclassifica() override;
    // The listing ("imprimir"): it needs the main selection's company and structures
    // (SqlEmpregados with gEmpresa and gFiltroEstruturasValores), CarregaListas and
    // mReferencias.
    void ListaRegistros() override;
    bool eventFilter(QObject* o, QEvent* e) override;

    // Reopens the main selection on the company's employees within the user's structures,
    // in this order, and shows its first row.
    void ReabreSelecao(const QString& coluna, bool descendente);

private:
    void montaTela();
    void montaCadastroI(QWidget* aba);
    void montaCadastroII(QWidget* aba);
    void montaFiltro();
    void leListas();
    void declaraCampos();
    void verificaLista(ListaEmpregado lista, QComboBox* caixa);
    void verificaHoras(QLineEdit* caixa, const QString& mascara, const QString& mensagem);
    void verificaNumero(QLineEdit* caixa, const QString& mensagem);
    void txtCodigo_LostFocus();
    void txtCPF_LostFocus();
    void txtPISNumero_LostFocus();
    void rejeita(QWidget* campo, const QString& mensagem);
    void focaCampo(QWidget* campo);
    void aplicaCor(bool demitido);
    void mostraFoto();
    void painel(const QString& legenda, int valor, int maximo);
    void ConfirmaFiltro();
    void lstFiltro_LostFocus(int k);
    QComboBox* listaPorNome(const QString& nome) const;

    QTabWidget* SSTab1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    ui::MaskedEdit* txtCodigo = nullptr;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtNumeroRegistro = nullptr;
    QLineEdit* txtNumeroChapa = nullptr;
    QDateEdit* dtpDataNascimento = nullptr;
    QCheckBox* optSexoMasculino = nullptr;
    QCheckBox* optSexoFeminino = nullptr;
    QDateEdit* dtpDataAdmissao = nullptr;
    QGroupBox* FrameFoto = nullptr;
    QLabel* ImgFoto = nullptr;
    QLineEdit* txtBaseMensalHoras = nullptr;
    QLineEdit* txtHorasSemanais = nullptr;
    QComboBox* lstEstruturaOrganizacional = nullptr;
    QComboBox* lstCargo = nullptr;
    QLineEdit* txtFuncao = nullptr;
    QComboBox* lstSituacao = nullptr;
    ui::DataOpcional* dtpSaidaAfastamento = nullptr;
    ui::DataOpcional* dtpRetornoAfastamento = nullptr;
    ui::MaskedEdit* txtCPF = nullptr;
    QLineEdit* txtRGNumero = nullptr;
    QLineEdit* txtCTPSNumero = nullptr;
    QLineEdit* txtCTPSSerie = nullptr;
    ui::MaskedEdit* txtPISNumero = nullptr;
    QComboBox* lstRemuneracaoFormaPagamento = nullptr;
    QLineEdit* txtLocalTrabalho = nullptr;
    QComboBox* lstHorarioTrabalho = nullptr;
    QLineEdit* txtJornadaTrabalho = nullptr;
    QLineEdit* txtHorarioDescanso = nullptr;
    QLineEdit* txtDescansoSemanalRemunerado = nullptr;
    QCheckBox* chkDispensaPonto = nullptr;
    QComboBox* lstRegrasApontamento = nullptr;
    QComboBox* lstEventosApontamento = nullptr;
    std::array<QComboBox*, 6> lstHorariosApontamento{};
    ui::DataOpcional* dtpRescisaoDataAvisoPrevio = nullptr;
    ui::DataOpcional* dtpRescisaoDataSaida = nullptr;
    QComboBox* lstRescisaoCausa = nullptr;
    QPlainTextEdit* txtRescisaoObservacoes = nullptr;
    QLineEdit* txtEndereco = nullptr;
    QLineEdit* txtNumero = nullptr;
    QLineEdit* txtComplemento = nullptr;
    QLineEdit* txtBairro = nullptr;
    ui::MaskedEdit* txtCEP = nullptr;
    QLineEdit* txtCidade = nullptr;
    QComboBox* lstEstado = nullptr;
    ui::MaskedEdit* txtFone = nullptr;
    ui::MaskedEdit* txtCelular = nullptr;

    QGroupBox* Frame17 = nullptr;
    QLabel* Label34 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // The filter frame: ten condition rows and the order box lstFiltro(10).
    QGroupBox* Frame38 = nullptr;
    std::array<QComboBox*, 11> lstFiltro{};
    std::array<QComboBox*, 10> lstSinal{};
    std::array<QLineEdit*, 10> txtVariavel{};
    std::array<QRadioButton*, 10> optE{};
    std::array<QRadioButton*, 10> optOu{};
    std::array<QButtonGroup*, 10> grupoCondicao{};

    MapaCampos::Campo* m_campoEstrutura = nullptr;
    QString m_arquivoFoto;
    QString m_ordemColuna;
    bool m_ordemDesc = false;
    bool m_listasLidas = false;
};
