#include "RegrasAbono.h"
#include "platform/text/Text.h"
#include <algorithm>
#include <array>

namespace calculo {
namespace {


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

// Overtime and lateness: a total split into segments at the entry, the interval and the
// exit, an excused, a compensated and a bank column; the bank takes overtime as a credit and
// lateness as a debit.
using Coluna = std::int64_t ResultadosDia::*;
using Para = DestinoAbono::Para;
struct GrupoSegmentado {
    Coluna total, ent, inter, sai, abonadas, compensado, bh;
    const char* historico;
    bool credito;
};

// A move to the bank posts what it moved; a move of nothing posts nothing.
EfeitoAbono Movido(const char* historico, bool credito, Para para, std::int64_t movido) {
    if (para != Para::Banco || movido <= 0)
        return {true, {}};
    return credito ? Postagem(historico, movido, 0) : Postagem(historico, 0, movido);
}

Coluna Alvo(Para para, Coluna abonadas, Coluna compensado, Coluna bh) {
    return para == Para::Compensacao ? compensado : para == Para::Banco ? bh : abonadas;
}

EfeitoAbono AbonaSegmentado(ResultadosDia& d, const GrupoSegmentado& g, const QString& tipo,
                            std::int64_t abonadas, DestinoAbono destino) {
    std::int64_t& total = d.*g.total;
    if (total <= 0)
        return {};
    // The type "H" moves to the bank what stands, never more: the typed amount above it moves
    // nothing. Whatever the destination, the segments lose what the total loses, so that they
    // keep adding up to it (the monthly overtime split reads them).
    const bool banco = destino.para == Para::PorTipo && BancoDeHoras(tipo);
    const Para para = banco ? Para::Banco : destino.para;
    const std::int64_t movido = banco ? std::min(abonadas, total)
                                : Integral(tipo, total, abonadas) ? total
                                                                  : abonadas;
    if (movido >= total) {
        total = d.*g.ent = d.*g.inter = d.*g.sai = 0;
    } else {
        total -= movido;
        ReduzSegmentos({&(d.*g.ent), &(d.*g.inter), &(d.*g.sai)}, movido);
    }
    d.*Alvo(para, g.abonadas, g.compensado, g.bh) += movido;
    return Movido(g.historico, g.credito, para, movido);
}

// Absences and lost rest to the bank: the day count loses the share the hours cover.
// The bank takes the hours that stand, never more.
EfeitoAbono DiaAoBanco(std::int64_t& dias, std::int64_t& horas, std::int64_t& banco,
                       const char* historico, std::int64_t abonadas) {
    const std::int64_t movido = std::clamp<std::int64_t>(abonadas, 0, std::max<std::int64_t>(horas, 0));
    banco += movido;
    dias -= ProporcaoAbonada(dias, abonadas, horas);
    horas -= movido;
    return Movido(historico, false, Para::Banco, movido);
}

// Absences and lost rest: a day count with its hours. Excused in part, the count loses the
// share the hours cover of what stands (`partePorDia` false) or of one whole day, and only the
// excused columns record the days it takes.
struct GrupoDias {
    Coluna dias, horas, diasAbonados, horasAbonadas, bh;
    const char* historico;
};

EfeitoAbono AbonaDias(ResultadosDia& d, const GrupoDias& g, const QString& tipo,
                      std::int64_t abonadas, Para para, bool partePorDia) {
    std::int64_t& dias = d.*g.dias;
    std::int64_t& horas = d.*g.horas;
    std::int64_t movido = abonadas, tirados = dias;
    if (Integral(tipo, horas, abonadas)) {
        movido = horas;
        horas = 0;
    } else {
        tirados = std::min(dias, ProporcaoAbonada(partePorDia ? 100 : dias, abonadas, horas));
        horas -= abonadas;
    }
    dias -= tirados;
    if (para == Para::PorTipo)
        d.*g.diasAbonados += tirados;
    d.*Alvo(para, g.horasAbonadas, &ResultadosDia::AtrasosCompensado, g.bh) += movido;
    return Movido(g.historico, false, para, movido);
}

constexpr GrupoDias kFaltas{&ResultadosDia::Faltas, &ResultadosDia::FaltasEmHoras,
                            &ResultadosDia::FaltasAbonadas, &ResultadosDia::FaltasEmHorasAbonadas,
                            &ResultadosDia::FaltasBH, "FALTA"};
constexpr GrupoDias kDSR{&ResultadosDia::DSR, &ResultadosDia::DSREmHoras, &ResultadosDia::DSRAbonado,
                         &ResultadosDia::DSREmHorasAbonado, &ResultadosDia::DSRBH, "DSR"};

} // namespace

bool Excusou(const ResultadosDia& antes, const ResultadosDia& depois) {
    static constexpr Coluna kExcusas[] = {
        &ResultadosDia::HorasExtrasAbonadas, &ResultadosDia::HorasExtrasCompensado, &ResultadosDia::HorasExtrasBH,
        &ResultadosDia::AdicNoturnoAbonados, &ResultadosDia::FaltasAbonadas, &ResultadosDia::FaltasEmHorasAbonadas,
        &ResultadosDia::FaltasBH, &ResultadosDia::AtrasosAbonados, &ResultadosDia::AtrasosCompensado,
        &ResultadosDia::AtrasosBH, &ResultadosDia::DSRAbonado, &ResultadosDia::DSREmHorasAbonado,
        &ResultadosDia::DSRBH, &ResultadosDia::DSRCompensado};
    for (Coluna c : kExcusas)
        if (depois.*c > antes.*c) return true;
    return false;
}

std::int64_t ProporcaoAbonada(std::int64_t dias, std::int64_t abonadas, std::int64_t horas) {
    if (dias <= 0)
        return 0;
    if (horas <= 0 || abonadas >= horas)
        return dias;
    if (abonadas <= 0)
        return 0;
    return (dias * abonadas * 2 + horas) / (horas * 2);
}

EfeitoAbono AbonaHorasExtras(ResultadosDia& d, const QString& tipo, std::int64_t abonadas,
                             DestinoAbono destino) {
    static constexpr GrupoSegmentado kHorasExtras{
        &ResultadosDia::HorasExtras, &ResultadosDia::HorasExtrasEnt, &ResultadosDia::HorasExtrasInt,
        &ResultadosDia::HorasExtrasSai, &ResultadosDia::HorasExtrasAbonadas,
        &ResultadosDia::HorasExtrasCompensado, &ResultadosDia::HorasExtrasBH, "HORAS EXTRAS", true};
    return AbonaSegmentado(d, kHorasExtras, tipo, abonadas, destino);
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

EfeitoAbono AbonaFaltas(ResultadosDia& d, const QString& tipo, std::int64_t abonadas,
                        DestinoAbono destino) {
    if (d.Faltas <= 0)
        return {};
    if (destino.para != Para::PorTipo)
        return AbonaDias(d, kFaltas, tipo, abonadas, destino.para, true);
    if (BancoDeHoras(tipo))
        return DiaAoBanco(d.Faltas, d.FaltasEmHoras, d.FaltasBH, "FALTA", abonadas);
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

EfeitoAbono AbonaAtrasos(ResultadosDia& d, const QString& tipo, std::int64_t abonadas,
                         DestinoAbono destino) {
    static constexpr GrupoSegmentado kAtrasos{
        &ResultadosDia::Atrasos, &ResultadosDia::AtrasosEnt, &ResultadosDia::AtrasosInt,
        &ResultadosDia::AtrasosSai, &ResultadosDia::AtrasosAbonados, &ResultadosDia::AtrasosCompensado,
        &ResultadosDia::AtrasosBH, "ATRASOS", false};
    return AbonaSegmentado(d, kAtrasos, tipo, abonadas, destino);
}

EfeitoAbono AbonaDSR(ResultadosDia& d, const QString& tipo, std::int64_t abonadas, DestinoAbono destino) {
    if (d.DSR <= 0)
        return {};
    // A rest worth no hours leaves nothing for the bank or a compensation to take: the charge
    // stays where it stands, for the week's decision of every later run to find it there.
    const bool banco = destino.para == Para::PorTipo && BancoDeHoras(tipo);
    if (d.DSREmHoras <= 0 && (banco || destino.para != Para::PorTipo))
        return {true, {}};
    if (banco)
        return DiaAoBanco(d.DSR, d.DSREmHoras, d.DSRBH, "DSR", abonadas);
    // One rounded share leaves the lost day and enters the excused one. What is compensated
    // joins AtrasosCompensado, and DSRCompensado says how much of it is the rest: the week's
    // charge, whatever else the day compensates.
    const std::int64_t compensado = d.AtrasosCompensado;
    EfeitoAbono e = AbonaDias(d, kDSR, tipo, abonadas, destino.para, destino.para != Para::PorTipo);
    d.DSRCompensado += d.AtrasosCompensado - compensado;
    return e;
}

QString ObservacaoDoDia(const Apontamento& dia, const QString& observacao) {
    constexpr int kTamanho = 30;  // Observacoes
    // Read in place: a collective excuse asks this of every day it changes, mostly with the
    // entry's own text as the answer, which is then shared rather than copied.
    const QStringView t = text::trimRight(QStringView(observacao).left(kTamanho));
    const QLatin1StringView tipo = QStringView(dia.Folga).trimmed() == u"S"     ? QLatin1StringView("FOLGA")
                                   : QStringView(dia.Feriado).trimmed() == u"S" ? QLatin1StringView("FERIADO")
                                                                                : QLatin1StringView();
    if (tipo.isEmpty() || t.startsWith(tipo)) return t.size() == observacao.size() ? observacao : t.toString();
    QString r;
    r.reserve(tipo.size() + 1 + t.size());
    r.append(tipo).append(QLatin1Char(' ')).append(t);
    r.truncate(kTamanho);
    return text::trimRight(QStringView(r)).toString();
}

} // namespace calculo
