/*
 * Exercises a collective excuse stage by stage: a request is checked field by field, turned into a
 * stored entry, compared with existing entries, matched against a day's record, and applied to
 * that day's columns with bank postings as a second result. The tests take the column arithmetic
 * first and the request side afterwards. Table rows work on fresh or constant data, so one row
 * cannot affect the next. The stages are not chained: LancamentoJustificativa is the type that
 * links them, and tests of the later stages fill in its fields by hand.
 */
#include "calculation/ColunasTeste.h"
#include "calculation/excuses/LancaAbonos.h"
#include "maintenance/AbonoColetivo.h"
#include <gtest/gtest.h>

using namespace calculo;
using namespace manutencao;
using testcalculo::Dia;
using testcalculo::Minutos;
using testcalculo::Preenche;
using testcalculo::Texto;

namespace {

// One collective excuse on one day: the occurrences, "I"/"P", the typed hours, the
// destination ('A' excused, 'C' compensated, 'B' bank), the day before, the columns that
// change, and the postings as "HISTORICO credit debit" joined by ";".
struct CasoBloco {
    const char* nome;
    const char* ocorrencia;
    // "I" takes the whole figure that stands and ignores the typed hours, which is why those rows
    // carry "0". "P" takes the typed hours, up to what stands.
    const char* tipo;
    const char* horas;
    char destino;
    // In hour columns the digits after the dot are minutes, so 2.15 is 135 minutes. The day counts
    // Faltas and DSR are decimal fractions, so 0.75 there is three quarters of a day.
    const char* antes;
    const char* mudancas;
    // Left out, it asserts that no posting is made, since an empty list joins to an empty string.
    const char* postagens = "";
};

// Runs one row through AplicaOcorrencias, which edits the day in place and returns the postings.
// It suits rows where the excuse finds a figure to act on, because it insists on alterou being
// true.
void VerificaBloco(const CasoBloco& c) {
    SCOPED_TRACE(c.nome);
    ResultadosDia d = Dia(c.antes);
    // The expectation starts as a copy of the initial day, so a column the row does not name must
    // come out unchanged; a stray side effect fails the row.
    ResultadosDia esperado = d;
    Preenche(esperado, c.mudancas);
    LancamentoJustificativa l;
    l.Ocorrencia = QString::fromLatin1(c.ocorrencia);
    l.Tipo = QString::fromLatin1(c.tipo);
    l.HorasAbonadas = Minutos(QString::fromLatin1(c.horas));
    l.Destino = QString(QLatin1Char(c.destino));
    const EfeitoLancamento e = AplicaOcorrencias(d, l);
    EXPECT_EQ(Texto(d), Texto(esperado));
    // True even for the partial of 00:00, where no column moves: the flag tells that a block found
    // a standing figure, not that a value differs.
    EXPECT_TRUE(e.alterou);
    QStringList postagens;
    // Postings hold minutes, converted here to the dotted form of the tables. Their order is part
    // of the comparison.
    for (const PostagemAbono& p : e.postagens)
        postagens << QStringLiteral("%1 %2 %3").arg(p.Historico, Horas::deMinutos(p.HorasCredito).texto(),
                                                     Horas::deMinutos(p.HorasDebito).texto());
    EXPECT_EQ(postagens.join(QLatin1Char(';')), QString::fromLatin1(c.postagens));
}

} // namespace

TEST(AbonoColetivoBlocos, HorasExtras) {
    // The segments add up to the total: 45 + 90 = 135 minutes. Reductions must keep that sum.
    const char* dia = "HorasExtras=2.15 HorasExtrasEnt=0.45 HorasExtrasSai=1.30";
    // A partial first looks for a segment equal to the typed hours: 1.30 matches the exit and
    // leaves the entry alone. Without a match it drains entry before exit: 1.00 uses up the 45
    // entry minutes, then takes 15 from the exit, leaving 1.15. Typed hours above the total are
    // cut to it, so 3.00 moves 2.15.
    const CasoBloco casos[] = {
        {"exact pass clears the exit", "HE", "P", "1.30", 'A', dia,
         "HorasExtras=0.45 HorasExtrasSai=0 HorasExtrasAbonadas=1.30"},
        {"taking pass: entry then exit", "HE", "P", "1.00", 'A', dia,
         "HorasExtras=1.15 HorasExtrasEnt=0 HorasExtrasSai=1.15 HorasExtrasAbonadas=1.00"},
        {"whole to the compensated overtime", "HE", "I", "0", 'C', dia,
         "HorasExtras=0 HorasExtrasEnt=0 HorasExtrasSai=0 HorasExtrasCompensado=2.15"},
        {"whole to the bank credits the day's overtime", "HE", "I", "0", 'B', dia,
         "HorasExtras=0 HorasExtrasEnt=0 HorasExtrasSai=0 HorasExtrasBH=2.15", "HORAS EXTRAS 2.15 0.00"},
        {"partial to the bank credits the typed hours and reduces the segments", "HE", "P", "1.30", 'B', dia,
         "HorasExtras=0.45 HorasExtrasSai=0 HorasExtrasBH=1.30", "HORAS EXTRAS 1.30 0.00"},
        {"partial above the day's figure is whole", "HE", "P", "3.00", 'B', dia,
         "HorasExtras=0 HorasExtrasEnt=0 HorasExtrasSai=0 HorasExtrasBH=2.15", "HORAS EXTRAS 2.15 0.00"},
    };
    for (const CasoBloco& c : casos) VerificaBloco(c);
}

TEST(AbonoColetivoBlocos, FaltasEDSR) {
    // The day count shrinks differently by destination. Compensation subtracts a share of one full
    // day: 120/440 is 0.27, so 1 becomes 0.73, and 0.50 less 0.75 stops at 0. Excusing rest takes
    // a share of the remaining count: 3.00 of 6.00 is half of 0.75, or 0.375, rounded to 0.38,
    // leaving 0.37 and raising the excused count from 0.25 to 0.63. In the first row, the
    // remaining 6.00 replaces the earlier lateness of 0.10 instead of adding to it.
    const CasoBloco casos[] = {
        // Excused, an absence in part follows the calculation's rule: the day stops counting as
        // an absence and the hours left unexcused are its lateness.
        {"excused in part: 02:00 of 8.00", "FA", "P", "2.00", 'A', "Faltas=1 FaltasEmHoras=8.00 Atrasos=0.10",
         "Faltas=0 FaltasAbonadas=1 FaltasEmHoras=0 FaltasEmHorasAbonadas=2.00 Atrasos=6.00"},
        {"compensated in part, share of one day rounds half up: 120/440", "FA", "P", "2.00", 'C',
         "Faltas=1 FaltasEmHoras=7.20", "Faltas=0.73 FaltasEmHoras=5.20 AtrasosCompensado=2.00"},
        {"a second partial takes its share of what stands, as the calculation does", "DS", "P", "3.00", 'A',
         "DSR=0.75 DSRAbonado=0.25 DSREmHoras=6.00 DSREmHorasAbonado=2.00",
         "DSR=0.37 DSRAbonado=0.63 DSREmHoras=3.00 DSREmHorasAbonado=5.00"},
        {"2.45 then Integral: the excused hours add up to 8.00", "FA", "I", "0", 'A',
         "Faltas=0.66 FaltasAbonadas=0.34 FaltasEmHoras=5.15 FaltasEmHorasAbonadas=2.45",
         "Faltas=0 FaltasAbonadas=1 FaltasEmHoras=0 FaltasEmHorasAbonadas=8.00"},
        {"whole rest", "DS", "I", "0", 'A', "DSR=1 DSREmHoras=7.20",
         "DSR=0 DSREmHoras=0 DSRAbonado=1 DSREmHorasAbonado=7.20"},
        {"share never leaves the count below 0", "FA", "P", "6.00", 'C', "Faltas=0.50 FaltasEmHoras=8.00",
         "Faltas=0 FaltasEmHoras=2.00 AtrasosCompensado=6.00"},
        {"compensation records no days", "FA", "P", "2.00", 'C', "Faltas=1 FaltasEmHoras=8.00 AtrasosCompensado=0.40",
         "Faltas=0.75 FaltasEmHoras=6.00 AtrasosCompensado=2.40"},
        {"bank over compensation, whole moves the day's hours", "DS", "P", "9.00", 'B', "DSR=1 DSREmHoras=7.20",
         "DSR=0 DSREmHoras=0 DSRBH=7.20", "DSR 0.00 7.20"},
        {"partial 00:00 to the bank changes nothing and posts no movement of nothing", "FA", "P", "0", 'B',
         "Faltas=1 FaltasEmHoras=8.00", "", ""},
    };
    for (const CasoBloco& c : casos) VerificaBloco(c);
}

TEST(AbonoColetivoBlocos, AtrasosNoturnoEOrdem) {
    // Lateness drains entry, interval, exit in that order: 50 minutes take 20 and 20, then 10 of
    // the exit's 30. Sums carry at 60, so 0.50 plus 0.20 is 1.10. With the bank as destination,
    // overtime posts a credit while absence, lateness and rest post debits; the night premium goes
    // to its excused column and posts nothing.
    const CasoBloco casos[] = {
        {"00:45: entry emptied, interval lowered", "AT", "P", "0.45", 'A',
         "Atrasos=1.30 AtrasosEnt=0.30 AtrasosInt=0.20 AtrasosSai=0.40",
         "Atrasos=0.45 AtrasosEnt=0 AtrasosInt=0.05 AtrasosAbonados=0.45"},
        {"00:50: entry and interval emptied, exit lowered", "AT", "P", "0.50", 'A',
         "Atrasos=1.10 AtrasosEnt=0.20 AtrasosInt=0.20 AtrasosSai=0.30",
         "Atrasos=0.20 AtrasosEnt=0 AtrasosInt=0 AtrasosSai=0.20 AtrasosAbonados=0.50"},
        {"the target adds in minutes", "AT", "I", "0", 'A', "Atrasos=0.20 AtrasosEnt=0.20 AtrasosAbonados=0.50",
         "Atrasos=0 AtrasosEnt=0 AtrasosAbonados=1.10"},
        {"night premium ignores the bank", "AN", "P", "0.45", 'B', "AdicNoturno=1.30",
         "AdicNoturno=0.45 AdicNoturnoAbonados=0.45"},
        {"every block of one day, bank postings in order", "HEANFAATDS", "I", "0", 'B',
         "HorasExtras=1.00 AdicNoturno=0.30 Faltas=1 FaltasEmHoras=8.00 Atrasos=0.10 DSR=1 DSREmHoras=7.20",
         "HorasExtras=0 HorasExtrasBH=1.00 AdicNoturno=0 AdicNoturnoAbonados=0.30 Faltas=0 FaltasEmHoras=0 "
         "FaltasBH=8.00 Atrasos=0 AtrasosBH=0.10 DSR=0 DSREmHoras=0 DSRBH=7.20",
         "HORAS EXTRAS 1.00 0.00;FALTA 0.00 8.00;ATRASOS 0.00 0.10;DSR 0.00 7.20"},
    };
    for (const CasoBloco& c : casos) VerificaBloco(c);
}

// A block whose figure does not stand leaves the day alone; the absence block tests the day
// count, not the hours.
TEST(AbonoColetivoBlocos, NothingStands) {
    // Hours and a segment are given without the matching Faltas, DSR or HorasExtras. Whole excuses
    // for all five codes must therefore find nothing to move. VerificaBloco cannot be used here,
    // as it expects alterou to be true.
    ResultadosDia d = Dia("FaltasEmHoras=2.00 DSREmHoras=5.00 HorasExtrasEnt=0.30");
    const ResultadosDia antes = d;
    LancamentoJustificativa l;
    l.Ocorrencia = QStringLiteral("HEANFAATDS");
    l.Tipo = QStringLiteral("I");
    l.Destino = QStringLiteral("B");
    const EfeitoLancamento e = AplicaOcorrencias(d, l);
    EXPECT_FALSE(e.alterou);
    EXPECT_TRUE(e.postagens.isEmpty());
    EXPECT_EQ(d, antes);
}

namespace {

// A request that passes all checks against ContextoDoPedido, as the "valid" row proves. Employee,
// structure and entry window keep their defaults, so a row needs to spoil just the field it is
// about.
PedidoColetivo Valido() {
    PedidoColetivo p;
    p.inicio = p.fim = QDate(2024, 3, 5);
    p.horasExtras = true;
    p.justificativa = QStringLiteral("0012-ATESTADO");
    return p;
}

ContextoColetivo ContextoDoPedido() {
    ContextoColetivo c;
    c.empresa = 1;
    // Width to which structure codes are padded with blanks: "01" is stored as "01  ", and the
    // labels in the rows below carry the same padding before the hyphen.
    c.tamanhoEstrutura = 4;
    c.empregados = {1, 2};
    c.estruturas = {QStringLiteral("01"), QStringLiteral("0101")};
    return c;
}

} // namespace

// Every failing check is reported in order; the focus goes to the last.
TEST(AbonoColetivoEntrada, ChecksInOrder) {
    using C = RecusaColetiva::Campo;
    const struct {
        const char* nome;
        // A plain function pointer, so the lambdas cannot capture anything; a row works through
        // its two arguments.
        void (*muda)(PedidoColetivo&, ContextoColetivo&);
        std::vector<C> campos;
    } casos[] = {
        {"valid", [](PedidoColetivo&, ContextoColetivo&) {}, {}},
        {"one day is a period", [](PedidoColetivo& p, ContextoColetivo&) { p.fim = p.inicio; }, {}},
        {"dates and no occurrence", [](PedidoColetivo& p, ContextoColetivo&) {
             // One day before the start is refused, while an end equal to the start passes in the
             // row above.
             p.fim = p.inicio.addDays(-1);
             // This was the one occurrence set by Valido, so none is left; the refusal is reported
             // on the overtime field.
             p.horasExtras = false;
         }, {C::DataFinal, C::HorasExtras}},
        {"partial blank", [](PedidoColetivo& p, ContextoColetivo&) { p.parcial = true; }, {C::HorasAbono}},
        {"partial 00:00 passes", [](PedidoColetivo& p, ContextoColetivo&) {
             p.parcial = true;
             p.horas = QStringLiteral("00:00");
         }, {}},
        {"no justification", [](PedidoColetivo& p, ContextoColetivo&) { p.justificativa = QStringLiteral("  "); },
         {C::Justificativa}},
        {"employee of the company", [](PedidoColetivo& p, ContextoColetivo&) {
             // The code is the number before the hyphen, leading zeros dropped: 000002 is employee
             // 2, who is in the context's list.
             p.empregado = QStringLiteral("000002-ANA");
         }, {}},
        {"employee not in the list", [](PedidoColetivo& p, ContextoColetivo&) {
             p.empregado = QStringLiteral("000003-ZE");
         }, {C::Empregado}},
        {"text without a code", [](PedidoColetivo& p, ContextoColetivo&) { p.empregado = QStringLiteral("ANA"); },
         {C::Empregado}},
        {"code 0", [](PedidoColetivo& p, ContextoColetivo&) { p.empregado = QStringLiteral("000000"); },
         {C::Empregado}},
        // Only the list's first item names every employee.
        {"-1 typed", [](PedidoColetivo& p, ContextoColetivo&) { p.empregado = QStringLiteral("-1"); },
         {C::Empregado}},
        {"-0.6 typed", [](PedidoColetivo& p, ContextoColetivo&) { p.empregado = QStringLiteral("-0.6"); },
         {C::Empregado}},
        {"1.6 typed", [](PedidoColetivo& p, ContextoColetivo&) { p.empregado = QStringLiteral("1.6"); },
         {C::Empregado}},
        {"code typed without its name",
         [](PedidoColetivo& p, ContextoColetivo&) { p.empregado = QStringLiteral(" 2"); }, {}},
        {"a node typed by its code", [](PedidoColetivo& p, ContextoColetivo&) { p.estrutura = QStringLiteral("0101"); },
         {}},
        {"a node the picker does not offer", [](PedidoColetivo& p, ContextoColetivo&) {
             p.estrutura = QStringLiteral("02  -VENDAS");
         }, {C::Estrutura}},
        {"T typed", [](PedidoColetivo& p, ContextoColetivo&) { p.estrutura = QStringLiteral("T"); }, {C::Estrutura}},
        {"a prefix of a node", [](PedidoColetivo& p, ContextoColetivo&) { p.estrutura = QStringLiteral("0"); },
         {C::Estrutura}},
        {"blank entry start", [](PedidoColetivo& p, ContextoColetivo&) { p.entradaInicio = QStringLiteral("  :  "); },
         {C::EntradaInicio}},
        {"entry end partly typed, start above 23", [](PedidoColetivo& p, ContextoColetivo&) {
             p.entradaInicio = QStringLiteral("24:00");
             // A blank inside the hour is refused, not read as 2:59. Both ends are reported, start
             // first.
             p.entradaFim = QStringLiteral("2 :59");
         }, {C::EntradaInicio, C::EntradaFim}},
        {"a window of entry times", [](PedidoColetivo& p, ContextoColetivo&) {
             p.entradaInicio = QStringLiteral("07:00");
             p.entradaFim = QStringLiteral("09:00");
         }, {}},
        {"restricted user, all structures", [](PedidoColetivo&, ContextoColetivo& c) {
             // The default request covers all structures, which a restricted user may not ask for;
             // naming one offered structure, as in the next row, is accepted.
             c.estruturasRestritas = true;
         }, {C::Estrutura}},
        {"restricted user, one structure", [](PedidoColetivo& p, ContextoColetivo& c) {
             c.estruturasRestritas = true;
             p.estrutura = QStringLiteral("01  -VENDAS");
         }, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PedidoColetivo p = Valido();
        ContextoColetivo ctx = ContextoDoPedido();
        c.muda(p, ctx);
        std::vector<C> campos;
        // The whole list of refused fields is compared, so an extra, missing or reordered refusal
        // fails the row.
        for (const RecusaColetiva& r : VerificaColetivo(p, ctx)) campos.push_back(r.campo);
        EXPECT_EQ(campos, c.campos);
    }
}

TEST(AbonoColetivoEntrada, StoredEntry) {
    PedidoColetivo p = Valido();
    p.fim = QDate(2024, 3, 9);
    p.faltas = p.dsr = true;
    p.parcial = true;
    // Typed hours may have blanks around them and single digits: 1:3 is 60 + 3 = 63 minutes.
    p.horas = QStringLiteral(" 1:3 ");
    p.estrutura = QStringLiteral("01  -VENDAS");
    p.observacao = QStringLiteral("FERIADO MUNICIPAL");
    ContextoColetivo c = ContextoDoPedido();
    const LancamentoJustificativa l = LancamentoColetivo(p, c);
    EXPECT_EQ(l.CodigoEmpregado, -1);
    // Codes are joined in a fixed order; HE comes from Valido, FA and DS from the flags set above.
    EXPECT_EQ(l.Ocorrencia, QStringLiteral("HEFADS"));
    EXPECT_EQ(l.Tipo, QStringLiteral("P"));
    EXPECT_EQ(l.HorasAbonadas, 63);
    EXPECT_EQ(l.CodigoJustificativa, 12);
    EXPECT_EQ(l.EstruturaOrganizacional, QStringLiteral("01  "));
    EXPECT_EQ(l.DataApontamento + l.DataFinal, QStringLiteral("2024030520240309"));
    EXPECT_EQ(l.Estado, QStringLiteral("C"));
    EXPECT_EQ(l.Destino, QStringLiteral("A"));
    p.compensacao = true;
    EXPECT_EQ(LancamentoColetivo(p, c).Destino, QStringLiteral("C"));
    // Compensation is still switched on here, so this shows that the bank wins when both are
    // requested.
    p.transfereBH = true;
    EXPECT_EQ(LancamentoColetivo(p, c).Destino, QStringLiteral("B"));
    // Awaiting release changes the state from C to V; the destination rules are separate from it.
    c.aguardaLiberacao = true;
    EXPECT_EQ(LancamentoColetivo(p, c).Estado, QStringLiteral("V"));
    // The all-structures choice is stored as a bare "T", without the blank padding that real codes
    // get.
    p.estrutura = kTodasEstruturas;
    EXPECT_EQ(LancamentoColetivo(p, c).EstruturaOrganizacional, QStringLiteral("T"));
}

TEST(AbonoColetivoEntrada, Duplicates) {
    // Fills just the fields these comparisons vary, plus the company, which is the same
    // throughout.
    const auto entrada = [](int empregado, const char* estrutura, const char* dia, const char* ocorrencia) {
        LancamentoJustificativa l;
        l.CodigoEmpresa = 1;
        l.CodigoEmpregado = empregado;
        l.EstruturaOrganizacional = QString::fromLatin1(estrutura);
        l.DataApontamento = QString::fromLatin1(dia);
        l.Ocorrencia = QString::fromLatin1(ocorrencia);
        return l;
    };
    const QVector<LancamentoJustificativa> existentes = {entrada(-1, "T", "20240305", "HEFA"),
                                                         entrada(7, "01", "20240305", "DS"),
                                                         entrada(8, "T", "20240304", "AT")};
    // One shared occurrence code is enough: FA clashes with HEFA, AT does not. For the
    // all-employees code -1 the structure must match as well, whereas for a single employee it is
    // ignored, so employee 7 clashes across "01" and "T".
    const struct {
        const char* nome;
        LancamentoJustificativa novo;
        bool duplicado;
    } casos[] = {
        {"all employees, all structures, absences", entrada(-1, "T", "20240305", "FA"), true},
        {"all employees, another structure", entrada(-1, "01", "20240305", "FA"), false},
        {"one employee is not the all-employee entry", entrada(5, "T", "20240305", "FA"), false},
        {"lateness only", entrada(-1, "T", "20240305", "AT"), false},
        {"same employee, rest, other structure", entrada(7, "T", "20240305", "DS"), true},
        {"an entry of the day before never blocks", entrada(8, "T", "20240305", "AT"), false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(!Duplicado(existentes, c.novo).isEmpty(), c.duplicado) << c.nome;
    // Duplicado returns a message, empty when there is no clash; for a single employee the wording
    // must say so.
    EXPECT_TRUE(Duplicado(existentes, entrada(7, "T", "20240305", "DS")).contains(u"para este Empregado"));
}

TEST(AbonoColetivoEntrada, DaySelection) {
    LancamentoJustificativa l;
    l.CodigoEmpregado = -1;
    l.EstruturaOrganizacional = QStringLiteral("01  ");
    l.EntradaInicio = QStringLiteral("07:00");
    l.EntradaFim = QStringLiteral("09:00");
    // The entry's "01  " must select employee 1 under "0103": the padding is dropped and the code
    // acts as a prefix. Employee 3 is left out on purpose.
    const EstruturasEmpregados estruturas{{1, QStringLiteral("0103")}, {2, QStringLiteral("02")}};
    const struct {
        int empregado;
        const char* horario;
        bool janela;  // the 07:00-09:00 window set
        bool todas;   // all structures
        // Tried with all structures, where it shuts out an employee who has no structure; without
        // it that employee is selected.
        bool restrito;
        bool sim;
    } casos[] = {
        {1, "08:00", true, false, false, true},  {1, "09:00", true, false, false, true},
        {1, "06:30", true, false, false, false}, {1, "     ", true, false, false, false},
        {1, "     ", false, false, false, true}, {2, "08:00", false, false, false, false},
        {3, "08:00", false, false, false, false},  // exempt: not among the employees
        {3, "08:00", false, true, false, true},    {3, "08:00", false, true, true, false},
    };
    for (const auto& c : casos) {
        LancamentoJustificativa e = l;
        // The comma keeps both assignments under the if. This full-day window counts as no window:
        // a blank time passes it, yet fails 07:00-09:00, whose upper end 09:00 is included.
        if (!c.janela) e.EntradaInicio = QStringLiteral("00:00"), e.EntradaFim = QStringLiteral("23:59");
        if (c.todas) e.EstruturaOrganizacional = QStringLiteral("T");
        Apontamento dia;
        dia.CodigoEmpregado = c.empregado;
        // The first time of the day is the one set, and it decides whether the day falls in the
        // window.
        dia.Horario[0] = QString::fromLatin1(c.horario);
        EXPECT_EQ(SelecionaDia(e, dia, estruturas, c.restrito), c.sim)
            << c.empregado << " '" << c.horario << "' " << c.janela << c.todas << c.restrito;
    }
}
