#pragma once
// The piece-work file and its import: each line names an employee by badge and a day whose
// early departure becomes excused lateness, with the chosen justification and observation.
// The reader takes the file's bytes and knows no database; the import runs in one
// transaction.
#include "RegrasHorariosTrabalhados.h"
#include "core/Apontamento.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>
#include <functional>

class QIODevice;

namespace db {
class Connection;
}

namespace manutencao {

// Why a line of the file is refused (reported by its number, nothing done for it).
enum class RecusaEmpreita {
    Nenhuma,
    Cortada,  // the line ends before column 13, the day's last
    Cracha,   // the badge holds something else than digits with padding blanks around them
    Data,     // the day is no calendar date "yyyyMMdd" (damaged bytes, 30/02, blanks)
};

// One line of the file as read (Windows-1252, without its line end): the badge (columns 1-5)
// and the day (columns 6-13 exactly as they stand); anything after them is ignored. A blank
// line, or a badge of zeros or blanks, names nobody: chapa 0, not refused.
struct LinhaEmpreita {
    int chapa = 0;
    QString dia;
    RecusaEmpreita recusa = RecusaEmpreita::Nenhuma;
    bool operator==(const LinhaEmpreita&) const = default;
};
LinhaEmpreita LeLinhaEmpreita(QStringView linha);

// The report line of a refused line: "Linha: <n> - <reason>: <the line's first 80 characters>".
QString MensagemRecusaEmpreita(qint64 numero, RecusaEmpreita recusa, QStringView linha);

// Whether a line may excuse a day of [inicio, fim]: not refused, a badge of 1 or more, a day
// within the period.
bool LinhaValida(const LinhaEmpreita& l, const QDate& inicio, const QDate& fim);

// The early departure of a day excused: all of it when the lateness is all early departure
// (the lateness and its segments then 0), else its part of the lateness; the early
// departure 0. The lateness never falls below 0, and the excused lateness grows by what the
// lateness gave up.
void AbonaSaidaAntecipada(ResultadosDia& d);

struct PedidoEmpreita {
    int empresa = 0;
    QDate inicio, fim;
    int justificativa = 0;
    QString observacao;   // the day rows take its first 30 characters
};

// What an import did.
struct ResultadoEmpreita {
    bool vazio = false;           // no line but blank ones: nothing written, no audit
    QString falhaLeitura;         // the file could not be read to its end: nothing written, no audit
    qint64 linhasLidas = 0;       // every line, blank ones too
    int diasAbonados = 0;         // day rows written
    qint64 linhasRecusadas = 0;
    QStringList recusadas;        // the report lines of the first kRecusadasListadas refused
    static constexpr int kRecusadasListadas = 20;

    // What the window says at the end: the counts, then the refused lines listed.
    QString conclusao() const;
};
inline const QString kEmpreitaVazia = QStringLiteral("O arquivo da Empreita não tem nenhuma linha: nada foi importado.");

// The import: the employees (not dismissed, not exempt, the user's structures; a shared badge
// goes to the lower code) and the period's day rows with early departure loaded once; then the
// file read from `arquivo` in pieces (text::LeLinhas: never held whole, no line kept), each
// valid line excusing its employee's day. One transaction: a failure leaves every row as it
// was. The audit record ("08") follows the commit, not for an empty file. `progresso` gets the
// label's texts ("Lendo TXT: " and a line's first characters, for every line), `avanco` the
// bytes read of the file's size. Throws db::DbError.
ResultadoEmpreita ImportaEmpreita(db::Connection& c, const PedidoEmpreita& p, QIODevice& arquivo,
                                  const FiltroEmpregados& f,
                                  const std::function<void(const QString&)>& progresso = {},
                                  const std::function<void(qint64 feitos, qint64 total)>& avanco = {});

// The clearing: every day row of the company in [inicio, fim] (of one employee when `empregado`
// is above 0, for a user with a structure list only the employees of those structures),
// dismissed and exempt employees' too; one statement in one transaction, the audit record
// ("03") after the commit. Returns the rows deleted. Throws db::DbError.
int LimpaApontamentos(db::Connection& c, int empresa, const QDate& inicio, const QDate& fim, int empregado,
                      const FiltroEmpregados& f);

} // namespace manutencao
