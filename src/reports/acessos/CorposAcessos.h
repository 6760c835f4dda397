#pragma once
// The console bodies of the treated-hours listing (mode "8"), the access listing (mode "9") and
// the comparison of access entries with the day's first punch (mode "0"). They write through
// the run's output and page rule (ContextoConsole::saida).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

struct ContextoConsole;
namespace relatorios {
class Paginador;
}

namespace acessos {

// Installs the bodies of the access modes in the console.
void InstalaCorposAcessos();

// The treated-hours listing's page header and closing on `pag`; `agora` is the run's moment.
void DefinePaginasHorariosTratados(relatorios::Paginador& pag, const ContextoConsole& ctx, const QDateTime& agora);
// The current employee's days whose treated punches differ from the imported ones.
void ListaHorariosTratados(ContextoConsole& ctx, relatorios::Paginador& pag);

// The access listing's page header and closing on `pag`, for its form (daily, complete period,
// period totals); `hoje` is the run's date.
void DefinePaginasAcessos(relatorios::Paginador& pag, const ContextoConsole& ctx, const QDate& hoje);
// The current employee's accesses of the day or period; counts and times into the employee's
// and the report's totals.
void ListaAcessos(ContextoConsole& ctx, relatorios::Paginador& pag);

// The five header lines of the comparison's page `pagina`; `hoje` is the run's date.
QStringList CabecalhoComparacao(const ContextoConsole& ctx, int pagina, const QDate& hoje);
// Sets the comparison's page header and page closing on `pag`.
void DefinePaginasComparacao(relatorios::Paginador& pag, const ContextoConsole& ctx, const QDate& hoje);
// The current employee: listed when exactly one side (access entry, first punch) holds a time.
void ComparaAcessoApontamento(ContextoConsole& ctx, relatorios::Paginador& pag);

} // namespace acessos
