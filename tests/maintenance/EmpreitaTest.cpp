#include "calculation/ColunasTeste.h"
#include "maintenance/Empreita.h"
#include "maintenance/LiberacaoAbonos.h"
#include "platform/security/Senha.h"
#include <gtest/gtest.h>

using namespace manutencao;
using testcalculo::Dia;
using testcalculo::Preenche;
using testcalculo::Texto;

TEST(Empreita, ReadsBadgeAndDayOfEachLine) {
    const struct {
        const char* linha;
        int chapa;
        const char* dia;
    } casos[] = {
        {"0004220240305", 42, "20240305"},       {" 42  20240305XYZ", 42, "20240305"},
        {"42ab 20240305", 42, "20240305"},       {"0000020240305", 0, "20240305"},
        {"     20240305", 0, "20240305"},        {"4000020240305", 40000, "20240305"},
        {"99999 2024030", 99999, " 2024030"},    {"00042202403", 42, "202403"},
        {"00042", 42, ""},                       {"", 0, ""},
        {"4 2  20240305", 42, "20240305"},       {"-4   20240305", 0, "20240305"},
    };
    for (const auto& c : casos) {
        const QVector<LinhaEmpreita> l = LeArquivoEmpreita(QByteArray(c.linha) + "\r\n");
        ASSERT_EQ(l.size(), 1) << c.linha;
        EXPECT_EQ(l[0].chapa, c.chapa) << c.linha;
        EXPECT_EQ(l[0].dia, QString::fromLatin1(c.dia)) << c.linha;
    }
}

TEST(Empreita, LineEndsAndValidity) {
    const QVector<LinhaEmpreita> l = LeArquivoEmpreita("0000120240305\r\n0000220240306\n\xe7" "00003 20240307");
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[1].chapa, 2);
    EXPECT_EQ(l[2].texto, QStringLiteral("ç00003 20240307"));
    EXPECT_EQ(l[2].chapa, 0);
    EXPECT_TRUE(LeArquivoEmpreita("").isEmpty());
    EXPECT_EQ(LeArquivoEmpreita("0000120240305\r\n").size(), 1);

    const QDate de(2024, 3, 4), ate(2024, 3, 8);
    const struct {
        LinhaEmpreita l;
        bool valida;
    } casos[] = {
        {{1, QStringLiteral("20240304")}, true},  {{1, QStringLiteral("20240308")}, true},
        {{1, QStringLiteral("20240309")}, false}, {{1, QStringLiteral("20240303")}, false},
        {{0, QStringLiteral("20240305")}, false}, {{1, QStringLiteral("        ")}, false},
        {{1, QStringLiteral(" 2024030")}, false},
    };
    for (const auto& c : casos) EXPECT_EQ(LinhaValida(c.l, de, ate), c.valida) << c.l.dia.toStdString();
}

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
        ResultadosDia d = Dia(c.antes), esperado = d;
        Preenche(esperado, c.mudancas);
        AbonaSaidaAntecipada(d);
        EXPECT_EQ(Texto(d), Texto(esperado)) << c.antes;
    }
}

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

    for (const char* m : {"S", "", " ", "x"}) EXPECT_TRUE(MarcadaParaLiberar(QString::fromLatin1(m))) << m;
    for (const char* m : {"N", "n"}) EXPECT_FALSE(MarcadaParaLiberar(QString::fromLatin1(m))) << m;
}
