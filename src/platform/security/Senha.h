#pragma once
// Password hashing with libsodium (Argon2id through crypto_pwhash_str, interactive limits).
// A stored password is a self-describing hash text: salt and parameters included.
// Nothing here logs, shows or keeps a password or a hash.
#include <QString>

namespace security {

// The hash of a password, ready to be stored (about 100 ASCII characters).
// Throws std::runtime_error when libsodium cannot run (no memory for the hash).
QString hash(const QString& password);

// True when `password` is the one `storedHash` was made from. A text that is not a hash
// gives false.
bool verify(const QString& storedHash, const QString& password);

// True when the text is a password hash of libsodium's string format, false for anything
// else (a password stored in the clear by an older program, an empty text).
bool isHash(const QString& text);

// True when the text begins as a hash of that format ("$argon2") but is not one (cut short,
// written over): no password was ever stored so, and it must never be taken as one typed in
// the clear. The password is to be set again.
bool isDamagedHash(const QString& text);

} // namespace security
