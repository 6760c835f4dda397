/*
 * Installs Qt's catalogue for the running application, which must already exist.
 */
#include "TraducoesQt.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

QTranslator* CarregaTraducoesQt() {
    auto* traducao = new QTranslator(QCoreApplication::instance());
    if (!traducao->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(traducao)) {
        // Freed at once; its parent would otherwise keep it until the application ends.
        delete traducao;
        return nullptr;
    }
    return traducao;
}

} // namespace ui
