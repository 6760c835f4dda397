#include "calculation/faixas/FaixasHorasExtras.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <string>

using namespace faixas;

namespace {

// A day of March 2024 (the 1st is a Friday) from words: the day of the month first, then
// "he=", "ent=", "int=", "sai=", "adn=" (minutes of HorasExtras, its segments and AdicNoturno),
// "o.he=", "o.sai=" (their originals), "bat=22.00,06.10" (Apont; "o.bat=" ApontOrig),
// "pares=9" (every pair holds 9 minutes of event 9), the marks "Folga", "Ferias", "Feriado"
// ("Folga=s" for another value) and "*" (a hazard-duty day).
Apontamento DiaFaixas(const char* spec) {
    static const char* const semana[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    const QStringList partes = QString::fromUtf8(spec).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Apontamento a;
    a.CodigoEmpregado = 7;
    a.DataApontamento = QDate(2024, 3, partes.value(0).toInt());
    a.DiaSemana = QLatin1String(semana[a.DataApontamento.dayOfWeek() % 7]);
    a.Folga = a.Ferias = a.Feriado = QStringLiteral("N");
    for (const QString& p : partes.mid(1)) {
        const QString chave = p.section(QLatin1Char('='), 0, 0);
        const QString valor = p.section(QLatin1Char('='), 1);
        auto batidas = [&](std::array<TextoCurto, 24>& b) {
            const QStringList l = valor.split(QLatin1Char(','));
            for (int k = 0; k < l.size(); ++k) b[size_t(k)] = l[k];
        };
        if (chave == QLatin1String("he")) a.atual.HorasExtras = valor.toInt();
        else if (chave == QLatin1String("ent")) a.atual.HorasExtrasEnt = valor.toInt();
        else if (chave == QLatin1String("int")) a.atual.HorasExtrasInt = valor.toInt();
        else if (chave == QLatin1String("sai")) a.atual.HorasExtrasSai = valor.toInt();
        else if (chave == QLatin1String("adn")) a.atual.AdicNoturno = valor.toInt();
        else if (chave == QLatin1String("o.he")) a.original.HorasExtras = valor.toInt();
        else if (chave == QLatin1String("o.sai")) a.original.HorasExtrasSai = valor.toInt();
        else if (chave == QLatin1String("bat")) batidas(a.Apont);
        else if (chave == QLatin1String("o.bat")) batidas(a.ApontOrig);
        else if (chave == QLatin1String("pares")) {
            a.HorasExtrasQtd.fill(valor.toInt());
            a.HorasExtrasEve.fill(valor.toInt());
        } else if (chave == QLatin1String("*")) a.FuncaoRelogio = QStringLiteral("*");
        else {
            const QString marca = valor.isEmpty() ? QStringLiteral("S") : valor;
            if (chave == QLatin1String("Folga")) a.Folga = marca;
            else if (chave == QLatin1String("Ferias")) a.Ferias = marca;
            else if (chave == QLatin1String("Feriado")) a.Feriado = marca;
            else ADD_FAILURE() << "unknown word " << p.toStdString();
        }
    }
    return a;
}

std::vector<Apontamento> Dias(std::initializer_list<const char*> specs) {
    std::vector<Apontamento> v;
    for (const char* s : specs) v.push_back(DiaFaixas(s));
    return v;
}

TabelaEventosApontamento Tabela(int codigo, const char* criterio, int noturno = 0) {
    TabelaEventosApontamento t;
    t.codigo = codigo;
    t.criterioHE = QString::fromLatin1(criterio);
    t.evAdicionalNoturno = noturno;
    return t;
}

// Limits in hours and whole-day events of a set's six bands.
void Bandas(TabelaEventosApontamento& t, DiaHE d, std::array<double, 6> limites, std::array<int, 6> eventos) {
    for (size_t n = 0; n < 6; ++n) {
        t.faixas[d][n].limite.centesimos = std::llround(limites[n] * 100);
        t.faixas[d][n].evento = eventos[n];
    }
}
void Segmentos(TabelaEventosApontamento& t, DiaHE d, std::array<int, 6> ent, std::array<int, 6> inte,
               std::array<int, 6> sai) {
    for (size_t n = 0; n < 6; ++n) {
        t.faixas[d][n].eventoEntrada = ent[n];
        t.faixas[d][n].eventoIntervalo = inte[n];
        t.faixas[d][n].eventoSaida = sai[n];
    }
}
std::array<int, 6> Eventos(int primeiro) {
    return {primeiro, primeiro + 1, primeiro + 2, primeiro + 3, primeiro + 4, primeiro + 5};
}

// "150:120 151:90": the overtime table in its order.
std::string Tabela(const ResultadoFaixas& r) {
    std::string s;
    for (const EventoHE& e : r.eventosHE)
        s += (s.empty() ? "" : " ") + std::to_string(e.evento) + ":" + std::to_string(e.minutos);
    return s;
}
// "120/150 90/151 0/0 0/0": the four pairs, minutes/event.
std::string Pares(const std::array<std::int64_t, 4>& q, const std::array<int, 4>& e) {
    std::string s;
    for (size_t k = 0; k < 4; ++k)
        s += (k ? " " : "") + std::to_string(q[k]) + "/" + std::to_string(e[k]);
    return s;
}
std::string Pares(const Apontamento& a) { return Pares(a.HorasExtrasQtd, a.HorasExtrasEve); }
std::string Pares(const ParesFaixa& p) { return Pares(p.qtd, p.eve); }
// "Sem=120 SaiSem=180 Sab=60": the accumulators that are not 0.
std::string Acumuladores(const AcumuladoresHE& a) {
    std::string s;
    for (size_t d = 0; d < 5; ++d) {
        const std::string x = kSufixosFaixas[d];
        const std::pair<const char*, std::int64_t> v[] = {
            {"", a.mHE[d]}, {"Ent", a.mHEEnt[d]}, {"Int", a.mHEInt[d]}, {"Sai", a.mHESai[d]}, {"Per", a.mHEPer[d]}};
        for (const auto& [nome, m] : v)
            if (m != 0) s += (s.empty() ? "" : " ") + std::string(nome) + x + "=" + std::to_string(m);
    }
    return s;
}

ResultadoFaixas Classifica(std::vector<Apontamento>& dias, const std::vector<TabelaEventosApontamento>& tabelas,
                           const OpcoesFaixas& o = {}, const EmpregadoFaixas& e = {}, int codigo = 1) {
    ResultadoFaixas r;
    ClassificaEmpregado(dias, tabelas, codigo, e, o, r);
    return r;
}

} // namespace

// The band split of one weekday under the daily criterion: each band as long as its own
// limit, 0-minute bands still entering the table, the rest above band 6 on band 1's event;
// the pairs hold the whole of the day's overtime (bands 5 and 6 and the rest in the first
// free pair, the fourth pair adding what finds none).
TEST(FaixasHorasExtras, DailyBandSplit) {
    const struct {
        const char* nome;
        std::array<double, 6> limites;
        std::array<int, 6> eventos;
        int minutos;
        const char* tabela;
        const char* pares;
    } casos[] = {
        {"210", {2, 2, 0, 0, 0, 0}, Eventos(150), 210, "150:120 151:90", "120/150 90/151 0/0 0/0"},
        {"360", {2, 3, 10, 0, 0, 0}, Eventos(150), 360, "150:120 151:180 152:60", "120/150 180/151 60/152 0/0"},
        {"at the limit", {2, 2, 0, 0, 0, 0}, Eventos(150), 120, "150:120", "120/150 0/0 0/0 0/0"},
        {"121", {2, 2, 0, 0, 0, 0}, Eventos(150), 121, "150:120 151:1", "120/150 1/151 0/0 0/0"},
        {"200 rest", {2, 0, 0, 0, 0, 0}, {150, 0, 0, 0, 0, 0}, 200, "150:200 0:0", "120/150 80/150 0/0 0/0"},
        {"every limit 0", {0, 0, 0, 0, 0, 0}, Eventos(101), 90, "101:90 102:0 103:0 104:0 105:0 106:0",
         "90/101 0/102 0/103 0/104"},
        {"hundredths half up", {0.01, 1.75, 0, 0, 0, 0}, Eventos(150), 120,
         "150:15 151:105 152:0 153:0 154:0 155:0", "1/150 105/151 14/150 0/153"},
        {"sixth 2.5 is 2", {0, 0, 0, 0, 0, 2.5}, Eventos(101), 300, "101:180 102:0 103:0 104:0 105:0 106:120",
         "120/106 180/101 0/103 0/104"},
        {"sixth 3.5 is 4", {0, 0, 0, 0, 0, 3.5}, Eventos(101), 300, "101:60 102:0 103:0 104:0 105:0 106:240",
         "240/106 60/101 0/103 0/104"},
        {"six bands of 1 h, 360", {1, 1, 1, 1, 1, 1}, Eventos(150), 360,
         "150:60 151:60 152:60 153:60 154:60 155:60", "60/150 60/151 60/152 180/153"},
        {"six bands of 1 h and a rest", {1, 1, 1, 1, 1, 1}, Eventos(150), 400,
         "150:100 151:60 152:60 153:60 154:60 155:60", "60/150 60/151 60/152 220/153"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto t = Tabela(1, "D");
        Bandas(t, DiaHESem, c.limites, c.eventos);
        auto dias = Dias({"6 pares=9"});
        dias[0].atual.HorasExtras = c.minutos;
        const ResultadoFaixas r = Classifica(dias, {t});
        EXPECT_EQ(Tabela(r), c.tabela);
        EXPECT_EQ(Pares(dias[0]), c.pares);
        EXPECT_EQ(Acumuladores(r.acumuladores), "");
    }
}

// A band the split does not reach leaves its pair as it was; a later day adds to the same
// entry.
TEST(FaixasHorasExtras, UnreachedBandsAndRepeatedCodes) {
    auto t = Tabela(1, "D");
    Bandas(t, DiaHESem, {2, 2, 0, 0, 0, 0}, Eventos(150));
    ResultadoFaixas r;
    ClassificacaoHorasExtras c(std::span(&t, 1), 1, {}, {}, r);
    auto dias = Dias({"6 pares=9", "7 he=30"});
    Faixas f;
    f.capacidade = {120, 120, 0, 0, 0, 0};
    f.evento = Eventos(150);
    c.DistribuiFaixasHorasExtras(dias, 0, TipoDia::SE, f, 120);
    EXPECT_EQ(Pares(dias[0]), "120/150 9/9 9/9 9/9");
    c.DistribuiHorasExtrasDia(dias, 1);
    EXPECT_EQ(Tabela(r), "150:150");
    EXPECT_EQ(Pares(dias[1]), "30/150 0/0 0/0 0/0");
}

// Only exactly "M" is monthly: any other criterion splits each day and writes its pairs, and
// the month's split does nothing for it.
TEST(FaixasHorasExtras, OnlyExactlyMIsMonthly) {
    const struct {
        const char* criterio;
        const char* tabela;
        const char* pares;  // of both days
        const char* acumuladores;
    } casos[] = {
        {"D", "150:90", "60/150 0/0 0/0 0/0|30/150 0/0 0/0 0/0", ""},
        {"d", "150:90", "60/150 0/0 0/0 0/0|30/150 0/0 0/0 0/0", ""},
        {"", "150:90", "60/150 0/0 0/0 0/0|30/150 0/0 0/0 0/0", ""},
        {"X", "150:90", "60/150 0/0 0/0 0/0|30/150 0/0 0/0 0/0", ""},
        {"M", "150:60 151:30", "60/150 0/0 0/0 0/0|30/151 0/0 0/0 0/0", "Sem=90 SaiSem=90"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.criterio);
        auto t = Tabela(1, c.criterio);
        Bandas(t, DiaHESem, {1, 10, 0, 0, 0, 0}, Eventos(150));
        auto dias = Dias({"4 he=60 sai=60", "5 he=30 sai=30"});
        ResultadoFaixas r;
        ClassificaEmpregado(dias, std::span(&t, 1), 1, {}, {}, r);
        EXPECT_EQ(Tabela(r), c.tabela);
        EXPECT_EQ(Pares(dias[0]) + "|" + Pares(dias[1]), c.pares);
        EXPECT_EQ(Acumuladores(r.acumuladores), c.acumuladores);
        // Called with minutes in the month all the same, only the monthly table splits them.
        ClassificacaoHorasExtras cl(std::span(&t, 1), 1, {}, {}, r);
        r.eventosHE.clear();
        r.acumuladores.mHE[DiaHESem] = 90;
        cl.DistribuiHorasExtrasMes({});
        EXPECT_EQ(Tabela(r), c.criterio == std::string("M") ? "150:60 151:30" : "");
    }
}

// The month's split, band by band, over the employee's days in date order.
TEST(FaixasHorasExtras, MonthWalk) {
    const struct {
        const char* nome;
        std::array<double, 6> limites;
        std::vector<const char*> dias;
        const char* tabela;
        std::vector<const char*> pares;
    } casos[] = {
        {"720 over three weekdays", {10, 10, 0, 0, 0, 0}, {"4 he=240", "5 he=300", "6 he=180"}, "150:600 151:120",
         {"240/150 0/0 0/0 0/0", "300/150 0/0 0/0 0/0", "60/150 120/151 0/0 0/0"}},
        {"the rest above band 6 goes on the days too", {2, 1, 0, 0, 0, 0}, {"6 he=300"},
         "150:240 151:60 152:0 153:0 154:0 155:0", {"120/150 60/151 120/150 0/0"}},
        {"a day without a free pair is passed over", {1, 1, 1, 1, 1, 0}, {"4 he=300", "5 he=100"},
         "150:160 151:60 152:60 153:60 154:60 155:0",
         {"60/150 60/151 60/152 60/153", "60/154 40/150 0/0 0/0"}},
        {"days of other types take nothing", {10, 0, 0, 0, 0, 0}, {"2 he=60", "4 he=30"}, "0:60 150:30",
         {"60/0 0/0 0/0 0/0", "30/150 0/0 0/0 0/0"}},
        // Bands of 2 h and 10 h, a sixth limit of 2 h: Monday 4th's 30 minutes above it are its
        // own, on the sixth event, and no other day's band takes their place; the month's 220
        // under the limits go 120 on band 1 (all on the 4th) and 100 on band 2 (the 15th's 40,
        // the 18th's 60): each day's pairs add up to its overtime.
        {"the excess above the sixth limit stays on its day", {2, 10, 0, 0, 0, 2}, {"4 he=150", "15 he=40", "18 he=60"},
         "155:30 150:120 151:100", {"120/150 30/155 0/0 0/0", "40/151 0/0 0/0 0/0", "60/151 0/0 0/0 0/0"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto t = Tabela(1, "M");
        Bandas(t, DiaHESem, c.limites, Eventos(150));
        std::vector<Apontamento> dias;
        for (const char* d : c.dias) dias.push_back(DiaFaixas(d));
        const ResultadoFaixas r = Classifica(dias, {t});
        EXPECT_EQ(Tabela(r), c.tabela);
        for (size_t i = 0; i < dias.size(); ++i) EXPECT_EQ(Pares(dias[i]), c.pares[i]) << i;
    }
    // An employee without day rows: the postings happen, no pair is written.
    auto t = Tabela(1, "M");
    Bandas(t, DiaHESem, {1, 10, 0, 0, 0, 0}, Eventos(150));
    ResultadoFaixas r;
    r.acumuladores.mHE[DiaHESem] = 90;
    ClassificacaoHorasExtras(std::span(&t, 1), 1, {}, {}, r).DistribuiHorasExtrasMes({});
    EXPECT_EQ(Tabela(r), "150:60 151:30");
}

// One day under the monthly criterion: the cap at its type's sixth limit, the part worked past
// midnight handed to the type of the next row (or of the next weekday), the accumulators.
TEST(FaixasHorasExtras, MonthlyDayCapAndPastMidnight) {
    const struct {
        const char* nome;
        std::vector<const char*> dias;  // the first is split
        std::array<double, 5> limite6;  // Sem, Sab, Dom, Fer, Fol
        const char* tabela;
        const char* acumuladores;
        const char* especial = "";
        bool sab = false, fol = false;
    } casos[] = {
        {"sixth limit caps the day", {"6 he=600 sai=600"}, {8, 0, 0, 0, 0}, "106:120", "Sem=480 SaiSem=600"},
        {"no sixth limit", {"6 he=600 sai=600"}, {}, "", "Sem=600 SaiSem=600"},
        {"at the sixth limit", {"6 he=480 sai=480"}, {8, 0, 0, 0, 0}, "", "Sem=480 SaiSem=480"},
        {"00.40 hands on a whole hour", {"1 he=180 sai=180 bat=14.00,18.00,19.00,00.40", "2"}, {}, "",
         "Sem=120 SaiSem=180 Sab=60"},
        {"00.20 hands on nothing", {"1 he=180 sai=180 bat=14.00,18.00,19.00,00.20", "2"}, {}, "", "Sem=180 SaiSem=180"},
        {"entry overtime stays", {"1 he=60 ent=10 sai=50 bat=14.00,00.40", "2"}, {}, "",
         "Sem=10 EntSem=10 SaiSem=50 Sab=50"},
        {"a sixth limit keeps it", {"1 he=60 ent=10 sai=50 bat=14.00,00.40", "2"}, {2, 0, 0, 0, 0}, "",
         "Sem=60 EntSem=10 SaiSem=50"},
        {"night shift hands all", {"1 he=120 sai=120 bat=22.00,06.10", "2"}, {}, "", "SaiSem=120 Sab=120"},
        {"0.50 is no limit", {"1 he=120 sai=120 bat=22.00,06.10", "2"}, {0.5, 0, 0, 0, 0}, "", "SaiSem=120 Sab=120"},
        {"1.50 is 2", {"1 he=120 sai=120 bat=22.00,06.10", "2"}, {1.5, 0, 0, 0, 0}, "", "Sem=120 SaiSem=120"},
        {"slot 1 alone ends at 0", {"1 he=60 sai=60 bat=14.00", "2"}, {}, "", "Sem=60 SaiSem=60"},
        {"last punch is the highest slot", {"1 he=60 sai=60 bat=14.00,,,,,00.50", "2"}, {}, "", "SaiSem=60 Sab=60"},
        {"peldune keeps the entry minutes", {"1 he=60 adn=50 ent=30 sai=30 bat=22.00,02.00", "2"}, {}, "",
         "Sem=30 EntSem=30 SaiSem=30", "PELDUNE"},
        {"last row Friday guesses Saturday", {"1 he=120 sai=120 bat=22.00,06.10"}, {}, "", "SaiSem=120 Sab=120"},
        {"Saturday guesses Sunday", {"2 he=120 sai=120 bat=22.00,06.10"}, {}, "", "SaiSab=120 Dom=120"},
        {"Sunday guesses a weekday", {"3 he=120 sai=120 bat=22.00,06.10"}, {}, "", "Sem=120 SaiDom=120"},
        {"the next row three days on is a holiday: Friday's next day is a Saturday",
         {"1 he=120 sai=120 bat=22.00,06.10", "4 Feriado"}, {}, "", "SaiSem=120 Sab=120"},
        {"the next day's row is a holiday", {"1 he=120 sai=120 bat=22.00,06.10", "2 Feriado"}, {}, "",
         "SaiSem=120 Dom=120"},
        {"a Thursday's next row a week on is a Thursday's: the Friday between is a weekday",
         {"7 he=120 sai=120 bat=22.00,06.10", "14 Folga"}, {}, "", "Sem=120 SaiSem=120"},
        {"next day off", {"1 he=120 sai=120 bat=22.00,06.10", "2 Folga"}, {}, "", "SaiSem=120 Fol=120"},
        {"next day off as Sunday", {"1 he=120 sai=120 bat=22.00,06.10", "2 Folga"}, {}, "", "SaiSem=120 Dom=120", "",
         false, true},
        {"next Saturday as weekday", {"1 he=120 sai=120 bat=22.00,06.10", "2"}, {}, "", "Sem=120 SaiSem=120", "",
         true},
        {"the next type's limit caps what is handed on", {"1 he=120 sai=120 bat=22.00,06.10", "2"}, {0, 1, 0, 0, 0},
         "206:60", "SaiSem=120 Sab=60"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto t = Tabela(1, "M");
        for (size_t d = 0; d < 5; ++d) Bandas(t, DiaHE(d), {0, 0, 0, 0, 0, c.limite6[d]}, Eventos(101 + 100 * int(d)));
        std::vector<Apontamento> dias;
        for (const char* d : c.dias) dias.push_back(DiaFaixas(d));
        ResultadoFaixas r;
        const auto o = OpcoesFaixas::de(QStringLiteral("1"), Variante::de(QString::fromLatin1(c.especial)), c.sab, c.fol);
        ClassificacaoHorasExtras(std::span(&t, 1), 1, {}, o, r).DistribuiHorasExtrasDia(dias, 0);
        EXPECT_EQ(Tabela(r), c.tabela);
        EXPECT_EQ(Acumuladores(r.acumuladores), c.acumuladores);
        EXPECT_EQ(Pares(dias[0]), "0/0 0/0 0/0 0/0");
    }
}

// The day's type: its bands under the daily criterion (band-1 events 101 weekday, 201
// Saturday, 301 Sunday, 401 vacation, 501 day off) and its group under the monthly one.
TEST(FaixasHorasExtras, DayTypes) {
    const struct {
        const char* dia;
        const char* diario;
        const char* mensal;
        const char* especial = "";
        bool sab = false, fol = false;
    } casos[] = {
        {"6", "101:60", "Sem=60"},
        {"2", "201:60", "Sab=60"},
        {"2", "201:60", "Sem=60", "", true},
        {"3", "301:60", "Dom=60"},
        {"6 Feriado", "301:60", "Dom=60"},
        {"2 Feriado", "301:60", "Dom=60", "", true},
        {"6 Folga", "501:60", "Fol=60"},
        {"6 Folga", "501:60", "Dom=60", "", false, true},
        {"3 Folga Feriado Ferias", "501:60", "Fol=60"},
        {"6 Ferias", "401:60", "Fer=60"},
        {"6 Ferias Feriado", "401:60", "Fer=60"},
        {"6 Ferias Feriado", "301:60", "Dom=60", "TEMBRIS"},
        {"2 Ferias", "201:60", "Sab=60", "TEMBRIS"},
        {"6 Ferias", "101:60", "Sem=60", "TEMBRIS"},
        {"6 Folga=s Feriado=s", "101:60", "Sem=60"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.dia) + " " + c.especial + (c.sab ? " sab" : "") + (c.fol ? " fol" : ""));
        const auto o = OpcoesFaixas::de(QStringLiteral("1"), Variante::de(QString::fromLatin1(c.especial)), c.sab, c.fol);
        for (const char* criterio : {"D", "M"}) {
            auto t = Tabela(1, criterio);
            for (size_t d = 0; d < 5; ++d) Bandas(t, DiaHE(d), {10, 0, 0, 0, 0, 0}, {101 + 100 * int(d)});
            auto dias = Dias({c.dia});
            dias[0].atual.HorasExtras = 60;
            ResultadoFaixas r;
            ClassificacaoHorasExtras(std::span(&t, 1), 1, {}, o, r).DistribuiHorasExtrasDia(dias, 0);
            if (criterio[0] == 'D')
                EXPECT_EQ(Tabela(r), c.diario);
            else
                EXPECT_EQ(Acumuladores(r.acumuladores), c.mensal);
        }
    }
}

// Which rows take a band of a group in the month's walk: the group the day's minutes went to
// and no other (band-1 events 101 weekday, 201 Saturday, 301 Sunday, 401 vacation, 501 day
// off): with the flags a Saturday takes the weekday bands and a day off the Sunday ones; a
// Saturday that is a day off takes the day off's only.
TEST(FaixasHorasExtras, BandOnADayRow) {
    const struct {
        const char* dia;
        int evento;          // the band its pair holds
        int comFlags;        // the same with both flags
        const char* especial = "";
    } casos[] = {
        {"6", 101, 101},
        {"2 Folga", 501, 301},
        {"3 Folga", 501, 301},
        {"6 Ferias", 401, 401},
        {"6 Ferias", 101, 101, "TEMBRIS"},
        {"2 Ferias", 201, 101, "TEMBRIS"},
        {"6 Feriado", 301, 301},
        {"2", 201, 101},
        {"2 Feriado", 301, 301},
        {"6 Folga", 501, 301},
        {"3", 301, 301},
    };
    for (const auto& c : casos)
        for (bool flags : {false, true}) {
            SCOPED_TRACE(std::string(c.dia) + " " + c.especial + (flags ? " flags" : ""));
            auto t = Tabela(1, "M");
            for (size_t d = 0; d < 5; ++d) Bandas(t, DiaHE(d), {10, 0, 0, 0, 0, 0}, {101 + 100 * int(d)});
            // A weekday and a Saturday beside it, whose minutes are no band of the day's.
            auto dias = Dias({c.dia, "8 he=30", "9 he=30"});
            dias[0].atual.HorasExtras = 60;
            Classifica(dias, {t},
                       OpcoesFaixas::de(QStringLiteral("1"), Variante::de(QString::fromLatin1(c.especial)), flags, flags));
            const int e = flags ? c.comFlags : c.evento;
            EXPECT_EQ(Pares(dias[0]), "60/" + std::to_string(e) + " 0/0 0/0 0/0");
        }
    const struct {
        const char* nome;
        std::array<std::int64_t, 4> qtd;
        std::array<int, 4> eve;
        std::int64_t livres, pendentes, colocados;
        const char* pares;
    } minutos[] = {
        {"the day is filled", {}, {}, 90, 200, 90, "90/150 0/0 0/0 0/0"},
        {"the band's rest", {}, {}, 90, 45, 45, "45/150 0/0 0/0 0/0"},
        {"both 60", {}, {}, 60, 60, 60, "60/150 0/0 0/0 0/0"},
        {"600 of 700", {}, {}, 600, 700, 600, "600/150 0/0 0/0 0/0"},
        {"first free pair", {0, 60, 0, 0}, {0, 151, 0, 0}, 30, 30, 30, "30/150 60/151 0/0 0/0"},
        {"a free pair's event is replaced", {60, 0, 0, 0}, {151, 77, 0, 0}, 30, 30, 30, "60/151 30/150 0/0 0/0"},
        {"four pairs taken", {1, 2, 3, 4}, {5, 6, 7, 8}, 30, 30, 0, "1/5 2/6 3/7 4/8"},
    };
    for (const auto& c : minutos) {
        SCOPED_TRACE(c.nome);
        ResultadoFaixas r;
        ClassificacaoHorasExtras cl({}, 0, {}, {}, r);
        auto dias = Dias({"6"});
        dias[0].HorasExtrasQtd = c.qtd;
        dias[0].HorasExtrasEve = c.eve;
        EXPECT_EQ(cl.GravaFaixaApontamento(dias, 0, 150, c.livres, c.pendentes), c.colocados);
        EXPECT_EQ(Pares(dias[0]), c.pares);
    }
}

// The entry, interval and exit postings of one day under the daily criterion share the four
// pairs: a later posting takes its band's pair only while free, else the first free one.
TEST(FaixasHorasExtras, DailySegments) {
    const struct {
        const char* nome;
        const char* dia;
        bool semEventoEntrada1 = false;  // the band-1 entry and interval events 0
        bool semEventos1 = false;        // every band-1 segment event 0
        const char* tabela;
        const char* pares;
        const char* especial = "";
    } casos[] = {
        {"entry and exit", "6 he=135 ent=90 sai=45 pares=9", false, false, "111:60 112:30 131:45",
         "60/111 30/112 45/131 0/0"},
        {"pairs run out: the fourth takes the rest", "6 he=270 ent=90 int=90 sai=90", false, false,
         "111:60 112:30 121:60 122:30 131:60 132:30", "60/111 30/112 60/121 120/122"},
        {"no segment minutes, no posting", "6 he=60 pares=9", false, false, "", "0/0 0/0 0/0 0/0"},
        {"band-1 segment events 0: the whole day", "6 he=60 ent=60", false, true, "101:60", "60/101 0/0 0/0 0/0"},
        {"a segment without events still posts", "6 he=60 ent=30 sai=30", true, false, "0:30 131:30",
         "30/0 30/131 0/0 0/0"},
        {"peldune leaves segments whole", "6 he=180 adn=130 sai=180", false, false, "131:60 132:120",
         "60/131 120/132 0/0 0/0", "PELDUNE"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto t = Tabela(1, "D");
        Bandas(t, DiaHESem, {1, 10, 0, 0, 0, 0}, Eventos(101));
        Segmentos(t, DiaHESem, Eventos(111), Eventos(121), Eventos(131));
        if (c.semEventoEntrada1) t.faixas[DiaHESem][0].eventoEntrada = t.faixas[DiaHESem][0].eventoIntervalo = 0;
        if (c.semEventoEntrada1) t.faixas[DiaHESem][1].eventoEntrada = 0;
        if (c.semEventos1)
            t.faixas[DiaHESem][0].eventoEntrada = t.faixas[DiaHESem][0].eventoIntervalo =
                t.faixas[DiaHESem][0].eventoSaida = 0;
        auto dias = Dias({c.dia});
        const ResultadoFaixas r =
            Classifica(dias, {t}, OpcoesFaixas::de(QStringLiteral("1"), Variante::de(QString::fromLatin1(c.especial)), false, false));
        EXPECT_EQ(Tabela(r), c.tabela);
        EXPECT_EQ(Pares(dias[0]), c.pares);
    }
}

// The night premium left out of the day's whole overtime (PELDUNE), to 0 at the least.
TEST(FaixasHorasExtras, PeldunePostsTheDayWithoutTheNightPremium) {
    for (const auto& [adn, tabela] : {std::pair{130, "101:50"}, std::pair{180, "101:0"}, std::pair{240, "101:0"}}) {
        auto t = Tabela(1, "D");
        Bandas(t, DiaHESem, {10, 0, 0, 0, 0, 0}, Eventos(101));
        auto dias = Dias({"6 he=180"});
        dias[0].atual.AdicNoturno = adn;
        EXPECT_EQ(Tabela(Classifica(dias, {t}, OpcoesFaixas::de({}, Variante::de(QStringLiteral("PELDUNE")), false, false))),
                  tabela)
            << adn;
    }
}

// The month's split by day type, in the order day off, vacation, Sunday or holiday, Saturday,
// weekday; segment groups post their segments, each type's bands only on its own rows.
TEST(FaixasHorasExtras, MonthlySplitByType) {
    const struct {
        const char* nome;
        bool sab = false, fol = false, segmentos = false;
        const char* tabela;
        const char* pares;  // of Sat 2, Sun 3, Mon 4, Wed 6 (vacation), Thu 7 (day off)
    } casos[] = {
        {"each type its own", false, false, false, "501:60 401:60 301:60 201:60 101:90",
         "60/201|60/301|90/101|60/401|60/501"},
        {"Saturdays as weekdays take the weekday bands on their own rows", true, false, false,
         "501:60 401:60 301:60 101:150", "60/101|60/301|90/101|60/401|60/501"},
        {"days off as Sundays take the Sunday bands on their own rows", false, true, false,
         "401:60 301:120 201:60 101:90", "60/201|60/301|90/101|60/401|60/301"},
        {"weekday segments", false, false, true, "501:60 401:60 301:60 201:60 111:30 131:60",
         "60/201|60/301|30/111 60/131|60/401|60/501"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto t = Tabela(1, "M");
        for (size_t d = 0; d < 5; ++d) Bandas(t, DiaHE(d), {10, 0, 0, 0, 0, 0}, Eventos(101 + 100 * int(d)));
        if (c.segmentos) Segmentos(t, DiaHESem, Eventos(111), Eventos(121), Eventos(131));
        auto dias = Dias({"2 he=60", "3 he=60", "4 he=90 ent=30 sai=60", "6 he=60 Ferias", "7 he=60 Folga"});
        const ResultadoFaixas r = Classifica(dias, {t}, OpcoesFaixas::de({}, {}, c.sab, c.fol));
        EXPECT_EQ(Tabela(r), c.tabela);
        std::string pares;
        for (const Apontamento& d : dias) {
            std::string p = Pares(d);
            while (p.size() > 4 && p.substr(p.size() - 4) == " 0/0") p.resize(p.size() - 4);
            pares += (pares.empty() ? "" : "|") + p;
        }
        EXPECT_EQ(pares, c.pares);
    }
    // Segment groups: a total without segment minutes posts nothing, segments without a
    // total are skipped.
    auto t = Tabela(1, "M");
    Bandas(t, DiaHESem, {10, 0, 0, 0, 0, 0}, Eventos(101));
    Segmentos(t, DiaHESem, Eventos(111), Eventos(121), Eventos(131));
    ResultadoFaixas r;
    ClassificacaoHorasExtras cl(std::span(&t, 1), 1, {}, {}, r);
    r.acumuladores.mHE[DiaHESem] = 60;
    r.acumuladores.mHEEnt[DiaHESab] = 60;
    cl.DistribuiHorasExtrasMes({});
    EXPECT_EQ(Tabela(r), "");
}

// NURAX: on a day marked "*" the band-1 event (and the sixth's excess) 1, 2, 3 becomes 13,
// 14, 23; other bands, other days, other variants and the month's split keep their codes.
TEST(FaixasHorasExtras, NuraxRemapsOnMarkedDays) {
    const struct {
        const char* nome;
        const char* criterio;
        const char* dia;
        const char* especial;
        std::array<int, 6> eventos;
        std::array<double, 6> limites;
        const char* tabela;
        const char* pares;
    } casos[] = {
        {"band 1", "D", "6 he=90 *", "NURAX", {2, 2, 0, 0, 0, 0}, {1, 10, 0, 0, 0, 0}, "14:60 2:30", "60/14 30/2 0/0 0/0"},
        {"1 and 3", "D", "6 he=90 *", "NURAX", {1, 3, 0, 0, 0, 0}, {1, 10, 0, 0, 0, 0}, "13:60 3:30", "60/13 30/3 0/0 0/0"},
        {"other codes", "D", "6 he=90 *", "NURAX", {5, 2, 0, 0, 0, 0}, {1, 10, 0, 0, 0, 0}, "5:60 2:30", "60/5 30/2 0/0 0/0"},
        {"rest on band 1", "D", "6 he=90 *", "NURAX", {2, 7, 7, 7, 7, 7}, {1, 0, 0, 0, 0, 0}, "14:90 7:0",
         "60/14 30/14 0/7 0/7"},
        {"unmarked day", "D", "6 he=90", "NURAX", {2, 2, 0, 0, 0, 0}, {1, 10, 0, 0, 0, 0}, "2:90", "60/2 30/2 0/0 0/0"},
        {"no variant", "D", "6 he=90 *", "", {2, 2, 0, 0, 0, 0}, {1, 10, 0, 0, 0, 0}, "2:90", "60/2 30/2 0/0 0/0"},
        {"sixth's excess", "M", "6 he=90 *", "NURAX", {2, 0, 0, 0, 0, 3}, {10, 0, 0, 0, 0, 1}, "23:30 2:60",
         "60/2 30/23 0/0 0/0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto t = Tabela(1, c.criterio);
        Bandas(t, DiaHESem, c.limites, c.eventos);
        auto dias = Dias({c.dia});
        const ResultadoFaixas r =
            Classifica(dias, {t}, OpcoesFaixas::de({}, Variante::de(QString::fromLatin1(c.especial)), false, false));
        EXPECT_EQ(Tabela(r), c.tabela);
        EXPECT_EQ(Pares(dias[0]), c.pares);
    }
}

// The table of each day: a code without a table takes the first; "*" days take the
// employee's second table when he has both; with no table at all nothing is posted.
TEST(FaixasHorasExtras, EventTableOfTheDay) {
    auto t1 = Tabela(1, "D", 55);
    Bandas(t1, DiaHESem, {10, 0, 0, 0, 0, 0}, Eventos(101));
    auto t2 = Tabela(2, "D", 66);
    Bandas(t2, DiaHESem, {10, 0, 0, 0, 0, 0}, Eventos(201));
    auto t3 = Tabela(3, "D", 77);
    Bandas(t3, DiaHESem, {10, 0, 0, 0, 0, 0}, Eventos(301));
    const std::vector<TabelaEventosApontamento> tabelas = {t1, t2, t3};
    const struct {
        const char* nome;
        std::vector<TabelaEventosApontamento> tabelas;
        int emVigor, ea, ea1;
        const char* tabela;
        const char* noturno;  // mEventoAdicNoturno after each day
    } casos[] = {
        {"no table at all", {}, 1, 0, 0, "", "0 0"},
        {"a code without a table takes the first", tabelas, 9, 9, 0, "101:90", "55 55"},
        {"both tables: the second on the marked day", tabelas, 3, 3, 2, "201:60 301:30", "66 77"},
        {"no second table: the one in force", tabelas, 3, 3, 0, "301:90", "77 77"},
        {"a missing second table takes the first", tabelas, 3, 3, 9, "101:60 301:30", "55 77"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto dias = Dias({"4 he=60 * pares=9", "5 he=30 pares=9"});
        ResultadoFaixas r;
        r.mEventoAdicNoturno = 12;
        EmpregadoFaixas e;
        e.EventoApontamento = c.ea;
        e.EventoApontamento1 = c.ea1;
        ClassificacaoHorasExtras cl(c.tabelas, c.emVigor, e, {}, r);
        cl.DistribuiHorasExtrasDia(dias, 0);
        std::string noturno = std::to_string(r.mEventoAdicNoturno);
        cl.DistribuiHorasExtrasDia(dias, 1);
        noturno += " " + std::to_string(r.mEventoAdicNoturno);
        EXPECT_EQ(Tabela(r), c.tabela);
        EXPECT_EQ(noturno, c.noturno);
        if (c.tabelas.empty()) EXPECT_EQ(Pares(dias[0]) + "|" + Pares(dias[1]), "0/0 0/0 0/0 0/0|0/0 0/0 0/0 0/0");
    }
}

// The original figures (mode "G") are split in memory only: the rows keep their pairs.
TEST(FaixasHorasExtras, OriginalFiguresLeaveTheRowsPairs) {
    for (const char* criterio : {"D", "M"}) {
        SCOPED_TRACE(criterio);
        auto t = Tabela(1, criterio);
        Bandas(t, DiaHESem, {1, 10, 0, 0, 0, 0}, Eventos(150));
        auto dias = Dias({"4 he=10 o.he=120 o.sai=120 pares=9", "5 he=10 pares=9", "6 he=10 o.he=30 pares=9"});
        const ResultadoFaixas r = Classifica(dias, {t}, OpcoesFaixas::de(QStringLiteral("G"), {}, false, false));
        for (const Apontamento& d : dias) EXPECT_EQ(Pares(d), "9/9 9/9 9/9 9/9");
        ASSERT_EQ(r.paresOriginais.size(), 3u);
        if (criterio[0] == 'D') {
            EXPECT_EQ(Tabela(r), "150:90 151:60");
            EXPECT_EQ(Pares(r.paresOriginais[0]), "60/150 60/151 0/0 0/0");
            EXPECT_EQ(Pares(r.paresOriginais[2]), "30/150 0/0 0/0 0/0");
        } else {
            EXPECT_EQ(Tabela(r), "150:60 151:90");
            EXPECT_EQ(Acumuladores(r.acumuladores), "Sem=150 SaiSem=120");
            EXPECT_EQ(Pares(r.paresOriginais[0]), "60/150 60/151 0/0 0/0");
            EXPECT_EQ(Pares(r.paresOriginais[2]), "30/151 0/0 0/0 0/0");
        }
        EXPECT_EQ(Pares(r.paresOriginais[1]), "0/0 0/0 0/0 0/0");  // no original overtime
    }
}

// A day whose overtime went to 0 since the last split keeps no pairs of it, under either
// criterion; mode "G" clears the original pairs, not the rows'.
TEST(FaixasHorasExtras, EveryRowOfThePeriodIsCleared) {
    for (const char* criterio : {"D", "M"}) {
        SCOPED_TRACE(criterio);
        auto t = Tabela(1, criterio);
        Bandas(t, DiaHESem, {10, 0, 0, 0, 0, 0}, Eventos(150));
        auto dias = Dias({"4 he=60", "5 pares=9"});
        Classifica(dias, {t});
        EXPECT_EQ(Pares(dias[0]) + "|" + Pares(dias[1]), "60/150 0/0 0/0 0/0|0/0 0/0 0/0 0/0");
        auto g = Dias({"5 pares=9"});
        const ResultadoFaixas r = Classifica(g, {t}, OpcoesFaixas::de(QStringLiteral("G"), {}, false, false));
        EXPECT_EQ(Pares(g[0]), "9/9 9/9 9/9 9/9");
        ASSERT_EQ(r.paresOriginais.size(), 1u);
        EXPECT_EQ(Pares(r.paresOriginais[0]), "0/0 0/0 0/0 0/0");
    }
}

// Days before the admission or after the dismissal are neither split nor walked; like every
// row of the period they keep no pairs of an earlier run.
TEST(FaixasHorasExtras, OnlyDaysOfTheEmployment) {
    const EmpregadoFaixas e = EmpregadoFaixas::de(QStringLiteral("20240305"), QStringLiteral("20240306  "), 0, 0);
    for (const char* criterio : {"D", "M"}) {
        SCOPED_TRACE(criterio);
        auto t = Tabela(1, criterio);
        Bandas(t, DiaHESem, {10, 0, 0, 0, 0, 0}, Eventos(150));
        auto dias = Dias({"4 he=60 pares=9", "5 he=60", "6 he=60", "7 he=60 pares=9"});
        const ResultadoFaixas r = Classifica(dias, {t}, {}, e);
        EXPECT_EQ(Tabela(r), "150:120");
        EXPECT_EQ(Pares(dias[0]) + "|" + Pares(dias[3]), "0/0 0/0 0/0 0/0|0/0 0/0 0/0 0/0");
        EXPECT_EQ(Pares(dias[1]) + "|" + Pares(dias[2]), "60/150 0/0 0/0 0/0|60/150 0/0 0/0 0/0");
    }
    // A blank dismissal date: not dismissed.
    auto t = Tabela(1, "D");
    Bandas(t, DiaHESem, {10, 0, 0, 0, 0, 0}, Eventos(150));
    auto dias = Dias({"4 he=60", "7 he=60"});
    EXPECT_EQ(Tabela(Classifica(dias, {t}, {}, EmpregadoFaixas::de(QStringLiteral("20240304"), QStringLiteral("        "), 0, 0))),
              "150:120");
}

// More than 30 distinct events: the table grows, in the order first posted.
TEST(FaixasHorasExtras, OvertimeTableGrowsPastThirtyEvents) {
    auto t = Tabela(1, "D");
    Segmentos(t, DiaHESem, Eventos(111), Eventos(121), Eventos(131));
    Segmentos(t, DiaHESab, Eventos(211), Eventos(221), Eventos(231));
    auto dias = Dias({"2 he=30 ent=10 int=10 sai=10", "4 he=30 ent=10 int=10 sai=10", "5 he=3 ent=1 int=1 sai=1"});
    const ResultadoFaixas r = Classifica(dias, {t});
    ASSERT_EQ(r.eventosHE.size(), 36u);
    EXPECT_EQ(r.eventosHE[30], (EventoHE{131, 11}));
    EXPECT_EQ(r.minutos(211), 10);
    EXPECT_EQ(r.minutos(212), 0);
    EXPECT_EQ(r.minutos(999), 0);
}

// A Friday night under the monthly criterion: 22.00 to 06.30 with its 30 minutes of overtime
// after midnight, no Saturday row, the next row the Thursday after. Weekday bands 1 h on 101
// and 10 h on 102, Saturday 10 h on 201. The 30 minutes were worked on Saturday: 201 0.30 on
// Friday's own pairs; Thursday's 60 minutes are band 1's whole, 101 1.00.
TEST(FaixasHorasExtras, NightMinutesTakeTheDayTheyWereWorkedOn) {
    auto t = Tabela(1, "M");
    Bandas(t, DiaHESem, {1, 10, 0, 0, 0, 0}, Eventos(101));
    Bandas(t, DiaHESab, {10, 0, 0, 0, 0, 0}, Eventos(201));
    auto dias = Dias({"1 he=30 sai=30 bat=22.00,06.30", "7 he=60 sai=60 bat=08.00,18.00"});
    const ResultadoFaixas r = Classifica(dias, {t});
    EXPECT_EQ(Tabela(r), "201:30 101:60");
    EXPECT_EQ(Pares(dias[0]), "30/201 0/0 0/0 0/0");
    EXPECT_EQ(Pares(dias[1]), "60/101 0/0 0/0 0/0");
}

// Generated months (fixed seed) under both criteria, with day types, both flags, night shifts
// on Fridays and Saturdays, a weekday sixth limit and a dismissal: every day of the employment
// holds its whole overtime on its pairs and no day outside it holds any; each group's pairs
// add up to what its events got; the month's events add up to the month's overtime; under
// the monthly criterion a weekday's pair on the sixth event is its own minutes above the limit.
TEST(FaixasHorasExtras, GeneratedMonthsKeepEveryMinuteOnItsDay) {
    std::mt19937 gerador(20240301);
    const auto sorteia = [&](int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(gerador); };
    for (int rodada = 0; rodada < 400; ++rodada) {
        const bool mensal = rodada % 2 == 0;
        SCOPED_TRACE(rodada);
        auto t = Tabela(1, mensal ? "M" : "D");
        const double limite1 = sorteia(1, 6) * 0.5;
        const int limite6 = std::array{0, 0, 1, 2, 3}[size_t(sorteia(0, 4))];
        for (size_t d = 0; d < 5; ++d)
            Bandas(t, DiaHE(d), {limite1, 50, 0, 0, 0, d == DiaHESem ? double(limite6) : 0.0},
                   Eventos(101 + 100 * int(d)));
        const bool sab = sorteia(0, 1) == 1, fol = sorteia(0, 1) == 1;
        const int rescisao = sorteia(0, 3) == 0 ? sorteia(5, 30) : 0;
        std::vector<Apontamento> dias;
        for (int dia = 1; dia <= 31; ++dia) {
            if (sorteia(0, 9) < 4) continue;
            Apontamento a = DiaFaixas(std::to_string(dia).c_str());
            const int marca = sorteia(0, 19);
            if (marca == 0) a.Folga = QStringLiteral("S");
            else if (marca == 1) a.Feriado = QStringLiteral("S");
            else if (marca == 2) a.Ferias = QStringLiteral("S");
            const int he = sorteia(0, 5) == 0 ? 0 : sorteia(1, 300);
            a.atual.HorasExtras = a.atual.HorasExtrasSai = he;
            const int semana = a.DataApontamento.dayOfWeek();
            if (marca > 2 && (semana == 5 || semana == 6) && sorteia(0, 2) == 0) {
                a.Apont[0] = QStringLiteral("22.00");
                a.Apont[1] = QStringLiteral("0%1.%2").arg(sorteia(0, 7)).arg(sorteia(0, 59), 2, 10, QLatin1Char('0'));
            } else {
                a.Apont[0] = QStringLiteral("08.00");
                a.Apont[1] = QStringLiteral("18.00");
            }
            dias.push_back(a);
        }
        const EmpregadoFaixas e = EmpregadoFaixas::de(
            QStringLiteral("20240101"), rescisao ? QStringLiteral("202403%1").arg(rescisao, 2, 10, QLatin1Char('0')) : QString(),
            0, 0);
        const ResultadoFaixas r = Classifica(dias, {t}, OpcoesFaixas::de(QStringLiteral("1"), {}, sab, fol), e);

        std::int64_t mes = 0;
        std::array<std::int64_t, 5> pelosPares{}, pelosEventos{};
        for (const Apontamento& d : dias) {
            const bool dentro = !rescisao || d.DataApontamento.day() <= rescisao;
            std::int64_t nosPares = 0, sexta = 0;
            for (size_t k = 0; k < 4; ++k) {
                nosPares += d.HorasExtrasQtd[k];
                if (d.HorasExtrasQtd[k] > 0) pelosPares[size_t(d.HorasExtrasEve[k] / 100 - 1)] += d.HorasExtrasQtd[k];
                if (d.HorasExtrasEve[k] == 106) sexta += d.HorasExtrasQtd[k];
            }
            EXPECT_EQ(nosPares, dentro ? d.atual.HorasExtras : 0) << d.DataApontamento.toString().toStdString();
            if (dentro) mes += d.atual.HorasExtras;
            const TipoDia tipo = TipoDoDia(d, false);
            if (mensal && dentro && (tipo == TipoDia::SE || (sab && tipo == TipoDia::SA)))
                EXPECT_EQ(sexta, limite6 > 0 ? std::max<std::int64_t>(d.atual.HorasExtras - limite6 * 60, 0) : 0)
                    << d.DataApontamento.toString().toStdString();
        }
        std::int64_t postados = 0;
        for (const EventoHE& x : r.eventosHE) {
            postados += x.minutos;
            if (x.evento > 0) pelosEventos[size_t(x.evento / 100 - 1)] += x.minutos;
        }
        EXPECT_EQ(postados, mes);
        EXPECT_EQ(pelosPares, pelosEventos);
    }
}
