#pragma once
// A register of numbered codes with a description and one further text: the time clocks
// (their manufacturing number) and the justification codes (their clock function). A code
// may be negative; 0, a text without a number or a number with a fraction is no code. The
// look-up on leaving the code box examines only codes above 0; the save examines every code.
#include "JanelaCadastro.h"
#include "database/DataModel.h"

class QLineEdit;

class JanelaCodigoNumerico : public JanelaCadastro {
    Q_OBJECT
public:
    struct Textos {
        QString caixaCodigo;       // name of the code box
        QString rotuloExtra;       // caption of the third box
        QString caixaExtra;        // its name
        QString colunaExtra;       // its column
        int larguraDescricao;      // characters of the description
        int larguraExtra;          // characters of the third box
        int larguraCaixaExtra;     // its width in twips
        QString tituloListagem;
        QString cabecalhoListagem;
        QString mensagemVazia;     // nothing to list
        QString tituloMensagens;   // title of the listing's and the delete's boxes
        modelo::Referencia referencia;
        QString impedimento;       // opening of the delete refusal
    };

    // The code box's LostFocus (tests call it as the focus would).
    void txtCodigo_LostFocus();

    QLineEdit* txtCodigo = nullptr;
    QLineEdit* txtDescricao = nullptr;
    QLineEdit* txtExtra = nullptr;

protected:
    JanelaCodigoNumerico(const Configuracao& cfg, Textos textos, QWidget* parent = nullptr);

    bool VerificaObrigatorios() override;
    QWidget* PrimeiroCampoAlteracao() const override;
    QString ImpedimentoExclusao() override;
    void ListaRegistros() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Textos m_textos;
};
