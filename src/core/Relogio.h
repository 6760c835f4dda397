#pragma once
// The program's clock: audit rows, listing banners and every other "now" read it, so that a
// test can fix the moment once for all of them.
#include <QDateTime>
#include <functional>

// The current moment (the system clock unless a test fixed it).
QDateTime Agora();

// Fixes the clock to `relogio`; an empty function restores the system clock.
void DefineRelogio(std::function<QDateTime()> relogio);
