#pragma once
// Puts the maintenance windows in the window registry, so that their menu entries open them.
void RegistraManutencao();
