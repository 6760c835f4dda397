#include "RegistroJanelas.h"
#include "MDIPrincipalPonto.h"
#include "Startup.h"
#include "core/Globals.h"
#include "platform/ui/Controles.h"
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace {

struct Registro {
    QString nome;
    FabricaJanela fabrica;
    ModoOferecido modos;
};

// Keyed by the lower-case name: names match without regard to case.
QHash<QString, Registro>& registros() {
    static QHash<QString, Registro> r;
    return r;
}

QHash<QString, QPointer<QMdiSubWindow>>& abertas() {
    static QHash<QString, QPointer<QMdiSubWindow>> a;
    return a;
}

// A window that keeps the mode it opened in (its "modoJanela" property) and was opened in
// another mode than gModo's.
bool OutroModo(const QWidget* janela) {
    const QVariant modo = janela->property("modoJanela");
    return modo.isValid() && modo.toString() != gModo;
}

} // namespace

void RegistraJanela(const QString& nome, FabricaJanela fabrica, ModoOferecido modos) {
    registros().insert(nome.toLower(), Registro{nome, std::move(fabrica), std::move(modos)});
}

bool JanelaRegistrada(const QString& nome) {
    return registros().contains(nome.toLower());
}

bool JanelaOferece(const QString& nome, const QString& modo) {
    auto reg = registros().constFind(nome.toLower());
    if (reg == registros().constEnd())
        return false;
    return modo.isEmpty() || !reg->modos || reg->modos(modo);
}

QStringList JanelasRegistradas() {
    QStringList nomes;
    for (const Registro& r : std::as_const(registros()))
        nomes << r.nome;
    nomes.sort(Qt::CaseInsensitive);
    return nomes;
}

void LimpaRegistroJanelas() {
    registros().clear();
}

QMdiSubWindow* SubJanelaAberta(const QString& nome) {
    const QString chave = nome.toLower();
    auto it = abertas().find(chave);
    if (it == abertas().end())
        return nullptr;
    QMdiSubWindow* sub = it.value();
    if (!sub || !sub->widget()) {
        abertas().erase(it);
        return nullptr;
    }
    return sub;
}

QWidget* JanelaAberta(const QString& nome) {
    QMdiSubWindow* sub = SubJanelaAberta(nome);
    return sub ? sub->widget() : nullptr;
}

QWidget* AbreJanela(const QString& nome) {
    MDIPrincipalPonto* principal = MDIPrincipalPonto::instancia();
    auto reg = registros().constFind(nome.toLower());
    if (!principal || reg == registros().constEnd())
        return nullptr;
    QMdiArea* area = principal->AreaMdi();

    if (QMdiSubWindow* sub = SubJanelaAberta(nome);
        sub && !OutroModo(sub->widget())) {
        // Already open: to the front, as it is; its load does not run again.
        if (sub->isMinimized())
            sub->showNormal();
        area->setActiveSubWindow(sub);
        sub->raise();
        return sub->widget();
    } else if (sub) {
        // Open in another mode that it keeps for its life: it closes, and opens in the new one.
        abertas().remove(nome.toLower());
        sub->widget()->close();
    }

    QWidget* janela = nullptr;
    try {
        janela = reg->fabrica();
    } catch (const std::exception& erro) {
        MostraErro(erro);  // the window does not open
        return nullptr;
    }
    if (!janela)
        return nullptr;  // its load refused to open it
    if (janela->objectName().isEmpty())
        janela->setObjectName(reg->nome);
    janela->setAttribute(Qt::WA_DeleteOnClose);

    QMdiSubWindow* sub = area->addSubWindow(janela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The frame holds the window at the size it gave itself: a frame never sized is a bare
    // title bar, and that is also the size it goes back to when the area opens it maximised
    // (after a maximised window) and the window then asks for its normal state.
    ui::resizeWithFrame(janela, janela->size());
    // A window closes itself by close() on its own widget: the frame around it goes too.
    // Not when the frame is the one being destroyed (it takes its widget along): it is then
    // no longer a QMdiSubWindow, which the checked cast sees.
    QPointer<QObject> guarda(sub);
    QObject::connect(janela, &QObject::destroyed, sub, [guarda] {
        if (auto* moldura = qobject_cast<QMdiSubWindow*>(guarda.data()))
            moldura->close();
    });
    abertas().insert(nome.toLower(), sub);

    sub->show();
    // Placed beside the windows already open, it stays inside the area as far as its size
    // allows: the area shows no scroll bars, and what lies beyond its edge cannot be reached.
    const QRect zona = area->viewport()->rect();
    if (!sub->isMaximized() && !zona.contains(sub->geometry())) {
        const int x = std::max(0, std::min(sub->x(), zona.width() - sub->width()));
        const int y = std::max(0, std::min(sub->y(), zona.height() - sub->height()));
        sub->move(x, y);
    }
    area->setActiveSubWindow(sub);
    return janela;
}
