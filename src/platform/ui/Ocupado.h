#pragma once
// The busy pointer for the length of a scope: a window that runs an engine shows it from the
// start of the run to its end. The program's boxes show the normal pointer while they wait
// for the operator, even inside such a scope (Dialogs).
//
//   {
//       ui::Ocupado ocupado;
//       ... the run ...
//   }  // the pointer as it was
#include <QCursor>
#include <QGuiApplication>

namespace ui {

class Ocupado {
public:
    Ocupado() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~Ocupado() { QGuiApplication::restoreOverrideCursor(); }
    Ocupado(const Ocupado&) = delete;
    Ocupado& operator=(const Ocupado&) = delete;
};

} // namespace ui
