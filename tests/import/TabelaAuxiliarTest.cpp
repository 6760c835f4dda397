/*
 * Checks the staging of punches: loading sorts the rows by badge, date, time and line, and carrega
 * also works out Salto, the minutes since the badge's previous punch. carregaLinhas takes rows
 * that already carry a Salto and keeps it. Once loaded, the rows of a badge are contiguous, which
 * is what lets faixa return them as a range of indexes and marcaTomada address one row. A staging
 * is numeric or text by its constructor argument, and that choice decides which badge field orders
 * the rows. Other tests cover the fixed-width text that the fields are held in.
 */
#include "import/TabelaAuxiliar.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <limits>
#include <utility>

using namespace importacao;

namespace {

// chave is the line of the punch in its file, the last key of the order.
MarcacaoLida punch(qint32 cracha, const char* data, const char* hora, qint64 chave) {
    MarcacaoLida m;
    m.Cracha = cracha;
    m.Data = QString::fromLatin1(data);
    m.Hora = QString::fromLatin1(hora);
    m.Chave = chave;
    return m;
}

struct Esperado {
    qint32 cracha;
    const char* data;
    const char* hora;
    qint64 salto;
};

// The assertion on the size returns from this helper alone; the calling test goes on after it.
void confere(const TabelaAuxiliar& t, const QVector<Esperado>& esperado) {
    ASSERT_EQ(t.quantidade(), esperado.size());
    for (int i = 0; i < esperado.size(); ++i) {
        SCOPED_TRACE(i);
        const LinhaAuxiliar l = t.linha(i);
        EXPECT_EQ(l.marcacao.Cracha, esperado[i].cracha);
        EXPECT_EQ(l.marcacao.Data, QString::fromLatin1(esperado[i].data));
        EXPECT_EQ(l.marcacao.Hora, QString::fromLatin1(esperado[i].hora));
        EXPECT_EQ(l.Salto, esperado[i].salto);
    }
}

} // namespace

// The worked example of the gaps: across midnight and across a day without punches.
TEST(TabelaAuxiliar, GapsOfTheWorkedExample) {
    // The punches are given out of order, so the gaps come out right only if sorting comes first.
    // From 22.00 on the 2nd to 07.00 on the 4th is 33 hours, 1980 minutes; from 06.03 to 22.00 is
    // 957. The first punch has none before it and gets 9999.
    TabelaAuxiliar t;
    t.carrega({punch(7, "20240302", "06.03", 3), punch(7, "20240301", "22.00", 1),
               punch(7, "20240302", "06.00", 2), punch(7, "20240304", "07.00", 5),
               punch(7, "20240302", "22.00", 4)});
    confere(t, {{7, "20240301", "22.00", 9999},
                {7, "20240302", "06.00", 480},
                {7, "20240302", "06.03", 3},
                {7, "20240302", "22.00", 957},
                {7, "20240304", "07.00", 1980}});
}

TEST(TabelaAuxiliar, EachBadgeStartsAt9999AndRepeatsGetZero) {
    TabelaAuxiliar t;
    // Badges order as signed numbers, so -3 comes first. The gap restarts at each badge: 5 at
    // 12.00 is not measured from another badge's punch.
    t.carrega({punch(20, "20240301", "08.00", 1), punch(5, "20240301", "12.00", 2),
               punch(20, "20240301", "08.00", 3), punch(5, "20240301", "13.00", 4),
               punch(-3, "20240305", "09.00", 5)});
    confere(t, {{-3, "20240305", "09.00", 9999},
                {5, "20240301", "12.00", 9999},
                {5, "20240301", "13.00", 60},
                {20, "20240301", "08.00", 9999},
                {20, "20240301", "08.00", 0}});
    // Identical lines keep file order.
    EXPECT_EQ(t.linha(3).marcacao.Chave, 1);
    EXPECT_EQ(t.linha(4).marcacao.Chave, 3);
}

TEST(TabelaAuxiliar, TextBadgesOrderAsTexts) {
    TabelaAuxiliar t(true);
    auto texto = [](const char* cracha, const char* hora, qint64 chave) {
        // The numeric badge is 0 in these rows, so nothing but the text can tell them apart.
        MarcacaoLida m = punch(0, "20240301", hora, chave);
        m.CrachaTexto = QString::fromLatin1(cracha);
        return m;
    };
    t.carrega({texto("123", "08.00", 1), texto("0123", "09.00", 2), texto("123", "12.00", 3)});
    ASSERT_EQ(t.quantidade(), 3);
    EXPECT_EQ(t.linha(0).marcacao.CrachaTexto, QStringLiteral("0123"));
    EXPECT_EQ(t.linha(0).Salto, 9999);
    // "0123" and "123" are different badges as texts, though equal as numbers, so the second one
    // starts again at 9999.
    EXPECT_EQ(t.linha(1).Salto, 9999);
    EXPECT_EQ(t.linha(2).Salto, 240);
    const TabelaAuxiliar::Faixa f = t.faixa(QStringLiteral("123"));
    EXPECT_EQ(f.primeira, 1);
    EXPECT_EQ(f.fim, 3);
    // A prefix of a staged badge is not a match.
    EXPECT_TRUE(t.faixa(QStringLiteral("12")).vazia());
    // The kind of badge also decides the name of the table.
    EXPECT_EQ(t.tabela(), QStringLiteral("dnvAuxiliarPISApontamentos"));
}

// A staged field held in place keeps every character it was given up to its column's width
// (accents and signs of the code page included) and orders as the text does.
TEST(TabelaAuxiliar, StagedFieldsKeepTheirTextAndOrder) {
    // The samples include a null text, one that fills the 11 characters exactly, and the euro
    // sign, which is U+20AC and so outside Latin-1.
    const QString textos[] = {QString(), QStringLiteral(" "), QStringLiteral("0123"), QStringLiteral("123"),
                              QStringLiteral("12A"), QStringLiteral("Ação€"), QStringLiteral("12345678901"),
                              QStringLiteral("Zé")};
    for (const QString& a : textos) {
        const TextoFixo<11> x(a);
        EXPECT_EQ(x.toString(), a);
        EXPECT_EQ(x.size(), a.size());
        // Every text meets every other in both orders, and itself, so equality and order are
        // checked against QString's own.
        for (const QString& b : textos) {
            const TextoFixo<11> y(b);
            EXPECT_EQ(x == y, a == b) << a.toStdString() << " / " << b.toStdString();
            EXPECT_EQ(x < y, a < b) << a.toStdString() << " / " << b.toStdString();
            EXPECT_EQ(x.compare(y.vista()) < 0, a.compare(b) < 0);
        }
    }
    // A text longer than the width loses its end, not its beginning.
    EXPECT_EQ(TextoFixo<5>(QStringLiteral("123456")).toString(), QStringLiteral("12345"));
}

// The table holds each distinct text once for all its rows and fields: every row reads back
// with its own texts, whatever the rows beside it or its other fields hold.
TEST(TabelaAuxiliar, RowsReadBackWithTheirOwnTexts) {
    const QString textos[] = {QString(), QStringLiteral("1"), QStringLiteral("E"), QStringLiteral("Ação€"),
                              QStringLiteral("20240301"), QStringLiteral("08.00")};
    QVector<LinhaAuxiliar> dadas;
    // 36 rows are 6 times 6: k % 6 and k / 6 give every pair of badge text and direction once. The
    // clock and function use shifted indexes, and the time is sometimes "1", so the same text
    // turns up in different fields.
    for (int k = 0; k < 36; ++k) {
        LinhaAuxiliar l;
        l.marcacao = punch(k % 3, k % 2 ? "20240301" : "20240302", k % 4 ? "08.00" : "1", k + 1);
        l.marcacao.CrachaTexto = textos[k % 6];
        l.marcacao.Sentido = textos[(k / 6) % 6];
        l.marcacao.Relogio = textos[(k + 1) % 6];
        l.marcacao.Funcao = textos[(k / 6 + 2) % 6];
        l.Salto = k * 7;
        dadas.push_back(l);
    }
    for (bool crachaTexto : {false, true}) {
        TabelaAuxiliar t(crachaTexto);
        t.carregaLinhas(dadas);
        ASSERT_EQ(t.quantidade(), dadas.size());
        for (int i = 0; i < t.quantidade(); ++i) {
            const LinhaAuxiliar l = t.linha(i);
            // Loading reorders the rows, so the line number, given as k + 1, leads back to the row
            // as it was given.
            const MarcacaoLida& dada = dadas[l.marcacao.Chave - 1].marcacao;
            SCOPED_TRACE(l.marcacao.Chave);
            EXPECT_EQ(l.marcacao.Cracha, dada.Cracha);
            EXPECT_EQ(l.marcacao.CrachaTexto, dada.CrachaTexto);
            EXPECT_EQ(l.marcacao.Data, dada.Data);
            EXPECT_EQ(l.marcacao.Hora, dada.Hora);
            EXPECT_EQ(l.marcacao.Sentido, dada.Sentido);
            EXPECT_EQ(l.marcacao.Relogio, dada.Relogio);
            EXPECT_EQ(l.marcacao.Funcao, dada.Funcao);
            // The gaps are multiples of 7 unrelated to the times, so a recalculated gap would
            // show.
            EXPECT_EQ(l.Salto, dadas[l.marcacao.Chave - 1].Salto);
        }
    }
}

TEST(TabelaAuxiliar, BadgeRangesAndTakenMarks) {
    TabelaAuxiliar t;
    t.carrega({punch(1, "20240301", "08.00", 1), punch(2, "20240301", "08.00", 2),
               punch(2, "20240301", "17.00", 3), punch(4, "20240301", "08.00", 4)});
    // The range is half open: rows 1 and 2 belong to badge 2, and 3 is one past them.
    const TabelaAuxiliar::Faixa f = t.faixa(2);
    EXPECT_EQ(f.primeira, 1);
    EXPECT_EQ(f.fim, 3);
    // Badge 3 falls between staged badges and 9 after the last; both give an empty range.
    EXPECT_TRUE(t.faixa(3).vazia());
    EXPECT_TRUE(t.faixa(9).vazia());
    t.marcaTomada(2);
    EXPECT_EQ(t.linha(1).Salto, 9999);
    // The argument is a row index, not a badge: row 2 drops from its gap of 540 to 0 and row 1
    // keeps 9999.
    EXPECT_EQ(t.linha(2).Salto, 0);
    EXPECT_EQ(t.tabela(), QStringLiteral("dnvAuxiliarApontamentos"));
}

// However the rows come (the reader's, in line order, or a reused staging whose texts and
// lines may be in any form and order), they end in the order badge, date text, time text,
// line, for numeric and for text badges; a few rows, and more than several blocks of the
// staging's storage hold.
TEST(TabelaAuxiliar, RowsOfAnyFormOrderByBadgeDateTimeAndLine) {
    // The limits of qint32 are included: an end of range looked up as badge + 1 would overflow on
    // the last one.
    const qint32 crachas[] = {std::numeric_limits<qint32>::min(), -3, 0, 7, std::numeric_limits<qint32>::max()};
    const char* datas[] = {"20240229", "20240301", "19991231"};
    // 08.30 appears twice, giving rows equal in badge, date and time that only the line can order.
    const char* horas[] = {"23.59", "00.00", "08.30", "08.30"};
    auto linhas = [&](bool crachaTexto, int vezes) {
        QVector<LinhaAuxiliar> r;
        qint64 chave = qint64(1) << 40;  // beyond 32 bits
        for (int k = 0; k < vezes; ++k)
            for (const char* h : horas)
                for (qint32 c : crachas)
                    for (const char* d : datas) {
                        LinhaAuxiliar l;
                        l.marcacao = punch(crachaTexto ? 0 : c, d, h, ++chave);
                        // As texts the badges order differently: "2147483647" comes before "7".
                        if (crachaTexto) l.marcacao.CrachaTexto = QString::number(c);
                        // A copy of the line number, used below to see that the gap moved along
                        // with its row.
                        l.Salto = chave;
                        r.push_back(l);
                    }
        return r;
    };
    // What the compact order cannot take: a short date, a time with a blank, a letter, lines
    // out of order.
    enum Estranha { Nenhuma, DataCurta, HoraComBranco, Letra, LinhasForaDeOrdem, Fim };
    // One pass makes 4 x 5 x 3 = 60 rows, and 70 passes make 4200.
    for (const auto& [vezes, crachaTexto] : {std::pair{1, false}, {1, true}, {70, false}, {70, true}}) {
        for (const bool comoRelogio : {false, true})
        for (int estranha = Nenhuma; estranha < Fim; ++estranha) {
            SCOPED_TRACE(testing::Message() << "text badges " << crachaTexto << ", odd row " << estranha << ", "
                                            << vezes << " times the rows" << (comoRelogio ? ", in time order" : ""));
            QVector<LinhaAuxiliar> dadas = linhas(crachaTexto, vezes);
            if (comoRelogio) {
                // As a clock writes them: by date and time, the badges mixed, the lines in order.
                std::stable_sort(dadas.begin(), dadas.end(), [](const LinhaAuxiliar& a, const LinhaAuxiliar& b) {
                    const MarcacaoLida& x = a.marcacao;
                    const MarcacaoLida& y = b.marcacao;
                    return x.Data != y.Data ? x.Data < y.Data : x.Hora < y.Hora;
                });
                qint64 chave = 0;
                // Renumbered after the sort, so that the line rises with date and time.
                for (LinhaAuxiliar& l : dadas) l.marcacao.Chave = l.Salto = ++chave;
            }
            // One odd row among regular ones has to be enough to be handled correctly.
            MarcacaoLida& m = dadas[4].marcacao;
            switch (estranha) {
            case DataCurta: m.Data = QStringLiteral("2024031"); break;
            // A blank sorts below the digits, so " 8.00" goes before "00.00".
            case HoraComBranco: m.Hora = QStringLiteral(" 8.00"); break;
            case Letra: m.Data = QStringLiteral("2024030A"); break;
            // The numbers stay distinct but no longer rise with the position. Salto is not
            // swapped, so it still identifies the row.
            case LinhasForaDeOrdem: std::swap(m.Chave, dadas[50].marcacao.Chave); break;
            }
            // The expected order is worked out with QString's less-than, apart from the order of
            // the fixed-width fields.
            auto antes = [&](const LinhaAuxiliar& a, const LinhaAuxiliar& b) {
                const MarcacaoLida& x = a.marcacao;
                const MarcacaoLida& y = b.marcacao;
                if (crachaTexto ? x.CrachaTexto != y.CrachaTexto : x.Cracha != y.Cracha)
                    return crachaTexto ? x.CrachaTexto.toString() < y.CrachaTexto.toString() : x.Cracha < y.Cracha;
                if (x.Data != y.Data) return x.Data.toString() < y.Data.toString();
                if (x.Hora != y.Hora) return x.Hora.toString() < y.Hora.toString();
                // Line numbers are unique within a load, so no two rows tie and the expected order
                // is the only one possible.
                return x.Chave < y.Chave;
            };
            QVector<LinhaAuxiliar> esperadas = dadas;
            std::sort(esperadas.begin(), esperadas.end(), antes);
            TabelaAuxiliar t(crachaTexto);
            t.carregaLinhas(dadas);
            ASSERT_EQ(t.quantidade(), esperadas.size());
            for (int i = 0; i < esperadas.size(); ++i) {
                ASSERT_EQ(t.linha(i).marcacao.Chave, esperadas[i].marcacao.Chave) << "row " << i;
                ASSERT_EQ(t.linha(i).Salto, esperadas[i].Salto) << "row " << i;  // the row moved whole
            }
            // The ranges below are looked up by number, which does not apply to text badges.
            if (crachaTexto) continue;
            // Each badge's range, wherever the rows of a badge fall among the blocks.
            for (const qint32 c : crachas) {
                const TabelaAuxiliar::Faixa f = t.faixa(c);
                const auto doCracha = [&](const LinhaAuxiliar& l) { return l.marcacao.Cracha == c; };
                const auto primeira = std::find_if(esperadas.begin(), esperadas.end(), doCracha);
                // Counted from the sorted rows directly, so both the start and the length of the
                // range are checked without using the staging's own search.
                EXPECT_EQ(f.primeira, primeira - esperadas.begin()) << c;
                EXPECT_EQ(f.fim - f.primeira, std::count_if(esperadas.begin(), esperadas.end(), doCracha)) << c;
            }
        }
    }
}
