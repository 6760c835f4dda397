/*
 * Checks the preparation that comes before an employee's punches are placed. PreparaEmpregado
 * fills a DadosEmpregado with the badge, the range of staged rows under that badge, the candidate
 * schedules and the span of the working day. IniciaDia then reads it to reset and fill a DadosDia
 * for one date, and returns false for a day outside the contract; TerminaDia closes the day by
 * dropping the first-day mark. The steps share the context, the register tables and the staging
 * given to the constructor, and report lines are read back from the context. Most tests are tables
 * of cases run in a loop.
 */
#include "PassosTeste.h"
#include "import/PreparacaoEmpregado.h"
#include <gtest/gtest.h>

using namespace passos;

namespace {

// One employee with code 10: how he is identified, the variant, his plate and licence, and the two
// badges that must come out.
struct CasoCracha {
    const char* caso;
    const char* id;
    const char* especial;
    qint64 chapa;
    const char* habilitacao;
    qint64 cracha;       // expected mCracha
    qint32 secundario;   // expected mCrachaSecundario
};

} // namespace

TEST(PreparacaoEmpregado, BadgeByKindAndVariant) {
    // A plate or licence replaces the code only when it gives a number other than 0: "00123" reads
    // as 123, while "000" and blanks leave 10. TEMBRIS keeps the code and puts the plate beside it
    // as a second badge, except when both are the same number.
    const CasoCracha casos[] = {
        {"code", "CODIGO", "", 45, "123", 10, 0},
        {"plate", "CHAPA", "", 45, "", 45, 0},
        {"plate 0 keeps the code", "CHAPA", "", 0, "", 10, 0},
        {"licence", "HABILITACAO", "", 0, "00123", 123, 0},
        {"licence 0 keeps the code", "HABILITACAO", "", 0, "000", 10, 0},
        {"licence blank keeps the code", "HABILITACAO", "", 0, "   ", 10, 0},
        {"QZ licence", "CODIGO", "QZ", 0, "00123", 123, 0},
        {"MAVETO licence", "CODIGO", "MAVETO", 0, " 77", 77, 0},
        {"VORANDE plate", "CODIGO", "VORANDE", 45, "", 45, 0},
        {"plate wins over licence", "HABILITACAO", "VORANDE", 45, "123", 45, 0},
        {"TEMBRIS second badge", "CODIGO", "TEMBRIS", 77, "", 10, 77},
        {"TEMBRIS plate equal to the code", "CODIGO", "TEMBRIS", 10, "", 10, 0},
        // Past single precision: the badge stays exact.
        {"plate 16777217", "CHAPA", "", 16777217, "", 16777217, 0},
    };
    // There is one staged row for each badge a case can end with, so the row found tells which
    // badge was used. 16777216 is there because 16777217 rounds to it in single precision, and a
    // badge that passed through a float would take the neighbour's punch.
    const TabelaAuxiliar aux = Auxiliar({{10, "20240304", "08.00"}, {45, "20240304", "08.01"},
                                         {77, "20240304", "08.02"}, {123, "20240304", "08.03"},
                                         {16777216, "20240304", "08.04"}, {16777217, "20240304", "08.05"}});
    TabelasImportacao tabelas;
    for (const CasoCracha& c : casos) {
        SCOPED_TRACE(c.caso);
        // The employee has no schedule and the tables are empty, so the cases differ in nothing
        // but the badge.
        ContextoImportacao ctx = Contexto("3");
        ctx.ambiente.variante = Variante::de(QString::fromLatin1(c.especial));
        ctx.mIdEmpregado = QString::fromLatin1(c.id);
        EmpregadoExecucao e = Empregado(10);
        e.NumeroChapa = c.chapa;
        e.HabilitacaoProfissional = QString::fromLatin1(c.habilitacao);
        DadosEmpregado emp;
        PreparacaoEmpregado p(ctx, tabelas, aux);
        ASSERT_TRUE(p.PreparaEmpregado(e, emp));
        EXPECT_EQ(emp.mCracha, c.cracha);
        EXPECT_EQ(emp.mCrachaSecundario, c.secundario);
        // The staged punches are those of the badge that matches the staging.
        ASSERT_EQ(emp.mFaixa.fim - emp.mFaixa.primeira, 1);
        // With TEMBRIS both 10 and 77 have a staged row, and 77's is the one expected: the second
        // badge, when there is one, is what the staging is searched with.
        EXPECT_EQ(aux.linha(emp.mFaixa.primeira).marcacao.Cracha, c.secundario > 0 ? c.secundario : c.cracha);
        // A badge that fits the staging column leaves no message, nor does falling back to the
        // code.
        EXPECT_TRUE(ctx.relatorio.linhas.isEmpty());
    }
}

TEST(PreparacaoEmpregado, TextBadgesByKind) {
    // The argument makes a staging keyed by text badges, which is what PIS and CPF need.
    TabelaAuxiliar aux(true);
    MarcacaoLida pis, cpf;
    pis.CrachaTexto = QStringLiteral("12345678901");
    cpf.CrachaTexto = QStringLiteral("98765432100");
    pis.Data = cpf.Data = QStringLiteral("20240304");
    pis.Hora = cpf.Hora = QStringLiteral("08.00");
    aux.carrega({pis, cpf});
    TabelasImportacao tabelas;
    for (const char* id : {"PIS", "CPF"}) {
        SCOPED_TRACE(id);
        ContextoImportacao ctx = Contexto();
        ctx.mIdEmpregado = QString::fromLatin1(id);
        EmpregadoExecucao e = Empregado(10, 1);
        e.PISNumero = QStringLiteral("12345678901");
        e.CPFNumero = QStringLiteral("98765432100 ");  // padding of a fixed-width column
        DadosEmpregado emp;
        ASSERT_TRUE(PreparacaoEmpregado(ctx, tabelas, aux).PreparaEmpregado(e, emp));
        // The numeric badge stays the employee's code even when the lookup goes by text.
        EXPECT_EQ(emp.mCracha, 10);
        const bool ehPis = QLatin1String(id) == QLatin1String("PIS");
        // The text badge equals the employee's field as it stands, while the staged CPF found
        // below has no trailing blank. The padding must therefore not count in the lookup.
        EXPECT_EQ(emp.mCrachaTexto, ehPis ? e.PISNumero : e.CPFNumero);
        ASSERT_EQ(emp.mFaixa.fim - emp.mFaixa.primeira, 1);
        EXPECT_EQ(aux.linha(emp.mFaixa.primeira).marcacao.CrachaTexto, ehPis ? pis.CrachaTexto : cpf.CrachaTexto);
    }
}

// A badge the staging column cannot hold is reported; the employee keeps his days, without
// punches.
TEST(PreparacaoEmpregado, BadgeThatDoesNotFitTheStagingIsReported) {
    // The numeric badges are chosen so that losing the high bits would land on a staged row:
    // 3000000000 - 4294967296 = -1294967296, 5000000000 - 4294967296 = 705032704, and 99999999999
    // less 23 times 4294967296 is 1215752191. An empty range below then proves that the badge was
    // refused and not cut.
    struct Caso {
        const char* caso;
        const char* id;
        const char* especial;
        qint64 chapa;
        const char* habilitacao;
        const char* pis;
        const char* cracha;  // as the report names it
    } casos[] = {
        {"plate past 32 bits", "CHAPA", "", 3000000000LL, "", "", "3000000000"},
        {"licence past 32 bits", "HABILITACAO", "", 0, "99999999999", "", "99999999999"},
        {"TEMBRIS second badge past 32 bits", "CODIGO", "TEMBRIS", 5000000000LL, "", "", "5000000000"},
        {"PIS of 12 characters", "PIS", "", 0, "", "123456789012", "123456789012"},
    };
    // The badges cut to 32 bits are staged too: none of them may be taken for the employee's.
    TabelaAuxiliar numerica = Auxiliar({{10, "20240304", "08.00"}, {-1294967296, "20240304", "09.00"},
                                        {705032704, "20240304", "09.00"}, {1215752191, "20240304", "09.00"}});
    // Holds the first 11 characters of the 12-character PIS, so a text badge cut to the column's
    // width would wrongly find this row.
    TabelaAuxiliar texto(true);
    MarcacaoLida m;
    m.CrachaTexto = QStringLiteral("12345678901");
    m.Data = QStringLiteral("20240304");
    m.Hora = QStringLiteral("08.00");
    texto.carrega({m});
    TabelasImportacao tabelas;
    // Gives the employee a schedule, so that the count of 1 below shows that the rest of his
    // preparation still went through.
    Adiciona(tabelas, Horario(1, Semana("08:00", "12:00", "13:00", "17:00")));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        ContextoImportacao ctx = Contexto();
        ctx.ambiente.variante = Variante::de(QString::fromLatin1(c.especial));
        ctx.mIdEmpregado = QString::fromLatin1(c.id);
        EmpregadoExecucao e = Empregado(10, 1);
        e.NumeroChapa = c.chapa;
        e.HabilitacaoProfissional = QString::fromLatin1(c.habilitacao);
        e.PISNumero = QString::fromLatin1(c.pis);
        DadosEmpregado emp;
        // The staging has to be of the kind the identification asks for: text for PIS, numeric for
        // the others here.
        const TabelaAuxiliar& aux = CrachaTexto(ctx.mIdEmpregado) ? texto : numerica;
        // A badge that does not fit is no reason to leave the employee out, so the result is still
        // true.
        ASSERT_TRUE(PreparacaoEmpregado(ctx, tabelas, aux).PreparaEmpregado(e, emp));
        EXPECT_TRUE(emp.mFaixa.vazia());
        EXPECT_EQ(emp.mQuantidadeHorarios, 1);
        // One line per employee, and the check keeps the index below within the list.
        ASSERT_EQ(ctx.relatorio.linhas.size(), 1);
        // The message carries the badge in full, and in the TEMBRIS case it names the second
        // badge, 5000000000, not the code 10.
        EXPECT_EQ(ctx.relatorio.linhas[0],
                  QStringLiteral("Empregado: 10 - FULANO - Crachá %1 fora do limite da tabela de importação: "
                                 "nenhuma marcação importada.")
                      .arg(QLatin1String(c.cracha)));
    }
}

// Candidates come from the first source that has one: the employee's own schedule followed by his
// alternatives, then his place in the structure, then the company's default. Zeros are skipped,
// but a code listed twice stays twice and an unregistered code stays too.
TEST(PreparacaoEmpregado, CandidateSchedulesAndFallbacks) {
    struct Caso {
        const char* caso;
        int horarioTrabalho;
        std::array<int, 6> apontamento;
        const char* estrutura;
        int empresaDoNo;       // the company of the structure nodes
        // When false, the structure is not consulted: 1203 would climb to schedule 4, yet the
        // company's 6 is expected.
        bool estruturasAbertas;
        int horarioEmpresa;
        bool todasEmpresas;
        std::vector<int> candidatos;
        // This is the first candidate, or 0 without one. The exception is 15, which is not
        // registered: the current schedule is then 2, the lowest code registered, and not the next
        // candidate 3.
        int atual;
    } casos[] = {
        {"own schedules in order", 3, {0, 7, 0, 0, 0, 0}, "1203", 1, true, 6, false, {3, 7}, 3},
        {"a code listed twice", 3, {3, 0, 0, 0, 0, 7}, "1203", 1, true, 6, false, {3, 3, 7}, 3},
        {"first code not a schedule", 15, {3, 0, 0, 0, 0, 0}, "1203", 1, true, 6, false, {15, 3}, 2},
        {"only an alternative", 0, {0, 0, 0, 0, 0, 7}, "1203", 1, true, 6, false, {7}, 7},
        {"the node's own", 0, {}, "1204", 1, true, 6, false, {5}, 5},
        {"climbs to the parent", 0, {}, "1203", 1, true, 6, false, {4}, 4},
        {"climbs to the first level", 0, {}, "2301", 1, true, 6, false, {2}, 2},
        {"company default", 0, {}, "3301", 1, true, 6, false, {6}, 6},
        {"no structure selection", 0, {}, "1203", 1, false, 6, false, {6}, 6},
        {"no candidate at all", 0, {}, "3301", 1, true, 0, false, {}, 0},
        {"another company's node", 0, {}, "1203", 3, true, 6, true, {6}, 6},
    };
    TabelasImportacao tabelas;
    // These are the codes the cases may resolve to, leaving 15 out on purpose. They share the same
    // times, so the span checked at the end is the same for every case.
    for (int c : {2, 3, 4, 5, 6, 7}) Adiciona(tabelas, Horario(c, Semana("08:00", "12:00", "13:00", "17:00")));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        ContextoImportacao ctx = Contexto();
        // Level sizes of 1, 1 and 2 characters split 1203 into 1, 12 and 1203. The climb drops one
        // level at a time: 1203 has no schedule, so 12 gives 4; 2301 is not registered and 23 has
        // none, so 2 gives 2.
        ctx.mTamanhoNivel = {1, 1, 2, 0, 0, 0};
        ctx.mHorarioEmpresa = c.horarioEmpresa;
        ctx.mTodasEmpresas = c.todasEmpresas;
        tabelas.estruturasAbertas = c.estruturasAbertas;
        // The tables outlive one case, so this call has to replace the earlier nodes. If the nodes
        // of company 1 stayed, the last case would find schedule 4 through them instead of falling
        // to the company's 6.
        tabelas.defineEstruturas({{c.empresaDoNo, QStringLiteral("1"), {}, 0},
                                  {c.empresaDoNo, QStringLiteral("12"), {}, 4},
                                  {c.empresaDoNo, QStringLiteral("1203"), {}, 0},
                                  {c.empresaDoNo, QStringLiteral("1204"), {}, 5},
                                  {c.empresaDoNo, QStringLiteral("2"), {}, 2},
                                  {c.empresaDoNo, QStringLiteral("23"), {}, 0},
                                  {c.empresaDoNo, QStringLiteral("3"), {}, 0}});
        EmpregadoExecucao e = Empregado(10, c.horarioTrabalho);
        e.CodigoEmpresa = 1;
        e.HorarioApontamento = c.apontamento;
        // The two blanks stand for a padded column; the structure lookup must match the code
        // without them.
        e.EstruturaOrganizacional = QString::fromLatin1(c.estrutura) + QStringLiteral("  ");
        DadosEmpregado emp;
        const TabelaAuxiliar aux;
        ASSERT_TRUE(PreparacaoEmpregado(ctx, tabelas, aux).PreparaEmpregado(e, emp));
        // The codes sit in a fixed array with a separate count, so only the counted part is
        // compared, in order.
        EXPECT_EQ(std::vector<int>(emp.mCodigosHorario.begin(), emp.mCodigosHorario.begin() + emp.mQuantidadeHorarios),
                  c.candidatos);
        // Slots past the count must be 0, so that a code from elsewhere cannot be read as a
        // candidate.
        EXPECT_TRUE(std::all_of(emp.mCodigosHorario.begin() + emp.mQuantidadeHorarios, emp.mCodigosHorario.end(),
                                [](int x) { return x == 0; }));
        EXPECT_EQ(emp.mHorarioAtual, c.atual);
        // 08:00 to 17:00 is 540 minutes, raised to the minimum of 660; the case without candidates
        // gets the same 660.
        EXPECT_EQ(emp.mDuracaoJornada, 660);
    }
}

TEST(PreparacaoEmpregado, WithoutScheduleAndBoxUntickedTheEmployeeIsLeftOut) {
    TabelasImportacao tabelas;
    Adiciona(tabelas, Horario(1, Semana("08:00", "12:00", "13:00", "17:00")));
    ContextoImportacao ctx = Contexto();
    ctx.opcoes.importaSemHorario = false;
    // A company default exists, yet it does not save the employee: with the box unticked he needs
    // a schedule that is his own.
    ctx.mHorarioEmpresa = 1;
    const TabelaAuxiliar aux;
    DadosEmpregado emp;
    PreparacaoEmpregado p(ctx, tabelas, aux);
    EXPECT_FALSE(p.PreparaEmpregado(Empregado(10, 0), emp));
    // The refusal is also left in the employee's data, with no line in the report.
    EXPECT_FALSE(emp.mSelecionado);
    EXPECT_TRUE(ctx.relatorio.linhas.isEmpty());
    // With a schedule of his own the box does not matter.
    EXPECT_TRUE(p.PreparaEmpregado(Empregado(11, 1), emp));
}

TEST(PreparacaoEmpregado, NoScheduleTableOrAccessModeGivesNoCandidate) {
    const TabelaAuxiliar aux;
    DadosEmpregado emp;
    TabelasImportacao vazias;
    ContextoImportacao ctx = Contexto();
    // With no schedule registered at all, even the employee's own code 3 is no candidate. This
    // differs from an unknown code beside registered ones, which stays in the list.
    ASSERT_TRUE(PreparacaoEmpregado(ctx, vazias, aux).PreparaEmpregado(Empregado(10, 3), emp));
    EXPECT_EQ(emp.mQuantidadeHorarios, 0);

    TabelasImportacao tabelas;
    // This day spans 07:00 to 19:30, 750 minutes. Getting 660 below shows that access mode did not
    // read the schedule.
    Adiciona(tabelas, Horario(3, Semana("07:00", "12:00", "13:00", "19:30")));
    ContextoImportacao acessos = Contexto("3");
    ASSERT_TRUE(PreparacaoEmpregado(acessos, tabelas, aux).PreparaEmpregado(Empregado(10, 3), emp));
    EXPECT_EQ(emp.mQuantidadeHorarios, 0);
    EXPECT_EQ(emp.mDuracaoJornada, 660);
}

// The span runs from the first entry to the last exit, and the second time serves as exit when
// there is no second shift. An exit before the entry falls on the next day: 14:00 to 02:00 is 720.
// Sunday's times count when it has them, otherwise Monday's, and anything under 660, or a day with
// no exit, becomes 660.
TEST(PreparacaoEmpregado, SpanOfTheWorkingDay) {
    struct Caso {
        const char* caso;
        QString uteis, domingo;
        int duracao;
    } casos[] = {
        {"Sunday blank, Monday's 588 raised", Semana("08:00", "12:00", "13:00", "17:48"), SemanaVazia(), 660},
        {"Sunday first", Semana("08:00", "12:00", "13:00", "17:00"), Semana("07:00", "12:00", "13:00", "19:30"), 750},
        {"across midnight", Semana("22:00", "02:00", "03:00", "06:00"), SemanaVazia(), 660},
        {"no second shift", Semana("06:00", "18:00"), SemanaVazia(), 720},
        {"night without second shift", Semana("14:00", "02:00"), SemanaVazia(), 720},
        {"entry only", Semana("08:00"), SemanaVazia(), 660},
        {"no weekday worked", SemanaVazia(), QString(), 660},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        TabelasImportacao tabelas;
        // Saturday stays blank, so the times can come from Sunday or the weekdays alone. In the
        // last case Sunday is a null text, which must pass for a blank day.
        Adiciona(tabelas, Horario(1, c.uteis, SemanaVazia(), c.domingo));
        ContextoImportacao ctx = Contexto();
        const TabelaAuxiliar aux;
        DadosEmpregado emp;
        ASSERT_TRUE(PreparacaoEmpregado(ctx, tabelas, aux).PreparaEmpregado(Empregado(10, 1), emp));
        EXPECT_EQ(emp.mDuracaoJornada, c.duracao);
        // The mark is set by the preparation and stays until TerminaDia.
        EXPECT_TRUE(emp.mPrimeiroDia);
    }
}

// The exit day is a worked day of its company; the day of a transfer (the destination's
// admission on the exit day) belongs to the destination alone.
TEST(PreparacaoEmpregado, ContractDropsDaysBeforeAdmissionAndAfterTheExitDay) {
    // Dates are "yyyyMMdd" texts, and an empty or blank one sets no limit. The admission day
    // itself is worked. Mode 3 ignores both limits: day 25 is processed although the exit was on
    // day 20.
    struct Caso {
        const char* modo;
        const char* admissao;
        const char* rescisao;
        int dia;  // of March 2024
        bool processado;
        // Defaults to false, so a row names it just when the exit is a transfer.
        bool transferido = false;
    } casos[] = {
        {"1", "20240310", "", 9, false},  {"1", "20240310", "", 10, true},
        {"5", "20240310", "", 9, false},  {"1", "", "20240320", 19, true},
        {"1", "", "20240320", 20, true},  {"1", "", "20240320", 21, false},
        {"5", "", "20240320", 20, true},  {"1", "", "20240320", 20, false, true},
        {"1", "", "20240320", 19, true, true},
        {"1", "  ", "  ", 1, true},       {"3", "20240310", "20240320", 25, true},
    };
    TabelasImportacao tabelas;
    Adiciona(tabelas, Horario(1, Semana("08:00", "12:00", "13:00", "17:00")));
    const TabelaAuxiliar aux;
    for (const Caso& c : casos) {
        // The three texts go in one call and the number in a second one, because the form of arg
        // that takes several values accepts strings only.
        SCOPED_TRACE(QStringLiteral("mode %1, admission %2, exit %3, day %4")
                         .arg(QLatin1String(c.modo), QLatin1String(c.admissao), QLatin1String(c.rescisao))
                         .arg(c.dia)
                         .toStdString());
        ContextoImportacao ctx = Contexto(c.modo);
        EmpregadoExecucao e = Empregado(10, 1);
        e.DataAdmissao = QString::fromLatin1(c.admissao);
        e.RescisaoDataSaida = QString::fromLatin1(c.rescisao);
        // A transfer is looked up by company and employee code together. It takes away the exit
        // day, 20, and leaves day 19 as it was.
        if (c.transferido) ctx.mSaidaPorTransferencia = {{e.CodigoEmpresa, e.CodigoEmpregado}};
        PreparacaoEmpregado p(ctx, tabelas, aux);
        DadosEmpregado emp;
        ASSERT_TRUE(p.PreparaEmpregado(e, emp));
        DadosDia d;
        EXPECT_EQ(p.IniciaDia(e, emp, QDate(2024, 3, c.dia), d), c.processado);
        // The answer is also kept in the day's data, and the two must agree.
        EXPECT_EQ(d.mSelecionado, c.processado);
    }
}

// The weekday goes from "1" for Sunday to "7" for Saturday. A day with no time at all gives four
// empty texts, but one blank time among filled ones keeps the register's "  :  ". The reference is
// the day's own times unless these are blank or 00:00 throughout; then it is Monday's, which may
// be blank as well.
TEST(PreparacaoEmpregado, DayStartTakesTheWeekdayTimesAndTheReference) {
    struct Caso {
        const char* caso;
        QString uteis, domingo;
        QDate dia;
        const char* diaSemana;
        // They differ for the Sunday of 00:00 times: the day keeps its 00:00 while the reference
        // takes Monday's 22:00 to 06:00.
        std::array<QString, 4> horario, referencia;
    } casos[] = {
        {"Monday", Semana("08:00", "12:00", "13:00", "17:00"), SemanaVazia(), QDate(2024, 3, 4), "2",
         Tempos("08:00", "12:00", "13:00", "17:00"), Tempos("08:00", "12:00", "13:00", "17:00")},
        {"a blank time keeps its form", Semana("08:00", "12:00"), SemanaVazia(), QDate(2024, 3, 8), "6",
         Tempos("08:00", "12:00", "  :  ", "  :  "), Tempos("08:00", "12:00", "  :  ", "  :  ")},
        {"blank Sunday measures against Monday", Semana("08:00", "12:00", "13:00", "17:00"), SemanaVazia(),
         QDate(2024, 3, 3), "1", Tempos("", "", "", ""), Tempos("08:00", "12:00", "13:00", "17:00")},
        {"Sunday of 00:00 times", Semana("22:00", "02:00", "03:00", "06:00"),
         Semana("00:00", "00:00", "00:00", "00:00"), QDate(2024, 3, 3), "1",
         Tempos("00:00", "00:00", "00:00", "00:00"), Tempos("22:00", "02:00", "03:00", "06:00")},
        {"Monday blank too", SemanaVazia(), SemanaVazia(), QDate(2024, 3, 3), "1", Tempos("", "", "", ""),
         Tempos("", "", "", "")},
        {"Saturday", SemanaVazia(), SemanaVazia(), QDate(2024, 3, 9), "7", Tempos("", "", "", ""),
         Tempos("", "", "", "")},
    };
    const TabelaAuxiliar aux;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        TabelasImportacao tabelas;
        Adiciona(tabelas, Horario(1, c.uteis, SemanaVazia(), c.domingo));
        ContextoImportacao ctx = Contexto();
        const EmpregadoExecucao e = Empregado(10, 1);
        PreparacaoEmpregado p(ctx, tabelas, aux);
        DadosEmpregado emp;
        ASSERT_TRUE(p.PreparaEmpregado(e, emp));
        DadosDia d;
        // Leftovers of a previous day, which IniciaDia has to clear before filling in the new one.
        d.mMarcacoes.fill(QStringLiteral("07.00"));
        d.mJustificativaMarcacao.fill(99);
        d.mObservacoes = QStringLiteral("FOLGA");
        ASSERT_TRUE(p.IniciaDia(e, emp, c.dia, d));
        EXPECT_EQ(d.data, c.dia);
        EXPECT_EQ(d.mDiaSemana, QLatin1String(c.diaSemana));
        EXPECT_EQ(d.mHorarioDia, c.horario);
        EXPECT_EQ(d.mHorarioReferencia, c.referencia);
        EXPECT_TRUE(d.mObservacoes.isEmpty());
        EXPECT_TRUE(Preenchidas(d.mMarcacoes).isEmpty());
        // The last slot is looked at, so the clearing has to reach the end of the array.
        EXPECT_EQ(d.mJustificativaMarcacao[23], 0);
    }
}

TEST(PreparacaoEmpregado, DayStartWithoutCandidateOrInAccessModeHasNoTimes) {
    TabelasImportacao tabelas;
    Adiciona(tabelas, Horario(1, Semana("08:00", "12:00", "13:00", "17:00")));
    const TabelaAuxiliar aux;
    for (const char* modo : {"1", "3"}) {
        SCOPED_TRACE(modo);
        ContextoImportacao ctx = Contexto(modo);
        // In mode 1 the employee has no schedule; in mode 3 he has schedule 1, which must not be
        // used. Both ways the day is still started, with its times empty.
        const EmpregadoExecucao e = Empregado(10, modo[0] == '1' ? 0 : 1);
        PreparacaoEmpregado p(ctx, tabelas, aux);
        DadosEmpregado emp;
        ASSERT_TRUE(p.PreparaEmpregado(e, emp));
        DadosDia d;
        ASSERT_TRUE(p.IniciaDia(e, emp, QDate(2024, 3, 4), d));
        EXPECT_EQ(d.mHorarioDia, Tempos("", "", "", ""));
        EXPECT_EQ(d.mHorarioReferencia, Tempos("", "", "", ""));
    }
}

TEST(PreparacaoEmpregado, ProgressAndTheFirstDay) {
    TabelasImportacao tabelas;
    const TabelaAuxiliar aux;
    ContextoImportacao ctx = Contexto("3");
    ExecucaoRoteiro ui;
    // The context keeps just the address, so the object has to live through the calls below.
    ctx.execucao = &ui;
    const EmpregadoExecucao e = Empregado(123);
    PreparacaoEmpregado p(ctx, tabelas, aux);
    DadosEmpregado emp;
    ASSERT_TRUE(p.PreparaEmpregado(e, emp));
    DadosDia d;
    p.IniciaDia(e, emp, QDate(2024, 3, 5), d);
    // A single caption is expected, with the employee's code and the date as day, month and year:
    // starting the day announces it, preparing the employee does not.
    EXPECT_EQ(ui.legendasDe(PainelExecucao::Progresso),
              QStringList{QStringLiteral("Enquadrando Horários: 123-05/03/2024")});
    // Starting a day leaves the mark alone; closing the day is what takes it off.
    EXPECT_TRUE(emp.mPrimeiroDia);
    PreparacaoEmpregado::TerminaDia(emp);
    EXPECT_FALSE(emp.mPrimeiroDia);
}

// A day's start leaves no member of the day before: every one as a new day has it, the
// empty texts null as well, whatever the fitting, the placement or the excuses put there.
TEST(PreparacaoEmpregado, DayStartLeavesNothingOfTheDayBefore) {
    // Every member set here gets a value a new day does not have. A member added to DadosDia has
    // to be set here and compared below for this test to watch over it.
    DadosDia d;
    d.data = QDate(2024, 3, 4);
    d.mDiaSemana = QStringLiteral("2");
    d.mSelecionado = d.mDiaNovo = d.mViraDia = true;
    d.mFeriado = d.mFolga = d.mFerias = QStringLiteral("S");
    d.mObservacoes = QStringLiteral("FERIAS");
    d.mMotivoAfastamento = QStringLiteral("03");
    for (auto* textos : {&d.mHorarioDia, &d.mHorarioReferencia})
        textos->fill(QStringLiteral("08:00"));
    for (auto* textos : {&d.mMarcacoes, &d.mMarcacoesTratadas, &d.mMarcacoesGravadas, &d.mRelogioMarcacao})
        textos->fill(QString());
    // One used slot per array, at a different place in each: last, first, middle and sixth. A
    // clearing that stops at the first blank slot would miss those that have blanks before them.
    d.mMarcacoes[23] = d.mMarcacoesTratadas[0] = d.mMarcacoesGravadas[11] = d.mRelogioMarcacao[5] = QStringLiteral("07.00");
    d.mJustificativaMarcacao.fill(99);
    d.limpa();
    const DadosDia novo;
    EXPECT_EQ(d.data, novo.data);
    EXPECT_EQ(d.mSelecionado, novo.mSelecionado);
    EXPECT_EQ(d.mDiaNovo, novo.mDiaNovo);
    EXPECT_EQ(d.mViraDia, novo.mViraDia);
    EXPECT_EQ(d.mJustificativaMarcacao, novo.mJustificativaMarcacao);
    // QString takes a null and an empty text as equal, so the null state has to be compared
    // separately.
    const auto igual = [](const QString& a, const QString& b) { return a == b && a.isNull() == b.isNull(); };
    for (const auto& [a, b] : {std::pair(&d.mDiaSemana, &novo.mDiaSemana), std::pair(&d.mFeriado, &novo.mFeriado),
                               std::pair(&d.mFolga, &novo.mFolga), std::pair(&d.mFerias, &novo.mFerias),
                               std::pair(&d.mObservacoes, &novo.mObservacoes),
                               std::pair(&d.mMotivoAfastamento, &novo.mMotivoAfastamento)})
        EXPECT_TRUE(igual(*a, *b)) << a->toStdString();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(igual(d.mHorarioDia[i], novo.mHorarioDia[i])) << i;
        EXPECT_TRUE(igual(d.mHorarioReferencia[i], novo.mHorarioReferencia[i])) << i;
    }
    for (int i = 0; i < 24; ++i) {
        EXPECT_TRUE(igual(d.mMarcacoes[i], novo.mMarcacoes[i])) << i;
        EXPECT_TRUE(igual(d.mMarcacoesTratadas[i], novo.mMarcacoesTratadas[i])) << i;
        EXPECT_TRUE(igual(d.mMarcacoesGravadas[i], novo.mMarcacoesGravadas[i])) << i;
        EXPECT_TRUE(igual(d.mRelogioMarcacao[i], novo.mRelogioMarcacao[i])) << i;
    }
}
