#include "Dialogs.h"
#include <QApplication>
#include <QFileDialog>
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
    case Icone::Informacao: return QMessageBox::Information;
    case Icone::Exclamacao: return QMessageBox::Warning;
    case Icone::Critico: return QMessageBox::Critical;
    case Icone::Pergunta: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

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
        QMessageBox box(iconOf(icon), title, text, QMessageBox::Ok, parentWidget());
        box.exec();
    }
    bool question(const QString& text, const QString& title, bool defaultNo) override {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                        parentWidget());
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
        box.setDefaultButton(defaultNo ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    QString openFileName(const QString& title, const QString& dir,
                         const QString& filter) override {
        return QFileDialog::getOpenFileName(parentWidget(), title, dir, filter);
    }
    QString saveFileName(const QString& title, const QString& dir,
                         const QString& filter) override {
        return QFileDialog::getSaveFileName(parentWidget(), title, dir, filter);
    }
    QString folder(const QString& title, const QString& dir) override {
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
