#pragma once
// Qt's own texts in Portuguese: the file dialogs ("Nome do arquivo", "Salvar", "Cancelar"), the
// standard buttons of message boxes and button boxes ("Sim"/"Não", "OK"/"Cancelar") and the
// context menus of the text boxes.
class QTranslator;

namespace ui {

// Loads Qt's Brazilian Portuguese catalogue (qtbase_pt_BR.qm) from Qt's translations folder
// and installs it in the application, which owns it. Null when the catalogue is not installed
// (Debian's qt6-translations-l10n): Qt's texts then stay in English and nothing else changes.
QTranslator* CarregaTraducoesQt();

} // namespace ui
