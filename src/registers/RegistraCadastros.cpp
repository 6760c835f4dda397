#include "RegistraCadastros.h"
#include "FrmCausaRescisao.h"
#include "FrmEmpresasApontamento.h"
#include "FrmEscalaFolga.h"
#include "FrmEstados.h"
#include "FrmEstruturaOrganizacional.h"
#include "FrmFeriadosNacionais.h"
#include "FrmFeriadosRegionais.h"
#include "FrmSituacaoRAIS.h"
#include "FrmUsuariosApontamento.h"
#include "shell/RegistroJanelas.h"

void RegistraCadastros() {
    RegistraJanela(QStringLiteral("FrmEmpresasApontamento"),
                   [] { return new FrmEmpresasApontamento; });
    RegistraJanela(QStringLiteral("FrmEstruturaOrganizacional"),
                   [] { return new FrmEstruturaOrganizacional; });
    RegistraJanela(QStringLiteral("FrmUsuariosApontamento"),
                   [] { return new FrmUsuariosApontamento; });
    RegistraJanela(QStringLiteral("FrmEstados"), [] { return new FrmEstados; });
    RegistraJanela(QStringLiteral("FrmCausaRescisao"), [] { return new FrmCausaRescisao; });
    RegistraJanela(QStringLiteral("FrmSituacaoRAIS"), [] { return new FrmSituacaoRAIS; });
    RegistraJanela(QStringLiteral("FrmFeriadosNacionais"), [] { return new FrmFeriadosNacionais; });
    RegistraJanela(QStringLiteral("FrmFeriadosRegionais"),
                   [] { return FrmFeriadosRegionais::Abre(); });
    RegistraJanela(QStringLiteral("FrmEscalaFolga"), [] { return FrmEscalaFolga::Abre(); });
}
