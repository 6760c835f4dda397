#pragma once
// The bulk writer of a run's day rows and access pairs: one statement per kind of write,
// prepared the first time it is needed and kept for the run, inside the caller's
// transaction (it never commits). On SQLite it runs on the driver's own handle; on PostgreSQL
// the rows go by COPY when the connection next runs a statement or commits, and a refusal
// comes from there.
#include "ContextoImportacao.h"
#include <memory>

namespace db {
class Connection;
}

namespace importacao {

// The INSERT of a new day row: the key, then ColunasDoDia bound in order; the results, the
// bands and FuncaoRelogio written as constants.
QString SqlDiaNovo();

class GravadorApontamentos {
public:
    explicit GravadorApontamentos(db::Connection& c);
    ~GravadorApontamentos();
    GravadorApontamentos(const GravadorApontamentos&) = delete;
    GravadorApontamentos& operator=(const GravadorApontamentos&) = delete;

    // Writes the columns that d.gravacao names (ColunasGravadas): Nova inserts the row,
    // Completa, SoHorario and SoOriginais update the stored row by its key, Nenhuma writes
    // nothing. Throws db::DbError with the database's message; db::ConcurrencyError when
    // the stored row is no longer there.
    void grava(const DiaImportado& d);
    // Inserts the pair (Tempo as h.mm). Throws db::DbError with the database's message.
    void grava(const ParAcesso& p);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace importacao
