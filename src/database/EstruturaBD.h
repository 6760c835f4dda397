#pragma once
#include "platform/db/Connection.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

// Creation of a fresh database and the versioned check and upgrade of the shared database's
// structure. Cumulative steps 1 to kUltimoPasso: step k adds one group of objects, and a
// database that lacks the object probed for step k lacks everything that steps k to
// kUltimoPasso add.

// The SQL dialect a step is written in. SQL Server for an ODBC source (the shared payroll
// database), SQLite and PostgreSQL for the direct connections.
enum class Dialeto { SqlServer, SQLite, PostgreSQL };
Dialeto dialetoDe(db::Engine engine);  // throws db::DbError when the connection is not open

constexpr int kUltimoPasso = 17;

// One statement and the values bound to its "?" placeholders (none in the SQL Server form,
// which writes its values as literals).
struct ComandoSQL {
    QString sql;
    QVariantList valores;
};

// The probe of step k: one column of at most one row.
QString SondaPasso(Dialeto d, int passo);
// What the wait window shows while step k runs (">> Tabela: ...").
QString RotuloPasso(int passo);
// The statements of step k, in order.
QList<ComandoSQL> ComandosPasso(Dialeto d, int passo);
// The SQL Server texts of steps primeiroPasso to kUltimoPasso, in order.
QStringList ComandosSqlServer(int primeiroPasso = 1);

// The statements that create every base table of the data model (the tables and columns the
// shared database holds before the program's own upgrade), without keys, plus one plain
// index on the daily time record's logical key.
QList<ComandoSQL> ComandosBancoNovo(Dialeto d);

// Progress text for the wait window (its Label2); called before each step runs.
using RotuloEstrutura = std::function<void(const QString&)>;

struct ResultadoVerificacao {
    bool bancoCriado = false;  // PreparaBanco only: the base tables were created
    int primeiroPasso = 0;     // first step run; 0 when every probe passed
    int comandos = 0;          // statements run (probes not counted)
    // What the operator is told: the rows that keep a unique key from being made (the key
    // is made at the first check that finds them gone).
    QStringList avisos;
};

// A unique key that the rows may not allow yet: its index, table and columns. Step 14 makes
// the hours bank's (company, employee, date, sequence) one.
struct ChaveUnica {
    QString indice, tabela;
    QStringList colunas;
};
const ChaveUnica& ChaveUnicaBancoHoras();
// The keys the rows repeat, each as its values joined by "-", in key order (at most `limite`).
QStringList ChavesRepetidas(db::Connection& c, const ChaveUnica& k, int limite = 20);
// The operator's message of a key the rows repeat.
QString AvisoChaveRepetida(const ChaveUnica& k, const QStringList& repetidas);

// When the database holds none of the data model's tables, creates every base table in one
// transaction and returns true; otherwise changes nothing and returns false. A second
// connection doing the same on the same new database waits for the first one's commit and
// then finds the tables.
bool CriaBancoNovo(db::Connection& c);

// Runs the probes in order; the first that fails starts the upgrade at its step, and
// that step and every later one run, each in one transaction (a savepoint when called inside
// a transaction, the probes too). Then, on a server, the numeric columns declared with fewer
// decimal places than the data model gives them are widened (one transaction), and so are the
// password columns narrower than a hash (one the server will not widen is named in `avisos`,
// and its table's passwords stay as they are); then every password stored in the clear is
// replaced by its hash (a damaged hash stays, and `avisos` names its user or company). A statement the
// database refuses rolls its step back (the
// next check runs it again) and stops the check with a db::DbError carrying the database's
// message.
ResultadoVerificacao VerificaEstruturaBD(db::Connection& c, const RotuloEstrutura& rotulo = {});

// Runs steps `de` to `ate` as the upgrade does, without probing. Returns the statements run.
int ExecutaPassos(db::Connection& c, int de, int ate, const RotuloEstrutura& rotulo = {});

// What the start-up does with the connection. An empty database gets its base tables and
// then the check, all in one transaction (as CriaBancoNovo, a second workstation waits for
// it): a creation cut short leaves the database empty and the next start does it again,
// whatever `verificaEstrutura` says. A database that holds tables is checked when
// `verificaEstrutura` is true; otherwise only its password columns are widened to hold a hash. `inicio`, when given, is called right before the check runs.
ResultadoVerificacao PreparaBanco(db::Connection& c, const RotuloEstrutura& rotulo = {},
                                  bool verificaEstrutura = true,
                                  const std::function<void()>& inicio = {});
