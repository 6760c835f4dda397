/*
 * Ties each register window's name to a factory that makes the window, through one run of
 * RegistraJanela calls. Each entry hands over a name and a lambda without captures, and the window
 * is made only when that lambda is called, so running this function builds none of them. Each
 * lambda that uses new makes a fresh window per call and keeps no pointer to it. The entries do
 * not depend on one another, so their order carries no data between them.
 */
#include "RegistraCadastros.h"
#include "FrmAfastamentos.h"
#include "FrmCargos.h"
#include "FrmCausaRescisao.h"
#include "FrmEmpregadosApontamento.h"
#include "FrmEmpresasApontamento.h"
#include "FrmEscalaFolga.h"
#include "FrmEstados.h"
#include "FrmEstruturaOrganizacional.h"
#include "FrmEventosApontamento.h"
#include "FrmRegrasApontamento.h"
#include "FrmHorarios.h"
#include "FrmJustificativas.h"
#include "FrmLayOutRelogio.h"
#include "FrmRelogiosPonto.h"
#include "FrmFeriadosNacionais.h"
#include "FrmFeriadosRegionais.h"
#include "FrmEventosFiscal.h"
#include "FrmSituacaoRAIS.h"
#include "FrmTransferenciaApontamento.h"
#include "FrmUsuariosApontamento.h"
#include "shell/RegistroJanelas.h"

void RegistraCadastros() {
    // The name is plain text that the compiler does not check against the class in the lambda, so
    // a new entry needs both spelled with care, besides the include of its header.
    RegistraJanela(QStringLiteral("FrmEmpresasApontamento"),
                   [] { return new FrmEmpresasApontamento; });
    RegistraJanela(QStringLiteral("FrmEstruturaOrganizacional"),
                   [] { return new FrmEstruturaOrganizacional; });
    RegistraJanela(QStringLiteral("FrmUsuariosApontamento"),
                   [] { return new FrmUsuariosApontamento; });
    RegistraJanela(QStringLiteral("FrmEstados"), [] { return new FrmEstados; });
    RegistraJanela(QStringLiteral("FrmCausaRescisao"), [] { return new FrmCausaRescisao; });
    RegistraJanela(QStringLiteral("FrmSituacaoRAIS"), [] { return new FrmSituacaoRAIS; });
    RegistraJanela(QStringLiteral("FrmRegrasApontamento"), [] { return new FrmRegrasApontamento; });
    RegistraJanela(QStringLiteral("FrmEventosApontamento"), [] { return new FrmEventosApontamento; });
    RegistraJanela(QStringLiteral("FrmHorarios"), [] { return new FrmHorarios; });
    RegistraJanela(QStringLiteral("FrmLayOutRelogio"), [] { return new FrmLayOutRelogio; });
    RegistraJanela(QStringLiteral("FrmRelogiosPonto"), [] { return new FrmRelogiosPonto; });
    RegistraJanela(QStringLiteral("FrmJustificativas"), [] { return new FrmJustificativas; });
    RegistraJanela(QStringLiteral("FrmFeriadosNacionais"), [] { return new FrmFeriadosNacionais; });
    // This window and the next two come from their class's static Abre() instead of new, so how
    // the window is made is decided there and not in this list.
    RegistraJanela(QStringLiteral("FrmFeriadosRegionais"),
                   [] { return FrmFeriadosRegionais::Abre(); });
    RegistraJanela(QStringLiteral("FrmEscalaFolga"), [] { return FrmEscalaFolga::Abre(); });
    RegistraJanela(QStringLiteral("FrmTransferenciaApontamento"),
                   [] { return FrmTransferenciaApontamento::Abre(); });
    RegistraJanela(QStringLiteral("FrmEmpregadosApontamento"),
                   [] { return new FrmEmpregadosApontamento; });
    RegistraJanela(QStringLiteral("FrmAfastamentos"), [] { return new FrmAfastamentos; });
    RegistraJanela(QStringLiteral("FrmCargos"), [] { return new FrmCargos; });
    RegistraJanela(QStringLiteral("FrmEventosFiscal"), [] { return new FrmEventosFiscal; });
}
