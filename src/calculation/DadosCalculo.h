#pragma once
// What a calculation run reads and writes, loaded once and written back in the caller's
// transaction: the day rows of the weeks around the period, the company's hours-bank
// movements, the leaves, the employees of the recalculation modes and the structure nodes'
// rules. Every value is bound; NULL and blank texts count alike.
#include "LinhaApontamento.h"
#include "core/ContextoCalculo.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <array>
#include <memory>

namespace db {
class BulkStatement;
class Connection;
}

namespace calculo {

// Which day rows to load.
struct FiltroLinhas {
    int empresa = 0;
    QDate de, ate;                  // both included
    std::optional<int> empregado;   // one employee, or all
};

// The day rows of a company between two dates, in employee and date order. Hour columns
// become whole minutes, day counts hundredths; trailing blanks of texts are dropped,
// leading ones kept. On PostgreSQL the rows are locked for the transaction (FOR UPDATE), so
// that nobody changes them between this load and the run's write. On SQLite the rows are
// read through the driver's own statement (db::BulkStatement), with no QVariant per value.
QVector<LinhaApontamento> CarregaLinhas(db::Connection& c, const FiltroLinhas& f);

// The same rows one employee at a time, with one statement prepared once: the filter's
// company and dates (its employee aside) for each employee asked. A run that stores each
// employee's days before it loads the next never holds the whole company's month; on
// PostgreSQL each employee's rows are locked as they are loaded.
class LeitorLinhas {
public:
    LeitorLinhas(db::Connection& c, const FiltroLinhas& f);
    ~LeitorLinhas();
    // Replaces `linhas` with the employee's rows, in date order.
    void carrega(int empregado, QVector<LinhaApontamento>& linhas);

private:
    std::unique_ptr<db::BulkStatement> m_st;
};

// Whether CarregaLinhas would find a row.
bool ExistemLinhas(db::Connection& c, const FiltroLinhas& f);

// Writes the named columns of each row, by its key, with one statement prepared once.
// Throws db::DbError; a row that is no longer there (0 rows updated) throws
// db::ConcurrencyError, so the run rolls back instead of losing a day.
void GravaLinhas(db::Connection& c, const QVector<const LinhaApontamento*>& linhas,
                 const QStringList& colunas);

// GravaLinhas row by row, for a writer that stores as it goes.
class GravadorLinhas {
public:
    // Throws db::DbError for a name the day row does not have.
    GravadorLinhas(db::Connection& c, const QStringList& colunas);
    ~GravadorLinhas();
    void grava(const LinhaApontamento& l);

private:
    std::unique_ptr<db::BulkStatement> m_st;
    QVector<int> m_colunas;  // the columns' places in the day row's list, in the statement's order
};

// The value of one column of a day row as it is stored (h.mm numbers, day counts, texts),
// by the column's name; an invalid QVariant for a name the day row does not have.
QVariant ValorColuna(const LinhaApontamento& l, const QString& coluna);
// Every column of the day row but the key, in table order.
const QStringList& NomesColunasLinha();

// Every hours-bank movement of a company, in employee, date and sequence order.
QVector<MovimentoBancoHoras> CarregaMovimentos(db::Connection& c, int empresa);
// Brings the stored movements from `antes` to `depois` by their key (employee, date,
// sequence): deletes those gone, inserts the new, updates the changed.
void GravaMovimentos(db::Connection& c, const QVector<MovimentoBancoHoras>& antes,
                     const QVector<MovimentoBancoHoras>& depois);

// The recalculation's employees and the period's leaves are the run's own: it loads them
// into the context before it calls the calculation.

// The rule of every structure node of a company that has one, by node code.
QHash<QString, int> CarregaRegrasEstrutura(db::Connection& c, int empresa);

// The rule of an employee's node, or of the nearest node above it that has one, climbing by
// the level widths (deepest first, never cutting the code to nothing); 0 when none.
int BuscaRegraEstrutura(const QString& estrutura, const std::array<int, 6>& tamanhoNivel,
                        const QHash<QString, int>& regrasEstrutura);

// The code of the rule in force: the employee's own, else its structure's, else the
// company's; 0 when none is set.
int RegraDoEmpregado(const EmpregadoExecucao& e, const std::array<int, 6>& tamanhoNivel,
                     const QHash<QString, int>& regrasEstrutura, int regraEmpresa);

// The report line of an employee without day rows in the period (with its CR LF).
QString LinhaSemApontamentos(int empregado);
// The progress caption of an employee.
QString LegendaCalculo(int empregado, const QString& nome);
// The run's audit key is ChaveExecucao.

} // namespace calculo
