// The records of the AFDT and ACJEF files: header registration forms, the AFDT's matching of
// treated and imported punches, the ACJEF's night split, percentages and field layout.
#include "reports/legais/ArquivosFiscais.h"
#include "calculation/CalculoDia.h"
#include <random>
#include "core/Apontamento.h"
#include "reports/ContextoConsole.h"
#include <gtest/gtest.h>
#include "ApoioTestes.h"

using namespace legais;

namespace {

// Columns count from 1, as the record layouts number them, while QByteArray counts from 0. Latin-1
// makes each byte one character, so an accented letter does not shift the columns after it.
QString Campo(const QByteArray& r, int coluna, int largura) {
    return QString::fromLatin1(r.mid(coluna - 1, largura));
}

// A day row from compact slots: "08.00" treated; imported punches and clocks aside.
struct Slot {
    int k;  // 1..24
    const char* tratada;
    const char* importada;
    const char* relogio;
    int justificativa;
};

// Builds a day from the slots a case names; the rest stay as Apontamento leaves them. Odd slots
// are entries and even ones exits, so the gaps between the numbers given matter. Employee 7 and
// 05/03/2024 come back in the refusal texts.
Apontamento Dia(std::initializer_list<Slot> marcas) {
    Apontamento a;
    a.CodigoEmpregado = 7;
    a.DataApontamento = QDate(2024, 3, 5);
    for (const Slot& s : marcas) {
        a.Apont[size_t(s.k - 1)] = QString::fromLatin1(s.tratada);
        a.ApontOrig[size_t(s.k - 1)] = QString::fromLatin1(s.importada);
        a.ApontRel[size_t(s.k - 1)] = QString::fromLatin1(s.relogio);
        a.ApontJus[size_t(s.k - 1)] = s.justificativa;
    }
    return a;
}

// Each AFDT detail as "time kind pair origin clock-serial|motive", and " @ddMMyyyy" when it
// is dated on another day than the day row's 05/03/2024.
QStringList Resumo(const std::vector<QByteArray>& linhas) {
    // Reads each detail by its columns: date 11-18, time 19-22, clock serial 35-51, kind 52, pair
    // 53-54, origin 55 and motive 56-155. "0800 E01 O 00000000000000123|" is thus an entry at
    // 08.00, pair 1, recorded by that clock, with no motive.
    QStringList r;
    for (const QByteArray& l : linhas) {
        EXPECT_EQ(l.size(), 155);
        const QString data = Campo(l, 11, 8);
        r << QStringLiteral("%1 %2%3 %4 %5|%6")
                     .arg(Campo(l, 19, 4), Campo(l, 52, 1), Campo(l, 53, 2), Campo(l, 55, 1), Campo(l, 35, 17),
                          Campo(l, 56, 100).trimmed()) +
                 (data == QLatin1String("05032024") ? QString() : " @" + data);
    }
    return r;
}

} // namespace

TEST(Records, HeaderRegistrationFormsAndName) {
    struct Caso {
        const char* nome;
        const char* tipo;
        const char* numero;
        const char* esperado;  // positions 11-37 as kind|CNPJ|CEI, or the refusal's words
    };
    // The masked CNPJ has fifteen digits, and the first is dropped: 012.345.678/0001-95 gives
    // 12345678000195. The number not in use is filled with zeros, so the fields after it keep
    // their places.
    const Caso casos[] = {
        {"CNPJ in its mask: the 14 places after the first", "1", "012.345.678/0001-95", "1|12345678000195|000000000000"},
        {"blank kind reads as CNPJ", " ", "012.345.678/0001-95", "1|12345678000195|000000000000"},
        {"NULL kind reads as CNPJ", "", "012.345.678/0001-95", "1|12345678000195|000000000000"},
        {"CEI with its separator", "2", "1234567890/12", "2|00000000000000|123456789012"},
        {"CEI of twelve digits as typed", "2", "123456789012", "2|00000000000000|123456789012"},
        {"CNPJ without its mask is refused", "1", "12345678000195", "CNPJ de 14"},
        {"CNPJ with a letter is refused", "1", "012.345.678/0001-9X", "CNPJ de 14"},
        {"blank CNPJ is refused", "1", "", "CNPJ de 14"},
        {"CEI of eleven digits is refused", "2", "1234567890/1", "CEI de 12"},
    };
    const QDateTime geracao(QDate(2024, 4, 2), QTime(9, 7));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const EmpresaFiscal e{7, QString::fromUtf8("AÇÚCAR & CIA ÁGUA LTDA 12"), QString::fromLatin1(c.tipo),
                              QString::fromLatin1(c.numero)};
        QString erro;
        const auto i = InscricaoDaEmpresa(e, &erro);
        const QString esperado = QString::fromLatin1(c.esperado);
        // An expected text without a bar is part of a refusal. The message must then also name the
        // company, by number and name, and no record is built.
        if (!esperado.contains('|')) {
            ASSERT_FALSE(i);
            EXPECT_TRUE(erro.contains(esperado)) << erro.toStdString();
            EXPECT_TRUE(erro.contains("empresa 7 - AÇÚCAR")) << erro.toStdString();
            continue;
        }
        ASSERT_TRUE(i) << erro.toStdString();
        const QByteArray r = RegistroCabecalho(e, *i, QDate(2024, 3, 1), QDate(2024, 3, 31), geracao);
        ASSERT_EQ(r.size(), 215);
        // Nine places of sequence number, 1 for the header, then the record type, also 1.
        EXPECT_EQ(Campo(r, 1, 10), "0000000011");
        EXPECT_EQ(Campo(r, 11, 1) + '|' + Campo(r, 12, 14) + '|' + Campo(r, 26, 12), esperado);
        // a 25-character accented name: one byte each, then blanks up to 187
        EXPECT_EQ(r.mid(37, 25), QByteArray("A\xC7\xDA" "CAR & CIA \xC1GUA LTDA 12"));
        EXPECT_EQ(r.mid(62, 125), QByteArray(125, ' '));
        // The period's first and last day, then the date and time of generation: 01032024,
        // 31032024, 02042024 and 0907. These 28 places end the record at 215.
        EXPECT_EQ(Campo(r, 188, 28), "0103202431032024020420240907");
    }
    // The trailer is only its sequence number and type 9.
    EXPECT_EQ(RegistroTrailer(2), QByteArray("0000000029"));
}

TEST(Records, AfdtMatchesTreatedWithImportedPunches) {
    ReferenciasAFDT ref;
    // Clocks 1 and 2 are the registered ones. A punch from another number, or from none, gets
    // seventeen zeros as its serial.
    ref.series = {{1, "00000000000000123"}, {2, "98765432109876543"}};
    // Motive 8 is longer than the 100 places of its field, to show where it is cut.
    ref.motivos = {{5, "ESQUECEU"}, {99, "REPETIDA"}, {8, QString(120, 'M')}};
    struct Caso {
        const char* nome;
        Apontamento dia;
        QStringList esperado;
    };
    const QString z17(17, '0');
    const Caso casos[] = {
        {"four punches equal to the imported ones",
         Dia({{1, "08.00", "08.00", "1", 0}, {2, "12.00", "12.00", "1", 0}, {3, "13.00", "13.00", "1", 0},
              {4, "17.00", "17.00", "1", 0}}),
         {"0800 E01 O 00000000000000123|", "1200 S01 O 00000000000000123|", "1300 E02 O 00000000000000123|",
          "1700 S02 O 00000000000000123|"}},
        {"typed punches: no clock recorded them, whatever their slots hold",
         Dia({{1, "08.00", "08.00", "2", 0}, {2, "12.00", "", "2", 5}, {3, "13.00", "", "", 5}}),
         {"0800 E01 O 98765432109876543|", "1200 S01 I " + z17 + "|ESQUECEU", "1300 E02 I " + z17 + "|ESQUECEU"}},
        {"a replaced punch: included, then the imported one disregarded, both with the motive",
         Dia({{1, "08.00", "07.58", "1", 5}, {2, "12.00", "12.00", "1", 0}}),
         {"0800 E01 I " + z17 + "|ESQUECEU", "1200 S01 O 00000000000000123|",
          "0758 D00 O 00000000000000123|ESQUECEU"}},
        {"a repeated punch: one matched, the second disregarded with justification 99",
         Dia({{1, "12.00", "12.00", "1", 0}, {2, "", "12.00", "2", 99}}),
         {"1200 E01 O 00000000000000123|", "1200 D00 O 98765432109876543|REPETIDA"}},
        {"an 'O' record takes the clock of the imported slot it matched",
         Dia({{1, "08.00", "07.40", "1", 5}, {2, "12.00", "08.00", "2", 5}}),
         {"0800 E01 O 98765432109876543|", "1200 S01 I " + z17 + "|ESQUECEU", "0740 D00 O 00000000000000123|ESQUECEU"}},
        {"an unregistered clock, then a registered one",
         Dia({{1, "08.00", "08.00", "9", 0}, {2, "12.00", "12.00", "2", 0}, {3, "13.00", "13.00", "0", 0},
              {4, "14.00", "14.00", "", 0}}),
         {"0800 E01 O " + z17 + "|", "1200 S01 O 98765432109876543|", "1300 E02 O " + z17 + "|",
          "1400 S02 O " + z17 + "|"}},
        {"exit before any entry; an exit after a hole keeps the pair",
         Dia({{2, "08.00", "", "", 5}, {3, "09.00", "", "", 5}, {6, "10.00", "", "", 5}}),
         {"0800 S00 I " + z17 + "|ESQUECEU", "0900 E01 I " + z17 + "|ESQUECEU", "1000 S01 I " + z17 + "|ESQUECEU"}},
        {"punches past midnight dated on the day they were made; a motive cut at 100",
         Dia({{1, "22.00", "21.58", "", 8}, {2, "02.00", "02.00", "1", 0}, {3, "03.00", "03.10", "1", 5}}),
         {"2200 E01 I " + z17 + "|" + QString(100, 'M'), "0200 S01 O 00000000000000123| @06032024",
          "0300 E02 I " + z17 + "|ESQUECEU @06032024", "2158 D00 O " + z17 + "|" + QString(100, 'M'),
          "0310 D00 O 00000000000000123|ESQUECEU @06032024"}},
        {"a day without punches writes nothing", Dia({}), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<QByteArray> linhas;
        // The number last used, here the header's. RegistrosAFDT adds one before each record, so
        // the first detail is 2 and seq ends on the last number written, ready for the next day. A
        // day without punches leaves it at 1.
        qint64 seq = 1;
        RegistrosAFDT(c.dia, "1234567890 ", ref, seq, linhas);
        EXPECT_EQ(Resumo(linhas), c.esperado);
        EXPECT_EQ(seq, 1 + qint64(c.esperado.size()));
        for (size_t i = 0; i < linhas.size(); ++i) {
            // Nine places of sequence number, then type 2 for a detail.
            EXPECT_EQ(Campo(linhas[i], 1, 10), QStringLiteral("%1").arg(2 + i, 9, 10, QChar('0')) + "2");
            EXPECT_EQ(Campo(linhas[i], 23, 12), "001234567890");  // an 11-character PIS, one zero more
        }
    }
    std::vector<QByteArray> linhas;
    qint64 seq = 1;
    RegistrosAFDT(Dia({{1, "08.00", "08.00", "", 0}}), "", ref, seq, linhas);
    EXPECT_EQ(Campo(linhas.at(0), 23, 12), "000000000000");  // no PIS
}

// An included or disregarded punch without a registered justification is refused, naming the
// employee, the day and the punch; nothing of the day is added.
TEST(Records, AfdtRefusesATreatmentWithoutJustification) {
    ReferenciasAFDT ref;
    ref.motivos = {{5, "ESQUECEU"}};
    struct Caso {
        const char* nome;
        Apontamento dia;
        const char* erro;
    };
    // A code of 0 and a code missing from motivos are refused alike. In the first case slot 1 is
    // in order and only slot 2 fails, which shows that a record already made for the day is
    // withheld as well.
    const Caso casos[] = {
        {"an included punch without a code", Dia({{1, "08.00", "08.00", "1", 0}, {2, "12.00", "", "", 0}}),
         "Empregado 7, dia 05/03/2024: a marcação 12.00 incluída não tem justificativa."},
        {"an included punch whose code is not registered", Dia({{1, "08.00", "", "", 42}}),
         "Empregado 7, dia 05/03/2024: a marcação 08.00 incluída não tem justificativa."},
        {"a disregarded punch without a code", Dia({{1, "08.00", "08.00", "1", 0}, {2, "", "12.00", "1", 0}}),
         "Empregado 7, dia 05/03/2024: a marcação 12.00 desconsiderada não tem justificativa."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A line and a number from earlier days, which must both come out unchanged: a refused day
        // may neither add records nor use up sequence numbers.
        std::vector<QByteArray> linhas{"ANTES"};
        qint64 seq = 3;
        QString erro;
        EXPECT_FALSE(RegistrosAFDT(c.dia, "1", ref, seq, linhas, &erro));
        EXPECT_EQ(erro, QString::fromUtf8(c.erro));
        EXPECT_EQ(linhas, std::vector<QByteArray>{"ANTES"});
        EXPECT_EQ(seq, 3);
    }
}

TEST(Records, AcjefNightSplit) {
    struct Caso {
        const char* nome;
        std::array<std::int64_t, 4> bandas;
        std::int64_t noturna;
        const char* esperado;  // minutes/event/modality of each band
    };
    // events 11..14 of bands 1..4
    const Caso casos[] = {
        {"no night overtime", {120, 60, 0, 0}, 0, "120/11/D 60/12/D 0/13/D 0/14/D"},
        {"night overtime while band 1 is empty", {0, 0, 0, 0}, 30, "0/11/D 0/12/D 0/13/D 0/14/D"},
        {"one band 2.00, night 0.30", {120, 0, 0, 0}, 30, "90/11/D 30/11/N 0/13/D 0/14/D"},
        {"one band all night", {60, 0, 0, 0}, 90, "60/11/N 0/12/D 0/13/D 0/14/D"},
        {"1.00 + 1.00, night 1.30", {60, 60, 0, 0}, 90, "30/11/D 60/12/N 30/11/N 0/14/D"},
        {"1.00 + 0.30, night 0.30: a zero free band", {60, 30, 0, 0}, 30, "60/11/D 30/12/N 0/11/N 0/14/D"},
        {"second band larger than the night", {60, 90, 0, 0}, 30, "60/11/D 60/12/D 30/12/N 0/14/D"},
        {"three bands, the remainder from band 2", {60, 60, 30, 0}, 60, "60/11/D 30/12/D 30/13/N 30/12/N"},
        {"a remainder past band 2 reaches band 1", {60, 20, 30, 0}, 100, "10/11/D 0/12/D 30/13/N 70/12/N"},
        {"a remainder past every band: none below 0", {20, 30, 0, 0}, 100, "0/11/D 30/12/N 20/11/N 0/14/D"},
        {"four bands in use: only band 4 flagged", {60, 60, 60, 60}, 30, "60/11/D 60/12/D 60/13/D 60/14/N"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        BandasACJEF b;
        b.minutos = c.bandas;
        b.eventos = {11, 12, 13, 14};
        const BandasACJEF r = DivisaoNoturna(b, c.noturna);
        QStringList s;
        // The split only moves minutes between bands, so their sum must stay what it was, even
        // where the night is longer than all the overtime.
        std::int64_t total = 0;
        for (size_t k = 0; k < 4; ++k) {
            s << QStringLiteral("%1/%2/%3").arg(r.minutos[k]).arg(r.eventos[k]).arg(QChar(r.modalidade[k]));
            total += r.minutos[k];
        }
        EXPECT_EQ(s.join(' '), QString::fromLatin1(c.esperado));
        EXPECT_EQ(total, c.bandas[0] + c.bandas[1] + c.bandas[2] + c.bandas[3]);
    }
}

TEST(Records, AcjefDayAndScheduleRecords) {
    Apontamento d;
    d.DataApontamento = QDate(2024, 3, 5);
    d.Apont[0] = "07.58";
    // The accumulators are in minutes and the record in HHMM: 480 is written as 0800 and the 2
    // minutes late as 0002.
    d.atual.HorasTrabalhadasDiurna = 480;
    d.atual.Atrasos = 2;
    d.HorasExtrasQtd = {60, 0, 0, 0};
    d.HorasExtrasEve = {50, 0, 0, 0};
    // Percentages by event code, in hundredths: 5000 is 50%, 1250 is 12.5%. The field has four
    // places, so 10000 for 100% is written as 9999.
    const QHash<int, qint64> pct{{50, 5000}, {125, 1250}, {100, 10000}};
    const QByteArray r = RegistroDiaACJEF(3, d, {"1234567890", 1, 12}, pct);
    EXPECT_EQ(r, QByteArray("000000003300123456789005032024075800010800000001005000D00000000D00000000D00000000D000200000"));

    struct Caso {
        const char* nome;
        std::array<int, 4> eventos;
        int horarioTrabalho;
        std::int64_t faltas, atrasos;
        const char* esperado;  // 35-38, the four percentages, 83-86
    };
    // Event 77 has no percentage and event 0 is no event; both write 0000. Absence and lateness
    // are added in one field: 70 and 55 minutes make 125, or 0205. The employee's own schedule 12
    // is used only while the contract's is 0.
    const Caso casos[] = {
        {"50, 12.5, 100 capped, missing", {50, 125, 100, 77}, 0, 70, 55, "0012 5000 1250 9999 0000 0205"},
        {"contract schedule first; event 0", {0, 50, 0, 0}, 3, 0, 0, "0003 0000 5000 0000 0000 0000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Apontamento a;
        a.DataApontamento = QDate(2024, 3, 5);
        a.HorasExtrasQtd = {60, 60, 60, 60};
        a.HorasExtrasEve = c.eventos;
        a.atual.FaltasEmHoras = c.faltas;
        a.atual.Atrasos = c.atrasos;
        const QByteArray l = RegistroDiaACJEF(2, a, {"", c.horarioTrabalho, 12}, pct);
        ASSERT_EQ(l.size(), 91);
        EXPECT_EQ(Campo(l, 11, 12), "000000000000");
        EXPECT_EQ(Campo(l, 31, 4), "    ");  // no punch
        EXPECT_EQ(QStringList({Campo(l, 35, 4), Campo(l, 51, 4), Campo(l, 60, 4), Campo(l, 69, 4), Campo(l, 78, 4),
                               Campo(l, 83, 4)})
                      .join(' '),
                  QString::fromLatin1(c.esperado));
    }

    HorarioConsole h;
    h.Codigo = 12;
    // The first entry that holds times is used: the empty mask "  :  " is passed over, and the
    // 07:00 after the chosen entry is ignored. Its times stand five characters each, and lose
    // their colons in the record.
    h.Horario = {"  :  ", "08:0012:0013:0017:00", "07:00", "", "", "", ""};
    EXPECT_EQ(RegistroHorarioACJEF(2, h), QByteArray("000000002200120800120013001700"));
    HorarioConsole vazio;
    vazio.Codigo = 3;
    // A schedule without times still gets its record, with sixteen blanks in place of the four
    // times.
    vazio.Horario = {"", "  ", "     ", "", "", "", ""};
    EXPECT_EQ(RegistroHorarioACJEF(9, vazio), QByteArray("00000000920003") + QByteArray(16, ' '));
}

// Positions 39-46 hold the day's and the night's hours that are not overtime: the worked
// hours hold the overtime, which the bands carry, so that hours and bands add up to the day.
TEST(Records, AcjefHoursLeaveTheOvertimeToTheBands) {
    const struct {
        const char* nome;
        std::int64_t diurnas, noturnas, extras, extrasNoturnas;
        const char* esperado;  // 39-42 and 43-46
    } casos[] = {
        {"a 9-hour day on an 8-hour schedule", 540, 0, 60, 0, "0800 0000"},
        {"night overtime from the night hours", 420, 120, 90, 60, "0630 0100"},
        {"no overtime", 480, 30, 0, 0, "0800 0030"},
        {"a rest day's overtime above its worked hours", 240, 0, 300, 0, "0000 0000"},
        {"night overtime above the day's overtime counts as much", 480, 60, 30, 60, "0800 0030"},
        // A night shift's interval overtime, whose night part the day does not tell.
        {"untold overtime off the day's hours, then the night's", 12, 366, 47, 0, "0000 0531"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Apontamento a;
        a.DataApontamento = QDate(2024, 3, 5);
        a.atual.HorasTrabalhadasDiurna = c.diurnas;
        a.atual.HorasTrabalhadasNoturna = c.noturnas;
        a.atual.HorasExtras = c.extras;
        a.atual.HorasExtrasNoturna = c.extrasNoturnas;
        const QByteArray l = RegistroDiaACJEF(2, a, {"", 1, 0}, {});
        ASSERT_EQ(l.size(), 91);
        EXPECT_EQ(Campo(l, 39, 4) + ' ' + Campo(l, 43, 4), QString::fromLatin1(c.esperado));
    }
}

namespace {
// HHMM of the record as minutes.
int MinutosHHMM(const QString& t) { return t.left(2).toInt() * 60 + t.mid(2, 2).toInt(); }

// A weekday calculated from its punches (08-12/13-17 unless given), its overtime in band 1.
Apontamento DiaCalculado(const std::array<QString, 4>& horario, const std::vector<int>& marcacoes,
                         bool descontaIntervalo) {
    RegraApontamento r;
    // Night runs from 22:00 to 05:00, in minutes of the day.
    r.inicioAdNot = {22 * 60, true};
    r.fimAdNot = {5 * 60, true};
    r.descontaIntervaloAdNot = descontaIntervalo;
    r.apontaIntervalo = true;
    Apontamento a;
    a.DataApontamento = QDate(2025, 11, 12);
    a.DiaSemana = QStringLiteral("Qua");
    // An ordinary working day, so that no holiday, day off or vacation rule changes how the hours
    // are counted.
    a.Feriado = a.Folga = a.Ferias = QStringLiteral("N");
    a.Observacoes = QStringLiteral(" ");
    for (int k = 0; k < 4; ++k) a.Horario[size_t(k)] = horario[size_t(k)];
    std::array<QString, 24> p;
    // Slots without a punch hold five blanks, the width of a time.
    for (QString& t : p) t = QStringLiteral("     ");
    for (size_t k = 0; k < marcacoes.size(); ++k) {
        // Minutes run on past midnight, so 1500 becomes 01.00. They must not be negative, because
        // the remainder would be negative too.
        const int m = marcacoes[k] % 1440;
        p[k] = QStringLiteral("%1.%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
    }
    PoeTextos(a.Apont, p);
    // The same texts as treated and as imported punches, as on a day that nobody has edited.
    PoeTextos(a.ApontOrig, p);
    calculo::OpcoesCalculoDia op;
    op.modo = calculo::ModoCalculo::Recalculo;
    const calculo::ResultadoDia d = calculo::CalculoDia(r, calculo::EmpregadoDia{}, op).calcula(a, nullptr);
    calculo::CopiaAcumuladores(d.acumuladores, a.atual);
    // The day record reads its overtime from the bands, not from the accumulators. Without this
    // copy the overtime would be left out of the hours and found in no band, and the sums below
    // would fall short.
    a.HorasExtrasQtd = {a.atual.HorasExtras, 0, 0, 0};
    a.HorasExtrasEve = {50, 0, 0, 0};
    return a;
}

// The day's and night's hours plus the bands of a day record.
int HorasMaisFaixas(const QByteArray& l) {
    int t = MinutosHHMM(Campo(l, 39, 4)) + MinutosHHMM(Campo(l, 43, 4));
    // The four bands start at 47, 56, 65 and 74: each has nine places, four of time, four of
    // percentage and one of D or N.
    for (int k = 0; k < 4; ++k) t += MinutosHHMM(Campo(l, 47 + 9 * k, 4));
    return t;
}
} // namespace

// The early morning's night work is night worked time: a 12-hour day is filed as 12 hours.
TEST(Records, AcjefHoursAndBandsAreTheWorkedTime) {
    const QHash<int, qint64> pct{{50, 5000}};
    const std::array<QString, 4> dia{"08:00", "12:00", "13:00", "17:00"};
    const std::array<QString, 4> madrugada{"00:00", "04:00", "05:00", "08:00"};
    for (const bool desconta : {true, false}) {
        SCOPED_TRACE(desconta);
        // Seven hours on schedule: 00:00 to 04:00 is night, 05:00 to 08:00 day, with no overtime.
        // The result must be the same whether or not the interval is discounted from the night.
        const QByteArray turno = RegistroDiaACJEF(2, DiaCalculado(madrugada, {0, 240, 300, 480}, desconta), {"", 1, 0}, pct);
        EXPECT_EQ(Campo(turno, 31, 4) + ' ' + Campo(turno, 35, 4) + ' ' + Campo(turno, 39, 4) + ' ' + Campo(turno, 43, 4),
                  "0000 0001 0300 0400");
        // In at 04:00 on an 08:00 schedule. The four early hours are overtime and go to the band,
        // those before 05:00 included, so the day keeps its 8 hours and the night none; together
        // they make 720 minutes.
        const QByteArray cedo = RegistroDiaACJEF(2, DiaCalculado(dia, {240, 720, 780, 1020}, desconta), {"", 1, 0}, pct);
        EXPECT_EQ(Campo(cedo, 39, 4) + ' ' + Campo(cedo, 43, 4), "0800 0000");
        EXPECT_EQ(HorasMaisFaixas(cedo), 720);
    }

    // Other days (fixed seed): a day or a night schedule, an early entry, a late exit, a
    // longer or shorter interval.
    std::mt19937 g(20251112);
    // Draws from the one generator, so adding, removing or reordering a call changes all the cases
    // that follow it.
    auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    // Schedules are written with a colon, punches with a point; both wrap at midnight.
    auto relogio = [](int m) {
        m %= 1440;
        return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
    };
    for (int caso = 0; caso < 2000; ++caso) {
        // Starts on the half hour, from 04:00 to 09:00 or from 19:00 to 22:30. The second group
        // takes the day past midnight.
        const int h1 = entre(0, 1) ? entre(8, 18) * 30 : entre(38, 45) * 30;
        const std::array<QString, 4> horario{relogio(h1), relogio(h1 + 240), relogio(h1 + 300), relogio(h1 + 540)};
        // From four hours early to one hour late. The earliest start is 240, so the punch is never
        // below 0, as DiaCalculado needs.
        const int p1 = h1 + entre(-240, 60);
        // The exit falls between 210 and 300 minutes after the scheduled start, the return 20 to
        // 120 after that and the last exit 480 to 780 after the start, so the four punches always
        // rise.
        const int p2 = std::max(p1 + 30, h1 + 240 + entre(-30, 60));
        const int p3 = p2 + entre(20, 120);
        const int p4 = std::max(p3 + 30, h1 + 540 + entre(-60, 240));
        const Apontamento a = DiaCalculado(horario, {p1, p2, p3, p4}, entre(0, 1));
        SCOPED_TRACE(testing::Message() << "caso " << caso << ": " << p1 << " " << p2 << " " << p3 << " " << p4
                                        << " horário " << horario[0].toStdString());
        // Stops at the first day that does not add up; the trace above gives its punches and
        // schedule, enough to repeat it alone.
        ASSERT_EQ(HorasMaisFaixas(RegistroDiaACJEF(2, a, {"", 1, 0}, pct)), a.atual.HorasTrabalhadas);
    }
}

TEST(Records, FileNameAndAuditKey) {
    // The company is padded to three digits but never cut, and the date gives only its month and
    // year.
    EXPECT_EQ(NomeArquivoFiscal(ArquivoFiscal::AFDT, "/w", 7, QDate(2024, 3, 10)), "/w/AFDT_007_032024.TXT");
    EXPECT_EQ(NomeArquivoFiscal(ArquivoFiscal::ACJEF, "/w", 1234, QDate(2024, 11, 1)), "/w/ACJEF_1234_112024.TXT");
    // The key takes the company unpadded and both ends of the period in full, so two periods of
    // one company never share a key.
    EXPECT_EQ(ChaveAuditoriaFiscal(7, QDate(2024, 3, 1), QDate(2024, 3, 31)), "7-01032024-31032024");
}
