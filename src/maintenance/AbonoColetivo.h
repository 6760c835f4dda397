#pragma once
// The collective excuse of the collective window: one entry for one employee or for all the
// company's employees (narrowed to a structure and a window of scheduled entry times) over a
// period, its checks, the duplicate test, and its immediate application to the period's
// calculated day rows through the occurrence rules of the excuse run (RegrasAbono) with the
// destination the operator chose (excused, compensated, hours bank). The entry, destination
// included, is what the calculation re-applies later, through the same function
// (calculo::AplicaOcorrencias), so that a recalculation leaves the days as the save did.
#include "RegrasHorariosTrabalhados.h"
#include "calculation/MovimentoBancoHoras.h"
#include "calculation/excuses/LancamentoJustificativa.h"
#include "calculation/excuses/LancaAbonos.h"
#include "core/Apontamento.h"
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>

namespace db {
class BulkStatement;
class Connection;
}

namespace manutencao {

inline const QString kTodosEmpregados = QStringLiteral("Todos os Empregados...");
inline const QString kTodasEstruturas = QStringLiteral("Todas as Estruturas Organizacionais...");

// The window's controls as "gravar" reads them.
struct PedidoColetivo {
    QDate inicio, fim;                          // dtpDataInicial, dtpDataFinal
    bool horasExtras = false, adicNoturno = false, faltas = false, atrasos = false, dsr = false;
    bool parcial = false;                       // optParcial (else optIntegral)
    bool compensacao = false, transfereBH = false;
    QString horas = QStringLiteral("  :  ");    // txtHorasAbono
    QString justificativa;                      // lstJustificativa
    QString observacao;                         // txtObservacao
    QString empregado = kTodosEmpregados;       // lstCodigoEmpregado
    QString estrutura = kTodasEstruturas;       // lstEstruturaOrganizacional
    QString entradaInicio = QStringLiteral("00:00"), entradaFim = QStringLiteral("23:59");
};

// What the checks look up.
struct ContextoColetivo {
    int empresa = 0;
    int tamanhoEstrutura = 0;    // mTamanhoEstrutura
    QSet<int> empregados;        // the codes the employee box may name (the user's structures)
    QSet<QString> estruturas;    // the node codes the structure box may name (the user's nodes)
    bool estruturasRestritas = false;  // the user has a structure list
    bool aguardaLiberacao = false;     // the variant whose entries wait for a release ("V")
};

// A failed check and the control it sends the focus to.
struct RecusaColetiva {
    enum class Campo {
        DataFinal, HorasExtras, HorasAbono, Justificativa, Empregado, Estrutura, EntradaInicio, EntradaFim
    } campo;
    QString mensagem;
    bool operator==(const RecusaColetiva&) const = default;
};

// Every check that fails, in order (the focus goes to the last). Beyond the four of the form:
// the employee box names "Todos os Empregados..." or one of `empregados`; the structure box
// "Todas as Estruturas Organizacionais..." (not for a user limited to some structures excusing
// all employees) or one of `estruturas`; both entry-time bounds are valid "HH:MM" times.
QVector<RecusaColetiva> VerificaColetivo(const PedidoColetivo& p, const ContextoColetivo& c);

// -1 for "Todos os Empregados...", else the code the first six characters hold: digits after
// leading blanks, followed by nothing, a blank or the item's "-" within them (0 for anything
// else: a sign, a decimal point, no digit).
int EmpregadoEscolhido(const QString& texto);
// "T" for all structures, else the first `tamanho` characters, blank-filled.
QString EstruturaEscolhida(const QString& texto, int tamanho);
// The typed hours "HH:MM" in minutes, blanks counting 0.
std::int64_t MinutosDigitados(const QString& horas);
// The ticked occurrences' codes in the fixed order HE, AN, FA, AT, DS.
QString OcorrenciaDe(const PedidoColetivo& p);
// The entry a save stores ("V" where entries wait for a release, else "C"), with the
// destination of the excused hours: "B" the bank (over compensation), "C" compensated, "A".
calculo::LancamentoJustificativa LancamentoColetivo(const PedidoColetivo& p, const ContextoColetivo& c);
// The refusal's message when an entry of the same first day already covers the new one's
// employee (or, for all employees, its structure) and one of its occurrences; else empty.
QString Duplicado(const QVector<calculo::LancamentoJustificativa>& existentes,
                  const calculo::LancamentoJustificativa& novo);

// Whether the entry reaches a day row: its employee's structure (for all employees and a
// chosen structure, or a user with a structure list: the employee must be among `empregados`)
// and the entry-time window on the day's first schedule time.
bool SelecionaDia(const calculo::LancamentoJustificativa& l, const Apontamento& dia,
                  const calculo::EstruturasEmpregados& empregados, bool estruturasRestritas);

// What a save did.
struct ResultadoColetivo {
    QVector<RecusaColetiva> recusas;  // nothing written
    QString duplicado;                // refused as a duplicate, nothing written
    bool gravado = false;             // the entry was stored
    int diasAlterados = 0;
    int diasSelecionados = 0;         // day rows of the period (0: no audit)
    int movimentos = 0;               // "J" movements written
};

// The save in one transaction: checks, duplicate test against the stored entries, the entry,
// and (unless it waits for a release) the application to the period's day rows, loaded once,
// as the calculation applies it: every occurrence but the paid rest, each week that changed
// decided again over the whole week (DecideSemana, the week's rows read and locked in this
// transaction; the charge and lost holidays written wherever they must stand, on the rows
// outside the period too; a rest no longer lost loses its day's "DSR" movements of type "J"),
// then the paid rest; the rows written by their changed columns, and the movements with the next Sequencia
// of each employee and date as the table holds it plus the run's own. The audit record ("06") follows
// the commit when the period had day rows. A failure rolls everything back (db::DbError and
// db::ConcurrencyError thrown on). `avanco` follows the application: employees done of those
// with day rows in the period.
ResultadoColetivo GravaAbonoColetivo(db::Connection& c, const PedidoColetivo& p, const ContextoColetivo& ctx,
                                     const FiltroEmpregados& f,
                                     const std::function<void(qint64 feitos, qint64 total)>& avanco = {});

// The WHERE condition that finds a stored entry by every one of its columns (texts compared
// without trailing blanks, NULL as blank or 0), and the binding of `l`'s values to its 14
// placeholders from `primeiro` on: a delete or release acts on the one entry chosen.
QString CondicaoDoLancamento();
void VinculaLancamento(db::BulkStatement& st, int primeiro, const calculo::LancamentoJustificativa& l);

// The company's stored entries (every state), by first day and employee.
QVector<calculo::LancamentoJustificativa> LancamentosDaEmpresa(db::Connection& c, int empresa);
// Deletes the stored entry with every column as `l` holds it in one transaction, the audit record
// ("03", company-employee-first day-occurrences) after the commit. The day rows and movements
// it changed stay until the period is calculated again. Throws db::DbError.
void ExcluiLancamento(db::Connection& c, const calculo::LancamentoJustificativa& l);

} // namespace manutencao
