#pragma once
// Dialogs for tests: every box is recorded instead of shown, questions and file choosers take
// their answers from a script, and anything the script did not foresee is noted as unexpected.
//
//   ui::ScriptedDialogs s;            // installed until it goes out of scope
//   s.answer(true, "Confirma exclusão ?");
//   window.BarraFer("excluir");
//   EXPECT_EQ(s.shown(), (QStringList{"Confirma exclusão ?"}));
//   EXPECT_EQ(s.expectNoMore(), "");  // nothing unexpected, no answer left over
#include "Dialogs.h"
#include <QList>
#include <QStringList>
#include <functional>
#include <string>

namespace ui {

class ScriptedDialogs : public Dialogs {
public:
    ScriptedDialogs();   // installs itself
    ~ScriptedDialogs() override;  // puts back the dialogs that were in force before
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // The answer of the next question (true: Yes). With `expectedText`, that question must
    // show exactly this text.
    ScriptedDialogs& answer(bool yes, const QString& expectedText = {});
    // The answer of the next file or folder chooser (an empty text: cancelled).
    ScriptedDialogs& file(const QString& path);

    // Texts of every message and question, in the order shown; their titles alongside.
    QStringList shown() const { return m_shown; }
    QStringList titles() const { return m_titles; }
    // Texts of the messages only, and of the questions only.
    QStringList messages() const;
    QStringList questions() const;
    // Captions given to progress boxes, in order.
    QStringList progressLabels() const { return m_progress; }

    // Boxes the script did not foresee: a question or chooser with no answer left, a question
    // whose text differs from the one expected. The unanswered question is answered No and the
    // unanswered chooser cancelled.
    QStringList unexpected() const { return m_unexpected; }
    // The unexpected boxes and the answers never used, one per line; empty when the script
    // ran exactly as written.
    std::string expectNoMore() const;
    // Called at once for each unexpected box (e.g. to fail the test at that point).
    std::function<void(const QString&)> onUnexpected;

    void message(const QString& text, const QString& title, Icone icon) override;
    bool question(const QString& text, const QString& title, bool defaultNo) override;
    QString openFileName(const QString& title, const QString& dir,
                         const QString& filter) override;
    QString saveFileName(const QString& title, const QString& dir, const QString& filter,
                         bool confirmOverwrite = true) override;
    QString folder(const QString& title, const QString& dir) override;
    std::unique_ptr<Progress> progress(const QString& title, int maximum) override;

private:
    struct Answer {
        bool yes;
        QString expectedText;
    };
    void note(const QString& what);
    QString nextFile(const QString& kind, const QString& title);

    Dialogs* m_previous;
    QList<Answer> m_answers;
    QStringList m_files;
    QStringList m_shown;
    QStringList m_titles;
    QList<bool> m_isQuestion;
    QStringList m_progress;
    QStringList m_unexpected;
};

} // namespace ui
