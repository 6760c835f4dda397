#pragma once
// A day row of dnvApontamentos as the calculation and the excuse application hold it in
// memory: every column, hour quantities in whole minutes, day counts (Faltas, FaltasAbonadas,
// DSR, DSRAbonado and their originals) in hundredths of a day. Loaders and writers go
// through the column lists below, so a column is named once.
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

namespace calculo {

// The current result columns, in the order the day row holds them: X(name, isDayCount).
#define TAVRINO_RESULTADOS_APONTAMENTO(X)                                                     \
    X(HorasTrabalhadas, false) X(HorasTrabalhadasDiurna, false)                               \
    X(HorasTrabalhadasNoturna, false) X(HorasAusentes, false) X(HorasTotais, false)           \
    X(HorasExtras, false) X(HorasExtrasEnt, false) X(HorasExtrasInt, false)                   \
    X(HorasExtrasSai, false) X(HorasExtrasCompensado, false) X(HorasExtrasDiaSeg, false)      \
    X(HorasExtrasBH, false) X(HorasExtrasExc, false) X(HorasExtrasNoturna, false)             \
    X(HorasExtrasAbonadas, false) X(AdicNoturno, false) X(AdicNoturnoExc, false)              \
    X(AdicNoturnoAbonados, false) X(Faltas, true) X(FaltasEmHoras, false) X(FaltasBH, false)  \
    X(FaltasAbonadas, true) X(FaltasEmHorasAbonadas, false) X(DSR, true) X(DSREmHoras, false) \
    X(DSRBH, false) X(DSRAbonado, true) X(DSREmHorasAbonado, false) X(Atrasos, false)         \
    X(AtrasosEnt, false) X(AtrasosInt, false) X(AtrasosSai, false)                            \
    X(AtrasosCompensado, false) X(AtrasosBH, false) X(AtrasosAbonados, false)

// The original figures (columns with the suffix "_O").
#define TAVRINO_ORIGINAIS_APONTAMENTO(X)                                                      \
    X(HorasTrabalhadas, false) X(HorasAusentes, false) X(HorasTotais, false)                  \
    X(HorasExtras, false) X(HorasExtrasEnt, false) X(HorasExtrasInt, false)                   \
    X(HorasExtrasSai, false) X(HorasExtrasCompensado, false) X(HorasExtrasDiaSeg, false)      \
    X(HorasExtrasExc, false) X(HorasExtrasAbonadas, false) X(AdicNoturno, false)              \
    X(AdicNoturnoExc, false) X(AdicNoturnoAbonados, false) X(Faltas, true)                    \
    X(FaltasEmHoras, false) X(FaltasAbonadas, true) X(FaltasEmHorasAbonadas, false)           \
    X(DSR, true) X(DSREmHoras, false) X(DSRAbonado, true) X(DSREmHorasAbonado, false)         \
    X(Atrasos, false) X(AtrasosEnt, false) X(AtrasosInt, false) X(AtrasosSai, false)          \
    X(AtrasosCompensado, false) X(AtrasosAbonados, false) X(HorasTrabalhadasDiurna, false)    \
    X(HorasTrabalhadasNoturna, false) X(HorasExtrasNoturna, false)

struct ResultadosDia {
#define TAVRINO_CAMPO(nome, contagem) std::int64_t nome = 0;
    TAVRINO_RESULTADOS_APONTAMENTO(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
    bool operator==(const ResultadosDia&) const = default;
};

struct OriginaisDia {
#define TAVRINO_CAMPO(nome, contagem) std::int64_t nome = 0;
    TAVRINO_ORIGINAIS_APONTAMENTO(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
    QString Observacoes;  // Observacoes_O
    bool operator==(const OriginaisDia&) const = default;
};

struct LinhaApontamento {
    int CodigoEmpresa = 0;
    int CodigoEmpregado = 0;
    QDate DataApontamento;
    QString DiaSemana;
    QString Feriado, Folga, Ferias;
    std::array<QString, 4> Horario;
    QString FuncaoRelogio;
    int Justificativa = 0;
    QString Observacoes;
    std::array<QString, 24> Apont, ApontOrig, ApontRel;
    std::array<int, 24> ApontJus{};
    ResultadosDia atual;
    std::array<std::int64_t, 4> HorasExtrasQtd{};  // minutes
    std::array<int, 4> HorasExtrasEve{};
    OriginaisDia original;
    bool operator==(const LinhaApontamento&) const = default;
};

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
