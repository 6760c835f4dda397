#pragma once
// Small helpers of the import tests: punch slots from a list.
#include "import/ContextoImportacao.h"
#include <QStringList>
#include <QVector>
#include <array>
#include <initializer_list>

namespace importacao::teste {

inline std::array<QString, 24> lista(std::initializer_list<const char*> l) {
    std::array<QString, 24> a{};
    int i = 0;
    for (const char* s : l)
        a[i++] = QString::fromUtf8(s);
    return a;
}

// A day row's punch slots as strings, to compare with a list.
inline std::array<QString, 24> textos(const std::array<TextoCurto, 24>& a) {
    std::array<QString, 24> r;
    for (size_t i = 0; i < a.size(); ++i)
        r[i] = a[i].toString();
    return r;
}

inline std::array<int, 24> inteiros(std::initializer_list<int> l) {
    std::array<int, 24> a{};
    int i = 0;
    for (int v : l)
        a[i++] = v;
    return a;
}

} // namespace importacao::teste
