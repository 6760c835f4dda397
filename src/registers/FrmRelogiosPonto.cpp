/*
 * Sets up the time-clock register purely as data for JanelaCodigoNumerico, which supplies the
 * behaviour. One function describes the table, its key and the grid, the other the texts and sizes
 * of the numeric-code window, and the constructor passes both to the base class.
 */
#include "FrmRelogiosPonto.h"

namespace {

const QString kTitulo = QStringLiteral("Relógios de Ponto");

// The key and search columns named here also appear among the grid columns, so a renamed database
// column has to change in both places.
JanelaCadastro::Configuracao configuracaoRelogios() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmRelogiosPonto");
    c.titulo = QStringLiteral("Registrador Eletrônico de Ponto REP");
    c.tabela = QStringLiteral("dnvRelogiosPonto");
    c.chave = QStringLiteral("CodigoRelogio");
    c.colunaBusca = QStringLiteral("Descricao");
    c.mensagemDuplicada = QStringLiteral("Relógio de Ponto já Cadastrado !");
    c.tituloExclusao = kTitulo;
    c.tituloGrade = kTitulo;
    c.colunasGrade = {{QStringLiteral("Código"), QStringLiteral("CodigoRelogio")},
                      {QStringLiteral("Descrição"), QStringLiteral("Descricao")},
                      {QStringLiteral("Núm. Série"), QStringLiteral("NumeroSerie")}};
    c.largura = 4965;
    c.alturaFicha = 2910;
    c.alturaGrade = 3810;
    return c;
}

// The values are matched by position, so they must keep the order in which Textos expects them;
// two swapped strings would still compile.
JanelaCodigoNumerico::Textos textosRelogios() {
    return {QStringLiteral("txtCodigoRelogio"),
            QStringLiteral("Número de Fabricação do REP"),
            QStringLiteral("txtNumeroSerie"),
            QStringLiteral("NumeroSerie"),
            30,
            17,
            2310,
            QStringLiteral("LISTAGEM DE RELOGIOS DE PONTO"),
            QStringLiteral("CODIGO  DESCRICAO                         NUMERO DE SERIE"),
            QStringLiteral("Nenhum Relógio de Ponto a Listar"),
            kTitulo,
            modelo::Referencia::Relogio,
            QStringLiteral("Não é possível excluir este Relógio de Ponto pois existem registros "
                           "vinculados a ele: ")};
}

} // namespace

FrmRelogiosPonto::FrmRelogiosPonto(QWidget* parent)
    : JanelaCodigoNumerico(configuracaoRelogios(), textosRelogios(), parent) {}
