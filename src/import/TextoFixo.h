#pragma once
// A short text held in place, up to N UTF-16 units: a staged punch keeps its fields this way
// (each no wider than its staging column) rather than as separately allocated strings, so a
// file of many punches costs a fixed few bytes each while the staging is ordered.
#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace importacao {

template <int N>
class TextoFixo {
    static_assert(N > 0 && N < 256);

public:
    TextoFixo() = default;
    // A text longer than N keeps its first N units (the staging column holds no more).
    TextoFixo(QStringView s) { atribui(s); }
    TextoFixo(const QString& s) { atribui(s); }
    TextoFixo(QLatin1StringView s) { atribui(QString(s)); }
    TextoFixo& operator=(QStringView s) { atribui(s); return *this; }
    TextoFixo& operator=(const QString& s) { atribui(s); return *this; }

    QStringView vista() const { return QStringView(m_c, qsizetype(m_n)); }
    operator QString() const { return vista().toString(); }
    QString toString() const { return vista().toString(); }
    qsizetype size() const { return m_n; }
    bool isEmpty() const { return m_n == 0; }
    QString trimmed() const { return vista().trimmed().toString(); }
    int compare(QStringView o) const { return vista().compare(o); }

    friend bool operator==(const TextoFixo& a, const TextoFixo& b) { return a.vista() == b.vista(); }
    friend bool operator!=(const TextoFixo& a, const TextoFixo& b) { return !(a == b); }
    friend bool operator<(const TextoFixo& a, const TextoFixo& b) { return a.vista() < b.vista(); }
    friend bool operator==(const TextoFixo& a, QStringView b) { return a.vista() == b; }
    friend bool operator!=(const TextoFixo& a, QStringView b) { return a.vista() != b; }
    friend bool operator==(const TextoFixo& a, const QString& b) { return a.vista() == QStringView(b); }
    friend bool operator!=(const TextoFixo& a, const QString& b) { return a.vista() != QStringView(b); }
    friend bool operator<(const TextoFixo& a, const QString& b) { return a.vista() < QStringView(b); }
    friend bool operator==(const TextoFixo& a, QLatin1StringView b) { return a.vista() == b; }

private:
    void atribui(QStringView s) {
        m_n = std::uint8_t(std::min<qsizetype>(s.size(), N));
        // A text of the full width (every date and time) in one move of a known size.
        if (m_n == N)
            std::memcpy(m_c, s.utf16(), sizeof m_c);
        else
            std::copy_n(s.utf16(), m_n, m_c);
    }

    char16_t m_c[N] = {};
    std::uint8_t m_n = 0;
};

} // namespace importacao
