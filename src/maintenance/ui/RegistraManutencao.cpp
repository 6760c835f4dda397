/*
 * Pairs four window names with lambdas that each create a new, parentless window when called, so
 * registering builds none.
 */
#include "RegistraManutencao.h"
#include "FrmBancoHorasLancamentos.h"
#include "FrmHorariosTrabalhados.h"
#include "FrmJustificarColetiva.h"
#include "FrmJustificarApontamento.h"
#include "shell/RegistroJanelas.h"

void RegistraManutencao() {
    // The key is plain text the compiler can't check against the class: renaming the class leaves
    // it unchanged, and lookups must use this exact spelling.
    RegistraJanela(QStringLiteral("FrmHorariosTrabalhados"), [] { return new FrmHorariosTrabalhados; });
    RegistraJanela(QStringLiteral("FrmJustificarApontamento"), [] { return new FrmJustificarApontamento; });
    RegistraJanela(QStringLiteral("FrmJustificarColetiva"), [] { return new FrmJustificarColetiva; });
    RegistraJanela(QStringLiteral("FrmBancoHorasLancamentos"), [] { return new FrmBancoHorasLancamentos; });
}
