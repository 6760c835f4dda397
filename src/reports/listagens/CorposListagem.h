#pragma once
// The console bodies of the daily listings (modes "2", "4", "6") and of the fiscal time sheet
// (mode "E"): each run's pages over the context's output (ContextoConsole::mTextoPrevia, or
// mSaidaMatricial for a raw run), begun at the run's first employee.
namespace listagens {

// Installs the bodies of modes "2", "4", "6" and "E" in the console.
void InstalaCorposListagem();

} // namespace listagens
