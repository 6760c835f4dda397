/*
 * Builds the windows' controls, sizes the windows and records which widgets are meant to overlap.
 * Most factories create the widget under its parent and pass it to placed(), which names it and
 * converts its twips to pixels once, then add the settings of that kind of control. ListaEditavel
 * is the editable list, which keeps the start of its text in view unless the user is typing. The
 * stacking declarations live in a dynamic property of the widgets, written by declareStackedOver()
 * and read by stackedPair().
 */
#include "Controles.h"
#include "TamanhoTela.h"
#include "DataDigitada.h"
#include "DataOpcional.h"
#include "ListaEditavel.h"
#include "MaskedEdit.h"
#include "Twips.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractItemView>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVariant>
#include <algorithm>

namespace ui {

namespace {

// Returns the widget in its own type, so that a factory can go on setting it up. An empty name
// leaves objectName unset.
template <class T>
T* placed(T* w, const QString& name, const Twips& at) {
    if (!name.isEmpty()) w->setObjectName(name);
    w->setGeometry(at.pixels());
    return w;
}

}  // namespace

QRect Twips::pixels() const { return twipsRect(left, top, width, height); }

QLabel* label(QWidget* parent, const QString& name, const QString& text, const Twips& at) {
    return placed(new QLabel(text, parent), name, at);
}

QLabel* label(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* lineEdit(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QLineEdit* lineEdit(QWidget* parent, const QString& name, const Twips& at, int maxLength) {
    auto* e = placed(new QLineEdit(parent), name, at);
    // A limit of 0 must not reach Qt, where it would let no text in.
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

QPlainTextEdit* textBox(QWidget* parent, const QString& name, const Twips& at, int maxLength) {
    auto* e = placed(new QPlainTextEdit(parent), name, at);
    e->setTabChangesFocus(true);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (maxLength > 0)
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [e, maxLength] {
            QString t = e->toPlainText();
            if (t.size() <= maxLength) return;
            // What was just typed or pasted stands before the cursor: that is what goes.
            QTextCursor c = e->textCursor();
            const int excesso = static_cast<int>(t.size()) - maxLength;
            const int inicio = c.position() - excesso;
            // With fewer characters before the cursor than there are to remove, as after a text
            // set by code with the cursor at 0, the end is cut instead.
            if (inicio >= 0) t.remove(inicio, excesso);
            else t.truncate(maxLength);
            // setPlainText() would signal textChanged again and re-enter this function.
            const QSignalBlocker b(e);
            e->setPlainText(t);
            c = e->textCursor();
            // setPlainText() sends the cursor to the start; it returns to where the dropped text
            // began.
            c.setPosition(std::max(inicio, 0));
            e->setTextCursor(c);
        });
    return e;
}

MaskedEdit* maskedEdit(QWidget* parent, const QString& name, const QString& mask, const Twips& at) {
    auto* e = placed(new MaskedEdit(mask, parent), name, at);
    e->clear();
    return e;
}

QMdiSubWindow* resizeWithFrame(QWidget* window, const QSize& client) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        // The borders are what the frame has beyond its contents: a frame of 410 x 330 around
        // contents of 402 x 300 adds 8 x 30, so a client of 400 x 200 gives 408 x 230.
        const QSize borda = sub->size() - sub->contentsRect().size();
        sub->resize(client + (borda.isValid() ? borda : QSize()));
        return sub;
    }
    window->resize(client);
    return nullptr;
}

// Unlike in resizeWithFrame(), the size found is that of the whole MDI frame, borders included.
// Without a screen the window's current size is the starting point.
QMdiSubWindow* resizeToScreen(QWidget* window, int lessWidth, int lessHeight) {
    const QScreen* screen = window->screen();
    QSize size = screen ? screen->size() - twipsSize(lessWidth, lessHeight) : window->size();
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (sub && sub->mdiArea())
        size = size.boundedTo(sub->mdiArea()->viewport()->size());
    if (sub) {
        sub->resize(size);
        return sub;
    }
    window->resize(size);
    return nullptr;
}

QDateEdit* datePicker(QWidget* parent, const QString& name, const Twips& at) {
    auto* d = placed(new QDateEdit(parent), name, at);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    takeTypedDates(d);
    return d;
}

DataOpcional* optionalDate(QWidget* parent, const QString& name, const Twips& at) {
    return placed(new DataOpcional(parent), name, at);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, const Twips& at) {
    return placed(new QPushButton(text, parent), name, at);
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text, const Twips& at) {
    return placed(new QCheckBox(text, parent), name, at);
}

// Radio buttons with the same parent exclude one another, so `parent` also decides the group: two
// independent choices need two parents.
QRadioButton* radioButton(QWidget* parent, const QString& name, const QString& text,
                          const Twips& at) {
    return placed(new QRadioButton(text, parent), name, at);
}

ListaEditavel::ListaEditavel(QWidget* parent) : QComboBox(parent) {
    // A text set by code or by choosing an item may be longer than the box, so its start is shown;
    // during typing the caret must stay where the user writes.
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (!m_digitando) mostraInicio();
    });
}

void ListaEditavel::showPopup() {
    QAbstractItemView* v = view();
    // The popup is made wide enough for the longest item, its frame and a scroll bar, even when
    // the box is narrower. The minimum only grows, and is set before the base class lays the popup
    // out.
    const int largura = v->sizeHintForColumn(0) + 2 * v->frameWidth() +
                        v->verticalScrollBar()->sizeHint().width();
    if (largura > v->minimumWidth())
        v->setMinimumWidth(largura);
    QComboBox::showPopup();
}

// Keys that write (not the arrows, which choose an item).
void ListaEditavel::keyPressEvent(QKeyEvent* e) {
    // The flag holds just for the base call, during which editTextChanged arrives. Backspace and
    // Delete count as typing even when their event carries no text.
    m_digitando = !e->text().isEmpty() || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete;
    QComboBox::keyPressEvent(e);
    m_digitando = false;
}

// Text composed through an input method does not come as key presses, so it raises the same flag
// here.
void ListaEditavel::inputMethodEvent(QInputMethodEvent* e) {
    m_digitando = true;
    QComboBox::inputMethodEvent(e);
    m_digitando = false;
}

void ListaEditavel::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    // After the base class, which may select the whole text on entry; mostraInicio() then sees
    // that selection and keeps it.
    mostraInicio();
}

void ListaEditavel::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    mostraInicio();
}

// The caret at the start; a text selected whole stays selected, from its end back.
void ListaEditavel::mostraInicio() {
    QLineEdit* caixa = lineEdit();
    // There is no line edit until the list is made editable.
    if (!caixa) return;
    const int n = static_cast<int>(caixa->text().size());
    if (n > 0 && caixa->selectedText().size() == n)
        caixa->setSelection(n, -n);
    else
        caixa->setCursorPosition(0);
}

QComboBox* editableList(QWidget* parent, const QString& name, const Twips& at) {
    auto* l = placed(new ListaEditavel(parent), name, at);
    l->setEditable(true);
    l->setInsertPolicy(QComboBox::NoInsert);
    return l;
}

QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& title, const Twips& at) {
    return placed(new QGroupBox(title, parent), name, at);
}

QFrame* boxFrame(QWidget* parent, const QString& name, const Twips& at) {
    auto* f = placed(new QFrame(parent), name, at);
    f->setFrameShape(QFrame::Box);
    return f;
}

// Adds to earlier declarations: with "A" already there, adding "A", "B" and an empty name gives
// "A", "B". The list read is a copy, so it has to be written back.
void declareStackedOver(QWidget* over, const QStringList& under) {
    QStringList names = over->property(kStackedOverProperty).toStringList();
    for (const QString& n : under)
        if (!n.isEmpty() && !names.contains(n)) names << n;
    over->setProperty(kStackedOverProperty, names);
}

// Widgets match by objectName alone; one without a name is never matched, though it may itself
// name the other.
bool stackedPair(const QWidget* a, const QWidget* b) {
    auto names = [](const QWidget* w) { return w->property(kStackedOverProperty).toStringList(); };
    return (!b->objectName().isEmpty() && names(a).contains(b->objectName())) ||
           (!a->objectName().isEmpty() && names(b).contains(a->objectName()));
}

}  // namespace ui
