#pragma once
// The progress interface of a run, recording its captions.
#include "import/ContextoImportacao.h"
#include <QStringList>

namespace testcalculo {

class Legendas : public importacao::InterfaceExecucao {
public:
    QStringList importacao, calculo;
    void legendaImportacao(const QString& t) override { importacao << t; }
    void legendaCalculo(const QString& t) override { calculo << t; }
    void mensagem(const QString&) override {}
    bool pergunta(const QString&) override { return false; }
    void botoes(const QString&) override {}
};

} // namespace testcalculo
