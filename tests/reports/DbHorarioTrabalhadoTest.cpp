// The worked-schedule generation through the console on a fixture week, both kinds: the
// punch slots and their marks written and no other column, and the run's audit record.
#include "ConsoleTeste.h"
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "reports/folha/HorarioTrabalhado.h"
#include "support/BancoDoPrograma.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>
#include "ApoioTestes.h"

using namespace console;
using namespace consoleteste;

namespace {

// Both tests run against the same five day rows, which SetUp inserts again for each of them.
// Everything a run may change is compared through the text lines of Dias, so the generated times
// have to be predictable.
class DbHorarioTrabalhado : public ::testing::Test {
protected:
    void SetUp() override {
        VerificaEstruturaBD(gConexao);
        CriaEmpresa(gConexao);
        p = Parametros(gConexao);
        // These two globals come back in the audit record, whose text starts with "08 615".
        gRotina = QStringLiteral("08");
        gOpcao = QStringLiteral("615");
        LimpaCorposConsole();
        // The factory hands each run a draw that gives the middle of its range, which makes the
        // expected times fixed values.
        folha::InstalaHorarioTrabalhado([] { return std::make_unique<SorteioMeio>(); });
        // Each row is a different case: two punches around a missing break, no punches, three
        // punches, a holiday without punches, and a schedule of two times only.
        struct D {
            int dia;
            const char *horario, *apont, *feriado;
        };
        // 8 to 12 January 2024, Monday to Friday, employee 10.
        const D dias[] = {{8, "08:00 12:00 13:00 17:00", "07.58 17.05", "N"},
                          {9, "08:00 12:00 13:00 17:00", "", "N"},
                          {10, "08:00 12:00 13:00 17:00", "07.58 12.00 13.00", "N"},
                          {11, "08:00 12:00 13:00 17:00", "", "S"},
                          {12, "06:00 14:00", "", "N"}};
        for (const D& d : dias) {
            // Skipping empty parts turns "" into an empty list. The padding to four then makes
            // h[0] to h[3] and a[0] to a[3] valid for every row, with blanks for the unused slots.
            QStringList h = QString::fromLatin1(d.horario).split(' '), a = QString::fromLatin1(d.apont).split(' ', Qt::SkipEmptyParts);
            while (h.size() < 4) h << QString();
            while (a.size() < 4) a << QString();
            // 77, '01' and 8.00 are markers: a run that touches a column it should leave alone
            // shows up in Dias. The day is padded to two digits, so 8 gives 20240108.
            gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, DiaSemana, "
                          "Feriado, Folga, Ferias, Horario1, Horario2, Horario3, Horario4, Apont01, Apont02, Apont03, "
                          "Apont04, ApontJus04, ApontRel01, HorasTrabalhadas) values "
                          "(1, 10, ?, 'Seg', ?, 'N', 'N', ?, ?, ?, ?, ?, ?, ?, ?, 77, '01', 8.00)",
                          {QStringLiteral("202401%1").arg(d.dia, 2, 10, QLatin1Char('0')), QString::fromLatin1(d.feriado),
                           h[0], h[1], h[2], h[3], a[0], a[1], a[2], a[3]});
        }
    }
    void TearDown() override { LimpaCorposConsole(); }

    // The flag picks the kind: true fills the break, false the whole schedule. The 5 in front of
    // the justification is the mark expected beside each generated slot.
    ResultadoConsole Executa(bool intervalo, Execucao* execucao = nullptr) {
        ContextoConsole ctx;
        ctx.modo = ModoConsole::porCodigo(QLatin1Char('5'));
        ctx.execucao = execucao;
        AtivacaoConsole(gConexao, ctx, p);
        ctx.opcoes = Opcoes();
        ctx.opcoes.lstCodigoFinal = QStringLiteral("    10-ANA");
        ctx.opcoes.optGeraIntervalo = intervalo;
        ctx.opcoes.lstJustificativa = QStringLiteral("   5-GERADO");
        ctx.opcoes.txtQuebraEnt = QStringLiteral("10");
        return ExecutaConsole(gConexao, ctx, p);
    }
    // Blank slots stay in the line as empty fields, so a day without punches starts with four
    // spaces before its first mark. Hours are read in hundredths, 8.00 as 800.
    QStringList Dias() {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("Select * from dnvApontamentos Order by DataApontamento"));
        QStringList l;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList c;
            for (const char* n : {"Apont01", "Apont02", "Apont03", "Apont04"})
                c << rs.text(n).trimmed();
            for (const char* n : {"ApontJus01", "ApontJus02", "ApontJus03", "ApontJus04"})
                c << QString::number(rs.integer(n));
            c << rs.text("ApontRel01").trimmed() << QString::number(rs.cents("HorasTrabalhadas"));
            l << c.join(' ');
        }
        return l;
    }
    testdb::BancoDoPrograma banco;
    ParametrosConsole p;
};

} // namespace

TEST_F(DbHorarioTrabalhado, BothKindsOnAWeekWriteTheirSlotsOnly) {
    ASSERT_EQ(Executa(true), ResultadoConsole::Concluida);
    // On the 8th the exit 17.05 moves from slot 2 to slot 4, and 12:00 and 13:00 go between with
    // mark 5. Slot 4 keeps its 77. Punches have a dot and schedule times a colon, so the source of
    // each time is visible.
    EXPECT_EQ(Dias(), (QStringList{"07.58 12:00 13:00 17.05 0 5 5 77 01 800", "    0 0 0 77 01 800",
                                   "07.58 12.00 13.00  0 0 0 77 01 800", "    0 0 0 77 01 800",
                                   "    0 0 0 77 01 800"}));
    // This run starts from the first one's result: the 8th now has four punches and is left alone.
    ASSERT_EQ(Executa(false), ResultadoConsole::Concluida);
    // Entry shifts of 5 (half of 0 to 10); the holiday and the days with punches stay.
    EXPECT_EQ(Dias(), (QStringList{"07.58 12:00 13:00 17.05 0 5 5 77 01 800",
                                   "07:55 12:00 13:00 17:00 5 5 5 5 01 800",
                                   "07.58 12.00 13.00  0 0 0 77 01 800", "    0 0 0 77 01 800",
                                   "05:55 14:00   5 5 0 77 01 800"}));
    db::Recordset log(gConexao);
    log.open(QStringLiteral("Select Rotina, Opcao, Acao, Chave from dnvLOG"));
    QStringList auditoria;
    for (; !log.eof(); log.moveNext())
        auditoria << log.text("Rotina").trimmed() + ' ' + log.text("Opcao").trimmed() + ' ' +
                         log.text("Acao").trimmed() + ' ' + log.text("Chave").trimmed();
    EXPECT_EQ(auditoria, (QStringList{"08 615 05 1-20240101-20240131", "08 615 05 1-20240101-20240131"}));
}

// The database refuses the run's last write (the last day it fills): no day is written,
// the database's message is shown, and no audit record is appended.
TEST_F(DbHorarioTrabalhado, AFailedLastWriteLeavesEveryDayAsItWas) {
    // The trigger is created after SetUp's inserts and fires on updates only, so just the run's
    // write to the 12th fails.
    if (gConexao.engine() == db::Engine::PostgreSQL) {
        gConexao.exec("CREATE FUNCTION falha_forcada() RETURNS trigger AS $$ BEGIN IF NEW.DataApontamento = '20240112' "
                      "THEN RAISE EXCEPTION 'falha forçada'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        gConexao.exec("CREATE TRIGGER falha BEFORE UPDATE ON dnvApontamentos FOR EACH ROW EXECUTE FUNCTION falha_forcada()");
    } else {
        // ABORT undoes only the failing statement in SQLite, so the 9th goes back only if the run
        // rolls back its transaction.
        gConexao.exec("CREATE TRIGGER falha BEFORE UPDATE ON dnvApontamentos WHEN NEW.DataApontamento = '20240112' "
                      "BEGIN SELECT RAISE(ABORT, 'falha forçada'); END");
    }
    const QStringList antes = Dias();
    MensagensGravadas mensagens;
    // The whole-schedule kind is needed here: it writes the 9th before the 12th, while the break
    // kind changes only the 8th and would never reach the trigger.
    EXPECT_EQ(Executa(false, &mensagens), ResultadoConsole::Falhou);
    // Stops the test before textos[0] is read from an empty list.
    ASSERT_EQ(mensagens.textos.size(), 1);
    EXPECT_TRUE(mensagens.textos[0].contains(QStringLiteral("falha forçada"))) << mensagens.textos[0].toStdString();
    EXPECT_EQ(Dias(), antes) << "the day before it (the 9th) is not written either";
    EXPECT_EQ(gConexao.scalar("Select count(*) from dnvLOG").toInt(), 0);
}
