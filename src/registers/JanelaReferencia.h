#pragma once
// The register window of a reference table (states, termination causes, employee
// situations, job titles, payroll events): a key box and a description box over one table.
// What the five share: a search that clears and opens only those two boxes and finds the
// description as a LIKE pattern, a text key kept in upper case once its box is left, the
// required fields checked in a declared order, and the listing of the whole table.
#include "JanelaCadastro.h"
#include "RegrasReferencias.h"
#include <QList>

class QLineEdit;
class QPlainTextEdit;

class JanelaReferencia : public JanelaCadastro {
    Q_OBJECT
public:
    // The key box's LostFocus (tests call it as the focus would).
    void txtChave_LostFocus();

protected:
    JanelaReferencia(const Configuracao& cfg, Referencia referencia, QString tituloListagem,
                     QWidget* parent = nullptr);

    // The key box and the description box; a text key is upper-cased.
    void DeclaraChave(QLineEdit* chave, bool texto);
    void DeclaraDescricao(QLineEdit* descricao);
    void DeclaraDescricao(QPlainTextEdit* descricao);
    // A required field and its message, in checking order. The key fails when no key was
    // typed (a numeric key not above 0), any other box when its text is blank.
    void Obrigatorio(QWidget* campo, const QString& mensagem);

    void Procura() override;
    void Confirma() override;
    QString TextoBusca() const override;
    bool VerificaObrigatorios() override;
    // A change starts in the description: the key is never changed.
    QWidget* PrimeiroCampoAlteracao() const override;
    void ListaRegistros() override;
    // A row an employee holds (situation, termination cause, job title) stays.
    QString ImpedimentoExclusao() override;
    bool eventFilter(QObject* o, QEvent* e) override;

    QLineEdit* txtChave = nullptr;
    QWidget* txtDescricao = nullptr;  // a one-line or a multi-line box

private:
    Referencia m_referencia;
    QString m_tituloListagem;
    bool m_chaveTexto = false;
    QList<std::pair<QWidget*, QString>> m_obrigatorios;
};
