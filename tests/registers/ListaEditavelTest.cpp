// The registers' editable pick lists show their texts whole: a text the program puts in shows
// from its start, and the open list is as wide as its longest item.
#include "platform/ui/Controles.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ListaEditavel, ShowsItsTextsFromTheStartAndItsListWhole) {
    QWidget janela;
    QComboBox* lista = ui::editableList(&janela, QStringLiteral("lstHorario"), {120, 540, 1650, 315});
    const QStringList itens{QStringLiteral("1-Diurno 08-17 com intervalo de uma hora"),
                            QStringLiteral("2-Noturno 22-05 com intervalo de uma hora")};
    lista->addItems(itens);
    janela.show();

    // Put in by the program (a record shown, a check's code, a save) while nobody types in it.
    for (const QString& texto : {itens[1], itens[0], QStringLiteral("1")}) {
        lista->setEditText(texto);
        EXPECT_EQ(lista->lineEdit()->cursorPosition(), 0) << texto.toStdString();
    }
    lista->setCurrentIndex(1);
    EXPECT_EQ(lista->lineEdit()->cursorPosition(), 0);

    // The open list holds its longest item whole, however narrow the box.
    lista->showPopup();
    EXPECT_GE(lista->view()->width(), lista->view()->sizeHintForColumn(0));
    EXPECT_GT(lista->view()->width(), lista->width());
    lista->hidePopup();
}

// Focused, the box still shows its text from the start: entered by Tab (the text selected
// whole), given a text by the program or by a choice from the list; only what the operator
// types keeps the caret where the typing left it.
TEST(ListaEditavel, AFocusedBoxShowsItsTextFromTheStart) {
    QWidget janela;
    auto* antes = new QLineEdit(&janela);
    QComboBox* lista = ui::editableList(&janela, QStringLiteral("lstJustificativa"), {0, 600, 1200, 315});
    const QStringList itens{QStringLiteral("3-Esquecimento de marcacao"),
                            QStringLiteral("4-Feriado municipal de Corpus Christi")};
    lista->addItems(itens);
    lista->setEditText(itens[0]);
    janela.show();
    QApplication::setActiveWindow(&janela);
    antes->setFocus();
    QTest::keyClick(antes, Qt::Key_Tab);
    ASSERT_TRUE(lista->hasFocus());
    QLineEdit* caixa = lista->lineEdit();
    EXPECT_EQ(caixa->selectedText(), itens[0]);  // still selected whole, to be typed over
    EXPECT_EQ(caixa->cursorPosition(), 0);

    lista->setEditText(itens[1]);
    EXPECT_EQ(caixa->cursorPosition(), 0);
    lista->setCurrentIndex(0);
    EXPECT_EQ(caixa->cursorPosition(), 0);
    QTest::keyClick(lista, Qt::Key_Down);  // the next item, chosen by the keyboard
    EXPECT_EQ(lista->currentText(), itens[1]);
    EXPECT_EQ(caixa->cursorPosition(), 0);

    caixa->selectAll();
    QTest::keyClicks(lista, "4-Fer");
    EXPECT_EQ(caixa->cursorPosition(), 5);
}
