/*
 * Stands in for the real dialogs while an object of this class is installed, recording each box
 * and answering from queues filled beforehand. Questions draw from one queue, file and folder
 * choosers share another, and both are consumed from the front. Whatever the queues cannot satisfy
 * goes through note, and expectNoMore joins those notes with the answers left over.
 */
#include "ScriptedDialogs.h"

namespace ui {

namespace {

// Appends captions to the list of the ScriptedDialogs that created it. It holds only a reference,
// so it must not outlive that object.
class ScriptedProgress : public Progress {
public:
    explicit ScriptedProgress(QStringList& labels) : m_labels(labels) {}
    void setLabel(const QString& text) override { m_labels.append(text); }
    void setValue(int) override {}
    void setMaximum(int) override {}

private:
    QStringList& m_labels;
};

} // namespace

// The dialogs in force are remembered before this object replaces them; the other order would make
// it remember itself.
ScriptedDialogs::ScriptedDialogs() : m_previous(&Dialogs::current()) { Dialogs::install(this); }

ScriptedDialogs::~ScriptedDialogs() {
    // Restores only if this object is still the installed one, so that dialogs installed later are
    // not displaced. Nested scripts must therefore end in reverse order.
    if (&Dialogs::current() == this)
        Dialogs::install(m_previous);
}

ScriptedDialogs& ScriptedDialogs::answer(bool yes, const QString& expectedText) {
    m_answers.append({yes, expectedText});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::file(const QString& path) {
    m_files.append(path);
    return *this;
}

QStringList ScriptedDialogs::messages() const {
    QStringList out;
    // m_shown, m_titles and m_isQuestion grow together, one entry per box, so one index serves
    // them all.
    for (int i = 0; i < m_shown.size(); ++i)
        if (!m_isQuestion[i])
            out.append(m_shown[i]);
    return out;
}

QStringList ScriptedDialogs::questions() const {
    QStringList out;
    for (int i = 0; i < m_shown.size(); ++i)
        if (m_isQuestion[i])
            out.append(m_shown[i]);
    return out;
}

std::string ScriptedDialogs::expectNoMore() const {
    QStringList lines = m_unexpected;
    for (const Answer& a : m_answers)
        lines.append(QStringLiteral("answer never used: %1%2")
                         .arg(a.yes ? QStringLiteral("Yes") : QStringLiteral("No"),
                              a.expectedText.isEmpty() ? QString()
                                                       : QStringLiteral(" to \"%1\"")
                                                             .arg(a.expectedText)));
    for (const QString& f : m_files)
        lines.append(QStringLiteral("file never used: \"%1\"").arg(f));
    return lines.join(QLatin1Char('\n')).toStdString();
}

void ScriptedDialogs::note(const QString& what) {
    m_unexpected.append(what);
    // The text is recorded before the callback runs, so it is kept even if the callback throws.
    if (onUnexpected)
        onUnexpected(what);
}

void ScriptedDialogs::message(const QString& text, const QString& title, Icone) {
    m_shown.append(text);
    m_titles.append(title);
    m_isQuestion.append(false);
}

bool ScriptedDialogs::question(const QString& text, const QString& title, bool) {
    m_shown.append(text);
    m_titles.append(title);
    m_isQuestion.append(true);
    if (m_answers.isEmpty()) {
        note(QStringLiteral("question with no answer: \"%1\"").arg(text));
        return false;
    }
    const Answer a = m_answers.takeFirst();
    // A null expected text accepts any question. On a mismatch the answer is still used up: a
    // script of Yes for "A" that meets "B" notes the difference and returns Yes.
    if (!a.expectedText.isNull() && a.expectedText != text)
        note(QStringLiteral("question \"%1\" where \"%2\" was expected").arg(text, a.expectedText));
    return a.yes;
}

// An empty path from the script also means cancelled, but only a missing entry is noted.
QString ScriptedDialogs::nextFile(const QString& kind, const QString& title) {
    if (m_files.isEmpty()) {
        note(QStringLiteral("%1 with no answer: \"%2\"").arg(kind, title));
        return {};
    }
    return m_files.takeFirst();
}

QString ScriptedDialogs::openFileName(const QString& title, const QString&, const QString&) {
    return nextFile(QStringLiteral("file to open"), title);
}

QString ScriptedDialogs::saveFileName(const QString& title, const QString&, const QString&,
                                      bool) {
    return nextFile(QStringLiteral("file to save"), title);
}

QString ScriptedDialogs::folder(const QString& title, const QString&) {
    return nextFile(QStringLiteral("folder"), title);
}

std::unique_ptr<Progress> ScriptedDialogs::progress(const QString& title, int) {
    // The title is logged as the first caption, ahead of those set later through setLabel.
    m_progress.append(title);
    return std::make_unique<ScriptedProgress>(m_progress);
}

} // namespace ui
