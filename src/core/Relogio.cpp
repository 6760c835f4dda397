/*
 * Keeps one replaceable time source in a function-local static, falling back to the system clock
 * while it is empty.
 */
#include "Relogio.h"

namespace {
std::function<QDateTime()>& relogio() {
    static std::function<QDateTime()> r;
    return r;
}
} // namespace

QDateTime Agora() {
    const auto& r = relogio();
    return r ? r() : QDateTime::currentDateTime();
}

void DefineRelogio(std::function<QDateTime()> r) { relogio() = std::move(r); }
