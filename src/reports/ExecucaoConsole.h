#pragma once
// A console run, free of widgets: the reference data of the activation, the employee
// selection (every value the operator typed or picked bound, never spliced), the mode's data
// sets loaded in bulk, the employee loop handing each employee to the mode's body, and the
// writes of the run in one transaction.
//
//   ContextoConsole ctx;  ctx.modo = ModoConsole::porCodigo(gModo);  ctx.opcoes = ...;
//   console::AtivacaoConsole(gConexao, ctx, parametros);   // reference data, header
//   console::ExecutaConsole(gConexao, ctx, parametros);    // one press of "&Confirma"
#include "ContextoConsole.h"
#include "core/ListasPermitidas.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace relatorios {
struct OpcoesSaida;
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

// The hours-bank balance of one employee at `inicio`, in minutes: the credits less the
// debits of every entry before it, and of the manual entries ("M") from it to `fim`; summed
// by the database, one selection of every employee's sum for the run, read alongside it.
// The employees are asked in the order of `empregados` (the run's codes; none: code order);
// one asked out of that order runs the selection again.
class SaldoBancoHoras {
public:
    SaldoBancoHoras(db::Connection& c, int empresa, const QDate& inicio, const QDate& fim,
                    const std::vector<int>& empregados = {});
    ~SaldoBancoHoras();
    std::int64_t saldo(int empregado);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The loop's members of the current employee (ctx.empregadoAtual()) before his body runs, in
// every mode: his name, function and rest padded, the Monday schedule, the structure's
// description, the compensation rule in force.
void PreparaEmpregado(ContextoConsole& ctx);

// The output of a run of mode `m` with the options `o`: what "Saída" and the mode say.
relatorios::OpcoesSaida OpcoesDaSaida(const ModoConsole& m, const OpcoesRunConsole& o);

// Days worked of one employee in mode "7": days with a first punch, and days without one
// whose justification stands in one of the presence boxes, within admission and dismissal.
int ContaDiasTrabalhados(std::span<const Apontamento> dias, const EmpregadoConsole& e,
                         const std::array<QString, 6>& justificativasPresenca);

// The activation's reference data: company header, structure definition, the mode's
// selections, the day-type flags and the company's rule setting. Messages go through
// ctx.execucao. Returns the company's stored processing period (invalid dates when unset).
struct PeriodoEmpresa {
    QDate inicio, fim;
};
PeriodoEmpresa AtivacaoConsole(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p);

// The pick-list items (Part of the activation): employees "######-Nome" by name, structures
// by code with the padding of short codes.
QStringList ItensEmpregados(db::Connection& c, const ParametrosConsole& p);
QString ItemEstrutura(const EstruturaConsole& e, int tamanhoEstrutura);

// The run-end audit key of the mode.
QString ChaveAuditoriaConsole(const ModoConsole& m, const OpcoesRunConsole& o, int empresa);

// How a run ended.
enum class ResultadoConsole {
    Recusada,      // a check or the run's data refused it; its message shown, nothing written, the window stays
    SemEmpregado,  // "Nenhum Empregado selecionado !" (or no questionnaire to print); the window closes
    Falhou,        // a database failure: rolled back, its message shown; the window closes
    Concluida,     // committed and audited
};

// One press of "&Confirma" after the option checks: selection, data sets, the loop, the
// after-loop steps, the writes in one transaction, the audit after the commit.
ResultadoConsole ExecutaConsole(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p);

// The message of a label run refused because another workstation is putting out labels.
inline constexpr char kEtiquetasEmUso[] =
    "Outra estação está emitindo etiquetas de cartão de ponto. Aguarde o término e tente novamente.";

} // namespace console
