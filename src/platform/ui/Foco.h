#pragma once
// Focus changes and pick lists as the windows' checks take them.
class QComboBox;
class QEvent;
class QTabWidget;

namespace ui {

// A focus change inside the window (not a message box, another window or a list popup
// taking or giving it back: a click on a list's arrow leaves nothing).
bool operatorFocus(QEvent* e);
// An editable pick list with no item chosen and no text.
void clearChoice(QComboBox* list);
// Brings a page of a tab strip forward from a focus handler. While the strip is itself
// changing its page, the page going away hands the focus on (to a box outside the strip,
// say): a page chosen then would leave the strip's header on one page and the page shown
// on another, so the strip's own change holds and nothing else happens.
void showPage(QTabWidget* tabs, int index);

} // namespace ui
