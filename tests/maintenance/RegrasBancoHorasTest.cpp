/*
 * Checks the hours bank's rules on text and balances: typed hours become minutes, signed minutes
 * become text, and a manual entry yields the list of messages that refuse it. The fixture puts a
 * comma in the global decimal separator before each test, since the texts here are written with
 * one. The entry checks meet the same bad hours texts as the box reader and expect the same
 * messages.
 */
#include "maintenance/RegrasBancoHoras.h"
#include "core/Globals.h"
#include <gtest/gtest.h>

using namespace manutencao;
using Estado = HorasDigitadas::Estado;

namespace {
class RegrasBancoHoras : public ::testing::Test {
protected:
    void SetUp() override { gSeparadorDecimal = QStringLiteral(","); }
    // The separator is global, so it is emptied here to keep the comma from reaching tests outside
    // this fixture.
    void TearDown() override { gSeparadorDecimal.clear(); }
};
// Debit comes first, credit second, both in minutes; the balances below depend on that order.
calculo::MovimentoBancoHoras Mov(std::int64_t debito, std::int64_t credito) {
    calculo::MovimentoBancoHoras m;
    m.HorasDebito = debito;
    m.HorasCredito = credito;
    return m;
}
} // namespace

// The hours box under the Brazilian settings: the minutes are the decimals as typed, or
// after the colon of a clock's "04:00"; a minus sign or letters are no quantity, and what
// the box shows after it is left.
TEST_F(RegrasBancoHoras, HoursBox) {
    // A single decimal counts as tens of minutes, so "1,5" is 1 h 50 = 110, while the clock form
    // needs both digits and "1:5" is invalid. A third decimal, as in "1,595", is reported as too
    // many minutes.
    const struct {
        const char* texto;
        Estado estado;
        std::int64_t minutos;
        // Accepted text is padded on the left to six characters; any other state leaves it empty
        // with zero minutes.
        const char* mostra;
    } casos[] = {
        {"1,59", Estado::Valida, 119, "  1,59"}, {"0,30", Estado::Valida, 30, "  0,30"},
        {"1,5", Estado::Valida, 110, "  1,50"},  {"12", Estado::Valida, 720, " 12,00"},
        {"1,60", Estado::MinutosDemais, 0, ""},  {"1,595", Estado::MinutosDemais, 0, ""},
        {"abc", Estado::Invalida, 0, ""},        {"-1,00", Estado::Invalida, 0, ""},
        {"  ", Estado::Vazia, 0, ""},
        // as a clock shows them
        {"04:00", Estado::Valida, 240, "  4,00"}, {"1:30", Estado::Valida, 90, "  1,30"},
        {"100:05", Estado::Valida, 6005, "100,05"}, {"1:60", Estado::MinutosDemais, 0, ""},
        {"1:5", Estado::Invalida, 0, ""},         {"-1:00", Estado::Invalida, 0, ""},
    };
    for (const auto& c : casos) {
        const HorasDigitadas h = LeHorasDigitadas(QString::fromLatin1(c.texto));
        EXPECT_EQ(h.estado, c.estado) << c.texto;
        EXPECT_EQ(h.minutos, c.minutos) << c.texto;
        EXPECT_EQ(h.texto, QString::fromLatin1(c.mostra)) << c.texto;
    }
    EXPECT_EQ(LeHorasDigitadas(QStringLiteral("1,60")).mensagem(),
              QStringLiteral("Quantidade de Horas com 60 minutos ou mais: os minutos vão de 00 a 59 (formato HHH,MM)"));
    EXPECT_EQ(LeHorasDigitadas(QStringLiteral("x")).mensagem(), QStringLiteral("Quantidade de Horas inválido!"));
    // The editing form drops padding and trailing zeros. "1,3" still reads back as 1 h 30, and
    // zero hours become an empty box.
    EXPECT_EQ(HorasParaEdicao(QStringLiteral(" 12,00")), QStringLiteral("12"));
    EXPECT_EQ(HorasParaEdicao(QStringLiteral("  1,30")), QStringLiteral("1,3"));
    EXPECT_EQ(HorasParaEdicao(QStringLiteral("0,00")), QString());
}

// One balance over every movement, in the entries window's text and the excuse window's box.
TEST_F(RegrasBancoHoras, BalanceTexts) {
    // Credits minus debits: 90 + 45 - 180 = -45 minutes, shown as "-0,45".
    EXPECT_EQ(TextoSaldo(SaldoMinutos({Mov(0, 90), Mov(0, 45), Mov(180, 0)})), QStringLiteral("-0,45"));
    EXPECT_EQ(TextoSaldo(SaldoMinutos({Mov(0, 90), Mov(90, 0)})), QStringLiteral("0,00"));
    EXPECT_EQ(TextoSaldo(1234 * 60 + 5), QStringLiteral("1.234,05"));
    EXPECT_EQ(TextoSaldo(90), QStringLiteral("1,30"));
    // The box text is right-aligned in ten characters: 90 + 45 - 50 = 85 minutes gives "1,25". A
    // zero balance is ten blanks here, but "0,00" in TextoSaldo.
    EXPECT_EQ(TextoSaldoCaixa(SaldoMinutos({Mov(0, 90), Mov(0, 45), Mov(50, 0)})), QStringLiteral("      1,25"));
    EXPECT_EQ(TextoSaldoCaixa(-130), QStringLiteral("     -2,10"));
    EXPECT_EQ(TextoSaldoCaixa(0), QString(10, u' '));
}

// Every check of a save runs, in order, the box checks again among them.
TEST_F(RegrasBancoHoras, SaveChecksRunEveryBoxCheckAgain) {
    auto campos = [](const LancamentoManual& l) {
        QStringList r;
        for (const auto& x : VerificaLancamento(l)) r << x.mensagem;
        return r;
    };
    // Code 0 gets only the required-field message, not "não encontrado" as well.
    EXPECT_EQ(campos({0, false, QString(), QString(), false}),
              (QStringList{"Código do Empregado é um campo obrigatório!", "Histórico é um campo obrigatório!",
                           "Quantidade de Horas é um campo obrigatório!"}));
    // Two faults give two messages, so the first failure does not end the checks.
    EXPECT_EQ(campos({7, false, QStringLiteral("X"), QStringLiteral("1,60"), true}),
              (QStringList{"Empregado não encontrado!", "Quantidade de Horas com 60 minutos ou mais: os minutos vão de 00 a 59 (formato HHH,MM)"}));
    EXPECT_EQ(campos({7, true, QStringLiteral("X"), QStringLiteral("-2"), true}),
              QStringList{"Quantidade de Horas inválido!"});
    EXPECT_EQ(campos({7, true, QStringLiteral("X"), QStringLiteral("2"), true}), QStringList());
}
