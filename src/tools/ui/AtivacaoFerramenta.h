#pragma once
// What the console and the calculator do each time they become the active window: their flag
// string to the toolbar, the normal state, and, the first time, their place at 1, 1 of the
// main window's client area and their size in twips. True the first time.
#include <QString>

class QWidget;

bool AtivaFerramenta(QWidget* janela, const QString& botoes, int largura, int altura);
