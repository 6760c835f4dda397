// The permission layout of the users register and the main window's gating agree: denying
// a row of the grid disables exactly the menu entry the row names.
#include "CadastroTeste.h"
#include "registers/RegrasUsuario.h"
#include "shell/JanelaBarraFer.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include <QAction>

namespace {

class JanelaVazia : public QWidget, public JanelaBarraFer {
public:
    void BarraFer(const QString&) override {}
};

class DbPermissoesMenu : public DbCadastroBase {};

TEST_F(DbPermissoesMenu, EachRowDisablesTheEntryItNames) {
    // Every window a menu entry opens, so that only the permission string disables one.
    for (const char* j :
         {"FrmHorarios", "FrmFeriadosNacionais", "FrmRelogiosPonto", "FrmLayOutRelogio",
          "FrmRegrasApontamento", "FrmEventosApontamento", "FrmJustificativas", "FrmEstados",
          "FrmCargos", "FrmSituacaoRAIS", "FrmCausaRescisao", "FrmEventosFiscal",
          "FrmEmpresasApontamento", "FrmFeriadosRegionais", "FrmEstruturaOrganizacional",
          "FrmEmpregadosApontamento", "FrmAfastamentos", "FrmUsuariosApontamento",
          "FrmEscalaFolga", "FrmImportarArquivoRelogio", "FrmHorariosTrabalhados",
          "FrmJustificarApontamento", "FrmJustificarColetiva", "FrmCartaoPonto",
          "FrmBancoHorasLancamentos", "FrmImpressora", "FrmCalculadora", "FrmCracha",
          "FrmComandosSQL", "FrmTransferenciaApontamento", "FrmRelAbsenteismo"})
        RegistraJanela(QString::fromLatin1(j), [] { return new JanelaVazia; });
    for (const LinhaPermissao& linha : LinhasPermissao()) {
        SCOPED_TRACE(linha.posicao);
        const int n = linha.grupo ? 5 : 1;
        gPermissoes = QString(320, 'S');
        gPermissoes.replace(linha.posicao - 1, n, QString(n, 'N'));
        MDIPrincipalPonto principal;
        principal.Carrega();
        QStringList desabilitadas;
        for (const QString& nome : principal.NomesMenu())
            if (!principal.Menu(nome)->isEnabled() && nome != "MnuImportarRelogioOriginal")
                desabilitadas << nome;
        QStringList esperadas{QString::fromLatin1(linha.menu)};
        // The transfer creates an employee: it goes with the employee register's insert flag.
        if (linha.posicao == 63)
            esperadas << QStringLiteral("MnuTransferencias");
        // The original recalculation takes the recalculation's position, and so does the
        // clearing of day rows, which deletes what the calculation wrote.
        if (linha.posicao == 81)
            esperadas << QStringLiteral("MnuCalculoOriginal") << QStringLiteral("mnuLimparApontamentos");
        desabilitadas.sort();
        esperadas.sort();
        EXPECT_EQ(desabilitadas, esperadas);
    }
    LimpaRegistroJanelas();
}

} // namespace
