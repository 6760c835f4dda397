/*
 * Sets up the register window for termination causes: a configuration tells the base window which
 * table, key and search column to use, and the constructor adds the code and description boxes and
 * declares them to the base.
 */
#include "FrmCausaRescisao.h"
#include "shell/AjusteTexto.h"
#include "platform/ui/Controles.h"
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QString kTitulo = QStringLiteral("Causas de Rescisão");

JanelaCadastro::Configuracao configuracaoCausas() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmCausaRescisao");
    c.titulo = kTitulo;
    c.tabela = QStringLiteral("dnvCausaRescisao");
    c.chave = QStringLiteral("Codigo");
    c.colunaBusca = QStringLiteral("Descricao");
    c.mensagemDuplicada = QStringLiteral("Causa de Rescisão já Cadastrado!");
    c.tituloExclusao = kTitulo;
    // With no grid view, only the form's height is set, and alturaPeloBotaoGrade is off as well.
    c.temGrade = false;
    c.largura = 9645;
    c.alturaFicha = 2055;
    c.alturaPeloBotaoGrade = false;
    return c;
}

} // namespace

FrmCausaRescisao::FrmCausaRescisao(QWidget* parent)
    : JanelaReferencia(configuracaoCausas(), Referencia::CausaRescisao, kTitulo, parent) {
    using ui::label;
    using ui::lineEdit;
    label(this, QStringLiteral("Label1"), QStringLiteral("Código"), {180, 180, 555, 195});
    auto* txtCodigo = lineEdit(this, QStringLiteral("txtCodigo"), {180, 420, 570, 360}, 2);
    label(this, QStringLiteral("Label2"), QStringLiteral("Descrição"), {900, 180, 795, 195});
    auto* descricao = ui::textBox(this, QStringLiteral("txtDescricao"), {900, 420, 8565, 360}, 100);

    DeclaraChave(txtCodigo, true);
    DeclaraDescricao(descricao);
    Obrigatorio(descricao, QStringLiteral("Descrição é um campo obrigatório!"));
    Obrigatorio(txtCodigo, QStringLiteral("Código é um campo obrigatório!"));
    // The fitting waits until the last control exists, and the load until both boxes are declared
    // as key and description, since the base works through those declarations.
    AjustaAoTexto(this);
    Carrega();
}
