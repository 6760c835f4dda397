#include "AjusteTexto.h"
#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>

namespace {

constexpr int kFolga = 4;    // pixels between a control that grew and the next one
constexpr int kMargem = 8;   // pixels kept free at a container's right edge

// Plain containers whose children are placed by hand: their children are fitted too.
bool Recipiente(const QWidget* w) {
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject
           || m == &QGroupBox::staticMetaObject;
}

void Ajusta(QWidget* pai) {
    QList<QWidget*> controles;
    for (QObject* o : pai->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w->isHidden())
            continue;
        if (Recipiente(w))
            Ajusta(w);
        controles << w;
    }
    for (QWidget* w : controles) {
        const int precisa = LarguraDoTexto(w);
        if (w->width() < precisa)
            w->resize(precisa, w->height());
        // A caption lower than its font cuts its accents and descenders ("ç", "g"): it grows
        // to the font's height about its middle, where its text already stands.
        if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->wordWrap() && !l->text().isEmpty()) {
            const int alto = QFontMetrics(l->font()).height();
            if (w->height() < alto)
                w->setGeometry(w->x(), w->y() - (alto - w->height()) / 2, w->width(), alto);
        }
    }
    // A control that reaches into the next one on its row pushes it, and everything at or
    // right of its place, to the right.
    for (int passo = 0; passo < 100; ++passo) {
        QWidget* empurra = nullptr;
        int desloca = 0;
        int coluna = 0;
        for (QWidget* a : controles)
            for (QWidget* b : controles) {
                if (a == b || a->x() >= b->x() || !a->geometry().intersects(b->geometry()))
                    continue;
                const int d = a->geometry().right() + kFolga - b->x() + 1;
                if (!empurra || b->x() < coluna) {
                    empurra = b;
                    desloca = d;
                    coluna = b->x();
                }
            }
        if (!empurra)
            break;
        for (QWidget* w : controles)
            if (w->x() >= coluna)
                w->move(w->x() + desloca, w->y());
    }
    // The container grows to hold what it holds.
    int largura = pai->width();
    int altura = pai->height();
    for (QWidget* w : controles) {
        largura = std::max(largura, w->geometry().right() + 1 + kMargem);
        altura = std::max(altura, w->geometry().bottom() + 1);
    }
    if (largura == pai->width() && altura == pai->height())
        return;
    if (pai->minimumSize() == pai->maximumSize())
        pai->setFixedSize(largura, altura);
    else
        pai->resize(largura, altura);
}

} // namespace

int LarguraDoTexto(const QWidget* controle) {
    if (const auto* l = qobject_cast<const QLabel*>(controle)) {
        if (l->wordWrap() || l->text().isEmpty())
            return 0;
        const QMargins m = l->contentsMargins();
        return std::max(QFontMetrics(l->font()).horizontalAdvance(l->text()) + m.left()
                            + m.right() + 2 * l->margin(),
                        l->minimumSizeHint().width());
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(controle))
        return b->text().isEmpty() ? 0 : b->sizeHint().width();
    if (const auto* g = qobject_cast<const QGroupBox*>(controle))
        return g->title().isEmpty() ? 0 : g->minimumSizeHint().width();
    return 0;
}

void AjustaAoTexto(QWidget* janela) { Ajusta(janela); }
