// The output frame of the card console and of the absenteeism report, found by name as the
// operator sees it: its controls in tab order with their captions, the name box and "..." at
// their places, the printer kinds as a pair, the name open only with "Arquivo        =>", and
// the chooser each window gives "...".
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Twips.h"
#include "ConsoleJanelaTeste.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace consoleteste;

namespace {

// The dialogs of a test that also note which file chooser was asked for, and how.
class ChooserNotado : public ui::ScriptedDialogs {
public:
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override {
        notado << QStringList{QStringLiteral("abre"), title, dir, filter}.join(QLatin1Char('|'));
        return ui::ScriptedDialogs::openFileName(title, dir, filter);
    }
    QString saveFileName(const QString& title, const QString& dir, const QString& filter,
                         bool confirmOverwrite) override {
        notado << QStringList{QStringLiteral("grava"), title, dir, filter}.join(QLatin1Char('|'));
        return ui::ScriptedDialogs::saveFileName(title, dir, filter, confirmOverwrite);
    }
    QStringList notado;
};

class DbQuadroSaida : public ConsoleJanela {
protected:
    void SetUp() override {
        ConsoleJanela::SetUp();
        gEmpresa = 1;
        InstalaCorpo(QLatin1Char('1'), std::make_shared<CorpoGravador>());
    }
    void TearDown() override {
        ConsoleJanela::TearDown();
        gEmpresa = 0;
    }
};

QString U(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

TEST_F(DbQuadroSaida, SameFrameInBothWindowsWithItsOwnGeometryAndChooser) {
    struct Caso {
        const char* menu;
        const char* janela;
        const char* visualisa;
        bool pdf;
        int topoArquivo;             // the name box and "...", in twips inside the frame
        const char* chooser;         // what "..." asks for, the typed name being "digitado.txt"
    };
    const Caso casos[] = {
        {"mnuCartaoPonto", "FrmCartaoPonto", "Visualisar antes de imprimir", true, 990, "abre|Tavrino||"},
        {"MnuAbsenteismo", "FrmRelAbsenteismo", "Visualisar o relatório na tela antes de imprimir", false, 1035,
         "grava|Arquivo do Relatório|digitado.txt|Arquivos texto (*.txt);;Todos os arquivos (*)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.janela);
        ChooserNotado s;
        principal->ClicaMenu(QString::fromLatin1(c.menu));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget* j = JanelaAberta(QString::fromLatin1(c.janela));
        ASSERT_NE(j, nullptr) << s.shown().join(QLatin1Char('\n')).toStdString();
        auto* quadro = j->findChild<QGroupBox*>(QStringLiteral("Frame1"));
        ASSERT_NE(quadro, nullptr);
        EXPECT_EQ(quadro->title(), U("Saída"));
        const auto botao = [&](const char* nome) {
            auto* b = quadro->findChild<QAbstractButton*>(QString::fromLatin1(nome));
            EXPECT_NE(b, nullptr) << nome;
            return b;
        };

        // The tab order through the frame, and the captions.
        QStringList ordem;
        for (QWidget* w = botao("optSaidaImpressora"); w && quadro->isAncestorOf(w); w = w->nextInFocusChain())
            ordem << w->objectName();
        QStringList esperada{"optSaidaImpressora", "chkMatricial", "chkDeskJetLaser", "Frame6", "OptRetrato",
                             "OptPaisagem", "optSaidaArquivo", "txtArquivo", "cmdProcurarArquivo", "chkVisualisaAntes"};
        if (c.pdf)
            esperada << "chkPDF";
        EXPECT_EQ(ordem, esperada);
        const std::pair<const char*, QString> legendas[] = {
            {"optSaidaImpressora", U("Impressora =>")}, {"chkMatricial", U("Rápida (matricial)")},
            {"chkDeskJetLaser", U("Gráfica")},          {"OptRetrato", U("Retrato")},
            {"OptPaisagem", U("Paisagem")},             {"optSaidaArquivo", U("Arquivo        =>")},
            {"cmdProcurarArquivo", U("...")},           {"chkVisualisaAntes", U(c.visualisa)}};
        for (const auto& [nome, legenda] : legendas)
            if (QAbstractButton* b = botao(nome))
                EXPECT_EQ(b->text(), legenda) << nome;
        if (c.pdf && botao("chkPDF"))
            EXPECT_EQ(botao("chkPDF")->text(), U("Formato PDF"));
        auto* nome = quadro->findChild<QLineEdit*>(QStringLiteral("txtArquivo"));
        ASSERT_NE(nome, nullptr);
        QAbstractButton* procura = botao("cmdProcurarArquivo");
        ASSERT_NE(procura, nullptr);
        // Their row: the option level with them, "..." beyond the name box.
        EXPECT_EQ(nome->geometry().top(), ui::twips(c.topoArquivo));
        EXPECT_EQ(procura->geometry().top(), ui::twips(c.topoArquivo));
        EXPECT_EQ(botao("optSaidaArquivo")->geometry().top(), ui::twips(c.topoArquivo + 45));
        EXPECT_GT(procura->geometry().left(), nome->geometry().right());

        // The printer kinds as a pair; the name and "..." open only with the file.
        QAbstractButton* matricial = botao("chkMatricial");
        QAbstractButton* grafica = botao("chkDeskJetLaser");
        ASSERT_TRUE(matricial && grafica);
        for (QAbstractButton* b : {grafica, matricial, grafica}) {
            b->click();
            EXPECT_NE(matricial->isChecked(), grafica->isChecked()) << b->objectName().toStdString();
        }
        EXPECT_FALSE(nome->isEnabled());
        EXPECT_FALSE(procura->isEnabled());
        botao("optSaidaArquivo")->click();
        EXPECT_TRUE(nome->isEnabled());
        EXPECT_TRUE(procura->isEnabled());
        EXPECT_EQ(j->window()->focusWidget(), nome);

        // "..." with the window's own chooser; a cancelled choice keeps the name.
        nome->setText(QStringLiteral("digitado.txt"));
        s.file(QStringLiteral("/tmp/quadro-saida-escolhido.txt"));
        procura->click();
        EXPECT_EQ(nome->text(), QStringLiteral("/tmp/quadro-saida-escolhido.txt"));
        s.file(QString());
        procura->click();
        EXPECT_EQ(nome->text(), QStringLiteral("/tmp/quadro-saida-escolhido.txt"));
        ASSERT_EQ(s.notado.size(), 2);
        EXPECT_EQ(s.notado.front(), U(c.chooser));

        // Back to the printer: the file is no longer the output, the orientation stays.
        botao("optSaidaImpressora")->click();
        EXPECT_TRUE(botao("optSaidaImpressora")->isChecked());
        EXPECT_FALSE(botao("optSaidaArquivo")->isChecked());
        EXPECT_TRUE(botao("OptPaisagem")->isChecked());
        EXPECT_FALSE(nome->isEnabled());
        EXPECT_FALSE(procura->isEnabled());
        EXPECT_EQ(s.expectNoMore(), "");
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
