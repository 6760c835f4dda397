/*
 * Builds the window that maintains employee situations on top of JanelaReferencia. The
 * configuration names the table and the grid columns, while the constructor creates the two
 * entries, binds them as key and description, adds the required-entry rules and only then loads.
 */
#include "FrmSituacaoRAIS.h"
#include "shell/AjusteTexto.h"
#include "platform/ui/Controles.h"
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QString kTitulo = QStringLiteral("Situação do Empregado");

// The grid lists three movement codes that have no entry in the form, so here they can be seen but
// not typed.
JanelaCadastro::Configuracao configuracaoSituacoes() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmSituacaoRAIS");
    c.titulo = kTitulo;
    c.tabela = QStringLiteral("dnvSituacaoRAIS");
    c.chave = QStringLiteral("Codigo");
    c.colunaBusca = QStringLiteral("Descricao");
    c.mensagemDuplicada = QStringLiteral("Situação do Empregado já Cadastrado!");
    c.tituloExclusao = kTitulo;
    c.tituloGrade = kTitulo;
    c.colunasGrade = {{QStringLiteral("Código"), QStringLiteral("Codigo")},
                      {QStringLiteral("Descrição"), QStringLiteral("Descricao")},
                      {QStringLiteral("Cód.Saída"), QStringLiteral("CodigoMovimentacaoSaida")},
                      {QStringLiteral("Cód.Durante"), QStringLiteral("CodigoMovimentacaoDurante")},
                      {QStringLiteral("Cód.Retorno"), QStringLiteral("CodigoMovimentacaoRetorno")}};
    c.largura = 7320;
    c.alturaFicha = 2460;
    c.alturaGrade = 3750;
    return c;
}

} // namespace

FrmSituacaoRAIS::FrmSituacaoRAIS(QWidget* parent)
    : JanelaReferencia(configuracaoSituacoes(), Referencia::SituacaoRAIS, kTitulo, parent) {
    using ui::label;
    using ui::lineEdit;
    label(this, QStringLiteral("Label1"), QStringLiteral("Código"), {180, 180, 555, 195});
    auto* txtCodigo = lineEdit(this, QStringLiteral("txtCodigo"), {180, 420, 570, 360}, 2);
    label(this, QStringLiteral("Label2"), QStringLiteral("Descrição"), {900, 180, 795, 195});
    auto* descricao = ui::textBox(this, QStringLiteral("txtDescricao"), {900, 420, 6090, 360}, 80);

    // The base class knows the entries only through these declarations, so both must already exist
    // at this point.
    DeclaraChave(txtCodigo, true);
    DeclaraDescricao(descricao);
    // The payroll system fills the movement codes; a new row starts them blank.
    for (const char* c :
         {"CodigoMovimentacaoSaida", "CodigoMovimentacaoDurante", "CodigoMovimentacaoRetorno"})
        campos().naInclusao(QString::fromLatin1(c), QStringLiteral(" "));
    Obrigatorio(descricao, QStringLiteral("Descrição é um campo obrigatório!"));
    Obrigatorio(txtCodigo, QStringLiteral("Código é um campo obrigatório!"));
    // Comes after the last control is created, so that the adjustment covers them all.
    AjustaAoTexto(this);
    // Stays last: loading relies on the key, the description, the insert defaults and the required
    // rules declared above.
    Carrega();
}
