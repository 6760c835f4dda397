/*
 * Splits an employee's overtime minutes into up to six bands, each with its payroll event, and
 * records the result twice: as totals per event and as up to four quantity and event pairs on each
 * day. ClassificaEmpregado drives it: it clears the pairs, sends each day of the contract that has
 * overtime through DistribuiHorasExtrasDia, then closes the month if the table works by month. A
 * daily table bands each day at once. A monthly one first gathers minutes per day group in the
 * accumulators, bands those totals, and walks the days again to put the minutes back. Both paths
 * meet in DistribuiFaixasHorasExtras, which uses each limit as the width of its band.
 */
#include "FaixasHorasExtras.h"
#include "core/EmpregadosPeriodo.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include <algorithm>

namespace faixas {

namespace {

// The size test comes first because front() needs a non-empty string. Only the exact text "S"
// counts, so a padded "S " reads as no.
bool Sim(const QString& marca) { return marca.size() == 1 && marca.front() == u'S'; }
bool Dia(const QString& diaSemana, QLatin1StringView nome) { return diaSemana == nome; }

// Rounds towards minus infinity, where the language's own division cuts towards zero: -10 by 100
// gives -1, not 0. The half-up and half-even roundings below rely on it to treat negative limits
// like positive ones. b must not be 0.
std::int64_t DivideAbaixo(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// A band of bands 1 to 5: hundredths of an hour into minutes, half up.
std::int64_t Capacidade(HorasCentesimos limite) { return DivideAbaixo(limite.centesimos * 60 + 50, 100); }

// The sixth limit in whole hours, a half to the even one.
std::int64_t Limite6(HorasCentesimos limite) {
    // 250 hundredths give q = 2 and r = 50, and as 2 is even the limit is 2 hours; 350 give q = 3,
    // which is odd, so 4. A limit of 50 or less therefore comes out below 1, which the callers
    // read as no sixth limit.
    const std::int64_t q = DivideAbaixo(limite.centesimos, 100);
    const std::int64_t r = limite.centesimos - q * 100;
    if (r > 50 || (r == 50 && (q & 1) != 0)) return q + 1;
    return q;
}

// Weekdays are the fallback: SE leaves the switch and takes the weekday set, as would a type added
// without a case here.
DiaHE Conjunto(TipoDia t) {
    switch (t) {
    case TipoDia::FO: return DiaHEFol;
    case TipoDia::FE: return DiaHEFer;
    case TipoDia::DO: return DiaHEDom;
    case TipoDia::SA: return DiaHESab;
    case TipoDia::SE: break;
    }
    return DiaHESem;
}

// Dia stands for the day's overtime taken whole, banded with the general event; the other three
// each have an event of their own in every band.
enum class Segmento { Dia, Entrada, Intervalo, Saida };

int EventoDe(const FaixaHE& f, Segmento s) {
    switch (s) {
    case Segmento::Entrada: return f.eventoEntrada;
    case Segmento::Intervalo: return f.eventoIntervalo;
    case Segmento::Saida: return f.eventoSaida;
    case Segmento::Dia: break;
    }
    return f.evento;
}

// Capacities come out in minutes, but the sixth is rounded to whole hours first. A limit of 250
// hundredths is 150 minutes in bands 1 to 5 and 120 in the sixth. The segment changes the events
// only; the capacities are the same for all.
Faixas CarregaFaixas(const TabelaEventosApontamento& t, DiaHE conjunto, Segmento s) {
    Faixas r;
    const auto& bandas = t.faixas[conjunto];
    for (size_t n = 0; n < 6; ++n) {
        r.capacidade[n] = n < 5 ? Capacidade(bandas[n].limite) : Limite6(bandas[n].limite) * 60;
        r.evento[n] = EventoDe(bandas[n], s);
    }
    return r;
}

// Segments are posted apart when the set gives a band-1 segment event.
bool PorSegmento(const TabelaEventosApontamento& t, DiaHE conjunto) {
    // The sum is widened before adding so that large event codes cannot overflow an int. Only band
    // 1 is looked at, so segment events given in later bands alone do not switch the posting.
    const FaixaHE& f = t.faixas[conjunto][0];
    return std::int64_t(f.eventoEntrada) + f.eventoIntervalo + f.eventoSaida > 0;
}

// The number of one or two characters of a punch, blanks ignored ("  " is 0).
int Numero(QStringView s, int de) {
    // A character that is neither a digit nor a blank ends the number, and a text too short gives
    // what was read so far, 0 at worst.
    int v = 0;
    for (int k = de; k < de + 2 && k < s.size(); ++k) {
        const QChar c = s.at(k);
        if (c == u' ') continue;
        if (c < u'0' || c > u'9') break;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}
// Hours are read at position 0 and minutes at position 3, whatever stands between: "07:30" gives 7
// * 60 + 30 = 450.
int Relogio(QStringView batida) { return Numero(batida, 0) * 60 + Numero(batida, 3); }
// Only the hour's two characters decide. An empty text counts as blank, which Relogio could not
// tell from midnight, as both read 0.
bool Vazia(QStringView batida) {
    for (int k = 0; k < 2 && k < batida.size(); ++k)
        if (batida.at(k) != u' ') return false;
    return true;
}

// An unknown code falls back to the first table, so null comes back only when there are no tables.
// The pointer leads into the caller's tables, which must outlive its use.
const TabelaEventosApontamento* Procura(std::span<const TabelaEventosApontamento> tabelas, int codigo) {
    for (const TabelaEventosApontamento& t : tabelas)
        if (t.codigo == codigo) return &t;
    return tabelas.empty() ? nullptr : &tabelas.front();
}

// The order of the fields matters: FigurasDoDia fills them by position.
struct Figuras {
    std::int64_t ent = 0, inte = 0, sai = 0, dia = 0;
};

} // namespace

// ClassificaEmpregado closes the month only when this sum is above 0.
std::int64_t AcumuladoresHE::total() const {
    std::int64_t s = 0;
    for (std::int64_t v : mHE) s += v;
    return s;
}

// Events and accumulators are added to, not replaced, so a result used for another employee has to
// be emptied here first. The copied pairs go too, since pares() would keep an old copy that
// happens to have the same number of days.
void ResultadoFaixas::zera() {
    eventosHE.clear();
    acumuladores = {};
    paresOriginais.clear();
}

// The first match is the whole quantity, because LancaEventoHE keeps one entry per event.
std::int64_t ResultadoFaixas::minutos(int evento) const {
    for (const EventoHE& e : eventosHE)
        if (e.evento == evento) return e.minutos;
    return 0;
}

EmpregadoFaixas EmpregadoFaixas::de(const QString& dataAdmissao, const QString& rescisaoDataSaida,
                                    int eventoApontamento, int eventoApontamento1) {
    return {text::dateFromYmd(dataAdmissao), text::dateFromYmd(rescisaoDataSaida), eventoApontamento,
            eventoApontamento1};
}

OpcoesFaixas OpcoesFaixas::de(const QString& modo, const Variante& variante, bool sabadoComoSemana,
                              bool folgaComoDomingo) {
    OpcoesFaixas o;
    // Mode "G" classifies the original figures and punches, and pares() then writes to the
    // result's copy instead of the day rows.
    o.originais = modo == QLatin1String("G");
    o.sabadoComoSemana = sabadoComoSemana;
    o.folgaComoDomingo = folgaComoDomingo;
    o.nurax = variante.nurax;
    o.peldune = variante.peldune;
    o.tembris = variante.tembris;
    return o;
}

// The order of the tests is the precedence: a day off wins over vacation, and both win over a
// holiday or the weekday. With tembris a vacation day is typed as if it were not one. A holiday on
// a Saturday is DO, as its test comes before the Saturday's.
TipoDia TipoDoDia(const Apontamento& d, bool tembris) {
    if (Sim(d.Folga)) return TipoDia::FO;
    if (Sim(d.Ferias) && !tembris) return TipoDia::FE;
    if (Sim(d.Feriado) || Dia(d.DiaSemana, QLatin1StringView("Dom"))) return TipoDia::DO;
    if (Dia(d.DiaSemana, QLatin1StringView("Sab"))) return TipoDia::SA;
    return TipoDia::SE;
}

// Two sets are the same when all six limits and general events agree; the segment events are not
// compared.
bool MesmasFaixas(const TabelaEventosApontamento& t, DiaHE a, DiaHE b) {
    for (size_t n = 0; n < 6; ++n) {
        const FaixaHE& x = t.faixas[a][n];
        const FaixaHE& y = t.faixas[b][n];
        if (x.limite.centesimos != y.limite.centesimos || x.evento != y.evento)
            return false;
    }
    return true;
}

FlagsFaixas FlagsDaTabela(const TabelaEventosApontamento& t) {
    return {MesmasFaixas(t, DiaHESab, DiaHESem), MesmasFaixas(t, DiaHEFol, DiaHEDom)};
}

// The first table found wins: the employee's own, the one of the employee's node, those of the
// nodes above from the nearest up, then the company's. 0 means none.
int TabelaEmVigor(int propria, const QString& estrutura, const std::array<int, 6>& larguras,
                  const std::function<int(const QString&)>& tabelaDoNo, int empresa) {
    if (propria > 0)
        return propria;
    const QString no = text::trimBlanks(estrutura);
    if (!no.isEmpty()) {
        // The nodes above are the code cut where each level ends, whatever depth the
        // company's levels reach below the employee's node.
        std::vector<qsizetype> cortes;
        qsizetype fim = 0;
        for (int largura : larguras) {
            if (largura <= 0)
                continue;
            fim += largura;
            // A cut at the full length is left out because the node itself is asked first. With
            // widths 2, 2 and 3, node "0102003" gives the cuts 2 and 4, so the lookups are
            // "0102003", "0102" and "01".
            if (fim < no.size())
                cortes.push_back(fim);
        }
        if (const int t = tabelaDoNo(no); t > 0)
            return t;
        for (auto k = cortes.rbegin(); k != cortes.rend(); ++k)
            if (const int t = tabelaDoNo(no.left(*k)); t > 0)
                return t;
    }
    return empresa > 0 ? empresa : 0;
}

ClassificacaoHorasExtras::ClassificacaoHorasExtras(std::span<const TabelaEventosApontamento> tabelas,
                                                   int codigoTabela, const EmpregadoFaixas& empregado,
                                                   const OpcoesFaixas& opcoes, ResultadoFaixas& resultado)
    : m_empregado(empregado), m_opcoes(opcoes), m_r(resultado) {
    m_tabela = Procura(tabelas, codigoTabela);
    // The pair of tables is used only when both codes are set; otherwise each day uses m_tabela.
    // The tables are held by pointer and the result by reference, so the caller keeps both alive.
    if (empregado.EventoApontamento > 0 && empregado.EventoApontamento1 > 0) {
        m_tabela1 = Procura(tabelas, empregado.EventoApontamento);
        m_tabela2 = Procura(tabelas, empregado.EventoApontamento1);
    }
}

bool ClassificacaoHorasExtras::mensal() const {
    return m_tabela && m_tabela->criterioHE == QLatin1String("M");
}

bool ClassificacaoHorasExtras::admitido(const Apontamento& d) const {
    return DentroDoContrato(d.DataApontamento, m_empregado.DataAdmissao, m_empregado.RescisaoDataSaida);
}

std::int64_t ClassificacaoHorasExtras::horasExtras(const Apontamento& d) const {
    return m_opcoes.originais ? d.original.HorasExtras : d.atual.HorasExtras;
}

// Gives the four pairs to write for a day. For the original figures these lie in the result, so
// the day rows keep their own pairs. The pointers hold until the rows or the copy are resized.
ClassificacaoHorasExtras::Pares ClassificacaoHorasExtras::pares(std::span<Apontamento> dias, std::size_t i) {
    if (!m_opcoes.originais) return {dias[i].HorasExtrasQtd.data(), dias[i].HorasExtrasEve.data()};
    // The copy is made for all days at the first call and then kept, so that pairs written for
    // earlier days are not overwritten by a fresh one.
    if (m_r.paresOriginais.size() != dias.size()) {
        m_r.paresOriginais.resize(dias.size());
        for (size_t k = 0; k < dias.size(); ++k)
            m_r.paresOriginais[k] = {dias[k].HorasExtrasQtd, dias[k].HorasExtrasEve};
    }
    ParesFaixa& p = m_r.paresOriginais[i];
    return {p.qtd.data(), p.eve.data()};
}

// A FuncaoRelogio starting with an asterisk selects the second table of the pair.
const TabelaEventosApontamento* ClassificacaoHorasExtras::tabelaDoDia(const Apontamento& d) const {
    if (m_tabela1 && m_tabela2) return d.FuncaoRelogio.startsWith(u'*') ? m_tabela2 : m_tabela1;
    return m_tabela;
}

// Events change only under nurax and on a day marked with an asterisk. Month totals belong to no
// single day, so they come with a null day and keep the event they have.
int ClassificacaoHorasExtras::remapeia(const Apontamento* d, int evento) const {
    if (!m_opcoes.nurax || !d || !d->FuncaoRelogio.startsWith(u'*')) return evento;
    switch (evento) {
    case 1: return 13;
    case 2: return 14;
    case 3: return 23;
    default: return evento;
    }
}

// Merging by event lets bands, segments and days add up in one entry. A posting of 0 minutes still
// creates the entry.
void ClassificacaoHorasExtras::LancaEventoHE(int evento, std::int64_t minutos) {
    for (EventoHE& e : m_r.eventosHE)
        if (e.evento == evento) {
            e.minutos += minutos;
            return;
        }
    m_r.eventosHE.push_back({evento, minutos});
}

// The day's pairs are cleared before the table is looked up, so a day without a table ends with
// empty pairs.
void ClassificacaoHorasExtras::DistribuiHorasExtrasDia(std::span<Apontamento> dias, std::size_t i) {
    Pares p = pares(dias, i);
    std::fill(p.qtd, p.qtd + 4, 0);
    std::fill(p.eve, p.eve + 4, 0);
    // Must be reset for each day: it tells GravaParDia whether an earlier segment of this same day
    // has already filled pairs.
    m_postagemDoDia = false;
    const TabelaEventosApontamento* t = tabelaDoDia(dias[i]);
    m_r.mEventoAdicNoturno = t ? t->evAdicionalNoturno : 0;
    if (!t) return;
    if (t->criterioHE == QLatin1String("M"))
        mensalDia(dias, i, *t);
    else
        diario(dias, i, *t);
}

namespace {
Figuras FigurasDoDia(const Apontamento& d, const OpcoesFaixas& o) {
    Figuras f;
    if (o.originais) {
        f = {d.original.HorasExtrasEnt, d.original.HorasExtrasInt, d.original.HorasExtrasSai,
             d.original.HorasExtras};
        // The night premium leaves the day's total only; the three segments keep their minutes.
        if (o.peldune) f.dia -= d.original.AdicNoturno;
    } else {
        f = {d.atual.HorasExtrasEnt, d.atual.HorasExtrasInt, d.atual.HorasExtrasSai, d.atual.HorasExtras};
        if (o.peldune) f.dia -= d.atual.AdicNoturno;
    }
    // A premium above the overtime gives 0 rather than a negative quantity: 120 minutes less 150
    // counts as none.
    f.dia = std::max<std::int64_t>(f.dia, 0);
    return f;
}
} // namespace

void ClassificacaoHorasExtras::diario(std::span<Apontamento> dias, std::size_t i,
                                      const TabelaEventosApontamento& t) {
    const TipoDia tipo = TipoDoDia(dias[i], m_opcoes.tembris);
    const DiaHE conjunto = Conjunto(tipo);
    const Figuras f = FigurasDoDia(dias[i], m_opcoes);
    if (!PorSegmento(t, conjunto)) {
        DistribuiFaixasHorasExtras(dias, i, tipo, CarregaFaixas(t, conjunto, Segmento::Dia), f.dia);
        return;
    }
    // Each segment starts again at band 1 with the full capacities; what one segment used does not
    // narrow the bands of the next.
    const std::pair<Segmento, std::int64_t> segmentos[] = {
        {Segmento::Entrada, f.ent}, {Segmento::Intervalo, f.inte}, {Segmento::Saida, f.sai}};
    for (const auto& [s, minutos] : segmentos)
        if (minutos > 0) DistribuiFaixasHorasExtras(dias, i, tipo, CarregaFaixas(t, conjunto, s), minutos);
}

void ClassificacaoHorasExtras::mensalDia(std::span<Apontamento> dias, std::size_t i,
                                         const TabelaEventosApontamento& t) {
    const Apontamento& d = dias[i];
    const Figuras f = FigurasDoDia(d, m_opcoes);
    // Days off and Saturdays move to the Sunday and weekday sets when the table's bands say so.
    auto conjuntoMensal = [&](TipoDia tipo) {
        // The change of set happens before anything is accumulated, so the moved minutes share one
        // total, and one run through the bands, with the Sundays or weekdays.
        if (tipo == TipoDia::FO && m_opcoes.folgaComoDomingo) return DiaHEDom;
        if (tipo == TipoDia::SA && m_opcoes.sabadoComoSemana) return DiaHESem;
        return Conjunto(tipo);
    };
    const DiaHE conjunto = conjuntoMensal(TipoDoDia(d, m_opcoes.tembris));
    std::int64_t minutosDia = f.dia;
    std::int64_t seguinte = 0;

    // Work past midnight without a sixth limit hands the hours after midnight to the next day.
    const auto& batidas = m_opcoes.originais ? d.ApontOrig : d.Apont;
    // The search for the last punch runs backwards and stops at index 2; with nothing there, the
    // second punch is taken as the last.
    size_t ultima = 1;
    for (size_t k = 23; k >= 2; --k)
        if (!Vazia(batidas[k])) {
            ultima = k;
            break;
        }
    const std::int64_t primeiro = Relogio(batidas[0]);
    const std::int64_t x = Relogio(batidas[ultima]);
    // A last punch earlier on the clock than the first means that work crossed midnight. A blank
    // first punch reads 0, which no time lies below, so such a day is not split.
    if (x < primeiro && Limite6(t.faixas[conjunto][5].limite) < 1) {
        const std::int64_t resto = minutosDia - f.ent;
        // x is also the number of minutes from midnight to the last punch. When the overtime
        // beyond the entry segment fits in it, all of that goes to the next day: total 120, entry
        // 30 and x = 160 hand on 90 and keep 30.
        if (resto <= x) {
            seguinte = resto;
            minutosDia = f.ent;
        } else {
            // Otherwise the time after midnight is handed on in whole hours, half an hour counting
            // as one: a last punch at 02:40 gives 120 + 60 = 180.
            seguinte = 60 * (x / 60) + (x % 60 >= 30 ? 60 : 0);
            minutosDia -= seguinte;
            // Rounding up may eat into the entry overtime, which belongs to this day, so the
            // difference is taken back. Total 185, entry 20 and a last punch at 02:40 first give
            // 180 and 5, then 165 and 20, still 185 together.
            if (f.ent > minutosDia) {
                seguinte -= f.ent - minutosDia;
                minutosDia = f.ent;
            }
        }
    }

    AcumuladoresHE& a = m_r.acumuladores;
    // What stays under the sixth limit joins the month's total and is this day's to take back
    // from the month's bands; the excess is placed on this day as it stands.
    auto posta = [&](DiaHE c, std::int64_t minutos) {
        const FaixaHE& f6 = t.faixas[c][5];
        const std::int64_t cabe = LancaExcedenteUltimaFaixa(d, minutos, Limite6(f6.limite), f6.evento);
        // The excess is already in the event totals by now; only its place on the day's pairs
        // waits, because the month's bands take pairs first.
        if (minutos > cabe) m_excedentes.push_back({i, remapeia(&d, f6.evento), minutos - cabe});
        a.mHE[c] += cabe;
        livres(i)[c] += cabe;
    };
    posta(conjunto, minutosDia);
    a.mHEEnt[conjunto] += f.ent;
    a.mHEInt[conjunto] += f.inte;
    a.mHESai[conjunto] += f.sai;
    if (seguinte <= 0) return;

    // The minutes after midnight were worked on the next calendar day: its row's type when the
    // employee has one, else the type the weekday gives.
    TipoDia proximo = TipoDia::SE;
    // The next row counts only if its date is the very next day, since the rows may have gaps.
    if (i + 1 < dias.size() && dias[i + 1].DataApontamento == d.DataApontamento.addDays(1))
        proximo = TipoDoDia(dias[i + 1], m_opcoes.tembris);
    else if (Dia(d.DiaSemana, QLatin1StringView("Sab")))
        proximo = TipoDia::DO;
    else if (Dia(d.DiaSemana, QLatin1StringView("Sex")))
        proximo = TipoDia::SA;
    // The minutes handed on are part of the day's total only: the day's segments already hold
    // them, so the next day's segments get nothing. They stay this row's to place.
    posta(conjuntoMensal(proximo), seguinte);
}

std::int64_t ClassificacaoHorasExtras::LancaExcedenteUltimaFaixa(const Apontamento& dia, std::int64_t minutos,
                                                                 std::int64_t limite6, int evento6) {
    // The limit is in hours and the minutes are not. With limit 10, 700 minutes post 100 to the
    // sixth event and return 600; a limit below 1 returns everything.
    if (limite6 < 1 || minutos <= limite6 * 60) return minutos;
    LancaEventoHE(remapeia(&dia, evento6), minutos - limite6 * 60);
    return limite6 * 60;
}

// With kSemDia the minutes are a month's total, and caminhaMes spreads each band over the days;
// otherwise they go to the pairs of the one day. The event totals are posted the same way in both
// cases.
void ClassificacaoHorasExtras::DistribuiFaixasHorasExtras(std::span<Apontamento> dias, std::size_t dia,
                                                          TipoDia tipo, const Faixas& faixas,
                                                          std::int64_t minutos) {
    const bool doDia = dia != kSemDia;
    const int evento1 = remapeia(doDia ? &dias[dia] : nullptr, faixas.evento[0]);
    std::int64_t resto = minutos;
    for (size_t n = 0; n < 6; ++n) {
        // Band 1 is posted even for a quantity of 0; the later bands need something left over.
        if (n > 0 && resto <= 0) break;
        const int evento = n == 0 ? evento1 : faixas.evento[n];
        const std::int64_t c = faixas.capacidade[n];
        const bool cabe = resto <= c;  // a quantity at the limit stays in the band
        std::int64_t q;
        if (cabe) {
            q = resto;
        } else {
            // Capacities are widths, not running limits: 200 minutes over widths of 120 and 60
            // leave 80 after band 1 and 20 for band 3. A band of width 0 posts 0 minutes and
            // passes everything on.
            resto -= c;
            q = c;
        }
        LancaEventoHE(evento, q);
        if (!doDia)
            caminhaMes(dias, tipo, evento, q);
        else
            GravaParDia(dias, dia, n, evento, q);
        if (cabe) {
            resto = 0;
            break;
        }
    }
    // What exceeds all six bands returns to the event of band 1, so that no minute goes unposted.
    if (resto > 0) {
        LancaEventoHE(evento1, resto);
        if (doDia)
            GravaParDia(dias, dia, kSemFaixa, evento1, resto);
        else
            caminhaMes(dias, tipo, evento1, resto);
    }
    // Set only after all the bands, so that the day's first posting puts band n in pair n and the
    // next segments look for room.
    if (doDia) m_postagemDoDia = true;
}

void ClassificacaoHorasExtras::GravaParDia(std::span<Apontamento> dias, std::size_t dia, std::size_t faixa,
                                           int evento, std::int64_t minutos) {
    Pares p = pares(dias, dia);
    size_t k = 4;
    // A later segment may use its band's own pair only while that is empty. If entry put 90
    // minutes of band 1 in the first pair, 30 of exit go to the first free pair instead of
    // replacing them.
    if (faixa < 4 && (!m_postagemDoDia || p.qtd[faixa] == 0)) {
        // Bands 5 and 6 and the overflow have no pair of their own, so they search for a free one,
        // and only when they bring minutes.
        k = faixa;
    } else if (faixa < 4 || minutos > 0) {
        for (size_t j = 0; j < 4; ++j)
            if (p.qtd[j] == 0) {
                k = j;
                break;
            }
    }
    if (k < 4) {
        p.qtd[k] = minutos;
        p.eve[k] = evento;
    } else if (minutos > 0) {
        // More bands than pairs: the fourth pair takes the rest, so that the four hold the
        // whole of the day's overtime.
        p.qtd[3] += minutos;
    }
}

// Holds, for each day and group, the minutes that the month's bands may still place there. New
// rows start at 0, and a reference lasts only until the list grows again.
std::array<std::int64_t, 5>& ClassificacaoHorasExtras::livres(std::size_t i) {
    if (m_livres.size() <= i) m_livres.resize(i + 1);
    return m_livres[i];
}

void ClassificacaoHorasExtras::caminhaMes(std::span<Apontamento> dias, TipoDia tipo, int evento,
                                          std::int64_t minutos) {
    // A band of a group goes back only onto the minutes each day gave that group: a day's
    // excess, another group's minutes and minutes already placed are not free.
    const DiaHE grupo = Conjunto(tipo);
    std::int64_t pendentes = minutos;
    // Days are filled in row order until the band is used up. With 60 and 90 minutes free, a band
    // of 100 places 60 and 40, and the next band finds 50 left on the second day.
    for (size_t i = 0; i < dias.size() && i < m_livres.size() && pendentes > 0; ++i) {
        if (!admitido(dias[i])) continue;
        std::int64_t& livre = m_livres[i][grupo];
        if (livre <= 0) continue;
        // A day whose four pairs are taken places 0, so its free minutes stay as they are and the
        // walk goes on. Minutes that find no day remain in the event totals.
        const std::int64_t m = GravaFaixaApontamento(dias, i, evento, livre, pendentes);
        livre -= m;
        pendentes -= m;
    }
}

std::int64_t ClassificacaoHorasExtras::GravaFaixaApontamento(std::span<Apontamento> dias, std::size_t i,
                                                             int evento, std::int64_t livres,
                                                             std::int64_t pendentes) {
    // Each call fills one empty pair and does not join pairs of the same event. An empty pair is
    // one with quantity 0, whatever its event.
    Pares p = pares(dias, i);
    for (size_t k = 0; k < 4; ++k)
        if (p.qtd[k] == 0) {
            const std::int64_t m = std::min(livres, pendentes);
            p.qtd[k] = m;
            p.eve[k] = evento;
            return m;
        }
    return 0;  // the four pairs the day holds stay as they are
}

void ClassificacaoHorasExtras::DistribuiHorasExtrasMes(std::span<Apontamento> dias) {
    if (!mensal()) return;
    const TabelaEventosApontamento& t = *m_tabela;
    const AcumuladoresHE& a = m_r.acumuladores;
    // The order decides who gets the pairs when a day gave minutes to two groups, as work past
    // midnight does: the earlier group fills its pairs first.
    const std::pair<DiaHE, TipoDia> ordem[] = {{DiaHEFol, TipoDia::FO},
                                               {DiaHEFer, TipoDia::FE},
                                               {DiaHEDom, TipoDia::DO},
                                               {DiaHESab, TipoDia::SA},
                                               {DiaHESem, TipoDia::SE}};
    for (auto [grupo, tipo] : ordem) {
        const std::int64_t total = a.mHE[grupo];
        if (total <= 0) continue;
        DiaHE conjunto = grupo;
        if (grupo == DiaHESab && m_opcoes.sabadoComoSemana) {
            // The type changes along with the set, because caminhaMes finds the days' free minutes
            // through the type.
            conjunto = DiaHESem;
            tipo = TipoDia::SE;
        }
        if (!PorSegmento(t, conjunto)) {
            DistribuiFaixasHorasExtras(dias, kSemDia, tipo, CarregaFaixas(t, conjunto, Segmento::Dia), total);
            continue;
        }
        const std::pair<Segmento, std::int64_t> segmentos[] = {
            {Segmento::Entrada, a.mHEEnt[grupo]}, {Segmento::Intervalo, a.mHEInt[grupo]},
            {Segmento::Saida, a.mHESai[grupo]}};
        for (const auto& [s, minutos] : segmentos)
            if (minutos > 0)
                DistribuiFaixasHorasExtras(dias, kSemDia, tipo, CarregaFaixas(t, conjunto, s), minutos);
    }
    // Each day's excess above its sixth limit on its own pairs, after its bands.
    for (const Excedente& e : m_excedentes)
        if (e.dia < dias.size()) GravaFaixaApontamento(dias, e.dia, e.evento, e.minutos, e.minutos);
}

void ClassificacaoHorasExtras::LimpaPares(std::span<Apontamento> dias) {
    // Covers all rows, also days outside the contract or without overtime, which
    // DistribuiHorasExtrasDia does not reach and which would otherwise keep the pairs of a former
    // run.
    for (size_t i = 0; i < dias.size(); ++i) {
        Pares p = pares(dias, i);
        std::fill(p.qtd, p.qtd + 4, 0);
        std::fill(p.eve, p.eve + 4, 0);
    }
}

void ClassificaEmpregado(std::span<Apontamento> dias, std::span<const TabelaEventosApontamento> tabelas,
                         int codigoTabela, const EmpregadoFaixas& empregado, const OpcoesFaixas& opcoes,
                         ResultadoFaixas& resultado) {
    // One classifier serves one employee and one run: the free minutes and the excess it gathers
    // in the daily pass are indexed by these rows and used up when the month closes.
    ClassificacaoHorasExtras c(tabelas, codigoTabela, empregado, opcoes, resultado);
    c.LimpaPares(dias);
    for (size_t i = 0; i < dias.size(); ++i)
        if (c.admitido(dias[i]) && c.horasExtras(dias[i]) > 0) c.DistribuiHorasExtrasDia(dias, i);
    // The month can close only after all days are in, since its bands are filled from the totals
    // of the whole span.
    if (c.mensal() && resultado.acumuladores.total() > 0) c.DistribuiHorasExtrasMes(dias);
}

} // namespace faixas
