#pragma once
// A text in a failure message as text, not as GoogleTest's dump of its bytes.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
