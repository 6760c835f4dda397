#pragma once
#include <QDate>
#include <QString>
#include <cstdint>

namespace calculo {

// A movement of the hours bank (dnvBancoHoras), quantities in minutes.
struct MovimentoBancoHoras {
    int CodigoEmpresa = 0;
    int CodigoEmpregado = 0;
    QDate Data;
    QString Sequencia;   // six digits
    QString Historico;   // up to 30 characters
    std::int64_t HorasDebito = 0;
    std::int64_t HorasCredito = 0;
    QString Tipo;        // one character
    bool operator==(const MovimentoBancoHoras&) const = default;
};

} // namespace calculo
