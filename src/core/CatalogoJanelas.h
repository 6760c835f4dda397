#pragma once
// The program's windows in one table: for each menu entry, in menu order, the window it
// opens, the mode code it sets first, the permission position that gates it, the toolbar
// words that reach the window and the window's audit codes; then the windows that no menu
// entry opens. The menus, the toolbar's dispatch, the audit codes and the register windows
// read their facts from here. Names and codes only: no widget.
//
// A multi-mode window has one entry per mode (its audit option differs by mode, its toolbar
// words do not); every other window has one entry.
#include <QString>
#include <QStringList>
#include <span>

// How the permission string gates an entry: a group of five positions (consult, insert,
// change, delete, list), a single flag, or nothing.
enum class TipoPermissao { Nenhuma, Grupo, Flag };

struct MenuCatalogo {
    const char* nome;     // "MnuCadastros"
    const char* legenda;  // "&Cadastros"
};

struct EntradaCatalogo {
    const char* janela;   // window name; nullptr for the structure check entry
    const char* modo;     // mode code set before opening; nullptr for none
    int menu;             // index into MenusCatalogo(); -1: no menu entry opens the window
    const char* entrada;  // menu entry name ("MnuEmpresas"); nullptr with no entry
    const char* legenda;  // menu entry caption
    int posicao;          // first (or only) position in gPermissoes, 1-based; 0: none
    TipoPermissao permissao;
    bool separadorDepois; // the menu's separator follows the entry
    const char* palavras; // toolbar words that reach the window, blank-separated; nullptr:
                          // the window is outside the dispatch
    const char* rotina;   // audit routine code; nullptr: the window assigns no codes
    const char* opcao;    // audit option code

    QStringList PalavrasBarra() const;
};

// The six menus of the menu bar, in order.
std::span<const MenuCatalogo> MenusCatalogo();
// Every entry: menu entries in menu order, then the windows without one.
std::span<const EntradaCatalogo> CatalogoJanelas();

// The first entry of a window by its exact name, nullptr for a name not in the table. A
// register reads its permission position and its audit codes from it.
const EntradaCatalogo* EntradaJanela(const QString& nome);
// The entry of a window opened in a mode: for a window with modes the entry of that mode,
// for any other its one entry; nullptr when there is none.
const EntradaCatalogo* EntradaJanela(const QString& nome, const QString& modo);
