#pragma once
// The overtime classification of one employee into payroll events, free of database and
// widgets: over the employee's day rows held in memory and the event tables, it cuts each
// day's overtime (or, under the monthly criterion, the month's by day type) into the six bands
// of the table in force, adds each band's minutes to its payroll event in the employee's
// overtime table and records the bands in the day rows' four band pairs.
//
//   faixas::ResultadoFaixas r;             // one per employee (zera() before the next)
//   faixas::ClassificaEmpregado(dias, tabelas.tabelas(), codigoTabela, empregado,
//                               faixas::OpcoesFaixas::de(modo, variante, sab, fol), r);
//   for (const faixas::EventoHE& e : r.eventosHE) ... e.evento, e.minutos ...
//
// A caller that interleaves its own steps (the monthly movement compensates lateness
// before the month's split) drives the two splits itself:
//
//   faixas::ClassificacaoHorasExtras c(tabelas, codigoTabela, empregado, opcoes, r);
//   c.LimpaPares(dias);
//   for (size_t i = 0; i < dias.size(); ++i)
//       if (c.admitido(dias[i]) && c.horasExtras(dias[i]) > 0) c.DistribuiHorasExtrasDia(dias, i);
//   ...
//   c.DistribuiHorasExtrasMes(dias);       // does nothing unless the table is monthly
//
// `dias` are the employee's rows in date order, and nothing else. Quantities are whole
// minutes. A band's size is its limit (hundredths of an hour) × 60 / 100, half up to a
// minute; the sixth limit is rounded to whole hours, a half to the even one.
//
// Which table classifies a day: the one the caller put in force (`codigoTabela`, the code
// that the employee, the structure or the company gives), and, for an employee with both
// EventoApontamento and EventoApontamento1, the first on unmarked days and the second on
// days whose FuncaoRelogio starts with "*". A code without a table takes the first table (the
// lowest code); with no table at all a day's pairs are cleared and nothing is posted. The
// month's split reads the table in force.
//
// A table is monthly only for CriterioHE exactly "M"; any other value splits each day at once
// and writes its pairs. Day types: a day off takes the "Fol" bands, a vacation day "Fer" (not
// under TEMBRIS), a holiday or a Sunday "Dom", a Saturday "Sab", any other day "Sem"; the
// flags sabadoComoSemana and folgaComoDomingo move Saturdays to "Sem" and days off to "Dom"
// under the monthly criterion only.
//
// Band pairs: under the daily criterion the pairs hold the whole of the day's overtime. A
// day's first posting writes band n (1 to 4) into pair n; a later posting of the same day
// (the entry, interval and exit segments) takes pair n only while it is free (quantity 0),
// else the first free pair; bands 5 and 6 and the rest above band 6 take the first free
// pair; with no pair free the fourth pair adds the minutes to its own. Under the monthly
// criterion the pairs hold the day's overtime too: the month's walk places each band (and
// the rest above band 6), in date order, on the minutes each day gave the band's group and
// that no band took yet (a Saturday or day off the flags moved gives them to the weekday or
// Sunday group; the minutes worked past midnight to the group of the day they were worked
// on, on the row that holds them), in each day's first free pair; then each day's excess
// above its sixth limit goes on that day's first free pair with the sixth event. A day with
// no free pair is passed over. In mode "G" (OpcoesFaixas::originais) the rows' pairs are left as they are:
// the pairs of the original figures are in ResultadoFaixas::paresOriginais.
#include "core/Apontamento.h"
#include "core/EventosApontamento.h"
#include "core/Variante.h"
#include <QDate>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace faixas {

// What the classification reads of the employee.
struct EmpregadoFaixas {
    QDate DataAdmissao;       // invalid: no admission date (never before it)
    QDate RescisaoDataSaida;  // invalid: not dismissed
    int EventoApontamento = 0;
    int EventoApontamento1 = 0;  // the table of the days marked "*"
    // From the employee's stored texts ("yyyyMMdd"; blank, or no date, for none).
    static EmpregadoFaixas de(const QString& dataAdmissao, const QString& rescisaoDataSaida,
                              int eventoApontamento, int eventoApontamento1);
};

struct OpcoesFaixas {
    bool originais = false;         // mode "G": the "_O" figures and ApontOrig punches
    bool sabadoComoSemana = false;  // mSabadoComoSemana
    bool folgaComoDomingo = false;  // mFolgaComoDomingo
    bool nurax = false;    // band-1 and band-6 events 1, 2, 3 become 13, 14, 23 on "*" days
    bool peldune = false;  // the day's overtime excludes its night premium
    bool tembris = false;  // a vacation day is not a day type of its own
    // From gModo ("G" the original figures, anything else the current ones), the variant and
    // the two flags the caller set for the table in force.
    static OpcoesFaixas de(const QString& modo, const Variante& variante, bool sabadoComoSemana,
                           bool folgaComoDomingo);
};

// One entry of the employee's overtime table: a payroll event and its minutes.
struct EventoHE {
    int evento = 0;
    std::int64_t minutos = 0;
    bool operator==(const EventoHE&) const = default;
};

// A day row's four band pairs (HorasExtrasQtd1..4 in minutes, HorasExtrasEve1..4).
struct ParesFaixa {
    std::array<std::int64_t, 4> qtd{};
    std::array<int, 4> eve{};
    bool operator==(const ParesFaixa&) const = default;
};

// The 25 monthly accumulators (mHEEntSem .. mHEPerFol), in minutes, indexed by DiaHE.
// The period ones (mHEPer*) are kept for the callers' reset and stay 0.
struct AcumuladoresHE {
    std::array<std::int64_t, 5> mHEEnt{}, mHEInt{}, mHESai{}, mHE{}, mHEPer{};
    std::int64_t total() const;  // mHESem + mHESab + mHEDom + mHEFer + mHEFol
    bool operator==(const AcumuladoresHE&) const = default;
};

struct ResultadoFaixas {
    // mEventosHE / mMinutosHE: distinct events in the order first posted; no fixed size.
    std::vector<EventoHE> eventosHE;
    AcumuladoresHE acumuladores;
    // EvAdicionalNoturno of the table of the last day split; 0 when that day had no table.
    int mEventoAdicNoturno = 0;
    // Mode "G" only: the pairs of each day (the index of `dias`), starting from the rows'.
    std::vector<ParesFaixa> paresOriginais;

    // For the next employee: the table, the accumulators and the pairs emptied;
    // mEventoAdicNoturno keeps its value, as the time card prints it.
    void zera();
    // The minutes posted to an event (0 when it has no entry).
    std::int64_t minutos(int evento) const;
};

// The two-letter day type codes and the band set each stands for.
enum class TipoDia { FO, FE, DO, SA, SE };

// Limits (as minutes) and events of the six bands of one posting.
struct Faixas {
    std::array<std::int64_t, 6> capacidade{};  // band 6: whole hours × 60
    std::array<int, 6> evento{};
};

class ClassificacaoHorasExtras {
public:
    // `tabelas` in code order (TabelasEventos::tabelas()); they and `resultado` stay the
    // caller's and must outlive the classification.
    ClassificacaoHorasExtras(std::span<const TabelaEventosApontamento> tabelas, int codigoTabela,
                             const EmpregadoFaixas& empregado, const OpcoesFaixas& opcoes,
                             ResultadoFaixas& resultado);

    // The table in force (null when there is none) and whether it is monthly.
    const TabelaEventosApontamento* tabela() const { return m_tabela; }
    bool mensal() const;
    // Whether the day lies within the employment (admission and dismissal days included).
    bool admitido(const Apontamento& dia) const;
    // The day's overtime of the mode: HorasExtras, or HorasExtras_O in mode "G".
    std::int64_t horasExtras(const Apontamento& dia) const;

    // One day with overtime, dias[i]: clears its pairs and, under the daily criterion,
    // splits it into bands and pairs; under the monthly one caps it at its type's sixth limit
    // (the excess to the sixth event) and adds it to the month's accumulators, handing the
    // part worked past midnight to the type of the next calendar day (its row's, or the
    // weekday's when the employee has no row of that date).
    void DistribuiHorasExtrasDia(std::span<Apontamento> dias, std::size_t i);
    // The month's accumulators of a monthly table, by day type (day off, vacation, Sunday or
    // holiday, Saturday, weekday), into bands, the overtime table and the days' pairs.
    void DistribuiHorasExtrasMes(std::span<Apontamento> dias);

    // The steps, public for their callers' tests. `dia` is the day being split (its pairs
    // are written, its mark decides NURAX), or none in the month's split (no remap; each
    // band walks the month instead).
    static constexpr std::size_t kSemDia = static_cast<std::size_t>(-1);
    // Cuts `minutos` into the bands, posts each and the rest above band 6 (to band 1's event).
    void DistribuiFaixasHorasExtras(std::span<Apontamento> dias, std::size_t dia, TipoDia tipo,
                                    const Faixas& faixas, std::int64_t minutos);
    // The day's minutes above the sixth band (when its limit is 1 hour or more) to the sixth
    // event; returns the minutes left.
    std::int64_t LancaExcedenteUltimaFaixa(const Apontamento& dia, std::int64_t minutos,
                                           std::int64_t limite6, int evento6);
    // Places the smaller of `livres` and `pendentes` minutes of a band on dias[i], in its first
    // free pair; returns the minutes placed (0 when the four pairs are taken).
    std::int64_t GravaFaixaApontamento(std::span<Apontamento> dias, std::size_t i, int evento,
                                       std::int64_t livres, std::int64_t pendentes);
    // Adds minutes to an event of the overtime table (0 minutes still create the entry).
    void LancaEventoHE(int evento, std::int64_t minutos);
    // Clears the four pairs of every row of the period, those the split does not reach
    // included, so that no row keeps the pairs of an earlier run.
    void LimpaPares(std::span<Apontamento> dias);

private:
    struct Pares {
        std::int64_t* qtd;
        int* eve;
    };
    Pares pares(std::span<Apontamento> dias, std::size_t i);
    const TabelaEventosApontamento* tabelaDoDia(const Apontamento& dia) const;
    int remapeia(const Apontamento* dia, int evento) const;
    void diario(std::span<Apontamento> dias, std::size_t i, const TabelaEventosApontamento& t);
    void mensalDia(std::span<Apontamento> dias, std::size_t i, const TabelaEventosApontamento& t);
    void caminhaMes(std::span<Apontamento> dias, TipoDia tipo, int evento, std::int64_t minutos);
    // Band `faixa` (0 to 5; kSemFaixa the rest above band 6) of the day being split on its pairs.
    static constexpr std::size_t kSemFaixa = 6;
    void GravaParDia(std::span<Apontamento> dias, std::size_t dia, std::size_t faixa, int evento,
                     std::int64_t minutos);

    const TabelaEventosApontamento* m_tabela = nullptr;   // in force
    const TabelaEventosApontamento* m_tabela1 = nullptr;  // EventoApontamento's, when both
    const TabelaEventosApontamento* m_tabela2 = nullptr;  // EventoApontamento1's, when both
    EmpregadoFaixas m_empregado;
    OpcoesFaixas m_opcoes;
    ResultadoFaixas& m_r;
    bool m_postagemDoDia = false;  // a posting of the current day already wrote pairs
    // Monthly criterion: the minutes each day (the index of `dias`) added to each group's
    // total (DiaHE), which the month's walk may place back on it, and each day's excess
    // above a sixth limit, which goes on the day itself.
    std::array<std::int64_t, 5>& livres(std::size_t dia);
    std::vector<std::array<std::int64_t, 5>> m_livres;
    struct Excedente {
        std::size_t dia;
        int evento;
        std::int64_t minutos;
    };
    std::vector<Excedente> m_excedentes;
};

// The time card's sequence for one employee: the pairs of every row cleared, every day within
// the employment with overtime split, then, for a monthly table in force with overtime in the
// month, the month's split.
void ClassificaEmpregado(std::span<Apontamento> dias,
                         std::span<const TabelaEventosApontamento> tabelas, int codigoTabela,
                         const EmpregadoFaixas& empregado, const OpcoesFaixas& opcoes,
                         ResultadoFaixas& resultado);

// The day type of a row by the daily tests (no flags): FO, FE (not under TEMBRIS), DO, SA, SE.
TipoDia TipoDoDia(const Apontamento& dia, bool tembris);

// Whether two day-type sets of a table classify alike: the same limit and the same event,
// band by band (equal sums of different bands do not make them alike).
bool MesmasFaixas(const TabelaEventosApontamento& t, DiaHE a, DiaHE b);

// The two flags of the table in force: Saturdays take the weekday bands when the Saturday
// set is the weekday's, days off the Sunday bands when the day-off set is Sunday's.
struct FlagsFaixas {
    bool sabadoComoSemana = false;
    bool folgaComoDomingo = false;
};
FlagsFaixas FlagsDaTabela(const TabelaEventosApontamento& t);

// The code of the event table in force for an employee: his own when above 0; else that of
// his structure node, then of each node above it (the code cut at the ends of the company's
// levels, `larguras` being their widths, the nearest node first), the first above 0; else
// the company's; 0 when none (the lowest code then classifies). `tabelaDoNo` gives a node's
// table, 0 for a node without one or not registered.
int TabelaEmVigor(int propria, const QString& estrutura, const std::array<int, 6>& larguras,
                  const std::function<int(const QString&)>& tabelaDoNo, int empresa);

} // namespace faixas
