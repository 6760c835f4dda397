// The operator's import from the menu to the stored day rows, through the main window and
// the import engine.
#include "import/ExecucaoTeste.h"
#include "import/ui/FrmImportarArquivoRelogio.h"
#include "import/ui/RegistraImportacao.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedDialogs.h"
#include "registers/RegistraCadastros.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <gtest/gtest.h>

using namespace execucaoteste;

namespace {

class DbImportacaoPeloMenu : public ExecucaoBase {
protected:
    void SetUp() override {
        ExecucaoBase::SetUp();
        const db::DialectWords w = db::dialectWords(gConexao.engine(), QString());
        gSqlSubstring = w.substring;
        gSqlSemRescisao = w.semRescisao;
        gPermissoes = QString(320, QLatin1Char('S'));
        gUsuario = QStringLiteral("TESTE");
        gIdEmpregadoPadrao = QStringLiteral("CODIGO");
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                      "MesCorrente) values (1, '', ' ')");
        empregado({101, "Ana"});
        arquivo(linha(101, QDate(2024, 3, 1), "08.00") + linha(101, QDate(2024, 3, 1), "12.00") +
                linha(101, QDate(2024, 3, 2), "08.00"));
        LimpaRegistroJanelas();
        RegistraCadastros();
        RegistraImportacao();
        principal = std::make_unique<MDIPrincipalPonto>();
        principal->show();
        principal->Carrega();
    }
    void TearDown() override {
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principal.reset();
        LimpaRegistroJanelas();
    }
    std::unique_ptr<MDIPrincipalPonto> principal;
};

TEST_F(DbImportacaoPeloMenu, ImportFromTheMenuStoresTheDaysAndCloses) {
    ui::ScriptedDialogs s;
    principal->ClicaMenu(QStringLiteral("MnuImportacaoRelogio"));
    auto* j = qobject_cast<FrmImportarArquivoRelogio*>(JanelaAberta("FrmImportarArquivoRelogio"));
    ASSERT_NE(j, nullptr);
    j->lstLayOutRelogio->setCurrentIndex(0);
    j->lstLayOutRelogio->activated(0);
    j->txtArquivo->setText(pasta.filePath(QStringLiteral("ponto.txt")));
    j->dtpDataInicial->setDate(QDate(2024, 3, 1));
    j->dtpDataFinal->setDate(QDate(2024, 3, 3));
    principal->ClicaBarraFer(QStringLiteral("BtnConfirmar"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(s.shown(), QStringList());
    EXPECT_EQ(JanelaAberta("FrmImportarArquivoRelogio"), nullptr);
    db::Recordset rs(gConexao);
    rs.open("Select DataApontamento, DiaSemana, Apont01, Apont02 from dnvApontamentos "
            "where CodigoEmpresa = 1 and CodigoEmpregado = 101 order by DataApontamento");
    QStringList dias;
    for (; !rs.eof(); rs.moveNext())
        dias << QStringList{rs.text("DataApontamento").trimmed(), rs.text("DiaSemana").trimmed(),
                            rs.text("Apont01").trimmed(), rs.text("Apont02").trimmed()}
                    .join('/');
    EXPECT_EQ(dias, (QStringList{"20240301/Sex/08.00/12.00", "20240302/Sab/08.00/",
                                 "20240303/Dom//"}));
    EXPECT_EQ(periodo(), QStringLiteral("20240301-20240303"));
    rs.open("Select Chave, Rotina, Opcao, Acao from dnvLOG");
    QStringList auditoria;
    for (; !rs.eof(); rs.moveNext())
        auditoria << QStringList{rs.text("Chave").trimmed(), rs.text("Rotina"), rs.text("Opcao"),
                                 rs.text("Acao")}
                         .join('|');
    EXPECT_EQ(auditoria, (QStringList{"1-20240301-20240303-TODOS|08|605|08"}));
}

}  // namespace
