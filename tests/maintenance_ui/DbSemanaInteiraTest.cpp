// The week's paid-rest charge after an excuse of a shorter period than the week: the window's
// save and every later calculation decide the week from all of its rows, write the charge (and
// the lost holidays) wherever they must stand, and leave what a calculation of the whole week
// leaves. Employee 123, schedule 08-12/13-17, monthly base 220 (a rest of 7.20).
#include "ManutencaoTeste.h"
#include "maintenance/AbonoIndividual.h"
#include "maintenance/ui/FrmJustificarColetiva.h"
#include "platform/ui/ScriptedDialogs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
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
                gConexao.exec(QStringLiteral("UPDATE dnvApontamentos SET Feriado = 'S' WHERE DataApontamento = ?"),
                              {d.toString("yyyyMMdd")});
        }
    }
    void calcula(const QDate& de, const QDate& ate) {
        ComCalculo instalado(&calculo);
        ctx.opcoes.modo = QStringLiteral("2");
        ctx.opcoes.dataInicial = de;
        ctx.opcoes.dataFinal = ate;
        ctx.opcoes.importaSemHorario = false;
        const auto r = confirma();
        ASSERT_EQ(r.fim, importacao::ResultadoExecucao::Fim::Concluido) << ui.mensagens.join(u'|').toStdString();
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
    // Every column of every day row, then every movement: what two runs must leave alike.
    static QStringList tudo() {
        return Linhas("SELECT * FROM dnvApontamentos ORDER BY CodigoEmpregado, DataApontamento", u' ') +
               Linhas("SELECT CodigoEmpregado, Data, Sequencia, Historico, ROUND(HorasCredito * 100), "
                      "ROUND(HorasDebito * 100), Tipo FROM dnvBancoHoras ORDER BY CodigoEmpregado, Data, Sequencia",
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
};

const QDate kDom28Abr(2024, 4, 28), kSeg29Abr(2024, 4, 29), kTer30Abr(2024, 4, 30), kQui2Mai(2024, 5, 2);

// Absent Tue 5 and Wed 6 Mar, the charge on Tuesday. A collective whole excuse of Tuesday's
// absence through the menu: Wednesday's absence still costs the week its rest, which stays on
// Tuesday, the day the calculation charged it; with the rest's part to the bank, the rest goes
// to the bank with its "DSR" debit.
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
            EXPECT_EQ(S(semana()), S(QStringList{"20240305 0 0 0 800 0 0 0 720", "20240306 100 800 0 0 0 0 0 0"}));
            EXPECT_EQ(Linhas("SELECT Data, Historico, ROUND(HorasDebito * 100) FROM dnvBancoHoras ORDER BY Sequencia",
                             u' '),
                      (QStringList{"20240305 FALTA 800", "20240305 DSR 720"}));
        } else {
            EXPECT_EQ(S(semana()), S(QStringList{"20240305 0 0 100 0 100 720 0 0", "20240306 100 800 0 0 0 0 0 0"}));
        }
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dura(manutencaoteste::kTer, manutencaoteste::kTer, manutencaoteste::kTer.addDays(-2));
    }
}

// Absent Tue 30 Apr and Thu 2 May, the charge on Tuesday. The window over April excuses the
// 30th whole: May's absence still costs the week its rest, so April's Tuesday keeps it.
TEST_F(DbSemanaInteira, TheMonthsEndKeepsTheChargeOfAnAbsenceInTheNextMonth) {
    faltas = {kTer30Abr, kQui2Mai};
    importa(kSeg29Abr, QDate(2024, 5, 3), faltas);
    calcula(kSeg29Abr, QDate(2024, 5, 3));
    ASSERT_EQ(S(semana()), S(QStringList{"20240430 100 800 0 0 100 720 0 0", "20240502 100 800 0 0 0 0 0 0"}));
    abonaFalta(QDate(2024, 4, 1), kTer30Abr, kTer30Abr);
    EXPECT_EQ(S(semana()), S(QStringList{"20240430 0 0 100 0 100 720 0 0", "20240502 100 800 0 0 0 0 0 0"}));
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

} // namespace semanainteira
