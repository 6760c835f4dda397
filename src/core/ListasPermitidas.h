#pragma once
// The logged user's company list and structure list (DNVUSUARIOS.Empresas, .Estruturas)
// and the SQL conditions built from them.
//
// Syntax of both lists: empty or blank (everything allowed), or items separated by ",",
// with one "," allowed at the very end; an item is a code or a range of two codes joined by
// one "-"; a code is one or more digits 0-9. Blanks around the list, a code or a separator
// are ignored ("1, 3", " 5 - 9 "); a blank inside a code and any other character make the
// list invalid.
//
// Codes become bound values, never SQL text. A list that does not parse gives a condition
// that selects nothing, so an invalid list can never widen what a user sees; the login
// refuses such a list before it is ever used.
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

// An SQL fragment and the values of its "?" placeholders, in order.
struct Condicao {
    QString sql;
    QVariantList valores;
    bool vazia() const { return sql.isEmpty(); }
};

// One item of a list: a code (fim empty), or a range from inicio to fim. Codes as written.
struct ItemLista {
    QString inicio;
    QString fim;
    bool faixa = false;
};

// The items of a list; an empty list for a blank one; no value when the list does not
// follow the syntax.
std::optional<QList<ItemLista>> LeListaPermitida(const QString& lista);
bool ListaPermitidaValida(const QString& lista);
// A company list must also hold codes that fit a company number.
bool ListaEmpresasValida(const QString& lista);

// The first range of a list whose first end comes after its last, as written ("3-1"): it
// would select nothing. Company codes compare as numbers; structure codes compare on the
// characters both ends have ("0201-02" holds the nodes from 0201 to 0299, "03-0201" none).
// None for a list without such a range, or one that does not parse.
std::optional<QString> FaixaInvertida(const QString& lista, bool numerica);

// The company filter on `coluna` (a column name of the program, never outside text):
// empty for a blank list (every company), otherwise in the form
//   " Codigo = ? Or  (Codigo >= ? And Codigo <= ?) "
// with the codes bound as numbers, to follow " Where " or to be wrapped in parentheses.
Condicao CondicaoEmpresas(const QString& lista, const QString& coluna = QStringLiteral("Codigo"));

// The structure filter: empty for a blank list, otherwise
//   " And ( Substring(EstruturaOrganizacional,1,2) = ? Or  (... >= ? And ... <= ?) ) "
// comparing the first n characters of the employee's structure code (n: the length of each
// code) as text; `substring` is the dialect's function word. `coluna` names the structure
// code compared (a column name of the program): the node's own CodigoEstrutura selects the
// nodes the user may give an employee.
Condicao CondicaoEstruturas(const QString& lista, const QString& substring,
                            const QString& coluna = QStringLiteral("EstruturaOrganizacional"));
// The logged user's nodes of dnvEstruturaOrganizacional, from gEstruturasPermitidas.
Condicao CondicaoNosPermitidos();

// gFiltroEstruturas and gFiltroEstruturasValores from gEstruturasPermitidas and gSqlSubstring.
void MontaFiltroEstruturas();
