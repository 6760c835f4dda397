/*
 * Converts between UTF-16 text and Windows-1252 bytes, and measures, cuts, pads and trims text by
 * characters. A surrogate pair counts as one character and is written as one '?', so a text's
 * length(), its bytes and its columns agree. The functions that take a raw pointer write into room
 * the caller provides and return the position after what they wrote; Cp1252Lines builds on them by
 * reserving room at its tail, writing there and passing the new end to grow().
 */
#include "Text.h"
#include <QList>
#include <algorithm>

namespace text {

namespace {

// Characters of the bytes 0x80..0x9F; a byte the code page leaves undefined keeps the control
// character of its own number.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// UTF-16 index at which the character number n begins (s.size() when s is shorter).
qsizetype indexOfChar(const QString& s, int n) {
    // A valid pair advances two units, anything else one, a lone surrogate included. For "a", an
    // emoji and "b", character 2 begins at unit 3.
    qsizetype i = 0;
    for (int k = 0; k < n && i < s.size(); ++k)
        i += (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) ? 2
                                                                                            : 1;
    return i;
}

} // namespace

// The table is searched backwards from character to byte: U+20AC is its first entry, so it gives
// 0x80. A character without a byte still gives one, '?', which keeps columns aligned.
char cp1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

// n counts characters, not units, and a negative n means the whole text. At most one byte is
// written per unit, so s.size() bytes of room are enough.
char* intoCp1252(char* p, QStringView s, qsizetype n) {
    const QChar* u = s.data();
    const qsizetype tamanho = s.size();
    if (n < 0)
        n = tamanho;
    for (qsizetype i = 0; i < tamanho && n > 0; ++i, --n) {
        const char16_t c = u[i].unicode();
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < tamanho && QChar::isLowSurrogate(u[i + 1].unicode()))
            ++i;  // a character beyond the BMP, which the code page cannot hold: one '?'
        *p++ = cp1252Byte(QChar::isSurrogate(c) ? char32_t(0xFFFD) : char32_t(c));
    }
    return p;
}

char* padCutInto(char* p, QStringView s, int n, Align align, char fill) {
    if (n <= 0)
        return p;
    // The kept part all ASCII (a time, a code, most names): its units are its characters and
    // its bytes, taken in one pass.
    const qsizetype m = std::min<qsizetype>(s.size(), n);
    // Only the part that can be kept is scanned, so accents beyond the cut do not force the slower
    // path.
    const char16_t* u = s.utf16();
    qsizetype i = 0;
    while (i < m && u[i] < 0x80)
        ++i;
    // Nothing has been written yet, so the general version can start again from p.
    if (i < m)
        return padCutInto(p, s, length(s), n, align, fill);
    if (align == Align::Right)
        p = std::fill_n(p, n - m, fill);
    for (qsizetype k = 0; k < m; ++k)
        p[k] = static_cast<char>(u[k]);
    p += m;
    if (align == Align::Left)
        p = std::fill_n(p, n - m, fill);
    return p;
}

// caracteres must equal length(s), because the fill is computed from it: 5 characters in a width
// of 8 get 3 fills. A longer text keeps its first n characters under either alignment.
char* padCutInto(char* p, QStringView s, int caracteres, int n, Align align, char fill) {
    if (n <= 0)
        return p;
    const int usados = std::min(caracteres, n);
    if (align == Align::Right)
        p = std::fill_n(p, n - usados, fill);
    p = intoCp1252(p, s, usados);
    if (align == Align::Left)
        p = std::fill_n(p, n - usados, fill);
    return p;
}

// Takes the largest of double the room, the room needed and 256. With 256 bytes all used and 300
// more wanted, it becomes 556. The buffer may move, so pointers into it taken earlier are lost.
void Cp1252Lines::aumenta(qsizetype n) {
    m_bytes.resize(size_t(std::max({qsizetype(2 * m_bytes.size()), m_tamanho + n, qsizetype(256)})));
}

Cp1252Lines& Cp1252Lines::add(QStringView s) {
    // The reservation is by units and may exceed what is written, as a pair yields one byte;
    // grow() gets the real end.
    grow(intoCp1252(reserveTail(s.size()), s));
    return *this;
}

Cp1252Lines& Cp1252Lines::add(QLatin1StringView s) {
    char* p = reserveTail(s.size());
    // A Latin-1 byte is its own code point: 0xE9 stays as it is, while 0x80 has no place in the
    // code page and becomes '?'.
    for (char c : s)
        *p++ = static_cast<unsigned char>(c) < 0x80 ? c : cp1252Byte(char32_t(static_cast<unsigned char>(c)));
    grow(p);
    return *this;
}

Cp1252Lines& Cp1252Lines::fill(int n, char c) {
    if (n > 0)
        grow(std::fill_n(reserveTail(n), n, c));
    return *this;
}

QStringList Cp1252Lines::texts() const {
    QStringList r;
    r.reserve(lineCount());
    for (int i = 0; i < lineCount(); ++i)
        r << fromCp1252(line(i).toByteArray());
    return r;
}

Cp1252Lines& Cp1252Lines::padLineTo(int n, char fill) {
    // One byte a character: the line's bytes are its length.
    const qsizetype inicio = m_ends.empty() ? 0 : m_ends.back();
    // With the line starting at 40 and 52 bytes in use, padding to 20 adds 8. A line already
    // longer gives a negative count, which fill() ignores. The this-> is needed because the
    // parameter hides the method.
    return this->fill(int(n - (m_tamanho - inicio)), fill);
}

Cp1252Lines& Cp1252Lines::padCut(QStringView s, int n, Align align, char fill) {
    if (n > 0)
        grow(padCutInto(reserveTail(n), s, n, align, fill));
    return *this;
}

Cp1252Lines& Cp1252Lines::padKeep(QStringView s, int n, Align align, char fill) {
    const int len = length(s);
    if (len >= n)
        return add(s);
    return padCut(s, n, align, fill);
}

QByteArray toCp1252(const QString& s) {
    QByteArray out(s.size(), Qt::Uninitialized);
    // Each pair leaves one reserved byte unused, and truncate() drops it.
    out.truncate(intoCp1252(out.data(), s) - out.data());
    return out;
}

void appendCp1252(QByteArray& out, QStringView s) {
    if (s.isEmpty())
        return;
    const qsizetype inicio = out.size();
    // The resize comes before data(), since it may move the buffer.
    out.resize(inicio + s.size());
    out.truncate(intoCp1252(out.data() + inicio, s) - out.data());
}

QString fromCp1252(const QByteArray& bytes) {
    QString out;
    fromCp1252(QByteArrayView(bytes), out);
    return out;
}

void fromCp1252(QByteArrayView bytes, QString& out) {
    // Each byte gives exactly one UTF-16 unit, so the size is known beforehand; earlier contents
    // of out are replaced.
    out.resize(bytes.size());
    fromCp1252Into(reinterpret_cast<char16_t*>(out.data()), bytes);
}

char16_t* fromCp1252Into(char16_t* p, QByteArrayView bytes) {
    for (char b : bytes) {
        // Without the unsigned conversion, bytes from 0x80 up would be negative where char is
        // signed and miss the table.
        const auto u = static_cast<unsigned char>(b);
        *p++ = u >= 0x80 && u < 0xA0 ? kHigh[u - 0x80] : char16_t(u);
    }
    return p;
}

int length(const QString& s) { return length(QStringView(s)); }

int length(QStringView s) {
    // The code units less one for each pair: every field of every record is measured.
    const char16_t* u = s.utf16();
    const qsizetype n = s.size();
    qsizetype pares = 0;
    for (qsizetype i = 0; i + 1 < n; ++i)
        if (QChar::isHighSurrogate(u[i]) && QChar::isLowSurrogate(u[i + 1])) {
            ++pares;
            // Steps over the low half, so that it is not examined again as the start of a pair.
            ++i;
        }
    return int(n - pares);
}

QString cut(const QString& s, int n) {
    if (n <= 0)
        return {};
    // Cutting at a character boundary keeps a pair whole; a shorter text comes back entire.
    return s.left(indexOfChar(s, n));
}

QString padCut(const QString& s, int n, Align align, QChar fill) {
    if (n <= 0)
        return padKeep(cut(s, n), n, align, fill);
    // cut then padKeep in one text: the first n characters and the fill they leave.
    const qsizetype corte = indexOfChar(s, n);
    // corte counts units and falta characters: one emoji padded to 3 has corte 2 and falta 2,
    // giving 4 units that are 3 characters.
    const int falta = n - length(QStringView(s).first(corte));
    if (falta == 0)
        return corte == s.size() ? s : s.left(corte);
    QString r(corte + falta, Qt::Uninitialized);
    QChar* p = r.data();
    if (align != Align::Left) {
        std::fill_n(p, falta, fill);
        p += falta;
    }
    std::copy_n(s.constData(), corte, p);
    if (align == Align::Left)
        std::fill_n(p + corte, falta, fill);
    return r;
}

QString padKeep(const QString& s, int n, Align align, QChar fill) {
    const QString enche(qMax(0, n - length(s)), fill);
    return align == Align::Left ? s + enche : enche + s;
}

QString alignRight(const QString& number, int n) {
    if (n <= 0)
        return {};
    const int len = length(number);
    if (len <= n)
        return QString(n - len, QLatin1Char(' ')) + number;
    // The last n characters are kept, unlike padCut, which keeps the first: "12345" in 3 gives
    // "345".
    return number.mid(indexOfChar(number, len - n));
}

bool isBlank(const QString& s) { return isBlank(QStringView(s)); }

// An empty text is blank; a tab or a no-break space is not.
bool isBlank(QStringView s) {
    for (QChar c : s)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

QString trimRight(const QString& s) {
    // A text with no trailing blank is handed back shared, not copied.
    const QStringView t = trimRight(QStringView(s));
    return t.size() == s.size() ? s : t.toString();
}

// The result is a view into the caller's text, which must outlive it.
QStringView trimRight(QStringView s) {
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}

QByteArrayView trimRight(QByteArrayView s) {
    while (!s.isEmpty() && s.back() == ' ')
        s.chop(1);
    return s;
}

QString trimBlanks(const QString& s) {
    // A text with no blank at either end is handed back shared, not copied.
    const QStringView t = trimBlanks(QStringView(s));
    return t.size() == s.size() ? s : t.toString();
}

QStringView trimBlanks(QStringView s) {
    s = trimRight(s);
    while (!s.isEmpty() && s.front() == QLatin1Char(' '))
        s = s.sliced(1);
    return s;
}

} // namespace text
