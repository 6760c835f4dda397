#pragma once
// A masked box whose text is the whole layout of its mask: the literals where the mask has
// them and a blank in every digit place not typed. An empty box reads "   .   .   /    -  "
// for the mask "999.999.999/9999-99", and that is what the registers store.
//
// Masks use "9" for a digit place; every other character is a literal kept in the text.
// A digit place may stay blank (Qt's own "9" would require a digit, and QLineEdit::text()
// drops the blanks: this class reads the displayed layout instead). An empty mask makes a
// plain text box.
#include <QLineEdit>
#include <QString>

namespace ui {

class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedEdit(QWidget* parent = nullptr);
    MaskedEdit(const QString& mask, QWidget* parent = nullptr);

    // Sets the mask, keeping what the box holds fitted to the new layout. Setting the mask
    // the box already has changes nothing.
    void setMask(const QString& mask);
    QString mask() const { return m_mask; }

    // The text as stored: the full layout of the mask with blanks and literals; without a
    // mask, the text as typed.
    QString text() const;
    // Puts a stored value into the box. A value in the mask's layout shows as it is; any
    // other value is fitted into the digit places from the left (it never fails).
    void setText(const QString& value);
    // Empties the box: the mask's literals with blanks in every digit place.
    void clear();
    // A value the window proposes (the next code): shown as setText shows it, and selected
    // whenever the box takes the focus while it stands untouched, so that what the operator
    // types replaces it instead of being added to it.
    void propose(const QString& value);

    // True when no digit place holds a character (or, without a mask, the text is blank).
    bool isBlank() const;
    // A number shorter than the layout by its leading places: when exactly `digits` places
    // hold a character and the last place is blank, those characters move, in their order,
    // into the last `digits` places (the leading ones left blank). True when they moved.
    bool alignRight(int digits);
    // The mask's empty layout: "999.999.999/9999-99" gives "   .   .   /    -  ".
    static QString emptyText(const QString& mask);

protected:
    // An empty box that takes the focus, from the keyboard or from a click, puts the cursor
    // at its first digit place: what is typed next lands there, not past the blanks. A
    // proposed value is selected instead.
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void cursorAtFirstPlace();
    bool proposalStands() const;
    static QString qtMask(const QString& mask);
    QString m_mask;
    QString m_proposal;
    bool m_selectOnPress = false;
};

} // namespace ui
