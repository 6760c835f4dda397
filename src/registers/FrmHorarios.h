#pragma once
// The work-schedule register: per weekday the four times of two shifts, the journey and
// break minutes, a break type, a flexibility mark and a description for reports.
#include "JanelaCadastro.h"
#include "RegrasHorarios.h"
#include <array>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
namespace ui {
class MaskedEdit;
}

class FrmHorarios : public JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmHorarios(QWidget* parent = nullptr);

    // The code box's LostFocus (tests call it as the focus would).
    void txtCodigo_LostFocus();
    // A time box's LostFocus: its check, with its messages and the focus back on it.
    void Horario_LostFocus(CaixaHorario caixa, int dia);
    // Copies weekday row `dia` (0 to 5) into the row below it.
    void cmdRepete_Click(int dia);

    ui::MaskedEdit* txtCodigo = nullptr;
    QLineEdit* txtDescricao = nullptr;
    // Indexed [kind][weekday], kinds in column order: entry 1, exit 1, entry 2, exit 2.
    std::array<std::array<ui::MaskedEdit*, 7>, 4> txtHorario{};
    std::array<QLineEdit*, 7> txtDuracaoJornada{};
    std::array<QLineEdit*, 7> txtDuracaoIntervalo{};
    std::array<QPushButton*, 6> cmdRepete{};
    QRadioButton* optHorFlexivelSim = nullptr;
    QRadioButton* optHorFlexivelNao = nullptr;
    QComboBox* lstTipoIntervalo = nullptr;
    QPlainTextEdit* txtDescricaoHorario = nullptr;
    bool mHorarioInvalido = false;

protected:
    QString BotoesDaJanela(const QString& botoes) const override;
    void ZeraCampos() override;
    void MostraCampos() override;
    void MostraCamposConsulta() override;
    void GravaCampos() override;
    bool VerificaObrigatorios() override;
    bool ValidaCampos() override;
    QWidget* PrimeiroCampoAlteracao() const override;
    QString ImpedimentoExclusao() override;
    void ListaRegistros() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montaTela();
    void declaraCampos();
    void mostraDias(const db::Recordset& rs);
    bool verificaCaixa(CaixaHorario caixa, int dia);
};
