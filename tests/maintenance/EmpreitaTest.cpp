/*
 * Checks the rules of the fixed-column import line and of the release of excuses without a
 * database. Lines are read first from a table of chosen cases and then from 20000 generated ones,
 * which are compared with a second reading written here. Later tests take the parsed line on to
 * the period check, apply the early-departure rule to a day's results, and try the password and
 * mark checks. The cases share no state, so the tests can run in any order.
 */
#include "calculation/ColunasTeste.h"
#include "maintenance/Empreita.h"
#include "maintenance/LiberacaoAbonos.h"
#include "platform/text/Text.h"
#include "platform/security/Senha.h"
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <random>

using namespace manutencao;
using testcalculo::Dia;
using testcalculo::Preenche;
using testcalculo::Texto;

// Badge and day of a line, or why it is refused: a badge of digits and padding blanks, a day
// of eight characters that is a calendar date, a line that reaches column 13.
TEST(Empreita, ReadsBadgeAndDayOfEachLine) {
    using R = RecusaEmpreita;
    // The badge is in columns 1 to 5 and the day in columns 6 to 13; what follows is ignored, as
    // XYZ shows. The literal with \xe7 is split in two because a hex escape takes in every hex
    // digit that follows it.
    const struct {
        const char* linha;
        int chapa;
        const char* dia;
        RecusaEmpreita recusa;
    } casos[] = {
        {"0004220240305", 42, "20240305", R::Nenhuma},
        {" 42  20240305XYZ", 42, "20240305", R::Nenhuma},
        {"4000020240305", 40000, "20240305", R::Nenhuma},
        {"9999920240229", 99999, "20240229", R::Nenhuma},
        // Names nobody, refused for nothing.
        {"0000020240305", 0, "", R::Nenhuma},
        {"     20240305", 0, "", R::Nenhuma},
        {"", 0, "", R::Nenhuma},
        {"     ", 0, "", R::Nenhuma},
        // Refused.
        {"42ab 20240305", 0, "", R::Cracha},
        {"  1x220240305", 0, "", R::Cracha},
        {"4 2  20240305", 0, "", R::Cracha},
        {"-4   20240305", 0, "", R::Cracha},
        {"\xe7" "0003 20240307", 0, "", R::Cracha},
        {"00042202403", 0, "", R::Cortada},
        {"00042", 0, "", R::Cortada},
        {"99999 2024030", 0, "", R::Data},
        {"0004220240230", 0, "", R::Data},
        {"000422024X305", 0, "", R::Data},
        {"0004220231305", 0, "", R::Data},
        {"00042        ", 0, "", R::Data},
    };
    for (const auto& c : casos) {
        // Decoding from CP1252 gives one character per byte, so the column positions hold for
        // accented bytes too.
        const LinhaEmpreita l = LeLinhaEmpreita(text::fromCp1252(QByteArray(c.linha)));
        EXPECT_EQ(l, (LinhaEmpreita{c.chapa, QString::fromLatin1(c.dia), c.recusa})) << c.linha;
    }
    // Trailing blanks of the quoted line are dropped, while the leading ones stay because they
    // show where the columns fall.
    EXPECT_EQ(MensagemRecusaEmpreita(7, R::Cracha, QStringLiteral("  1x220240305   ")),
              QStringLiteral("Linha: 7 - crachá com caracteres que não são algarismos:   1x220240305"));
    // A line of 200 characters is quoted only up to 80.
    EXPECT_EQ(MensagemRecusaEmpreita(1, R::Cortada, QString(200, u'1')).size(),
              QStringLiteral("Linha: 1 - linha termina antes do fim da data (coluna 13): ").size() + 80);
}

// Many lines of a fixed seed, made of digits, blanks, letters and damaged bytes, against a
// reading of their own: a line reaching column 13, a badge that a pattern of digits with
// blanks around them matches, a day that Qt reads as "yyyyMMdd".
TEST(Empreita, ManyLinesReadAsAnIndependentReadingDoes) {
    // The fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 gerador(58);
    // 40 of the 48 characters are digits, so a replaced byte often leaves the line readable.
    const QByteArray alfabeto = "0123456789012345678901234567890123456789   xX-.\xe7";
    const QRegularExpression algarismos(QStringLiteral("^ *([0-9]+) *$"));
    int refusadas = 0, nomeadas = 0;
    for (int n = 0; n < 20000; ++n) {
        QByteArray bytes;
        // Mostly a well-formed line, damaged here and there; or any bytes at all.
        const bool formada = gerador() % 3 != 0;
        if (formada) {
            const QDate d = QDate(2023, 12, 1).addDays(int(gerador() % 120));
            // The number has at most five digits and is padded to exactly five, usually with zeros
            // and about one time in four with blanks.
            bytes = QByteArray::number(int(gerador() % 100000)).rightJustified(5, gerador() % 4 ? '0' : ' ') +
                    d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
            for (int k = int(gerador() % 3); k > 0; --k)
                bytes[int(gerador() % bytes.size())] = alfabeto[int(gerador() % alfabeto.size())];
            // Keeps 0 to 13 bytes, so a plain line may also come through whole. The suffix is
            // added after the cut and can bring a short line back past column 13.
            if (gerador() % 5 == 0) bytes.truncate(int(gerador() % 14));
            if (gerador() % 4 == 0) bytes += "RESTO";
            if (gerador() % 9 == 0) bytes.replace(5, 3, "303");  // months 30 and up, or 30/02
        } else {
            for (int k = int(gerador() % 18); k > 0; --k) bytes += alfabeto[int(gerador() % alfabeto.size())];
        }
        const QString linha = text::fromCp1252(bytes);
        // Percent-encoding keeps blanks and non-ASCII bytes visible in a failure message.
        SCOPED_TRACE(bytes.toPercentEncoding().toStdString());

        LinhaEmpreita esperado;
        if (!linha.trimmed().isEmpty() || linha.contains(QChar(0xe7))) {
            // At most five digits are captured, so toInt cannot overflow.
            const QRegularExpressionMatch m = algarismos.match(linha.left(5));
            const QDate dia = QDate::fromString(linha.mid(5, 8), QStringLiteral("yyyyMMdd"));
            // The order decides which refusal is reported: length first, then badge, then day. A
            // badge of blanks or zeros meets none of the branches and keeps the default result, so
            // its day is not examined even when it is no date.
            if (linha.size() < 13)
                esperado.recusa = RecusaEmpreita::Cortada;
            else if (!linha.left(5).trimmed().isEmpty() && !m.hasMatch())
                esperado.recusa = RecusaEmpreita::Cracha;
            else if (m.hasMatch() && m.captured(1).toInt() > 0) {
                // Formatting the date back must give the same eight characters, so a text that is
                // merely parsed leniently does not count as a day.
                if (dia.isValid() && linha.mid(5, 8) == dia.toString(QStringLiteral("yyyyMMdd"))) {
                    esperado.chapa = m.captured(1).toInt();
                    esperado.dia = linha.mid(5, 8);
                } else {
                    esperado.recusa = RecusaEmpreita::Data;
                }
            }
        }
        const LinhaEmpreita lida = LeLinhaEmpreita(linha);
        ASSERT_EQ(lida, esperado) << lida.chapa << " " << lida.dia.toStdString() << " " << int(lida.recusa);
        refusadas += lida.recusa != RecusaEmpreita::Nenhuma;
        nomeadas += lida.chapa > 0;
    }
    // The seed reaches every kind.
    EXPECT_GT(refusadas, 2000);
    EXPECT_GT(nomeadas, 2000);
}

// Both ends of the period count as inside: the 4th and the 8th are valid, the 3rd and the 9th are
// not. A line with badge 0 or a refusal is not valid either.
TEST(Empreita, Validity) {
    const QDate de(2024, 3, 4), ate(2024, 3, 8);
    const struct {
        LinhaEmpreita l;
        bool valida;
    } casos[] = {
        {{1, QStringLiteral("20240304")}, true},  {{1, QStringLiteral("20240308")}, true},
        {{1, QStringLiteral("20240309")}, false}, {{1, QStringLiteral("20240303")}, false},
        {{0, QStringLiteral("20240305")}, false}, {{1, QString(), RecusaEmpreita::Data}, false},
    };
    for (const auto& c : casos) EXPECT_EQ(LinhaValida(c.l, de, ate), c.valida) << c.l.dia.toStdString();
}

// Values are hours.minutes, so sums carry at 60. In the second case 1.30 less 0.50 leaves 0.40,
// and 0.20 already excused plus 0.50 makes 1.10. The entry part is cleared with the lateness in
// the first case but stays at 0.40 in the second, where that much lateness remains.
TEST(Empreita, EarlyDepartureRule) {
    const struct {
        const char* antes;
        const char* mudancas;
    } casos[] = {
        {"Atrasos=1.30 AtrasosEnt=0.30 AtrasosSai=1.30", "AtrasosAbonados=1.30 Atrasos=0 AtrasosEnt=0 AtrasosSai=0"},
        {"Atrasos=1.30 AtrasosEnt=0.40 AtrasosSai=0.50 AtrasosAbonados=0.20",
         "AtrasosAbonados=1.10 Atrasos=0.40 AtrasosSai=0"},
        // Above the lateness the difference stops at 0, and only what the lateness gave up is
        // excused: 0.10 of an early departure of 0.30.
        {"Atrasos=0.10 AtrasosSai=0.30", "AtrasosAbonados=0.10 Atrasos=0 AtrasosSai=0"},
        {"Atrasos=0.20 AtrasosSai=0.50 AtrasosAbonados=0.50", "AtrasosAbonados=1.10 Atrasos=0 AtrasosSai=0"},
        // A second pass changes nothing.
        {"Atrasos=0.40 AtrasosEnt=0.40 AtrasosAbonados=1.10", ""},
    };
    for (const auto& c : casos) {
        // The expected day starts as a copy of the input, so a column not named in mudancas is
        // expected to stay as it was.
        ResultadosDia d = Dia(c.antes), esperado = d;
        Preenche(esperado, c.mudancas);
        AbonaSaidaAntecipada(d);
        EXPECT_EQ(Texto(d), Texto(esperado)) << c.antes;
    }
}

// A stored password may be a hash or plain text. Blanks around the typed text are ignored, but
// case counts.
TEST(LiberacaoAbonos, PasswordsAndMarks) {
    const QString hash = security::hash(QStringLiteral("segredo"));
    const struct {
        QString armazenada;
        const char* digitada;
        bool confere;
    } casos[] = {
        {hash, " segredo ", true}, {hash, "Segredo", false}, {QStringLiteral(" antiga "), "antiga", true},
        {QStringLiteral("antiga"), "outra", false}, {QString(), "", true}, {QStringLiteral("   "), " ", true},
        {QString(), "x", false},
        // A damaged hash is no password, not even its own text.
        {QStringLiteral("$argon2id$lixo"), "$argon2id$lixo", false}, {hash.left(60), "segredo", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SenhaLiberacaoConfere(c.armazenada, QString::fromLatin1(c.digitada)), c.confere) << c.digitada;

    // The new password is compared after trimming: " b " agrees with "b", while " a" is still the
    // current "a" and is refused.
    const struct {
        const char *digitada, *nova, *confirmacao;
        bool aceita;
    } novas[] = {
        {"a", "b", "b", true}, {"a", " b ", "b", true}, {"a", "  ", "  ", false},
        {"a", " a", "a", false}, {"a", "b", "c", false},
    };
    for (const auto& n : novas)
        EXPECT_EQ(NovaSenhaAceita(QString::fromLatin1(n.digitada), QString::fromLatin1(n.nova),
                                  QString::fromLatin1(n.confirmacao)),
                  n.aceita)
            << n.nova << '/' << n.confirmacao;

    // Only N, in either case, holds an entry back; a blank or unknown mark releases it.
    for (const char* m : {"S", "", " ", "x"}) EXPECT_TRUE(MarcadaParaLiberar(QString::fromLatin1(m))) << m;
    for (const char* m : {"N", "n"}) EXPECT_FALSE(MarcadaParaLiberar(QString::fromLatin1(m))) << m;
}
