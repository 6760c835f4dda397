// The daily listings' day choice over compact day rows, and the sums of the listed days.
#include "reports/listagens/SelecaoDias.h"
#include "core/Apontamento.h"
#include "reports/ContextoConsole.h"
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>
#include "ApoioTestes.h"

using namespace listagens;

namespace {

// Reads hours and minutes split by a dot, not a decimal fraction: "2.01" gives 2 * 60 + 1 = 121,
// and "8" alone gives 480. A single digit after the dot is padded on the right, so "8.5" means 8
// hours 50, or 530.
std::int64_t Minutos(const QString& hmm) {
    const QStringList p = hmm.split('.');
    return p[0].toLongLong() * 60 + (p.size() > 1 ? p[1].leftJustified(2, '0').toLongLong() : 0);
}

// "1" gives 100 and "0.66" gives 66. Rounding matters: 0.29 * 100 is a hair under 29 in a double,
// and a plain cast would cut it to 28.
std::int64_t Centesimos(const QString& v) { return qRound64(v.toDouble() * 100); }

// "Dom 08.00 12.00 - 17.00 HE 2.01 H 12:00-13:00": a weekday, punches in slot order ("-" an
// empty slot, "xx.yy" a filled slot holding no time), then named figures: HE HorasExtras,
// HT HorasTotais, HEC HorasExtrasCompensado, F Faltas (days), OBS Observacoes ("_" for a
// blank), J Justificativa, H the scheduled interval.
Apontamento Dia(const char* literal, QDate data = QDate(2024, 3, 3)) {
    Apontamento a;
    // One employee for every row, so the rows of a Semana form one unbroken run of the same
    // person.
    a.CodigoEmpregado = 1;
    a.DataApontamento = data;
    // None of the three flags can be written in a literal; a case that needs one sets it on the
    // finished row.
    a.Ferias = a.Folga = a.Feriado = "N";
    const QStringList t = QString::fromLatin1(literal).split(' ', Qt::SkipEmptyParts);
    int slot = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QString& w = t[i];
        // A weekday is accepted only as the first word. OBS and HEC also have three characters and
        // start with a capital, so without the two exclusions a literal opening with one of them
        // would lose its figure.
        if (i == 0 && w.size() == 3 && w[0].isUpper() && w != "OBS" && w != "HEC") {
            a.DiaSemana = w;
        } else if (w == "-") {
            // The slot stays empty but is still counted, so in "08.00 - 17.00" the second punch
            // lands in slot 2 and leaves a hole at 1.
            ++slot;
        } else if (w.size() == 5 && (w[2] == '.' || w[2] == ':')) {  // a generated punch has a colon
            // Only the length and the separator are checked, never the digits; that is how "ab.cd"
            // gets into a slot as a filled punch without a time.
            a.Apont[size_t(slot++)] = w;
        } else {
            // Stepping past the value here keeps it away from the punch branch: the "12:00-13:00"
            // of H, or a figure such as 10.00, is never taken for a slot. A name at the end of the
            // literal gets an empty value, which counts as zero in the numeric figures.
            const QString v = t.value(++i);
            if (w == "HE") a.atual.HorasExtras = Minutos(v);
            else if (w == "HT") a.atual.HorasTotais = Minutos(v);
            else if (w == "HEC") a.atual.HorasExtrasCompensado = Minutos(v);
            else if (w == "F") a.atual.Faltas = Centesimos(v);
            else if (w == "OBS") a.Observacoes = QString(v).replace('_', ' ');
            else if (w == "J") a.Justificativa = v.toInt();
            else if (w == "H") {
                // The scheduled interval goes to entries 1 and 2, its start and its end:
                // "12:00-13:00" puts 12:00 and 13:00 there. The other entries of Horario keep
                // their initial state.
                a.Horario[1] = v.left(5);
                a.Horario[2] = v.mid(6, 5);
            } else ADD_FAILURE() << "unknown " << w.toStdString();
        }
    }
    return a;
}

// Consecutive days from the given date, one literal each.
std::vector<Apontamento> Semana(std::initializer_list<const char*> dias, QDate desde = QDate(2024, 3, 3)) {
    std::vector<Apontamento> r;
    for (const char* d : dias) {
        // The date comes from the position in the list and the weekday from the literal, and
        // nothing compares the two. The default start, 3 March 2024, is a Sunday, so the rows at
        // 0, 7 and 14 fall on real Sundays.
        r.push_back(Dia(d, desde));
        desde = desde.addDays(1);
    }
    return r;
}

OpcoesSelecao SoLimites(std::function<void(OpcoesSelecao&)> ajusta) {
    OpcoesSelecao o;
    // The ten boxes cleared here are the ordinary figures; every other option keeps its start
    // value.
    o.chkHorasExtrasEnt = o.chkHorasExtrasInt = o.chkHorasExtrasSai = o.chkAdicionalNoturno = o.chkFaltas =
        o.chkAtrasosEnt = o.chkAtrasosInt = o.chkAtrasosSai = o.chkDSR = o.chkHorarioNormal = false;
    // Runs after the clearing, so a case can tick one of these boxes again, as the leave case does
    // with chkFaltas.
    ajusta(o);
    return o;
}

} // namespace

// Each row of the table hands SelecionaDia a list of days, the position of the day to judge and a
// set of options, and states whether that day is listed. Limits are probed on both sides of their
// edge, so a change from "more than" to "at least" shows up as a failed row.
TEST(Selector, DayChoiceTable) {
    const char* W = "Seg 08.00 12.00 13.00 17.00";  // a worked weekday
    const char* L = "Seg";                           // a weekday without punches
    const char* D = "Dom 08.00 12.00";               // a worked Sunday
    const char* d = "Dom";
    struct Caso {
        const char* nome;
        // The whole list is passed because some limits read the rows after the judged one: the
        // next day's first punch, the seven-day run, the following Sundays.
        std::vector<Apontamento> dias;
        // Moving this over the same list changes the answer: of seven worked days and one without
        // punches, the day at 0 has its seven, the day at 1 only six.
        std::size_t indice;
        OpcoesSelecao o;
        bool esperado;
    };
    auto lim = SoLimites;
    // Worked figures: a pause from 12.00 to 12.40 is 40 of the 60 scheduled, 20 short, so a box of
    // 20 selects it and 25 does not. A pause from 12.00 to 13.30 is 90, neither short nor over
    // 120, although the one at 10.00 lasts just 10. Punches 22.00 to 06.00 end on the next date,
    // so a start at 16.00 leaves 10 hours of rest, under 11; without the midnight step it would be
    // 34.
    const std::vector<Caso> casos = {
        {"start values list a worked day", {Dia(W)}, 0, {}, true},
        {"start values list an unworked ordinary day", {Dia(L)}, 0, {}, true},
        {"start values drop a leave day", {Dia("Seg OBS AF.DOENCA F 1")}, 0, {}, false},
        {"every box off lists nothing", {Dia("Seg 08.00 F 1 HE 3.00")}, 0, lim([](auto&) {}), false},
        {"leave dropped by Ativos, chosen again by a limit", {Dia("Seg OBS AF.DOENCA HE 2.01")}, 0,
         lim([](auto& o) { o.chkFaltas = true; o.chk2he = true; }), true},
        {"Afastados keeps only leave days", {Dia(W)}, 0,
         [] { OpcoesSelecao o; o.restricao = OpcoesSelecao::Restricao::Afastados; return o; }(), false},
        {"HE 2.00 is not more than 2", {Dia("Seg HE 2.00")}, 0, lim([](auto& o) { o.chk2he = true; }), false},
        {"HE 2.01 is", {Dia("Seg HE 2.01")}, 0, lim([](auto& o) { o.chk2he = true; }), true},
        {"Sunday 7.01 hours", {Dia("Dom HT 7.01")}, 0, lim([](auto& o) { o.chkMais7HorasDomingo = true; }), true},
        {"Sunday 7.00 hours", {Dia("Dom HT 7.00")}, 0, lim([](auto& o) { o.chkMais7HorasDomingo = true; }), false},
        {"Saturday 9.00 hours", {Dia("Sab HT 9.00")}, 0, lim([](auto& o) { o.chkMais7HorasDomingo = true; }), false},
        {"compensated hours alone decide, leave day included", {Dia("Seg OBS AF.DOENCA HEC 0.15 J 3")}, 0,
         [] { OpcoesSelecao o; o.chkHorasCompensadas = true; o.lstAbono = 7; return o; }(), true},
        // intervals
        {"interval 40 of 60, box 20", {Dia("Seg 08.00 12.00 12.40 17.00 H 12:00-13:00")}, 0,
         lim([](auto& o) { o.chkMenosIntervalo = true; o.txtMinutosMenos = 20; }), true},
        {"interval 40 of 60, box 25", {Dia("Seg 08.00 12.00 12.40 17.00 H 12:00-13:00")}, 0,
         lim([](auto& o) { o.chkMenosIntervalo = true; o.txtMinutosMenos = 25; }), false},
        {"night interval across midnight", {Dia("Seg 19.00 23.30 00.10 04.00 H 23:30-00:30")}, 0,
         lim([](auto& o) { o.chkMenosIntervalo = true; o.txtMinutosMenos = 20; }), true},
        // a 10-minute pause across midnight is not the main break: the 60 from 01.00 is
        {"a night pause across midnight against the main break",
         {Dia("Seg 20.00 23.55 00.05 01.00 02.00 05.00 H 01:00-02:00")}, 0,
         lim([](auto& o) { o.chkMenosIntervalo = true; o.txtMinutosMenos = 1; }), false},
        {"interval 150 over 60", {Dia("Seg 08.00 11.30 14.00 18.00 H 12:00-13:00")}, 0,
         lim([](auto& o) { o.chk2HorasIntervalo = true; }), true},
        {"interval of exactly 120", {Dia("Seg 08.00 12.00 14.00 18.00 H 12:00-13:00")}, 0,
         lim([](auto& o) { o.chk2HorasIntervalo = true; }), false},
        {"main interval is the widest", {Dia("Seg 08.00 10.00 10.10 12.00 13.30 17.00 H 12:00-13:00")}, 0,
         lim([](auto& o) { o.chkMenosIntervalo = true; o.chk2HorasIntervalo = true; }), false},
        {"no fourth punch", {Dia("Seg 08.00 12.00 13.00 H 12:00-13:00")}, 0,
         lim([](auto& o) { o.chkMenosIntervalo = true; }), false},
        {"a hole leaves no interval: A = 0", {Dia("Seg 08.00 12.00 - 13.00 17.00 H 12:00-13:00")}, 0,
         lim([](auto& o) { o.chkMenosIntervalo = true; o.txtMinutosMenos = 60; }), true},
        {"a slot holding no time selects nothing", {Dia("Seg 08.00 ab.cd 13.00 17.00 H 12:00-13:00")}, 0,
         lim([](auto& o) { o.chkMenosIntervalo = true; }), false},
        // journey limits
        {"exactly 6 hours straight", {Dia("Seg 08.00 14.00")}, 0, lim([](auto& o) { o.chk6HorasCorridas = true; }), false},
        {"6 hours and a minute", {Dia("Seg 08.00 14.01")}, 0, lim([](auto& o) { o.chk6HorasCorridas = true; }), true},
        {"7 hours across midnight", {Dia("Seg 22.00 05.00")}, 0, lim([](auto& o) { o.chk6HorasCorridas = true; }), true},
        {"an empty first slot starts at 00:00", {Dia("Seg - 06.01")}, 0, lim([](auto& o) { o.chk6HorasCorridas = true; }), true},
        {"a non-time first slot", {Dia("Seg xx.yy 14.01")}, 0, lim([](auto& o) { o.chk6HorasCorridas = true; }), false},
        {"three worked Sundays", Semana({D, W, W, W, W, W, W, D, W, W, W, W, W, W, D}), 0,
         lim([](auto& o) { o.chk3domingos = true; }), true},
        {"the third Sunday past the period's end",
         Semana({D, W, W, W, W, W, W, D, W, W, W, W, W, W}), 0, lim([](auto& o) { o.chk3domingos = true; }), false},
        {"an unworked Sunday between", Semana({D, W, W, W, W, W, W, d, W, W, W, W, W, W, D}), 0,
         lim([](auto& o) { o.chk3domingos = true; }), false},
        {"seven worked days from a Monday", Semana({W, W, W, W, W, W, W, L}), 0, lim([](auto& o) { o.chk7dias = true; }), true},
        {"the Tuesday needs the eighth", Semana({W, W, W, W, W, W, W, L}), 1, lim([](auto& o) { o.chk7dias = true; }), false},
        {"the employee's rows end the run", Semana({W, W, W, W, W, W}), 0, lim([](auto& o) { o.chk7dias = true; }), false},
        {"rest 10 hours", Semana({"Seg 08.00 22.00", "Ter 08.00 17.00"}), 0, lim([](auto& o) { o.chk11horas = true; }), true},
        {"rest 11 hours", Semana({"Seg 08.00 19.00", "Ter 06.00 17.00"}), 0, lim([](auto& o) { o.chk11horas = true; }), false},
        {"a day past midnight", Semana({"Seg 22.00 02.00 03.00 06.00", "Ter 16.00 20.00"}), 0,
         lim([](auto& o) { o.chk11horas = true; }), true},
        // generated punches carry a colon: 13.45 after 13:00 is no day past midnight, and the
        // rest from 17.00 to 07.00 is 14 hours
        {"a generated punch against a recorded one", Semana({"Seg 07:00 13:00 13.45 17.00", "Ter 07.00 12.00"}), 0,
         lim([](auto& o) { o.chk11horas = true; }), false},
        {"the employee's last row", Semana({"Seg 08.00 23.00"}), 0, lim([](auto& o) { o.chk11horas = true; }), false},
        {"a day off follows", Semana({"Seg 08.00 23.00", "Ter"}), 0, lim([](auto& o) { o.chk11horas = true; }), false},
        // justification filters
        {"Justif. on 7 drops code 3", {Dia("Seg 08.00 J 3 OBS ABONO")}, 0, [] { OpcoesSelecao o; o.lstAbono = 7; return o; }(), false},
        {"Justif. on 7 keeps code 7", {Dia("Seg 08.00 J 7 OBS ABONO")}, 0, [] { OpcoesSelecao o; o.lstAbono = 7; return o; }(), true},
        {"sem drops a holiday text", {Dia("Seg 08.00 OBS FERIADO")}, 0, [] { OpcoesSelecao o; o.chkSemJustificativa = true; return o; }(), false},
        {"sem keeps an excepted code", {Dia("Seg 08.00 J 12")}, 0,
         [] { OpcoesSelecao o; o.chkSemJustificativa = true; o.txtExcetoJust = {0, 12, 0, 0, 0}; return o; }(), true},
        {"com drops a code without observation", {Dia("Seg 08.00 J 12")}, 0, [] { OpcoesSelecao o; o.chkComJustificativa = true; return o; }(), false},
        {"com keeps code and observation", {Dia("Seg 08.00 J 12 OBS ABONO")}, 0, [] { OpcoesSelecao o; o.chkComJustificativa = true; return o; }(), true},
        {"com drops an excepted code", {Dia("Seg 08.00 J 12 OBS ABONO")}, 0,
         [] { OpcoesSelecao o; o.chkComJustificativa = true; o.txtExcetoJust = {12, 0, 0, 0, 0}; return o; }(), false},
        // modes 4 and 6
        {"mode 4: three punches with a gap", {Dia("Seg 08.00 12.00 - 17.00")}, 0, [] { OpcoesSelecao o; o.modo = '4'; return o; }(), true},
        {"mode 4: four punches", {Dia(W)}, 0, [] { OpcoesSelecao o; o.modo = '4'; return o; }(), false},
        {"mode 4: no punch", {Dia(L)}, 0, [] { OpcoesSelecao o; o.modo = '4'; return o; }(), false},
        {"mode 6: an absence", {Dia("Seg F 1")}, 0, [] { OpcoesSelecao o; o.modo = '6'; return o; }(), true},
        {"mode 6: no absence", {Dia(W)}, 0, [] { OpcoesSelecao o; o.modo = '6'; return o; }(), false},
    };
    for (const Caso& c : casos) {
        // Puts the row's name into a failure message, since the line number is the same for every
        // row.
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(SelecionaDia(c.dias, c.indice, c.o), c.esperado);
    }
}

TEST(Selector, PunchProcedures) {
    // Shared by both loads below, so each check must look only at entries that its own load has
    // filled.
    std::array<QString, 24> m;
    EXPECT_EQ(CarregaMarcacoesDia(Dia("Seg 08.00 12.00 13.00"), m), 4);  // the last one repeated
    EXPECT_EQ(m[3], "13.00");
    EXPECT_EQ(CarregaMarcacoesDia(Dia("Seg - 12.00"), m), 2);  // slot 1 always taken
    // Holes are skipped and not counted: five slots are spanned, three hold a punch.
    EXPECT_EQ(ContaMarcacoesDia(Dia("Seg 08.00 - 12.00 - 13.00")), 3);
    // The repeated 22.00 counts as a punch of its own, and the drop from 22.00 to 02.00 is what
    // sets foraDeOrdem. The last punch is the last in slot order, 06.00, not the latest on the
    // clock.
    const OrdemMarcacoes o = VerificaOrdemMarcacoes(Dia("Seg 22.00 22.00 02.00 06.00"));
    EXPECT_EQ(o.quantidade, 4);
    EXPECT_EQ(o.ultima, "06.00");
    EXPECT_TRUE(o.foraDeOrdem);
    // Equal neighbours are still in order; only a smaller time after a larger one counts.
    EXPECT_FALSE(VerificaOrdemMarcacoes(Dia("Seg 08.00 08.00 12.00")).foraDeOrdem);
}

// AcumulaTotaisDia adds one day to running sums kept in the context at three levels, with the
// prefixes m, mGrp and mTot. Sums carry over from call to call, so whether a block reuses a
// context or starts a new one is part of its expected figures.
TEST(Accumulation, SumsAndCounts) {
    // Figures are set straight on the row in their stored units, minutes or hundredths of a day,
    // without going through a literal.
    auto dia = [](auto ajusta) {
        Apontamento a = Dia("Seg");
        ajusta(a);
        return a;
    };
    ContextoConsole ctx;
    OpcoesSelecao todos;
    // 1.30 of overtime is 90 minutes at every level
    AcumulaTotaisDia(ctx, dia([](Apontamento& a) { a.Apont[0] = "08.00"; a.atual.HorasExtras = 90; a.atual.HorasExtrasEnt = 30; }), todos);
    // With the start options the day's whole overtime is added, 90, not the 30 of its entry
    // segment.
    EXPECT_EQ(ctx.mHorasExtras, 90);
    EXPECT_EQ(ctx.mGrpHorasExtras, 90);
    EXPECT_EQ(ctx.mTotHorasExtras, 90);
    EXPECT_EQ(ctx.mTotPresentes, 1);
    // segment boxes: entry and exit only
    OpcoesSelecao seg;
    // Once one segment box is off, the sum is built from the ticked segments instead of the day's
    // total.
    seg.chkHorasExtrasInt = false;
    AcumulaTotaisDia(ctx, dia([](Apontamento& a) { a.atual.HorasExtras = 500; a.atual.HorasExtrasEnt = 10; a.atual.HorasExtrasInt = 20;
                                                   a.atual.HorasExtrasSai = 5; a.Folga = "S"; }), seg);
    // 90 carried over from the first day, plus 10 at entry and 5 at exit. The 20 between them is
    // left out, and the 500 shows that the day's total is not used.
    EXPECT_EQ(ctx.mHorasExtras, 105);
    // a legal-limit box unticks every segment: the listed day adds its whole overtime and
    // lateness
    const OpcoesSelecao limite = SoLimites([](OpcoesSelecao& o) { o.chk2he = true; });
    ContextoConsole c4;
    AcumulaTotaisDia(c4, dia([](Apontamento& a) { a.atual.HorasExtras = 150; a.atual.HorasExtrasSai = 150;
                                                  a.atual.Atrasos = 20; a.atual.AtrasosEnt = 20; }), limite);
    // The same 150 stands in both the total and the exit segment, so counting the two together
    // would give 300.
    EXPECT_EQ(c4.mHorasExtras, 150);
    EXPECT_EQ(c4.mGrpHorasExtras, 150);
    EXPECT_EQ(c4.mTotHorasExtras, 150);
    EXPECT_EQ(c4.mAtrasos, 20);
    EXPECT_EQ(c4.mGrpAtrasos, 20);
    EXPECT_EQ(c4.mTotAtrasos, 20);
    // "com" takes the excused set in mode 2, not in mode 4
    OpcoesSelecao com;
    com.chkComJustificativa = true;
    ContextoConsole c2;
    AcumulaTotaisDia(c2, dia([](Apontamento& a) { a.atual.HorasExtras = 120; a.atual.HorasExtrasAbonadas = 30; a.atual.HorasExtrasCompensado = 15; }), com);
    // The excused 30 replaces the day's 120; it is not added to it.
    EXPECT_EQ(c2.mHorasExtras, 30);
    EXPECT_EQ(c2.mHorasExtrasCompensadas, 15);
    EXPECT_EQ(c2.mGrpHorasCompensadasMais, 15);
    // The context is kept on purpose: the next day adds its full 120 to the 30 already there,
    // giving 150.
    com.modo = '4';
    AcumulaTotaisDia(c2, dia([](Apontamento& a) { a.atual.HorasExtras = 120; a.atual.HorasExtrasAbonadas = 30; }), com);
    EXPECT_EQ(c2.mHorasExtras, 150);

    // day counts add as hundredths of a day: two days of 0.66 make 1.32
    ContextoConsole c3;
    for (int k = 0; k < 2; ++k)
        AcumulaTotaisDia(c3, dia([](Apontamento& a) { a.atual.Faltas = 66; a.atual.DSR = 100; }), todos);
    // Kept as whole hundredths, the sum is exact: 66 + 66 = 132.
    EXPECT_EQ(c3.mFaltas, 132);
    EXPECT_EQ(c3.mTotFaltasDias, 132);
    EXPECT_EQ(c3.mGrpDSRDias, 200);
    EXPECT_EQ(c3.mTotAusentes, 2);  // an absent day without a punch is one absent head

    // head counts by Observacoes
    struct Caso {
        const char* obs;
        const char* ferias;
        int ausentes, ferias_, motivo;  // motivo: 2..7, 0 none
    };
    // Motive 9 lies outside 2 to 7, so that day raises no motive count and is not counted as
    // absent either. An empty observation and a holiday text both count as absent, since the rows
    // have no punch.
    const Caso casos[] = {
        {"", "N", 1, 0, 0},          {"FERIADO", "N", 1, 0, 0},        {"FERIAS", "S", 0, 1, 0},
        {"AF.DOENCA", "N", 0, 0, 5}, {"AF.P/ MOTIVO:03", "N", 0, 0, 3}, {"AF.P/ MOTIVO:09", "N", 0, 0, 0},
        {"AF.P/+1 MOTIVO", "N", 0, 0, 7}, {"AF.ACID.TRABALH", "N", 0, 0, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.obs);
        // A new context for each row, so every count starts from zero and can only come from that
        // row's day.
        ContextoConsole k;
        AcumulaTotaisDia(k, dia([&](Apontamento& a) { a.Observacoes = c.obs; a.Ferias = c.ferias; }), todos);
        EXPECT_EQ(k.mTotAusentes, c.ausentes);
        EXPECT_EQ(k.mGrpAusentes, c.ausentes);
        EXPECT_EQ(k.mTotFerias, c.ferias_);
        // All six motives are checked for every row, not just the expected one, so a head put
        // under the wrong motive fails twice. Motive m sits at index m - 2: motive 5 at 3. With
        // motivo 0 nothing matches and all six must stay at zero.
        for (int m = 2; m <= 7; ++m) {
            EXPECT_EQ(k.mTotMotivo[size_t(m - 2)], m == c.motivo ? 1 : 0) << m;
            EXPECT_EQ(k.mGrpMotivo[size_t(m - 2)], m == c.motivo ? 1 : 0) << m;
        }
    }
}
