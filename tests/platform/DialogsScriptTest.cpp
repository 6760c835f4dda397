/*
 * Checks the scripted dialogs that answer in place of the real ones: the replies they give, the
 * record they keep and what they report when the script and the calls disagree. A ScriptedDialogs
 * is the current Dialogs while it lives, so the ui calls reach it without being passed it.
 */
#include "platform/ui/ScriptedDialogs.h"
#include <gtest/gtest.h>

TEST(DialogsScript, RecordsBoxesAndGivesTheAnswersInOrder) {
    ui::Dialogs* real = &ui::Dialogs::current();
    {
        ui::ScriptedDialogs s;
        EXPECT_EQ(&ui::Dialogs::current(), &s);
        s.answer(true, "Confirma?").answer(false).file("/tmp/a.txt");

        ui::MsgBox("Gravado!", "Tavrino");
        EXPECT_TRUE(ui::Pergunta("Confirma?", "Tavrino"));
        EXPECT_FALSE(ui::Pergunta("Outra?", "Título"));
        EXPECT_EQ(ui::Dialogs::current().openFileName("Abrir", "", "*.txt"), "/tmp/a.txt");
        ui::Dialogs::current().progress("Processando", 10)->setLabel("Empregado 1");

        // Messages and questions share this list in call order; the file dialog and the progress
        // text stay out of it.
        EXPECT_EQ(s.shown(), (QStringList{"Gravado!", "Confirma?", "Outra?"}));
        EXPECT_EQ(s.titles(), (QStringList{"Tavrino", "Tavrino", "Título"}));
        EXPECT_EQ(s.messages(), QStringList{"Gravado!"});
        EXPECT_EQ(s.questions(), (QStringList{"Confirma?", "Outra?"}));
        EXPECT_EQ(s.progressLabels(), (QStringList{"Processando", "Empregado 1"}));
        EXPECT_EQ(s.expectNoMore(), "");
    }
    EXPECT_EQ(&ui::Dialogs::current(), real);
}

TEST(DialogsScript, ReportsWhatTheScriptDidNotForesee) {
    ui::ScriptedDialogs s;
    QStringList avisos;
    s.onUnexpected = [&avisos](const QString& o) { avisos.append(o); };
    s.answer(true, "Exclui?").answer(true).file("sobra.txt");

    // A mismatched text is reported, yet its answer is still used up and returned.
    EXPECT_TRUE(ui::Pergunta("Grava?", "T"));      // not the text expected
    EXPECT_TRUE(ui::Pergunta("Continua?", "T"));
    EXPECT_FALSE(ui::Pergunta("Mais uma?", "T"));  // no answer left: No
    EXPECT_EQ(ui::Dialogs::current().folder("Pasta", ""), "sobra.txt");
    EXPECT_EQ(ui::Dialogs::current().saveFileName("Salvar", "", ""), "");  // no answer: cancel

    // Three reports: the wrong text at "Grava?", no answer for "Mais uma?", no file for "Salvar".
    EXPECT_EQ(s.unexpected().size(), 3);
    EXPECT_EQ(avisos, s.unexpected());
    // Queued after the last question, so it is left over for expectNoMore to report.
    s.answer(false);
    const std::string resumo = s.expectNoMore();
    EXPECT_NE(resumo.find("Grava?"), std::string::npos);
    EXPECT_NE(resumo.find("Mais uma?"), std::string::npos);
    EXPECT_NE(resumo.find("answer never used"), std::string::npos);
}
