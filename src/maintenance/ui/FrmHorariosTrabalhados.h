#pragma once
// "Horários Trabalhados": the operator confirms a period, which becomes the company's
// processing period, then corrects one employee after another: the day marks, schedule times,
// treated punches, their justification codes and the hazard-duty mark of the employee's days,
// in a working copy held by the window (the grid and the day panel), written back by the
// toolbar's confirm in one transaction. The window keeps the company it opened with and never
// recalculates.
#include "maintenance/CopiaTrabalho.h"
#include "maintenance/RegrasHorariosTrabalhados.h"
#include "shell/JanelaBarraFer.h"
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
namespace ui { class MaskedEdit; }

class FrmHorariosTrabalhados : public QWidget, public JanelaBarraFer, public JanelaAtivavel {
    Q_OBJECT
public:
    explicit FrmHorariosTrabalhados(QWidget* parent = nullptr);
    ~FrmHorariosTrabalhados() override;

    void BarraFer(const QString& acao) override;
    void Ativacao() override;

    // Events, as the clicks and the focus run them (tests call them the same way).
    void cmdEntrar_Click();
    void txtCodigo_LostFocus();
    void cmdMarcacao01_Click();
    void cmdMarcacao13_Click();
    void lstJustif01_LostFocus(int k);
    void cmdGravaAlteracao_Click();
    void cmdDiaAnterior_Click();
    void cmdProximoDia_Click();
    void DataGrid1_RowClick(int linha);
    void DataGrid1_CellChange(int linha, int coluna);

    void PrimeiroEmpregado();
    void EmpregadoAnterior();
    void ProximoEmpregado();
    void UltimoEmpregado();
    void Procura();
    void Confirma();
    void Cancela(const QString& pergunta);

    // The punch text as the write-back takes it; nothing for one it refuses.
    static std::optional<QString> VerHHora(const QString& texto) { return manutencao::VerHHora(texto); }

    // The working rows as the grid holds them.
    const QVector<manutencao::LinhaTrabalho>& linhas() const { return m_linhas; }
    int empresa() const { return mEmpresa; }

    QString mModo = QStringLiteral(" ");
    QString mBotoes;

    QGroupBox* Frame1 = nullptr;
    QDateEdit* dtpDataInicial = nullptr;
    QDateEdit* dtpDataFinal = nullptr;
    QPushButton* cmdEntrar = nullptr;
    QGroupBox* Frame17 = nullptr;
    QLabel* Label34 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QComboBox* txtCodigo = nullptr;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtEstrutura = nullptr;
    QLineEdit* txtAdmissao = nullptr;
    QLineEdit* txtFuncao = nullptr;
    QLineEdit* txtSituacao = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* lblDia = nullptr;  // Label(20)
    std::array<QLabel*, 12> lblSlot{};  // Label(8) .. Label(19)
    std::array<ui::MaskedEdit*, 24> txtApontOrig{};
    std::array<ui::MaskedEdit*, 24> txtApontTrat{};
    std::array<QComboBox*, 24> lstJustif01{};
    QCheckBox* chkFuncaoRelogio = nullptr;
    QPushButton* cmdMarcacao01 = nullptr;
    QPushButton* cmdMarcacao13 = nullptr;
    QPushButton* cmdGravaAlteracao = nullptr;
    QPushButton* cmdProximoDia = nullptr;
    QPushButton* cmdDiaAnterior = nullptr;
    QTableWidget* DataGrid1 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void montaTela();
    void CarregaTabelas();
    void MostraEmpregadoAtual();
    void LimpaEmpregado();
    void MostraDia();
    void LimpaDia();
    void MostraPagina(int pagina);
    void PreencheGrade();
    void PreencheLinhaGrade(int linha);
    void CelulaEditada(int linha, int coluna);
    void DefineBotoes(const QString& botoes);
    void Termina();
    bool AceitaIncluidasSemJustificativa(const QVector<manutencao::LinhaTrabalho>& dias);
    bool emEmpregado() const { return m_atual >= 0 && m_atual < m_empregados.size(); }

    int mEmpresa = 0;
    QVector<manutencao::EmpregadoManutencao> m_empregados;
    int m_atual = -1;  // -1 before the first employee, size() past the last
    QHash<QString, QString> m_estruturas;
    QVector<manutencao::AfastamentoPeriodo> m_afastamentos;
    manutencao::CopiaTrabalho m_copia;
    QVector<manutencao::LinhaTrabalho> m_linhas;
    QSet<int> m_justificativas;   // the registered justification codes
    QSet<QString> m_semJustificativaAceitas;  // included punches the operator let go unjustified
    int m_diaAtual = -1;        // the working row current in the grid
    QDate m_diaMostrado;        // the day the panel shows
    bool m_periodoConfirmado = false;
    bool m_preenchendo = false;
    bool m_emVerificacao = false;
    bool m_descarregada = false;
    bool m_colocada = false;
    QSize m_tamanho;  // the window's client size in the state it is in
};
