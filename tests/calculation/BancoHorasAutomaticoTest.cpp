/*
 * Exercises the step that moves a day's overtime, lateness and absence into the hour bank. The
 * tests of LancaBancoHoras fill the day's totals, a rule and a book of movements by hand, then
 * compare what stays in the day with what the book gained or lost. The book keeps stored movements
 * apart from those posted or removed in the run, which lets a recalculation be checked. The last
 * two tests call the observation mark and the day condition on their own.
 */
#include "calculation/BancoHorasAutomatico.h"
#include <gtest/gtest.h>
#include <functional>

using namespace calculo;

namespace {

// A Monday, matching DiaBanco's default "Seg". Cases passing "Sab" or "Xyz" keep this date, so the
// day type they get comes from DiaSemana, not from the calendar.
const QDate kSegunda(2026, 3, 2);

// Company and employee are the same as in Mov, so movements built there belong to this day and a
// recalculation finds them.
Apontamento DiaBanco(const QString& diaSemana = QStringLiteral("Seg"), const QString& feriado = "N",
                     const QString& folga = "N") {
    Apontamento d;
    d.CodigoEmpresa = 1;
    d.CodigoEmpregado = 7;
    d.DataApontamento = kSegunda;
    d.DiaSemana = diaSemana;
    d.Feriado = feriado;
    d.Folga = folga;
    return d;
}

OpcoesExecucao Modo(const char* modo) {
    OpcoesExecucao op;
    op.modo = QLatin1String(modo);
    return op;
}

HoraRegra Hora(int minutos) { return {minutos, true}; }

// Tipo decides what a recalculation may remove: "A" and "J" can go, "M" stays.
MovimentoBancoHoras Mov(const char* seq, const char* historico, const char* tipo,
                        QDate data = kSegunda) {
    MovimentoBancoHoras m;
    m.CodigoEmpresa = 1;
    m.CodigoEmpregado = 7;
    m.Data = data;
    m.Sequencia = QLatin1String(seq);
    m.Historico = QLatin1String(historico);
    m.Tipo = QLatin1String(tipo);
    return m;
}

QStringList Sequencias(const std::vector<MovimentoBancoHoras>& v) {
    QStringList r;
    for (const auto& m : v) r << m.Sequencia + QLatin1Char(' ') + m.Historico.trimmed();
    return r;
}

} // namespace

// Overtime against the day type's settings and the employee's authorisation.
TEST(BancoHorasAutomatico, OvertimeByDayType) {
    struct Caso {
        const char* nome;
        Apontamento dia;
        QString autorizacao;
        std::function<void(RegraApontamento&)> regra;
        std::int64_t horasExtras, restam, banco;
    };
    // Monday's settings. A maximum of 0 sets no ceiling, and a percentage of 500000 adds half: 60
    // banked minutes become a credit of 90.
    const auto seg = [](int min, int max, qint64 pct) {
        return [=](RegraApontamento& r) {
            r.bancoHoras[DiaSeg] = {true, {pct}, Hora(min), Hora(max)};
        };
    };
    // The minimum is exclusive: 60 against 60 stays, while 61 moves whole, not just the minute
    // above. The percentage comes after the ceiling and rounds to the nearest minute: 45 × 1.5 =
    // 67.5 gives 68. The authorisation text is read by position, Monday at 2 and a holiday at 9;
    // an S there keeps the overtime out of the bank, and a text ending before the position
    // authorises nothing.
    const Caso casos[] = {
        {"equal to the minimum stays overtime", DiaBanco(), "", seg(60, 0, 0), 60, 60, 0},
        {"one minute above the minimum goes whole", DiaBanco(), "", seg(60, 0, 0), 61, 0, 61},
        {"equal to the maximum goes whole", DiaBanco(), "", seg(0, 60, 0), 60, 0, 60},
        {"above the maximum the bank takes the maximum", DiaBanco(), "", seg(0, 60, 0), 90, 30, 60},
        {"percentage after the maximum", DiaBanco(), "", seg(0, 60, 500000), 90, 30, 90},
        {"percentage to the nearest minute", DiaBanco(), "", seg(0, 0, 500000), 45, 0, 68},
        {"day type flag off", DiaBanco(), "", [](RegraApontamento& r) { r.bancoHoras[DiaTer].automatico = true; },
         50, 50, 0},
        {"every day: no minimum, maximum or percentage", DiaBanco(), "",
         [&](RegraApontamento& r) { seg(120, 30, 500000)(r); r.bhAutomaticoHETodas = true; }, 90, 0, 90},
        {"authorised weekday stays overtime", DiaBanco(), "NS",
         [](RegraApontamento& r) { r.bhAutomaticoHETodas = true; }, 90, 90, 0},
        {"authorisation too short authorises nothing", DiaBanco(), "S",
         [](RegraApontamento& r) { r.bhAutomaticoHETodas = true; }, 90, 0, 90},
        {"holiday and day off: the holiday's flag only", DiaBanco("Seg", "S", "S"), "",
         [](RegraApontamento& r) {
             // The day off and the weekday are on while the holiday's own flag stays off, so the
             // 90 minutes left as overtime show that the holiday takes precedence over both.
             r.bancoHoras[DiaFolga].automatico = true;
             r.bancoHoras[DiaSeg].automatico = true;
         },
         90, 90, 0},
        {"holiday authorised at position 9", DiaBanco("Seg", "S", "S"), "NNNNNNNNS",
         [](RegraApontamento& r) { r.bhAutomaticoHETodas = true; }, 90, 90, 0},
        {"day off uses its own settings", DiaBanco("Sab", "N", "S"), "",
         [](RegraApontamento& r) { r.bancoHoras[DiaFolga] = {true, {}, Hora(0), Hora(30)}; }, 50, 20, 30},
        {"unknown weekday has no day type", DiaBanco("Xyz"), "SSSSSSSSS",
         [](RegraApontamento& r) { r.bhAutomaticoHETodas = true; }, 50, 0, 50},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        RegraApontamento regra;
        c.regra(regra);
        AcumuladoresDia a;
        a.mAcumHorasExtras = c.horasExtras;
        a.mAcumHorasExtrasEnt = c.horasExtras;
        QString obs;
        LivroBancoHoras livro;
        LancaBancoHoras(Modo("1"), c.dia, c.autorizacao, regra, a, obs, livro);
        EXPECT_EQ(a.mAcumHorasExtras, c.restam);
        EXPECT_EQ(a.mAcumHorasExtrasBH, c.banco);
        EXPECT_EQ(a.mAcumHorasExtrasEnt, c.restam);
        const auto novos = livro.novos();
        // A day that banks nothing posts no row at all. This must be an ASSERT, because novos[0]
        // below would read past the end of an empty vector.
        ASSERT_EQ(novos.size(), c.banco > 0 ? 1u : 0u);
        if (c.banco > 0) {
            EXPECT_EQ(novos[0].HorasCredito, c.banco);
            EXPECT_EQ(novos[0].Historico, QStringLiteral("HORAS EXTRAS"));
            EXPECT_EQ(novos[0].Tipo, QStringLiteral("A"));
        }
        EXPECT_EQ(obs, c.banco > 0 ? QStringLiteral(" BH") : QString());
    }
}

// Lateness and absence move whole when the rule says so, the lateness segments with them.
TEST(BancoHorasAutomatico, LatenessAndAbsence) {
    RegraApontamento regra;
    regra.bhAutomaticoAtraso = regra.bhAutomaticoFaltas = true;
    AcumuladoresDia a;
    a.mAcumAtrasos = 25;
    a.mAcumAtrasosEnt = 10;
    a.mAcumAtrasosSai = 15;
    // Absence is held in two figures. The bank takes the 440 minutes as its debit; the 100 is only
    // cleared.
    a.mAcumFaltas = 100;
    a.mAcumFaltasEmHoras = 440;
    QString obs = QStringLiteral("FERIADO");
    LivroBancoHoras livro;
    LancaBancoHoras(Modo("1"), DiaBanco(), {}, regra, a, obs, livro);
    EXPECT_EQ(a.mAcumAtrasos, 0);
    EXPECT_EQ(a.mAcumAtrasosBH, 25);
    EXPECT_EQ(a.mAcumAtrasosEnt, 0);
    EXPECT_EQ(a.mAcumAtrasosSai, 0);
    EXPECT_EQ(a.mAcumFaltas, 0);
    EXPECT_EQ(a.mAcumFaltasEmHoras, 0);
    EXPECT_EQ(a.mAcumFaltasBH, 440);
    EXPECT_EQ(Sequencias(livro.novos()), QStringList({"000001 ATRASOS", "000002 FALTA"}));
    EXPECT_EQ(livro.novos()[1].HorasDebito, 440);
    EXPECT_EQ(obs, QStringLiteral("FERIADO BH"));

    // An absence day without hours leaves the bank nothing to move.
    AcumuladoresDia b;
    b.mAcumFaltas = 100;
    LivroBancoHoras vazio;
    QString semMarca;
    LancaBancoHoras(Modo("1"), DiaBanco(), {}, regra, b, semMarca, vazio);
    EXPECT_EQ(b.mAcumFaltas, 0);
    EXPECT_TRUE(vazio.novos().empty());
    EXPECT_EQ(semMarca, QString());
}

// The segments lose what their total loses to the bank, the exit's overtime first, then the
// interval's, then the entry's; a bank percentage adds to the credit, not to what leaves them.
// Weekday bank from 00:20 to 01:00 unless the case says otherwise.
TEST(BancoHorasAutomatico, SegmentsLoseWhatTheBankTakes) {
    struct Caso {
        const char* nome;
        std::int64_t ent, inte, sai;
        int maximo;
        qint64 percentual;
        bool todas;
        std::int64_t restaEnt, restaInt, restaSai, banco;
    };
    // With the minimum at 20, entry 30 and exit 40 make 70 and the ceiling lets 60 go: the exit
    // gives its 40 and the entry 20, leaving 10. With 30, 20 and 40 under a ceiling of 50, the
    // exit gives 40 and the interval 10, so the entry is untouched. The every-day flag in the last
    // case ignores the ceiling of 60 and takes all 90.
    const Caso casos[] = {
        {"exit 40, all banked", 0, 0, 40, 60, 0, false, 0, 0, 0, 40},
        {"exit 90, 60 banked", 0, 0, 90, 60, 0, false, 0, 0, 30, 60},
        {"below the minimum nothing moves", 0, 0, 20, 60, 0, false, 0, 0, 20, 0},
        {"exit emptied before the entry", 30, 0, 40, 60, 0, false, 10, 0, 0, 60},
        {"then the interval", 30, 20, 40, 50, 0, false, 30, 10, 0, 50},
        {"the percentage does not reach the segments", 0, 0, 90, 60, 500000, false, 0, 0, 30, 90},
        {"every day's overtime empties every segment", 30, 20, 40, 60, 0, true, 0, 0, 0, 90},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        RegraApontamento regra;
        regra.bancoHoras[DiaSeg] = {true, {c.percentual}, Hora(20), Hora(c.maximo)};
        regra.bhAutomaticoHETodas = c.todas;
        AcumuladoresDia a;
        a.mAcumHorasExtrasEnt = c.ent;
        a.mAcumHorasExtrasInt = c.inte;
        a.mAcumHorasExtrasSai = c.sai;
        a.mAcumHorasExtras = c.ent + c.inte + c.sai;
        QString obs;
        LivroBancoHoras livro;
        LancaBancoHoras(Modo("1"), DiaBanco(), {}, regra, a, obs, livro);
        EXPECT_EQ(a.mAcumHorasExtrasBH, c.banco);
        EXPECT_EQ(a.mAcumHorasExtrasEnt, c.restaEnt);
        EXPECT_EQ(a.mAcumHorasExtrasInt, c.restaInt);
        EXPECT_EQ(a.mAcumHorasExtrasSai, c.restaSai);
        EXPECT_EQ(a.mAcumHorasExtras, c.restaEnt + c.restaInt + c.restaSai);
    }
}

// Calculating a day again removes its automatic and excuse movements of the treated
// histories only; manual ones, other histories and other days stay.
TEST(BancoHorasAutomatico, RemovalPerHistory) {
    // Six movements on the calculated day and one on the next. "DSR   " can be removed despite its
    // trailing blanks, but "Atrasos" stays in every case, so histories match without regard to
    // those blanks but with regard to case. 000006 has a treated history and stays because it is
    // manual.
    const std::vector<MovimentoBancoHoras> armazenados = {
        Mov("000001", "HORAS EXTRAS", "A"), Mov("000002", "DSR   ", "J"), Mov("000003", "AJUSTE", "M"),
        Mov("000004", "Atrasos", "A"),      Mov("000005", "FALTA", "J"),  Mov("000006", "HORAS EXTRAS", "M"),
        Mov("000001", "FALTA", "A", kSegunda.addDays(1))};
    struct Caso {
        const char* modo;
        bool he, fa, ds, at;
        QStringList ficam;
    };
    // Mode 1 removes the treated histories even with all four flags off. Mode 2 obeys the flags:
    // HE alone takes 000001, while FA, DS and AT together take 000002 and 000005.
    const Caso casos[] = {
        {"1", false, false, false, false, {"000003 AJUSTE", "000004 Atrasos", "000006 HORAS EXTRAS"}},
        {"2", true, false, false, false,
         {"000002 DSR", "000003 AJUSTE", "000004 Atrasos", "000005 FALTA", "000006 HORAS EXTRAS"}},
        {"2", false, true, true, true, {"000001 HORAS EXTRAS", "000003 AJUSTE", "000004 Atrasos",
                                        "000006 HORAS EXTRAS"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.modo << c.he << c.fa << c.ds << c.at);
        OpcoesExecucao op = Modo(c.modo);
        op.calculaHE = c.he, op.calculaFA = c.fa, op.calculaDS = c.ds, op.calculaAT = c.at;
        LivroBancoHoras livro(armazenados);
        AcumuladoresDia a;
        QString obs;
        // Empty totals and a default rule leave nothing to post, so any change in the book comes
        // from the removal alone.
        LancaBancoHoras(op, DiaBanco(), {}, RegraApontamento{}, a, obs, livro);
        EXPECT_EQ(Sequencias(livro.movimentos(7, kSegunda)), c.ficam);
        EXPECT_EQ(livro.movimentos(7, kSegunda.addDays(1)).size(), 1u);
        EXPECT_TRUE(livro.novos().empty());
        // The 1 is the next day's FALTA, which is outside the removal: in the first case 7 - 1 - 3
        // gives 3 removed.
        EXPECT_EQ(livro.removidos().size(), armazenados.size() - 1 - c.ficam.size());
    }
}

// New movements follow the highest Sequencia of the day, a manual one included; a second
// calculation replaces them with the same rows, and an unticked history moves the figures
// without a movement.
TEST(BancoHorasAutomatico, SequenceAndRecalculation) {
    RegraApontamento regra;
    regra.bhAutomaticoHETodas = regra.bhAutomaticoAtraso = regra.bhAutomaticoFaltas = true;
    // Each run needs fresh totals, because the call takes out of them what it moves to the bank.
    const auto dia = [] {
        AcumuladoresDia a;
        a.mAcumHorasExtras = 30;
        a.mAcumAtrasos = 5;
        a.mAcumFaltas = 100;
        a.mAcumFaltasEmHoras = 200;
        return a;
    };
    LivroBancoHoras livro({Mov("000004", "AJUSTE", "M")});
    AcumuladoresDia a = dia();
    QString obs;
    LancaBancoHoras(Modo("2"), DiaBanco(), {}, regra, a, obs, livro);
    const QStringList esperado = {"000004 AJUSTE", "000005 HORAS EXTRAS", "000006 ATRASOS", "000007 FALTA"};
    EXPECT_EQ(Sequencias(livro.movimentos(7, kSegunda)), esperado);

    // As stored after the first run, calculated again.
    LivroBancoHoras segundo(livro.movimentos(7));
    AcumuladoresDia b = dia();
    QString obs2 = obs;
    LancaBancoHoras(Modo("2"), DiaBanco(), {}, regra, b, obs2, segundo);
    // Equal rows require the removal to come before the numbering: the highest left is then 000004
    // and the new rows take 000005 to 000007 again. Numbering first would start at 000008.
    EXPECT_EQ(segundo.movimentos(7), livro.movimentos(7));
    EXPECT_EQ(Sequencias(segundo.removidos()), esperado.mid(1));
    EXPECT_EQ(Sequencias(segundo.novos()), esperado.mid(1));
    EXPECT_EQ(obs2, QStringLiteral(" BH"));

    // Only HE ticked: lateness and absence still leave the day, but only overtime is posted,
    // and the stored ATRASOS and FALTA stay as they were; the new credit follows them.
    OpcoesExecucao soHE = Modo("2");
    // HE keeps its default, on. Only 000005 is removed, the highest left is 000007, and the new
    // credit becomes 000008; the gap at 5 is not filled.
    soHE.calculaFA = soHE.calculaDS = soHE.calculaAT = false;
    LivroBancoHoras terceiro(livro.movimentos(7));
    AcumuladoresDia c = dia();
    LancaBancoHoras(soHE, DiaBanco(), {}, regra, c, obs2, terceiro);
    EXPECT_EQ(c.mAcumAtrasosBH, 5);
    EXPECT_EQ(c.mAcumFaltasBH, 200);
    EXPECT_EQ(Sequencias(terceiro.movimentos(7, kSegunda)),
              QStringList({"000004 AJUSTE", "000006 ATRASOS", "000007 FALTA", "000008 HORAS EXTRAS"}));
}

// Only the bank mark comes off before marking again.
TEST(BancoHorasAutomatico, BankMark) {
    // Thirty characters, the length the marked result keeps: 27 of the text remain and " BH" takes
    // the last three.
    const QString trinta = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    struct Caso {
        // The mark may arrive as " BH" or as a bare "BH", which is what trimming leaves when there
        // was no other text; both come off. Within a word, as in "ABHC", it is ordinary text.
        // Trailing blanks go before a mark is added, but an unmarked text without bank time
        // returns unchanged, as the single blank shows.
        QString antes;
        bool banco;
        QString depois;
    } casos[] = {
        {"", true, " BH"},
        {"", false, ""},
        {"FERIADO", true, "FERIADO BH"},
        {"FERIADO BH", false, "FERIADO"},
        {"FERIADO BH", true, "FERIADO BH"},
        {"BH", true, " BH"},
        {" BH", false, ""},
        {"BH", false, ""},
        {"ABHC", false, "ABHC"},
        {"AF.DOENCA      ", true, "AF.DOENCA BH"},
        {" ", false, " "},
        {trinta, true, trinta.left(27) + " BH"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.antes.toStdString());
        EXPECT_EQ(MarcaBancoHoras(c.antes, c.banco), c.depois);
        // Read back trimmed and marked again it never grows.
        EXPECT_EQ(MarcaBancoHoras(c.depois.trimmed(), c.banco).trimmed(), c.depois.trimmed());
    }
}

// Which days reach the bank step.
TEST(BancoHorasAutomatico, BankCondition) {
    // Mode 1 runs whatever the other two fields say. Mode 2 skips a day whose Justificativa is 5
    // unless `caixa`, the importaSemHorario option, is set. Mode 4 does not run even with it.
    struct Caso {
        const char* modo;
        int justificativa;
        bool caixa;
        bool roda;
    } casos[] = {
        {"1", 5, false, true}, {"1", 0, true, true},  {"2", 0, false, true},
        {"2", 5, false, false}, {"2", 5, true, true}, {"4", 0, true, false},
    };
    for (const Caso& c : casos) {
        OpcoesExecucao op = Modo(c.modo);
        op.importaSemHorario = c.caixa;
        Apontamento d = DiaBanco();
        d.Justificativa = c.justificativa;
        EXPECT_EQ(BancoHorasRoda(op, d), c.roda) << c.modo << c.justificativa << c.caixa;
    }
}
