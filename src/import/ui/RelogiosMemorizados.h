#pragma once
// The remembered clock numbers (Relogios.MEM in the working folder): one line of ten
// two-character pieces, one per clock box in order, followed by CR LF.
#include <QString>
#include <QStringList>

// The line without its line end: each box trimmed, padded with blanks to two characters and
// cut to its first two ("7" gives "7 ", "123" gives "12"); missing boxes count as blank.
QString LinhaRelogios(const QStringList& relogios);
// The ten boxes of a line: piece i trimmed; a short line leaves the later boxes empty.
QStringList RelogiosDaLinha(const QString& linha);

// Creates or replaces the file with the line. Failures are ignored: the numbers are only
// offered again at the next load.
void GravaArquivoRelogios(const QString& caminho, const QStringList& relogios);
// The boxes from the file's first line; ten empty boxes when it is missing or empty.
QStringList LeArquivoRelogios(const QString& caminho);
