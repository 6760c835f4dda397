#pragma once
// A long wait that leaves the window alive: `trabalho` runs on a thread of its own while this
// thread keeps its events going (painting, timers). Meanwhile the rest of `janela` is disabled
// and the operator's input reaches only `parar` (a stop button), which Esc clicks too: nothing
// else can start, no window closes under it, and the focus stays where it was (no field is
// left, so no check run on leaving asks its question in the middle of the wait). Returns when
// `trabalho` ends; what it threw is thrown here.
//
// `trabalho` must touch no widget, and nothing else on this thread may use what it uses.
#include <functional>

class QAbstractButton;
class QWidget;

namespace ui {

void EsperaLivre(const std::function<void()>& trabalho, QWidget* janela, QAbstractButton* parar);

} // namespace ui
