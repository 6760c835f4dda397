#pragma once
// "Justificar Apontamento (Abonos)": the operator confirms a period, loads one employee's
// days into a working copy and excuses one occurrence of one day at a time. Each "&Confirma"
// changes the copy (AbonoIndividual.h) and saves it at once in one transaction; the toolbar's
// confirm or cancel closes the employee and proposes the next one.
#include "maintenance/AbonoIndividual.h"
#include "maintenance/CopiaTrabalho.h"
#include "maintenance/TabelasAbono.h"
#include "shell/JanelaBarraFer.h"
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
namespace ui { class MaskedEdit; }

class FrmJustificarApontamento : public QWidget, public JanelaBarraFer, public JanelaAtivavel {
    Q_OBJECT
public:
    FrmJustificarApontamento();
    void BarraFer(const QString& acao) override;
    void Ativacao() override;

    QGroupBox* Frame1;
    QDateEdit* dtpDataInicial;
    QDateEdit* dtpDataFinal;
    QPushButton* cmdEntrar;
    QComboBox* txtCodigo;
    QLineEdit* txtNome;
    QLineEdit* txtAdmissao;
    QLineEdit* txtFuncao;
    QLineEdit* txtEstrutura;
    QLineEdit* txtSituacao;
    QLineEdit* txtSaldoBH;
    QDateEdit* dtpDataApontamento;
    QComboBox* lstJustificativa;
    QLineEdit* txtObservacao;
    QGroupBox* Frame2;
    QRadioButton* optHorasExtras;
    QRadioButton* optAdicNoturno;
    QRadioButton* optFaltas;
    QRadioButton* optAtrasos;
    QRadioButton* optDSR;
    QLabel* lblHorasExtras;
    QLabel* lblAdicNoturno;
    QLabel* lblFaltas;
    QLabel* lblAtrasos;
    QLabel* lblDSR;
    QLabel* lblFaltasHoras;
    QLabel* lblDSRHoras;
    QGroupBox* frameAbono;
    QRadioButton* optAbonaSim;
    QRadioButton* optAbonaNao;
    QCheckBox* chkAbonaIntegral;
    QCheckBox* chkAbonaParcial;
    QCheckBox* chkTransfereBH;
    QCheckBox* chkCompensacao;
    ui::MaskedEdit* txtAbonaHoras;
    QPushButton* cmdConfirmaAbono;
    QPushButton* cmdHorasTrabalhadas;
    QPushButton* cmdHorasExtras;
    QPushButton* cmdAdicionalNoturno;
    QPushButton* cmdFaltas;
    QPushButton* cmdAtrasos;
    QPushButton* cmdDSRs;
    QLabel* lblDataGrid1;  // the grid's caption
    QTableWidget* DataGrid1;
    QGroupBox* Frame17;     // "Aguarde ..." while the tables load
    QLabel* Label34;
    QProgressBar* ProgressBar1;
    QRadioButton* optSoOcorrencias;
    QRadioButton* optTudo;

    // The handlers the operator's actions run (the focus leaving a box included).
    void cmdEntrar_Click();
    void txtCodigo_LostFocus();
    void dtpDataApontamento_LostFocus();
    void lstJustificativa_LostFocus();
    void txtAbonaHoras_LostFocus();
    void cmdConfirmaAbono_Click();
    void DataGrid1_RowClick();

    const QString& modo() const { return mModo; }
    const QString& botoes() const { return mBotoes; }
    const manutencao::CopiaTrabalho& copia() const { return m_copia; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CarregaTabelasAbono();
    void Navega(int destino);  // 0 first, 1 previous, 2 next, 3 last
    void ProcuraEmpregado();
    void GravaAbonos();
    void CancelaAbonos(const QString& flag);
    void Termina();
    void DefineBotoes(const QString& botoes);
    void Visao(int visao);
    void PreencheGrade();
    void LimpaPainel(bool habilita);
    void EscolheOcorrencia(QRadioButton* opcao);
    void AbonaSim();
    void AbonaNao();
    void MarcaCaixa(QCheckBox* caixa);
    QString OcorrenciaEscolhida() const;
    const manutencao::EmpregadoManutencao* EmpregadoAtual() const;
    void PoeCodigoAtual();
    void Protegido(const std::function<void()>& acao);

    QString mModo = QStringLiteral(" ");
    QString mBotoes;
    manutencao::TabelasAbono m_tabelas;
    bool m_tabelasCarregadas = false;
    int m_empresa = 0;                 // the company of the period confirm
    int m_atual = -1;                  // the current employee in m_tabelas.empregados; its size: past the last
    bool m_buscaFeita = false;         // the toolbar's confirm ended a name search
    manutencao::CopiaTrabalho m_copia;
    QVector<manutencao::OrigemAbono> m_origens;  // the entries this copy created
    int m_visao = 0;                   // the last view button
    bool m_filtroEmpregado = true;     // the grid lists every day of the employee
    QList<QWidget*> m_completa;        // the controls the period confirm shows
    bool m_emVerificacao = false;
};
