#pragma once
// The controls of the windows, made in one place: each gets its name (the objectName that
// tests and tools find it by) and its place in twips, as the windows are designed.
#include <QRect>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ui {

class DataOpcional;
class MaskedEdit;

// A control's place in twips: left, top, width, height.
struct Twips {
    int left = 0, top = 0, width = 0, height = 0;
    QRect pixels() const;
};

QLabel* label(QWidget* parent, const QString& name, const QString& text, const Twips& at);
// A one-line box; maxLength 0 keeps Qt's limit.
QLineEdit* lineEdit(QWidget* parent, const QString& name, const Twips& at, int maxLength = 0);
// The same, for a window that places them itself as it resizes.
QLabel* label(QWidget* parent, const QString& name, const QString& text);
QLineEdit* lineEdit(QWidget* parent, const QString& name);
// A multi-line box: its text wraps at the box's width, without scroll bars, Tab leaves it;
// what is typed or pasted past maxLength characters (0: no limit) is dropped.
QPlainTextEdit* textBox(QWidget* parent, const QString& name, const Twips& at, int maxLength = 0);
// A masked box showing its empty layout.
MaskedEdit* maskedEdit(QWidget* parent, const QString& name, const QString& mask, const Twips& at);
// Sizes a window to `client`: through its MDI frame when it has one (the frame's borders come
// on top), else the window itself. Returns the frame, or nullptr.
QMdiSubWindow* resizeWithFrame(QWidget* window, const QSize& client);
// A date that always holds one, typed as "dd/MM/yyyy" (taken whole, see DataDigitada.h) or
// picked from its calendar.
QDateEdit* datePicker(QWidget* parent, const QString& name, const Twips& at);
// A date that may be unset, unset at first.
DataOpcional* optionalDate(QWidget* parent, const QString& name, const Twips& at);
QPushButton* button(QWidget* parent, const QString& name, const QString& text, const Twips& at);
QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text, const Twips& at);
QRadioButton* radioButton(QWidget* parent, const QString& name, const QString& text,
                          const Twips& at);
// An editable drop-down list that adds nothing typed to its items.
QComboBox* editableList(QWidget* parent, const QString& name, const Twips& at);
// A frame with a caption around a group of controls.
QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& title, const Twips& at);
// A plain bordered frame.
QFrame* boxFrame(QWidget* parent, const QString& name, const Twips& at);

// Views stacked on purpose: a widget shown over some of its siblings (a grid over the
// record view it replaces) names them in this property, a list of their objectNames; an
// overlap of two visible siblings is a fault unless one of them names the other so.
inline constexpr char kStackedOverProperty[] = "tavrinoSobreposto";
// Adds `under` (sibling objectNames) to what `over` is stacked over.
void declareStackedOver(QWidget* over, const QStringList& under);
// True when `a` is declared stacked over `b` or `b` over `a`.
bool stackedPair(const QWidget* a, const QWidget* b);

}  // namespace ui
