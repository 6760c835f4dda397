#include "AjusteTexto.h"
#include "platform/ui/DataOpcional.h"
#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QTabWidget>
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

void Ajusta(QWidget* pai);

// The width a date box needs to show its widest date whole: the date's text, the line's own
// margins and caret, and what the style takes beside it (the spin buttons, or the calendar's
// arrow, which is the wider).
int LarguraDaData(const QDateTimeEdit* d) {
    const QFontMetrics fm(d->font());
    const int texto = std::max(fm.horizontalAdvance(QStringLiteral("00/00/0000")), fm.horizontalAdvance(d->text())) + 5;
    QRect campo;
    if (d->calendarPopup()) {
        QStyleOptionComboBox o;
        o.initFrom(d);
        o.editable = true;
        o.subControls = QStyle::SC_ComboBoxEditField;
        campo = d->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, d);
    } else {
        QStyleOptionSpinBox o;
        o.initFrom(d);
        o.buttonSymbols = d->buttonSymbols();
        o.frame = d->hasFrame();
        o.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
        if (d->buttonSymbols() != QAbstractSpinBox::NoButtons)
            o.subControls |= QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        campo = d->style()->subControlRect(QStyle::CC_SpinBox, &o, QStyle::SC_SpinBoxEditField, d);
    }
    return d->width() - campo.width() + texto;
}

// What a container's shown controls reach, with the margin kept at its right.
QSize Extensao(const QWidget* pai) {
    QSize s(0, 0);
    for (QObject* o : pai->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w->isHidden())
            continue;
        s = s.expandedTo(QSize(w->geometry().right() + 1 + kMargem, w->geometry().bottom() + 1));
    }
    return s;
}

// Each page is fitted on its own; the tab control then grows so that its page area holds the
// widest and the tallest page, and its bar shows every tab without scroll arrows.
void AjustaAbas(QTabWidget* abas) {
    QSize pagina(0, 0);
    for (int i = 0; i < abas->count(); ++i) {
        QWidget* p = abas->widget(i);
        if (Recipiente(p))
            Ajusta(p);
        pagina = pagina.expandedTo(Extensao(p));
    }
    for (int i = 0; i < abas->count(); ++i)
        abas->widget(i)->setMinimumSize(pagina.expandedTo(abas->widget(i)->minimumSize()));
    const QSize precisa = abas->minimumSizeHint().expandedTo(
        QSize(abas->tabBar()->sizeHint().width() + 2 * kFolga, 0));
    if (abas->width() < precisa.width() || abas->height() < precisa.height())
        abas->resize(abas->size().expandedTo(precisa));
}

void Ajusta(QWidget* pai) {
    QList<QWidget*> controles;
    for (QObject* o : pai->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w->isHidden())
            continue;
        if (Recipiente(w))
            Ajusta(w);
        else if (auto* abas = qobject_cast<QTabWidget*>(w))
            AjustaAbas(abas);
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
    // A date box holds its whole date ("00/00/0000") beside its button.
    if (const auto* d = qobject_cast<const QDateTimeEdit*>(controle))
        return LarguraDaData(d);
    if (const auto* o = qobject_cast<const ui::DataOpcional*>(controle))
        return o->marca()->sizeHint().width() + 2 + LarguraDaData(o->picker());  // as it places them
    return 0;
}

void AjustaAoTexto(QWidget* janela) { Ajusta(janela); }
