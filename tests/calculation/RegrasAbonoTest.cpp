/*
 * Runs each excuse rule over tables of cases through one checker, which builds the day, applies
 * the rule to it in place, then compares the whole day, the changed flag and the bank posting.
 * Since the expected day is a copy of the starting one with the listed changes laid over it, a
 * column that moves without being listed fails the case. Times are written hours.minutes, so 1.30
 * is 90 minutes, while the Faltas and DSR counts are decimal fractions of a day. The last test
 * stands apart and checks the text of the day's note.
 */
#include "ColunasTeste.h"
#include "calculation/excuses/RegrasAbono.h"
#include <gtest/gtest.h>

using namespace calculo;
using testcalculo::Dia;
using testcalculo::Minutos;
using testcalculo::Preenche;
using testcalculo::Texto;

namespace {

using Regra = EfeitoAbono (*)(ResultadosDia&, const QString&, std::int64_t);

// One entry on one day: the day before, the columns that change, the posting expected
// (none when `historico` is null; the other columns keep their values).
struct CasoAbono {
    const char* nome;
    // "I" excuses all that stands, "P" excuses the given time, and "H" moves it to the hours bank.
    const char* tipo;
    // Ignored in the "I" cases, which pass 0 and still clear the day. For "P" a 0 is a real
    // amount: nothing is excused, yet the entry counts.
    const char* abonadas;
    const char* antes;
    // New absolute values, not differences: a bank column going from 0.20 to 1.50 is written 1.50.
    // An empty string asserts that the day stays exactly as it was.
    const char* mudancas;
    // Not the same as "a column moved": a partial entry of 0 on a late day leaves the columns
    // alone and still expects true. False is for days on which the rule has nothing to excuse.
    bool alterou;
    const char* historico = nullptr;
    // Overtime reaches the bank as credit; absences, lateness and lost rest as debit. Both sides
    // are compared, so an amount on the wrong side fails.
    const char* credito = "0";
    const char* debito = "0";
};

void Verifica(Regra regra, const CasoAbono& c) {
    SCOPED_TRACE(c.nome);
    ResultadosDia d = Dia(c.antes);
    // Copied before the rule runs, because the rule writes into d.
    ResultadosDia esperado = d;
    Preenche(esperado, c.mudancas);
    const EfeitoAbono e = regra(d, QString::fromLatin1(c.tipo), Minutos(QString::fromLatin1(c.abonadas)));
    EXPECT_EQ(Texto(d), Texto(esperado));
    EXPECT_EQ(e.alterou, c.alterou);
    if (c.historico) {
        // ASSERT, not EXPECT, since the next check dereferences the optional. It leaves only this
        // function, so the calling loop still runs the remaining cases.
        ASSERT_TRUE(e.postagem.has_value());
        EXPECT_EQ(*e.postagem, (PostagemAbono{QString::fromLatin1(c.historico),
                                              Minutos(QString::fromLatin1(c.credito)),
                                              Minutos(QString::fromLatin1(c.debito))}));
    } else {
        EXPECT_FALSE(e.postagem.has_value());
    }
}

} // namespace

// A partial amount first looks for a segment of exactly that size: 1.30 empties the exit segment
// of 1.30 although the entry segment comes earlier. Without a match the segments are drained in
// order: 1.30 takes the entry's 0.30, then 1.00 of the exit's 1.15, leaving 0.15. Amounts above
// the day are capped at what stands.
TEST(RegrasAbono, HorasExtras) {
    // The posting carries only what this entry moved, not the column's new total: with 0.20
    // already in the bank, moving 1.30 gives HorasExtrasBH=1.50 but a credit of 1.30.
    const CasoAbono casos[] = {
        {"partial: the exact match empties the exit segment", "P", "1.30",
         "HorasExtras=2.00 HorasExtrasEnt=0.30 HorasExtrasSai=1.30",
         "HorasExtras=0.30 HorasExtrasAbonadas=1.30 HorasExtrasSai=0", true},
        {"partial without a match empties the segments in order", "P", "1.30",
         "HorasExtras=1.45 HorasExtrasEnt=0.30 HorasExtrasSai=1.15",
         "HorasExtras=0.15 HorasExtrasAbonadas=1.30 HorasExtrasEnt=0 HorasExtrasSai=0.15", true},
        {"partial within the entry segment", "P", "0.20", "HorasExtras=0.50 HorasExtrasEnt=0.50",
         "HorasExtras=0.30 HorasExtrasEnt=0.30 HorasExtrasAbonadas=0.20", true},
        {"partial above the day is whole: the day's overtime is excused", "P", "3.00",
         "HorasExtras=2.15 HorasExtrasEnt=1.00 HorasExtrasInt=0.15 HorasExtrasSai=1.00",
         "HorasExtras=0 HorasExtrasEnt=0 HorasExtrasInt=0 HorasExtrasSai=0 HorasExtrasAbonadas=2.15",
         true},
        {"whole adds to what is excused already, across the hour", "I", "0",
         "HorasExtras=1.20 HorasExtrasSai=1.20 HorasExtrasAbonadas=0.45",
         "HorasExtras=0 HorasExtrasSai=0 HorasExtrasAbonadas=2.05", true},
        {"bank: adds to the bank column, the segment follows the total", "H", "1.30",
         "HorasExtras=2.00 HorasExtrasSai=2.00 HorasExtrasBH=0.20",
         "HorasExtras=0.30 HorasExtrasSai=0.30 HorasExtrasBH=1.50", true, "HORAS EXTRAS", "1.30"},
        {"bank above the day: the bank takes what stood", "H", "3.00",
         "HorasExtras=2.00", "HorasExtras=0 HorasExtrasBH=2.00", true, "HORAS EXTRAS", "2.00"},
        {"bank above the day, 0.30 standing and 02:00 typed", "H", "2.00",
         "HorasExtras=0.30 HorasExtrasSai=0.30", "HorasExtras=0 HorasExtrasSai=0 HorasExtrasBH=0.30", true,
         "HORAS EXTRAS",
         "0.30"},
        {"no overtime: nothing", "I", "1.00", "HorasExtrasAbonadas=0.30 AdicNoturno=1.00", "", false},
    };
    for (const CasoAbono& c : casos)
        Verifica(AbonaHorasExtras, c);
}

// An "H" entry behaves as "P" here: the time goes to AdicNoturnoAbonados and no posting is
// expected.
TEST(RegrasAbono, AdicNoturno) {
    const CasoAbono casos[] = {
        {"partial", "P", "0.30", "AdicNoturno=2.00", "AdicNoturno=1.30 AdicNoturnoAbonados=0.30", true},
        {"bank has no night column: partial", "H", "0.40", "AdicNoturno=1.00",
         "AdicNoturno=0.20 AdicNoturnoAbonados=0.40", true},
        {"bank above the day: whole", "H", "1.30", "AdicNoturno=1.00 AdicNoturnoAbonados=0.15",
         "AdicNoturno=0 AdicNoturnoAbonados=1.15", true},
        {"whole", "I", "0", "AdicNoturno=0.45", "AdicNoturno=0 AdicNoturnoAbonados=0.45", true},
        {"no night premium: nothing", "I", "1.00", "HorasExtras=1.00", "", false},
    };
    for (const CasoAbono& c : casos)
        Verifica(AbonaAdicNoturno, c);
}

TEST(RegrasAbono, Faltas) {
    // A bank entry lowers the day count by its share of the standing hours: 2.30 of 7.20 is
    // 150/440, rounded to 0.34, leaving 0.66. With no hours there is nothing to divide by, and the
    // whole count goes.
    const CasoAbono casos[] = {
        {"whole", "I", "0", "Faltas=1 FaltasEmHoras=8.00",
         "Faltas=0 FaltasEmHoras=0 FaltasAbonadas=1 FaltasEmHorasAbonadas=8.00", true},
        {"partial: the unexcused hours replace the lateness, segments kept", "P", "3.00",
         "Faltas=1 FaltasEmHoras=8.00 Atrasos=0.10 AtrasosEnt=0.10",
         "Faltas=0 FaltasEmHoras=0 FaltasAbonadas=1 FaltasEmHorasAbonadas=3.00 Atrasos=5.00", true},
        {"partial across the hour", "P", "1.45", "Faltas=1 FaltasEmHoras=7.20",
         "Faltas=0 FaltasEmHoras=0 FaltasAbonadas=1 FaltasEmHorasAbonadas=1.45 Atrasos=5.35", true},
        {"partial covering the day is whole: the day's hours are excused", "P", "9.00",
         "Faltas=1 FaltasEmHoras=8.00",
         "Faltas=0 FaltasEmHoras=0 FaltasAbonadas=1 FaltasEmHorasAbonadas=8.00", true},
        {"partial of nothing turns the absence into lateness", "P", "0",
         "Faltas=1 FaltasEmHoras=8.00",
         "Faltas=0 FaltasEmHoras=0 FaltasAbonadas=1 Atrasos=8.00", true},
        {"excused hours add up across the hour", "P", "0.30",
         "Faltas=1 FaltasEmHoras=8.00 FaltasEmHorasAbonadas=1.45",
         "Faltas=0 FaltasEmHoras=0 FaltasAbonadas=1 FaltasEmHorasAbonadas=2.15 Atrasos=7.30", true},
        {"a day without hours is excused whole", "P", "1.00", "Faltas=1",
         "Faltas=0 FaltasAbonadas=1", true},
        {"bank: half the hours, half the day, added to the bank column", "H", "4.00",
         "Faltas=1 FaltasEmHoras=8.00 FaltasBH=1.00",
         "Faltas=0.50 FaltasEmHoras=4.00 FaltasBH=5.00", true, "FALTA", "0", "4.00"},
        {"bank: the share rounds half up to hundredths", "H", "2.30", "Faltas=1 FaltasEmHoras=7.20",
         "Faltas=0.66 FaltasEmHoras=4.50 FaltasBH=2.30", true, "FALTA", "0", "2.30"},
        {"bank on a day without hours: the whole day, no hours to move and no posting of 0", "H", "2.00",
         "Faltas=1", "Faltas=0", true},
        {"bank above the day: the bank takes the 8.00 that stood of 10:00", "H", "10.00",
         "Faltas=1 FaltasEmHoras=8.00", "Faltas=0 FaltasEmHoras=0 FaltasBH=8.00", true, "FALTA", "0",
         "8.00"},
        {"bank after a half-day bank entry", "H", "4.00", "Faltas=0.50 FaltasEmHoras=4.00 FaltasBH=4.00",
         "Faltas=0 FaltasEmHoras=0 FaltasBH=8.00", true, "FALTA", "0", "4.00"},
        {"bank: the share of what stands is taken from the count that stands", "H", "2.00",
         "Faltas=0.50 FaltasEmHoras=4.00 FaltasBH=4.00",
         "Faltas=0.25 FaltasEmHoras=2.00 FaltasBH=6.00", true, "FALTA", "0", "2.00"},
        {"hours without an absence day: nothing", "I", "0", "FaltasEmHoras=2.00", "", false},
    };
    for (const CasoAbono& c : casos)
        Verifica(AbonaFaltas, c);
}

TEST(RegrasAbono, Atrasos) {
    // The segments add up to the total, and 0.30 equals one of them while 0.20 equals neither, so
    // this day serves both the exact match and the in-order path.
    const char* dia = "Atrasos=0.45 AtrasosEnt=0.15 AtrasosInt=0.30";
    // Here 1.10 spans two segments, taking the entry's 0.50 and 0.20 of the interval, while 0.20
    // equals the last segment and must skip the earlier ones.
    const char* tres = "Atrasos=1.50 AtrasosEnt=0.50 AtrasosInt=0.40 AtrasosSai=0.20";
    const CasoAbono casos[] = {
        {"whole", "I", "0", dia, "Atrasos=0 AtrasosEnt=0 AtrasosInt=0 AtrasosAbonados=0.45", true},
        {"partial: the exact match clears the interval", "P", "0.30", dia,
         "Atrasos=0.15 AtrasosInt=0 AtrasosAbonados=0.30", true},
        {"partial without a match: entry first", "P", "0.20", dia,
         "Atrasos=0.25 AtrasosEnt=0 AtrasosInt=0.25 AtrasosAbonados=0.20", true},
        {"partial over three segments", "P", "1.10", tres,
         "Atrasos=0.40 AtrasosEnt=0 AtrasosInt=0.20 AtrasosAbonados=1.10", true},
        {"the exact match wins over the order", "P", "0.20", tres,
         "Atrasos=1.30 AtrasosSai=0 AtrasosAbonados=0.20", true},
        {"partial above the segments: they empty, the rest is dropped", "P", "0.40",
         "Atrasos=1.00 AtrasosEnt=0.10 AtrasosInt=0.10",
         "Atrasos=0.20 AtrasosEnt=0 AtrasosInt=0 AtrasosAbonados=0.40", true},
        {"partial covering the lateness is whole", "P", "0.45", dia,
         "Atrasos=0 AtrasosEnt=0 AtrasosInt=0 AtrasosAbonados=0.45", true},
        {"partial of nothing marks the day only", "P", "0", dia, "", true},
        {"bank: the segments lose what the total loses, the exact match first", "H", "0.30", dia,
         "Atrasos=0.15 AtrasosInt=0 AtrasosBH=0.30", true, "ATRASOS", "0", "0.30"},
        {"bank: the segments taken in order", "H", "0.20", dia,
         "Atrasos=0.25 AtrasosEnt=0 AtrasosInt=0.25 AtrasosBH=0.20", true, "ATRASOS", "0", "0.20"},
        {"bank above the day: the bank takes what stood", "H", "1.00", dia,
         "Atrasos=0 AtrasosEnt=0 AtrasosInt=0 AtrasosBH=0.45", true, "ATRASOS", "0", "0.45"},
        {"bank above the day, 0.30 standing and 01:00 typed", "H", "1.00", "Atrasos=0.30 AtrasosEnt=0.30",
         "Atrasos=0 AtrasosEnt=0 AtrasosBH=0.30", true, "ATRASOS", "0", "0.30"},
        {"no lateness: nothing", "I", "0", "AtrasosEnt=0.10 AtrasosCompensado=0.10", "", false},
    };
    for (const CasoAbono& c : casos)
        Verifica(AbonaAtrasos, c);
}

// The share is rounded once and the same figure leaves DSR and enters DSRAbonado, so the two still
// sum to 1. After 0.66 and 0.34, a further 2.30 of the standing 4.50 is 150/290 of 0.66, again
// 0.34, giving 0.32 and 0.68. Unlike an absence, a lost rest without hours keeps its count when
// sent to the bank.
TEST(RegrasAbono, DSR) {
    const char* dia = "DSR=1 DSREmHoras=7.20";
    const CasoAbono casos[] = {
        {"whole", "I", "0", dia, "DSR=0 DSREmHoras=0 DSRAbonado=1 DSREmHorasAbonado=7.20", true},
        {"partial: one rounded share leaves and enters", "P", "2.30", dia,
         "DSR=0.66 DSRAbonado=0.34 DSREmHoras=4.50 DSREmHorasAbonado=2.30", true},
        {"partial: half", "P", "3.40", dia,
         "DSR=0.50 DSRAbonado=0.50 DSREmHoras=3.40 DSREmHorasAbonado=3.40", true},
        {"a second partial: its share of the count that stands", "P", "2.30",
         "DSR=0.66 DSRAbonado=0.34 DSREmHoras=4.50 DSREmHorasAbonado=2.30",
         "DSR=0.32 DSRAbonado=0.68 DSREmHoras=2.20 DSREmHorasAbonado=5.00", true},
        {"3.40 then 1.50 of 7.20: a quarter of the day stands with 1.50", "P", "1.50",
         "DSR=0.50 DSRAbonado=0.50 DSREmHoras=3.40 DSREmHorasAbonado=3.40",
         "DSR=0.25 DSRAbonado=0.75 DSREmHoras=1.50 DSREmHorasAbonado=5.30", true},
        {"partial covering the hours is whole: the day's hours are excused", "P", "9.00", dia,
         "DSR=0 DSREmHoras=0 DSRAbonado=1 DSREmHorasAbonado=7.20", true},
        {"partial of nothing marks the day only", "P", "0", dia, "", true},
        {"bank", "H", "3.40", dia, "DSR=0.50 DSREmHoras=3.40 DSRBH=3.40", true, "DSR", "0", "3.40"},
        {"bank of a rest worth no hours: nothing moves, the charge stays, no posting of 0", "H", "3.40",
         "DSR=1", "", true},
        {"bank of a rest worth no hours, whole", "H", "0", "DSR=1", "", true},
        {"bank above the day: the bank takes what stood", "H", "8.00", dia,
         "DSR=0 DSREmHoras=0 DSRBH=7.20", true, "DSR", "0", "7.20"},
        {"no lost rest: nothing", "I", "0", "DSREmHoras=7.20", "", false},
    };
    for (const CasoAbono& c : casos)
        Verifica(AbonaDSR, c);
}

// The day's note: the entry's text cut to the column's 30 characters, a day off or holiday
// named before it unless the text already starts with the name, trailing blanks dropped.
TEST(RegrasAbono, ObservacaoDoDia) {
    // The cut comes before the trim: 29 digits, a blank and an X are cut to 30 characters, and the
    // blank then left at the end is dropped. The prefix counts towards the limit, so "FERIADO "
    // leaves 22 characters for the text. The name appearing in mid-text does not prevent the
    // prefix.
    const struct {
        // "S " with a trailing blank still counts as set, and the day off wins when both flags are
        // set.
        const char* folga;
        const char* feriado;
        QString observacao;
        QString esperada;
    } casos[] = {
        {"N", "N", "ABONO COLETIVO", "ABONO COLETIVO"},
        {"N", "N", "ABONO   ", "ABONO"},
        {"N", "N", "123456789012345678901234567890XYZ", "123456789012345678901234567890"},
        {"N", "N", "12345678901234567890123456789 X", "12345678901234567890123456789"},
        {"S", "N", "ABONO", "FOLGA ABONO"},
        {"S ", "S", "", "FOLGA"},
        {"N", "S", "FERIADO MUNICIPAL", "FERIADO MUNICIPAL"},
        {"N", "S", "PONTE DO FERIADO DE CARNAVAL", "FERIADO PONTE DO FERIADO DE CA"},
        {"N", "S", "1234567890123456789012 X", "FERIADO 1234567890123456789012"},
    };
    for (const auto& c : casos) {
        Apontamento dia;
        dia.Folga = QString::fromLatin1(c.folga);
        dia.Feriado = QString::fromLatin1(c.feriado);
        // The input text is streamed because this loop has no trace naming the failing row.
        EXPECT_EQ(ObservacaoDoDia(dia, c.observacao), c.esperada) << c.observacao.toStdString();
    }
}
