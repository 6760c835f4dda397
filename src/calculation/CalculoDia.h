#pragma once
// The calculation of one day row, free of database and widgets: from the row (marks,
// schedule, punches, text), the employee, the employee's rule, the leave that covers the day
// and the run's mode, it gives the day's accumulators and the day's text, as the run hands
// them to the hours bank and the writers.
//
//   CalculoDia calculo(*regra, EmpregadoDia::de(empregado), OpcoesCalculoDia::de(modo, especial));
//   ResultadoDia r;
//   calculo.calcula(linha, AfastamentoDoDia(leaves, linha.DataApontamento), r);
//   if (r.marcacoesInvalidas) relatorio.linhas << LinhaMarcacoesInvalidas(codigo, data);
//
// Hour accumulators are whole minutes; the four day counts (Faltas, FaltasAbonadas, DSR,
// DSRAbonado) are hundredths of a day (one absence day is 100). Products with the rule's
// stored decimals are exact, then half up to a whole minute.
//
// What the day calculation covers, in order: the employment test and the day text, the
// covering leave, a day without punches (rest day or absence), the punch pairs with worked,
// night and absent time and the night premium, a worked rest day, the entry and exit against
// the schedule, the interval, the day totals and the rounding. The hours bank, the writing
// and the weekly checks come after it and keep to their own accumulators (the *BH columns,
// DSR, DSREmHoras), which it leaves at 0.
#include "core/Apontamento.h"
#include "core/RegrasApontamento.h"
#include "core/Variante.h"
#include <QDate>
#include <QString>
#include <QVector>
#include <cstdint>

struct EmpregadoExecucao;
struct AfastamentoExecucao;

namespace calculo {

// The day accumulators, in the order the day row stores them: X(name, isDayCount). The
// result columns HorasExtrasAbonadas and AdicNoturnoAbonados have none.
#define TAVRINO_ACUMULADORES_DIA(X)                                                            \
    X(HorasTrabalhadas, false) X(HorasTrabalhadasDiurna, false)                                \
    X(HorasTrabalhadasNoturna, false) X(HorasAusentes, false) X(HorasTotais, false)            \
    X(HorasExtras, false) X(HorasExtrasEnt, false) X(HorasExtrasInt, false)                    \
    X(HorasExtrasSai, false) X(HorasExtrasCompensado, false) X(HorasExtrasDiaSeg, false)       \
    X(HorasExtrasBH, false) X(HorasExtrasExc, false) X(HorasExtrasNoturna, false)              \
    X(AdicNoturno, false) X(AdicNoturnoExc, false) X(Faltas, true) X(FaltasEmHoras, false)     \
    X(FaltasBH, false) X(FaltasAbonadas, true) X(FaltasEmHorasAbonadas, false) X(DSR, true)    \
    X(DSREmHoras, false) X(DSRBH, false) X(DSRAbonado, true) X(DSREmHorasAbonado, false)       \
    X(Atrasos, false) X(AtrasosEnt, false) X(AtrasosInt, false) X(AtrasosSai, false)           \
    X(AtrasosCompensado, false) X(AtrasosBH, false) X(AtrasosAbonados, false)

struct AcumuladoresDia {
#define TAVRINO_CAMPO(nome, contagem) std::int64_t mAcum##nome = 0;
    TAVRINO_ACUMULADORES_DIA(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
    bool operator==(const AcumuladoresDia&) const = default;
};

// One absence day, in the hundredths the day counts hold.
inline constexpr std::int64_t kUmDia = 100;

// The 33 accumulators into the day row's current result columns; HorasExtrasAbonadas and
// AdicNoturnoAbonados are left as they are (the writer decides what they hold).
void CopiaAcumuladores(const AcumuladoresDia& a, ResultadosDia& r);

// The run's mode (gModo).
enum class ModoCalculo {
    Importacao,  // "1": after a punch import; Apont01..24; the day text as the import left it
    Recalculo,   // "2": Apont01..24; the covering leave gives the day text
    Original,    // "4": ApontOrig01..24; the covering leave gives the day text
};

struct OpcoesCalculoDia {
    ModoCalculo modo = ModoCalculo::Recalculo;
    bool balquine = false;  // BALQUINE: an odd number of punches gives no figures
    bool tembris = false;   // TEMBRIS: a vacation day with punches is a working day
    // From gModo ("1", "2", "4"; anything else counts as "2") and the run's variant.
    static OpcoesCalculoDia de(const QString& modo, const Variante& variante);
};

// What the day calculation reads of the employee.
struct EmpregadoDia {
    int CodigoEmpregado = 0;
    QDate DataAdmissao;        // invalid: no admission date (never before it)
    QDate RescisaoDataSaida;   // invalid: not dismissed
    bool mensalista = false;   // RemuneracaoFormaPagamento "1"
    static EmpregadoDia de(const EmpregadoExecucao& e);
};

struct ResultadoDia {
    AcumuladoresDia acumuladores;
    // mObservacoes: the day row's Observacoes, or in modes "2"/"4" the covering leave's text.
    QString mObservacoes;
    // False for a day before the admission or after the dismissal (all accumulators 0).
    bool dentroContrato = true;
    // The mode's punches span 24 hours or more (each fall-back of the clock a day on) or hold a
    // punch that is no time of day: the day counts as one outside employment (all 0) and the
    // run reports it with LinhaMarcacoesInvalidas.
    bool marcacoesInvalidas = false;
};

class CalculoDia {
public:
    // The rule stays the caller's and must outlive the calculation.
    CalculoDia(const RegraApontamento& regra, const EmpregadoDia& empregado, OpcoesCalculoDia opcoes);

    // The day `dia` of the employee; `afastamento` is the leave that covers the day, or null
    // (read in modes "2" and "4" only). Every field of `saida` is set.
    void calcula(const Apontamento& dia, const AfastamentoExecucao* afastamento,
                 ResultadoDia& saida) const;
    ResultadoDia calcula(const Apontamento& dia,
                         const AfastamentoExecucao* afastamento = nullptr) const;

private:
    struct Marcacoes;
    struct Intervalos;
    struct Descanso {
        bool ferias = false;  // a vacation day
        bool outro = false;   // a day off, a holiday, no scheduled entry, a leave
    };
    // The day's steps, in their order.
    Descanso classificaDia(const Apontamento& dia,
                           const AfastamentoExecucao* afastamento,
                           QString& observacoes) const;
    void diaSemMarcacoes(const Apontamento& dia, AcumuladoresDia& a) const;
    bool CarregaMarcacoes(const std::array<TextoCurto, 24>& batidas, Marcacoes& m) const;
    void horasTrabalhadas(const Marcacoes& m, AcumuladoresDia& a, Intervalos& intervalos) const;
    void descansoTrabalhado(const Apontamento& dia, AcumuladoresDia& a) const;
    void entradaSaida(const Apontamento& dia, const Marcacoes& m, AcumuladoresDia& a) const;
    void intervalo(const Apontamento& dia, const Marcacoes& m, const Intervalos& intervalos,
                   AcumuladoresDia& a) const;
    void fechaDia(AcumuladoresDia& a, const Marcacoes* m) const;
    void totaliza(AcumuladoresDia& a, const Marcacoes* m) const;
    void ArredondaHorasExtras(AcumuladoresDia& a) const;
    void ArredondaAtrasos(AcumuladoresDia& a) const;

    const RegraApontamento& m_regra;
    EmpregadoDia m_empregado;
    OpcoesCalculoDia m_opcoes;
};

// The text a covering leave gives the day, by its MotivoAfastamento ("05": "AF.DOENCA      ",
// "08": "FERIAS         ", an unknown code: "AF.P/ MOTIVO:" and the code).
QString TextoAfastamento(const QString& motivo);

// The first leave of `afastamentos` (in DataSaida order) of the employee that covers `data`,
// or null.
const AfastamentoExecucao* AfastamentoDoDia(
    const QVector<AfastamentoExecucao>& afastamentos, int codigoEmpregado,
    const QDate& data);

// Starts a date from nothing: every accumulator 0, the punches not found invalid.
void ZeraAcumuladores(ResultadoDia& r);

// The report line of a day whose punches are not valid, CR LF included:
// "Empregado: 12 - Marcações inválidas em 05/03/2024.\r\n".
QString LinhaMarcacoesInvalidas(int codigoEmpregado, const QDate& data);

// Exact products on the rule's and the employee's stored decimals, half up to a whole minute.
// minutos × fator (a factor of four places: 1.025 is 10250).
std::int64_t MultiplicaMeioAcima(std::int64_t minutos, Decimal4 fator);
// minutos × (1 + percentual / 100) (the bank's percentage of a day type).
std::int64_t AcrescentaPercentual(std::int64_t minutos, Decimal4 percentual);

// Takes r minutes off a day's three segments in the given order, each at most what it holds,
// so that they keep adding up to a total that lost r.
void AbateSegmentos(std::int64_t r, std::int64_t* a, std::int64_t* b, std::int64_t* c);
// A day of the monthly base: BaseMensalHoras × 60 / 30 minutes, half up; 440 when the base is
// 0 or less.
std::int64_t MinutosDiaBaseMensal(Decimal4 baseMensalHoras);
// The minutes of a lost paid rest: HorasDescontarDSR when its trimmed text is exactly five
// characters, otherwise the day of the monthly base.
std::int64_t MinutosDSR(const RegraApontamento& regra, Decimal4 baseMensalHoras);

} // namespace calculo
