// The report spool: records, page table, header layout, page limit.
#include "shell/Startup.h"
#include "core/Relogio.h"
#include "support/TestDb.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "shell/Spool.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedDialogs.h"
#include "database/EstruturaBD.h"
#include "CaminhosTeste.h"
#include "support/DiscoCheio.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kTitulo = QStringLiteral("LISTAGEM DE RELOGIOS DE PONTO");
const QStringList kCabecalho{
    QStringLiteral("CODIGO  DESCRICAO                         NUMERO DE SERIE")};

QByteArray LeSpool() {
    // A spool that cannot be opened reads as empty, so the comparisons fail on content or size.
    QFile f(kArquivoSpool);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Records are numbered from 1, like the entries of gInicioPagina, and lie end to end at a fixed
// size: record 61 starts after 60 whole records. Latin-1 turns each byte into one character, so
// columns can be counted in the result.
QString Registro(const QByteArray& spool, int n) {
    return QString::fromLatin1(spool.mid((n - 1) * kTamanhoRegistroSpool, kTamanhoRegistroSpool));
}

class SpoolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciaEstado();
        // The banner prints the date and time, so the clock is held still to make the spool bytes
        // repeatable. The clock is global, which is why TearDown takes this function out again.
        DefineRelogio([] { return QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)); });
    }
    void TearDown() override {
        DefineRelogio({});
    }
    // One-line details "DETALHE n" written through a fresh spool.
    bool Lista(int detalhes, const LayoutListagem& layout = {}) {
        // The results of escreve are not looked at here, so a write that fails part way has to
        // show up in the value of finaliza. The full-disk test depends on that.
        Spool s(kTitulo, kCabecalho, layout);
        if (!s.inicia())
            return false;
        for (int i = 1; i <= detalhes; ++i)
            s.escreve(QStringLiteral("DETALHE %1").arg(i));
        return s.finaliza();
    }
    testdb::TempCwd cwd;
};

using SpoolTest = SpoolFixture;

TEST_F(SpoolTest, RecordsMatchTheGoldenFileByteForByte) {
    Spool s(kTitulo, kCabecalho);
    ASSERT_TRUE(s.inicia());
    // The accents and the long dash are deliberate: the dash has no Latin-1 code, so the golden
    // file also pins down how such a character is written.
    s.escreve(QStringLiteral("     1  RELÓGIO DA PORTARIA               AÇÃO-0001"));
    s.escreve(QStringLiteral("     2  Relógio da produção — galpão 2    SÉRIE nº 7"));
    s.escreve(QStringLiteral("   123  ") + QStringLiteral("ABCDEFGHIJ").repeated(14));  // cut
    ASSERT_TRUE(s.finaliza());

    QFile golden(QStringLiteral(TAVRINO_GOLDEN_DIR "/spool_relogios.dat"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(LeSpool(), golden.readAll());
    EXPECT_EQ(gTotalPaginas, 1);
    EXPECT_EQ(gInicioPagina[1], 1);
    EXPECT_EQ(gInicioPagina[2], 10);
}

TEST_F(SpoolTest, PageTableFollowsThePageLimit) {
    struct Caso {
        int detalhes;
        std::vector<int> inicios;  // entries 1..n+1
    };
    // A full page is 5 header records, 53 details and 1 dash line, 59 in all. With 107 details,
    // two full pages end at record 118. Page 3 starts at 119 with its header, the detail is 124,
    // the dashes are 125, and the end entry is 126.
    const Caso casos[] = {
        {1, {1, 8}},            // header 1-5, the detail 6, hyphens 7
        {53, {1, 60}},          // exactly one page of 59 records
        {54, {1, 60, 67}},      // the 54th detail starts page 2 at record 60
        {106, {1, 60, 119}},
        {107, {1, 60, 119, 126}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.detalhes);
        ASSERT_TRUE(Lista(c.detalhes));
        ASSERT_EQ(gTotalPaginas, static_cast<int>(c.inicios.size()) - 1);
        for (size_t p = 0; p < c.inicios.size(); ++p)
            EXPECT_EQ(gInicioPagina[p + 1], c.inicios[p]);
        const QByteArray spool = LeSpool();
        // The end entry is one past the last record, so 67 means a file of exactly 66 records.
        EXPECT_EQ(spool.size(), (c.inicios.back() - 1) * kTamanhoRegistroSpool);
        // Each page ends with the closing dash line and the next begins with the banner.
        for (size_t p = 1; p < c.inicios.size(); ++p) {
            EXPECT_TRUE(Registro(spool, c.inicios[p] - 1).startsWith(QString(79, '-') + ' '));
            // The last entry marks the end of the file and not a page, so no banner is looked for
            // there.
            if (p + 1 < c.inicios.size())
                EXPECT_TRUE(Registro(spool, c.inicios[p]).startsWith(QStringLiteral("DUNAVEL ")));
        }
    }
    // Page 2 of the 54-detail listing: title with its number, then the detail after the heads.
    ASSERT_TRUE(Lista(54));
    const QByteArray spool = LeSpool();
    // Page 2 starts at record 60 with the banner, so its title is record 61 and its first detail,
    // after five header records, is 65. The title is padded to 71 columns and the 8 of the page
    // number bring it to 79.
    EXPECT_EQ(Registro(spool, 61).trimmed(), kTitulo.leftJustified(71) + "FL.    2");
    EXPECT_EQ(Registro(spool, 65).trimmed(), QStringLiteral("DETALHE 54"));
}

TEST_F(SpoolTest, HeaderLayout) {
    Spool s(kTitulo, kCabecalho);
    const QDateTime t(QDate(2009, 3, 5), QTime(14, 7, 9));
    const QStringList cab = s.cabecalho(12, t);
    ASSERT_EQ(cab.size(), 5);
    // The 7 letters and 53 blanks make a banner of 60 columns, and the 19 of the date and time
    // bring the line to 79.
    EXPECT_EQ(cab[0], "DUNAVEL" + QString(53, ' ') + "05/03/2009 14:07:09");
    EXPECT_EQ(cab[1].size(), 79);
    // The page number is right-aligned in five columns after "FL.", so the title line keeps its
    // width as the number grows.
    EXPECT_EQ(cab[1].right(8), QStringLiteral("FL.   12"));
    EXPECT_EQ(s.cabecalho(1, t)[1].right(8), QStringLiteral("FL.    1"));
    EXPECT_EQ(cab[2], QString(79, '-'));
    EXPECT_EQ(cab[4], QString(79, '-'));

    // The 87-column listing and the three-line header of a block listing.
    LayoutListagem largo;
    largo.banner = QStringLiteral("TAVRINO");
    // Each width leaves out what is added on its right: 68 + 19 for the date and time, and 79 + 8
    // for the page number, both give 87.
    largo.larguraBanner = 68;
    largo.larguraTitulo = 79;
    largo.larguraTracos = 87;
    const QStringList l = Spool(kTitulo, kCabecalho, largo).cabecalho(3, t);
    EXPECT_EQ(l[0].size(), 87);
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("TAVRINO ")));
    EXPECT_EQ(l[1].size(), 87);
    EXPECT_EQ(l[4], QString(87, '-'));
    LayoutListagem bloco;
    bloco.larguraTitulo = 69;
    // An empty heading list shortens the header from five lines to three. The title line is 69 + 8
    // = 77 columns.
    const QStringList b = Spool(kTitulo, {}, bloco).cabecalho(1, t);
    ASSERT_EQ(b.size(), 3);
    EXPECT_EQ(b[1].size(), 77);
}

TEST_F(SpoolTest, BlocksAreTestedOnlyBeforeTheyStartAndNeedNoClosingLine) {
    LayoutListagem layout;
    layout.larguraTitulo = 69;
    layout.limiteLinhas = 45;
    layout.tracoFinal = false;
    Spool s(kTitulo, {}, layout);
    ASSERT_TRUE(s.inicia());
    QStringList bloco;
    for (int i = 0; i < 21; ++i)
        bloco << QStringLiteral("LINHA %1").arg(i + 1);
    // The block brings its own dash line as its 22nd, and with tracoFinal off the spool adds none
    // at the page end.
    bloco << QString(79, '-');
    for (int i = 0; i < 3; ++i)
        s.escreve(bloco);
    ASSERT_TRUE(s.finaliza());
    // Header 1-3, blocks 4-25 and 26-47 (the counter ends at 48 > 45), page 2 at record 48.
    EXPECT_EQ(gTotalPaginas, 2);
    EXPECT_EQ(gInicioPagina[1], 1);
    EXPECT_EQ(gInicioPagina[2], 48);
    // Page 2 has 3 header records and one block of 22, records 48-72, so the end entry is 73.
    EXPECT_EQ(gInicioPagina[3], 73);
    EXPECT_EQ(LeSpool().size(), 72 * kTamanhoRegistroSpool);
}

TEST_F(SpoolTest, MoreThan4999PagesAreAllKept) {
    ui::ScriptedDialogs dialogos;
    Spool s(kTitulo, kCabecalho);
    ASSERT_TRUE(s.inicia());
    // 5,000 full pages of 59 records (header, 53 details, dash line), and one more detail.
    const int detalhes = 5000 * 53 + 1;
    for (int i = 1; i <= detalhes; ++i)
        ASSERT_TRUE(s.escreve(QStringLiteral("DETALHE %1").arg(i)));
    ASSERT_TRUE(s.finaliza());
    EXPECT_EQ(gTotalPaginas, 5001);
    // Entry 0 is not a page, and the end entry follows the 5,001 pages, hence 5,003 entries.
    ASSERT_EQ(gInicioPagina.size(), 5003u);
    EXPECT_EQ(gInicioPagina[5001], 5000 * 59 + 1);
    const qint64 registros = 5000 * 59 + 5 + 1 + 1;  // the last page: header, detail, dashes
    EXPECT_EQ(gInicioPagina[5002], registros + 1);
    EXPECT_EQ(QFile(kArquivoSpool).size(), registros * kTamanhoRegistroSpool);
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_F(SpoolTest, ASpoolThatCannotBeCreatedIsReported) {
    ui::ScriptedDialogs dialogos;
    // A count left by an earlier listing must be cleared when the start fails, or the old pages
    // would still seem to be there.
    gTotalPaginas = 7;
    ASSERT_TRUE(QDir().mkdir(kArquivoSpool));  // a folder in the file's place
    Spool s(kTitulo, kCabecalho);
    EXPECT_FALSE(s.inicia());
    // After a failed start the later calls also return false, and without a second message: the
    // count below is still one.
    EXPECT_FALSE(s.escreve(QStringLiteral("DETALHE")));
    EXPECT_FALSE(s.finaliza());
    EXPECT_EQ(gTotalPaginas, 0);
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_TRUE(dialogos.messages()[0].contains(kArquivoSpool));
    EXPECT_TRUE(dialogos.messages()[0].contains(QStringLiteral("o caminho é de uma pasta")))
        << dialogos.messages()[0].toStdString();
}

// The listing runs out of disk part way: the operator is told, once, that the current folder's
// disk is full, in his words, and the listing shows nothing.
TEST_F(SpoolTest, AFullDiskIsToldInTheOperatorsWords) {
    // Where the small disk cannot be mounted, the test is skipped and not failed.
    DiscoCheio disco("64k");
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo().toStdString();
    const QString antes = QDir::currentPath();
    // The spool goes to the current folder, so moving there puts it on the full disk.
    ASSERT_TRUE(QDir::setCurrent(disco.pasta()));
    disco.enche();
    ui::ScriptedDialogs dialogos;
    const bool ok = Lista(2000);
    // The folder is restored before the checks, since a failing ASSERT leaves the test at once and
    // would keep the process inside the small disk.
    ASSERT_TRUE(QDir::setCurrent(antes));
    EXPECT_FALSE(ok);
    EXPECT_EQ(gTotalPaginas, 0);
    ASSERT_EQ(dialogos.messages().size(), 1);
    const QString m = dialogos.messages()[0];
    EXPECT_TRUE(m.startsWith(QStringLiteral("Não foi possível gravar o arquivo de relatório \"%1\" na pasta atual: "
                                            "o disco da pasta \"%2\" está cheio")
                                 .arg(kArquivoSpool, disco.pasta())))
        << m.toStdString();
    // "Unknown error" is Qt's text when a file has no error recorded, and it must not reach the
    // operator.
    EXPECT_FALSE(m.contains(QLatin1String("Unknown error"))) << m.toStdString();
}

// This test does not use the fixture, so it resets the state and takes its own temporary folder.
// The connection, the tables and gRsLog are made ready, in that order, before the spool concludes.
TEST(DbSpool, ConclusionAppendsTheListingAuditRecord) {
    ReiniciaEstado();
    testdb::TempCwd cwd;
    testdb::FreshDb banco(gConexao);
    CriaBancoNovo(gConexao);
    gRsLog.open(gConexao, QStringLiteral("Select * from dnvLOG where Usuario = '-1'"));
    gUsuario = QStringLiteral("ANA");
    gRotina = QStringLiteral("08");
    gOpcao = QStringLiteral("619");
    {
        Spool s(kTitulo, kCabecalho);
        ASSERT_TRUE(s.inicia());
        s.escreve(QStringLiteral("     1  RELOGIO"));
        s.conclui();  // no main window here: the preview does not open
    }
    db::Recordset rs(gConexao);
    rs.open(QStringLiteral("Select * from dnvLOG"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("Usuario"), QStringLiteral("ANA"));
    EXPECT_EQ(rs.text("Rotina"), QStringLiteral("08"));
    EXPECT_EQ(rs.text("Opcao"), QStringLiteral("619"));
    // Acao and Chave are not set by the test, so they come from the conclusion itself, while the
    // three values above are the globals assigned earlier.
    EXPECT_EQ(rs.text("Acao"), QStringLiteral("04"));
    EXPECT_EQ(rs.text("Chave").trimmed(), QStringLiteral("TODOS"));
    rs.close();
    // gRsLog is global and outlives this test, so it is closed by hand while the local database
    // still exists.
    gRsLog.close();
}

} // namespace
