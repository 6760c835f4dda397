// The time card's and the hours bank's entries through the main window: offered once their
// bodies are installed, and the statement's preview of a run equal to its golden text.
#include "database/EstruturaBD.h"
#include "platform/ui/ScriptedDialogs.h"
#include "reports/ConsoleTeste.h"
#include "reports/cartao/CorpoCartao.h"
#include "reports/ui/FrmCartaoPonto.h"
#include "reports/ui/RegistraConsole.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include "support/BancoDoPrograma.h"
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class DbCartaoPeloMenu : public ::testing::Test {
protected:
    void SetUp() override {
        VerificaEstruturaBD(gConexao);
        consoleteste::CriaEmpresa(gConexao);
        consoleteste::Parametros(gConexao);
        gPermissoes = QString(320, QLatin1Char('S'));
        gUsuario = QStringLiteral("TESTE");
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                      "MesCorrente) values (1, '', ' ')");
        LimpaCorposConsole();
        LimpaRegistroJanelas();
        RegistraConsole();
        cartao::InstalaCorposCartao();
        principal = std::make_unique<MDIPrincipalPonto>();
        principal->show();
        principal->Carrega();
    }
    void TearDown() override {
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principal.reset();
        LimpaRegistroJanelas();
        LimpaCorposConsole();
    }
    FrmCartaoPonto* Console() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return qobject_cast<FrmCartaoPonto*>(JanelaAberta(QStringLiteral("FrmCartaoPonto")));
    }

    testdb::BancoDoPrograma banco;
    testdb::RelogioFixo relogio;
    std::unique_ptr<MDIPrincipalPonto> principal;
};

QByteArray Golden(const char* nome) {
    QFile f(QStringLiteral(TAVRINO_GOLDEN_DIR "/") + QLatin1String(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(DbCartaoPeloMenu, EntriesAreOfferedWithTheirBodies) {
    for (const char* menu : {"mnuCartaoPonto", "mnuCartaoPontoOriginal", "MnuExtratoResumo"}) {
        principal->ClicaMenu(QString::fromLatin1(menu));
        ASSERT_NE(principal->Menu(QString::fromLatin1(menu)), nullptr) << menu;
        EXPECT_TRUE(principal->Menu(QString::fromLatin1(menu))->isEnabled()) << menu;
        EXPECT_NE(Console(), nullptr) << menu;
    }
}

TEST_F(DbCartaoPeloMenu, StatementPreviewEqualsItsGolden) {
    ui::ScriptedDialogs s;
    struct B {
        int empregado;
        const char* data;
        const char* historico;
        double debito, credito;
        const char* tipo;
    };
    const B entradas[] = {{10, "20231215", "HORAS EXTRAS", 0, 2.30, "A"}, {10, "20240110", "ATRASOS", 0.45, 0, "A"},
                          {10, "20240111", "HORAS EXTRAS", 0, 1.00, "M"}, {30, "20240105", "HORAS EXTRAS", 0, 0.30, "A"},
                          {10, "20240201", "HORAS EXTRAS", 0, 9.00, "A"}};
    for (const B& b : entradas)
        gConexao.exec("Insert into dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, "
                      "HorasDebito, HorasCredito, Tipo) values (1, ?, ?, '000001', ?, ?, ?, ?)",
                      {b.empregado, b.data, b.historico, b.debito, b.credito, b.tipo});
    principal->ClicaMenu(QStringLiteral("MnuExtratoResumo"));
    FrmCartaoPonto* j = Console();
    ASSERT_NE(j, nullptr);
    j->dtpDataInicial->setDate(QDate(2024, 1, 1));
    j->dtpDataFinal->setDate(QDate(2024, 1, 31));
    j->optRelCompleto->setChecked(true);
    j->cmdConfirma->click();
    ASSERT_NE(Console(), nullptr);
    const ContextoConsole& ctx = Console()->Contexto();
    EXPECT_EQ(ctx.mTextoPrevia.toLatin1(), Golden("extrato_banco_horas_previa.txt"));
    ASSERT_EQ(ctx.mInicioPagina.size(), 3u);
    EXPECT_EQ(ctx.mInicioPagina[1], 1);
    EXPECT_EQ(ctx.mTextoPrevia.mid(int(ctx.mInicioPagina[2] - 1), 82), QString(80, QLatin1Char('-')) + "\r\n");
    EXPECT_EQ(s.shown(), QStringList());
}
