#pragma once
// The rules of the hours bank that the maintenance windows share, without widgets: the hours
// box of a manual entry, the next sequence of a movement, the balance and its two texts, and
// the checks of a manual entry's save.
#include "calculation/MovimentoBancoHoras.h"
#include <QDate>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

namespace db {
class Connection;
}

namespace manutencao {

// The hours box as typed ("1,30" under the Brazilian settings): empty, refused with its
// message, or the quantity (minutes) with the text the box then shows (" 12,00").
struct HorasDigitadas {
    enum class Estado { Vazia, Invalida, MinutosDemais, Valida } estado = Estado::Vazia;
    std::int64_t minutos = 0;
    QString texto;       // "##0.00"
    QString mensagem() const;  // the refusal's text; empty unless refused
};
HorasDigitadas LeHorasDigitadas(const QString& texto);
// The box's text when the operator enters it: the bare number ("1,3"), empty for zero.
QString HorasParaEdicao(const QString& texto);

// Holds the employee's row until the caller's transaction ends (PostgreSQL; SQLite's writer
// already excludes every other): two workstations posting movements for one employee take
// their sequences one after the other.
void TravaEmpregado(db::Connection& c, int empresa, int empregado);
// The next Sequencia of the employee and date over movements of every type, "000001" for
// the first, the employee held first (TravaEmpregado). Call it inside the write's
// transaction.
QString ProximaSequencia(db::Connection& c, int empresa, int empregado, const QDate& data);

// Credits minus debits of every movement, in minutes.
std::int64_t SaldoMinutos(const QVector<calculo::MovimentoBancoHoras>& movimentos);
// The balance as the entries window shows it ("###,##0.00" under the settings: -0,45,
// 0,00, 1.234,05) and as the excuse window's box does ("###,###.##": ten characters,
// blanks for 0).
QString TextoSaldo(std::int64_t minutos);
QString TextoSaldoCaixa(std::int64_t minutos);

// A manual entry as the window saves it.
struct LancamentoManual {
    int empregado = 0;           // the number of the code box
    bool empregadoNaLista = false;
    QString historico;
    QString horas;               // the hours box as typed
    bool credito = false;
};
// The checks of a save in their order, each with the box it sends the focus to; every one
// that fails (the box checks again: a quantity the box refuses is refused here too).
struct RecusaLancamento {
    enum class Campo { Codigo, Historico, Horas } campo;
    QString mensagem;
};
QVector<RecusaLancamento> VerificaLancamento(const LancamentoManual& l);

// Only manual movements are changed or deleted by hand.
inline bool EhManual(const calculo::MovimentoBancoHoras& m) { return m.Tipo.trimmed() == u"M"; }

} // namespace manutencao
