#include "RegistraManutencao.h"
#include "FrmBancoHorasLancamentos.h"
#include "FrmHorariosTrabalhados.h"
#include "FrmJustificarApontamento.h"
#include "shell/RegistroJanelas.h"

void RegistraManutencao() {
    RegistraJanela(QStringLiteral("FrmHorariosTrabalhados"), [] { return new FrmHorariosTrabalhados; });
    RegistraJanela(QStringLiteral("FrmJustificarApontamento"), [] { return new FrmJustificarApontamento; });
    RegistraJanela(QStringLiteral("FrmBancoHorasLancamentos"), [] { return new FrmBancoHorasLancamentos; });
}
