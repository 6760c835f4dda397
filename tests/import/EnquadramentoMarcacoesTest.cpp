/*
 * Checks which punches end up in which day when an employee's days are walked in order. Percurso
 * builds the tables and the staging rows, then runs preparation, classification and fitting for
 * each date while one employee state is carried from day to day. A punch taken by one day is
 * marked in the shared staging table, so the next day no longer sees it. The cases therefore
 * depend on the start date and on the days walked before, not only on the punches of one date.
 */
#include "PassosTeste.h"
#include "import/ClassificacaoDia.h"
#include "import/EnquadramentoMarcacoes.h"
#include "import/PreparacaoEmpregado.h"
#include <gtest/gtest.h>

using namespace passos;

namespace {

const QString kDiurno = Semana("08:00", "12:00", "13:00", "17:00");
// The second, third and fourth times are smaller than the first because they fall on the next
// date.
const QString kNoturno = Semana("22:00", "02:00", "03:00", "06:00");

// One employee's days walked as the run walks them: day start, classification, fitting, day
// end. Gives the filled slots of each day.
struct Percurso {
    ContextoImportacao ctx;
    TabelasImportacao tabelas;
    TabelaAuxiliar aux;
    // The code 10 is the badge number the cases use for this employee's punches.
    EmpregadoExecucao empregado = Empregado(10, 1);
    DadosEmpregado emp;
    QVector<DadosDia> dias;

    // The punches come by value since two more are appended. A null Sunday means the same times as
    // the other days; a blank but non-null text, as from SemanaVazia, really gives Sunday other
    // times.
    Percurso(const char* modo, const QString& horario, QVector<Batida> batidas, const QString& domingo = QString())
        : ctx(Contexto(modo)) {
        Adiciona(tabelas, Horario(1, horario, horario, domingo.isNull() ? horario : domingo));
        // Another badge's punches right after the employee's belong to nobody here.
        batidas << Batida{11, "20240305", "00.10", "S"} << Batida{11, "20240306", "05.00", "S"};
        aux = Auxiliar(batidas);
    }

    // The helpers are built here and not in the constructor, so a test can still change the
    // employee, the calendar or the tables between building a Percurso and walking it. The result
    // has one entry for each date, also when the day could not be started, so its index is the
    // offset from the first date.
    QVector<QStringList> Percorre(QDate de, int quantos, const char* sentidoEntrada = "") {
        PreparacaoEmpregado preparacao(ctx, tabelas, aux);
        ClassificacaoDia classificacao(tabelas);
        EnquadramentoMarcacoes enquadramento(ctx, tabelas, aux, QString::fromLatin1(sentidoEntrada));
        QVector<QStringList> r;
        // An employee who cannot be prepared gives no days at all, which differs from days without
        // punches.
        if (!preparacao.PreparaEmpregado(empregado, emp)) return r;
        for (QDate dia = de; dia < de.addDays(quantos); dia = dia.addDays(1)) {
            DadosDia d;
            if (preparacao.IniciaDia(empregado, emp, dia, d)) {
                // Mode "3" goes from day start straight to fitting, without classification.
                if (ctx.opcoes.modo != QLatin1String("3")) classificacao.Classifica(empregado, d);
                enquadramento.Enquadra(empregado, emp, d);
            }
            // Runs even when IniciaDia refuses the date, so the state handed to the next day is
            // always closed.
            PreparacaoEmpregado::TerminaDia(emp);
            r << Preenchidas(d.mMarcacoes);
            dias << d;
        }
        return r;
    }
};

const QDate kSegunda(2024, 3, 4);

} // namespace

TEST(EnquadramentoMarcacoes, JourneysAcrossMidnightDirectionsAndTheFirstDay) {
    struct Caso {
        const char* caso;
        QString horario;
        // Direction code that marks an entry; empty means directions are not used and then 00.30 S
        // closes nothing. The " E " and "E  " case shows that surrounding blanks do not matter.
        const char* sentidoEntrada;
        QVector<Batida> batidas;
        QVector<QStringList> esperado;  // from Monday 4 March on
        // First date walked, and so the first day of the period. It decides the fate of a leading
        // 06.02 on a night schedule: starting on Monday leaves only 21.58, starting on Sunday lets
        // Monday keep 06.02, 15.00 and 21.58, even with admission on Monday.
        QDate inicio = kSegunda;
        const char* admissao = "";
        // Sunday's times when they differ; nullptr repeats the weekday times.
        const char* domingo = nullptr;
        // Makes Monday a day off. The night's 05.50 must still go to Monday, though the day has no
        // working times of its own.
        bool folga = false;
    } casos[] = {
        {"day journey; the repeat is not taken", kDiurno, "",
         {{10, "20240304", "07.58"}, {10, "20240304", "12.01"}, {10, "20240304", "12.59"},
          {10, "20240304", "17.03"}, {10, "20240304", "17.03"}},
         {Lista({"07.58", "12.01", "12.59", "17.03"}), {}}},
        {"night journey takes the next morning, which the next day skips", kNoturno, "",
         {{10, "20240304", "21.55"}, {10, "20240305", "06.04"}, {10, "20240305", "21.50"},
          {10, "20240306", "05.58"}},
         {Lista({"21.55", "06.04"}), Lista({"21.50", "05.58"}), {}}},
        {"a later entry far from the night's end is the next journey", kNoturno, "E",
         {{10, "20240304", "21.55", "E"}, {10, "20240305", "06.04", "S"}, {10, "20240305", "13.00", "E"}},
         {Lista({"21.55", "06.04"}), Lista({"13.00"})}},
        {"an exit after midnight closes the open pair", kDiurno, "E",
         {{10, "20240304", "08.00", "E"}, {10, "20240305", "00.30", "S"}},
         {Lista({"08.00", "00.30"}), {}}},
        {"without directions the day keeps to its date", kDiurno, "",
         {{10, "20240304", "08.00", "E"}, {10, "20240305", "00.30", "S"}},
         {Lista({"08.00"}), Lista({"00.30"})}},
        {"no open pair to close", kDiurno, "E",
         {{10, "20240304", "08.00", "E"}, {10, "20240304", "17.00", "S"}, {10, "20240305", "00.30", "S"}},
         {Lista({"08.00", "17.00"}), Lista({"00.30"})}},
        {"an entry after midnight starts the next journey", kDiurno, " E ",
         {{10, "20240304", "08.00", "E"}, {10, "20240305", "00.30", "E  "}},
         {Lista({"08.00"}), Lista({"00.30"})}},
        {"first day: the end of the night before is not taken", kNoturno, "",
         {{10, "20240304", "06.02"}, {10, "20240304", "21.58"}},
         {Lista({"21.58"}), {}}},
        {"first day: a journey's first punch needs a journey's gap", kNoturno, "",
         {{10, "20240304", "06.02"}, {10, "20240304", "15.00"}, {10, "20240304", "21.58"}},
         {Lista({"21.58"})}},
        {"the first-day rule is the period's, not the contract's", kNoturno, "",
         {{10, "20240304", "06.02"}, {10, "20240304", "15.00"}, {10, "20240304", "21.58"}},
         {{}, Lista({"06.02", "15.00", "21.58"})}, kSegunda.addDays(-1), "20240304"},
        {"a schedule without second shift ends at its interval out", Semana("22:00", "02:00"), "",
         {{10, "20240304", "22.00"}, {10, "20240305", "02.05"}},
         {Lista({"22.00", "02.05"}), {}}},
        {"a day off measures against the reference", kNoturno, "",
         {{10, "20240304", "22.00"}, {10, "20240305", "05.50"}},
         {Lista({"22.00", "05.50"}), {}}, kSegunda, "", nullptr, true},
        {"a Sunday of 00:00 times measures against Monday", kNoturno, "",
         {{10, "20240303", "22.00"}, {10, "20240304", "06.00"}},
         {Lista({"22.00", "06.00"}), {}}, kSegunda.addDays(-1), "", "00:0000:0000:0000:00"},
        {"an exit the next morning closes the third punch's pair", kDiurno, "E",
         {{10, "20240304", "08.00", "E"}, {10, "20240304", "12.00", "S"}, {10, "20240304", "13.00", "E"},
          {10, "20240305", "06.00", "S"}},
         {Lista({"08.00", "12.00", "13.00", "06.00"}), {}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Percurso x("1", c.horario, c.batidas, c.domingo ? QString::fromLatin1(c.domingo) : QString());
        // Both the admission date and the day off must be set before Percorre, which reads them
        // while walking.
        x.empregado.DataAdmissao = QString::fromLatin1(c.admissao);
        if (c.folga) x.tabelas.calendario.AdicionaFolga(1, 10, kSegunda);
        // The number of expected entries also sets how many days are walked, so an empty last
        // entry proves that nothing spilled into that day.
        EXPECT_EQ(x.Percorre(c.inicio, int(c.esperado.size()), c.sentidoEntrada), c.esperado);
        // No case reaches the limit of slots, so the report has to stay empty.
        EXPECT_TRUE(x.ctx.relatorio.linhas.isEmpty());
    }
}

// A night journey reaches into the next date only: Saturday 22:00-05:00 with Sunday off
// leaves Monday's 08:00 to Monday, though it lies within reach of the night's end by the
// time of day. With an open pair and directions, an exit two dates on closes nothing.
TEST(EnquadramentoMarcacoes, APunchTwoDatesOnBelongsToItsOwnDay) {
    const QDate sabado(2024, 3, 9);
    struct Caso {
        const char* caso;
        QString horario;
        const char* sentidoEntrada;
        QVector<Batida> batidas;
        QVector<QStringList> esperado;  // Saturday, Sunday, Monday
    } casos[] = {
        {"night journey", Semana("22:00", "", "", "05:00"), "",
         {{10, "20240309", "22.00"}, {10, "20240310", "05.00"}, {10, "20240311", "08.00"}},
         {Lista({"22.00", "05.00"}), {}, Lista({"08.00"})}},
        {"night journey without its morning", Semana("22:00", "", "", "05:00"), "",
         {{10, "20240309", "22.00"}, {10, "20240311", "04.00"}},
         {Lista({"22.00"}), {}, Lista({"04.00"})}},
        {"an open pair and an exit two dates on", kDiurno, "E",
         {{10, "20240309", "08.00", "E"}, {10, "20240311", "00.30", "S"}},
         {Lista({"08.00"}), {}, Lista({"00.30"})}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // The blank Sunday is the point of the case: it puts a day without times between the
        // Saturday journey and Monday's punches.
        Percurso x("1", c.horario, c.batidas, SemanaVazia());
        EXPECT_EQ(x.Percorre(sabado, 3, c.sentidoEntrada), c.esperado);
    }
}

// The second 12.01, from clock 5, is a repeat: it gets no slot, so the clocks read 3, 4, 3, yet
// its row counts as taken.
TEST(EnquadramentoMarcacoes, SlotsTakeTheClockAndTheStagingMarksTheTakenPunches) {
    Percurso x("1", kDiurno,
               {{10, "20240304", "07.58", "", "3"}, {10, "20240304", "12.01", "", "4"},
                {10, "20240304", "12.01", "", "5"}, {10, "20240304", "17.03", "", "3"}});
    x.Percorre(kSegunda, 1);
    EXPECT_EQ(Preenchidas(x.dias[0].mRelogioMarcacao), Lista({"3", "4", "3"}));
    EXPECT_FALSE(x.dias[0].mViraDia);
    // The employee's rows run from primeira up to but not including fim, so the row at fim is the
    // first of the next badge.
    const TabelaAuxiliar::Faixa f = x.emp.mFaixa;
    ASSERT_EQ(f.fim - f.primeira, 4);
    // A Salto of 0 marks a taken row; the repeat is included, otherwise a later day could pick it
    // up.
    for (int i = f.primeira; i < f.fim; ++i) EXPECT_EQ(x.aux.linha(i).Salto, 0) << i;
    // The other badge's punches stay untaken.
    EXPECT_EQ(x.aux.linha(f.fim).Salto, TabelaAuxiliar::kPrimeiraDoCracha);
}

TEST(EnquadramentoMarcacoes, PunchesPastThe24thStayUntakenAndAreReported) {
    QVector<Batida> batidas;
    // constData() points into the QByteArray, so the array keeps each buffer alive after its loop
    // turn ends.
    static QByteArray horas[30];
    for (int i = 0; i < 30; ++i) {
        // Six punches an hour, ten minutes apart: i = 0 is 07.00, i = 23 is 10.50 and i = 29 is
        // 11.50.
        horas[i] = QStringLiteral("%1.%2").arg(7 + i / 6, 2, 10, QLatin1Char('0')).arg(i % 6 * 10, 2, 10, QLatin1Char('0')).toLatin1();
        batidas << Batida{10, "20240304", horas[i].constData()};
    }
    Percurso x("1", kDiurno, batidas);
    const QVector<QStringList> dias = x.Percorre(kSegunda, 2);
    ASSERT_EQ(dias[0].size(), 24);
    EXPECT_EQ(dias[0].first(), QLatin1String("07.00"));
    EXPECT_EQ(dias[0].last(), QLatin1String("10.50"));
    // The six left over are not moved on to the next day.
    EXPECT_TRUE(dias[1].isEmpty());
    const int primeira = x.emp.mFaixa.primeira;
    EXPECT_EQ(x.aux.linha(primeira + 23).Salto, 0);
    // The 25th punch, 11.00, keeps its gap of 10 minutes from 10.50, which shows it was not taken.
    EXPECT_EQ(x.aux.linha(primeira + 24).Salto, 10);
    EXPECT_EQ(x.ctx.relatorio.linhas,
              QStringList{QStringLiteral("Empregado: 10 - FULANO - Dia 04/03/2024: mais de 24 marcações, "
                                         "6 não importada(s).")});
}

TEST(EnquadramentoMarcacoes, AccessModeTakesOnlyTheDaysOwnPunches) {
    Percurso x("3", kNoturno,
               {{10, "20240304", "08.00", "E"}, {10, "20240304", "08.00", "E"}, {10, "20240304", "22.00", "E"},
                {10, "20240305", "00.30", "S"}, {10, "20240305", "06.00", "S"}});
    EXPECT_EQ(x.Percorre(kSegunda, 2, "E"), (QVector<QStringList>{Lista({"08.00", "22.00"}), Lista({"00.30", "06.00"})}));
    // The same file in mode "1" closes the open pair after midnight.
    Percurso y("1", kDiurno,
               {{10, "20240304", "08.00", "E"}, {10, "20240305", "00.30", "S"}});
    EXPECT_EQ(y.Percorre(kSegunda, 1, "E"), QVector<QStringList>{Lista({"08.00", "00.30"})});
}

TEST(EnquadramentoMarcacoes, SeveralCandidatesChooseTheDaysSchedule) {
    Percurso x("1", kDiurno,
               {{10, "20240304", "13.50"}, {10, "20240304", "23.10"}, {10, "20240306", "07.55"}});
    Adiciona(x.tabelas, Horario(2, Semana("14:00", "18:00", "19:00", "23:00")));
    // Gives the employee a second candidate besides schedule 1; with a single one there would be
    // nothing to choose.
    x.empregado.HorarioApontamento[0] = 2;
    x.Percorre(kSegunda, 3);
    // By slot, 13.50 and 23.10 are 10 + 310 minutes from schedule 2 but 350 + 670 from schedule 1.
    EXPECT_EQ(x.dias[0].mHorarioDia, Tempos("14:00", "18:00", "19:00", "23:00"));
    // Without punches no choice: the day starts on the schedule the day before chose.
    EXPECT_EQ(x.dias[1].mHorarioDia, Tempos("14:00", "18:00", "19:00", "23:00"));
    // 07.55 is 5 minutes from schedule 1 and 365 from schedule 2, so the choice carried over from
    // Monday is replaced.
    EXPECT_EQ(x.dias[2].mHorarioDia, Tempos("08:00", "12:00", "13:00", "17:00"));
    EXPECT_EQ(x.emp.mHorarioAtual, 1);
}
