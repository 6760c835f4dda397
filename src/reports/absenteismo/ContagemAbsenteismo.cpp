/*
 * Turns the period's day rows into absenteeism quantities per structure node, per justification
 * and in total. CarregaContagem reads the nodes and justifications first, then the day rows that
 * fall within each employment, and hands them to ContaDias, which has ClassificaDia reduce each
 * day to a Quantidades and adds that wherever it belongs. Hours arrive as h.mm hundredths and
 * become minutes on classification. The days must keep the query's order, since employees are
 * counted by a change from one row to the next.
 */
#include "ContagemAbsenteismo.h"
#include "core/EmpregadosPeriodo.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"

namespace absenteismo {

namespace {

// Minutes of an h.mm quantity held in hundredths: 830 is 510.
std::int64_t Minutos(std::int64_t hmm) { return (hmm / 100) * 60 + hmm % 100; }

// An empty or null text counts as blank too; one non-blank character among the first two makes it
// filled.
bool DoisBrancos(const QString& t) { return t.left(2) == QLatin1String("  ") || t.left(2).trimmed().isEmpty(); }

// The one list of fields behind vazia() and +=. A quantity added to the struct but not here would
// be left out of the sums and ignored by the empty test.
template <class F>
void CadaCampo(Quantidades& a, const Quantidades& b, F f) {
    f(a.empregados, b.empregados);
    f(a.diasARealizar, b.diasARealizar);
    f(a.diasPresenca, b.diasPresenca);
    f(a.diasFerias, b.diasFerias);
    f(a.diasAfastamento, b.diasAfastamento);
    f(a.diasFaltas, b.diasFaltas);
    f(a.diasAbonados, b.diasAbonados);
    f(a.minutosPresenca, b.minutosPresenca);
    f(a.minutosFaltas, b.minutosFaltas);
    f(a.centesimosAbonados, b.centesimosAbonados);
    f(a.minutosAtrasos, b.minutosAtrasos);
    f(a.minutosAtrasosAbonados, b.minutosAtrasosAbonados);
    f(a.diasHoraExtraFerias, b.diasHoraExtraFerias);
}

} // namespace

bool Quantidades::vazia() const {
    bool vazia = true;
    // CadaCampo wants a modifiable first operand, so this const method gives it a copy; the lambda
    // reads just the second.
    Quantidades copia = *this;
    CadaCampo(copia, *this, [&](std::int64_t&, std::int64_t v) { vazia = vazia && v == 0; });
    return vazia;
}

Quantidades& Quantidades::operator+=(const Quantidades& o) {
    CadaCampo(*this, o, [](std::int64_t& a, std::int64_t b) { a += b; });
    return *this;
}

// The branches go by priority and at most one applies: a mark in apont01 outranks an absence, then
// come leave, vacation and excused time. Being due to work and being late are judged apart from
// them, so a day may be both present and late. A day without a schedule yields all zeros, even
// with marks.
Quantidades ClassificaDia(const DiaAbsenteismo& d, bool heskul) {
    Quantidades n;
    // A blank Horario1 (no schedule) counts as two blanks, as a NULL one.
    if (DoisBrancos(d.horario1))
        return n;
    const QString& obs = d.observacoes;
    // By the marks: an observation typed on a holiday or a day off keeps it one.
    if (!d.feriado && !d.folga)
        n.diasARealizar = 1;
    if (!DoisBrancos(d.apont01)) {
        n.diasPresenca = 1;
        // Overtime comes off once both values are in minutes, as h.mm values cannot be subtracted
        // directly: 930 worked with 145 extra gives 570 - 105 = 465 minutes.
        n.minutosPresenca = Minutos(d.horasTrabalhadas) - (d.horasExtras > 0 ? Minutos(d.horasExtras) : 0);
    } else if (d.faltasEmHoras > 0 || d.faltas > 0) {
        // A value in faltas alone also makes an absence day; its minutes then stay 0.
        n.diasFaltas = 1;
        n.minutosFaltas = Minutos(d.faltasEmHoras);
        // an h.mm column, converted whatever its size (13.00 is 780 minutes)
        if (d.faltasEmHorasAbonadas > 0)
            n.centesimosAbonados = Minutos(d.faltasEmHorasAbonadas) * 100;
    } else if (obs.startsWith(QLatin1String("AF"))) {
        n.diasAfastamento = 1;
    } else if (obs.startsWith(QLatin1String("FERIAS"))) {
        n.diasFerias = 1;
    } else if (d.faltasEmHorasAbonadas > 0 || d.faltasAbonadas > 0) {
        const int j = d.justificativa;
        // With heskul, codes 118, 120 and 238 to 246 stay out of the excused figures, and of these
        // 118 alone counts in diasHoraExtraFerias.
        if (heskul && (j == 118 || j == 120 || (j >= 238 && j <= 246))) {
            n.diasHoraExtraFerias = j == 118 ? 1 : 0;
        } else {
            n.diasAbonados = 1;
            // A stored 830 is 510 minutes, held as 51000.
            n.centesimosAbonados = Minutos(d.faltasEmHorasAbonadas) * 100;
        }
    }
    if (d.atrasos > 0)
        n.minutosAtrasos = Minutos(d.atrasos);
    if (d.atrasosAbonados > 0)
        n.minutosAtrasosAbonados = Minutos(d.atrasosAbonados);
    return n;
}

void ContaDias(Contagem& c, const std::vector<DiaAbsenteismo>& dias, bool heskul) {
    std::vector<QString> codigos;
    codigos.reserve(c.nos.size());
    // Trimmed once, ahead of the day loop: a code stored with trailing blanks would not match as
    // the beginning of an employee's structure code.
    for (const NoAbsenteismo& no : c.nos)
        codigos.push_back(text::trimBlanks(no.codigo));
    int empregadoAnterior = -1;
    QString estruturaAnterior = QStringLiteral("x");
    bool primeiro = true;
    for (const DiaAbsenteismo& d : dias) {
        Quantidades n = ClassificaDia(d, heskul);
        // An employee counts once per run of rows with the same structure, so unordered days would
        // count one several times. This comes before the empty test, so an employee whose first
        // day has no schedule is still counted.
        if (primeiro || d.empregado != empregadoAnterior || d.estrutura != estruturaAnterior) {
            n.empregados = 1;
            empregadoAnterior = d.empregado;
            estruturaAnterior = d.estrutura;
            primeiro = false;
        }
        if (n.vazia())
            continue;
        bool contado = false;
        // The loop goes on after a match because codes nest: a day in 0102 feeds both 01 and 0102.
        for (size_t i = 0; i < c.nos.size(); ++i)
            if (d.estrutura.startsWith(codigos[i])) {
                c.nos[i].q += n;
                contado = true;
            }
        if (contado)
            c.total += n;
        if (n.diasAbonados + n.centesimosAbonados + n.minutosAtrasosAbonados > 0 && !c.justificativas.empty()) {
            // Starts at the last entry, which takes the codes not found in the list. The
            // minutosAtrasos of a justification receives the excused lateness, not the day's
            // minutosAtrasos.
            JustificativaAbsenteismo* alvo = &c.justificativas.back();
            for (JustificativaAbsenteismo& j : c.justificativas)
                if (j.codigo == d.justificativa) {
                    alvo = &j;
                    break;
                }
            alvo->diasAbonados += n.diasAbonados;
            alvo->centesimosAbonados += n.centesimosAbonados;
            alvo->minutosAtrasos += n.minutosAtrasosAbonados;
        }
    }
}

// Clears contagem before reading. On SemEstrutura the company header has already been read; on
// SemApontamento the nodes and justifications are loaded too, with zero quantities.
FalhaContagem CarregaContagem(db::Connection& c, const ParametrosContagem& p, Contagem& contagem) {
    contagem = {};
    const auto legenda = [&p](const char* texto) {
        if (p.legenda)
            p.legenda(QString::fromUtf8(texto));
    };
    legenda("Aguarde, carregando tabela de Estrutura Organizacional ...");
    {
        db::BulkStatement st(c, QStringLiteral("Select RazaoSocial, NumInscricao from dnvEmpresas Where Codigo = ?"));
        st.bindInt(0, p.empresa);
        if (st.next()) {
            contagem.razaoSocial = st.text(0);
            if (contagem.razaoSocial.size() < 40)
                contagem.razaoSocial = contagem.razaoSocial.leftJustified(40);
            contagem.numInscricao = st.text(1);
        }
    }
    {
        // Every node of the company, whatever the user may see: the user's restriction is
        // on the employees counted.
        db::BulkStatement st(c, QStringLiteral("Select CodigoEstrutura, Nome from dnvEstruturaOrganizacional "
                                               "Where CodigoEmpresa = ? Order by CodigoEstrutura"));
        st.bindInt(0, p.empresa);
        while (st.next())
            contagem.nos.push_back({st.text(0), st.text(1), {}});
    }
    if (contagem.nos.empty())
        return FalhaContagem::SemEstrutura;
    legenda("Aguarde, carregando tabela de Justificativas ...");
    {
        db::BulkStatement st(c, QStringLiteral("Select CodigoJustificativa, Descricao from dnvJustificativas "
                                               "Order by CodigoJustificativa"));
        while (st.next())
            contagem.justificativas.push_back({int(st.integer(0)), st.text(1)});
        // Must stay last, as ContaDias takes back() for the codes it cannot find.
        contagem.justificativas.push_back({0, QStringLiteral(" ")});
    }
    legenda("Aguarde, carregando tabela de Apontamentos ...");
    std::vector<DiaAbsenteismo> dias;
    {
        // The filter's marks follow the four fixed ones, so the exemption condition in front of it
        // must bring none, or the values bound from index 4 would meet the wrong marks. The Order
        // by gives the sequence ContaDias relies on.
        db::BulkStatement st(
            c, QStringLiteral("Select a.CodigoEmpregado, b.EstruturaOrganizacional, a.Horario1, a.Apont01, "
                              "a.Observacoes, a.HorasTrabalhadas, a.HorasExtras, a.Faltas, a.FaltasEmHoras, "
                              "a.FaltasAbonadas, a.FaltasEmHorasAbonadas, a.Atrasos, a.AtrasosAbonados, "
                              "a.Justificativa, a.DataApontamento, b.DataAdmissao, b.RescisaoDataSaida, a.Feriado, a.Folga from "
                              "dnvApontamentos a, dnvEmpregados b Where a.CodigoEmpresa = ? "
                              "And b.CodigoEmpresa = ? And a.CodigoEmpregado = b.CodigoEmpregado And "
                              "a.DataApontamento >= ? And a.DataApontamento <= ? And ") +
                   CondicaoNaoDispensado() +
                   p.filtroEstruturas +
                   QStringLiteral(" Order by b.EstruturaOrganizacional, a.CodigoEmpregado, a.DataApontamento"));
        st.bindInt(0, p.empresa);
        st.bindInt(1, p.empresa);
        st.bindText(2, p.dataInicial.toString(QStringLiteral("yyyyMMdd")));
        st.bindText(3, p.dataFinal.toString(QStringLiteral("yyyyMMdd")));
        for (qsizetype i = 0; i < p.valoresEstruturas.size(); ++i)
            st.bindText(int(4 + i), p.valoresEstruturas[i].toString());
        while (st.next()) {
            // The days the cards count: an exempt employee has none (left out above), a day
            // before the admission or after the dismissal is none of the employment's.
            if (!DentroDoContrato(text::dateFromYmd(st.text(14)), st.text(15), st.text(16)))
                continue;
            DiaAbsenteismo d;
            d.empregado = int(st.integer(0));
            d.estrutura = st.text(1);
            d.horario1 = st.text(2);
            d.apont01 = st.text(3);
            d.observacoes = st.text(4);
            d.horasTrabalhadas = st.cents(5);
            d.horasExtras = st.cents(6);
            d.faltas = st.cents(7);
            d.faltasEmHoras = st.cents(8);
            d.faltasAbonadas = st.cents(9);
            d.faltasEmHorasAbonadas = st.cents(10);
            d.atrasos = st.cents(11);
            d.atrasosAbonados = st.cents(12);
            d.justificativa = int(st.integer(13));
            d.feriado = st.text(17).trimmed() == QLatin1String("S");
            d.folga = st.text(18).trimmed() == QLatin1String("S");
            dias.push_back(std::move(d));
        }
    }
    legenda("Aguarde, preparando relatório ...");
    // Tested on the days kept, so a period whose rows all fall outside the employments ends here
    // as well.
    if (dias.empty())
        return FalhaContagem::SemApontamento;
    ContaDias(contagem, dias, p.heskul);
    return FalhaContagem::Nenhuma;
}

} // namespace absenteismo
