#pragma once
// The blocks the console writes after its employee loop: the report totals of each mode and
// the time-card summary's page header, group block and general totals (the time card writes
// its own group blocks and page headers through the same functions). Figures come in whole
// minutes (day counts at 60 a day) and print as h.mm quantities through FormataNumero; a
// zero figure prints as blanks. Lines go through the run's Paginador, so the output decides
// the blank line (one blank raw, empty in the preview) and the page table.
#include "Paginador.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace relatorios {

// Overtime minutes by payroll event code, in order of first use; it grows with the codes.
class EventosHE {
public:
    struct Entrada {
        QString codigo;
        qint64 minutos = 0;
    };
    // Adds to the entry of the code, or opens the next entry for it.
    void soma(const QString& codigo, qint64 minutos);
    void soma(const EventosHE& outros);
    void zera() { m_entradas.clear(); }
    const std::vector<Entrada>& entradas() const { return m_entradas; }

private:
    std::vector<Entrada> m_entradas;
};

// The figures of one summary block (a structure group or the whole report).
struct FigurasResumo {
    qint64 horasBaseTrabalho = 0, horasBaseDSR = 0, atrasos = 0, faltasDias = 0, dsrDias = 0;
    qint64 diasTrabalhados = 0;  // a count, never converted
    qint64 adicNoturno = 0, faltasHoras = 0, dsrHoras = 0;
    EventosHE eventos;
};

// What the summary's page header shows.
struct CabecalhoResumo {
    QString razaoSocial;   // padded to 40
    QString numInscricao;
    QDate inicio, fim;     // the run's period
    QDate hoje;
    QString rotuloGrupo = QStringLiteral("Estr.Org.");
};

// The summary's page header (five lines) of page `pagina`.
QStringList LinhasCabecalhoResumo(const CabecalhoResumo& c, int pagina);
// The summary's page rule on `pag`: its header, and 130 dashes and a blank line closing each
// page before the next.
void DefinePaginasResumo(Paginador& pag, const CabecalhoResumo& c);
// Overtime lines of a block: entry i's line " HE code: quantity", empty without minutes; the
// first line 19 blanks when it holds no entry.
QStringList LinhasHE(const EventosHE& eventos);
// A totals block without its closing blank line: dashes, the two figure lines, one line for
// each further overtime entry, dashes. `rotulo` begins the second figure line.
QStringList BlocoResumo(const FigurasResumo& f, const QString& rotulo);

inline const QString kRotuloGrupoResumo = QStringLiteral("         D.Trab.: ");
inline const QString kRotuloGeralResumo = QStringLiteral("GERAL    D.Trab.: ");

// A structure group's block with its fit test of 5 lines; counts 5 lines and one for each
// further overtime line; the group's figures are then zero.
bool ImprimeGrupoResumo(Paginador& pag, FigurasResumo& grupo);
// After the loop: the last group's block when ordered by structure, then the general totals
// with no fit test (5 lines counted, whatever follows the first overtime line).
bool ImprimeTotaisResumo(Paginador& pag, bool ordemEstrutura, FigurasResumo& grupo,
                         const FigurasResumo& total);

// The hours-bank summary's totals block without its closing blank line: dashes, "TOTAIS"
// with the credits (columns 100-109), the debits (111-120) and the sum of the current
// balances (122-131), dashes.
QStringList BlocoTotaisBancoHoras(qint64 creditos, qint64 debitos, qint64 saldoAtual);

// The totals the bodies add up over a run, in minutes and counts; the daily listing's
// absences and paid-rest discounts (faltas, dsr) in hundredths of a day, so that fractions of
// a day add exactly.
struct TotaisRelatorio {
    qint64 horasExtras = 0, adicNoturno = 0, faltas = 0, atrasos = 0, dsr = 0;
    qint64 horasExtrasCompensadas = 0, atrasosCompensados = 0;
    qint64 totPresentes = 0, totFolgas = 0, totFerias = 0, totAusentes = 0;
    std::array<qint64, 6> totMotivo{};  // reasons 02 to 07
    qint64 totCreditosBH = 0, totDebitosBH = 0, totSaldoAtualBH = 0;
};

inline constexpr char kNenhumaInconsistencia[] = "Nenhuma inconsistência encontrada.";

struct OpcoesTotais {
    QChar modo;
    bool matricial = false;        // a matrix run (raw, no preview)
    bool resumos = false;          // "Só Totais" / "Resumo (totais)"
    bool ordemEstrutura = false;   // ordered by structure
    bool horasCompensadas = false; // "Horas Compensadas" (mode "2")
};

// The hooks of the bodies the totals call: the daily listing's last group and the time-card
// summary (the group and report figures).
struct GanchosTotais {
    std::function<bool()> imprimeTotaisListagem;
    FigurasResumo* grupoResumo = nullptr;
    const FigurasResumo* totalResumo = nullptr;
};

// The report totals of the mode after the employee loop. Modes without a block write nothing.
// The inconsistency listing ("4") that began no page begins one (the header the listing's
// body set on `pag`) and writes kNenhumaInconsistencia before its closing dashes.
bool ImprimeTotaisRelatorio(Paginador& pag, const OpcoesTotais& opcoes, const TotaisRelatorio& t,
                            const GanchosTotais& ganchos = {});

} // namespace relatorios
