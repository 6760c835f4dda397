#pragma once
// Single-byte text for files and raw print jobs (Windows-1252), and the fixed-width fields
// of records and report lines. Every length here counts characters (code points), and every
// character encodes to exactly one byte, so a record of n characters is n bytes on disk.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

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
// The characters of `bytes` from `p` on, one a byte; the end written.
char16_t* fromCp1252Into(char16_t* p, QByteArrayView bytes);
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

// The bytes of at most `n` characters of `s` (all of them by default) from `p` on, one a
// character as toCp1252 gives them; the end of what was written.
char* intoCp1252(char* p, QStringView s, qsizetype n = -1);
// `s` padded in place to exactly `n` bytes, as padCut pads and cuts it: its first n
// characters, `fill` on the right (Align::Left) or on the left; the end written.
char* padCutInto(char* p, QStringView s, int n, Align align = Align::Left, char fill = ' ');
// The same for a text whose length() the caller has.
char* padCutInto(char* p, QStringView s, int caracteres, int n, Align align, char fill);

// Lines built in place in Windows-1252, one after another in one buffer kept from use to
// use: the fields take the padding rules above with no text of their own, and clear() keeps
// the capacity, so that once the longest block was built no line allocates.
class Cp1252Lines {
public:
    void clear() {
        m_tamanho = 0;
        m_ends.clear();
    }
    Cp1252Lines& add(QStringView s);
    // A text of the program's own (ASCII).
    Cp1252Lines& add(QLatin1StringView s);
    Cp1252Lines& add(char c) {
        *reserveTail(1) = c;
        ++m_tamanho;
        return *this;
    }
    Cp1252Lines& fill(int n, char c = ' ');
    Cp1252Lines& padCut(QStringView s, int n, Align align = Align::Left, char fill = ' ');
    Cp1252Lines& padKeep(QStringView s, int n, Align align = Align::Left, char fill = ' ');
    // The line being built padded with `fill` up to `n` characters, as padKeep pads a text
    // (never cut): a line whose texts come from the registers closed at a fixed column.
    Cp1252Lines& padLineTo(int n, char fill = ' ');
    // The line being built ends here; the next add() begins another.
    void endLine() { m_ends.push_back(m_tamanho); }

    int lineCount() const { return int(m_ends.size()); }
    // The ended lines as texts, for a caller that wants them so.
    QStringList texts() const;
    // Line i without a line end.
    QByteArrayView line(int i) const {
        const qsizetype inicio = i == 0 ? 0 : m_ends[size_t(i - 1)];
        return QByteArrayView(m_bytes.data() + inicio, m_ends[size_t(i)] - inicio);
    }
    // Room for `n` bytes more at the end, which the caller writes and then declares (grow).
    char* reserveTail(qsizetype n) {
        if (m_tamanho + n > qsizetype(m_bytes.size()))
            aumenta(n);
        return m_bytes.data() + m_tamanho;
    }
    void grow(char* end) { m_tamanho = end - m_bytes.data(); }

private:
    void aumenta(qsizetype n);
    // The buffer is kept at its largest: the lines' bytes are its first m_tamanho, so that
    // a line cleared and built again costs no allocation and each write no size kept twice.
    std::vector<char> m_bytes;
    qsizetype m_tamanho = 0;
    std::vector<qsizetype> m_ends;
};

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
