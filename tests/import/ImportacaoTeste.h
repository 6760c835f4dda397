#pragma once
// Small helpers of the import tests: punch slots from a list, and the run's interface as a
// script that records the questions and gives the answers.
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

inline std::array<int, 24> inteiros(std::initializer_list<int> l) {
    std::array<int, 24> a{};
    int i = 0;
    for (int v : l)
        a[i++] = v;
    return a;
}

class InterfaceRoteiro : public InterfaceExecucao {
public:
    QStringList perguntas;
    QVector<bool> respostas;  // in order; No once they run out
    void legendaImportacao(const QString&) override {}
    void legendaCalculo(const QString&) override {}
    void mensagem(const QString&) override {}
    bool pergunta(const QString& texto) override {
        const int i = int(perguntas.size());
        perguntas << texto;
        return i < respostas.size() && respostas[i];
    }
    void botoes(const QString&) override {}
};

} // namespace importacao::teste
