#include "registers/RegistraCadastros.h"
#include "shell/FrmImpressora.h"
#include "shell/Inicio.h"
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrino"));
    // Windows that menu entries open; an entry whose window is not registered stays disabled.
    RegistraJanelasImpressao();
    RegistraCadastros();
    if (!Main())
        return 0;
    // The program ends when the main window closes.
    return app.exec();
}
