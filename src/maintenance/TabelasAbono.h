#pragma once
// What the excuse window loads once when its period is confirmed: the period's employees,
// the company's structure names and the leaves open in the period (the maintenance windows'
// shared loaders), and the justification codes.
#include "RegrasHorariosTrabalhados.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>

namespace db {
class Connection;
}

namespace manutencao {

struct JustificativaAbono {
    int codigo = 0;
    QString descricao;
};

struct TabelasAbono {
    QVector<EmpregadoManutencao> empregados;
    QHash<QString, QString> estruturas;  // CodigoEstrutura -> Nome
    QVector<AfastamentoPeriodo> afastamentos;
    QVector<JustificativaAbono> justificativas;  // in code order
};

// Throws db::DbError.
TabelasAbono CarregaTabelasAbono(db::Connection& c, int empresa, const QDate& inicio, const QDate& fim,
                                 const FiltroEmpregados& f);

} // namespace manutencao
