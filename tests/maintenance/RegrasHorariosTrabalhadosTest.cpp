#include "maintenance/RegrasHorariosTrabalhados.h"
#include <gtest/gtest.h>

using namespace manutencao;

// VerHHora and the panel's box text as the save takes them, one table: what the box holds,
// the slot's punch, and what the save writes (nothing: the save is refused).
TEST(RegrasHorariosTrabalhados, PanelTextAndVerHHoraAsTheSaveWritesThem) {
    const struct {
        const char* caixa;
        const char* punch;
        const char* gravado;  // nullptr: refused
    } casos[] = {
        {"  :  ", "     ", "     "},
        {"  :30", "     ", "     "},   // blank hours drop the minutes
        {"08:30", "08.30", "08.30"},
        {" 8:30", " 8.30", "08.30"},
        {"25:75", "25.75", nullptr},   // no time of day
        {"23:59", "23.59", "23.59"},
        {"12:  ", "12.  ", nullptr},   // "12." once trimmed: short with digits
        {"12:3 ", "12.3 ", "12.30"},
    };
    for (const auto& c : casos) {
        const QString p = PunchDaCaixa(QString::fromLatin1(c.caixa));
        EXPECT_EQ(p, QString::fromLatin1(c.punch)) << c.caixa;
        const auto g = VerHHora(p);
        EXPECT_EQ(g.has_value(), c.gravado != nullptr) << c.caixa;
        if (g && c.gravado) EXPECT_EQ(*g, QString::fromLatin1(c.gravado)) << c.caixa;
    }
    const struct {
        const char* texto;
        const char* gravado;
    } textos[] = {
        {"08.30", "08.30"}, {"08:00", "08:00"}, {"8.30", "08.30"}, {" 8.30", "08.30"},
        {"12.3", "12.30"},  {"", "     "},      {"     ", "     "}, {".", "     "},   {"  :  ", "     "},
        {"1230", nullptr},  {"8.3", nullptr},   {"12.", nullptr},   {"123456", nullptr}, {"7", nullptr},
        // What the calculation cannot read as a time of day is refused, not stored.
        {"8 .30", nullptr}, {"8 :00", nullptr}, {"17:75", nullptr}, {"ab:12", nullptr}, {"12. 5", nullptr},
        {"xx.xx", nullptr}, {"24.00", nullptr}, {"00.00", "00.00"}, {"23.59", "23.59"},
    };
    for (const auto& t : textos) {
        const auto g = VerHHora(QString::fromLatin1(t.texto));
        EXPECT_EQ(g.has_value(), t.gravado != nullptr) << t.texto;
        if (g && t.gravado) EXPECT_EQ(*g, QString::fromLatin1(t.gravado)) << t.texto;
    }
    EXPECT_EQ(CaixaDoPunch(QStringLiteral("13.05")), QStringLiteral("13:05"));
    EXPECT_EQ(CaixaDoPunch(QString()), QStringLiteral("  :  "));
}

// A day row through the working row and back: the marks "S"/other to "X"/" ", and "S", "X"
// or "*" back to "S" (blank, "N" or any other to "N"); an untouched day comes back equal, so the save writes nothing of it;
// only the mapped columns change; a refused text names the day and the column and leaves
// the day as it was.
TEST(RegrasHorariosTrabalhados, DayRowToWorkingRowAndBack) {
    Apontamento d;
    d.CodigoEmpresa = 1;
    d.CodigoEmpregado = 123;
    d.DataApontamento = QDate(2023, 12, 31);
    d.DiaSemana = QStringLiteral("Dom");
    d.Feriado = QStringLiteral("S");
    d.Folga = QStringLiteral("N");
    d.Ferias = QString();
    d.Horario = {QStringLiteral("08:00"), QStringLiteral("12:00"), QStringLiteral("     "), QString()};
    d.Apont[0] = QStringLiteral("08.02");
    d.ApontOrig[0] = QStringLiteral("08.01");
    d.ApontJus[1] = 7;
    d.FuncaoRelogio = QStringLiteral("*AB");
    d.Observacoes = QStringLiteral("OBS");
    d.atual.Faltas = 100;

    LinhaTrabalho l = LinhaDoDia(d);
    EXPECT_EQ(l.Feriado + l.Folga + l.Ferias, QStringLiteral("X  "));
    EXPECT_EQ(l.Apont[1], QStringLiteral("     "));
    EXPECT_EQ(l.ApontOrig[0], QStringLiteral("08.01"));
    Apontamento volta = d;
    ASSERT_FALSE(AplicaLinha(l, volta));
    Apontamento esperado = d;
    esperado.Ferias = QStringLiteral("N");  // a mark stored as other than "S" comes back "N"
    EXPECT_EQ(volta, esperado);

    l.Folga = QStringLiteral("x");
    l.Horario[3] = QStringLiteral("17:00");
    l.Apont[1] = QStringLiteral("12.00");
    l.ApontJus[1] = 0;
    l.ApontOrig[0] = QStringLiteral("99.99");  // shown only: never written back
    ASSERT_FALSE(AplicaLinha(l, volta));
    esperado.Folga = QStringLiteral("S");
    esperado.Horario[3] = QStringLiteral("17:00");
    esperado.Apont[1] = QStringLiteral("12.00");
    esperado.ApontJus[1] = 0;
    EXPECT_EQ(volta, esperado);

    for (const auto& [marca, gravada] : {std::pair{"N", "N"}, {"n", "N"}, {" ", "N"}, {"*", "S"}, {"S", "S"},
                                         {"X", "S"}, {"Y", "N"}}) {
        l.Feriado = QString::fromLatin1(marca);
        Apontamento m = volta;
        ASSERT_FALSE(AplicaLinha(l, m));
        EXPECT_EQ(m.Feriado, QString::fromLatin1(gravada)) << marca;
    }
    l.Feriado = QStringLiteral("X");

    l.Apont[2] = QStringLiteral("1230");
    const auto recusa = AplicaLinha(l, volta);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->coluna, QStringLiteral("Apont03"));
    EXPECT_TRUE(recusa->mensagem().contains(QStringLiteral("31/12/2023"))) << recusa->mensagem().toStdString();
    EXPECT_EQ(volta, esperado);
}

// Where the grid's current cell may rest, by case: A (MAVETO in its companies, QZ), B (clock
// "M"), C (any other clock).
TEST(RegrasHorariosTrabalhados, ColumnGuardCases) {
    Variante nenhuma, maveto, qz;
    maveto.maveto = true;
    qz.qz = true;
    EXPECT_EQ(CasoDaGuarda(nenhuma, 1, QStringLiteral("E")), CasoGuarda::C);
    EXPECT_EQ(CasoDaGuarda(nenhuma, 1, QStringLiteral("M")), CasoGuarda::B);
    EXPECT_EQ(CasoDaGuarda(qz, 1, QStringLiteral("M")), CasoGuarda::A);
    EXPECT_EQ(CasoDaGuarda(maveto, 52, QStringLiteral("E")), CasoGuarda::A);
    EXPECT_EQ(CasoDaGuarda(maveto, 10, QStringLiteral("M")), CasoGuarda::B);
    EXPECT_TRUE(LayoutAlto(nenhuma, 1, QStringLiteral("M")));
    EXPECT_FALSE(LayoutAlto(maveto, 10, QStringLiteral("E")));
    EXPECT_TRUE(LayoutAlto(maveto, 81, QStringLiteral("E")));

    const struct {
        CasoGuarda caso;
        int de, para;
    } casos[] = {
        {CasoGuarda::C, 15, 4}, {CasoGuarda::C, 35, 4}, {CasoGuarda::C, 10, 10}, {CasoGuarda::C, 2, 4},
        {CasoGuarda::B, 15, 15}, {CasoGuarda::B, 35, 35}, {CasoGuarda::B, 3, 4},  {CasoGuarda::B, 8, 8},
        {CasoGuarda::A, 8, 11},  {CasoGuarda::A, 3, 4},   {CasoGuarda::A, 5, 5},  {CasoGuarda::A, 35, 35},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ColunaGuardada(c.caso, c.de), c.para) << int(c.caso) << " " << c.de;
        EXPECT_EQ(ColunaGuardada(c.caso, c.para), c.para);  // where it moves it stays
    }
}

// The name search: a prefix, "%" anywhere, letter case ignored, nothing found.
TEST(RegrasHorariosTrabalhados, NameSearch) {
    const QVector<EmpregadoManutencao> l = {
        {1, {}, QStringLiteral("ANA SOUZA"), {}, {}},
        {2, {}, QStringLiteral("BRUNO LIMA"), {}, {}},
        {3, {}, QStringLiteral("MARIA BRUNA"), {}, {}},
    };
    EXPECT_EQ(ProcuraNome(l, QStringLiteral("bru")), 1);
    EXPECT_EQ(ProcuraNome(l, QStringLiteral("BRU%")), 1);
    EXPECT_EQ(ProcuraNome(l, QStringLiteral("%bruna")), 2);
    EXPECT_EQ(ProcuraNome(l, QStringLiteral("  ")), 0);
    EXPECT_EQ(ProcuraNome(l, QStringLiteral("%S%ZA")), 0);
    EXPECT_EQ(ProcuraNome(l, QStringLiteral("ZE")), -1);
    EXPECT_EQ(ProcuraNome({}, QStringLiteral("A")), -1);
    EXPECT_EQ(ItemEmpregado(123, QStringLiteral("ANA")), QStringLiteral("   123-ANA"));
    EXPECT_EQ(ItemJustificativa(7, QStringLiteral("MEDICO")), QStringLiteral("   7-MEDICO"));
    EXPECT_EQ(CodigoInicial(QStringLiteral("   123-ANA"), 6), 123);
    EXPECT_EQ(CodigoInicial(QStringLiteral("12345"), 4), 1234);
    EXPECT_EQ(CodigoInicial(QStringLiteral(" "), 4), 0);
}
