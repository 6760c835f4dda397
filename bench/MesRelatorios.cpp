/*
 * Builds a database holding one generated month of time-card data, then times, replays and checks
 * the fiscal files' runs on copies of it. Gera writes the reference rows and, for each employee
 * and day, has FazDia fill a Dia, whose values the binders listed by Colunas put into the day
 * insert. Origem keeps the finished file for the whole process, and the measuring functions copy
 * it before they write. One random generator is passed through all the days, so the order of the
 * draws is part of the data. The fixed clock and the installed fiscal reports must be in place
 * before a run or its check starts.
 */
#include "MesRelatorios.h"
#include "ComparaExecucao.h"
#include "Medicao.h"
#include "MesConsole.h"
#include "ReproducaoSql.h"
#include "TracoSql.h"
#include "reports/ModosConsole.h"
#include "reports/legais/ArquivosFiscais.h"
#include <QDir>
#include "core/Relogio.h"
#include "platform/db/BulkStatement.h"
#include "platform/text/Text.h"
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace mesrelatorios {

namespace {

using namespace apontamento;
using mesconsole::kDias;
using mesconsole::kInicio;

// h.mm in hundredths, of whole minutes (90 gives 130).
qint64 HM(int minutos) { return qint64(minutos / 60) * 100 + minutos % 60; }

// Wraps into one day first, so a night shift's exit at 1320 + 540 = 1860 minutes becomes 420 and
// gives 07.00. Adding 1440 before the second modulo keeps a negative value in range: -5 becomes
// 1435, or 23.55.
QString Marca(int minutos) {
    minutos = ((minutos % 1440) + 1440) % 1440;
    return QStringLiteral("%1.%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// One day row's values as the import and the calculations leave them.
struct Dia {
    // The flags start at N, so a day that leaves FazDia early still binds a definite answer in
    // each of these columns.
    QString semana, feriado = QStringLiteral("N"), folga = QStringLiteral("N"), ferias = QStringLiteral("N");
    QString horario[4];
    int justificativa = 0;
    QString observacoes;
    QString tratadas[6], importadas[6], relogios[6];
    int excusas[6] = {};
    // These are plain minutes and become h.mm only when bound, so sums such as worked plus excused
    // hours can be made directly.
    int trabalhadas = 0, diurnas = 0, noturnas = 0, extras = 0, extrasEnt = 0, extrasSai = 0, extrasNoturnas = 0,
        extrasBH = 0, adicNoturno = 0, faltasHoras = 0, abonadasHoras = 0, atrasos = 0, dsrHoras = 0;
    int faltas = 0, abonadas = 0, dsr = 0;  // hundredths of a day
    // The one figure whose original is computed apart from the current value; the others bind the
    // same value to both columns.
    int extrasOriginais = 0;
};

// The columns bound after the key, in their order, and how each takes its value from a Dia.
struct Coluna1 {
    Coluna coluna;
    // The int is the zero-based parameter index, supplied by the caller because the key's
    // parameters come first.
    std::function<void(db::BulkStatement&, int, const Dia&)> liga;
};

// The order of this vector is a contract: Gera names the insert's columns from it and binds the
// values by the same positions. A column added here therefore reaches both sides at once.
std::vector<Coluna1> Colunas() {
    std::vector<Coluna1> c;
    // The stored binder copies f, since it outlives this function; only the helper lambda itself
    // may hold c by reference.
    const auto texto = [&](Coluna col, std::function<QString(const Dia&)> f) {
        c.push_back({col, [f](db::BulkStatement& st, int i, const Dia& d) { st.bindText(i, f(d)); }});
    };
    // Converts with HM at the moment of binding, so 480 minutes go out as 800, which stands for
    // 8.00.
    const auto minutos = [&](Coluna col, std::function<int(const Dia&)> f) {
        c.push_back({col, [f](db::BulkStatement& st, int i, const Dia& d) { st.bindCents(i, HM(f(d))); }});
    };
    // Day counts are already in hundredths and must not pass through HM, which would turn one day,
    // 100, into 140.
    const auto dias = [&](Coluna col, std::function<int(const Dia&)> f) {
        c.push_back({col, [f](db::BulkStatement& st, int i, const Dia& d) { st.bindCents(i, f(d)); }});
    };
    const auto inteiro = [&](Coluna col, std::function<int(const Dia&)> f) {
        c.push_back({col, [f](db::BulkStatement& st, int i, const Dia& d) { st.bindInt(i, f(d)); }});
    };
    texto(ColDiaSemana, [](const Dia& d) { return d.semana; });
    texto(ColFeriado, [](const Dia& d) { return d.feriado; });
    texto(ColFolga, [](const Dia& d) { return d.folga; });
    texto(ColFerias, [](const Dia& d) { return d.ferias; });
    // Adding k to the first column relies on the numbered columns having consecutive values in the
    // enumeration; so do the loops over the punches below.
    for (int k = 0; k < 4; ++k)
        texto(Coluna(ColHorario1 + k), [k](const Dia& d) { return d.horario[k]; });
    inteiro(ColJustificativa, [](const Dia& d) { return d.justificativa; });
    texto(ColObservacoes, [](const Dia& d) { return d.observacoes; });
    texto(ColObservacoes_O, [](const Dia& d) { return d.observacoes; });
    // Each pass adds the treated punch, imported punch, clock and excuse of one position, so the
    // order is interleaved by position and not grouped by kind.
    for (int k = 0; k < 6; ++k) {
        texto(Coluna(ColApont01 + k), [k](const Dia& d) { return d.tratadas[k]; });
        texto(Coluna(ColApontOrig01 + k), [k](const Dia& d) { return d.importadas[k]; });
        texto(Coluna(ColApontRel01 + k), [k](const Dia& d) { return d.relogios[k]; });
        inteiro(Coluna(ColApontJus01 + k), [k](const Dia& d) { return d.excusas[k]; });
    }
    // The current figures and, where the column has one, its original twin.
    const auto figura = [&](Coluna col, std::function<int(const Dia&)> f, bool contagem = false,
                            std::function<int(const Dia&)> original = {}) {
        const auto liga = [&](Coluna k, std::function<int(const Dia&)> g) {
            if (contagem)
                dias(k, g);
            else
                minutos(k, g);
        };
        liga(col, f);
        // An empty std::function tests false, so without an `original` argument the twin column
        // repeats the current figure.
        if (TemOriginal(col))
            liga(Original(col), original ? original : f);
    };
    figura(ColHorasTrabalhadas, [](const Dia& d) { return d.trabalhadas; });
    figura(ColHorasTrabalhadasDiurna, [](const Dia& d) { return d.diurnas; });
    figura(ColHorasTrabalhadasNoturna, [](const Dia& d) { return d.noturnas; });
    // An excused absence has no worked minutes but 480 excused ones, so its total is still 480.
    figura(ColHorasTotais, [](const Dia& d) { return d.trabalhadas + d.abonadasHoras; });
    // The explicit false is there only to reach the last parameter, which gives the original
    // column its own value.
    figura(ColHorasExtras, [](const Dia& d) { return d.extras; }, false,
           [](const Dia& d) { return d.extrasOriginais; });
    figura(ColHorasExtrasEnt, [](const Dia& d) { return d.extrasEnt; });
    figura(ColHorasExtrasSai, [](const Dia& d) { return d.extrasSai; });
    figura(ColHorasExtrasNoturna, [](const Dia& d) { return d.extrasNoturnas; });
    figura(ColHorasExtrasBH, [](const Dia& d) { return d.extrasBH; });
    figura(ColAdicNoturno, [](const Dia& d) { return d.adicNoturno; });
    figura(ColFaltas, [](const Dia& d) { return d.faltas; }, true);
    figura(ColFaltasEmHoras, [](const Dia& d) { return d.faltasHoras; });
    figura(ColFaltasAbonadas, [](const Dia& d) { return d.abonadas; }, true);
    figura(ColFaltasEmHorasAbonadas, [](const Dia& d) { return d.abonadasHoras; });
    figura(ColDSR, [](const Dia& d) { return d.dsr; }, true);
    figura(ColDSREmHoras, [](const Dia& d) { return d.dsrHoras; });
    figura(ColAtrasos, [](const Dia& d) { return d.atrasos; });
    // All lateness arises at the entry, so this column takes the same figure as the total.
    figura(ColAtrasosEnt, [](const Dia& d) { return d.atrasos; });
    return c;
}

// The day `d` (from the month's start) of employee `e`.
Dia FazDia(int e, int d, mesconsole::Sorteio& sorteio) {
    const QDate data = kInicio.addDays(d);
    const int dow = data.dayOfWeek();
    // The same test is made in Gera when it assigns the schedule, and the two must agree or the
    // punches would not fit the employee's shift.
    const bool noturno = e % 20 == 0;
    Dia x;
    x.semana = mesconsole::DiaSemana(data);
    // Sunday leaves before a schedule is set, matching the blank Sunday in dnvHorarios. This and
    // the other early returns make no draws, so they do not advance the generator.
    if (dow == 7) {
        x.folga = QStringLiteral("S");
        return x;
    }
    const int inicio = noturno ? 22 * 60 : 8 * 60;
    // Entry, start of lunch, return and exit. The night shift gives 1320, 1560, 1620 and 1860,
    // which Marca wraps to 22.00, 02.00, 03.00 and 07.00. On Saturday the second value is already
    // the exit, 240 minutes after the entry.
    const int horas[4] = {inicio, inicio + 240, inicio + 300, inicio + (dow == 6 ? 240 : 540)};
    // Schedules are written with a colon and punches with a point, so the text from Marca is
    // changed here only.
    for (int k = 0; k < (dow == 6 ? 2 : 4); ++k)
        x.horario[k] = Marca(horas[k]).replace(QLatin1Char('.'), QLatin1Char(':'));
    // Tested after the schedule is filled, so the holiday row keeps its planned times but has no
    // punches or figures.
    if (data == QDate(2024, 3, 29)) {
        x.feriado = QStringLiteral("S");
        return x;
    }
    // Fourteen days of holiday for employees 1, 51, 101 and so on; Sundays and the public holiday
    // inside the period have already returned and do not carry the flag.
    if (e % 50 == 1 && d >= 10 && d <= 23) {
        x.ferias = QStringLiteral("S");
        x.observacoes = QStringLiteral("FERIAS");
        return x;
    }
    if (dow == 6 && e % 2)
        return x;  // half of the company works on Saturdays
    if (dow <= 5 && (e + d) % 17 == 0) {
        // An absence, excused by a medical certificate every other time.
        x.faltas = 100;
        // 480 minutes is the full weekday, the same length as `jornada` below. With e + d = 34 the
        // absence is excused; with 17 it is not, and the day also gets the dsr figures.
        x.faltasHoras = 480;
        if ((e + d) % 34 == 0) {
            x.justificativa = 33;
            x.abonadas = 100;
            x.abonadasHoras = 480;
            x.observacoes = QStringLiteral("ATESTADO MEDICO");
        } else {
            x.dsr = 100;
            x.dsrHoras = 480;
            x.observacoes = QStringLiteral("FALTA");
        }
        return x;
    }
    // Zero means on time. The inner draw happens only when the first one gives lateness, so the
    // number of draws varies from day to day; adding or moving one changes the days generated
    // after it.
    const int atraso = sorteio(6) == 0 ? 5 + sorteio(20) : 0;
    // Nobody is both late and early on the same day, so at most one of the two terms shifts the
    // entry.
    const int cedo = atraso ? 0 : sorteio(11);
    const int extra = sorteio(5) == 0 ? 0 : sorteio(150);
    const int batidas = dow == 6 ? 2 : 4;
    // Braced initialisers are evaluated from left to right, which fixes the order of the two draws
    // made here.
    int marcas[4] = {horas[0] - cedo + atraso, horas[1] + sorteio(4), horas[2] + sorteio(6), horas[3] + extra};
    // Saturday ends at the second punch, so the overtime goes there and replaces the small lunch
    // variation.
    if (dow == 6)
        marcas[1] = horas[1] + extra;
    std::vector<QString> importadas, tratadas;
    std::vector<int> excusas;
    for (int k = 0; k < batidas; ++k) {
        importadas.push_back(Marca(marcas[k]));
        tratadas.push_back(importadas.back());
        excusas.push_back(0);
    }
    if ((e + d) % 7 == 0) {
        // The clock's entry disregarded, the schedule's put in its place.
        tratadas[0] = Marca(horas[0]);
        if (tratadas[0] != importadas[0])
            excusas[0] = 12;
    } else if (batidas == 4 && (e + d) % 23 == 0) {
        // The return from lunch not punched: included by hand.
        importadas.erase(importadas.begin() + 2);
        tratadas[2] = Marca(horas[2]);
        excusas[2] = 5;
    } else if (batidas == 4 && (e + d) % 29 == 0) {
        // A punch repeated at the clock, disregarded.
        importadas.insert(importadas.begin() + 2, Marca(marcas[1] + 1));
        excusas.insert(excusas.begin() + 2, 99);
    }
    // Unused positions keep their empty strings, and a clock number from 01 to 03 is given only
    // where there is an imported punch.
    for (size_t k = 0; k < importadas.size() && k < 6; ++k) {
        x.importadas[k] = importadas[k];
        x.relogios[k] = QStringLiteral("%1").arg(1 + e % 3, 2, 10, QLatin1Char('0'));
    }
    for (size_t k = 0; k < tratadas.size() && k < 6; ++k)
        x.tratadas[k] = tratadas[k];
    for (size_t k = 0; k < excusas.size() && k < 6; ++k)
        x.excusas[k] = excusas[k];
    const int jornada = dow == 6 ? 240 : 480;
    // The figures come from the drawn amounts, not from the punches, so the small variations
    // around lunch do not count. Early by 5 with 60 of overtime gives 480 + 60 + 5 = 545 worked
    // and 65 extra; late by 12 without overtime gives 468.
    x.trabalhadas = jornada + extra + cedo - atraso;
    x.atrasos = atraso;
    x.extras = extra + cedo;
    x.extrasEnt = cedo;
    x.extrasSai = extra;
    // Every third day the original is ten minutes above the current figure, so a report that reads
    // the wrong one of the two columns shows a different result.
    x.extrasOriginais = x.extras + (d % 3 == 0 ? 10 : 0);
    if (noturno) {
        // Night minutes stop at 420 and the rest counts as day: 545 splits into 420 and 125, and
        // the seventh part of 420 adds 60 to adicNoturno.
        x.noturnas = std::min(x.trabalhadas, 420);
        x.diurnas = x.trabalhadas - x.noturnas;
        x.adicNoturno = x.noturnas / 7;
        x.extrasNoturnas = std::min(x.extras, 60);
    } else {
        x.diurnas = x.trabalhadas;
    }
    // Only a day with overtime can qualify, and then the whole of it goes to the BH column, not a
    // part.
    if (x.extras > 0 && (e + d) % 10 == 0) {
        x.extrasBH = x.extras;
        x.observacoes = QStringLiteral("HORAS BH");
    }
    return x;
}

} // namespace

// A PIS of the ten digits `base` and its check digit (weights 3 2 9 8 7 6 5 4 3 2, modulo 11):
// the legal files refuse a number whose digit does not check.
QString Pis(long long base) {
    // `base` must have ten digits, because the loop reads positions 0 to 9 without checking the
    // length.
    const std::string d = std::to_string(base);
    static const int pesos[] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (int i = 0; i < 10; ++i) soma += (d[size_t(i)] - '0') * pesos[i];
    // For 1200000791 the sum is 3 + 4 + 28 + 27 + 2 = 64, whose remainder by 11 is 9, so the digit
    // is 2. Remainders 0 and 1 would give 11 and 10, which do not fit in one digit and become 0.
    const int resto = 11 - soma % 11;
    return QString::fromStdString(d) + QChar(u'0' + (resto >= 10 ? 0 : resto));
}

// The month is written inside one transaction; the earlier history is added only after its commit,
// when the month's rows are in place.
void Gera(db::Connection& c, int empregados, bool historia) {
    mesconsole::CriaBanco(c);
    db::Transaction tx(c);
    c.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, TipoInscricao, NumInscricao, Endereco, Numero, Complemento, "
           "Municipio, Estado, EOTam1, EOTam2, EODescricao1, EODescricao2, ApontamentoInicio, ApontamentoFim, "
           "EventoApontamento, RegraApontamento) values (1, 'INDUSTRIA E COMERCIO ALFA LTDA', '1', "
           "'012.345.678/0001-95', 'AV. DAS INDUSTRIAS', '1500', 'GALPAO 3', 'SAO BERNARDO DO CAMPO', 'SP', 2, 2, "
           "'DIRETORIA', 'SETOR', '20240301', '20240331', 1, 0)");
    // Each item holds both the code and the name, already quoted, and is pasted into the statement
    // as two values. Only fixed literals may go through this.
    for (const char* e : {"'01', 'PRODUCAO'", "'0101', 'MONTAGEM'", "'0102', 'PINTURA'", "'02', 'ADMINISTRACAO'",
                          "'0201', 'FINANCEIRO'"})
        c.exec(QStringLiteral("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome) values (1, %1)")
                   .arg(QLatin1String(e)));
    // Code 110 must stay equal to that of the ADICIONAL NOTURNO event inserted below.
    mesconsole::InsereEventos(c, {QStringLiteral("EvAdicionalNoturno")}, {110});
    db::BulkStatement ev(c, "Insert into dnvEventos (Codigo, Descricao, Tipo, Formula1Percentual, FormulaSempre) "
                            "values (?, ?, 'R', ?, 'S')");
    // Gives thirty events, 101 to 506. For d = 2 and n = 3 the code is 203 and the percentage 50 +
    // 20 + 20 = 90, bound as 9000 hundredths.
    for (int d = 1; d <= 5; ++d)
        for (int n = 1; n <= 6; ++n) {
            ev.bindInt(0, 100 * d + n);
            ev.bindText(1, QStringLiteral("HORAS EXTRAS %1%").arg(50 + 10 * (n - 1) + 20 * (d - 1)));
            ev.bindCents(2, qint64(50 + 10 * (n - 1) + 20 * (d - 1)) * 100);
            ev.run();
        }
    c.exec("Insert into dnvEventos (Codigo, Descricao, Tipo, Formula1Percentual, FormulaSempre) values "
           "(110, 'ADICIONAL NOTURNO', 'R', 20, 'N')");
    // Each day is a fixed field of four times of five characters, padded with blanks to 20 where
    // there are fewer. The times must match those FazDia computes for the two shifts.
    c.exec("Insert into dnvHorarios (Codigo, Descricao, HorarioSeg, HorarioTer, HorarioQua, HorarioQui, HorarioSex, "
           "HorarioSab, HorarioDom) values (1, 'COMERCIAL', '08:0012:0013:0017:00', '08:0012:0013:0017:00', "
           "'08:0012:0013:0017:00', '08:0012:0013:0017:00', '08:0012:0013:0017:00', '08:0012:00          ', "
           "'                    '), (2, 'NOTURNO', '22:0002:0003:0007:00', '22:0002:0003:0007:00', "
           "'22:0002:0003:0007:00', '22:0002:0003:0007:00', '22:0002:0003:0007:00', '22:0002:00          ', "
           "'                    ')");
    // These are the excuse codes FazDia gives to punches and absences; a new code there needs a
    // row here.
    c.exec("Insert into dnvJustificativas (CodigoJustificativa, Descricao) values (5, 'ESQUECEU DE MARCAR O RETORNO'), "
           "(12, 'MARCACAO FORA DO HORARIO POR ERRO DO RELOGIO'), (33, 'ATESTADO MEDICO'), (99, 'MARCACAO REPETIDA')");
    // The company, the 220 hours and the final N are literals, so the bind indexes 0 to 12 count
    // only the question marks.
    db::BulkStatement emp(c, "Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, NumeroRegistro, "
                             "NumeroChapa, PISNumero, Funcao, EstruturaOrganizacional, DataAdmissao, RescisaoDataSaida, "
                             "BaseMensalHoras, RemuneracaoFormaPagamento, HorarioDescanso, HorarioTrabalho, "
                             "HorarioApontamento1, DispensaPonto) values (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 220, ?, ?, ?, ?, "
                             "'N')");
    static const char* const funcoes[] = {"OPERADOR DE MAQUINAS", "AUXILIAR DE PRODUCAO", "PINTOR INDUSTRIAL",
                                          "ANALISTA FINANCEIRO", "MONTADOR"};
    static const char* const nos[] = {"0101", "0101", "0102", "0201", "01"};
    const std::vector<Coluna1> colunas = Colunas();
    // Taken from the same vector as the binders, so names and values cannot fall out of step.
    std::vector<Coluna> nomes;
    for (const Coluna1& k : colunas)
        nomes.push_back(k.coluna);
    mesconsole::InsereDias dia(c, nomes);
    mesconsole::Sorteio sorteio;
    for (int e = 1; e <= empregados; ++e) {
        const bool noturno = e % 20 == 0;
        emp.bindInt(0, e);
        emp.bindText(1, QStringLiteral("EMPREGADO %1 DE SOUZA").arg(e));
        emp.bindInt(2, 10000 + e);
        emp.bindInt(3, e % 9000);
        emp.bindText(4, Pis(1200000000LL + e * 791LL));
        emp.bindText(5, QString::fromLatin1(funcoes[e % 5]));
        emp.bindText(6, QString::fromLatin1(nos[e % 5]));
        // With 1,000 employees, four are admitted within the month (250, 500, 750 and 1000), and
        // the next line dismisses three (333, 666 and 999).
        emp.bindText(7, e % 250 == 0 ? QStringLiteral("20240311") : QStringLiteral("20190204"));
        emp.bindText(8, e % 333 == 0 ? QStringLiteral("20240320") : QString());
        // Every fourth employee gets 5, the value that Corpo::empregado treats as paid by the
        // hour, so both ways of posting absences occur.
        emp.bindText(9, e % 4 ? QStringLiteral("1") : QStringLiteral("5"));
        emp.bindText(10, noturno ? QStringLiteral("02:00 AS 03:00") : QStringLiteral("12:00 AS 13:00"));
        emp.bindInt(11, noturno ? 2 : 1);
        emp.bindInt(12, noturno ? 2 : 1);
        emp.run();
        for (int d = 0; d < kDias; ++d) {
            const Dia x = FazDia(e, d, sorteio);
            // Parameters 0 to 2 are left to the key, whose employee and date are handed to
            // dia.run, so the listed columns start at 3.
            for (size_t i = 0; i < colunas.size(); ++i)
                colunas[i].liga(dia.st(), 3 + int(i), x);
            dia.run(e, kInicio.addDays(d));
        }
    }
    // The month's own bank movements: the overtime credited, the lateness debited, a manual
    // adjustment for every third employee.
    db::BulkStatement b(c, "Insert into dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, "
                           "HorasDebito, HorasCredito, Tipo) values (1, ?, ?, ?, ?, ?, ?, ?)");
    // Each movement fills one side and puts zero in the other. Employee 50 is credited 95 minutes,
    // bound as 135, and debited 25. An employee's movements fall on different dates, so the
    // constant sequence number does not repeat within a day.
    for (int e = 1; e <= empregados; ++e)
        for (int k = 0; k < (e % 3 ? 2 : 3); ++k) {
            b.bindInt(0, e);
            b.bindText(1, QString::fromLatin1(k == 0 ? "20240308" : k == 1 ? "20240315" : "20240322"));
            b.bindText(2, QStringLiteral("000001"));
            b.bindText(3, QString::fromLatin1(k == 0 ? "HORAS EXTRAS" : k == 1 ? "ATRASOS" : "AJUSTE MANUAL"));
            b.bindCents(4, k == 1 ? HM(15 + e % 40) : 0);
            b.bindCents(5, k == 1 ? 0 : HM(45 + e % 100));
            b.bindText(6, k == 2 ? QStringLiteral("M") : QStringLiteral("A"));
            b.run();
        }
    tx.commit();
    if (!historia)
        return;
    mesconsole::CopiaAnosAnteriores(c);
    mesconsole::InsereHistoricoBanco(c, empregados);
}

// The statics are initialised on the first call, in this order because the path needs the folder.
// Callers must work on a copy, since later runs start from this same file.
QString Origem() {
    static QTemporaryDir pasta;
    static const QString caminho = mesconsole::GeraBanco(pasta.filePath(QStringLiteral("Relatorios.db")),
                                                         [](db::Connection& c) { Gera(c, mesconsole::kEmpregados); });
    return caminho;
}

// Passing false skips both kinds of history, so the bank movements are then added on their own.
QString Origem5000() {
    static QTemporaryDir pasta;
    static const QString caminho =
        mesconsole::GeraBanco(pasta.filePath(QStringLiteral("Relatorios5000.db")), [](db::Connection& c) {
            Gera(c, 5000, false);
            mesconsole::InsereHistoricoBanco(c, 5000);
        });
    return caminho;
}

// The clock lasts as long as the object, so it must be a named local; a temporary would be gone
// before the run began.
Relogio::Relogio() { DefineRelogio([] { return kMomento; }); }
Relogio::~Relogio() { DefineRelogio({}); }

void MedeArquivoFiscal(benchmark::State& state, const QString& pasta, const QString& nome,
                       const std::function<void()>& confere,
                       const std::function<void(const QString& banco, const QString& pastaArquivo)>& roda) {
    // Both this and the installation come before `confere`, which itself runs the program and
    // needs the same conditions as the timed rounds.
    Relogio r;
    legais::InstalaArquivosFiscais();
    confere();
    const QString banco = QDir(pasta).filePath(nome + QStringLiteral(".db"));
    // Made once, outside the timing, so the rounds measure the run and not the copy.
    medicao::Copia(Origem(), banco);
    const QString pastaArquivo = QDir(pasta).filePath(nome);
    QDir().mkpath(pastaArquivo);
    compara::Mede(state, [&] { roda(banco, pastaArquivo); });
    LimpaCorposConsole();
}

void ReproducaoFiscal(benchmark::State& state, const QString& pasta,
                      const std::function<void(db::Connection&, const QString& pastaArquivo)>& roda) {
    Relogio r;
    legais::InstalaArquivosFiscais();
    const QDir d(pasta);
    const QString antes = d.filePath(QStringLiteral("reproducao.db")), arquivo = d.filePath(QStringLiteral("reproducao"));
    QDir().mkpath(arquivo);
    medicao::Copia(Origem(), antes);
    {
        // The inner block closes the connection before the replay takes the file. The run inside
        // it leaves staged records behind, so the replay starts from the state that a later round
        // would find.
        db::Connection c;
        c.openSqlite(antes);
        roda(c, arquivo);
        // Moves what is still in the write-ahead log into the main file and empties the log, so
        // the .db file alone holds the whole state.
        c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    reproducao::MedeReproducao(state, antes, roda);
    LimpaCorposConsole();
}

// The program goes first because the loop's statements are taken from its trace; `laco` can use
// `sql` only once it is filled.
void ConfereArquivoFiscal(
    const QString& pasta, const char* oque, SqlFiscal& sql,
    const std::function<void(db::Connection&, const QString& pastaArquivo, ContextoConsole* modelo)>& roda,
    const std::function<QString(const QString& pastaArquivo)>& arquivo, const std::function<void(const traco::Traco&)>& toma,
    const std::function<std::unique_ptr<traco::Traco>(const QString& banco, const QString& pastaArquivo)>& laco) {
    const QDir d(pasta);
    const QString pp = d.filePath(QStringLiteral("programa")), pl = d.filePath(QStringLiteral("laco"));
    QDir().mkpath(pp);
    QDir().mkpath(pl);
    const QString bp = d.filePath(QStringLiteral("conferencia.db")), bl = d.filePath(QStringLiteral("laco.db"));
    const std::unique_ptr<traco::Traco> tp =
        compara::RodaPrograma(Origem(), bp, [&](db::Connection& c) { roda(c, pp, &sql.modelo); });
    sql.dias = compara::DoPrograma(*tp, "SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento", "FROM dnvApontamentos");
    sql.empresa = tp->primeira("Select Codigo, RazaoSocial, TipoInscricao", "dnvEmpresas");
    sql.empregados = tp->primeira("Select CodigoEmpregado, PISNumero", "dnvEmpregados");
    sql.apaga = tp->primeira("Delete from dnvAuxiliarFiscal");
    sql.insere = tp->primeira("Insert into dnvAuxiliarFiscal");
    sql.auditoria = compara::Auditoria(*tp);
    toma(*tp);
    // Must follow all the assignments above and `toma`, since proprias() is built from those
    // fields and tells which statements are not one-off reads.
    sql.avulsas = traco::LeiturasAvulsas(*tp, sql.proprias());
    // The loop starts from a fresh copy, not from the database the program has already changed.
    medicao::Copia(Origem(), bl);
    const std::unique_ptr<traco::Traco> tl = laco(bl, pl);
    const std::string nome(oque);
    // Kept in named strings because the comparisons receive bare pointers from c_str().
    const std::string arquivos = "the " + nome + " file and the loop's", registros = "the " + nome + "'s staged records and the loop's";
    compara::Confere(*tp, *tl, sql.proprias(), {{arquivo(pp), arquivo(pl), arquivos.c_str()}});
    // Ordering by rowid compares the sequence of the staged records as well as their content.
    const char* const staged = "Select Reg from dnvAuxiliarFiscal Order by rowid";
    traco::ComparaBytes(traco::Consulta(bp, staged), traco::Consulta(bl, staged), registros.c_str());
}

void LigaRegistro(sqlite3_stmt* insere, QByteArrayView registro, QString& texto, QByteArray& utf8) {
    // The cast matters where char is signed: a byte such as 0xE7 would be negative there and would
    // pass as ASCII.
    const bool ascii = std::all_of(registro.begin(), registro.end(), [](char c) { return uchar(c) < 0x80; });
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so the reset
    // comes first.
    sqlite3_reset(insere);
    if (ascii) {
        // SQLITE_STATIC makes no copy, so the caller must keep the record's bytes alive and
        // unchanged until the statement has been stepped.
        sqlite3_bind_text(insere, 1, registro.data(), int(registro.size()), SQLITE_STATIC);
        return;
    }
    text::fromCp1252(registro, texto);
    // Held in the caller's buffer because the binding below only points at it; a local would be
    // destroyed before the insert runs.
    utf8 = texto.toUtf8();
    sqlite3_bind_text(insere, 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
}

} // namespace mesrelatorios
