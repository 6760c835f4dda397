#pragma once
// Puts the report and file console in the shell's window registry, so that its fifteen menu
// entries open it; each entry is offered only while its mode's body is installed. Also the
// absenteeism report window of "Controle &Presenças/Faltas/Abonos".
void RegistraConsole();
