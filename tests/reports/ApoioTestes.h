#pragma once
// What the report tests share: texts as text in failure messages, and the decimal comma
// that the figures print with.
#include "core/Globals.h"
#include "reports/SaidaConsole.h"
#include "support/ArquivosTeste.h"
#include "support/ImpressaoTextos.h"
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << "{\"" << l.join("\",\n\"").toStdString() << "\"}";
}

// Figures with the decimal comma for the test's length.
class ComVirgula : public ::testing::Test {
protected:
    void SetUp() override { gSeparadorDecimal = QStringLiteral(","); }
    void TearDown() override { gSeparadorDecimal.clear(); }
};

// The decimal comma for a scope's length, where the test is not a ComVirgula.
struct Separador {
    QString antes = gSeparadorDecimal;
    Separador() { gSeparadorDecimal = QStringLiteral(","); }
    ~Separador() { gSeparadorDecimal = antes; }
};

// A matrix run ("Rápida (matricial)", no preview) into the file `caminho`.
inline relatorios::OpcoesSaida MatricialEmArquivo(const QString& caminho) {
    relatorios::OpcoesSaida o;
    o.visualisaAntes = false;
    o.matricial = true;
    o.arquivo = true;
    o.nomeArquivo = caminho;
    return o;
}
