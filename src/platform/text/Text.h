#pragma once
// Single-byte text for files and raw print jobs (Windows-1252), and the fixed-width fields
// of records and report lines. Every length here counts characters (code points), and every
// character encodes to exactly one byte, so a record of n characters is n bytes on disk.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace text {

// Windows-1252. A character the code page cannot hold becomes "?". The five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the control characters of
// the same number and encode back to the same byte, so any byte string survives a round trip.
QByteArray toCp1252(const QString& s);
// The same appended to `out`: for a writer that builds a file line after line.
void appendCp1252(QByteArray& out, QStringView s);
QString fromCp1252(const QByteArray& bytes);
// The same into `out`, whose buffer is reused: for a reader that decodes line after line.
void fromCp1252(QByteArrayView bytes, QString& out);
// The byte of one character, or '?' when the code page cannot hold it.
char cp1252Byte(char32_t c);

// Number of characters (a character outside the Basic Multilingual Plane counts once).
int length(const QString& s);
int length(QStringView s);

// The first n characters (all of s when shorter).
QString cut(const QString& s, int n);
// Padding says by name whether a longer text is cut: padCut gives exactly n characters, its
// first n when s is longer; padKeep adds the fill up to n and never cuts. Align::Left adds the
// fill on the right, Align::Right on the left.
enum class Align { Left, Right };
QString padCut(const QString& s, int n, Align align = Align::Left, QChar fill = QLatin1Char(' '));
QString padKeep(const QString& s, int n, Align align = Align::Left, QChar fill = QLatin1Char(' '));
// A number's text right-aligned in exactly n characters: blanks added on the left; a longer
// text keeps its last n characters, as fixed-width number columns do.
QString alignRight(const QString& number, int n);

// Blanks are the space character only: stored codes and passwords may hold tabs or other
// white space that is no padding.
// True when s is empty or holds nothing but blanks.
bool isBlank(const QString& s);
bool isBlank(QStringView s);
// s without its trailing blanks (fixed-width columns come back padded).
QString trimRight(const QString& s);
QStringView trimRight(QStringView s);
QByteArrayView trimRight(QByteArrayView s);
// s without blanks at either end.
QString trimBlanks(const QString& s);
QStringView trimBlanks(QStringView s);

} // namespace text
