#pragma once
// Controls that several register windows share: the names of indexed control families, the
// focus changes that run a field's checks, and the three time-keeping pick lists (work
// schedules, calculation rules, calculation-event tables) that a company and a structure
// node both carry.
#include <QString>
#include <array>

class QComboBox;
class QEvent;
class MapaCampos;
namespace db { class Recordset; }

// "nome(i)": the objectName of the i-th control of a family.
QString NomeIndexado(const char* nome, int i);

// A focus change inside the window (not a message box, another window or a list popup
// taking or giving it back: a click on a list's arrow leaves nothing).
bool FocoDoOperador(QEvent* e);

// An editable pick list with no item chosen and no text.
void LimpaLista(QComboBox* lista);
// Fills a pick list with `itens` anew, no item chosen, keeping the text it shows (the
// list's own signals stay silent: nothing the operator did changed).
void RecarregaLista(QComboBox* lista, const QStringList& itens);

// One of the time-keeping pick lists, k: 0 schedules, 1 rules, 2 event tables.
struct ListaApontamento {
    QString nome;              // objectName of the list
    QString titulo;            // caption of its label
    QString coluna;            // the register row's column that holds the chosen code
    QString sql;               // the rows offered
    QString colunaCodigo;      // their code column
    QString mascara;           // layout of a code in the list
    int digitos;               // leading characters the code is read back from
    QString mensagemVazia;     // no rows to offer
    QString mensagemInvalida;  // a code that is not among them
};
inline constexpr int kListasApontamento = 3;
const ListaApontamento& ListaDeApontamento(int k);

// Opens `rs` on the rows of list k and fills `lista` with them as "code-description", with
// no item chosen.
void CarregaListaApontamento(int k, db::Recordset& rs, QComboBox* lista);
// The three lists as fields of a register: the code alone, blank for 0.
void DeclaraListasApontamento(MapaCampos& campos, const std::array<QComboBox*, 3>& listas);
// The check of list k's text against the rows of `rs` (as CarregaListaApontamento opened
// it): blank passes; with no rows the message says so, the list is emptied and it passes;
// a code that is not among the rows is refused with its message and the focus on the list.
// False when refused.
bool ConfereListaApontamento(int k, QComboBox* lista, db::Recordset& rs);
