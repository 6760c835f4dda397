#include "EsperaLivre.h"
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <thread>
#include <vector>

namespace ui {

namespace {

// Lets the operator's input through only to the stop button, and keeps every focus change
// from the widgets: a box that checks its text on leaving is never left while the wait lasts.
class SoParar : public QObject {
public:
    explicit SoParar(QAbstractButton* parar) : m_parar(parar) {}

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        const bool ehParar = m_parar && objeto == m_parar;
        switch (evento->type()) {
        case QEvent::Close:
            evento->ignore();
            return true;
        case QEvent::Shortcut:
            return !ehParar;  // an action's or a menu's too
        case QEvent::ShortcutOverride:
            return true;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::FocusAboutToChange:
            return objeto->isWidgetType() && !ehParar;
        case QEvent::KeyPress:
            // Input reaches a window before its widget: it is judged at the widget.
            if (!objeto->isWidgetType())
                return false;
            if (static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
                if (utilizavel())
                    m_parar->click();
                return true;
            }
            return !ehParar;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return objeto->isWidgetType() && !ehParar;
        default:
            return false;
        }
    }

private:
    bool utilizavel() const { return m_parar && m_parar->isEnabled() && m_parar->isVisible(); }

    QPointer<QAbstractButton> m_parar;
};

// Every widget of `janela` but the panel that holds `parar` (its caption and progress stay
// readable) and what holds that, each disabled unless it already was; returns those it disabled.
std::vector<QPointer<QWidget>> Desliga(QWidget* janela, QWidget* parar) {
    std::vector<QPointer<QWidget>> desligados;
    if (!janela || !parar || !janela->isAncestorOf(parar))
        return desligados;
    QWidget* painel = parar->parentWidget() == janela ? parar : parar->parentWidget();
    for (QWidget* w = painel; w != janela; w = w->parentWidget()) {
        QWidget* pai = w->parentWidget();
        for (QObject* o : pai->children()) {
            auto* irmao = qobject_cast<QWidget*>(o);
            if (!irmao || irmao == w || irmao->isWindow() || irmao->testAttribute(Qt::WA_ForceDisabled))
                continue;
            irmao->setEnabled(false);
            desligados.emplace_back(irmao);
        }
    }
    return desligados;
}

} // namespace

void EsperaLivre(const std::function<void()>& trabalho, QWidget* janela, QAbstractButton* parar) {
    // The filter goes first: disabling the box that has the focus hands it on, and that
    // leaving must not reach the box.
    QPointer<QWidget> foco = QApplication::focusWidget();
    SoParar filtro(parar);
    qApp->installEventFilter(&filtro);
    const std::vector<QPointer<QWidget>> desligados = Desliga(janela, parar);
    QEventLoop laco;
    std::exception_ptr erro;
    std::thread t([&] {
        try {
            trabalho();
        } catch (...) {
            erro = std::current_exception();
        }
        // Queued: a loop not yet running takes it when it starts.
        QMetaObject::invokeMethod(&laco, &QEventLoop::quit, Qt::QueuedConnection);
    });
    laco.exec();
    t.join();
    for (const QPointer<QWidget>& w : desligados)
        if (w)
            w->setEnabled(true);
    // Back where it was, unseen by the box, which never saw it go.
    if (foco && foco != QApplication::focusWidget() && foco->isEnabled() && foco->isVisible())
        foco->setFocus(Qt::OtherFocusReason);
    qApp->removeEventFilter(&filtro);
    if (erro)
        std::rethrow_exception(erro);
}

} // namespace ui
