#pragma once
// "Calculadora": the desk calculator with its decimal and hour modes, memory and paper tape,
// over the window-free Calculadora (tools/Calculadora.h).
#include "shell/JanelaBarraFer.h"
#include "tools/Calculadora.h"
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

class FrmCalculadora : public QWidget, public JanelaBarraFer, public JanelaAtivavel {
    Q_OBJECT
public:
    explicit FrmCalculadora(QWidget* parent = nullptr);

    // Only "terminar" acts: the window unloads.
    void BarraFer(const QString& acao) override;
    void Ativacao() override;

    // The display with the memory marker, and without it.
    void Mostra();
    void Mostra1();

    void bt_Click(int indice);
    void Opcao_Click(int indice);
    void chkFita_Click();
    void cmdImprime_Click();
    void cmdLimpaFita_Click();

    const ferramentas::Calculadora& calculadora() const { return m_calc; }
    QString mBotoes;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Aplica(const std::optional<QString>& mensagem);
    void MostraFita();

    ferramentas::Calculadora m_calc;
    QLineEdit* Result;
    QPushButton* bt[25];
    QRadioButton* Opcao[2];
    QCheckBox* chkFita;
    QPlainTextEdit* txtFita;
    QPushButton* cmdImprime;
    QPushButton* cmdLimpaFita;
    QTimer* Timer1;
};
