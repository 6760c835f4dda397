// The period calendar the import and the calculation ask day by day.
#include "core/CalendarioPeriodo.h"
#include "core/Globals.h"
#include "support/BancoDoPrograma.h"
#include <gtest/gtest.h>

namespace {

QDate D(const char* t) { return QDate::fromString(QString::fromLatin1(t), "yyyyMMdd"); }

class DbCalendarioPeriodo : public ::testing::Test {
protected:
    void SetUp() override {
        m_db = std::make_unique<testdb::BancoDoPrograma>();
        for (const char* d : {"20240301", "20240401"})
            gConexao.exec("Insert into dnvFeriadosNacionais (DataFeriado) values (?)", {d});
        using Regional = std::pair<int, const char*>;
        for (auto [e, d] : std::initializer_list<Regional>{{1, "20240301"}, {1, "20240305"},
                                                           {2, "20240306"}})
            gConexao.exec("Insert into dnvFeriadosRegionais (CodigoEmpresa, DataFeriado) "
                          "values (?, ?)", {e, d});
        struct { int e, f; const char* d; } folgas[] = {
            {1, 25, "20240306"}, {1, 26, "20240307"}, {2, 25, "20240308"}, {1, 25, "20240402"}};
        for (const auto& f : folgas)
            gConexao.exec("Insert into dnvEscalaFolga (CodigoEmpresa, CodigoEmpregado, DataFolga) "
                          "values (?, ?, ?)", {f.e, f.f, f.d});
    }
    std::unique_ptr<testdb::BancoDoPrograma> m_db;
};

} // namespace

TEST_F(DbCalendarioPeriodo, OneCompany) {
    CalendarioPeriodo c;
    c.Carrega(gConexao, D("20240301"), D("20240331"), 1);
    EXPECT_TRUE(c.Feriado(1, D("20240301")));   // national and regional both
    EXPECT_TRUE(c.FeriadoNacional(D("20240301")));
    EXPECT_TRUE(c.Feriado(1, D("20240305")));   // regional of the company
    EXPECT_FALSE(c.FeriadoNacional(D("20240305")));
    EXPECT_FALSE(c.Feriado(1, D("20240306")));  // another company's
    EXPECT_FALSE(c.Feriado(2, D("20240306")));  // that company was not loaded
    EXPECT_TRUE(c.Feriado(2, D("20240301")));   // a national holiday holds for every company
    EXPECT_FALSE(c.Feriado(1, D("20240401")));  // outside the period

    EXPECT_TRUE(c.Folga(1, 25, D("20240306")));
    EXPECT_FALSE(c.Folga(1, 25, D("20240307")));  // another employee's day off
    EXPECT_TRUE(c.Folga(1, 26, D("20240307")));
    EXPECT_FALSE(c.Folga(1, 25, D("20240308")));  // the same code in another company
    EXPECT_FALSE(c.Folga(1, 25, D("20240402")));  // outside the period
}

TEST_F(DbCalendarioPeriodo, EveryCompany) {
    CalendarioPeriodo c;
    c.Carrega(gConexao, D("20240301"), D("20240402"));
    EXPECT_TRUE(c.Feriado(2, D("20240306")));
    EXPECT_FALSE(c.Feriado(1, D("20240306")));
    EXPECT_TRUE(c.Feriado(3, D("20240401")));
    EXPECT_TRUE(c.Folga(2, 25, D("20240308")));
    EXPECT_TRUE(c.Folga(1, 25, D("20240402")));
    EXPECT_FALSE(c.Folga(2, 26, D("20240307")));
    // A new load replaces the previous one.
    c.Carrega(gConexao, D("20240401"), D("20240430"), 2);
    EXPECT_FALSE(c.Folga(1, 25, D("20240402")));
    EXPECT_FALSE(c.Feriado(2, D("20240306")));
    EXPECT_TRUE(c.Feriado(2, D("20240401")));
}
