#include "Foco.h"
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>

namespace ui {

bool operatorFocus(QEvent* e) {
    const auto r = static_cast<QFocusEvent*>(e)->reason();
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return false;
    // A list's own popup takes the focus as it opens (from its arrow) and gives it back when
    // it closes: the operator is still choosing, not leaving the list.
    return !(e->type() == QEvent::FocusOut && QApplication::activePopupWidget());
}

void clearChoice(QComboBox* list) {
    list->setCurrentIndex(-1);
    list->setEditText(QString());
}

} // namespace ui
