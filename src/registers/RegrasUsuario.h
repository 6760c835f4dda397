#pragma once
// Rules of the users register that need no window: the layout of the permission string
// (which position is which box of the grid, on which page and row, gating which menu
// entry), the string read into flags and built back from them, the check of the company
// and structure lists, the picks appended to them, and the listing's lines.
#include "core/Usuarios.h"
#include "platform/db/Connection.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <span>

// The grid's six box arrays, in the order of the column choosers C, I, A, E, L, P.
enum class ColunaPermissao { Consulta, Inclusao, Alteracao, Exclusao, Listagem, Processo };
inline constexpr int kColunasPermissao = 6;
inline constexpr std::array<ColunaPermissao, kColunasPermissao> kTodasColunas = {
    ColunaPermissao::Consulta,  ColunaPermissao::Inclusao, ColunaPermissao::Alteracao,
    ColunaPermissao::Exclusao,  ColunaPermissao::Listagem, ColunaPermissao::Processo};

// "chkConsulta" ... "chkProcesso": the array's name, its boxes named "chkConsulta(0)" ...
QString NomeColuna(ColunaPermissao c);
// "C", "I", "A", "E", "L", "P": the column head and the caption of its chooser.
QString LetraColuna(ColunaPermissao c);
// Boxes in the array: 16, 18 (the two holiday rows have an insert box only), 16, 16, 16, 28.
int TamanhoColuna(ColunaPermissao c);

// One row of the grid: a register group of five positions (consult, insert, change,
// delete, list) or a single flag (a holiday calendar on page 0, a process or tool on the
// other pages).
struct LinhaPermissao {
    int posicao;          // the row's first position, from 1
    bool grupo;
    int pagina;           // SSTab1 page: 0 "Cadastros", 1, 2
    int lado;             // 0 the left column of boxes, 1 the right
    const char* secao;    // the section head the row stands under ("" none)
    const char* rotulo;   // the label at the left of the row
    const char* menu;     // the main-window entry the row gates
};
// Every row in position order.
std::span<const LinhaPermissao> LinhasPermissao();
// The rows of one page and side from the top: in position order, except that the group
// 106-110 (added to the string after the process flags) heads the right side of page 0.
QList<const LinhaPermissao*> LinhasNaTela(int pagina, int lado);

// The box of one position.
struct CaixaPermissao {
    ColunaPermissao coluna;
    int indice;                   // index in its array
    const LinhaPermissao* linha;
};
// Position 1 to kPosicoesPermissao.
const CaixaPermissao& CaixaDaPosicao(int posicao);
// The positions whose boxes are in one array, in position order.
QList<int> PosicoesDaColuna(ColunaPermissao c);

using FlagsPermissao = std::array<bool, kPosicoesPermissao>;
// A stored string read for the grid: position k is ticked when its character is exactly
// "S"; any other character, and a position past the string's end, leaves it clear.
FlagsPermissao LeFlagsPermissao(const QString& permissoes);
// The grid written back: exactly kPosicoesPermissao characters, "S" or "N".
QString MontaStringPermissao(const FlagsPermissao& flags);

// True when a permission string lets its user open the users register and change a user
// (its consult and change flags are "S"): what it takes to give rights back to anyone.
bool AdministraUsuarios(const QString& permissoes);
// The users, as stored now, whose strings administer the users register.
int ContaAdministradores(db::Connection& c);
// True when the user of the stored key `codigo` administers the users register, as stored
// now, and no other user does: without that row nobody could give rights.
bool UltimoAdministrador(db::Connection& c, const QVariant& codigo);
// Inside a transaction on a server, the users table locked against another workstation's
// save or delete of a user until the commit, so that counts taken after it stand (SQLite's
// write lock comes with the transaction).
void TravaUsuarios(db::Connection& c);
inline const QString kMsgUltimoUsuario =
    QStringLiteral("Não é possível excluir o último usuário do Sistema!");
inline const QString kMsgUltimoAdministrador =
    QStringLiteral("Não é possível retirar as permissões do cadastro de Usuários do último "
                   "usuário que as possui!");

// The two access lists.
enum class TipoLista { Empresas, Estruturas };
inline constexpr int kTamanhoLista = 100;

// The check of a list against the codes that exist (company codes compared as numbers,
// structure codes as text), read from left to right: "" when the list is accepted,
// otherwise the one message of the first code that fails. A blank list is accepted; with
// no code to compare with, the message says so; a list the login would refuse (a range
// with a third end) is refused with the invalid-code message naming that item, and a range
// whose first code comes after its last (FaixaInvertida) with its own message. Without
// `existentes` (a structure list that could not be entered) only the syntax is checked.
QString ConfereLista(TipoLista tipo, const QString& lista, const QStringList* existentes);

// The list after a pick: the code alone when the list is blank, otherwise the list, a comma
// and the code; unchanged when that would pass kTamanhoLista characters.
QString AcrescentaNaLista(const QString& lista, const QString& codigo);

// The company a structure list belongs to: the company list when it is one code of digits
// (no comma, no hyphen); empty otherwise.
QString EmpresaUnica(const QString& empresas);

// The listing of users: title, column head and one line per user (the stored code, 15
// characters).
inline const QString kTituloListagemUsuarios = QStringLiteral("LISTAGEM DE USUARIOS");
inline const QString kCabecalhoListagemUsuarios = QStringLiteral("USUARIO");
QString LinhaListagemUsuario(const QString& codigoGuardado);
