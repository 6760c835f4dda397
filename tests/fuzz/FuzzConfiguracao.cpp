// Drives the settings file reader with the bytes of a Tavrino.INI: whatever the file holds,
// the settings come back checked.
#include "core/Configuracao.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    QString erro;
    const Configuracao c = LeConfiguracao(
        QByteArray::fromRawData(reinterpret_cast<const char*>(dados), qsizetype(tamanho)), &erro);
    auto um = [](const QString& valor, const char* aceitos) {
        return valor.size() == 1 && QByteArray(aceitos).contains(char(valor[0].unicode()));
    };
    if (c.casasDecimais < 2 || c.casasDecimais > 6 || c.tipoHora.size() != 2
        || !um(c.tipoImpressora, "ML") || !um(c.ordemEmpregados, "CN") || !um(c.tipoRelogio, "ME"))
        std::abort();
    return 0;
}
