#pragma once
// The punch-file layout register: where each field of a punch stands in a line of a clock
// file, the direction texts, a default source file and the employee identifier kind.
#include "JanelaCadastro.h"
#include <array>

class QComboBox;
class QPushButton;
namespace ui {
class MaskedEdit;
}

class FrmLayOutRelogio : public JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmLayOutRelogio(QWidget* parent = nullptr);

    // Focus events of the controls (tests call them as the focus would).
    void txtCodigo_LostFocus();
    void Posicao_GotFocus(QLineEdit* caixa);
    // False when the box's text was refused (its message shown, the focus back on it).
    bool Posicao_LostFocus(QLineEdit* caixa);
    void cmdProcurarArquivo_Click();
    void txtArquivo_LostFocus();

    ui::MaskedEdit* txtCodigo = nullptr;
    QLineEdit* txtDescricao = nullptr;
    std::array<QLineEdit*, 9> txtPosicaoInicial{};
    std::array<QLineEdit*, 9> txtTamanho{};
    QLineEdit* txtSentidoEntrada = nullptr;
    QLineEdit* txtSentidoSaida = nullptr;
    QLineEdit* txtArquivo = nullptr;
    QPushButton* cmdProcurarArquivo = nullptr;
    QComboBox* lstIdEmpregado = nullptr;

protected:
    bool ValidaCampos() override;
    bool VerificaObrigatorios() override;
    QWidget* PrimeiroCampoAlteracao() const override;
    void ListaRegistros() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montaTela();
    void declaraCampos();
};
