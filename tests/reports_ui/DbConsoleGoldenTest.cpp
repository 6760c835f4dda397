// Whole console runs through the main window with stand-in bodies, compared with golden
// files: the daily listing's preview (text and page table) and its raw page-range print, and
// the monthly movement's "5) Dominio" file.
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "platform/text/Text.h"
#include "platform/ui/ScriptedDialogs.h"
#include "reports/ConsoleTeste.h"
#include "reports/ui/FrmCartaoPonto.h"
#include "reports/ui/RegistraConsole.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include "support/BancoDoPrograma.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace consoleteste;

namespace {

QByteArray Golden(const char* nome) {
    QFile f(QStringLiteral(TAVRINO_GOLDEN_DIR "/") + QLatin1String(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The listing's stand-in: a page header, then per employee a block of twelve lines, and the
// figures the console totals after the loop.
class Listagem : public CorpoConsole {
public:
    void Executa(ContextoConsole& ctx) override {
        relatorios::Paginador& pag = ctx.saida->paginador();
        if (ctx.empregado == 0)
            pag.defineCabecalho([&ctx](int pagina) {
                return QStringList{text::padCut(ctx.mRazaoSocial, 40) + QStringLiteral("  LISTAGEM  Pag.: %1").arg(pagina),
                                   QString()};
            });
        QStringList bloco{ctx.mNomeEmpregado + QLatin1Char(' ') + ctx.mDescricaoEstrutura};
        for (int d = 1; d <= 11; ++d)
            bloco << QStringLiteral("  %1/01/2024").arg(d, 2, 10, QLatin1Char('0'));
        pag.escreve(bloco);
        ctx.mHorasExtras += 90;
        ctx.mAtrasos += 15;
        ctx.mFaltas += 60;
        ctx.mTotPresentes += 1;
    }
};

class DbConsoleGolden : public ::testing::Test {
protected:
    void SetUp() override {
        VerificaEstruturaBD(gConexao);
        CriaEmpresa(gConexao);
        Parametros(gConexao);
        gPermissoes = QString(320, QLatin1Char('S'));
        gUsuario = QStringLiteral("TESTE");
        gTipoImpressora = QStringLiteral("L");
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                      "MesCorrente) values (1, '', ' ')");
        LimpaCorposConsole();
        LimpaRegistroJanelas();
        RegistraConsole();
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
    FrmCartaoPonto* Abre(const char* menu) {
        principal->ClicaMenu(QString::fromLatin1(menu));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return qobject_cast<FrmCartaoPonto*>(JanelaAberta(QStringLiteral("FrmCartaoPonto")));
    }

    testdb::BancoDoPrograma banco;
    std::unique_ptr<MDIPrincipalPonto> principal;
};

// The raw bytes a page-range print sends to the quick-print target.
struct Alvo {
    std::shared_ptr<QByteArray> bytes = std::make_shared<QByteArray>();
    relatorios::AbreDestino abre() {
        auto b = bytes;
        return [b](QString*) -> std::unique_ptr<relatorios::DestinoBytes> {
            struct Gravado : relatorios::DestinoMemoria {
                std::shared_ptr<QByteArray> destino;
                bool conclui() override {
                    *destino += bytes();
                    return true;
                }
            };
            auto d = std::make_unique<Gravado>();
            d->destino = b;
            return d;
        };
    }
};

} // namespace

// Mode "2" in the preview: the body's pages and the console's totals block, with the page
// table; then pages 2 to 3 printed raw from the preview.
TEST_F(DbConsoleGolden, DailyListingPreviewAndRawPages) {
    ui::ScriptedDialogs s;
    InstalaCorpo(QLatin1Char('2'), std::make_shared<Listagem>());
    FrmCartaoPonto* j = Abre("MnuListagemApontamentos");
    ASSERT_NE(j, nullptr);
    Alvo alvo;
    j->DefineSaidas(alvo.abre(), nullptr, nullptr);
    j->dtpDataInicial->setDate(QDate(2024, 1, 1));
    j->dtpDataFinal->setDate(QDate(2024, 1, 31));
    j->chkMatricial->setChecked(true);
    j->cmdConfirma->click();
    ASSERT_EQ(s.shown(), QStringList());
    ASSERT_FALSE(j->rtbPreview->isHidden());
    const relatorios::SaidaPrevia* previa = j->Contexto().saida->previa();
    ASSERT_NE(previa, nullptr);
    EXPECT_EQ(text::toCp1252(previa->texto()), Golden("Console2Previa.txt"));
    QStringList paginas;
    for (qint64 p : previa->inicioPagina())
        paginas << QString::number(p);
    EXPECT_EQ(paginas.join(QLatin1Char(' ')).toLatin1() + "\r\n", Golden("Console2Paginas.txt"));

    j->cmdImprimir->click();
    EXPECT_EQ(j->txtPagAte->text(), QString::number(j->Contexto().saida->paginador().pagina()));
    j->txtPagDe->setText(QStringLiteral("2"));
    j->txtPagAte->setText(QStringLiteral("3"));
    j->cmdConfirmar->click();
    EXPECT_EQ(*alvo.bytes, Golden("Console2Paginas2a3.dat"));
    EXPECT_FALSE(j->cmdImprimir->isHidden());
    EXPECT_EQ(s.shown(), QStringList());
}

// Mode "3" with "5) Dominio": the file of the run's employees, the codes stored, only their
// movement replaced, audit "06", and the window closed.
TEST_F(DbConsoleGolden, MonthlyMovementDominioFile) {
    ui::ScriptedDialogs s;
    InstalaMovimentoFolha(std::make_shared<MovimentoMemoria>());
    auto corpo = std::make_shared<CorpoGravador>();
    corpo->passo = [](ContextoConsole& c) {
        const int e = c.empregadoAtual().CodigoEmpregado;
        for (const auto& [evento, referencia] : {std::pair{45, 230}, std::pair{91, 100 + e}}) {
            c.mCodigoEvento = evento;
            c.mReferencia = referencia;
            MovimentoFolhaInstalado()->GravaMovimentoMensal(c);
        }
    };
    InstalaCorpo(QLatin1Char('3'), corpo);
    gConexao.exec("Insert into dnvMovimentoMensal (CodigoEmpresa, CodigoEmpregado, CodigoEvento, Referencia) "
                  "values (1, 10, 7, 1), (1, 60, 7, 2)");
    gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, Faltas, DSR) "
                  "values (1, 20, '20240105', 1, 1)");
    FrmCartaoPonto* j = Abre("MnuGerarMovimentoMensal");
    ASSERT_NE(j, nullptr);
    QTemporaryDir pasta;
    j->DefinePastaArquivoFolha(pasta.path());
    j->lstCodigoFinal->setCurrentText(QStringLiteral("    30-CARLA"));
    j->txtTipoProcesso->setText(QStringLiteral("11"));
    j->txtCodigoEmpresa->setText(QStringLiteral("25"));
    j->cmdConfirma->click();
    const QString arquivo = pasta.filePath(QStringLiteral("ArqFolha01.txt"));
    EXPECT_EQ(s.shown(), QStringList{"Arquivo: " + arquivo + " gerado com sucesso !"});
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Golden("ConsoleDominio.txt"));
    EXPECT_EQ(gConexao.scalar("Select TipoProcessoDominio from dnvEmpresas").toString().trimmed(), "11");
    EXPECT_EQ(gConexao.scalar("Select CodigoEmpresaDominio from dnvEmpresas").toString().trimmed(), "25");
    EXPECT_EQ(gConexao.scalar("Select count(*) from dnvMovimentoMensal where CodigoEmpregado = 10").toInt(), 2);
    EXPECT_EQ(gConexao.scalar("Select Referencia from dnvMovimentoMensal where CodigoEmpregado = 60").toDouble(), 2.0);
    db::Recordset log(gConexao);
    log.open(QStringLiteral("Select Opcao, Acao, Chave from dnvLOG"));
    ASSERT_FALSE(log.eof());
    EXPECT_EQ(log.text("Opcao"), QStringLiteral("613"));
    EXPECT_EQ(log.text("Acao"), QStringLiteral("06"));
    EXPECT_EQ(log.text("Chave").trimmed(), QStringLiteral("1-20240101-20240131"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(JanelaAberta(QStringLiteral("FrmCartaoPonto")), nullptr);
}
