#pragma once
// Where a day of modes "1" and "5" goes in dnvApontamentos: a new row, the stored row
// overwritten, or the stored row kept with only the day's schedule times, after one
// question per run.
#include "ContextoImportacao.h"
#include "RegistrosPeriodo.h"
#include <QDate>
#include <QString>
#include <QVector>

namespace importacao {

class ColocacaoDia {
public:
    // The stored rows are those of the run's period, loaded once.
    ColocacaoDia(ContextoImportacao& ctx, const ApontamentosGravados& gravados);

    // Places the day of employee `e` (the day's classification and fitting done). Sets the
    // day's mSelecionado, mDiaNovo, mObservacoes (completed from the marks),
    // mMarcacoesGravadas, mMarcacoesTratadas (repeats left out, the stored treated punches
    // merged back in journey order) and mJustificativaMarcacao (99 for a repeat). The first
    // stored day of the run asks the overwrite question through ctx.execucao and sets
    // ctx.estado.mSobrescreve and mPerguntaFeita. A stored punch pushed past the 24th slot
    // leaves a line in ctx.relatorio.linhas.
    //
    // Returns the row as the import leaves it, with `gravacao` saying which columns to write:
    // Nova or Completa (mode "1"), SoHorario (a kept row of mode "1": the stored row with the
    // day's schedule times), SoOriginais (mode "5": the stored row with the day's punches as
    // originals) or Nenhuma (mode "5" with no stored row or a kept one). The caller writes it.
    // A stored row is as `gravados` holds it: the columns a kind of write does not set are
    // only what it loaded.
    DiaImportado coloca(const EmpregadoExecucao& e, DadosDia& dia);

    // The overwrite question for a stored day.
    static QString perguntaSobrescreve(const QDate& data, int codigoEmpregado);

private:
    ContextoImportacao& m_ctx;
    const ApontamentosGravados& m_gravados;
    QVector<QString> m_tratadas;  // the day's treated punches, as they are put together
    QVector<QString> m_gravadas;  // a stored day's treated punches, trimmed
};

} // namespace importacao
