// The records of the four payroll layouts against hand-written golden files, the decimal
// hours conversion, rows that do not fit, and the Contimatic employee keys.
#include "reports/folha/RegistrosFolha.h"
#include <QFile>
#include <gtest/gtest.h>
#include "ApoioTestes.h"
#include "CaminhosTeste.h"
#include "support/GoldenTeste.h"

using namespace folha;
using relatorios::LayoutFolha;

namespace {

const QDate kFim(2024, 1, 31);

// Company 7: employee 45 with 1.05 and 8.30 hours, employee 46 with 3 days.
const std::vector<LinhaFolha> kLinhas{
    {7, 45, 120, 105, false}, {7, 45, 130, 830, false}, {7, 46, 12, 300, true}};

// Joins the records of kLinhas as the payroll file would hold them. The line end is added here
// because RegistroFolha returns the bare record. The check inside is an EXPECT because gtest's
// ASSERT macros cannot be used in a function that returns a value.
QByteArray Arquivo(LayoutFolha layout, const QString& tipoHora) {
    QByteArray bytes;
    for (const LinhaFolha& l : kLinhas) {
        QString erro;
        const QByteArray r = RegistroFolha(layout, l, tipoHora, kFim, &erro);
        EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        bytes += r + "\r\n";
    }
    return bytes;
}

} // namespace

TEST(RegistrosFolha, EachLayoutMatchesItsGoldenFile) {
    struct Caso {
        LayoutFolha layout;
        const char* tipoHora;
        const char* golden;
    };
    // Contimatic2 is run with three hour types: HM and HR must give the same bytes, HC a file of
    // its own.
    const Caso casos[] = {
        {LayoutFolha::SoftBras, "HC", "FolhaSoftBras.txt"},
        {LayoutFolha::Contimatic, "HM", "FolhaContimatic.txt"},
        {LayoutFolha::CucaFresca, "HC", "FolhaCucaFresca.txt"},
        {LayoutFolha::Contimatic2, "HM", "FolhaContimatic2HM.txt"},
        {LayoutFolha::Contimatic2, "HR", "FolhaContimatic2HM.txt"},
        {LayoutFolha::Contimatic2, "HC", "FolhaContimatic2HC.txt"},
    };
    for (const Caso& c : casos) {
        const QByteArray golden = Golden(c.golden);
        // Stops with the file's name when the golden is empty, before any comparison is made
        // against it.
        ASSERT_FALSE(golden.isEmpty()) << c.golden;
        EXPECT_EQ(Arquivo(c.layout, c.tipoHora), golden) << c.golden << " " << c.tipoHora;
    }
}

TEST(RegistrosFolha, LayoutsWithoutRecordsWriteNothing) {
    for (LayoutFolha l : {LayoutFolha::Dominio, LayoutFolha::Nenhum}) {
        // Starts with text in it to prove that the call clears the message. An empty record with
        // an empty message means there is nothing to write; a refusal also returns an empty
        // record, but with a message.
        QString erro = QStringLiteral("x");
        EXPECT_TRUE(RegistroFolha(l, kLinhas[0], "HM", kFim, &erro).isEmpty());
        EXPECT_TRUE(erro.isEmpty());
    }
}

TEST(RegistrosFolha, DecimalHours) {
    // Input is h.mm without the point, output is hundredths of an hour, rounded: 830 is 8 h 30
    // min, so 850; 10 minutes are 16.67 hundredths, so 17; 70 has no hour digit and counts as 70
    // minutes, so 117.
    const std::pair<qint64, qint64> casos[] = {
        {830, 850}, {745, 775}, {10, 17}, {120, 133}, {70, 117}, {0, 0}, {99959, 99998}};
    for (auto [hmm, decimal] : casos)
        EXPECT_EQ(HorasDecimais(hmm), decimal) << hmm;
    // A fraction of a day is still a count of days: 0.66 day + 0.66 day stays 1.32.
    QString erro;
    // The reference takes five digits from offset 30. Marked as days, 132 goes out unchanged;
    // marked as hours, it is 1 h 32 min, which converts to 153.
    EXPECT_EQ(RegistroFolha(LayoutFolha::Contimatic, {1, 5, 12, 132, true}, "HM", kFim, &erro).mid(30, 5),
              "00132");
    EXPECT_EQ(RegistroFolha(LayoutFolha::Contimatic, {1, 5, 12, 132, false}, "HM", kFim, &erro).mid(30, 5),
              "00153");
}

TEST(RegistrosFolha, RowsThatDoNotFitAreRefusedNamingEmployeeEventAndField) {
    struct Caso {
        LayoutFolha layout;
        LinhaFolha linha;
        // Name of the field the message must mention; null marks a row that has to be accepted.
        const char* campo;
    };
    // The reference is measured after conversion: 99959 in hours becomes 99998 and still has five
    // digits, while 100000 has six. A negative reference is refused too.
    const Caso casos[] = {
        {LayoutFolha::SoftBras, {100, 45, 120, 105, false}, "Empresa"},
        {LayoutFolha::SoftBras, {7, 10000, 120, 105, false}, "Empregado"},
        {LayoutFolha::SoftBras, {7, 45, 1000, 105, false}, "Evento"},
        {LayoutFolha::CucaFresca, {7, 45, 120, 100000, false}, "Referência"},
        {LayoutFolha::CucaFresca, {7, 45, 120, -5, false}, "Referência"},
        {LayoutFolha::Contimatic, {7, 45, 120, 99959, false}, nullptr},  // 999.98: fits
        {LayoutFolha::Contimatic, {7, 45, 120, 100000, true}, "Referência"},
        {LayoutFolha::Contimatic2, {7, 45, 100000, 105, false}, "Evento"},
    };
    for (const Caso& c : casos) {
        QString erro;
        const QByteArray r = RegistroFolha(c.layout, c.linha, "HM", kFim, &erro);
        if (!c.campo) {
            EXPECT_FALSE(r.isEmpty()) << erro.toStdString();
            continue;
        }
        EXPECT_TRUE(r.isEmpty()) << c.campo;
        EXPECT_TRUE(erro.contains(QString::number(c.linha.empregado)) &&
                    erro.contains(QString::number(c.linha.evento)) && erro.contains(QString::fromUtf8(c.campo)))
            << erro.toStdString();
    }
}

// Contimatic takes the employee's number as key. Contimatic2 does the same, ignoring blanks around
// it, but falls back to the code when the number is empty or zero. SoftBras uses the code whatever
// the number says.
TEST(RegistrosFolha, ContimaticKeys) {
    EXPECT_EQ(ChaveEmpregadoFolha(LayoutFolha::Contimatic, 5, "123"), 123);
    EXPECT_EQ(ChaveEmpregadoFolha(LayoutFolha::Contimatic2, 5, "0"), 5);
    EXPECT_EQ(ChaveEmpregadoFolha(LayoutFolha::Contimatic2, 5, " 77 "), 77);
    EXPECT_EQ(ChaveEmpregadoFolha(LayoutFolha::SoftBras, 5, "123"), 5);

    struct Caso {
        LayoutFolha layout;
        std::vector<EmpregadoChave> empregados;
        QStringList nomeados;  // empty: accepted
    };
    // Contimatic has no fallback, so numbers that are zero, empty or not numeric are reported
    // together in one list. Under Contimatic2 two employees without numbers get keys 1 and 2,
    // which do not clash. SoftBras accepts equal numbers because they are not its keys.
    const Caso casos[] = {
        {LayoutFolha::Contimatic, {{1, "10"}, {2, "11"}}, {}},
        {LayoutFolha::Contimatic, {{1, "10"}, {2, "0"}, {3, ""}, {4, "A1"}}, {"2, 3, 4"}},
        {LayoutFolha::Contimatic, {{1, "10"}, {2, "10"}}, {"1 e 2 (chave 10)"}},
        // Contimatic 2: employee 3 without a number takes its code, which is employee 1's number.
        {LayoutFolha::Contimatic2, {{1, "3"}, {3, ""}}, {"1 e 3 (chave 3)"}},
        {LayoutFolha::Contimatic2, {{1, ""}, {2, "0"}}, {}},
        {LayoutFolha::SoftBras, {{1, "10"}, {2, "10"}}, {}},
    };
    for (const Caso& c : casos) {
        const QString erro = ConfereChavesFolha(c.layout, c.empregados);
        // Checked in both directions, so a message for a list that should be accepted fails as
        // well.
        EXPECT_EQ(erro.isEmpty(), c.nomeados.isEmpty()) << erro.toStdString();
        for (const QString& n : c.nomeados)
            EXPECT_TRUE(erro.contains(n)) << erro.toStdString();
    }
}
