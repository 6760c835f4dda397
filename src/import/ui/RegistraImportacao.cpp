/*
 * Hands the registry two callbacks: one builds a window around its own copy of the run, the other
 * accepts or refuses a mode.
 */
#include "RegistraImportacao.h"
#include "shell/RegistroJanelas.h"

void RegistraImportacao(ExecutaImportacao execucao) {
    RegistraJanela(
        QStringLiteral("FrmImportarArquivoRelogio"),
        [execucao] { return new FrmImportarArquivoRelogio(execucao); },
        [](const QString& modo) {
            // Mode "1" passes at once; "2" looks up the calculation on each call, so installing it
            // after registration still counts.
            return (modo != QLatin1String("2") && modo != QLatin1String("4")) ||
                   CalculoInstalado() != nullptr;
        });
}
