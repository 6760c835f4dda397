#pragma once
// The register window of a table the calculation reads by a three-digit code (the rules,
// the event tables): no grid, a fixed size, the code typed in a "999" box, the search by
// code alone, the fields declared from the column list that core keeps beside the table's
// typed form, and a delete refused while a company, a structure node or an employee still
// names the row.
#include "JanelaCadastro.h"
#include "core/ColunasCadastro.h"
#include "database/DataModel.h"
#include <QHash>

class QAbstractButton;
class QLineEdit;
class QTabWidget;
namespace ui {
class MaskedEdit;
struct Twips;
}

class JanelaTabelaCalculo : public JanelaCadastro {
    Q_OBJECT
protected:
    // `mensagemCodigo`: the refusal of a code that is not 1 to 999 in contiguous digits;
    // `nomeVinculo`: the row as a delete refusal names it ("esta Regra").
    JanelaTabelaCalculo(const Configuracao& cfg, modelo::Referencia referencia,
                        QString mensagemCodigo, QString nomeVinculo, QWidget* parent = nullptr);

    // The "999" code box, with the pale yellow of a required field.
    ui::MaskedEdit* CriaCaixaCodigo(QWidget* pai, const QString& nome, const ui::Twips& at);
    // Declares every column of `lista` with its box (`caixas`, by column) or, for a choice,
    // its two buttons (`pares`, by column: first and second).
    void DeclaraColunas(const QList<ColunaCadastro>& lista, const QHash<QString, QWidget*>& caixas,
                        const QHash<QString, std::pair<QAbstractButton*, QAbstractButton*>>& pares);

    // Fits the window to its texts: the pages of `abas` (inner tab sets first), each tab set
    // grown to hold its widest and tallest page, then the window, whose size in twips
    // becomes at least what it now holds.
    void AjustaJanela(std::initializer_list<QTabWidget*> abas);

    // A code is 1 to 999 in contiguous digits; anything else is no code.
    QVariant ChaveDigitada() const override;
    bool VerificaObrigatorios() override;
    // Search by code: a blank code shows the first row, a code no row has the last row.
    void Confirma() override;
    QString ImpedimentoExclusao() override;
    // The empty-listing message and the question of a one-page listing; false when it
    // should not be written.
    bool ConfirmaListagem(const QString& vazia, const QString& titulo);

private:
    modelo::Referencia m_referencia;
    QString m_mensagemCodigo;
    QString m_nomeVinculo;
};
