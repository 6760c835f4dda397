#include "Dialogs.h"
#include <QApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>

namespace ui {

namespace {

QPointer<QWidget> gParent;

QWidget* parentWidget() {
    if (gParent)
        return gParent;
    return QApplication::activeWindow();
}

QMessageBox::Icon iconOf(Icone icon) {
    switch (icon) {
    case Icone::Nenhum: return QMessageBox::NoIcon;
    case Icone::Informacao: return QMessageBox::Information;
    case Icone::Exclamacao: return QMessageBox::Warning;
    case Icone::Critico: return QMessageBox::Critical;
    case Icone::Pergunta: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// A box takes the activation from the main window. When it goes, Qt gives the focus back to
// the main window's last focus widget, or, when there is none, to the first one in tab
// order, which may belong to another MDI child window: that one would become active and
// take the toolbar's words. The child active before the box is made active again and holds
// the main window's focus, so that the activation that follows finds it.
class KeepActiveSubWindow {
public:
    explicit KeepActiveSubWindow(QWidget* parent) {
        // A box waits for the operator: the normal pointer over it, inside a busy run too.
        if (QGuiApplication::overrideCursor()) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
            m_ponteiro = true;
        }
        QWidget* top = parent ? parent->window() : nullptr;
        if (!top)
            return;
        for (QMdiArea* area : top->findChildren<QMdiArea*>()) {
            if (QMdiSubWindow* sub = area->currentSubWindow()) {
                m_area = area;
                m_sub = sub;
                return;
            }
        }
    }
    ~KeepActiveSubWindow() {
        if (m_ponteiro)
            QGuiApplication::restoreOverrideCursor();
        if (!m_area || !m_sub || !m_sub->isVisible())
            return;
        if (m_area->currentSubWindow() != m_sub)
            m_area->setActiveSubWindow(m_sub);
        QWidget* foco = m_sub->window()->focusWidget();
        if (!foco || !m_sub->isAncestorOf(foco))
            m_sub->setFocus(Qt::OtherFocusReason);
    }
    KeepActiveSubWindow(const KeepActiveSubWindow&) = delete;
    KeepActiveSubWindow& operator=(const KeepActiveSubWindow&) = delete;

private:
    QPointer<QMdiArea> m_area;
    QPointer<QMdiSubWindow> m_sub;
    bool m_ponteiro = false;
};

class RealProgress : public Progress {
public:
    RealProgress(const QString& title, int maximum)
        : m_box(QString(), QString(), 0, maximum, parentWidget()) {
        m_box.setWindowTitle(title);
        m_box.setCancelButton(nullptr);
        m_box.setWindowModality(Qt::WindowModal);
        m_box.setMinimumDuration(0);
        m_box.setAutoClose(false);
        m_box.setAutoReset(false);
        m_box.setValue(0);
        m_box.show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void setLabel(const QString& text) override {
        m_box.setLabelText(text);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void setValue(int value) override { m_box.setValue(value); }
    void setMaximum(int max) override { m_box.setMaximum(max); }

private:
    QProgressDialog m_box;
};

// The real boxes: the operator answers.
class RealDialogs : public Dialogs {
public:
    void message(const QString& text, const QString& title, Icone icon) override {
        KeepActiveSubWindow keep(parentWidget());
        QMessageBox box(iconOf(icon), title, text, QMessageBox::Ok, parentWidget());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    bool question(const QString& text, const QString& title, bool defaultNo) override {
        KeepActiveSubWindow keep(parentWidget());
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No,
                        parentWidget());
        box.setTextFormat(Qt::PlainText);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
        box.setDefaultButton(defaultNo ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    QString openFileName(const QString& title, const QString& dir,
                         const QString& filter) override {
        KeepActiveSubWindow keep(parentWidget());
        return QFileDialog::getOpenFileName(parentWidget(), title, dir, filter);
    }
    QString saveFileName(const QString& title, const QString& dir, const QString& filter,
                         bool confirmOverwrite) override {
        KeepActiveSubWindow keep(parentWidget());
        return QFileDialog::getSaveFileName(
            parentWidget(), title, dir, filter, nullptr,
            confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    }
    QString folder(const QString& title, const QString& dir) override {
        KeepActiveSubWindow keep(parentWidget());
        return QFileDialog::getExistingDirectory(parentWidget(), title, dir);
    }
    std::unique_ptr<Progress> progress(const QString& title, int maximum) override {
        return std::make_unique<RealProgress>(title, maximum);
    }
};

RealDialogs& realDialogs() {
    static RealDialogs real;
    return real;
}

Dialogs* gInstalled = nullptr;

} // namespace

Dialogs& Dialogs::current() { return gInstalled ? *gInstalled : realDialogs(); }

void Dialogs::install(Dialogs* d) { gInstalled = (d == &realDialogs()) ? nullptr : d; }

void Dialogs::setParent(QWidget* parent) { gParent = parent; }

} // namespace ui
