#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace ui {

// The picture of a message box; none unless the caller names one.
enum class Icone { Nenhum, Informacao, Exclamacao, Critico, Pergunta };

// A progress box for long runs: a caption and a bar; no cancel.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void setLabel(const QString& text) = 0;
    virtual void setValue(int value) = 0;
    virtual void setMaximum(int max) = 0;
};

// Message boxes, Yes/No questions, file choosers and progress, behind one interface so that
// tests can script them. Texts are shown as plain text, never read as markup: they come from
// the database, files and settings. When a box closes, the MDI child window that was active
// before it is active again.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void message(const QString& text, const QString& title,
                         Icone icon = Icone::Nenhum) = 0;
    // Yes/No question; true for Yes. `defaultNo` puts the focus on No.
    virtual bool question(const QString& text, const QString& title, bool defaultNo = false) = 0;
    // Empty text when the operator cancels.
    virtual QString openFileName(const QString& title, const QString& dir,
                                 const QString& filter) = 0;
    // `confirmOverwrite` false: the caller asks about an existing file itself.
    virtual QString saveFileName(const QString& title, const QString& dir,
                                 const QString& filter, bool confirmOverwrite = true) = 0;
    virtual QString folder(const QString& title, const QString& dir) = 0;
    virtual std::unique_ptr<Progress> progress(const QString& title, int maximum) = 0;

    // The dialogs in force: real boxes unless a test installed a script.
    static Dialogs& current();
    static void install(Dialogs* d);  // nullptr restores the real boxes
    static void setParent(QWidget* parent);
};

// Short forms used everywhere.
inline void MsgBox(const QString& text, const QString& title,
                   Icone icon = Icone::Nenhum) { Dialogs::current().message(text, title, icon); }
inline bool Pergunta(const QString& text, const QString& title, bool defaultNo = false) {
    return Dialogs::current().question(text, title, defaultNo);
}

} // namespace ui
