// The week's paid-rest charge after an excuse of a shorter period than the week: the window's
// save and every later calculation decide the week from all of its rows, write the charge (and
// the lost holidays) wherever they must stand, and leave what a calculation of the whole week
// leaves. Employee 123, schedule 08-12/13-17, monthly base 220 (a rest of 7.20).
#include "ManutencaoTeste.h"
#include "maintenance/AbonoColetivo.h"
#include "maintenance/AbonoIndividual.h"
#include "maintenance/ui/FrmJustificarColetiva.h"
#include "platform/ui/ScriptedDialogs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <map>
#include <optional>
#include <random>
#include <set>

using namespace manutencaoteste;

namespace semanainteira {

std::string S(const QStringList& l) { return l.join(u'\n').toStdString(); }

class DbSemanaInteira : public SemanaCalculada {
protected:
    void SetUp() override {
        SemanaCalculada::SetUp();
        gConexao.exec("UPDATE dnvRegrasApontamento SET DescontaDomFalta = 'S' WHERE CodigoRegra = 1");
        gConexao.exec("INSERT INTO dnvJustificativas (CodigoJustificativa, Descricao) VALUES (12, 'ATESTADO')");
        gConexao.exec("DELETE FROM dnvApontamentos");
    }
    // The weekdays from `de` to `ate` as the import writes them: absent on `faltas`, a
    // holiday on `feriados`, a full day otherwise. The rows of those days go first.
    void importa(const QDate& de, const QDate& ate, const std::set<QDate>& faltas,
                 const std::set<QDate>& feriados = {}) {
        gConexao.exec(QStringLiteral("DELETE FROM dnvApontamentos WHERE DataApontamento >= ? AND "
                                     "DataApontamento <= ?"),
                      {de.toString("yyyyMMdd"), ate.toString("yyyyMMdd")});
        for (QDate d = de; d <= ate; d = d.addDays(1)) {
            if (d.dayOfWeek() > 5) continue;
            dia(123, d, faltas.count(d) || feriados.count(d) ? "" : "08.00 12.00 13.00 17.00");
            if (feriados.count(d))
                gConexao.exec(QStringLiteral("UPDATE dnvApontamentos SET Feriado = 'S', Observacoes = 'FERIADO' "
                                             "WHERE DataApontamento = ?"),
                              {d.toString("yyyyMMdd")});
        }
    }
    // Mode "2" over `de`-`ate`, for `empregado` alone if given; `limpa`: the box that
    // recalculates the excused days ticked.
    void calcula(const QDate& de, const QDate& ate, std::optional<int> empregado = {}, bool limpa = false) {
        ComCalculo instalado(&calculo);
        ctx.opcoes.modo = QStringLiteral("2");
        ctx.opcoes.dataInicial = de;
        ctx.opcoes.dataFinal = ate;
        ctx.opcoes.importaSemHorario = limpa;
        ctx.opcoes.empregado = empregado;
        const auto r = confirma();
        ASSERT_EQ(r.fim, importacao::ResultadoExecucao::Fim::Concluido) << ui.mensagens.join(u'|').toStdString();
    }
    // The bank's rest movements, in hundredths.
    static constexpr const char* kMovimentosDSR = "SELECT Data, Historico, ROUND(HorasDebito * 100) FROM dnvBancoHoras";
    // Under a rule that also loses the rest for lateness above 30 minutes: late 0.20 on Tue 5
    // and Wed 6 Mar, the rest charged on Wednesday (the week past 30 minutes) and sent to the
    // bank there through the individual window's engine. `terca`: Tuesday's first punch.
    void restoNoBancoNaQuarta() {
        gConexao.exec("UPDATE dnvRegrasApontamento SET DescontaDomAtraso = 'S', DescontaDomTolerancia = 30 "
                      "WHERE CodigoRegra = 1");
        faltas.clear();
        importa(manutencaoteste::kSeg, manutencaoteste::kSex, {});
        atrasa(manutencaoteste::kTer, "08.20");
        atrasa(QDate(2024, 3, 6), "08.20");
        calcula(manutencaoteste::kSeg, manutencaoteste::kSex);
        manutencao::CopiaTrabalho copia;
        const QDate qua(2024, 3, 6);
        copia.carrega(gConexao, {1, 123, qua, qua});
        manutencao::PedidoAbono p;
        p.dia = qua;
        p.ocorrencia = QStringLiteral("DS");
        p.transfereBH = true;
        p.justificativa = QStringLiteral("12");
        ASSERT_EQ(manutencao::ConfirmaAbono(gConexao, copia, {1, 123, {12}}, p).mensagem, QString());
    }
    static void atrasa(const QDate& d, const char* entrada) {
        gConexao.exec(QStringLiteral("UPDATE dnvApontamentos SET Apont01 = ?, ApontOrig01 = ? WHERE DataApontamento = ?"),
                      {QString::fromLatin1(entrada), QString::fromLatin1(entrada), d.toString("yyyyMMdd")});
    }
    // The rest and lateness of the late days, in hundredths: lateness, paid rest (days, bank).
    static QStringList atrasos() {
        return Linhas("SELECT DataApontamento, ROUND(Atrasos * 100), ROUND(AtrasosAbonados * 100), ROUND(DSR * 100), "
                      "ROUND(DSRBH * 100) FROM dnvApontamentos WHERE CodigoEmpregado = 123 AND Atrasos + "
                      "AtrasosAbonados + DSR + DSRBH > 0 ORDER BY DataApontamento",
                      u' ');
    }
    // The days with an absence, a rest or a lost holiday, in hundredths: absence (days, hours,
    // excused days, bank), paid rest (days, hours, excused days, bank).
    static QStringList semana() {
        return Linhas("SELECT DataApontamento, ROUND(Faltas * 100), ROUND(FaltasEmHoras * 100), "
                      "ROUND(FaltasAbonadas * 100), ROUND(FaltasBH * 100), ROUND(DSR * 100), ROUND(DSREmHoras * 100), "
                      "ROUND(DSRAbonado * 100), ROUND(DSRBH * 100) FROM dnvApontamentos WHERE CodigoEmpregado = 123 "
                      "AND Faltas + FaltasAbonadas + FaltasBH + DSR + DSRAbonado + DSRBH > 0 ORDER BY DataApontamento",
                      u' ');
    }
    // Every column of every day row, then every movement: what two runs must leave alike. Without
    // `sequencia` the movements of a day are compared apart from the order they were posted in.
    static QStringList tudo(bool sequencia = true) {
        return Linhas("SELECT * FROM dnvApontamentos ORDER BY CodigoEmpregado, DataApontamento", u' ') +
               Linhas(sequencia ? "SELECT CodigoEmpregado, Data, Sequencia, Historico, ROUND(HorasCredito * 100), "
                                  "ROUND(HorasDebito * 100), Tipo FROM dnvBancoHoras ORDER BY CodigoEmpregado, Data, "
                                  "Sequencia"
                                : "SELECT CodigoEmpregado, Data, Historico, ROUND(HorasCredito * 100), "
                                  "ROUND(HorasDebito * 100), Tipo FROM dnvBancoHoras ORDER BY CodigoEmpregado, Data, "
                                  "Historico, 4, 5, Tipo",
                      u' ');
    }
    // The individual window's excuse of a whole absence on `dia`, its copy loaded for `de`-`ate`.
    void abonaFalta(const QDate& de, const QDate& ate, const QDate& dia) {
        manutencao::CopiaTrabalho copia;
        copia.carrega(gConexao, {1, 123, de, ate});
        manutencao::PedidoAbono p;
        p.dia = dia;
        p.sim = true;
        p.ocorrencia = QStringLiteral("FA");
        p.justificativa = QStringLiteral("12");
        const auto r = manutencao::ConfirmaAbono(gConexao, copia, {1, 123, {12}}, p);
        ASSERT_EQ(r.mensagem, QString());
    }
    // What the save left stays through a recalculation of `de`-`ate`, of the whole week, and
    // of the period's days of the week imported again and the period calculated.
    void dura(const QDate& de, const QDate& ate, const QDate& domingo) {
        const QStringList salvo = tudo();
        calcula(de, ate);
        EXPECT_EQ(S(tudo()), S(salvo)) << "recalculated " << de.toString("yyyyMMdd").toStdString();
        calcula(domingo, domingo.addDays(6));
        EXPECT_EQ(S(tudo()), S(salvo)) << "the whole week recalculated";
        importa(std::max(de, domingo.addDays(1)), std::min(ate, domingo.addDays(5)), faltas, feriados);
        calcula(de, ate);
        EXPECT_EQ(S(tudo()), S(salvo)) << "imported again";
    }
    std::set<QDate> faltas, feriados;
    // The generated weeks, below; `corrige`: with punch corrections after the entries.
    void geraSemanas(bool corrige);
};

const QDate kDom28Abr(2024, 4, 28), kSeg29Abr(2024, 4, 29), kTer30Abr(2024, 4, 30), kQui2Mai(2024, 5, 2);

// Absent Tue 5 and Wed 6 Mar, the charge on Tuesday. A collective whole excuse of Tuesday's
// absence through the menu: Wednesday's absence still costs the week its rest, which goes to
// Wednesday, the first day whose absence stands; with the rest's part to the bank, Tuesday no
// longer carries a rest to send there, and no "DSR" debit is posted.
TEST_F(DbSemanaInteira, ACollectiveExcuseOfOneAbsenceKeepsTheChargeWhileAnotherStands) {
    const QDate qua(2024, 3, 6);
    faltas = {manutencaoteste::kTer, qua};
    for (const bool banco : {false, true}) {
        SCOPED_TRACE(banco ? "absence and rest to the bank" : "absence excused");
        gConexao.exec("DELETE FROM dnvLancamentosJustificativas");
        gConexao.exec("DELETE FROM dnvBancoHoras");
        importa(manutencaoteste::kSeg, manutencaoteste::kSex, faltas);
        calcula(manutencaoteste::kSeg, manutencaoteste::kSex);
        ASSERT_EQ(S(semana()), S(QStringList{"20240305 100 800 0 0 100 720 0 0", "20240306 100 800 0 0 0 0 0 0"}));

        ui::ScriptedDialogs s;
        principal->ClicaMenu(QStringLiteral("MnuAbonoColetivo"));
        auto* j = qobject_cast<FrmJustificarColetiva*>(JanelaAberta(QStringLiteral("FrmJustificarColetiva")));
        ASSERT_NE(j, nullptr);
        principal->ClicaBarraFer(QStringLiteral("BtnIncluir"));
        j->dtpDataInicial->setDate(manutencaoteste::kTer);
        j->dtpDataFinal->setDate(manutencaoteste::kTer);
        j->lstCodigoEmpregado->setEditText(QStringLiteral("   123-ANA"));
        j->chkFaltas->setChecked(true);
        j->chkDSR->setChecked(banco);
        j->chkTransfereBH->setChecked(banco);
        j->optIntegral->setChecked(true);
        j->lstJustificativa->setEditText(QStringLiteral("12"));
        j->lstJustificativa_LostFocus();
        principal->ClicaBarraFer(QStringLiteral("BtnGravar"));
        EXPECT_EQ(s.messages(), QStringList());
        EXPECT_EQ(s.unexpected(), QStringList());
        if (banco) {
            EXPECT_EQ(S(semana()), S(QStringList{"20240305 0 0 0 800 0 0 0 0", "20240306 100 800 0 0 100 720 0 0"}));
            EXPECT_EQ(Linhas("SELECT Data, Historico, ROUND(HorasDebito * 100) FROM dnvBancoHoras ORDER BY Sequencia",
                             u' '),
                      (QStringList{"20240305 FALTA 800"}));
        } else {
            EXPECT_EQ(S(semana()), S(QStringList{"20240305 0 0 100 0 0 0 0 0", "20240306 100 800 0 0 100 720 0 0"}));
        }
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dura(manutencaoteste::kTer, manutencaoteste::kTer, manutencaoteste::kTer.addDays(-2));
    }
}

// Absent Tue 30 Apr and Thu 2 May, the charge on Tuesday. The window over April excuses the
// 30th whole: May's absence still costs the week its rest, and carries it, outside the window's
// period.
TEST_F(DbSemanaInteira, AnAbsenceInTheNextMonthCarriesTheChargeOnceAprilsIsExcused) {
    faltas = {kTer30Abr, kQui2Mai};
    importa(kSeg29Abr, QDate(2024, 5, 3), faltas);
    calcula(kSeg29Abr, QDate(2024, 5, 3));
    ASSERT_EQ(S(semana()), S(QStringList{"20240430 100 800 0 0 100 720 0 0", "20240502 100 800 0 0 0 0 0 0"}));
    abonaFalta(QDate(2024, 4, 1), kTer30Abr, kTer30Abr);
    EXPECT_EQ(S(semana()), S(QStringList{"20240430 0 0 100 0 0 0 0 0", "20240502 100 800 0 0 100 720 0 0"}));
    dura(QDate(2024, 4, 1), kTer30Abr, kDom28Abr);
}

// Holiday Mon 29 Apr, the only absence Thu 2 May: the rest charged on Thursday and the holiday
// lost. The window over May excuses the 2nd whole: no absence stands, so neither the rest nor
// April's holiday is charged any more.
TEST_F(DbSemanaInteira, AnExcuseInMayTakesTheLostHolidayOfAprilAway) {
    faltas = {kQui2Mai};
    feriados = {kSeg29Abr};
    importa(kSeg29Abr, QDate(2024, 5, 3), faltas, feriados);
    calcula(kSeg29Abr, QDate(2024, 5, 3));
    ASSERT_EQ(S(semana()), S(QStringList{"20240429 100 720 0 0 0 0 0 0", "20240502 100 800 0 0 100 720 0 0"}));
    abonaFalta(QDate(2024, 5, 1), QDate(2024, 5, 31), kQui2Mai);
    EXPECT_EQ(S(semana()), S(QStringList{"20240502 0 0 100 0 0 0 0 0"}));
    dura(QDate(2024, 5, 1), QDate(2024, 5, 31), kDom28Abr);
}

// Reduced from the generated weeks: lateness also costs the rest above 30 minutes. Late 0.07
// on Tuesday, 0.26 on Thursday and 0.22 on Friday: Thursday brings the week past 30 minutes and
// carries the charge. A collective whole excuse of Tuesday leaves 48 minutes standing, so the
// week still loses its rest, now on Friday, the day that takes the standing lateness past 30
// minutes; a recalculation that passes the excused Tuesday over leaves it there.
TEST_F(DbSemanaInteira, ALatenessChargeGoesToTheDayThatNowPassesTheTolerance) {
    gConexao.exec("UPDATE dnvRegrasApontamento SET DescontaDomAtraso = 'S', DescontaDomTolerancia = 30 "
                  "WHERE CodigoRegra = 1");
    const QDate qui(2024, 3, 7), sex(2024, 3, 8);
    importa(manutencaoteste::kSeg, sex, {});
    for (const auto& [d, p] : {std::pair{manutencaoteste::kTer, "08.07"}, {qui, "08.26"}, {sex, "08.22"}})
        gConexao.exec(QStringLiteral("UPDATE dnvApontamentos SET Apont01 = ?, ApontOrig01 = ? WHERE DataApontamento = ?"),
                      {QString::fromLatin1(p), QString::fromLatin1(p), d.toString("yyyyMMdd")});
    calcula(manutencaoteste::kSeg, sex);
    const auto carga = [] {
        return Linhas("SELECT DataApontamento, ROUND(Atrasos * 100), ROUND(DSR * 100) FROM dnvApontamentos "
                      "WHERE Atrasos + DSR > 0 ORDER BY DataApontamento", u' ');
    };
    ASSERT_EQ(S(carga()), S(QStringList{"20240305 7 0", "20240307 26 100", "20240308 22 0"}));
    manutencao::PedidoColetivo p;
    p.inicio = p.fim = manutencaoteste::kTer;
    p.atrasos = true;
    p.justificativa = QStringLiteral("12");
    p.empregado = QStringLiteral("   123-ANA");
    const manutencao::ContextoColetivo c = manutencaoteste::Coletivo();
    ASSERT_TRUE(manutencao::GravaAbonoColetivo(gConexao, p, c, {}).gravado);
    EXPECT_EQ(S(carga()), S(QStringList{"20240307 26 0", "20240308 22 100"}));
    const QStringList salvo = tudo();
    calcula(manutencaoteste::kSeg, sex);
    EXPECT_EQ(S(tudo()), S(salvo));
}

// Reduced from the generated weeks, the same rule: late 0.09 on Monday, absent on Tuesday (the
// charge), late 0.35 on Thursday, of which the window excuses 00:10. A recalculation passes
// Thursday over and counts its 0.25 from Monday on, past 30 minutes already on Monday; the
// charge stays on Tuesday, where the save left it and where the week imported again puts it.
TEST_F(DbSemanaInteira, ARecalculationCountingAnExcusedDayEarlierKeepsTheCharge) {
    gConexao.exec("UPDATE dnvRegrasApontamento SET DescontaDomAtraso = 'S', DescontaDomTolerancia = 30 "
                  "WHERE CodigoRegra = 1");
    const QDate qui(2024, 3, 7);
    const auto importaSemana = [&] {
        importa(manutencaoteste::kSeg, manutencaoteste::kSex, {manutencaoteste::kTer});
        for (const auto& [d, p] : {std::pair{manutencaoteste::kSeg, "08.09"}, {qui, "08.35"}})
            gConexao.exec(QStringLiteral("UPDATE dnvApontamentos SET Apont01 = ?, ApontOrig01 = ? WHERE "
                                         "DataApontamento = ?"),
                          {QString::fromLatin1(p), QString::fromLatin1(p), d.toString("yyyyMMdd")});
    };
    importaSemana();
    calcula(manutencaoteste::kSeg, manutencaoteste::kSex);
    manutencao::CopiaTrabalho copia;
    copia.carrega(gConexao, {1, 123, qui, qui});
    manutencao::PedidoAbono p;
    p.dia = qui;
    p.sim = true;
    p.ocorrencia = QStringLiteral("AT");
    p.integral = false;
    p.parcial = true;
    p.horas = QStringLiteral("00:10");
    p.justificativa = QStringLiteral("12");
    ASSERT_EQ(manutencao::ConfirmaAbono(gConexao, copia, {1, 123, {12}}, p).mensagem, QString());
    EXPECT_EQ(S(Linhas("SELECT DataApontamento, ROUND(Atrasos * 100), ROUND(DSR * 100) FROM dnvApontamentos "
                       "WHERE Atrasos + DSR > 0 ORDER BY DataApontamento", u' ')),
              S(QStringList{"20240304 9 0", "20240305 0 100", "20240307 25 0"}));
    const QStringList salvo = tudo();
    calcula(manutencaoteste::kSeg, manutencaoteste::kSex);
    EXPECT_EQ(S(tudo()), S(salvo)) << "recalculated";
    importaSemana();
    calcula(manutencaoteste::kSeg, manutencaoteste::kSex);
    EXPECT_EQ(S(tudo()), S(salvo)) << "imported again";
}

// Late 0.20 on Tue 5 and Wed 6 Mar, the rest charged on Wednesday and sent to the bank there.
// A collective excuse of Tuesday's lateness alone leaves 20 minutes in the week: Wednesday,
// outside its period, loses the rest's bank figure and its "DSR" movement, as a recalculation
// leaves them.
TEST_F(DbSemanaInteira, ACollectiveExcuseTakesTheRestOutOfTheBankOutsideItsPeriod) {
    restoNoBancoNaQuarta();
    if (HasFatalFailure()) return;
    ASSERT_EQ(S(atrasos()), S(QStringList{"20240305 20 0 0 0", "20240306 20 0 0 720"}));
    const char* movimentos = kMovimentosDSR;
    ASSERT_EQ(S(Linhas(movimentos, u' ')), S(QStringList{"20240306 DSR 720"}));

    manutencao::PedidoColetivo c;
    c.inicio = c.fim = manutencaoteste::kTer;
    c.atrasos = true;
    c.justificativa = QStringLiteral("12");
    c.empregado = QStringLiteral("   123-ANA");
    const manutencao::ContextoColetivo ctx = manutencaoteste::Coletivo();
    ASSERT_TRUE(manutencao::GravaAbonoColetivo(gConexao, c, ctx, {}).gravado);
    EXPECT_EQ(S(atrasos()), S(QStringList{"20240305 0 20 0 0", "20240306 20 0 0 0"}));
    EXPECT_EQ(S(Linhas(movimentos, u' ')), "");
    const QStringList salvo = tudo();
    calcula(manutencaoteste::kSeg, manutencaoteste::kSex);
    EXPECT_EQ(S(tudo()), S(salvo));
}

// Late 0.20 on Tue 5 and Wed 6 Mar, the rest sent to the bank on Wednesday. Tuesday's punches
// are corrected to a full day: a calculation of Tuesday alone (Wednesday outside its period),
// or of the week (Wednesday, with its code, passed over), leaves 20 minutes in the week, and
// takes the rest out of the bank together with its "DSR" movement, as a window's save does.
TEST_F(DbSemanaInteira, ACalculationTakesTheRestOutOfTheBankWithItsMovement) {
    for (const bool inteira : {false, true}) {
        SCOPED_TRACE(inteira ? "the week calculated" : "Tuesday calculated");
        gConexao.exec("DELETE FROM dnvLancamentosJustificativas");
        gConexao.exec("DELETE FROM dnvBancoHoras");
        restoNoBancoNaQuarta();
        if (HasFatalFailure()) return;
        const char* movimentos = kMovimentosDSR;
        ASSERT_EQ(S(Linhas(movimentos, u' ')), S(QStringList{"20240306 DSR 720"}));

        atrasa(manutencaoteste::kTer, "08.00");
        if (inteira) calcula(manutencaoteste::kSeg, manutencaoteste::kSex);
        else calcula(manutencaoteste::kTer, manutencaoteste::kTer);
        EXPECT_EQ(S(atrasos()), S(QStringList{"20240306 20 0 0 0"}));
        EXPECT_EQ(S(Linhas(movimentos, u' ')), "");
    }
}

// A day's entries apply again one after the other when a recalculation calculates the day
// anew (its punches imported again): the code the first gives the day does not pass it over
// for the next. Absent Tue 5 Mar (8.00): "FA" 01:00 excused, then the 7.00 of lateness it left
// excused whole; and absent Tue and Wed, the rest charged on Tuesday sent to the bank, then
// Tuesday's absence excused: Wednesday's absence carries the rest, and the bank part goes with
// its movement.
TEST_F(DbSemanaInteira, EveryEntryOfADayAppliesAgainOnADayCalculatedAnew) {
    const QDate qua(2024, 3, 6);
    struct Passo {
        const char* ocorrencia;
        bool integral, banco;
        const char* horas;
    };
    struct Caso {
        const char* nome;
        std::set<QDate> faltas;
        std::vector<Passo> passos;
        QStringList semana, movimentos;
    } casos[] = {
        {"absence by hours, then the lateness left", {manutencaoteste::kTer},
         {{"FA", false, false, "01:00"}, {"AT", true, false, "  :  "}},
         {"20240305 0 0 100 0 0 0 0 0"}, {}},
        {"the rest to the bank, then the absence excused", {manutencaoteste::kTer, qua},
         {{"DS", true, true, "  :  "}, {"FA", true, false, "  :  "}},
         {"20240305 0 0 100 0 0 0 0 0", "20240306 100 800 0 0 100 720 0 0"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        gConexao.exec("DELETE FROM dnvLancamentosJustificativas");
        gConexao.exec("DELETE FROM dnvBancoHoras");
        faltas = c.faltas;
        importa(manutencaoteste::kSeg, manutencaoteste::kSex, faltas);
        calcula(manutencaoteste::kSeg, manutencaoteste::kSex);
        manutencao::CopiaTrabalho copia;
        copia.carrega(gConexao, {1, 123, manutencaoteste::kTer, manutencaoteste::kTer});
        for (const Passo& x : c.passos) {
            manutencao::PedidoAbono p;
            p.dia = manutencaoteste::kTer;
            p.sim = true;
            p.ocorrencia = QString::fromLatin1(x.ocorrencia);
            p.integral = x.integral;
            p.parcial = !x.integral;
            p.transfereBH = x.banco;
            p.horas = QString::fromLatin1(x.horas);
            p.justificativa = QStringLiteral("12");
            ASSERT_EQ(manutencao::ConfirmaAbono(gConexao, copia, {1, 123, {12}}, p).mensagem, QString());
        }
        EXPECT_EQ(S(semana()), S(c.semana));
        EXPECT_EQ(S(Linhas("SELECT Data, Historico, ROUND(HorasDebito * 100) FROM dnvBancoHoras", u' ')),
                  S(c.movimentos));
        EXPECT_EQ(S(Linhas("SELECT ROUND(Atrasos * 100), ROUND(AtrasosAbonados * 100) FROM dnvApontamentos "
                           "WHERE DataApontamento = '20240305'", u' ')),
                  c.faltas.size() == 1 ? "0 700" : "0 0");
        dura(manutencaoteste::kSeg, manutencaoteste::kSex, QDate(2024, 3, 3));
    }
}

// Absent Tue 5 Mar, holiday Thu 7 Mar: the week loses its rest and the holiday. A collective
// whole excuse of Thursday excuses the holiday's charge; a recalculation of the week, which
// passes Thursday over, charges the holiday no second time.
TEST_F(DbSemanaInteira, ARecalculationDoesNotChargeAnExcusedHolidayAgain) {
    feriados = {manutencaoteste::kQui};
    faltas = {manutencaoteste::kTer};
    importa(manutencaoteste::kSeg, manutencaoteste::kSex, faltas, feriados);
    calcula(manutencaoteste::kSeg, manutencaoteste::kSex);
    ASSERT_EQ(S(semana()), S(QStringList{"20240305 100 800 0 0 100 720 0 0", "20240307 100 720 0 0 0 0 0 0"}));
    manutencao::PedidoColetivo c;
    c.inicio = c.fim = manutencaoteste::kQui;
    c.faltas = true;
    c.justificativa = QStringLiteral("12");
    const manutencao::ContextoColetivo ctx = manutencaoteste::Coletivo();
    ASSERT_TRUE(manutencao::GravaAbonoColetivo(gConexao, c, ctx, {}).gravado);
    ASSERT_EQ(S(semana()), S(QStringList{"20240305 100 800 0 0 100 720 0 0", "20240307 0 0 100 0 0 0 0 0"}));
    dura(manutencaoteste::kSeg, manutencaoteste::kSex, QDate(2024, 3, 3));
}

// The week two workstations left before their saves were checked: Tuesday's and Wednesday's
// absences both excused, Tuesday still charged with the rest. A recalculation passes both
// excused days over, and still decides their week: no absence stands, so the charge goes.
TEST_F(DbSemanaInteira, ARecalculationTakesAwayAChargeNoAbsenceStandsFor) {
    const QDate qua(2024, 3, 6);
    importa(manutencaoteste::kSeg, manutencaoteste::kSex, {manutencaoteste::kTer, qua});
    calcula(manutencaoteste::kSeg, manutencaoteste::kSex);
    gConexao.exec("UPDATE dnvApontamentos SET Faltas = 0, FaltasEmHoras = 0, FaltasAbonadas = 1, "
                  "FaltasEmHorasAbonadas = 8, Justificativa = 12 WHERE DataApontamento IN ('20240305', '20240306')");
    ASSERT_EQ(S(semana()), S(QStringList{"20240305 0 0 100 0 100 720 0 0", "20240306 0 0 100 0 0 0 0 0"}));
    calcula(manutencaoteste::kSeg, manutencaoteste::kSex);
    EXPECT_EQ(S(semana()), S(QStringList{"20240305 0 0 100 0 0 0 0 0", "20240306 0 0 100 0 0 0 0 0"}));
}

// Reduced from the generated weeks with entries for all employees: a lost holiday's charge is
// the week's decision, taken after each entry, and an entry reaching the holiday (or the paid
// rest) later finds it as that decision left it; a holiday the week no longer loses keeps
// nothing of its charge, wherever an excuse sent it. The week Mon 4 to Fri 8 Mar, rest and
// holiday 7.20 each; the figures a day keeps, in hundredths: absence (days, hours, excused days
// and hours, bank), lateness (standing, excused, bank, compensated), rest (days, excused days,
// bank), code; and the movements.
TEST_F(DbSemanaInteira, EntriesForAllEmployeesFindTheHolidayAsTheWeekStands) {
    struct Passo {
        bool individual, todos;  // the individual window, or the collective one for all or for 123
        QDate dia;
        const char* ocorrencia;
        const char* horas;  // "  :  " whole
        char destino;       // 'A' excused, 'B' to the bank, 'C' compensated
        QDate ate = {};     // the collective entry's last day, when not `dia`
    };
    struct Caso {
        const char* nome;
        bool regraAtraso;                       // the rest is lost also for lateness above 0.30
        std::map<QDate, const char*> ponto;     // "" absent, "F" holiday, else the first punch
        std::vector<Passo> passos;
        QStringList semana, movimentos;
    };
    const QDate seg = manutencaoteste::kSeg, ter = manutencaoteste::kTer, qua(2024, 3, 6),
                qui = manutencaoteste::kQui, sex = manutencaoteste::kSex;
    const std::vector<Caso> casos = {
        {"late 0.40 Mon (the charge), holiday Wed; Mon's lateness to the bank, then Wed excused for all: "
         "the holiday was no longer lost",
         true, {{seg, "08.40"}, {qua, "F"}},
         {{false, false, seg, "AT", "  :  ", 'B'}, {false, true, qua, "FA", "  :  ", 'A'}},
         {"20240304 0 0 0 0 0 0 0 40 0 0 0 0 12"}, {"20240304 ATRASOS 40"}},
        {"absent Mon (the charge), holiday Fri compensated whole for all: charged once, compensated",
         false, {{seg, ""}, {sex, "F"}},
         {{false, true, sex, "FA", "  :  ", 'C'}},
         {"20240304 100 800 0 0 0 0 0 0 0 100 0 0 0", "20240308 0 0 0 0 0 0 0 0 720 0 0 0 12"}, {}},
        {"absent Mon, holiday Wed: 02:00 of Wed to the bank for all, then Mon compensated: the holiday "
         "is not lost, its bank hours and debit go",
         false, {{seg, ""}, {qua, "F"}},
         {{false, true, qua, "FA", "02:00", 'B'}, {true, false, seg, "FA", "  :  ", 'C'}},
         {"20240304 0 0 0 0 0 0 0 0 800 0 0 0 12"}, {}},
        {"absent Tue, holiday Wed: 01:00 of Wed excused for all (6.20 left as lateness), then Tue excused: "
         "that lateness costs no rest",
         true, {{ter, ""}, {qua, "F"}},
         {{false, true, qua, "FA", "01:00", 'A'}, {true, false, ter, "FA", "  :  ", 'A'}},
         {"20240305 0 0 100 800 0 0 0 0 0 0 0 0 12"}, {}},
        {"late 0.27 Mon, 0.09 Thu (the charge), 0.16 Fri; Thu's rest excused, then Mon's lateness to the "
         "bank: the rest goes, Thu keeps the entry's code",
         true, {{seg, "08.27"}, {qui, "08.09"}, {sex, "08.16"}},
         {{false, false, qui, "DS", "  :  ", 'A'}, {false, false, seg, "AT", "  :  ", 'B'}},
         {"20240304 0 0 0 0 0 0 0 27 0 0 0 0 12", "20240307 0 0 0 0 0 9 0 0 0 0 0 0 12",
          "20240308 0 0 0 0 0 16 0 0 0 0 0 0 0"},
         {"20240304 ATRASOS 27"}},
        {"absent Mon (the charge), holiday Wed; one entry for all Mon to Wed, absences to the bank: Mon's "
         "absence goes, so the holiday is not lost, though the entry reached it: it keeps its own code",
         false, {{seg, ""}, {qua, "F"}},
         {{false, true, seg, "FA", "  :  ", 'B', qua}},
         {"20240304 0 0 0 0 800 0 0 0 0 0 0 0 12"}, {"20240304 FALTA 800"}},
        {"absent Wed (the charge), late 0.15 Fri; Fri's rest 02:00 compensated for all (Fri costs nothing), Wed's "
         "rest excused for all, then 01:00 of Wed's absence excused: its 7.00 of lateness keeps the rest on Wed, "
         "excused",
         true, {{qua, ""}, {sex, "08.15"}},
         {{false, true, sex, "DS", "02:00", 'C'}, {false, true, qua, "DS", "  :  ", 'A'},
          {true, false, qua, "FA", "01:00", 'A'}},
         {"20240306 0 0 100 100 0 700 0 0 0 0 100 0 12", "20240308 0 0 0 0 0 15 0 0 0 0 0 0 0"}, {}},
        {"late 0.20 Tue, absent Fri (the charge); Tue's rest compensated for all (Tue costs nothing), then 01:00 "
         "of Fri's absence excused for all: the 7.20 of lateness keep the rest on Fri, the first past 30 minutes",
         true, {{ter, "08.20"}, {sex, ""}},
         {{false, true, ter, "DS", "  :  ", 'C'}, {false, true, sex, "FA", "01:00", 'A'}},
         {"20240305 0 0 0 0 0 20 0 0 0 0 0 0 0", "20240308 0 0 100 100 0 700 0 0 0 100 0 0 12"}, {}},
    };
    const auto importaSemana = [&](const Caso& c) {
        std::set<QDate> ausentes, feriadosDoCaso;
        for (const auto& [d, p] : c.ponto)
            if (*p == 'F') feriadosDoCaso.insert(d);
            else if (*p == '\0') ausentes.insert(d);
        importa(seg, sex, ausentes, feriadosDoCaso);
        for (const auto& [d, p] : c.ponto)
            if (*p != 'F' && *p != '\0')
                gConexao.exec(QStringLiteral("UPDATE dnvApontamentos SET Apont01 = ?, ApontOrig01 = ? WHERE "
                                             "DataApontamento = ?"),
                              {QString::fromLatin1(p), QString::fromLatin1(p), d.toString("yyyyMMdd")});
    };
    const auto carga = [] {
        return Linhas("SELECT DataApontamento, ROUND(Faltas * 100), ROUND(FaltasEmHoras * 100), "
                      "ROUND(FaltasAbonadas * 100), ROUND(FaltasEmHorasAbonadas * 100), ROUND(FaltasBH * 100), "
                      "ROUND(Atrasos * 100), ROUND(AtrasosAbonados * 100), ROUND(AtrasosBH * 100), "
                      "ROUND(AtrasosCompensado * 100), ROUND(DSR * 100), ROUND(DSRAbonado * 100), "
                      "ROUND(DSRBH * 100), Justificativa FROM dnvApontamentos WHERE Faltas + FaltasAbonadas + "
                      "FaltasBH + Atrasos + AtrasosAbonados + AtrasosBH + AtrasosCompensado + DSR + DSRAbonado + "
                      "DSRBH > 0 OR Justificativa > 0 ORDER BY DataApontamento",
                      u' ');
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"dnvLancamentosJustificativas", "dnvBancoHoras"})
            gConexao.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        gConexao.exec(QStringLiteral("UPDATE dnvRegrasApontamento SET DescontaDomAtraso = '%1', "
                                     "DescontaDomTolerancia = 30 WHERE CodigoRegra = 1")
                          .arg(c.regraAtraso ? QStringLiteral("S") : QStringLiteral("N")));
        importaSemana(c);
        calcula(seg, sex);
        for (const Passo& x : c.passos) {
            const QLatin1String o(x.ocorrencia);
            const bool inteiro = qstrcmp(x.horas, "  :  ") == 0;
            if (x.individual) {
                manutencao::CopiaTrabalho copia;
                copia.carrega(gConexao, {1, 123, seg, sex});
                manutencao::PedidoAbono p;
                p.dia = x.dia;
                p.sim = true;
                p.ocorrencia = o;
                p.integral = inteiro;
                p.parcial = !inteiro;
                p.horas = QString::fromLatin1(x.horas);
                p.transfereBH = x.destino == 'B';
                p.compensacao = x.destino == 'C';
                p.justificativa = QStringLiteral("12");
                ASSERT_EQ(manutencao::ConfirmaAbono(gConexao, copia, {1, 123, {12}}, p).mensagem, QString());
                continue;
            }
            manutencao::PedidoColetivo p;
            p.inicio = x.dia;
            p.fim = x.ate.isValid() ? x.ate : x.dia;
            (o == QLatin1String("FA") ? p.faltas : o == QLatin1String("AT") ? p.atrasos : p.dsr) = true;
            p.parcial = !inteiro;
            p.horas = QString::fromLatin1(x.horas);
            p.transfereBH = x.destino == 'B';
            p.compensacao = x.destino == 'C';
            p.justificativa = QStringLiteral("12");
            if (!x.todos) p.empregado = QStringLiteral("   123-ANA");
            const manutencao::ContextoColetivo ctx = manutencaoteste::Coletivo();
            ASSERT_TRUE(manutencao::GravaAbonoColetivo(gConexao, p, ctx, {}).gravado);
        }
        EXPECT_EQ(S(carga()), S(c.semana));
        EXPECT_EQ(S(Linhas("SELECT Data, Historico, ROUND(HorasDebito * 100) FROM dnvBancoHoras ORDER BY Data, "
                           "Sequencia", u' ')),
                  S(c.movimentos));
        const QStringList salvo = tudo();
        calcula(seg, sex);
        EXPECT_EQ(S(tudo()), S(salvo)) << "recalculated";
        importaSemana(c);
        calcula(seg, sex);
        EXPECT_EQ(S(tudo()), S(salvo)) << "imported again";
    }
}

// The kinds of excuse the generator draws: every occurrence with a figure of its own (absence,
// lateness, overtime, the paid rest), whole or by hours, excused, to the bank or compensated.
struct Especie {
    const char* nome;
    const char* ocorrencia;  // drawn for a day that has one standing
    bool integral, banco, compensacao;
    const char* horas;
};
const Especie kEspecies[] = {
    {"absence whole", "FA", true, false, false, "  :  "},
    {"absence by hours", "FA", false, false, false, "01:00"},
    {"absence to the bank", "FA", true, true, false, "  :  "},
    {"absence by hours to the bank", "FA", false, true, false, "02:00"},
    {"absence compensated", "FA", true, false, true, "  :  "},
    {"absence by hours compensated", "FA", false, false, true, "03:00"},
    {"lateness whole", "AT", true, false, false, "  :  "},
    {"lateness by hours", "AT", false, false, false, "00:10"},
    {"lateness to the bank", "AT", false, true, false, "00:10"},
    {"lateness whole to the bank", "AT", true, true, false, "  :  "},
    {"lateness compensated", "AT", true, false, true, "  :  "},
    {"overtime whole", "HE", true, false, false, "  :  "},
    {"overtime by hours", "HE", false, false, false, "00:10"},
    {"overtime to the bank", "HE", false, true, false, "01:00"},
    {"overtime compensated", "HE", true, false, true, "  :  "},
    {"overtime by hours compensated", "HE", false, false, true, "00:30"},
    {"rest excused", "DS", true, false, false, "  :  "},
    {"rest to the bank", "DS", true, true, false, "  :  "},
    {"rest compensated", "DS", true, false, true, "  :  "},
    {"rest by hours compensated", "DS", false, false, true, "02:00"},
};

// 112 employees (34 on PostgreSQL) over nine weeks of March and April (1,008 employee-weeks, 306
// on the server, two of them across a month's end): absences, lateness, holidays and days off
// on any weekday; a quarter under the absence rule alone, the others under a rule that also
// loses the rest for lateness above a tolerance of 30, 0 or 20 minutes. One to three days of
// each week excused, individually (a copy of a few days around it, shorter than the week) or
// collectively (that day, for the employee or for all of them: an entry for all reaches every
// employee's day, holidays included, among their own entries), by a kind drawn from the table;
// a day may take two or three entries of different kinds. April is calculated again (mode "2",
// its first and last weeks reaching into March and May) and leaves every row as it stood; with
// `corrige`, a day's punch is then corrected for some employees, April calculated again, then
// each corrected week that holds a day excused with a code as the clerk recalculates it.
// Then (b) each week carries one charge
// (deducted, excused, to the bank or compensated), on the day the rule gives (worked out here:
// the day of an entry of the rest that costs it, else the first day whose absence stands or whose
// lateness takes the week past the tolerance), and each of its holidays a whole day's charge
// (wherever the excuses sent it), exactly while an absence (or the lateness) of it stands;
// and (a) a recalculation of the whole weeks, and the weeks imported again and calculated,
// leave every column of every day row and every movement as the excuses left them.
void DbSemanaInteira::geraSemanas(bool corrige) {
    const QDate domingo0(2024, 3, 3), sabado(2024, 5, 4);
    const int empregados = gConexao.engine() == db::Engine::SQLite ? 112 : 34;
    // Rule 1 loses the rest for an absence; rules 2 to 4 also for lateness above their tolerance.
    const int tolerancias[] = {-1, 30, 0, 20};
    for (int k = 1; k < 4; ++k)
        gConexao.exec(QStringLiteral("INSERT INTO dnvRegrasApontamento (CodigoRegra, Descricao, DescontaDomFalta, "
                                     "DescontaDomAtraso, DescontaDomTolerancia) VALUES (?, 'Atrasos', 'S', 'S', ?)"),
                      {k + 1, tolerancias[k]});
    // Another seed may be tried through TAVRINO_TEST_SEMENTE.
    const int semente = qEnvironmentVariableIsSet("TAVRINO_TEST_SEMENTE")
                            ? qEnvironmentVariableIntValue("TAVRINO_TEST_SEMENTE") : 4301;
    SCOPED_TRACE(semente);
    std::mt19937 gerador(semente);
    const auto sorteia = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gerador); };
    struct Marcado {
        int empregado;
        QDate dia;
        QString apont;
        char marca;  // 'F' holiday, 'G' day off, ' ' else
    };
    std::vector<Marcado> dias;
    for (int e = 0; e < empregados; ++e) {
        const int codigo = 200 + e;
        empregado({codigo, "GERADO"});
        if (e % 4) gConexao.exec(QStringLiteral("UPDATE dnvEmpregados SET RegraApontamento = ? WHERE "
                                                "CodigoEmpregado = ?"), {e % 4 + 1, codigo});
        for (QDate d = domingo0; d <= sabado; d = d.addDays(1)) {
            if (d.dayOfWeek() > 5) continue;
            const int x = sorteia(100);
            Marcado m{codigo, d, QStringLiteral("08.00 12.00 13.00 17.00"), ' '};
            if (x < 22) m.apont.clear();
            else if (x < 42) m.apont = QStringLiteral("08.%1 12.00 13.00 17.00").arg(5 + sorteia(40), 2, 10, QLatin1Char('0'));
            else if (x < 46) m.apont.clear(), m.marca = 'F';
            else if (x < 49) m.apont.clear(), m.marca = 'G';
            else if (x < 59) m.apont = QStringLiteral("08.00 12.00 13.00 %1.%2").arg(17 + sorteia(2)).arg(5 + sorteia(50), 2, 10, QLatin1Char('0'));
            dias.push_back(m);
        }
    }
    const auto importaTudo = [&] {
        gConexao.exec("DELETE FROM dnvApontamentos");
        db::Transaction t(gConexao);
        for (const Marcado& m : dias) {
            dia(m.empregado, m.dia, m.apont.toLatin1().constData());
            if (m.marca != ' ')
                gConexao.exec(QStringLiteral("UPDATE dnvApontamentos SET %1 = 'S', Observacoes = '%2' WHERE "
                                             "CodigoEmpregado = ? AND DataApontamento = ?")
                                  .arg(m.marca == 'F' ? QStringLiteral("Feriado") : QStringLiteral("Folga"),
                                       m.marca == 'F' ? QStringLiteral("FERIADO") : QStringLiteral("FOLGA")),
                              {m.empregado, m.dia.toString("yyyyMMdd")});
        }
        t.commit();
    };
    importaTudo();
    calcula(domingo0, sabado);

    manutencao::ContextoColetivo coletivo = manutencaoteste::Coletivo({});
    for (int e = 0; e < empregados; ++e) coletivo.empregados.insert(200 + e);
    const auto pendente = [](int codigo, const QDate& d, const char* coluna) {
        return gConexao.scalar(QStringLiteral("SELECT %1 FROM dnvApontamentos WHERE CodigoEmpregado = ? AND "
                                              "DataApontamento = ?").arg(QString::fromLatin1(coluna)),
                               {codigo, d.toString("yyyyMMdd")}).toDouble() > 0;
    };
    int abonos = 0;
    for (int e = 0; e < empregados; ++e) {
        const int codigo = 200 + e;
        for (QDate domingo = domingo0; domingo < sabado; domingo = domingo.addDays(7)) {
            std::vector<QDate> semana;
            for (const Marcado& m : dias)
                if (m.empregado == codigo && m.dia >= domingo && m.dia < domingo.addDays(7) && m.marca == ' ')
                    semana.push_back(m.dia);
            if (semana.empty()) continue;
            const int quantos = 1 + sorteia(3);
            std::set<std::pair<QDate, const Especie*>> usadas;
            for (int k = 0, feitos = 0; k < 12 && feitos < quantos; ++k) {
                // Mostly a day already excused, so that one day takes entries of several kinds.
                const QDate d = usadas.empty() || sorteia(2) ? semana[size_t(sorteia(int(semana.size())))]
                                                             : usadas.begin()->first;
                const Especie& esp = kEspecies[size_t(sorteia(int(std::size(kEspecies))))];
                const QLatin1String ocorrencia(esp.ocorrencia);
                const bool falta = ocorrencia == QLatin1String("FA");
                const char* coluna = falta ? "Faltas" : ocorrencia == QLatin1String("AT") ? "Atrasos"
                                                      : ocorrencia == QLatin1String("HE") ? "HorasExtras" : "DSR";
                if (!usadas.insert({d, &esp}).second || !pendente(codigo, d, coluna)) continue;
                ++feitos;
                ++abonos;
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(codigo).arg(d.toString("yyyyMMdd"), QString::fromLatin1(esp.nome))
                                 .toStdString());
                if (sorteia(2)) {
                    manutencao::CopiaTrabalho copia;
                    copia.carrega(gConexao, {1, codigo, d.addDays(-sorteia(4)), d.addDays(sorteia(4))});
                    manutencao::PedidoAbono p;
                    p.dia = d;
                    p.sim = true;
                    p.ocorrencia = QString::fromLatin1(esp.ocorrencia);
                    p.integral = esp.integral;
                    p.parcial = !esp.integral;
                    p.transfereBH = esp.banco;
                    p.compensacao = esp.compensacao;
                    p.horas = QString::fromLatin1(esp.horas);
                    p.justificativa = QStringLiteral("12");
                    ASSERT_EQ(manutencao::ConfirmaAbono(gConexao, copia, {1, codigo, {12}}, p).mensagem, QString());
                } else {
                    manutencao::PedidoColetivo p;
                    p.inicio = p.fim = d;
                    (falta ? p.faltas : ocorrencia == QLatin1String("AT") ? p.atrasos
                                      : ocorrencia == QLatin1String("HE") ? p.horasExtras : p.dsr) = true;
                    p.parcial = !esp.integral;
                    p.horas = QString::fromLatin1(esp.horas);
                    p.transfereBH = esp.banco;
                    p.compensacao = esp.compensacao;
                    p.justificativa = QStringLiteral("12");
                    // One collective entry in four is for all employees: it reaches every
                    // employee's day, before or after their own entries of it.
                    if (sorteia(4)) p.empregado = QStringLiteral("%1-GERADO").arg(codigo, 6);
                    const auto r = manutencao::GravaAbonoColetivo(gConexao, p, coletivo, {});
                    ASSERT_TRUE(r.recusas.isEmpty());
                    // A second collective entry of one occurrence on one day is refused.
                    if (!r.duplicado.isEmpty()) continue;
                    ASSERT_TRUE(r.gravado);
                }
            }
        }
    }
    EXPECT_GT(abonos, 200);

    // The clerk corrects one worked day's first punch of one employee in six, on a day with no
    // excuse code (late becomes on time, on time late), which may change which day costs the week its rest, and calculates
    // April again with mode "2" for every employee: its first and last weeks reach into March
    // and May.
    {
        const QStringList salvo = tudo(false);
        calcula(QDate(2024, 4, 1), QDate(2024, 4, 30));
        EXPECT_EQ(Diferencas(tudo(false), salvo), "") << "April recalculated";
    }
    int corrigidos = 0;
    std::set<std::pair<int, QDate>> corrigidas;  // employee, Sunday
    for (Marcado& m : dias) {
        if (!corrige) break;
        if (m.marca != ' ' || m.apont.isEmpty() || m.dia.month() != 4 || (m.empregado - 200) % 6 != 3 ||
            sorteia(6))
            continue;
        // Mode "2" passes a day excused with a code over: its punches would count only on import.
        if (gConexao.scalar(QStringLiteral("SELECT Justificativa FROM dnvApontamentos WHERE CodigoEmpregado = ? AND "
                                           "DataApontamento = ?"),
                            {m.empregado, m.dia.toString("yyyyMMdd")}).toInt() > 0)
            continue;
        const bool atrasado = !m.apont.startsWith(QLatin1String("08.00"));
        const QString entrada =
            atrasado ? QStringLiteral("08.00") : QStringLiteral("08.%1").arg(5 + sorteia(40), 2, 10, QLatin1Char('0'));
        m.apont = entrada + m.apont.mid(5);
        gConexao.exec(QStringLiteral("UPDATE dnvApontamentos SET Apont01 = ?, ApontOrig01 = ? WHERE CodigoEmpregado = ? "
                                     "AND DataApontamento = ?"),
                      {entrada, entrada, m.empregado, m.dia.toString("yyyyMMdd")});
        ++corrigidos;
        corrigidas.insert({m.empregado, calculo::Semana(m.dia).first});
    }
    if (corrige) {
        EXPECT_GT(corrigidos, 5);
        calcula(QDate(2024, 4, 1), QDate(2024, 4, 30));
        // Mode "2" keeps a day excused with a code as stored, with what later entries left on
        // it: a week whose corrected punches change what its entries find is recalculated as the
        // clerk does it, for the employee, with the box that recalculates the excused days
        // ticked (the excuses cleared), then again with the box clear (every entry applied
        // again, in order, over the punches as they now stand).
        for (const auto& [codigo, domingo] : corrigidas) {
            const QDate de = domingo, ate = domingo.addDays(6);
            if (gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvApontamentos WHERE CodigoEmpregado = ? AND "
                                               "DataApontamento >= ? AND DataApontamento <= ? AND Justificativa > 0"),
                                {codigo, de.toString("yyyyMMdd"), ate.toString("yyyyMMdd")}).toInt() == 0)
                continue;
            calcula(de, ate, codigo, true);
            calcula(de, ate, codigo);
        }
    }

    // (b) The charge of each week, by the rule.
    struct Dia {
        QDate data;
        bool falta;
        std::int64_t atrasos;
        bool carga, doDescanso;  // carries the week's charge; shows an entry of the rest
    };
    struct Semana {
        int cargas = 0, feriados = 0;
        std::vector<std::int64_t> feriadosCobrados;  // the minutes each holiday is charged
        bool falta = false;
        std::int64_t atrasos = 0;
        int tolerancia = -1;  // the lateness rule's; -1 none
        std::vector<Dia> dias;  // the days other than holidays, in date order
    };
    std::map<std::pair<int, QDate>, Semana> semanas;
    {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT CodigoEmpregado, DataApontamento, Feriado, ROUND(Faltas * 100), "
                               "ROUND(Atrasos * 100), ROUND(DSR * 100), ROUND(DSRAbonado * 100), ROUND(DSRBH * 100), "
                               "ROUND(FaltasEmHoras * 100), ROUND(FaltasEmHorasAbonadas * 100), ROUND(FaltasBH * 100), "
                               "ROUND(AtrasosCompensado * 100), ROUND(AtrasosAbonados * 100), ROUND(AtrasosBH * 100), "
                               "ROUND(DSRCompensado * 100), ROUND(DSREmHorasAbonado * 100) FROM dnvApontamentos "
                               "WHERE CodigoEmpregado >= 200 ORDER BY CodigoEmpregado, DataApontamento"));
        for (; !rs.eof(); rs.moveNext()) {
            const int codigo = rs.value(0).toInt();
            const QDate d = QDate::fromString(rs.value(1).toString().trimmed(), "yyyyMMdd");
            Semana& s = semanas[{codigo, calculo::Semana(d).first}];
            s.tolerancia = tolerancias[(codigo - 200) % 4];
            const bool feriado = rs.value(2).toString().trimmed() == QLatin1String("S");
            const int faltas = rs.value(3).toInt();
            const auto minutos = [&rs](int i) {  // h.mm in hundredths
                const int v = rs.value(i).toInt();
                return std::int64_t(v / 100 * 60 + v % 100);
            };
            if (feriado) {
                // The charge of a lost holiday wherever the excuses sent it: still charged, excused,
                // to the bank, compensated, or left as lateness by an excuse of part of it (which
                // costs the rest nothing) and that lateness excused or to the bank.
                ++s.feriados;
                s.feriadosCobrados.push_back(minutos(8) + minutos(9) + minutos(10) + minutos(11) - minutos(14) +
                                             minutos(4) + minutos(12) + minutos(13));
            }
            const bool carga = rs.value(5).toInt() + rs.value(6).toInt() + rs.value(7).toInt() + rs.value(14).toInt() > 0;
            if (!feriado) {
                s.falta = s.falta || faltas > 0;
                s.atrasos += minutos(4);
                s.dias.push_back({d, faltas > 0, minutos(4), carga,
                                  rs.value(6).toInt() + rs.value(7).toInt() + rs.value(14).toInt() + rs.value(15).toInt() > 0});
            }
            s.cargas += carga;
        }
    }
    // The day the charge stands on: a day of an entry of the rest whose absence, or lateness
    // with the week past the tolerance, costs the rest; else the first day whose absence
    // stands or whose lateness takes the week's standing lateness past the tolerance.
    const auto portador = [](const Semana& s) {
        const auto custa = [&s](const Dia& d) {
            return d.falta || (s.tolerancia >= 0 && d.atrasos > 0 && s.atrasos > s.tolerancia);
        };
        std::set<QDate> doDescanso;
        for (const Dia& d : s.dias)
            if (d.doDescanso && custa(d)) doDescanso.insert(d.data);
        if (!doDescanso.empty()) return doDescanso;
        std::int64_t atrasos = 0;
        for (const Dia& d : s.dias) {
            atrasos += d.atrasos;
            if (d.falta || (s.tolerancia >= 0 && d.atrasos > 0 && atrasos > s.tolerancia)) return std::set<QDate>{d.data};
        }
        return std::set<QDate>{};
    };
    ASSERT_GE(semanas.size(), size_t(gConexao.engine() == db::Engine::SQLite ? 1000 : 300));
    int comCarga = 0;
    for (const auto& [chave, s] : semanas) {
        const bool perde = s.falta || (s.tolerancia >= 0 && s.atrasos > s.tolerancia);
        comCarga += perde;
        EXPECT_EQ(s.cargas, perde ? 1 : 0) << chave.first << " " << chave.second.toString("yyyyMMdd").toStdString();
        if (perde && s.cargas == 1) {
            const auto carregado = std::find_if(s.dias.cbegin(), s.dias.cend(), [](const Dia& d) { return d.carga; });
            const std::set<QDate> esperado = portador(s);
            EXPECT_TRUE(carregado != s.dias.cend() && esperado.count(carregado->data))
                << chave.first << " " << chave.second.toString("yyyyMMdd").toStdString() << " charged on "
                << (carregado == s.dias.cend() ? std::string("a holiday") : carregado->data.toString("yyyyMMdd").toStdString());
        }
        // A day of the monthly base of 220 hours: 7.20.
        EXPECT_EQ(s.feriadosCobrados, std::vector<std::int64_t>(size_t(s.feriados), perde ? 440 : 0))
            << chave.first << " " << chave.second.toString("yyyyMMdd").toStdString();
    }
    EXPECT_GT(comCarga, 30);
    EXPECT_LT(comCarga, int(semanas.size()) - 30);

    // (a) What a calculation of the whole weeks leaves (a day's movements may be numbered in
    // another order: the calculation posts the rest's after every other occurrence's).
    const QStringList salvo = tudo(false);
    calcula(domingo0, sabado);
    EXPECT_EQ(Diferencas(tudo(false), salvo), "") << "recalculated";
    importaTudo();
    calcula(domingo0, sabado);
    EXPECT_EQ(Diferencas(tudo(false), salvo), "") << "imported again";
}

TEST_F(DbSemanaInteira, GeneratedWeeksFollowTheRuleAndLastThroughTheCalculation) { geraSemanas(false); }

// The same with one worked day's first punch corrected for some employees after the entries,
// April calculated again, and each corrected week with a day excused with a code calculated
// again for its employee as the clerk does it (the excused days cleared, then every entry
// applied again).
TEST_F(DbSemanaInteira, GeneratedWeeksWithPunchCorrectionsLastThroughTheImport) { geraSemanas(true); }

} // namespace semanainteira
