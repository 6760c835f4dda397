#pragma once
// Puts the import window in the shell's window registry, so that its five menu entries open
// it. The calculation modes "2" and "4" are offered only while a calculation is installed
// (InstalaCalculo).
#include "FrmImportarArquivoRelogio.h"

// The window with the run its confirm calls.
void RegistraImportacao(ExecutaImportacao execucao);
// The window with the import engine on the program's connection.
void RegistraImportacao();
