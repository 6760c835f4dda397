// Whole console runs through the main window with stand-in bodies, compared with golden
// files: the daily listing's preview (text and page table) and its raw page-range print, and
// the monthly movement's "5) Dominio" file.
#include "platform/db/Recordset.h"
#include "platform/text/Text.h"
#include "platform/ui/ScriptedDialogs.h"
#include "reports/BlocosConsole.h"
#include "reports/EtiquetasCartao.h"
#include <QRadioButton>
#include "ConsoleJanelaTeste.h"
#include "CaminhosTeste.h"
#include "support/GoldenTeste.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace consoleteste;

namespace {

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
        ctx.mFaltas += 100;  // one day of absence, in hundredths of a day
        ctx.mTotPresentes += 1;
    }
};

class DbConsoleGolden : public ConsoleJanela {
protected:
    void SetUp() override {
        ConsoleJanela::SetUp();
        // The goldens hold the employees of the whole of January: ALICE leaves before it. One
        // dismissed within the month is in every run, as the selection's tests show.
        gConexao.exec("Update dnvEmpregados Set RescisaoDataSaida = '20231231' Where CodigoEmpregado = 70");
    }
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
    j->Frame1->chkMatricial->setChecked(true);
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
    gPastaTrabalho = pasta.path();  // the company's working folder
    j->lstCodigoFinal->setCurrentText(QStringLiteral("    30-CARLA"));
    j->txtTipoProcesso->setText(QStringLiteral("11"));
    j->txtCodigoEmpresa->setText(QStringLiteral("25"));
    j->cmdConfirma->click();
    gPastaTrabalho.clear();
    const QString arquivo = pasta.filePath(QStringLiteral("ArqFolha01.txt"));
    // A run narrowed to a code range replaces its own employees' movement only, and says so.
    EXPECT_EQ(s.shown(),
              QStringList{"Arquivo: " + arquivo + " gerado com sucesso ! (movimento substituído para 3 empregados)"});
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

namespace {

// The time card's stand-in in "Só Totais": the summary's page rule, one line per employee and
// the figures the console's last blocks print.
class CartaoResumo : public CorpoConsole {
public:
    void Executa(ContextoConsole& ctx) override {
        relatorios::Paginador& pag = ctx.saida->paginador();
        if (ctx.empregado == 0)
            relatorios::DefinePaginasResumo(pag, {ctx.mRazaoSocial, QStringLiteral("12.345.678/0001-90"),
                                                  ctx.opcoes.dtpDataInicial, ctx.opcoes.dtpDataFinal,
                                                  QDate(2024, 2, 1)});
        pag.escreve({ctx.mNomeEmpregado + QLatin1Char(' ') + ctx.mCodigoEstrutura});
        for (std::int64_t* m : {&ctx.mTotHorasBaseTrabalho, &ctx.mGrpHorasBaseTrabalho})
            *m += 440;
        for (std::int64_t* m : {&ctx.mTotAtrasos, &ctx.mGrpAtrasos})
            *m += 25;
        ctx.mTotDiasTrabalhados += 20;
        ctx.mGrpDiasTrabalhados += 20;
        for (auto* t : {&ctx.mTotEventosHE, &ctx.mGrpEventosHE})
            if (t->isEmpty())
                *t << QStringLiteral("150") << QStringLiteral("151");
        for (auto* m : {&ctx.mTotMinutosHE, &ctx.mGrpMinutosHE}) {
            m->resize(2);
            (*m)[0] += 60;
            (*m)[1] += 30;
        }
    }
};

// The time card's stand-in for labels: each employee's label into the row in hand, a full
// row stored when a third label comes.
class CartaoEtiquetas : public CorpoConsole {
public:
    void Executa(ContextoConsole& ctx) override {
        if (++ctx.mEtiquetaPosicao > 2) {
            relatorios::LinhaEtiquetas linha;
            for (int n = 0; n < 6; ++n) {
                linha.esquerda.linhas[size_t(n)] = ctx.mEtiquetaLinha[size_t(n)][0];
                linha.direita.linhas[size_t(n)] = ctx.mEtiquetaLinha[size_t(n)][1];
            }
            ctx.mRsAuxiliarCartao.push_back(linha);
            ctx.mEtiquetaLinha = {};
            ctx.mEtiquetaPosicao = 1;
        }
        const relatorios::Etiqueta e = relatorios::MontaEtiqueta(
            {Horas::deMinutos(60), Horas::deMinutos(90), Horas::deMinutos(5), {}, {}, ctx.mNomeEmpregado});
        for (int n = 0; n < 6; ++n)
            ctx.mEtiquetaLinha[size_t(n)][size_t(ctx.mEtiquetaPosicao - 1)] = e.linhas[size_t(n)];
    }
};

// The hours-bank summary's stand-in: one tab-separated row per employee under the console's
// head, and the credits and debits the totals row sums.
class ResumoBancoHoras : public CorpoConsole {
public:
    void Executa(ContextoConsole& ctx) override {
        const EmpregadoConsole& e = ctx.empregadoAtual();
        ctx.saida->saida().linha(QStringList{QString::number(e.CodigoEmpregado), QString(), e.Nome, e.Funcao,
                                             e.EstruturaOrganizacional, QStringLiteral("1.00"),
                                             QStringLiteral("2.00"), QStringLiteral("0.30"), QStringLiteral("2.30")}
                                     .join(QLatin1Char('\t')));
        ctx.mTotCreditosBH += 120;
        ctx.mTotDebitosBH += 30;
        ctx.mTotSaldoAtualBH += 150;
    }
};

} // namespace

// Mode "1" with "Só Totais": the summary's header and lines, then the general block.
TEST_F(DbConsoleGolden, TimeCardTotalsOnly) {
    ui::ScriptedDialogs s;
    InstalaCorpo(QLatin1Char('1'), std::make_shared<CartaoResumo>());
    FrmCartaoPonto* j = Abre("mnuCartaoPonto");
    ASSERT_NE(j, nullptr);
    j->DefineSaidas({}, nullptr, nullptr);
    j->optRelResumos->setChecked(true);
    j->cmdConfirma->click();
    ASSERT_EQ(s.shown(), QStringList());
    ASSERT_NE(j->Contexto().saida, nullptr);
    EXPECT_EQ(text::toCp1252(j->Contexto().saida->previa()->texto()), Golden("Console1SoTotais.txt"));
}

// "8) FANTREL": the labels as two-column text in the preview, and their rows stored.
TEST_F(DbConsoleGolden, FantrelLabels) {
    ui::ScriptedDialogs s;
    InstalaCorpo(QLatin1Char('1'), std::make_shared<CartaoEtiquetas>());
    FrmCartaoPonto* j = Abre("mnuCartaoPonto");
    ASSERT_NE(j, nullptr);
    j->DefineSaidas({}, nullptr, nullptr);
    j->optRelEtiqueta->setChecked(true);
    ASSERT_EQ(j->lstModeloEtiqueta->currentText(), QStringLiteral("8) FANTREL"));
    j->cmdConfirma->click();
    ASSERT_EQ(s.shown(), QStringList());
    ASSERT_NE(j->Contexto().saida, nullptr);
    EXPECT_EQ(text::toCp1252(j->Contexto().saida->previa()->texto()), Golden("ConsoleFantrel.txt"));
    EXPECT_EQ(gConexao.scalar("Select count(*) from dnvAuxiliarCartao").toInt(), 3);  // 5 labels
}

// Mode "B" with "Resumo (totais)" as raw text to a named file: the tab-separated head, the
// rows and the totals row.
TEST_F(DbConsoleGolden, HoursBankSummaryToAFile) {
    ui::ScriptedDialogs s;
    InstalaCorpo(QLatin1Char('B'), std::make_shared<ResumoBancoHoras>());
    FrmCartaoPonto* j = Abre("MnuExtratoResumo");
    ASSERT_NE(j, nullptr);
    QTemporaryDir pasta;
    j->optRelResumos->setChecked(true);
    j->Frame1->chkMatricial->setChecked(true);
    j->Frame1->chkVisualisaAntes->setChecked(false);
    j->Frame1->optSaidaArquivo->setChecked(true);
    j->Frame1->txtArquivo->setText(pasta.filePath(QStringLiteral("resumo.txt")));
    j->cmdConfirma->click();
    // The run says where the file went.
    EXPECT_EQ(s.shown(), QStringList{"Arquivo: " + QDir::toNativeSeparators(pasta.filePath("resumo.txt")) +
                                     " gerado com sucesso !"});
    QFile f(pasta.filePath(QStringLiteral("resumo.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Golden("ConsoleResumoBancoHoras.txt"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(JanelaAberta(QStringLiteral("FrmCartaoPonto")), nullptr);
}

// A sheet label model: the label rows go to the label report, nothing is shown or printed,
// and the window closes.
TEST_F(DbConsoleGolden, SheetLabelsGoToTheLabelReport) {
    ui::ScriptedDialogs s;
    InstalaCorpo(QLatin1Char('1'), std::make_shared<CartaoEtiquetas>());
    FrmCartaoPonto* j = Abre("mnuCartaoPonto");
    ASSERT_NE(j, nullptr);
    struct Relatorio : relatorios::RelatorioEtiquetas {
        int chamadas = 0;
        size_t linhas = 0;
        void mostra(const relatorios::GeometriaEtiquetas&, const std::vector<relatorios::LinhaEtiquetas>& l) override {
            ++chamadas;
            linhas = l.size();
        }
    } relatorio;
    ImpressoraContada impressora;
    j->DefineSaidas({}, &impressora, &relatorio);
    j->optRelEtiqueta->setChecked(true);
    j->lstModeloEtiqueta->setCurrentText(QStringLiteral("0) 8099F (46,56 X 77,79)"));
    j->cmdConfirma->click();
    EXPECT_EQ(s.shown(), QStringList());
    EXPECT_EQ(relatorio.chamadas, 1);
    EXPECT_EQ(relatorio.linhas, 3u);
    EXPECT_EQ(impressora.documentos, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(JanelaAberta(QStringLiteral("FrmCartaoPonto")), nullptr);
}

// Mode "2" as raw text to a named file: the same pages with their control lines.
TEST_F(DbConsoleGolden, DailyListingMatrixFile) {
    ui::ScriptedDialogs s;
    InstalaCorpo(QLatin1Char('2'), std::make_shared<Listagem>());
    FrmCartaoPonto* j = Abre("MnuListagemApontamentos");
    ASSERT_NE(j, nullptr);
    QTemporaryDir pasta;
    j->dtpDataInicial->setDate(QDate(2024, 1, 1));
    j->dtpDataFinal->setDate(QDate(2024, 1, 31));
    j->Frame1->chkMatricial->setChecked(true);
    j->Frame1->chkVisualisaAntes->setChecked(false);
    j->Frame1->optSaidaArquivo->setChecked(true);
    j->Frame1->txtArquivo->setText(pasta.filePath(QStringLiteral("listagem.txt")));
    j->cmdConfirma->click();
    EXPECT_EQ(s.shown(), QStringList{"Arquivo: " + QDir::toNativeSeparators(pasta.filePath("listagem.txt")) +
                                     " gerado com sucesso !"});
    QFile f(pasta.filePath(QStringLiteral("listagem.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Golden("Console2Matricial.txt"));
}
