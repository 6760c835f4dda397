#pragma once
// The box of editableList, which shows its texts whole: the open list as wide as its longest
// item (never narrower than the box or than the width a window gave it), and the box from the
// start of its text, focused or not, unless the operator is typing in it: a text the program,
// a check or a choice from the list puts in, or one the focus selects whole, would otherwise
// show its end ("ventos Padrao" for "2-Eventos Padrao"). A window that needs more of a list
// (one that widens while open) derives from it.
#include <QComboBox>

class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;

namespace ui {

class ListaEditavel : public QComboBox {
public:
    explicit ListaEditavel(QWidget* parent);
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void mostraInicio();
    bool m_digitando = false;  // a key is being handled: the operator's own text
};

}  // namespace ui
