#pragma once
// Puts the register windows of this folder in the shell's window registry, so that their
// menu entries open them.
void RegistraCadastros();
