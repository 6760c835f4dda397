// The console's workbook, written as it is made, against the one libxlsxwriter writes from the
// same result by the calls the console made before (every cell kept, the file written at the
// end): the same entries in the same order, each with the same bytes, on generated results.
#include "core/Relogio.h"
#include "tools/ExportacaoResultado.h"
#include "support/ArquivosTeste.h"
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <xlsxwriter.h>

namespace {

using namespace ferramentas;
using K = TipoCampo;

// The reference: the workbook through libxlsxwriter, every cell under the one format.
void Referencia(const QString& caminho, const ResultadoComando& r) {
    lxw_workbook* livro = workbook_new(QFile::encodeName(caminho).constData());
    lxw_worksheet* folha = workbook_add_worksheet(livro, nullptr);
    lxw_format* formato = workbook_add_format(livro);
    format_set_num_format(formato, "#,##0.00");
    const lxw_col_t colunas = lxw_col_t(r.campos.size());
    if (colunas > 0)
        worksheet_set_column(folha, 0, std::min<lxw_col_t>(colunas, LXW_COL_MAX - 1), 20, formato);
    for (qsizetype j = 0; j < r.campos.size(); ++j)
        worksheet_write_string(folha, 0, lxw_col_t(j), r.campos[j].nome.toUtf8().constData(), formato);
    for (qsizetype i = 0; i < r.linhas.size(); ++i)
        for (qsizetype j = 0; j < r.campos.size(); ++j) {
            const QVariant& v = r.linhas[i][j];
            if (v.isNull())
                continue;
            if (r.campos[j].numerico()) {
                const double d = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int
                                     ? double(v.toLongLong())
                                     : NumeroSimples(v).trimmed().toDouble();
                worksheet_write_number(folha, lxw_row_t(i + 1), lxw_col_t(j), d, formato);
            } else {
                worksheet_write_string(folha, lxw_row_t(i + 1), lxw_col_t(j), v.toString().toUtf8().constData(),
                                       formato);
            }
        }
    ASSERT_EQ(workbook_close(livro), LXW_NO_ERROR);
}

QByteArray Unzip(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("unzip"), args);
    p.waitForFinished(-1);
    EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString() << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// Each entry's name and bytes, in the file's order.
QList<std::pair<QString, QByteArray>> Entradas(const QString& arquivo) {
    QList<std::pair<QString, QByteArray>> e;
    for (const QByteArray& nome : Unzip({QStringLiteral("-Z1"), arquivo}).split('\n'))
        if (!nome.isEmpty()) {
            // unzip takes a name as a pattern: the brackets of "[Content_Types].xml" escaped.
            QString padrao = QString::fromUtf8(nome);
            padrao.replace(QLatin1Char('['), QStringLiteral("\\[")).replace(QLatin1Char(']'), QStringLiteral("\\]"));
            e.append({QString::fromUtf8(nome), Unzip({QStringLiteral("-p"), arquivo, padrao})});
        }
    return e;
}

// Texts where the shared table's form could shift: marks the XML escapes, control characters
// (escaped but tab and line feed), blanks at either end, letters of two, three and four bytes,
// an empty text (a blank cell), a NUL (the text ends there), repeats.
const QString kTextos[] = {
    QStringLiteral("Ana"), QStringLiteral("João"), QStringLiteral(" lead"), QStringLiteral("trail "),
    QStringLiteral("a & b <c> \"d\" 'e' ]]>"), QStringLiteral("tab\there"), QStringLiteral("\nlf"),
    QStringLiteral("cr\r"), QString(QChar(1)) + QStringLiteral("x") + QChar(0x1F), QStringLiteral("_x0041_"),
    QString(), QStringLiteral("  "), QStringLiteral("€ — 😀"), QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"),
    QString(QChar(0)) + QStringLiteral("z"), QStringLiteral("SAÍDA ANTECIPADA \"AUTORIZADA\""),
    QStringLiteral("\x7f"), QStringLiteral("08.00")};

// A result of `colunas` columns of every kind and `linhas` rows drawn with `g`: nulls, whole
// and fractional numbers of every size, numbers as a driver's texts, texts from the table,
// other values in a text column, and some rows null throughout (the last ones among them).
ResultadoComando Sorteia(std::mt19937& g, int colunas, int linhas) {
    const auto sorteio = [&](int n) { return int(g() % unsigned(n)); };
    ResultadoComando r;
    const K tipos[] = {K::Inteiro, K::Moeda, K::Numerico, K::Texto, K::Texto};
    for (int j = 0; j < colunas; ++j)
        r.campos << CampoResultado{j == 1 ? QStringLiteral("Nome & <x>") : QStringLiteral("C%1").arg(j), tipos[sorteio(5)]};
    const double numeros[] = {0.0, -0.0, 1.0, 12.5, -3.25, 1234567.891, 1e15, 1e16, 3e17, 1e-7, -0.000012345,
                              123456789.123456789, 0.1 + 0.2, 1.0 / 3.0, 99999999999.99};
    for (int i = 0; i < linhas; ++i) {
        QVariantList linha;
        const bool nula = sorteio(9) == 0 || i >= linhas - 2;
        for (int j = 0; j < colunas; ++j) {
            if (nula || sorteio(5) == 0) {
                linha << QVariant();
                continue;
            }
            if (r.campos[j].numerico()) {
                switch (sorteio(4)) {
                case 0: linha << qlonglong(int(g())) - qlonglong(int(g())); break;
                case 1: linha << numeros[sorteio(std::size(numeros))] * (sorteio(2) ? 1 : -1); break;
                case 2: linha << QString::number(numeros[sorteio(std::size(numeros))], 'f', 2); break;
                default: linha << QStringLiteral("$1,234.00"); break;
                }
            } else {
                switch (sorteio(6)) {
                case 0: linha << qlonglong(sorteio(1000)); break;
                case 1: linha << QDate(2024, 1, 1).addDays(sorteio(60)); break;
                default: linha << kTextos[sorteio(std::size(kTextos))]; break;
                }
            }
        }
        r.linhas << linha;
    }
    return r;
}

TEST(PlanilhaXlsx, IsTheLibrarysWorkbookEntryForEntry) {
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed (scripts/setup installs it)";
    DefineRelogio([] { return QDateTime(QDate(2009, 1, 2), QTime(8, 5, 3), Qt::UTC); });
    std::mt19937 g(47);
    QTemporaryDir pasta;
    const QString nosso = pasta.filePath(QStringLiteral("nosso.xlsx"));
    const QString deles = pasta.filePath(QStringLiteral("deles.xlsx"));
    // Sizes around the sixteen-row blocks and the pieces the sheet is deflated in.
    const std::pair<int, int> tamanhos[] = {{1, 0}, {3, 1}, {2, 15}, {5, 16}, {4, 17}, {6, 40}, {30, 33}, {12, 6000}};
    for (const auto& [colunas, linhas] : tamanhos) {
        SCOPED_TRACE(testing::Message() << colunas << " columns, " << linhas << " rows");
        const ResultadoComando r = Sorteia(g, colunas, linhas);
        QString erro;
        ASSERT_TRUE(GravaPlanilha(nosso, r, &erro)) << erro.toStdString();
        Referencia(deles, r);
        Unzip({QStringLiteral("-tq"), nosso});
        const auto a = Entradas(nosso);
        const auto b = Entradas(deles);
        ASSERT_EQ(a.size(), b.size());
        for (qsizetype k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k].first, b[k].first);
            // The creation time is the program's clock's, the library's is the system's.
            if (a[k].first == QLatin1String("docProps/core.xml")) {
                EXPECT_EQ(a[k].second.count("2009-01-02T08:05:03Z"), 2) << a[k].second.toStdString();
                EXPECT_EQ(QByteArray(a[k].second).replace("2009-01-02T08:05:03Z", "").size(),
                          b[k].second.size() - 2 * 20);
            } else {
                EXPECT_EQ(a[k].second, b[k].second) << a[k].first.toStdString();
            }
        }
    }
    DefineRelogio({});
}

} // namespace
