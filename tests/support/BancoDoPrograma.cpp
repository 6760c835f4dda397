/*
 * Puts the shared gConexao and the global variables into a known state for a test and undoes it
 * afterwards, running the replaceable gReinicia at both ends so that nothing carries over between
 * tests.
 */
#include "BancoDoPrograma.h"
#include "database/DataModel.h"
#include "database/EstruturaBD.h"
#include "core/Globals.h"

namespace testdb {

namespace {
void (*gReinicia)() = &ResetVariaveisGlobais;
}

void DefineReinicio(void (*reinicia)()) { gReinicia = reinicia; }

BancoDoPrograma::BancoDoPrograma(bool abreLog) {
    gConexao.close();
    gReinicia();
    m_db = std::make_unique<FreshDb>(gConexao);
    CriaBancoNovo(gConexao);
    modelo::registraChaves();
    if (abreLog)
        gRsLog.open(gConexao, QStringLiteral("Select * from dnvLOG where Usuario = ?"),
                    {QStringLiteral("-1")});
}

BancoDoPrograma::~BancoDoPrograma() {
    // The selection reads through gConexao, so it is closed before the database and the connection
    // go.
    gRsLog.close();
    gReinicia();
    m_db.reset();
    gConexao.close();
}

} // namespace testdb
