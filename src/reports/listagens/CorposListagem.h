#pragma once
// The console bodies of the daily listings (modes "2", "4", "6") and of the fiscal time sheet
// (mode "E"), writing through the run's output and page rule (ContextoConsole::saida).
namespace listagens {

// Installs the bodies of modes "2", "4", "6" and "E" in the console.
void InstalaCorposListagem();

} // namespace listagens
