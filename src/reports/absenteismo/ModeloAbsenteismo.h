#pragma once
// The absenteeism report model: 131-character lines, one per structure node with anything
// counted, under a page head of the company, the period and the page number, and a TOTAL
// block that counts each day once (the counting's total, not the sum of nested nodes' lines);
// then, on the same pages, the excuses by justification (69 characters, its own TOTAL).
// Pages through relatorios::Paginador over any output (the raw text output or the preview);
// the blank lines around a TOTAL are the output's own (one blank raw, empty in the preview).
//
//   relatorios::Paginador pag(saida, 60);
//   absenteismo::ImprimeModeloRelatorio(pag, contagem, {inicio, fim, agora}) &&
//       absenteismo::ImprimeAbonosJustificativa(pag, contagem, {inicio, fim, agora});
#include "ContagemAbsenteismo.h"
#include <QDateTime>
#include <QStringList>

namespace relatorios {
class Paginador;
}

namespace absenteismo {

struct CabecalhoModelo {
    QDate dataInicial, dataFinal;
    QDateTime agora;  // the title's stamp, from the run's clock
};

inline const QString kRegraAbsenteismo = QString(131, QLatin1Char('-'));
inline const QString kRegraJustificativas = QString(69, QLatin1Char('-'));

// The twelve figures of a line (employees to excused lateness) as printed, each after a blank.
QString ColunasModelo(const Quantidades& q);
// A node's line: the code fitted to 10, a blank, the name fitted to 17, the figures.
QString LinhaModelo(const NoAbsenteismo& no);
// The TOTAL line, 131 characters like a node's.
QString LinhaTotal(const Quantidades& total);
// The page head of page p (title lines, rules and the node lines' column heads).
QStringList CabecalhoPagina(const Contagem& c, const CabecalhoModelo& cab, int pagina);

// A justification's line (69 characters): the code (blanks for 0), the description fitted
// to 30, the excused days, hours and lateness; and the section's TOTAL line.
QString LinhaJustificativa(const JustificativaAbsenteismo& j);
QString LinhaTotalJustificativas(const JustificativaAbsenteismo& total);

// Writes the node lines and the TOTAL block; false once the output failed.
bool ImprimeModeloRelatorio(relatorios::Paginador& pag, const Contagem& c, const CabecalhoModelo& cab);
// Continues on the model's pages: the section head (without a page test), a line for each
// justification with anything excused (a new page heads with this section's columns), and
// its TOTAL block. False once the output failed.
bool ImprimeAbonosJustificativa(relatorios::Paginador& pag, const Contagem& c, const CabecalhoModelo& cab);

} // namespace absenteismo
