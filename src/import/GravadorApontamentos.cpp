#include "GravadorApontamentos.h"

namespace importacao {

struct GravadorApontamentos::Impl {};

GravadorApontamentos::GravadorApontamentos(db::Connection&) : m(std::make_unique<Impl>()) {}
GravadorApontamentos::~GravadorApontamentos() = default;
void GravadorApontamentos::grava(const DiaImportado&) {}
void GravadorApontamentos::grava(const ParAcesso&) {}

} // namespace importacao
