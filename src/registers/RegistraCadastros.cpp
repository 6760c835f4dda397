#include "RegistraCadastros.h"
#include "FrmAfastamentos.h"
#include "FrmCausaRescisao.h"
#include "FrmEmpresasApontamento.h"
#include "FrmEstados.h"
#include "FrmEstruturaOrganizacional.h"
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
    RegistraJanela(QStringLiteral("FrmAfastamentos"), [] { return new FrmAfastamentos; });
}
