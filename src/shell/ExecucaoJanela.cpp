/*
 * Forwards a running engine's calls to the callbacks and bar a window has set, each setter
 * returning the object so that calls chain. A missing callback or bar skips just that step; the
 * boxes and the toolbar lock do not depend on them.
 */
#include "ExecucaoJanela.h"
#include "MDIPrincipalPonto.h"
#include "platform/ui/Dialogs.h"
#include <algorithm>
#include <limits>

namespace {

const QString kTitulo = QStringLiteral("Tavrino");
// Every button of the toolbar's flag string off.
const QString kBarraTravada(18, QLatin1Char('N'));

std::size_t Indice(PainelExecucao p) { return p == PainelExecucao::Progresso ? 0 : 1; }

} // namespace

ExecucaoJanela& ExecucaoJanela::painel(PainelExecucao p, Mostra mostra) {
    m_paineis[Indice(p)] = std::move(mostra);
    return *this;
}

ExecucaoJanela& ExecucaoJanela::barra(QProgressBar* barra) {
    m_barra = barra;
    return *this;
}

ExecucaoJanela& ExecucaoJanela::aoTravar(std::function<void(const QString&)> f) {
    m_aoTravar = std::move(f);
    return *this;
}

ExecucaoJanela& ExecucaoJanela::aoAvisar(std::function<void()> f) {
    m_aoAvisar = std::move(f);
    return *this;
}

void ExecucaoJanela::mensagem(const QString& texto) {
    if (m_aoAvisar)
        m_aoAvisar();
    ui::MsgBox(texto, kTitulo);
}

bool ExecucaoJanela::pergunta(const QString& texto) {
    if (m_aoAvisar)
        m_aoAvisar();
    return ui::Pergunta(texto, kTitulo);
}

void ExecucaoJanela::legenda(PainelExecucao p, const QString& texto) {
    if (const Mostra& mostra = m_paineis[Indice(p)])
        mostra(texto);
}

void ExecucaoJanela::progresso(qint64 atual, qint64 total) {
    // The QPointer turns null when the bar is destroyed, so a run may outlast it.
    if (!m_barra)
        return;
    // The bar counts in int: a larger total is shown to scale.
    constexpr qint64 kMaximo = std::numeric_limits<int>::max();
    // A total of 5000000000 gives escala 2 + 1 = 3 and limite 1666666666; the added 1 keeps limite
    // within int despite the division's remainder.
    const qint64 escala = total > kMaximo ? total / kMaximo + 1 : 1;
    const qint64 limite = std::max<qint64>(total, 0) / escala;
    m_barra->setRange(0, int(limite));
    // atual is scaled alike, then held between 0 and limite.
    m_barra->setValue(int(std::clamp<qint64>(atual / escala, 0, limite)));
}

void ExecucaoJanela::travaBarra() {
    SetBarraFer(kBarraTravada);
    if (m_aoTravar)
        m_aoTravar(kBarraTravada);
}
