#pragma once
// "Eventos Gerados do Apontamento para Cálculo da Folha": the register of the calculation
// event tables (dnvEventosApontamento, key Codigo): the payroll event of every calculated
// quantity and, for five day types, six overtime bands with their limits and events. Its
// fields are the column list of core/EventosApontamento.h, each paired here with its box.
#include "JanelaTabelaCalculo.h"
#include <QHash>
#include <array>

class QLineEdit;
class QRadioButton;
class QTabWidget;
namespace ui { class MaskedEdit; }

class FrmEventosApontamento : public JanelaTabelaCalculo {
    Q_OBJECT
public:
    explicit FrmEventosApontamento(QWidget* parent = nullptr);

    // The box of a column.
    QWidget* Caixa(const QString& coluna) const { return m_caixas.value(coluna); }
    // The code box's LostFocus: the duplicate look-up (tests call it as the focus would).
    void txtCodigo_LostFocus() { VerificaDuplicidade(); }

    QTabWidget* SSTab1 = nullptr;  // the day types
    QTabWidget* SSTab2 = nullptr;  // "Rendimentos / Descontos", "Horas Extras"
    QRadioButton* optHEDia = nullptr;
    QRadioButton* optHEMes = nullptr;

protected:
    void HabilitaCampos(bool habilitado) override;
    void PrimeiraAba() override;
    void ListaRegistros() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // With the daily criterion a band's limit is hours of one day: above 24 it is refused.
    bool ValidaCampos() override;

private:
    void montaTela();
    QString numero(const QString& coluna, const char* mascara = "####") const;

    ui::MaskedEdit* txtCodigo = nullptr;
    QLineEdit* txtDescricao = nullptr;
    QLineEdit* txtHorasTrabalhadas = nullptr;
    QHash<QString, QWidget*> m_caixas;
    QHash<QObject*, int> m_abaDoLimite;       // a limit box and its day-type tab
    std::array<QLineEdit*, 5> m_primeiroLimite{};
};
