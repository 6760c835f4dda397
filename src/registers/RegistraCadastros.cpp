#include "RegistraCadastros.h"
#include "FrmCargos.h"
#include "FrmCausaRescisao.h"
#include "FrmEmpresasApontamento.h"
#include "FrmEstados.h"
#include "FrmEstruturaOrganizacional.h"
#include "FrmEventosFiscal.h"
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
    RegistraJanela(QStringLiteral("FrmCargos"), [] { return new FrmCargos; });
    RegistraJanela(QStringLiteral("FrmEventosFiscal"), [] { return new FrmEventosFiscal; });
}
