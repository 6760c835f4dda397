#pragma once
// What poppler-utils read back of a PDF file that a test printed: its sheet count (pdfinfo)
// and the text of one sheet with its layout kept (pdftotext -layout).
#include <QString>
#include <QStringList>
#include <string>

namespace testpdf {

// The sheets of the file; -1 when pdfinfo cannot read it.
int Folhas(const QString& arquivo);
// The lines of sheet `folha` (from 1) as Comparavel gives them, blank ones left out.
QStringList Linhas(const QString& arquivo, int folha);
// The lines of every sheet of the files, in order.
QList<QStringList> LinhasDasFolhas(const QStringList& arquivos);
// Sheets or pages as one text, each headed by its number, for a readable comparison.
std::string Texto(const QList<QStringList>& folhas);
// A line as the reading gives it back: its runs of blanks made one, none at either end (the
// layout's spacing between words follows the glyphs' places, not the characters).
QString Comparavel(const QString& linha);
// The lines of a page of a report in that form, blank ones left out.
QStringList Comparaveis(const QStringList& linhas);

} // namespace testpdf
