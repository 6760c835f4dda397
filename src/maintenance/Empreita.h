#pragma once
// The piece-work file and its import: each line names an employee by badge and a day whose
// early departure becomes excused lateness, with the chosen justification and observation.
// The reader takes the file's bytes and knows no database; the import runs in one
// transaction.
#include "RegrasHorariosTrabalhados.h"
#include "core/Apontamento.h"
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

namespace db {
class Connection;
}

namespace manutencao {

// One line of the file: the badge (columns 1-5: blanks ignored, reading stops at any other
// character that is not a digit), the day text (columns 6-13 exactly as they stand, shorter
// when the line is) and the line itself for the progress label.
struct LinhaEmpreita {
    int chapa = 0;
    QString dia;
    QString texto;
    bool operator==(const LinhaEmpreita&) const = default;
};

// Every line of a Windows-1252 file ended by CR LF or LF; the last line may have none.
QVector<LinhaEmpreita> LeArquivoEmpreita(QByteArrayView dados);

// Whether a line may excuse a day of [inicio, fim]: a badge of 1 or more, a day text not blank
// and within the period as text.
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

// The import: the employees (not dismissed, not exempt, the user's structures; a shared badge
// goes to the lower code) and the period's day rows with early departure loaded once; each
// valid line excuses its employee's day. One transaction: a failure leaves every row as it was.
// The audit record ("08") follows the commit. `progresso` gets the label's texts, `avanco`
// the lines read of the file's. Returns the number of day rows written. Throws db::DbError.
int ImportaEmpreita(db::Connection& c, const PedidoEmpreita& p, const QVector<LinhaEmpreita>& linhas,
                    const FiltroEmpregados& f, const std::function<void(const QString&)>& progresso = {},
                    const std::function<void(qint64 feitas, qint64 total)>& avanco = {});

// The clearing: every day row of the company in [inicio, fim] (of one employee when `empregado`
// is above 0, for a user with a structure list only the employees of those structures),
// dismissed and exempt employees' too; one statement in one transaction, the audit record
// ("03") after the commit. Returns the rows deleted. Throws db::DbError.
int LimpaApontamentos(db::Connection& c, int empresa, const QDate& inicio, const QDate& fim, int empregado,
                      const FiltroEmpregados& f);

} // namespace manutencao
