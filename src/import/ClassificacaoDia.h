#pragma once
// The kind of an imported day: holiday, day off, vacation or leave, as the three day marks
// and the day-kind text that the day record stores. A day off also loses its schedule times.
#include "ContextoImportacao.h"
#include "TabelasImportacao.h"

namespace importacao {

class ClassificacaoDia {
public:
    explicit ClassificacaoDia(const TabelasImportacao& tabelas) : m_tabelas(tabelas) {}

    // Sets mFeriado, mFolga, mFerias, mObservacoes and mMotivoAfastamento of `d` for the
    // employee `e` (his own company's holidays, days off and leaves), and empties
    // mHorarioDia on a day off.
    void Classifica(const EmpregadoExecucao& e, DadosDia& d) const;

    // The text the day record stores, settled from the marks just before it is written:
    // "FERIAS" over "FOLGA" over "FERIADO" over the leave text.
    static void AcertaObservacoes(DadosDia& d);

    // The day-kind text of a leave by its reason code as stored.
    static QString TextoAfastamento(const QString& motivo);

private:
    const TabelasImportacao& m_tabelas;
};

} // namespace importacao
