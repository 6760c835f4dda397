#include "RegistraManutencao.h"
#include "FrmHorariosTrabalhados.h"
#include "shell/RegistroJanelas.h"

void RegistraManutencao() {
    RegistraJanela(QStringLiteral("FrmHorariosTrabalhados"), [] { return new FrmHorariosTrabalhados; });
}
