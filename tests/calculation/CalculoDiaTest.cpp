/*
 * Runs CalculoDia over tables of single days and checks the complete outcome of each day rather
 * than chosen fields. A Caso row flows through Calcula, which builds a fresh rule, day record,
 * employee and leave from its compact literals and calls calcula; Figuras then turns the result
 * into one line of text, which is compared with the row's expectation. Rows share no mutable
 * state, only the fixed date kData and the base rule they start from, so they can run in any
 * order. The plain tests at the end call the free helper functions directly, with inputs that need
 * no day record.
 */
#include "calculation/CalculoDia.h"
#include "core/ContextoCalculo.h"
#include <gtest/gtest.h>
#include <ostream>

using namespace calculo;

namespace {

using AjusteRegra = void (*)(RegraApontamento&);

// One day: the schedule and punches as compact literals ("-" a blank slot), the rule's
// changes from the base rule, the day's marks, and every accumulator that is not 0.
struct Caso {
    // Goes into the test's name through Nome, so it must be unique within its suite and use only
    // letters, digits or underscores. The rows use designated initializers, which must follow
    // declaration order: moving a field of this struct can stop rows from compiling. The pointers
    // refer to string literals, so they are still valid when the stored rows run.
    const char* nome;
    // Entry, interval start, interval end, exit. Blank slots change what is compared: "08:00 - -
    // 17:00" has no interval, and with "08:00 12:00 - -" the second slot serves as the exit, so
    // leaving at 12:10 is 10 minutes of exit overtime. With a full schedule an absence is worth
    // the two spans, 240 + 240 = 480; "08:00 12:00 - 17:00" yields only the first 240.
    const char* horario = "08:00 12:00 13:00 17:00";
    // Hours may be written with a colon or a dot. A time earlier than the one before it is read as
    // the next day, as in 22.00 02.00. The span from first to last punch must stay under 24 hours:
    // 08.00 to 07.59 is 1439 minutes and is computed, while 08.00 to 08.00 is invalid.
    const char* marcacoes = "";
    // Applied on top of RegraBase, so a row states just its differences. A plain function pointer
    // accepts the named helpers and also lambdas, provided these capture nothing.
    AjusteRegra regra = nullptr;
    // Words: a weekday ("Dom", "Sab"; "Qua" otherwise), "Feriado", "Folga", "Ferias",
    // "Orig" (the punches in ApontOrig), "mensalista", "admitido" (the day after this one),
    // "demitido" (the day before this one).
    const char* dia = "";
    // The day text given to the calculation, which can also change the result: "AF.DOENCA" padded
    // with spaces prevents the absence on a day without punches, while the lower-case "af.doenca"
    // still gives Faltas=100.
    const char* observacoes = " ";
    // Null means no leave is passed to calcula at all. With a code, a day without punches yields
    // no absence, and worked time counts as overtime, as on a rest day: 08:00 to 17:00 under code
    // 05 expects HorasExtras=540.
    const char* afastamento = nullptr;  // MotivoAfastamento of a leave covering the day
    // Selects what the calculation reads. The rows show "4" taking the punches from ApontOrig and
    // "2" not doing so, and "1" disregarding a leave even when one is passed: the day is then an
    // ordinary absence of 480 minutes.
    const char* modo = "2";
    // Turned into a Variante, which switches single rules. One row's value makes a day with an odd
    // number of punches give no figures at all, where the same day otherwise has 240 worked;
    // another has a worked vacation day compared with the schedule instead of counted wholly as
    // overtime.
    const char* especial = "";
    // Compared as a whole, so a figure left out is a claim that it is 0. Example with lateness
    // offset by overtime, punches 08:10 11:45 13:00 17:20: lateness is 10 at entry plus 15 at the
    // interval, 25 in all, and overtime is 20. The 20 cancel out and appear as
    // HorasExtrasCompensado=20, and the remaining 5 stay as Atrasos=5 and AtrasosInt=5.
    const char* esperado = "";
    // Null means the text must come back exactly as observacoes gave it. Rows with a covering
    // leave set it, because the leave's own text replaces the one of the day.
    const char* texto = nullptr;        // the day text, when not the row's own
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Caso.
// Without it a failing row would be shown as raw bytes of pointers instead of its name and
// punches.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome << ": " << c.marcacoes; }

// A Wednesday, which agrees with the default "Qua" set in Calcula. The admission, dismissal and
// leave dates there are offsets from it, so moving it keeps those relations but would call for
// another default weekday.
const QDate kData(2024, 3, 6);

// Night window 22:00 to 05:00, breaks taken off the night premium, the interval compared;
// no tolerance, factor, rounding or compensation.
RegraApontamento RegraBase() {
    // Starts from the default-constructed rule; the tolerances and tables not set here are
    // therefore those defaults. Most expected figures depend on this base, so a change here alters
    // rows in several suites at once.
    RegraApontamento r;
    r.codigo = 1;
    // Minutes from midnight, 1320 here, together with a flag that the rule has a value. The row
    // that resets both ends to {} expects no night time at all: its 420 worked minutes from 22.00
    // to 06.00 are then all daytime.
    r.inicioAdNot = {22 * 60, true};
    // The end is smaller than the start, 300 against 1320, so the window runs over midnight. For
    // 22.00 02.00 03.00 06.00 the night minutes are 240 before the gap and 120 from 03.00 to
    // 05.00, 360 in total, and the last hour is daytime.
    r.fimAdNot = {5 * 60, true};
    // Affects the premium only, not the night worked time. With the punches 22.00 02.00 03.00
    // 06.00 the premium is 360; with the flag off it also runs over the gap from 02.00 to 03.00
    // and becomes 420, while HorasTrabalhadasNoturna stays at 360.
    r.descontaIntervaloAdNot = true;
    // Also decides whether the interval is taken off a long early exit. Leaving at 11:00 instead
    // of 17:00 is 360 minutes early; with the flag on, the 60 of the interval do not count and 300
    // are charged, with it off all 360 are.
    r.apontaIntervalo = true;
    return r;
}

// Sets the entry, exit and interval tolerances and leaves the tolerances for the day's total as
// they were. A tolerance is a threshold, not a deduction: entering at 08:04 costs nothing, but
// 08:06 is charged as 6 minutes, not 1. An exit at 17:10 likewise gives the whole 10 minutes of
// overtime.
void Tolerancias5(RegraApontamento& r) {
    r.toleranciaAtrasoEnt = r.toleranciaHEEnt = r.toleranciaHESaida = 5;
    r.toleranciaAtrasoSaida = r.toleranciaHEInt = r.toleranciaAtrasoInt = 5;
}
// Prepares a rule for interval comparison at fixed times: the punched exit and return are measured
// against the scheduled 12:00 and 13:00. When there are several gaps, the one whose exit lies
// nearest to the scheduled one is the interval: with exits at 10:00 and 12:10 it is the second,
// giving 10 minutes of interval overtime. Entry and exit tolerances are not touched.
void Intervalo(RegraApontamento& r) {
    r.toleranciaAtrasoInt = 5;
    r.toleranciaHEInt = 5;
    // Applies to gaps other than the main interval. In the flexible rows a break of 8 minutes
    // passes, while one of 12 is charged in full as AtrasosInt=12.
    r.toleranciaAtrasoCafe = 10;
    // An allowance of 15 minutes taken off interval lateness, present because its flag is true.
    // Going out at 11:50 and returning at 13:05 exceeds the interval by 10 + 5 = 15, which the
    // allowance absorbs. Rows that test without it reset the field to {}.
    r.horasAbaterCafe = {15, true};
}
// Compares the length of the gap with the length of the scheduled interval instead of comparing
// clock times. A break from 11:30 to 12:20 lasts 50 minutes against 60 and gives 10 minutes of
// overtime, although it began before 12:00. The values come from Intervalo, so changing them there
// moves both groups of rows.
void Flexivel(RegraApontamento& r) {
    Intervalo(r);
    // The longest gap now serves as the interval and the others are extra breaks. With gaps of 45
    // and 90 minutes, the overrun is 90 - 60 = 30; adding the other 45 and taking off the
    // allowance of 15 gives the expected lateness of 60.
    r.intervaloFlexivel = true;
}
// Rounds lateness by steps of an upper limit and the value given up to it, applied to what is left
// after whole hours. So 3 becomes 0 and 7 becomes 15; 61 is 60 plus a remainder of 1, giving 60;
// 100 is 60 plus 40, giving 105; 200 is 180 plus 20, giving 210.
void TabelaAtraso(RegraApontamento& r) {
    // The table rounds the day's total unless a row asks for rounding by part. Lateness of 7 at
    // entry and 40 at exit totals 47 and becomes 60, with the added 13 put on the entry: 20 and
    // 40. By part, 7 becomes 15 and 40 becomes 45, also 60 in total but split differently.
    r.arredondaAtraso = {{{5, 0}, {15, 15}, {30, 30}, {45, 45}, {60, 60}, {0, 0}}};
}
// Rounds overtime with coarser steps, so a total can shrink. Overtime of 34 at entry and 3 at exit
// makes 37, which becomes 30. The 7 minutes to remove exceed the exit's 3, so the exit falls to 0
// and the remaining 4 come off the entry, leaving 30.
void TabelaHE(RegraApontamento& r) {
    // Unused steps are filled with {0, 0}. On a rest day 37 minutes also become 30 by the day's
    // total, but rounding by part leaves them at 37, since such overtime is not assigned to entry,
    // exit or interval.
    r.arredondaHE = {{{10, 0}, {40, 30}, {60, 60}, {0, 0}, {0, 0}, {0, 0}}};
}

// Turns a row's punches into the 24 slots of a day record. Position matters: "-" keeps its slot
// blank instead of closing the gap, so "- 08:00 12:00" leaves the first slot empty, which the
// calculation treats as a day without punches even though later slots are filled.
std::array<QString, 24> Marcacoes(const char* texto) {
    std::array<QString, 24> m;
    // A blank slot is five spaces, the width of a time such as 08.00. A default QString would be
    // empty instead, so every slot is filled before the punches are placed.
    for (QString& s : m) s = QStringLiteral("     ");
    const QStringList partes = QString::fromUtf8(texto).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The index goes straight into the array, so a row may hold at most 24 words. Tokens are
    // copied without validation apart from the colon, which lets "8", "25.00" or "ab.cd" reach the
    // calculation unchanged and test its own handling.
    for (int i = 0; i < partes.size(); ++i)
        if (partes[i] != QLatin1String("-")) m[i] = QString(partes[i]).replace(QLatin1Char(':'), QLatin1Char('.'));
    return m;
}

// Every accumulator that is not 0, in the row's order, then the day's flags.
std::string Figuras(const ResultadoDia& r) {
    // Stays empty when no accumulator and no flag is set, which matches the default esperado. A
    // rest day without punches therefore needs no expectation in its row.
    std::string s;
    const AcumuladoresDia& a = r.acumuladores;
// Expanded by the accumulator list of the header once for each entry, so a new accumulator there
// is reported here without an edit, and existing rows in which it is not 0 will fail. The entry's
// second argument is ignored. Text follows the order of that list, so reordering the list breaks
// expectations.
#define TAVRINO_CAMPO(nome, contagem)                                                          \
    if (a.mAcum##nome != 0) s += std::string(s.empty() ? "" : " ") + #nome "=" + std::to_string(a.mAcum##nome);
    TAVRINO_ACUMULADORES_DIA(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
    if (!r.dentroContrato) s += s.empty() ? "fora" : " fora";
    // Independent of the employment flag. Rows with punches out of order expect "invalida" alone,
    // so dentroContrato must still be true for them, and with no figures beside it every
    // accumulator must be 0.
    if (r.marcacoesInvalidas) s += s.empty() ? "invalida" : " invalida";
    return s;
}

// Builds the inputs of one day from the row and returns the result by value. Everything is local,
// so nothing carries over between rows. The employee code 12 is repeated in the day, the employee
// and the leave because the three must describe the same person.
ResultadoDia Calcula(const Caso& c) {
    RegraApontamento regra = RegraBase();
    // Comes after the base rule, so a row's values win over it. Rows without changes leave the
    // pointer null, which is why it is tested before the call.
    if (c.regra) c.regra(regra);
    // Split into words so that contains matches a whole word, with case respected. A misspelled
    // mark is not reported: it simply has no effect and the day stays an ordinary working day.
    const QStringList dia = QString::fromUtf8(c.dia).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Apontamento l;
    l.CodigoEmpresa = 1;
    l.CodigoEmpregado = 12;
    l.DataApontamento = kData;
    // Set as text, not derived from the date, so a row can be a Sunday while DataApontamento
    // remains a Wednesday. The loop below omits "Qua" because it is already the value here.
    l.DiaSemana = QStringLiteral("Qua");
    // If a row named several weekdays the last in this list would win. The weekday matters
    // together with the marks: a holiday in the week follows the rest-day flag for taking off the
    // interval and gives 480 of overtime, while "Feriado Sab" does not follow it and gives 540.
    for (const char* d : {"Dom", "Seg", "Ter", "Qui", "Sex", "Sab"})
        if (dia.contains(QLatin1String(d))) l.DiaSemana = QLatin1String(d);
    // Captures by reference, which is fine because it is used only inside this function. The
    // record holds its marks as "S" or "N", so an absent word must produce an explicit "N".
    auto marca = [&](const char* m) { return dia.contains(QLatin1String(m)) ? QStringLiteral("S") : QStringLiteral("N"); };
    l.Feriado = marca("Feriado");
    l.Folga = marca("Folga");
    l.Ferias = marca("Ferias");
    const QStringList h = QString::fromUtf8(c.horario).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Keeps the colon, unlike the punches, whose colons become dots. Words beyond the fourth are
    // ignored, and with fewer than four the remaining slots keep the record's defaults.
    for (int i = 0; i < 4 && i < h.size(); ++i)
        l.Horario[i] = h[i] == QLatin1String("-") ? QStringLiteral("     ") : h[i];
    l.Observacoes = QString::fromUtf8(c.observacoes);
    // Computed once and then placed in one of the two sets below, so both placements carry
    // identical punches and a differing result can come only from which set was read.
    const std::array<QString, 24> m = Marcacoes(c.marcacoes);
    // The word "Orig" moves the punches to the original set and leaves this one blank. That makes
    // the choice of set visible: with the same punches, mode 4 gives the normal day and mode 2 an
    // absence of 480.
    PoeTextos(l.Apont, dia.contains(QLatin1String("Orig")) ? Marcacoes("") : m);
    PoeTextos(l.ApontOrig, dia.contains(QLatin1String("Orig")) ? m : Marcacoes(""));

    EmpregadoDia e;
    e.CodigoEmpregado = 12;
    // Separates monthly from hourly pay for compensation. With 90 minutes to deduct on an absent
    // day, the monthly employee gets Atrasos=90 beside the absence, while the hourly one has the
    // absence alone.
    e.mensalista = dia.contains(QLatin1String("mensalista"));
    // Admission one day later, or dismissal one day earlier in the next line, puts the day just
    // outside employment. The result is then "fora" and no figures, even with a full set of
    // punches or a covering leave.
    if (dia.contains(QLatin1String("admitido"))) e.DataAdmissao = kData.addDays(1);
    if (dia.contains(QLatin1String("demitido"))) e.RescisaoDataSaida = kData.addDays(-1);

    // Starts three days before the day and has no return date set, so it is open and covers the
    // day. It is built for every row but handed over only when the row names a code.
    AfastamentoExecucao af;
    af.CodigoEmpregado = 12;
    af.DataSaida = kData.addDays(-3);
    af.MotivoAfastamento = QString::fromUtf8(c.afastamento ? c.afastamento : "");

    // The rule and employee are declared before this object and so outlive it. The mode and the
    // variant are resolved into options once here, and the day and the leave are passed to calcula
    // separately.
    const CalculoDia calculo(regra, e,
                             OpcoesCalculoDia::de(QString::fromUtf8(c.modo), Variante::de(QString::fromUtf8(c.especial))));
    // The address of the local leave is valid for the duration of this call. A null pointer stands
    // for a day that no leave covers.
    return calculo.calcula(l, c.afastamento ? &af : nullptr);
}

// Needs no set-up of its own: all suites instantiate this one fixture, and they differ only in
// their rows and prefix.
class TabelaDia : public ::testing::TestWithParam<Caso> {};

// Runs once for each row of every suite. Both checks are non-fatal, so a row with wrong figures
// also reports a wrong day text in the same run.
TEST_P(TabelaDia, GivesEveryAccumulator) {
    const Caso& c = GetParam();
    const ResultadoDia r = Calcula(c);
    // The left side is a std::string, so the comparison is by content, not by pointer. A failure
    // prints both complete lines, which shows an unexpected extra figure as readily as a wrong
    // one.
    EXPECT_EQ(Figuras(r), c.esperado);
    EXPECT_EQ(r.mObservacoes, QString::fromUtf8(c.texto ? c.texto : c.observacoes));
}

// Passed as the last argument of every instantiation. Without it GoogleTest would number the rows,
// and inserting one would rename those after it.
std::string Nome(const ::testing::TestParamInfo<Caso>& i) { return i.param.nome; }

// The day 08:00 12:00 13:00 17:00 under its own schedule: 240 + 240 minutes worked, a gap of 60,
// and 480 + 60 = 540 from first to last punch. Shared by rows whose special input must make no
// difference to these figures, such as blank slots between the punches.
const char* const kDiaNormal =
    "HorasTrabalhadas=480 HorasTrabalhadasDiurna=480 HorasAusentes=60 HorasTotais=540";

// Days without punches, the employment period and the covering leave.
INSTANTIATE_TEST_SUITE_P(SemMarcacoes, TabelaDia, ::testing::Values(
    Caso{.nome = "MensalistaCompensacao", .regra = [](RegraApontamento& r) { r.horasDescontarCompensacao = {90, true}; },
         .dia = "mensalista", .esperado = "Faltas=100 FaltasEmHoras=480 Atrasos=90 AtrasosSai=90"},
    Caso{.nome = "HoristaSemCompensacao", .regra = [](RegraApontamento& r) { r.horasDescontarCompensacao = {90, true}; },
         .esperado = "Faltas=100 FaltasEmHoras=480"},
    Caso{.nome = "CompensacaoNaoArredondada", .regra = [](RegraApontamento& r) { r.horasDescontarCompensacao = {7, true}; TabelaAtraso(r); },
         .dia = "mensalista", .esperado = "Faltas=100 FaltasEmHoras=480 Atrasos=7 AtrasosSai=7"},
    Caso{.nome = "CompensacaoToleradaNoDia", .regra = [](RegraApontamento& r) { r.horasDescontarCompensacao = {90, true}; r.toleranciaAtrasoDia = 90; },
         .dia = "mensalista", .esperado = "Faltas=100 FaltasEmHoras=480"},
    Caso{.nome = "FaltaFixa", .horario = "08:00 12:00 - -", .regra = [](RegraApontamento& r) { r.horasDescontarFalta = {480, true}; },
         .esperado = "Faltas=100 FaltasEmHoras=480"},
    Caso{.nome = "FaltaSemHorasUsaHorario", .horario = "08:00 12:00 - -", .regra = [](RegraApontamento& r) { r.horasDescontarFalta = {30, true}; },
         .esperado = "Faltas=100 FaltasEmHoras=240"},
    Caso{.nome = "HorarioNoturno", .horario = "22:00 - - 06:00", .esperado = "Faltas=100 FaltasEmHoras=480"},
    Caso{.nome = "SemHorario3", .horario = "08:00 12:00 - 17:00", .esperado = "Faltas=100 FaltasEmHoras=240"},
    Caso{.nome = "SoHorario3", .horario = "08:00 - 13:00 -", .esperado = "Faltas=100"},
    Caso{.nome = "EntradaIgualSaida", .horario = "08:00 - - 08:00", .esperado = "Faltas=100"},
    Caso{.nome = "Feriado", .dia = "Feriado"},
    Caso{.nome = "Folga", .dia = "Folga"},
    Caso{.nome = "Ferias", .dia = "Ferias"},
    Caso{.nome = "SemHorario", .horario = "- - - -"},
    Caso{.nome = "TextoDeAfastamento", .observacoes = "AF.DOENCA      "},
    Caso{.nome = "AfMinusculo", .observacoes = "af.doenca", .esperado = "Faltas=100 FaltasEmHoras=480"},
    Caso{.nome = "PrimeiraPosicaoVazia", .marcacoes = "- 08:00 12:00", .esperado = "Faltas=100 FaltasEmHoras=480"},
    Caso{.nome = "UmCaractere", .marcacoes = "8", .esperado = "Faltas=100 FaltasEmHoras=480"},
    Caso{.nome = "AntesDaAdmissao", .marcacoes = "08:00 12:00 13:00 17:00", .dia = "admitido", .esperado = "fora"},
    Caso{.nome = "DepoisDaRescisao", .dia = "demitido mensalista", .observacoes = "FOLGA", .esperado = "fora"},
    Caso{.nome = "ForaNaoTomaAfastamento", .dia = "demitido", .afastamento = "05", .esperado = "fora"},
    // A leave registered after the import is a rest day at once, and gives its text.
    Caso{.nome = "AfastamentoRecente", .afastamento = "05", .texto = "AF.DOENCA      "},
    Caso{.nome = "AfastamentoFerias", .afastamento = "08", .modo = "4", .texto = "FERIAS         "},
    Caso{.nome = "AfastamentoCodigoDesconhecido", .afastamento = "12", .texto = "AF.P/ MOTIVO:12"},
    Caso{.nome = "Modo1SemBuscaDeAfastamento", .afastamento = "05", .modo = "1", .esperado = "Faltas=100 FaltasEmHoras=480"}),
    Nome);

// Punch pairs, worked time, night time and premium, worked rest days.
INSTANTIATE_TEST_SUITE_P(Pares, TabelaDia, ::testing::Values(
    Caso{.nome = "DiaNormal", .marcacoes = "08:00 12:00 13:00 17:00", .esperado = kDiaNormal},
    Caso{.nome = "BuracosIgnorados", .marcacoes = "08:00 - 12:00 13:00 - - 17:00", .esperado = kDiaNormal},
    Caso{.nome = "Modo4LeOriginais", .marcacoes = "08:00 12:00 13:00 17:00", .dia = "Orig", .modo = "4", .esperado = kDiaNormal},
    Caso{.nome = "Modo2NaoLeOriginais", .marcacoes = "08:00 12:00 13:00 17:00", .dia = "Orig", .esperado = "Faltas=100 FaltasEmHoras=480"},
    Caso{.nome = "Impar", .marcacoes = "08:00 12:00 13:00",
         .esperado = "HorasTrabalhadas=240 HorasTrabalhadasDiurna=240 HorasAusentes=60 HorasTotais=300 Atrasos=240 AtrasosSai=240"},
    Caso{.nome = "ImparBalquine", .marcacoes = "08:00 12:00 13:00", .especial = "BALQUINE"},
    Caso{.nome = "NoturnoCruzaNoPar", .horario = "22:00 02:00 03:00 06:00", .marcacoes = "22.00 02.00 03.00 06.00",
         .esperado = "HorasTrabalhadas=420 HorasTrabalhadasDiurna=60 HorasTrabalhadasNoturna=360 HorasAusentes=60 HorasTotais=480 AdicNoturno=360"},
    Caso{.nome = "NoturnoSemDescontoIntervalo", .horario = "22:00 02:00 03:00 06:00", .marcacoes = "22.00 02.00 03.00 06.00",
         .regra = [](RegraApontamento& r) { r.descontaIntervaloAdNot = false; },
         .esperado = "HorasTrabalhadas=420 HorasTrabalhadasDiurna=60 HorasTrabalhadasNoturna=360 HorasAusentes=60 HorasTotais=480 AdicNoturno=420"},
    Caso{.nome = "NoturnoCruzaNaLacuna", .horario = "20:00 23:30 00:30 04:00", .marcacoes = "20.00 23.30 00.30 04.00",
         .esperado = "HorasTrabalhadas=420 HorasTrabalhadasDiurna=120 HorasTrabalhadasNoturna=300 HorasAusentes=60 HorasTotais=480 AdicNoturno=300"},
    Caso{.nome = "ParDepoisDoFimNoturno", .marcacoes = "22.00 04.30 05.30 06.30", .dia = "Folga",
         .esperado = "HorasTrabalhadas=450 HorasTrabalhadasDiurna=60 HorasTrabalhadasNoturna=390 HorasAusentes=60 HorasTotais=510 HorasExtras=510 HorasExtrasNoturna=390 AdicNoturno=390"},
    Caso{.nome = "JanelaEmBranco", .horario = "22:00 02:00 03:00 06:00", .marcacoes = "22.00 02.00 03.00 06.00",
         .regra = [](RegraApontamento& r) { r.inicioAdNot = {}; r.fimAdNot = {}; },
         .esperado = "HorasTrabalhadas=420 HorasTrabalhadasDiurna=420 HorasAusentes=60 HorasTotais=480"},
    Caso{.nome = "Madrugada", .horario = "04:00 08:00 09:00 13:00", .marcacoes = "04.00 08.00 09.00 13.00",
         .esperado = "HorasTrabalhadas=480 HorasTrabalhadasDiurna=420 HorasTrabalhadasNoturna=60 HorasAusentes=60 HorasTotais=540 AdicNoturno=60"},
    Caso{.nome = "MadrugadaSemDesconto", .horario = "04:00 08:00 09:00 13:00", .marcacoes = "04.00 08.00 09.00 13.00",
         .regra = [](RegraApontamento& r) { r.descontaIntervaloAdNot = false; },
         .esperado = "HorasTrabalhadas=480 HorasTrabalhadasDiurna=420 HorasTrabalhadasNoturna=60 HorasAusentes=60 HorasTotais=540 AdicNoturno=60"},
    Caso{.nome = "MadrugadaCurta", .marcacoes = "01.00 04.00", .regra = [](RegraApontamento& r) { r.descontaIntervaloAdNot = false; },
         .dia = "Folga", .esperado = "HorasTrabalhadas=180 HorasTrabalhadasNoturna=180 HorasTotais=180 HorasExtras=180 HorasExtrasNoturna=180 AdicNoturno=180"},
    Caso{.nome = "MadrugadaENoite", .marcacoes = "04.00 08.00 21.00 23.00", .regra = [](RegraApontamento& r) { r.descontaIntervaloAdNot = false; },
         .dia = "Folga",
         .esperado = "HorasTrabalhadas=360 HorasTrabalhadasDiurna=240 HorasTrabalhadasNoturna=120 HorasAusentes=780 HorasTotais=1140 HorasExtras=1140 HorasExtrasNoturna=120 AdicNoturno=120"},
    Caso{.nome = "MadrugadaENoiteDesconto", .marcacoes = "04.00 08.00 21.00 23.00", .dia = "Folga",
         .esperado = "HorasTrabalhadas=360 HorasTrabalhadasDiurna=240 HorasTrabalhadasNoturna=120 HorasAusentes=780 HorasTotais=1140 HorasExtras=1140 HorasExtrasNoturna=120 AdicNoturno=120"},
    // The premium's early-morning minutes are night worked time, whether or not the gaps are
    // taken off the premium (which then runs over the 04:00-05:00 gap).
    Caso{.nome = "TurnoDaMadrugada", .horario = "00:00 04:00 05:00 08:00", .marcacoes = "00.00 04.00 05.00 08.00",
         .esperado = "HorasTrabalhadas=420 HorasTrabalhadasDiurna=180 HorasTrabalhadasNoturna=240 HorasAusentes=60 HorasTotais=480 AdicNoturno=240"},
    Caso{.nome = "TurnoDaMadrugadaSemDesconto", .horario = "00:00 04:00 05:00 08:00", .marcacoes = "00.00 04.00 05.00 08.00",
         .regra = [](RegraApontamento& r) { r.descontaIntervaloAdNot = false; },
         .esperado = "HorasTrabalhadas=420 HorasTrabalhadasDiurna=180 HorasTrabalhadasNoturna=240 HorasAusentes=60 HorasTotais=480 AdicNoturno=300"},
    Caso{.nome = "EntradaAntesDoFimNoturno", .marcacoes = "04.00 12.00 13.00 17.00",
         .esperado = "HorasTrabalhadas=720 HorasTrabalhadasDiurna=660 HorasTrabalhadasNoturna=60 HorasAusentes=60 HorasTotais=780 HorasExtras=240 HorasExtrasEnt=240 HorasExtrasNoturna=60 AdicNoturno=60"},
    Caso{.nome = "EntradaAntesDoFimNoturnoSemDesconto", .marcacoes = "04.00 12.00 13.00 17.00",
         .regra = [](RegraApontamento& r) { r.descontaIntervaloAdNot = false; },
         .esperado = "HorasTrabalhadas=720 HorasTrabalhadasDiurna=660 HorasTrabalhadasNoturna=60 HorasAusentes=60 HorasTotais=780 HorasExtras=240 HorasExtrasEnt=240 HorasExtrasNoturna=60 AdicNoturno=60"},
    Caso{.nome = "Fator", .horario = "04:00 08:00 09:00 13:00", .marcacoes = "04.00 08.00 09.00 13.00",
         .regra = [](RegraApontamento& r) { r.acrescimoAdNot = {15000}; },
         .esperado = "HorasTrabalhadas=480 HorasTrabalhadasDiurna=420 HorasTrabalhadasNoturna=60 HorasAusentes=60 HorasTotais=540 AdicNoturno=90"},
    Caso{.nome = "ToleranciaNoturna", .marcacoes = "04.40 08.40", .regra = [](RegraApontamento& r) { r.toleranciaAdNot = 30; },
         .dia = "Folga", .esperado = "HorasTrabalhadas=240 HorasTrabalhadasDiurna=220 HorasTrabalhadasNoturna=20 HorasTotais=240 HorasExtras=240 HorasExtrasNoturna=20"},
    Caso{.nome = "ToleranciaNoturnaIgual", .marcacoes = "04.30 08.30", .regra = [](RegraApontamento& r) { r.toleranciaAdNot = 30; },
         .dia = "Folga", .esperado = "HorasTrabalhadas=240 HorasTrabalhadasDiurna=210 HorasTrabalhadasNoturna=30 HorasTotais=240 HorasExtras=240 HorasExtrasNoturna=30 AdicNoturno=30"},
    // 20 × 1.025 = 20.5: half up to 21; a tolerance of 21 meets the exact 20.5.
    Caso{.nome = "FatorQuatroCasas", .marcacoes = "04.40 08.40", .regra = [](RegraApontamento& r) { r.acrescimoAdNot = {10250}; },
         .dia = "Folga", .esperado = "HorasTrabalhadas=240 HorasTrabalhadasDiurna=220 HorasTrabalhadasNoturna=20 HorasTotais=240 HorasExtras=240 HorasExtrasNoturna=20 AdicNoturno=21"},
    Caso{.nome = "ToleranciaNoProdutoExato", .marcacoes = "04.40 08.40",
         .regra = [](RegraApontamento& r) { r.acrescimoAdNot = {10250}; r.toleranciaAdNot = 21; },
         .dia = "Folga", .esperado = "HorasTrabalhadas=240 HorasTrabalhadasDiurna=220 HorasTrabalhadasNoturna=20 HorasTotais=240 HorasExtras=240 HorasExtrasNoturna=20"},
    Caso{.nome = "DomingoSemIntervalo", .horario = "- - - -", .marcacoes = "08:00 12:00 13:00 17:00",
         .regra = [](RegraApontamento& r) { r.descontaIntervaloHEDom = true; }, .dia = "Dom",
         .esperado = "HorasTrabalhadas=480 HorasTrabalhadasDiurna=480 HorasAusentes=60 HorasTotais=540 HorasExtras=480"},
    Caso{.nome = "DomingoComIntervalo", .horario = "- - - -", .marcacoes = "08:00 12:00 13:00 17:00", .dia = "Dom",
         .esperado = "HorasTrabalhadas=480 HorasTrabalhadasDiurna=480 HorasAusentes=60 HorasTotais=540 HorasExtras=540"},
    Caso{.nome = "FeriadoNaSemanaUsaFolga", .marcacoes = "08:00 12:00 13:00 17:00",
         .regra = [](RegraApontamento& r) { r.descontaIntervaloHEFolga = true; r.descontaIntervaloHEDom = false; }, .dia = "Feriado",
         .esperado = "HorasTrabalhadas=480 HorasTrabalhadasDiurna=480 HorasAusentes=60 HorasTotais=540 HorasExtras=480"},
    Caso{.nome = "FeriadoNoSabadoUsaSab", .marcacoes = "08:00 12:00 13:00 17:00",
         .regra = [](RegraApontamento& r) { r.descontaIntervaloHEFolga = true; }, .dia = "Feriado Sab",
         .esperado = "HorasTrabalhadas=480 HorasTrabalhadasDiurna=480 HorasAusentes=60 HorasTotais=540 HorasExtras=540"},
    Caso{.nome = "AfastadoComMarcacoes", .marcacoes = "08:00 12:00 13:00 17:00", .afastamento = "05",
         .esperado = "HorasTrabalhadas=480 HorasTrabalhadasDiurna=480 HorasAusentes=60 HorasTotais=540 HorasExtras=540",
         .texto = "AF.DOENCA      "},
    Caso{.nome = "FeriasTembrisComparaHorario", .marcacoes = "08:00 12:00 13:00 17:00", .dia = "Ferias", .especial = "TEMBRIS",
         .esperado = kDiaNormal},
    Caso{.nome = "AfastamentoFeriasTembris", .marcacoes = "08:00 12:00 13:00 17:00", .afastamento = "08", .especial = "TEMBRIS",
         .esperado = kDiaNormal, .texto = "FERIAS         "}),
    Nome);

// Entry and exit against the schedule; every tolerance 5 unless said.
INSTANTIATE_TEST_SUITE_P(EntradaSaida, TabelaDia, ::testing::Values(
    Caso{.nome = "AtrasoTolerado", .marcacoes = "08:04 12:00 13:00 17:10", .regra = Tolerancias5,
         .esperado = "HorasTrabalhadas=486 HorasTrabalhadasDiurna=486 HorasAusentes=60 HorasTotais=546 HorasExtras=10 HorasExtrasSai=10"},
    Caso{.nome = "AtrasoUmAlemDaTolerancia", .marcacoes = "08:06 12:00 13:00 17:00", .regra = Tolerancias5,
         .esperado = "HorasTrabalhadas=474 HorasTrabalhadasDiurna=474 HorasAusentes=60 HorasTotais=534 Atrasos=6 AtrasosEnt=6"},
    Caso{.nome = "ToleranciaZero", .marcacoes = "08:01 12:00 13:00 17:00",
         .esperado = "HorasTrabalhadas=479 HorasTrabalhadasDiurna=479 HorasAusentes=60 HorasTotais=539 Atrasos=1 AtrasosEnt=1"},
    Caso{.nome = "EntradaCedoSaidaTolerada", .marcacoes = "07:50 12:00 13:00 16:55", .regra = Tolerancias5,
         .esperado = "HorasTrabalhadas=485 HorasTrabalhadasDiurna=485 HorasAusentes=60 HorasTotais=545 HorasExtras=10 HorasExtrasEnt=10"},
    Caso{.nome = "DuasChegadaTarde", .marcacoes = "14:00 17:00", .regra = Tolerancias5,
         .esperado = "HorasTrabalhadas=180 HorasTrabalhadasDiurna=180 HorasTotais=180 Atrasos=300 AtrasosEnt=300"},
    Caso{.nome = "DuasSaidaCedo", .marcacoes = "08:00 11:00", .regra = Tolerancias5,
         .esperado = "HorasTrabalhadas=180 HorasTrabalhadasDiurna=180 HorasTotais=180 Atrasos=300 AtrasosSai=300"},
    Caso{.nome = "DuasSemApontaIntervalo", .marcacoes = "08:00 11:00",
         .regra = [](RegraApontamento& r) { Tolerancias5(r); r.apontaIntervalo = false; },
         .esperado = "HorasTrabalhadas=180 HorasTrabalhadasDiurna=180 HorasTotais=180 Atrasos=360 AtrasosSai=360"},
    Caso{.nome = "DuasSemIntervalo", .marcacoes = "08:00 17:00", .regra = Tolerancias5,
         .esperado = "HorasTrabalhadas=540 HorasTrabalhadasDiurna=540 HorasTotais=540 HorasExtras=60 HorasExtrasInt=60"},
    Caso{.nome = "DuasAteMeioDoIntervalo", .marcacoes = "08:00 12:30", .regra = Tolerancias5,
         .esperado = "HorasTrabalhadas=270 HorasTrabalhadasDiurna=270 HorasTotais=270 HorasExtras=30 HorasExtrasInt=30 Atrasos=240 AtrasosSai=240"},
    Caso{.nome = "DuasDentroDoIntervalo", .marcacoes = "12:10 12:50", .regra = Tolerancias5,
         .esperado = "HorasTrabalhadas=40 HorasTrabalhadasDiurna=40 HorasTotais=40 Atrasos=480 AtrasosEnt=240 AtrasosSai=240"},
    Caso{.nome = "SaidaNoHorario2", .horario = "08:00 12:00 - -", .marcacoes = "08:00 12:10",
         .esperado = "HorasTrabalhadas=250 HorasTrabalhadasDiurna=250 HorasTotais=250 HorasExtras=10 HorasExtrasSai=10"},
    Caso{.nome = "TurnoNoturno", .horario = "22:00 - - 06:00", .marcacoes = "21:50 06:10", .regra = Tolerancias5,
         .esperado = "HorasTrabalhadas=500 HorasTrabalhadasDiurna=80 HorasTrabalhadasNoturna=420 HorasTotais=500 HorasExtras=20 HorasExtrasEnt=10 HorasExtrasSai=10 AdicNoturno=420"},
    // The interval of a night shift lies after midnight: it is not before the late arrival.
    Caso{.nome = "TurnoNoturnoIntervaloDepoisDaMeiaNoite", .horario = "22:00 02:00 03:00 06:00", .marcacoes = "23:00 06:00",
         .esperado = "HorasTrabalhadas=420 HorasTrabalhadasDiurna=60 HorasTrabalhadasNoturna=360 HorasTotais=420 HorasExtras=60 HorasExtrasInt=60 AdicNoturno=360 Atrasos=60 AtrasosEnt=60"},
    Caso{.nome = "TurnoNoturnoSaidaAntesDoIntervalo", .horario = "22:00 02:00 03:00 06:00", .marcacoes = "22:00 01:00",
         .esperado = "HorasTrabalhadas=180 HorasTrabalhadasNoturna=180 HorasTotais=180 AdicNoturno=180 Atrasos=240 AtrasosSai=240"},
    Caso{.nome = "HoraExtraNoturnaNaEntrada", .horario = "23:00 - - 06:00", .marcacoes = "22:00 06:00",
         .esperado = "HorasTrabalhadas=480 HorasTrabalhadasDiurna=60 HorasTrabalhadasNoturna=420 HorasTotais=480 HorasExtras=60 HorasExtrasEnt=60 HorasExtrasNoturna=60 AdicNoturno=420"},
    Caso{.nome = "HoraExtraNoturnaNaMadrugada", .horario = "05:00 - - 10:00", .marcacoes = "03:00 10:00",
         .esperado = "HorasTrabalhadas=420 HorasTrabalhadasDiurna=300 HorasTrabalhadasNoturna=120 HorasTotais=420 HorasExtras=120 HorasExtrasEnt=120 HorasExtrasNoturna=120 AdicNoturno=120"},
    Caso{.nome = "HoraExtraNoturnaNaSaida", .horario = "18:00 - - 23:00", .marcacoes = "18:00 01:00",
         .esperado = "HorasTrabalhadas=420 HorasTrabalhadasDiurna=240 HorasTrabalhadasNoturna=180 HorasTotais=420 HorasExtras=120 HorasExtrasSai=120 HorasExtrasNoturna=120 AdicNoturno=180"},
    // A late exit of a schedule whose interval ends after its exit takes off more than the
    // lateness: held at 0.
    Caso{.nome = "SubtracaoAbaixoDeZero", .horario = "08:00 12:00 13:00 12:30", .marcacoes = "08:00 11:50",
         .esperado = "HorasTrabalhadas=230 HorasTrabalhadasDiurna=230 HorasTotais=230"}),
    Nome);

// The interval: flexible (F), fixed (X), none in the schedule (N); tolerances 5, coffee
// tolerance 10, allowance 15 unless said.
INSTANTIATE_TEST_SUITE_P(Intervalo, TabelaDia, ::testing::Values(
    Caso{.nome = "FlexivelExcedido", .marcacoes = "08:00 12:00 13:31 17:00", .regra = Flexivel,
         .esperado = "HorasTrabalhadas=449 HorasTrabalhadasDiurna=449 HorasAusentes=91 HorasTotais=540 Atrasos=16 AtrasosInt=16"},
    Caso{.nome = "FlexivelTolerado", .marcacoes = "08:00 12:00 13:30 17:00", .regra = Flexivel,
         .esperado = "HorasTrabalhadas=450 HorasTrabalhadasDiurna=450 HorasAusentes=90 HorasTotais=540"},
    Caso{.nome = "FlexivelCurto", .marcacoes = "08:00 12:00 12:50 17:00", .regra = Flexivel,
         .esperado = "HorasTrabalhadas=490 HorasTrabalhadasDiurna=490 HorasAusentes=50 HorasTotais=540 HorasExtras=10 HorasExtrasInt=10"},
    Caso{.nome = "FlexivelIgual", .marcacoes = "08:00 12:00 13:00 17:00", .regra = Flexivel, .esperado = kDiaNormal},
    Caso{.nome = "FlexivelCafeCobrado", .marcacoes = "08:00 10:00 10:12 12:00 13:00 17:00", .regra = Flexivel,
         .esperado = "HorasTrabalhadas=468 HorasTrabalhadasDiurna=468 HorasAusentes=12 HorasTotais=540 Atrasos=12 AtrasosInt=12"},
    Caso{.nome = "FlexivelCafeTolerado", .marcacoes = "08:00 10:00 10:08 11:30 12:20 17:00", .regra = Flexivel,
         .esperado = "HorasTrabalhadas=482 HorasTrabalhadasDiurna=482 HorasAusentes=8 HorasTotais=540 HorasExtras=10 HorasExtrasInt=10"},
    Caso{.nome = "FlexivelExcedidoSemAbono", .marcacoes = "08:00 10:00 10:20 12:00 13:10 17:00",
         .regra = [](RegraApontamento& r) { Flexivel(r); r.horasAbaterCafe = {}; },
         .esperado = "HorasTrabalhadas=450 HorasTrabalhadasDiurna=450 HorasAusentes=20 HorasTotais=540 Atrasos=30 AtrasosInt=30"},
    Caso{.nome = "FlexivelExcedidoCafeTolerado", .marcacoes = "08:00 10:00 10:20 12:00 13:10 17:00",
         .regra = [](RegraApontamento& r) { Flexivel(r); r.horasAbaterCafe = {}; r.toleranciaAtrasoCafe = 30; },
         .esperado = "HorasTrabalhadas=450 HorasTrabalhadasDiurna=450 HorasAusentes=10 HorasTotais=540 Atrasos=10 AtrasosInt=10"},
    // Overrun 10 plus the other gap 20, less the allowance 15.
    Caso{.nome = "FlexivelExcedidoComAbono", .marcacoes = "08:00 10:00 10:20 12:00 13:10 17:00", .regra = Flexivel,
         .esperado = "HorasTrabalhadas=450 HorasTrabalhadasDiurna=450 HorasAusentes=20 HorasTotais=540 Atrasos=15 AtrasosInt=15"},
    Caso{.nome = "FlexivelMaiorLacuna", .marcacoes = "08:00 09:00 09:45 12:00 13:30 17:00", .regra = Flexivel,
         .esperado = "HorasTrabalhadas=405 HorasTrabalhadasDiurna=405 HorasAusentes=45 HorasTotais=540 Atrasos=60 AtrasosInt=60"},
    Caso{.nome = "FlexivelLacunasIguais", .marcacoes = "08:00 10:00 11:10 12:00 13:10 17:00", .regra = Flexivel,
         .esperado = "HorasTrabalhadas=400 HorasTrabalhadasDiurna=400 HorasAusentes=70 HorasTotais=540 Atrasos=65 AtrasosInt=65"},
    // The gap 23:30 to 00:30 is 40 minutes long, whatever the clock says.
    Caso{.nome = "FlexivelLacunaNaMeiaNoite", .horario = "18:00 21:00 22:00 03:00", .marcacoes = "18:00 21:00 22:00 23:30 00:10 03:00",
         .regra = Flexivel,
         .esperado = "HorasTrabalhadas=440 HorasTrabalhadasDiurna=180 HorasTrabalhadasNoturna=260 HorasAusentes=40 HorasTotais=540 AdicNoturno=260 Atrasos=40 AtrasosInt=40"},
    Caso{.nome = "FixoCafeAbatido", .marcacoes = "08:00 11:50 13:05 17:00", .regra = Intervalo,
         .esperado = "HorasTrabalhadas=465 HorasTrabalhadasDiurna=465 HorasAusentes=75 HorasTotais=540"},
    Caso{.nome = "FixoSaidaMaisProxima", .marcacoes = "08:00 10:00 10:15 12:10 13:00 17:00",
         .regra = [](RegraApontamento& r) { Intervalo(r); r.horasAbaterCafe = {}; },
         .esperado = "HorasTrabalhadas=475 HorasTrabalhadasDiurna=475 HorasAusentes=65 HorasTotais=540 HorasExtras=10 HorasExtrasInt=10 Atrasos=15 AtrasosInt=15"},
    Caso{.nome = "FixoDistanciasIguais", .marcacoes = "08:00 11:50 12:00 12:10 13:00 17:00",
         .regra = [](RegraApontamento& r) { Intervalo(r); r.horasAbaterCafe = {}; },
         .esperado = "HorasTrabalhadas=480 HorasTrabalhadasDiurna=480 HorasAusentes=60 HorasTotais=540 HorasExtras=60 HorasExtrasInt=60 Atrasos=60 AtrasosInt=60"},
    Caso{.nome = "FixoNoturno", .horario = "22:00 02:00 03:00 06:00", .marcacoes = "22.00 02.10 03.00 06.00", .regra = Intervalo,
         .esperado = "HorasTrabalhadas=430 HorasTrabalhadasDiurna=60 HorasTrabalhadasNoturna=370 HorasAusentes=50 HorasTotais=480 HorasExtras=10 HorasExtrasInt=10 AdicNoturno=370"},
    Caso{.nome = "SemIntervaloNoHorario", .horario = "08:00 - - 17:00", .marcacoes = "08:00 12:00 12:30 17:00", .regra = Intervalo,
         .esperado = "HorasTrabalhadas=510 HorasTrabalhadasDiurna=510 HorasAusentes=30 HorasTotais=540"},
    Caso{.nome = "SemIntervaloFlexivel", .horario = "08:00 - - 17:00", .marcacoes = "08:00 12:00 12:40 17:00", .regra = Flexivel,
         .esperado = "HorasTrabalhadas=500 HorasTrabalhadasDiurna=500 HorasAusentes=40 HorasTotais=540 Atrasos=25 AtrasosInt=25"},
    Caso{.nome = "SemApontaIntervalo", .marcacoes = "08:00 12:00 13:30 17:00",
         .regra = [](RegraApontamento& r) { Intervalo(r); r.apontaIntervalo = false; },
         .esperado = "HorasTrabalhadas=450 HorasTrabalhadasDiurna=450 HorasAusentes=90 HorasTotais=540"}),
    Nome);

// Day totals: day tolerances and lateness offset by overtime; then the rounding.
INSTANTIATE_TEST_SUITE_P(Totais, TabelaDia, ::testing::Values(
    Caso{.nome = "ToleranciaHEDia", .marcacoes = "07:50 12:00 13:00 17:20",
         .regra = [](RegraApontamento& r) { r.toleranciaHEDia = 30; },
         .esperado = "HorasTrabalhadas=510 HorasTrabalhadasDiurna=510 HorasAusentes=60 HorasTotais=570"},
    Caso{.nome = "ToleranciaHEDiaExcedida", .marcacoes = "07:50 12:00 13:00 17:21",
         .regra = [](RegraApontamento& r) { r.toleranciaHEDia = 30; },
         .esperado = "HorasTrabalhadas=511 HorasTrabalhadasDiurna=511 HorasAusentes=60 HorasTotais=571 HorasExtras=31 HorasExtrasEnt=10 HorasExtrasSai=21"},
    Caso{.nome = "ToleranciaHEDiaDescanso", .marcacoes = "08:00 08:20", .regra = [](RegraApontamento& r) { r.toleranciaHEDia = 30; },
         .dia = "Folga", .esperado = "HorasTrabalhadas=20 HorasTrabalhadasDiurna=20 HorasTotais=20"},
    Caso{.nome = "ToleranciaAtrasoDia", .marcacoes = "08:10 12:00 13:00 16:50",
         .regra = [](RegraApontamento& r) { r.toleranciaAtrasoDia = 20; },
         .esperado = "HorasTrabalhadas=460 HorasTrabalhadasDiurna=460 HorasAusentes=60 HorasTotais=520"},
    Caso{.nome = "CompensaAtrasoMaior", .marcacoes = "08:10 11:45 13:00 17:20",
         .regra = [](RegraApontamento& r) { r.compensaAtrasoHEDia = true; },
         .esperado = "HorasTrabalhadas=475 HorasTrabalhadasDiurna=475 HorasAusentes=75 HorasTotais=550 HorasExtrasCompensado=20 Atrasos=5 AtrasosInt=5"},
    Caso{.nome = "CompensaHEMaior", .marcacoes = "08:10 12:00 13:00 17:30",
         .regra = [](RegraApontamento& r) { r.compensaAtrasoHEDia = true; },
         .esperado = "HorasTrabalhadas=500 HorasTrabalhadasDiurna=500 HorasAusentes=60 HorasTotais=560 HorasExtras=20 HorasExtrasSai=20 AtrasosCompensado=10"},
    Caso{.nome = "CompensaIguais", .marcacoes = "08:20 12:00 13:00 17:20",
         .regra = [](RegraApontamento& r) { r.compensaAtrasoHEDia = true; },
         .esperado = "HorasTrabalhadas=480 HorasTrabalhadasDiurna=480 HorasAusentes=60 HorasTotais=540 HorasExtrasCompensado=20 AtrasosCompensado=20"},
    Caso{.nome = "SemCompensacao", .marcacoes = "08:20 12:00 13:00 17:20",
         .esperado = "HorasTrabalhadas=480 HorasTrabalhadasDiurna=480 HorasAusentes=60 HorasTotais=540 HorasExtras=20 HorasExtrasSai=20 Atrasos=20 AtrasosEnt=20"},
    Caso{.nome = "Arredonda3", .horario = "08:00 - - 17:00", .marcacoes = "08:03 17:00", .regra = TabelaAtraso,
         .esperado = "HorasTrabalhadas=537 HorasTrabalhadasDiurna=537 HorasTotais=537"},
    Caso{.nome = "Arredonda7", .horario = "08:00 - - 17:00", .marcacoes = "08:07 17:00", .regra = TabelaAtraso,
         .esperado = "HorasTrabalhadas=533 HorasTrabalhadasDiurna=533 HorasTotais=533 Atrasos=15 AtrasosEnt=15"},
    Caso{.nome = "Arredonda60", .horario = "08:00 - - 17:00", .marcacoes = "09:00 17:00", .regra = TabelaAtraso,
         .esperado = "HorasTrabalhadas=480 HorasTrabalhadasDiurna=480 HorasTotais=480 Atrasos=60 AtrasosEnt=60"},
    Caso{.nome = "Arredonda61", .horario = "08:00 - - 17:00", .marcacoes = "09:01 17:00", .regra = TabelaAtraso,
         .esperado = "HorasTrabalhadas=479 HorasTrabalhadasDiurna=479 HorasTotais=479 Atrasos=60 AtrasosEnt=60"},
    Caso{.nome = "Arredonda100", .horario = "08:00 - - 17:00", .marcacoes = "09:40 17:00", .regra = TabelaAtraso,
         .esperado = "HorasTrabalhadas=440 HorasTrabalhadasDiurna=440 HorasTotais=440 Atrasos=105 AtrasosEnt=105"},
    Caso{.nome = "Arredonda120", .horario = "08:00 - - 17:00", .marcacoes = "10:00 17:00", .regra = TabelaAtraso,
         .esperado = "HorasTrabalhadas=420 HorasTrabalhadasDiurna=420 HorasTotais=420 Atrasos=120 AtrasosEnt=120"},
    Caso{.nome = "Arredonda200", .horario = "08:00 - - 17:00", .marcacoes = "11:20 17:00", .regra = TabelaAtraso,
         .esperado = "HorasTrabalhadas=340 HorasTrabalhadasDiurna=340 HorasTotais=340 Atrasos=210 AtrasosEnt=210"},
    Caso{.nome = "ArredondaDiaPrimeiraParte", .horario = "08:00 - - 17:00", .marcacoes = "08:07 16:20", .regra = TabelaAtraso,
         .esperado = "HorasTrabalhadas=493 HorasTrabalhadasDiurna=493 HorasTotais=493 Atrasos=60 AtrasosEnt=20 AtrasosSai=40"},
    Caso{.nome = "ArredondaPorParte", .horario = "08:00 - - 17:00", .marcacoes = "08:07 16:20",
         .regra = [](RegraApontamento& r) { TabelaAtraso(r); r.aplicaArredondamentoAtraso = Aplicacao::PorTurno; },
         .esperado = "HorasTrabalhadas=493 HorasTrabalhadasDiurna=493 HorasTotais=493 Atrasos=60 AtrasosEnt=15 AtrasosSai=45"},
    Caso{.nome = "ArredondaHEReducaoAlemDaSaida", .marcacoes = "07:26 12:00 13:00 17:03", .regra = TabelaHE,
         .esperado = "HorasTrabalhadas=517 HorasTrabalhadasDiurna=517 HorasAusentes=60 HorasTotais=577 HorasExtras=30 HorasExtrasEnt=30"},
    Caso{.nome = "ArredondaHEDescanso", .marcacoes = "08:00 08:37", .regra = TabelaHE, .dia = "Folga",
         .esperado = "HorasTrabalhadas=37 HorasTrabalhadasDiurna=37 HorasTotais=37 HorasExtras=30"},
    Caso{.nome = "ArredondaHEDescansoPorParte", .marcacoes = "08:00 08:37",
         .regra = [](RegraApontamento& r) { TabelaHE(r); r.aplicaArredondamentoHE = Aplicacao::PorTurno; }, .dia = "Folga",
         .esperado = "HorasTrabalhadas=37 HorasTrabalhadasDiurna=37 HorasTotais=37 HorasExtras=37"}),
    Nome);

// Punches out of order, a day of 24 hours or more, a punch that is no time of day: the day
// counts as one outside employment.
INSTANTIATE_TEST_SUITE_P(MarcacoesInvalidas, TabelaDia, ::testing::Values(
    Caso{.nome = "ForaDeOrdem", .marcacoes = "08.00 12.00 11.30 17.00", .esperado = "invalida"},
    Caso{.nome = "VinteQuatroHoras", .marcacoes = "08.00 12.00 13.00 08.00", .esperado = "invalida"},
    Caso{.nome = "UmMinutoMenos", .marcacoes = "08.00 12.00 13.00 07.59", .dia = "Folga",
         .esperado = "HorasTrabalhadas=1379 HorasTrabalhadasDiurna=959 HorasTrabalhadasNoturna=420 HorasAusentes=60 HorasTotais=1439 HorasExtras=1439 HorasExtrasNoturna=420 AdicNoturno=420"},
    Caso{.nome = "HoraInexistente", .marcacoes = "08.00 25.00", .esperado = "invalida"},
    Caso{.nome = "MinutoInexistente", .marcacoes = "08.00 12.60", .esperado = "invalida"},
    Caso{.nome = "Texto", .marcacoes = "08.00 ab.cd", .esperado = "invalida"},
    Caso{.nome = "ComAfastamentoGuardaTexto", .marcacoes = "08.00 12.00 11.30 17.00", .afastamento = "05",
         .esperado = "invalida", .texto = "AF.DOENCA      "},
    Caso{.nome = "OriginaisNoModo4", .marcacoes = "08.00 12.00 11.30 17.00", .dia = "Orig", .modo = "4", .esperado = "invalida"}),
    Nome);

// Checks texts character by character, padding included. The text for 06 ends in a space and the
// one for 07 does not, so trimming or padding them uniformly would fail here.
TEST(CalculoDia, TextsOfTheDay) {
    EXPECT_EQ(TextoAfastamento(QStringLiteral("07")), QStringLiteral("AF.P/+1 MOTIVO"));
    EXPECT_EQ(TextoAfastamento(QStringLiteral("06")), QStringLiteral("AF.S/ATIVIDADE "));
    // The line carries day, month and year with leading zeros and its own CR LF ending, so the
    // line break is part of what the function returns.
    EXPECT_EQ(LinhaMarcacoesInvalidas(12, QDate(2024, 3, 5)),
              QStringLiteral("Empregado: 12 - Marcações inválidas em 05/03/2024.\r\n"));
}

// Checks how a leave is chosen from a list: the employee must match, the day must lie within the
// leave, and the earlier position wins when several qualify. The comparisons are of addresses, so
// the function must return a pointer into this vector and not to a copy.
TEST(CalculoDia, CoveringLeaveIsTheFirstOfTheEmployee) {
    QVector<AfastamentoExecucao> l(3);
    // Belongs to employee 7 and is open from 1 March, so it would cover the later queries if the
    // employee were not checked.
    l[0] = {1, 7, QDate(2024, 3, 1), std::nullopt, QStringLiteral("05")};
    l[1] = {1, 12, QDate(2024, 3, 1), QDate(2024, 3, 5), QStringLiteral("02")};
    l[2] = {1, 12, QDate(2024, 3, 4), std::nullopt, QStringLiteral("08")};
    // On 5 March both leaves of employee 12 apply, since the second one began on the 4th. The
    // expected pointer shows that list order decides, not the later start.
    EXPECT_EQ(AfastamentoDoDia(l, 12, QDate(2024, 3, 5)), &l[1]);  // the return day is on leave
    // The first leave ended the day before, so the search moves on to the open one, whose missing
    // return date leaves it without an end.
    EXPECT_EQ(AfastamentoDoDia(l, 12, QDate(2024, 3, 6)), &l[2]);
    // One day before the earliest start, so nothing qualifies and the result is null.
    EXPECT_EQ(AfastamentoDoDia(l, 12, QDate(2024, 2, 29)), nullptr);
}

// Checks the integer arithmetic shared by premiums and percentages. Factors, percentages and
// monthly hours are whole numbers scaled by 10000, so 15000 means 1.5, and a product is rounded
// once, at the end, with halves going up.
TEST(CalculoDia, ExactProductsRoundHalfUp) {
    EXPECT_EQ(MultiplicaMeioAcima(60, {15000}), 90);
    EXPECT_EQ(MultiplicaMeioAcima(61, {10250}), 63);    // 62.525
    EXPECT_EQ(MultiplicaMeioAcima(20, {10300}), 21);    // 20.6: a two-place column's 1.03
    // Takes the percentage to add, not a factor: 500000 is 50.0000 percent, and 60 + 30 = 90.
    // Passing it a factor such as 15000 would add just 1.5 percent.
    EXPECT_EQ(AcrescentaPercentual(60, {500000}), 90);  // 50 %
    EXPECT_EQ(AcrescentaPercentual(45, {125000}), 51);  // 50.625
    // Monthly hours become minutes per day by dividing by 30 days and multiplying by 60, in effect
    // doubling them: 220 hours give 440 minutes.
    EXPECT_EQ(MinutosDiaBaseMensal({2200000}), 440);
    EXPECT_EQ(MinutosDiaBaseMensal({1833300}), 367);    // 366.66
    // A base of zero falls back to the same 440 minutes as 220 hours instead of giving a day of no
    // length.
    EXPECT_EQ(MinutosDiaBaseMensal({0}), 440);
    RegraApontamento r;
    // With the flag true the rule's own 480 minutes are used and the monthly base of 180 hours is
    // not consulted.
    r.horasDescontarDSR = {480, true};
    EXPECT_EQ(MinutosDSR(r, {1800000}), 480);
    // With the flag false the stored 480 is disregarded although it is still there, and the value
    // comes from the base: 180 hours give 180 × 60 / 30 = 360.
    r.horasDescontarDSR = {480, false};  // "8:00": four characters
    EXPECT_EQ(MinutosDSR(r, {1800000}), 360);
}

}  // namespace
