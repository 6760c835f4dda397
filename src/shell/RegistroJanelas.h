#pragma once
// The windows that the menus and the second toolbar open, by window name, each shown as one
// QMdiSubWindow of the main window with at most one instance.
//
//   void RegistraCadastros() {
//       RegistraJanela("FrmEmpresasApontamento", [] { return new FrmEmpresasApontamento; });
//   }
//
// The factory runs the window's load step (its constructor). It returns nullptr when the load
// refuses to open the window (it has already shown why); then nothing opens. A database
// error thrown by the load (db::DbError) is shown with its number and text, and nothing
// opens. The window's
// objectName is set to the registered name when the factory leaves it empty.
// A menu entry whose window nobody registered stays disabled, and so does the entry of a
// mode that the window's registration does not offer (a mode whose engine this build lacks).
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QMdiSubWindow;

using FabricaJanela = std::function<QWidget*()>;
// Whether a multi-mode window offers a mode code right now; asked each time the menus are
// brought up to date.
using ModoOferecido = std::function<bool(const QString& modo)>;

// Registers (or replaces) the factory of a window name. Names match without regard to case.
// Without `modos` the window offers every mode.
void RegistraJanela(const QString& nome, FabricaJanela fabrica, ModoOferecido modos = {});
bool JanelaRegistrada(const QString& nome);
// Registered, and offering `modo` (an empty mode: registered).
bool JanelaOferece(const QString& nome, const QString& modo);
// Every registered name, as registered, in alphabetical order.
QStringList JanelasRegistradas();
// Forgets every registration (tests).
void LimpaRegistroJanelas();

// Shows the named window as a child of the main window: brings the open instance to the
// front and activates it (its load does not run again), or creates it through its factory,
// shows it and activates it. Returns the window's widget, or nullptr when the name is not
// registered, there is no main window, or the load refused. The caller sets gModo first for
// the multi-mode windows. A window that keeps its mode for its life (property "modoJanela")
// and is open in another mode closes, and opens anew in gModo's.
QWidget* AbreJanela(const QString& nome);

// The open instance of the named window, or nullptr.
QWidget* JanelaAberta(const QString& nome);
QMdiSubWindow* SubJanelaAberta(const QString& nome);
