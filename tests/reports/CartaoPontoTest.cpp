// The time card's lines and figures: day lines of both layouts and figure sets, the page
// header, the employee's totals from day to closing, the overtime-by-event lines, the
// compensation of lateness by overtime and the totals block with its three box layouts and
// the variants' compensation line.
#include "core/Globals.h"
#include "reports/cartao/CartaoPonto.h"
#include <gtest/gtest.h>
#include "ApoioTestes.h"

using namespace cartao;

namespace {

// Checks the time card from a single day to the closing block: the day's printed lines, the
// header, the sums over days and the totals with their compensation. Dia builds an ordinary Monday
// with a full schedule and no punches, and each case changes only what it is about. Sums and texts
// live in a ContextoConsole that is passed from call to call: ZeraTotais clears the sums,
// AcumulaTotaisDia adds each day, and FechaTotais turns them into closed hours. CompensaAtrasosHE
// and BlocoTotaisCartao work on the same context, so a test that needs untouched figures builds a
// fresh one. OpcoesCartao selects the bank column and the original card.
Apontamento Dia() {
    Apontamento d;
    d.CodigoEmpregado = 7;
    d.DataApontamento = QDate(2026, 3, 2);
    d.DiaSemana = QStringLiteral("Seg");
    d.Feriado = d.Folga = d.Ferias = QStringLiteral("N");
    d.Horario = {QStringLiteral("08:00"), QStringLiteral("12:00"), QStringLiteral("13:00"), QStringLiteral("17:00")};
    return d;
}

// Fills the slots de to ate, counted from 1, in the current or the imported punches. The text
// tells its slot: the hour is the slot number and the minutes are the remainder by 6 times 10, so
// slot 7 gives 07.10 and slot 12 gives 12.00. A punch printed in the wrong place is thus
// recognisable.
void Batidas(Apontamento& d, int de, int ate, bool originais = false) {
    for (int s = de; s <= ate; ++s)
        (originais ? d.ApontOrig : d.Apont)[size_t(s - 1)] =
            QStringLiteral("%1.%2").arg(s, 2, 10, QLatin1Char('0')).arg(s % 6 * 10, 2, 10, QLatin1Char('0'));
}

const QString kB5 = QStringLiteral("     ");

} // namespace

TEST(CartaoPontoTest, DayLinesOfBothLayoutsAndFigureSetsAreWholeAndAligned) {
    // Has to live through the whole test, because the expected figures are written with a decimal
    // comma.
    Separador sep;
    // bh turns the bank column on, original selects the card of the imported punches, and horista
    // makes the absence and rest columns print hours instead of days.
    struct Caso {
        const char* nome;
        bool bh, original, horista;
        std::function<void(Apontamento&)> prepara;
        QStringList esperado;
    };
    // The start of a continuation line: the date and schedule columns keep their borders and
    // widths (14 and 23) but stay blank, so only further punches follow.
    const QString cont23 = QStringLiteral("|              |                       |");
    // The punch column holds four punches beside the bank column and six without it, so 24 punches
    // take 24 / 4 = 6 lines or 24 / 6 = 4. A group of slots without a punch gets no continuation
    // line: slot 13 alone prints the line of slots 13 to 16 and skips those of 5 to 12.
    const std::vector<Caso> casos = {
        {"no punch, nothing else: blanks and the dash", true, false, false, [](Apontamento&) {},
         {QStringLiteral("|02/03/2026-Seg|08:00 12:00 13:00 17:00|                       |"
                         "             |                   |           |    -               |")}},
        {"four punches, overtime, lateness and its bank debit", true, false, false,
         [](Apontamento& d) {
             Batidas(d, 1, 4);
             d.atual.HorasExtras = 30;
             d.atual.Atrasos = 15;
             d.atual.AtrasosBH = 15;
             // The bank debit is the sum of lateness and absence, 15 + 90 = 105 minutes, printed
             // as 1,45. The credit beside it is the 60 minutes of HorasExtrasBH, 1,00.
             d.atual.FaltasBH = 90;
             d.atual.HorasExtrasBH = 60;
         },
         {QStringLiteral("|02/03/2026-Seg|08:00 12:00 13:00 17:00|01.10 02.20 03.30 04.40|"
                         "   ,30       |         ,15       | 1,00  1,45|    -               |")}},
        {"six punches with the bank column: a continuation line", true, false, false,
         [](Apontamento& d) { Batidas(d, 1, 6); },
         {QStringLiteral("|02/03/2026-Seg|08:00 12:00 13:00 17:00|01.10 02.20 03.30 04.40|"
                         "             |                   |           |    -               |"),
          cont23 + QStringLiteral("05.50 06.00            |             |                   |           |                    |")}},
        {"six punches without it: one line", false, false, false, [](Apontamento& d) { Batidas(d, 1, 6); },
         {QStringLiteral("|02/03/2026-Seg|08:00 12:00 13:00 17:00|01.10 02.20 03.30 04.40 05.50 06.00|"
                         "             |                   |    -               |")}},
        {"24 punches with the bank column: six lines", true, false, false,
         [](Apontamento& d) { Batidas(d, 1, 24); },
         {QStringLiteral("|02/03/2026-Seg|08:00 12:00 13:00 17:00|01.10 02.20 03.30 04.40|"
                         "             |                   |           |    -               |"),
          cont23 + QStringLiteral("05.50 06.00 07.10 08.20|             |                   |           |                    |"),
          cont23 + QStringLiteral("09.30 10.40 11.50 12.00|             |                   |           |                    |"),
          cont23 + QStringLiteral("13.10 14.20 15.30 16.40|             |                   |           |                    |"),
          cont23 + QStringLiteral("17.50 18.00 19.10 20.20|             |                   |           |                    |"),
          cont23 + QStringLiteral("21.30 22.40 23.50 24.00|             |                   |           |                    |")}},
        {"24 punches without it: four lines", false, false, false, [](Apontamento& d) { Batidas(d, 1, 24); },
         {QStringLiteral("|02/03/2026-Seg|08:00 12:00 13:00 17:00|01.10 02.20 03.30 04.40 05.50 06.00|"
                         "             |                   |    -               |"),
          cont23 + QStringLiteral("07.10 08.20 09.30 10.40 11.50 12.00|             |                   |                    |"),
          cont23 + QStringLiteral("13.10 14.20 15.30 16.40 17.50 18.00|             |                   |                    |"),
          cont23 + QStringLiteral("19.10 20.20 21.30 22.40 23.50 24.00|             |                   |                    |")}},
        {"a punch in slot 13 alone: piece 4 only", true, false, false, [](Apontamento& d) { Batidas(d, 13, 13); },
         {QStringLiteral("|02/03/2026-Seg|08:00 12:00 13:00 17:00|                       |"
                         "             |                   |           |    -               |"),
          cont23 + QStringLiteral("13.10                  |             |                   |           |                    |")}},
        {"the hazard mark, a justification, a long observation: cut to its column", true, false, false,
         [](Apontamento& d) {
             // The mark takes the first position of the overtime column, where it stands even on a
             // day without overtime.
             d.FuncaoRelogio = QStringLiteral("*");
             d.Justificativa = 12;
             d.Observacoes = QStringLiteral("FERIADO NACIONAL LONGO");
         },
         {QStringLiteral("|02/03/2026-Seg|08:00 12:00 13:00 17:00|                       |"
                         "*            |                   |           |  12-FERIADO NACIONA|")}},
        {"a long observation beside the second punches, without the bank column", false, false, false,
         [](Apontamento& d) {
             // Eight punches fill the six places of the main line and leave 07.10 and 08.20 for a
             // second one. The long observation is cut on the main line and does not run on into
             // the second.
             Batidas(d, 1, 8);
             d.Observacoes = QStringLiteral("ATESTADO MEDICO APRESENTADO");
         },
         {QStringLiteral("|02/03/2026-Seg|08:00 12:00 13:00 17:00|01.10 02.20 03.30 04.40 05.50 06.00|"
                         "             |                   |    -ATESTADO MEDICO|"),
          cont23 + QStringLiteral("07.10 08.20                        |             |                   |                    |")}},
        {"an observation with the bank mark prints blank; a short weekday and schedule are padded",
         true, false, false,
         [](Apontamento& d) {
             d.Observacoes = QStringLiteral("FOLGA BH");
             // An empty weekday still takes its three columns, and the missing schedule times are
             // padded to 23, otherwise the borders to the right would shift.
             d.DiaSemana = QString();
             d.Horario = {QStringLiteral("08:00"), QString(), QString(), QString()};
         },
         {QStringLiteral("|02/03/2026-   |08:00                  |                       |"
                         "             |                   |           |    -               |")}},
        {"monthly pay: absence and rest in days", true, false, false,
         [](Apontamento& d) {
             // Days are stored in hundredths, so 100 prints as 1,00. The 480 minutes in
             // FaltasEmHoras are set to show that a monthly employee's line ignores them.
             d.atual.Faltas = 100;
             d.atual.DSR = 100;
             d.atual.FaltasEmHoras = 480;
         },
         {QStringLiteral("|02/03/2026-Seg|08:00 12:00 13:00 17:00|                       |"
                         "             |  1,00        1,00 |           |    -               |")}},
        {"hourly pay: absence and rest in hours", false, false, true,
         [](Apontamento& d) {
             // The reverse of the monthly case: Faltas is set but not printed, and the line takes
             // 480 minutes as 8,00 and 90 minutes as 1,30.
             d.atual.Faltas = 100;
             d.atual.FaltasEmHoras = 480;
             d.atual.DSREmHoras = 90;
             d.atual.AdicNoturno = 45;
         },
         {QStringLiteral("|02/03/2026-Seg|08:00 12:00 13:00 17:00|                                   |"
                         "         ,45 |  8,00        1,30 |    -               |")}},
        {"original card: imported punches, original figures, blank bank columns", true, true, false,
         [](Apontamento& d) {
             // The current punches cover two slots and the imported ones four, so the four printed
             // times can only come from ApontOrig.
             Batidas(d, 1, 2);
             Batidas(d, 1, 4, true);
             d.atual.HorasExtras = 30;
             d.original.HorasExtras = 75;
             // Bank figures exist for the day, yet the original card leaves them out while keeping
             // the column and its borders.
             d.atual.HorasExtrasBH = 60;
             d.atual.AtrasosBH = 60;
             d.Observacoes = QStringLiteral("ATUAL");
             d.original.Observacoes = QStringLiteral("ORIGINAL");
         },
         {QStringLiteral("|02/03/2026-Seg|08:00 12:00 13:00 17:00|01.10 02.20 03.30 04.40|"
                         "  1,15       |                   |           |    -ORIGINAL       |")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Apontamento d = Dia();
        c.prepara(d);
        OpcoesCartao o;
        o.colunaBH = c.bh;
        o.original = c.original;
        const QStringList l = LinhasDiaCartao(d, c.horista, o);
        // The list comparison also checks the number of lines; the width check below then names
        // the offending line if only a border has moved.
        EXPECT_EQ(l, c.esperado);
        for (const QString& s : l)
            EXPECT_EQ(s.size(), 131) << s.toStdString();
    }
}

// An absence excused later (code 2, "ATESTADO"): the current card shows the excuse's code
// and text, the original card the original's observation and no code.
TEST(CartaoPontoTest, JustificationColumnOfEachCard) {
    // Built without Dia, so the schedule is empty and the day flags keep their defaults; only the
    // justification column is compared.
    Apontamento d;
    d.DataApontamento = QDate(2024, 3, 5);
    d.DiaSemana = QStringLiteral("Ter");
    d.Justificativa = 2;
    d.Observacoes = QStringLiteral("ATESTADO");
    d.original.Observacoes = QStringLiteral("FALTA");
    d.original.Faltas = 100;
    for (bool original : {false, true}) {
        SCOPED_TRACE(original ? "original" : "current");
        OpcoesCartao o;
        o.original = original;
        const QString l = LinhasDiaCartao(d, false, o).first();
        // Drops the closing border and keeps the 20 columns before it: four for the code, the
        // dash, and 15 for the text.
        const QString just = l.right(21).left(20);
        EXPECT_EQ(just, original ? QStringLiteral("    -FALTA          ") : QStringLiteral("   2-ATESTADO       "));
    }
}

// The observation's main-line part is the text cut to the 15 columns of its column; the other
// stays blank, so that a long observation takes no line of its own.
TEST(CartaoPontoTest, ObservationIsCutToItsColumn) {
    struct Caso {
        const char* observacao;
        const char* peca1;
        const char* peca2;
    };
    // The cases stand on both sides of the limit: "AF.P/ MOTIVO:08" has exactly 15 characters and
    // stays whole, while the 20 of "JUSTIFICATIVA MEDICA" lose five. The two texts ending in "BH"
    // give blanks in both parts, whatever their length.
    const Caso casos[] = {
        {"", "               ", "               "},
        {"FERIADO", "FERIADO        ", "               "},
        {"AF.P/ MOTIVO:08", "AF.P/ MOTIVO:08", "               "},
        {"AF.DOENCA      ", "AF.DOENCA      ", "               "},
        {"JUSTIFICATIVA MEDICA", "JUSTIFICATIVA M", "               "},
        {"Ponte Corpus Christi", "Ponte Corpus Ch", "               "},
        {"ATESTADO MEDICO APRESENTADO", "ATESTADO MEDICO", "               "},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEFGHIJKLMNO", "               "},
        {"FERIADO BH", "               ", "               "},
        {"REUNIAO NA MATRIZ COM BH", "               ", "               "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.observacao);
        const auto p = PecasObservacao(QString::fromLatin1(c.observacao));
        EXPECT_EQ(p[0], QString::fromLatin1(c.peca1));
        EXPECT_EQ(p[1], QString::fromLatin1(c.peca2));
    }
}

TEST(CartaoPontoTest, HeaderFillsTheRulesWidthAndSwitchesColumnHeads) {
    Separador sep;
    ContextoConsole ctx;
    // The stored texts are padded to fixed widths here, as the expected lines count on that
    // padding for their alignment.
    ctx.mRazaoSocial = QStringLiteral("ACME LTDA").leftJustified(40);
    ctx.mNumInscricao = QStringLiteral("12345678000199");
    ctx.mAtividadeEconomica = QStringLiteral("COMERCIO");
    ctx.mEndereco = QStringLiteral("RUA A, 1").leftJustified(62);
    ctx.mMunicipio = QStringLiteral("CAMPINAS").leftJustified(30);
    ctx.mEstado = QStringLiteral("SP");
    ctx.mNomeEmpregado = QStringLiteral("JOAO").leftJustified(40);
    ctx.mFuncao = QStringLiteral("OPERADOR DE EMPILHADEIRA NOTURNO");  // longer than 30: kept
    // Printed only as far as "0102005 EXPEDICAO CENTRAL DE", since the PIS number follows on the
    // same line; the last word is cut off. The function above gets no such cut.
    ctx.mDescricaoEstrutura = QStringLiteral("0102005 EXPEDICAO CENTRAL DE CARGAS");
    ctx.mPagina = 1;
    EmpregadoConsole e;
    e.CodigoEmpregado = 7;
    e.CTPSNumero = QStringLiteral("1234");
    e.CTPSSerie = QStringLiteral("001");
    // Held as text in the order year, month, day; the header turns it round to 15/01/2020.
    e.DataAdmissao = QStringLiteral("20200115");
    e.NumeroChapa = QStringLiteral("12");
    e.PISNumero = QStringLiteral("12011223344");
    OpcoesCartao o;
    o.competencia = QStringLiteral("03/2026");
    o.inicio = QDate(2026, 3, 1);
    o.fim = QDate(2026, 3, 31);

    QStringList l = CabecalhoCartao(ctx, e, o);
    ASSERT_EQ(l.size(), 11);
    // The lines of stored texts end on the rules' right edge; a longer one stays whole.
    EXPECT_EQ(l[1], QStringLiteral("|Empresa :     -ACME LTDA                                  CEI/CNPJ: 12345678000199"
                                   "   Ativ.Economica: COMERCIO   Seq:       1")
                            .leftJustified(129) +
                        " |");
    EXPECT_EQ(l[3], QStringLiteral("|Ref.    : 03/2026     Periodo: 01/03/2026 a 31/03/2026") + QString(75, ' ') + "|");
    EXPECT_EQ(l[5], (QStringLiteral("|Empregado:      7-JOAO") + QString(36, ' ') +
                     "   Carteira Profissional: 1234/001    Data Admissao: 15/01/2020")
                            .leftJustified(129) +
                        " |");
    EXPECT_EQ(l[6], QStringLiteral("|Funcao   : OPERADOR DE EMPILHADEIRA NOTURNO   Chapa:    12     Estrutura Organiz.   : "
                                   "0102005 EXPEDICAO CENTRAL DE PIS: 12011223344|"));
    // Index 6 is left out because its function text of 32 characters pushes that line past the
    // right edge.
    for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10})
        EXPECT_EQ(l[i].size(), 131) << i;

    // Mode "G" changes line 9 only; the bank column switches lines 9 to 11 only.
    OpcoesCartao g = o;
    g.original = true;
    const QStringList lg = CabecalhoCartao(ctx, e, g);
    OpcoesCartao s = o;
    s.colunaBH = false;
    const QStringList ls = CabecalhoCartao(ctx, e, s);
    // Indexes count from zero, so 8 is the ninth line. Comparing the two truth values checks both
    // directions: the named lines must differ and the others must be the same.
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(lg[i] == l[i], i != 8) << i;
        EXPECT_EQ(ls[i] == l[i], i < 8) << i;
    }
    EXPECT_TRUE(lg[8].contains(QLatin1String("Apontamentos ORIGINAL")));
    // Page 1000 shows the thousands separator; a blank admission date prints two slashes.
    ctx.mPagina = 1000;
    e.DataAdmissao.clear();
    l = CabecalhoCartao(ctx, e, o);
    // Takes away the right border and the padding before it, so that endsWith meets the last
    // printed text of the line.
    EXPECT_TRUE(l[1].trimmed().chopped(1).trimmed().endsWith(QLatin1String("   Seq:   1.000"))) << l[1].toStdString();
    EXPECT_TRUE(l[5].trimmed().chopped(1).trimmed().endsWith(QLatin1String("Data Admissao: //"))) << l[5].toStdString();
    EXPECT_EQ(l[1].size(), 131);
    EXPECT_EQ(l[5].size(), 131);
}

TEST(CartaoPontoTest, TotalsAddDaysAsMinutesAndCloseAsHours) {
    Separador sep;
    ContextoConsole ctx;
    OpcoesCartao o;
    // The same day is added twice below, so each closed figure is double its value here: 510
    // minutes become 1020, or 17.00, and 75 become 150, or 2.30.
    Apontamento d = Dia();
    d.atual.HorasTrabalhadas = 510;  // 8.30
    d.atual.HorasExtras = 105;       // 1.45
    d.atual.AdicNoturno = 75;        // stored 0.75: 75 minutes
    d.atual.Faltas = 100;
    d.atual.HorasExtrasBH = 30;
    // Set to a value that would stand out if the current card's sums took anything from the
    // original figures.
    d.original.HorasExtras = 999;
    ZeraTotais(ctx);
    // With monthly pay the 453 minutes of base are not added anywhere; the day is counted in
    // mDiasTrabalhados instead.
    AcumulaTotaisDia(ctx, d, false, 453, o);
    AcumulaTotaisDia(ctx, d, false, 453, o);
    EXPECT_EQ(ctx.mFaltas, 120);  // two days as 60 each
    EXPECT_EQ(ctx.mDiasTrabalhados, 2);
    EXPECT_EQ(ctx.mHorasBaseTrabalho + ctx.mHorasBaseDSR, 0);
    // Two credits of 30 make 60 minutes, and -90 + 60 leaves a final balance of -30, shown as
    // -0.30.
    ctx.mSaldoAnteriorBH = -90;
    TotaisFechados t = FechaTotais(ctx);
    // texto() gives the figure with a dot here, unlike the comma in the printed lines.
    EXPECT_EQ(t.trabalhadas.texto(), "17.00");
    EXPECT_EQ(t.extras.texto(), "3.30");
    EXPECT_EQ(t.adicNoturno.texto(), "2.30");
    EXPECT_EQ(t.faltas.texto(), "2.00");
    EXPECT_EQ(t.saldoAnterior.texto(), "-1.30");
    EXPECT_EQ(t.saldoAtual.texto(), "-0.30");

    // Hourly pay: the base goes once to the rest days for a Sunday holiday, else to work days.
    ZeraTotais(ctx);
    EXPECT_EQ(ctx.mHorasTrabalhadas, 0);
    // A holiday that falls on a Sunday: its 453 minutes enter mHorasBaseDSR once, although the day
    // is both. The ordinary Monday added next goes to mHorasBaseTrabalho.
    Apontamento dom = Dia();
    dom.DiaSemana = QStringLiteral("Dom");
    dom.Feriado = QStringLiteral("S");
    AcumulaTotaisDia(ctx, dom, true, 453, o);
    AcumulaTotaisDia(ctx, Dia(), true, 453, o);
    EXPECT_EQ(ctx.mHorasBaseDSR, 453);
    EXPECT_EQ(ctx.mHorasBaseTrabalho, 453);
    // Hourly pay sums base minutes and leaves the count of days worked at 0, the opposite of the
    // monthly case above.
    EXPECT_EQ(ctx.mDiasTrabalhados, 0);

    // The original card reads the "_O" twins and nothing of the bank.
    ZeraTotais(ctx);
    o.original = true;
    AcumulaTotaisDia(ctx, d, false, 0, o);
    EXPECT_EQ(ctx.mHorasExtras, 999);
    EXPECT_EQ(ctx.mCreditosBH, 0);
    EXPECT_EQ(FechaTotais(ctx).saldoAtual.texto(), "-1.30");
}

// The calculation's day of the monthly base: the base in hundredths × 60 / 30 minutes, half up
// (220 hours are 7 h 20 a day, not 7.33 read as 7 h 33); no base gives its 440 too.
TEST(CartaoPontoTest, DailyBaseIsTheCalculationsDayOfTheMonthlyBase) {
    struct Caso {
        // The rule comes down to the stored base divided by 50: 19167 gives 383.34 and is rounded
        // to 383, 45 gives 0.9 and is rounded to 1. A base of 0 does not yield 0 but falls back to
        // 440.
        std::int64_t base, minutos;  // BaseMensalHoras in hundredths as stored
    } casos[] = {{22000, 440}, {19167, 383}, {18000, 360}, {20000, 400}, {45, 1}, {0, 440}};
    for (const Caso& c : casos) {
        EmpregadoConsole e;
        e.BaseMensalHoras = c.base;
        EXPECT_EQ(HorasBaseDia(e), c.minutos) << c.base;
    }
}

TEST(CartaoPontoTest, OvertimeByEventLinesAndTheNightPremiumLine) {
    Separador sep;
    ContextoConsole ctx;
    const QString branco(27, ' ');
    // Without events there are still six lines of 27 blanks, because the totals block places them
    // beside its own six rows.
    EXPECT_EQ(LinhasHorasExtrasEvento(ctx, false, 0, {}), QStringList(6, branco));
    // The count and the two lists go together by position; the test sets all three so that code
    // 120 belongs to 0 minutes.
    ctx.mQtdEventosHE = 3;
    ctx.mEventosHE = {"25", "120", "7"};
    ctx.mMinutosHE = {90, 0, 60000};
    // The flag asks for the night premium under event code 31. It takes the first free line behind
    // the three events, and the remaining two stay blank.
    QStringList l = LinhasHorasExtrasEvento(ctx, true, 31, Horas::deMinutos(45));
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[0], "H.Extra Evento   25:   1,30");
    EXPECT_EQ(l[1], "H.Extra Evento  120:       ");  // compensated to 0: the line stays
    EXPECT_EQ(l[2], "H.Extra Evento    7: 1000,00");  // never cut
    EXPECT_EQ(l[3], "H.Extra Evento   31:    ,45");
    EXPECT_EQ(l[4], branco);
    // Six or more events leave no place for the night premium.
    ctx.mQtdEventosHE = 8;
    ctx.mEventosHE = {"1", "2", "3", "4", "5", "6", "7", "8"};
    ctx.mMinutosHE = {60, 60, 60, 60, 60, 60, 60, 60};
    l = LinhasHorasExtrasEvento(ctx, true, 31, Horas::deMinutos(45));
    // Eight events give eight lines, so six is a minimum and not a limit.
    EXPECT_EQ(l.size(), 8);
    EXPECT_FALSE(l.join("").contains(QLatin1String("  31:")));
}

TEST(CartaoPontoTest, CompensationOfLatenessByOvertime) {
    // The first figures are the state before the call and those from minutosDepois on the state
    // after it. The three lists of events, minutes and formulas run in parallel and must have the
    // same length within a case.
    struct Caso {
        const char* nome;
        bool bloco;
        std::vector<int> eventos;
        std::vector<std::int64_t> minutos;
        std::vector<QString> formula;  // FormulaSempre of dnvEventos, "" for no row
        std::int64_t extras, atrasos;
        std::vector<std::int64_t> minutosDepois;
        std::int64_t extrasDepois, atrasosDepois, compensadas, atrasosCompensados, atrasosTotal;
    };
    // In the second case 40 minutes of lateness take all 20 of event 23 and then 20 of the 30 of
    // event 24, leaving 10. Event 24 has no formula row and still pays, so only a row marked N
    // exempts an event. With N, event 50 keeps its 100 and the 30 come from event 23.
    const std::vector<Caso> casos = {
        // Both compensated figures are what paid the lateness: the smaller of the two.
        {"one event, lateness below it", true, {23}, {120}, {"S"}, 120, 45, {75}, 75, 0, 45, 45, 0},
        {"two events give up in order", true, {23, 24}, {20, 30}, {"S", ""}, 50, 40, {0, 10}, 10, 0, 40, 40, 0},
        {"lateness above the overtime", true, {23}, {30}, {"S"}, 30, 45, {0}, 0, 15, 30, 30, 15},
        {"an event marked N is neither counted nor reduced", true, {23, 50}, {30, 100}, {"S", "N"}, 130, 30,
         {0, 100}, 100, 0, 30, 30, 0},
        {"no event: the overtime total compensates", true, {}, {}, {}, 60, 30, {}, 30, 0, 30, 30, 0},
        {"no lateness: nothing", true, {23}, {30}, {"S"}, 30, 0, {30}, 30, 0, 0, 0, 0},
        {"the short types' form records nothing", false, {23}, {300}, {"S"}, 300, 40, {260}, 260, 0, 0, 0, 40},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ContextoConsole ctx;
        for (size_t i = 0; i < c.eventos.size(); ++i) {
            ctx.mEventosHE << QString::number(c.eventos[i]);
            ctx.mMinutosHE << c.minutos[i];
            // An empty formula stands for an event without a row, which is a different case from a
            // row marked N.
            if (!c.formula[i].isEmpty())
                ctx.mRsEventos.push_back({c.eventos[i], {}, 0, c.formula[i]});
        }
        ctx.mQtdEventosHE = int(c.eventos.size());
        ctx.mHorasExtras = c.extras;
        ctx.mAtrasos = c.atrasos;
        // Starts equal to mAtrasos but is kept apart: with bloco false the lateness itself drops
        // to 0 while this total stays at 40.
        ctx.mAtrasosTotal = c.atrasos;
        CompensaAtrasosHE(ctx, c.bloco);
        // Copied into a std::vector so that both sides of the comparison have the same type.
        EXPECT_EQ(std::vector<std::int64_t>(ctx.mMinutosHE.begin(), ctx.mMinutosHE.end()), c.minutosDepois);
        EXPECT_EQ(ctx.mHorasExtras, c.extrasDepois);
        EXPECT_EQ(ctx.mAtrasos, c.atrasosDepois);
        EXPECT_EQ(ctx.mHorasExtrasCompensadas, c.compensadas);
        EXPECT_EQ(ctx.mAtrasosCompensados, c.atrasosCompensados);
        EXPECT_EQ(ctx.mAtrasosTotal, c.atrasosTotal);
    }
}

TEST(CartaoPontoTest, TotalsBlockLayoutsByBankAndCompensation) {
    Separador sep;
    const QString rule = RegraCartao();
    // Builds a new context on each call, so that nothing one layout does to its figures reaches
    // the next. The arguments are minutes: opening balance, credits and compensated overtime.
    auto bloco = [](std::int64_t saldoAnterior, std::int64_t creditos, std::int64_t compensadas) {
        ContextoConsole ctx;
        ctx.mSaldoAnteriorBH = saldoAnterior;
        ctx.mCreditosBH = creditos;
        ctx.mHorasExtrasCompensadas = compensadas;
        ctx.mHorasTrabalhadas = 480;
        ctx.mQtdEventosHE = 1;
        ctx.mEventosHE = {"25"};
        ctx.mMinutosHE = {90};
        ctx.mHorasExtras = 90;
        return BlocoTotaisCartao(ctx, OpcoesCartao{}, 0);
    };
    // Opening -2.00, final 1.30, no compensation: the bank-only box.
    QStringList l = bloco(-120, 210, 0);
    // Six rows of figures stand at indexes 2 to 7 and the closing rule comes at 8; the layouts
    // differ in what the last three of these rows hold.
    ASSERT_EQ(l.size(), 9);
    EXPECT_EQ(l[0], rule);
    EXPECT_EQ(l[2], "|Horas Trabalhadas:   8,00 | H.Extra Evento   25:   1,30 | Faltas :                       "
                    " |                                      |");
    EXPECT_EQ(l[5], "|--------------------------|                             |-Banco de Horas------------------|"
                    "                                      |");
    EXPECT_EQ(l[6], "|Horas Extras     :   1,30 |                             | Tot. Cred:   3,30  Deb:         "
                    "| -----------------------------------  |");
    EXPECT_EQ(l[7], "|Adicional Noturno:        |                             | Saldo Ant:  -2,00  Atu:    1,30 "
                    "|       Assinatura do Empregado        |");
    EXPECT_EQ(l[8], rule);
    for (const QString& s : l)
        EXPECT_EQ(s.size(), 131) << s.toStdString();
    // With compensation and the two balances not above 0: the compensation-only box.
    l = bloco(-120, 210, 30);
    EXPECT_EQ(l[5], "|--------------------------|                             |---------------------------------|"
                    "                                      |");
    EXPECT_EQ(l[6], "|Horas Extras     :   1,30 |                             | B.Horas: (+)   3,30  (-)        "
                    "| -----------------------------------  |");
    EXPECT_EQ(l[7], "|Adicional Noturno:        |                             | Compens: (+)    ,30  (-)        "
                    "|       Assinatura do Empregado        |");
    // Balances above 0 and compensation: both.
    l = bloco(60, 0, 30);
    EXPECT_EQ(l[5], "|Horas Extras     :   1,30 |                             | Tot. Cred:         Deb:         "
                    "|                                      |");
    EXPECT_EQ(l[6], "|Adicional Noturno:        |                             | Saldo Ant:   1,00  Atu:    1,00 "
                    "| -----------------------------------  |");
    EXPECT_EQ(l[7], "|--------------------------|                             | Compens: (+)    ,30  (-)        "
                    "|       Assinatura do Empregado        |");
    for (const QString& s : l)
        EXPECT_EQ(s.size(), 131) << s.toStdString();
}

TEST(CartaoPontoTest, TotalsBlockWithEightEventsAndTheMonthlyCompensation) {
    Separador sep;
    ContextoConsole ctx;
    // Makes BlocoTotaisCartao carry out the compensation itself before it prints; the test does
    // not call CompensaAtrasosHE.
    ctx.mCompensaAtrasoHEMes = QStringLiteral("S");
    ctx.mQtdEventosHE = 8;
    for (int i = 1; i <= 8; ++i) {
        ctx.mEventosHE << QString::number(i);
        // Only the first event has minutes. The other seven still take their lines, because the
        // count decides how many rows there are and not the minutes.
        ctx.mMinutosHE << (i == 1 ? 120 : 0);
    }
    ctx.mHorasExtras = 120;
    ctx.mAtrasos = ctx.mAtrasosTotal = 45;
    const QStringList l = BlocoTotaisCartao(ctx, OpcoesCartao{}, 0);
    ASSERT_EQ(l.size(), 11);  // six lines beside the totals, two more rows
    EXPECT_EQ(l[9], "|                          | H.Extra Evento    8:        |                                 |"
                    "                                      |");
    // Event 1 had 120 minutes and gave up 45, leaving 75, which is 1,15. The lateness is fully
    // paid, so its field on the next row is blank.
    EXPECT_TRUE(l[2].contains(QLatin1String("H.Extra Evento    1:   1,15")));
    EXPECT_TRUE(l[3].contains(QLatin1String("| Atrasos: ") + QString(22, ' ') + " |"));
    // 0,45 of the 2,00 paid the 0,45 of lateness.
    EXPECT_TRUE(l[7].contains(QLatin1String("Compens: (+)    ,45  (-)    ,45 |")));
}

TEST(CartaoPontoTest, VariantsCompensationLineUnderQz) {
    Separador sep;
    ContextoConsole ctx;
    ctx.mQtdEventosHE = 2;
    ctx.mEventosHE = {"5", "23"};
    ctx.mMinutosHE = {10, 300};
    ctx.mHorasExtras = 310;
    ctx.mAtrasos = ctx.mAtrasosTotal = 45;
    Apontamento d = Dia();
    d.Justificativa = 33;
    d.atual.FaltasEmHorasAbonadas = 45;
    d.atual.AtrasosAbonados = 15;
    // The day's excused absence and lateness are added, 45 + 15 = 60, and the sum is placed in the
    // context for the block to use. With justification 33 they count; the same figures under 32
    // give 0.
    ctx.mHorasSemAbate = HorasSemAbateDia(d);
    EXPECT_EQ(ctx.mHorasSemAbate, 60);
    d.Justificativa = 32;
    EXPECT_EQ(HorasSemAbateDia(d), 0);

    OpcoesCartao o;
    o.variante.qz = true;
    const QStringList l = BlocoTotaisCartao(ctx, o, 0);
    // Three rows follow the usual nine: a title, the calculation and a further rule.
    ASSERT_EQ(l.size(), 12);
    EXPECT_TRUE(l[3].contains(QLatin1String("H.Extra Evento   23:   5,00")));  // before the reductions
    EXPECT_EQ(l[9], "|Compensacao de Horas:" + QString(108, ' ') + "|");
    // The overtime is the 300 minutes of event 23 alone, 5,00 and not 5,10, because the 10 minutes
    // of event 5 are outside the compensation. Then 300 - 60 - 45 = 195 minutes remain to be paid,
    // printed as 3,15, and no lateness is left to deduct.
    EXPECT_EQ(l[10], "|Horas Extras :   5,00 - Horas Sem Abate:   1,00 - Atrasos:    ,45 = Horas Extras a Pagar:   3,15"
                     " | Atrasos a Descontar:          |");
    EXPECT_EQ(l[11], RegraCartao());
    // Without an event 1, 2, 23, 31, 39 or 80 there is no line; MAVETO only in its companies.
    ContextoConsole sem;
    sem.mQtdEventosHE = 1;
    sem.mEventosHE = {"5"};
    sem.mMinutosHE = {10};
    // The variant is still switched on here; the lack of a qualifying event alone brings the block
    // back to nine rows.
    EXPECT_EQ(BlocoTotaisCartao(sem, o, 0).size(), 9);
    Variante maveto;
    maveto.maveto = true;
    // The variant flag is not enough by itself: with the same flag set, 52 applies the rule and 53
    // does not.
    EXPECT_TRUE(RegraSemAbate(maveto, 52));
    EXPECT_FALSE(RegraSemAbate(maveto, 53));
}
