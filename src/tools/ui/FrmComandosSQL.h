#pragma once
// "Comandos SQL": the SQL command console. Queries and backups run at once (a query read-only);
// any other command, a command file ("ARQUIVO:") or a script ("SCRIPT:") runs behind the
// confirmation password in one transaction that the operator keeps or undoes. A query's rows
// show in a read-only grid and can be listed or exported; "Quarim" recovers payroll items,
// behind the same password.
#include "platform/db/Connection.h"
#include "shell/JanelaBarraFer.h"
#include "tools/ComandosSQL.h"
#include "tools/ResultadoComando.h"
#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class ModeloResultado;

class FrmComandosSQL : public QWidget, public JanelaBarraFer, public JanelaAtivavel {
    Q_OBJECT
public:
    explicit FrmComandosSQL(QWidget* parent = nullptr);
    ~FrmComandosSQL() override;

    // Only "terminar" acts: the window unloads.
    void BarraFer(const QString& acao) override;
    void Termina();
    void Ativacao() override;

    void cmdExecuta_Click();
    void cmdConfirmarSenha_Click();
    void cmdCancelarSenha_Click();
    void cmdNovaConsulta_Click();
    void cmdProcurarArquivoComando_Click();
    void txtArquivoComando_LostFocus();
    void cmdCancelar_Click();
    // Export.
    void cmdExportar_Click();
    void cmdProcurarArquivo_Click();
    bool txtArquivo_LostFocus();
    void cmdOKExp_Click();
    void Command1_Click();
    // Listing.
    void cmdImprimir_Click();
    void cmdConfirmar_Click();
    // Recovery.
    void cmdQuarim_Click();
    // The query running at once, or the confirmed command running, stops (its message says so).
    void cmdParar_Click();

    // The result selection: a query's rows, or the general parameter row.
    ferramentas::ResultadoComando mRsComando;
    QString mBotoes;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    enum class Pendente { Comando, Recuperacao };
    void AbreParametros();
    void MostraGrade();
    void PedeSenha(Pendente pendente);
    bool ConexaoImediata(db::Connection*& conexao);
    void MostraComando(bool visivel);
    void ExecutaImediato(const QString& comando);
    bool ConsultaImediata(db::Connection& conexao, const QString& comando);
    void ExecutaConfirmado(const QString& comando);
    void Recupera();
    void Progresso(bool visivel);
    void VoltaAoComando();
    bool ImprimeGrafico();
    bool ImprimeRapido();

    Pendente mPendente = Pendente::Comando;
    // PostgreSQL: what runs at once runs here, logged in as the reading role of the settings;
    // opened at the first such run, closed with the window or after a failure.
    db::Connection mConexaoLeitura;
    ferramentas::ParadaConsulta* mParada = nullptr;  // the query or confirmed command running
    QString mArquivoConfirmado;  // the export file the operator agreed to overwrite

    QLabel* Label1;
    QLabel* Label2;
    QPlainTextEdit* txtComando;
    QLabel* Label4;
    QLineEdit* txtArquivoComando;
    QPushButton* cmdProcurarArquivoComando;
    QPushButton* cmdExecuta;
    QPushButton* cmdNovaConsulta;
    QPushButton* cmdImprimir;
    QPushButton* cmdExportar;
    QPushButton* cmdTermina;
    QPushButton* Command1;
    QPushButton* cmdQuarim;
    QTableView* DataGrid1;
    ModeloResultado* m_modelo;
    QFrame* Frame3;
    QProgressBar* Animation1;
    QPushButton* cmdParar;  // stops a query run at once or a confirmed command while it runs
    QGroupBox* FrameConfirmacao;
    QLineEdit* txtSenhaConfirmacao;
    QPushButton* cmdConfirmarSenha;
    QPushButton* cmdCancelarSenha;
    QGroupBox* FrameExportar;
    QLineEdit* txtArquivo;
    QPushButton* cmdProcurarArquivo;
    QRadioButton* optDelimitado;
    QRadioButton* optTamanhoFixo;
    QGroupBox* FrameDelimitador;
    QRadioButton* optTAB;
    QRadioButton* optPontoeVirgula;
    QRadioButton* optVirgula;
    QRadioButton* optEspaco;
    QGroupBox* FrameQualificador;
    QRadioButton* optAspasDuplas;
    QRadioButton* optAspasSimples;
    QRadioButton* optNenhum;
    QCheckBox* chkCabecalho;
    QPushButton* cmdOKExp;
    QPushButton* cmdCancelaExp;
    QGroupBox* FrameImprimir;
    QCheckBox* chkDeskJetLaser;
    QCheckBox* chkMatricial;
    QPushButton* cmdConfirmar;
    QPushButton* cmdCancelar;
};
