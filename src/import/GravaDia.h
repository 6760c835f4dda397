#pragma once
// The day writer: the day at hand copied into its day row, and the columns of dnvApontamentos
// that each kind of write sets.
#include "ContextoImportacao.h"
#include <QString>
#include <QStringList>

namespace importacao {

// "Dom" .. "Sab" for mDiaSemana "1" .. "7".
QString NomeDiaSemana(const QString& mDiaSemana);

// Copies the day into `linha`. Mode "5": ApontOrig from mMarcacoes only. Any other mode: the
// weekday name, the marks, Horario from mHorarioDia, Apont from mMarcacoesTratadas, ApontOrig
// from mMarcacoes, ApontRel from mRelogioMarcacao, ApontJus from mJustificativaMarcacao and
// Observacoes from mObservacoes, as the members hold them. Neither the key nor `gravacao`
// is touched.
void GravaDia(const DadosDia& dia, const QString& modo, DiaImportado& linha);

// The columns of the full write whose values the day row gives, in this order: DiaSemana,
// Feriado, Folga, Ferias, Horario1..4, Apont01..24, ApontOrig01..24, ApontRel01..24,
// ApontJus01..24, Observacoes.
QStringList ColunasDoDia();
// The columns the full write sets to 0 (the results, Justificativa, the bands) and the one
// it sets to the empty text (FuncaoRelogio).
QStringList ColunasZeradas();
QStringList ColunasVazias();

// The columns a write of kind `g` sets: Nova the three key columns and those of Completa;
// Completa ColunasDoDia, ColunasZeradas and ColunasVazias; SoHorario Horario1..Horario4;
// SoOriginais ApontOrig01..ApontOrig24; Nenhuma none.
QStringList ColunasGravadas(GravacaoDia g);

} // namespace importacao
