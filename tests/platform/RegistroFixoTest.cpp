// Fixed-width records: the builder's bytes, the reader, and the file that appears only whole.
#include "platform/text/RegistroFixo.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using text::Alinhamento;
using text::Excesso;

namespace {

// A payroll event record: type, employee, competence, event, process type, quantity,
// company; and a name field that cuts, after a gap of two columns.
const text::LayoutFixo kEvento({
    {"Tipo", 1, 2},
    {"Empregado", 3, 10, Alinhamento::Zeros},
    {"Competencia", 13, 6},
    {"Evento", 19, 4, Alinhamento::Zeros},
    {"Processo", 23, 2},
    {"Quantidade", 25, 9, Alinhamento::Zeros},
    {"Empresa", 34, 10, Alinhamento::Zeros},
    {"Nome", 46, 8, Alinhamento::Esquerda, Excesso::Corta},
    {"Valor", 54, 6, Alinhamento::Direita},
});

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

} // namespace

TEST(RegistroFixoTest, FieldsTakeTheirColumnsAlignmentsAndOverlongRule) {
    EXPECT_EQ(kEvento.tamanho(), 59);
    struct Caso {
        QStringList valores;
        QByteArray esperado;  // empty: refused
        QString campoRecusado;
    };
    const Caso casos[] = {
        {{"10", "123", "202403", "45", "11", "230", "25", "Ana", "1,5"},
         "1000000001232024030045110000002300000000025  Ana        1,5"},
        // Accented letters are one byte each; a longer name is cut; blanks right-aligned.
        {{"10", "7", "202403", "1", "1", "0", "0", "JoãoAçaí Filho", "-12"},
         "10000000000720240300011 0000000000000000000  Jo\xe3o" "A\xe7" "a\xed   -12"},
        // Unset fields: blanks, zeros for zero-filled ones.
        {{"12"}, "12" + QByteArray(10, '0') + QByteArray(6, ' ') + "0000  " + QByteArray(9, '0') +
                    QByteArray(10, '0') + QByteArray(16, ' ')},
        // Exactly the width fits; one more is refused with the field's name.
        {{"10", "1234567890"}, {}, {}},
        {{"10", "12345678901"}, {}, "Empregado"},
        {{"10", "1", "202403", "12345"}, {}, "Evento"},
        {{"10", "1", "202403", "1", "ção"}, {}, "Processo"},
    };
    for (const Caso& c : casos) {
        QString erro;
        const QByteArray bytes = text::MontaRegistro(kEvento, c.valores, &erro);
        if (!c.campoRecusado.isEmpty()) {
            EXPECT_TRUE(bytes.isEmpty()) << c.valores.join('|').toStdString();
            EXPECT_TRUE(erro.contains(c.campoRecusado)) << erro.toStdString();
            EXPECT_TRUE(erro.contains(c.valores.last())) << erro.toStdString();
            continue;
        }
        EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        EXPECT_EQ(bytes.size(), kEvento.tamanho()) << c.valores.join('|').toStdString();
        if (!c.esperado.isEmpty()) EXPECT_EQ(bytes, c.esperado);
    }
}

TEST(RegistroFixoTest, BuilderByNameAndReaderRoundTrip) {
    text::RegistroFixo r(kEvento);
    r.define("Tipo", "10").define("Empregado", qint64(123)).define("Evento", "0");
    r.define("Competencia", QDate(2024, 3, 31).toString("yyyyMM"));
    r.define("Nome", "Zé Ção").define("Valor", "7");
    const QByteArray bytes = r.monta();
    ASSERT_EQ(bytes.size(), 59);
    const auto lido = text::LeRegistro(kEvento, bytes + "\r\n");
    ASSERT_TRUE(lido);
    EXPECT_EQ(*lido, (QStringList{"10", "123", "202403", "0", "", "0", "0", "Zé Ção", "7"}));
    EXPECT_FALSE(text::LeRegistro(kEvento, bytes.left(58)));

    // A layout built for a typed width: an empty one takes no column.
    const text::LayoutFixo dia({{"Tipo", 1, 2}, {"Processo", 3, 0}, {"Data", 3, 8}});
    text::RegistroFixo d(dia);
    d.define("Tipo", "11").define("Data", QDate(2024, 3, 5));
    EXPECT_EQ(d.monta(), QByteArray("1120240305"));
    d.define("Processo", "1");
    EXPECT_TRUE(d.monta().isEmpty());
    EXPECT_TRUE(d.erro().contains("Processo"));
}

TEST(RegistroFixoTest, FileAppearsOnlyWhenWholeWithTheLayoutsLineEnd) {
    QTemporaryDir dir;
    const QString caminho = dir.filePath("ArqFolha07.txt");
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior\r\n");
    }
    const text::LayoutFixo lf({{"A", 1, 3}}, "\n");
    {
        text::ArquivoRegistros arq(caminho);
        ASSERT_TRUE(arq.abre());
        ASSERT_TRUE(arq.grava(kEvento, {"12", "5"}));
        ASSERT_TRUE(arq.grava(lf, {"ab"}));
        EXPECT_EQ(Le(caminho), QByteArray("anterior\r\n"));  // untouched until it is whole
        ASSERT_TRUE(arq.conclui());
        EXPECT_EQ(arq.registros(), 2);
    }
    const QByteArray esperado = text::MontaRegistro(kEvento, {"12", "5"}) + "\r\nab \n";
    EXPECT_EQ(Le(caminho), esperado);

    // A refused field, a writer given up, a writer dropped unfinished: the file stays as it
    // was, and nothing else is left in the folder.
    for (int modo = 0; modo < 3; ++modo) {
        text::ArquivoRegistros arq(caminho);
        ASSERT_TRUE(arq.abre());
        ASSERT_TRUE(arq.grava(lf, {"x"}));
        if (modo == 0) {
            EXPECT_FALSE(arq.grava(kEvento, {"10", "", "", "99999"}));
            EXPECT_FALSE(arq.grava(lf, {"y"}));  // later records are refused too
            EXPECT_TRUE(arq.erro().contains("Evento")) << arq.erro().toStdString();
            EXPECT_TRUE(arq.erro().contains(QDir::toNativeSeparators(caminho)));
            EXPECT_FALSE(arq.conclui());
        } else if (modo == 1) {
            arq.descarta();
            EXPECT_FALSE(arq.conclui());
        }
    }
    EXPECT_EQ(Le(caminho), esperado);
    const QString novo = dir.filePath("novo.txt");
    {
        text::ArquivoRegistros arq(novo);
        ASSERT_TRUE(arq.abre());
        ASSERT_TRUE(arq.grava(lf, {"x"}));
        EXPECT_FALSE(arq.grava(kEvento, {"123"}));
        EXPECT_FALSE(arq.conclui());
    }
    EXPECT_FALSE(QFile::exists(novo));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ArqFolha07.txt"});

    const QString semPasta = dir.filePath("nao/existe.txt");
    text::ArquivoRegistros ruim(semPasta);
    EXPECT_FALSE(ruim.abre());
    EXPECT_TRUE(ruim.erro().contains(QDir::toNativeSeparators(semPasta))) << ruim.erro().toStdString();
    EXPECT_FALSE(ruim.grava(lf, {"a"}));
    EXPECT_FALSE(ruim.conclui());
    EXPECT_FALSE(QFile::exists(semPasta));
}

// Records built in place in one block give MontaRegistro's bytes, refuse what it refuses,
// and a day undone leaves the records before it.
TEST(RegistroFixoTest, BlockOfRecordsInPlaceEqualsTheBuilder) {
    const struct {
        QStringList valores;  // as MontaRegistro takes them; the block puts them one by one
    } casos[] = {
        {{"10", "123", "032024", "7", "01", "150", "2", "João da Silva", "12,50"}},
        {{"10", "", "", "", "", "", "", "", ""}},        // empty fields: blanks and zeros
        {{"1", "0", "0", "0", "0", "0", "0", "a→b", "0"}},  // outside the code page
    };
    text::BlocoRegistros b;
    for (const auto& c : casos) {
        b.novo(kEvento);
        for (int i = 0; i < c.valores.size(); ++i)
            EXPECT_TRUE(b.campo(i, c.valores[i]));
    }
    ASSERT_EQ(b.registros(), 3);
    QByteArray esperado;
    for (const auto& c : casos)
        esperado += text::MontaRegistro(kEvento, c.valores) + "\r\n";
    EXPECT_EQ(b.bytes().toByteArray(), esperado);
    EXPECT_EQ(b.registro(1).toByteArray(), text::MontaRegistro(kEvento, {"10"}) + "\r\n");

    // Numbers as their digits; one wider than its field is refused with MontaRegistro's
    // message, and the fields after it stay unput.
    b.novo(kEvento);
    EXPECT_TRUE(b.numero(1, 42));
    EXPECT_TRUE(b.campo(4, 'X'));
    EXPECT_EQ(b.registro(3).toByteArray(),
              text::MontaRegistro(kEvento, {"", "42", "", "", "X"}) + "\r\n");
    EXPECT_FALSE(b.numero(3, 12345));
    EXPECT_FALSE(b.campo(8, QStringView(u"1")));
    QString erro;
    text::MontaRegistro(kEvento, {"", "", "", "12345"}, &erro);
    EXPECT_EQ(b.erro(), erro);
    EXPECT_FALSE(erro.isEmpty());

    b.desfaz(2);
    EXPECT_EQ(b.registros(), 2);
    EXPECT_EQ(b.bytes().toByteArray(), esperado.left(2 * (kEvento.tamanho() + 2)));
    b.limpa();
    EXPECT_EQ(b.registros(), 0);
    EXPECT_TRUE(b.erro().isEmpty());
}
