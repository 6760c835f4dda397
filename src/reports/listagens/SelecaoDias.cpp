/*
 * Decides which day rows a listing takes and adds the taken ones to the totals. SelecionaDia
 * chooses by mode: an odd number of punches, the ticked occurrences, or an absence. For the
 * occurrences, ticked boxes mark a day, and the restriction and justification filters can unmark
 * it. The checks on Sundays, days in a row and rest between days read the rows after the current
 * one and take neighbouring rows as neighbouring days, so the span must be one employee's, in date
 * order. AcumulaTotaisDia only adds, so it must be called once for each listed day.
 */
#include "SelecaoDias.h"
#include "core/Apontamento.h"
#include "reports/ContextoConsole.h"
#include <QDateTime>
#include <cstdlib>

namespace listagens {

namespace {

// Looks at the first two positions only, so an empty mask "  :  " is blank here, while Preenchida
// takes it as filled because of the colon. The two tests are not interchangeable.
bool DoisBrancos(QStringView t) {
    return (t.size() < 1 || t[0] == QLatin1Char(' ')) && (t.size() < 2 || t[1] == QLatin1Char(' '));
}

bool Preenchida(QStringView t) { return !t.trimmed().isEmpty(); }

// The first punch alone decides; a day with only later punches does not count as worked.
bool Trabalhado(const Apontamento& d) { return Preenchida(d.Apont[0]); }

bool Afastado(const Apontamento& d) { return d.Observacoes.startsWith(QLatin1String("AF")); }

// From a to b on the same day; b earlier falls on the next day.
int Decorridos(int a, int b) { return b < a ? b - a + 1440 : b - a; }

// The day's main interval length A against the scheduled S, or nothing when a check
// cannot apply (no fourth punch, no scheduled interval, a slot without a time).
struct Intervalo {
    int programado = 0;
    int principal = 0;
};

// Punches are read as entry, exit, return, exit and so on, and each pause is an exit with the
// return after it. An unreadable time in a pause gives up the whole day rather than measuring part
// of it.
std::optional<Intervalo> IntervaloDoDia(const Apontamento& d) {
    if (DoisBrancos(d.Apont[3]) || d.Horario[1].trimmed().size() <= 1 || d.Horario[2].trimmed().size() <= 1)
        return std::nullopt;
    const auto h2 = MinutosDoDia(d.Horario[1]), h3 = MinutosDoDia(d.Horario[2]);
    if (!h2 || !h3)
        return std::nullopt;
    Intervalo r;
    r.programado = Decorridos(*h2, *h3);
    std::array<QString, 24> m;
    const int qtd = CarregaMarcacoesDia(d, m);
    struct Lido {
        int saida, retorno, minutos;
    };
    std::array<Lido, 12> lidos{};
    int n = 0, total = 0;
    // A pause needs a punch after its return, so the day's final exit is never paired. Four
    // punches give one pause (positions 2 and 3), six give two, and 24 give eleven, which fits the
    // array.
    for (int i = 1; qtd > i + 2; i += 2) {
        const QString& saida = m[size_t(i)];       // position i + 1
        const QString& retorno = m[size_t(i + 1)]; // position i + 2
        if (saida.isEmpty() || retorno.isEmpty())
            continue;  // a hole leaves no interval
        const auto o = MinutosDoDia(saida), v = MinutosDoDia(retorno);
        if (!o || !v)
            return std::nullopt;
        const int L = Decorridos(*o, *v);
        total += L;
        lidos[size_t(n++)] = {*o, *v, L};
    }
    // The smallest scheduled-minus-taken difference wins, which is the longest pause. With 60
    // scheduled and pauses of 15 and 50 the differences are 45 and 10, so 50 is chosen; on a tie
    // the earlier pause stays.
    if (n > 1) {
        int escolhido = 0, menor = 99999;
        for (int k = 0; k < n; ++k) {
            // the pause's length as elapsed, a return past midnight on the next day
            const int dist = lidos[size_t(k)].minutos;
            if (menor > r.programado - dist) {
                menor = r.programado - dist;
                escolhido = k;
            }
        }
        r.principal = lidos[size_t(escolhido)].minutos;
    } else {
        // Here total is the only pause, or 0 when none could be paired.
        r.principal = total;
    }
    return r;
}

// A blank time stands for midnight at the start of the day; a filled but unreadable one gives
// nothing, and the caller drops its check.
std::optional<QDateTime> Momento(const Apontamento& d, QStringView t) {
    if (!Preenchida(t))
        return QDateTime(d.DataApontamento, QTime(0, 0));
    const auto m = MinutosDoDia(t);
    if (!m)
        return std::nullopt;
    return QDateTime(d.DataApontamento, QTime(*m / 60, *m % 60));
}

// Applies to a day with a second punch and no third, that is, one unbroken stretch. 08:00 to 14:00
// is 360 minutes and does not count, 14:01 does; 22:00 to 05:00 crosses midnight and gives 420. A
// blank first punch counts from 00:00.
bool SeisHorasCorridas(const Apontamento& d) {
    if (!DoisBrancos(d.Apont[2]) || DoisBrancos(d.Apont[1]))
        return false;
    const auto a = Preenchida(d.Apont[0]) ? MinutosDoDia(d.Apont[0]) : std::optional<int>(0);
    const auto b = MinutosDoDia(d.Apont[1]);
    if (!a || !b)
        return false;
    return Decorridos(*a, *b) > 360;
}

// Marks the first of three worked Sundays in a row. With one row per date the next two Sundays are
// 7 and 14 rows ahead, hence the reach of 14. Four in a row mark the first two.
bool TresDomingos(std::span<const Apontamento> dias, std::size_t i) {
    const Apontamento& d = dias[i];
    if (!Trabalhado(d) || d.DiaSemana != QLatin1String("Dom"))
        return false;
    int domingos = 1;
    for (std::size_t k = i + 1; k <= i + 14 && k < dias.size(); ++k)
        if (Trabalhado(dias[k]) && dias[k].DiaSemana == QLatin1String("Dom"))
            ++domingos;
    return domingos == 3;
}

// Marks a day followed by six worked rows, so a run of eight worked days marks its first two and a
// run of six marks none.
bool SeteDias(std::span<const Apontamento> dias, std::size_t i) {
    if (!Trabalhado(dias[i]))
        return false;
    int seguidos = 0;
    for (std::size_t k = i + 1; k <= i + 6 && k < dias.size() && Trabalhado(dias[k]); ++k)
        ++seguidos;
    return seguidos == 6;
}

bool OnzeHoras(std::span<const Apontamento> dias, std::size_t i) {
    const OrdemMarcacoes ordem = VerificaOrdemMarcacoes(dias[i]);
    if (ordem.quantidade <= 0 || i + 1 >= dias.size() || !Trabalhado(dias[i + 1]))
        return false;
    auto fim = Momento(dias[i], ordem.ultima);
    const auto inicio = Momento(dias[i + 1], dias[i + 1].Apont[0]);
    if (!fim || !inicio)
        return false;
    // A punch earlier than the one before it means the shift passed midnight, so its end belongs
    // to the next date. For 14:00, 18:00, 19:00, 00:30 and an entry at 08:00 the rest is 450
    // minutes; without the added day it would come out as 1890 and the day would be missed.
    if (ordem.foraDeOrdem)
        *fim = fim->addDays(1);
    // Exactly 660 minutes of rest is enough; 659 marks the day.
    return fim->secsTo(*inicio) / 60 < 660;
}

// Entries of zero or less are unused places in the list, so a day without a justification code is
// never excepted.
bool Excetuado(int codigo, const OpcoesSelecao& o) {
    for (int e : o.txtExcetoJust)
        if (e > 0 && e == codigo)
            return true;
    return false;
}

// Can only clear the mark, never set it. An excepted code is kept by the "without" box and dropped
// by the "with" box. A day with a remark but code 0 is dropped by both, since "with" asks for a
// remark and a code together.
bool Justificativas(const Apontamento& d, const OpcoesSelecao& o, bool marca) {
    if (o.lstAbono > 0 && d.Justificativa != o.lstAbono)
        marca = false;
    const bool observacao = !d.Observacoes.trimmed().isEmpty();
    if (o.chkSemJustificativa && (observacao || d.Justificativa > 0) && !Excetuado(d.Justificativa, o))
        marca = false;
    if (o.chkComJustificativa && (!observacao || d.Justificativa == 0 || Excetuado(d.Justificativa, o)))
        marca = false;
    return marca;
}

bool Ocorrencias(std::span<const Apontamento> dias, std::size_t i, const OpcoesSelecao& o) {
    const Apontamento& d = dias[i];
    const ResultadosDia& r = d.atual;
    // The compensated choice stands alone: the other boxes, the restriction and the justification
    // filter are not consulted.
    if (o.chkHorasCompensadas)
        return r.HorasExtrasCompensado > 0 || r.AtrasosCompensado > 0;
    bool marca = false;
    const bool heTodos = o.chkHorasExtrasEnt && o.chkHorasExtrasInt && o.chkHorasExtrasSai;
    const bool atTodos = o.chkAtrasosEnt && o.chkAtrasosInt && o.chkAtrasosSai;
    marca |= o.chkHorasExtrasEnt && (r.HorasExtrasEnt > 0 || r.HorasExtrasAbonadas > 0);
    marca |= o.chkHorasExtrasInt && (r.HorasExtrasInt > 0 || r.HorasExtrasAbonadas > 0);
    marca |= o.chkHorasExtrasSai && (r.HorasExtrasSai > 0 || r.HorasExtrasAbonadas > 0);
    // With all three segments ticked the day's whole figure counts too, even if no single segment
    // holds minutes.
    marca |= heTodos && r.HorasExtras > 0;
    marca |= o.chkAdicionalNoturno && (r.AdicNoturno > 0 || r.AdicNoturnoAbonados > 0);
    marca |= o.chkFaltas && (r.Faltas > 0 || r.FaltasAbonadas > 0);
    marca |= o.chkAtrasosEnt && (r.AtrasosEnt > 0 || r.AtrasosAbonados > 0);
    marca |= o.chkAtrasosInt && (r.AtrasosInt > 0 || r.AtrasosAbonados > 0);
    marca |= o.chkAtrasosSai && (r.AtrasosSai > 0 || r.AtrasosAbonados > 0);
    marca |= o.chkDSR && (r.DSR > 0 || r.DSRAbonado > 0);
    marca |= o.chkHorarioNormal && Preenchida(d.Apont[0]);
    // With all these boxes ticked a day is listed even when it has no figure at all.
    marca |= heTodos && atTodos && o.chkAdicionalNoturno && o.chkFaltas && o.chkDSR && o.chkHorarioNormal;
    // The restriction acts on the marks set so far; the limit checks below come after it and set
    // their own.
    if (o.restricao == OpcoesSelecao::Restricao::Ativos && Afastado(d))
        marca = false;
    if (o.restricao == OpcoesSelecao::Restricao::Afastados && !Afastado(d))
        marca = false;
    // quantities in minutes: more than 2 hours is more than 120 minutes, 2.01 being 121
    marca |= o.chk2he && r.HorasExtras > 120;
    marca |= o.chkMais7HorasDomingo && d.DiaSemana == QLatin1String("Dom") && r.HorasTotais > 420;
    // The shortfall must reach the given minutes: 60 scheduled and 45 taken is 15 short, which
    // marks at 15 but not at 16. The first comparison keeps a full interval out when the box holds
    // 0.
    if (o.chkMenosIntervalo)
        if (const auto iv = IntervaloDoDia(d); iv && iv->principal < iv->programado &&
                                               iv->programado - iv->principal >= o.txtMinutosMenos)
            marca = true;
    // The pause must pass both its schedule and 120 minutes; 130 taken against 150 scheduled does
    // not mark.
    if (o.chk2HorasIntervalo)
        if (const auto iv = IntervaloDoDia(d); iv && iv->principal > iv->programado && iv->principal > 120)
            marca = true;
    marca |= o.chk6HorasCorridas && SeisHorasCorridas(d);
    marca |= o.chk3domingos && TresDomingos(dias, i);
    marca |= o.chk7dias && SeteDias(dias, i);
    marca |= o.chk11horas && OnzeHoras(dias, i);
    return Justificativas(d, o, marca);
}

} // namespace

// Position 2 is not checked, so "07:30" and "07.30" both give 450. Short texts, non-digits and
// hours above 23 give nothing, "24:00" among them.
std::optional<int> MinutosDoDia(QStringView t) {
    if (t.size() < 5)
        return std::nullopt;
    auto digito = [&](int k) { return t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9') ? t[k].unicode() - '0' : -1; };
    const int h1 = digito(0), h2 = digito(1), m1 = digito(3), m2 = digito(4);
    if (h1 < 0 || h2 < 0 || m1 < 0 || m2 < 0)
        return std::nullopt;
    const int h = h1 * 10 + h2, m = m1 * 10 + m2;
    if (h > 23 || m > 59)
        return std::nullopt;
    return h * 60 + m;
}

int CarregaMarcacoesDia(const Apontamento& dia, std::array<QString, 24>& marcacoes) {
    marcacoes.fill(QString());
    // The first slot is copied and counted even when blank, so the result is at least 1 before the
    // completion below. ContaMarcacoesDia counts filled slots only and completes nothing, which
    // keeps the odd count that mode "4" looks for.
    marcacoes[0] = dia.Apont[0].toString();
    int qtd = 1;
    for (int k = 1; k < 24; ++k)
        if (dia.Apont[size_t(k)].vista().trimmed().size() > 1) {
            ++qtd;
            marcacoes[size_t(k)] = dia.Apont[size_t(k)].toString();
        }
    // An odd count is made even by repeating a punch: 08:00, 12:00, 13:00 gains a fourth of 13:00.
    if (qtd % 2 == 1 && qtd < 24) {
        ++qtd;
        marcacoes[size_t(qtd - 1)] = marcacoes[size_t(qtd - 2)];
    }
    return qtd;
}

int ContaMarcacoesDia(const Apontamento& dia) {
    int n = 0;
    for (const TextoCurto& t : dia.Apont)
        n += Preenchida(t) ? 1 : 0;
    return n;
}

OrdemMarcacoes VerificaOrdemMarcacoes(const Apontamento& dia) {
    OrdemMarcacoes r;
    for (int k = 0; k < 24; ++k) {
        const QStringView t = dia.Apont[size_t(k)];
        if (!Preenchida(t))
            continue;
        ++r.quantidade;
        // times compared as times: a generated "13:00" and a recorded "13.45" alike
        const auto m = MinutosDoDia(t), ultima = MinutosDoDia(r.ultima);
        // Each filled punch is compared with the filled one before it, and equal times are in
        // order. Text order serves only when one of them is no valid time; as text "13:00" would
        // sort after "13.45", because of the separators.
        if (k > 0 && (m && ultima ? *m < *ultima : t < r.ultima))
            r.foraDeOrdem = true;
        r.ultima = t.toString();
    }
    return r;
}

bool SelecionaDia(std::span<const Apontamento> dias, std::size_t indice, const OpcoesSelecao& o) {
    const Apontamento& d = dias[indice];
    switch (o.modo) {
    case '4': return ContaMarcacoesDia(d) % 2 == 1;
    case '2': return Ocorrencias(dias, indice, o);
    // Mode "6" ends here: the absence alone decides, whatever boxes are ticked.
    default: return d.atual.Faltas > 0;
    }
}

void AcumulaTotaisDia(ContextoConsole& ctx, const Apontamento& dia, const OpcoesSelecao& o) {
    const ResultadosDia& r = dia.atual;
    // Head counts: a day without a first punch counts as absent unless it is a vacation day,
    // a day off or leave, its absence included, so that an absent employee counts once.
    if (Preenchida(dia.Apont[0])) {
        ++ctx.mTotPresentes;
        ++ctx.mGrpPresentes;
    } else if (!(dia.Ferias == QLatin1String("S") || dia.Folga == QLatin1String("S") || Afastado(dia))) {
        ++ctx.mTotAusentes;
        ++ctx.mGrpAusentes;
    }
    ctx.mHorasExtrasCompensadas += r.HorasExtrasCompensado;
    ctx.mAtrasosCompensados += r.AtrasosCompensado;
    ctx.mGrpHorasCompensadasMais += r.HorasExtrasCompensado;
    ctx.mGrpHorasCompensadasMenos += r.AtrasosCompensado;

    const bool ab = o.abonados();
    // Each figure goes to three sums at once. The arguments are report, group, employee in that
    // order, and a swap would still compile.
    auto soma = [](std::int64_t v, std::int64_t& relatorio, std::int64_t& grupo, std::int64_t& empregado) {
        relatorio += v;
        grupo += v;
        empregado += v;
    };
    auto segmentos = [](bool ent, bool in, bool sai, std::int64_t todos, std::int64_t e, std::int64_t i,
                        std::int64_t s) -> std::int64_t {
        // No segment ticked (a legal-limit box unticks them): the day listed adds its whole.
        if ((ent && in && sai) || (!ent && !in && !sai))
            return todos;
        // With 20 minutes at entry, 40 at exit and 60 in all, ticking only the exit adds 40;
        // ticking none or all three adds 60.
        return (ent ? e : 0) + (in ? i : 0) + (sai ? s : 0);
    };
    soma(segmentos(o.chkHorasExtrasEnt, o.chkHorasExtrasInt, o.chkHorasExtrasSai,
                   ab ? r.HorasExtrasAbonadas : r.HorasExtras, r.HorasExtrasEnt, r.HorasExtrasInt, r.HorasExtrasSai),
         ctx.mHorasExtras, ctx.mGrpHorasExtras, ctx.mTotHorasExtras);
    soma(ab ? r.AdicNoturnoAbonados : r.AdicNoturno, ctx.mAdicNoturno, ctx.mGrpAdicNoturno, ctx.mTotAdicNoturno);
    soma(ab ? r.FaltasAbonadas : r.Faltas, ctx.mFaltas, ctx.mGrpFaltasDias, ctx.mTotFaltasDias);
    soma(segmentos(o.chkAtrasosEnt, o.chkAtrasosInt, o.chkAtrasosSai, ab ? r.AtrasosAbonados : r.Atrasos,
                   r.AtrasosEnt, r.AtrasosInt, r.AtrasosSai),
         ctx.mAtrasos, ctx.mGrpAtrasos, ctx.mTotAtrasos);
    soma(ab ? r.DSRAbonado : r.DSR, ctx.mDSR, ctx.mGrpDSRDias, ctx.mTotDSRDias);
    // Vacation and days off are counted apart from presence, so a day off with a first punch adds
    // to both present and days off.
    if (dia.Ferias == QLatin1String("S")) {
        ++ctx.mTotFerias;
        ++ctx.mGrpFerias;
    }
    if (dia.Folga == QLatin1String("S")) {
        ++ctx.mTotFolgas;
        ++ctx.mGrpFolgas;
    }
    if (Afastado(dia)) {
        static const char* const kTokens[] = {"ACID.T", "SERV.M", "LIC.GE", "DOENCA", "S/ATIV", "P/+1 M"};
        const QString token = dia.Observacoes.mid(3, 6), codigo = dia.Observacoes.mid(13, 2);
        // A reason is known by its word or by its two-digit code, where index k stands for code k
        // + 2: "04" gives k = 2, the same slot as "LIC.GE". The break lets a day count for one
        // reason only; a remark matching neither adds to none.
        for (int k = 0; k < 6; ++k)
            if (token == QLatin1String(kTokens[k]) || codigo == QStringLiteral("%1").arg(k + 2, 2, 10, QLatin1Char('0'))) {
                ++ctx.mTotMotivo[size_t(k)];
                ++ctx.mGrpMotivo[size_t(k)];
                break;
            }
    }
}

} // namespace listagens
