// The registers' editable pick lists show their texts whole: a text the program puts in shows
// from its start, and the open list is as wide as its longest item.
#include "platform/ui/Controles.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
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
