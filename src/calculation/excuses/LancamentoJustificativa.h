#pragma once
// A stored excuse entry (a row of dnvLancamentosJustificativas) and the tests that decide
// which entries, and which days of the calculation, an excuse run reaches.
#include "core/Apontamento.h"
#include "core/ContextoCalculo.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>

namespace calculo {

struct LancamentoJustificativa {
    int CodigoEmpresa = 0;
    int CodigoEmpregado = 0;          // not above 0: every employee
    QString EstruturaOrganizacional;  // a node code; "T" or blank: every structure
    QString DataApontamento;          // first day, "yyyyMMdd"
    QString DataFinal;                // last day, "yyyyMMdd"; any other length: the first day only
    QString Ocorrencia;               // "HE", "AN", "FA", "AT", "DS", concatenated
    QString Tipo;                     // "I" whole, "P" part, "H" to the hours bank
    std::int64_t HorasAbonadas = 0;   // minutes
    QString Obs;
    int CodigoJustificativa = 0;
    QString EntradaInicio = QStringLiteral("00:00");
    QString EntradaFim = QStringLiteral("23:59");
    QString Estado;                   // "V": awaiting release, never applied; NULL reads blank
    // Where the collective window sent the excused quantity, so that every later run sends it
    // there again: "C" compensated, "B" the hours bank; anything else (blank, NULL, "A", the
    // entries of the individual window and of older databases) as the entry's type says.
    QString Destino;
    // The order the entries were made, numbered as each is stored, so that every run applies
    // the entries of a day in that order; 0 (NULL) for the entries of older databases, which
    // come first in the order of first day, employee and type.
    int Ordem = 0;
    bool operator==(const LancamentoJustificativa&) const = default;
};

// Whether an entry's structure names a node (its employees' codes begin with it): "T" and
// blanks stand for every structure, any other code, one character long too, is a node.
bool EstruturaDeNo(const QString& estrutura);

// The entry's days within the period [inicio, fim]: none when it awaits release or does
// not touch the period. Dates compare as their "yyyyMMdd" texts.
struct DiasLancamento {
    QDate inicio, fim;
};
std::optional<DiasLancamento> DiasNoPeriodo(const LancamentoJustificativa& l, const QDate& inicio,
                                            const QDate& fim);

// The window's employee and structure pickers against the entry: an entry for another
// employee than the one picked is passed over; a structure entry is kept when its node and
// the picked one lie on one branch (either code begins with the other).
bool PassaFiltrosLancamento(const LancamentoJustificativa& l, const OpcoesExecucao& o);

// The run's employees by code, with their structure (mRsEmpregados).
using EstruturasEmpregados = QHash<int, QString>;

// Whether the entry reaches a day that passed the entry's own filters: the employee's
// structure (when the run has employees), a day already excused in mode "2", the entry's
// window on the day's first schedule time, and the entry's employee.
bool PassaFiltrosDia(const LancamentoJustificativa& l, const Apontamento& dia,
                     const OpcoesExecucao& o, const EstruturasEmpregados& empregados);

} // namespace calculo
