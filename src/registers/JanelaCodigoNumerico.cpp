/*
 * Builds a register window with three boxes (a numeric code, a description and one further text)
 * and maps them to columns, so that the base class can load, show and save them. Names, captions,
 * the third column and the messages come from the Textos given to the constructor. Added to the
 * base are a duplicate look-up on leaving the code box, a check for a missing code, a refusal to
 * delete a code still referred to, and the listing.
 */
#include "JanelaCodigoNumerico.h"
#include "core/Globals.h"
#include "core/Numeros.h"
#include "database/RegistrosVinculados.h"
#include "platform/text/Text.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "shell/AjusteTexto.h"
#include "shell/Spool.h"
#include <QEvent>
#include <QLineEdit>

JanelaCodigoNumerico::JanelaCodigoNumerico(const Configuracao& cfg, Textos textos, QWidget* parent)
    : JanelaCadastro(cfg, parent), m_textos(std::move(textos)) {
    const QFont fonte(QStringLiteral("MS Sans Serif"), 10);
    using ui::label;
    label(this, QStringLiteral("Label1"), QStringLiteral("Código"), {180, 180, 555, 195});
    // The minus sign counts among the four characters, so codes run from -999 to 9999.
    txtCodigo = ui::lineEdit(this, m_textos.caixaCodigo, {180, 420, 690, 360}, 4);
    label(this, QStringLiteral("Label2"), QStringLiteral("Descrição"), {180, 900, 795, 195});
    txtDescricao = ui::lineEdit(this, QStringLiteral("txtDescricao"), {180, 1140, 4050, 360},
                                m_textos.larguraDescricao);
    label(this, QStringLiteral("Label3"), m_textos.rotuloExtra, {180, 1620, 2235, 195});
    txtExtra = ui::lineEdit(this, m_textos.caixaExtra, {180, 1860, m_textos.larguraCaixaExtra, 360},
                            m_textos.larguraExtra);
    for (QLineEdit* e : {txtCodigo, txtDescricao, txtExtra}) e->setFont(fonte);
    txtCodigo->installEventFilter(this);

    MapaCampos& m = campos();
    m.chaveComSinal(configuracao().chave, txtCodigo);
    m.texto(QStringLiteral("Descricao"), txtDescricao);
    m.texto(m_textos.colunaExtra, txtExtra);
    AjustaAoTexto(this);
    // Comes last because the load works on the fields mapped above. Called from a constructor, it
    // reaches the overrides of this class but none of a class derived from it.
    Carrega();
}

bool JanelaCodigoNumerico::eventFilter(QObject* o, QEvent* e) {
    if (o == txtCodigo) VerificaAoSair(e, [this] { txtCodigo_LostFocus(); });
    return JanelaCadastro::eventFilter(o, e);
}

void JanelaCodigoNumerico::txtCodigo_LostFocus() {
    txtCodigo->setText(txtCodigo->text().trimmed());
    const QVariant codigo = ChaveDigitada();
    if (codigo.isValid() && codigo.toInt() > 0) VerificaDuplicidade();
}

// Only the code is required; an empty description or third box passes.
bool JanelaCodigoNumerico::VerificaObrigatorios() {
    if (ChaveDigitada().isValid()) return true;
    Mensagem(QStringLiteral("Código é um campo obrigatório!"));
    if (txtCodigo->isEnabled()) txtCodigo->setFocus();
    return false;
}

QWidget* JanelaCodigoNumerico::PrimeiroCampoAlteracao() const { return txtDescricao; }

QString JanelaCodigoNumerico::ImpedimentoExclusao() {
    const QStringList vinculos = RegistrosVinculados(
        gConexao, m_textos.referencia, mRsPrincipal.integer(configuracao().chave));
    if (vinculos.isEmpty()) return {};
    // Two linked entries A and B give the opening text followed by "A, B.".
    return m_textos.impedimento + vinculos.join(QStringLiteral(", ")) + QLatin1Char('.');
}

void JanelaCodigoNumerico::ListaRegistros() {
    if (!ConfirmaListagem(m_textos.mensagemVazia, m_textos.tituloMensagens)) return;
    db::Recordset& rs = mRsPrincipal;
    Spool rel(m_textos.tituloListagem, {m_textos.cabecalhoListagem});
    if (!rel.inicia()) return;
    // The loop moves the main selection itself, so the current row is remembered here and restored
    // afterwards, also when a line that could not be written ends the loop early.
    const int posicao = rs.position();
    const QString separa(4, QLatin1Char(' '));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString linha = FormataNumero(rs.value(configuracao().chave), QStringLiteral("####")) +
                              separa + text::padCut(rs.text(QStringLiteral("Descricao")), 30) +
                              separa + rs.text(m_textos.colunaExtra);
        if (!rel.escreve(linha)) break;
    }
    rs.setPosition(posicao);
    rel.conclui();
}
