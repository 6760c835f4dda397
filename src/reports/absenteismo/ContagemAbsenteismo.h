#pragma once
// The counting of the absenteeism report: over one read of the period's day rows joined with
// their employees (restricted to the logged user's structures, values bound; the days the
// time cards count: within each employee's employment, employees exempt from time keeping
// left out), each day is
// classified (to be worked, present, absent, on leave, on vacation, excused, late) and added
// to every structure node whose code begins its employee's structure code, and its excused
// quantities to its justification. The report's total counts each day once, however many
// nested nodes it feeds. Quantities are exact: minutes, and the excused minutes in hundredths
// of a minute (an absence day's excused value above 12 is taken unconverted, 13.50 as 13.5).
//
//   absenteismo::Contagem c;
//   if (absenteismo::CarregaContagem(gConexao, {empresa, de, ate, gFiltroEstruturas,
//                                               gFiltroEstruturasValores, gEspecial.heskul}, c)
//       == absenteismo::FalhaContagem::Nenhuma) ... c.nos, c.justificativas, c.total ...
#include <functional>
#include <QDate>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

namespace absenteismo {

struct Quantidades {
    std::int64_t empregados = 0, diasARealizar = 0, diasPresenca = 0, diasFerias = 0, diasAfastamento = 0,
                 diasFaltas = 0, diasAbonados = 0, minutosPresenca = 0, minutosFaltas = 0,
                 centesimosAbonados = 0,  // excused absence minutes × 100
                 minutosAtrasos = 0, minutosAtrasosAbonados = 0, diasHoraExtraFerias = 0;
    bool vazia() const;
    Quantidades& operator+=(const Quantidades& o);
    bool operator==(const Quantidades&) const = default;
};

struct NoAbsenteismo {
    QString codigo;  // as stored
    QString nome;
    Quantidades q;
};

struct JustificativaAbsenteismo {
    int codigo = 0;  // 0 in the last entry: no justification, or one not in the table
    QString descricao;
    std::int64_t diasAbonados = 0, centesimosAbonados = 0, minutosAtrasos = 0;
};

// A day row as the counting reads it; hour quantities as stored, in hundredths (8.30 is 830).
// NULL texts are blanks, NULL quantities 0.
struct DiaAbsenteismo {
    int empregado = 0;
    QString estrutura;  // the employee's EstruturaOrganizacional
    QString horario1, apont01, observacoes;
    bool feriado = false, folga = false;  // the day's Feriado and Folga marks
    std::int64_t horasTrabalhadas = 0, horasExtras = 0, faltas = 0, faltasEmHoras = 0, faltasAbonadas = 0,
                 faltasEmHorasAbonadas = 0, atrasos = 0, atrasosAbonados = 0;
    int justificativa = 0;
};

struct Contagem {
    QString razaoSocial;  // padded to 40 when shorter
    QString numInscricao;
    std::vector<NoAbsenteismo> nos;                     // every node of the company, by code
    std::vector<JustificativaAbsenteismo> justificativas;  // by code, then the last entry
    Quantidades total;  // each counted day once
};

// One day's contribution, the employee count left out.
Quantidades ClassificaDia(const DiaAbsenteismo& d, bool heskul);

// Adds the days, in employee-structure, employee, date order, to `c`'s nodes, justifications
// and total.
void ContaDias(Contagem& c, const std::vector<DiaAbsenteismo>& dias, bool heskul);

struct ParametrosContagem {
    int empresa = 0;
    QDate dataInicial, dataFinal;
    QString filtroEstruturas;         // gFiltroEstruturas: " And (...) " with "?" marks
    QVariantList valoresEstruturas;   // the values of its marks
    bool heskul = false;
    // The caption of the table being read, for the window's waiting panel; may be empty.
    std::function<void(const QString&)> legenda;
};

enum class FalhaContagem { Nenhuma, SemEstrutura, SemApontamento };
inline constexpr char kSemEstruturaAbsenteismo[] =
    "Não será possível gerar o relatório, pois não foi encontrado nenhuma Estrutura Organizacional cadastrada!";
inline constexpr char kSemApontamentoAbsenteismo[] =
    "Não será possível gerar o relatório, pois não foi encontrado nenhum Apontamento no período selecionado!";

// Reads the company header, its nodes, the justifications and the period's day rows once, and
// counts them.
FalhaContagem CarregaContagem(db::Connection& c, const ParametrosContagem& p, Contagem& contagem);

} // namespace absenteismo
