#pragma once
// The reference tables of one import run, loaded once and held in memory: the schedules by
// code, the structure nodes with their default schedule, the period's holidays and days off,
// and the leaves by employee. The per-day steps only look things up here; nothing is read
// from the database while the days are walked.
#include "ContextoImportacao.h"
#include "core/CalendarioPeriodo.h"
#include "core/HorarioTrabalho.h"
#include <QHash>
#include <QString>
#include <QVector>
#include <utility>

namespace importacao {

// A node of the organisational structure (dnvEstruturaOrganizacional).
struct NoEstrutura {
    int CodigoEmpresa = 0;
    QString CodigoEstrutura;
    QString Nome;
    int HorarioApontamento = 0;  // the node's default schedule, 0 = none
};

struct TabelasImportacao {
    // Every schedule of dnvHorarios by code (mRsHorarios).
    QHash<int, HorarioTrabalho> horarios;
    // The structure selection is open: the company names a structure level (mRsEstruturas).
    bool estruturasAbertas = false;
    // The nodes by company and code; under the all-companies import every company's.
    QHash<std::pair<int, QString>, NoEstrutura> estruturas;
    // The period's holidays and days off.
    CalendarioPeriodo calendario;
    // The leaves by company and employee, each list in DataSaida order (mRsAfastamentos).
    QHash<std::pair<int, int>, QVector<AfastamentoExecucao>> afastamentos;

    // Replaces the leaves with `lista`, grouped by employee, in DataSaida order (rows of one
    // start keep the order given).
    void defineAfastamentos(const QVector<AfastamentoExecucao>& lista);
    void defineEstruturas(const QVector<NoEstrutura>& nos);

    const NoEstrutura* estrutura(int empresa, const QString& codigo) const;
    const QVector<AfastamentoExecucao>& afastamentosDe(int empresa, int empregado) const;
    const HorarioTrabalho* horario(int codigo) const;
    // The schedule with the lowest code (mRsHorarios's first row); 0 when there is none.
    int primeiroHorario() const;
};

} // namespace importacao
