// The Execucao a window gives its engine: what reaches the dialogs, the panels, the bar and
// the toolbar; and the variant that the start-up reads from the settings.
#include "core/Configuracao.h"
#include "core/Globals.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/ExecucaoJanela.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/Startup.h"
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

TEST(ExecucaoJanela, ReachesTheDialogsPanelsBarAndToolbar) {
    ReiniciaEstado();
    auto principal = std::make_unique<MDIPrincipalPonto>();
    principal->SetBarraFer(QString(16, QLatin1Char('S')));
    ui::ScriptedDialogs s;
    s.answer(true, QStringLiteral("Sobrescreve ?")).answer(false, QStringLiteral("Outra ?"));

    QStringList progresso, travas;
    QProgressBar barra;
    ExecucaoJanela e;
    e.painel(PainelExecucao::Progresso, [&](const QString& t) { progresso << t; })
        .aoTravar([&](const QString& flags) {
            // The toolbar is off before the window's own part runs.
            travas << flags + (BotaoBarraFerHabilitado(1) ? " ligada" : " desligada");
        });

    e.mensagem(QStringLiteral("Aviso"));
    EXPECT_TRUE(e.pergunta(QStringLiteral("Sobrescreve ?")));
    EXPECT_FALSE(e.pergunta(QStringLiteral("Outra ?")));
    EXPECT_EQ(s.shown(), (QStringList{"Aviso", "Sobrescreve ?", "Outra ?"}));
    EXPECT_EQ(s.titles(), (QStringList{"Tavrino", "Tavrino", "Tavrino"}));
    EXPECT_EQ(s.expectNoMore(), "");

    e.legenda(PainelExecucao::Progresso, QStringLiteral("Lendo TXT: 1"));
    e.legenda(PainelExecucao::Aguarde, QStringLiteral("Carregando"));  // not named: not shown
    EXPECT_EQ(progresso, QStringList{"Lendo TXT: 1"});

    e.progresso(3, 10);  // no bar yet: nothing to show it on
    EXPECT_EQ(barra.maximum(), 100);
    e.barra(&barra);
    const struct {
        qint64 atual, total;
        int valor, maximo;
    } passos[] = {
        {3, 10, 3, 10},
        {12, 10, 10, 10},  // past the end: the bar is full
        {-1, 10, 0, 10},
        {0, 0, 0, 0},      // no total: a busy bar
    };
    for (const auto& p : passos) {
        e.progresso(p.atual, p.total);
        EXPECT_EQ(barra.value(), p.valor) << p.atual << '/' << p.total;
        EXPECT_EQ(barra.maximum(), p.maximo) << p.atual << '/' << p.total;
    }
    // A total past the bar's int is shown to scale.
    e.progresso(qint64(3) << 40, qint64(4) << 40);
    EXPECT_GT(barra.maximum(), 1000);
    EXPECT_NEAR(double(barra.value()) / barra.maximum(), 0.75, 1e-6);

    e.travaBarra();
    EXPECT_EQ(travas, QStringList{QString(18, QLatin1Char('N')) + " desligada"});
    for (const char* botao : {"BtnPrimeiro", "BtnIncluir", "BtnGravar", "BtnConfirmar",
                              "BtnCancelar", "BtnImprimir"})
        EXPECT_FALSE(principal->BotaoHabilitado(QString::fromLatin1(botao))) << botao;
    principal.reset();
}

// The settings' variant is read once, at the start-up, exactly as written.
TEST(Variante, TheStartUpReadsItFromTheSettings) {
    const struct {
        const char* linha;
        bool kolva;
    } casos[] = {{"ESPECIAL=KOLVA\r\n", true}, {"ESPECIAL=kolva\r\n", false},
                 {"ESPECIAL=KOLVA \r\n", false}, {"", false}};
    for (const auto& c : casos) {
        QTemporaryDir pasta;
        QFile f(ArquivoConfiguracao(pasta.path()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.linha);
        f.close();
        ReiniciaEstado();
        ASSERT_TRUE(IniciaConfiguracao(pasta.path()));
        EXPECT_EQ(gEspecial.kolva, c.kolva) << c.linha;
        EXPECT_EQ(gEspecial, Variante::de(c.kolva ? "KOLVA" : "")) << c.linha;
    }
    ReiniciaEstado();
}
