#include "Foco.h"
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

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

void showPage(QTabWidget* tabs, int index) {
    // The strip's header takes the new page before its stack of pages does: in between,
    // the two disagree.
    const auto* pages = tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (pages && pages->currentIndex() != tabs->tabBar()->currentIndex()) return;
    if (tabs->currentIndex() != index) tabs->setCurrentIndex(index);
}

} // namespace ui
