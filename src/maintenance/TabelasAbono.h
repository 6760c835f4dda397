#pragma once
// What the excuse window loads once when its period is confirmed: the period's employees (the
// run's month test, the user's structures, the chosen order), the company's structure names,
// each employee's first leave open in the period and the justification codes.
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVector>

namespace db {
class Connection;
}

namespace manutencao {

struct EmpregadoAbono {
    int codigo = 0;
    QString nome, admissao, funcao, estrutura;  // admissao "yyyyMMdd"
};

struct JustificativaAbono {
    int codigo = 0;
    QString descricao;
};

struct TabelasAbono {
    QVector<EmpregadoAbono> empregados;
    QHash<QString, QString> estruturas;   // CodigoEstrutura -> Nome
    QHash<int, QString> situacoes;        // employee -> "Afastado: ..." of the first leave found
    QVector<JustificativaAbono> justificativas;  // in code order
};

struct FiltroTabelasAbono {
    int empresa = 0;
    QDate inicio, fim;
    QString bancoDados;        // gBancoDados
    bool porNome = false;      // gOrdemEmpregados "N"
    QString filtroEstruturas;  // gFiltroEstruturas and its values
    QVariantList valoresEstruturas;
};

// Throws db::DbError.
TabelasAbono CarregaTabelasAbono(db::Connection& c, const FiltroTabelasAbono& f);

// "yyyyMMdd" as "dd/MM/yyyy" by its characters, whatever they hold.
QString DataDaTela(const QString& ymd);

} // namespace manutencao
