#include "Controles.h"
#include "TamanhoTela.h"
#include "DataOpcional.h"
#include "MaskedEdit.h"
#include "Twips.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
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
            if (inicio >= 0) t.remove(inicio, excesso);
            else t.truncate(maxLength);
            const QSignalBlocker b(e);
            e->setPlainText(t);
            c = e->textCursor();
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
        const QSize borda = sub->size() - sub->contentsRect().size();
        sub->resize(client + (borda.isValid() ? borda : QSize()));
        return sub;
    }
    window->resize(client);
    return nullptr;
}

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

namespace {

// A click in a date box picks the section under it; the operator then types the whole date,
// which must start in the first section. So does every click before the first key: a second
// click (the first only gave the focus) would otherwise leave the digits in the middle of the
// date, where it refuses them.
class PrimeiraSecao : public QObject {
public:
    explicit PrimeiraSecao(QDateEdit* edit) : QObject(edit), m_edit(edit) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (o == m_edit) m_semTecla = true;
            break;
        case QEvent::MouseButtonRelease:
            if (m_semTecla) {
                m_edit->setCurrentSectionIndex(0);
                m_edit->setSelectedSection(m_edit->sectionAt(0));
            }
            break;
        case QEvent::KeyPress: {
            m_semTecla = false;
            // A digit typed at the start of a section with nothing selected (after Home)
            // would be refused as a date: it replaces the section instead. Past the first
            // digit of a section, typing goes on as usual.
            const QString t = static_cast<QKeyEvent*>(e)->text();
            const QLineEdit* caixa = m_edit->findChild<QLineEdit*>();
            if (o == m_edit && t.size() == 1 && t[0].isDigit() && caixa &&
                !caixa->hasSelectedText()) {
                const int p = caixa->cursorPosition();
                if (p == 0 || !caixa->text().at(p - 1).isDigit())
                    m_edit->setSelectedSection(m_edit->currentSection());
            }
            break;
        }
        case QEvent::FocusOut:
            m_semTecla = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QDateEdit* m_edit;
    bool m_semTecla = false;  // no key pressed since the box took the focus
};

}  // namespace

void typeFromFirstSection(QDateEdit* edit) {
    static const char kTaken[] = "tavrinoPrimeiraSecao";
    if (edit->property(kTaken).toBool()) return;
    edit->setProperty(kTaken, true);
    auto* filtro = new PrimeiraSecao(edit);
    edit->installEventFilter(filtro);
    if (QLineEdit* caixa = edit->findChild<QLineEdit*>()) caixa->installEventFilter(filtro);
}

QDateEdit* datePicker(QWidget* parent, const QString& name, const Twips& at) {
    auto* d = placed(new QDateEdit(parent), name, at);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    typeFromFirstSection(d);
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

QRadioButton* radioButton(QWidget* parent, const QString& name, const QString& text,
                          const Twips& at) {
    return placed(new QRadioButton(text, parent), name, at);
}

namespace {

// The box of editableList, which shows its texts whole: the open list as wide as its longest item
// (never narrower than the box or than the width a window gave it), and the box, while it
// is not being typed in, from the start of its text: a text the program or a check puts in
// would otherwise show its end ("-Diurno 08-17" for "1-Diurno 08-17").
class ListaEditavel : public QComboBox {
public:
    explicit ListaEditavel(QWidget* parent) : QComboBox(parent) {
        connect(this, &QComboBox::editTextChanged, this, [this] {
            if (lineEdit() && !lineEdit()->hasFocus())
                lineEdit()->setCursorPosition(0);
        });
    }
    void showPopup() override {
        QAbstractItemView* v = view();
        const int largura = v->sizeHintForColumn(0) + 2 * v->frameWidth() +
                            v->verticalScrollBar()->sizeHint().width();
        if (largura > v->minimumWidth())
            v->setMinimumWidth(largura);
        QComboBox::showPopup();
    }

protected:
    void focusOutEvent(QFocusEvent* e) override {
        QComboBox::focusOutEvent(e);
        if (lineEdit())
            lineEdit()->setCursorPosition(0);
    }
};

} // namespace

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

void declareStackedOver(QWidget* over, const QStringList& under) {
    QStringList names = over->property(kStackedOverProperty).toStringList();
    for (const QString& n : under)
        if (!n.isEmpty() && !names.contains(n)) names << n;
    over->setProperty(kStackedOverProperty, names);
}

bool stackedPair(const QWidget* a, const QWidget* b) {
    auto names = [](const QWidget* w) { return w->property(kStackedOverProperty).toStringList(); };
    return (!b->objectName().isEmpty() && names(a).contains(b->objectName())) ||
           (!a->objectName().isEmpty() && names(b).contains(a->objectName()));
}

}  // namespace ui
