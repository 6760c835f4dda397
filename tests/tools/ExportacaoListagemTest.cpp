// The SQL console's text exports, workbook and listing, against golden files.
#include "TextoTeste.h"
#include "core/Globals.h"
#include "core/Relogio.h"
#include "tools/ExportacaoResultado.h"
#include "tools/ListagemResultado.h"
#include "CaminhosTeste.h"
#include "support/ArquivosTeste.h"
#include "support/DiscoCheio.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <random>
#include <gtest/gtest.h>

namespace {

using namespace ferramentas;
using K = TipoCampo;

QByteArray Golden(const char* nome) {
    QFile f(QStringLiteral(TAVRINO_GOLDEN_DIR "/") + QLatin1String(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no golden ") + nome + ")";
}

class ComVirgula : public ::testing::Test {
protected:
    void SetUp() override {
        ResetVariaveisGlobais();
        gSeparadorDecimal = QStringLiteral(",");
        DefineRelogio([] { return QDateTime(QDate(2009, 1, 2), QTime(8, 5, 3)); });
    }
    void TearDown() override {
        DefineRelogio({});
        ResetVariaveisGlobais();
    }
};

// One column of each kind, and a text column whose values are all null or blank.
ResultadoComando Amostra() {
    ResultadoComando r;
    r.comando = QStringLiteral("SELECT * FROM amostra");
    r.campos = {{"Quantidade", K::Inteiro}, {"Salario", K::Moeda}, {"CodigoEmpregado", K::Numerico},
                {"ValorTotal", K::Numerico}, {"Descricao", K::Texto}, {"Vazia", K::Texto}};
    r.linhas = {{5, 12.5, QStringLiteral("12"), QStringLiteral("1234.50"), QStringLiteral(" abc "), QVariant()},
                {0, QVariant(), QStringLiteral("7"), QStringLiteral("0.00"), QStringLiteral("de\"f"), QStringLiteral("  ")},
                {-3, 1234567.891, QVariant(), QVariant(), QVariant(), QVariant()}};
    return r;
}

TEST_F(ComVirgula, FixedWidthExport) {
    const ResultadoComando r = Amostra();
    OpcoesExportacao o;
    o.tamanhoFixo = true;
    o.cabecalho = true;
    EXPECT_EQ(TextoExportacao(r, o), Golden("sql_exporta_fixo.txt"));
    // A number wider than its mask widens its line only.
    ResultadoComando largo;
    largo.campos = {{"N", K::Inteiro}, {"T", K::Texto}};
    largo.linhas = {{12345678, QStringLiteral("a")}, {1, QStringLiteral("b")}};
    o.cabecalho = false;
    EXPECT_EQ(TextoExportacao(largo, o), QByteArray("12345678a\r\n     1b\r\n"));
}

TEST_F(ComVirgula, DelimitedExport) {
    ResultadoComando r;
    r.campos = {{"N", K::Inteiro}, {"T", K::Texto}, {"U", K::Texto}};
    r.linhas = {{5, QStringLiteral("abc"), QVariant()}};
    OpcoesExportacao o;
    o.delimitador = QStringLiteral(";");
    o.qualificador = QStringLiteral("'");
    EXPECT_EQ(TextoExportacao(r, o), QByteArray(" 5;'abc';' '\r\n"));
    o.qualificador.clear();
    EXPECT_EQ(TextoExportacao(r, o), QByteArray(" 5;abc; \r\n"));

    // Numbers in plain form whatever the locale; a qualifier inside a text doubled.
    OpcoesExportacao tab;
    tab.cabecalho = true;
    EXPECT_EQ(TextoExportacao(Amostra(), tab), Golden("sql_exporta_delimitado.txt"));
    const std::pair<QVariant, const char*> numeros[] = {
        {12.5, " 12.5"}, {QStringLiteral("12.50"), " 12.5"}, {0, " 0"}, {-3, "-3"},
        {QStringLiteral("-0.25"), "-0.25"}, {QStringLiteral("$1,234.00"), " 1234"}, {7.0, " 7"}};
    for (const auto& [valor, texto] : numeros)
        EXPECT_EQ(NumeroSimples(valor), QString::fromUtf8(texto)) << texto;
}

// Where a line's bytes could shift: a character beyond the BMP (one "?", one character of
// its field, two UTF-16 units of the value), a number past its mask on the same line (the
// cells then joined as they are, unfilled), qualifiers and delimiters of more than one
// character, whole numbers of every width.
TEST_F(ComVirgula, LinesKeepTheirBytesWithWideCharactersAndLongMarks) {
    ResultadoComando r;
    r.campos = {{"T", K::Texto}, {"N", K::Inteiro}};
    r.linhas = {{QStringLiteral("a😀"), 5}, {QStringLiteral("😀"), 12345678}, {QStringLiteral("bc"), 7}};
    OpcoesExportacao fixo;
    fixo.tamanhoFixo = true;
    fixo.cabecalho = true;
    EXPECT_EQ(TextoExportacao(r, fixo), QByteArray("T       N\r\n"
                                                   "a?      5\r\n"
                                                   "? 12345678\r\n"
                                                   "bc      7\r\n"));

    ResultadoComando d;
    d.campos = {{"Q\"x", K::Texto}, {"N", K::Inteiro}};
    d.linhas = {{QStringLiteral("xxx"), qlonglong(0)},
                {QStringLiteral("a😀xxb"), qlonglong(-9223372036854775807LL - 1)},
                {QVariant(), qlonglong(9223372036854775807LL)},
                {QString(), QVariant()},
                {QStringLiteral("ç"), -5}};
    OpcoesExportacao o;
    o.cabecalho = true;
    o.qualificador = QStringLiteral("xx");
    o.delimitador = QStringLiteral(" ; ");
    EXPECT_EQ(TextoExportacao(d, o), QByteArray("xxQ\"xxx ; xxNxx\r\n"
                                                "xxxxxxxxx ;  0\r\n"
                                                "xxa?xxxxbxx ; -9223372036854775808\r\n"
                                                "xx xx ;  9223372036854775807\r\n"
                                                "xxxx ;  \r\n"
                                                "xx\xE7xx ; -5\r\n"));
}

TEST_F(ComVirgula, WorkbookHoldsTheNamesThenTheRows) {
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed (scripts/setup installs it)";
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("teste.xlsx"));
    ResultadoComando r;
    r.campos = {{"Codigo", K::Inteiro}, {"Nome", K::Texto}, {"Valor", K::Numerico}};
    r.linhas = {{1, QStringLiteral("Ana"), QStringLiteral("10.50")},
                {2, QStringLiteral("João"), QVariant()},
                {3, QVariant(), QStringLiteral("1234.5")}};
    QString erro;
    ASSERT_TRUE(GravaPlanilha(arquivo, r, &erro)) << erro.toStdString();
    const auto parte = [&](const char* nome) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, QLatin1String(nome)});
        unzip.waitForFinished();
        return QString::fromUtf8(unzip.readAllStandardOutput());
    };
    const QString folha = parte("xl/worksheets/sheet1.xml");
    const QString textos = parte("xl/sharedStrings.xml");
    // Names in row 1, the three rows in rows 2 to 4.
    EXPECT_TRUE(folha.contains(QStringLiteral("<c r=\"C1\" s=\"1\" t=\"s\">"))) << folha.toStdString();
    EXPECT_TRUE(folha.contains(QStringLiteral("<row r=\"4\"")));
    EXPECT_FALSE(folha.contains(QStringLiteral("<row r=\"5\"")));
    EXPECT_TRUE(folha.contains(QStringLiteral("<c r=\"A4\" s=\"1\"><v>3</v></c>")));
    EXPECT_TRUE(folha.contains(QStringLiteral("width=\"20.7109375\""))) << folha.toStdString();
    EXPECT_TRUE(folha.contains(QStringLiteral("<c r=\"C2\" s=\"1\"><v>10.5</v></c>")));
    EXPECT_TRUE(folha.contains(QStringLiteral("<c r=\"C4\" s=\"1\"><v>1234.5</v></c>")));
    EXPECT_FALSE(folha.contains(QStringLiteral("r=\"C3\"")));  // the null value is no cell
    for (const char* t : {"Codigo", "Nome", "Valor", "Ana", "João"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(parte("xl/styles.xml").contains(QStringLiteral("formatCode=\"#,##0.00\"")));
    // A folder that does not exist: refused, said.
    EXPECT_FALSE(GravaPlanilha(pasta.filePath(QStringLiteral("nao/ha.xlsx")), r, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("ha.xlsx")));
}

// A result of an integer and a text column, `linhas` rows.
ResultadoComando Numerada(int linhas, int largura = 10) {
    ResultadoComando r;
    r.comando = QStringLiteral("SELECT Numero, Texto FROM t");
    r.campos = {{"Numero", K::Inteiro}, {"Texto", K::Texto}, {"Valor", K::Moeda}};
    for (int i = 1; i <= linhas; ++i)
        r.linhas << QVariantList{i, QString(largura, QChar(u'a' + (i % 26))), QStringLiteral("0.25")};
    return r;
}

// A result of distinct texts drawn with a fixed seed, that no compression brings under a small
// disk's size.
ResultadoComando Sorteada(int linhas) {
    std::mt19937 g(47);
    ResultadoComando r = Numerada(0);
    for (int i = 1; i <= linhas; ++i) {
        QString t(40, QLatin1Char(' '));
        for (QChar& c : t)
            c = QLatin1Char(char('a' + g() % 26));
        r.linhas << QVariantList{i, t, QStringLiteral("0.25")};
    }
    return r;
}

// The text written as it is made: the bytes TextoExportacao gives, whole, across the pieces it
// is written in (a result of megabytes, lines widened by a number past its mask among them),
// over a longer file before.
TEST_F(ComVirgula, TextWrittenInPiecesIsTheWholeExport) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("teste.txt"));
    ResultadoComando grande = Numerada(40000, 60);
    for (qsizetype i = 0; i < grande.linhas.size(); i += 997)
        grande.linhas[i][0] = 12345678;
    OpcoesExportacao fixo;
    fixo.tamanhoFixo = true;
    fixo.cabecalho = true;
    OpcoesExportacao tab;
    tab.cabecalho = true;
    OpcoesExportacao aspas;
    aspas.delimitador = QStringLiteral(";");
    aspas.qualificador = QStringLiteral("'");
    const struct {
        ResultadoComando r;
        OpcoesExportacao o;
        const char* golden;
    } casos[] = {{Amostra(), fixo, "sql_exporta_fixo.txt"},
                 {Amostra(), tab, "sql_exporta_delimitado.txt"},
                 {grande, fixo, nullptr},
                 {grande, aspas, nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.golden ? c.golden : c.o.tamanhoFixo ? "fixed width" : "delimited");
        {
            QFile antes(arquivo);
            ASSERT_TRUE(antes.open(QIODevice::WriteOnly));
            antes.write(QByteArray(5 << 20, 'x'));
        }
        QString erro;
        ASSERT_TRUE(GravaTexto(arquivo, c.r, c.o, &erro)) << erro.toStdString();
        const QByteArray escrito = LeArquivo(arquivo);
        if (c.golden) {
            EXPECT_EQ(escrito, Golden(c.golden));
        } else {
            EXPECT_GT(escrito.size(), 2 << 20);
            EXPECT_EQ(escrito, TextoExportacao(c.r, c.o));
        }
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"teste.txt"});
    }
}

TEST_F(ComVirgula, AResultTheWorkbookCannotHoldIsRefusedAndLeavesNoFile) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("teste.xlsx"));
    ResultadoComando r;
    r.campos = {{"Codigo", K::Inteiro}, {"Nome", K::Texto}};
    r.linhas = {{1, QStringLiteral("Ana")}, {2, QString(32768, QLatin1Char('x'))}};
    QString erro;
    EXPECT_FALSE(GravaPlanilha(arquivo, r, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("linha 2 do resultado, coluna 2 (Nome)"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("32768 caracteres")));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList());
    // A workbook already there stays as it was.
    {
        QFile antigo(arquivo);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
    }
    EXPECT_FALSE(GravaPlanilha(arquivo, r, &erro));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{"teste.xlsx"});
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("antigo"));
    f.close();
    // A cell holds 32,767 characters (a pair of surrogates being one of them).
    r.linhas[1][1] = QString(32766, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F600", 1);
    EXPECT_TRUE(GravaPlanilha(arquivo, r, &erro)) << erro.toStdString();

    // One row more than the sheet holds below the names: named, nothing written.
    QFile::remove(arquivo);
    ResultadoComando muitas;
    muitas.campos = {{"Codigo", K::Inteiro}};
    muitas.linhas.resize(1048576);
    EXPECT_FALSE(GravaPlanilha(arquivo, muitas, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("a linha 1048576 do resultado já não cabe"))) << erro.toStdString();
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList());
}

// The exports on a full disk: refused, the message says the folder's disk is full, and the
// file before stays as it was, alone.
TEST_F(ComVirgula, ExportsOnAFullDiskKeepTheFileBefore) {
    DiscoCheio disco;
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo().toStdString();
    const ResultadoComando r = Numerada(2000, 40);
    const struct {
        const char* nome;
        std::function<bool(const QString&, QString*)> grava;
    } casos[] = {
        {"teste.txt", [&](const QString& c, QString* e) { return GravaArquivo(c, TextoExportacao(r, {}), e); }},
        {"teste.xlsx", [&](const QString& c, QString* e) { return GravaPlanilha(c, r, e); }},
        {"texto.txt", [&](const QString& c, QString* e) { return GravaTexto(c, r, {}, e); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = disco.caminho(QString::fromLatin1(c.nome));
        disco.esvazia();
        QString erro;
        ASSERT_TRUE(c.grava(arquivo, &erro)) << erro.toStdString();
        const QByteArray anterior = LeArquivo(arquivo);
        disco.enche();
        EXPECT_FALSE(c.grava(arquivo, &erro));
        EXPECT_TRUE(erro.contains(QStringLiteral("o disco da pasta \"%1\" está cheio").arg(disco.pasta())))
            << erro.toStdString();
        EXPECT_TRUE(erro.contains(QString::fromLatin1(c.nome))) << erro.toStdString();
        EXPECT_EQ(LeArquivo(arquivo), anterior);
        QFile::remove(disco.caminho(DiscoCheio::nomeEnchimento()));
        EXPECT_EQ(QDir(disco.pasta()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(c.nome)});
        QFile::remove(arquivo);
    }
    // A file larger than the disk: its pieces fill it on the way, and the file before stays
    // whole, alone.
    const ResultadoComando grande = Sorteada(20000);
    const struct {
        const char* nome;
        std::function<bool(const QString&, QString*)> grava;
    } grandes[] = {
        {"grande.txt", [&](const QString& c, QString* e) { return GravaTexto(c, grande, {}, e); }},
        {"grande.xlsx", [&](const QString& c, QString* e) { return GravaPlanilha(c, grande, e); }},
    };
    for (const auto& c : grandes) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = disco.caminho(QString::fromLatin1(c.nome));
        QString erro;
        ASSERT_TRUE(GravaArquivo(arquivo, "antes", &erro)) << erro.toStdString();
        EXPECT_FALSE(c.grava(arquivo, &erro));
        EXPECT_TRUE(erro.contains(QStringLiteral("o disco da pasta \"%1\" está cheio").arg(disco.pasta())))
            << erro.toStdString();
        EXPECT_EQ(LeArquivo(arquivo), QByteArray("antes"));
        EXPECT_EQ(QDir(disco.pasta()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(c.nome)});
        QFile::remove(arquivo);
    }
}

TEST_F(ComVirgula, EachLineOfTheCommandIsALineOfTheListing) {
    // A command of three lines (LF, then CR LF), the second longer than the 32-column rule.
    ResultadoComando r = Numerada(48);
    r.comando = QStringLiteral("SELECT Numero,\n Texto, Valor, 'uma linha bem comprida'\r\nFROM t");
    relatorios::DestinoMemoria destino;
    SaidaListagemRapida saida(destino);
    const ListagemFeita feita = EscreveListagem(r, saida, true);
    saida.termina();
    const QByteArray bytes = destino.bytes();
    // Every line ends with CR LF, and no other line break reaches the printer.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
    const QStringList linhas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(linhas.mid(1, 5),
              (QStringList{"SELECT Numero,", " Texto, Valor, 'uma linha bem co", "mprida'", "FROM t",
                           QString(32, '_')}));
    // Four command lines and the two after them: 47 rows on the first page, the 48th on the
    // second (three slices of the whole text would have left room for all 48).
    EXPECT_EQ(feita.paginas, 2);
    EXPECT_EQ(QString::fromLatin1(bytes).count(QChar(12)), 2);
}

TEST_F(ComVirgula, QuickListingOfTwoPages) {
    relatorios::DestinoMemoria destino;
    SaidaListagemRapida saida(destino);
    const ListagemFeita feita = EscreveListagem(Numerada(60), saida, true);
    saida.termina();
    EXPECT_EQ(feita.paginas, 2);
    EXPECT_EQ(feita.linhasPagina, 58);
    EXPECT_FALSE(feita.larga);
    EXPECT_EQ(destino.bytes(), Golden("sql_listagem_rapida.txt"));
}

TEST_F(ComVirgula, PageLengthAndCutsByTheRule) {
    struct Caso {
        int regua;
        bool rapida;
        bool paisagem;
        int linhas;
        bool larga;
        int cortada;
    } casos[] = {
        {100, false, false, 84, false, 100}, {101, false, true, 58, false, 101},
        {100, true, false, 58, false, 100},  {101, true, true, 58, false, 101},
        {140, false, true, 58, false, 140},  {140, true, true, 58, true, 132},
        {151, false, true, 58, true, 150},   {151, true, true, 58, true, 132},
    };
    for (const Caso& k : casos) {
        ResultadoComando r;
        r.comando = QStringLiteral("x");
        r.campos = {{"T", K::Texto}};
        for (int i = 0; i < 200; ++i)
            r.linhas << QVariantList{QString(k.regua, QLatin1Char('z'))};
        relatorios::DestinoMemoria destino;
        SaidaListagemRapida rapida(destino);
        relatorios::SaidaPrevia previa;
        relatorios::SaidaRelatorio& saida = k.rapida ? static_cast<relatorios::SaidaRelatorio&>(rapida)
                                                     : previa;
        const ListagemFeita f = EscreveListagem(r, saida, k.rapida);
        saida.termina();
        const QString texto = k.rapida ? QString::fromLatin1(destino.bytes()) : previa.texto();
        const QStringList linhas = texto.split(QStringLiteral("\r\n"));
        const QString linha = k.rapida ? linhas[2] : linhas[1];  // the rule after the command
        EXPECT_EQ(f.paisagem, k.paisagem) << k.regua;
        EXPECT_EQ(f.linhasPagina, k.linhas) << k.regua;
        EXPECT_EQ(f.larga, k.larga) << k.regua;
        EXPECT_EQ(linha, QString(k.cortada, QLatin1Char('_'))) << k.regua << k.rapida;
        // A wide listing has one page header; the others break pages.
        // 76 or 50 rows on the first page (a one-line command), 79 or 53 on the others.
        const int primeira = k.linhas - 8, outras = k.linhas - 5;
        EXPECT_EQ(f.paginas, k.larga ? 1 : 1 + (200 - primeira + outras - 1) / outras) << k.regua << k.rapida;
        EXPECT_EQ(texto.count(QChar(12)), k.rapida ? f.paginas : 0) << k.regua;
    }
}

TEST_F(ComVirgula, GraphicListingPagesTotalsAndEmptyColumns) {
    // Page 1 begins at the command; pages after it at their date line.
    relatorios::SaidaPrevia previa;
    ResultadoComando r = Numerada(80, 3);
    r.campos[1].nome = QStringLiteral("Descricao");  // nine letters, values of three
    const ListagemFeita f = EscreveListagem(r, previa, false);
    previa.termina();
    EXPECT_EQ(f.paginas, 2);  // 76 rows on the first page, 4 on the second
    EXPECT_EQ(previa.inicioPagina()[1], 1);
    EXPECT_TRUE(previa.textoPagina(2).startsWith(u"02/01/2009 08:05:03 - FL.   2"));
    const QStringList pagina1 = previa.textoPagina(1).toString().split(QStringLiteral("\r\n"));
    // The command in slices as long as the rule (25), then the rule, a blank line, the header
    // (its date line longer than the rule, so left as it is).
    EXPECT_EQ(pagina1.mid(0, 8),
              (QStringList{"SELECT Numero, Texto FROM", " t", QString(25, '_'), QString(),
                           "02/01/2009 08:05:03 - FL.   1", QString(25, '_'), QString(),
                           "Numero Des          Valor"}));
    const QString regua(25, QLatin1Char('_'));
    EXPECT_TRUE(previa.texto().endsWith(regua + "\r\n\r\n" + QString(11, ' ') + "         20,00\r\n" +
                                        regua + "\r\n"))
        << previa.texto().right(120).toStdString();

    // A text column whose values are all empty: width 0, one underscore; no totals at all.
    ResultadoComando vazio;
    vazio.comando = QStringLiteral("SELECT");
    vazio.campos = {{"Nome", K::Texto}, {"N", K::Inteiro}};
    vazio.linhas = {{QVariant(), 5}, {QStringLiteral("  "), 0}};
    relatorios::SaidaPrevia p2;
    EscreveListagem(vazio, p2, false);
    p2.termina();
    const QStringList l = p2.texto().split(QStringLiteral("\r\n"));
    EXPECT_EQ(l[1], QStringLiteral("_______"));
    EXPECT_EQ(l[6], QStringLiteral("      N"));
    EXPECT_EQ(l[9], QStringLiteral("      5"));
    EXPECT_EQ(l[10], QStringLiteral("       "));  // zero prints as blanks
    EXPECT_EQ(l[11], QStringLiteral("_______"));
    EXPECT_EQ(l[12], QString());
    EXPECT_EQ(l.size(), 14);  // no totals line, no rule after it
}

} // namespace

namespace {

// The console's text export and the workbook `teste.xlsx` in a shared folder: a link planted
// under the name is replaced by the file, its target (there or not) left alone.
TEST(ExportacaoSegura, APlantedLinkIsReplacedNotFollowed) {
    ResultadoComando r;
    r.campos = {{"Codigo", K::Inteiro}};
    r.linhas = {{1}};
    const std::pair<const char*, std::function<bool(const QString&, QString*)>> gravadores[] = {
        {"teste.xlsx", [&](const QString& c, QString* e) { return GravaPlanilha(c, r, e); }},
        {"exportado.txt", [&](const QString& c, QString* e) { return GravaTexto(c, r, OpcoesExportacao{}, e); }},
    };
    for (const auto& [nome, grava] : gravadores)
        for (const bool alvoExiste : {true, false}) {
            SCOPED_TRACE(testing::Message() << nome << ", target exists " << alvoExiste);
            QTemporaryDir pasta, fora;
            const QString alvo = fora.filePath(QStringLiteral("alheio"));
            if (alvoExiste) {
                QFile f(alvo);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("do outro");
            }
            const QString arquivo = pasta.filePath(QLatin1String(nome));
            ASSERT_TRUE(QFile::link(alvo, arquivo));
            QString erro;
            ASSERT_TRUE(grava(arquivo, &erro)) << erro.toStdString();
            EXPECT_FALSE(QFileInfo(arquivo).isSymLink());
            EXPECT_GT(QFileInfo(arquivo).size(), 0);
            EXPECT_EQ(QFileInfo::exists(alvo), alvoExiste);
            if (alvoExiste)
                EXPECT_EQ(LeArquivo(alvo), QByteArray("do outro"));
        }
}

} // namespace
