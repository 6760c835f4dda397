/*
 * Runs the register of one reference table from a key box and a description box that the derived
 * window hands over. The two are bound to the configured key and search columns, and the stored
 * pointers then serve the search, the required-field check and the focus moves, so both must be
 * declared before any of these runs. Leaving the key box first normalises the key and then tests
 * it for a duplicate. Confirming saves the row, or in mode "P" moves the recordset to the row
 * sought. A delete is refused while other rows refer to the current one.
 */
#include "JanelaReferencia.h"
#include "ListagemReferencias.h"
#include "core/Globals.h"
#include "database/RegistrosVinculados.h"
#include "platform/ui/MaskedEdit.h"
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

QString TextoDe(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    return {};
}

// What the rows of a register are to the data model, and how its delete refusal names one;
// a register whose rows nothing refers to has none.
struct VinculoReferencia {
    modelo::Referencia alvo;
    const char* impedimento;
};

// A null impedimento marks a register with no link check. ImpedimentoExclusao tests that pointer
// and not alvo, so a new case needs both members filled.
VinculoReferencia VinculoDe(Referencia r) {
    switch (r) {
    case Referencia::SituacaoRAIS:
        return {modelo::Referencia::Situacao,
                "Não é possível excluir esta Situação do Empregado pois existem registros "
                "vinculados a ela: "};
    case Referencia::CausaRescisao:
        return {modelo::Referencia::CausaRescisao,
                "Não é possível excluir esta Causa de Rescisão pois existem registros "
                "vinculados a ela: "};
    case Referencia::Cargos:
        return {modelo::Referencia::Cargo,
                "Não é possível excluir este Cargo/Função pois existem registros vinculados "
                "a ele: "};
    case Referencia::Estados:
    case Referencia::EventosFiscal:
        break;
    }
    return {modelo::Referencia::Nenhuma, nullptr};
}

} // namespace

// An empty result means nothing bars the delete. The key comes from the current row of
// mRsPrincipal, not from the box, so the recordset must stand on the row to be deleted.
QString JanelaReferencia::ImpedimentoExclusao() {
    const VinculoReferencia v = VinculoDe(m_referencia);
    if (!v.impedimento) return {};
    const QStringList vinculos =
        RegistrosVinculados(gConexao, v.alvo, mRsPrincipal.value(configuracao().chave));
    if (vinculos.isEmpty()) return {};
    return QString::fromUtf8(v.impedimento) + vinculos.join(QStringLiteral(", ")) +
           QLatin1Char('.');
}

JanelaReferencia::JanelaReferencia(const Configuracao& cfg, Referencia referencia,
                                   QString tituloListagem, QWidget* parent)
    : JanelaCadastro(cfg, parent), m_referencia(referencia),
      m_tituloListagem(std::move(tituloListagem)) {}

void JanelaReferencia::DeclaraChave(QLineEdit* chave, bool texto) {
    txtChave = chave;
    m_chaveTexto = texto;
    if (texto) campos().chaveTexto(configuracao().chave, chave, true);
    else campos().chave(configuracao().chave, chave);
    // Without this filter eventFilter would not see the box's events, and txtChave_LostFocus would
    // not run when the user leaves it.
    chave->installEventFilter(this);
}

void JanelaReferencia::DeclaraDescricao(QLineEdit* descricao) {
    txtDescricao = descricao;
    campos().texto(configuracao().colunaBusca, descricao);
}

void JanelaReferencia::DeclaraDescricao(QPlainTextEdit* descricao) {
    txtDescricao = descricao;
    campos().texto(configuracao().colunaBusca, descricao);
}

void JanelaReferencia::Obrigatorio(QWidget* campo, const QString& mensagem) {
    m_obrigatorios.append({campo, mensagem});
}

bool JanelaReferencia::eventFilter(QObject* o, QEvent* e) {
    if (o == txtChave) VerificaAoSair(e, [this] { txtChave_LostFocus(); });
    return JanelaCadastro::eventFilter(o, e);
}

// The rewriting comes before the duplicate test, so the test sees the key in its final form. A
// text key goes through ChaveTextoAoSair, a plain numeric one is trimmed.
void JanelaReferencia::txtChave_LostFocus() {
    // A masked key keeps its layout as typed.
    if (m_chaveTexto) txtChave->setText(ChaveTextoAoSair(txtChave->text()));
    else if (!qobject_cast<ui::MaskedEdit*>(txtChave)) txtChave->setText(txtChave->text().trimmed());
    VerificaDuplicidade();
}

// Only the key and the description take a search; the other boxes keep what they showed.
void JanelaReferencia::Procura() {
    // Everything is disabled first and the two search boxes are opened again below; in the other
    // order they would end up closed. The focus comes last because a disabled box cannot take it.
    HabilitaCampos(false);
    txtChave->clear();
    if (auto* e = qobject_cast<QLineEdit*>(txtDescricao)) e->clear();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(txtDescricao)) p->clear();
    for (QWidget* w : {static_cast<QWidget*>(txtChave), txtDescricao}) w->setEnabled(true);
    DefineBotoes(kBotoesProcura);
    mModo = QStringLiteral("P");
    txtChave->setFocus();
}

QWidget* JanelaReferencia::PrimeiroCampoAlteracao() const { return txtDescricao; }

QString JanelaReferencia::TextoBusca() const { return TextoDe(txtDescricao).trimmed(); }

void JanelaReferencia::Confirma() {
    if (mModo != QLatin1String("P")) {
        Grava();
        return;
    }
    // A valid key takes precedence and the description is then ignored, even when no row has that
    // key. With neither given, or with no match, the recordset goes back to its first row. An
    // empty table is left where it is.
    const QVariant chave = ChaveDigitada();
    const QString texto = TextoBusca();
    db::Recordset& rs = mRsPrincipal;
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        bool achou = false;
        if (chave.isValid()) {
            achou = rs.find(configuracao().chave, chave);
        } else if (!texto.isEmpty()) {
            const QString padrao = PadraoBusca(texto);
            const QString coluna = configuracao().colunaBusca;
            achou = rs.find(
                [&](const db::Recordset& r) { return CasaPadrao(r.text(coluna), padrao); });
        }
        if (!achou) rs.moveFirst();
    }
    Cancela(QStringLiteral("2"));
}

bool JanelaReferencia::VerificaObrigatorios() {
    // The loop goes on after a failure, so three empty fields give three messages, in the order
    // they were declared. The focus ends in the last failing box that is enabled.
    bool ok = true;
    for (const auto& [campo, mensagem] : m_obrigatorios) {
        // The key is judged by ChaveDigitada and not by its text, so a typed value that is no
        // valid key counts as missing.
        const bool vazio = campo == txtChave ? !ChaveDigitada().isValid()
                                             : TextoDe(campo).trimmed().isEmpty();
        if (!vazio) continue;
        Mensagem(mensagem);
        if (campo->isEnabled()) campo->setFocus();
        ok = false;
    }
    return ok;
}

void JanelaReferencia::ListaRegistros() {
    ListaReferencia(m_referencia, mRsPrincipal, m_tituloListagem);
}
