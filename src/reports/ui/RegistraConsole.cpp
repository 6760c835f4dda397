/*
 * Names two report windows with their factories; the first also takes a test that passes
 * one-character modes for which ModoDisponivel holds.
 */
#include "RegistraConsole.h"
#include "FrmCartaoPonto.h"
#include "FrmRelAbsenteismo.h"
#include "reports/ModosConsole.h"
#include "shell/RegistroJanelas.h"

void RegistraConsole() {
    RegistraJanela(
        QStringLiteral("FrmCartaoPonto"), [] { return new FrmCartaoPonto; },
        [](const QString& modo) { return modo.size() == 1 && ModoDisponivel(modo.at(0)); });
    RegistraJanela(QStringLiteral("FrmRelAbsenteismo"), [] { return new FrmRelAbsenteismo; });
}
