/*
 * Gives the calculation tables' windows their code box, their column bindings, their fitted size
 * and the rules of the three-digit code. ChaveDigitada decides what counts as a code, and both the
 * check before saving and the search rely on it. Confirming saves the row, or in mode "P" places
 * the recordset on the code sought. A delete is refused while RegistrosVinculados still finds rows
 * that name the current one.
 */
#include "JanelaTabelaCalculo.h"
#include "database/RegistrosVinculados.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/Twips.h"
#include "shell/AjusteTexto.h"
#include "core/Globals.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

JanelaTabelaCalculo::JanelaTabelaCalculo(const Configuracao& cfg, modelo::Referencia referencia,
                                         QString mensagemCodigo, QString nomeVinculo,
                                         QWidget* parent)
    : JanelaCadastro(cfg, parent), m_referencia(referencia),
      m_mensagemCodigo(std::move(mensagemCodigo)), m_nomeVinculo(std::move(nomeVinculo)) {}

// The box is bound to the configured key column here, so the caller does not declare it again
// through DeclaraColunas.
ui::MaskedEdit* JanelaTabelaCalculo::CriaCaixaCodigo(QWidget* pai, const QString& nome,
                                                     const ui::Twips& at) {
    ui::MaskedEdit* caixa = ui::maskedEdit(pai, nome, QStringLiteral("999"), at);
    caixa->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(255, 255, 192); }"));
    campos().chave(configuracao().chave, caixa);
    return caixa;
}

// The column's type picks the kind of binding. Boxes are found by column name in caixas and the
// two buttons of a choice in pares, so the names used there must equal those in lista.
void JanelaTabelaCalculo::DeclaraColunas(
    const QList<ColunaCadastro>& lista, const QHash<QString, QWidget*>& caixas,
    const QHash<QString, std::pair<QAbstractButton*, QAbstractButton*>>& pares) {
    MapaCampos& m = campos();
    for (const ColunaCadastro& c : lista) {
        auto* caixa = qobject_cast<QLineEdit*>(caixas.value(c.coluna));
        switch (c.tipo) {
        case TipoColuna::Texto: m.texto(c.coluna, caixa); break;
        case TipoColuna::Marca:
            m.marca(c.coluna, qobject_cast<QCheckBox*>(caixas.value(c.coluna)));
            break;
        case TipoColuna::Escolha: {
            const auto [primeiro, segundo] = pares.value(c.coluna);
            // One code must match exactly; any other value, NULL included, shows the other
            // button. A new row starts on the first.
            QAbstractButton* outros = c.outrosNoPrimeiro ? primeiro : segundo;
            m.opcoes(c.coluna, {{primeiro, c.primeiro}, {segundo, c.segundo}})
                .paraVazio(outros)
                .paraOutros(outros)
                .limpaCom(primeiro);
            break;
        }
        case TipoColuna::Hora: m.hora(c.coluna, qobject_cast<ui::MaskedEdit*>(caixa)); break;
        case TipoColuna::Minutos:
        case TipoColuna::Evento: m.inteiroInicial(c.coluna, caixa); break;
        case TipoColuna::Limite: m.decimalInicial(c.coluna, caixa); break;
        case TipoColuna::Percentual: m.percentual(c.coluna, caixa); break;
        // A fixed column has no box: it is bound to the constant in c.primeiro.
        case TipoColuna::Fixo: m.sempre(c.coluna, c.primeiro); break;
        }
    }
}

namespace {

constexpr int kMargem = 8;  // pixels kept free at a page's and the window's right and bottom

// The size that holds what `w` holds.
QSize Conteudo(const QWidget* w) {
    // QRect::right() is the last pixel inside the rectangle, hence the + 1. Children that reach
    // pixel 99 take 100 pixels, and with the margin the width is 108.
    const QRect r = w->childrenRect();
    return {r.right() + 1 + kMargem, r.bottom() + 1 + kMargem};
}

}  // namespace

// Inner tab sets must come before the ones that hold them: growing an inner set enlarges the
// contents of the outer page, which is measured afterwards.
void JanelaTabelaCalculo::AjustaJanela(std::initializer_list<QTabWidget*> abas) {
    for (QTabWidget* t : abas) {
        // The page area: the tab set less its tab bar and frame.
        const QSize area(t->width() - 4, t->height() - t->tabBar()->sizeHint().height() - 4);
        // Starting at zero and taking the larger value in each direction means a set can grow but
        // not shrink. With an area of 300 x 200 and pages that need 320 x 180 and 290 x 230, falta
        // becomes 20 x 0 and then 20 x 30.
        QSize falta(0, 0);
        for (int k = 0; k < t->count(); ++k) {
            QWidget* pagina = t->widget(k);
            AjustaAoTexto(pagina);
            falta = falta.expandedTo(Conteudo(pagina) - area);
        }
        if (falta.width() > 0 || falta.height() > 0) t->resize(t->size() + falta);
    }
    AjustaAoTexto(this);
    const QSize cabe = Conteudo(this);
    // The configured size acts as a minimum. The contents are measured in pixels and converted,
    // since m_cfg holds twips.
    m_cfg.largura = std::max(m_cfg.largura, cabe.width() * ui::kTwipsPorPixel);
    m_cfg.alturaFicha = std::max(m_cfg.alturaFicha, cabe.height() * ui::kTwipsPorPixel);
}

QVariant JanelaTabelaCalculo::ChaveDigitada() const {
    const auto* caixa = qobject_cast<const QLineEdit*>(CampoChave());
    if (!caixa) return {};
    const auto* mascarada = qobject_cast<const ui::MaskedEdit*>(caixa);
    const QString texto = (mascarada ? mascarada->text() : caixa->text()).trimmed();
    // Blanks around the digits are dropped but one between them is not: "7  " gives 7, while "1 2"
    // gives no code. "007" also gives 7, and "000" fails the range test below.
    if (texto.isEmpty()) return {};
    for (QChar c : texto)
        if (c.unicode() < '0' || c.unicode() > '9') return {};
    const int codigo = texto.toInt();
    return codigo >= 1 && codigo <= 999 ? QVariant(codigo) : QVariant();
}

bool JanelaTabelaCalculo::VerificaObrigatorios() {
    if (ChaveDigitada().isValid()) return true;
    Mensagem(m_mensagemCodigo);
    if (QWidget* w = CampoChave(); w && w->isEnabled()) w->setFocus();
    return false;
}

void JanelaTabelaCalculo::Confirma() {
    if (mModo != QLatin1String("P")) {
        Grava();
        return;
    }
    const auto* caixa = qobject_cast<const ui::MaskedEdit*>(CampoChave());
    // A blank box and an invalid code are kept apart, because ChaveDigitada gives no value for
    // both. Blank stays on the first row; "1 2" or a code no row has goes to the last.
    const bool branco = !caixa || caixa->isBlank();
    const QVariant chave = ChaveDigitada();
    db::Recordset& rs = mRsPrincipal;
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        if (!branco && !(chave.isValid() && rs.find(configuracao().chave, chave))) rs.moveLast();
    }
    Cancela(QStringLiteral("2"));
}

// The code is read from the current row of mRsPrincipal, so the recordset must stand on the row to
// be deleted. An empty result means nothing bars it.
QString JanelaTabelaCalculo::ImpedimentoExclusao() {
    const QStringList vinculos =
        RegistrosVinculados(gConexao, m_referencia, mRsPrincipal.integer(configuracao().chave));
    if (vinculos.isEmpty()) return {};
    return QStringLiteral("Não é possível excluir ") + m_nomeVinculo +
           QStringLiteral(" pois existem registros vinculados a ela: ") +
           vinculos.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// An empty table ends here with its message, before the question is asked.
bool JanelaTabelaCalculo::ConfirmaListagem(const QString& vazia, const QString& titulo) {
    if (mRsPrincipal.recordCount() == 0) {
        ui::MsgBox(vazia, titulo, ui::Icone::Informacao);
        return false;
    }
    return ui::Pergunta(QStringLiteral("Confirma emissão do Relatório ?"), titulo);
}
