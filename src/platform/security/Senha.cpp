/*
 * Turns passwords into storable Argon2 texts and checks passwords against them. hash() and
 * verify() hold the UTF-8 bytes in a SecretBytes, which wipes them on leaving, exceptions
 * included. isHash() decides what counts as a stored hash: verify() asks it first, and
 * isDamagedHash() is its complement among texts with the "$argon2" prefix.
 */
#include "Senha.h"
#include <QByteArray>
#include <sodium.h>
#include <stdexcept>

namespace security {

namespace {

void initSodium() {
    // The static runs sodium_init() once, on the first call; a result of 1 means the library was
    // already initialised, so it passes too.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium could not be initialised");
}

// The password's bytes, wiped when they go out of scope.
class SecretBytes {
public:
    explicit SecretBytes(const QString& s) : m_bytes(s.toUtf8()) {}
    ~SecretBytes() {
        if (!m_bytes.isEmpty())
            sodium_memzero(m_bytes.data(), static_cast<size_t>(m_bytes.size()));
    }
    // QByteArray shares its buffer between copies, so with a second holder data() would detach and
    // the wipe would clear a fresh buffer instead of the password.
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace

QString hash(const QString& password) {
    initSodium();
    SecretBytes pw(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.data(), pw.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing failed (out of memory)");
    return QString::fromLatin1(out);
}

bool verify(const QString& storedHash, const QString& password) {
    if (!isHash(storedHash))
        return false;
    initSodium();
    const QByteArray h = storedHash.toLatin1();
    SecretBytes pw(password);
    // Salt and cost parameters are read from the stored text itself, so hashes made with other
    // limits still verify.
    return crypto_pwhash_str_verify(h.constData(), pw.data(), pw.size()) == 0;
}

namespace {
const QLatin1String kPrefixo("$argon2");
}

bool isDamagedHash(const QString& text) { return text.startsWith(kPrefixo) && !isHash(text); }

bool isHash(const QString& text) {
    if (!text.startsWith(kPrefixo))
        return false;
    // Checked before toLatin1(), which replaces characters it cannot represent and could turn a
    // foreign text into a plausible one.
    for (QChar c : text)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    const QByteArray h = text.toLatin1();
    // crypto_pwhash_STRBYTES counts the closing NUL, so a text of that length or more cannot be
    // such a hash.
    if (h.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES))
        return false;
    initSodium();
    // -1 means the text is not a hash of the string format at all; 0 and 1 are hashes
    // (with the current or with older parameters).
    return crypto_pwhash_str_needs_rehash(h.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

} // namespace security
