#pragma once
// A short text held in the value itself: up to kCapacidade UTF-16 code units in place, with
// no allocation, as the day row holds its punches ("HH.MM") and clock numbers, thousands of
// rows at a time. A longer text (SQLite does not enforce a column's width, so one written by
// hand may be longer) is kept whole in a string of its own behind a pointer.
//
//   TextoCurto t(QStringLiteral("08.00"));
//   if (t == u"08.00") ...;  t.vista().left(2);  QString s = t.toString();
#include <QByteArrayView>
#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

class TextoCurto {
public:
    static constexpr qsizetype kCapacidade = 7;

    TextoCurto() noexcept = default;
    explicit TextoCurto(QStringView s) { poe(s); }
    // A long text shares the string's data rather than copying it.
    explicit TextoCurto(const QString& s) {
        if (s.size() > kCapacidade) poeLonga(s);
        else poe(s);
    }
    // From UTF-8 bytes, with no string built for a text that fits.
    static TextoCurto deUtf8(QByteArrayView bytes);
    // The same written over this text where it stands: a reader filling thousands of rows
    // writes each punch once, with no text built aside and copied in.
    void poeUtf8(QByteArrayView bytes);
    // A literal, as QString takes one: UTF-8.
    TextoCurto(const char* utf8) : TextoCurto(deUtf8(utf8)) {}

    TextoCurto(const TextoCurto& o) {
        if (o.longa()) poeLonga(*o.longaPtr());
        else toma(o);
    }
    TextoCurto(TextoCurto&& o) noexcept {
        toma(o);
        o.m_tamanho = 0;
    }
    TextoCurto& operator=(const TextoCurto& o) {
        if (this != &o) *this = TextoCurto(o);
        return *this;
    }
    TextoCurto& operator=(TextoCurto&& o) noexcept {
        if (this != &o) {
            libera();
            toma(o);
            o.m_tamanho = 0;
        }
        return *this;
    }
    // Built aside first: `s` may be a view of this very text.
    TextoCurto& operator=(QStringView s) { return *this = TextoCurto(s); }
    TextoCurto& operator=(const QString& s) {
        // A short text over one in place is written where it stands (a string is no view of it).
        if (!longa() && s.size() <= kCapacidade) {
            poe(s);
            return *this;
        }
        return *this = TextoCurto(s);
    }
    TextoCurto& operator=(const char* utf8) { return *this = TextoCurto(utf8); }
    ~TextoCurto() { libera(); }

    bool isEmpty() const noexcept { return m_tamanho == 0; }
    qsizetype size() const noexcept { return longa() ? longaPtr()->size() : m_tamanho; }
    // Valid while the text lives unchanged.
    QStringView vista() const noexcept {
        return longa() ? QStringView(*longaPtr()) : QStringView(m_unidades, m_tamanho);
    }
    operator QStringView() const noexcept { return vista(); }
    // A string of its own (the empty text gives the null string).
    QString toString() const {
        if (longa()) return *longaPtr();
        return m_tamanho ? QString(reinterpret_cast<const QChar*>(m_unidades), m_tamanho) : QString();
    }

    friend bool operator==(const TextoCurto& a, const TextoCurto& b) noexcept { return a.vista() == b.vista(); }
    friend bool operator==(const TextoCurto& a, QStringView b) noexcept { return a.vista() == b; }
    friend bool operator==(const TextoCurto& a, QLatin1String b) noexcept { return a.vista() == b; }

private:
    // m_tamanho is the count of units in place, or kLonga when the first bytes of
    // m_unidades hold the pointer to the long text.
    static constexpr quint16 kLonga = 0xFFFF;

    bool longa() const noexcept { return m_tamanho == kLonga; }
    QString* longaPtr() const noexcept {
        QString* p;
        std::memcpy(&p, m_unidades, sizeof p);
        return p;
    }
    void poe(QStringView s) {
        if (s.size() > kCapacidade) {
            poeLonga(s.toString());
            return;
        }
        if (!s.isEmpty()) std::memcpy(m_unidades, s.utf16(), size_t(s.size()) * sizeof(char16_t));
        m_tamanho = quint16(s.size());
    }
    void poeLonga(const QString& s) {
        QString* p = new QString(s);
        std::memcpy(m_unidades, &p, sizeof p);
        m_tamanho = kLonga;
    }
    // The units, or the pointer, and the size of `o` as they are.
    void toma(const TextoCurto& o) noexcept {
        std::memcpy(m_unidades, o.m_unidades, sizeof m_unidades);
        m_tamanho = o.m_tamanho;
    }
    void libera() noexcept {
        if (longa()) delete longaPtr();
        m_tamanho = 0;
    }

    char16_t m_unidades[kCapacidade]{};
    quint16 m_tamanho = 0;
};

inline TextoCurto TextoCurto::deUtf8(QByteArrayView bytes) {
    TextoCurto t;
    if (bytes.size() <= kCapacidade) {
        // ASCII (every punch and clock number) goes unit for byte; anything else is decoded.
        bool ascii = true;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            ascii &= b < 0x80;
            t.m_unidades[i] = char16_t(b);
        }
        if (ascii) {
            t.m_tamanho = quint16(bytes.size());
            return t;
        }
    }
    return TextoCurto(QString::fromUtf8(bytes));
}

inline void TextoCurto::poeUtf8(QByteArrayView bytes) {
    if (!longa() && bytes.size() <= kCapacidade) {
        // Units in place, the rest zero as a fresh text holds them; not ASCII, the text
        // (short, so holding no pointer) is made again below.
        std::memset(m_unidades, 0, sizeof m_unidades);
        bool ascii = true;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            ascii &= b < 0x80;
            m_unidades[i] = char16_t(b);
        }
        if (ascii) {
            m_tamanho = quint16(bytes.size());
            return;
        }
    }
    *this = deUtf8(bytes);
}

static_assert(sizeof(TextoCurto) <= 16);
static_assert(sizeof(QString*) <= TextoCurto::kCapacidade * sizeof(char16_t));

// Each text of `origem` into the same place of `destino`.
template <std::size_t N>
void PoeTextos(std::array<TextoCurto, N>& destino, const std::array<QString, N>& origem) {
    for (std::size_t i = 0; i < N; ++i) destino[i] = origem[i];
}
