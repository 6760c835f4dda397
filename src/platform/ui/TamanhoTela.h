#pragma once
// A window sized from its screen (Controles.cpp holds it beside resizeWithFrame).
class QMdiSubWindow;
class QWidget;

namespace ui {

// Sizes a window, its frame included, to its screen less `lessWidth` and `lessHeight` twips,
// and no larger than the MDI area it lies in (which would hide its foot). Returns the frame,
// or nullptr.
QMdiSubWindow* resizeToScreen(QWidget* window, int lessWidth, int lessHeight);

} // namespace ui
