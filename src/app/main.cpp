#include "shell/Inicio.h"
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrino"));
    if (!Main())
        return 0;
    // The program ends when the main window closes.
    return app.exec();
}
