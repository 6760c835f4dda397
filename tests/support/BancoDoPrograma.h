#pragma once
#include "TestDb.h"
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

} // namespace testdb
