#pragma once
// The time card's lines and figures, free of database and widgets: the page header, the day
// lines (one builder for the matrix output and the preview, which get the same characters),
// the employee's totals (reset, day by day, closing), the overtime-by-event lines, the
// monthly compensation of lateness by overtime and the totals block. Builders return the
// lines; the card's writer pages them onto an output.
//
//   cartao::OpcoesCartao o{...};
//   QStringList cab = cartao::CabecalhoCartao(ctx, empregado, o);
//   QStringList dia = cartao::LinhasDiaCartao(dia, horista, o);   // main line + continuations
//   cartao::ZeraTotais(ctx); cartao::AcumulaTotaisDia(ctx, dia, horista, o);
//
// Figures are whole minutes while summed (day counts as 60 a day) and exact h.mm (`Horas`)
// once closed; nothing passes through floating point.
#include "core/Apontamento.h"
#include "core/Horas.h"
#include "core/Variante.h"
#include "platform/text/Text.h"
#include "reports/ContextoConsole.h"
#include <QDate>
#include <QString>
#include <array>
#include <QStringList>
#include <cstdint>

namespace cartao {

// What the card reads of the window and the shared variables.
struct OpcoesCartao {
    int empresa = 0;          // gEmpresa
    QString competencia;      // txtCompetencia
    QDate inicio, fim;        // dtpDataInicial, dtpDataFinal
    bool original = false;    // mode "G": the "_O" figures and the imported punches
    bool colunaBH = true;     // chkColBH
    Variante variante;
};

// The card's frame rule: a bar, 129 hyphens, a bar.
QString RegraCartao();

// The eleven header lines of a page of the employee's card (page ctx.mPagina).
QStringList CabecalhoCartao(const ContextoConsole& ctx, const EmpregadoConsole& e,
                            const OpcoesCartao& o);
void CabecalhoCartao(text::Cp1252Lines& linhas, const ContextoConsole& ctx, const EmpregadoConsole& e,
                     const OpcoesCartao& o);

// The day's observation as its column shows it: none when the text carries the bank's mark
// "BH".
QStringView ObservacaoDoDia(const QString& observacao);
// A day's observation as the card prints it: its first 15 characters in the column of the main
// line and nothing on the continuation line (the observation never takes a line of its own);
// blank when the text carries the bank's mark "BH".
std::array<QString, 2> PecasObservacao(const QString& observacao);

// A day's block: its main line and the continuation lines of its further punches, 131
// characters each (every field padded to its width), as many as
// the block takes.
// Built in place as lines of `linhas`, in Windows-1252, after those it holds.
void LinhasDiaCartao(text::Cp1252Lines& linhas, const Apontamento& d, bool horista, const OpcoesCartao& o);
QStringList LinhasDiaCartao(const Apontamento& d, bool horista, const OpcoesCartao& o);

// Whether the employee is paid by the hour (RemuneracaoFormaPagamento "5").
bool Horista(const EmpregadoConsole& e);

// The daily base in minutes: the calculation's day of BaseMensalHoras (220 hours give 440
// minutes, 191.67 give 383; no base 440).
std::int64_t HorasBaseDia(const EmpregadoConsole& e);

// The excused-hours rule of the two variants: MAVETO in companies 45, 52, 70, 71, 81, or QZ.
bool RegraSemAbate(const Variante& v, int empresa);

// ---- The employee's totals --------------------------------------------------------------

// The employee's figures, the monthly accumulators and the overtime-by-event table back to
// zero; the opening balance, the base and the formula flags stay.
void ZeraTotais(ContextoConsole& ctx);
// One admitted day added to the employee's figures (current or original set); `horasBaseDia`
// goes to the base of rest days or of working days for an hourly-paid employee.
void AcumulaTotaisDia(ContextoConsole& ctx, const Apontamento& d, bool horista,
                      std::int64_t horasBaseDia, const OpcoesCartao& o);
// The day's minutes excused under justification 33 (variants' rule), else 0.
std::int64_t HorasSemAbateDia(const Apontamento& d);

// The employee's figures as the totals block prints them.
struct TotaisFechados {
    Horas saldoAnterior, saldoAtual, trabalhadas, ausentes, totais, extras, adicNoturno, faltas,
        atrasos, creditos, debitos, dsr, faltasAbonadas, atrasosAbonados, dsrAbonado, faltasTotal,
        atrasosTotal, dsrTotal, extrasCompensadas, atrasosCompensados;
};
// The closing: the final bank balance and every figure in h.mm.
TotaisFechados FechaTotais(const ContextoConsole& ctx);

// The overtime-by-event lines of 27 characters: one per entry, blank lines up to six; under
// PELDUNE the first blank one of the six shows the night premium with `eventoAdicNoturno`.
QStringList LinhasHorasExtrasEvento(const ContextoConsole& ctx, bool peldune, int eventoAdicNoturno,
                                    Horas adicNoturno);

// "S" for an event whose overtime may compensate lateness (unknown events too), "N" for one
// whose payroll event says FormulaSempre "N".
QStringList FormulasSempre(const ContextoConsole& ctx);

// The monthly compensation of lateness by overtime over ctx.mHorasExtras, ctx.mAtrasos and the
// entries marked "S". The totals block's form (`bloco`) also records the compensated figures
// and lowers the lateness total.
void CompensaAtrasosHE(ContextoConsole& ctx, bool bloco);

// The complete card's end: the variants' pick, the compensation, the closing, the block of
// figures with the bank and compensation box, the variants' compensation line and the
// closing rule; the blank line that ends it is the writer's (not among the lines).
QStringList BlocoTotaisCartao(ContextoConsole& ctx, const OpcoesCartao& o, int eventoAdicNoturno);
// The same built in place as lines of `linhas`, in Windows-1252, after those it holds.
void BlocoTotaisCartao(text::Cp1252Lines& linhas, ContextoConsole& ctx, const OpcoesCartao& o, int eventoAdicNoturno);

} // namespace cartao
