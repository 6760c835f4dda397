#pragma once
// The punch import window in its five modes: "1" import of a clock file into the day
// records (then the calculation), "2" calculation, "3" access-control import, "4" calculation
// of the original figures, "5" import of the original punches only. It takes gModo when it
// loads and keeps that mode until it closes. It collects the operator's input into the
// import context, runs the confirm through the run it was given, shows the progress and the
// report, and asks the run's questions; it computes nothing itself.
#include "import/ContextoImportacao.h"
#include "import/ExecucaoImportacao.h"
#include "shell/JanelaBarraFer.h"
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
namespace ui { class MaskedEdit; }
namespace importacao { struct LayOutRelogio; }

// The confirm's run over the window's context and input: the import engine, or a stand-in.
using ExecutaImportacao = std::function<importacao::ResultadoExecucao(
    importacao::ContextoImportacao&, const importacao::EntradaImportacao&)>;

class FrmImportarArquivoRelogio : public QWidget, public JanelaBarraFer, public JanelaAtivavel {
    Q_OBJECT
public:
    // The load: takes gModo as the window's mode and lays the window out for it.
    explicit FrmImportarArquivoRelogio(ExecutaImportacao execucao);
    ~FrmImportarArquivoRelogio() override;

    // "confirmar", "cancelar", "terminar"; other words do nothing.
    void BarraFer(const QString& acao) override;
    // Toolbar state, normal size, the first load of the lists, the audit codes of the mode.
    void Ativacao() override;

    QString Modo() const { return m_modo; }
    QString mBotoes;  // the window's toolbar flag string
    const importacao::ContextoImportacao& Contexto() const { return m_ctx; }
    // mArquivoLayOut: the default files of the first ten layouts, in list order.
    const QStringList& ArquivosLayOut() const { return mArquivoLayOut; }

    QGroupBox* Frame1;
    QComboBox* lstLayOutRelogio;
    QGroupBox* Frame2;
    QLineEdit* txtArquivo;
    QPushButton* cmdProcurar;
    ui::MaskedEdit* txtQuantDiscos;
    QGroupBox* Frame8;
    QDateEdit* dtpDataInicial;
    QDateEdit* dtpDataFinal;
    QGroupBox* Frame7;
    QComboBox* lstCodigoEmpregado;
    QComboBox* lstEstruturaOrganizacional;
    std::array<QLineEdit*, 10> txtRelogios{};
    QLineEdit* txtFuncao;
    QCheckBox* chkImportaSemHorario;
    QGroupBox* Frame4;
    QCheckBox* chkFechamento;
    QDateEdit* dtpDataInicialFechamento;
    QDateEdit* dtpDataFinalFechamento;
    QGroupBox* Frame5;
    QCheckBox* chkCalculaHT;
    QCheckBox* chkCalculaHE;
    QCheckBox* chkCalculaAN;
    QCheckBox* chkCalculaFA;
    QCheckBox* chkCalculaAT;
    QCheckBox* chkCalculaDS;
    QGroupBox* Frame17;
    QLabel* Label34;
    QFrame* Frame3;
    QLabel* Label11;              // Label(11)
    QProgressBar* Animation1;     // a busy indicator
    QPlainTextEdit* txtResultado;
    QPushButton* cmdFecharResultado;

    void CarregaFormulario();
    void ConfirmaProcessamento();
    void Cancela();
    void Termina();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;    // at the top-left corner of the main window
    void closeEvent(QCloseEvent* e) override;  // the unload: every toolbar button off

private:
    void MontaControles();
    void DispoePorModo();
    bool ModoImportacao() const;
    bool ModoCalculo() const;
    int AlturaCliente() const;
    void CarregaLayOuts();
    void CarregaEmpregadosEmpresa();
    void CarregaEstruturas(bool todasEmpresas);
    void LeRelogiosMemorizados();
    const importacao::LayOutRelogio* LayOutDaLista() const;
    void AplicaLayOut(const importacao::LayOutRelogio& l);
    void lstLayOutRelogio_LostFocus();
    void txtArquivo_LostFocus();
    void cmdProcurar_Click();
    OpcoesExecucao Opcoes() const;
    importacao::EntradaImportacao Entrada();
    void Aguarde(const QString& legenda);
    void Ocupada();
    void FimOcupada();
    void Pronta(const QString& foco);
    void MostraResultado();
    void Repinta();

    ExecutaImportacao m_execucao;
    QString m_modo;
    importacao::ContextoImportacao m_ctx;
    std::vector<importacao::LayOutRelogio> m_layOuts;  // in Codigo order
    QStringList mArquivoLayOut;
    int m_layOutAplicado = 0;   // the layout whose file and kind the window took last
    QElapsedTimer m_repintura;
    bool m_emVerificacao = false;
    bool m_colocada = false;
    bool m_executando = false;
};
