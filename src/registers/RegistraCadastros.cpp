#include "RegistraCadastros.h"
#include "FrmEmpresasApontamento.h"
#include "FrmEstruturaOrganizacional.h"
#include "FrmUsuariosApontamento.h"
#include "shell/RegistroJanelas.h"

void RegistraCadastros() {
    RegistraJanela(QStringLiteral("FrmEmpresasApontamento"),
                   [] { return new FrmEmpresasApontamento; });
    RegistraJanela(QStringLiteral("FrmEstruturaOrganizacional"),
                   [] { return new FrmEstruturaOrganizacional; });
    RegistraJanela(QStringLiteral("FrmUsuariosApontamento"),
                   [] { return new FrmUsuariosApontamento; });
}
