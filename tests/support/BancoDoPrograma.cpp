#include "BancoDoPrograma.h"
#include "database/DataModel.h"
#include "database/EstruturaBD.h"
#include "shell/Globals.h"

namespace testdb {

BancoDoPrograma::BancoDoPrograma(bool abreLog) {
    gConexao.close();
    ResetVariaveisGlobais();
    m_db = std::make_unique<FreshDb>(gConexao);
    CriaBancoNovo(gConexao);
    modelo::registraChaves();
    if (abreLog)
        gRsLog.open(gConexao, QStringLiteral("Select * from dnvLOG where Usuario = ?"),
                    {QStringLiteral("-1")});
}

BancoDoPrograma::~BancoDoPrograma() {
    gRsLog.close();
    ResetVariaveisGlobais();
    m_db.reset();
    gConexao.close();
}

} // namespace testdb
