#include "RegrasAbono.h"
#include <algorithm>
#include <array>

namespace calculo {
namespace {

constexpr std::int64_t kDiaInteiro = 100;  // a day count in hundredths

std::int64_t Menos(std::int64_t a, std::int64_t b) { return std::max<std::int64_t>(0, a - b); }

bool BancoDeHoras(const QString& tipo) { return tipo == QLatin1String("H"); }

// Whole quantity excused: type "I", or a day quantity the excused one covers.
bool Integral(const QString& tipo, std::int64_t dia, std::int64_t abonadas) {
    return tipo == QLatin1String("I") || dia <= abonadas;
}

// Takes the excused minutes off the three segments of a partial excuse: a segment equal to
// them goes first (entry, interval, exit), otherwise they empty the segments in that order.
// What the segments cannot take is dropped: the day's total was reduced by all of it.
void ReduzSegmentos(std::array<std::int64_t*, 3> segmentos, std::int64_t resto) {
    for (std::int64_t* s : segmentos) {
        if (*s == resto) {
            *s = 0;
            return;
        }
    }
    for (std::int64_t* s : segmentos) {
        if (resto <= 0)
            return;
        if (*s <= 0)
            continue;
        const std::int64_t tirado = std::min(*s, resto);
        *s -= tirado;
        resto -= tirado;
    }
}

EfeitoAbono Postagem(const char* historico, std::int64_t credito, std::int64_t debito) {
    return {true, PostagemAbono{QString::fromLatin1(historico), credito, debito}};
}

} // namespace

std::int64_t ProporcaoAbonada(std::int64_t abonadas, std::int64_t horas) {
    if (horas <= 0 || abonadas >= horas)
        return kDiaInteiro;
    if (abonadas <= 0)
        return 0;
    return (abonadas * kDiaInteiro * 2 + horas) / (horas * 2);
}

EfeitoAbono AbonaHorasExtras(ResultadosDia& d, const QString& tipo, std::int64_t abonadas) {
    if (d.HorasExtras <= 0)
        return {};
    if (BancoDeHoras(tipo)) {
        d.HorasExtrasBH = abonadas;
        d.HorasExtras = Menos(d.HorasExtras, abonadas);
        return Postagem("HORAS EXTRAS", abonadas, 0);
    }
    if (Integral(tipo, d.HorasExtras, abonadas)) {
        d.HorasExtrasAbonadas += d.HorasExtras;
        d.HorasExtras = d.HorasExtrasEnt = d.HorasExtrasInt = d.HorasExtrasSai = 0;
        return {true, {}};
    }
    d.HorasExtrasAbonadas += abonadas;
    d.HorasExtras -= abonadas;
    ReduzSegmentos({&d.HorasExtrasEnt, &d.HorasExtrasInt, &d.HorasExtrasSai}, abonadas);
    return {true, {}};
}

EfeitoAbono AbonaAdicNoturno(ResultadosDia& d, const QString& tipo, std::int64_t abonadas) {
    if (d.AdicNoturno <= 0)
        return {};
    if (Integral(tipo, d.AdicNoturno, abonadas)) {
        d.AdicNoturnoAbonados += d.AdicNoturno;
        d.AdicNoturno = 0;
    } else {
        d.AdicNoturnoAbonados += abonadas;
        d.AdicNoturno -= abonadas;
    }
    return {true, {}};
}

EfeitoAbono AbonaFaltas(ResultadosDia& d, const QString& tipo, std::int64_t abonadas) {
    if (d.Faltas <= 0)
        return {};
    if (BancoDeHoras(tipo)) {
        d.FaltasBH = abonadas;
        d.Faltas = Menos(d.Faltas, ProporcaoAbonada(abonadas, d.FaltasEmHoras));
        d.FaltasEmHoras = Menos(d.FaltasEmHoras, abonadas);
        return Postagem("FALTA", 0, abonadas);
    }
    d.FaltasAbonadas += d.Faltas;
    d.Faltas = 0;
    if (Integral(tipo, d.FaltasEmHoras, abonadas)) {
        d.FaltasEmHorasAbonadas += d.FaltasEmHoras;
    } else {
        // The day no longer counts as an absence; the hours left unexcused are lateness.
        d.FaltasEmHorasAbonadas += abonadas;
        d.Atrasos = d.FaltasEmHoras - abonadas;
    }
    d.FaltasEmHoras = 0;
    return {true, {}};
}

EfeitoAbono AbonaAtrasos(ResultadosDia& d, const QString& tipo, std::int64_t abonadas) {
    if (d.Atrasos <= 0)
        return {};
    if (BancoDeHoras(tipo)) {
        d.AtrasosBH = abonadas;
        d.Atrasos = Menos(d.Atrasos, abonadas);
        return Postagem("ATRASOS", 0, abonadas);
    }
    if (Integral(tipo, d.Atrasos, abonadas)) {
        d.AtrasosAbonados += d.Atrasos;
        d.Atrasos = d.AtrasosEnt = d.AtrasosInt = d.AtrasosSai = 0;
        return {true, {}};
    }
    d.AtrasosAbonados += abonadas;
    d.Atrasos -= abonadas;
    ReduzSegmentos({&d.AtrasosEnt, &d.AtrasosInt, &d.AtrasosSai}, abonadas);
    return {true, {}};
}

EfeitoAbono AbonaDSR(ResultadosDia& d, const QString& tipo, std::int64_t abonadas) {
    if (d.DSR <= 0)
        return {};
    if (BancoDeHoras(tipo)) {
        d.DSRBH = abonadas;
        d.DSR = Menos(d.DSR, ProporcaoAbonada(abonadas, d.DSREmHoras));
        d.DSREmHoras = Menos(d.DSREmHoras, abonadas);
        return Postagem("DSR", 0, abonadas);
    }
    if (Integral(tipo, d.DSREmHoras, abonadas)) {
        d.DSRAbonado += d.DSR;
        d.DSREmHorasAbonado += d.DSREmHoras;
        d.DSR = d.DSREmHoras = 0;
        return {true, {}};
    }
    // One rounded share leaves the lost day and enters the excused one.
    const std::int64_t p = ProporcaoAbonada(abonadas, d.DSREmHoras);
    d.DSRAbonado += p;
    d.DSR = Menos(d.DSR, p);
    d.DSREmHorasAbonado += abonadas;
    d.DSREmHoras -= abonadas;
    return {true, {}};
}

} // namespace calculo
