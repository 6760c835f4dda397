#pragma once
// Entry points of the start-up sequence, each defined by the file that owns the window.

// Startup.cpp: the whole start-up (splash, settings, connection, printer, dialect words,
// structure check, audit selection, login, main window). Returns false when the program is
// to end at once (a failure already shown, or a cancelled login).
bool Main();

// Startup.cpp: the structure check over gConexao with the wait window FrmVerificaEstrutura
// shown (also called from the tools menu).
void VerificaEstruturaBD();

// FrmPrimeiroUsuario.cpp: with no user at all, says so and has the first one created;
// false when the operator cancels (the program ends) or the table cannot be read (shown).
bool PrimeiroUsuario();

// FrmLoginPonto.cpp: shows the login modally; sets gLoginOk and the user's shared variables.
void ExecutaLogin();

// MDIPrincipalPonto.cpp: creates and shows the main window (its load completes the user's
// set-up).
void AbreJanelaPrincipal();
