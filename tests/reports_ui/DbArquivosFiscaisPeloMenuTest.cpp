// The legal files and the listings through the main window's menus, from a small week: the
// AFDT and ACJEF files byte for byte against their golden copies with the staged rows and the
// one audit record; the fiscal time sheet and the inconsistency listing in the preview.
#include "ConsoleJanelaTeste.h"
#include "platform/db/Recordset.h"
#include "platform/print/PrinterList.h"
#include "platform/print/PagePrinter.h"
#include "platform/ui/ScriptedDialogs.h"
#include "reports/legais/ArquivosFiscais.h"
#include "reports/ui/FrmCartaoPonto.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include "reports/listagens/CorposListagem.h"
#include "reports/acessos/CorposAcessos.h"
#include "CaminhosTeste.h"
#include "support/ArquivosTeste.h"
#include "support/LeituraPdf.h"
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace consoleteste;

namespace {

class DbArquivosFiscaisPeloMenu : public ConsoleJanela {
protected:
    void SetUp() override {
        ConsoleJanela::SetUp();
        gConexao.exec("Update dnvEmpresas set TipoInscricao = '1', NumInscricao = '012.345.678/0001-95' where Codigo = 1");
        // Three employees of two structures; a week from Monday 4 March 2024 with a holiday (the
        // 6th), a leave day, an absence, a night shift, a replaced and a repeated punch.
        gConexao.exec("Update dnvEmpregados set PISNumero = '123456789' || CAST(CodigoEmpregado / 10 AS TEXT) || "
                      "CASE CodigoEmpregado WHEN 10 THEN '9' WHEN 20 THEN '7' WHEN 30 THEN '5' END, "
                      "HorarioTrabalho = 1");
        gConexao.exec("Insert into dnvRelogiosPonto (CodigoRelogio, Descricao, NumeroSerie) values (1, 'R1', '00004004330000123')");
        gConexao.exec("Insert into dnvJustificativas (CodigoJustificativa, Descricao) values (5, 'ESQUECEU DE MARCAR')");
        gConexao.exec("Insert into dnvJustificativas (CodigoJustificativa, Descricao) values (99, 'MARCACAO REPETIDA')");
        gConexao.exec("Insert into dnvHorarios (Codigo, Descricao, HorarioSeg, HorarioTer) values "
                      "(1, 'COMERCIAL', '08:0012:0013:0017:00', '08:0012:0013:0017:00')");
        gConexao.exec("Insert into dnvHorarios (Codigo, Descricao, HorarioSeg) values (2, 'NOITE', '22:0002:0003:0006:00')");
        gConexao.exec("Insert into dnvEventos (Codigo, Descricao, Formula1Percentual) values (50, 'HE 50', 50)");
        gConexao.exec("Insert into dnvEventos (Codigo, Descricao, Formula1Percentual) values (100, 'HE 100', 100)");
        // The ACJEF splits each day's overtime by this table, the only one.
        gConexao.exec("Insert into dnvEventosApontamento (Codigo, Descricao, CriterioHE, HESemLim1, EvHESem1) "
                      "values (1, 'T1', 'D', 10, 50)");
        struct D {
            int empregado, dia;
            const char *t1, *t2, *t3, *t4, *o1, *o2, *o3, *o4;
            int jus1, jus3;
            const char* obs;
            double he, noturna, faltas;
        };
        const D dias[] = {
            {10, 4, "08.00", "12.00", "13.00", "17.00", "08.00", "12.00", "13.00", "17.00", 0, 0, "", 0, 0, 0},
            {10, 5, "08.05", "12.00", "13.00", "18.00", "08.03", "12.00", "13.00", "18.00", 5, 0, "", 1, 0, 0},
            {10, 6, "", "", "", "", "", "", "", "", 0, 0, "FERIADO", 0, 0, 0},
            {10, 7, "08.00", "12.00", "13.00", "17.00", "08.00", "12.00", "12.00", "13.00", 0, 99, "", 0, 0, 0},
            {20, 4, "", "", "", "", "", "", "", "", 0, 0, "", 0, 0, 1},
            {20, 5, "", "", "", "", "", "", "", "", 0, 0, "AF.DOENCA", 0, 0, 0},
            {30, 4, "22.00", "02.00", "03.00", "07.00", "22.00", "02.00", "03.00", "07.00", 0, 0, "", 1, 0.3, 0},
        };
        for (const D& d : dias) {
            gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, Apont01, Apont02, "
                          "Apont03, Apont04, ApontOrig01, ApontOrig02, ApontOrig03, ApontOrig04, ApontRel01, ApontRel02, "
                          "ApontRel03, ApontRel04, ApontJus01, ApontJus03, Observacoes, HorasExtras, HorasExtrasQtd1, "
                          "HorasExtrasEve1, HorasExtrasNoturna, Faltas, FaltasEmHoras, HorasTrabalhadasDiurna) "
                          "values (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', '1', '1', '1', ?, ?, ?, ?, ?, ?, ?, ?, ?, 8)",
                          {d.empregado, QStringLiteral("202403%1").arg(d.dia, 2, 10, QLatin1Char('0')), d.t1, d.t2, d.t3, d.t4,
                           d.o1, d.o2, d.o3, d.o4, d.jus1, d.jus3, d.obs, d.he, d.he, d.he > 0 ? 50 : 0, d.noturna, d.faltas,
                           d.faltas * 8});
        }
        // the exit typed in on the 7th says why
        gConexao.exec("Update dnvApontamentos set ApontJus04 = 5 where CodigoEmpregado = 10 and "
                      "DataApontamento = '20240307'");
        gConexao.exec("Insert into dnvAuxiliarFiscal (Reg) values ('LINHA DE OUTRA GERACAO')");
        gPastaTrabalho = pasta.path();
        legais::InstalaArquivosFiscais();
        listagens::InstalaCorposListagem();
    }

    // Runs the menu entry over the week, the window's options set by `prepara` first; the
    // console window.
    FrmCartaoPonto* Confirma(const char* menu, const std::function<void(FrmCartaoPonto*)>& prepara = {}) {
        FrmCartaoPonto* j = Abre(menu);
        EXPECT_NE(j, nullptr);
        if (!j)
            return nullptr;
        j->dtpDataInicial->setDate(QDate(2024, 3, 4));
        j->dtpDataFinal->setDate(QDate(2024, 3, 10));
        if (prepara)
            prepara(j);
        j->cmdConfirma->click();
        return j;
    }

    // The file's bytes.
    QByteArray Gera(const char* menu, const QString& arquivo) {
        ui::ScriptedDialogs s;
        Confirma(menu);
        const QString caminho = pasta.filePath(arquivo);
        EXPECT_EQ(s.messages(), QStringList{"Arquivo: " + QDir::toNativeSeparators(caminho) + " gerado com sucesso !"});
        return LeArquivo(caminho);
    }

    void ConfereGolden(const QByteArray& arquivo, const char* golden) {
        const QString nome = QStringLiteral(TAVRINO_GOLDEN_DIR "/") + QString::fromLatin1(golden);
        EXPECT_EQ(arquivo, LeArquivo(nome)) << "golden " << golden;
        // the staged rows are the file's lines, no other generation's among them
        db::Recordset rs(gConexao);
        rs.open("Select Reg from dnvAuxiliarFiscal");
        QStringList staged, linhas;
        for (; !rs.eof(); rs.moveNext())
            staged << rs.text("Reg").trimmed();
        for (const QByteArray& l : arquivo.split('\n'))
            if (!l.isEmpty())
                linhas << QString::fromLatin1(l).trimmed();
        std::sort(staged.begin(), staged.end());
        std::sort(linhas.begin(), linhas.end());
        EXPECT_EQ(staged, linhas);
        rs.open("Select Acao, Chave from dnvLOG where Acao = '05'");
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.text("Chave"), "1-04032024-10032024");
    }

    testdb::RelogioFixo relogio;
    QTemporaryDir pasta;
};

} // namespace

namespace {

// The boxes as the script's, each message noting what a label showed when it came.
struct DialogosComRotulo : ui::ScriptedDialogs {
    QPointer<QLabel> rotulo;
    QStringList vistos;
    void message(const QString& texto, const QString& titulo, ui::Icone icone) override {
        vistos << (rotulo ? rotulo->text() : QStringLiteral("(sem rótulo)"));
        ScriptedDialogs::message(texto, titulo, icone);
    }
};

} // namespace

// The progress line under the period names the employee and the day being written as the
// day rows are walked (so a file refused on a day shows where it stopped), and it is empty
// again before the file's message.
TEST_F(DbArquivosFiscaisPeloMenu, TheProgressLineNamesTheDayBeingWritten) {
    for (bool recusado : {false, true}) {
        SCOPED_TRACE(recusado ? "refused" : "written");
        // The typed-in entry of the 5th without its justification refuses the file there.
        if (recusado)
            gConexao.exec("Update dnvApontamentos set ApontJus01 = 0 where CodigoEmpregado = 10 and "
                          "DataApontamento = '20240305'");
        DialogosComRotulo s;
        Confirma("MnuGerarArquivoAFDT", [&](FrmCartaoPonto* j) {
            EXPECT_TRUE(j->Label13->isVisible());
            EXPECT_EQ(j->Label13->text(), QString());
            s.rotulo = j->Label13;
        });
        ASSERT_EQ(s.messages().size(), 1);
        if (recusado) {
            EXPECT_TRUE(s.messages()[0].startsWith(QStringLiteral("O arquivo não foi gerado"))) << s.messages()[0].toStdString();
            EXPECT_EQ(s.vistos[0], QStringLiteral("Geração interrompida em: 10-20240305"));
        } else {
            EXPECT_TRUE(s.messages()[0].endsWith(QStringLiteral("gerado com sucesso !")));
            EXPECT_EQ(s.vistos[0], QString());
        }
        principal->AreaMdi()->closeAllSubWindows();
        Console();
    }
}

namespace {

// The boxes as the script's, each message noting whether the waiting panel was on screen.
struct DialogosComPainel : ui::ScriptedDialogs {
    QPointer<QWidget> painel;
    QList<bool> visivel;
    void message(const QString& texto, const QString& titulo, ui::Icone icone) override {
        visivel << (painel && painel->isVisible());
        ScriptedDialogs::message(texto, titulo, icone);
    }
};

} // namespace

// The file's closing message is not shown over the waiting panel and its "100%": the panel is
// gone from the period boxes before the message waits for the operator.
TEST_F(DbArquivosFiscaisPeloMenu, TheWaitingPanelIsGoneBeforeTheFilesMessage) {
    for (const char* menu : {"MnuGerarArquivoAFDT", "MnuGerarArquivoACJEF"}) {
        SCOPED_TRACE(menu);
        DialogosComPainel s;
        Confirma(menu, [&](FrmCartaoPonto* j) { s.painel = j->Frame17; });
        ASSERT_EQ(s.messages().size(), 1);
        EXPECT_TRUE(s.messages()[0].endsWith(QStringLiteral("gerado com sucesso !"))) << s.messages()[0].toStdString();
        EXPECT_EQ(s.visivel, QList<bool>{false});
        principal->AreaMdi()->closeAllSubWindows();
        Console();
    }
}

TEST_F(DbArquivosFiscaisPeloMenu, AfdtFileStagedAndAudited) {
    ConfereGolden(Gera("MnuGerarArquivoAFDT", "AFDT_001_032024.TXT"), "AFDT_001_032024.TXT");
}

TEST_F(DbArquivosFiscaisPeloMenu, AcjefFileStagedAndAudited) {
    ConfereGolden(Gera("MnuGerarArquivoACJEF", "ACJEF_001_032024.TXT"), "ACJEF_001_032024.TXT");
}

TEST_F(DbArquivosFiscaisPeloMenu, FiscalSheetOfTwoEmployeesInThePreview) {
    ui::ScriptedDialogs s;
    FrmCartaoPonto* j = Confirma("MnuEspelhoPonto");
    ASSERT_NE(j, nullptr);
    const QString texto = j->rtbPreview->toPlainText();
    const QString nome = QStringLiteral(TAVRINO_GOLDEN_DIR "/EspelhoPontoSemana.txt");
    EXPECT_EQ(texto, QString::fromUtf8(LeArquivo(nome)));
    EXPECT_EQ(texto.count("RELATORIO ESPELHO DE PONTO ELETRONICO"), 2);  // employees 10 and 30
}

TEST_F(DbArquivosFiscaisPeloMenu, InconsistencyListingInThePreview) {
    gConexao.exec("Update dnvApontamentos set Apont04 = '' where CodigoEmpregado = 10 and DataApontamento = '20240304'");
    ui::ScriptedDialogs s;
    FrmCartaoPonto* j = Confirma("MnuListagemInconsistencias");
    ASSERT_NE(j, nullptr);
    const QStringList l = j->rtbPreview->toPlainText().split('\n');
    ASSERT_GE(l.size(), 6);
    EXPECT_TRUE(l[1].contains("LISTAGEM DE INCONSISTENCIAS: 04/03/2024 A 10/03/2024")) << l[1].toStdString();
    EXPECT_TRUE(l[5].startsWith("04/03/2024     10       ANA")) << l[5].toStdString();
    EXPECT_EQ(l.filter(QRegularExpression("^\\d\\d/03/2024 ")).size(), 1);
}

// Every day of the week has its punches in pairs: the header, the sentence and the closing
// dashes, one page.
TEST_F(DbArquivosFiscaisPeloMenu, InconsistencyListingWithNothingToReport) {
    ui::ScriptedDialogs s;
    FrmCartaoPonto* j = Confirma("MnuListagemInconsistencias");
    ASSERT_NE(j, nullptr);
    const QStringList l = j->rtbPreview->toPlainText().split('\n');
    ASSERT_EQ(l.size(), 9) << j->rtbPreview->toPlainText().toStdString();  // the last line ends too
    EXPECT_TRUE(l[1].contains("LISTAGEM DE INCONSISTENCIAS: 04/03/2024 A 10/03/2024")) << l[1].toStdString();
    EXPECT_TRUE(l[1].endsWith("FL.    1"));
    EXPECT_TRUE(l[3].startsWith("Data       Codigo Chapa Nome"));
    EXPECT_EQ(l[5], QStringLiteral("Nenhuma inconsistência encontrada."));
    EXPECT_EQ(l[6], QString(131, '-'));
    EXPECT_EQ(l[7], QString());
    EXPECT_EQ(l[8], QString());
    EXPECT_EQ(s.shown(), QStringList());
}

TEST_F(DbArquivosFiscaisPeloMenu, DailyListingAndQuestionnairesInThePreview) {
    struct Caso {
        const char* menu;
        const char* golden;
    };
    // two more absences on the 4th (employee 20 was dismissed before the week): one
    // questionnaire a page at 51 lines
    gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, Faltas) "
                  "values (1, 50, '20240304', 1)");
    gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, Faltas) "
                  "values (1, 60, '20240304', 0.5)");
    for (const Caso& c : {Caso{"MnuListagemApontamentos", "ListagemApontamentosSemana.txt"},
                          Caso{"MnuQuestionarioFaltas", "QuestionarioFaltasSemana.txt"}}) {
        SCOPED_TRACE(c.menu);
        ui::ScriptedDialogs s;
        FrmCartaoPonto* j = Confirma(c.menu);
        ASSERT_NE(j, nullptr);
        const QString texto = j->rtbPreview->toPlainText();
        const QString nome = QStringLiteral(TAVRINO_GOLDEN_DIR "/") + c.golden;
        EXPECT_EQ(texto, QString::fromUtf8(LeArquivo(nome)));
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The occurrence panel as the operator leaves it, through the window, each output against its
// golden copy: the listing takes the boxes the window shows, not its start values.
TEST_F(DbArquivosFiscaisPeloMenu, DailyListingTakesTheOccurrenceBoxes) {
    // a justification with its observation and excused hour on the 5th; compensated hours on two days; a second day for the night worker that starts 8 hours
    // after the night shift ends and runs 7 hours without a break; 2.5 extra hours on the 7th
    gConexao.exec("Update dnvApontamentos set HorasExtrasCompensado = 0.3, Justificativa = 5, "
                  "Observacoes = 'ATESTADO', HorasExtrasAbonadas = 1 where CodigoEmpregado = 10 and "
                  "DataApontamento = '20240305'");
    gConexao.exec("Update dnvApontamentos set AtrasosCompensado = 0.15, HorasExtras = 2.5, HorasExtrasQtd1 = 2.5 "
                  "where CodigoEmpregado = 10 and DataApontamento = '20240307'");
    gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, Apont01, Apont02, "
                  "HorasTrabalhadasDiurna) values (1, 30, '20240305', '15.00', '22.00', 7)");
    gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, Faltas) "
                  "values (1, 60, '20240304', 0.5)");
    const auto limites = [](FrmCartaoPonto* j) {
        for (QCheckBox* c : {j->chk2he, j->chk11horas, j->chk6HorasCorridas})
            c->click();
    };
    struct Caso {
        const char* nome;
        std::function<void(FrmCartaoPonto*)> prepara;
        const char* golden;
    };
    const Caso casos[] = {
        {"by structure", [](FrmCartaoPonto* j) { j->optOrdemEstrutura->setChecked(true); }, "ListagemPorEstrutura.txt"},
        {"com", [](FrmCartaoPonto* j) { j->chkComJustificativa->click(); }, "ListagemComJustificativa.txt"},
        {"compensated", [](FrmCartaoPonto* j) { j->chkHorasCompensadas->click(); }, "ListagemHorasCompensadas.txt"},
        {"totals only", [](FrmCartaoPonto* j) { j->chkColBH->click(); }, "ListagemSoTotais.txt"},
        {"legal limits", limites, "ListagemLimitesLegais.txt"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ui::ScriptedDialogs s;
        FrmCartaoPonto* j = Confirma("MnuListagemApontamentos", c.prepara);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->rtbPreview->toPlainText(), QString::fromUtf8(LeArquivo(QStringLiteral(TAVRINO_GOLDEN_DIR "/") + c.golden)));
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // the legal-limit listing as raw text to a file: the same lines with the control bytes
    ui::ScriptedDialogs s;
    const QString arquivo = pasta.filePath(QStringLiteral("limites.txt"));
    Confirma("MnuListagemApontamentos", [&](FrmCartaoPonto* j) {
        limites(j);
        j->Frame1->chkMatricial->setChecked(true);
        j->Frame1->chkVisualisaAntes->setChecked(false);
        j->Frame1->optSaidaArquivo->setChecked(true);
        j->Frame1->txtArquivo->setText(arquivo);
    });
    EXPECT_EQ(s.shown(), QStringList{"Arquivo: " + QDir::toNativeSeparators(arquivo) + " gerado com sucesso !"});
    EXPECT_EQ(LeArquivo(arquivo), LeArquivo(QStringLiteral(TAVRINO_GOLDEN_DIR "/ListagemLimitesLegais.dat")));
}

// "PDF" as the printer and no preview: the fiscal sheet and the treated-hours listing go
// into the file named before the run, and the run says where it went.
TEST_F(DbArquivosFiscaisPeloMenu, ReportsStraightToPdfSayWhereTheFileWent) {
    print::FixedPrinterList nenhuma({});
    print::PrinterList::install(&nenhuma);
    print::setCurrentPrinterName(print::kPdfPrinter);
    acessos::InstalaCorposAcessos();  // the treated-hours listing's body
    for (const char* menu : {"MnuEspelhoPonto", "MnuListagemHorariosTratados"}) {
        SCOPED_TRACE(menu);
        ui::ScriptedDialogs s;
        const QString pdf = pasta.filePath(QString::fromLatin1(menu) + QStringLiteral(".pdf"));
        s.file(pdf);
        Confirma(menu, [](FrmCartaoPonto* j) { j->Frame1->chkVisualisaAntes->setChecked(false); });
        EXPECT_GT(testpdf::Folhas(pdf), 0);
        EXPECT_EQ(s.shown(), QStringList{"Arquivo: " + QDir::toNativeSeparators(pdf) + " gerado com sucesso !"});
        principal->AreaMdi()->closeAllSubWindows();
        Console();
    }
    print::setCurrentPrinterName({});
    print::PrinterList::install(nullptr);
}

// The 5th has no unexcused absence (a leave, a late arrival): no questionnaire, so no empty
// preview and no file; the run names the day and the window closes.
TEST_F(DbArquivosFiscaisPeloMenu, QuestionnairesForADayWithoutAbsenceSaySo) {
    const QString arquivo = pasta.filePath(QStringLiteral("questionarios.txt"));
    const struct {
        const char* nome;
        bool paraArquivo;
    } casos[] = {{"preview", false}, {"raw file", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ui::ScriptedDialogs s;
        Confirma("MnuQuestionarioFaltas", [&](FrmCartaoPonto* j) {
            j->dtpDataInicial->setDate(QDate(2024, 3, 5));
            if (c.paraArquivo) {
                j->Frame1->chkMatricial->setChecked(true);
                j->Frame1->chkVisualisaAntes->setChecked(false);
                j->Frame1->optSaidaArquivo->setChecked(true);
                j->Frame1->txtArquivo->setText(arquivo);
            }
        });
        EXPECT_EQ(s.shown(), QStringList{"Nenhum empregado com falta em 05/03/2024"});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Console(), nullptr);
        EXPECT_FALSE(QFileInfo::exists(arquivo));
        EXPECT_TRUE(QDir(pasta.path()).entryList({QStringLiteral("*.txt*")}, QDir::Files).isEmpty());
    }
}

// Raw text pages are 60 lines: two questionnaires on the first page, the third on the next.
TEST_F(DbArquivosFiscaisPeloMenu, ThreeQuestionnairesOnRawPages) {
    gConexao.exec("Update dnvApontamentos set Faltas = 1, Apont01 = '', Apont02 = '', Apont03 = '', Apont04 = '' "
                  "where CodigoEmpregado = 10 and DataApontamento = '20240304'");
    gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, Faltas) "
                  "values (1, 50, '20240304', 1)");
    gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, Faltas) "
                  "values (1, 60, '20240304', 0.5)");
    ui::ScriptedDialogs s;
    const QString arquivo = pasta.filePath(QStringLiteral("questionarios.txt"));
    Confirma("MnuQuestionarioFaltas", [&](FrmCartaoPonto* j) {
        j->Frame1->chkMatricial->setChecked(true);
        j->Frame1->chkVisualisaAntes->setChecked(false);
        j->Frame1->optSaidaArquivo->setChecked(true);
        j->Frame1->txtArquivo->setText(arquivo);
    });
    EXPECT_EQ(s.shown(), QStringList{"Arquivo: " + QDir::toNativeSeparators(arquivo) + " gerado com sucesso !"});
    const QByteArray bytes = LeArquivo(arquivo);
    EXPECT_EQ(bytes, LeArquivo(QStringLiteral(TAVRINO_GOLDEN_DIR "/QuestionarioFaltasMatricial.dat")));
    // each page starts with a form feed: employees 10 and 50 on the first, 60 on the second
    const QList<QByteArray> paginas = bytes.split('\f');
    ASSERT_EQ(paginas.size(), 4);
    EXPECT_EQ(paginas[1].count("QUESTIONARIO DE FALTAS"), 2);
    EXPECT_TRUE(paginas[1].contains("CODIGO:     10") && paginas[1].contains("CODIGO:     50"));
    EXPECT_EQ(paginas[2].count("QUESTIONARIO DE FALTAS"), 1);
    EXPECT_TRUE(paginas[2].contains("CODIGO:     60"));
}
