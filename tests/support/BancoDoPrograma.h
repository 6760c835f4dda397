#pragma once
#include "TestDb.h"
#include "core/Relogio.h"
#include <memory>

namespace testdb {

// The program's database as the start-up leaves it, on gConexao: shared variables at their
// initial values, a fresh database with the base tables, the logical keys registered and,
// unless asked otherwise, the audit selection gRsLog open. Dropping it resets the shared
// variables and closes the connection.
class BancoDoPrograma {
public:
    explicit BancoDoPrograma(bool abreLog = true);
    ~BancoDoPrograma();
    FreshDb& banco() { return *m_db; }

private:
    std::unique_ptr<FreshDb> m_db;
};

// What BancoDoPrograma runs to bring the shared state back to the program's start, before and
// after: the shared variables (ResetVariaveisGlobais) unless the test program names more,
// as the window tests do (the shell's ReiniciaEstado also resets the printer choice).
void DefineReinicio(void (*reinicia)());

// The program's clock fixed at 02/01/2009 08:05:03 for the guard's lifetime (audit rows with
// a known date and time).
class RelogioFixo {
public:
    RelogioFixo() { DefineRelogio([] { return QDateTime(QDate(2009, 1, 2), QTime(8, 5, 3)); }); }
    ~RelogioFixo() { DefineRelogio({}); }
    RelogioFixo(const RelogioFixo&) = delete;
    RelogioFixo& operator=(const RelogioFixo&) = delete;
};

} // namespace testdb
