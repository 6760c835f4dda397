#pragma once
// What the main window asks of its child windows.
//
// A child window is a QWidget whose objectName is its window name ("FrmHorarios"); the
// registry (RegistroJanelas.h) shows it inside a QMdiSubWindow of MDIPrincipalPonto. It may
// implement either or both interfaces below (multiple inheritance next to QWidget).
#include <QString>

// The windows that take toolbar words. Which words reach which window is decided by the
// main window's dispatch table, by window name: implementing this interface alone does not
// put a window in the table, and a window outside the table receives no word.
class JanelaBarraFer {
public:
    virtual ~JanelaBarraFer() = default;
    // One lower-case action word ("primeiro", ..., "imprimir", "terminar"); the window acts
    // on the words it handles and ignores every other. "terminar" closes the window (by
    // close() on itself; the sub-window goes with it).
    virtual void BarraFer(const QString& acao) = 0;
};

// The windows with an activation step (their audit codes, their flag string, first-time
// loads). The registry calls it each time the window becomes the active child window:
// right after it first opens, and whenever the operator comes back to it from another child
// window. It does not run again while the window stays the active one.
class JanelaAtivavel {
public:
    virtual ~JanelaAtivavel() = default;
    virtual void Ativacao() = 0;
};
