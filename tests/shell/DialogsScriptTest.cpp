/*
 * Checks the scripted replacement for the program's dialogs, and then the real message boxes.
 * While a ScriptedDialogs lives, it is what ui::Dialogs::current() returns, so the calls of
 * ui::MsgBox and ui::Pergunta land in it, are recorded and take their queued answers; its end
 * brings the earlier object back. The last test creates no script, so its boxes are real and
 * modal, and a timer has to read and close each one.
 */
#include "platform/ui/ScriptedDialogs.h"
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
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

        // The file choice and the progress window leave no entry here; the progress texts have a
        // list of their own.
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

    EXPECT_TRUE(ui::Pergunta("Grava?", "T"));      // not the text expected
    EXPECT_TRUE(ui::Pergunta("Continua?", "T"));
    EXPECT_FALSE(ui::Pergunta("Mais uma?", "T"));  // no answer left: No
    EXPECT_EQ(ui::Dialogs::current().folder("Pasta", ""), "sobra.txt");
    EXPECT_EQ(ui::Dialogs::current().saveFileName("Salvar", "", ""), "");  // no answer: cancel

    // The three are the question whose text was not "Exclui?", the question asked with no answer
    // left and the file name asked with none queued. The wrong text still used up its answer, so
    // "Continua?" got the second one.
    EXPECT_EQ(s.unexpected().size(), 3);
    EXPECT_EQ(avisos, s.unexpected());
    // Nothing asks after this, so the summary has a leftover answer to report.
    s.answer(false);
    const std::string resumo = s.expectNoMore();
    EXPECT_NE(resumo.find("Grava?"), std::string::npos);
    EXPECT_NE(resumo.find("Mais uma?"), std::string::npos);
    EXPECT_NE(resumo.find("answer never used"), std::string::npos);
}

// The real boxes, read while they are open and then closed.
TEST(Dialogs, RealBoxesShowPlainTextAndOnlyTheIconAsked) {
    struct Visto {
        QString texto;
        Qt::TextFormat formato = Qt::AutoText;
        QMessageBox::Icon icone = QMessageBox::NoIcon;
    };
    auto le = [](Visto& visto) {
        // The box blocks its caller in an event loop of its own, so the timer is armed before the
        // box opens and fires inside that loop, when the box is the active modal widget.
        QTimer::singleShot(0, [&visto] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            visto = {box->text(), box->textFormat(), box->icon()};
            box->done(QMessageBox::Yes);
        });
    };
    const QString marcado = QStringLiteral("<b>Empresa</b> &amp; <i>filial</i>");
    const struct {
        const char* descricao;
        std::function<void()> mostra;
        QMessageBox::Icon icone;
    } casos[] = {
        {"message", [&] { ui::MsgBox(marcado, "Tavrino"); }, QMessageBox::NoIcon},
        {"message with the information icon",
         [&] { ui::MsgBox(marcado, "Tavrino", ui::Icone::Informacao); },
         QMessageBox::Information},
        {"question", [&] { ui::Pergunta(marcado, "Tavrino"); }, QMessageBox::NoIcon},
    };
    for (const auto& caso : casos) {
        Visto visto;
        le(visto);
        caso.mostra();
        EXPECT_EQ(visto.texto, marcado) << caso.descricao;
        EXPECT_EQ(visto.formato, Qt::PlainText) << caso.descricao;
        EXPECT_EQ(visto.icone, caso.icone) << caso.descricao;
    }
}
