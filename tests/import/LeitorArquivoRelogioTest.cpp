/*
 * Checks how a time-clock text file becomes punches: a layout gives each field its columns,
 * filters give the period, clocks and function, and the reader turns each line into a staged
 * punch, a reported line or a silent skip. Most tests go through the helper `le`, which runs a new
 * reader over bytes in memory and returns its three results; others drive the reader directly,
 * where its state across calls, reading in pieces or its callbacks matter. One line counter runs
 * through all of this: it numbers skipped and reported lines too, and supplies both the punch's
 * key and the line number in a report. Layouts and filters are plain values that each test alters
 * from a common March 2024 base.
 */
#include "import/LeitorArquivoRelogio.h"
#include "platform/text/Text.h"
#include <QBuffer>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

using namespace importacao;

namespace {

// Badge 1-6, day 8-9, month 10-11, year 12-13, hour 15-16, minute 17-18, clock 20-22,
// function 24-25, direction 27:
//   "000123 010324 0800 001 01 E"
LayOutRelogio layoutPadrao() {
    // Each position is a first column, counted from 1, and a width: `{8, 2}` takes columns 8 and
    // 9. Columns 7, 14, 19, 23 and 26 belong to no field. Tests that move or widen a field have to
    // move those after it as well, or the cuts overlap.
    LayOutRelogio l;
    l.Codigo = 1;
    l.Cracha = {1, 6};
    l.Dia = {8, 2};
    l.Mes = {10, 2};
    l.Ano = {12, 2};
    l.Hora = {15, 2};
    l.Minuto = {17, 2};
    l.Relogio = {20, 3};
    l.Funcao = {24, 2};
    l.Sentido = {27, 1};
    return l;
}

// Clocks, function and kind of badge stay at their defaults, so a test that needs one of them sets
// it on the returned copy. The reader accepts one day beyond each end, so punches from 29 February
// to 1 April pass this period.
FiltrosLeitura marco2024() {
    FiltrosLeitura f;
    f.inicio = QDate(2024, 3, 1);
    f.fim = QDate(2024, 3, 31);
    return f;
}

// Holds the reader's results by value, since the reader that `le` creates is gone when the call
// returns.
struct Resultado {
    QVector<MarcacaoLida> marcacoes;
    QVector<LinhaRelatada> relatadas;
    // Lines read, whether staged, reported or skipped, so it can exceed the sizes of the two lists
    // together.
    qint64 linhas = 0;
};

// Each call has its own reader, so numbering starts at 1 and nothing carries over from an earlier
// call. The name `ponto.txt` is fixed here and reappears in the report messages the tests expect.
Resultado le(const QByteArray& arquivo, const LayOutRelogio& l = layoutPadrao(),
             const FiltrosLeitura& f = marco2024()) {
    LeitorArquivoRelogio leitor(l, f);
    leitor.le(arquivo, QStringLiteral("ponto.txt"));
    return {leitor.marcacoes(), leitor.relatadas(), leitor.linhasLidas()};
}

} // namespace

// What a line stages, field by field, as the layout cuts it.
TEST(LeitorArquivoRelogio, CutsTheFieldsByTheLayout) {
    // Padding is dropped on the right side alone. With `1   2  E` starting at column 20, the clock
    // takes columns 20-22, `1` and two blanks, and gives "1"; a blank in column 20 followed by `1`
    // gives " 1". A line that stops after the clock is still staged, with the later fields empty
    // or partly filled.
    struct Caso {
        const char* descricao;
        QByteArray linha;
        qint32 cracha;
        // Year first, so the day 01, month 03 and year 24 of the line come out as 20240301.
        const char* data;
        // Hour and minute are cut separately and joined with a point: 1745 gives "17.45".
        const char* hora;
        const char* relogio;
        const char* funcao;
        const char* sentido;
    } casos[] = {
        {"every field", "000123 010324 0800 001 01 E", 123, "20240301", "08.00", "001", "01", "E"},
        {"line ends after the clock", "000123 150324 1745 001", 123, "20240315", "17.45", "001", "", ""},
        {"line ends inside the function", "000123 150324 1745 001 0", 123, "20240315", "17.45", "001", "0", ""},
        {"trailing blanks are padding", "000123 150324 1745 1   2  E", 123, "20240315", "17.45", "1", "2", "E"},
        {"leading blanks kept", "000123 150324 1745  1  02 S", 123, "20240315", "17.45", " 1", "02", "S"},
        {"Windows-1252 byte is one column", "000012 150324 1745 \xe7\xe7\xe7", 12, "20240315",
         "17.45", "ççç", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        const Resultado r = le(c.linha);
        ASSERT_EQ(r.marcacoes.size(), 1);
        EXPECT_TRUE(r.relatadas.isEmpty());
        const MarcacaoLida& m = r.marcacoes[0];
        EXPECT_EQ(m.Cracha, c.cracha);
        EXPECT_EQ(m.Data, QString::fromLatin1(c.data));
        EXPECT_EQ(m.Hora, QString::fromLatin1(c.hora));
        // The expected text is a UTF-8 literal while the line holds single bytes E7. Read as
        // Latin-1 here, "ççç" would become six characters and never match the three columns of the
        // clock.
        EXPECT_EQ(m.Relogio, QString::fromUtf8(c.relogio));
        EXPECT_EQ(m.Funcao, QString::fromUtf8(c.funcao));
        EXPECT_EQ(m.Sentido, QString::fromUtf8(c.sentido));
        // The key is the line's number, and each case is a file of one line.
        EXPECT_EQ(m.Chave, 1);
    }
}

// The line does hold text in these columns, so the empty results come from the layout. A width of
// 0, a first column of 0 and a default position each mean that the field is absent, and an absent
// clock does not make the line count as cut.
TEST(LeitorArquivoRelogio, OptionalFieldsAbsentFromTheLayoutAreEmpty) {
    LayOutRelogio l = layoutPadrao();
    l.Relogio = {20, 0};
    l.Funcao = {0, 2};
    l.Sentido = {};
    const Resultado r = le("000123 010324 0800 001 01 E", l);
    ASSERT_EQ(r.marcacoes.size(), 1);
    EXPECT_EQ(r.marcacoes[0].Relogio, QString());
    EXPECT_EQ(r.marcacoes[0].Funcao, QString());
    EXPECT_EQ(r.marcacoes[0].Sentido, QString());
}

// Every line counts, staged or not; its number is the staging key.
TEST(LeitorArquivoRelogio, LineEndsAndNumbering) {
    const QByteArray a = "000001 010324 0800 001";
    const QByteArray b = "000002 010324 0900 001";
    struct Caso {
        const char* descricao;
        QByteArray arquivo;
        qint64 linhas;
        QVector<qint64> chaves;  // of the staged lines
    } casos[] = {
        {"CR LF", a + "\r\n" + b + "\r\n", 2, {1, 2}},
        {"LF", a + "\n" + b + "\n", 2, {1, 2}},
        {"last line without line end", a + "\r\n" + b, 2, {1, 2}},
        {"blank and empty lines count", "\r\n" + a + "\r\n   \r\n\n" + b, 5, {2, 5}},
        {"a lone CR ends a line", a + "\r" + b + "\r", 2, {1, 2}},
        {"lone CR, then CR LF, then LF", a + "\r\r\n" + b + "\n", 3, {1, 3}},
        {"empty file", "", 0, {}},
        {"only a line end", "\n", 1, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        const Resultado r = le(c.arquivo);
        EXPECT_EQ(r.linhas, c.linhas);
        QVector<qint64> chaves;
        for (const MarcacaoLida& m : r.marcacoes)
            chaves << m.Chave;
        EXPECT_EQ(chaves, c.chaves);
        // Empty and blank lines are counted but not reported as cut lines.
        EXPECT_TRUE(r.relatadas.isEmpty());
    }
}

// Read from a device in pieces of any size, a file gives what its bytes read whole give:
// lines cut across pieces (a CR LF split between two, a line longer than a piece) are put
// together, and the count of lines for the reservation is the same.
TEST(LeitorArquivoRelogio, ReadInPiecesAsWhole) {
    const QByteArray a = "000001 010324 0800 001 01 E";
    const QByteArray b = "000002 020324 0900 002 02 S";
    // The samples mix the three line ends, empty and blank lines, staged and reported lines, and
    // files that hold no more than a line end or nothing, so that the state kept between pieces is
    // tried in each situation.
    const QByteArray arquivos[] = {
        a + "\r\n" + b + "\r\n",
        "\r\n" + a + "\r\r\n   \n\n" + b,
        a + "\r" + b + "\r",
        "00000X 010324 0800\r\n" + a + "\n" + "000003 320324 0800\r",
        "\r", "\n", "",
    };
    for (const QByteArray& arquivo : arquivos) {
        const Resultado inteiro = le(arquivo);
        // Size 1 splits every CR LF; 2 to 19 cut the 27-character punches at differing places; 64
        // takes the first sample, 58 bytes, in a single piece.
        for (const qsizetype pedaco : {1, 2, 3, 7, 19, 64}) {
            SCOPED_TRACE(arquivo.toStdString() + " / " + std::to_string(pedaco));
            QBuffer origem;
            // The data has to be set before opening: QBuffer ignores `setData` while it is open.
            origem.setData(arquivo);
            ASSERT_TRUE(origem.open(QIODevice::ReadOnly));
            EXPECT_EQ(QuantidadeLinhas(origem, pedaco), QuantidadeLinhas(arquivo));
            // The count must put the device back at its start, because the reader below takes the
            // same device from its current position; left at the end, it would find no lines.
            EXPECT_EQ(origem.pos(), 0);
            LeitorArquivoRelogio leitor(layoutPadrao(), marco2024());
            leitor.le(origem, QStringLiteral("ponto.txt"), pedaco);
            EXPECT_EQ(leitor.linhasLidas(), inteiro.linhas);
            ASSERT_EQ(leitor.marcacoes().size(), inteiro.marcacoes.size());
            for (qsizetype i = 0; i < inteiro.marcacoes.size(); ++i) {
                const MarcacaoLida &x = leitor.marcacoes()[i], &y = inteiro.marcacoes[i];
                // Compares the seven fields as one tuple of references, the key included, so a
                // line numbered differently in pieces fails as well.
                EXPECT_EQ(std::tie(x.Cracha, x.Data, x.Hora, x.Relogio, x.Funcao, x.Sentido, x.Chave),
                          std::tie(y.Cracha, y.Data, y.Hora, y.Relogio, y.Funcao, y.Sentido, y.Chave));
            }
            ASSERT_EQ(leitor.relatadas().size(), inteiro.relatadas.size());
            // The message carries file name, line number, reason and text, so comparing it covers
            // what a report tells the user.
            for (qsizetype i = 0; i < inteiro.relatadas.size(); ++i)
                EXPECT_EQ(leitor.relatadas()[i].mensagem(), inteiro.relatadas[i].mensagem());
        }
    }
}

// With a destination the reader hands over, in file order, the punches it would have kept,
// and keeps none; the reported lines stay its own.
TEST(LeitorArquivoRelogio, HandsThePunchesToItsDestination) {
    const QByteArray arquivo = "000001 010324 0800 001\r\n000002 010324 2500\r\n"
                               "000002 020324 1200 002 01 E\r\n000001 010324 0800 001";
    LeitorArquivoRelogio guarda(layoutPadrao(), marco2024());
    guarda.le(arquivo, QStringLiteral("ponto.txt"));
    LeitorArquivoRelogio entrega(layoutPadrao(), marco2024());
    QVector<MarcacaoLida> recebidas;
    // The destination has to be set before `le`, which calls it during the reading. The punch
    // arrives as an rvalue, so it can be moved into the list.
    entrega.defineDestino([&](MarcacaoLida&& m) { recebidas << std::move(m); });
    entrega.le(arquivo, QStringLiteral("ponto.txt"));

    EXPECT_TRUE(entrega.marcacoes().isEmpty());
    ASSERT_EQ(recebidas.size(), 3);
    ASSERT_EQ(guarda.marcacoes().size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const MarcacaoLida& a = guarda.marcacoes()[i];
        const MarcacaoLida& b = recebidas[i];
        EXPECT_EQ(b.Chave, a.Chave);
        EXPECT_EQ(b.Cracha, a.Cracha);
        EXPECT_EQ(b.Data, a.Data);
        EXPECT_EQ(b.Hora, a.Hora);
        EXPECT_EQ(b.Relogio, a.Relogio);
        EXPECT_EQ(b.Funcao, a.Funcao);
        EXPECT_EQ(b.Sentido, a.Sentido);
    }
    EXPECT_EQ(recebidas[2].Chave, 4);
    EXPECT_EQ(entrega.relatadas().size(), 1);
    EXPECT_EQ(entrega.linhasLidas(), 4);
}

// Two calls on one reader go on counting, which keeps keys unique across the files of a run.
// `a.txt` takes numbers 1 and 2, so the lines of `b.txt` are 3 and 4. The lists grow across the
// calls too.
TEST(LeitorArquivoRelogio, NumberingRunsOnAcrossTheFilesOfARun) {
    LeitorArquivoRelogio leitor(layoutPadrao(), marco2024());
    leitor.le("000001 010324 0800 001\r\nlixo\r\n", QStringLiteral("a.txt"));
    leitor.le("000001 010324 1200 001\r\n000001 320324 1300 001\r\n", QStringLiteral("b.txt"));
    EXPECT_EQ(leitor.linhasLidas(), 4);
    ASSERT_EQ(leitor.marcacoes().size(), 2);
    EXPECT_EQ(leitor.marcacoes()[1].Chave, 3);
    ASSERT_EQ(leitor.relatadas().size(), 2);
    EXPECT_EQ(leitor.relatadas()[0].arquivo, QStringLiteral("a.txt"));
    EXPECT_EQ(leitor.relatadas()[0].linha, 2);
    EXPECT_EQ(leitor.relatadas()[1].arquivo, QStringLiteral("b.txt"));
    // The report uses the run's number, not the position in its own file: this is the second line
    // of `b.txt`, and day 32 makes it a reported one.
    EXPECT_EQ(leitor.relatadas()[1].linha, 4);
}

// Two-digit years turn at 80: 79 reads as 2079 and 80 as 1980. A year four columns wide is taken
// as it stands.
TEST(LeitorArquivoRelogio, YearsOfTwoDigitsAndOfFour) {
    struct Caso {
        const char* descricao;
        QByteArray linha;
        int anoTam;
        // The period moves to March of the expected year; otherwise the window would skip a
        // correctly read punch and the test could not see its date.
        int anoPeriodo;
        const char* data;
    } casos[] = {
        {"79 is 2079", "000001 010379 0800", 2, 2079, "20790301"},
        {"80 is 1980", "000001 010380 0800", 2, 1980, "19800301"},
        {"00 is 2000", "000001 010300 0800", 2, 2000, "20000301"},
        {"99 is 1999", "000001 010399 0800", 2, 1999, "19990301"},
        {"four digits stand as read", "000001 01031985 0800", 4, 1985, "19850301"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        LayOutRelogio l = layoutPadrao();
        l.Ano.tam = c.anoTam;
        // These lines end with the time. A clock left in the layout would have them reported as
        // cut before it.
        l.Relogio = l.Funcao = l.Sentido = {};
        // A year two columns wider takes 12-15 and pushes the time along by two: hour from 15 to
        // 17, minute from 17 to 19.
        if (c.anoTam == 4) {
            l.Hora.ini = 17;
            l.Minuto.ini = 19;
        }
        FiltrosLeitura f = marco2024();
        f.inicio = QDate(c.anoPeriodo, 3, 1);
        f.fim = QDate(c.anoPeriodo, 3, 31);
        const Resultado r = le(c.linha, l, f);
        ASSERT_EQ(r.marcacoes.size(), 1);
        EXPECT_EQ(r.marcacoes[0].Data, QString::fromLatin1(c.data));
        EXPECT_EQ(r.marcacoes[0].Hora, QStringLiteral("08.00"));
    }
}

// The badge's number is exact (no single precision), and one that does not fit the staging
// column gives no number.
TEST(LeitorArquivoRelogio, NumericBadges) {
    // Blanks are passed over, reading stops at the first character that cannot continue the
    // number, and E or D brings an exponent. The range is judged on the final value: 21474836.48E2
    // is 2147483648, one above the largest 32-bit number, so it gives nothing, while twenty digits
    // that are mostly leading zeros still give 7. Exponents too long for an integer must end as
    // "does not fit" or as 0.
    struct Caso {
        const char* texto;
        // Empty when the value lies outside 32 bits. Text without any number is a different case
        // and gives 0, as "ABC" and "" show.
        std::optional<qint32> esperado;
    } casos[] = {
        {"000123", 123},
        {"1 2 3", 123},
        {"  42", 42},
        {"16777217", 16777217},  // not a single-precision number
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", std::numeric_limits<qint32>::min()},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"00000000000000000007", 7},
        {"12A4", 12},
        {"ABC", 0},
        {"", 0},
        {"12.5", 12},  // halves to the even one
        {"13.5", 14},
        {"12.51", 13},
        {"0.5", 0},
        {".7", 1},
        {"1E3", 1000},
        {"1D3", 1000},
        {"1E", 1},
        {"21474836.48E2", std::nullopt},
        {"5E-1", 0},
        {"1E99999999999", std::nullopt},
        {"1E-99999999999", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(CrachaNumerico(QString::fromLatin1(c.texto)), c.esperado);
    }
}

// The kind of employee identifier decides how the badge is read: CODIGO and CHAPA give a number,
// limited to 32 bits; PIS and CPF give text, where 11 characters fit and 12 are reported. Cutting
// or wrapping a value that is too long would attribute the punch to another badge.
TEST(LeitorArquivoRelogio, BadgesThatDoNotFitAreReported) {
    LayOutRelogio l = layoutPadrao();
    // The badge takes 12 columns, so the date moves to 14-19 and the time to 21-24; columns 13 and
    // 20 stay blank.
    l.Cracha = {1, 12};
    l.Dia.ini = 14;
    l.Mes.ini = 16;
    l.Ano.ini = 18;
    l.Hora.ini = 21;
    l.Minuto.ini = 23;
    l.Relogio = l.Funcao = l.Sentido = {};
    struct Caso {
        const char* descricao;
        const char* idEmpregado;
        QByteArray linha;
        // Empty when the line must be staged. A case then expects one punch and no report,
        // otherwise one report and no punch.
        std::optional<MotivoRelato> motivo;
        // A text badge leaves the number at 0 and a numeric one leaves the text empty, so each
        // case checks both fields.
        qint32 cracha;
        const char* crachaTexto;
    } casos[] = {
        {"numeric badge of 12 digits", "CODIGO", "123456789012 010324 0800", MotivoRelato::CrachaNumerico, 0, ""},
        {"numeric badge within 32 bits", "CHAPA", "002147483647 010324 0800", {}, 2147483647, ""},
        {"PIS keeps its leading zeros", "PIS", "00012345678  010324 0800", {}, 0, "00012345678"},
        {"CPF of 12 characters", "CPF", "123456789012 010324 0800", MotivoRelato::CrachaTexto, 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        FiltrosLeitura f = marco2024();
        f.idEmpregado = QString::fromLatin1(c.idEmpregado);
        const Resultado r = le(c.linha, l, f);
        if (c.motivo) {
            EXPECT_TRUE(r.marcacoes.isEmpty());
            ASSERT_EQ(r.relatadas.size(), 1);
            EXPECT_EQ(r.relatadas[0].motivo, *c.motivo);
        } else {
            EXPECT_TRUE(r.relatadas.isEmpty());
            ASSERT_EQ(r.marcacoes.size(), 1);
            EXPECT_EQ(r.marcacoes[0].Cracha, c.cracha);
            EXPECT_EQ(r.marcacoes[0].CrachaTexto, QString::fromLatin1(c.crachaTexto));
        }
    }
}

// A numeric badge field holds digits and padding blanks, nothing else: any other text is
// reported, never staged as the number it might be read as.
TEST(LeitorArquivoRelogio, BadgesOtherThanDigitsAreReported) {
    // This check on the field is stricter than `CrachaNumerico`, which reads "1 2 3" as 123 and
    // "1E3" as 1000. Blanks may surround the digits, as in "  42  ", but not part them, and a
    // field of nothing but blanks is reported too when the rest of the line has text.
    struct Caso {
        // The samples with zero bytes need an explicit length, as a plain literal would end at the
        // first one. The split literal keeps the escape `\0` from taking in the digit 2 that
        // follows it.
        QByteArray cracha;  // the six columns of the badge
        std::optional<qint32> esperado;  // empty: reported
    } casos[] = {
        {"000123", 123},
        {"  42  ", 42},
        {"-00005", {}},
        {"+00005", {}},
        {"1E+002", {}},
        {"00000D", {}},
        {"0012.0", {}},
        {QByteArray(6, '\0'), {}},
        {QByteArray("0001\0" "2", 6), {}},
        {"12 345", {}},
        {"      ", {}},
    };
    for (const Caso& c : casos) {
        // Percent encoding makes zero bytes visible in the failure message.
        SCOPED_TRACE(c.cracha.toPercentEncoding().toStdString());
        // Date, time and clock are valid, so the badge is the one thing that can stop the line.
        const Resultado r = le(c.cracha + " 010324 0800 001");
        if (c.esperado) {
            ASSERT_EQ(r.marcacoes.size(), 1);
            EXPECT_EQ(r.marcacoes[0].Cracha, *c.esperado);
            EXPECT_TRUE(r.relatadas.isEmpty());
        } else {
            EXPECT_TRUE(r.marcacoes.isEmpty());
            ASSERT_EQ(r.relatadas.size(), 1);
            EXPECT_EQ(r.relatadas[0].motivo, MotivoRelato::CrachaInvalido);
            // The report keeps the line's text, and the message shows it without its trailing
            // blanks.
            EXPECT_EQ(r.relatadas[0].mensagem(),
                      QStringLiteral("Arquivo: ponto.txt - Linha: 1 - crachá com caracteres que não "
                                     "são algarismos: ") + text::trimRight(r.relatadas[0].texto));
        }
    }
}

// The date window and the clock and function filters skip lines without a word.
TEST(LeitorArquivoRelogio, FiltersAndWindowEdges) {
    // Clock boxes are compared by number, so "01 " passes a box holding "1", and text without
    // digits counts as 0. A blank clock has no number and fails even a box holding 0. The clock
    // filter acts before the date is judged: with 999999 as date and a clock in no box, the line
    // is skipped, not reported.
    struct Caso {
        const char* descricao;
        QByteArray linha;
        // An empty list, or one with nothing but blank boxes, admits every clock, a blank one
        // included.
        QStringList relogios;
        // Compared without surrounding blanks but with regard to case. A line with no function
        // text passes whatever the filter holds.
        const char* funcao;
        bool staged;
    } casos[] = {
        {"day before the start", "000001 290224 2200 001", {}, "", true},
        {"two days before the start", "000001 280224 2200 001", {}, "", false},
        {"day after the end", "000001 010424 0600 001", {}, "", true},
        {"two days after the end", "000001 020424 0600 001", {}, "", false},
        {"first and last day", "000001 310324 2359 001", {}, "", true},
        {"all clock boxes blank", "000001 010324 0800 007", {"", "  "}, "", true},
        {"01 passes a box holding 1", "000001 010324 0800 01 ", {"", "1"}, "", true},
        {"clock in no box", "000001 010324 0800 002", {"1", "3"}, "", false},
        {"a date that does not read, of a clock in no box", "000001 999999 0800 002", {"1"}, "", false},
        {"a clock text without digits counts 0", "000001 010324 0800 ABC", {"0"}, "", true},
        {"a blank clock passes no box, 0 neither", "000001 010324 0800    ", {"0", "5"}, "", false},
        {"a blank clock with every box blank", "000001 010324 0800    ", {"  "}, "", true},
        {"function equal after trimming", "000001 010324 0800 001 1  E", {}, " 1 ", true},
        {"function is case-sensitive", "000001 010324 0800 001 ab E", {}, "AB", false},
        {"function box blank", "000001 010324 0800 001 ab E", {}, "  ", true},
        {"no function text passes", "000001 010324 0800 001", {}, "AB", true},
        {"blank line", "                          ", {}, "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        FiltrosLeitura f = marco2024();
        f.relogios = c.relogios;
        f.funcao = QString::fromLatin1(c.funcao);
        const Resultado r = le(c.linha, layoutPadrao(), f);
        EXPECT_EQ(r.marcacoes.size(), c.staged ? 1 : 0);
        EXPECT_TRUE(r.relatadas.isEmpty());
        // A skipped line still takes its number, so the filters do not shift the keys of the lines
        // after it.
        EXPECT_EQ(r.linhas, 1);
    }
}

// Clock, function and direction are six columns wide here so that a text of six characters can
// occur; five are the most that can be staged. Trailing blanks do not count, so "12345 " passes.
// The changed widths move the function to 27-32 and the direction to 34-39.
TEST(LeitorArquivoRelogio, LinesThatCannotBeStagedAreReported) {
    LayOutRelogio l = layoutPadrao();
    l.Relogio.tam = 6;  // clock 20-25
    l.Funcao = {27, 6};
    l.Sentido = {34, 6};
    struct Caso {
        const char* descricao;
        // Most lines pad the clock to column 25, as a shorter line would be reported as cut before
        // its own fault was reached. An unreadable date is reported whether its characters would
        // sort before or after the period, so it never passes for a date outside the window. The
        // sample with a zero byte states its length, 25.
        QByteArray linha;
        std::optional<MotivoRelato> motivo;
    } casos[] = {
        {"30 February inside the window", "000001 300224 0800 1     ", MotivoRelato::Data},
        {"not a date inside the window", "000001 3 0324 0800 1     ", MotivoRelato::Data},
        {"not a date that sorts after the window", "000001 999999 0800 1     ", MotivoRelato::Data},
        {"not a date that sorts before the window", "000001 0003 0 0800 1     ", MotivoRelato::Data},
        {"00 FF FE over the blank and the day", QByteArray("000001\0\xFF\xFE" "0324 0800 1     ", 25),
         MotivoRelato::Data},
        {"a year of two characters that is no number", "000001 0103x4 0800 1     ", MotivoRelato::Data},
        {"hour 24", "000001 010324 2400 1     ", MotivoRelato::Hora},
        {"minute 60", "000001 010324 0860 1     ", MotivoRelato::Hora},
        {"blank in the hour", "000001 010324  800 1     ", MotivoRelato::Hora},
        {"no time at all", "000001 010324", MotivoRelato::CortadaHora},
        {"cut before its year", "000001 0103", MotivoRelato::CortadaData},
        {"cut inside its year", "000001 01032", MotivoRelato::CortadaData},
        {"cut before its date", "000001", MotivoRelato::CortadaData},
        {"cut before its clock", "000001 010324 0800", MotivoRelato::CortadaRelogio},
        {"clock of six characters", "000001 010324 0800 123456", MotivoRelato::Relogio},
        {"clock of five and a blank", "000001 010324 0800 12345 ", {}},
        {"function of six characters", "000001 010324 0800 1      ABCDEF", MotivoRelato::Funcao},
        {"direction of six characters", "000001 010324 0800 1      A      123456", MotivoRelato::Sentido},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        const Resultado r = le(c.linha, l);
        if (c.motivo) {
            ASSERT_EQ(r.relatadas.size(), 1);
            EXPECT_EQ(r.relatadas[0].motivo, *c.motivo);
            EXPECT_TRUE(r.marcacoes.isEmpty());
        } else {
            EXPECT_TRUE(r.relatadas.isEmpty());
        }
    }
}

// A line that ends before the last column of its badge, date, time or clock (a clock still
// writing the file, a file cut short) is reported with the field it ends in, and never staged
// under what is left of it: cut at every length, in layouts with the badge first and last,
// numeric and text badges, read whole and in pieces, the cut line the file's last without a
// line end. Each layout's picture marks the needed fields' columns: B badge, D date, H time,
// C clock; a cut line's field is the one its first missing column belongs to.
TEST(LeitorArquivoRelogio, ALineCutInsideAFieldItNeedsIsReported) {
    // Date in columns 1-6, time in 7-10, badge in 11-16. With the badge last, a cut line could
    // still show a shorter, plausible number: 0001 instead of 000109.
    LayOutRelogio crachaNoFim;  // the badge after the time, no clock
    crachaNoFim.Dia = {1, 2};
    crachaNoFim.Mes = {3, 2};
    crachaNoFim.Ano = {5, 2};
    crachaNoFim.Hora = {7, 2};
    crachaNoFim.Minuto = {9, 2};
    crachaNoFim.Cracha = {11, 6};
    // Date in columns 1-8, time in 9-12, clock in 13-14, badge in 15-25 and direction in 27. The
    // sample badge has ten digits and a padding blank, so a line cut to 24 columns has all its
    // digits and is still reported: the field's last column must be there, even if blank.
    LayOutRelogio pis;  // a four-digit year, the clock, then an 11-character text badge
    pis.Dia = {1, 2};
    pis.Mes = {3, 2};
    pis.Ano = {5, 4};
    pis.Hora = {9, 2};
    pis.Minuto = {11, 2};
    pis.Relogio = {13, 2};
    pis.Cracha = {15, 11};
    pis.Sentido = {27, 1};
    const struct {
        const char* descricao;
        LayOutRelogio layout;
        const char* idEmpregado;
        QByteArray linha;
        // One character for each character of the line. A blank marks a column whose loss does no
        // harm: a separator, the function or the direction.
        const char* figura;
    } casos[] = {
        {"badge first, clock last", layoutPadrao(), "CODIGO", "000123 150324 1657 001 01 E",
         "BBBBBB DDDDDD HHHH CCC     "},
        {"badge last", crachaNoFim, "CHAPA", "1503241657000109", "DDDDDDHHHHBBBBBB"},
        {"text badge last", pis, "PIS", "150320241657011234567890  E", "DDDDDDDDHHHHCCBBBBBBBBBBB  "},
    };
    // The search below passes over blanks, so the default branch receives C alone.
    const auto motivoDe = [](char c) {
        switch (c) {
        case 'B': return MotivoRelato::CortadaCracha;
        case 'D': return MotivoRelato::CortadaData;
        case 'H': return MotivoRelato::CortadaHora;
        default: return MotivoRelato::CortadaRelogio;
        }
    };
    for (const auto& c : casos) {
        FiltrosLeitura f = marco2024();
        f.idEmpregado = QString::fromLatin1(c.idEmpregado);
        // Clocks 001 and 01 both pass this box by number, and the layout without a clock is not
        // held back by it.
        f.relogios = {QStringLiteral("1")};
        const QByteArray figura(c.figura);
        ASSERT_EQ(figura.size(), c.linha.size());
        // Starts at 1 because a cut to 0 would leave no second line, and the count of 2 below
        // would fail.
        for (qsizetype n = 1; n <= c.linha.size(); ++n) {
            SCOPED_TRACE(std::string(c.descricao) + ", cut to " + std::to_string(n));
            // The field the cut line ends in: the first marked column not kept.
            std::optional<MotivoRelato> esperado;
            // Cut to 6 columns, the standard line has its whole badge; index 6 is a separator and
            // index 7 is D, so the date is named. Cut to 22, what follows is unmarked, nothing is
            // expected and the line is staged.
            for (qsizetype k = n; k < figura.size() && !esperado; ++k)
                if (figura[k] != ' ') esperado = motivoDe(figura[k]);
            const QByteArray cortada = c.linha.left(n);
            // A complete line comes first, to show that the cut one leaves its neighbour alone.
            // The cut line has no line end, so the reader has to judge it when the input runs out.
            const QByteArray arquivo = c.linha + "\r\n" + cortada;
            LeitorArquivoRelogio inteiro(c.layout, f);
            inteiro.le(arquivo, QStringLiteral("ponto.txt"));
            QBuffer origem;
            origem.setData(arquivo);
            ASSERT_TRUE(origem.open(QIODevice::ReadOnly));
            LeitorArquivoRelogio aos7(c.layout, f);
            // Pieces of 7 bytes are shorter than the complete line, so its fields are put together
            // from several reads.
            aos7.le(origem, QStringLiteral("ponto.txt"), 7);
            for (const LeitorArquivoRelogio* l : {&inteiro, &aos7}) {
                EXPECT_EQ(l->linhasLidas(), 2);
                ASSERT_EQ(l->marcacoes().size(), esperado ? 1 : 2);
                EXPECT_EQ(l->marcacoes()[0].Chave, 1);
                if (!esperado) continue;
                ASSERT_EQ(l->relatadas().size(), 1);
                EXPECT_EQ(l->relatadas()[0].motivo, *esperado);
                EXPECT_EQ(l->relatadas()[0].linha, 2);
                EXPECT_EQ(l->relatadas()[0].texto, QString::fromLatin1(cortada));
            }
        }
    }
    // Reported whatever the filters would have done with what is left: a date outside the
    // period, a clock in no box.
    FiltrosLeitura f = marco2024();
    // The date is in January and the box holds 7, so either filter would skip the line silently.
    // One report shows that the cut is judged before them.
    f.relogios = {QStringLiteral("7")};
    EXPECT_EQ(le("000123 150124 1657 00", layoutPadrao(), f).relatadas.size(), 1);
    EXPECT_EQ(le("1503241657000109\r\n1501241657000", crachaNoFim).relatadas.size(), 1);
    // The report line names the field.
    EXPECT_EQ(le("1503241657000", crachaNoFim).relatadas.value(0).mensagem(),
              QStringLiteral("Arquivo: ponto.txt - Linha: 1 - linha termina antes do fim do crachá: 1503241657000"));
}

// A UTF-8 byte-order mark that an editor put at the file's start is dropped: the first line
// reads from its first column, read whole or in pieces however small. The same bytes further
// on are part of their line.
TEST(LeitorArquivoRelogio, AByteOrderMarkAtTheStartIsDropped) {
    // The three bytes would take columns 1-3 and push every field along, so a line that keeps them
    // has no valid badge and is reported. This is what happens to a second mark, to a mark on a
    // later line and to two bytes of one.
    const QByteArray marca = "\xEF\xBB\xBF";
    const QByteArray a = "000001 150324 0800 001", b = "000002 150324 0900 001";
    const struct {
        const char* descricao;
        QByteArray arquivo;
        qint64 linhas;
        int staged, relatadas;
    } casos[] = {
        {"mark, then two lines", marca + a + "\r\n" + b, 2, 2, 0},
        {"mark alone", marca, 0, 0, 0},
        {"mark and a line end", marca + "\r\n", 1, 0, 0},
        {"mark on the second line stays", a + "\r\n" + marca + b, 2, 1, 1},
        {"two marks: the second stays", marca + marca + a, 1, 0, 1},
        {"part of a mark stays", "\xEF\xBB" + a, 1, 0, 1},
    };
    for (const auto& c : casos) {
        // 0 stands for reading the bytes whole; the other sizes go through a device. Pieces of 1
        // and 2 split the mark itself, so the reader has to gather three bytes before it can
        // decide.
        for (const qsizetype pedaco : {0, 1, 2, 3, 5}) {
            SCOPED_TRACE(std::string(c.descricao) + " / " + std::to_string(pedaco));
            LeitorArquivoRelogio leitor(layoutPadrao(), marco2024());
            QBuffer origem;
            origem.setData(c.arquivo);
            ASSERT_TRUE(origem.open(QIODevice::ReadOnly));
            if (pedaco == 0)
                leitor.le(c.arquivo, QStringLiteral("ponto.txt"));
            else
                leitor.le(origem, QStringLiteral("ponto.txt"), pedaco);
            EXPECT_EQ(leitor.linhasLidas(), c.linhas);
            EXPECT_EQ(leitor.marcacoes().size(), c.staged);
            EXPECT_EQ(leitor.relatadas().size(), c.relatadas);
            // The counts alone would not show a first line read from the wrong column; its badge
            // and date do.
            if (c.staged == 2) {
                EXPECT_EQ(leitor.marcacoes()[0].Cracha, 1);
                EXPECT_EQ(leitor.marcacoes()[0].Data, QStringLiteral("20240315"));
            }
        }
    }
}

// One report line per reported line; the lines around it are still staged.
TEST(LeitorArquivoRelogio, ReportNamesFileLineAndText) {
    const Resultado r = le("000001 010324 0800 001\r\n"
                           "000001 010324 25x0 001   \r\n"
                           "000001 300224 0800 001\r\n"
                           "000001 010324 1700 001\r\n");
    EXPECT_EQ(r.marcacoes.size(), 2);
    ASSERT_EQ(r.relatadas.size(), 2);
    EXPECT_EQ(r.relatadas[0].mensagem(),
              QStringLiteral("Arquivo: ponto.txt - Linha: 2 - hora inválida: 000001 010324 25x0 001"));
    EXPECT_EQ(r.relatadas[1].mensagem(),
              QStringLiteral("Arquivo: ponto.txt - Linha: 3 - data inválida: 000001 300224 0800 001"));
}

// The reader does not merge duplicates; the line number is what tells the two punches apart.
TEST(LeitorArquivoRelogio, IdenticalLinesAreBothStaged) {
    const Resultado r = le("000001 010324 0800 001\r\n000001 010324 0800 001\r\n");
    ASSERT_EQ(r.marcacoes.size(), 2);
    EXPECT_EQ(r.marcacoes[0].Chave, 1);
    EXPECT_EQ(r.marcacoes[1].Chave, 2);
}

// The callback gets the running number and the text without its line end. It is called for an
// empty line and for the unusable "x" too, so progress advances even where nothing is staged.
TEST(LeitorArquivoRelogio, ProgressSeesEveryLine) {
    LeitorArquivoRelogio leitor(layoutPadrao(), marco2024());
    QStringList vistas;
    leitor.defineProgresso([&](qint64 n, const QString& t) { vistas << QString::number(n) + ":" + t; });
    leitor.le("000001 010324 0800\r\n\r\nx", QStringLiteral("a"));
    EXPECT_EQ(vistas, (QStringList{"1:000001 010324 0800", "2:", "3:x"}));
}

TEST(LayOutRelogio, KindAndRequiredPositions) {
    // The codes 1 to 5 name the kinds; a blank, empty or unknown code gives CHAPA, which is also
    // the value passed as second argument.
    struct {
        const char* id;
        const char* esperado;
    } tipos[] = {{"1", "CODIGO"}, {"2", "CHAPA"}, {"3", "PIS"}, {"4", "HABILITACAO"},
                 {"5", "CPF"},    {" ", "CHAPA"}, {"", "CHAPA"}, {"7", "CHAPA"}};
    for (const auto& t : tipos) {
        LayOutRelogio l;
        l.IdEmpregado = QString::fromLatin1(t.id);
        EXPECT_EQ(IdEmpregadoDoLayOut(l, QStringLiteral("CHAPA")), QString::fromLatin1(t.esperado)) << t.id;
    }
    // The faults add up from here on and none is mended, so the three messages show the order of
    // the checks: badge before date, date before time. With the minute still missing, losing the
    // month changes the message to the date.
    LayOutRelogio l = layoutPadrao();
    EXPECT_EQ(PosicaoFaltante(l), QString());
    // A width of 0 and, below, a first column of 0 each count as a missing position; the minute is
    // reported under the hour and the month under the date.
    l.Minuto.tam = 0;
    EXPECT_EQ(PosicaoFaltante(l),
              QStringLiteral("É necessário definir a posição da Hora no lay-out de importação !"));
    l.Mes.ini = 0;
    EXPECT_EQ(PosicaoFaltante(l),
              QStringLiteral("É necessário definir a posição da Data no lay-out de importação !"));
    l.Cracha.tam = 0;
    EXPECT_EQ(PosicaoFaltante(l),
              QStringLiteral("É necessário definir a posição do Crachá no lay-out de importação !"));
}
