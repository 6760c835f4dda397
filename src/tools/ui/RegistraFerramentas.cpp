/*
 * Gives the window registry a named factory for each tool window; every call constructs a new one.
 */
#include "RegistraFerramentas.h"
#include "FrmCalculadora.h"
#include "FrmComandosSQL.h"
#include "shell/RegistroJanelas.h"

void RegistraFerramentas() {
    RegistraJanela(QStringLiteral("FrmComandosSQL"), [] { return new FrmComandosSQL; });
    RegistraJanela(QStringLiteral("FrmCalculadora"), [] { return new FrmCalculadora; });
}
