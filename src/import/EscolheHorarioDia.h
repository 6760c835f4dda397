#pragma once
// The schedule of a day for an employee with several candidate schedules: the candidate
// whose four times of the weekday lie closest to the day's first four punches.
#include "ContextoImportacao.h"
#include "TabelasImportacao.h"

namespace importacao {

class EscolheHorarioDia {
public:
    explicit EscolheHorarioDia(const TabelasImportacao& tabelas) : m_tabelas(tabelas) {}

    // Chooses among emp's candidates from d.mMarcacoes (slots 1 to 4) and d's weekday. On a
    // choice: d.mHorarioDia takes the chosen weekday's times, emp.mDuracaoJornada its span,
    // emp.mHorarioAtual its code, and the code is returned. With no candidate that qualifies,
    // nothing changes and 0 is returned.
    int Escolhe(DadosEmpregado& emp, DadosDia& d) const;

    // The deviation of one candidate: 9999 or more when it cannot be chosen.
    int Desvio(int codigo, const DadosDia& d) const;

private:
    const TabelasImportacao& m_tabelas;
};

} // namespace importacao
