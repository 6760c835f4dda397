#pragma once
// The import of a generated month as a bare loop of the SQLite C API does it: the machine's
// limit the import benchmark measures the run against, and what the test holds it to (the
// loop writes the rows the program writes). It reads what the run needs (the clock file
// whole, and the company, its employees, schedules, day-off scales, holidays, leaves, the
// clock layout, and the period's stored day rows with the run's own statement) and writes
// what the run writes: the company's lock row and period, the day rows, and the punch
// staging (the company's old rows deleted, one row per punch inserted), each with the
// program's own statement, the texts bound as UTF-8 without a copy, in one transaction.
#include "support/GeradorImportacao.h"
#include <QString>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace laco {

// The day rows' values in the order the program's INSERT binds them, as the program stored
// them, taken once before the loop runs: integers, or UTF-8 texts the loop binds where they
// lie.
struct DiasImportados {
    struct Valor {
        bool texto = false;
        sqlite3_int64 inteiro = 0;
        std::string utf8;
    };
    std::string insere;           // the program's INSERT of a new day row
    int colunas = 0;              // bound per row
    std::vector<Valor> valores;   // row r, column c at r * colunas + c
    // The punch staging the run leaves: the program's DELETE of the company's rows and
    // INSERT, and the rows in the order the program inserts them (nine values each).
    std::string apagaAuxiliar, insereAuxiliar;
    std::vector<Valor> auxiliares;
    std::vector<std::string> leituras;  // the run's reads, each bound with the company
    std::string periodoDe, periodoAte;  // the period's stored rows
    std::string arquivo;          // the clock file's path
};

// From `importado`, a copy of the database the program imported the month into.
DiasImportados Prepara(const gerador::ImportacaoGerada& g, const QString& importado);

// The run's own read of the period's stored day rows (the key, Apont01..24, ApontJus01..24:
// what the placement of a day reads), bound with the period's first and last days and the
// company.
std::string SqlGravados();
// The reads, inside the caller's transaction; a sum of what was read, for the optimiser.
sqlite3_int64 Le(sqlite3* db, const DiasImportados& d, int empresa);
// The company's lock row and its processing period, as a run writes them first, inside the
// caller's transaction.
void TravaEPeriodo(sqlite3* db, int empresa, const std::string& de, const std::string& ate);
// The writes, inside the caller's transaction.
void Grava(sqlite3* db, const DiasImportados& d, int empresa);
// Both, in one BEGIN IMMEDIATE .. COMMIT. Throws std::runtime_error with SQLite's message.
sqlite3_int64 Importa(sqlite3* db, const DiasImportados& d, int empresa);

} // namespace laco
