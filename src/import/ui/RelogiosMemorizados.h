#pragma once
// The remembered clock numbers (Relogios.MEM in the working folder), which the import run
// writes at every confirm: one line of ten two-character pieces, one per clock box in order.
#include <QString>
#include <QStringList>

// The ten boxes of a line: piece i trimmed; a short line leaves the later boxes empty.
QStringList RelogiosDaLinha(const QString& linha);
// The boxes from the file's first line; ten empty boxes when it is missing or empty.
QStringList LeArquivoRelogios(const QString& caminho);
