#pragma once
// One excuse of one day of one employee, as the excuse window's "&Confirma" applies it to the
// employee's working copy: the checks of the frame's controls, the change of the day, the
// excuse entry that makes it last, the week's paid rest and lost holidays decided again as the
// calculation decides them after its excuses, and the audit records; and its save through the
// working copy, one transaction per "&Confirma".
//
// What lasts is what the excuse run re-applies after a recalculation, so every way changes the
// day through the run's own function (calculo::AplicaOcorrencias) with the entry it stores:
// "H" when the amount goes to the bank (integral too, with the whole standing amount), else
// "I" when integral, else "P"; the night premium keeps "H" for an excuse by hours without
// "Parcial", which the run reads as a part. Compensation is the entry's destination ("C", as
// the collective window stores it; "A" otherwise). Each excuse is an entry of its own, made
// after the day's earlier ones and holding the amount it moved, so that the run, applying the
// entries of a day in the order they were made, moves again what each moved.
#include "CopiaTrabalho.h"
#include "calculation/DadosCalculo.h"
#include "calculation/MovimentoBancoHoras.h"
#include "calculation/excuses/LancamentoJustificativa.h"
#include "calculation/excuses/RegrasAbono.h"
#include "core/Apontamento.h"
#include "core/Execucao.h"
#include <QDate>
#include <QSet>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>
#include <set>

namespace db {
class Connection;
}

namespace manutencao {

using calculo::LancamentoJustificativa;
using calculo::MovimentoBancoHoras;
using calculo::PostagemAbono;

inline const QString kMensagemMarqueItem = QStringLiteral("Marque o ítem que deseja abonar !");
inline const QString kMensagemHorasAbonarInvalido = QStringLiteral("Horas para Abonar inválido !");
inline const QString kMensagemJustificativaNaoCadastrada =
    QStringLiteral("Justificativa não Cadastrada !");
inline const QString kMensagemNenhumaJustificativa = QStringLiteral("Nenhuma justificativa cadastrada!");
inline constexpr int kTamanhoObservacao = 30;  // txtObservacao, Observacoes, Obs

// The excuse frame as "&Confirma" reads it.
struct PedidoAbono {
    QDate dia;                   // dtpDataApontamento
    bool sim = false;            // "Sim" beside "Abona ? "
    QString ocorrencia;          // "HE", "AN", "FA", "AT", "DS"; empty when no option is chosen
    bool integral = true;        // "Integral"
    bool parcial = false;        // "Parcial"
    bool transfereBH = false;    // "Transf.p/B.Horas"
    bool compensacao = false;    // "Compensação"
    QString horas = QStringLiteral("  :  ");  // txtAbonaHoras "HH:MM"
    QString justificativa;       // lstJustificativa: a code, or an item beginning with one
    QString observacao;          // txtObservacao
};

// The last entry this copy created of a day, occurrence, type and destination (its place in
// the copy's entries), the day as it stood before it, and as that entry's last excuse left it:
// a further excuse by hours on a day nothing else has changed since is merged into the entry
// and applies the whole amount to the day as it stood, as the excuse run applies the stored
// entry once.
struct OrigemAbono {
    QDate dia;
    QString ocorrencia, tipo, destino;
    qsizetype lancamento = -1;
    ResultadosDia antes, depois;
};

// Whose copy it is and what the checks look up.
struct ContextoAbono {
    int empresa = 0;
    int empregado = 0;
    QSet<int> justificativas;    // the codes of dnvJustificativas
    // The week's decision: the employee's rule and monthly base (none: no week is decided),
    // and the rows of the period's weeks outside the period.
    std::optional<calculo::RegraEmpregado> regra;
    QVector<Apontamento> vizinhos;
    // The entries this copy created (kept by the caller from one excuse to the next).
    QVector<OrigemAbono>* origens = nullptr;
};

// What one "&Confirma" did. A refusal (mensagem) changes nothing.
struct AbonoConfirmado {
    QString mensagem;
    std::optional<qsizetype> dia;          // the day of `dias` it changed
    QVector<qsizetype> semana;             // the other days of `dias` its week's decision changed
    QVector<qsizetype> lancamentos;        // the entries of `lancamentos` it changed or added
    QVector<RegistroAuditoria> auditoria;  // one per occurrence excused, in order
    // The day's "J" movements: the growth of each of its bank columns, with no Sequencia yet.
    QVector<MovimentoBancoHoras> movimentos;
    // The excuse went to the entry this copy had just made (see OrigemAbono): that entry posts
    // one movement of what it moved in all, so its earlier movement grows by these.
    bool juntou = false;
    // The days of `dias` whose paid rest the week no longer loses and whose rest had gone to the
    // bank: their "DSR" movements ("J") go, as a recalculation posts none.
    QVector<QDate> semDSRNoBanco;
    // Likewise the holidays the week no longer loses whose charge had gone to the bank: their
    // "FALTA" or "ATRASOS" movements ("J") go.
    QVector<std::pair<QDate, QString>> feriadosForaDoBanco;
    // The rows of the context's `vizinhos` whose charge the week's decision changed, as it left
    // them; and whether the week was decided at all (it read the whole week).
    QVector<Apontamento> vizinhos;
    bool semanaDecidida = false;
    bool alterou() const {
        return dia.has_value() || !semana.isEmpty() || !lancamentos.isEmpty() || !vizinhos.isEmpty();
    }
};

// The hours box "HH:MM" in minutes: blanks count 0; none for hours above 23, minutes above 59
// or anything but digits and blanks.
std::optional<std::int64_t> MinutosAbono(const QString& horas);
// The justification box's code: its number when the trimmed text is shorter than five
// characters, else that of its first four (an item "  12-ATESTADO" gives 12); 0 for none.
int CodigoJustificativa(const QString& texto);
// What stands of an occurrence on the day (a day count for "FA" and "DS", else minutes), and
// its hours (FaltasEmHoras, DSREmHoras, or the standing minutes).
std::int64_t Pendente(const ResultadosDia& d, const QString& ocorrencia);
std::int64_t HorasPendentes(const ResultadosDia& d, const QString& ocorrencia);

// The frame's checks, run again when "&Confirma" is pressed: an empty text when it may go on.
QString VerificaAbono(const PedidoAbono& p, const Apontamento* dia, const ContextoAbono& c);

// Applies the excuse to the employee's working days (`dias`, date order) and entries
// (`lancamentos`, the employee's entries of the period): the checks; without "Sim" (and not
// "Desc. DSR:") only the day's justification and observation; with an occurrence that stands,
// the day's change, its justification and observation as the entry's, the entry (a new one
// holding what the excuse moved, or, by hours, the amount added to the entry this copy has just
// made, see OrigemAbono; entries already stored are never touched) and its audit record.
// After an excuse of anything but the paid rest, with the employee's rule at hand, the week of
// the day (its rows in `dias` and in the context's `vizinhos`) is decided again as the
// calculation decides it after the excuses (GravacaoResultados::decideCorrecao): a week no
// absence or lateness costs its rest any more loses the charge and its holidays' charges,
// also on the rows around the period (returned in `vizinhos`); one that still loses it keeps
// the charge where it stood; a rest no longer lost takes its bank movements with it
// (semDSRNoBanco), and so does a holiday no longer lost
// (feriadosForaDoBanco). An excuse by hours of 00:00 changes
// nothing. Entries come out saved (Estado " "): the caller writes them in the same
// transaction as the day.
AbonoConfirmado ConfirmaAbono(QVector<Apontamento>& dias, QVector<LancamentoJustificativa>& lancamentos,
                              const ContextoAbono& c, const PedidoAbono& p);

// The week of `dia` decided again after a window changed a day of it by an excuse of anything
// but the paid rest, as the calculation decides it after its excuses
// (GravacaoResultados::decideCorrecao): over all of the week's rows, those of `dias` (the
// period the window corrects) and of `vizinhos` (the week's rows outside the period); the
// charge and the lost holidays go wherever they must stand, outside the period too (only their
// columns). `descanso`: the days an entry of the paid rest about to be applied reaches (the
// charge goes to the first of them that costs the rest). Returns the rows of `dias` it
// changed; `vizinhosAlterados` receives those of `vizinhos`.
QVector<qsizetype> DecideSemana(QVector<Apontamento>& dias, QVector<Apontamento>& vizinhos, const QDate& dia,
                               const calculo::RegraEmpregado& regra,
                               QVector<qsizetype>* vizinhosAlterados = nullptr,
                               const std::set<QDate>& descanso = {});

// The hours-bank movements a save posts for a day ("J"): the increase of each bank column
// since the day was read or last written, in the order overtime, absences, lateness, paid
// rest; none for a column that did not grow.
QVector<PostagemAbono> PostagensAbono(const ResultadosDia& lido, const ResultadosDia& novo);

// "&Confirma" over the window's working copy: the employee's rule read (when the context has
// none) with the copy's rows around the period, the excuse applied (above), the rows around
// the period it changed put back into the copy, its movements added and those of a rest no
// longer lost removed, and the copy saved in one transaction; after a week's decision the save
// is refused (db::ConcurrencyError) when a row of that week changed since the copy read it. A
// refusal writes nothing; a failed save (db::ConcurrencyError, db::DbError, thrown on) leaves
// the copy as it was before.
AbonoConfirmado ConfirmaAbono(db::Connection& c, CopiaTrabalho& copia, const ContextoAbono& ctx,
                              const PedidoAbono& p);

// The balance of the movements in minutes: credits less debits.
std::int64_t SaldoBancoHoras(const QVector<MovimentoBancoHoras>& movimentos);

} // namespace manutencao
