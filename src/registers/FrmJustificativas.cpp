/*
 * Supplies the justification-code window with its settings and texts. One function fills in the
 * table, key, search column and grid, the other the captions, names and messages of the
 * clock-function field and of the listing. The constructor hands both to JanelaCodigoNumerico and
 * adds no behaviour of its own.
 */
#include "FrmJustificativas.h"

namespace {

const QString kTitulo = QStringLiteral("Justificativas");

JanelaCadastro::Configuracao configuracaoJustificativas() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmJustificativas");
    c.titulo = kTitulo;
    c.tabela = QStringLiteral("dnvJustificativas");
    c.chave = QStringLiteral("CodigoJustificativa");
    c.colunaBusca = QStringLiteral("Descricao");
    c.mensagemDuplicada = QStringLiteral("Justificativa já Cadastrada !");
    c.tituloExclusao = kTitulo;
    c.tituloGrade = kTitulo;
    c.colunasGrade = {{QStringLiteral("Código"), QStringLiteral("CodigoJustificativa")},
                      {QStringLiteral("Descrição"), QStringLiteral("Descricao")},
                      {QStringLiteral("Função do Relógio"), QStringLiteral("FuncaoRelogio")}};
    c.largura = 4605;
    c.alturaFicha = 2910;
    c.alturaGrade = 3810;
    return c;
}

// The values are matched to the members of Textos by position, so swapping two strings still
// compiles and puts a caption or message in the wrong place. FuncaoRelogio here must stay the same
// column that the grid shows.
JanelaCodigoNumerico::Textos textosJustificativas() {
    return {QStringLiteral("txtCodigoJustificativa"),
            QStringLiteral("Função do Relógio"),
            QStringLiteral("txtFuncaoRelogio"),
            QStringLiteral("FuncaoRelogio"),
            100,
            5,
            1410,
            QStringLiteral("LISTAGEM DE JUSTIFICATIVAS"),
            QStringLiteral("CODIGO  DESCRICAO                       FUNCAO DO RELOGIO"),
            QStringLiteral("Nenhuma Justificativa a Listar"),
            kTitulo,
            modelo::Referencia::Justificativa,
            QStringLiteral("Não é possível excluir esta Justificativa pois existem registros "
                           "vinculados a ela: ")};
}

} // namespace

FrmJustificativas::FrmJustificativas(QWidget* parent)
    : JanelaCodigoNumerico(configuracaoJustificativas(), textosJustificativas(), parent) {}
