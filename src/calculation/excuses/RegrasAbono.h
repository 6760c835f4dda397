#pragma once
// The five occurrence rules of an excuse entry, each a pure function of one day's result
// columns: overtime ("HE"), night premium ("AN"), absences ("FA"), lateness ("AT") and
// paid weekly rest ("DS"). Hours are whole minutes, day counts hundredths of a day, as the
// day row holds them.
//
// The entry's type chooses the branch: "H" moves the excused quantity to the hours bank
// (the night premium has none and takes the other branches); "I", or a day quantity not
// above the excused one, excuses the whole quantity; any other type excuses part of it.
// Excused and hours-bank columns add up across entries, as the bank's movements do. No
// quantity falls below 0: an excused quantity above the day's empties the day, and every
// destination (excused, compensated, bank and its posting) takes only what stood; a move of
// nothing to the bank posts nothing. The entry, interval and exit segments of overtime and
// lateness lose what their total loses, whatever the destination.
#include "core/Apontamento.h"
#include <QString>
#include <cstdint>
#include <optional>

namespace calculo {

// Whether the day holds more of an excuse than it did: an excused, compensated or bank column
// grew. A day whose excuse a decision of the week withdrew again excused nothing.
bool Excusou(const ResultadosDia& antes, const ResultadosDia& depois);

// The hours-bank movement a rule asks for (type "H"): the history and the quantity as a
// credit (overtime) or a debit (absences, lateness, paid rest).
struct PostagemAbono {
    QString Historico;
    std::int64_t HorasCredito = 0;
    std::int64_t HorasDebito = 0;
    bool operator==(const PostagemAbono&) const = default;
};

// What a rule did: whether the day had the occurrence (then the day takes the entry's
// remark and justification), and its posting, if any.
struct EfeitoAbono {
    bool alterou = false;
    std::optional<PostagemAbono> postagem;
    bool operator==(const EfeitoAbono&) const = default;
};

// Where the excused quantity goes: as the entry's type says (the excused columns for "I" and
// "P", the bank for "H"), or, as the collective window lets the operator choose, the
// compensated columns (HorasExtrasCompensado for overtime, AtrasosCompensado for the others)
// or the hours bank. For those two, whole or part is decided as for the excused columns ("I",
// or a day quantity the excused one covers, is whole and moves the day's quantity), and an
// absence or a lost rest excused in part loses the share of one day its hours cover (never
// more than stands). The night premium has neither compensation nor bank and ignores the
// destination.
struct DestinoAbono {
    enum class Para { PorTipo, Compensacao, Banco } para = Para::PorTipo;
};

// `tipo` is the entry's Tipo; `abonadas` its HorasAbonadas in minutes.
EfeitoAbono AbonaHorasExtras(ResultadosDia& d, const QString& tipo, std::int64_t abonadas,
                             DestinoAbono destino);
EfeitoAbono AbonaAdicNoturno(ResultadosDia& d, const QString& tipo, std::int64_t abonadas);
EfeitoAbono AbonaFaltas(ResultadosDia& d, const QString& tipo, std::int64_t abonadas, DestinoAbono destino);
EfeitoAbono AbonaAtrasos(ResultadosDia& d, const QString& tipo, std::int64_t abonadas, DestinoAbono destino);
EfeitoAbono AbonaDSR(ResultadosDia& d, const QString& tipo, std::int64_t abonadas, DestinoAbono destino);
// The entry's type decides (a stored entry re-applied).
inline EfeitoAbono AbonaHorasExtras(ResultadosDia& d, const QString& tipo, std::int64_t abonadas) {
    return AbonaHorasExtras(d, tipo, abonadas, DestinoAbono{});
}
inline EfeitoAbono AbonaFaltas(ResultadosDia& d, const QString& tipo, std::int64_t abonadas) {
    return AbonaFaltas(d, tipo, abonadas, DestinoAbono{});
}
inline EfeitoAbono AbonaAtrasos(ResultadosDia& d, const QString& tipo, std::int64_t abonadas) {
    return AbonaAtrasos(d, tipo, abonadas, DestinoAbono{});
}
inline EfeitoAbono AbonaDSR(ResultadosDia& d, const QString& tipo, std::int64_t abonadas) {
    return AbonaDSR(d, tipo, abonadas, DestinoAbono{});
}

// The day's text from an entry's observation: a day off's or a holiday's kind leads it, as the
// import wrote it, so that the card still tells the day's kind (an observation that starts
// with the kind, or none at all, leaves the kind alone); cut to the column's 30 characters.
// Every save of an entry and the excuse run take the day's text from here.
QString ObservacaoDoDia(const Apontamento& dia, const QString& observacao);

// The share of the day count `dias` (hundredths) that `abonadas` minutes excuse out of the
// `horas` that stand: dias × abonadas / horas, half up; at most the whole count, and the whole
// count when no hours stand. Every excuse of part of an absence or a lost rest takes its
// share from this one function, so that repeated excuses of one day add up to the count.
std::int64_t ProporcaoAbonada(std::int64_t dias, std::int64_t abonadas, std::int64_t horas);

} // namespace calculo
