// The payroll movement file: its names, the Dominio records against a golden file, each
// employee's own lateness event, references that do not fit, files that cannot be written.
#include "reports/ArquivoDominio.h"
#include "core/Apontamento.h"
#include "core/EventosApontamento.h"
#include "core/Globals.h"
#include "platform/text/RegistroFixo.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "ApoioTestes.h"
#include "CaminhosTeste.h"

// Inside the namespace rather than under a using-directive, which would reach the files
// compiled after this one in its batch (relatorios::MovimentoFolha beside the console's).
namespace relatorios {

namespace {

// Takes the decimal comma from ComVirgula, since the refusal messages print figures such as
// 1.000,00.
class ArquivoDominioTest : public ComVirgula {
protected:
    // A new empty folder for each test, removed with its files when the fixture is destroyed, so
    // no test sees another's output.
    QTemporaryDir dir;
};


// Process type and company number are texts, as a user types them. Of the date, the event records
// carry only the year and month, 202403.
const ParametrosDominio kParametros{QStringLiteral("11"), QStringLiteral("25"), QDate(2024, 3, 31)};

// Employee 123's table discounts lateness as event 90, employee 124's as 91: a row of event
// 91 is an ordinary event of 123.
int AtrasoDaTabela(int empregado) { return empregado == 124 ? 91 : 90; }

} // namespace

TEST_F(ArquivoDominioTest, FileNamesByLayout) {
    struct Caso {
        QString layout;
        int empresa;
        QString nome;
    };
    // Cuca Fresca joins the company, padded to four digits, and the month and year: 7 in March
    // 2024 gives 0007 and 0324. The other layouts pad the company to two digits and leave out the
    // period. A longer number is kept whole, as 12345 and 123 show.
    const Caso casos[] = {
        {"3) Cuca Fresca", 7, "00070324.pnt"},
        {"1) SoftBras", 7, "ArqFolha07.txt"},
        {"5) Dominio", 7, "ArqFolha07.txt"},
        {"4) Contimatic 2", 123, "ArqFolha123.txt"},
        {"3) Cuca Fresca", 12345, "123450324.pnt"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NomeArquivoFolha(LayoutDoTexto(c.layout), "/opt/tavrino", c.empresa, QDate(2024, 3, 31)),
                  "/opt/tavrino/" + c.nome);
    // The layout's text is matched with its case, so a small d finds no layout.
    EXPECT_EQ(LayoutDoTexto("5) dominio"), LayoutFolha::Nenhum);
}

TEST_F(ArquivoDominioTest, DominioRecordsPerEmployee) {
    // References are in hundredths: 230 stands for 2,30. Event 91 is given to both 123 and 124
    // because the lateness event is asked for each employee, not once for the file.
    const std::vector<MovimentoFolha> movimentos{
        {123, 45, 230}, {123, 90, 115}, {123, 91, 300},
        {124, 91, 45},                 // only the lateness row: a zero event record first
        {125, 10, 0}, {125, 11, 800},  // a reference of 0 writes nothing
    };
    const std::vector<FaltaDSRDia> faltas{
        {123, QDate(2024, 3, 5), true, true},
        {125, QDate(2024, 3, 10), true, false},
        {125, QDate(2024, 3, 12), false, true},
        {126, QDate(2024, 3, 13), true, false},  // no movement: not in the file
    };
    const QString caminho = dir.filePath("ArqFolha25.txt");
    const ResultadoArquivoFolha r = GeraArquivoDominio(caminho, kParametros, movimentos, faltas, AtrasoDaTabela);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, "Arquivo: " + caminho + " gerado com sucesso !");
    EXPECT_EQ(r.registros, 10);
    // Compared byte for byte, so line ends and padding count as much as the figures.
    EXPECT_EQ(LeArquivo(caminho), LeArquivo(TAVRINO_GOLDEN_DIR "/MovimentoDominio.txt"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ArqFolha25.txt"});  // no temporary left
}

TEST_F(ArquivoDominioTest, EventRecordWidthFollowsTheTypedProcessTypeAndCompanyNumber) {
    struct Caso {
        QString tipo, empresa, linha;
    };
    // The process type goes in unpadded, so the record's length follows it: 43 characters with
    // "11", 42 with "1" and 41 with none. The company is read from its leading digits and padded
    // to ten: "0012b" gives 12, and "x7", which starts with a letter, gives 0.
    const Caso casos[] = {
        {"11", "25", "1000000001232024030045110000002300000000025"},
        {"1", "25", "100000000123202403004510000002300000000025"},  // 42 characters
        {"", "x7", "10000000012320240300450000002300000000000"},
        {"A", "0012b", "1000000001232024030045A0000002300000000012"},
    };
    for (const Caso& c : casos) {
        const QString caminho = dir.filePath("d.txt");
        ASSERT_TRUE(GeraArquivoDominio(caminho, {c.tipo, c.empresa, QDate(2024, 3, 1)}, {{123, 45, 230}}, {},
                                       AtrasoDaTabela).ok);
        EXPECT_EQ(LeArquivo(caminho), c.linha.toLatin1() + "\r\n") << c.tipo.toStdString();
    }
}

TEST_F(ArquivoDominioTest, AReferenceOfAThousandWritesNoFileAndNamesIt) {
    const QString caminho = dir.filePath("ArqFolha25.txt");
    // An earlier run's file, there to show that a refused run leaves the old contents alone.
    QFile antigo(caminho);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("anterior\r\n");
    antigo.close();
    struct Caso {
        MovimentoFolha fora;
        QString referencia;
    };
    // Both an ordinary event (45) and the lateness event (90) are held to the limit. The row that
    // does not fit stands between two that do, so the rows accepted before it must not reach the
    // file either. In hundredths, 100000 is 1.000,00, the first value past the limit.
    for (const Caso& c : {Caso{{7, 45, 100000}, "1.000,00"}, Caso{{7, 90, 123456}, "1.234,56"}}) {
        const ResultadoArquivoFolha r = GeraArquivoDominio(
            caminho, kParametros, {{5, 45, 230}, c.fora, {8, 45, 99999}}, {}, AtrasoDaTabela);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, QStringLiteral("O empregado 7 tem no evento %1 a referência %2, que não cabe no "
                                             "arquivo do Dominio (de 0,00 a 999,99). Nenhum arquivo foi gerado.")
                                  .arg(c.fora.evento)
                                  .arg(c.referencia));
        EXPECT_EQ(LeArquivo(caminho), "anterior\r\n");
    }
    // 999.99 fits; a reference of 1000 on a row that writes nothing stops nothing.
    EXPECT_TRUE(GeraArquivoDominio(caminho, kParametros, {{8, 45, 99999}, {8, 46, -100000}}, {}, AtrasoDaTabela).ok);
}

TEST_F(ArquivoDominioTest, NoMovementOrAFileThatCannotBeWritten) {
    const QString caminho = dir.filePath("ArqFolha25.txt");
    // An absence alone is not movement: with no event rows the result is flagged semMovimento and
    // no file is created.
    const ResultadoArquivoFolha vazio = GeraArquivoDominio(caminho, kParametros, {}, {{1, QDate(2024, 3, 1), true, false}}, AtrasoDaTabela);
    EXPECT_TRUE(vazio.semMovimento);
    EXPECT_EQ(vazio.mensagem, kSemMovimentoFolha);
    EXPECT_FALSE(QFile::exists(caminho));

    // The folder does not exist, so the file cannot be opened; the message must name the whole
    // path for the user to find the cause.
    const QString semPasta = dir.filePath("nao/existe/ArqFolha25.txt");
    const ResultadoArquivoFolha r = GeraArquivoDominio(semPasta, kParametros, {{1, 2, 3}}, {}, AtrasoDaTabela);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.contains(semPasta)) << r.mensagem.toStdString();
}

TEST_F(ArquivoDominioTest, OtherLayoutsWriteOneRecordPerRowThroughTheirHook) {
    // Nine characters a record: the employee in 1 to 6 and the event in 7 to 9, both filled with
    // zeros on the left.
    const text::LayoutFixo layout({{"Empregado", 1, 6, text::Alinhamento::Zeros},
                                   {"Evento", 7, 3, text::Alinhamento::Zeros}});
    const QString caminho = dir.filePath("ArqFolha07.txt");
    int chamadas = 0;
    const ResultadoArquivoFolha r = GeraArquivoFolha(
        caminho, {{1, 10, 0}, {1, 11, 5}, {2, 10, 7}},
        [&](text::ArquivoRegistros& arq, const MovimentoFolha& m) {
            ++chamadas;
            return arq.grava(layout, {QString::number(m.empregado), QString::number(m.evento)});
        });
    ASSERT_TRUE(r.ok);
    // The row with reference 0 reaches the hook too: leaving out zero references is the Dominio
    // writer's rule, not the shared writer's.
    EXPECT_EQ(chamadas, 3);
    EXPECT_EQ(LeArquivo(caminho), "000001010\r\n000001011\r\n000002010\r\n");
    // A hook that fails leaves the file as it was.
    const ResultadoArquivoFolha f = GeraArquivoFolha(
        caminho, {{1, 10, 0}, {2, 1000, 0}}, [&](text::ArquivoRegistros& arq, const MovimentoFolha& m) {
            // Event 1000 needs four places where the layout has three, so grava fails on the
            // second row, after the first was accepted. The failure names the field, and the file
            // keeps the three records of the run before.
            return arq.grava(layout, {QString::number(m.empregado), QString::number(m.evento)});
        });
    EXPECT_FALSE(f.ok);
    EXPECT_TRUE(f.mensagem.contains("Evento")) << f.mensagem.toStdString();
    EXPECT_EQ(LeArquivo(caminho), "000001010\r\n000001011\r\n000002010\r\n");
}

TEST_F(ArquivoDominioTest, InputsFromTheDayRowsAndTheEventTables) {
    std::vector<Apontamento> dias(4);
    // Employees 1, 1, 2, 2 on 1 to 4 March. The first day has neither absence nor lost rest day
    // and is dropped, which leaves three. The last has Faltas of 50, not 100, and still counts as
    // an absence.
    const int faltas[] = {0, 100, 0, 50}, dsr[] = {0, 100, 100, 0};
    for (int i = 0; i < 4; ++i) {
        dias[i].CodigoEmpregado = 1 + i / 2;
        dias[i].DataApontamento = QDate(2024, 3, 1 + i);
        dias[i].atual.Faltas = faltas[i];
        dias[i].atual.DSR = dsr[i];
    }
    const std::vector<FaltaDSRDia> f = FaltasDSR(dias);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].data, QDate(2024, 3, 2));
    EXPECT_TRUE(f[0].falta && f[0].dsr);
    EXPECT_TRUE(!f[1].falta && f[1].dsr);
    EXPECT_TRUE(f[2].falta && !f[2].dsr);
    EXPECT_EQ(f[2].empregado, 2);

    const TabelasEventos nenhuma;
    // With no event tables loaded the answer is event 0, whatever the lookup passed in returns for
    // the employee.
    EXPECT_EQ(EventoAtrasosDasTabelas(nenhuma, [](int) { return 1; })(5), 0);
}

} // namespace relatorios
