#pragma once
// The employees a console run takes: the selection's condition from the mode and the
// operator's options (every value typed or picked bound, never spliced), the dismissal
// cut-off, the exemption test, and the employees' rows in the run's order.
#include "ContextoConsole.h"
#include "core/ListasPermitidas.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace db {
class Connection;
}

namespace console {

inline constexpr char kPrimeiroEmpregado[] = "Do primeiro empregado...";
inline constexpr char kUltimoEmpregado[] = "Até o último empregado...";
inline constexpr char kTodasEstruturas[] = "Todas as Estruturas Organizacionais...";

// What a run takes from the shared variables, as they stand when it starts.
struct ParametrosConsole {
    int empresa = 0;             // gEmpresa
    QString sqlSubstring;        // gSqlSubstring
    QString sqlSemRescisao;      // gSqlSemRescisao
    Condicao filtroEstruturas;   // gFiltroEstruturas with gFiltroEstruturasValores
    QString ordemEmpregados;     // gOrdemEmpregados
    static ParametrosConsole atuais();
};

// A condition text and the values bound to its "?" placeholders, in order.
struct CondicaoEmpregados {
    QString sql;          // the conditions after the company and exemption tests
    QVariantList valores;
    QString ordem;        // " Order by ..."
    bool restrita = false;  // a code range, a structure or the user's structures narrow it
};

// The bound of a code pick list: the number its first six characters hold, or none for the
// list's first item, a blank text, or a number not above 0.
std::optional<int> LimiteCodigo(const QString& texto, const char* sentinela);

// The structure codes of the multi-selection text, one a line, in order: the text in front
// of each line's first "-", trimmed; lines empty after trimming give none.
QStringList CodigosEstruturas(const QString& texto);

// The cut-off date of the dismissal test of the mode: the first day of its period, so that an
// employee dismissed within the period is selected.
QDate DataCorte(const ModoConsole& m, const OpcoesRunConsole& o);

// The selection's condition and order for the mode and the options.
CondicaoEmpregados MontaCondicaoEmpregados(const ModoConsole& m, const OpcoesRunConsole& o,
                                           int tamanhoEstrutura, const ParametrosConsole& p);

// Exempt employees (DispensaPonto "S") never come; an unset mark is not an exemption.
QString CondicaoNaoDispensado();

// The run's employees: the count and the rows, in the condition's order.
void CarregaEmpregados(db::Connection& c, ContextoConsole& ctx, const CondicaoEmpregados& cond,
                       const ParametrosConsole& p, qint64* quantidade = nullptr);

} // namespace console
