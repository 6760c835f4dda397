/*
 * Builds the rows that the reference registers' listings are checked against and inserts them into
 * the test database. Each register's function returns a Tabela by value, with its values in the
 * order of its column names. Semeia turns that into inserts on gConexao, which must be open by
 * then. Among the plain rows are NULLs, blanks and long texts. The unnamed namespace gives each
 * source that includes these helpers a copy of its own.
 */
#pragma once
// The rows of each reference register's golden listing, and how a test puts them in.
#include "core/Globals.h"
#include "platform/db/Connection.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace {

struct Tabela {
    const char* nome;
    QStringList colunas;
    QList<QVariantList> linhas;
};

void Semeia(const Tabela& t) {
    // One mark per column, so each row must hold exactly as many values as colunas. The values are
    // bound; the table and column names are joined into the statement as they stand.
    const QString marcas = QStringList(t.colunas.size(), QStringLiteral("?")).join(", ");
    for (const QVariantList& l : t.linhas)
        gConexao.exec(QStringLiteral("Insert into ") + t.nome + " (" + t.colunas.join(", ") +
                          ") values (" + marcas + ")",
                      l);
}

// An invalid QVariant, stored as NULL, which the rows keep apart from a stored blank (" ").
const QVariant kNulo;

// The rows of each register's golden listing.
Tabela Estados() {
    Tabela t{"dnvEstados", {"Sigla", "Descricao", "CepIni", "CepFim"}, {}};
    for (int i = 0; i < 54; ++i) {
        // Counts in base 26 so that no code repeats: 0 gives AA, 25 AZ, 26 BA and 53 CB.
        const QString sigla = QString(QChar('A' + i / 26)) + QChar('A' + i % 26);
        const QString nome = i == 1 ? "Rio Grande do Norte." : "Estado " + QString::number(i + 1);
        // Ranges of a thousand that never overlap: row 1 runs from 01000 to 01999.
        t.linhas << QVariantList{sigla, nome, QString("%1").arg(i * 1000, 5, 10, QChar('0')),
                                 QString("%1").arg(i * 1000 + 999, 5, 10, QChar('0'))};
    }
    return t;
}
Tabela Causas() {
    Tabela t{"dnvCausaRescisao", {"Codigo", "Descricao"}, {}};
    for (int i = 1; i <= 36; ++i)
        t.linhas << QVariantList{QString("%1").arg(i, 2, 10, QChar('0')),
                                 "Causa de rescisao numero " + QString::number(i)};
    return t;
}
Tabela Situacoes() {
    return {"dnvSituacaoRAIS",
            {"Codigo", "Descricao", "CodigoMovimentacaoSaida"},
            {{"01", "Admitido no mes", "N1"},
             {"02", "Afastado por doenca ate quinze dias ....", " "},
             {"03", "Afastado por acidente de trabalho, mais X", "O1"},
             {"10", kNulo, kNulo},
             {"70", "Licenca sem vencimentos concedida a pedido do empregado por prazo determinado.",
              "X"}}};
}
Tabela Cargos() {
    return {"dnvCargo",
            {"Codigo", "Descricao", "NovoCBO", "CBO"},
            {{7, "Auxiliar administrativo", "411005", "4-10.05"},
             {12, "Gerente de vendas", "142305", kNulo},
             {1234, "Analista de sistemas de gestao", kNulo, " "},
             {9999, "Diretor", "121005", kNulo}}};
}
Tabela Eventos() {
    return {"dnvEventos",
            {"Codigo", "Descricao", "Tipo", "Formula1Percentual", "FormulaSempre"},
            {{1, "SALARIO", "R", 0, "N"},
             {12, "HORAS EXTRAS", "R", 50, "S"},
             {13, "HORAS EXTRAS 100%", "R", 100, " "},
             {40, kNulo, kNulo, kNulo, kNulo},
             {9999, "INSS", "D", 7.5, "N"}}};
}

} // namespace
