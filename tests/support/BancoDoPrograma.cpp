#include "shell/Startup.h"
#include "BancoDoPrograma.h"
#include "database/DataModel.h"
#include "database/EstruturaBD.h"
#include "core/Globals.h"

namespace testdb {

BancoDoPrograma::BancoDoPrograma(bool abreLog) {
    gConexao.close();
    ReiniciaEstado();
    m_db = std::make_unique<FreshDb>(gConexao);
    CriaBancoNovo(gConexao);
    modelo::registraChaves();
    if (abreLog)
        gRsLog.open(gConexao, QStringLiteral("Select * from dnvLOG where Usuario = ?"),
                    {QStringLiteral("-1")});
}

BancoDoPrograma::~BancoDoPrograma() {
    gRsLog.close();
    ReiniciaEstado();
    m_db.reset();
    gConexao.close();
}

} // namespace testdb
