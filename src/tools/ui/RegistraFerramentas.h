#pragma once
// Registers the SQL console (menu "Comandos &SQL") and the calculator ("&Calculadora") with
// the window registry.
void RegistraFerramentas();
