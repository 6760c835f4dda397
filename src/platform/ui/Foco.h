#pragma once
// Focus changes and pick lists as the windows' checks take them.
class QComboBox;
class QEvent;

namespace ui {

// A focus change inside the window (not a message box, another window or a list popup
// taking or giving it back: a click on a list's arrow leaves nothing).
bool operatorFocus(QEvent* e);
// An editable pick list with no item chosen and no text.
void clearChoice(QComboBox* list);

} // namespace ui
