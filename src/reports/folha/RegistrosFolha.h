#pragma once
// The records of the payroll movement file in the layouts "1) SoftBras", "2) Contimatic",
// "3) Cuca Fresca" and "4) Contimatic 2": one fixed-width record per movement row, digits
// only. A value its field cannot hold (a code wider than the field, a reference outside
// 0 to 999.99) gives no record and a message naming the employee, the event and the field,
// so that the run stops before the file is begun instead of writing a shifted record.
//
//   QString erro;
//   const QByteArray r = folha::RegistroFolha(LayoutFolha::SoftBras, {7, 45, 120, 105, false},
//                                             "HM", fim, &erro);   // "07004512000105"
#include "reports/ArquivoDominio.h"
#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

#include "platform/text/RegistroFixo.h"
#include <optional>

namespace folha {

// A movement row as the file reads it; the reference in hundredths (h.mm, or days).
struct LinhaFolha {
    int empresa = 0;
    int empregado = 0;  // the employee key the posting stored
    int evento = 0;
    qint64 referencia = 0;
    bool emDias = false;  // a count of days: never converted to decimal hours
};

// The layout's record table; nullptr for "5) Dominio" and an unknown text (no record).
const text::LayoutFixo* LayoutRegistroFolha(relatorios::LayoutFolha layout);

// h.mm in hundredths to decimal hours in hundredths, rounded: 830 -> 850, 10 -> 17, 70 -> 117.
qint64 HorasDecimais(qint64 hmm);

// The record filled in, for a file's writer; nothing for a layout without records (erro left
// empty) and for a row that does not fit (erro set).
std::optional<text::RegistroFixo> PreencheRegistroFolha(relatorios::LayoutFolha layout, const LinhaFolha& linha,
                                                        const QString& tipoHora, const QDate& dataFinal,
                                                        QString* erro);

// The record's bytes without the line end. Empty for a layout without records (erro left
// empty) and for a row that does not fit (erro set).
QByteArray RegistroFolha(relatorios::LayoutFolha layout, const LinhaFolha& linha,
                         const QString& tipoHora, const QDate& dataFinal, QString* erro);

// The employee key of mode "3": "2) Contimatic" the register number, "4) Contimatic 2" the
// register number when above 0, every other layout the employee code. 0 when "2) Contimatic"
// finds no usable number (0, blank or not a number).
int ChaveEmpregadoFolha(relatorios::LayoutFolha layout, int codigo, const QString& numeroRegistro);

struct EmpregadoChave {
    int codigo = 0;
    QString numeroRegistro;
};
// Under either Contimatic layout, the employees the file could not tell apart: a missing key
// under "2) Contimatic", or two employees with one key. The message names them; empty when
// every employee has a key of its own (and always for the other layouts).
QString ConfereChavesFolha(relatorios::LayoutFolha layout, const std::vector<EmpregadoChave>& empregados);

// Under either Contimatic layout, the run's employees whose key is also the key of another of
// the company's employees: his code (the key of mode "7" and of the other layouts) or his key
// under the layout. A run of some of the employees replaces the rows of its keys, and would
// take the other's with them. Empty when there is none (and always for the other layouts).
QString ConfereChavesDaEmpresa(relatorios::LayoutFolha layout, const std::vector<EmpregadoChave>& daExecucao,
                               const std::vector<EmpregadoChave>& daEmpresa);

} // namespace folha
