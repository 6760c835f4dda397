/*
 * Builds the window that keeps the states, almost wholly through JanelaReferencia: a configuration
 * gives table, key, search column, messages and grid columns, and the constructor adds the boxes
 * and ties them to columns. No row is read or written directly here. The order in the constructor
 * matters: a box has to exist before it is declared, and Carrega runs last, when the fields and
 * the required checks are all registered.
 */
#include "FrmEstados.h"
#include "shell/AjusteTexto.h"
#include "platform/ui/Controles.h"
#include <QLineEdit>

namespace {

const QString kTitulo = QStringLiteral("Unidades da Federação");

JanelaCadastro::Configuracao configuracaoEstados() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmEstados");
    c.titulo = kTitulo;
    c.tabela = QStringLiteral("dnvEstados");
    c.chave = QStringLiteral("Sigla");
    c.colunaBusca = QStringLiteral("Descricao");
    c.mensagemDuplicada = QStringLiteral("Estado já Cadastrado!");
    c.tituloExclusao = kTitulo;
    c.tituloGrade = kTitulo;
    c.colunasGrade = {{QStringLiteral("Sigla"), QStringLiteral("Sigla")},
                      {QStringLiteral("Descrição"), QStringLiteral("Descricao")},
                      {QStringLiteral("CEP Inicial"), QStringLiteral("CepIni")},
                      {QStringLiteral("CepFinal"), QStringLiteral("CepFim")}};
    // Measures are in twips. The description box ends at 900 + 3510 = 4410, so a width of 4710
    // leaves 300 to its right.
    c.largura = 4710;
    c.alturaFicha = 2100;
    c.alturaGrade = 3720;
    return c;
}

} // namespace

FrmEstados::FrmEstados(QWidget* parent)
    : JanelaReferencia(configuracaoEstados(), Referencia::Estados, kTitulo, parent) {
    using ui::label;
    using ui::lineEdit;
    label(this, QStringLiteral("Label1"), QStringLiteral("Sigla"), {180, 180, 375, 195});
    auto* txtSigla = lineEdit(this, QStringLiteral("txtSigla"), {180, 420, 570, 360}, 2);
    label(this, QStringLiteral("Label2"), QStringLiteral("Descrição"), {900, 180, 795, 195});
    auto* descricao = lineEdit(this, QStringLiteral("txtDescricao"), {900, 420, 3510, 360}, 20);
    label(this, QStringLiteral("Label3"), QStringLiteral("CEP Inicial"), {180, 900, 855, 195});
    auto* txtCepIni = lineEdit(this, QStringLiteral("txtCepIni"), {180, 1140, 990, 360}, 5);
    label(this, QStringLiteral("Label4"), QStringLiteral("CEP Final"), {1320, 900, 855, 195});
    auto* txtCepFim = lineEdit(this, QStringLiteral("txtCepFim"), {1320, 1140, 990, 360}, 5);

    // The key and the description have declarations of their own; the two postcode bounds go
    // through the field map, under the column names that the grid uses too.
    DeclaraChave(txtSigla, true);
    DeclaraDescricao(descricao);
    campos().texto(QStringLiteral("CepIni"), txtCepIni);
    campos().texto(QStringLiteral("CepFim"), txtCepFim);
    Obrigatorio(descricao, QStringLiteral("Descrição é um campo obrigatório!"));
    Obrigatorio(txtSigla, QStringLiteral("Sigla é um campo obrigatório!"));
    Obrigatorio(txtCepIni, QStringLiteral("CEP Inicial é um campo obrigatório!"));
    Obrigatorio(txtCepFim, QStringLiteral("CEP Final é um campo obrigatório!"));
    AjustaAoTexto(this);
    Carrega();
}
