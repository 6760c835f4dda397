#pragma once
// "Regras para Cálculo do Apontamento": the register of the calculation rules
// (dnvRegrasApontamento, key CodigoRegra), one rule at a time over four tabs. Its fields are
// the column list of core/RegrasApontamento.h, each paired here with its box; the listing
// prints the rule shown on one page.
#include "JanelaTabelaCalculo.h"
#include <QHash>

class QCheckBox;
class QLineEdit;
class QTabWidget;
namespace ui { class MaskedEdit; }

class FrmRegrasApontamento : public JanelaTabelaCalculo {
    Q_OBJECT
public:
    explicit FrmRegrasApontamento(QWidget* parent = nullptr);

    // The box (or check box) of a column; the two buttons of a choice by its column.
    QWidget* Caixa(const QString& coluna) const { return m_caixas.value(coluna); }
    std::pair<QAbstractButton*, QAbstractButton*> Botoes(const QString& coluna) const {
        return m_pares.value(coluna);
    }
    QTabWidget* SSTab1 = nullptr;

protected:
    void PrimeiraAba() override;
    bool ValidaCampos() override;
    void ListaRegistros() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montaTela();
    QString textoDe(const QString& coluna) const;
    QString marca(const QString& coluna) const;
    bool primeiroBotao(const QString& coluna) const;

    ui::MaskedEdit* txtCodigoRegra = nullptr;
    QLineEdit* txtDescricao = nullptr;
    QHash<QString, QWidget*> m_caixas;
    QHash<QString, std::pair<QAbstractButton*, QAbstractButton*>> m_pares;
    // The four fields that bring their tab forward, and the fields the tab panel passes its
    // focus to, by tab.
    QHash<QObject*, int> m_abaDoCampo;
    QWidget* m_focoDaAba[4] = {};
};
