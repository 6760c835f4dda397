#pragma once
// The SQL console's exports of a result: a text file in fixed-width columns or delimited, in
// Windows-1252 with CR LF line ends, and a spreadsheet workbook.
#include "ResultadoComando.h"
#include <QByteArray>
#include <QString>

namespace ferramentas {

struct OpcoesExportacao {
    bool tamanhoFixo = false;
    QString delimitador = QStringLiteral("\t");
    QString qualificador = QStringLiteral("\"");
    bool cabecalho = false;
};

// The bytes of the text export, every line (the header included) ended by CR LF.
//   Fixed width: integer and code columns 6 wide, currency 14, other exact numerics 13 (head
//   and values alike), text as wide as its longest trimmed value (0 when none: the column
//   leaves no trace); numbers through FormataNumero; a number wider than its mask is written
//   whole and widens its line.
//   Delimited: numbers in plain form (a point, no grouping, no trailing zeros, a blank before
//   a number that is not negative), texts and heads between qualifiers, a qualifier inside a
//   value doubled; a null text is one blank between qualifiers.
QByteArray TextoExportacao(const ResultadoComando& r, const OpcoesExportacao& opcoes);

// The number of a numeric cell in plain form (" 12.5", "-3", " 0").
QString NumeroSimples(const QVariant& valor);

// The file written whole under a temporary name and renamed over `caminho`; false with
// `erro` naming the file when it could not be written (an existing file then stays).
bool GravaArquivo(const QString& caminho, const QByteArray& bytes, QString* erro);

// The text export written into `caminho` as it is made, a bounded piece at a time (the
// result's whole file is never held), under a temporary name renamed over `caminho` once on
// the disk, as GravaArquivo writes TextoExportacao's bytes, with its messages.
bool GravaTexto(const QString& caminho, const ResultadoComando& r, const OpcoesExportacao& opcoes, QString* erro);

// The workbook: the field names in row 1, then the rows (numbers as numbers, null cells
// empty), every column 20 wide under a number format with thousands and two decimals.
// A result a worksheet cannot hold (more rows or columns than it has, a text longer than a
// cell's 32,767 characters) is refused before any file is made, naming the row or the column.
// Written as it is made (PlanilhaXlsx), under a temporary name renamed over `caminho`. False
// with `erro` then, and when it could not be written; no file is left, and an existing
// workbook stays as it was.
bool GravaPlanilha(const QString& caminho, const ResultadoComando& r, QString* erro);

} // namespace ferramentas
