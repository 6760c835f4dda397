#include "MaskedEdit.h"
#include "platform/text/Text.h"
#include <QFocusEvent>
#include <QMouseEvent>

namespace ui {

MaskedEdit::MaskedEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, [this] { m_proposal.clear(); });
}

MaskedEdit::MaskedEdit(const QString& mask, QWidget* parent) : MaskedEdit(parent) {
    setMask(mask);
}

// Qt's "0" is a digit place that may stay blank; the blank character is a space, so the
// displayed text is exactly the stored layout. Every literal is escaped, so that a mask
// literal that happens to be one of Qt's mask characters stays a literal.
QString MaskedEdit::qtMask(const QString& mask) {
    if (mask.isEmpty()) return {};
    QString q;
    for (const QChar c : mask) {
        if (c == QLatin1Char('9')) {
            q += QLatin1Char('0');
        } else {
            q += QLatin1Char('\\');
            q += c;
        }
    }
    return q + QStringLiteral("; ");
}

QString MaskedEdit::emptyText(const QString& mask) {
    QString s = mask;
    for (QChar& c : s)
        if (c == QLatin1Char('9')) c = QLatin1Char(' ');
    return s;
}

void MaskedEdit::setMask(const QString& mask) {
    if (mask == m_mask && (mask.isEmpty() || !inputMask().isEmpty())) return;
    const QString kept = text();
    const QString previousMask = m_mask;
    m_mask = mask;
    QLineEdit::setInputMask(qtMask(mask));
    if (mask.isEmpty()) {
        // Free text: an empty layout leaves nothing; anything typed stays as it was.
        const QString layout = emptyText(previousMask);
        QLineEdit::setText(kept == layout ? QString() : kept.trimmed());
    } else {
        setText(kept);
    }
}

QString MaskedEdit::text() const {
    if (m_mask.isEmpty()) return QLineEdit::text();
    // The displayed text carries a blank in every place not typed.
    QString shown = displayText();
    shown = text::padKeep(shown, static_cast<int>(m_mask.size()));
    return shown.left(m_mask.size());
}

void MaskedEdit::propose(const QString& value) {
    setText(value);
    m_proposal = text();
    if (hasFocus()) selectAll();
}

bool MaskedEdit::proposalStands() const { return !m_proposal.isEmpty() && text() == m_proposal; }

void MaskedEdit::setText(const QString& value) {
    m_proposal.clear();
    if (m_mask.isEmpty()) {
        QLineEdit::setText(value);
        return;
    }
    if (value.isEmpty()) {
        QLineEdit::setText(emptyText(m_mask));
        return;
    }
    QLineEdit::setText(value);
}

void MaskedEdit::clear() {
    m_proposal.clear();
    if (m_mask.isEmpty()) QLineEdit::clear();
    else QLineEdit::setText(emptyText(m_mask));
}

bool MaskedEdit::isBlank() const {
    const QString t = text();
    if (m_mask.isEmpty()) return t.trimmed().isEmpty();
    for (int i = 0; i < m_mask.size() && i < t.size(); ++i)
        if (m_mask[i] == QLatin1Char('9') && t[i] != QLatin1Char(' ')) return false;
    return true;
}

bool MaskedEdit::alignRight(int digits) {
    if (m_mask.isEmpty()) return false;
    const QString t = text();
    QList<qsizetype> places;
    QString filled;
    for (qsizetype i = 0; i < m_mask.size(); ++i) {
        if (m_mask[i] != QLatin1Char('9')) continue;
        places << i;
        if (i < t.size() && t[i] != QLatin1Char(' ')) filled += t[i];
    }
    if (places.isEmpty() || filled.size() != digits || digits >= places.size()) return false;
    const qsizetype last = places.last();
    if (last < t.size() && t[last] != QLatin1Char(' ')) return false;
    QString laid = emptyText(m_mask);
    const qsizetype first = places.size() - filled.size();
    for (qsizetype k = 0; k < filled.size(); ++k) laid[places[first + k]] = filled[k];
    setText(laid);
    return true;
}

void MaskedEdit::cursorAtFirstPlace() {
    if (m_mask.isEmpty() || !isBlank())
        return;
    const qsizetype first = m_mask.indexOf(QLatin1Char('9'));
    setCursorPosition(first < 0 ? 0 : static_cast<int>(first));
}

void MaskedEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (proposalStands()) {
        selectAll();
        // The click that gave the focus would put the cursor where it fell.
        m_selectOnPress = e->reason() == Qt::MouseFocusReason;
        return;
    }
    cursorAtFirstPlace();
}

void MaskedEdit::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    if (m_selectOnPress && proposalStands()) {
        m_selectOnPress = false;
        selectAll();
        return;
    }
    m_selectOnPress = false;
    cursorAtFirstPlace();
}

} // namespace ui
