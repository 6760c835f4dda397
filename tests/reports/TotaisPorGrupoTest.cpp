// Totals by a list of grouping keys: groups close innermost first when a key changes.
#include "reports/TotaisPorGrupo.h"
#include <gtest/gtest.h>

// Inside the namespace rather than under a using-directive, which would reach the files
// compiled after this one in its batch (relatorios::MovimentoFolha beside the console's).
namespace relatorios {

TEST(TotaisPorGrupoTest, GroupsCloseInnermostFirstAndStartFromZero) {
    TotaisPorGrupo t(2, 2);  // company, structure
    QStringList fechados;
    t.aoFecharGrupo = [&](int nivel, const QString& chave, const Totais& tot) {
        QString cod;
        for (const auto& [c, v] : tot.porCodigo) cod += QStringLiteral(" %1=%2").arg(c).arg(v);
        fechados << QStringLiteral("%1:%2 %3/%4 n%5%6")
                        .arg(nivel).arg(chave).arg(tot.figuras[0]).arg(tot.figuras[1])
                        .arg(tot.linhas).arg(cod);
    };
    t.soma({"1", "A"}, {10, 1});
    t.somaCodigo(QStringLiteral("23"), 150);
    t.soma({"1", "A"}, {5});  // fewer figures: the rest add nothing
    t.soma({"1", "B"}, {1, 1});
    t.somaCodigo(QStringLiteral("50"), 60);
    t.somaCodigo(QStringLiteral("23"), 30);
    t.soma({"2", "B"}, {2, 2});  // same inner key under another outer key: both close
    t.fecha();
    EXPECT_EQ(fechados, (QStringList{
                            "1:A 15/1 n2 23=150",
                            "1:B 1/1 n1 50=60 23=30",
                            "0:1 16/2 n3 23=180 50=60",
                            "1:B 2/2 n1",
                            "0:2 2/2 n1",
                        }));
    EXPECT_EQ(t.geral().figuras, (std::vector<double>{18, 4}));
    EXPECT_EQ(t.geral().linhas, 4);
    EXPECT_EQ(t.geral().codigo(QStringLiteral("23")), 180);
    EXPECT_EQ(t.geral().codigo(QStringLiteral("99")), 0);
}

TEST(TotaisPorGrupoTest, CodesAreNotLimitedInNumber) {
    TotaisPorGrupo t(0, 0);  // general totals only
    t.soma({}, {});
    for (int c = 1; c <= 40; ++c) t.somaCodigo(QString::number(c), c);
    ASSERT_EQ(t.geral().porCodigo.size(), 40u);
    EXPECT_EQ(t.geral().porCodigo[30], (std::pair<QString, double>(QStringLiteral("31"), 31)));
    int chamadas = 0;
    t.aoFecharGrupo = [&](int, const QString&, const Totais&) { ++chamadas; };
    t.fecha();
    EXPECT_EQ(chamadas, 0);
}

} // namespace relatorios
