/*
 * Classifies one fixed day against small in-memory tables of holidays, days off and leaves, and
 * checks the marks, the reason code, the schedule and the day text that result. Each case builds
 * its own tables, runs Classifica on a fresh day, and then runs AcertaObservacoes on that same
 * day. The order matters, because the second call rewrites the text the first one left, and both
 * states are compared.
 */
#include "PassosTeste.h"
#include "import/ClassificacaoDia.h"
#include <gtest/gtest.h>

using namespace passos;

namespace {

// The leave dates in the cases are offsets from this day, so the edges of a leave can be read as
// 0, -1 or +1 days.
const QDate kDia(2024, 3, 5);

// Builds a leave row. A retorno of std::nullopt means the leave is still open; empresa stays 1
// except in the case about another company's employee.
AfastamentoExecucao Afastamento(int empregado, QDate saida, std::optional<QDate> retorno, const char* motivo,
                                  int empresa = 1) {
    AfastamentoExecucao a;
    a.CodigoEmpresa = empresa;
    a.CodigoEmpregado = empregado;
    a.DataSaida = saida;
    a.DataRetorno = retorno;
    a.MotivoAfastamento = QString::fromLatin1(motivo);
    return a;
}

} // namespace

// Trailing blanks are part of the comparison: "AF.DOENCA" is filled up to 15 characters. A code
// without a text of its own is appended to "AF.P/ MOTIVO:", so "10" ends in ":10" and an empty
// code stops at the colon.
TEST(ClassificacaoDia, LeaveTextsKeepTheirPositions) {
    const struct {
        const char* motivo;
        const char* texto;
    } casos[] = {
        {"02", "AF.ACID.TRABALH"}, {"03", "AF.SERV.MILITAR"}, {"04", "AF.LIC.GESTANTE"},
        {"05", "AF.DOENCA      "}, {"06", "AF.S/ATIVIDADE "}, {"07", "AF.P/+1 MOTIVO"},
        {"08", "FERIAS         "}, {"10", "AF.P/ MOTIVO:10"}, {"01", "AF.P/ MOTIVO:01"},
        {"", "AF.P/ MOTIVO:"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motivo);
        EXPECT_EQ(ClassificacaoDia::TextoAfastamento(QString::fromLatin1(c.motivo)), QLatin1String(c.texto));
    }
}

// Both ends of a leave count: one that returns on kDia still covers it, one that returned the day
// before does not. Of two leaves covering the day, the earlier departure wins whatever the row
// order: "03" from day -5 beats "08" from day -1, so no vacation mark is set either.
TEST(ClassificacaoDia, MarksAndTheStoredText) {
    struct Caso {
        const char* caso;
        bool nacional, regional, folga;
        std::vector<AfastamentoExecucao> afastamentos;
        const char* feriado;
        const char* folgaMarca;
        const char* ferias;
        const char* texto;     // after the classification
        const char* gravado;   // as the day record stores it
        const char* motivo;
        bool semHorario;
    } casos[] = {
        {"plain day", false, false, false, {}, "N", "N", "N", "", "", "", false},
        {"national and regional holiday", true, true, false, {}, "S", "N", "N", "FERIADO", "FERIADO", "", false},
        {"regional holiday", false, true, false, {}, "S", "N", "N", "FERIADO", "FERIADO", "", false},
        {"holiday and day off", true, false, true, {}, "S", "S", "N", "FOLGA", "FOLGA", "", true},
        {"holiday in an illness leave", true, false, false, {Afastamento(10, kDia.addDays(-3), kDia, "05")},
         "S", "N", "N", "AF.DOENCA      ", "FERIADO", "05", false},
        {"illness leave only", false, false, false, {Afastamento(10, kDia, std::nullopt, "05")}, "N", "N", "N",
         "AF.DOENCA      ", "AF.DOENCA      ", "05", false},
        {"vacation on a day off", false, false, true, {Afastamento(10, kDia, kDia, "08")}, "N", "S", "S",
         "FERIAS         ", "FERIAS", "08", true},
        {"leave returning that day", false, false, false, {Afastamento(10, kDia.addDays(-9), kDia, "02")}, "N",
         "N", "N", "AF.ACID.TRABALH", "AF.ACID.TRABALH", "02", false},
        {"open leave", false, false, false, {Afastamento(10, kDia.addDays(-90), std::nullopt, "04")}, "N", "N",
         "N", "AF.LIC.GESTANTE", "AF.LIC.GESTANTE", "04", false},
        {"leave ended the day before", false, false, false,
         {Afastamento(10, kDia.addDays(-9), kDia.addDays(-1), "05")}, "N", "N", "N", "", "", "", false},
        {"leave starting the day after", false, false, false, {Afastamento(10, kDia.addDays(1), std::nullopt, "05")},
         "N", "N", "N", "", "", "", false},
        {"the leave that began first decides", false, false, false,
         {Afastamento(10, kDia.addDays(-1), std::nullopt, "08"), Afastamento(10, kDia.addDays(-5), kDia, "03")},
         "N", "N", "N", "AF.SERV.MILITAR", "AF.SERV.MILITAR", "03", false},
        {"another employee's leave", false, false, false, {Afastamento(11, kDia, kDia, "05")}, "N", "N", "N", "",
         "", "", false},
        {"same employee code in another company", false, false, false, {Afastamento(10, kDia, kDia, "05", 2)}, "N",
         "N", "N", "", "", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        TabelasImportacao tabelas;
        if (c.nacional) tabelas.calendario.AdicionaFeriadoNacional(kDia);
        if (c.regional) tabelas.calendario.AdicionaFeriadoRegional(1, kDia);
        if (c.folga) tabelas.calendario.AdicionaFolga(1, 10, kDia);
        // Another company's and another day's rows mark nothing.
        tabelas.calendario.AdicionaFeriadoRegional(2, kDia);
        tabelas.calendario.AdicionaFolga(2, 10, kDia);
        tabelas.calendario.AdicionaFolga(1, 10, kDia.addDays(1));
        tabelas.defineAfastamentos(QVector<AfastamentoExecucao>(c.afastamentos.begin(), c.afastamentos.end()));
        DadosDia d;
        d.data = kDia;
        d.mHorarioDia = Tempos("08:00", "12:00", "13:00", "17:00");
        ClassificacaoDia(tabelas).Classifica(Empregado(10), d);
        EXPECT_EQ(d.mFeriado, QLatin1String(c.feriado));
        EXPECT_EQ(d.mFolga, QLatin1String(c.folgaMarca));
        EXPECT_EQ(d.mFerias, QLatin1String(c.ferias));
        EXPECT_EQ(d.mObservacoes, QLatin1String(c.texto));
        EXPECT_EQ(d.mMotivoAfastamento, QLatin1String(c.motivo));
        // The schedule is blanked on a day off; a holiday or a leave by itself keeps its four
        // times.
        EXPECT_EQ(d.mHorarioDia, c.semHorario ? Tempos("", "", "", "") : Tempos("08:00", "12:00", "13:00", "17:00"));
        // The marks now override the leave text: a holiday inside an illness leave goes from
        // "AF.DOENCA      " to "FERIADO", and a vacation loses its padding. Without a mark the
        // padded text stays as it is.
        ClassificacaoDia::AcertaObservacoes(d);
        EXPECT_EQ(d.mObservacoes, QLatin1String(c.gravado));
    }
}
