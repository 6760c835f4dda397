/*
 * Sends the toolbar flags on every activation, and marks the window itself with a property so that
 * later activations leave the place and size the operator gave it.
 */
#include "AtivacaoFerramenta.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Twips.h"
#include "shell/MDIPrincipalPonto.h"
#include <QMdiSubWindow>
#include <QVariant>

bool AtivaFerramenta(QWidget* janela, const QString& botoes, int largura, int altura) {
    ::SetBarraFer(botoes);
    auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget());
    // Outside a QMdiSubWindow there is nothing to place.
    if (!sub)
        return false;
    if (sub->isMinimized() || sub->isMaximized())
        sub->showNormal();
    if (janela->property("tavrinoPosta").toBool())
        return false;
    janela->setProperty("tavrinoPosta", true);
    sub->move(ui::twips(1), ui::twips(1));
    ui::resizeWithFrame(janela, ui::twipsSize(largura, altura));
    return true;
}
