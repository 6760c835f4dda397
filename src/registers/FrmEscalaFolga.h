#pragma once
// "Escala de Folga": each employee's days off (dnvEscalaFolga, one row per company, employee
// and day) of the company that was current when the window opened. The operator picks an
// employee, sees the days off bold on a six-month calendar and in the side list, toggles
// days in change mode, generates a cycle of N worked days and M days off over a period
// ("&Calcular") or deletes a period's days off ("&Excluir"). From the toolbar it takes the
// four navigation words (over the employees, in name order) and "terminar".
#include "RegrasCalendario.h"
#include "platform/db/Recordset.h"
#include "shell/JanelaBarraFer.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
namespace ui { class BoldDayCalendar; class MaskedEdit; }

class FrmEscalaFolga : public QWidget, public JanelaBarraFer, public JanelaAtivavel {
    Q_OBJECT
public:
    // Opens on the current company; with none it says so and gives nullptr.
    static FrmEscalaFolga* Abre();
    ~FrmEscalaFolga() override;

    void BarraFer(const QString& acao) override;
    void Ativacao() override;

    // Events, as the focus and the clicks run them (tests call them the same way). A leave
    // check that moves the focus runs no other check meanwhile.
    void txtCodigo_LostFocus();
    void dtpDataFim_LostFocus();
    void txtDiasTrabalhados_LostFocus();
    void txtDiasFolga_LostFocus();
    void cmdAlterar_Click();
    void cmdCalcular_Click();
    void cmdExcluir_Click();
    void VisibleRangeChange();
    void DateClick(const QDate& d);

    void PrimeiroRegistro();
    void RegistroAnterior();
    void ProximoRegistro();
    void UltimoRegistro();

    // The employee shown, 0 for none.
    int EmpregadoMostrado() const { return m_empregado; }
    bool modoAlteracao() const;
    QStringList LinhasFolgas() const { return m_linhas; }
    FaixaCalendario faixa() const { return {mPrimeiroDiaVisivel, mUltimoDiaFaixa}; }

    int mEmpresa = 0;
    db::Recordset mRsEmpregados, mRsEscalaFolga, mRsEstruturas;
    QString mBotoes;
    QDate mPrimeiroDiaVisivel, mUltimoDiaFaixa;
    std::array<QString, 8> mDiasSemana;  // 1 Sunday ... 7 Saturday

    QComboBox* txtCodigo = nullptr;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtEstruturaOrganizacional = nullptr;
    QLineEdit* txtFuncao = nullptr;
    QLabel* lblPeriodo = nullptr;
    QDateEdit* dtpDataInicio = nullptr;
    QDateEdit* dtpDataFim = nullptr;
    ui::MaskedEdit* txtDiasTrabalhados = nullptr;
    ui::MaskedEdit* txtDiasFolga = nullptr;
    ui::BoldDayCalendar* MonthView1 = nullptr;
    QPlainTextEdit* txtFolgas = nullptr;
    QPushButton* cmdCalcular = nullptr;
    QPushButton* cmdAlterar = nullptr;
    QPushButton* cmdExcluir = nullptr;
    QPushButton* cmdListar = nullptr;
    QGroupBox* Frame17 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label34 = nullptr;

protected:
    explicit FrmEscalaFolga(int empresa, QWidget* parent = nullptr);
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    enum class Estado { Navegacao, Geracao, Exclusao };
    void montaTela();
    void Carrega();
    void CarregaEmpregados();
    void AbreEscala();
    void MostraEmpregado();
    void MostraDoRegistro();
    void ListaFolgas();
    void EntraEmEntrada(Estado estado);
    void VoltaNavegacao();
    void ApagaPeriodo();
    void ExcluiPeriodo();
    void GeraEscala(const QList<QDate>& folgas);
    // The shown employee's row of `t` in mRsEscalaFolga.
    bool LocalizaFolga(const QString& t);
    QDate inicio() const;
    QDate fim() const;

    Estado m_estado = Estado::Navegacao;
    int m_empregado = 0;
    QStringList m_linhas;
    bool m_emVerificacao = false;
    bool m_descarregada = false;
    bool m_colocada = false;
};
