// The start-up's settings step on a folder of its own, and the decimal separator it takes.
#include "core/Configuracao.h"
#include "core/Globals.h"
#include "shell/Startup.h"
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Settings, FileOfTheProgramFolder) {
    QTemporaryDir pasta;
    // No file: the checked defaults.
    EXPECT_EQ(CarregaConfiguracao(pasta.path()).servidor, "(local)");

    // Only the exact name counts.
    QFile outroNome(QDir(pasta.path()).filePath("tavrino.ini"));
    ASSERT_TRUE(outroNome.open(QIODevice::WriteOnly));
    outroNome.write("SERVIDOR=errado\r\n");
    outroNome.close();
    EXPECT_EQ(CarregaConfiguracao(pasta.path()).servidor, "(local)");

    QFile arquivo(ArquivoConfiguracao(pasta.path()));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("SERVIDOR=certo\r\nTIPOHORA=hc\r\n");
    arquivo.close();
    ReiniciaEstado();
    IniciaConfiguracao(pasta.path());
    EXPECT_EQ(gServidor, "certo");
    EXPECT_EQ(gTipoHora, "HC");
    EXPECT_EQ(gUsuarioSQL, "sa");
    EXPECT_EQ(gPastaTrabalho, pasta.path());
    EXPECT_EQ(gPastaPadrao, "");
    ReiniciaEstado();
}

// The Brazilian decimal comma whatever the machine's locale.
TEST(Settings, DecimalSeparatorIsTheCommaWhateverTheLocale) {
    const QLocale antes;
    const struct {
        QLocale local;
        const char* esperado;
    } casos[] = {
        {QLocale(QLocale::Portuguese, QLocale::Brazil), ","},
        {QLocale(QLocale::English, QLocale::UnitedStates), ","},
        {QLocale::c(), ","},
        {QLocale(QLocale::German, QLocale::Germany), ","},
    };
    for (const auto& caso : casos) {
        QLocale::setDefault(caso.local);
        TomaSeparadorDecimal();
        EXPECT_EQ(gSeparadorDecimal, caso.esperado) << caso.local.name().toStdString();
    }
    QLocale::setDefault(antes);
    gSeparadorDecimal.clear();
}
