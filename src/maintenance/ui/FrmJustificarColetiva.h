#pragma once
// "Abono Coletivo / Pré-Abono" and its two other modes: the collective excuse and its stored
// entries (mode "1", with the release of waiting entries where the variant asks for it), the
// piece-work import (mode "2") and the clearing of day rows (mode "3"). The mode is the one
// the menu set when the window opened (mModoJanela). The work is the engines' (AbonoColetivo,
// Empreita, LiberacaoAbonos): each action one transaction, audited after its commit.
#include "calculation/excuses/LancamentoJustificativa.h"
#include "maintenance/AbonoColetivo.h"
#include "core/PeriodoEmpresa.h"
#include "maintenance/LiberacaoAbonos.h"
#include "shell/JanelaBarraFer.h"
#include <QHash>
#include <QWidget>
#include <functional>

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

class FrmJustificarColetiva : public QWidget, public JanelaBarraFer, public JanelaAtivavel {
    Q_OBJECT
public:
    FrmJustificarColetiva();
    void BarraFer(const QString& acao) override;
    void Ativacao() override;

    QGroupBox* Frame8;
    QDateEdit* dtpDataInicial;
    QDateEdit* dtpDataFinal;
    QGroupBox* Frame7;
    QComboBox* lstCodigoEmpregado;
    QComboBox* lstEstruturaOrganizacional;
    ui::MaskedEdit* txtEntradaInicio;
    ui::MaskedEdit* txtEntradaFim;
    QGroupBox* Frame1;
    QCheckBox* chkHorasExtras;
    QCheckBox* chkAdicNoturno;
    QCheckBox* chkFaltas;
    QCheckBox* chkAtrasos;
    QCheckBox* chkDSR;
    QRadioButton* optIntegral;
    QRadioButton* optParcial;
    QCheckBox* chkCompensacao;
    QCheckBox* chkTransfereBH;
    ui::MaskedEdit* txtHorasAbono;
    QComboBox* lstJustificativa;
    QLineEdit* txtObservacao;
    QGroupBox* Frame2;
    QLineEdit* txtArquivo;
    QPushButton* cmdProcurar;
    QPushButton* cmdLiberarAbonos;
    QGroupBox* Frame17;
    QProgressBar* ProgressBar1;
    QLabel* Label34;
    QTableWidget* DataGrid1;
    QGroupBox* Frame3;
    QLineEdit* txtSenha;
    QLineEdit* txtNovaSenha;
    QLineEdit* txtConfirmaNovaSenha;
    QPushButton* cmdOK;
    QPushButton* cmdCancela;
    QLabel* lblDataGrid2;  // the release grid's caption
    QTableWidget* DataGrid2;
    QPushButton* cmdFecharLiberacao;

    // The handlers the operator's actions run.
    void lstJustificativa_LostFocus();
    void txtHorasAbono_GotFocus();
    void txtHorasAbono_LostFocus();
    void txtArquivo_LostFocus();
    void cmdLiberarAbonos_Click();
    void cmdOK_Click();
    void cmdCancela_Click();
    void dtpDataFinal_LostFocus();
    void cmdFecharLiberacao_Click();

    const QString& modoJanela() const { return mModoJanela; }
    const QString& modo() const { return mModo; }
    const QString& botoes() const { return mBotoes; }
    const QVector<calculo::LancamentoJustificativa>& lancamentos() const { return mLancamentos; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void CarregaFormulario();
    void CarregaLancamentos();
    void MostraRegistro();
    void LimpaCampos();
    void HabilitaCampos(bool sim);
    void Inclui();
    void Cancela(const QString& flag);
    void Navega(int destino);
    void MostraGrade();
    void MostraFicha();
    void Exclui();
    void GravaAbonoColetivo();
    void ConfirmaProcessamento();
    void Termina();
    void DefineBotoes(const QString& botoes);
    QString BotoesNavegacao() const;
    void Progresso(const QString& legenda);
    void Avanca(qint64 feitos, qint64 total);
    void Protegido(const std::function<void()>& acao);
    manutencao::PedidoColetivo Pedido() const;
    manutencao::FiltroEmpregados Filtro() const;

    QString mModoJanela;
    QString mModo = QStringLiteral(" ");
    QString mBotoes;
    QString mPermissao = QStringLiteral("N");
    int mEmpresa = 0;
    int mTamanhoEstrutura = 0;
    QString mSenhaLiberacao = QStringLiteral(" ");
    QDate mDataInicial, mDataFinal;
    PeriodoEmpresa mPeriodoEmpresa;  // as the company row stood at the load
    bool mLiberacaoAberta = false;
    bool mCarregado = false;
    QSet<int> mEmpregados;                       // the employee picker's codes
    QHash<int, QString> mNomes;
    QHash<QString, QString> mEstruturas;         // node code -> name
    QHash<int, QString> mJustificativas;         // code -> description
    QVector<calculo::LancamentoJustificativa> mLancamentos;
    int mAtual = -1;
    QVector<manutencao::LinhaLiberacao> mListaLiberacao;
    // The justification text as its look-up last left it: a save after another choice looks
    // it up again, so that the observation takes the new description.
    QString mJustificativaConferida;
    bool mEmVerificacao = false;
};
